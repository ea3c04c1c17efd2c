// Terraforming on small maps: step limiting by the settings and the method, pits, the view and
// whole-map updates, slope bytes, node textures and the changed-hex list.
#include "editor/dummy_ground.h"
#include "editor/terraform.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "rules/random_streams.h"
#include "rules/world_rules.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Bytes of a dummy texture file: the header, then 37 masks of w x h pixels of the value.
std::vector<uint8_t> dummy_file(uint16_t w, uint16_t h, uint8_t value) {
    std::vector<uint8_t> out{'D', 'G'};
    for (int32_t i = 0; i < 37; ++i) {
        out.push_back(uint8_t(w));
        out.push_back(uint8_t(w >> 8));
        out.push_back(uint8_t(h));
        out.push_back(uint8_t(h >> 8));
        out.insert(out.end(), size_t(w) * h, value);
    }
    return out;
}

class Terraform : public ::testing::Test {
protected:
    void SetUp() override {
        map_create(10, 10);
        terraform_settings = {};
        ClearHexChangeList();
        mvr = tmapviewrect{};
    }
    void TearDown() override {
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        terraform_settings = {};
        ClearHexChangeList();
        texture_free_all();
        ngrounds = 0;
    }
    static uint8_t& h(int32_t x, int32_t y) { return hexes[y][x].vyska2; }
    // A fresh flat map in place of the present one.
    static void remake_map() {
        map_kill(map);
        map_create(10, 10);
    }
    static void set_neighbours(int32_t x, int32_t y, std::array<int32_t, 6> heights) {
        for (int32_t k = 0; k < 6; ++k)
            h(x + dxh[size_t(k)], y + dyh[size_t(k)]) = uint8_t(heights[size_t(k)]);
    }
};

TEST_F(Terraform, ARaisedHexPullsItsNeighboursUpOrIsCutDownByTheMethod) {
    h(5, 4) = 10;
    EXPECT_FALSE(limit_height_steps());
    EXPECT_EQ(h(5, 4), 10);
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(h(5 + dxh[size_t(k)], 4 + dyh[size_t(k)]), 4) << "direction " << k;
    EXPECT_EQ(h(7, 4), 0); // two hexes away: a step of 4 is allowed
    EXPECT_TRUE(limit_height_steps());

    remake_map();
    terraform_settings.method = TTerraformMethod::lower_high_hexes;
    h(5, 4) = 10;
    EXPECT_FALSE(limit_height_steps());
    EXPECT_EQ(h(5, 4), 6);
    EXPECT_EQ(h(6, 4), 0);
}

TEST_F(Terraform, TheLowerHexsSettingLimitsTheStep) {
    terraform_settings.max_slope_selected = 2;
    // A selected low hex next to a higher unselected one may lie only 2 below it.
    hexes[4][5].selected = 1;
    h(6, 4) = 5;
    limit_height_steps();
    EXPECT_EQ(h(5, 4), 3);
    EXPECT_EQ(h(6, 4), 5);
    // Unselected below a selected higher hex: the unselected limit of 6 allows the step.
    remake_map();
    hexes[4][6].selected = 1;
    h(6, 4) = 5;
    EXPECT_TRUE(limit_height_steps());
    EXPECT_EQ(h(5, 4), 0);
}

