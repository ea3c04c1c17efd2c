// The game's shared services; see game_services_wiring.h.
#include "programs/wiring/game_services_wiring.h"

#include "core/archive/active_folders.h"
#include "core/archive/file_loader.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/sound/sound_paks.h"
#include "core/sound/sound_system.h"
#include "core/text/ascii_text.h"
#include "front/app_quit.h"
#include "front/campaign_screen.h"
#include "front/game_session_hooks.h"
#include "front/script_files_lua.h"
#include "platform/clock.h"
#include "rules/display_texts.h"
#include "sail/runtime/threads.h"
#include "sail/world/world_builtins.h"
#include "session/command/build_orders.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/mission/mission_load.h"
#include "video/ascii_video.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelm {

namespace {

// The campaign archives the missions linked since the last game closed.
std::vector<std::string> linked_campaign_archives;

// The character-cell film exported frame by frame into the folder the script names below the
// writable game folder; false when the film is missing.
bool export_ascii_film(const std::string& file, const std::string& folder, bool glow) {
    std::unique_ptr<TStream> stream = QV_FileLoader(file, false);
    if (!stream) return false;
    const std::string target = ScriptFolderName(folder);
    if (target.empty()) {
        DebugLog(LOG_ENGINE, "QV_ASCII_EXPORT: \"" + folder + "\" is not a folder of the game");
        return true;
    }
    TASCII film(*stream);
    if (!film.DoExport(target, glow))
        DebugLog(LOG_ENGINE, "QV_ASCII_EXPORT: " + file + " not written to " + target +
                                 (film.Error().empty() ? "" : ": " + film.Error()));
    return true;
}

} // namespace

bool mount_campaign_archive(const std::string& name, int rule) {
    if (!GamePak || !GamePak->HasLinkableArchive(name)) return false;
    const auto same = [&](const std::string& n) { return AsciiLower(n) == AsciiLower(name); };
    if (std::any_of(linked_campaign_archives.begin(), linked_campaign_archives.end(), same))
        return false;
    // An archive the game had linked before counts one link more, which the close takes back.
    const bool held = GamePak->IsSubPakFile(name);
    const bool linked = GamePak->AddPakFile(name, UseMod, rule);
    if (linked || held) linked_campaign_archives.push_back(name);
    return linked;
}

void unmount_campaign_archives() {
    for (const std::string& name : linked_campaign_archives) {
        try {
            // A mission archive carries its sounds beside it (mission_load links them).
            if (SoundPak && SoundPak->IsSubPakFile(name))
                AddRemoveSoundPak(name, false, TAddRule::All);
            if (GamePak) GamePak->RemovePakFile(name);
        } catch (const std::exception& e) {
            DebugLog(LOG_ENGINE, "Campaign archive " + name + " stays linked: " + e.what());
        }
    }
    linked_campaign_archives.clear();
}

void WireGameServices() {
    // core/archive: a campaign mission's archives join the game's stack while it is played.
    MissionLoadHooks.mount_campaign_archive = [](const std::string& name, TAddRule rule) {
        return mount_campaign_archive(name, int(rule));
    };
    Chain(SessionHooks.free_game, unmount_campaign_archives);
    // rules and session/command: the restart's common hint; single play's behaviour modes set
    // as the player's options set them.
    SessionHooks.CommonHint = Common_Hint;
    SessionHooks.SetLocalModes = [](bool hold, bool wounded, bool noncombat, bool vehicles) {
        SetHoldFreeMode(hold);
        SetRunAwayWoundedMode(wounded);
        SetRunAwayNonCombatMode(noncombat);
        SetRunAwayVehiclesMode(vehicles);
    };
    // front: the campaign screen finds a saved game's campaign save in its description.
    CampaignHooks.GameSaveCampaign = GameSaveCampaignName;
    // video, session/command and front: the interface scripts' film export, their command
    // button presses, and the main window hidden before the updater starts.
    ScriptFilesHooks.AsciiExport = export_ascii_film;
    ScriptFilesHooks.CommButtonPress = press_command_button;
    ScriptFilesHooks.QuitForUpdater = [] {
        if (HlavniOknoHW) HlavniOknoHW->SetVisible(false);
        platform::Sleep(100);
    };
    // core/sound: a script waits for its speech while the sound system plays it (or the silent
    // timer of a line without a recording runs).
    SailSoundPlaying = [](int32_t id) { return id >= 0 && Sound && Sound->Playing(id); };
    // session/control: a script's quick-restart point writes the quick-restart save.
    SailWorldHooks.save_for_quick_restart = save_for_quick_restart;
}

} // namespace kelm
