// The loader: mode folders and their fall-back, the file grammar, unknown sections, errors with
// their lines, resets between loads and the engine start.
#include "core/text/text_ids.h"
#include "rules/custom_animation.h"
#include "rules/tests/rules_fixture.h"
#include "rules/world_rules.h"

namespace kelm {
namespace {

using test::RulesTest;

// Each mode folder holds only buildings.txt, so one load has to take that file from the mode
// folder and sides.txt from the common one. The choice is made per file, not per folder. With both
// flags set the multiplayer folder wins: the mode is 1, not 2.
TEST_F(RulesTest, ModeFoldersOverrideTheCommonFolderFileByFile) {
    PutRules("buildings", "SIDES SIDE 1 NAME common END_OF_SIDES");
    Put("data\\multiplayer\\gameinit\\buildings.txt",
        "GAMEINIT SIDES SIDE 1 NAME multi END_OF_SIDES END_OF_GAMEINIT");
    Put("data\\skirmish\\gameinit\\buildings.txt",
        "GAMEINIT SIDES SIDE 1 NAME skirm END_OF_SIDES END_OF_GAMEINIT");
    PutRules("sides", "NATIONS NATION 2 NAME onlycommon END_OF_NATIONS");

    struct Case {
        bool multi, skirm;
        uint8_t mode;
        const char* buildings;
    } cases[] = {{false, false, 0, "common"},
                 {true, false, 1, "multi"},
                 {false, true, 2, "skirm"},
                 {true, true, 1, "multi"}};
    for (const Case& c : cases) {
        Multiplayer = c.multi;
        skirmish = c.skirm;
        EXPECT_EQ(GameInit_CurrentMode(), c.mode);
        read_gameinit();
        EXPECT_EQ(defsides.sides[1].name, c.buildings) << int(c.mode);
        EXPECT_EQ(defnations.nations[2].name, "onlycommon") << "sides.txt exists only in common";
    }
    // The skirmish flag is still true from the last case, so this path shows again that
    // Multiplayer is looked at first.
    Multiplayer = true;
    EXPECT_EQ(get_gameinit_filename("buildings.txt", false),
              "data\\multiplayer\\gameinit\\buildings.txt");
    EXPECT_EQ(get_gameinit_filename("sides.txt", false), "data\\gameinit\\sides.txt");
    Multiplayer = false;
    skirmish = true;
    EXPECT_EQ(get_gameinit_filename("buildings.txt", false),
              "data\\skirmish\\gameinit\\buildings.txt");
}

TEST_F(RulesTest, UnknownSectionIsSkippedOnlyWithItsEndWord) {
    // Words before GAMEINIT and after END_OF_GAMEINIT do not count, and the skipping of FANCY
    // stops at the word built from its own name, END_OF_FANCY.
    Put("data\\gameinit\\objects.txt",
        "junk before GAMEINIT\nFANCY 1 2 END_OF_FANCY\nEND_OF_GAMEINIT\nafter");
    EXPECT_NO_THROW(read_gameinit());

    Put("data\\gameinit\\objects.txt", "GAMEINIT\nFANCY 1\n2\n");
    try {
        read_gameinit();
        FAIL();
    } catch (const EReadException& e) {
        EXPECT_EQ(e.Message(), "Unknown identifier FANCY (at line 4)");
    }
    // The file name is still set after the throw, so a handler can tell which file failed.
    EXPECT_EQ(GameInit_FileName, "data\\gameinit\\objects.txt");
}

TEST_F(RulesTest, FileShapesThatLoadNothing) {
    // Missing files, a file without GAMEINIT, and an empty GAMEINIT all load nothing.
    Put("data\\gameinit\\sides.txt", "SIDES SIDE 1 NAME x END_OF_SIDES");
    PutRules("grounds", "");
    EXPECT_NO_THROW(read_gameinit());
    EXPECT_EQ(nsides, 0);
    EXPECT_EQ(defsides.sides[1].name, "");
}

TEST_F(RulesTest, FileEndingInsideTheGameinitBlock) {
    Put("data\\gameinit\\sides.txt", "GAMEINIT\nSIDES SIDE 1\n");
    try {
        read_specific_gameinit("sides");
        FAIL();
    } catch (const EReadException& e) {
        EXPECT_EQ(e.Message(),
                  std::string("Unexpected identifier ") + ENDOFFILE + " in SIDES (at line 3)");
    }
    // Here the section is closed but the GAMEINIT block is not, so the same end word meets the
    // outer loop and is taken for the name of a section. That is why the message differs.
    Put("data\\gameinit\\sides.txt", "GAMEINIT\nSIDES END_OF_SIDES\n\n");
    try {
        read_specific_gameinit("sides");
        FAIL();
    } catch (const EReadException& e) {
        EXPECT_EQ(e.Message(), std::string("Unknown identifier ") + ENDOFFILE + " (at line 4)");
    }
}

TEST_F(RulesTest, SecondSidesSectionResetsTheCountAndOnlyItsEntries) {
    Read("SIDES SIDE 3 NAME Three COLOR 0000FF SIDE 5 NAME Five END_OF_SIDES\n"
         "SIDES SIDE 2 NAME Two END_OF_SIDES");
    // The count follows the entry number, not how many entries there are: SIDE 2 alone gives 2,
    // although entries 3 and 5 from the first section are still filled.
    EXPECT_EQ(nsides, 2);
    EXPECT_EQ(defsides.sides[2].name, "Two");
    EXPECT_EQ(defsides.sides[3].name, "Three");
    EXPECT_EQ(defsides.sides[3].color, 0xFFu);
    EXPECT_EQ(defsides.sides[5].name, "Five");
}

TEST_F(RulesTest, EveryLoadStartsFromEmptyTables) {
    Put("data\\multiplayer\\gameinit\\sides.txt",
        "GAMEINIT SIDES SIDE 4 NAME Mod END_OF_SIDES GROUNDS GROUND 3 NARTAB 7 END_OF_GROUNDS "
        "END_OF_GAMEINIT");
    Multiplayer = true;
    read_gameinit();
    EXPECT_EQ(defsides.sides[4].name, "Mod");
    EXPECT_EQ(nartab[3], 7);
    Multiplayer = false;
    // With the flag off the multiplayer file is no longer found, and there is no common sides.txt.
    // Nothing in this load writes side 4 or ground 3, so only the reset at its start can have
    // cleared them.
    read_gameinit();
    EXPECT_EQ(defsides.sides[4].name, "");
    EXPECT_EQ(nsides, 0);
    EXPECT_EQ(nartab[3], 0) << "back to the built-in terrain table";
    EXPECT_EQ(nartab[8], 3);
}

TEST_F(RulesTest, EngineStartRemembersTheModeAnnouncesThePhaseAndLoads) {
    // The lambda below captures nothing and can reach the vector only because it is static. For
    // the same reason the vector outlives the test and is cleared first.
    static std::vector<int32_t> phases;
    phases.clear();
    SetLoadingPhaseProc old = SetLoadingPhase;
    SetLoadingPhase = [](int32_t id) { phases.push_back(id); };
    // Dropped beforehand, so that a set CustomAnimationINI afterwards can only come from this
    // start.
    FreeCustomAnimations();
    PutRules("sides", "SIDES SIDE 1 NAME One END_OF_SIDES");
    skirmish = true;
    gameinit_engine_start();
    // Put back before the checks, so that no later load calls the lambda of this test.
    SetLoadingPhase = old;
    EXPECT_EQ(GameInit_LastMode, 2);
    EXPECT_EQ(phases, std::vector<int32_t>{TID_Msg_Loading_GameInit});
    EXPECT_TRUE(CustomAnimationINI) << "the custom animations load with the rules";
    FreeCustomAnimations();
    gameinit_engine_close();
}

TEST_F(RulesTest, ReadErrorClosesTheFileAndNamesTheLine) {
    EXPECT_EQ(ErrorOf("SIDES\nSIDE 1\nBOGUS END_OF_SIDES"),
              "Unexpected identifier BOGUS in SIDES (at line 4)");
    EXPECT_FALSE(rules_text_file.txt.IsOpen());
    // A word that fails the integer conversion gives a message without a section or a line.
    EXPECT_EQ(ErrorOf("SIDES SIDE x END_OF_SIDES"), "'x' is not a valid integer value");
}

} // namespace
} // namespace kelm
