// Global orders, diplomacy, game options, checksums and the sync panel, pings, and the custom
// and Lua commands, each through the executor.
#include "core/startup/global_init.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/orders/global_orders.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"
#include "session/orders/testing/order_hooks.h"
#include "session/tick/game_tick.h"
#include "session/tick/testing/game_world.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::TGameWorld;

// The state under test is global, so both SetUp and TearDown reset it. The hook lambdas capture
// the fixture, so OrderHooks must be cleared before the vectors they write to are destroyed.
class GlobalOrders : public ::testing::Test {
protected:
    void SetUp() override {
        kelm::test::SetOrderHooks();
        OrderHooks = {};
        OrderHooks.RunLua = [this](const std::string& s) { lua.push_back(s); };
        OrderHooks.OrderDropped = [this](const std::string& m, const std::string&) {
            dropped.push_back(m);
        };
        init_attitudes();
        MultiDef = {};
    }
    void TearDown() override {
        OrderHooks = {};
        MultiDef = {};
        Multiplayer = false;
        init_attitudes();
        HoldFreeMode = {};
        RunAwayWoundedMode = {};
        game_difficulty = 0;
        ResetGameTickState();
    }
    // Gives the argument lists of the recorded events with this number, in the order they were
    // raised. It finds nothing unless record_events ran before the orders.
    std::vector<std::vector<int32_t>> event_args(int32_t number) {
        std::vector<std::vector<int32_t>> out;
        for (const auto& [n, args] : events)
            if (n == number) out.push_back(args);
        return out;
    }
    // Takes over the sail_event hook, so only events raised after this call are collected.
    void record_events() {
        UnitSimHooks.sail_event = [this](int32_t n, const std::vector<int32_t>& args) {
            events.emplace_back(n, args);
        };
    }
    TGameWorld w;
    std::vector<std::string> lua, dropped;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> events;
};

// The number before the first ";"; garbage is the slowest speed and the lowest difficulty.
TEST_F(GlobalOrders, SpeedAndDifficultyTakeTheirNumberAndGarbageIsZero) {
    struct Case {
        const char* order;
        int32_t speed;
    };
    // Each garbage case follows a speed other than 0, so that it is seen to set 0: a negative
    // speed names no step of the table, and a text without ";" holds no number.
    const Case cases[] = {
        {"000000&S6;", 6},          {"000000&S9;", 7},   {"000000&S0;", 0},    {"000000&S8;", 7},
        {"000000&S2147483647;", 7}, {"000000&S3;", 3},   {"000000&S-1;", 0},   {"000000&S5;", 5},
        {"000000&S;", 0},           {"000000&S4;", 4},   {"000000&Sfast;", 0}, {"000000&S2;", 2},
        {"000000&S2", 0},           {"000000&S1;7;", 1},
    };
    // The speed carries over from case to case, so their order matters. Numbers above 7 are held
    // at 7, as with 8, 9 and 2147483647, and "1;7;" gives 1 because reading ends at the first
    // semicolon.
    for (const Case& c : cases) {
        zpracuj_novy_prikaz(c.order);
        EXPECT_EQ(current_speed, c.speed) << c.order;
    }
    struct DifficultyCase {
        const char* order;
        int32_t difficulty;
    };
    // The garbage texts again follow a difficulty other than 0: "D3;" leaves 3, so the 0 after
    // "D;" can only come from that order.
    const DifficultyCase difficulties[] = {
        {"000000&D2;", 2}, {"000000&Dhard;", 0}, {"000000&D3;", 3},
        {"000000&D;", 0},  {"000000&D1;", 1},    {"000000&D1", 0},
    };
    for (const DifficultyCase& c : difficulties) {
        zpracuj_novy_prikaz(c.order);
        EXPECT_EQ(game_difficulty, c.difficulty) << c.order;
    }
    // A bad number here is taken as 0 and does not count as a refused order, so OrderDropped is
    // never called.
    EXPECT_TRUE(dropped.empty()) << "the orders take effect";
}

TEST_F(GlobalOrders, SeedsReplaceOnlyTheValuesGiven) {
    // Seeds are checked by index from 1 to kRandStreams, so the copy needs one element more.
    std::array<int32_t, kRandStreams + 1> before{};
    std::copy(std::begin(randomseeds), std::end(randomseeds), before.begin());
    // The ten closed values fill seeds 1 to 10, and 4294967295 reads back as -1 in 32 signed bits.
    // The 77 would be seed 11 but has no closing semicolon, so that seed keeps its old value.
    zpracuj_novy_prikaz("000000&R1;2;3;4;5;6;7;8;9;4294967295;77");
    for (int32_t i = 1; i <= 9; ++i)
        EXPECT_EQ(randomseeds[i], i);
    EXPECT_EQ(randomseeds[10], -1) << "a 32-bit value";
    for (int32_t i = 11; i <= kRandStreams; ++i)
        EXPECT_EQ(randomseeds[i], before[static_cast<size_t>(i)]) << "a value without ';' ends";
}

