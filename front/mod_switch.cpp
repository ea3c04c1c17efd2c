// The mod switch while the program runs (see mod_switch.h).
#include "front/mod_switch.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/diag/serr.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/language_choice.h"
#include "core/startup/profile.h"
#include "core/startup/settings_files.h"
#include "core/text/custom_save.h"
#include "front/comm_panel.h"
#include "front/custom_settings.h"
#include "front/fps_limiter.h"
#include "front/game_sound.h"
#include "front/main_window.h"
#include "front/mods.h"
#include "front/particle_lua.h"
#include "front/start_objects.h"
#include "platform/path.h"
#include "render/renderer.h"
#include "rules/display_texts.h"
#include "session/control/game_engine.h"

#include <epoxy/gl.h>

namespace kelm {

TModSwitchHooks ModSwitchHooks;

namespace {

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

std::string ModIniPath(const std::string& Folder) {
    return ExeDir + "mods\\" + Folder + ".ini";
}

// The state of "no mod" that both ways to the game itself share.
void ClearModState() {
    UseMod = false;
    ModDir.clear();
    ModName.clear();
    ModMusic.clear();
    ModVerS.clear();
    ModVersion = 0;
    ModVerE = 0;
    ModCBMode = true;
}

// One frame of opaque black over the whole screen while the switch works.
void DrawBlackFrame() {
    if (!Renderer) return;
    GLfloat old[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
    glClearColor(0, 0, 0, 1);
    Renderer->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
    Renderer->EndFrame();
    glClearColor(old[0], old[1], old[2], old[3]);
}

} // namespace

bool FindAndLoadMod(const std::string& Name) {
    if (Name == "Default") {
        ClearModState();
        NewMainMenu = false;
        XichtBacks[0] = "us-pozadi";
        XichtBacks[1] = "pokus2-3";
        XichtBacks[2] = "pozadi5";
        StartMod();
        return true;
    }
    for (const TModEntry& Mod : ListMods()) {
        if (Mod.Name != Name) continue;
        ModDir = Mod.Dir;
        LoadModInfo(ModIniPath(ModDir));
        UseMod = true;
        StartMod();
        return true;
    }
    return false;
}

bool StartModN(const std::string& Folder) {
    if (!Folder.empty()) {
        if (Folder.size() > kMaxModNameLength || !IsPlainFileName(Folder) ||
            !platform::DirectoryExists(platform::ResolvePath(ExeDir + "mods\\" + Folder))) {
            DebugLog(LOG_UsedFiles, "Mod refused (no such mod folder): " + Folder);
            return false;
        }
        ModDir = Folder;
        LoadModInfo(ModIniPath(ModDir));
        UseMod = true;
    } else {
        // Unlike the switch to "Default", the menu flag and the face backgrounds stay.
        ClearModState();
    }
    StartMod();
    return true;
}

void StartModNJoin(const std::string& Folder) {
    StartModN(Folder);
    LoadCustomSettings(true);
    KGUIRestartRequested = true;
    Call(ModSwitchHooks.JoinAfterRestart);
}

void StartMod() {
    DrawBlackFrame();
    // The game stack of the new mod (its extra archives, checksum, flags and filter lists), then
    // its sound stacks, every sound dropped first. A mod whose archive cannot be read leaves the
    // game itself running, with the reason on the script error channel.
    try {
        TIgnoreErrorsScope HandledHere;
        OpenModGameStack();
        StartModSounds();
    } catch (const std::exception& e) {
        const std::string Refused = ModDir;
        DebugLog(LOG_UsedFiles, "Mod refused (" + std::string(e.what()) + "): " + Refused);
        SError("StartMod", "The mod \"" + Refused + "\" cannot be started: " + e.what(), nullptr);
        ClearModState();
        OpenModGameStack();
        StartModSounds();
    }
    Call(ModSwitchHooks.LeagueMapListStale);
    // Languages and texts (with the mineral's names), then the dialogs' answer lists.
    ReloadLanguage();
    if (InitDialogsHook) InitDialogsHook();
    // The profile last used in the new mod's profile group.
    SwitchToStoredProfile();
    InicializaceSfx();
    Call(ModSwitchHooks.CommandIconsInit);
    // The map descriptions are read again on first use.
    MultiDescWri.reset();
    InitMouses();
    CloseGameEngine();
    Call(ModSwitchHooks.CommandIconsInit);
    CommPanelFree();
    CommPanelInit();
    FreeCustomParticleLUA();
    CreateCustomParticleLUA();
    DebugLog(LOG_UsedFiles, UseMod ? "Mod started: " + ModDir : std::string("Mod started: none"));
    Call(ModSwitchHooks.ModLoaded);
}

} // namespace kelm
