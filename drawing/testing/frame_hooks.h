// The map view's frame layers bound as the game's wiring binds them, for the tests and benchmarks
// that draw a whole frame of the world (the ground, object and animation layers' procedures).
#pragma once

namespace kelm::test {

void BindWorldFrameLayers();

} // namespace kelm::test