TEST_F(GlobalOrders, AnAttitudeOrderChangesOneDirectionAndTellsScriptsAndLua) {
    record_events();
    std::vector<std::array<int32_t, 3>> told;
    OrderHooks.DiplomacySetState = [&](int32_t a, int32_t b, int32_t s) {
        told.push_back({a, b, s});
    };
    // The fields are the side, the other side and the new state; the Lua call, event 62 and the
    // diplomacy hook all get them in this order.
    zpracuj_novy_prikaz("000120>+0001 0002 0002 ");
    EXPECT_EQ(attitudes[1][2], 2);
    EXPECT_EQ(attitudes[2][1], att_enemy);
    EXPECT_EQ(lua, std::vector<std::string>{"FROMQV_DIPLOMACY_CHANGED({SIDE1=1,SIDE2=2,STATE=2})"});
    EXPECT_EQ(event_args(62), (std::vector<std::vector<int32_t>>{{1, 2, 2}}));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(event_args(48).empty()) << "no Command event";
    zpracuj_novy_prikaz("000120>+0003 0003 0000 ");
    EXPECT_FALSE(allied_victory[3]) << "equal sides: the allied victory flag";
    // A request goes to the diplomacy object only.
    std::vector<std::array<int32_t, 3>> requests;
    OrderHooks.DiplomacyRequestState = [&](int32_t a, int32_t b, int32_t s) {
        requests.push_back({a, b, s});
    };
    // An octal escape takes at most three digits, so it ends after 235 and the next 0 already
    // belongs to side 0004.
    zpracuj_novy_prikaz("000120>\2350004 0005 0003 ");
    EXPECT_EQ(requests, (std::vector<std::array<int32_t, 3>>{{4, 5, 3}}));
    EXPECT_EQ(attitudes[4][5], att_enemy);
}

TEST_F(GlobalOrders, GameOptionsSetTheSidesModes) {
    // The first field is the side and the second the value to store: 0001 sets the mode, and 0000
    // below clears it.
    zpracuj_novy_prikaz("000000>\225\2260003 0001 ");
    zpracuj_novy_prikaz("000000>\225\2300004 0001 ");
    EXPECT_TRUE(HoldFreeMode[3]);
    EXPECT_TRUE(RunAwayWoundedMode[4]);
    zpracuj_novy_prikaz("000000>\225\2260003 0000 ");
    EXPECT_FALSE(HoldFreeMode[3]);
}

TEST_F(GlobalOrders, SetSideMovesTheListedUnits) {
    std::vector<TQVHuman*> men;
    men.reserve(9);
    for (int32_t i = 0; i < 9; ++i)
        men.push_back(w.AddHuman(3 + i, 5, 1));
    // Unit numbers start at 1 and follow the order of creation, so 0005 and 0009 are men[4] and
    // men[8]. The number after the semicolon is the new side.
    zpracuj_novy_prikaz("000000&F0002:0005,0009;0003");
    EXPECT_EQ(men[4]->strana, 3);
    EXPECT_EQ(men[8]->strana, 3);
    EXPECT_EQ(men[0]->strana, 1);
    EXPECT_EQ(men[4]->Nevhodnost_cile[0], -1);
    zpracuj_novy_prikaz("000000&F0001:0001;0009");
    EXPECT_EQ(men[0]->strana, 1) << "side 9 is outside 0..8";
    zpracuj_novy_prikaz("000000&F0002:0000,0002;0004");
    EXPECT_EQ(men[1]->strana, 4) << "the 0 names no unit; the other one changes side";
    zpracuj_novy_prikaz("000000&F0002:0003,0012;0005");
    EXPECT_EQ(men[2]->strana, 5) << "a number beyond the units present names no unit";
    // This covers all the orders above: a side out of range or a number that names no unit is
    // passed over without a report, while malformed digits below refuse the whole order.
    EXPECT_TRUE(dropped.empty());
    zpracuj_novy_prikaz("000000&F0001:00x2;0003");
    EXPECT_EQ(dropped.size(), 1u) << "a unit number that is not 4 digits";
}

