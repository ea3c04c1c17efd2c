/*
 * Checks the numbered random streams, each of which has its own state in randomseeds, while
 * RandSeed holds the state of the latest draw. A draw takes the state of its stream, advances it
 * and writes it back, so it must not disturb the other streams. These states are globals, so the
 * tests that compare them start by seeding. The expected numbers are exact because equal seeds
 * must give equal draws.
 */
#include "rules/random_streams.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

TEST(RandomStreams, SeedZeroGivesTheKnownStates) {
    init_rand(0);
    EXPECT_EQ(randomseeds[1], 0);
    // The same number comes out of the next test as a draw with limit 0x7FFFFFFF from state 1.
    EXPECT_EQ(randomseeds[2], 67387906);
    EXPECT_EQ(randomseeds[14], 1805721148);
    EXPECT_EQ(currenttype, 1);
    EXPECT_EQ(RandSeed, randomseeds[1]);
}

TEST(RandomStreams, TheGeneratorArithmetic) {
    RandSeed = 0;
    EXPECT_EQ(Random(100), 0); // seed 1: 100 / 2^32 rounds down
    EXPECT_EQ(RandSeed, 1);
    // The state becomes 1 * 134775813 + 1 = 134775814. The draw is limit times state divided by
    // 2^32, rounded down: just under half the state, so 67387906.
    EXPECT_EQ(Random(0x7FFFFFFF), 67387906);
    EXPECT_EQ(RandSeed, 134775814);
    RandSeed = -1;
    Random(10);
    // The state wraps at 32 bits. The expected value is computed unsigned, where wrapping is
    // defined; the signed product would overflow.
    EXPECT_EQ(static_cast<uint32_t>(RandSeed), 0xFFFFFFFFu * 134775813u + 1u);
}

TEST(RandomStreams, LimitsZeroAndOneStillAdvance) {
    init_rand(7);
    const int32_t before = randomseeds[14];
    // Limits 0 and 1 can only give 0, but the state must move all the same. Skipping the step
    // would shift the later draws of the stream.
    EXPECT_EQ(rand_sail(0), 0);
    const int32_t after0 = randomseeds[14];
    EXPECT_NE(after0, before);
    EXPECT_EQ(static_cast<uint32_t>(after0), static_cast<uint32_t>(before) * 134775813u + 1u);
    EXPECT_EQ(rand_sail(1), 0);
    EXPECT_NE(randomseeds[14], after0);
}

TEST(RandomStreams, EachStreamKeepsItsOwnStateAndRandSeedFollowsTheLastDraw) {
    init_rand(12345);
    int32_t saved[kRandStreams + 1];
    std::copy(std::begin(randomseeds), std::end(randomseeds), saved);
    const int32_t a = rand_boj(1000);
    EXPECT_EQ(RandSeed, randomseeds[11]);
    for (int32_t i = 1; i <= kRandStreams; ++i) {
        if (i != 11) {
            EXPECT_EQ(randomseeds[i], saved[i]) << i;
        }
    }
    // This carries the state of the latest draw over to stream 1, so the streams have to be seeded
    // again before the draw is repeated.
    update_rand();
    EXPECT_EQ(randomseeds[1], randomseeds[11]);
    // The same seed gives the same draws.
    init_rand(12345);
    EXPECT_EQ(rand_boj(1000), a);
}

TEST(RandomStreams, EveryDrawOperationUsesItsStream) {
    // The position plus one is the stream number, so the order matters: rand_sail is the 14th
    // entry and uses stream 14. Stream 20 has no operation of its own and keeps its place with a
    // null pointer.
    int32_t (*ops[])(int32_t) = {
        rand_trava,    rand_edit, rand_terraform,   rand_mcanim,    rand_wind,   rand_cinnosti,
        rand_hlasky,   rand_voda, rand_ptaci,       rand_muchy,     rand_boj,    rand_mise,
        rand_xichty,   rand_sail, rand_create,      rand_apeman,    rand_dranim, rand_sound,
        rand_onlydraw, nullptr,   rand_xichty_saty, rand_multiTeams};
    for (int32_t s = 1; s <= kRandStreams; ++s) {
        if (!ops[s - 1]) continue;
        init_rand(99);
        const int32_t before = randomseeds[s];
        ops[s - 1](50);
        EXPECT_NE(randomseeds[s], before) << s;
        EXPECT_EQ(RandSeed, randomseeds[s]) << s;
    }
    init_rand(99);
    const int32_t s20 = randomseeds[20];
    // Stream 1 stands in for 20, so the other streams are all drawn from, and 20 must come through
    // unchanged.
    for (int32_t s = 1; s <= kRandStreams; ++s)
        rand_stream(s == 20 ? 1 : s, 5);
    EXPECT_EQ(randomseeds[20], s20);
    set_randseed(20, 5);
    EXPECT_EQ(randomseeds[20], 5);
    set_randseed(23, 5); // ignored
    // This loads RandSeed from stream 1 again, whichever stream was drawn last.
    new_rand();
    EXPECT_EQ(RandSeed, randomseeds[1]);
}

TEST(RandomStreams, StreamIdsNameTheNumberedStates) {
    init_rand(4321);
    EXPECT_EQ(randomseed(TRandStream::cinnosti), randomseeds[6]);
    EXPECT_EQ(randomseed(TRandStream::multiTeams), randomseeds[22]);
    const int32_t byName = rand_stream(TRandStream::cinnosti, 1000);
    // Seeding again before each draw brings back the same state, so the three ways to reach stream
    // 6 can be compared by their result.
    init_rand(4321);
    EXPECT_EQ(rand_cinnosti(1000), byName);
    init_rand(4321);
    EXPECT_EQ(rand_stream(6, 1000), byName);
    set_randseed(TRandStream::xichty, 77);
    EXPECT_EQ(randomseeds[13], 77);
}

TEST(RandomStreams, TheAsynchronousStreamsAreTheShownAndPlayedOnes) {
    // Ground triangles, wind, remarks, water, birds, flies, portraits, drawing animations,
    // sound, drawing, the unused stream and face clothing; none outside 1..22.
    const std::vector<int32_t> async = {2, 5, 7, 8, 9, 10, 13, 17, 18, 19, 20, 21};
    // The loop goes beyond both ends of the range, so the numbers -1, 0 and 23 must answer false
    // as well.
    for (int32_t n = -1; n <= kRandStreams + 1; ++n)
        EXPECT_EQ(randtypes_async(n), std::find(async.begin(), async.end(), n) != async.end())
            << "stream " << n;
}

TEST(RandomStreams, ClockSeedIsMillisecondsOfTheDay) {
    Randomize();
    EXPECT_GE(RandSeed, 0);
    // A day has 24 * 60 * 60 * 1000 = 86400000 milliseconds, so that value itself is never
    // reached.
    EXPECT_LT(RandSeed, 86400000);
}

} // namespace
} // namespace kelm
