// The editor's one loop: while editing it draws the map view at most 30 times a second; during
// test play it runs fixed game ticks at the speed of the editor's speed table, catching up at most
// 15 extra ticks in a row, draws the game once per step and returns to editing at a script
// breakpoint. The switches between the two modes are the main window's (enter and leave below).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

// Ticks per second by speed index 0..10 in the editor build.
constexpr std::array<int32_t, 11> editor_game_speeds = {20, 13, 18,  25,  35,  49,
                                                        67, 96, 200, 400, 1500};
// Milliseconds per tick at the speed: 1000 / ticks per second rounded half to even (an index
// outside the table counts as 4).
int32_t test_play_tick_length(int32_t speed);
constexpr int32_t max_catch_up = 15;

// What the loop reaches (bound by the main window while it lives; the game's defaults where the
// game has them).
struct TTestPlayProcs {
    std::function<uint32_t()> clock_ms;                     // the millisecond clock
    std::function<int32_t()> game_tick, game_speed;         // the session's tick and speed
    std::function<void()> enter_game_mode, leave_game_mode; // the main window's switches
    std::function<void()> edit_frame;                       // one frame of the map view
    std::function<void()> do_game_tick, do_draw_tick;
    std::function<void(int32_t ms)> do_scroll_tick;
    std::function<void()> ui_draw_tick, idle_proc, sound_tick;
    std::function<bool()> game_paused;
    // The game window's next paint repaints the whole view.
    std::function<void()> request_game_window_repaint;
    // The script interpreter stopped at a breakpoint not yet handled; it takes the stop and
    // shows its line.
    std::function<bool()> breakpoint_pending;
    std::function<void()> show_breakpoint;
    std::function<void(const std::string& name)> save_game; // the automatic save
    std::function<void(const std::string& line)> log_tick_stats;
};
extern TTestPlayProcs test_play_procs;

// The loop's schedule.
struct TTestPlayState {
    int32_t tick_length = 20;
    uint32_t next_tick_time = 0; // 0: not scheduled
    int32_t ticks_behind = 0;
    bool resync_pending = false;
    uint32_t five_second_mark = 0;
    uint32_t last_sound_time = 0;
    long double frame_time_accumulator = 0;
    bool busy = false;
};
extern TTestPlayState test_play_state;

// One step of the loop, with the seconds elapsed since the previous step.
void test_play_loop_step(double seconds);
// The tick part of a test-play step; the number of game ticks it ran.
int32_t game_tick_step();
// Whether a save is due: every max(35 x seconds, 350) ticks with automatic saves on.
bool autosave_due(int32_t game_tick, int32_t last_save_tick, int32_t seconds);

} // namespace kelm