TEST_F(GlobalOrders, ChecksumsAgreeOrCountDisagreementsUntilTheEleventhCounts) {
    Multiplayer = true;
    MultiDef.PlayerCount = 3;
    for (auto& p : MultiDef.Players)
        p.Alive = true;
    MultiDef.Players[0].IsDedi = true; // never sends, never blocks
    // Sends a checksum through the executor as the player at this position would, with the order's
    // tick equal to the tick the checksum is for.
    auto crc = [](int32_t t, int32_t pos, uint32_t value) {
        TOrderMsg m;
        m.tick = t;
        m.command = prikaz_multiplayer_crc;
        m.crc_tick = t;
        m.position = pos;
        m.checksum = value;
        zpracuj_novy_prikaz(*EncodeOrder(m));
    };
    // Position 0 is exempt, so the record is complete once positions 1 and 2 have both reported;
    // until then mcrc holds it.
    crc(5, 1, 111);
    EXPECT_NE(mcrc, nullptr) << "waits for position 2";
    crc(5, 2, 111);
    EXPECT_EQ(mcrc, nullptr) << "all agree: the record is freed";
    EXPECT_EQ(SyncLostTick, 5);

    for (int32_t n = 1; n <= 11; ++n) {
        // The ticks run 25, 45 and so on up to 5 + 20 * 11 = 225, each with two different sums and
        // no agreement in between to break the row.
        const int32_t t = 5 + 20 * n;
        crc(t, 1, 1);
        crc(t, 2, 2);
        EXPECT_EQ(SyncLostCount, n);
        EXPECT_TRUE(IsSyncLostNow);
        // Up to the tenth disagreement only the counter and the flag change; the record is not yet
        // put forward in chybnymultiplayercrc.
        if (n <= 10) {
            EXPECT_EQ(chybnymultiplayercrc, nullptr) << n;
        }
    }
    ASSERT_NE(chybnymultiplayercrc, nullptr) << "the eleventh disagreement in a row counts";
    EXPECT_EQ(chybnymultiplayercrc->tick, 5 + 20 * 11);
    ProcessDebugStrings();
    EXPECT_EQ(rvypisy[0], u"^FFFFFFSync Lost (11, 11)");

    chybnymultiplayercrc = nullptr;
    // One agreement is enough to clear the flag and SyncLostChance, but the panel line still shows
    // the 11 earlier losses.
    crc(500, 1, 9);
    crc(500, 2, 9);
    EXPECT_FALSE(IsSyncLostNow);
    EXPECT_EQ(SyncLostChance, 0);
    ProcessDebugStrings();
    EXPECT_EQ(rvypisy[0], u"^FFFFFFIn Sync but was Lost (11)");
}

TEST_F(GlobalOrders, TheVoteCountsOnlyPositionsThatSend) {
    Multiplayer = true;
    MultiDef.PlayerCount = 4;
    for (auto& p : MultiDef.Players)
        p.Alive = true;
    MultiDef.Players[0].IsDedi = true;
    MultiDef.PlayersMyPos = 2;
    mcrc = std::make_unique<tcrc>();
    // The record is built by hand: positions 2 and 3 sent 7, while 0 and 1 sent nothing and hold
    // 0. Counting all four would set two zeros against two sevens; counting the senders leaves
    // only sevens, which match our own position 2.
    mcrc->tick = 5;
    mcrc->received = {false, false, true, true};
    mcrc->values = {0, 0, 7, 7};
    // chybnymultiplayercrc only points at the record that mcrc owns, so mcrc must still hold it
    // when the decision is made.
    chybnymultiplayercrc = mcrc.get();
    int32_t ended = 0;
    GameTickHooks.set_mission_result = [&](int32_t code, const std::u16string&) { ended = code; };
    tick = 200;
    DoresChybnyMultiplayerCrc();
    EXPECT_EQ(ended, 0) << "the host and a silent position do not outvote the senders";
    EXPECT_EQ(chybnymultiplayercrc, nullptr);
}

TEST_F(GlobalOrders, PingsGoToThePlayersById) {
    MultiDef.Players[0].PLID = 12;
    MultiDef.Players[1].PLID = 13;
    // Each entry is a player id, a bar and the ping. Players are found by PLID, not by position,
    // and a ping that is no number is stored as -1.
    zpracuj_novy_prikaz("000000P12|40;13|x;");
    EXPECT_EQ(MultiDef.Players[0].Ping, 40);
    EXPECT_EQ(MultiDef.Players[1].Ping, -1);
    // The first entry has no bar, so reading stops there and 12|41 is never reached; the ping
    // stays 40.
    zpracuj_novy_prikaz("000000P13 55;12|41;");
    EXPECT_EQ(MultiDef.Players[0].Ping, 40) << "a missing '|' stops";
}

