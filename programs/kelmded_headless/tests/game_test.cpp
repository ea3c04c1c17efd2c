// kelmded_headless as an operator runs it: started on the demo data with a settings file, it
// hosts its room; two game clients join it over loopback, the countdown starts their game, they
// play in step, and SIGTERM ends the server with code 0. Its console log tells all of it. The
// server runs the game itself: its state at the stop is the state the ticks the clients received,
// orders included, give when they are played here on the same map and seed.
//   kelmded_game_test PROGRAM GAME_FOLDER
#include "core/archive/pak_format.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/crash_report.h"
#include "core/startup/globals.h"
#include "core/startup/settings_files.h"
#include "core/text/wide_string.h"
#include "dedicated/dedi_net.h"
#include "dedicated/manager_link.h"
#include "dedicated/room_teams.h"
#include "dedicated/server_core.h"
#include "net/multi.h"
#include "net/server.h"
#include "net/team_resolution.h"
#include "platform/clock.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/wait_for.h"
#include "programs/kelmded_headless/server_game.h"
#include "programs/kelmded_headless/wiring.h"
#include "rules/unit_state_hooks.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/multi_def.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_hooks.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <regex>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kelm {
namespace {

std::string Program, GameFolder;

using test::WaitFor;

// The game state after playing the host's ticks 1 .. `last` - 1 (with their orders, or without
// any) on the room's map, as the server's session plays them.
std::string Replay(const std::vector<std::vector<std::string>>& ticks, int32_t last, bool orders) {
    std::vector<std::string> pending;
    UnitSimHooks.MultiGetMsg = [&pending](std::string& message) {
        if (pending.empty()) return false;
        message = "000000" + pending.front();
        pending.erase(pending.begin());
        return true;
    };
    dedi::LoadServerGame();
    while (tick < last) {
        pending.clear();
        // The first tick takes the host's tick 0 with its own, as the lockstep does.
        for (int32_t t = tick == 1 ? 0 : tick; orders && t <= tick; ++t)
            pending.insert(pending.end(), ticks[size_t(t)].begin(), ticks[size_t(t)].end());
        DoGameTick();
    }
    const std::string digest = dedi::ServerGameDigest();
    dedi::CloseServerGame();
    UnitSimHooks.MultiGetMsg = nullptr;
    return digest;
}

// Starts the server on the game folder `dir` with its settings file "test.ini", standard output
// to `out`; the process id, or 0.
pid_t SpawnServer(const test::TempFolder& dir, const std::string& out,
                  std::vector<std::string> extra = {}) {
    const std::string home = "KELM_HOME=" + dir.Str();
    std::vector<std::string> env = {home};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("KELM_HOME=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {Program, "CUSTOMINI", "test.ini", "NOLISTING"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string err = out + ".err";
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Ends the server when a test leaves, whichever way; a test that stopped it itself sets pid to 0.
struct TServerReaper {
    pid_t pid;
    int signal = SIGKILL;
    ~TServerReaper() {
        if (pid <= 0) return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
    }
};

// The port the server's room listens on, once the server says so on its standard output `out`
// (the room opens a moment after the banner); 0 when the server ends or stays silent for 30 s.
uint16_t WaitForRoomPort(pid_t pid, const std::string& out) {
    const std::regex said(": listening on port (\\d+)\n");
    uint16_t port = 0;
    WaitFor(
        [&] {
            const std::string printed = test::ReadFile(out);
            std::smatch m;
            if (std::regex_search(printed, m, said)) {
                port = uint16_t(std::stoi(m[1].str()));
                return true;
            }
            // Ended: looked at without reaping it, so its owner still waits for it.
            siginfo_t info{};
            return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   info.si_pid == pid;
        },
        30000);
    return port;
}

// How long a guest asks to join before it takes the silence for the answer: a room answers at
// once, but a loaded machine may keep a server that has just opened its room from answering
// for a while.
constexpr uint32_t JoinWindowMs = 60000;

// Joins the room at `server` as a player started with its address does, asking again every
// JoinResendMs until an answer comes or the window has passed.
// The server's game folder: the demo's archives, linked from the built game.
void LinkDemoArchives(const test::TempFolder& dir) {
    for (const char* archive : {"Data1.qvp", "data5.qvp"})
        std::filesystem::create_symlink(std::filesystem::absolute(GameFolder + "/" + archive),
                                        dir / archive);
}

bool JoinRoom(TMulti& guest, const TNetAddr& server) {
    return guest.JoinServer(server, false, int32_t(JoinWindowMs / JoinResendMs),
                            [](uint32_t ms) { platform::Sleep(ms); });
}

// The wait status of the server once it has ended by itself within 20 s; -1 when it kept running
// (it is killed then).
int WaitForExit(pid_t pid) {
    int status = 0;
    if (WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20000)) return status;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// A guest's choice of team (a position of its own in it) and its ready flag, as the room's
// buttons send them.
void ChooseTeamAndReady(TMulti& guest, int32_t team) {
    guest.ChangeParam(TCPParam::CpMyTeamAndPos, team, 0, -1, 0, "");
    guest.ChangeParam(TCPParam::CpMyReady, 1, 0, 0, 0, "");
}

// The server's countdown texts a guest received, in order.
std::vector<std::string> CountdownTexts(const TMulti& guest) {
    std::vector<std::string> texts;
    for (const TChatMsg& m : guest.RoomMessages())
        for (const char* t : {"5", "4", "3", "2", "1", "Countdown Aborted"})
            if (m.cMsg == t) texts.push_back(m.cMsg);
    return texts;
}

TEST(KelmdedHeadless, HostsTwoClientsGameAndStopsOnSigterm) {
    ASSERT_FALSE(Program.empty()) << "usage: kelmded_game_test PROGRAM GAME_FOLDER";
    test::TempFolder dir;
    LinkDemoArchives(dir);
    // Port 0: the room listens where the system lets it, as the server then says.
    dir.Put("test.ini", "[Main]\nServerName=Test <MAP>\nPort=0\n");

    const std::string out = dir / "stdout.txt";
    const pid_t pid = SpawnServer(dir, out, {"-digests"});
    ASSERT_GT(pid, 0);
    TServerReaper reaper{pid};
    const uint16_t port = WaitForRoomPort(pid, out);
    ASSERT_NE(port, 0) << test::ReadFile(out) << test::ReadFile(out + ".err");

    TMulti ann, bob;
    ann.MyName = "Ann";
    bob.MyName = "Bob";
    TMulti* guests[2] = {&ann, &bob};
    const TNetAddr server = MakeNetAddr(127, 0, 0, 1, port);
    for (TMulti* g : guests) {
        ASSERT_TRUE(g->InitMulti());
        ASSERT_TRUE(JoinRoom(*g, server)) << test::ReadFile(out);
    }
    // The list's spectator flags come in a message of their own after the names: a chat sent
    // before Ann knows the server watches would go to nobody (she has no colour yet).
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto players = ann.Players();
            return players.size() == 3 && players[0].IsSpec;
        },
        5000));
    EXPECT_EQ(ann.Players()[0].Name, "SERVER");
    ASSERT_TRUE(ann.SendChatMsg("hello dedicated"));
    // As the room's buttons send them: each guest a team of the duel's two, and ready.
    for (int p = 0; p < 2; ++p)
        ChooseTeamAndReady(*guests[p], p + 1);

