// The host and its clients on a scripted network with their own clock: joins and their
// refusals, the room, the start, the lockstep under loss, lag, the timers, strangers, leaving and
// the host's quit.
#include "core/diag/debug_log.h"
#include "net/online_services.h"
#include "net/steam.h"
#include "net/tests/sim_net.h"
#include "net/wire_codec.h"
#include "session/multi_def.h"
#include "session/orders/order_executor.h"
#include "session/orders/testing/order_hooks.h"
#include "session/tick/testing/game_world.h"
#include "units/state_digest.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::TSimNet;

TServerSetup HostSetup() {
    TServerSetup s;
    s.Password = "pw";
    s.ModDir = "Mod1";
    s.ModVersionNumber = 1.5f;
    s.ModCRC = 77;
    return s;
}

TJoinSetup Matching() {
    return {"Mod1", 1.5f, 77, 0, "pw"};
}

TAskJoin Ask(const std::string& name) {
    TAskJoin j;
    j.myVersion = ProtocolVersion;
    j.myName = name;
    j.myCurrentMod = "Mod1";
    j.myModVersion = 1.5f;
    j.myModCRC = 77;
    j.myPassword = "pw";
    return j;
}

// The join answers a stranger's request gets.
std::vector<TReplyJoin> Answers(TSimNet& net, const TNetAddr& from, const TAskJoin& ask) {
    std::vector<TReplyJoin> out;
    net.Watch = [&](const TNetAddr&, const TNetAddr& to, const std::vector<uint8_t>& b) {
        TMessage m;
        if (to == from &&
            DecodeDatagram(b.data(), b.size(), TPeerRole::Client, m) == TDecodeError::None &&
            m.Kind == TMsgKind::ReplyJoin)
            out.push_back(*m.As<TReplyJoin>());
    };
    net.Inject(from, net.hostAddr, FrameMessage(TMessage(ask)));
    net.Run(5);
    net.Watch = nullptr;
    return out;
}

// Every client confirms the set-up it holds; the room settles.
void Settle(TSimNet& net) {
    net.Run(1500);
    for (auto& c : net.clients)
        c->ConfirmTeams();
    net.Run(1500);
}

TEST(HostJoin, TheChecksRunInOrderAndEachRefusalHasItsResult) {
    TSimNet net(HostSetup());
    TMulti& own = net.AddClient("Host");
    own.JoinSetup = Matching();
    const TNetAddr stranger = MakeNetAddr(10, 0, 0, 99, 5000);
    EXPECT_TRUE(Answers(net, stranger, Ask("early")).empty())
        << "before the hosting player's own client nobody is answered";
    ASSERT_TRUE(net.Join(0));

    using R = TMultiJoinRes;
    struct Case {
        const char* what;
        std::function<void(TAskJoin&)> change;
        R result;
    };
    const Case cases[] = {
        {"another version", [](TAskJoin& a) { a.myVersion = 179; }, R::JoinDiffVersion},
        {"a developer build", [](TAskJoin& a) { a.myIsDEV = true; }, R::JoinDiffVersion},
        {"version before all else",
         [](TAskJoin& a) {
             a.myVersion = 1;
             a.myPassword = "x";
             a.myCurrentMod = "";
         },
         R::JoinDiffVersion},
        {"another build check", [](TAskJoin& a) { a.myPCRC = 5; }, R::JoinDiffPCRC},
        {"another mod", [](TAskJoin& a) { a.myCurrentMod = "Mod2"; }, R::JoinDiffMod},
        {"mod before its version",
         [](TAskJoin& a) {
             a.myCurrentMod = "";
             a.myModVersion = 2;
         },
         R::JoinDiffMod},
        {"another mod version", [](TAskJoin& a) { a.myModVersion = 1.25f; }, R::JoinDiffModVersion},
        {"another mod archive", [](TAskJoin& a) { a.myModCRC = 78; }, R::JoinDiffModCRC},
        {"a wrong password", [](TAskJoin& a) { a.myPassword = "PW"; }, R::JoinDiffPassword},
        {"the mod folder in other case", [](TAskJoin& a) { a.myCurrentMod = "MOD1"; }, R::JoinOk},
    };
    uint8_t n = 10;
    for (const Case& c : cases) {
        TAskJoin a = Ask(c.what);
        c.change(a);
        const auto got = Answers(net, MakeNetAddr(10, 0, 1, n++, 5000), a);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].rResult, c.result) << c.what;
        if (c.result == R::JoinDiffMod) {
            EXPECT_EQ(got[0].ServerMod, "Mod1") << c.what;
        }
    }
    // The accepted one is a member; asking again answers JoinOk without a second entry.
    const size_t members = net.host->ClientsCopy().size();
    TAskJoin again = Ask("again");
    again.myCurrentMod = "MOD1";
    const auto repeat = Answers(net, MakeNetAddr(10, 0, 1, n - 1, 5000), again);
    ASSERT_EQ(repeat.size(), 1u);
    EXPECT_EQ(repeat[0].rResult, R::JoinOk);
    EXPECT_EQ(net.host->ClientsCopy().size(), members);

    // Locked before password; full (computers count) before locked.
    own.ChangeParam(TCPParam::CpServerLocked, 1, 0, 0, 0, "");
    net.Run(300);
    TAskJoin locked = Ask("late");
    locked.myPassword = "wrong";
    EXPECT_EQ(Answers(net, MakeNetAddr(10, 0, 2, 1, 5000), locked).at(0).rResult, R::JoinLocked);
    while (net.host->ClientsCopy().size() + net.host->ComputersCopy().size() < 12) {
        const size_t before = net.host->ComputersCopy().size();
        own.ChangeParam(TCPParam::CpAddComputer, 1, 0, 1, 1, "");
        net.Run(300);
        ASSERT_EQ(net.host->ComputersCopy().size(), before + 1);
    }
    EXPECT_EQ(Answers(net, MakeNetAddr(10, 0, 2, 2, 5000), locked).at(0).rResult, R::JoinFull);

    // A running game before a full room.
    TSimNet game(HostSetup());
    game.AddClient("Host").JoinSetup = Matching();
    ASSERT_TRUE(game.Join(0));
    Settle(game);
    game.clients[0]->StartGame(true);
    ASSERT_TRUE(game.RunUntil([&] { return game.host->State() == TGameState::Game; }, 2000));
    EXPECT_EQ(Answers(game, MakeNetAddr(10, 0, 2, 3, 5000), Ask("x")).at(0).rResult,
              R::JoinGameRunning);
}

