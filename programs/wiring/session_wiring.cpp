// The shared session wiring; see session_wiring.h.
#include "programs/wiring/session_wiring.h"

#include "pictures/ground_anims.h"
#include "sail/campaign/camp_save.h"
#include "session/control/game_session.h"
#include "session/mission/map_stream.h"
#include "session/tick/game_tick_hooks.h"

namespace kelm {

void WireSessionServices() {
    // session/control: the map's painted ground and its ground animations.
    MapFinishHooks.load_ground_image = load_map_ground_image;
    MapFinishHooks.animground_add = [](int32_t slot, const std::string& path, int32_t x,
                                       int32_t y) { animground_add(slot, path, x, y); };
    MapFinishHooks.animground_clear = animground_kill_all;
    MapFinishHooks.animground_list = list_ground_anims;
    // session/control: the first ticks' game options, the view centring on its target, and
    // whether a campaign plays.
    GameTickHooks.SetGameOptions = SetGameOptions;
    GameTickHooks.CenterViewScrolling = [] { CenterOnTarget(); };
    GameTickHooks.in_campaign = playing_campaign;
    // session/control: the campaign services: the definition and save tree, a save by file name,
    // its successor.
    SessionHooks.read_campaign = read_campaign;
    SessionHooks.camp_save = camp_save_view;
    SessionHooks.next_mission = next_camp_mission;
}

} // namespace kelm
