// The texts of a mission of the third campaign name the mineral ostrite, through the campaign
// query the world's wiring binds.
#include "core/text/lang_texts.h"
#include "map/map_areas.h"
#include "programs/wiring/world_wiring.h"
#include "rules/game_data.h"
#include "sail/compiler/lexer.h"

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

TEST(WorldWiring, TheScriptCompilerReadsTheMapsAreaNamesAsTheirNumbers) {
    SailFindArea = nullptr;
    WireMissionWorld();
    delete_areas();
    for (const char* name : {"Crossing", "Wilds", "crossing"}) {
        areas[static_cast<size_t>(++nareas)] = std::make_unique<tarea>();
        areas[static_cast<size_t>(nareas)]->name = name;
    }
    struct TCase {
        const char* word;
        bool found;
        int32_t area;
    };
    // Letter case aside, the first area of the name.
    for (const TCase& c :
         {TCase{"Crossing", true, 1}, TCase{"WILDS", true, 2}, TCase{"crossing", true, 1},
          TCase{"Wild", false, 0}, TCase{"", false, 0}}) {
        int32_t area = 0;
        EXPECT_EQ(is_area_identifier(c.word, area), c.found) << c.word;
        EXPECT_EQ(area, c.area) << c.word;
    }
    delete_areas();
    int32_t area = 0;
    EXPECT_FALSE(is_area_identifier("Crossing", area));
    SailFindArea = nullptr;
}

} // namespace
} // namespace kelm