TEST_F(GlobalOrders, TheSpectatorOrderTurnsOnlyItsOwnPlayerIntoTheSpectatorSide) {
    init_side_fog();
    // A script had put side 9 into fog group 3: the spectator still views with group 9.
    side_fog[9] = 3;
    int32_t became = 0;
    OrderHooks.BecomeSpectator = [&] { ++became; };
    MultiDef.PlayerCount = 2;
    MultiDef.PlayersMyPos = 1;
    MultiDef.Players[0].PLID = 4;
    MultiDef.Players[1].PLID = 5;
    ktery_hrac = 2;
    // Id 4 is the player at position 0, while the local player is position 1 with id 5. Lua is
    // told of either change, but only the local player's own order moves ktery_hrac and calls
    // BecomeSpectator.
    zpracuj_novy_prikaz("000000&E0004");
    EXPECT_EQ(ktery_hrac, 2) << "another player's order leaves the local side";
    EXPECT_EQ(viewing_fog_group(), 2);
    EXPECT_EQ(became, 0);
    // The spaces around the id do not matter: this is read as 5.
    zpracuj_novy_prikaz("000000&E 5 ");
    EXPECT_EQ(ktery_hrac, 9);
    EXPECT_EQ(viewing_fog_group(), 9);
    EXPECT_EQ(became, 1);
    EXPECT_EQ(side_fog[9], 3) << "the sides' fog groups are the game's, the same on every peer";
    EXPECT_EQ(lua, (std::vector<std::string>{"FROMQV_PLAYERNOWSPECTATOR(0,4)",
                                             "FROMQV_PLAYERNOWSPECTATOR(1,5)"}));
    zpracuj_novy_prikaz("000000&Ewatch");
    EXPECT_EQ(lua.size(), 2u) << "an id that is no number names nobody";
    // TearDown does not reset these globals, so the test puts them back itself.
    ktery_hrac = 0;
    spectator_fog_group = -1;
    init_side_fog();
}

TEST_F(GlobalOrders, CustomCommandsGoToTheScriptOrToLua) {
    record_events();
    // The last of the six values chooses the receiver: 1 raises event 64 for the script, 0 calls
    // Lua. Both get the side first and then all six values.
    zpracuj_novy_prikaz("000000>\2330000 s:0003 c:1;2;3;4;5;1; ");
    EXPECT_EQ(event_args(64), (std::vector<std::vector<int32_t>>{{3, 1, 2, 3, 4, 5, 1}}));
    zpracuj_novy_prikaz("000000>\2330000 s:0003 c:1;2;3;4;5;0; ");
    EXPECT_EQ(lua.back(), "FROMQV_CUSTOMCOMMAND({3,1,2,3,4,5,0});");
    // Here the choice lies in the eleventh value: 0 calls Lua, and leaving it out raises event 71.
    zpracuj_novy_prikaz("000000>\2430000 s:0002 c:1;2;3;4;5;6;7;8;9;10;0; ");
    EXPECT_EQ(lua.back(), "FROMQV_TARGETABLESAIL({2,1,2,3,4,5,6,7,8,9,10,0});");
    zpracuj_novy_prikaz("000000>\2430000 s:0002 c:1;2;3;4;5;6;7;8;9;10; ");
    EXPECT_EQ(event_args(71).size(), 1u) << "without an eleventh value the script takes it";
    std::vector<std::pair<int32_t, std::string>> texts;
    OrderHooks.LuaTextCommand = [&](int32_t s, const std::string& t) { texts.emplace_back(s, t); };
    // The text reaches the hook with its quotes kept and without the closing semicolon.
    zpracuj_novy_prikaz("000000>\2360000 s:0004 c:hello \"world\"; ");
    EXPECT_EQ(texts, (std::vector<std::pair<int32_t, std::string>>{{4, "hello \"world\""}}));
    EXPECT_EQ(event_args(48).size(), 5u) << "one Command event per order";
}

TEST_F(GlobalOrders, LuaCustomRunsOnlyACallWithLiteralArguments) {
    // %s becomes the side and %U a table built from the unit list after the text, here two units,
    // 17 and 233; the literal arguments pass through unchanged.
    zpracuj_novy_prikaz(
        "000000>\2370000 s:0003 c:OnOrder(%s, %U, \"go\", -2, true); 0002:0017,0233");
    EXPECT_EQ(lua.back(), "OnOrder(3, {COUNT=2,LIST={17,233}}, \"go\", -2, true)");
    // These are refused for a dotted name, a nested call, a second call, an escaped quote, a
    // variable as argument or a call on a result. The dofile line has the permitted shape, so the
    // name counts too.
    const char* refused[] = {
        "os.execute(\"rm -rf /\")",
        "dofile(\"x\")",
        "f(g())",
        "f(1) f(2)",
        "f(\"a\\\" ..\")",
        "f(x)",
        "loadstring(\"print(1)\")()",
    };
    const size_t before = lua.size();
    for (const char* s : refused) {
        // The check is tested directly and then through an order, since a refused text must also
        // never reach RunLua.
        EXPECT_FALSE(LuaCallFormAllowed(s)) << s;
        zpracuj_novy_prikaz(std::string("000000>\2370000 s:0003 c:") + s + "; ");
    }
    EXPECT_EQ(lua.size(), before);
    // An empty argument list is allowed.
    EXPECT_TRUE(LuaCallFormAllowed("Mission_Event()"));
}

} // namespace
} // namespace kelm
