// kelm_headless MISSION [--game FOLDER] [--mod NAME] [--ticks N] [--seed S]
//               [--orders FILE | --replay FILE] [--log FILE] [--save-at N FILE] [--load FILE]
//               [--record-replay FOLDER | --play-replay FILE]
//               [--host PLAYERS | --join ADDRESS] [--port P] [--port-file FILE] [--units]
//               [--settings]
// Loads the mission "Missions\MISSION" from the game folder's archives (--game, else $KELM_HOME,
// else the program's folder), searching the mod's loose folder "mods/NAME/" first (--mod) into a
// fresh session seeded with S (default 1; in a multiplayer game the host's), runs N ticks (default
// 100) and prints one line per tick: the tick, the path-search credit pool, the number of units and
// the state digest. An order file holds lines "<tick> <order message>", in tick order; each order
// is handed to the order queue before its tick runs and written to the order log (--log). --replay
// reads such a log as the order file, so a run replays its own log and prints the same lines. Exit
// code 0, or 2 with the error on standard error. --units prints the loaded units first, one line
// each (number, kind, position, facing, side, nation, hit points, identifier and their kind's
// fields). --settings prints the mission's own settings first (player, fog, attitudes, campaign,
// author, working files, waves, birds, water colours, mouse texts), one line each.
//
// --save-at N FILE writes the saved game archive FILE after the N-th tick and goes on (given again,
// one run writes several saves, those of one tick in the order given); --load FILE
// starts from such a save instead of the mission (whose name must still be given) and runs N
// ticks from there, printing the lines a run that never stopped prints after the save's tick.
// --record-replay FOLDER records the session as the game records a replay and writes the replay
// file into FOLDER/MISSION/ when the run ends (its path on standard error); --play-replay FILE
// plays such a file back into the freshly loaded mission, and the order file is not used.
//
// Multiplayer: --host PLAYERS hosts a game for that many runners (this one included) on port P
// (any free one when not given, written to the port file), --join ADDRESS joins one at
// "a.b.c.d[:port]" (the port read from the port file when not given), another runner's game or a
// dedicated server's; the joiner runs the host's mod (--mod), or none when the host runs none. A
// multiplayer game is loaded as every machine of it loads it, the dedicated server included: the
// engine reads the multiplayer rules, and the host's map (MISSION names the
// multiplayer map "Missions\_Multiplayer\MISSION" the host names; a joiner plays the host's map,
// and refuses a MISSION that names another) is loaded with the host's seed. The runners play in
// lockstep: their orders go through the host, each tick waits for the host's commands, and the
// order log holds the orders as each tick carried them out, so every runner of a game prints the
// same lines and writes the same log.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_format.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "core/startup/settings_files.h"
#include "core/text/file_hooks.h"
#include "net/lockstep.h"
#include "net/multi.h"
#include "platform/ascii_text.h"
#include "programs/kelm_headless/multiplayer.h"
#include "programs/kelm_headless/wiring.h"
#include "rules/unit_table.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/mission_load.h"
#include "session/orders/global_orders.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/replay.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct TOrder {
    int32_t tick = 0;
    std::string message;
};

[[noreturn]] void fail(const std::string& text) {
    throw std::runtime_error(text);
}

void save(const std::string& file) {
    try {
        kelm::save_game_archive(std::filesystem::absolute(file).string(), "", false);
    } catch (const kelm::Exception& e) {
        fail("Cannot save " + file + ": " + e.Message());
    } catch (const std::exception& e) {
        fail("Cannot save " + file + ": " + e.what());
    }
}

int32_t number(const std::string& word, const char* what) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != 0 || v < 0 || v > 100000000)
        fail(std::string("bad ") + what + ": " + word);
    return static_cast<int32_t>(v);
}

