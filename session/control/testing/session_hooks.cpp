// The session's hooks for tests; see session_hooks.h.
#include "session/control/testing/session_hooks.h"

#include "pictures/ground_anims.h"
#include "sail/campaign/camp_save.h"
#include "session/control/game_session.h"
#include "session/mission/map_stream.h"
#include "session/orders/testing/order_hooks.h"
#include "session/tick/game_tick_hooks.h"

namespace kelm::test {

// Binds the session's hooks to the game's own functions, the order hooks first, then the map, tick
// and campaign ones. The bindings are global and stay until replaced, so a test fixture calls this
// before each test that needs them, and sets its own recorders afterwards, or they would be
// overwritten.
void SetSessionHooks() {
    SetOrderHooks();
    TMapFinishHooks& map = MapFinishHooks;
    map.load_ground_image = load_map_ground_image;
    map.animground_add = [](int32_t slot, const std::string& path, int32_t x, int32_t y) {
        animground_add(slot, path, x, y);
    };
    map.animground_clear = animground_kill_all;
    map.animground_list = list_ground_anims;
    GameTickHooks.SetGameOptions = SetGameOptions;
    GameTickHooks.CenterViewScrolling = [] { CenterOnTarget(); };
    GameTickHooks.in_campaign = playing_campaign;
    SessionHooks.read_campaign = read_campaign;
    SessionHooks.camp_save = camp_save_view;
    SessionHooks.next_mission = next_camp_mission;
}

} // namespace kelm::test
