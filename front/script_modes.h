// The game's side of the scripts' dialogue mode and in-game sequence: the desktop's pressed
// buttons, the in-game sequence flag and the game screen's interface, in the shape of the script
// library's mode hooks (the speed lock is the session's own, LockGameSpeed and UnlockGameSpeed).
#pragma once

namespace kelm {

// A button held down when a dialogue begins would otherwise stay pressed.
void ScriptClearMouseDown();
void ScriptSetInGameVideo(bool on);
bool ScriptInGameVideo();
// The interface is the game screen's heads-up display, which the player can toggle too.
void ScriptSetInterfaceHidden(bool hidden);
bool ScriptInterfaceHidden();

} // namespace kelm
