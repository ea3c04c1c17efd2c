// The lint of the buildings' portraits: every building type of the demo rules whose kind has a
// command icon picture finds its portrait and its nation's background in the archives the build
// packs, by the names the game's portrait code reads ("interface\Faces\<nation><picture>.png" and
// "editor\<us|ar|ru>_bud.png"), so no building shows an empty portrait.
#include "data/tests/packed_rules.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "sail/world/game_ui_defs.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

TEST(DemoBuildingFaces, EveryBuildingWithAPictureNameFindsItsPortraitAndBackground) {
    const test::TPackedDemoRules rules;
    int32_t pictured = 0;
    for (int32_t t = 1; t <= nbuildings && t < int32_t(defbuildings.buildings.size()); ++t) {
        const tdefbuilding& def = defbuildings.buildings[size_t(t)];
        const std::string name = BuildingPictureName(def.kind);
        if (def.ident.empty() || name.empty()) continue;
        SCOPED_TRACE(def.ident);
        static const char* const codes[] = {"us", "us", "ar", "ru"};
        const std::string portrait =
            "interface\\Faces\\" + std::to_string(def.nation) + name + ".png";
        const std::string background =
            std::string("editor\\") + codes[def.nation <= 3 ? def.nation : 0] + "_bud.png";
        for (const std::string& file : {portrait, background}) {
            test::ExpectPacked(file);
        }
        ++pictured;
    }
    EXPECT_GE(pictured, 5);
}

} // namespace
} // namespace kelm
