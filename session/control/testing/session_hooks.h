// The session's hooks for tests: the order intake, and the map's painted ground and ground
// animations, the tick's game options and view centring and the campaign services, as the
// wiring of every program that runs the game engine binds them.
#pragma once

namespace kelm::test {

void SetSessionHooks();

} // namespace kelm::test