TEST(HostJoin, TheClientShowsTheRefusalsTextAndAHostThatNeverAnswersAfterItsSends) {
    TSimNet net(HostSetup());
    net.AddClient("Host").JoinSetup = Matching();
    TMulti& b = net.AddClient("B");
    b.JoinSetup = Matching();
    b.JoinSetup.Password = "nope";
    ASSERT_TRUE(net.Join(0));
    EXPECT_FALSE(net.Join(1));
    EXPECT_EQ(b.JoinResult(), TMultiJoinRes::JoinDiffPassword);
    EXPECT_EQ(b.StatusID(), 1039);

    // Nobody answers: 20 sends, 200 ms apart, then the text for no answer.
    TSimNet dead(HostSetup());
    TMulti& d = dead.AddClient("D");
    int deadSends = 0;
    dead.Watch = [&](const TNetAddr&, const TNetAddr& to, const std::vector<uint8_t>&) {
        if (to == MakeNetAddr(10, 9, 9, 9, 27963)) ++deadSends;
    };
    ASSERT_TRUE(d.BeginJoin(MakeNetAddr(10, 9, 9, 9, 27963), false, JoinSendsNormal));
    const uint32_t start = dead.now;
    while (!d.JoinStep())
        dead.Run(1);
    EXPECT_FALSE(d.FinishJoin());
    EXPECT_EQ(deadSends, 20);
    EXPECT_NEAR(double(dead.now - start), 20 * 201.0, 40.0) << "a send every 200 ms";
    EXPECT_EQ(d.StatusID(), 883);

    // An answer from anybody but the host asked is no answer.
    ASSERT_TRUE(d.BeginJoin(MakeNetAddr(10, 9, 9, 9, 27963), false, JoinSendsNormal));
    dead.Inject(MakeNetAddr(10, 9, 9, 8, 27963), dead.clientAddrs[0],
                FrameMessage(TMessage(TReplyJoin{TMultiJoinRes::JoinOk, ""})));
    EXPECT_FALSE(d.JoinStep());
    EXPECT_FALSE(d.Joined());
}

// The joining thread ends its wait on the join's result: an accepted join is published only
// once the membership is in place, so a reply handled on a loaded machine (its thread paused
// half-way) is never read as accepted-but-not-joined, which failed a host's own join. The clock
// is read while the reply is taken in; the result must not read accepted before the end.
// A joined client tells the host its Steam ID, low half first; the host keeps it in the
// player's entry (the statistics report reads it there).
TEST(HostJoin, AJoinedClientTellsTheHostItsSteamID) {
    QVSteam = {};
    QVSteam.GetSteamID = [] { return uint64_t{0x0110000100005BBAu}; };
    IsSteamInitialized = true;
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Anna"})
        net.AddClient(name).JoinSetup = Matching();
    for (size_t i = 0; i < 2; ++i)
        ASSERT_TRUE(net.Join(i)) << i;
    net.Run(500);
    IsSteamInitialized = false;
    QVSteam = {};
    const auto clients = net.host->ClientsCopy();
    ASSERT_EQ(clients.size(), 2u);
    for (const auto& c : clients)
        EXPECT_EQ(c.SteamID, 0x0110000100005BBAu) << c.Name;
    TClientInfo anna;
    ASSERT_TRUE(net.host->FindPlayer(2, anna));
    EXPECT_EQ(anna.SteamID, 0x0110000100005BBAu);
}

TEST(HostJoin, AnAcceptedJoinIsPublishedAfterTheMembership) {
    TSimNet dead(HostSetup());
    TMulti& d = dead.AddClient("D");
    const TNetAddr host = MakeNetAddr(10, 9, 9, 9, 27963);
    ASSERT_TRUE(d.BeginJoin(host, false, JoinSendsNormal));
    std::vector<TMultiJoinRes> seen;
    bool taking = false;
    d.Now = [&] {
        if (taking) seen.push_back(d.JoinResult());
        return dead.now;
    };
    taking = true;
    dead.Inject(host, dead.clientAddrs[0],
                FrameMessage(TMessage(TReplyJoin{TMultiJoinRes::JoinOk, ""})));
    taking = false;
    ASSERT_FALSE(seen.empty());
    for (const TMultiJoinRes r : seen)
        EXPECT_EQ(r, TMultiJoinRes::JoinNoResponse);
    EXPECT_EQ(d.JoinResult(), TMultiJoinRes::JoinOk);
    EXPECT_TRUE(d.Joined());
    EXPECT_TRUE(d.JoinStep());
    EXPECT_TRUE(d.FinishJoin());
}

TEST(HostRoom, ListsParametersChatAndTheStart) {
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Anna", "Boris"})
        net.AddClient(name).JoinSetup = Matching();
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(net.Join(i)) << i;
    net.Run(1500);
    for (size_t i = 0; i < 3; ++i) {
        const auto players = net.clients[i]->Players();
        ASSERT_EQ(players.size(), 3u) << i;
        EXPECT_EQ(players[1].Name, "Anna");
        EXPECT_EQ(players[2].PLID, 3);
        EXPECT_EQ(net.clients[i]->MyPosition(), int32_t(i));
    }
    // A player's own change reaches everybody; a player may not lock the host's room.
    net.clients[1]->ChangeParam(TCPParam::CpMyNation, 2, 0, 0, 0, "");
    net.clients[1]->ChangeParam(TCPParam::CpServerLocked, 1, 0, 0, 0, "");
    net.clients[0]->ChangeParam(TCPParam::CpMap, 0, 0, 0, 0, "Multi\\Plains");
    net.Run(2500);
    for (auto& c : net.clients) {
        EXPECT_EQ(c->Players()[1].Nation, 2);
        EXPECT_EQ(c->MapParams().rMapName, "Multi\\Plains");
        EXPECT_FALSE(c->MapParams().rServerLocked);
    }
    // Chat to everybody, and to one player only.
    net.clients[1]->SendAllChatMsg("hello all");
    net.clients[2]->SendChatTo({1}, "psst");
    net.Run(500);
    auto texts = [](const TMulti& c) {
        std::vector<std::string> out;
        for (const auto& m : c.RoomMessages())
            if (m.cType == TMultiMsgType::MMT_UserMsg) out.push_back(m.cMsg);
        return out;
    };
    EXPECT_EQ(texts(*net.clients[0]), std::vector<std::string>{"hello all"});
    EXPECT_EQ(texts(*net.clients[1]), (std::vector<std::string>{"hello all", "psst"}));
    EXPECT_EQ(texts(*net.clients[2]), std::vector<std::string>{"hello all"});

    // The start waits until everybody has confirmed the final set-up; then all load.
    net.clients[0]->StartGame(false);
    net.Run(500);
    EXPECT_EQ(net.host->State(), TGameState::ChatRoom);
    Settle(net);
    ASSERT_TRUE(net.RunUntil([&] { return net.host->State() == TGameState::Load; }, 1000));
    ASSERT_TRUE(net.RunUntil([&] { return net.clients[2]->State() == TGameState::Load; }, 2000));
    for (auto& c : net.clients)
        c->SetLoaded(true);
    ASSERT_TRUE(net.RunUntil([&] { return net.host->State() == TGameState::Game; }, 3000));
}

