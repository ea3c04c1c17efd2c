// The game's shared services; see game_services_wiring.h.
#include "programs/wiring/game_services_wiring.h"

#include "core/sound/sound_system.h"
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
#include "session/mission/campaign_archives.h"
#include "session/mission/mission_load.h"

namespace kelm {

void WireGameServices() {
    // session/mission: a campaign mission's archives join the game's stack while it is played.
    MissionLoadHooks.mount_campaign_archive = mount_campaign_archive;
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
    // front and session/command: the interface scripts' film export, their command
    // button presses, and the main window hidden before the updater starts.
    ScriptFilesHooks.AsciiExport = ExportAsciiFilm;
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
