// The game tick and the game speed: the session's clock, which the script scheduler, the
// built-in variable "tick" and the dialogue pauses read.
#pragma once

#include <cstdint>

namespace kelm {

// The current game tick.
extern int32_t tick;
// The latest tick a map or a save may start from: a game started there still has over four
// months of play at the fastest speed (96 ticks a second) before the tick could overflow.
constexpr int32_t max_start_tick = 1'000'000'000;
// Index 0..7 into game_speeds; 4 (35 ticks per second) by default.
extern int32_t current_speed;
// Ticks per second of the speeds 0..7.
extern const int32_t game_speeds[8];
// The most ticks the game loop runs behind schedule in one pass before it drops the backlog
// (15 unless a script changes it).
extern int32_t max_skipped;
// A span of game ticks in milliseconds at the current speed (outside 0..7: speed 4).
int32_t ticks_as_ms(int32_t ticks);
// Set while the player has skipped the running dialogue.
extern bool dialogue_skipped;
// The mission script lets the player end the mission from the objectives screen.
extern bool end_the_mission_allowed;
// Unit processing is halted: the tick counter stays, orders and scripts still run.
extern bool stop_action;
// A mission is running (set when a game starts, cleared when it ends).
extern bool GameRunning;
// 0 while the mission runs; otherwise the result code that ended it.
extern int32_t end_of_mission;
// A quick-restart save exists for the current game; a newly loaded mission has none.
extern bool was_quicksaved;
// The player saved the running mission (a load of one of the player's saves sets it).
extern bool sejvovano;
// The game is paused, and paused by the player himself (a saved game keeps the second).
extern bool GamePaused;
extern bool GamePausedByUser;
// A replay plays: the view scrolls at the speed of index 4 whatever the game speed, and only
// the replay's keys reach the game.
extern bool replay_mode;

// Tick 0, the default speed and catch-up limit, no dialogue skipped, units not halted (a new
// session, and between tests).
void ResetGameClock();

} // namespace kelm