    // The countdown runs by itself once three are in the room and the teams resolve; the
    // guests agree to the teams and report their maps loaded, as the room and the game screen
    // do.
    std::vector<TMultiPlayer> roomAtStart;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (TMulti* g : guests) {
                g->ConfirmTeams();
                if (g->State() == TGameState::Load) {
                    if (roomAtStart.empty()) roomAtStart = g->Players();
                    g->SetLoaded(true);
                }
            }
            return ann.State() == TGameState::Game && bob.State() == TGameState::Game;
        },
        15000))
        << test::ReadFile(dir / "consolelogtest.ini.txt");

    // The game as the host told the clients (the clients' program-wide definition).
    const TMultiDef hostGame = MultiDef;
    std::vector<std::vector<std::string>> streams[2];
    bool sent[2] = {false, false};
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int p = 0; p < 2; ++p) {
                std::vector<std::string> orders;
                while (guests[p]->TakeTick(int32_t(streams[p].size()), orders))
                    streams[p].push_back(orders);
                if (streams[p].size() >= 5 && !sent[p]) {
                    sent[p] = true;
                    guests[p]->SendGameString(p == 0 ? ">M0001:0005 to:0030,0020 "
                                                     : ">M0001:0009 to:0025,0025 ");
                }
            }
            return streams[0].size() >= 40 && streams[1].size() >= 40;
        },
        10000));
    const size_t n = std::min(streams[0].size(), streams[1].size());
    for (size_t t = 0; t < n; ++t)
        ASSERT_EQ(streams[0][t], streams[1][t]) << "tick " << t;

    // Both orders have been carried by a tick before the stop, and the server has played that
    // tick: its game's digest lines ("tick N ...", N the tick it goes on to) say how far it is,
    // which the clients' ticks do not (the server's game plays them at its own pace).
    const std::regex played("\ntick (\\d+) ");
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<std::string> orders;
            while (ann.TakeTick(int32_t(streams[0].size()), orders))
                streams[0].push_back(orders);
            int32_t carried = 0;
            size_t last_carrying = 0;
            for (size_t t = 0; t < streams[0].size(); ++t) {
                carried += int32_t(streams[0][t].size());
                if (!streams[0][t].empty()) last_carrying = t;
            }
            if (carried < 2) return false;
            const std::string printed = test::ReadFile(out);
            int32_t server_tick = 0;
            for (auto m = std::sregex_iterator(printed.begin(), printed.end(), played);
                 m != std::sregex_iterator(); ++m)
                server_tick = std::max(server_tick, int32_t(std::stoi((*m)[1].str())));
            return size_t(server_tick) > last_carrying;
        },
        20000));

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    reaper.pid = 0;
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The server's game: the host's map and seed, and its state at the stop.
    const std::string printed = test::ReadFile(out);
    std::smatch loaded, ended;
    ASSERT_TRUE(std::regex_search(printed, loaded, std::regex("game (\\S+) seed (\\d+)\n")))
        << printed;
    ASSERT_TRUE(std::regex_search(printed, ended, std::regex("game ended: ((\\d+) .*)\n")))
        << printed;
    EXPECT_EQ(loaded[1].str(), hostGame.MapName);
    EXPECT_EQ(loaded[2].str(), std::to_string(uint32_t(hostGame.RndSeed)));
    const int32_t last = std::stoi(ended[2].str());
    int32_t lastOrder = 0;
    for (size_t t = 0; t < streams[0].size(); ++t)
        if (!streams[0][t].empty()) lastOrder = int32_t(t);
    ASSERT_GT(last, lastOrder) << "the server stopped before it played the orders";
    // The ticks the server played are all with the clients (the host sent them to everybody).
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<std::string> orders;
            while (ann.TakeTick(int32_t(streams[0].size()), orders))
                streams[0].push_back(orders);
            return int32_t(streams[0].size()) >= last;
        },
        2000))
        << streams[0].size() << " ticks of " << last;
    for (TMulti* g : guests)
        g->DoneMulti();

    {
        test::BindGameFileHooks();
        THeadlessGame archives(GameFolder + "/");
        // The replay plays under the hooks the server's program sets.
        test::TempFolder logs;
        TDedicatedServer replayServer(MakeMultiDediNet(), {}, logs / "console.txt", false, false);
        TManagerLink manager(replayServer, 0, 0);
        dedi::WireKelmded(replayServer, manager, nullptr);
        dedi::StartServerEngine();
        MultiDef = hostGame;
        MultiDef.PlayersMyPos = 0;
        // The server plays the colours it resolved from the room as the game started.
        ASSERT_TRUE(ResolveRoomColours(roomAtStart, 0, MultiDef));
        EXPECT_EQ(Replay(streams[0], last, true), ended[1].str());
        EXPECT_NE(Replay(streams[0], last, false), ended[1].str())
            << "the orders change nothing, so the test cannot tell whether the server ran them";
        dedi::StopServerEngine();
        CrashReportLogHook = nullptr;
    }

    const std::string log = test::ReadFile(dir / "consolelogtest.ini.txt");
    for (const char* line :
         {" Running Server (Game 0)\n", " A player joined: Ann\n", " A player joined: Bob\n",
          "hello dedicated\n", " Starting Game 0\n", " Game Ended - Game 1\n", " Stoped Server\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    if (getenv("KELMDED_SHOW_LOG")) std::printf("%s", log.c_str());
    EXPECT_NE(test::ReadFile(out).find("port 0, 1 games"), std::string::npos);
}

// The countdown waits for a room whose teams resolve: two ready guests in one team of the duel,
// which wants two teams, hear no countdown and stay in the room however long they wait; once one
// of them takes the other team, the countdown runs and starts their game.
TEST(KelmdedHeadless, ARoomWhoseTeamsDoNotResolveNeverCountsDown) {
    ASSERT_FALSE(Program.empty());
    test::TempFolder dir;
    LinkDemoArchives(dir);
    dir.Put("test.ini", "[Main]\nPort=0\n");
    const std::string out = dir / "stdout.txt";
    const pid_t pid = SpawnServer(dir, out);
    ASSERT_GT(pid, 0);
    TServerReaper reaper{pid};
    const uint16_t port = WaitForRoomPort(pid, out);
    ASSERT_NE(port, 0) << test::ReadFile(out) << test::ReadFile(out + ".err");

    TMulti ann, bob;
    ann.MyName = "Ann";
    bob.MyName = "Bob";
    TMulti* guests[2] = {&ann, &bob};
    for (TMulti* g : guests) {
        ASSERT_TRUE(g->InitMulti());
        ASSERT_TRUE(JoinRoom(*g, MakeNetAddr(127, 0, 0, 1, port))) << test::ReadFile(out);
        ChooseTeamAndReady(*g, 1);
    }
    const auto teams = [&](int32_t annTeam, int32_t bobTeam) {
        return WaitFor(
            [&] {
                for (TMulti* g : guests) {
                    const auto list = g->Players();
                    if (list.size() != 3 || !list[1].Ready || !list[2].Ready ||
                        list[1].Team != annTeam || list[2].Team != bobTeam)
                        return false;
                }
                return true;
            },
            10000);
    };
    ASSERT_TRUE(teams(1, 1));
    // A countdown armed at once would have started the game within these 8 s.
    const bool moved = WaitFor(
        [&] {
            for (TMulti* g : guests)
                g->ConfirmTeams();
            return !CountdownTexts(ann).empty() || ann.State() != TGameState::ChatRoom;
        },
        8000);
    EXPECT_FALSE(moved) << testing::PrintToString(CountdownTexts(ann));
    EXPECT_EQ(test::ReadFile(dir / "consolelogtest.ini.txt").find("Starting Game"),
              std::string::npos);

    ChooseTeamAndReady(bob, 2);
    ASSERT_TRUE(teams(1, 2));
    ASSERT_TRUE(WaitFor(
        [&] {
            for (TMulti* g : guests)
                g->ConfirmTeams();
            return ann.State() == TGameState::Load && bob.State() == TGameState::Load;
        },
        15000))
        << test::ReadFile(dir / "consolelogtest.ini.txt");
    EXPECT_EQ(CountdownTexts(ann), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_NE(test::ReadFile(dir / "consolelogtest.ini.txt").find(" Starting Game 0\n"),
              std::string::npos);
    for (TMulti* g : guests)
        g->DoneMulti();
}

// The server's game plays each side as the players' games do: the players leave their colours
// to the room, whose team resolution draws them from the room's seed on every peer, and their
// behaviour modes (hold ground, run away when not fighting) go to the sides they were drawn. A
// server that played the colours as the room list carries them (none chosen) would give every
// side the modes of a side without a player.
TEST(KelmdedHeadless, TheServersGamePlaysTheSidesTheRoomResolved) {
    ASSERT_FALSE(Program.empty());
    test::BindGameFileHooks();
    THeadlessGame archives(GameFolder + "/");
    test::TempFolder logs;
    TDedicatedServer server(MakeMultiDediNet(), {}, logs / "console.txt", false, false);
    TManagerLink manager(server, 0, 0);
    dedi::WireKelmded(server, manager, nullptr);
    dedi::StartServerEngine();

    // The room, hosted in this process as the server hosts it, with the demo duel.
    const std::unique_ptr<TDediNet> room = MakeMultiDediNet();
    const auto idle = [](uint32_t ms) { platform::Sleep(ms); };
    ASSERT_TRUE(room->Host(0, "", "Room"));
    room->ChangeParam(TCPParam::CpMap, 0, 0, 0, "demo\\Duel");
    room->ChangeParam(TCPParam::CpSettings, 1, 0, 0, "0");
    room->ChangeParam(TCPParam::CpMyTeamAndPos, 1, 99, 0, "");
    TMulti ann, bob;
    TMultiDef annDef, bobDef;
    ann.Def = &annDef;
    bob.Def = &bobDef;
    ann.MyName = "Ann";
    bob.MyName = "Bob";
    TMulti* guests[2] = {&ann, &bob};
    for (int p = 0; p < 2; ++p) {
        TMulti& g = *guests[p];
        ASSERT_TRUE(g.InitMulti());
        ASSERT_TRUE(g.JoinServer(_ServerAddr, false, JoinSendsNormal, idle));
        // As the room's buttons send them: a team, hold ground and run away when not fighting,
        // ready; the colour stays random.
        g.ChangeParam(TCPParam::CpMyTeamAndPos, p + 1, 0, -1, 0, "");
        g.ChangeParam(TCPParam::CpSettings, 1, 0, 1, 0, "0");
        g.ChangeParam(TCPParam::CpMyReady, 1, 0, 0, 0, "");
    }
    const auto settled = [](const std::vector<TMultiPlayer>& list) {
        return list.size() == 3 && list[1].Ready && list[2].Ready && list[1].Team == 1 &&
               list[2].Team == 2 && list[1].Settings[2] == 1 && list[2].Settings[2] == 1;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            return settled(Multi->Players()) && settled(ann.Players()) && settled(bob.Players()) &&
                   !ann.MapParams().rMapName.empty();
        },
        10000));

    // Ann's room resolves the teams as her game does before it starts.
    const TMultiMapData duel = LoadRoomMap(annDef.MapName, false);
    TTeamInput in;
    in.Players = ann.Players();
    in.MyPos = ann.MyPosition();
    in.TeamPositions = annDef.TeamPositions;
    in.RndSeed = annDef.RndSeed;
    in.Map = &duel;
    const TTeamResult resolved = RefreshTeamList(in, annDef, {});
    ASSERT_TRUE(resolved.Ready) << Utf16ToUtf8(resolved.TeamErrStr);
    ApplyResolvedColours(annDef);
    const int32_t annSide = annDef.Players[1].Color, bobSide = annDef.Players[2].Color;
    ASSERT_TRUE(annSide >= 1 && annSide <= 8 && bobSide >= 1 && bobSide <= 8);
    ASSERT_NE(annSide, bobSide);

    for (TMulti* g : {Multi.get(), &ann, &bob})
        g->ConfirmTeams();
    room->StartGame();
    ASSERT_TRUE(WaitFor([&] { return Multi->State() == TGameState::Load; }, 5000));
    UnitSimHooks.MultiGetMsg = [](std::string&) { return false; };
    dedi::LoadServerGame();
    // The behaviour modes are set in the first ticks.
    while (tick < 3)
        DoGameTick();
    for (int32_t side = 1; side <= 9; ++side) {
        const bool played = side == annSide || side == bobSide;
        EXPECT_EQ(MultiDef.Players[1].Color == side || MultiDef.Players[2].Color == side, played)
            << "side " << side;
        EXPECT_TRUE(HoldFreeMode[size_t(side)]) << "side " << side;
        EXPECT_EQ(bool(RunAwayNonCombatMode[size_t(side)]), played) << "side " << side;
        EXPECT_FALSE(RunAwayWoundedMode[size_t(side)]) << "side " << side;
    }
    dedi::CloseServerGame();
    UnitSimHooks.MultiGetMsg = nullptr;
    for (TMulti* g : guests)
        g->DoneMulti();
    room->Leave();
    dedi::StopServerEngine();
    CrashReportLogHook = nullptr;
}

