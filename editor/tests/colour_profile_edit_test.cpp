// Copies of colour profiles, their texts, the saved slots' names and the text versions.
#include "core/diag/exception.h"
#include "editor/colour_profile_edit.h"
#include "editor/colour_profile_writer.h"
#include "editor/tests/colour_commands.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Checks the editing helpers for colour profiles: copying and swapping commands, the texts shown
// for rules and values, the file of slot names, and the numbered version files. Profiles are built
// in memory with test::colour_command, while names and versions go through a temporary folder that
// each test makes for itself. The copy tests change only the copy and then look at the source,
// which shows that the two share no rules.
TEST(ColourProfileEdit, CopiesOwnTheirRulesAndSwapsExchangeContents) {
    tcolorproc p;
    p.rules.push_back(
        {{test::colour_command(CC_TYPE, 6)},
         {test::colour_command(CC_RGB, 100, 90, 80), test::colour_command(CC_ADD, 40, 255)}});
    p.rules[0].conditions[0].neg = true;
    // An empty rule is copied too, hence the two rules expected in the copy.
    p.rules.emplace_back();
    const PColorProc copy = copy_coldef(&p);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->rules.size(), 2u);
    EXPECT_TRUE(copy->rules[0].conditions[0].neg);
    EXPECT_EQ(copy->rules[0].commands[1].param2, 255);
    EXPECT_EQ(copy_coldef(nullptr), nullptr);
    swap_colorcom(&copy->rules[0].commands[0], &copy->rules[0].commands[1]);
    EXPECT_EQ(copy->rules[0].commands[0].typ, CC_ADD);
    EXPECT_EQ(p.rules[0].commands[0].typ, CC_RGB); // the source stays
    tcolorcom& same = copy->rules[0].commands[0];
    // Swapping a command with itself must leave its contents intact.
    swap_colorcom(&same, &same);
    EXPECT_EQ(same.typ, CC_ADD);
    // A null source leaves the target as it was.
    copy_colorcom(nullptr, &same);
    EXPECT_EQ(same.typ, CC_ADD);
}

TEST(ColourProfileEdit, TheRuleListAndTheGridsShowTheValues) {
    tcolorrule rule{
        {test::colour_command(CC_TYPE, 6), test::colour_command(CC_INIDENT, 0, 0, 0, "Scout")},
        {test::colour_command(CC_ALL, 120)}};
    rule.conditions[1].neg = true; // negation is not shown in the list
    EXPECT_EQ(rule_list_text(rule), "type human inident Scout ");
    // A rule with commands but no conditions reads differently from one that has neither.
    EXPECT_EQ(rule_list_text(tcolorrule{{}, {test::colour_command(CC_HUE, -90)}}), "conditionless");
    EXPECT_EQ(rule_list_text(tcolorrule{}), "empty");
    EXPECT_EQ(action_value_text(test::colour_command(CC_RGB, 100, 90, 80)), "100, 90, 80");
    // The second parameter is shown as six hexadecimal digits, so 255 becomes 0000FF.
    EXPECT_EQ(action_value_text(test::colour_command(CC_ADD, 40, 255)), "40, 0000FF");
    EXPECT_EQ(action_value_text(test::colour_command(CC_HUE, -90)), "-90");
    EXPECT_EQ(condition_value_text(test::colour_command(CC_INDEX, 3)), "3");
}

TEST(ColourProfileEdit, SlotNamesAreReadWordByWordAndWrittenBack) {
    // Quotes make several words one name. The stray word after slot 3 is skipped, and the name
    // given for slot 11 is dropped without disturbing the slot 1 entry that follows it.
    const std::string text = "{remark} Profile 3 \"Dry season\" junk Profile 11 Lost Profile 1 A";
    const TProfileNames names = read_profile_names(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(names[3], "Dry season");
    EXPECT_EQ(names[1], "A");
    EXPECT_TRUE(names[10].empty());
    test::TempFolder folder;
    write_profile_names(folder / "names.txt", names);
    // Slots are written in number order whatever order they were read in, empty ones are left out,
    // and only a name with a space gets quotes here.
    EXPECT_EQ(test::ReadFile(folder / "names.txt"), "Profile 1 A\r\nProfile 3 \"Dry season\"\r\n");
    EXPECT_EQ(load_profile_names(folder / "names.txt"), names);
    EXPECT_EQ(load_profile_names(folder / "none.txt"), TProfileNames{});
    // A word that is not a number after Profile is an error, unlike stray words between entries.
    const std::string bad = "Profile x Name";
    EXPECT_THROW(read_profile_names(std::vector<uint8_t>(bad.begin(), bad.end())), Exception);
}

TEST(ColourProfileEdit, VersionsAreNumberedFilesWhoseSizeFindsTheCurrentOne) {
    EXPECT_EQ(colour_version_file(0), "Colors.00");
    EXPECT_EQ(colour_version_file(9), "Colors.09");
    EXPECT_EQ(colour_version_file(10), "Colors.10");
    EXPECT_EQ(colour_version_file(123), "Colors.123");
    test::TempFolder folder;
    // With no version files the highest number is -1, so the number after it is 0.
    EXPECT_EQ(list_colour_versions(folder.Str()).highest, -1);
    folder.Put("colors.txt", "begin end");
    folder.Put("Colors.00", "begin");
    folder.Put("COLORS.01", "begin end");
    folder.Put("colors.07", "begin end"); // the same size: the first in listing order counts
    folder.Put("Colors.bak", "begin end");
    // Only an all-digit extension makes a version, so this file and the .bak one are not listed.
    // File names match in either letter case.
    folder.Put("Colors.0x", "x");
    const TColourVersions v = list_colour_versions(folder.Str());
    EXPECT_EQ(v.numbers, (std::vector<int32_t>{0, 1, 7}));
    EXPECT_EQ(v.highest, 7);
    // colors.txt has 9 bytes and version 0 only 5, so version 1 is the first of equal size.
    EXPECT_EQ(v.current, 1);
}

} // namespace
} // namespace kelm
