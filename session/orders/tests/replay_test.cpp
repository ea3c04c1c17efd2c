// The replay file: its records and compression, the start records, the tick prefix, the file's
// folder and name, playback into the queue and the global orders, and damaged files refused.
#include "core/archive/pak_format.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/random_streams.h"
#include "session/game_clock.h"
#include "session/orders/global_orders.h"
#include "session/orders/order_queue.h"
#include "session/orders/replay.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Each test records with "r" into a temporary folder. The replay code also works on globals (the
// clock, the order queue, the random seeds, ReplaysFolder), so these are set afresh before each
// test.
class Replay : public ::testing::Test {
protected:
    test::TempFolder temp;
    TReplaySystem r;

    void SetUp() override {
        ResetGameClock();
        msg_init();
        ReplayPlaying = false;
        // The slash at the end is needed: the tests build the expected paths by appending the
        // replay's name directly to this text.
        ReplaysFolder = temp.Path().string() + "/Replays/";
        // A fixed seed, so each run starts from the same random streams.
        init_rand(5);
    }
    void TearDown() override {
        ReplaysFolder.clear();
        msg_init();
        ResetGameClock();
    }
    // Unpacks with the replay's own size bound, so a file that inflates beyond it fails the test
    // here.
    static std::vector<uint8_t> Inflate(const std::vector<uint8_t>& file) {
        std::vector<uint8_t> raw;
        EXPECT_TRUE(InflateBounded(file.data(), file.size(), kMaxReplayBytes, raw));
        return raw;
    }
};

TEST_F(Replay, TheStartRecordsAndTheirBytes) {
    r.NewGame(true, "demo");
    r.AddRandoms(true);
    // With true the record belongs to the start of the game and gets the prefix "E" in place of a
    // tick.
    r.AddSpeed(3, true);
    r.AddMessage("E&D2;", false);
    ASSERT_EQ(r.FData.Count(), 3);
    EXPECT_EQ(r.FData[0].rfind("E&R", 0), 0u);
    EXPECT_EQ(std::count(r.FData[0].begin(), r.FData[0].end(), ';'), 22);
    EXPECT_EQ(r.FData[1], "E&S3;");
    EXPECT_EQ(r.FData[2], "E&D2;");
    TReplayStringList one;
    one.Add("E&S4;");
    // A record is its length in two bytes, low byte first, then its characters without an end
    // mark: 5, 0 and the five characters of "E&S4;".
    EXPECT_EQ(TReplaySystem::SaveStrings(one),
              (std::vector<uint8_t>{0x05, 0x00, 0x45, 0x26, 0x53, 0x34, 0x3B}));
    // The file is a zlib stream at the highest level.
    const std::vector<uint8_t> file = r.FileBytes();
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file[0], 0x78);
    EXPECT_EQ(file[1], 0xDA);
    EXPECT_EQ(Inflate(file), TReplaySystem::SaveStrings(r.FData));
}

TEST_F(Replay, TicksSpeedChangesAndReseedings) {
    EXPECT_EQ(ReplayTick(42), "000042");
    EXPECT_EQ(ReplayTick(1234567), "1234567");
    r.NewGame(true, "demo");
    // A record that is not a start record takes its prefix from the clock, here "000042".
    tick = 42;
    r.AddSpeed(6, false);
    r.AddRandoms(false);
    EXPECT_EQ(r.FData[0], "000042&S6;");
    EXPECT_EQ(r.FData[1].rfind("000042&R", 0), 0u);
    // Nothing is recorded while a replay plays, or when recording is off.
    ReplayPlaying = true;
    r.AddSpeed(1, false);
    ReplayPlaying = false;
    r.NewGame(false, "demo");
    r.AddMessage("000050>x", false);
    // Zero also shows that the new game dropped the two records of the one before.
    EXPECT_EQ(r.FData.Count(), 0);
    // Without recording Save returns an empty path and does not even create the folder.
    EXPECT_EQ(r.Save(), "");
    EXPECT_FALSE(std::filesystem::exists(ReplaysFolder));
}

