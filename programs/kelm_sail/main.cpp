// kelm_sail: the SAIL tool's main block, and the headless world its --world runs act on.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "platform/process.h"
#include "sail/world/world_builtins.h"
#include "session/mission/headless.h"
#include "session/mission/mission_load.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"
#include "tools/sail/sail_tool.h"
#include "units/unit_sim_state.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

namespace {

std::unique_ptr<kelm::THeadlessGame> world_game;

bool load_world(const std::string& game, const std::string& mission, int32_t seed,
                std::string& error) {
    try {
        std::string folder = game.empty() ? kelm::EXEDir : game;
        if (folder.back() != '/') folder += '/';
        world_game = std::make_unique<kelm::THeadlessGame>(folder);
        kelm::ResetUnitSimState();
        kelm::ResetGameTickState();
        kelm::InstallOrderHooks();
        kelm::msg_init();
        kelm::prepare_session(seed);
        kelm::load_mission(mission, true);
        return true;
    } catch (const kelm::Exception& e) {
        error = e.Message();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

std::vector<std::string> take_orders() {
    std::vector<std::string> out;
    for (std::string m; kelm::msg_get(m);)
        out.push_back(m);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // The tool's scripts act on the headless world through the world built-ins.
        kelm::register_world_sail_functions();
        kelm::SailToolHooks.load_world = load_world;
        kelm::SailToolHooks.take_orders = take_orders;
        const int code = kelm::RunSailTool({argv + 1, argv + argc}, std::cout, std::cerr);
        world_game.reset();
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kelm::platform::kExitCrash;
    }
}
