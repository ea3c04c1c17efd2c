// The map's answers for the tests, benchmarks and fuzz targets that create units on a map: the
// hooks the programs' wiring binds (programs/wiring/world_wiring.cpp), bound the same way here
// because the areas' tests cannot link the programs.
#pragma once

namespace kelm::test {

// The unit state's power, bases, statistics and sight; the creators' faces and names.
void SetMapStateHooks();
// The terrain's blocking and costs and the placement's move tests.
void SetTerrainHooks();

} // namespace kelm::test
