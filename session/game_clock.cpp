/*
 * Defines the session's clock and run-state variables with their starting values. ResetGameClock
 * restores five of them and leaves the others, such as GameRunning and replay_mode, as they stand.
 */
#include "session/game_clock.h"

namespace kelm {

int32_t tick = 0;
int32_t current_speed = 4;
const int32_t game_speeds[8] = {20, 13, 18, 25, 35, 49, 67, 96};
int32_t max_skipped = 15;
bool dialogue_skipped = false;
bool end_the_mission_allowed = false;

int32_t ticks_as_ms(int32_t ticks) {
    const int32_t speed = current_speed >= 0 && current_speed <= 7 ? current_speed : 4;
    // The product is 64-bit because ticks * 1000 passes int32_t from 2,147,484 ticks on; 70 ticks
    // at speed 4 give 70000 / 35 = 2000 ms.
    return static_cast<int32_t>(int64_t{ticks} * 1000 / game_speeds[speed]);
}
bool stop_action = false;
bool GameRunning = false;
int32_t end_of_mission = 0;
bool was_quicksaved = false;
bool sejvovano = false;
bool GamePaused = false;
bool GamePausedByUser = false;
bool replay_mode = false;

void ResetGameClock() {
    tick = 0;
    current_speed = 4;
    max_skipped = 15;
    dialogue_skipped = false;
    stop_action = false;
}

} // namespace kelm
