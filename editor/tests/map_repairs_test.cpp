// The one-step map repairs on a small map: the water level correction with and without a
// selection, the border grass, the unreachable flags and the fog toggle.
#include "core/text/errors.h"
#include "editor/map_repairs.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"

#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

class MapRepairs : public ::testing::Test {
protected:
    void SetUp() override { map_create(8, 8); }
    void TearDown() override {
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
    }
    // A valid hex of row y, `c` hexes from the row's first.
    static thex& at(int32_t c, int32_t y) { return hexes[y][map->hminx[size_t(y)] + c]; }
    static thex& water(int32_t c, int32_t y, uint8_t height, uint8_t level, uint8_t terrain) {
        thex& h = at(c, y);
        h.vyska2 = height;
        h.hladina = level;
        h.teren = terrain;
        return h;
    }
};

TEST_F(MapRepairs, WaterLevelCorrectionSetsLevelsAndWaterTerrain) {
    struct Case {
        uint8_t height, level, terrain; // before
        uint8_t level_after, terrain_after;
    };
    const Case cases[] = {
        {10, 5, 1, 0, 1},   // water below the ground goes
        {10, 10, 1, 10, 1}, // water level with the ground: unchanged
        {10, 18, 1, 18, 5}, // 8 deep: not deeper than 8, shallow
        {10, 19, 1, 19, 4}, // 9 deep: deep water
        {0, 1, 4, 1, 5},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        water(int32_t(i) + 1, 3, cases[i].height, cases[i].level, cases[i].terrain);
    correct_water_level(8, false);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const thex& h = at(int32_t(i) + 1, 3);
        EXPECT_EQ(h.hladina, cases[i].level_after) << i;
        EXPECT_EQ(h.teren, cases[i].terrain_after) << i;
    }
    // With a selection, only the selected hexes change.
    thex& chosen = water(1, 5, 2, 20, 1);
    thex& other = water(2, 5, 2, 20, 1);
    chosen.selected = 1;
    correct_water_level(8, true);
    EXPECT_EQ(chosen.teren, 4);
    EXPECT_EQ(other.teren, 1);
}

TEST_F(MapRepairs, BorderGrassIsClearedAlongTheEdgesOnly) {
    for (int32_t y = map->nminy; y <= map->nmaxy; ++y)
        for (int32_t x = map->nminx[size_t(y)]; x <= map->nmaxx[size_t(y)]; ++x) {
            nodes[y][x].trava1 = 7;
            nodes[y][x].trava2 = 9;
        }
    remove_border_grass();
    // The centre node of every border hex loses its grass, and so does the one of each hex one
    // right and one down of a top-row hex; the nodes of the hexes in the middle keep theirs.
    std::set<std::pair<int32_t, int32_t>> border;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
            const int32_t top = map->hminy;
            const bool below_top =
                y == top + 1 && x > map->hminx[size_t(top)] && x <= map->hmaxx[size_t(top)] + 1;
            const bool edge = y == top || y == map->hmaxy || x == map->hminx[size_t(y)] ||
                              x == map->hmaxx[size_t(y)] || below_top;
            if (invalid_hex(x, y)) continue;
            const tnode& n = nodes[x + y + 1][2 * x - y + 1];
            if (edge) {
                EXPECT_EQ(n.trava1, 0) << x << "," << y;
                EXPECT_EQ(n.trava2, 0) << x << "," << y;
            } else {
                EXPECT_EQ(n.trava1, 7) << x << "," << y;
            }
        }
    // A node beyond the table is refused.
    EXPECT_THROW(clear_node_grass(maxnodecols - 1, 10, 1), ERangeError);
    EXPECT_THROW(clear_node_grass(5, 0, 0), ERangeError);
}

TEST_F(MapRepairs, UnreachableFollowsTheSelectionAndTheFogToggleSwapsOnAndAllVisible) {
    at(2, 2).selected = 1;
    at(3, 2).selected = 3; // bit 0 counts
    at(4, 2).unreachable = 1;
    set_unreachable_on_selection(1);
    EXPECT_EQ(at(2, 2).unreachable, 1);
    EXPECT_EQ(at(3, 2).unreachable, 1);
    EXPECT_EQ(at(1, 2).unreachable, 0);
    at(4, 2).selected = 1;
    set_unreachable_on_selection(0);
    EXPECT_EQ(at(2, 2).unreachable, 0);
    EXPECT_EQ(at(4, 2).unreachable, 0);
    EXPECT_EQ(toggled_fog_all_visible(0), 2);
    EXPECT_EQ(toggled_fog_all_visible(2), 0);
    EXPECT_EQ(toggled_fog_all_visible(1), 1);
}

} // namespace
} // namespace kelm
