// The script library's mode hooks, set to the game's own state.
#include "front/script_modes.h"

#include "front/game_screen.h"
#include "kgui/kgui_desktop.h"
#include "sail/builtins/dialogue_modes.h"
#include "session/mission/game_speed_lock.h"
#include "session/tick/game_tick.h"

namespace kelm {

void InstallScriptModeHooks() {
    // A button held down when a dialogue begins would otherwise stay pressed.
    SailModeHooks.ClearMouseDown = [] {
        if (KGUIDesktop) KGUIDesktop->ClearMouseDown();
    };
    SailModeHooks.LockGameSpeed = LockGameSpeed;
    SailModeHooks.UnlockGameSpeed = UnlockGameSpeed;
    SailModeHooks.SetInGameVideo = [](bool on) { ingame_video = on; };
    SailModeHooks.SetInterfaceHidden = [](bool hidden) {
        if (GameScreen) GameScreen->SetHudVisible(!hidden);
    };
    SailModeHooks.InGameVideo = [] { return ingame_video; };
    // The interface is the game screen's heads-up display, which the player can toggle too.
    SailModeHooks.InterfaceHidden = [] { return GameScreen && !GameScreen->HudVisible(); };
}

} // namespace kelm
