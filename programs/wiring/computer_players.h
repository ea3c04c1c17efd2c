// The computer players' wiring that every program playing a mission shares (kelmfull,
// kelm_headless, the dedicated server), called from each program's own wiring file.
#pragma once

namespace kelm {

// ai: the macros' tick, their saved-game section, the unit code's calls into them, the scripts'
// macro built-ins and WaitForMc's test.
void WireComputerPlayers();

} // namespace kelm
