// The game's side of the script library's modes (see script_modes.h).
#include "front/script_modes.h"

#include "front/game_screen.h"
#include "kgui/kgui_desktop.h"
#include "session/tick/game_tick.h"

namespace kelm {

void ScriptClearMouseDown() {
    if (KGUIDesktop) KGUIDesktop->ClearMouseDown();
}

void ScriptSetInGameVideo(bool on) {
    ingame_video = on;
}

bool ScriptInGameVideo() {
    return ingame_video;
}

void ScriptSetInterfaceHidden(bool hidden) {
    if (GameScreen) GameScreen->SetHudVisible(!hidden);
}

bool ScriptInterfaceHidden() {
    return GameScreen && !GameScreen->HudVisible();
}

} // namespace kelm