// The manager's "core" switch: the server runs on that processor among those it may use (the
// first when there is no such one).
TEST(KelmdedHeadless, TheCoreSwitchPinsTheServerToThatProcessor) {
    ASSERT_FALSE(Program.empty());
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    std::vector<int> usable;
    for (int cpu = 0; cpu < 32; ++cpu)
        if (CPU_ISSET(cpu, &mine)) usable.push_back(cpu);
    ASSERT_FALSE(usable.empty());
    const std::pair<const char*, int> cases[] = {
        {"1", usable.size() > 1 ? usable[1] : usable[0]},
        {"0", usable[0]},
        {"99", usable[0]},
    };
    for (const auto& [core, expected] : cases) {
        test::TempFolder dir;
        LinkDemoArchives(dir);
        dir.Put("test.ini", "[Main]\nPort=0\n");
        const std::string out = dir / "stdout.txt";
        const pid_t pid = SpawnServer(dir, out, {"core", core});
        ASSERT_GT(pid, 0);
        const bool up =
            WaitFor([&] { return test::ReadFile(out).find("games") != std::string::npos; }, 20000);
        std::string allowed;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Cpus_allowed_list:", 0) == 0) allowed = line.substr(18);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        ASSERT_TRUE(up) << test::ReadFile(out + ".err");
        allowed.erase(0, allowed.find_first_not_of(" \t"));
        EXPECT_EQ(allowed, std::to_string(expected)) << "core " << core;
    }
}

