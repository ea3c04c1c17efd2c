// What kelm_headless connects, grouped by area in start-up order: the only place in the runner
// that sets hooks. Its census test (tests/wiring_census_test.cpp) requires every hook of the
// libraries the runner links to be set here or listed there as deliberately absent.
#include "programs/kelm_headless/wiring.h"

#include "core/archive/pak_stacks.h"
#include "core/startup/global_init.h"
#include "core/startup/mod_qvps.h"
#include "net/lockstep.h"
#include "programs/wiring/computer_players.h"
#include "programs/wiring/core_wiring.h"
#include "programs/wiring/mission_start_wiring.h"
#include "programs/wiring/order_wiring.h"
#include "programs/wiring/session_wiring.h"
#include "programs/wiring/simulation_wiring.h"
#include "programs/wiring/world_wiring.h"
#include "sail/builtins/registry.h"
#include "sail/world/world_builtins.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/control/saved_sections.h"
#include "session/control/sync_log.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"
#include "session/tick/game_tick_hooks.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace kelm::headless {

void WireKelmHeadless(const TWiring& wiring) {
    // core: the logs and crash reports go to the writable folder; the game's files come through
    // the archive stacks.
    WireDiagnostics();
    WireGameFiles();
    // core: a mod's extra archives join its stack when the mod opens, and leave it with the mod.
    AddModQVPsHook = AddModQVPs;
    UnloadModQVPsHook = UnloadModQVPs;
    // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
    WireMapState();
    // map, units and session/mission: terrain, move tests, the path search's information and the
    // scripts' unit identifiers.
    WireMissionWorld();
    // session/orders: the order executor and the task-list operations.
    WireOrders();
    // sail: the mission script acts on the world through the world built-ins.
    register_world_sail_functions();
    // ai: the computer players: their tick, saved-game section, unit hooks and built-ins.
    WireComputerPlayers();
    // sail: the script log (DebugLog) goes to standard error beside the digest lines, so that a
    // developer sees what the mission's script reports.
    SailLogLine = [](const std::string& line) { std::cerr << "script: " << line << '\n'; };
    // map, units and the saved games: the simulation every player's game and the server run,
    // the craters the explosions leave, the saved game's sections and the replays.
    WireSimulation();
    WireExplosionCraters();
    WireSavedGamesAndReplays();
    // session/control: a script changed since the save is reported on standard error.
    SavedGameHooks.GameDialog = [](const std::string& text) {
        std::fprintf(stderr, "kelm_headless: %s\n", text.c_str());
    };
    // The simulation the runner drives: the game tick and the order intake: the orders handed over
    // before a tick wait in the game's order queue until that tick's order step takes them and
    // passes each to the order executor. The tick is the game screen's, replay included.
    SimulationHooks.tick = [] { RunGameTick(); };
    SimulationHooks.add_order = [](const std::string& m) { msg_add(m, false); };
    // session/control: the first ticks give the player's side the behaviour options of a fresh
    // profile, as the game's single play does.
    GameTickHooks.SetGameOptions = SetGameOptions;
    if (!wiring.multiplayer) return;
    // session/control: a multiplayer game runs the game engine, as the dedicated server's does:
    // the side modes each player chose, the ground the map names, the mission's load.
    WireSessionServices();
    WireMissionStart();
    // net: in a multiplayer game the orders go to the host and each tick takes the host's; the
    // log holds the orders as the ticks carried them out, without their "000000".
    OrderQueueHooks.MultiMsgAdd = MultiAddMsgHook;
    std::ostream* log = wiring.order_log;
    UnitSimHooks.MultiGetMsg = [log](std::string& message) {
        const bool taken = MultiGetMsgHook(message);
        if (taken && log && message.size() > 6)
            *log << tick_now() << ' ' << message.substr(6) << '\n';
        return taken;
    };
    // session/control: the sync log, its checksum order every 20 ticks and its dump when the
    // peers' checksums differ.
    GameTickHooks.DoMultiplayerLog = DoMultiplayerLog;
    GameTickHooks.DebugLogsDump = DebugLogsDump;
}

} // namespace kelm::headless
