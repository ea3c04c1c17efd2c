// The reports of a multiplayer game to the statistics and league services: the match ids a
// client learns from its host, the result report posted once per game, the league's loss on a
// drop request, and leaving a game with its reports.
#include "core/startup/globals.h"
#include "net/lockstep.h"
#include "net/online_services.h"
#include "net/tests/sim_net.h"
#include "rules/game_data.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/tick/game_tick.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimNet;

// Records what the reporting code sends out: the hooks it calls for the master servers and the
// league are replaced with lambdas that store each form or call. The tests play games on a
// simulated net, move its time on with Run or RunUntil, then compare the records. The hooks,
// StatsGameLaunched, ClanbaseStarted and MultiDef are shared by the whole program, so a recorder
// clears them when it goes. It must be made before the game and before any match id is set,
// because building it empties MultiDef.
struct TPosts {
    std::vector<std::pair<int32_t, TFormData>> posts;
    std::vector<std::string> league; // "kind trainer sync"
    std::string leagueReply = "OK";

    TPosts() {
        OnlineServiceHooks = {};
        OnlineServiceHooks.PostToMasterServer = [this](int32_t server, const TFormData& f) {
            posts.emplace_back(server, f);
        };
        OnlineServiceHooks.ClanbaseResult = [this](int32_t kind, bool trainer, bool sync,
                                                   const std::string&) {
            league.push_back(std::to_string(kind) + " " + std::to_string(trainer) + " " +
                             std::to_string(sync));
            return leagueReply;
        };
        // Goes to 1 once match ids are known and to 2 once the game starts with them; 0 means
        // neither.
        StatsGameLaunched = 0;
        MultiDef = TMultiDef{};
    }
    ~TPosts() {
        OnlineServiceHooks = {};
        StatsGameLaunched = 0;
        ClanbaseStarted = false;
        MultiDef = TMultiDef{};
    }
    // The hooks hold this object's address, so a copy would leave them recording into the
    // original.
    TPosts(const TPosts&) = delete;
    TPosts& operator=(const TPosts&) = delete;
};

std::string Field(const TFormData& f, const std::string& name) {
    for (const auto& [n, v] : f)
        if (n == name) return v;
    // An absent field must differ from an empty one, so it gets a text of its own.
    return "<none>";
}

// Joins the hosting player's client and starts the game.
void StartGame(TSimNet& net, size_t players) {
    for (size_t i = 0; i < players; ++i)
        net.AddClient("P" + std::to_string(i));
    for (size_t i = 0; i < players; ++i)
        ASSERT_TRUE(net.Join(i));
    // Gives the joins time to reach each peer before anyone confirms; the second run does the same
    // for the confirmations before the host starts.
    net.Run(1500);
    for (auto& c : net.clients)
        c->ConfirmTeams();
    net.Run(1500);
    net.clients[0]->StartGame(true);
    ASSERT_TRUE(net.RunUntil([&] { return net.clients[0]->State() == TGameState::Game; }, 3000));
    net.Run(1100); // a status reply in the game
}

TEST(OnlineReports, TheMatchIdsComeWithTheHostsStatusAndTheResultIsPostedOnce) {
    TPosts p;
    TSimNet net;
    MultiDef.QVSGameID = 8; // what the hosting program learned from the master server
    StartGame(net, 1);
    EXPECT_EQ(StatsGameLaunched, 2) << "ids learned in the room, then the game started";
    EXPECT_EQ(MultiDef.QVSGameID, 8u);
    tick = 345;
    ktery_hrac = 2;
    SendWinLose(2, false, "");
    ASSERT_EQ(p.posts.size(), 2u);
    EXPECT_EQ(p.posts[0].first, 0);
    EXPECT_EQ(p.posts[1].first, 1);
    const TFormData& f = p.posts[0].second;
    EXPECT_EQ(f.front(), (std::pair<std::string, std::string>{"ACTION", "FINISHGAME"}));
    EXPECT_EQ(Field(f, "QVSMATCHID"), "7") << "the held id minus 1";
    // An id of 0 means none, so its field is left out.
    EXPECT_EQ(Field(f, "QVNMATCHID"), "<none>");
    EXPECT_EQ(Field(f, "STATS_WINLOSS"), "2");
    EXPECT_EQ(Field(f, "STATS_TICK"), "345");
    EXPECT_EQ(Field(f, "STATS_EVENTS"), "/////////////") << "fourteen empty groups";
    EXPECT_EQ(Field(f, "STATS_ERROR"), "<none>");
    EXPECT_EQ(StatsGameLaunched, 0);
    EXPECT_EQ(MultiDef.QVSGameID, 0u);
    SendWinLose(4, false, "QV CLOSING");
    EXPECT_EQ(p.posts.size(), 2u) << "a second report posts nothing";
    // tick outlives the test, so it goes back to 0 for the ones that follow.
    tick = 0;
}

