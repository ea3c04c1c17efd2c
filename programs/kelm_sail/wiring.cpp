// What kelm_sail connects, grouped by area in start-up order: the only place in the tool that
// sets hooks.
#include "programs/kelm_sail/wiring.h"

#include "programs/kelm_sail/world.h"
#include "programs/wiring/computer_players.h"
#include "programs/wiring/core_wiring.h"
#include "programs/wiring/order_wiring.h"
#include "programs/wiring/world_wiring.h"
#include "sail/world/world_builtins.h"
#include "session/orders/order_executor.h"
#include "tools/sail/sail_tool.h"

namespace kelm::sailtool {

void WireKelmSail() {
    // core: the logs and crash reports go to the writable folder; the world's rules and mission
    // come through the archive stacks.
    WireDiagnostics();
    WireGameFiles();
    // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
    WireMapState();
    // map, units and session/mission: terrain, move tests, the path search's information and the
    // scripts' unit identifiers, which loading the world's mission needs.
    WireMissionWorld();
    // session/orders: the order executor and the task-list operations.
    WireOrders();
    // sail/world: the tool's scripts act on the headless world through the world built-ins.
    register_world_sail_functions();
    // ai: the computer players: their tick, saved-game section, unit hooks and built-ins.
    WireComputerPlayers();
    // tools/sail: --world loads the world and hands back the orders its scripts gave.
    SailToolHooks.load_world = load_world;
    SailToolHooks.take_orders = take_orders;
}

} // namespace kelm::sailtool
