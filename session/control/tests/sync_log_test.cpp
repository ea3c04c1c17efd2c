// The multiplayer sync log: the ring keeps the newest 20,000 lines, the checksum weighs the
// shared state as the peers do (weights 1..20 again and again, the side flags only from tick
// 100), a unit's listing spells its plan's nibbles, the checksum order's text, and a dump's
// sections in a new sync-log file each time.
#include "core/diag/debug_log.h"
#include "core/diag/diag_folder.h"
#include "core/startup/global_init.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/control/sync_log.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_state.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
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

// The folder the dump test's logs go to (the diagnostics' folder hook is a plain function).
std::string& DumpFolder() {
    static std::string folder;
    return folder;
}

// The lines of a log file, without their CR LF.
std::vector<std::string> LogLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

TEST_F(SyncLog, ADumpWritesItsSectionsAndTheRingIntoANewFileEachTime) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("kelm_sync_dump_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    DumpFolder() = dir.string() + "/";
    const TDiagFolderHook saved_folder = DiagFolderHook;
    DiagFolderHook = [] { return DumpFolder(); };
    DebugLogReset();
    PDebugInit({"kelm"});
    ASSERT_TRUE(LogsEnabled);
    const std::string stem = DumpFolder() + "debug/LOG_" + ComputerName + "_SyncLog_00_";
    const std::string dashes(68, '-');

    // An empty ring: the header, the variables and the dash lines only.
    DebugLogsDump();
    CloseLog(LOG_SAIL);
    const std::vector<std::string> first = LogLines(stem + "00000000.txt");
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(first[0], "");
    EXPECT_EQ(first[1], "");
    EXPECT_EQ(first[2], dashes);
    EXPECT_EQ(first[3].rfind("DUMPED: ", 0), 0u) << first[3];
    EXPECT_EQ(first[4], dashes);
    EXPECT_EQ(first[6], "QVSGameID: -1");
    EXPECT_EQ(first[7], "QVNGameID: -1");
    const auto vars = std::find(first.begin(), first.end(), "SAIL VARS:");
    ASSERT_NE(vars, first.end());
    EXPECT_EQ(*(vars - 1), dashes);
    auto n = vars + 1;
    while (n != first.end() && n->find(" = ") != std::string::npos)
        ++n;
    EXPECT_EQ(n - vars - 1, 85); // every built-in variable, one a line
    ASSERT_GE(first.end() - n, 8);
    EXPECT_EQ(n[0], "");
    EXPECT_EQ(n[1], "SAIL EXPORTS:");
    EXPECT_NE(std::find(n, first.end(), "SAIL LOCAL:"), first.end());
    // After the variables: an empty line, the dash line, an empty line, the (empty) ring, the
    // dash line and two empty lines.
    const std::vector<std::string> tail(first.end() - 6, first.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"", dashes, "", dashes, "", ""}));
    EXPECT_TRUE(DebugLogsDumped);

    // The next dump goes to the next file, with the ring from its oldest line on, and empties it.
    AddDebugLog("50: first");
    AddDebugLog("50: second");
    DebugLogsDump();
    CloseLog(LOG_SAIL);
    const std::vector<std::string> second = LogLines(stem + "00000001.txt");
    ASSERT_GE(second.size(), 7u);
    const std::vector<std::string> ring(second.end() - 7, second.end());
    EXPECT_EQ(ring,
              (std::vector<std::string>{dashes, "", "50: first", "50: second", dashes, "", ""}));
    EXPECT_EQ(DebugLogsPos, 0);
    EXPECT_TRUE(DebugLogs[0].empty() && DebugLogs[1].empty());

    DebugLogReset();
    DiagFolderHook = saved_folder;
    fs::remove_all(dir);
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
    // A sum below zero travels as its unsigned 32-bit form, which the peers read back as the same
    // 32-bit value: no two different sums are sent alike.
    sent.clear();
    tick = 145;
    randomseeds[1] -= DebugCRC() + 5; // weight 1: the sum is now -5
    ASSERT_EQ(DebugCRC(), -5);
    DoMultiplayerLog();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "000145>:000145,0002,4294967291");
    const TOrderDecode read = DecodeOrder(sent[0]);
    ASSERT_TRUE(read.order) << read.error;
    EXPECT_EQ(static_cast<int32_t>(read.order->checksum), -5);
    OrderQueueHooks.MultiMsgAdd = nullptr;
    MultiDef = TMultiDef{};
}

} // namespace
} // namespace kelm