// The host's map settings reach every client's game definition: all 60 parameters (the host
// leaves their count at 0), cut to signed bytes on the wire and sign-extended again, the team
// positions, the lock and the league flag.
TEST(HostRoom, TheMapSettingsFillEveryClientsGameDefinition) {
    // The hosting client fills the program's definition: the suite's later tests find it as it was.
    struct TKeep {
        TMultiDef saved = MultiDef;
        ~TKeep() { MultiDef = saved; }
    } keep;
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Anna"})
        net.AddClient(name).JoinSetup = Matching();
    for (size_t i = 0; i < 2; ++i)
        ASSERT_TRUE(net.Join(i)) << i;
    net.Run(1500);
    TMulti& host = *net.clients[0];
    host.ChangeParam(TCPParam::CpMap, 0, 0, 0, 0, "Multi\\Plains");
    host.ChangeParam(TCPParam::CpMapParam, 0, 2, 0, 0, "");
    host.ChangeParam(TCPParam::CpMapParam, 57, -3, 0, 0, "");
    host.ChangeParam(TCPParam::CpMapParam, 59, 300, 0, 0, ""); // 300 is 44 as a signed byte
    host.ChangeParam(TCPParam::CpTeams, 2, 4, 0, 0, "");
    host.ChangeParam(TCPParam::CpServerLocked, 1, 0, 0, 0, "");
    host.ChangeParam(TCPParam::CpClanbaseUsed, 1, 0, 0, 0, "");
    net.Run(2500);
    const TMultiDef& d = *net.clients[1]->Def;
    EXPECT_EQ(d.MapName, "Multi\\Plains");
    EXPECT_EQ(d.MapParams[0], 2);
    EXPECT_EQ(d.MapParams[57], -3);
    EXPECT_EQ(d.MapParams[58], 0);
    EXPECT_EQ(d.MapParams[59], 44);
    EXPECT_EQ(d.TeamPositions[2], 4);
    EXPECT_TRUE(d.ClanbaseUsed);
    EXPECT_TRUE(net.clients[1]->MapParams().rServerLocked);
    EXPECT_EQ(net.clients[1]->MapParams().rMapParamsCount, 0);
}

// A member's league game owes its result once the host reports the game loading or running
// (a pseudo start skips the loading); only the change from the room counts.
TEST(HostRoom, AMemberMarksItsLeagueGameStartedWhenTheGameBegins) {
    struct Case {
        const char* what;
        bool league;
        TGameState before, reported;
        bool marked;
    };
    const Case cases[] = {
        {"loading a league game", true, TGameState::ChatRoom, TGameState::Load, true},
        {"a pseudo start of a league game", true, TGameState::ChatRoom, TGameState::Game, true},
        {"an ordinary game", false, TGameState::ChatRoom, TGameState::Load, false},
        {"the room goes on", true, TGameState::ChatRoom, TGameState::ChatRoom, false},
        {"loading ends", true, TGameState::Load, TGameState::Game, false},
    };
    const TMultiDef saved = MultiDef;
    for (const Case& c : cases) {
        TSimNet net(HostSetup());
        for (const char* name : {"Host", "Anna"})
            net.AddClient(name).JoinSetup = Matching();
        for (size_t i = 0; i < 2; ++i)
            ASSERT_TRUE(net.Join(i)) << c.what;
        net.Run(1500);
        net.clients[0]->ChangeParam(TCPParam::CpClanbaseUsed, c.league ? 1 : 0, 0, 0, 0, "");
        net.Run(1500);
        ASSERT_EQ(net.clients[1]->LeagueGame(), c.league) << c.what;
        auto report = [&](TGameState state) {
            TReplyConnStatus r;
            r.rJoined = true;
            r.rGameState = state;
            net.Inject(net.hostAddr, net.clientAddrs[1], FrameMessage(TMessage(r)));
        };
        if (c.before != TGameState::ChatRoom) report(c.before);
        ClanbaseStarted = false;
        report(c.reported);
        EXPECT_EQ(net.clients[1]->State(), c.reported) << c.what;
        EXPECT_EQ(ClanbaseStarted.load(), c.marked) << c.what;
    }
    ClanbaseStarted = false;
    MultiDef = saved;
}

// The hosting player removes players: a kicked member hears of its kick with the others, then
// finds itself refused; kicking one computer player keeps the other, and a new map removes all.
TEST(HostRoom, KickedPlayersAreToldAndAMapChangeRemovesTheComputers) {
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Anna", "Boris"})
        net.AddClient(name).JoinSetup = Matching();
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(net.Join(i)) << i;
    TMulti& host = *net.clients[0];
    host.ChangeParam(TCPParam::CpAddComputer, 0, 1, 1, 2, "C1"); // PLID 4
    host.ChangeParam(TCPParam::CpAddComputer, 0, 1, 1, 3, "C2"); // PLID 5
    net.Run(1500);
    ASSERT_EQ(net.host->ComputersCopy().size(), 2u);
    host.ChangeParam(TCPParam::CpKickPlayer, 4, 0, 0, 0, "");
    net.Run(500);
    const auto computers = net.host->ComputersCopy();
    ASSERT_EQ(computers.size(), 1u);
    EXPECT_EQ(computers[0].Name, "C2");

    host.ChangeParam(TCPParam::CpKickPlayer, 2, 0, 0, 0, ""); // Anna
    net.Run(2500);
    auto kicked = [](const TMulti& c, const std::string& name) {
        const auto messages = c.RoomMessages();
        return std::any_of(messages.begin(), messages.end(), [&](const TChatMsg& m) {
            return m.cType == TMultiMsgType::MMT_PlayerKick && m.cMsg == name;
        });
    };
    EXPECT_TRUE(kicked(*net.clients[1], "Anna")) << "the kicked player hears of it";
    EXPECT_TRUE(kicked(*net.clients[2], "Anna"));
    EXPECT_FALSE(net.clients[1]->Joined()) << "refused at its next request";
    const auto clients = net.host->ClientsCopy();
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients[1].Name, "Boris");

    host.ChangeParam(TCPParam::CpMap, 0, 0, 0, 0, "Multi\\Hills");
    net.Run(500);
    EXPECT_TRUE(net.host->ComputersCopy().empty());
}

// A client confirms the player list it resolved its teams from: a list that changed after it was
// read stays unconfirmed, and the host does not start on it.
TEST(HostRoom, AConfirmationOfAnOlderPlayerListDoesNotStartTheGame) {
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Anna"})
        net.AddClient(name).JoinSetup = Matching();
    for (size_t i = 0; i < 2; ++i)
        ASSERT_TRUE(net.Join(i)) << i;
    net.Run(1500);
    std::vector<int32_t> read(2);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(net.clients[i]->Players(read[i]).size(), 2u) << i;
    // Anna's change arrives before the clients' confirmations of what they read.
    net.clients[1]->ChangeParam(TCPParam::CpMyNation, 2, 0, 0, 0, "");
    net.Run(1500);
    for (size_t i = 0; i < 2; ++i) {
        int32_t nm = 0, map = 0, ok = 0;
        net.clients[i]->RoomVersions(nm, map, ok);
        ASSERT_NE(nm, read[i]) << i << ": the change must reach the client";
        net.clients[i]->ConfirmTeams(read[i]);
    }
    net.Run(1500);
    net.clients[0]->StartGame(false);
    net.Run(1500);
    EXPECT_EQ(net.host->State(), TGameState::ChatRoom);
    // Resolved again on the new list and confirmed, the room starts.
    for (size_t i = 0; i < 2; ++i) {
        int32_t nm = 0;
        EXPECT_EQ(net.clients[i]->Players(nm)[1].Nation, 2) << i;
        net.clients[i]->ConfirmTeams(nm);
    }
    net.Run(1500);
    net.clients[0]->StartGame(false);
    EXPECT_TRUE(net.RunUntil([&] { return net.host->State() == TGameState::Load; }, 2000));
}

