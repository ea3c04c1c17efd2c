// The PEOPLE section: classes with their sprite sets, attacks and defaults, and the small
// sub-sections.
#include "rules/people_rules.h"
#include "rules/tests/rules_fixture.h"

namespace kelm {
namespace {

using test::RulesTest;

TEST_F(RulesTest, ClassesWithSpriteSetsPerNationAndGender) {
    // Only two sprite files exist. This keeps apart a name that was merely given and a sprite set
    // that is really there.
    Put("people\\am_sold_m.gmz", "x");
    Put("people\\nat_f.gmz", "x");
    // A class without NATION gives six words, in pairs of male and female for nations 1, 2 and 3;
    // the empty quotes hold the place of a missing one. With NATION it gives only the two words of
    // that nation. FALL_DIRECTIONS follows the same layout.
    Read("PEOPLE SIGHT 7 CLASSES CLASS_LABEL Cl\n"
         "CLASS 1 NAME Soldier CLASS_TYPE 1 SYMBOLS am_sold_m am_sold_f ar_m ar_f \"\" ru_f\n"
         "  FALL_DIRECTIONS 1 2 3 4 5 6 HEAD 2 HEIGHT -5 SEL_XY 3 4 SOUND_NAME step SOUND_CYCLE 1\n"
         "  SPEED_BONUS 2 -10 ATTACKS 1 ATTACK 1 DAMAGE 5 6 7 RANGE 9 END_OF_ATTACK\n"
         "CLASS 12 NATION Nature SYMBOLS nat_m nat_f FALL_DIRECTIONS 8 9 END_OF_CLASSES "
         "END_OF_PEOPLE",
         "people");
    EXPECT_EQ(defhumans.sight, 7);
    // The count follows the highest class number, although only two classes are defined.
    EXPECT_EQ(nclasses, 12);
    const tdefclass& s = defhumans.classes[1];
    EXPECT_EQ(professions_fnames[1], "Soldier");
    // -1 marks a class that belongs to no single nation; 0 could not, as it is Nature.
    EXPECT_EQ(s.nation, -1);
    EXPECT_EQ(s.symbols[1][1], "am_sold_m");
    EXPECT_EQ(s.symbols[2][2], "ar_f");
    EXPECT_EQ(s.symbols[3][1], "");
    EXPECT_EQ(s.symbols[0][1], "") << "nation 0 has no names in the six-word form";
    EXPECT_TRUE(s.defined[1][1]);
    EXPECT_FALSE(s.defined[1][2]) << "name stored, file missing";
    EXPECT_FALSE(s.defined[0][1]);
    EXPECT_FALSE(s.defined[3][1]);
    // The sixth number: nation 3 and gender 2 are the last pair.
    EXPECT_EQ(s.fall_dirs[3][2], 6);
    // HEAD 2 switches the flag off and HEAD 1 switches it on. A class without the word has it on,
    // as class 12 shows.
    EXPECT_FALSE(s.head);
    EXPECT_EQ(s.height, -5);
    EXPECT_EQ(s.sel_oy, 4);
    EXPECT_TRUE(s.sound_cycle);
    EXPECT_EQ(s.speed_bonus_desc, 2);
    EXPECT_EQ(s.speed_bonus, -10);
    // Damages are stored from index 1, so 5 6 7 puts the 7 at index 3.
    EXPECT_EQ(s.attack[1].damage[3], 7);
    EXPECT_EQ(s.attack[1].maxrange, 9);
    const tdefclass& n = defhumans.classes[12];
    EXPECT_EQ(n.nation, 0);
    EXPECT_EQ(n.symbols[0][2], "nat_f");
    EXPECT_TRUE(n.defined[0][2]);
    EXPECT_EQ(n.symbols[1][1], "");
    EXPECT_EQ(n.fall_dirs[0][1], 8);
    // Class 12 does not give the fields from here on, so these are the defaults that a new class
    // entry receives.
    EXPECT_EQ(n.sel_oy, -30);
    EXPECT_EQ(n.sound_name, "none");
    EXPECT_TRUE(n.head);
    EXPECT_EQ(n.commbuttonpage, -1);

    // A redefinition keeps the attacks and their count unless it gives them.
    Read("PEOPLE CLASSES CLASS 1 NAME Again HEAD 1 END_OF_CLASSES END_OF_PEOPLE", "people");
    EXPECT_EQ(defhumans.classes[1].attacks, 1);
    EXPECT_EQ(defhumans.classes[1].attack[1].damage[1], 5);
    // The sprite names are not kept: a redefinition without SYMBOLS leaves them empty.
    EXPECT_EQ(defhumans.classes[1].symbols[1][1], "");
    EXPECT_TRUE(defhumans.classes[1].head);
}

TEST_F(RulesTest, SmallPeopleSubSections) {
    Read("PEOPLE COLORS COLORS_LABEL C COLOR 2 NAME Red END_OF_COLORS\n"
         "GENDERS GENDER 1 NAME Male SYMBOL M GENDER 2 NAME Female SYMBOL F END_OF_GENDERS\n"
         "ATTRIBUTES ATTRIBUTE 2 NAME Speed END_OF_ATTRIBUTES\n"
         "SKILLS NAME Fight SKILL 4 NAME Science END_OF_SKILLS END_OF_PEOPLE",
         "people");
    // One COLOR 2 entry gives a count of 2, so a count says how far to look and not how many
    // entries were filled.
    EXPECT_EQ(nhumancolors, 2);
    EXPECT_EQ(defhumans.colors[2].name, "Red");
    EXPECT_EQ(ngenders, 2);
    EXPECT_EQ(defhumans.genders[2].symbol, "F");
    EXPECT_EQ(nattributes, 2);
    EXPECT_EQ(defhumans.attributes[2].name, "Speed");
    EXPECT_EQ(nskills, 4);
    EXPECT_EQ(defhumans.skills[1].name, "Fight") << "entry 1 is current at the start";
    EXPECT_EQ(defhumans.skills[4].name, "Science");
}

TEST_F(RulesTest, PeopleErrors) {
    // The texts stop right after the faulty word, so the error has to come there, before any end
    // word is missed. Range errors name the file and the line, and the limits are part of the
    // expected text: they change whenever a table is resized. The nation error carries neither
    // file nor line.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"PEOPLE CLASSES CLASS 1 ATTACK 4 ",
         "Value 4 out of range 1..3 in data\\gameinit\\people.txt (at line 2)"},
        {"PEOPLE CLASSES CLASS 100 ",
         "Value 100 out of range 1..99 in data\\gameinit\\people.txt (at line 2)"},
        {"PEOPLE CLASSES ATTACKS 4 ",
         "Value 4 out of range 0..3 in data\\gameinit\\people.txt (at line 2)"},
        {"PEOPLE CLASSES HEIGHT 40000 ",
         "Value 40000 out of range -32768..32767 in data\\gameinit\\people.txt (at line 2)"},
        {"PEOPLE SKILLS SKILL 5 ",
         "Value 5 out of range 1..4 in data\\gameinit\\people.txt (at line 2)"},
        {"PEOPLE CLASSES BOGUS ", "Unexpected identifier BOGUS in PEOPLE CLASSES (at line 2)"},
        {"PEOPLE GENDERS BOGUS ", "Unexpected identifier BOGUS in PEOPLE GENDERS (at line 2)"},
        {"PEOPLE BOGUS ", "Unexpected identifier BOGUS in PEOPLE (at line 2)"},
        {"PEOPLE CLASSES CLASS 1 ATTACK 1 BOGUS ",
         "Unexpected identifier BOGUS in PEOPLE CLASSES ATTACK (at line 2)"},
        {"PEOPLE CLASSES CLASS 1 NATION american ", "unknown nation american"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text, "people"), c.message) << c.text;
}

} // namespace
} // namespace kelm