TEST_F(Replay, TheFolderAndTheName) {
    // std::tm counts years from 1900 and months from 0, so year 126 is written as "26" and month 0
    // as "01".
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    r.NewGame(true, "group/mission");
    // Sets the time by hand after NewGame, so that the name can be compared exactly.
    r.FDT = when;
    r.AddMessage("E&S4;", false);
    const std::string first = r.Save();
    EXPECT_EQ(first, ReplaysFolder + "group/mission/26 01 02 03 04 05 - 0");
    // The same name and time a second time: the number at the end goes up and the first file is
    // kept.
    const std::string second = r.Save();
    EXPECT_EQ(second, ReplaysFolder + "group/mission/26 01 02 03 04 05 - 1");
}

TEST_F(Replay, PlaybackAppliesTheStartAndQueuesTheOrders) {
    r.NewGame(true, "demo");
    init_rand(99);
    r.AddRandoms(true);
    const int32_t seed7 = randomseeds[7];
    r.AddSpeed(2, true);
    // An empty record; the queue size checked below shows that it adds no order.
    r.AddMessage("", false);
    r.AddMessage("000010>M0001:0002 to:0003,0004 ", false);
    std::string reseed = "&R";
    for (int32_t n = 1; n <= kRandStreams; ++n)
        reseed += std::to_string(-2000000000 + n) + ";";
    tick = 20;
    // With true the current tick is put in front, giving "000020&R..."; the calls with false pass
    // texts that bring their own prefix.
    r.AddMessage(reseed, true);
    const std::string path = r.Save();
    // The seeds and the speed are changed before loading, so the recorded values can only come
    // back from the file.
    init_rand(1);
    current_speed = 4;
    TReplaySystem player;
    // Load takes the name relative to ReplaysFolder, while Save returns the full path.
    player.Load(std::filesystem::path(path).lexically_relative(ReplaysFolder).string());
    EXPECT_EQ(randomseeds[7], seed7);
    EXPECT_EQ(current_speed, 2);
    ASSERT_EQ(order_queue.size(), 1u);
    EXPECT_EQ(order_queue.front().ontick, 10);
    // The re-seeding longer than an order message comes whole at its tick.
    ASSERT_GT(reseed.size() + 6, 255u);
    // Tick 19 is one too early and must change nothing; tick 20 applies the seeds, down to the
    // last one checked.
    player.PlayDue(19);
    EXPECT_NE(randomseeds[22], -2000000000 + 22);
    player.PlayDue(20);
    EXPECT_EQ(randomseeds[1], -2000000000 + 1);
    EXPECT_EQ(randomseeds[22], -2000000000 + 22);
}

TEST_F(Replay, DamagedFilesAreRefused) {
    r.NewGame(true, "demo");
    r.AddMessage("E&S4;", false);
    r.AddMessage("000010>M0001:0002 to:0003,0004 ", false);
    const std::vector<uint8_t> good = r.FileBytes();
    TReplaySystem player;
    // A zlib stream ends with a four-byte checksum, so without its last three bytes it is
    // incomplete.
    EXPECT_THROW(player.Play({good.begin(), good.end() - 3}), EReplayError);
    EXPECT_THROW(player.Play({'n', 'o', 't'}), EReplayError);
    // The length says 64 but one character follows. The bytes are packed properly, so unpacking
    // works and the record reader has to refuse them.
    std::vector<uint8_t> past_end = {0x40, 0x00, 'E'};
    const std::vector<uint8_t> z = DeflateZlib(past_end.data(), past_end.size(), 9);
    EXPECT_THROW(player.Play(z), EReplayError);
    // More than a replay may hold: a stream of zeros far beyond the bound.
    const std::vector<uint8_t> huge(kMaxReplayBytes + 1024, 0);
    EXPECT_THROW(player.Play(DeflateZlib(huge.data(), huge.size(), 9)), EReplayError);
    EXPECT_THROW(player.Load("missing"), EReplayError);
    // A file with no records plays nothing.
    msg_init();
    EXPECT_NO_THROW(player.Play(DeflateZlib(nullptr, 0, 9)));
    EXPECT_TRUE(order_queue.empty());
}

} // namespace
} // namespace kelm
