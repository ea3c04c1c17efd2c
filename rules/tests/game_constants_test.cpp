// The GAME section: case-blind keywords, every default, the last value wins.
#include "rules/game_constants.h"
#include "rules/tests/rules_fixture.h"

namespace kelm {
namespace {

using test::RulesTest;

TEST_F(RulesTest, GameConstantsDefaultsAndOverrides) {
    // Every default holds without a GAME section.
    read_gameinit();
    EXPECT_EQ(InvisibleDelay, 50);
    EXPECT_EQ(HackDelay, 175);
    EXPECT_EQ(KelmiteExplosion_Damage, (std::array<int32_t, 4>{0, 2000, 20000, 17000}));
    EXPECT_EQ(mission_exp_limits[1], 1250);
    EXPECT_EQ(mission_exp_limits[20], 5500);
    EXPECT_EQ(mission_exp_skip[15], 20000);
    EXPECT_EQ(breast_range_bonus, (std::array<int32_t, 2>{2, 4}));
    EXPECT_EQ(turret_range_bonus, (std::array<int32_t, 2>{1, 3}));
    EXPECT_EQ(limit_SpecProfessions, (std::array<int32_t, 4>{2, 3, 4, 5}));
    EXPECT_EQ(RecycleRatio, 0.5);
    EXPECT_EQ(Koeficient_zraneni_ridice_sniperem, 4);
    EXPECT_EQ(MaxAttackRange, 37);
    EXPECT_EQ(SpaceShifitng_Strange[5], 2);

    Read("GAME HackDelay 9 MINE_DAMAGE 1 2 3 recycleratio 0,75 breast_range_bonus 3 5\n"
         "limit_computervehicles 1 2 3 4 hackdelay 10 END_OF_GAME",
         "game");
    EXPECT_EQ(HackDelay, 10) << "the last one wins";
    EXPECT_EQ(Mine_Damage, (std::array<int32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(RecycleRatio, 0.75);
    EXPECT_EQ(breast_range_bonus[false], 3);
    EXPECT_EQ(breast_range_bonus[true], 5);
    EXPECT_EQ(limit_ComputerVehicles[3], 4);
    EXPECT_EQ(InvisibleDelay, 50) << "keywords not given keep their defaults";

    // A new load starts from the defaults again.
    files_.clear();
    read_gameinit();
    EXPECT_EQ(HackDelay, 175);
    EXPECT_EQ(RecycleRatio, 0.5);

    EXPECT_EQ(ErrorOf("GAME MaxSpeed 3", "game"),
              "Unexpected identifier maxspeed in GAME (at line 2)");
    // A real that is no finite number is an error naming the file and the line.
    for (const std::string word : {"nan", "inf", "-infinity", "NAN"}) {
        const std::string error = ErrorOf("GAME\nrecycleratio " + word + " END_OF_GAME", "game");
        EXPECT_EQ(error.rfind("Value " + word + " is not a finite number in ", 0), 0u) << error;
        EXPECT_NE(error.find("game"), std::string::npos) << error;
        EXPECT_TRUE(error.ends_with(" (at line 3)")) << error;
    }
}

} // namespace
} // namespace kelm
