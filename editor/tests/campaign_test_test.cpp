// Campaign testing without a display: the campaign read when none is current and the questions
// of a deletion.
#include "editor/campaign_test.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(CampaignTest, TheDefaultCampaignIsTheRememberedOneThenTheMissionsFolder) {
    const struct {
        const char* remembered;
        const char* mission;
        const char* want;
    } cases[] = {
        {"Ru", "__Dm\\01", "Ru"}, {"", "__Dm\\01", "Dm"}, {"", "__X1/07", "X1"}, {"", "demo", "Am"},
        {"", "__\\01", "Am"},     {"", "__Dm", "Am"},     {"", "", "Am"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(default_test_campaign(c.remembered, c.mission), c.want) << c.mission;
}

TEST(CampaignTest, DeletionQuestions) {
    EXPECT_EQ(camp_delete_question(1), "Saved branch of the story be deleted.");
    EXPECT_EQ(camp_delete_question(3), "Branch of story containing 3 items will be deleted.");
}

} // namespace
} // namespace kelm
