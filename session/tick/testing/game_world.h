// The simulation world stepping by the whole game tick (DoGameTick), with the game tick's state
// and hooks reset around it.
#pragma once

#include "session/tick/game_tick.h"
#include "units/testing/sim_world.h"

namespace kelm::test {

class TGameWorld : public TSimWorld {
public:
    explicit TGameWorld(int32_t cols = 30, int32_t rows = 30, int32_t seed = 12345);
    ~TGameWorld();
};

} // namespace kelm::test
