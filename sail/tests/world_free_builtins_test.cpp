// The built-ins that need no world: list editing, sorting one list by another, Char,
// GetBinaryNumber and reseeding the random streams, run from scripts as a mission maker
// writes them. (The script log shows strings in quotes and undefined values as ---.)
#include "compiler_fixture.h"
#include "core/startup/global_init.h"

#include <chrono>

namespace kelm::test {
namespace {

class WorldFreeBuiltinsTest : public CompilerTest {
protected:
    // The script log of DebugLog(expression) for each expression, in one starting block.
    Log Eval(const std::vector<std::string>& expressions) {
        CloseSAIL();
        mission_source_codes.clear();
        log.clear();
        std::string text = "var l;\nstarting\nbegin\n";
        for (const auto& e : expressions)
            text += "  DebugLog(" + e + ");\n";
        return RunText(text + "end;\n");
    }
};

TEST_F(WorldFreeBuiltinsTest, ReplaceInsertDelete) {
    EXPECT_EQ(Eval({"Replace([1, 2], 4, 9)", "Replace([1, 2], 1, 9)", "Replace([1, 2], 3, 'x')",
                    "Replace([1, 2], 0, 9)", "Replace([1, 2], -5, 9)", "Replace(7, 2, 8)",
                    "Replace([], 1, [3, 4])", "Insert([1, 2], 1, 9)", "Insert([1, 2], 2, 9)",
                    "Insert([1, 2], 3, 9)", "Insert([1, 2], 5, 9)", "Insert([1, 2], 0, 9)",
                    "Delete([1, 2], 3)", "Delete([1, 2], 1)", "Delete([1, 2], 2)",
                    "Delete([1, 2], 0)", "Delete([], 1)"}),
              (Log{"[1,2,---,9]", "[9,2]", "[1,2,\"x\"]", "[1,2]", "[1,2]", "[7,8]", "[[3,4]]",
                   "[9,1,2]", "[1,9,2]", "[1,2,9]", "[1,2,---,---,9]", "[1,2]", "[1,2]", "[2]",
                   "[1]", "[1,2]", "[]"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WorldFreeBuiltinsTest, TheEditedListIsACopy) {
    const Log out = RunText("var a, b;\nstarting\nbegin\n  a := [1, [2, 3]];\n"
                            "  b := Replace(a, 1, 5);\n  b := Insert(b, 1, a);\n"
                            "  DebugLog(a);\n  DebugLog(b);\nend;\n");
    EXPECT_EQ(out, (Log{"[1,[2,3]]", "[[1,[2,3]],5,[2,3]]"}));
}

TEST_F(WorldFreeBuiltinsTest, AnIndexPastTheListLimitEndsTheThread) {
    const Log out = RunText(
        "starting\nbegin\n  DebugLog(Replace([1], 2000000000, 1));\n  DebugLog(2);\nend;\n");
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("list longer than 1048576 elements"), std::string::npos);
}

TEST_F(WorldFreeBuiltinsTest, SortingOneListByAnother) {
    EXPECT_EQ(Eval({"SortListByListAsc(['a', 'b', 'c'], [3, 1, 3])",
                    "SortListByListDesc(['a', 'b', 'c'], [3, 1, 3])",
                    "BestFromListByList(['a', 'b', 'c'], [3, 1, 3])",
                    "WorstFromListByList(['a', 'b', 'c'], [3, 1, 3])",
                    // only the shorter length counts
                    "SortListByListAsc([1, 2, 3, 4], [9, 8])", "SortListByListAsc([1, 2], [5])",
                    "SortListByListAsc([], [1])", "BestFromListByList([1], [])",
                    // the extremes of the integers have their places
                    "SortListByListAsc([1, 2, 3], [2147483647, -2147483647 - 1, 0])",
                    "SortListByListDesc([1, 2, 3], [2147483647, -2147483647 - 1, 0])",
                    "WorstFromListByList([1, 2], [0, -2147483647 - 1])",
                    // values as integers (a real rounds, a string counts its length); a single
                    // value is a one-element list
                    "SortListByListAsc([1, 2, 3], [2.6, 'ab', 1])", "SortListByListAsc(5, 1)",
                    "BestFromListByList([[1], [2]], [1, 2])"}),
              (Log{"[\"b\",\"a\",\"c\"]", "[\"a\",\"c\",\"b\"]", "\"a\"", "\"b\"", "[2,1]", "[1]",
                   "0", "0", "[2,3,1]", "[1,3,2]", "2", "[3,2,1]", "[5]", "[2]"}));
}

TEST_F(WorldFreeBuiltinsTest, CharAndGetBinaryNumber) {
    const Log out = Eval(
        {"Char(65)", "Char(256)", "Char(-1)", "Char(0) = Char(0)", "GetBinaryNumber(6, 1, 2)",
         "GetBinaryNumber(6, 1, 1)", "GetBinaryNumber(5, 0, 3)", "GetBinaryNumber(5, 0, 0)",
         "GetBinaryNumber(-1, 0, 32)", "GetBinaryNumber(-1, 31, 1)", "GetBinaryNumber(-1, 33, 2)",
         "GetBinaryNumber(-1, 0, 33)", "GetBinaryNumber(12, -1, 3)"});
    EXPECT_EQ(out, (Log{"\"A\"", "\"\"", "\"\"", "1", "2", "1", "4", "0", "-2147483648", "1", "2",
                        "0", "4"}));
    // Char(200) is one byte, no character-set conversion.
    EXPECT_EQ(Eval({"Char(200)"}).back(), "\"\xC8\"");
}

TEST_F(WorldFreeBuiltinsTest, RandomizeReseedsOnlyInSinglePlay) {
    const std::string text = "starting\nbegin\n  Randomize;\nend;\n";
    init_rand(0);
    int32_t before[kRandStreams + 1];
    std::copy(std::begin(randomseeds), std::end(randomseeds), before);
    int recorded = 0;
    SailRecordRandoms = [&] { ++recorded; };
    Multiplayer = true;
    RunText(text);
    Multiplayer = false;
    EXPECT_TRUE(std::equal(std::begin(randomseeds), std::end(randomseeds), before));
    bool playing = true;
    SailReplayPlaying = [&] { return playing; };
    mission_source_codes.clear();
    RunText(text);
    EXPECT_TRUE(std::equal(std::begin(randomseeds), std::end(randomseeds), before));
    EXPECT_EQ(recorded, 0);
    // In single play: streams 14 and 12 from the clock, the others as they were.
    playing = false;
    mission_source_codes.clear();
    RunText(text);
    EXPECT_EQ(recorded, 1);
    for (int32_t s = 1; s <= kRandStreams; ++s)
        if (s != 12 && s != 14) {
            EXPECT_EQ(randomseeds[s], before[s]) << s;
        }
    // RandomizeAll: every stream a state after a draw from a clock seed, recorded once.
    mission_source_codes.clear();
    RunText("starting\nbegin\n  RandomizeAll;\nend;\n");
    EXPECT_EQ(recorded, 2);
    int32_t changed = 0;
    for (int32_t s = 1; s <= kRandStreams; ++s)
        changed += randomseeds[s] != before[s];
    EXPECT_GE(changed, kRandStreams - 1);
    SailRecordRandoms = nullptr;
    SailReplayPlaying = nullptr;
    EXPECT_TRUE(errors.empty());
}

// Milliseconds since midnight UTC: the clock seed.
int64_t ClockSeed() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() %
           (24LL * 60 * 60 * 1000);
}

// Whether the state is a clock seed taken between the two readings, once advanced by the
// generator (state * 134775813 + 1 modulo 2^32) when drawn is set.
bool FromClock(int32_t state, int64_t from, int64_t to, bool drawn) {
    for (int64_t ms = from;; ms = (ms + 1) % (24LL * 60 * 60 * 1000)) {
        const uint32_t seed = static_cast<uint32_t>(ms);
        if (static_cast<int32_t>(drawn ? seed * 134775813u + 1u : seed) == state) return true;
        if (ms == to) return false;
    }
}

// Randomize puts clock seeds into streams 14 and 12; RandomizeAll gives every stream, in order,
// the generator's state after one draw from a clock seed.
TEST_F(WorldFreeBuiltinsTest, ReseedingTakesTheClock) {
    init_rand(0);
    int32_t before[kRandStreams + 1];
    std::copy(std::begin(randomseeds), std::end(randomseeds), before);
    int64_t from = ClockSeed();
    RunText("starting\nbegin\n  Randomize;\nend;\n");
    int64_t to = ClockSeed();
    EXPECT_TRUE(FromClock(randomseeds[14], from, to, false)) << randomseeds[14];
    EXPECT_TRUE(FromClock(randomseeds[12], from, to, false)) << randomseeds[12];
    for (int32_t s = 1; s <= kRandStreams; ++s)
        if (s != 12 && s != 14) {
            EXPECT_EQ(randomseeds[s], before[s]) << s;
        }
    mission_source_codes.clear();
    from = ClockSeed();
    RunText("starting\nbegin\n  RandomizeAll;\nend;\n");
    to = ClockSeed();
    for (int32_t s = 1; s <= kRandStreams; ++s)
        EXPECT_TRUE(FromClock(randomseeds[s], from, to, true)) << s << " " << randomseeds[s];
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace kelm::test
