// OBJECTS, SIDES, GROUNDS, GRASS and NATIONS.
#include "rules/tests/rules_fixture.h"
#include "rules/world_rules.h"

namespace kelm {
namespace {

using test::RulesTest;

// Reads small texts for the sides, grounds, grass, object labels and nations and checks the tables
// they fill, the values an entry gets when a word is left out, and the errors for numbers outside
// a table. A repeated entry resets some fields and keeps others, so the order of the Read calls
// within a test matters.
TEST_F(RulesTest, SidesAndTheirTextColours) {
    Read("SIDES SIDE_LABEL Side NAME Zero SIDE 2 NAME Blue DEFAULT_NATION 1 COLOR FF8000 "
         "MINIMAP_COLOR 14000A SIDE 9 NAME Spect MINIMAP_COLOR ffffff END_OF_SIDES");
    EXPECT_EQ(defsides.SIDE_LABEL, "Side");
    EXPECT_EQ(defsides.sides[0].name, "Zero") << "NAME before any SIDE names side 0";
    // The number of the last SIDE, although sides 1 and 3 to 8 were not given.
    EXPECT_EQ(nsides, 9);
    const tdefside& s = defsides.sides[2];
    EXPECT_EQ(s.default_nation, 1);
    EXPECT_EQ(s.color, 0xFF8000u);
    // The lowest byte is red and the highest blue: 0x0A is red 10, 0x14 is blue 20.
    EXPECT_EQ(s.minimap_color, 0x14000Au);
    // Channels 10 (red), 0 (green), 20 (blue).
    EXPECT_EQ(s.text_color, 182u | 178u << 8 | 184u << 16);
    EXPECT_EQ(defsides.sides[9].text_color, 0xFFFFFFu);
    // Side 0 got no minimap colour and comes out like black, with 178 in each channel; a full
    // channel stays at 255.
    EXPECT_EQ(side_text_color(0), 178u | 178u << 8 | 178u << 16);

    Read("SIDES SIDE 2 END_OF_SIDES");
    EXPECT_EQ(defsides.sides[2].default_nation, -1);
    EXPECT_EQ(defsides.sides[2].name, "");
    EXPECT_EQ(defsides.sides[2].color, 0xFF8000u) << "colours keep their values";
}

TEST_F(RulesTest, GroundsWithTerrainClassesAndSkippedActions) {
    // END_OF_GROUNDS and NAME x lie inside the ACTIONS block and must be skipped, otherwise the
    // section would end early or the ground would be called x.
    Read("GROUNDS GROUND_LABEL Gr GROUND 3 NAME Rock NARTAB 0 ACTIONS 1 2 { END_OF_GROUNDS } "
         "NAME x END_OF_ACTIONS GROUND 5 DUMMY_COLOR 0000FF END_OF_GROUNDS",
         "grounds");
    EXPECT_EQ(ngrounds, 5);
    EXPECT_EQ(defgrounds.grounds[3].name, "Rock");
    // No DUMMY_COLOR was given, so this is the default, 0x507090.
    EXPECT_EQ(defgrounds.grounds[3].dummy_color, 5271696u);
    EXPECT_EQ(nartab[3], 0);
    EXPECT_EQ(defgrounds.grounds[5].dummy_color, 0xFFu);
    // Without END_OF_ACTIONS the skipping swallows END_OF_GROUNDS too and runs into the end of the
    // file.
    EXPECT_EQ(ErrorOf("GROUNDS GROUND 1 ACTIONS 1 2 END_OF_GROUNDS", "grounds"),
              std::string("Unexpected identifier ") + ENDOFFILE + " in GROUNDS (at line 4)");
}

TEST_F(RulesTest, GrassTypes) {
    Read("GRASS GRASS_TYPE 2 NAME Meadow UNTRAMPLED 2 abcdefghijklmnopqrs b TRAMPLED 0 "
         "GRASS_TYPE 10 COLOR 1 2 3 END_OF_GRASS",
         "grass");
    EXPECT_EQ(ngrasstypes, 10);
    const tdefgrasstype& t = defgrass.types[2];
    EXPECT_EQ(t.count[1], 2);
    EXPECT_EQ(t.count[2], 0);
    // Symbols are cut to 16 characters; the 19 letters in the text lose their last three.
    EXPECT_EQ(t.symbols[1][0], "abcdefghijklmnop");
    EXPECT_EQ(t.symbols[1][1], "b");
    // This type has no COLOR, so these three are defaults.
    EXPECT_EQ(t.R, 80);
    EXPECT_EQ(t.G, 112);
    EXPECT_EQ(t.B, 8);
    EXPECT_EQ(defgrass.types[10].B, 3);
}

TEST_F(RulesTest, ObjectLabelsAndNations) {
    Read("OBJECTS OBJECT_LABEL O XCOORD_LABEL X YCOORD_LABEL Y DIRECTION_LABEL D FRAME_LABEL F "
         "RANDOM_LABEL R END_OF_OBJECTS NATIONS NATION_LABEL N NATION 0 NAME E(Nature) "
         "SYMBOL Na END_OF_NATIONS",
         "objects");
    EXPECT_EQ(defobjects.RANDOM_LABEL, "R");
    EXPECT_EQ(defobjects.DIRECTION_LABEL, "D");
    EXPECT_EQ(defnations.NATION_LABEL, "N");
    EXPECT_EQ(defnations.nations[0].symbol, "Na");
    // The number of the last nation read, which is 0 here.
    EXPECT_EQ(nnations, 0) << "nation 0 alone leaves the fixed nation words in force";
}

TEST_F(RulesTest, EntryNumbersAndCountsOutsideTheirTables) {
    // Sides and nations count from 0, grounds and grass types from 1, so 0 is an error for a
    // ground but not for a side.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"SIDES SIDE 10", "Value 10 out of range 0..9"},
        {"SIDES SIDE -1", "Value -1 out of range 0..9"},
        {"GROUNDS GROUND 0", "Value 0 out of range 1..20"},
        {"GROUNDS GROUND 21", "Value 21 out of range 1..20"},
        {"GRASS GRASS_TYPE 11", "Value 11 out of range 1..10"},
        {"GRASS UNTRAMPLED 17", "Value 17 out of range 0..16"},
        {"GRASS COLOR 1 2 256", "Value 256 out of range 0..255"},
        {"NATIONS NATION 4", "Value 4 out of range 0..3"},
    };
    // The line is where the reader stands: past the line end that closed the word.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text),
                  std::string(c.message) + " in data\\gameinit\\sides.txt (at line 3)");
    EXPECT_EQ(ErrorOf("SIDES\nNAME"),
              std::string("Unexpected identifier ") + ENDOFFILE + " in SIDES (at line 5)");
}

} // namespace
} // namespace kelm
