// The ground layer's trampling table: which grass kind and picture a node's upright state and
// grass amount choose; and the grass steps a map may hold, refused when the map is taken up.
#include "core/text/errors.h"
#include "drawing/ground_layer.h"
#include "map/fog_nodes.h"
#include "map/hex_map.h"
#include "map/sectors.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(GroundLayer, TramplingTable) {
    struct Case {
        int32_t upright, amount, kind, frame;
    };
    const Case cases[] = {
        {3, 1, 1, 1},  {3, 8, 1, 8},   {3, 9, 1, 9},   {3, 15, 1, 15}, {2, 5, 1, 5},
        {2, 9, 2, 9},  {2, 12, 2, 10}, {2, 15, 2, 11}, {1, 8, 2, 8},   {1, 9, 2, 8},
        {1, 10, 2, 9}, {1, 15, 2, 9},  {0, 3, 2, 3},   {0, 12, 2, 8},  {0, 15, 2, 8},
    };
    for (const Case& c : cases) {
        const TGrassFrame f = tabseslaputravy[size_t(3 - c.upright)][size_t(c.amount)];
        EXPECT_EQ(f.kind, c.kind) << "upright " << c.upright << ", amount " << c.amount;
        EXPECT_EQ(f.frame, c.frame) << "upright " << c.upright << ", amount " << c.amount;
    }
}

TEST(GroundLayer, AMapsGrassHueAndBrightnessOutsideOneToSevenAreRefusedWhenItLoads) {
    // The steps -3..3 draw through the palettes of hue and brightness 1..7 (step + 4).
    struct Case {
        int8_t odstin, svetlost;
        bool refused;
    };
    const Case cases[] = {
        {-3, -3, false}, {3, 3, false}, {0, 0, false}, {4, 0, true},
        {-4, 0, true},   {0, 4, true},  {0, -4, true}, {127, -128, true},
    };
    for (const Case& c : cases) {
        map_create(12, 10);
        sectors_update();
        tnode& n = nodes[map->nmaxy / 2][map->nminx[size_t(map->nmaxy / 2)] + 3];
        n.odstin = c.odstin;
        n.svetlost = c.svetlost;
        if (c.refused) {
            try {
                ground_initmap();
                ADD_FAILURE() << int(c.odstin) << "/" << int(c.svetlost) << " taken";
            } catch (const ERangeError& e) {
                EXPECT_STREQ(e.what(), "Range check error");
            }
        } else {
            EXPECT_NO_THROW(ground_initmap()) << int(c.odstin) << "/" << int(c.svetlost);
        }
        fn_close();
        sectors_close();
        map_kill(map);
        map = nullptr;
    }
}

} // namespace
} // namespace kelm
