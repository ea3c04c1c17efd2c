// What the game with the Lua developer window (kelm_luaconsole) connects: every hook it sets, in
// programs/kelm_luaconsole/wiring.cpp.
#pragma once

namespace kelm {

// Sets every hook the game uses and, on top of them, the window's: LUA_TO_DEBUGLOG writes to the
// window, the game's frames run the window's events, and the start-up creates and shows the
// window once the command line's first pass is done. Main block: after the core module's start,
// with the Qt application standing, before KelmInit.
void WireKelmLuaconsole();

} // namespace kelm
