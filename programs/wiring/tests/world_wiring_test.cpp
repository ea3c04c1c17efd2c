// The texts of a mission of the third campaign name the mineral ostrite, through the campaign
// query the world's wiring binds.
#include "core/text/lang_texts.h"
#include "programs/wiring/world_wiring.h"
#include "rules/game_data.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(WorldWiring, TheThirdCampaignsTextsNameTheMineralOstrite) {
    GetMissCamp = nullptr;
    ForceKelm2Ostr = false;
    MultiLangSibCap = u"Kelmite";
    MultiLangSibLow = u"kelmite";
    WireMapState();
    mission_campaign = 3;
    EXPECT_EQ(Kelm2Ostr(u"Kelmite mine"), u"Ostrite mine");
    mission_campaign = 2;
    EXPECT_EQ(Kelm2Ostr(u"Kelmite mine"), u"Kelmite mine");
    mission_campaign = 0;
    GetMissCamp = nullptr;
}

} // namespace
} // namespace kelm
