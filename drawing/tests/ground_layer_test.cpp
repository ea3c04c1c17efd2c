// The ground layer's trampling table: which grass kind and picture a node's upright state and
// grass amount choose.
#include "drawing/ground_layer.h"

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

} // namespace
} // namespace kelm
