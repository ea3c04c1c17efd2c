// The unit behaviour's wiring shared by the programs that load a mission, called with the mission
// world's (world_wiring.h): what the map's unit actions and creation checks ask of the unit
// simulation and the drive tests. One line binds each hook.
#pragma once

namespace kelm {

// map and units: a turn, a step back and a mastodont's kneeling take their phases and
// preparation from the unit simulation; the grazing bite and the recycling factory's hand-over;
// a crate is made only on a hex a human could stand on.
void WireUnitBehaviour();

} // namespace kelm
