// The wind: its strength drifts segment by segment within 0..99, reaching each segment's target at
// the segment's end; a saved game's damaged step counts cannot stop or break it.
#include "map/wind.h"
#include "rules/random_streams.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace kelm {
namespace {

struct Wind : ::testing::Test {
    void SetUp() override {
        init_rand(4321);
        reset_wind();
    }
    void TearDown() override { reset_wind(); }
};

TEST_F(Wind, TheStrengthDriftsWithinItsRangeAndReachesEachTargetAtTheSegmentsEnd) {
    const twind& wind = current_wind();
    int32_t segments = 0, reached = 0;
    for (int32_t i = 0; i < 20000; ++i) {
        const int32_t x2 = wind.x2;
        do_wind();
        ASSERT_GE(wind.y, 0);
        ASSERT_LE(wind.y, 99);
        ASSERT_TRUE(std::isfinite(wind.rozptyl));
        ASSERT_GE(wind.rozptyl, 0);
        ASSERT_EQ(sila_vetru, static_cast<int32_t>(wind.y));
        ASSERT_EQ(wind.y, std::nearbyint(wind.y)) << "a whole number";
        if (wind.x2 != x2) ++segments;
        if (wind.x == wind.x2) {
            ++reached;
            EXPECT_EQ(wind.y, std::nearbyint(wind.y2));
        }
    }
    EXPECT_GT(segments, 100);
    EXPECT_GE(reached, segments - 1) << "every segment runs to its end (the last one may not yet)";
    // The same seed gives the same wind.
    const twind first = wind;
    init_rand(4321);
    reset_wind();
    for (int32_t i = 0; i < 20000; ++i)
        do_wind();
    EXPECT_EQ(wind.x2, first.x2);
    EXPECT_EQ(wind.y, first.y);
    EXPECT_EQ(wind.rozptyl, first.rozptyl);
}

TEST_F(Wind, ASavedGamesDamagedWindIsHeldToItsRanges) {
    const twind& wind = current_wind();
    set_wind_time(5, INT32_MAX, -3);
    set_wind(1e300, NAN, -7, INFINITY);
    for (int32_t i = 0; i < 1000; ++i) {
        do_wind();
        ASSERT_GE(wind.y, 0);
        ASSERT_LE(wind.y, 99);
        ASSERT_TRUE(std::isfinite(wind.rozptyl));
        ASSERT_LE(wind.x1, wind.x2);
    }
}

} // namespace
} // namespace kelm
