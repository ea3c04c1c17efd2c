// The session's wiring shared by the programs that play a mission with the game engine (kelmfull,
// kelm_debug, kelm_headless's multiplayer, the dedicated server, kelmed), called from each
// program's own wiring file. One line binds each hook.
#pragma once

namespace kelm {

// session/control: the map's painted ground and ground animations, the tick's game options and
// view centring, and the campaign services.
void WireSessionServices();

} // namespace kelm
