// ENVIROMENTS, MICROLOGIC, TECHNOLOGIES, TECHGROUP, UPGRADES and SHAPES.
#include "rules/env_rules.h"
#include "rules/tech_rules.h"
#include "rules/tests/rules_fixture.h"

#include <gmock/gmock.h>

namespace kelm {
namespace {

using test::RulesTest;
using testing::HasSubstr;

// Checks keyword parsing of one type definition, then what a second load and free_gameinit leave
// behind. The order matters: the later steps look at type 2 again, so the first load must have
// filled it.
TEST_F(RulesTest, EnviromentTypesPicturesAndSets) {
    Read("ENVIROMENTS ENVIROMENT_LABEL E ENVIROMENT_SYMBOL env ENVIROMENT_SET 3 Pines\n"
         "ENVIROMENT_TYPE 2 NAME Pine IDENT pine SET -3 ZBUFFER OBSTACLE DESTROY NOCAMERA\n"
         "  TYPE Single_tree COUNT 5 ANIM_COUNT 2 ANIM_SPEED 4 SHAPE 1 0 0 PIC 5 SHAPE 2 0 0 1 1\n"
         "  XY_OFF -3 7 FIRMNESS_RANGE 1 2 BRANCH_FIRMNESS_RANGE 3 4\n"
         "ENVIROMENT_TYPE 7 NAME Rock\n"
         "END_OF_ENVIROMENTS",
         "environments");
    // The result is the highest type number, not how many were read: only types 2 and 7 are given,
    // yet 7 is expected. Loops over the table therefore have to check defined.
    EXPECT_EQ(nenviroments, 7);
    EXPECT_EQ(defenviroments.envsets[3], "Pines");
    const tdefenviroment& e = defenviroments.enviroments[2];
    EXPECT_TRUE(e.defined);
    // The sign of SET survives parsing, although the set's name above is stored under the positive
    // number 3.
    EXPECT_EQ(e.envset, -3);
    EXPECT_EQ(e.envtype, env_single_tree);
    EXPECT_TRUE(e.obstacle && e.destroy && !e.camera);
    EXPECT_EQ(e.shapes[1].count, 1) << "SHAPE before any PIC fills picture 1";
    EXPECT_EQ(e.shapes[5].count, 2);
    // Offsets belong to the picture chosen by the last PIC. XY_OFF -3 7 comes after PIC 5, so
    // picture 5 gets x = -3 and picture 1 stays at 0.
    EXPECT_EQ(e.off_xy[5].x, -3);
    EXPECT_EQ(e.off_xy[1].x, 0);
    // Range pairs are stored from index 1, so the 4 of "3 4" sits in entry 2.
    EXPECT_EQ(e.branch_firmness[2], 4);
    EXPECT_EQ(defenviroments.enviroments[7].name, "Rock");
    // Type 7 gives no ANIM_SPEED. The 4 set for type 2 must not carry over into the next type.
    EXPECT_EQ(defenviroments.enviroments[7].anim_speed, 0);

    // A second load replaces the first instead of merging with it: type 2 and the name of set 3
    // both have to go.
    Read("ENVIROMENTS ENVIROMENT_TYPE 7 END_OF_ENVIROMENTS", "environments");
    EXPECT_FALSE(defenviroments.enviroments[2].defined) << "not defined in this section";
    EXPECT_EQ(defenviroments.envsets[3], "");
    free_gameinit();
    // The count and the point list are separate fields, so both are checked. A count left at 2
    // over an emptied list would lead readers past its end.
    EXPECT_EQ(defenviroments.enviroments[2].shapes[5].count, 0);
    EXPECT_TRUE(defenviroments.enviroments[2].shapes[5].points.empty());
}

TEST_F(RulesTest, EnviromentErrors) {
    // Type numbers index a table, so 101 has to be refused before anything is stored under it.
    EXPECT_THAT(ErrorOf("ENVIROMENTS ENVIROMENT_TYPE 101 ", "environments"),
                HasSubstr("Maxenviroments!"));
    EXPECT_EQ(ErrorOf("ENVIROMENTS ENVIROMENT_SET 0 x", "environments"),
              "EnvSet out of range 0 in ENVIROMENTS (at line 2)");
    EXPECT_EQ(ErrorOf("ENVIROMENTS PIC 401 ", "environments"),
              "Value 401 out of range 1..400 in data\\gameinit\\environments.txt (at line 2)");
    // This message carries neither file nor line, unlike its neighbours, so the whole text can be
    // compared as it is.
    EXPECT_EQ(ErrorOf("ENVIROMENTS TYPE Tree", "environments"), "unknow enviroment type Tree");
}

// Keywords are looked up within their subsection. DELAY is valid inside HOMESICKNESS but refused
// inside SEARCHING, and BASE is valid inside NERVOUSNESS but refused directly under MICROLOGIC.
TEST_F(RulesTest, Micrologic) {
    Read("MICROLOGIC NERVOUSNESS BASE 1 KOEF_WAITING 5 END_OF_NERVOUSNESS\n"
         "HOMESICKNESS DELAY 7 END_OF_HOMESICKNESS JOBS_REGISTRING DESTROYING_DECR_INTERVAL 31 "
         "END_OF_JOBS_REGISTRING END_OF_MICROLOGIC",
         "micrologic");
    EXPECT_EQ(defml.nerv_base, 1);
    EXPECT_EQ(defml.nerv_koef_waiting, 5);
    EXPECT_EQ(defml.hs_delay, 7);
    EXPECT_EQ(defml.jobs_destroying_decr_int, 31);
    EXPECT_EQ(ErrorOf("MICROLOGIC SEARCHING DELAY 1", "micrologic"),
              "Unexpected identifier DELAY in MICROLOGIC SEARCHING (at line 2)");
    EXPECT_EQ(ErrorOf("MICROLOGIC BASE 1", "micrologic"),
              "Unexpected identifier BASE in MICROLOGIC (at line 2)");
}

TEST_F(RulesTest, TechnologiesAndGroups) {
    Read("TECHNOLOGIES TECHNOLOGY 10 NAME Laser HINT 900 LAB 3 NATIONS 1 0 2 REQUIRES 2 6 7 "
         "TIME -5 TECHNOLOGY 6 NAME Radar REQUIRES 1 3 TECHNOLOGY 7 REQUIRES 0 "
         "END_OF_TECHNOLOGIES\n"
         "TECHGROUP GROUP 4 TECH 10 TECH 6 END_OF_TECHGROUPS",
         "technologies");
    // As with the enviroments, this is the highest number used; only technologies 10, 6 and 7 are
    // given.
    EXPECT_EQ(ntechs, 10);
    EXPECT_EQ(deftechs[10].sort, 1) << "the first TECHNOLOGY, whatever its number";
    EXPECT_EQ(deftechs[6].sort, 2);
    EXPECT_EQ(deftechs[10].LangID, 900);
    // NATIONS lists one value per nation, starting at nation 1, and any value other than 0
    // switches it on: "1 0 2" gives on, off, on.
    EXPECT_TRUE(deftechs[10].nations[1] && !deftechs[10].nations[2] && deftechs[10].nations[3]);
    // The first number after REQUIRES is a count. "2 6 7" means two requirements, 6 and 7, while
    // "1 3" fills req1 and leaves req2 at 0.
    EXPECT_EQ(deftechs[10].req2, 7);
    EXPECT_EQ(deftechs[6].req1, 3);
    EXPECT_EQ(deftechs[6].req2, 0);
    EXPECT_EQ(deftechs[10].time, -5);
    EXPECT_EQ(ntechgroups, 4);
    EXPECT_EQ(deftechgroups[4].Count, 2);
    // Techs is filled from index 1 in file order: TECH 10 goes to entry 1 and TECH 6 to entry 2.
    EXPECT_EQ(deftechgroups[4].Techs[2], 6);

    // There is room for req1 and req2 only, so a count of 3 is an error and not a list cut short.
    EXPECT_EQ(ErrorOf("TECHNOLOGIES TECHNOLOGY 12 REQUIRES 3 1 2 3", "technologies"),
              "TECHNOLOGY 12 requires too much (at line 2)");
    EXPECT_EQ(ErrorOf("TECHNOLOGIES NAME x", "technologies"),
              "NAME before the first TECHNOLOGY in TECHNOLOGIES (at line 2)");
    EXPECT_EQ(ErrorOf("TECHGROUP TECH 1", "technologies"),
              "TECH before the first GROUP in TECHGROUPS (at line 2)");
    std::string many = "TECHGROUP GROUP 1";
    // Adds 21 entries, one over the limit. They all name technology 1, which shows that repeated
    // entries count separately towards the 20.
    for (int i = 0; i < 21; ++i)
        many += " TECH 1";
    many += " ";
    EXPECT_EQ(
        ErrorOf(many, "technologies"),
        "More than 20 technologies in GROUP 1 in data\\gameinit\\technologies.txt (at line 2)");
    EXPECT_EQ(ErrorOf("TECHGROUP BOGUS ", "technologies"),
              "Unexpected identifier BOGUS in TECHGROUPS (at line 2)");
}

TEST_F(RulesTest, UpgradesAndShapes) {
    Read("UPGRADES UPGRADE 7 LEVEL 1 10 LEVEL 3 30 TECH 1 2 3 UHP LOS\n"
         "UPGRADE 5 LEVEL 0 5 LEVEL 4 99 UPGRADE 7 UBP END_OF_UPGRADES\n"
         "SHAPES HEXES 1 0 1 SHAPE_TYPE 6 HEXES 2 1 1 2 2 END_OF_SHAPES",
         "upgrades");
    EXPECT_EQ(nupgrades, 7);
    // A LEVEL value also fills the levels above it. LEVEL 1 10 gives 0, 10, 10, 10 and LEVEL 3 30
    // then changes only the last, so the result depends on the order in the file.
    EXPECT_EQ(defupgrades[7].values, (std::array<int32_t, 4>{0, 10, 10, 30}));
    EXPECT_EQ(defupgrades[7].tech[3], 3);
    // UPGRADE 7 is opened twice. The second block adds ubp and must keep the uhp and los set by
    // the first.
    EXPECT_TRUE(defupgrades[7].uhp && defupgrades[7].los && defupgrades[7].ubp);
    // LEVEL 0 5 fills all four entries. LEVEL 4 lies beyond the table, so its 99 is dropped
    // without an error.
    EXPECT_EQ(defupgrades[5].values, (std::array<int32_t, 4>{5, 5, 5, 5}));
    // HEXES before any SHAPE_TYPE fills shape 1, in the way SHAPE before any PIC fills picture 1.
    EXPECT_EQ(defshapes[1].count, 1);
    EXPECT_EQ(defshapes[shape_okoli19_1].points[1].y, 2);

    EXPECT_THAT(ErrorOf("UPGRADES UPGRADE 51 ", "upgrades"), HasSubstr("Maxupgrades!"));
    EXPECT_EQ(ErrorOf("UPGRADES LEVEL 1 1", "upgrades"),
              "LEVEL before the first UPGRADE in UPGRADES (at line 2)");
    EXPECT_EQ(ErrorOf("SHAPES SHAPE_TYPE 11 ", "upgrades"), "in SHAPES_TYPE (at line 2)");
}

// The upgrades the game divides by are refused at 0 or below, with the file and the line.
TEST_F(RulesTest, DivisorUpgradesMustBePositive) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"UPGRADES UPGRADE 3\nLEVEL 0 0 END_OF_UPGRADES",
                  "Value 0 out of range 1..2147483647 in data\\gameinit\\upgrades.txt (at line 3)"},
             Case{
                 "UPGRADES UPGRADE 22 LEVEL 0 100\nLEVEL 2 -5 END_OF_UPGRADES",
                 "Value -5 out of range 1..2147483647 in data\\gameinit\\upgrades.txt (at line 3)"},
             Case{"UPGRADES UPGRADE 8\nLEVEL 0 0 END_OF_UPGRADES",
                  "Value 0 out of range 1..2147483647 in data\\gameinit\\upgrades.txt (at line 3)"},
             Case{"UPGRADES UPGRADE 37\nLEVEL 1 0 END_OF_UPGRADES",
                  "Value 0 out of range 1..2147483647 in data\\gameinit\\upgrades.txt (at line 3)"},
             Case{"UPGRADES UPGRADE 36\nLEVEL 0 101 END_OF_UPGRADES",
                  "Value 101 out of range 1..100 in data\\gameinit\\upgrades.txt (at line 3)"},
             Case{"UPGRADES UPGRADE 36\nLEVEL 0 0 END_OF_UPGRADES",
                  "Value 0 out of range 1..100 in data\\gameinit\\upgrades.txt (at line 3)"},
             Case{"UPGRADES\nUPGRADE 1 LEVEL 1 100 END_OF_UPGRADES",
                  "UPGRADE 1 has no value above 0 for LEVEL 0 in data\\gameinit\\upgrades.txt (at "
                  "line 3)"},
         })
        EXPECT_EQ(ErrorOf(c.text, "upgrades"), c.error) << c.text;
    // Other upgrades may be 0, and a divisor above 0 at every level loads.
    // LEVEL 4 changes nothing, whatever its value.
    Read("UPGRADES UPGRADE 2 LEVEL 0 0 UPGRADE 3 LEVEL 0 100 LEVEL 1 50 LEVEL 4 0 END_OF_UPGRADES",
         "upgrades");
    // LEVEL 0 100 fills every level and LEVEL 1 50 overwrites levels 1 to 3. The 0 given for LEVEL
    // 4 is neither stored nor held against the rule for divisors.
    EXPECT_EQ(defupgrades[3].values, (std::array<int32_t, 4>{100, 50, 50, 50}));
    EXPECT_TRUE(defupgrades[3].defined);
}

} // namespace
} // namespace kelm
