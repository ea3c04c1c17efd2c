// The editor's game loop.
#include "editor/test_play.h"

#include "editor/editor_state.h"
#include "rules/game_data.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Drives the editor from one repeated step. Each step looks at edit_mode and want_edit: when the
// two disagree it asks for a mode switch and returns, while editing it draws at most one map view
// frame, and in test play it runs the due game ticks and then checks the autosave. Game ticks
// follow a millisecond schedule kept in test_play_state, so lateness carries from tick to tick
// within a step. All outside work goes through test_play_procs, where an unbound entry is skipped
// or replaced by a default.
TTestPlayProcs test_play_procs;
TTestPlayState test_play_state;

namespace {

constexpr long double frame_period = 1.0L / 30;

// Calling an empty std::function throws, so an unbound procedure is passed over here.
template <typename F> void call(const F& f, auto&&... args) {
    if (f) f(args...);
}

uint32_t now_ms() {
    return test_play_procs.clock_ms ? test_play_procs.clock_ms() : 0;
}

int32_t game_tick() {
    return test_play_procs.game_tick ? test_play_procs.game_tick() : 0;
}

// Clock values are compared as a signed difference, so the wrap of the clock does no harm.
bool before(uint32_t a, uint32_t b) {
    return int32_t(a - b) < 0;
}

} // namespace

int32_t test_play_tick_length(int32_t speed) {
    // Index 4 is 35 ticks per second: 1000 / 35 = 28.57 gives 29 ms. At 400 ticks per second 2.5
    // gives 2.
    if (speed < 0 || speed >= int32_t(editor_game_speeds.size())) speed = 4;
    // nearbyint rounds halves to even in the default rounding mode.
    return int32_t(std::nearbyint(1000.0 / editor_game_speeds[size_t(speed)]));
}

bool autosave_due(int32_t game_tick, int32_t last_save_tick, int32_t seconds) {
    if (seconds <= 0) return false;
    // The sum is taken in 64 bits so that a large tick cannot overflow. With 5 seconds, 175 is
    // raised to 350 ticks.
    const int64_t every = std::max<int64_t>(int64_t{35} * seconds, 350);
    return int64_t{game_tick} >= int64_t{last_save_tick} + every;
}

int32_t game_tick_step() {
    TTestPlayState& s = test_play_state;
    const TTestPlayProcs& p = test_play_procs;
    uint32_t now = now_ms();
    int32_t ran = 0;
    if (!before(now, s.five_second_mark)) {
        call(p.request_game_window_repaint);
        s.five_second_mark = now + 5000;
    }
    if (s.next_tick_time != 0 && before(now, s.next_tick_time)) {
        call(p.do_draw_tick);
        call(p.ui_draw_tick);
        return 0;
    }
    if (p.game_paused && p.game_paused()) {
        // Time spent paused must not count as lateness, so the first step after the pause restarts
        // the schedule at the current time.
        s.resync_pending = true;
        call(p.do_scroll_tick, 28);
    } else {
        if (game_tick() <= 3 || s.resync_pending) {
            s.next_tick_time = now;
            s.ticks_behind = 0;
        }
        s.resync_pending = false;
        s.tick_length = test_play_tick_length(p.game_speed ? p.game_speed() : 4);
        if (s.next_tick_time == 0) s.next_tick_time = now;
        while (!edit_mode) {
            if (game_tick() <= 3) {
                s.next_tick_time = now;
                s.ticks_behind = 0;
            }
            s.next_tick_time += uint32_t(s.tick_length);
            call(p.do_game_tick);
            ++ran;
            if (p.breakpoint_pending && p.breakpoint_pending()) {
                // The tick that stopped is complete; editing shows the stopping point.
                s.next_tick_time = 0;
                // Set before the switch: with edit_mode on and want_edit still false, the next
                // loop step would enter the game again.
                want_edit = true;
                call(p.leave_game_mode);
                call(p.show_breakpoint);
                return ran;
            }
            call(p.do_scroll_tick, s.tick_length);
            now = now_ms();
            if (before(now, s.next_tick_time)) break;
            // The step ends once the schedule is ahead of the clock. If it never gets ahead, the
            // 16th late tick exceeds the limit and the remaining delay is dropped by moving the
            // schedule to now.
            if (++s.ticks_behind > max_catch_up) {
                s.next_tick_time = now;
                break;
            }
        }
        call(p.log_tick_stats, s.ticks_behind == 0
                                   ? std::string("All OK")
                                   : "Skipped " + std::to_string(s.ticks_behind) + " draw ticks");
        s.ticks_behind = 0;
    }
    call(p.idle_proc);
    call(p.do_draw_tick);
    if (int32_t(now - s.last_sound_time) > 300) {
        call(p.sound_tick);
        s.last_sound_time = now;
    }
    call(p.ui_draw_tick);
    return ran;
}

void test_play_loop_step(double seconds) {
    TTestPlayState& s = test_play_state;
    const TTestPlayProcs& p = test_play_procs;
    if (s.busy) return;
    // A bound procedure that gets back into this function returns at once instead of running ticks
    // inside a tick.
    s.busy = true;
    // The guard is released on every way out, an exception's too.
    struct TRelease {
        bool& busy;
        ~TRelease() { busy = false; }
    } release{s.busy};
    if (edit_mode) {
        if (!want_edit) {
            call(p.enter_game_mode);
            return;
        }
        // The remainder is kept for the next step: 0.05 s draws one frame and leaves about 0.017
        // s.
        s.frame_time_accumulator += seconds;
        if (s.frame_time_accumulator < frame_period) return;
        // Frames that were missed are dropped, not drawn.
        while (s.frame_time_accumulator >= frame_period)
            s.frame_time_accumulator -= frame_period;
        call(p.edit_frame);
        return;
    }
    if (want_edit) {
        call(p.leave_game_mode);
        return;
    }
    game_tick_step();
    if (autosave_due(game_tick(), last_autosave_tick, autosave_seconds)) {
        call(p.save_game, "AutoSave");
        last_autosave_tick = game_tick();
    }
}

} // namespace kelm
