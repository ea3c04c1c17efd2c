// One-time hints with their text blocks, display names, side colour codes and the speaker
// caption.
#include "core/startup/globals.h"
#include "core/startup/reg_tree.h"
#include "core/startup/settings_files.h"
#include "core/text/lang_texts.h"
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

namespace kelm {
namespace {

// Builds a text list in the form the look-ups expect, one entry per line. The caller owns the
// result.
std::unique_ptr<TUnicodeStringList> list_of(std::initializer_list<std::u16string> lines) {
    auto list = std::make_unique<TUnicodeStringList>();
    for (const std::u16string& line : lines)
        list->Add(line);
    return list;
}

// Catches hints and log entries in two lists and puts the global texts, hooks and hint bits back
// after each test.
struct DisplayTexts : ::testing::Test {
    std::vector<std::u16string> shown, logged;
    void SetUp() override {
        common_hints = 0;
        weapon_hints.fill(0);
        DisplayTextHooks.AddHint = [this](const std::u16string& t, int32_t expire, int32_t type,
                                          int32_t x, int32_t y) {
            // A hint has no expiry, type 0 and no map position, which is passed as -1, -1.
            EXPECT_EQ(std::vector<int32_t>({expire, type, x, y}),
                      std::vector<int32_t>({0, 0, -1, -1}));
            shown.push_back(t);
        };
        UnitStateHooks.DialogLog = [this](const TQVUnit* u, const std::u16string& t, int32_t type,
                                          int32_t action) {
            // The log entry belongs to no unit.
            EXPECT_EQ(u, nullptr);
            EXPECT_EQ(type, 1);
            EXPECT_EQ(action, 4);
            logged.push_back(t);
        };
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture and the lists are globals, so both must go
        // before the next test starts.
        hint_strings.reset();
        DisplayTextHooks = {};
        UnitStateHooks.DialogLog = nullptr;
        BNames.reset();
        CharNames.reset();
        CharMaleNames.reset();
        CharFemaleNames.reset();
        CharSurNames.reset();
        JapMode = false;
        common_hints = 0;
        weapon_hints.fill(0);
    }
};

TEST_F(DisplayTexts, CommonHintsShowTheirBlockOncePerProfile) {
    // Without a text list the bit stays clear too, so the hint can still appear once the texts are
    // loaded.
    Common_Hint(5);
    EXPECT_EQ(common_hints, 0) << "no hint texts yet: nothing happens";
    // A block starts at a line naming its key, compared without regard to case or outer blanks. A
    // line beginning with //see sends the search on to another block, and the line after it is not
    // shown.
    hint_strings =
        list_of({u"  common hint x lowpower ", u"Low power", u"Build plants.", u"[picture", u"",
                 u"More.", u"---", u"COMMON HINT X NOPOWER", u"//see COMMON HINT X LOWPOWER",
                 u"ignored", u"COMMON HINT X TURRET", u"//see COMMON HINT X TURRET"});
    Common_Hint(3);
    EXPECT_EQ(common_hints, 0x0010) << "hint 3 passes on to 5";
    // The first line becomes a heading with an empty line below it. Neither the [picture line nor
    // --- reaches the text.
    const std::u16string block = u"\rLow power\r\rBuild plants. \rMore.";
    EXPECT_EQ(shown, std::vector<std::u16string>{block});
    EXPECT_EQ(logged, shown);
    Common_Hint(5);
    Common_Hint(1);
    EXPECT_EQ(shown.size(), 1u) << "5 was shown; 1 never is";
    EXPECT_EQ(common_hints, 0x0010);
    Common_Hint(6);
    // Hint k uses bit k - 1: hint 6 adds 0x20 to the 0x10 of hint 5. The bit belongs to the hint
    // asked for, not to the block it was redirected to.
    EXPECT_EQ(common_hints, 0x0030);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], block) << "redirected";
    Common_Hint(15);
    EXPECT_EQ(common_hints, 0x4030);
    EXPECT_EQ(shown.size(), 2u) << "a block redirecting to itself shows nothing";
    Common_Hint(8);
    EXPECT_EQ(common_hints, 0x40B0) << "no block: the bit is set all the same";
    // 0 and 16 lie outside 1..15 and change nothing.
    Common_Hint(0);
    Common_Hint(16);
    EXPECT_EQ(common_hints, 0x40B0);
}

