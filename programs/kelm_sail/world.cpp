// kelm_sail's headless world; see world.h.
#include "programs/kelm_sail/world.h"

#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "session/mission/headless.h"
#include "session/mission/mission_load.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_state.h"

#include <exception>
#include <memory>

namespace kelm::sailtool {

namespace {
// Keeps the loaded game alive between calls, since the scripts run after loading returns. A later
// load takes its place, and closing frees it.
std::unique_ptr<THeadlessGame> world_game;
} // namespace

bool load_world(const std::string& game, const std::string& mission, int32_t seed,
                std::string& error) {
    try {
        std::string folder = game.empty() ? EXEDir : game;
        if (folder.back() != '/') folder += '/';
        world_game = std::make_unique<THeadlessGame>(folder);
        ResetUnitSimState();
        ResetGameTickState();
        msg_init();
        prepare_session(seed);
        // Comes last, once the state is reset and the session seeded. If it throws, world_game
        // stays set until the next load or close_world.
        load_mission(mission, true);
        return true;
    } catch (const Exception& e) {
        error = e.Message();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

std::vector<std::string> take_orders() {
    std::vector<std::string> out;
    // Drains the queue, so a second call straight after returns an empty list.
    for (std::string m; msg_get(m);)
        out.push_back(m);
    return out;
}

void close_world() {
    // Does nothing when no world was loaded.
    world_game.reset();
}

} // namespace kelm::sailtool