TEST_F(Terraform, PitsAreHexesWithoutThreeNeighboursInARowNotHigher) {
    struct Case {
        const char* what;
        int32_t x, y;
        std::array<int32_t, 6> neighbours;
        bool pit;
    };
    const Case cases[] = {
        {"five higher, one equal", 5, 4, {2, 2, 2, 2, 2, 0}, true},
        {"three in a row not higher", 5, 4, {2, 2, 2, 0, 0, 0}, false},
        {"the run wraps from 5 to 1", 5, 4, {0, 0, 2, 2, 2, 0}, false},
        {"two and one apart", 5, 4, {0, 0, 2, 0, 2, 2}, true},
        {"all higher", 5, 4, {1, 1, 1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        remake_map();
        set_neighbours(c.x, c.y, c.neighbours);
        EXPECT_EQ(hex_is_pit(c.x, c.y), c.pit) << c.what;
    }
    // In the map's corner the three neighbours off the map count as not higher; on the first
    // row two off the map are not enough.
    remake_map();
    for (int32_t k = 0; k < 6; ++k) {
        if (!invalid_hex(0 + dxh[size_t(k)], 0 + dyh[size_t(k)]))
            h(0 + dxh[size_t(k)], 0 + dyh[size_t(k)]) = 3;
        if (!invalid_hex(3 + dxh[size_t(k)], 0 + dyh[size_t(k)]))
            h(3 + dxh[size_t(k)], 0 + dyh[size_t(k)]) = 3;
    }
    EXPECT_FALSE(hex_is_pit(0, 0));
    EXPECT_TRUE(hex_is_pit(3, 0));
}

TEST_F(Terraform, SmoothingRaisesAPitUntilItIsNoneAndTheViewUpdateLeavesPitsWithoutSteepSteps) {
    set_neighbours(5, 4, {2, 2, 2, 2, 2, 0});
    mvr.x = map->maprect.Left;
    mvr.y = map->maprect.Top;
    mvr.dx = uint16_t(map->maprect.Right - map->maprect.Left);
    mvr.dy = uint16_t(map->maprect.Bottom - map->maprect.Top);
    terraform_and_update_view();
    EXPECT_EQ(h(5, 4), 0); // no step above 6: the quick update smooths nothing
    terraform_and_smooth();
    EXPECT_FALSE(hex_is_pit(5, 4));
    EXPECT_GE(h(5, 4), 1);
    // The whole-map update leaves no pit anywhere.
    remake_map();
    set_neighbours(5, 4, {2, 2, 2, 2, 2, 0});
    terraform_and_update_map();
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            EXPECT_FALSE(hex_is_pit(x, y)) << x << "," << y;
}

TEST_F(Terraform, SlopeBytesAndTheRectangleRulesMatchTheWholeMapRules) {
    h(6, 4) = 2;
    THexRect all{-10, 0, 20, 9};
    slopes_rect(all);
    EXPECT_EQ(hexes[4][5].svah, 22); // 2 below the highest neighbour, direction undetermined
    EXPECT_EQ(hexes[4][6].svah, 0);
    // The rectangle variants over the whole map give what the whole-map passes give.
    h(3, 6) = 5;
    h(7, 2) = 3;
    node_heights_rect(all);
    slopes_rect(all);
    slope_directions_rect(all);
    std::vector<uint8_t> rect_nodes, rect_slopes;
    for (int32_t y = map->nminy; y <= map->nmaxy; ++y)
        for (int32_t x = map->nminx[size_t(y)]; x <= map->nmaxx[size_t(y)]; ++x)
            rect_nodes.push_back(nodes[y][x].vyska);
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            rect_slopes.push_back(hexes[y][x].svah);
    uprav_vysky_nodu_podle_vysek_hexu();
    urci_svahy();
    urci_sklony_svahu();
    std::vector<uint8_t> map_nodes, map_slopes;
    for (int32_t y = map->nminy; y <= map->nmaxy; ++y)
        for (int32_t x = map->nminx[size_t(y)]; x <= map->nmaxx[size_t(y)]; ++x)
            map_nodes.push_back(nodes[y][x].vyska);
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            map_slopes.push_back(hexes[y][x].svah);
    EXPECT_EQ(rect_nodes, map_nodes);
    EXPECT_EQ(rect_slopes, map_slopes);
}

TEST_F(Terraform, NodeTexturesFollowTerrainAndSlopeAndCornersMarkTheirMix) {
    ngrounds = 2;
    defgrounds.grounds[1].dummy_color = 0x30A050;
    defgrounds.grounds[2].dummy_color = 0x70C0E0;
    ASSERT_TRUE(dummy_textures_from_memory(dummy_file(4, 3, 0)));
    hexes[4][5].teren = 2;
    hexes[4][6].svah = 2 * 8 + 3;
    hexes[4][7].svah = 6 * 8 + 6; // undetermined direction: the next steepness's first entry
    node_textures();
    auto centre = [](int32_t x, int32_t y) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(x, y, 6, nx, ny);
        return int32_t(nodes[ny][nx].texture);
    };
    EXPECT_EQ(centre(5, 4), dummy_flat_slot(2));
    EXPECT_EQ(centre(6, 4), dummy_slope_slot(1 * 36 + 1 * 6 + 3));
    EXPECT_EQ(centre(7, 4), dummy_slope_slot(2 * 36 + 0));
    EXPECT_EQ(centre(6, 8), dummy_flat_slot(1));
    EXPECT_NE(dummy_flat_slot(2), 0);
    // A corner among three hexes of one texture gets 0; a corner of mixed hexes gets a word
    // 1 + r + 16p + 64i with p = 1 for even corners.
    int32_t qx = 0, qy = 0;
    hex_to_node_with_dir(6, 8, 0, qx, qy);
    EXPECT_EQ(nodes[qy][qx].texture, 0);
    hex_to_node_with_dir(5, 4, 0, qx, qy);
    const int32_t word = nodes[qy][qx].texture;
    EXPECT_GE(word, 1 + 16);
    EXPECT_LT(word, 1 + 16 + 16 + 64 * 3);
    EXPECT_EQ((word - 1) / 16 % 4, 1); // p = 1 for the even corner 0

    // The opened mission's streams stay as they were.
    const int32_t seed = randomseed(TRandStream::terraform);
    node_textures_keeping_streams();
    EXPECT_EQ(randomseed(TRandStream::terraform), seed);
}

TEST_F(Terraform, TheChangeListGrowsByTheFourNeighboursOnTheMap) {
    add_hex_change_if_on_map(5, 4);
    add_hex_change_if_on_map(-1, 4);
    ASSERT_EQ(HexChangeList.size(), 1u);
    grow_hex_change_list();
    std::vector<std::pair<int32_t, int32_t>> got;
    got.reserve(HexChangeList.size());
    for (const THexCoord& c : HexChangeList)
        got.emplace_back(c.X, c.Y);
    EXPECT_EQ(got,
              (std::vector<std::pair<int32_t, int32_t>>{{5, 4}, {5, 3}, {5, 5}, {4, 4}, {6, 4}}));
    ClearHexChangeList();
    for (int32_t i = 0; i < 10000; ++i)
        AddToHexChangeList(1, 1, true);
    grow_hex_change_list();
    EXPECT_EQ(HexChangeList.size(), 10000u);
}

// Two raised hexes on flat ground, (5, 4) at 3 and its direction-1 neighbour (6, 4) at 5: the
// node heights, slope bytes with their directions and the grass shading worked out by hand.
TEST_F(Terraform, NodeHeightsSlopeDirectionsAndShadingOfTwoRaisedHexes) {
    h(5, 4) = 3;
    h(6, 4) = 5;
    uprav_vysky_nodu_podle_vysek_hexu();
    urci_svahy();
    urci_sklony_svahu();
    priprav_odstiny_travy_podle_vysek();
    auto node = [](int32_t x, int32_t y, int32_t k) -> const tnode& {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(x, y, k, nx, ny);
        return nodes[ny][nx];
    };
    struct NodeCase {
        int32_t x, y, k, height;
    };
    for (const NodeCase& c : {NodeCase{5, 4, 6, 6},  // max(2 x 3, 0 + 5)
                              NodeCase{6, 4, 6, 10}, // max(2 x 5, 0 + 5)
                              NodeCase{7, 4, 6, 5},  // max(0, 0 + 5): lowest plus highest
                              NodeCase{5, 4, 0, 6},  // neighbours 5 and 0 are flat: 2 x 3
                              NodeCase{5, 4, 1, 10}, // neighbour 1 is (6, 4): 2 x 5
                              NodeCase{5, 4, 2, 10}, NodeCase{5, 4, 3, 6}, NodeCase{2, 2, 6, 0}}) {
        EXPECT_EQ(node(c.x, c.y, c.k).vyska, c.height) << c.x << "," << c.y << " " << c.k;
    }
    struct SlopeCase {
        int32_t x, y, slope;
    };
    for (const SlopeCase& c : {SlopeCase{5, 4, 2 * 8 + 1}, // rises by 2 towards direction 1
                               SlopeCase{7, 4, 5 * 8 + 4}, // rises by 5 towards direction 4
                               SlopeCase{6, 3, 5 * 8 + 3}, // rises by 5 towards direction 3
                               SlopeCase{6, 4, 0},         // not lower than any neighbour
                               SlopeCase{2, 2, 0}}) {
        EXPECT_EQ(hexes[c.y][c.x].svah, c.slope) << c.x << "," << c.y;
    }
    // Centre of (5, 4), height 6, corners 6, 10, 10, 6, 6, 6: g = 0 + 8 + 4 + 0 + 0 + 0 = 12;
    // centre of (7, 4), height 5, corners 0, 0, 0, 0, 10, 10: g = -5 - 10 - 5 + 5 - 10 - 5.
    struct ShadeCase {
        int32_t x, y, g, light;
    };
    for (const ShadeCase& c :
         {ShadeCase{5, 4, 12, 3}, ShadeCase{7, 4, -30, -3}, ShadeCase{2, 2, 0, 0}}) {
        EXPECT_EQ(node(c.x, c.y, 6).svetlost2, c.g) << c.x << "," << c.y;
        EXPECT_EQ(node(c.x, c.y, 6).svetlost, c.light) << c.x << "," << c.y;
    }
}

} // namespace
} // namespace kelm