TEST(HostRoom, OnlyTheLeaderMovesOthersAndRewritesTheSetUp) {
    struct Case {
        const char* what;
        size_t from;      // the sending client
        int32_t dediHost; // the member a dedicated server chose to lead, or -1
        TCPParam type;
        int32_t p1, p2, p3;
        const char* text;
        bool taken;
    };
    // PLIDs: Host 1, Anna 2, Boris 3.
    const Case cases[] = {
        {"a member moves another", 1, -1, TCPParam::CpMyTeamAndPos, 2, 5, 3, "", false},
        {"a member moves himself by PLID", 1, -1, TCPParam::CpMyTeamAndPos, 2, 5, 2, "", true},
        {"a member moves himself", 1, -1, TCPParam::CpMyTeamAndPos, 2, 5, 0, "", true},
        {"the host moves a member", 0, -1, TCPParam::CpMyTeamAndPos, 2, 5, 3, "", true},
        {"the chosen leader moves a member", 1, 1, TCPParam::CpMyTeamAndPos, 2, 5, 3, "", true},
        {"the spectator's position 99", 0, -1, TCPParam::CpMyTeamAndPos, 1, 99, 0, "", true},
        {"a member sets team positions", 1, -1, TCPParam::CpTeams, 2, 4, 0, "", false},
        {"the host sets team positions", 0, -1, TCPParam::CpTeams, 2, 4, 0, "", true},
        {"a member restricts buildings", 1, -1, TCPParam::CpBuildingRestrictions, 0, 0, 0, "xx",
         false},
        {"a member restricts techs", 1, -1, TCPParam::CpTechRestrictions, 0, 0, 0, "yy", false},
        {"the chosen leader restricts", 1, 1, TCPParam::CpTechRestrictions, 0, 0, 0, "yy", true},
        {"the host restricts", 0, -1, TCPParam::CpBuildingRestrictions, 0, 0, 0, "xx", true},
    };
    for (const Case& c : cases) {
        TSimNet net(HostSetup());
        for (const char* name : {"Host", "Anna", "Boris"})
            net.AddClient(name).JoinSetup = Matching();
        for (size_t i = 0; i < 3; ++i)
            ASSERT_TRUE(net.Join(i)) << c.what;
        net.Run(1500);
        if (c.dediHost >= 0) net.host->SetDediHost(c.dediHost);
        const auto before = net.host->ClientsCopy();
        const TReplyMapParams mapBefore = net.clients[2]->MapParams();
        net.clients[c.from]->ChangeParam(c.type, c.p1, c.p2, c.p3, 0, c.text);
        net.Run(2500);
        const auto after = net.host->ClientsCopy();
        const TReplyMapParams map = net.clients[2]->MapParams();
        bool changed = false;
        switch (c.type) {
        case TCPParam::CpMyTeamAndPos: {
            const uint16_t plid = c.p3 > 0 ? uint16_t(c.p3) : after[c.from].PLID;
            for (size_t i = 0; i < after.size(); ++i)
                if (after[i].PLID == plid) {
                    changed = after[i].Team == c.p1 && after[i].TeamPos == c.p2;
                    EXPECT_EQ(net.clients[2]->Players()[i].TeamPos,
                              changed ? c.p2 : before[i].TeamPos)
                        << c.what;
                }
            break;
        }
        case TCPParam::CpTeams:
            changed = map.rTeamPositions[size_t(c.p1)] == c.p2;
            EXPECT_NE(mapBefore.rTeamPositions[size_t(c.p1)], c.p2);
            break;
        case TCPParam::CpBuildingRestrictions:
            changed = map.rBudRestrictions == c.text;
            break;
        default:
            changed = map.rTechRestrictions == c.text;
            break;
        }
        EXPECT_EQ(changed, c.taken) << c.what;
        // The scripts' GetRestrictions reads what the clients were sent.
        EXPECT_EQ(net.clients[2]->Def->BudRestrictions, map.rBudRestrictions) << c.what;
        EXPECT_EQ(net.clients[2]->Def->TechRestrictions, map.rTechRestrictions) << c.what;
    }
}

// The orders a client's game loop took, tick by tick.
using TStream = std::vector<std::vector<std::string>>;

struct TLockstep {
    TSimNet net;
    std::vector<TStream> streams;
    std::vector<int32_t> sent;

    explicit TLockstep(int32_t players, uint32_t seed) : net(HostSetup(), seed) {
        for (int32_t i = 0; i < players; ++i)
            net.AddClient("P" + std::to_string(i)).JoinSetup = Matching();
        for (int32_t i = 0; i < players; ++i)
            EXPECT_TRUE(net.Join(size_t(i)));
        Settle(net);
        net.clients[0]->StartGame(true);
        EXPECT_TRUE(net.RunUntil(
            [&] {
                return std::all_of(net.clients.begin(), net.clients.end(),
                                   [](const auto& c) { return c->State() == TGameState::Game; });
            },
            3000));
        streams.resize(size_t(players));
        sent.resize(size_t(players));
        net.after = [this] { TakeTicks(); };
    }

    void TakeTicks() {
        for (size_t i = 0; i < net.clients.size(); ++i) {
            std::vector<std::string> orders;
            while (net.clients[i]->TakeTick(int32_t(streams[i].size()), orders))
                streams[i].push_back(orders);
        }
    }

    // Each player orders its own unit somewhere, now and then.
    void Order(size_t player, int32_t x, int32_t y) {
        char text[64];
        std::snprintf(text, sizeof text, ">M0001:%04d to:%04d,%04d ", int(player + 1), x, y);
        if (net.clients[player]->SendGameString(text)) ++sent[player];
    }

    bool Reached(int32_t ticks) const {
        return std::all_of(streams.begin(), streams.end(),
                           [&](const TStream& s) { return int32_t(s.size()) >= ticks; });
    }
};

#if defined(KELM_ADDRESS_SANITIZER)
constexpr int32_t kLockstepTicks = 2000;
#else
constexpr int32_t kLockstepTicks = 10000;
#endif

