// Vehicle smoke: a density starts an emitter whose puffs rise from the vehicle, show their
// pictures 4 ticks each, drift with the wind and leave; the ring's bounds hold the emitter back.
#include "core/text/errors.h"
#include "map/vehicle_smoke.h"
#include "map/wind.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_smoke.h"
#include "session/game_clock.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

struct VehicleSmoke : ::testing::Test {
    TQVVehicle v;
    int32_t now = 0;

    void SetUp() override {
        init_rand(99);
        sila_vetru = 0;
        v.draw_x = 500;
        v.draw_y = 300;
    }
    void TearDown() override {
        tick = 0;
        sila_vetru = 0;
    }
    // Runs the smoke for n game ticks, counting on from the last.
    void run(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            tick = ++now;
            kour_vozidla(v);
        }
    }
    int32_t entries() const { return (v.kour->endi + cmax_kour - v.kour->begi) % cmax_kour; }
    int32_t puffs() const {
        int32_t n = 0;
        for (int32_t i = v.kour->begi; i != v.kour->endi; i = (i + 1) % cmax_kour)
            n += v.kour->prvky[size_t(i)].anim > 0;
        return n;
    }
};

TEST_F(VehicleSmoke, ANewVehicleMakesNoSmokeUntilItsDensityRisesThenPuffsWithinFourTicks) {
    init_kour_vozidla(v, 0, 12);
    ASSERT_TRUE(v.kour);
    EXPECT_EQ(entries(), 0);
    run(200);
    EXPECT_EQ(entries(), 0);
    change_kour_vozidla(v, 2);
    EXPECT_EQ(entries(), 1) << "an emitter";
    run(4);
    EXPECT_EQ(puffs(), 1);
    const tkourprvek& p = v.kour->prvky[0];
    EXPECT_EQ(p.anim, 1);
    EXPECT_GE(p.typ, 2);
    EXPECT_LE(p.typ, 3);
    EXPECT_LE(std::abs(p.xr - 500 * 100), 119) << "within 1.2 pixels of the vehicle";
    EXPECT_LE(std::abs(p.yr - 296 * 100), 24) << "4 pixels above it";
    EXPECT_LE(std::abs(p.vxr), 29);
    EXPECT_LE(std::abs(p.vyr), 29);
}

TEST_F(VehicleSmoke, APuffRisesAndDriftsWithTheWindShowsEachPictureFourTicksAndLeaves) {
    init_kour_vozidla(v, 0, 5);
    change_kour_vozidla(v, 1); // waits of exactly 3 steps of 4 ticks
    run(4);
    ASSERT_EQ(puffs(), 1);
    const tkourprvek start = v.kour->prvky[0];
    sila_vetru = 10;
    run(3); // ticks 5..7: moves only
    const tkourprvek& p = v.kour->prvky[0];
    EXPECT_EQ(p.xr, start.xr + 3 * (start.vxr + 20));
    EXPECT_EQ(p.yr, start.yr + 3 * (start.vyr - 70));
    EXPECT_EQ(p.anim, 1);
    run(1); // tick 8: the next picture, and a move
    EXPECT_EQ(p.anim, 2);
    EXPECT_EQ(p.yr, start.yr + 4 * (start.vyr - 70));
    run(12); // ticks 9..20: pictures 3, 4 and 5
    EXPECT_EQ(p.anim, 5);
    const int32_t begi = v.kour->begi;
    run(4); // tick 24: past the last picture, the puff leaves the ring
    EXPECT_EQ(v.kour->begi, (begi + 1) % cmax_kour);
}

TEST_F(VehicleSmoke, PuffsAreBornTheirWaitAndOneStepApart) {
    init_kour_vozidla(v, 0, 40);
    change_kour_vozidla(v, 1); // rand1 = rand2 = 3
    std::vector<int32_t> births;
    int32_t seen = 0;
    for (int32_t t = 0; t < 80; ++t) {
        run(1);
        if (puffs() > seen) births.push_back(now);
        seen = puffs();
    }
    ASSERT_GE(births.size(), 4u);
    for (size_t i = 1; i < births.size(); ++i)
        EXPECT_EQ(births[i] - births[i - 1], (3 + 1) * 4);
}

