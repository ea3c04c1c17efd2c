// BUILDINGS and BUILDINGS_EFECTS: the growable table, defaults, the upgrade chain, effects.
#include "rules/building_rules.h"
#include "rules/tests/rules_fixture.h"

namespace kelm {
namespace {

using test::RulesTest;

TEST_F(RulesTest, BuildingTableGrowsToTheHighestTypeNumber) {
    // Static because the hook lambda captures nothing; cleared because it keeps its contents
    // between runs.
    static std::vector<std::pair<int32_t, bool>> calls;
    calls.clear();
    UpdatePictureArraysHook = [](int32_t size, bool all) { calls.emplace_back(size, all); };
    // Set below 150 so that the second BUILDING has to enlarge the table.
    maxbuildings = 100;
    Read("BUILDINGS BUILDING 3 NAME Three BUILDING 150 NAME Big END_OF_BUILDINGS", "buildings");
    EXPECT_EQ(maxbuildings, 150);
    EXPECT_EQ(defbuildings.buildings.size(), 151u);
    // This is the highest number defined, not the two definitions made.
    EXPECT_EQ(nbuildings, 150);
    EXPECT_EQ(defbuildings.buildings[150].NAME, "Big");
    EXPECT_EQ(defbuildings.buildings[3].NAME, "Three");
    ASSERT_GE(calls.size(), 2u);
    // The hook gets the number of entries, index 0 included: 150 + 1 = 151.
    EXPECT_EQ(calls.back(), (std::pair<int32_t, bool>{151, false}));
    files_.clear();
    // Loading with no files at all clears the rules but does not shrink the table.
    read_gameinit();
    EXPECT_EQ(defbuildings.buildings.size(), 151u) << "the size stays for later loads";
    EXPECT_EQ(defbuildings.buildings[150].NAME, "") << "but nothing of the old game does";
    UpdatePictureArraysHook = nullptr;

    // The range check comes before the table grows, so a refused number costs no memory and leaves
    // the size alone.
    EXPECT_EQ(ErrorOf("BUILDINGS BUILDING 2000000000 ", "buildings"),
              "Value 2000000000 out of range 0..255 in data\\gameinit\\buildings.txt (at line 2)");
    EXPECT_EQ(defbuildings.buildings.size(), 151u) << "a huge number grows nothing";
    // A building unit keeps its type in one byte: type 256 would become type 0.
    EXPECT_EQ(ErrorOf("BUILDINGS BUILDING 256 ", "buildings"),
              "Value 256 out of range 0..255 in data\\gameinit\\buildings.txt (at line 2)");
    Read("BUILDINGS BUILDING 255 NAME Last END_OF_BUILDINGS", "buildings");
    EXPECT_EQ(defbuildings.buildings[255].NAME, "Last");
}

TEST_F(RulesTest, RedefinedBuildingKeepsItsIdentTimeCraterAndObstacle) {
    // IDENT, TIME, FLEK_TYPE and OBSTACLE are no defaults of BUILDING: a redefinition keeps them.
    // A number equal to the table's highest index grows it by nothing but clears that entry.
    maxbuildings = 100;
    // With maxbuildings at 100, type 99 lies below the highest index and type 100 on it, which is
    // the difference the test is about. Both get the same words first, then a second BUILDING that
    // gives only a name.
    Read("BUILDINGS BUILDING 99 IDENT b TIME 6 FLEK_TYPE 2 OBSTACLE 0 NAME first\n"
         "BUILDING 100 IDENT a TIME 5 FLEK_TYPE 1 OBSTACLE 0 NAME first\n"
         "BUILDING 99 NAME y BUILDING 100 NAME x END_OF_BUILDINGS",
         "buildings");
    const auto& b = defbuildings.buildings;
    ASSERT_EQ(b.size(), 101u);
    EXPECT_EQ(nbuildings, 100);
    EXPECT_EQ(b[99].NAME, "y");
    EXPECT_EQ(b[99].ident, "b");
    EXPECT_EQ(b[99].time, 6);
    EXPECT_EQ(b[99].flek_type, 2);
    // OBSTACLE is stored inverted: 0 sets the field and 1 clears it. Type 99 therefore keeps true,
    // while the cleared type 100 falls back to false.
    EXPECT_TRUE(b[99].obstacle);
    EXPECT_EQ(b[100].NAME, "x");
    EXPECT_EQ(b[100].ident, "");
    EXPECT_EQ(b[100].time, 0);
    EXPECT_EQ(b[100].flek_type, 0);
    EXPECT_FALSE(b[100].obstacle);
}

TEST_F(RulesTest, BuildingDefaultsKindsAndUpgrades) {
    // SHAPE and ENTRANCES start with a point count followed by x y pairs: SHAPE 2 0 0 1 0 is (0,0)
    // and (1,0), and ENTRANCES 1 0 1 is the single point (0,1).
    Read("BUILDINGS BUILDING_LABEL B BUILDING_SYMBOL bld\n"
         "BUILDING 1 IDENT lab1 NATION 1 KIND 7 OBSTACLE 0 MATERIAL 5 CANS 7 OIL 2 KELMIUM 3\n"
         "  SHAPE 2 0 0 1 0 ENTRANCES 1 0 1 PHASE 1 2 3 ATTACK 9 SPAWNONDEATH -3 2 TIME 40\n"
         "BUILDING 2 NATION 1 KIND 8\n"
         "BUILDING 3 NATION 2 KIND 8\n"
         "BUILDING 4 KIND 16 UPGRADED_TO 0 UPGRADED_FROM 3 OBSTACLE 1\n"
         "BUILDING 5 KIND 26 ATTACK_QUIRN ATTACKGROUND END_OF_ATTACK\n"
         "END_OF_BUILDINGS",
         "buildings");
    const auto& b = defbuildings.buildings;
    EXPECT_EQ(defbuildings.symbol, "bld");
    // No word in the text sets this link. It is found after reading by matching nation and kind, 7
    // being linked with 8, so both ends are filled together.
    EXPECT_EQ(b[1].upgraded_to, bud_lab2);
    EXPECT_EQ(b[2].upgraded_from, bud_lab1) << "same nation, kind 8";
    EXPECT_EQ(b[3].upgraded_from, -1) << "another nation";
    EXPECT_EQ(b[1].material[1], 7) << "MATERIAL and CANS: the last wins";
    EXPECT_EQ(b[1].material[3], 3);
    EXPECT_TRUE(b[1].obstacle);
    EXPECT_FALSE(b[4].obstacle);
    EXPECT_EQ(b[1].shape.count, 2);
    EXPECT_EQ(b[1].entrances.points[0].y, 1);
    EXPECT_EQ(b[1].spawnondeath, -3);
    EXPECT_EQ(b[1].spawnondeathcount, 2);
    EXPECT_FALSE(b[1].pristavek);
    // Follows from KIND 16; kinds 7 and 26 leave it false.
    EXPECT_TRUE(b[4].pristavek);
    EXPECT_FALSE(b[5].pristavek);
    EXPECT_EQ(b[4].upgraded_to, -1);
    EXPECT_EQ(b[4].upgraded_from, -1) << "0 in either clears both";
    EXPECT_TRUE(b[5].canattack);
    EXPECT_TRUE(b[5].attack.attackGround);
    // Building 5 gives none of the next four values, so these are the defaults that BUILDING sets.
    EXPECT_EQ(b[5].defend, 1);
    EXPECT_EQ(b[5].repair, 100);
    EXPECT_EQ(b[5].sel_oy, -30);
    EXPECT_EQ(b[5].commbuttonpage, -1);
    EXPECT_EQ(b[1].time, 40);

    free_gameinit();
    EXPECT_EQ(nbuildings, 0);
    // Freeing empties the point lists but keeps the table's entries, so indexing through b is
    // still valid here.
    EXPECT_TRUE(b[1].shape.points.empty());
}

TEST_F(RulesTest, BuildingEffectsAndErrors) {
    Read("BUILDINGS_EFECTS N smoke P fire K spark END_OF_BUILDINGS_EFECTS", "buildings_efects");
    // The letter gives the mode, N being 0 and K being 2, and the effects are stored from index 0
    // in file order.
    EXPECT_EQ(defbuildings.efects[0].efmode, 0);
    EXPECT_EQ(defbuildings.efects[1].filename, "fire");
    EXPECT_EQ(defbuildings.efects[2].efmode, 2);
    // These one-letter words are matched by case, so n is not taken for N.
    EXPECT_EQ(ErrorOf("BUILDINGS_EFECTS n smoke", "buildings_efects"),
              "Unexpected identifier n in EFECTS (at line 2)");
    std::string many = "BUILDINGS_EFECTS";
    // One more than the 301 that fit. The end word stands on the next line, and the error still
    // names the line of the effects.
    for (int i = 0; i < 302; ++i)
        many += " N f";
    EXPECT_EQ(ErrorOf(many + "\nEND_OF_BUILDINGS_EFECTS", "buildings_efects"),
              "More than 301 building effects in data\\gameinit\\buildings_efects.txt (at line 2)");
    // ATTACKGROUND is a bare flag without a value, so the 5 is taken as the next keyword and
    // refused.
    EXPECT_EQ(
        ErrorOf("BUILDINGS BUILDING 1 ATTACK_QUIRN ATTACKGROUND 5 END_OF_ATTACK", "buildings"),
        "Unexpected identifier 5 in BUILDINGS ATTACK (at line 2)");
    EXPECT_EQ(ErrorOf("BUILDINGS BUILDING 1 SIGHT 300 ", "buildings"),
              "Value 300 out of range 0..255 in data\\gameinit\\buildings.txt (at line 2)");
}

} // namespace
} // namespace kelm