// The manager's "mod" switch: the server opens the mod over the game's archives and hosts its
// room with it, so only a player of the same mod, version and archive joins; a mod it cannot
// have ends it with code 2 and the reason before it hosts anything.
TEST(KelmdedHeadless, TheModSwitchHostsTheRoomOnThatMod) {
    ASSERT_FALSE(Program.empty());
    test::TempFolder dir;
    for (const char* file : {"Data1.qvp", "data5.qvp", "mods/demo.ini", "mods/demo/mod.qvp"}) {
        std::filesystem::create_directories(std::filesystem::path(dir / file).parent_path());
        std::filesystem::create_symlink(std::filesystem::absolute(GameFolder + "/" + file),
                                        dir / file);
    }
    // A mod whose archive is not one.
    std::filesystem::create_directories(dir / "mods/bad");
    dir.Put("mods/bad/mod.qvp", std::string(300, 'q'));
    const std::pair<const char*, const char*> refused[] = {
        {"nosuch", "Mod refused (there is no folder mods/nosuch in the game folder): nosuch"},
        {"bad", "Mod refused ("},
        {"../mods/demo", "Mod refused (its name leaves the game folder): ../mods/demo"},
    };
    dir.Put("test.ini", "[Main]\nPort=0\n");
    for (const auto& [mod, reason] : refused) {
        const std::string out = dir / "refused.txt";
        const pid_t pid = SpawnServer(dir, out, {"mod", mod});
        ASSERT_GT(pid, 0);
        const int status = WaitForExit(pid);
        ASSERT_NE(status, -1) << "the server ran with the mod " << mod;
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 2) << mod;
        EXPECT_NE(test::ReadFile(out + ".err").find(reason), std::string::npos)
            << mod << ": " << test::ReadFile(out + ".err");
        EXPECT_EQ(test::ReadFile(out).find("games"), std::string::npos) << mod << ": no banner";
    }

    const std::string out = dir / "stdout.txt";
    const pid_t pid = SpawnServer(dir, out, {"mod", "demo"});
    ASSERT_GT(pid, 0);
    TServerReaper reaper{pid, SIGTERM};
    const uint16_t port = WaitForRoomPort(pid, out);
    ASSERT_NE(port, 0) << test::ReadFile(out) << test::ReadFile(out + ".err");

    // The demo mod as a player who runs it joins with it: its folder, version and archive sum.
    TJoinSetup demo;
    demo.ModDir = "demo";
    LoadModInfo(GameFolder + "/mods/demo.ini");
    demo.ModVersion = ModVersion;
    uint32_t crc = 0;
    ASSERT_TRUE(FileCRC32(GameFolder + "/mods/demo/mod.qvp", crc));
    demo.ModCRC = int32_t(crc);
    ASSERT_NE(demo.ModCRC, 0);
    TJoinSetup otherArchive = demo;
    otherArchive.ModCRC = demo.ModCRC + 1;
    TJoinSetup otherVersion = demo;
    otherVersion.ModVersion = demo.ModVersion + 1;
    const std::pair<TJoinSetup, TMultiJoinRes> joiners[] = {
        {TJoinSetup{}, TMultiJoinRes::JoinDiffMod},
        {otherVersion, TMultiJoinRes::JoinDiffModVersion},
        {otherArchive, TMultiJoinRes::JoinDiffModCRC},
        {demo, TMultiJoinRes::JoinOk},
    };
    const TNetAddr server = MakeNetAddr(127, 0, 0, 1, port);
    for (const auto& [setup, result] : joiners) {
        TMulti guest;
        guest.MyName = "Guest";
        guest.JoinSetup = setup;
        ASSERT_TRUE(guest.InitMulti());
        const bool joined = JoinRoom(guest, server);
        EXPECT_EQ(joined, result == TMultiJoinRes::JoinOk) << "mod \"" << setup.ModDir << "\"";
        // A room that stays silent now stays silent for the joins after.
        ASSERT_EQ(guest.JoinResult(), result) << "mod \"" << setup.ModDir << "\"";
        if (joined) {
            ASSERT_TRUE(WaitFor([&] { return guest.Players().size() == 2; }, 5000));
            EXPECT_EQ(guest.Players()[0].Name, "SERVER");
        }
        guest.DoneMulti();
    }
}