TEST_F(VehicleSmoke, DensityZeroKeepsTheEmitterWaitingWhileThePuffsRunOut) {
    init_kour_vozidla(v, 0, 6);
    change_kour_vozidla(v, 4);
    run(100);
    ASSERT_GT(puffs(), 0);
    change_kour_vozidla(v, 0);
    run(6 * 4 + 4);
    EXPECT_EQ(puffs(), 0);
    EXPECT_EQ(entries(), 1) << "the emitter stays";
    run(400);
    EXPECT_EQ(entries(), 1);
    change_kour_vozidla(v, 4);
    run(4);
    EXPECT_EQ(puffs(), 1) << "the waiting emitter starts again";
}

TEST_F(VehicleSmoke, AFullRingHoldsTheEmitterBackUntilTheOldestPuffEnds) {
    init_kour_vozidla(v, 0, 255);
    change_kour_vozidla(v, 1);
    run(16 * 15); // long enough for thirteen puffs at 16 ticks apart
    ASSERT_EQ(entries(), cmax_kour - 1) << "thirteen puffs and the emitter fill the ring";
    ASSERT_EQ(puffs(), cmax_kour - 2);
    const tkour& k = *v.kour;
    const int32_t emitter = (k.endi + cmax_kour - 1) % cmax_kour;
    run(64);
    EXPECT_EQ(puffs(), cmax_kour - 2);
    EXPECT_LE(k.prvky[size_t(emitter)].anim, 0) << "the emitter waits";
    // The oldest puff ends on the next step, and the emitter's puff takes its place at once.
    while (now % 4 != 3)
        run(1);
    v.kour->maxst = uint8_t(k.prvky[k.begi].anim);
    const int32_t begi = k.begi;
    run(1);
    EXPECT_EQ(k.begi, (begi + 1) % cmax_kour);
    EXPECT_EQ(k.prvky[size_t(emitter)].anim, 1) << "the emitter made a puff";
    EXPECT_EQ(entries(), cmax_kour - 1);
}

TEST_F(VehicleSmoke, TheDamageSetsTheDensityAndOtherUnitsAreLeftAlone) {
    vehicle_smoke_tick(v, 4); // no record: nothing
    EXPECT_FALSE(v.kour);
    init_kour_vozidla(v, 0, 12);
    vehicle_smoke_tick(v, -1); // keeps density 0
    EXPECT_EQ(entries(), 0);
    vehicle_smoke_tick(v, 4);
    EXPECT_EQ(v.kour->rand1, 6);
    EXPECT_EQ(v.kour->rand2, 12);
    TQVHuman h;
    vehicle_smoke_tick(h, 4);
}

TEST_F(VehicleSmoke, ADensityOrPictureCountOutOfItsFieldsIsARangeError) {
    for (auto [hustota, velikost] : {std::pair{-1, 12}, {43, 12}, {2, -1}, {2, 256}})
        EXPECT_THROW(init_kour_vozidla(v, hustota, velikost), ERangeError)
            << hustota << " " << velikost;
    init_kour_vozidla(v, 42, 255);
    EXPECT_EQ(v.kour->rand2, 252);
    run(4 * 200);
    EXPECT_GT(puffs(), 0) << "the longest waits end";
    // A puff's picture counts to 127 at most, so one meant to live 255 pictures ends there.
    run(4 * 400);
    for (int32_t i = v.kour->begi; i != v.kour->endi; i = (i + 1) % cmax_kour)
        EXPECT_LT(v.kour->prvky[size_t(i)].anim, 127);
}

} // namespace
} // namespace kelm
