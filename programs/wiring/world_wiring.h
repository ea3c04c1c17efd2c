// The game world's wiring that every program playing or making a mission shares (kelmfull,
// kelm_debug, kelm_luaconsole, kelm_headless, the dedicated server, kelmed, kelm_mkmission),
// called from each program's own wiring file. One line binds each hook.
#pragma once

namespace kelm {

// map: the unit state reaches power, bases, unit statistics and sight; the unit creators reach
// the face and name generators.
void WireMapState();
// map, units and session/mission: the terrain's blocking and costs, the placement's move tests,
// the path search's information modes, the script compiler's unit and area identifiers, which
// loading a mission needs, and the unit behaviour the map's unit actions and creation checks ask
// for.
void WireMissionWorld();

} // namespace kelm
