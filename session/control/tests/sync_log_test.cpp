// The multiplayer sync log: the ring keeps the newest 20,000 lines, the checksum weighs the
// shared state as the peers do (weights 1..20 again and again, the side flags only from tick
// 100), a unit's listing spells its plan's nibbles, and the checksum order's text.
#include "core/diag/debug_log.h"
#include "core/startup/global_init.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/control/sync_log.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/orders/order_queue.h"
#include "units/unit_sim_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

class SyncLog : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSAILLog();
        saved_logs_ = LogsEnabled;
        LogsEnabled = true;
        jednotky.clear();
        njednotek = 0;
        LogSides = {};
        tick = 50;
        for (int32_t s = 1; s <= kRandStreams; ++s)
            randomseeds[s] = 1000 * s;
        first_unit = 5;
        nspecs = 2;
        nbases = 1;
    }
    void TearDown() override {
        LogsEnabled = saved_logs_;
        jednotky.clear();
        njednotek = 0;
        LogSides = {};
        Multiplayer = false;
        msg_init();
        ClearSAILLog();
    }
    // The checksum as the rules give it, over a list of values.
    static int32_t Weighed(const std::vector<int64_t>& values) {
        uint32_t sum = 0;
        uint32_t w = 0;
        for (int64_t v : values) {
            w = w == 20 ? 1 : w + 1;
            sum += uint32_t(v) * w;
        }
        return int32_t(sum);
    }
    bool saved_logs_ = false;
};

TEST_F(SyncLog, TheRingKeepsTheNewestLines) {
    for (int32_t i = 1; i <= MaxDebugLogs + 1; ++i)
        AddDebugLog("line " + std::to_string(i));
    EXPECT_EQ(DebugLogsPos, 1);
    EXPECT_EQ(DebugLogs[0], "line 20001");
    EXPECT_EQ(DebugLogs[size_t(DebugLogsPos)], "line 2"); // the oldest, where a dump starts
    ClearSAILLog();
    EXPECT_EQ(DebugLogsPos, 0);
    EXPECT_TRUE(DebugLogs[0].empty());
}

TEST_F(SyncLog, TheChecksumWeighsTheSharedState) {
    std::vector<int64_t> values;
    for (int32_t s : {1, 3, 4, 6, 11, 12, 14, 15, 16, 22})
        values.push_back(1000 * s);
    values.insert(values.end(), {5, 2, 1});
    EXPECT_EQ(DebugCRC(), Weighed(values));
    // The per-machine streams do not count.
    randomseeds[17] = 12345;
    randomseeds[2] = 777;
    EXPECT_EQ(DebugCRC(), Weighed(values));
    // Side flags count from tick 100 on, pass by pass; with all nine sides the weights wrap.
    LogSides.fill(true);
    HoldFreeMode = {};
    HoldFreeMode[2] = true;
    EXPECT_EQ(DebugCRC(), Weighed(values));
    tick = 100;
    for (int32_t i = 1; i <= 9; ++i)
        values.push_back(i);
    for (int32_t i = 1; i <= 9; ++i)
        values.push_back(i == 2 ? 7 : 13);
    for (int32_t pass : {3, 23, 1})
        for (int32_t i = 1; i <= 9; ++i)
            values.push_back(pass);
    EXPECT_EQ(DebugCRC(), Weighed(values));
    HoldFreeMode = {};
}

TEST_F(SyncLog, AUnitsListingSpellsItsPlan) {
    TQVHuman h;
    h.FTyp = jednclovek;
    h.cislo = 1;
    h.placed = true;
    h.strana = 2;
    h.narod = 3;
    h.xs = 4;
    h.ys = 6;
    h.health = 900;
    h.FActivity = 3;
    h.faze = 1;
    h.nfazi = 8;
    h.plan = 0x21;
    h.trvaninapadu = 9;
    jednotky[1] = &h;
    njednotek = 1;
    DebugLogAll();
    const std::string first = DebugLogs[3], second = DebugLogs[4];
    EXPECT_EQ(DebugLogs[0].rfind("50: Rand 1000 + 3000 4000 + 6000 + + + + 11000", 0), 0u)
        << DebugLogs[0];
    EXPECT_EQ(DebugLogs[1], "50: Searchcredits " + std::to_string(kreditu_k_dispozici) +
                                ", first 5,  specs 2,  bases 1");
    EXPECT_NE(first.find(" Side:2 Nation:Russian; XYD:4,6,0; L900 z0"), std::string::npos) << first;
    EXPECT_EQ(second, "50:  3.1.8 P33 +1+2  |9");
    // Its checksum part: kind, number, class, skills, side, nation, place, activity, plan.
    std::vector<int64_t> values;
    for (int32_t s : {1, 3, 4, 6, 11, 12, 14, 15, 16, 22})
        values.push_back(1000 * s);
    values.insert(values.end(), {5, 2, 1, 1, 1, 0, 0, 2, 3, 4, 6, 0, 900, 0, 3, 1, 8, 33, 9});
    EXPECT_EQ(DebugCRC(), Weighed(values));
    jednotky[1] = nullptr;
}

TEST_F(SyncLog, TheChecksumOrderInMultiplayer) {
    std::vector<std::string> sent;
    OrderQueueHooks.MultiMsgAdd = [&](const std::string& m) { sent.push_back(m); };
    Multiplayer = false;
    tick = 125;
    DoMultiplayerLog();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(DebugLogs[0].empty()); // a game of one lists nothing
    Multiplayer = true;
    MultiDef.PlayersMyPos = 2;
    DoMultiplayerLog();
    ASSERT_EQ(sent.size(), 1u);
    const std::string crc = std::to_string(DebugCRC());
    EXPECT_EQ(sent[0].rfind("000125>:000125,0002,", 0), 0u) << sent[0];
    EXPECT_EQ(sent[0].substr(sent[0].size() - crc.size()), crc) << sent[0];
    tick = 126;
    DoMultiplayerLog();
    EXPECT_EQ(sent.size(), 1u);
    OrderQueueHooks.MultiMsgAdd = nullptr;
    MultiDef = TMultiDef{};
}

} // namespace
} // namespace kelm