TEST(HostRoom, TheClientHostIsMarkedForAllAndEveryNewClientIsReported) {
    TSimNet net(HostSetup());
    std::vector<uint16_t> added;
    ServerClientAdded = [&added](uint16_t plid) { added.push_back(plid); };
    for (const char* name : {"Host", "Anna", "Boris"})
        net.AddClient(name).JoinSetup = Matching();
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(net.Join(i)) << i;
    net.Run(1500);
    EXPECT_EQ(added, (std::vector<uint16_t>{1, 2, 3}));
    ServerClientAdded = nullptr;
    auto marks = [](const TMulti& c) {
        std::vector<bool> out;
        for (const auto& p : c.Players())
            out.push_back(p.IsDediHost);
        return out;
    };
    EXPECT_EQ(net.host->DediHost(), -1);
    // Only the hosting player's own client is the server; before a choice it alone leads.
    for (size_t i = 0; i < net.clients.size(); ++i) {
        EXPECT_EQ(net.clients[i]->IAMServer(), i == 0) << i;
        EXPECT_EQ(net.clients[i]->IAMHost(), i == 0) << i;
    }
    // A choice reaches every client as a change of the player list; a client that does not
    // exist is no choice.
    const struct {
        int32_t chosen, held;
        std::vector<bool> marks;
    } cases[] = {{2, 2, {false, false, true}},
                 {1, 1, {false, true, false}},
                 {3, -1, {false, false, false}},
                 {-7, -1, {false, false, false}}};
    for (const auto& c : cases) {
        net.host->SetDediHost(c.chosen);
        net.Run(1500);
        EXPECT_EQ(net.host->DediHost(), c.held) << c.chosen;
        for (const auto& client : net.clients)
            EXPECT_EQ(marks(*client), c.marks) << c.chosen;
        // The chosen player leads beside the server, which still does.
        for (size_t i = 0; i < net.clients.size(); ++i) {
            const int32_t at = net.clients[i]->MyPosition();
            ASSERT_TRUE(at >= 0 && size_t(at) < c.marks.size()) << i;
            EXPECT_EQ(net.clients[i]->IAMHost(), i == 0 || c.marks[size_t(at)]) << c.chosen << i;
            EXPECT_EQ(net.clients[i]->IAMServer(), i == 0) << c.chosen << i;
        }
    }
}

TEST(HostLockstep, ThreePlayersStayInStepThroughLossDelayAndReordering) {
    TLockstep game(3, 11);
    game.net.LossPercent = 5;
    game.net.MaxDelay = 60; // delays beyond a period reorder the datagrams
    game.net.clients[0]->ChangeGameSpeed(100);
    uint32_t next = game.net.now;
    int32_t k = 0;
    const bool reached = game.net.RunUntil(
        [&] {
            if (game.net.now >= next) {
                next = game.net.now + 37;
                const size_t p = size_t(k % 3);
                game.Order(p, 3 + (k * 7) % 20, 3 + (k * 5) % 20);
                ++k;
            }
            return game.Reached(kLockstepTicks);
        },
        uint32_t(kLockstepTicks) * 40);
    ASSERT_TRUE(reached) << game.streams[0].size() << " ticks";
    // The last orders come back too.
    game.net.RunUntil(
        [&] {
            return std::all_of(game.net.clients.begin(), game.net.clients.end(),
                               [](const auto& c) { return c->OwnPending() == 0; });
        },
        5000);
    EXPECT_GT(game.net.dropped, 0);
    const size_t n =
        std::min({game.streams[0].size(), game.streams[1].size(), game.streams[2].size()});
    int32_t orders = 0;
    for (size_t t = 0; t < n; ++t) {
        ASSERT_EQ(game.streams[0][t], game.streams[1][t]) << "tick " << t;
        ASSERT_EQ(game.streams[0][t], game.streams[2][t]) << "tick " << t;
        orders += int32_t(game.streams[0][t].size());
    }
    EXPECT_EQ(orders, game.sent[0] + game.sent[1] + game.sent[2]) << "each order exactly once";
    for (auto& c : game.net.clients)
        EXPECT_GT(c->LostPacketCount() + c->TickRequestCount(), 0) << "losses were repaired";

    // Each program's simulation, fed by its own client, reaches the same states; the orders
    // move the units (a run without them ends elsewhere).
    const auto states = [&](const TStream* stream) {
        test::TGameWorld w(30, 30, 4242);
        for (int32_t p = 0; p < 3; ++p)
            w.AddHuman(5 + 4 * p, 5 + 2 * p, 1 + p);
        kelm::test::SetOrderHooks();
        size_t t = 0, taken = 0;
        UnitSimHooks.msg_get = [&](std::string& m) {
            if (!stream || t >= stream->size() || taken >= (*stream)[t].size()) return false;
            m = "000000" + (*stream)[t][taken++];
            return true;
        };
        std::vector<uint64_t> digests;
        for (t = 0; t < n; ++t, taken = 0) {
            w.Run(1);
            if (t % 500 == 499) digests.push_back(SimulationDigest());
        }
        return digests;
    };
    const auto first = states(&game.streams[0]);
    EXPECT_EQ(states(&game.streams[1]), first);
    EXPECT_EQ(states(&game.streams[2]), first);
    EXPECT_NE(states(nullptr).back(), first.back());
}

TEST(HostLockstep, ALaggingClientPausesTheHostWithItsNames) {
    TLockstep game(2, 3);
    // Player 1's game loop stops taking ticks: its queue grows past twice the speed (35).
    game.net.after = [&] {
        std::vector<std::string> orders;
        while (game.net.clients[0]->TakeTick(int32_t(game.streams[0].size()), orders))
            game.streams[0].push_back(orders);
    };
    ASSERT_TRUE(game.net.RunUntil(
        [&] {
            for (const auto& m : game.net.clients[0]->RoomMessages())
                if (m.cMsg.rfind("SYNC PAUSE - P1(", 0) == 0) return true;
            return false;
        },
        10000));
    const int32_t stopped = game.net.host->NextTick();
    game.net.Run(1000);
    EXPECT_EQ(game.net.host->NextTick(), stopped) << "no ticks while the client lags";
    game.net.after = [&] { game.TakeTicks(); };
    ASSERT_TRUE(game.net.RunUntil([&] { return game.net.host->NextTick() > stopped; }, 3000));
}

