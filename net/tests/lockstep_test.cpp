// The game's side of the lockstep: which of the taken commands a tick runs, the protocol error of
// a tick further ahead, the wait's buffer that grows when the game runs dry often, and an order
// that travels through the host and comes back as the tick's command of every player.
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "net/lockstep.h"
#include "net/tests/sim_net.h"
#include "net/wait_for.h"
#include "net/wire_codec.h"
#include "session/game_clock.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_hooks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimNet;

// One joined client fed with tick packets as if from its host; the wait's clock is the test's
// own, and each of its sleeps advances it.
struct TFedClient {
    TSimNet net;
    TMulti* client = nullptr;
    uint64_t clock = 1000;

    TFedClient() {
        client = &net.AddClient("Host");
        EXPECT_TRUE(net.Join(0));
        net.Run(1500); // the player list gives the own prefix
        ResetLockstep();
        LockstepHooks = {};
        LockstepHooks.Clock = [this] { return clock; };
        LockstepHooks.Sleep = [this](uint32_t ms) { clock += ms; };
        tick = 0;
        end_of_mission = 0;
        MultiPaused = false;
        MultiPausedTicks = 0;
    }
    ~TFedClient() {
        ResetLockstep();
        LockstepHooks = {};
        tick = 0;
        MultiPaused = false;
        MultiPausedTicks = 0;
    }
    TFedClient(const TFedClient&) = delete;
    TFedClient& operator=(const TFedClient&) = delete;

    // Ticks first .. first + count - 1, with orders of the given ticks.
    void Ticks(int32_t first, int32_t count,
               const std::vector<std::pair<int32_t, TOrderRecord>>& orders = {}) {
        TReplyTicks r;
        r.rFirstTick = first;
        r.rTicks.resize(size_t(count));
        for (const auto& [t, order] : orders)
            r.rTicks[size_t(t - first)].Orders.push_back(order);
        net.Inject(net.hostAddr, net.clientAddrs[0], FrameMessage(TMessage(r)));
    }

    static std::vector<std::string> TakeAll() {
        std::vector<std::string> out;
        std::string m;
        while (MultiGetMsg(m))
            out.push_back(m);
        return out;
    }
};

const TOrderRecord kOrderA{MakeOrderID(2, 1), 0, ">M0001:0002 to:0006,0006 "};
const TOrderRecord kOrderB{MakeOrderID(2, 2), 0, ">M0001:0002 to:0007,0007 "};

TEST(Lockstep, ATickTakesItsOwnCommandsLeavesTheNextAndDropsOlderOnes) {
    struct Case {
        const char* what;
        int32_t gameTick;
        std::vector<std::pair<int32_t, TOrderRecord>> orders; // in ticks 0..8
        std::vector<std::string> expected;
        int32_t queuedTicks;
    };
    const std::string a = "000000" + kOrderA.Text, b = "000000" + kOrderB.Text;
    const Case cases[] = {
        {"two orders of tick 7, tick 8 stays",
         7,
         {{7, kOrderA}, {7, kOrderB}, {8, kOrderA}},
         {a, b},
         1},
        {"a tick without orders is one empty command", 7, {{8, kOrderA}}, {""}, 1},
        {"the first tick also takes tick 0", 1, {{0, kOrderA}, {1, kOrderB}}, {a, b}, 7},
        {"the last tick held", 8, {{8, kOrderB}}, {b}, 0},
    };
    for (const Case& c : cases) {
        TFedClient f;
        f.Ticks(0, 9, c.orders);
        tick = c.gameTick;
        ASSERT_TRUE(MultiWaitForTick(*f.client)) << c.what;
        EXPECT_EQ(f.TakeAll(), c.expected) << c.what;
        EXPECT_EQ(MultiQTC, c.queuedTicks) << c.what;
        EXPECT_EQ(f.clock, 1000u) << c.what << ": commands at hand need no wait";
    }
}

TEST(Lockstep, EachWaitHidesTheWaitingList) {
    TFedClient f;
    std::vector<std::string> lua;
    LockstepHooks.RunLua = [&](const std::string& s) { lua.push_back(s); };
    ConnLostForm = std::make_unique<TWaitFor>();
    for (const bool arrives : {true, false}) {
        ConnLostForm->Show();
        lua.clear();
        if (arrives) f.Ticks(0, 2);
        tick = 1;
        EXPECT_EQ(MultiWaitForTick(*f.client), arrives);
        f.TakeAll();
        EXPECT_FALSE(ConnLostForm->Visible) << arrives;
        EXPECT_EQ(lua, std::vector<std::string>{"FROMQV_MULTIPLAYER_WAITFOR_HIDE();"}) << arrives;
    }
    ConnLostForm.reset();
}

TEST(Lockstep, ACommandFurtherAheadThanTheNextTickIsAProtocolError) {
    TFedClient f;
    TMulti* client = f.client;
    f.Ticks(0, 13);
    tick = 11;
    ASSERT_TRUE(MultiWaitForTick(*client));
    f.TakeAll();
    tick = 7;
    try {
        MultiWaitForTick(*client);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Multiplayer: Expected tick 7, queue contains tick 12");
    }
    // Commands left over from the last tick are a program error.
    Cmds.Clear();
    f.Ticks(13, 2);
    tick = 13;
    ASSERT_TRUE(MultiWaitForTick(*client));
    EXPECT_THROW(MultiWaitForTick(*client), Exception);
}

