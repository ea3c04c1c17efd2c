// What the dedicated server connects, grouped by area in start-up order: the only place in
// kelmded_headless and kelmded_console that sets hooks. Its census test
// (tests/wiring_census_test.cpp) requires every hook of the libraries the server links to be set
// here or listed there as deliberately absent.
#include "programs/kelmded_headless/wiring.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/crash_report.h"
#include "core/startup/global_init.h"
#include "core/startup/mod_qvps.h"
#include "dedicated/dedi_net.h"
#include "dedicated/game_list.h"
#include "dedicated/manager_link.h"
#include "dedicated/server_core.h"
#include "net/lockstep.h"
#include "net/server.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "programs/kelmded_headless/server_game.h"
#include "programs/wiring/computer_players.h"
#include "programs/wiring/core_wiring.h"
#include "programs/wiring/mission_start_wiring.h"
#include "programs/wiring/order_wiring.h"
#include "programs/wiring/session_wiring.h"
#include "programs/wiring/simulation_wiring.h"
#include "programs/wiring/world_wiring.h"
#include "sail/world/global_data.h"
#include "sail/world/world_builtins.h"
#include "session/control/game_session.h"
#include "session/control/sync_log.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick_hooks.h"
#include "units/unit_sim_hooks.h"

namespace kelm::dedi {

void WireKelmded(TDedicatedServer& server, TManagerLink& manager,
                 void (*report)(const std::string& line),
                 void (*digests)(const std::string& line)) {
    // core: the logs and crash reports go to the writable folder, and a fatal error's report
    // lines to the console log as well; the game's files come through the archive stacks.
    WireDiagnostics();
    WireGameFiles();
    CrashReportLogHook = [&server](const std::string& line) { server.AddConsoleLine(line); };
    // net: the host tells the server of each player it adds.
    ServerClientAdded = DediClientAdded;
    // core: a mod's extra archives join its stack when the mod opens, and leave it with the mod.
    AddModQVPsHook = AddModQVPs;
    UnloadModQVPsHook = UnloadModQVPs;
    // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
    WireMapState();
    // map, units and session/mission: terrain, move tests, the path search's information and the
    // scripts' unit identifiers.
    WireMissionWorld();
    // map and units: the simulation as every client plays it, and the craters the explosions
    // leave.
    WireSimulation();
    WireExplosionCraters();
    // session/orders and session/control: the order executor and the task lists; the sessions'
    // ground, campaign and tick services.
    WireOrders();
    WireSessionServices();
    WireMissionStart();
    // net: the server's own client takes its orders from the host, as every client does.
    OrderQueueHooks.MultiMsgAdd = MultiAddMsgHook;
    UnitSimHooks.MultiGetMsg = MultiGetMsgHook;
    // session/control: the sync log, its checksum order every 20 ticks and its dump when the
    // peers' checksums differ.
    GameTickHooks.DoMultiplayerLog = DoMultiplayerLog;
    GameTickHooks.DebugLogsDump = DebugLogsDump;
    // ai: the computer players: their tick, saved-game section, unit hooks and built-ins.
    WireComputerPlayers();
    WireComputerPlayersSession();
    // sail/world: the mission's scripts act on the server's world as on every player's.
    register_world_sail_functions();
    // sail/world: the script's global data, emptied and read when a mission starts.
    SessionHooks.clear_global_data = [] {
        clear_global_data(0);
        clear_global_data(1);
    };
    SessionHooks.load_global_data = [](int32_t set, const std::string& file) {
        load_global_data(file, set);
    };
    // dedicated: the manager's window, when one started this server, and the room's game.
    if (manager.Active()) {
        server.Hooks.LogLine = [&manager](const std::string& piece) { manager.SendLine(piece); };
        server.Hooks.StepReport = [&manager] { manager.Update(platform::GetTickCount()); };
    }
    server.Hooks.Sleep = [](uint32_t ms) { platform::Sleep(ms); };
    server.Hooks.MapHasTeams = [](const TQVGame& g) { return MapHasTeams(g, false); };
    server.Hooks.MapGameType = [](const TQVGame& g) {
        return LoadMapDescription(g, false).GameType;
    };
    InstallServerGame(server, report, digests);
}

} // namespace kelm::dedi