std::vector<TOrder> read_orders(const std::string& file) {
    std::ifstream in(file);
    if (!in) fail("cannot read " + file);
    std::vector<TOrder> orders;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        const size_t blank = line.find(' ');
        TOrder o;
        o.tick = number(line.substr(0, blank), "tick in the order file");
        o.message = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (o.message.size() > 255)
            fail(file + ":" + std::to_string(n) + ": order longer than 255");
        if (!orders.empty() && o.tick < orders.back().tick)
            fail(file + ":" + std::to_string(n) + ": orders out of tick order");
        orders.push_back(o);
    }
    return orders;
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::string mission, game, mod, orders_file, log_file, load_file;
        std::string record_folder, play_file;
        int32_t ticks = 100, seed = 1;
        struct TSave {
            int32_t tick;
            std::string file;
        };
        std::vector<TSave> saves;
        bool seedGiven = false, list_units = false, list_settings = false;
        kelm::headless::TMultiOptions multi;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) fail(a + " needs a value");
                return argv[++i];
            };
            if (a == "--game")
                game = value();
            else if (a == "--mod")
                mod = value();
            else if (a == "--ticks")
                ticks = number(value(), "--ticks");
            else if (a == "--seed") {
                seed = number(value(), "--seed");
                seedGiven = true;
            } else if (a == "--orders" || a == "--replay")
                orders_file = value();
            else if (a == "--log")
                log_file = value();
            else if (a == "--save-at") {
                const int32_t at = number(value(), "--save-at");
                saves.push_back({at, value()});
            } else if (a == "--load")
                load_file = value();
            else if (a == "--record-replay")
                record_folder = value();
            else if (a == "--play-replay")
                play_file = value();
            else if (a == "--units")
                list_units = true;
            else if (a == "--settings")
                list_settings = true;
            else if (a == "--host")
                multi.host_players = number(value(), "--host");
            else if (a == "--join")
                multi.join = value();
            else if (a == "--port")
                multi.port = number(value(), "--port");
            else if (a == "--port-file")
                multi.port_file = value();
            else if (!a.empty() && a[0] != '-' && mission.empty())
                mission = a;
            else
                fail("unknown argument " + a);
        }
        if (mission.empty()) fail("usage: kelm_headless MISSION [--game FOLDER] [--ticks N] ...");
        const bool multiplayer = multi.host_players > 0 || !multi.join.empty();
        if (multiplayer &&
            (!saves.empty() || !load_file.empty() || !record_folder.empty() || !play_file.empty()))
            fail("--save-at, --load and the replays are for single play");
        if (!record_folder.empty() && !play_file.empty())
            fail("--record-replay and --play-replay exclude each other");
        if (multi.host_players > 0 && !multi.join.empty())
            fail("--host and --join exclude each other");
        if (seedGiven && !multi.join.empty())
            fail("--seed and --join exclude each other: a joined game plays the host's seed");
        multi.seed = seed;
        multi.map = mission;
        if (multi.host_players > kelm::MaxPlayers) fail("--host takes at most 12 players");
        if (multiplayer && multi.port > 65535) fail("bad --port: " + std::to_string(multi.port));
        if (game.empty()) game = std::getenv("KELM_HOME") ? std::getenv("KELM_HOME") : "";
        if (game.empty()) game = kelm::EXEDir;
        if (game.back() != '/') game += '/';
        const std::vector<TOrder> orders =
            orders_file.empty() ? std::vector<TOrder>{} : read_orders(orders_file);
        std::ofstream log;
        if (!log_file.empty()) {
            log.open(log_file, std::ios::trunc);
            if (!log) fail("cannot write " + log_file);
        }

        // The unit model's start: its tables empty, its scratch units made (the session seeds
        // the random streams from the mission's seed).
        kelm::units_startup();
        // Every hook the runner uses, set in one place (programs/kelm_headless/wiring.cpp).
        kelm::headless::WireKelmHeadless({multiplayer, log_file.empty() ? nullptr : &log});
        kelm::THeadlessGame session_game(game);
        // The single-play rules are read here; a multiplayer game's engine reads the multiplayer
        // rules over them once the mod is in place.
        kelm::Multiplayer = multiplayer;
        if (!mod.empty()) {
            // A mod's name stays one folder below "mods/".
            if (mod.size() > kelm::kMaxModNameLength || mod == "." || mod == ".." ||
                mod.find_first_of("/\\:") != std::string::npos ||
                !std::filesystem::is_directory(game + "mods/" + mod))
                fail("no mod folder mods/" + mod);
            // The mod's own archive when it has one, else its loose folder, with its version and
            // checksum, as the game opens it; a damaged archive refuses the mod with the reason.
            kelm::UseMod = true;
            kelm::ModDir = mod;
            kelm::LoadModInfo(game + "mods/" + mod + ".ini");
            try {
                kelm::OpenModGameStack();
            } catch (const kelm::EPakException& e) {
                fail("Mod refused (" + e.Message() + "): " + mod);
            }
        }
        if (multiplayer) {
            // The room is hosted or joined with the mod in place: a joiner needs the host's.
            kelm::headless::enter_game(multi);
            // Every runner of a game plays the host's map, with the host's seed (MultiDef).
            const std::string map = kelm::headless::game_map();
            if (kelm::platform::AsciiUpper(map) != kelm::platform::AsciiUpper(mission))
                fail("the host plays the map " + map + ", not " + mission);
        }
        kelm::ResetUnitSimState();
        kelm::ResetGameTickState();
        kelm::msg_init();
        // The game engine of a multiplayer game, closed before the archives and rules go.
        struct TEngineCloser {
            ~TEngineCloser() { kelm::CloseGameEngine(); }
        } engineCloser;
        if (multiplayer) kelm::StartMultiplayerEngine();
        const auto load = [&] {
            if (multiplayer) return kelm::StartMultiplayerSession();
            kelm::prepare_session(seed);
            if (load_file.empty()) return kelm::load_mission(mission, true);
            kelm::load_game_archive(std::filesystem::absolute(load_file).string(), false);
        };
        size_t next = 0;
        const auto save_due = [&](int32_t tick) {
            for (const TSave& s : saves)
                if (s.tick == tick) save(s.file);
        };
        if (!multiplayer) {
            // As the game starts single play: every side holds its ground until the options of
            // a fresh profile are applied in the first ticks, and the mission counts as running
            // (a dying human of the player's side leaves its dead record).
            kelm::InitSideModes();
            kelm::LoadGameOptions();
            load();
            if (list_settings) std::cout << kelm::mission_settings_lines();
            if (list_units) std::cout << kelm::unit_lines();
            kelm::GameRunning = true;
            // A saved game gets the options the first ticks of its game applied, as the game's
            // load of a save does.
            if (!load_file.empty()) kelm::SetGameOptions();
            // The replay starts as the game screen starts it once the mission is loaded.
            if (!play_file.empty()) {
                const std::filesystem::path f = std::filesystem::absolute(play_file);
                kelm::ReplaysFolder = f.parent_path().string() + "/";
                kelm::ReplayFilename = f.filename().string();
            } else if (!record_folder.empty()) {
                kelm::ReplaysFolder = std::filesystem::absolute(record_folder).string() + "/";
                kelm::ReplayEnabled = true;
            }
            kelm::StartReplayOfSession(mission);
            // The orders before the save's tick are already in the saved game.
            while (next < orders.size() && orders[next].tick < kelm::tick_now())
                ++next;
            for (int32_t t = 0; t < ticks; ++t) {
                save_due(t);
                const int32_t now = kelm::tick_now();
                for (; next < orders.size() && orders[next].tick <= now; ++next) {
                    if (kelm::SimulationHooks.add_order)
                        kelm::SimulationHooks.add_order(orders[next].message);
                    if (log) log << now << ' ' << orders[next].message << '\n';
                }
                kelm::run_tick();
                std::cout << kelm::digest_line() << '\n';
            }
            save_due(ticks);
            // The session closes: a played replay writes nothing, a recorded one its file.
            if (kelm::ReplayPlaying)
                kelm::ReplayPlaying = false;
            else if (const std::string path = kelm::ReplaySystem.Save(); !path.empty())
                std::fprintf(stderr, "kelm_headless: replay %s\n", path.c_str());
            return 0;
        }
        // The start tick runs before the host's first commands, as the game screen's does. The
        // log holds the orders as the ticks carried them out, without their "000000".
        kelm::headless::load_and_wait([&] {
            load();
            kelm::run_tick();
            std::cout << kelm::digest_line() << '\n';
        });
        for (int32_t t = 1; t < ticks; ++t) {
            const int32_t now = kelm::tick_now();
            for (; next < orders.size() && orders[next].tick <= now; ++next)
                kelm::msg_add(orders[next].message, false);
            kelm::headless::wait_for_tick();
            kelm::run_tick();
            std::cout << kelm::digest_line() << '\n';
        }
        std::cout.flush();
        kelm::headless::leave_game(multi);
        return 0;
    } catch (const kelm::Exception& e) {
        std::fprintf(stderr, "kelm_headless: %s\n", e.Message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelm_headless: %s\n", e.what());
    }
    return 2;
}