TEST(OnlineReports, TheResultFormReportsLostSynchronisationAndErrors) {
    TPosts p;
    MultiDef.QVNGameID = 1;
    OnlineServiceHooks.LastErrorStack = [] { return std::string("a;b;"); };
    OnlineServiceHooks.LastSail = [] { return 17; };
    struct Case {
        int32_t kind;
        bool sync;
        const char* error;
        const char* winloss;
    };
    // Kind 1 with lost synchronisation is reported as -1. The three error fields appear just with
    // an error text, and the stack "a;b;" loses its last semicolon.
    for (const Case c : {Case{1, false, "", "1"}, Case{1, true, "", "-1"},
                         Case{3, false, "Access violation", "3"}}) {
        const TFormData f = WinLoseForm(c.kind, c.sync, c.error);
        EXPECT_EQ(Field(f, "STATS_WINLOSS"), c.winloss);
        // The held 1 is the smallest real id; it is sent as 0, which is not the same as no id.
        EXPECT_EQ(Field(f, "QVNMATCHID"), "0");
        EXPECT_EQ(Field(f, "STATS_ERROR"), *c.error ? c.error : "<none>");
        EXPECT_EQ(Field(f, "STATS_ERROR_STACKTRACE"), *c.error ? "a;b" : "<none>");
        EXPECT_EQ(Field(f, "STATS_ERROR_LASTSAIL"), *c.error ? "17" : "<none>");
    }
    StatsGameLaunched = 2;
    MultiDef.QVNGameID = MultiDef.QVSGameID = 0;
    SendWinLose(1, false, "");
    EXPECT_TRUE(p.posts.empty()) << "no match id: nothing to report";
    EXPECT_EQ(StatsGameLaunched, 2);
}

TEST(OnlineReports, JoiningAnotherProgramsGameForgetsTheMatchIds) {
    TPosts p;
    TSimNet net;
    net.AddClient("Host");
    net.AddClient("Guest");
    ASSERT_TRUE(net.Join(0));
    // The guest's program hosted a game of its own before.
    StatsGameLaunched = 2;
    TMultiDef& guest = *net.clients[1]->Def;
    guest.QVSGameID = 4;
    ASSERT_TRUE(net.Join(1));
    // There is one StatsGameLaunched for the process, but the guest's ids are in its own
    // definition, so the join has to clear both.
    EXPECT_EQ(StatsGameLaunched, 0);
    EXPECT_EQ(guest.QVSGameID, 0u);
    // The hosting program learns an id; the guest's next status reply brings it.
    MultiDef.QVNGameID = 6;
    net.Run(1100);
    EXPECT_EQ(StatsGameLaunched, 1);
    EXPECT_EQ(guest.QVNGameID, 6u);
}

TEST(OnlineReports, ALeagueGameIsMarkedStartedAndReportsDropsAndItsEnd) {
    TPosts p;
    TServerSetup league;
    league.ClanbaseUsed = true;
    TSimNet net(league);
    StartGame(net, 2);
    TMulti& host = *net.clients[0];
    EXPECT_TRUE(host.LeagueGame());
    EXPECT_TRUE(ClanbaseStarted);
    host.SendDropReq(TGameState::Game);
    EXPECT_EQ(p.league, std::vector<std::string>{"2 0 1"}) << "a loss by lost synchronisation";
    EXPECT_FALSE(ClanbaseStarted);

    // Leaving a won league game whose result the league refuses.
    p.league.clear();
    p.leagueReply = "ERR500";
    std::vector<std::string> pending, debrief;
    LockstepHooks = {};
    // Waiting must move the simulated net on, or no message would travel while MultiLeaveGame
    // sleeps.
    LockstepHooks.Sleep = [&](uint32_t ms) { net.Run(ms); };
    LockstepHooks.PendingError = [&](const std::string& t) { pending.push_back(t); };
    LockstepHooks.ShowDebrief = [&](bool sync, int32_t eom) {
        debrief.push_back(std::to_string(sync) + " " + std::to_string(eom));
    };
    // MultiLeaveGame takes no argument; borrowing makes the guest the one that leaves.
    const test::TBorrowedMulti borrowed(net.clients[1].get());
    end_of_mission = 11;
    MultiLeaveGame();
    EXPECT_FALSE(net.clients[1]->Joined());
    EXPECT_EQ(p.league, std::vector<std::string>{"1 0 0"});
    // The refusal is passed on as an error, and the debriefing is still shown with the same end of
    // mission.
    EXPECT_EQ(pending, std::vector<std::string>{"CLANBASE ERROR RETURNED: ERR500"});
    EXPECT_EQ(debrief, std::vector<std::string>{"0 11"});
    end_of_mission = 0;
    // The hooks refer to local objects of this test, so they are dropped before those go.
    LockstepHooks = {};
}

} // namespace
} // namespace kelm
