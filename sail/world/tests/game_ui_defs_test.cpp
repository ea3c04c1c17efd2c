// The command icons' and technology types' tables and their conversions.
#include "core/diag/exception.h"
#include "sail/world/game_ui_defs.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

TEST(GameUIDefsTest, IconLookUpsAndConversions) {
    // Row numbers and names; the names the table spells out differ from the type's.
    EXPECT_EQ(GetIconTypeIndex(IT_Move), 0);
    EXPECT_EQ(GetIconTypeIndex(IT_ExitVehicle), 39);
    EXPECT_EQ(GetIconTypeIndex(IT_TARGETABLESAIL_NOUNIT), 247);
    // The lookup takes a name and returns its row, the same numbering GetIconTypeIndex gives for a
    // type.
    EXPECT_EQ(GetIconIndexFromName("spaceon"), 13);
    EXPECT_EQ(GetIconIndexFromName("BuildFortification"), 182);
    EXPECT_EQ(GetIconIndexFromName("Build Custom Building (Kind)"), 246);
    // An unknown name answers -1 instead of throwing, so a caller must test the result before
    // using it as an index into IconNames.
    EXPECT_EQ(GetIconIndexFromName("SpaceShifting"), -1);
    EXPECT_EQ(IconNames[static_cast<size_t>(GetIconTypeIndex(ITG_OptoResearch2))].IconGroup,
              TT_IG_OptoResearch);
    EXPECT_EQ(IconNames[static_cast<size_t>(GetIconTypeIndex(IT_Stop))].Hint, 302);
    // Research icons and technologies are each other's inverse.
    EXPECT_EQ(Tech2IT(35), IT_LR_SolPow);
    EXPECT_EQ(Tech2IT(72), IT_LR_SibImpl);
    // Technologies with a research icon run from 1 to 72; a number past them gives the end marker,
    // which GetIconTypeIndex refuses below.
    EXPECT_EQ(Tech2IT(73), IT_ICONTYPE_END);
    // The round trip starts at 1 because 0 is IT2Tech's answer for an icon that stands for no
    // technology, as IT_Move shows.
    for (int32_t t = 1; t <= 72; ++t)
        EXPECT_EQ(IT2Tech(Tech2IT(t)), t) << t;
    EXPECT_EQ(IT2Tech(IT_Move), 0);
    EXPECT_THROW(GetIconTypeIndex(IT_ICONTYPE_END), Exception);
    EXPECT_THROW(GetTechTypeIndex(TT_INVALID), Exception);
    EXPECT_EQ(GetTechTypeIndex(TT_ROOT), 0);
    EXPECT_EQ(GetTechTypeIndex(TT_IG_FactoryAddExt), 67);

    // Building kinds.
    EXPECT_EQ(IT2Bud(IT_B_Depot, false), 0);
    EXPECT_EQ(IT2Bud(IT_B_RemoteCT, false), 36);
    EXPECT_EQ(IT2Bud(IT_FE_Stitching, false), 23);
    // The number is the building kind that GetUnitTechType2 takes: 25 is the laser here and gives
    // TT_FE_Laser there.
    EXPECT_EQ(IT2Bud(IT_FE_Laser, false), 25);
    // The second argument chooses how a non-building icon is reported: false returns -1, true
    // throws.
    EXPECT_EQ(IT2Bud(IT_Move, false), -1);
    try {
        IT2Bud(IT_Move, true);
        // Reached only when nothing was thrown; without it a silent return would pass the test.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Icon IT_Move is not building");
    }

    EXPECT_EQ(Bool2IS(true).State, TIconStateState::Normal);
    // The pressed flag is kept even though the first argument hides the icon.
    EXPECT_TRUE(Bool2ISP(false, true).Pressed);
    EXPECT_EQ(Bool2ISP(false, true).State, TIconStateState::Hidden);
    EXPECT_EQ(Bool2ISR(true, false).State, TIconStateState::Hidden);
}