// The shown hints are kept in the profile's options as the bits of their table: after each hint,
// "GO_CommonHints" holds the set, and the loader reads it back for the next mission.
TEST_F(DisplayTexts, ShownHintsAreKeptInTheProfileAsTheirBits) {
    test::TempFolder folder;
    platform::SetRegistryFile((folder.Path() / "registry.ini").string());
    InitCommonOpt();
    InitRegTree(GameOpt, u"Kelmfront\\normal\\00001");
    // The list has to exist for a bit to be set, but it holds no matching block, so this test
    // deals with the bits alone.
    hint_strings = list_of({u"none", u""});
    // Hints 1 and 2 never store a bit, and 3 and 4 both pass on to 5, so all three store 0x0010.
    struct Case {
        int32_t k;
        int32_t stored; // "GO_CommonHints" after the hint, starting from an empty profile
    } cases[] = {{1, 0},       {2, 0},       {3, 0x0010},  {4, 0x0010},  {5, 0x0010},
                 {6, 0x0020},  {7, 0x0040},  {8, 0x0080},  {9, 0x0100},  {10, 0x0200},
                 {11, 0x0400}, {12, 0x0800}, {13, 0x1000}, {14, 0x2000}, {15, 0x4000}};
    for (const Case& c : cases) {
        // The profile is cleared and loaded again for each case; otherwise the bits of earlier
        // hints would add up.
        GameOpt->WriteInt("GO_CommonHints", 0);
        LoadHintOptions();
        Common_Hint(c.k);
        EXPECT_EQ(GameOpt->ReadInt("GO_CommonHints", -1), c.stored) << "hint " << c.k;
        LoadHintOptions();
        EXPECT_EQ(common_hints, c.stored) << "hint " << c.k << " read back";
    }
    // The set grows hint by hint and a hint already in it leaves the profile as it is.
    GameOpt->WriteInt("GO_CommonHints", 0);
    LoadHintOptions();
    for (int32_t k : {6, 15, 3, 6})
        Common_Hint(k);
    // Hint 6 gives 0x0020, 15 gives 0x4000 and 3 gives 0x0010 through hint 5, together 0x4030; the
    // second 6 adds nothing.
    EXPECT_EQ(GameOpt->ReadInt("GO_CommonHints", -1), 0x4030);
    // Weapon w: word w div 14 + 1 under "GO_WeaponHints<word>", bit w mod 14.
    for (auto [w, word, bit] : {std::tuple{13, 1, 1 << 13}, {14, 2, 1}, {200, 15, 1 << 4}}) {
        Weapon_Hint(w);
        EXPECT_EQ(GameOpt->ReadInt("GO_WeaponHints" + std::to_string(word), -1), bit) << w;
    }
    LoadHintOptions();
    EXPECT_EQ(weapon_hints[15], 1 << 4);
    // The trees are closed while the registry file's folder still exists; the folder object goes
    // at the end of the test.
    DoneRegTrees();
    platform::SetRegistryFile("");
}

TEST_F(DisplayTexts, WeaponHintsUseFourteenBitsAWord) {
    const std::string saved = defvehicles.weapons[14].symbol;
    // The symbol becomes part of the block's key after trimming and without regard to case, so
    // "gun14 " finds GUN14.
    defvehicles.weapons[14].symbol = "gun14 ";
    hint_strings = list_of({u"COMMON HINT X GUN14", u"A gun."});
    Weapon_Hint(14);
    EXPECT_EQ(weapon_hints[2], 1);
    EXPECT_EQ(shown, std::vector<std::u16string>{u"\rA gun."});
    Weapon_Hint(14);
    EXPECT_EQ(shown.size(), 1u);
    Weapon_Hint(13);
    EXPECT_EQ(weapon_hints[1], 1 << 13);
    // Weapon numbers run from 1 to 200. Word 0 is never used, since the first weapons already go
    // to word 1.
    Weapon_Hint(0);
    Weapon_Hint(201);
    EXPECT_EQ(weapon_hints[0], 0);
    defvehicles.weapons[14].symbol = saved;
}

