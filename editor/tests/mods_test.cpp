// The mod list, short names, the skeleton of a new mod and the entries its creation copies.
#include "core/text/ini_file.h"
#include "editor/mods.h"
#include "platform/path.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Checks the mod functions against real files in a temporary folder and, for short names and
// archive entries, against tables of inputs with expected results. The folder tests write or
// create files first and then read them back, so their steps depend on order. In the creation
// test, one TModCreation is passed twice, because the first call rewrites its short name and the
// second relies on that. The entry table needs no disk.
TEST(Mods, ListIsSortedByDisplayNameWithoutCase) {
    test::TempFolder folder;
    EXPECT_FALSE(mods_ini_exists(folder.Str()));
    folder.Put("zeta.ini", "[Main]\r\nMod=beta\r\n");
    folder.Put("alpha.ini", "[Main]\r\nMod=Gamma\r\n");
    folder.Put("plain.ini", "[Main]\r\nMod_Ver=2\r\n"); // no "mod" key: its file name
    folder.Put("twin.INI", "[Main]\r\nmod=beta\r\n");   // same display name: both kept
    folder.Put(".ini", "[Main]\r\nMod=hidden\r\n");     // four characters: not a mod
    folder.Put("notes.txt", "x");
    EXPECT_TRUE(mods_ini_exists(folder.Str()));
    // Each line is the file name, a bar and the display name. Ignoring case puts beta before
    // Gamma; a plain byte comparison would put the capital G first.
    const std::vector<std::string> expected{"twin.INI|beta", "zeta.ini|beta", "alpha.ini|Gamma",
                                            "plain.ini|plain"};
    std::vector<std::string> lines = scan_mod_inis(folder.Str());
    // Equal display names keep the listing's order; compare as sets of that pair.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], expected[2]);
    EXPECT_EQ(lines[3], expected[3]);
    EXPECT_TRUE((lines[0] == expected[0] && lines[1] == expected[1]) ||
                (lines[0] == expected[1] && lines[1] == expected[0]));
    // The loaded list follows the same order but drops the extension from FolderName. Only entries
    // 2 and 3 are checked by position, since the two beta entries may come either way round.
    const TModList list = load_mod_list(folder.Str());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].FolderName, "alpha");
    EXPECT_EQ(list[2].DisplayName, "Gamma");
    EXPECT_EQ(list[3].FolderName, "plain");
}

TEST(Mods, ShortNamesLoseTheBadCharacters) {
    // The pound sign is two bytes in UTF-8, and both must go. A tab stays, so control characters
    // are not among those removed.
    const std::pair<const char*, const char*> cases[] = {
        {"My Mod!", "MyMod"},
        {"a\"#$%&b", "ab"},
        {"(x)*@^~y", "xy"},
        {"pound\xC2\xA3sign", "poundsign"},
        {"keep'-+.,_", "keep'-+.,_"},
        {"tab\there", "tab\there"},
        {"", ""},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(clean_short_name(in), out) << in;
    EXPECT_EQ(strip_extension("mod.qvp"), "mod");
    // The dot belongs to a folder name, before the last slash, so there is no extension to cut.
    EXPECT_EQ(strip_extension("a.b/c"), "a.b/c");
    EXPECT_EQ(strip_extension("plain"), "plain");
}

TEST(Mods, CreationCleansFirstThenMakesTheSkeletonAndIni) {
    test::TempFolder folder;
    const std::string mods = folder / "mods";
    TModCreation c;
    c.short_name = "My Mod!";
    c.mod_name = "My Great Mod";
    // A name that needs cleaning is written back into c and refused, so nothing is on disk yet.
    // Repeating the call with the cleaned name succeeds.
    EXPECT_EQ(create_mod_skeleton(mods, c, "1.12.8"), TModCreateResult::BadCharacters);
    EXPECT_EQ(c.short_name, "MyMod");
    EXPECT_FALSE(platform::DirectoryExists(mods + "/MyMod"));
    EXPECT_EQ(create_mod_skeleton(mods, c, "1.12.8"), TModCreateResult::Created);
    for (const char* sub : {"Missions", "Missions/__AM", "Missions/__AR", "Missions/__RU",
                            "Missions/_Multiplayer", "Missions/_Skirmish"})
        EXPECT_TRUE(platform::DirectoryExists(mods + "/MyMod/" + sub)) << sub;
    const TIniFile ini(mods + "/MyMod.ini");
    EXPECT_EQ(ini.ReadString("Main", "Mod", "?"), "My Great Mod");
    // The test never sets a version, so 1.0 is the default; Req_Ver below comes from the third
    // argument.
    EXPECT_EQ(ini.ReadString("Main", "Mod_Ver", "?"), "1.0");
    EXPECT_FALSE(ini.ValueExists("Main", "Mod_Music"));
    EXPECT_EQ(ini.ReadString("Main", "Req_Ver", "?"), "1.12.8");
    EXPECT_TRUE(ini.ValueExists("Main", "Multi_Name"));
    // The same name again, or names that would leave the mods folder: refused, nothing made.
    for (const char* bad : {"MyMod", "..", ".", "a/b", "a\\b", "../outside"}) {
        // A fresh object for each name, since the call can change short_name.
        TModCreation again;
        again.short_name = bad;
        // Slashes give InvalidName rather than BadCharacters: they are refused, not cleaned away.
        // MyMod fails only because the creation above made it.
        EXPECT_EQ(create_mod_skeleton(mods, again, "1.12.8"), TModCreateResult::InvalidName) << bad;
    }
    // From the mods folder, "../outside" would land here, beside it.
    EXPECT_FALSE(platform::DirectoryExists(folder / "outside"));
}

TEST(Mods, EntriesTakenByTheBoxesTicked) {
    TModCreation none;
    TModCreation campaigns;
    campaigns.extract_campaigns = true;
    TModCreation multi;
    multi.extract_multiplayer = true;
    TModCreation skirmish;
    skirmish.extract_skirmish = true;
    TModCreation data;
    data.extract_data = true;
    struct Case {
        const char* name;
        // The expected answers with only the campaigns, multiplayer, skirmish or data box ticked.
        bool c, m, s, d;
    };
    // The rows mix both separators and letter cases. Texts.bin is left out although hints.txt from
    // the same folder is taken, and the sprite belongs to no box.
    const Case cases[] = {
        {"Campaigns\\c1\\camp.txt", true, false, false, false},
        {"Missions\\__AM\\m1\\map.txt", true, false, false, false},
        {"missions/__ru/m/map.txt", true, false, false, false},
        {"Missions\\_Multiplayer\\x\\map.txt", false, true, false, false},
        {"Missions\\_Skirmish\\y\\map.txt", false, false, true, false},
        {"Texts\\#ENG\\hints.txt", false, false, false, true},
        {"Texts\\#ENG\\Texts.bin", false, false, false, false},
        {"Lua\\menu.lua", false, false, false, true},
        {"GroundBI\\g.gbi", false, false, false, true},
        {"Sprites\\unit.gm2", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(mod_entry_taken(c.name, none)) << c.name;
        EXPECT_EQ(mod_entry_taken(c.name, campaigns), c.c) << c.name;
        EXPECT_EQ(mod_entry_taken(c.name, multi), c.m) << c.name;
        EXPECT_EQ(mod_entry_taken(c.name, skirmish), c.s) << c.name;
        EXPECT_EQ(mod_entry_taken(c.name, data), c.d) << c.name;
    }
}

} // namespace
} // namespace kelm
