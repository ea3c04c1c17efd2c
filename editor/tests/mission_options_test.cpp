// The map preferences' labels, fog step, working-files check, author field and description.
#include "editor/mission_options.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(MissionOptions, NumberLabelsAndCampaigns) {
    // The table sits on the edges of the numbering: 0 gives a word, 9 and 10 show the padding to
    // two digits, and 16 to 19 are shown as the number less 4 (16 gives 12, 19 gives 15) until 20
    // counts plainly again.
    const std::pair<int32_t, const char*> numbers[] = {
        {0, "Unsorted"},    {1, "Mission 01"},       {9, "Mission 09"},       {10, "Mission 10"},
        {15, "Mission 15"}, {16, "Mission alt. 12"}, {19, "Mission alt. 15"}, {20, "Mission 20"},
    };
    for (const auto& [n, label] : numbers)
        EXPECT_EQ(mission_number_label(n), label) << n;
    EXPECT_STREQ(mission_campaign_label(0), "No Campaign");
    EXPECT_STREQ(mission_campaign_label(3), "Russian Campaign");
    EXPECT_STREQ(mission_campaign_label(6), "Extra Campaign 2");
    // One past the last campaign gives an empty string rather than null, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(mission_campaign_label(7), "");
}

TEST(MissionOptions, FogGroupsCycleAndTheFieldsAreChecked) {
    int32_t g = 4;
    // Nine steps from 4 pass 9, wrap to 1 and end on 4 again, so 0 is not part of the cycle.
    for (int i = 0; i < 9; ++i)
        g = next_fog_group(g);
    EXPECT_EQ(g, 4);
    EXPECT_EQ(next_fog_group(9), 1);
    EXPECT_EQ(next_fog_group(1), 2);
    EXPECT_STREQ(working_files_error(false, "", ""), "");
    EXPECT_STREQ(working_files_error(true, "a", "b"), "");
    EXPECT_STREQ(working_files_error(true, "a", ""), working_files_message);
    EXPECT_STREQ(working_files_error(true, "", "b"), working_files_message);
    EXPECT_EQ(author_shown(""), "(autor)");
    EXPECT_EQ(author_shown("Jane"), "Jane");
    EXPECT_EQ(author_stored("(autor)"), "");
    // The placeholder is matched exactly; with a trailing blank it counts as a typed name.
    EXPECT_EQ(author_stored("(autor) "), "(autor) ");
}

TEST(MissionOptions, TheDescriptionComesFromTheFirstLinesOfEachKind) {
    EXPECT_EQ(mission_description({}).title, "Unnamed");
    EXPECT_EQ(mission_description({}).briefing, "No briefing");
    // The first line of a kind wins, so "Later" does not replace the title.
    const TMissionDescription d = mission_description(
        {u"x other", u"@ The Ford", u"% Hold it.", u"@ Later", u"& North", u"&"});
    EXPECT_EQ(d.title, "The Ford");
    EXPECT_EQ(d.briefing, "Hold it.");
    EXPECT_EQ(d.place, "North");
}

} // namespace
} // namespace kelm
