// A hosting program and a joining one over real loopback sockets on ephemeral ports, each with
// its socket threads: join, chat, start, lockstep ticks with orders from both, leave.
#include "net/multi.h"
#include "net/server.h"
#include "platform/clock.h"
#include "platform/tests/support/wait_for.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::WaitFor;

TEST(LoopbackGame, TwoProgramsJoinChatStartPlayInStepAndLeave) {
    const auto idle = [](uint32_t ms) { platform::Sleep(ms); };
    TMulti host, guest;
    // The joining program keeps its game definition apart from the hosting one's MultiDef, as it
    // would in a process of its own.
    TMultiDef guestDef;
    guest.Def = &guestDef;
    host.MyName = "Hosting";
    guest.MyName = "Guest";
    ASSERT_TRUE(host.InitMulti());
    ASSERT_TRUE(guest.InitMulti());
    ASSERT_TRUE(host.CreateServer({}, 0, idle)) << "an ephemeral port";
    ASSERT_NE(_ServerAddr.Port(), 0);
    ASSERT_TRUE(guest.JoinServer(_ServerAddr, false, JoinSendsNormal, idle));
    ASSERT_TRUE(
        WaitFor([&] { return host.Players().size() == 2 && guest.Players().size() == 2; }, 5000));
    EXPECT_EQ(guest.Players()[0].Name, "Hosting");
    EXPECT_EQ(guest.MyPosition(), 1);

    guest.SendAllChatMsg("good luck");
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const auto& m : host.RoomMessages())
                if (m.cMsg == "good luck") return true;
            return false;
        },
        3000));

    host.ConfirmTeams();
    guest.ConfirmTeams();
    host.StartGame(true);
    ASSERT_TRUE(WaitFor(
        [&] { return host.State() == TGameState::Game && guest.State() == TGameState::Game; },
        5000));
    host.ChangeGameSpeed(100);

    std::vector<std::vector<std::string>> streams[2];
    TMulti* peers[2] = {&host, &guest};
    int32_t sent = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int p = 0; p < 2; ++p) {
                std::vector<std::string> orders;
                while (peers[p]->TakeTick(int32_t(streams[p].size()), orders))
                    streams[p].push_back(orders);
                if (streams[p].size() % 10 == 1 && sent < 12 &&
                    peers[p]->SendGameString(">M0001:000" + std::to_string(p + 1) +
                                             " to:0005,0005 "))
                    ++sent;
            }
            return streams[0].size() >= 100 && streams[1].size() >= 100 && host.OwnPending() == 0 &&
                   guest.OwnPending() == 0;
        },
        15000));
    const size_t n = std::min(streams[0].size(), streams[1].size());
    int32_t orders = 0;
    for (size_t t = 0; t < n; ++t) {
        ASSERT_EQ(streams[0][t], streams[1][t]) << "tick " << t;
        orders += int32_t(streams[0][t].size());
    }
    EXPECT_EQ(orders, sent);

    guest.LeaveServer(idle);
    EXPECT_FALSE(guest.Joined());
    // The hosting program's membership ends with its host: it asks no one and waits for nothing.
    uint32_t idled = 0;
    host.LeaveServer([&](uint32_t ms) {
        idled += ms;
        idle(ms);
    });
    EXPECT_EQ(ServerThread, nullptr) << "leaving stops the own host";
    EXPECT_FALSE(host.Joined());
    EXPECT_EQ(idled, 0u);
    guest.DoneMulti();
    host.DoneMulti();
}

} // namespace
} // namespace kelm