TEST(HostTimers, PeriodsSilenceLimitsAndPings) {
    TLockstep game(2, 5);
    TSimNet& net = game.net;
    // The period before any speed request, then 5000 / speed rounded, limited to 10..1000.
    EXPECT_EQ(net.host->NextTimeout, 150u);
    const struct {
        int32_t asked, speed;
        uint32_t period;
        int32_t tickLength;
    } speeds[] = {{35, 35, 143, 28}, {13, 13, 385, 77}, {96, 96, 52, 10}, {5, 10, 500, 100}};
    for (const auto& s : speeds) {
        net.clients[1]->ChangeGameSpeed(s.asked);
        net.Run(1200);
        EXPECT_EQ(net.host->Speed(), s.speed);
        EXPECT_EQ(net.host->NextTimeout, s.period);
        EXPECT_EQ(net.clients[0]->TickLength(), s.tickLength);
    }
    net.clients[1]->ChangeGameSpeed(35);
    net.Run(1200);

    // Five ticks a period while everybody answers.
    const int32_t before = net.host->NextTick();
    net.Run(143 * 4);
    EXPECT_NEAR(net.host->NextTick() - before, 20, 5);

    // Pings every 5 s: answered ones are measured, a silent client shows 65535; the clients
    // tell the interface what the host measured.
    std::vector<std::string> lua;
    net.clients[0]->ToLuaQueue = [&](const std::string& st) { lua.push_back(st); };
    net.Run(5100);
    for (const auto& c : net.host->ClientsCopy())
        EXPECT_LT(c.Ping, 65535) << c.Name;
    net.Run(5100);
    const auto pinged = std::find_if(lua.rbegin(), lua.rend(), [](const std::string& st) {
        return st.rfind("FROMQV_MULTI_PINGED({", 0) == 0;
    });
    ASSERT_NE(pinged, lua.rend());
    const auto measured = net.host->ClientsCopy();
    EXPECT_EQ(*pinged, "FROMQV_MULTI_PINGED({[1]={PLID=1,PING=" + std::to_string(measured[0].Ping) +
                           "},[2]={PLID=2,PING=" + std::to_string(measured[1].Ping) + "},})");

    // Player 2 goes quiet: after 3 s the ticks stop and everybody is told whom they wait for.
    net.clientAddrs[1] = MakeNetAddr(10, 0, 9, 9, 1); // its datagrams go nowhere
    net.clients[1]->Wire = [](const TNetAddr&, const uint8_t*, size_t) {};
    net.Run(3300);
    const int32_t held = net.host->NextTick();
    net.Run(1000);
    EXPECT_EQ(net.host->NextTick(), held);
    EXPECT_TRUE(net.clients[0]->WaitingForPlayers());
    net.clients[0]->SendDropReq(TGameState::Game);
    net.Run(500);
    EXPECT_FALSE(net.host->ClientsCopy()[1].Dead) << "quiet for less than 10 s";
    net.Run(6000);
    const auto clients = net.host->ClientsCopy();
    EXPECT_EQ(clients[1].Ping, 65535) << "no answer to the last ping";
    // The other player asks to drop the quiet one: the game goes on without it.
    net.clients[0]->SendDropReq(TGameState::Game);
    net.Run(500);
    EXPECT_TRUE(net.host->ClientsCopy()[1].Dead);
    ASSERT_TRUE(net.RunUntil([&] { return net.host->NextTick() > held; }, 1000));
}

// A ping names the joined clients only: the entries after them stay zero, as in every record a
// sender starts from zero, and a computer player's position reads that zero entry.
TEST(HostTimers, APingCarriesTheJoinedClientsAndZerosAfterThem) {
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Anna"})
        net.AddClient(name).JoinSetup = Matching();
    for (size_t i = 0; i < 2; ++i)
        ASSERT_TRUE(net.Join(i)) << i;
    net.clients[0]->ChangeParam(TCPParam::CpAddComputer, 0, 1, 1, 2, "Bot");
    net.Run(1500);
    ASSERT_EQ(net.clients[1]->Players().size(), 3u);
    std::vector<TSendPing> pings;
    net.Watch = [&](const TNetAddr& from, const TNetAddr& to, const std::vector<uint8_t>& b) {
        TMessage m;
        if (from == net.hostAddr && to == net.clientAddrs[1] &&
            DecodeDatagram(b.data(), b.size(), TPeerRole::Client, m) == TDecodeError::None &&
            m.Kind == TMsgKind::SendPing)
            pings.push_back(*m.As<TSendPing>());
    };
    std::vector<std::string> lua;
    net.clients[1]->ToLuaQueue = [&](const std::string& st) { lua.push_back(st); };
    net.Run(10200);
    ASSERT_GE(pings.size(), 2u);
    const TSendPing& last = pings.back();
    EXPECT_EQ(last.Clients[0].PLID, 1);
    EXPECT_EQ(last.Clients[1].PLID, 2);
    EXPECT_LT(last.Clients[1].Ping, 65535) << "Anna answered the first ping";
    for (size_t i = 2; i < last.Clients.size(); ++i) {
        EXPECT_EQ(last.Clients[i].PLID, 0) << i;
        EXPECT_EQ(last.Clients[i].Ping, 0) << i;
    }
    const auto pinged = std::find_if(lua.rbegin(), lua.rend(), [](const std::string& st) {
        return st.rfind("FROMQV_MULTI_PINGED({", 0) == 0;
    });
    ASSERT_NE(pinged, lua.rend());
    EXPECT_NE(pinged->find(",[3]={PLID=0,PING=0},})"), std::string::npos) << *pinged;
}

TEST(HostTimers, TheRoomForgetsSilentPlayersAndClientsASilentRoom) {
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Anna"})
        net.AddClient(name).JoinSetup = Matching();
    ASSERT_TRUE(net.Join(0));
    ASSERT_TRUE(net.Join(1));
    std::vector<std::string> lua;
    net.clients[1]->ToLuaQueue = [&](const std::string& s) { lua.push_back(s); };
    net.Run(1000);
    // Anna's datagrams are lost from now on, and so are the host's to her.
    net.clients[1]->Wire = [](const TNetAddr&, const uint8_t*, size_t) {};
    net.clientAddrs[1] = MakeNetAddr(10, 0, 9, 9, 1);
    const uint32_t start = net.now;
    // Her last status request went at most 1 s before; the host's room check runs every 150 ms.
    ASSERT_TRUE(net.RunUntil([&] { return net.host->ClientsCopy().size() == 1; }, 7000));
    EXPECT_GE(net.now - start, 4000u);
    EXPECT_LE(net.now - start, 5150u);
    // Her last status reply came at most 1 s before; her check runs every 100 ms.
    ASSERT_TRUE(net.RunUntil([&] { return !net.clients[1]->Joined(); }, 7000));
    EXPECT_GE(net.now - start, 9000u);
    EXPECT_LE(net.now - start, 10100u);
    EXPECT_EQ(lua.back(), "FROMQV_MULTIROOM_TIMEOUT();");
    bool told = false;
    for (const auto& m : net.clients[0]->RoomMessages())
        told = told || (m.cType == TMultiMsgType::MMT_PlayerTimeout && m.cMsg == "Anna");
    EXPECT_TRUE(told);
}

