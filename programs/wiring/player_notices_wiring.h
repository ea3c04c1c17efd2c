// The local player's notices, shared by the programs that run the game's interface (kelmfull,
// kelm_debug, the editor's test play), called from each program's own wiring file: what the
// simulation, the orders, the fog and the scripts' counters tell the player. One line binds each
// hook.
#pragma once

namespace kelm {

// front, sound, rules and units: a unit's voice answer to an order, a factory's refused
// construction, the info panel of a changed selected unit, becoming a spectator, a crate or a
// deposit discovered, and the players' names in the scripts' counters.
void WirePlayerNotices();

} // namespace kelm