TEST(KelmdedHeadless, ASecondServerOnAPortInUseRefusesAndTouchesNothing) {
    ASSERT_FALSE(Program.empty());
    test::TempFolder dir;
    LinkDemoArchives(dir);
    // The first server's port, held here, and its console log.
    const int first = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(first, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(first, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    dir.Put("test.ini", "[Main]\nPort=" + std::to_string(port) + "\n");
    const std::string firstLog = "09:00 Running Server (Game 0)\n";
    dir.Put("consolelogtest.ini.txt", firstLog);
    const auto before = std::filesystem::last_write_time(dir / "consolelogtest.ini.txt");

    const std::string out = dir / "stdout.txt";
    const pid_t pid = SpawnServer(dir, out);
    ASSERT_GT(pid, 0);
    const int status = WaitForExit(pid);
    close(first);
    ASSERT_NE(status, -1) << "the second server kept running";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(test::ReadFile(out + ".err")
                  .find("Unable to create server on port " + std::to_string(port)),
              std::string::npos)
        << test::ReadFile(out + ".err");
    EXPECT_EQ(test::ReadFile(out).find("games"), std::string::npos) << "no banner";
    EXPECT_EQ(test::ReadFile(dir / "consolelogtest.ini.txt"), firstLog);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "consolelogtest.ini.txt"), before);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().rfind("DEDI_", 0), std::string::npos)
            << "no crash report: " << e.path();
}