TEST(HostStrangers, ForeignAddressesForgedOrdersAndUnreleasedTicksAreRefused) {
    TLockstep game(2, 9);
    TSimNet& net = game.net;
    net.Run(1000);
    // A tick packet from anybody but the host changes nothing at a client.
    TReplyTicks fake;
    fake.rFirstTick = game.streams[0].size() > 0 ? int32_t(game.streams[0].size()) + 50 : 50;
    fake.rTicks.resize(1);
    const int32_t taken = net.clients[0]->LastTaken();
    const int32_t requests = net.clients[0]->TickRequestCount();
    net.Inject(MakeNetAddr(10, 0, 0, 77, 27963), net.clientAddrs[0], FrameMessage(TMessage(fake)));
    EXPECT_EQ(net.clients[0]->TickRequestCount(), requests);
    EXPECT_GE(net.clients[0]->LastTaken(), taken);

    // A member's kind from a stranger gets the refusal, nothing else: a status reply whose 229
    // bytes are all zero (not joined).
    std::vector<TMsgKind> answers;
    std::vector<uint8_t> refusal;
    const TNetAddr stranger = MakeNetAddr(10, 0, 0, 88, 1234);
    net.Watch = [&](const TNetAddr&, const TNetAddr& to, const std::vector<uint8_t>& b) {
        TMessage m;
        if (to == stranger &&
            DecodeDatagram(b.data(), b.size(), TPeerRole::Client, m) == TDecodeError::None) {
            answers.push_back(m.Kind);
            refusal = b;
        }
    };
    TMyNewCmd forged;
    forged.orders.push_back({MakeOrderID(1, 1), 0, ">M0001:0001 to:0005,0005 "});
    net.Inject(stranger, net.hostAddr, FrameMessage(TMessage(forged)));
    net.Run(5);
    EXPECT_EQ(answers, std::vector<TMsgKind>{TMsgKind::ReplyConnStatus});
    ASSERT_EQ(refusal.size(), 8u + 229u);
    EXPECT_EQ(std::vector<uint8_t>(refusal.begin() + 8, refusal.end()),
              std::vector<uint8_t>(229, 0));

    // A flood under forged sender addresses gets a bounded number of refusals each second,
    // and the next second's stranger is answered again.
    answers.clear();
    for (int i = 0; i < 200; ++i)
        net.Inject(stranger, net.hostAddr, FrameMessage(TMessage(forged)));
    net.Run(5);
    EXPECT_GE(answers.size(), 1u);
    EXPECT_LE(answers.size(), size_t(MaxStrangerRefusalsPerSecond));
    net.Run(1000);
    answers.clear();
    net.Inject(stranger, net.hostAddr, FrameMessage(TMessage(forged)));
    net.Run(5);
    EXPECT_EQ(answers, std::vector<TMsgKind>{TMsgKind::ReplyConnStatus});

    // Player 2 sends an order under player 1's prefix, and one the order codec refuses: neither
    // enters a tick. A resend request past the released ticks gets only released ones.
    TMyNewCmd spoofed;
    spoofed.orders.push_back({MakeOrderID(1, 1), 0, ">M0001:0001 to:0005,0005 "});
    net.Inject(net.clientAddrs[1], net.hostAddr, FrameMessage(TMessage(spoofed)));
    TMyNewCmd garbage;
    garbage.orders.push_back({MakeOrderID(2, 1), 0, ">M9x01:0001 to:0005,0005 "});
    net.Inject(net.clientAddrs[1], net.hostAddr, FrameMessage(TMessage(garbage)));
    int32_t lastSent = -1;
    net.Watch = [&](const TNetAddr& from, const TNetAddr&, const std::vector<uint8_t>& b) {
        TMessage m;
        if (from == net.hostAddr &&
            DecodeDatagram(b.data(), b.size(), TPeerRole::Client, m) == TDecodeError::None &&
            m.Kind == TMsgKind::ReplyTicks) {
            const auto& r = *m.As<TReplyTicks>();
            lastSent = std::max(lastSent, r.rFirstTick + int32_t(r.rTicks.size()) - 1);
        }
    };
    const int32_t released = net.host->NextTick();
    net.Inject(net.clientAddrs[1], net.hostAddr,
               FrameMessage(TMessage(TAskTicks{released - 3, 200})));
    EXPECT_LE(lastSent, released - 1);
    net.Watch = nullptr;
    net.Run(2000);
    for (const auto& tickOrders : game.streams[0])
        EXPECT_TRUE(tickOrders.empty()) << "no forged or unreadable order was taken";
}

TEST(HostLeaving, ALeavingPlayerIsMarkedGoneAndTheHostsQuitIsAgreed) {
    TLockstep game(3, 13);
    TSimNet& net = game.net;
    net.Run(1000);
    // Player 3 leaves during the game: its entry stays, dead; the others are told.
    net.clients[2]->LeaveServer([&](uint32_t ms) { net.Run(ms); });
    EXPECT_FALSE(net.clients[2]->Joined());
    const auto clients = net.host->ClientsCopy();
    ASSERT_EQ(clients.size(), 3u);
    EXPECT_TRUE(clients[2].Dead);
    net.Run(500);
    bool told = false;
    for (const auto& m : net.clients[1]->RoomMessages())
        told = told || (m.cType == TMultiMsgType::MMT_PlayerLeft && m.cMsg == "P2");
    EXPECT_TRUE(told);
    const int32_t before = net.host->NextTick();
    net.Run(1000);
    EXPECT_GT(net.host->NextTick(), before) << "the game goes on without it";

    // The host quits: player 2 sees its host lost and agrees.
    net.host->QuitHandshake([&](uint32_t ms) { net.Run(ms); });
    EXPECT_TRUE(net.clients[1]->HostLost());
    EXPECT_TRUE(net.host->ClientsCopy()[1].OkToServerQuit);
}

TEST(HostLeaving, LeavingEndsWhenTheHostLetsGoAndASilentHostIsAskedOnlyOnce) {
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Guest"})
        net.AddClient(name).JoinSetup = Matching();
    ASSERT_TRUE(net.Join(0));
    ASSERT_TRUE(net.Join(1));
    Settle(net);
    int32_t requests = 0;
    const auto countRequest = [&](const std::vector<uint8_t>& b) {
        TMessage m;
        if (DecodeDatagram(b.data(), b.size(), TPeerRole::Host, m) == TDecodeError::None &&
            m.Kind == TMsgKind::AskLeave)
            ++requests;
    };
    net.Watch = [&](const TNetAddr&, const TNetAddr& to, const std::vector<uint8_t>& b) {
        if (to == net.hostAddr) countRequest(b);
    };
    uint32_t idled = 0;
    const auto idle = [&](uint32_t ms) {
        idled += ms;
        net.Run(ms);
    };

    // A host that answers: one request, and the leave ends with the refusal, long before a
    // second request would be due (100 ms).
    net.clients[1]->LeaveServer(idle);
    EXPECT_FALSE(net.clients[1]->Joined());
    EXPECT_EQ(requests, 1);
    EXPECT_LT(idled, 100u);

    // A host that never answers: ten requests 100 ms apart, then the membership is given up; a
    // second leave (as the end of multiplayer runs it) asks no more and leaves at once.
    TMulti& host = *net.clients[0];
    host.Wire = [&](const TNetAddr&, const uint8_t* b, size_t n) {
        countRequest(std::vector<uint8_t>(b, b + n));
    };
    requests = 0;
    idled = 0;
    host.LeaveServer(idle);
    EXPECT_EQ(requests, 10);
    EXPECT_GE(idled, 1000u);
    EXPECT_TRUE(host.Joined()) << "the next period leaves";
    idled = 0;
    host.LeaveServer(idle);
    EXPECT_FALSE(host.Joined());
    EXPECT_EQ(idled, 0u);
    net.Watch = nullptr;
}