TEST(GameUIDefsTest, TechnologyTypesNest) {
    EXPECT_TRUE(IsSubTypeOf(TT_Warehouse, TT_Building));
    EXPECT_TRUE(IsSubTypeOf(TT_Warehouse, TT_Depot));
    // A type counts as its own subtype, but TT_ROOT does not, and TT_INVALID gives false here
    // although GetTechTypeIndex throws on it.
    EXPECT_TRUE(IsSubTypeOf(TT_Sniper, TT_Sniper));
    EXPECT_FALSE(IsSubTypeOf(TT_Behemoth, TT_Building));
    EXPECT_FALSE(IsSubTypeOf(TT_ROOT, TT_ROOT));
    EXPECT_FALSE(IsSubTypeOf(TT_INVALID, TT_Building));

    // With all three flags set the vehicle wins. Otherwise the fourth argument matters for a
    // building, as its kind, and the fifth for a human, as the class.
    EXPECT_EQ(GetUnitTechType2(true, true, true, 0, 1), TT_Vehicle);
    EXPECT_EQ(GetUnitTechType2(false, true, false, 0, 7), TT_Human);
    EXPECT_EQ(GetUnitTechType2(false, true, false, 0, 16), TT_ApemanEngineer);
    EXPECT_EQ(GetUnitTechType2(false, false, true, 12, 0), TT_None);
    EXPECT_EQ(GetUnitTechType2(false, false, true, 8, 0), TT_FinalLab);
    EXPECT_EQ(GetUnitTechType2(false, false, true, 25, 0), TT_FE_Laser);
    EXPECT_EQ(GetUnitTechType2(false, false, true, 39, 0), TT_Alien);
    EXPECT_EQ(GetUnitTechType2(false, false, false, 0, 0), TT_None);
    EXPECT_EQ(GetUnitTechType_KGUI(false, false, true, 37, 0), TT_Behemoth);
    EXPECT_EQ(GetUnitTechType(nullptr), TT_None);

    EXPECT_EQ(GetSide(5, "x"), "Rus");
    EXPECT_EQ(GetSide(0, "x"), "Alien");
    // The second argument is the fallback for a number that has no side name.
    EXPECT_EQ(GetSide(10, "x"), "x");
}

// A building's portrait is named by its kind's command icon picture: the three laboratories share
// one, and kinds without a command icon type (the laboratory extensions, unknown kinds) have none.
TEST(GameUIDefsTest, BuildingPictureNamesFollowTheKindsCommandIconType) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Depot"},    {3, "Factory"},   {6, "BasicLab"},
        {8, "BasicLab"}, {16, "FE_Track"}, {27, "PowerPlantSolar"},
        {32, "Bunker"},  {35, "Fort"},     {9, ""},
        {15, ""},        {40, ""},         {-1, ""},
    };
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(BuildingPictureName(kind), name) << kind;
}

TEST(GameUIDefsTest, ButtonFilePlacesNamedIconsOnly) {
    // This must be a copy: ReadButtonDefs writes into IconNames itself, so a reference would
    // compare the row with itself.
    const TIconName before = IconNames[static_cast<size_t>(GetIconIndexFromName("Attack"))];
    // Blanks and the carriage return around a name are dropped and its letter case is ignored. The
    // unknown name and the line without numbers are passed over, and reading goes on to the last
    // line.
    ReadButtonDefs("5 2 7   move  \r\n1 0 3 Nothing Like This\nnot numbers\n"
                   "2 1 4 Build Custom Building\n");
    const TIconName& move = IconNames[static_cast<size_t>(GetIconIndexFromName("Move"))];
    EXPECT_EQ(move.X, 54);
    EXPECT_EQ(move.Y, 36);
    EXPECT_EQ(move.W, 18);
    EXPECT_EQ(move.H, 36);
    // The third number of the line, 7, is stored as it stands.
    EXPECT_EQ(move.BtnimIdx, 7);
    EXPECT_EQ(move.State.State, TIconStateState::Normal);
    // Finding the row by type also checks that the name in the file belongs to IT_B_CUSTOM.
    const TIconName& custom = IconNames[static_cast<size_t>(GetIconTypeIndex(IT_B_CUSTOM))];
    EXPECT_EQ(custom.X, 36);
    EXPECT_EQ(custom.W, 18);
    // A row the file does not name keeps what it had.
    const TIconName& attack = IconNames[static_cast<size_t>(GetIconIndexFromName("Attack"))];
    EXPECT_EQ(attack.X, before.X);
    EXPECT_EQ(attack.State.State, before.State.State);
}

} // namespace
} // namespace kelm::test
