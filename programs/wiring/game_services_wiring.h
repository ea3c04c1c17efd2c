// The game's services that the programs running its front end share (kelmfull, kelm_debug,
// kelm_luaconsole, kelmed's test play), called from each program's own wiring file: the
// campaign archives a mission brings, the restart hint and the side's behaviour modes, the
// campaign saves' names, the interface scripts' film export, command button presses and updater
// start, and the mission scripts' waits for speech and their quick-restart saves.
#pragma once

namespace kelm {

void WireGameServices();

} // namespace kelm
