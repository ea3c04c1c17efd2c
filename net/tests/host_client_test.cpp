// The host and its clients on a scripted network with their own clock: joins and their
// refusals, the room, the start, the lockstep under loss, lag, the timers, strangers, leaving and
// the host's quit.
#include "net/tests/sim_net.h"
#include "net/wire_codec.h"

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
        if (to == from && DecodeDatagram(b.data(), b.size(), TPeerRole::Client, m) ==
                              TDecodeError::None &&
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
    const size_t n = std::min({game.streams[0].size(), game.streams[1].size(),
                               game.streams[2].size()});
    int32_t orders = 0;
    for (size_t t = 0; t < n; ++t) {
        ASSERT_EQ(game.streams[0][t], game.streams[1][t]) << "tick " << t;
        ASSERT_EQ(game.streams[0][t], game.streams[2][t]) << "tick " << t;
        orders += int32_t(game.streams[0][t].size());
    }
    EXPECT_EQ(orders, game.sent[0] + game.sent[1] + game.sent[2]) << "each order exactly once";
    for (auto& c : game.net.clients)
        EXPECT_GT(c->LostPacketCount() + c->TickRequestCount(), 0) << "losses were repaired";
}

} // namespace
} // namespace kelm
