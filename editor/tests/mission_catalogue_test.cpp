// What the mission dialogs show and write beside a mission: the map size read from a map text,
// the cleaning of a duplicate's name, and colour profiles written as the palette registry reads
// them (laid out line by line, read back, and saved into the mission folder).
#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "editor/colour_profile_writer.h"
#include "editor/mission_catalogue.h"
#include "editor/tests/colour_commands.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/game_data.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(MissionCatalogue, TheMapSizeComesFromTheSizeLineOfTheMainDefinitions) {
    struct Case {
        const char* text;
        const char* size;
    };
    for (const Case& c : {
             Case{"MAP\r\nMAIN_DEFINITIONS\r\n  SIZE 60 80\r\nEND_OF_MAIN_DEFINITIONS\r\n",
                  "60x80"},
             Case{"MAIN_DEFINITIONS\n\t size 120 44  \n", "120x44"},
             // The search ends with the main definitions; later SIZE words belong to units.
             Case{"MAIN_DEFINITIONS\r\nEND_OF_MAIN_DEFINITIONS\r\nSIZE 5 -1\r\n", "?x?"},
             Case{"MAIN_DEFINITIONS\r\n  FOG_TYPE 0\r\n", "?x?"},
             Case{"", "?x?"},
             // The rest of the line follows the "x".
             Case{"MAIN_DEFINITIONS\r\nSIZE 60 80 90\r\n", "60x80 90"},
         })
        EXPECT_EQ(map_size_from_text(c.text), c.size) << c.text;
    const test::TempFolder folder;
    EXPECT_EQ(read_map_size(folder / "none/map.txt"), "?x?");
    EXPECT_EQ(read_map_size(folder.Put("map.txt", "MAIN_DEFINITIONS\r\n SIZE 2 4\r\n")), "2x4");
}

TEST(MissionCatalogue, ADuplicatesNameKeepsLettersDigitsBlanksAndThreeMarks) {
    struct Case {
        const char *typed, *cleaned;
    };
    for (const Case& c : {Case{"  My Map!", "My Map!"}, Case{"a/b\\c..d", "abcd"},
                          Case{"x-y_z 2", "x-y_z 2"}, Case{"   ", ""},
                          Case{"\xc3\x9c"
                               "ber",
                               "ber"},
                          Case{"*?:", ""}})
        EXPECT_EQ(clean_duplicate_name(c.typed), c.cleaned) << c.typed;
}

TEST(MissionCatalogue, ColourProfilesAreWrittenLineByLineAndReadBack) {
    for (const auto& [value, text] :
         {std::pair{0u, "000000"}, std::pair{255u, "0000FF"}, std::pair{0x1234567u, "1234567"}})
        EXPECT_EQ(color_to_hex6(value), text);
    const test::TempFolder folder;
    // Two rules: humans whose identifier lacks "Scout" made redder, then all brighter.
    tcolorproc profile;
    profile.rules.push_back(
        {{test::colour_command(CC_TYPE, 6),
          test::colour_command(CC_INIDENT, 0, 0, 0, "Scout", true)},
         {test::colour_command(CC_RGB, 100, 90, 80), test::colour_command(CC_ADD, 40, 0xFF)}});
    profile.rules.push_back({{}, {test::colour_command(CC_ALL, 120)}});
    write_coldef(&profile, folder / "a/colors.txt");
    EXPECT_EQ(test::ReadFile(folder / "a/colors.txt"),
              "begin\r\n? type human\r\n? not inident Scout\r\n ! rgb 100 90 80\r\n ! add 40 "
              "0000FF\r\nnew\r\n ! all 120\r\nend\r\n");
    const PColorProc back = read_coldef(folder / "a/colors.txt");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->rules.size(), 2u);
    EXPECT_EQ(back->rules[0].conditions.size(), 2u);
    EXPECT_TRUE(back->rules[0].conditions[1].neg);
    EXPECT_EQ(back->rules[0].commands[1].param2, 0xFF);
    EXPECT_EQ(back->rules[1].commands[0].param1, 120);

    // An empty profile; conditions without actions are dropped; an empty later rule writes
    // nothing; identifiers with blanks or quotes are quoted; negative values stay.
    write_coldef(nullptr, folder / "empty.txt");
    EXPECT_EQ(test::ReadFile(folder / "empty.txt"), "begin\r\nend\r\n");
    tcolorproc odd;
    odd.rules.push_back({{test::colour_command(CC_INDEX, 3)}, {}});
    odd.rules.push_back({});
    odd.rules.push_back({{test::colour_command(CC_IDENT, 0, 0, 0, "a \"b\"")},
                         {test::colour_command(CC_HUE, -90)}});
    odd.rules.push_back(
        {{test::colour_command(CC_IDENT, 0, 0, 0, "")}, {test::colour_command(CC_ADD, 5, 0)}});
    write_coldef(&odd, folder / "odd.txt");
    EXPECT_EQ(test::ReadFile(folder / "odd.txt"),
              "begin\r\nnew\r\n? ident \"a &\"b&\"\"\r\n ! hue -90\r\nnew\r\n? ident \"\"\r\n ! "
              "add 5 000000\r\nend\r\n");
    const PColorProc odd_back = read_coldef(folder / "odd.txt");
    ASSERT_NE(odd_back, nullptr);
    ASSERT_EQ(odd_back->rules.size(), 3u);
    EXPECT_EQ(odd_back->rules[1].conditions[0].params1, "a \"b\"");
    EXPECT_EQ(odd_back->rules[1].commands[0].param1, -90);
    EXPECT_EQ(odd_back->rules[2].conditions[0].params1, "");
}

TEST(MissionCatalogue, TheMissionProfileIsSavedOnlyWhenThereIsOne) {
    const test::TempFolder folder;
    const std::string saved_exe = ExeDir;
    ExeDir = folder.Str();
    UseMod = false;
    tcolorproc* const saved = colorproc_local;
    colorproc_local = nullptr;
    save_mission_coldef("__AM\\One");
    EXPECT_FALSE(std::filesystem::exists(folder / "Missions/__AM/One/colors.txt"));
    tcolorproc profile;
    profile.rules.push_back({{}, {test::colour_command(CC_SAT, 50)}});
    colorproc_local = &profile;
    save_mission_coldef("__AM\\One");
    EXPECT_EQ(test::ReadFile(folder / "Missions/__AM/One/colors.txt"),
              "begin\r\n ! sat 50\r\nend\r\n");
    colorproc_local = saved;
    ExeDir = saved_exe;
}

} // namespace
} // namespace kelm
