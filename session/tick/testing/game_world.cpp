// The simulation world stepping by the game tick.
#include "session/tick/testing/game_world.h"

namespace kelm::test {

TGameWorld::TGameWorld(int32_t cols, int32_t rows, int32_t seed) : TSimWorld(cols, rows, seed) {
    ResetGameTickState();
    GameTickHooks = {};
    step = [] { DoGameTick(); };
}

TGameWorld::~TGameWorld() {
    ResetGameTickState();
    GameTickHooks = {};
}

} // namespace kelm::test
