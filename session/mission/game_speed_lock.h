// The scripts' lock of the game speed: while a dialogue (lock bit 1) or an in-game sequence
// (lock bit 2) runs, the game plays at speed 4 and the player's speed changes are refused; the
// speed saved by the first lock comes back when the last lock is released. Only in single play
// and only when the option UseGameSpeedLock is on.
#pragma once

#include <cstdint>

namespace kelm {

// The speed to restore when the last lock bit is released.
extern int32_t PrevGameSpeed;

void LockGameSpeed(int32_t type);
void UnlockGameSpeed(int32_t type);

} // namespace kelm