// A fatal error (here: the game's archives are missing) ends the server with code 2 after it has
// written its own crash report, whose error lines reach the console log too.
TEST(KelmdedHeadless, FatalErrorWritesTheServersCrashReport) {
    ASSERT_FALSE(Program.empty()) << "usage: kelmded_game_test PROGRAM GAME_FOLDER";
    test::TempFolder dir;
    dir.Put("test.ini", "[Main]\nPort=0\n");
    const pid_t pid = SpawnServer(dir, dir / "stdout.txt");
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "Error_Logs/ErrorLog0000.txt"));
    const std::string report = test::ReadFile(dir / "Error_Logs/DEDI_ErrorLog0000.txt");
    const size_t at = report.find("ErrorText              : ");
    ASSERT_NE(at, std::string::npos) << report;
    const std::string errorLine = report.substr(at, report.find("\r\n", at) - at);
    EXPECT_NE(errorLine.find("Data1"), std::string::npos) << errorLine;
    EXPECT_NE(test::ReadFile(dir / "consolelogtest.ini.txt").find(" " + errorLine + "\n"),
              std::string::npos);
}

} // namespace
} // namespace kelm

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc >= 3) {
        kelm::Program = argv[1];
        kelm::GameFolder = argv[2];
    }
    return RUN_ALL_TESTS();
}
