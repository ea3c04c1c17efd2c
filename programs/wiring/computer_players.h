// The computer players' wiring that every program playing a mission shares (kelmfull,
// kelm_headless, the dedicated server), called from each program's own wiring file.
#pragma once

namespace kelm {

// ai: the macros' tick, their saved-game section, the unit code's calls into them, the scripts'
// macro built-ins and WaitForMc's test.
void WireComputerPlayers();
// session/control, for the programs that play one game after another: each mission or saved game
// starts from an empty macro table, and a closed game's macros are forgotten with its units.
void WireComputerPlayersSession();

} // namespace kelm
