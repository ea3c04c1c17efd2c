// The game's side of the scripts' dialogue mode and in-game sequence: the desktop's pressed
// buttons, the game-speed lock, the in-game sequence flag and the game screen's interface.
#pragma once

namespace kelm {

// Sets the script library's mode hooks to the game's desktop, speed lock and screen.
void InstallScriptModeHooks();

} // namespace kelm
