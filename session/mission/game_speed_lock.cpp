// The game-speed lock of the dialogue and in-game sequence modes.
#include "session/mission/game_speed_lock.h"

#include "core/startup/global_init.h"
#include "core/startup/settings_files.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"

namespace kelm {

int32_t PrevGameSpeed = 4;

void LockGameSpeed(int32_t type) {
    if (!UseGameSpeedLock || (GameSpeedLocked & type) != 0 || Multiplayer) return;
    // Only the first lock saves the speed; a second one would find 4 here and lose the player's
    // choice.
    if (GameSpeedLocked == 0) PrevGameSpeed = current_speed;
    current_speed = 4;
    GameSpeedLocked |= type;
}

void UnlockGameSpeed(int32_t type) {
    if (!UseGameSpeedLock || (GameSpeedLocked & type) == 0 || Multiplayer) return;
    GameSpeedLocked &= ~type;
    // With both bits held (3), releasing bit 1 leaves 2 and the speed stays 4; releasing bit 2
    // then restores it.
    if (GameSpeedLocked == 0) current_speed = PrevGameSpeed;
}

} // namespace kelm