// The tick log is on for one test and empty around it.
struct TTickLogOn {
    TTickLogOn() {
        TickLog.clear();
        UseTickLog = true;
    }
    ~TTickLogOn() {
        UseTickLog = false;
        TickLog.clear();
    }
    TTickLogOn(const TTickLogOn&) = delete;
    TTickLogOn& operator=(const TTickLogOn&) = delete;
};

TEST(ClientTicks, EarlyTicksWaitMissingOnesAreAskedForAndResendsAddOnlyNewTicks) {
    const TTickLogOn logged;
    TSimNet net(HostSetup());
    TMulti& c = net.AddClient("Host");
    c.JoinSetup = Matching();
    ASSERT_TRUE(net.Join(0));
    net.Run(1500); // the player list gives the own prefix: position 0, prefix 1
    ASSERT_TRUE(c.SendGameString(">M0001:0001 to:0005,0005 "));
    std::vector<TAskTicks> asked;
    net.Watch = [&](const TNetAddr&, const TNetAddr& to, const std::vector<uint8_t>& b) {
        TMessage m;
        if (to == net.hostAddr &&
            DecodeDatagram(b.data(), b.size(), TPeerRole::Host, m) == TDecodeError::None &&
            m.Kind == TMsgKind::AskTicks)
            asked.push_back(*m.As<TAskTicks>());
    };
    auto ticks = [&](int32_t first, int32_t count, bool resend,
                     const std::vector<std::pair<int32_t, TOrderRecord>>& orders = {}) {
        TReplyTicks r;
        r.rFirstTick = first;
        r.rIsResend = resend;
        r.rTicks.resize(size_t(count));
        for (const auto& [tick, order] : orders)
            r.rTicks[size_t(tick - first)].Orders.push_back(order);
        net.Inject(net.hostAddr, net.clientAddrs[0], FrameMessage(TMessage(r)));
        net.Run(2); // the client's answers reach the wire
    };
    ticks(0, 5, false);
    EXPECT_EQ(c.LastTaken(), 4);
    const TOrderRecord mine{MakeOrderID(1, 1), 0, ">M0001:0001 to:0005,0005 "};
    const TOrderRecord theirs{MakeOrderID(2, 1), 0, ">M0001:0002 to:0006,0006 "};
    ticks(10, 5, false, {{12, mine}, {12, theirs}});
    EXPECT_EQ(c.LastTaken(), 4) << "10..14 wait";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].myLastTick, 4);
    EXPECT_EQ(asked[0].myCount, 6);
    ticks(5, 5, true);
    EXPECT_EQ(c.LastTaken(), 9);
    ticks(15, 5, false);
    EXPECT_EQ(c.LastTaken(), 19) << "10..14 first from the store, then 15..19";
    EXPECT_EQ(c.OwnPending(), 0) << "the own order came back in tick 12";
    const int32_t lost = c.LostPacketCount();
    ticks(17, 5, true);
    EXPECT_EQ(c.LastTaken(), 21);
    EXPECT_EQ(c.LostPacketCount(), lost + 1);
    std::vector<std::string> orders;
    for (int32_t t = 0; t <= 21; ++t) {
        ASSERT_TRUE(c.TakeTick(t, orders));
        EXPECT_EQ(orders.size(), t == 12 ? 2u : 0u) << t;
    }
    EXPECT_FALSE(c.TakeTick(22, orders));
    // A gap far beyond one request keeps nothing aside and asks for 255 ticks.
    ticks(5000, 5, false);
    EXPECT_EQ(asked.back().myCount, 255);
    ticks(22, 1, false);
    EXPECT_EQ(c.LastTaken(), 22);
    // Each tick reply leaves one line: the gap it found, or its ticks and the last one held.
    EXPECT_EQ(TickLog, (std::vector<std::string>{
                           "Tick: 0 to 4 Last:-1",
                           "FAIL - Expected: 5 Recieved: 10",
                           "Tick: 5 to 9 Last:4",
                           "Tick: 15 to 19 Last:14",
                           "Tick: 17 to 21 Last:19",
                           "FAIL - Expected: 22 Recieved: 5000",
                           "Tick: 22 to 22 Last:21",
                       }));
}

TEST(HostRoom, ChatGoesToTheMarkedColoursAndLongLinesAreSplitAtBlanks) {
    TSimNet net(HostSetup());
    for (const char* name : {"Host", "Anna", "Boris"})
        net.AddClient(name).JoinSetup = Matching();
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(net.Join(i));
    const int32_t colours[] = {1, 2, 2};
    for (size_t i = 0; i < 3; ++i)
        net.clients[i]->ChangeParam(TCPParam::CpMyColor, colours[i], 0, 0, 0, "");
    net.Run(2500);
    ASSERT_EQ(net.clients[1]->Players()[0].Color, 1);
    auto chat = [&](size_t i) {
        std::vector<std::string> out;
        for (const auto& m : net.clients[i]->RoomMessages())
            if (m.cType == TMultiMsgType::MMT_UserMsg) out.push_back(m.cMsg);
        return out;
    };
    EXPECT_TRUE(net.clients[1]->SendChatMsg("  team only "));
    net.Run(300);
    EXPECT_TRUE(chat(0).empty());
    EXPECT_EQ(chat(2), std::vector<std::string>{"[Anna#0]  team only"});
    net.clients[1]->SetChatRecipient(1, true);
    net.clients[1]->SendChatMsgSplit(std::string(100, 'x') + " " + std::string(99, 'y'));
    net.Run(300);
    const std::vector<std::string> lines = {
        "[Anna#0]  " + std::string(90, 'x') + "...", "[Anna#0]  " + std::string(10, 'x'),
        "[Anna#0]  " + std::string(90, 'y'), "[Anna#0]  " + std::string(9, 'y')};
    EXPECT_EQ(chat(0), lines) << "200 bytes: cut at 90 where no blank is near, else at the blank";
    EXPECT_FALSE(net.clients[1]->SendChatMsg("   ")) << "nothing when empty";
}

TEST(ClientLocks, TheRoomsPlayerArrayMayReadThePlayersWhileAStatusReplyIsHandled) {
    TSimNet net(HostSetup());
    TMulti& c = net.AddClient("Host");
    c.JoinSetup = Matching();
    std::vector<std::string> lua;
    c.ToLuaQueue = [&](const std::string& s) { lua.push_back(s); };
    // The room's array reads the player table under its lock, as the room logic does.
    c.PlayerLuaArray = [&] { return "{COUNT=" + std::to_string(c.Players().size()) + "}"; };
    ASSERT_TRUE(net.Join(0));
    net.Run(2500);
    EXPECT_NE(std::find(lua.begin(), lua.end(), "FROMQV_MULTIROOM_CONSTATUS_UPDATE({COUNT=1});"),
              lua.end());
}
} // namespace
} // namespace kelm
