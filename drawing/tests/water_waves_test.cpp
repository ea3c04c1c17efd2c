// Water waves: the stream block read with its bounds, waves placed only on streams long enough
// for a stretch (never an endless placement), their walk and cross-fades, and the wanted count.
#include "drawing/effects_common.h"
#include "drawing/water_waves.h"
#include "rules/random_streams.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

void Put32(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// A block of streams of the given lengths, every step to the right at speed class 2.
std::vector<uint8_t> Block(const std::vector<int32_t>& lengths, int32_t typ = 1,
                           uint8_t step = 0x22) {
    std::vector<uint8_t> b;
    Put32(b, int32_t(lengths.size()));
    for (int32_t n : lengths) {
        Put32(b, 100);
        Put32(b, 200);
        Put32(b, n);
        Put32(b, typ);
        b.insert(b.end(), size_t(n), step);
    }
    return b;
}

class WaterWaves : public ::testing::Test {
protected:
    void SetUp() override {
        init_rand(77);
        WaterHooks.settings = [this] { return TWaveSettings{wanted_, 0xFFE0D0, 3}; };
        effects_assertions = 0;
    }
    void TearDown() override {
        grwater_closemap();
        grwater_initmap();
        WaterHooks = {};
    }
    int32_t wanted_ = 10;
};

TEST_F(WaterWaves, TheStreamBlockIsReadWithItsBounds) {
    const auto good = Block({50, 3, 0});
    EXPECT_EQ(water_load_proud(good.data(), good.size()), good.size());
    EXPECT_EQ(nproud, 3);
    EXPECT_EQ(proud[1].n, 50);
    EXPECT_EQ(proud[2].x0, 100);
    EXPECT_TRUE(proud[3].data.empty());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto truncated = Block({50});
    truncated.resize(truncated.size() - 1);
    auto too_many = Block({});
    // The stream count, little-endian, says 257: one more than a map may hold.
    too_many[0] = 0x01, too_many[1] = 0x01;
    const Case cases[] = {{"a step block cut short", truncated},
                          {"type 8", Block({50}, 8)},
                          {"direction 9", Block({50}, 1, 0x29)},
                          {"257 streams", too_many}};
    for (const Case& c : cases) {
        effects_assertions = 0;
        water_load_proud(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(nproud, 0) << c.what;
        EXPECT_EQ(effects_assertions, 1) << c.what;
    }
}

TEST_F(WaterWaves, OnlyStreamsOf42StepsCarryWaves) {
    // Every stream shorter than a stretch needs: no waves, and the tick returns.
    const auto shorts = Block({41, 10, 2});
    water_load_proud(shorts.data(), shorts.size());
    for (int32_t t = 0; t < 5; ++t)
        water_do_animation();
    EXPECT_EQ(ntekoucichvlnek, 0);
    // One long stream among short ones: every wave lies on it, on a stretch of over 40 steps.
    const auto mixed = Block({10, 120, 5});
    water_load_proud(mixed.data(), mixed.size());
    water_do_animation();
    ASSERT_EQ(ntekoucichvlnek, 10);
    for (int32_t j = 1; j <= 10; ++j) {
        const ttekoucivlnka& w = tekoucivlnky[size_t(j)];
        EXPECT_EQ(w.proudnice, 2);
        EXPECT_GT(w.kam - w.odkud, 40);
        EXPECT_GE(w.nfadefazi, 20);
        EXPECT_LE(w.nfadefazi, 40);
        EXPECT_GE(w.snimek2, 1);
        EXPECT_LE(w.snimek2, 6);
        EXPECT_EQ(w.snimek1, 0); // a new wave fades in from nothing
    }
}

TEST_F(WaterWaves, WavesWalkTheirStretchAndTheCountFollowsTheMap) {
    const auto one = Block({200});
    water_load_proud(one.data(), one.size());
    wanted_ = 3;
    water_do_animation();
    ASSERT_EQ(ntekoucichvlnek, 3);
    // Speed class 2: 44 progress a tick, a step whenever more than 64 has gathered.
    ttekoucivlnka& w = tekoucivlnky[1];
    const int32_t x = w.x, pos = w.pozice, rest = w.zbytek;
    zpracuj_tekoucivlnku(1);
    const int32_t steps = (rest + 44 > 64) ? 1 : 0;
    EXPECT_EQ(w.pozice, pos + steps);
    EXPECT_EQ(w.x, x + steps);
    EXPECT_EQ(w.y, 200);
    // Two frames that follow each other differ, and the last fade ends at the stretch's end.
    for (int32_t t = 0; t < 400; ++t) {
        const int32_t before = w.snimek2, kam = w.kam, odkud = w.odkud;
        zpracuj_tekoucivlnku(1);
        if (w.odkud == odkud && w.kam == kam && w.snimek1 == before && w.snimek2 != 0) {
            EXPECT_NE(w.snimek2, w.snimek1);
        }
    }
    wanted_ = 1;
    water_do_animation();
    EXPECT_EQ(ntekoucichvlnek, 1);
}

} // namespace
} // namespace kelm