TEST(Lockstep, RunningDryTwiceWithinThirtySecondsGrowsTheBuffer) {
    struct Case {
        uint64_t gapMs;
        int32_t expected;
    };
    for (const Case c : {Case{10000, 6}, Case{40000, 5}, Case{28000, 6}}) {
        TFedClient f;
        const uint64_t start = f.clock;
        EXPECT_FALSE(MultiWaitForTick(*f.client)) << "nothing arrives";
        EXPECT_GT(f.clock - start, 1000u);
        EXPECT_LE(f.clock - start, 1100u) << "the wait gives up after about a second";
        f.clock += c.gapMs;
        EXPECT_FALSE(MultiWaitForTick(*f.client));
        EXPECT_EQ(WaitTicks, c.expected) << c.gapMs;
    }
    // After running dry, the tick waits until the buffer holds WaitTicks commands again.
    TFedClient f;
    TMulti* client = f.client;
    tick = 1;
    int32_t sleeps = 0;
    LockstepHooks.Sleep = [&](uint32_t ms) {
        f.clock += ms;
        if (++sleeps == 2) f.Ticks(0, 2);
        if (sleeps == 4) f.Ticks(2, 5);
    };
    ASSERT_TRUE(MultiWaitForTick(*client));
    EXPECT_EQ(sleeps, 4) << "two dry passes, then the wait for the buffer";
    EXPECT_EQ(Cmds.Count() + client->QueuedCommands(), 7);
}

TEST(Lockstep, APauseOfTheHostAndTheMissionsEndStopTheTick) {
    TFedClient f;
    TMulti* client = f.client;
    TSimNet& net = f.net;
    f.Ticks(0, 5);
    tick = 1;
    end_of_mission = 3;
    EXPECT_FALSE(MultiWaitForTick(*client));
    EXPECT_EQ(Cmds.Count(), 0);
    end_of_mission = 0;
    // The host pauses from tick 1: the tick does not run, and a resume releases it.
    TReplyPaused p;
    p.rPaused = true;
    p.rTick = 1;
    net.Inject(net.hostAddr, net.clientAddrs[0], FrameMessage(TMessage(p)));
    EXPECT_FALSE(MultiWaitForTick(*client));
    EXPECT_TRUE(MultiPaused);
    p.rPaused = false;
    net.Inject(net.hostAddr, net.clientAddrs[0], FrameMessage(TMessage(p)));
    EXPECT_TRUE(MultiWaitForTick(*client));
    EXPECT_FALSE(MultiPaused);
}

// The order queue and the unit simulation reach the lockstep through their hooks: an order given
// with its due tick in front reaches the host without it, and every player's tick takes it back.
TEST(LockstepHooks, AnOrderTravelsThroughTheHostAndEveryPlayersTickTakesIt) {
    TServerSetup setup;
    TSimNet net(setup, 3);
    for (const char* name : {"Host", "Guest"})
        net.AddClient(name);
    ASSERT_TRUE(net.Join(0));
    ASSERT_TRUE(net.Join(1));
    net.Run(1500);
    for (auto& c : net.clients)
        c->ConfirmTeams();
    net.Run(1500);
    net.clients[0]->StartGame(true);
    ASSERT_TRUE(net.RunUntil(
        [&] {
            return net.clients[0]->State() == TGameState::Game &&
                   net.clients[1]->State() == TGameState::Game;
        },
        3000));
    std::vector<std::string> sent;
    net.Watch = [&](const TNetAddr&, const TNetAddr& to, const std::vector<uint8_t>& b) {
        TMessage m;
        if (to == net.hostAddr &&
            DecodeDatagram(b.data(), b.size(), TPeerRole::Host, m) == TDecodeError::None &&
            m.Kind == TMsgKind::MyNewCmd)
            for (const TOrderRecord& o : m.As<TMyNewCmd>()->orders)
                sent.push_back(o.Text);
    };
    const TOrderQueueHooks savedQueue = OrderQueueHooks;
    const auto savedGet = UnitSimHooks.MultiGetMsg;
    OrderQueueHooks.MultiMsgAdd = MultiAddMsgHook;
    UnitSimHooks.MultiGetMsg = MultiGetMsgHook;
    ResetLockstep();
    // The guest's client stands in as the program's own for the order queue's hook.
    const test::TBorrowedMulti borrowed(net.clients[1].get());
    uint64_t clock = 0;
    LockstepHooks.Clock = [&] { return clock; };
    LockstepHooks.Sleep = [&](uint32_t ms) {
        clock += ms;
        net.Run(ms);
    };
    Multiplayer = true;
    msg_add("000042>M0001:0002 to:0009,0009 ", false);
    EXPECT_TRUE(order_queue.empty()) << "in multiplayer the host keeps the orders";
    EXPECT_EQ(net.clients[1]->OwnPending(), 1);
    // Both players' ticks take it at the same tick, as the simulation's order step asks.
    int32_t takenAt[2] = {-1, -1};
    for (tick = 1; tick < 400 && (takenAt[0] < 0 || takenAt[1] < 0); ++tick)
        for (size_t p = 0; p < 2; ++p) {
            ASSERT_TRUE(MultiWaitForTick(*net.clients[p])) << tick;
            std::string m;
            while (UnitSimHooks.MultiGetMsg(m))
                if (!m.empty()) {
                    EXPECT_EQ(m, "000000>M0001:0002 to:0009,0009 ");
                    takenAt[p] = tick;
                }
        }
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], ">M0001:0002 to:0009,0009 ") << "the due tick stays behind";
    EXPECT_GE(takenAt[0], 1);
    EXPECT_EQ(takenAt[0], takenAt[1]);
    EXPECT_EQ(net.clients[1]->OwnPending(), 0);
    Multiplayer = false;
    tick = 0;
    ResetLockstep();
    LockstepHooks = {};
    OrderQueueHooks = savedQueue;
    UnitSimHooks.MultiGetMsg = savedGet;
}

} // namespace
} // namespace kelm
