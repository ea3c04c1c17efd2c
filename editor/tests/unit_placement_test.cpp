// The unit panel's numbers without a display: experience of levels and levels of experience, the
// build stage's phase count, the pages' unit kinds and the names of the vehicle pictures.
#include "editor/unit_placement.h"
#include "editor/vehicle_images.h"
#include "rules/random_streams.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// The level table: levels 0..10 above the base level, in interface units.
constexpr int32_t levels[] = {0,     1000,  3000,  7000,   11000, 20000,
                              35000, 55000, 90000, 150000, 240000};

TEST(UnitPanelExperience, LevelsOfExperienceCountTheStepsReachedBelowLevelTen) {
    struct Case {
        int32_t base, experience, level;
    };
    const Case cases[] = {
        {3, 2999, 1},   {3, 3000, 2},    {3, 4000, 2},  {3, 6999, 2},    {3, 7000, 3},
        {0, 0, 0},      {0, 999, 0},     {0, 1000, 1},  {0, 240000, 10}, {0, 239999, 9},
        {9, 240000, 1}, {10, 240000, 0}, {5, 55000, 5}, {3, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(experience_level(c.base, c.experience), c.level)
            << "base " << c.base << ", experience " << c.experience;
}

TEST(UnitPanelExperience, ExperienceOfLevelsStartsAtTheLevelWithARandomPartOfTheNextStep) {
    set_randseed(15, 12345);
    for (int32_t g = 0; g <= 6; ++g) {
        // The random part stays below 0.9 of the step to the next level, so the level holds.
        const int32_t step = levels[g + 1] - levels[g];
        const int32_t limit = (9 * step + 5) / 10;
        int32_t highest = 0;
        for (int i = 0; i < 400; ++i) {
            const int32_t e = level_experience(3, g);
            ASSERT_GE(e, levels[g]) << g;
            ASSERT_LT(e, levels[g] + limit) << g;
            highest = std::max(highest, e - levels[g]);
            EXPECT_EQ(experience_level(3, e), g);
        }
        EXPECT_GT(highest, limit * 3 / 4) << "the draws reach into the step, level " << g;
    }
    // Beyond level 10: the experience of level 10, without a random part; below 0: level 0.
    EXPECT_EQ(level_experience(3, 8), levels[7]);
    EXPECT_EQ(level_experience(3, 7), levels[7]);
    EXPECT_EQ(level_experience(10, 0), levels[0]);
    EXPECT_EQ(level_experience(0, 12), levels[10]);
    EXPECT_LT(level_experience(3, -2), 900);
    // Base 3 and a gain of 2 is level 5 either way round.
    EXPECT_EQ(3 + experience_level(3, level_experience(3, 2)), 5);
}

TEST(UnitPanelBuildStage, PhasesAreTheBuildTimeTimes2000DivTheUpgradeValue) {
    struct Case {
        int32_t time, upgrade, phases;
    };
    const Case cases[] = {
        {70, 100, 1400}, {120, 150, 1600}, {7, 3, 4666}, {1, 2001, 0}, {70, 0, 1400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build_stage_phases(c.time, c.upgrade), c.phases) << c.time << " " << c.upgrade;
}

TEST(UnitPanelPages, EachPageMakesItsUnitKind) {
    EXPECT_EQ(panel_unit_kind(TUnitPage::human), 1);
    EXPECT_EQ(panel_unit_kind(TUnitPage::vehicle), 2);
    EXPECT_EQ(panel_unit_kind(TUnitPage::building), 3);
    EXPECT_EQ(panel_unit_kind(TUnitPage::sources), 4);
    EXPECT_EQ(panel_unit_kind(TUnitPage(7)), 255);
}

TEST(VehicleImageNames, BitmapsNameTheNationLetterAndTwoDigitNumbers) {
    struct Case {
        int32_t nation, chassis, engine, control, weapon;
        const char* name;
    };
    const Case cases[] = {
        {2, 3, 1, 2, 11, "vehimg-a-03-01-02-11.bmp"},
        {1, 100, 3, 5, 200, "vehimg-u-100-03-05-200.bmp"},
        {3, 12, 2, 1, 9, "vehimg-r-12-02-01-09.bmp"},
        {0, 7, 1, 1, 2, "vehimg-07-01-01-02.bmp"}, // no letter and no dash for another nation
    };
    for (const Case& c : cases)
        EXPECT_EQ(vehicle_bmp_name(c.nation, c.chassis, c.engine, c.control, c.weapon), c.name);
}

TEST(VehicleImageNames, PortraitsNameEveryNationAndTheTestSuffix) {
    EXPECT_EQ(vehicle_face_name(0, 5, 1, 1, 3, ""), "vehimg-n-05-01-01-03.png");
    EXPECT_EQ(vehicle_face_name(1, 31, 3, 4, 61, ""), "vehimg-u-31-03-04-61.png");
    EXPECT_EQ(vehicle_face_name(3, 2, 1, 3, 14, "_2"), "vehimg-r-02-01-03-14_2.png");
    struct Case {
        bool wheels, chassis, weapon, control, engine;
        const char* suffix;
    };
    const Case cases[] = {
        {false, true, false, false, false, "_2"}, {true, true, true, true, true, "_31"},
        {true, false, false, false, false, "_1"}, {false, false, true, false, true, "_20"},
        {false, false, false, true, false, "_8"}, {false, false, false, false, false, "_0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vehicle_test_suffix(c.wheels, c.chassis, c.weapon, c.control, c.engine),
                  c.suffix);
}

} // namespace
} // namespace kelm
