// Shared blocks and value words, read straight from a words file.
#include "rules/rule_blocks.h"
#include "rules/tests/rules_fixture.h"
#include "rules/world_rules.h"

namespace kelm {
namespace {

class RuleBlocksTest : public test::RulesTest {
protected:
    // The file is opened directly, with no GAMEINIT block around it, so line numbers start at 1.
    // The name is set by hand because range errors quote it.
    void Words(const std::string& text) {
        Put("w.txt", text);
        GameInit_FileName = "w.txt";
        otevri_soubor(rules_text_file, "w.txt");
    }
    // Hides the ErrorOf of the fixture: it runs a single reader on the text instead of a load.
    template <class Fn> std::string ErrorOf(const std::string& text, Fn fn) {
        Words(text);
        try {
            fn();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "no error";
    }
};

TEST_F(RuleBlocksTest, AttackBlockResetsRangesButKeepsDamages) {
    tdefattack a;
    // Two blocks stand one after the other, and the second is empty. Whatever the second read
    // changes is therefore a reset.
    Words("DAMAGE 1 2 3 EFF 4 5 6 FREQUENCY 7 8 FREQUENCY2 9 FREQDELAY 10 ANIM 1 2 3 "
          "MINMAX_RANGE 2 11 ATTACKGROUND RENDER_TYPE 4 END_OF_ATTACK\n"
          "END_OF_ATTACK");
    read_defattack(a, "PEOPLE");
    EXPECT_EQ(a.damage, (std::array<int32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(a.efficiency, (std::array<int32_t, 4>{0, 4, 5, 6}));
    EXPECT_EQ(a.firing_time, 7);
    EXPECT_EQ(a.aiming_time, 8);
    EXPECT_EQ(a.aiming_time2, 9);
    EXPECT_EQ(a.freq_delay, 10);
    EXPECT_EQ(a.anim_file, 3);
    EXPECT_EQ(a.minrange, 2);
    EXPECT_EQ(a.maxrange, 11);
    EXPECT_TRUE(a.attackGround);
    EXPECT_EQ(a.render_type, 4);
    // The same record is read again. Damages and the first two times stay, while the ranges, the
    // flag and the animation count are cleared, and aiming_time2 goes to its default of 25.
    read_defattack(a, "PEOPLE");
    EXPECT_EQ(a.damage[3], 3);
    EXPECT_EQ(a.aiming_time, 8);
    EXPECT_EQ(a.maxrange, 0);
    EXPECT_EQ(a.aiming_time2, 25);
    EXPECT_FALSE(a.attackGround);
    EXPECT_EQ(a.anim_count, 0);
}

TEST_F(RuleBlocksTest, AttackBlockErrors) {
    tdefattack a;
    // ATTACKGROUND takes no value, so the 5 is read as the next keyword and refused. The section
    // word in the message is the one passed by the caller.
    EXPECT_EQ(
        ErrorOf("RANGE 3\nATTACKGROUND 5 END_OF_ATTACK", [&] { read_defattack(a, "BUILDINGS"); }),
        "Unexpected identifier 5 in BUILDINGS ATTACK (at line 2)");
    EXPECT_EQ(ErrorOf("ANIM 1 256 0", [&] { read_defattack(a, "PEOPLE"); }),
              "Value 256 out of range 0..255 in w.txt (at line 1)");
}

TEST_F(RuleBlocksTest, ShapesReplaceTheirPointsAndCheckEveryValue) {
    thexshape s;
    // A shape is its count followed by pairs of x and y. The three reads go on in the same file:
    // first two points, then the count 0, then the count -3.
    Words("2 1 -1 32767 -32768 0 -3");
    read_shape(s);
    ASSERT_EQ(s.count, 2);
    ASSERT_EQ(s.points.size(), 2u);
    EXPECT_EQ(s.points[1].x, 32767);
    EXPECT_EQ(s.points[1].y, -32768);
    read_shape(s);
    EXPECT_EQ(s.count, 0);
    EXPECT_TRUE(s.points.empty());
    read_shape(s);
    // A negative count is stored as it stands, but without points. Code that loops up to the count
    // does nothing, while code that uses it as a size must check it first.
    EXPECT_EQ(s.count, -3);
    EXPECT_TRUE(s.points.empty());

    EXPECT_EQ(ErrorOf("1 0 32768", [&] { read_shape(s); }),
              "Value 32768 out of range -32768..32767 in w.txt (at line 1)");
    // The count may be 10000 at most and is checked before any points are read, so a huge number
    // cannot ask for a huge list.
    EXPECT_EQ(ErrorOf(" \n2000000000", [&] { read_shape(s); }),
              "Value 2000000000 out of range -2147483648..10000 in w.txt (at line 2)");
}

TEST_F(RuleBlocksTest, NationWordsBeforeAndAfterTheNationsSection) {
    struct Case {
        const char* word;
        int nation; // -1: "unknown nation <word>"
    };
    // As long as no NATIONS section has been read, only these four words are accepted, with exact
    // case, and no numbers.
    const Case fixed[] = {{"American", 1}, {"Arabian", 2},   {"Russian", 3},
                          {"Nature", 0},   {"american", -1}, {"1", -1}};
    for (const Case& c : fixed) {
        Words(c.word);
        if (c.nation < 0)
            EXPECT_EQ(ErrorOf(c.word, [] { read_nation(); }),
                      std::string("unknown nation ") + c.word);
        else
            EXPECT_EQ(read_nation(), c.nation) << c.word;
    }

    // From here on the loaded names decide. Case does not matter, and a final s may be missing on
    // either side: americans finds American, and Arabian finds Arabians. Russian is now unknown,
    // as nation 3 has no name.
    Read("NATIONS NATION 0 NAME E(Nature) NATION 1 NAME E(American)C(Americane) "
         "NATION 2 NAME E(Arabians) END_OF_NATIONS");
    const Case named[] = {{"American", 1}, {"AMERICAN", 1}, {"americans", 1}, {"1", 1},
                          {"Arabian", 2},  {"arabians", 2}, {"nature", 0},    {"7", 7},
                          {"0", -1},       {"8", -1},       {"Russian", -1}};
    for (const Case& c : named) {
        if (c.nation < 0)
            EXPECT_EQ(ErrorOf(c.word, [] { read_nation(); }),
                      std::string("unknown nation ") + c.word);
        else {
            Words(c.word);
            EXPECT_EQ(read_nation(), c.nation) << c.word;
        }
    }
    // Made only of digits from 1 to 7, this word passes as a number and then fails the range
    // check. A word such as 8 does not pass as a number and ends as an unknown nation.
    EXPECT_EQ(ErrorOf("777", [] { read_nation(); }),
              "Value 777 out of range 0..255 in w.txt (at line 1)");
}

TEST_F(RuleBlocksTest, ChassisMasks) {
    tchassismask m;
    // Filled with true beforehand, so that the places a short word does not mention are seen to be
    // cleared.
    m.fill(true);
    // Sign number i sets entry i, counted from 1. The word of 100 signs fills the mask exactly,
    // and the one of 101 must throw.
    Words("-+-+ + - " + std::string(100, '+') + " " + std::string(101, '-'));
    read_chassiscombinations(m);
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(m[i], i == 2 || i == 4) << i;
    read_chassiscombinations(m);
    // The single plus clears entry 2 from the previous read, so each read replaces the whole mask.
    EXPECT_TRUE(m[1]);
    EXPECT_FALSE(m[2]);
    read_chassiscombinations(m);
    EXPECT_FALSE(m[1]);
    read_chassiscombinations(m);
    EXPECT_TRUE(m[100]);
    EXPECT_THROW(read_chassiscombinations(m), EReadException);
}

TEST_F(RuleBlocksTest, TypeWords) {
    // The readers return different types. The two lambdas convert theirs to a byte, so that all
    // fit one kind of function pointer.
    struct Case {
        uint8_t (*read)();
        const char* good;
        uint8_t value;
        const char* message;
    } cases[] = {
        {read_movement_type, "Behemoth2", movement_Behemoth2, "unknow movement type! "},
        {read_vehicle_type, "Mastodont", typvozidla_zvire, "unknow vehicle type! "},
        {read_unit_size, "CUSTOM", velikostcustom, "unknow unit size! "},
        {read_trample_type, "Hover", trampletype_hover, "unknow trample type! "},
        {[] { return uint8_t(read_rotate_type()); }, "Free_gyro", uint8_t(rotatetype_free_gyro),
         "unknow rotate type! "},
        {[] { return uint8_t(read_discharge_type()); }, "K6", uint8_t(dischargetype_k6),
         "unknow discharge type! "},
    };
    for (const Case& c : cases) {
        Words(c.good);
        EXPECT_EQ(c.read(), c.value) << c.good;
        EXPECT_EQ(ErrorOf(std::string(" \n") + c.good + "x", c.read),
                  c.message + std::string(c.good) + "x (at line 2)");
    }
    Words("19 Boulder_shadow");
    EXPECT_EQ(read_unit_size(), velikost19);
    EXPECT_EQ(read_enviroment_type(), env_boulder_shadow);
    // This reader reports the word without a line number, unlike the others.
    EXPECT_EQ(ErrorOf(" \nboulder", read_enviroment_type), "unknow enviroment type boulder");
    EXPECT_EQ(ErrorOf("wheeled", read_movement_type), "unknow movement type! wheeled (at line 1)");
}

// The part after E( is taken first, wherever it stands. Without one the first bracket counts, and
// without brackets the whole label. A missing closing bracket lets the part run to the end.
TEST(RuleLabels, LanguageVariantsAndCleanNames) {
    struct Case {
        const char* label;
        const char* variant;
    } cases[] = {{"C(Ceska)E(English)", "English"},
                 {"(Plain)", "Plain"},
                 {"NoBrackets", "NoBrackets"},
                 {"C(a)E(rest", "rest"},
                 {"G(Deutsch)", "Deutsch"}};
    for (const Case& c : cases) {
        // The old text shows that the result is replaced and not appended to.
        std::string out = "old";
        get_string(c.label, out);
        EXPECT_EQ(out, c.variant) << c.label;
    }
    EXPECT_EQ(CleanName("E(Americans)C(Americane)"), "Americans");
    EXPECT_EQ(CleanName("E("), "");
    EXPECT_EQ(CleanName("E(open"), "open");
    // The test looks for a character outside 1 to 7. An empty word has none and passes, while 18
    // fails because of its 8.
    EXPECT_TRUE(IsNumber(""));
    EXPECT_TRUE(IsNumber("1777"));
    EXPECT_FALSE(IsNumber("0"));
    EXPECT_FALSE(IsNumber("18"));
}

} // namespace
} // namespace kelm
