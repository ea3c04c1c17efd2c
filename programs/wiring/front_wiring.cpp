// The shared front-end wiring; see front_wiring.h.
#include "programs/wiring/front_wiring.h"

#include "front/script_modes.h"
#include "sail/builtins/dialogue_modes.h"
#include "session/mission/game_speed_lock.h"

namespace kelm {

void WireScriptModes() {
    SailModeHooks.ClearMouseDown = ScriptClearMouseDown;
    SailModeHooks.LockGameSpeed = LockGameSpeed;
    SailModeHooks.UnlockGameSpeed = UnlockGameSpeed;
    SailModeHooks.SetInGameVideo = ScriptSetInGameVideo;
    SailModeHooks.SetInterfaceHidden = ScriptSetInterfaceHidden;
    SailModeHooks.InGameVideo = ScriptInGameVideo;
    SailModeHooks.InterfaceHidden = ScriptInterfaceHidden;
}

} // namespace kelm