TEST_F(DisplayTexts, NamesFromTheirLists) {
    // The line after the key is the display name, with blanks, tabs and line ends trimmed off. A
    // key that is not found comes back unchanged.
    BNames = list_of({u"-", u"x", u"depot", u" \t\r\nDepot of Kelm"});
    EXPECT_EQ(Get_Bname("depot"), u"Depot of Kelm");
    EXPECT_EQ(Get_Bname("lab"), u"lab");
    EXPECT_EQ(Get_Bname("@x"), u"@x") << "not a side";
    EXPECT_EQ(Get_Bname("@3"), get_multiplayer_player_name(3));
    BNames = list_of({u"depot", u"first line is no key"});
    // The search begins at the second line, so a key on the first is not found.
    EXPECT_EQ(Get_Bname("depot"), u"depot");

    CharNames = list_of({u"-", u"Tom", u"  Tomas  "});
    EXPECT_EQ(Get_jmeno("Tom"), u"Tomas");
    EXPECT_EQ(Get_jmeno("J\xc3\xa1n"), u"J\u00e1n");
    // The byte E1 followed by n is no valid UTF-8 sequence, so the whole name is read as 8-bit
    // text, where E1 is the same letter.
    EXPECT_EQ(Get_jmeno("J\xe1n"), u"J\u00e1n") << "not UTF-8: the 8-bit code page";
    JapMode = true;
    CharFemaleNames = list_of({u"-", u"Anna", u"\u30a2\u30f3\u30ca"});
    CharMaleNames = list_of({u"-"});
    CharSurNames = list_of({u"-", u"Kato", u"\u52a0\u85e4"});
    // Smith has no entry among the surnames, so the part after the dot falls back to the full
    // original name and not just to Smith.
    EXPECT_EQ(Get_jmeno("Anna Smith"), u"\u30a2\u30f3\u30ca\uff65Anna Smith");
    EXPECT_EQ(Get_jmeno("Anna Kato"), u"\u30a2\u30f3\u30ca\uff65\u52a0\u85e4");
    // A single word is looked up as a surname.
    EXPECT_EQ(Get_jmeno("Kato"), u"\u52a0\u85e4");
}

TEST_F(DisplayTexts, ColourCodes) {
    EXPECT_EQ(color_to_displ(0x00123456), u"^123456");
    // The top byte is dropped and the rest is written as six upper-case digits with leading zeros.
    EXPECT_EQ(color_to_displ(0xFF00AB0C), u"^00AB0C");
    const uint32_t saved = defsides.sides[2].text_color;
    defsides.sides[2].text_color = 0x00FF8000;
    EXPECT_EQ(text_side_color(2), u"^FF8000");
    EXPECT_EQ(better_side_color(2), u"^FF8000");
    // Numbers that are no side, such as 10 and -1, give white.
    EXPECT_EQ(better_side_color(10), u"^FFFFFF");
    EXPECT_EQ(better_side_color(-1), u"^FFFFFF");
    defsides.sides[2].text_color = saved;
}

TEST_F(DisplayTexts, TheSpeakerCaptionAndFace) {
    TQVHuman h;
    h.cislo = 7;
    h.strana = 2;
    h.jmeno = "Bob";
    // The table holds a plain pointer to a local object, so the entry must be cleared before the
    // test ends.
    jednotky[7] = &h;
    const uint32_t saved = defsides.sides[2].text_color;
    defsides.sides[2].text_color = 0x00010203;
    last_title_unit = 7;
    last_title = u"Hello";
    last_title_name = true;
    // This form uses #C and a line break inside one string, while the caption lines below use ^
    // and keep name and text apart.
    EXPECT_EQ(getXichtText(), u"#C010203Bob:\rHello");
    last_title_name = false;
    EXPECT_EQ(getXichtText(), u" \rHello");

    // Speaking: the caption lines and the portrait; silent: all cleared.
    last_title_ident = 12;
    last_title_name = true;
    last_title_face = true;
    EngineOptions.SubtitlesAudio = true;
    // Only sound 12 counts as playing, matching last_title_ident, so the title is treated as being
    // spoken.
    DisplayTextHooks.sound_playing = [](int32_t id) { return id == 12; };
    last_face_tick = 0;
    zpracuj_hlasky(100);
    EXPECT_EQ(lvypis_name, u"^010203Bob:");
    EXPECT_EQ(lvypis_text, u"Hello");
    EXPECT_EQ(lxicht_jedn, 7);
    EXPECT_EQ(last_face_tick, 100);
    // Only the range is checked, as the exact value is not fixed.
    EXPECT_GE(lxicht_pusa, 1);
    EXPECT_LE(lxicht_pusa, 4);
    EngineOptions.SubtitlesAudio = false;
    last_title_face = false;
    zpracuj_hlasky(100);
    // With subtitles off the name loses its colon and the text is empty; with the face off the
    // portrait's unit is 0. The sound still plays, so the name stays.
    EXPECT_EQ(lvypis_name, u"^010203Bob");
    EXPECT_EQ(lvypis_text, u"");
    EXPECT_EQ(lxicht_jedn, 0);
    DisplayTextHooks.sound_playing = nullptr;
    // With no hook set the sound counts as finished: the title is dropped by setting its number to
    // -1, and the name is cleared too.
    zpracuj_hlasky(100);
    EXPECT_EQ(last_title_ident, -1);
    EXPECT_EQ(lvypis_name, u"");

    jednotky[7] = nullptr;
    defsides.sides[2].text_color = saved;
    last_title_unit = 0;
    last_title.clear();
}

} // namespace
} // namespace kelm
