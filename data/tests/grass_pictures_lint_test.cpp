// The lint of the grass pictures: every picture name the demo rules give a grass type, untrampled
// and trampled, finds its sprite set and its palette in the archives the build packs, by the name
// the grass loader reads ("grass\<name>.gmz" and ".p16"), so no grass the map carries goes
// undrawn.
#include "data/tests/packed_rules.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "rules/world_rules.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

TEST(DemoGrassPictures, EveryGrassPictureNameFindsItsSetAndPalette) {
    const test::TPackedDemoRules rules;
    ASSERT_GE(ngrasstypes, 1);
    int32_t named = 0;
    for (int32_t t = 1; t <= ngrasstypes && t <= maxgrasstypes; ++t) {
        const tdefgrasstype& def = defgrass.types[size_t(t)];
        for (int32_t state = 1; state <= 2; ++state)
            for (int32_t v = 0; v < def.count[size_t(state)] && v < maxgrasssymbols; ++v) {
                const std::string& name = def.symbols[size_t(state)][size_t(v)];
                SCOPED_TRACE(def.name + " " + std::to_string(state) + " " + name);
                EXPECT_FALSE(name.empty());
                for (const char* ext : {".gmz", ".p16"}) {
                    const std::string file = "grass\\" + name + ext;
                    test::ExpectPacked(file);
                }
                ++named;
            }
    }
    // The demo's green, dry and reed kinds name six pictures between them: the walk saw them.
    EXPECT_GE(named, 6);
}

} // namespace
} // namespace kelm
