#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "pictures/view_geometry.h"
#include "rules/hex_math.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

struct Sectors : ::testing::Test {
    void make(uint16_t dx, uint16_t dy) {
        map_create(dx, dy);
        sectors_update();
    }
    void TearDown() override {
        sectors_close();
        map_kill(map);
        map = nullptr;
    }
};

// The mask starts never seen everywhere; the valid nodes of the rectangle's node range are
// painted column by column, top to bottom, each column's rows shifted half a row per column.
TEST_F(Sectors, RectangleMaskWalksTheValidNodesInOrder) {
    make(10, 6);
    static std::vector<std::pair<int32_t, int32_t>> painted;
    painted.clear();
    sectors_drawmasknode = [](tfogmask& m, const TRect& r, int32_t nx, int32_t ny) {
        painted.emplace_back(nx, ny);
        // A node paints its pixel's class at the mask's first byte, as a marker.
        EXPECT_EQ(m.rect, r);
        m.data[0] = 0;
    };
    tfogmask mask;
    const TRect r{20, 10, 90, 50};
    sectors_createrectmask(r, mask);
    EXPECT_EQ(mask.data_size, 70 * 40);
    EXPECT_EQ(mask.data[0], 0);
    EXPECT_EQ(mask.data[1], 2) << "what no node paints stays never seen";
    EXPECT_EQ(mask.data[70 * 40 - 1], 2);
    TRect n;
    rect2noderect(r, n);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int32_t tx = n.Left; tx < n.Right; ++tx)
        for (int32_t ty = n.Top + (tx - n.Left) / 2; ty < n.Bottom + (tx - n.Left) / 2; ++ty)
            if (valid_node(tx, ty)) expected.emplace_back(tx, ty);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(painted, expected);
    for (const auto& [nx, ny] : painted)
        EXPECT_TRUE(valid_node(nx, ny));

    // The buffer is reused when large enough and refilled; a larger rectangle grows it.
    painted.clear();
    const TDrawMaskNodeProc saved = sectors_drawmasknode;
    sectors_drawmasknode = nullptr;
    sectors_createrectmask(TRect{0, 0, 10, 10}, mask);
    EXPECT_EQ(mask.data_size, 70 * 40);
    EXPECT_EQ(mask.data[0], 2);
    sectors_createrectmask(TRect{0, 0, 100, 100}, mask);
    EXPECT_EQ(mask.data_size, 100 * 100);
    EXPECT_TRUE(std::all_of(mask.data.begin(), mask.data.end(), [](uint8_t b) { return b == 2; }));
    sectors_drawmasknode = saved;
}

TEST_F(Sectors, GridSizes) {
    make(10, 6);
    EXPECT_EQ(sec_dx, 7);
    EXPECT_EQ(sec_dy, 6);
    EXPECT_EQ(sec_x, -56);
    EXPECT_EQ(sec_y, -96);
    EXPECT_EQ(sectors[1][2].rect, (TRect{56, -48, 112, 0}));
    sectors_close();
    map_kill(map);
    make(10, 9); // 8 * 18 + 192 = 336 pixels: exactly 7 rows
    EXPECT_EQ(sec_dy, 7);
    sectors_close();
    map_kill(map);
    make(1, 1);
    EXPECT_TRUE(sectors_ready());
    uint16_t hx = 9, hy = 9;
    int32_t px, py;
    hex_coordinates(0, 0, px, py);
    EXPECT_TRUE(sectors_find_hex(px + 3, py - 2, hx, hy));
    EXPECT_EQ(hx, 0);
    EXPECT_EQ(hy, 0);
}

TEST_F(Sectors, EveryHexHasAnOwnerAndEveryShowingSectorIsKnown) {
    make(10, 6);
    for (int y = 0; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            const thex& h = hexes[y][x];
            ASSERT_TRUE(valid_sector(h.sec_x, h.sec_y)) << x << "," << y;
            // Every sector listing the hex is the owner or one of its flagged neighbours.
            for (int sy = 0; sy < sec_dy; ++sy)
                for (int sx = 0; sx < sec_dx; ++sx) {
                    bool listed = false;
                    for (const auto& it : sectors[sy][sx].hexlist)
                        listed |= it.x == x && it.y == y;
                    if (!listed) continue;
                    const int dx = sx - h.sec_x, dy = sy - h.sec_y;
                    ASSERT_LE(std::abs(dx), 1);
                    ASSERT_LE(std::abs(dy), 1);
                    if (dx == 0 && dy == 0) continue;
                    const int bit = (dy + 1) * 3 + (dx + 1);
                    const int index = bit > 4 ? bit - 1 : bit;
                    EXPECT_TRUE(h.sec_others & (1 << index)) << x << "," << y;
                }
        }
    EXPECT_EQ(sectors[2][2].fogstatus, 130);
    EXPECT_EQ(sectors_get_point_type(100, 50), 2);
    EXPECT_EQ(sectors_get_rect_type(TRect{0, 0, 200, 100}), 2);
}

// A sector lists, in rows from the top, the hexes whose pictures' rectangles (lifted by the
// heights of their nodes) overlap it; when the grid is built again over new heights, those of the
// new rectangles.
TEST_F(Sectors, ASectorListsTheHexesWhoseRectanglesOverlapItAtTheHeightsOfTheBuild) {
    make(16, 12);
    auto overlapping = [](const tsector& s) {
        std::vector<std::pair<int32_t, int32_t>> want;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
                TRect hr;
                hex2rect2(x, y, hr);
                if (rect_over_rect(hr, s.rect)) want.emplace_back(y, x);
            }
        return want;
    };
    auto listed = [](const tsector& s) {
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const thexitem& h : s.hexlist)
            got.emplace_back(h.y, h.x);
        std::sort(got.begin(), got.end());
        return got;
    };
    std::vector<std::vector<std::pair<int32_t, int32_t>>> flat;
    for (int32_t sy = 0; sy < sec_dy; ++sy)
        for (int32_t sx = 0; sx < sec_dx; ++sx) {
            ASSERT_EQ(listed(sectors[sy][sx]), overlapping(sectors[sy][sx])) << sx << "," << sy;
            flat.push_back(listed(sectors[sy][sx]));
        }
    // A ridge of nodes raised by 40 pixels, most of a sector's height.
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx)
            if (nx % 9 < 4) nodes[ny][nx].vyska = 40;
    sectors_update();
    size_t changed = 0, k = 0;
    for (int32_t sy = 0; sy < sec_dy; ++sy)
        for (int32_t sx = 0; sx < sec_dx; ++sx) {
            ASSERT_EQ(listed(sectors[sy][sx]), overlapping(sectors[sy][sx])) << sx << "," << sy;
            changed += listed(sectors[sy][sx]) != flat[k++];
        }
    EXPECT_GT(changed, 0u);
}

TEST_F(Sectors, QueueingAndPopping) {
    make(10, 6);
    sectors_set_zobrfog(3, 2, 1 | cfs_change);
    const int32_t queued = changecount_visible;
    EXPECT_GE(queued, 1);
    sectors_set_zobrfog(3, 2, 1 | cfs_change);
    EXPECT_EQ(changecount_visible, queued); // each sector once
    EXPECT_EQ(hexes[2][3].draw_fog, 1);
    const thex& h = hexes[2][3];
    sectors_set_zobrfog(9, 5, 2 | cfs_change);
    const tsectorpos last = changelist_visible[changecount_visible - 1];
    TRect r;
    int32_t type;
    bool full;
    ASSERT_TRUE(sectors_get_ground_to_draw(r, type, full));
    EXPECT_EQ(r, sectors[last.y][last.x].rect);
    EXPECT_FALSE(full);
    std::set<std::pair<int, int>> popped{{last.x, last.y}};
    while (sectors_get_ground_to_draw(r, type, full))
        popped.insert({(r.Left - sec_x) / 56, (r.Top - sec_y) / 48});
    EXPECT_TRUE(popped.count({h.sec_x, h.sec_y}));
    EXPECT_FALSE(sectors[h.sec_y][h.sec_x].in_changelist);
    EXPECT_EQ(sectors_get_zobrfog_old(3, 2), 0);
    EXPECT_EQ(sectors_get_zobrfog_old(9, 5), 1);
    EXPECT_EQ(sectors_get_zobrfog_old(4, 4), 2);
    sectors_set_zobrfog(4, 4, 1); // no mark: nothing queued
    EXPECT_EQ(changecount_visible, 0);
}

// A hex on a cliff, whose picture reaches over several sector rows, shows in sectors more than
// one step from the one that owns it: a change of its display queues every sector that lists it.
TEST_F(Sectors, AChangeOfATallHexQueuesEverySectorShowingIt) {
    map_create(10, 12);
    const int32_t hx = 6, hy = 8;
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(hx, hy, 0, nx, ny); // the hex's top corner
    for (const int32_t lift : {60, 120, 200}) {
        nodes[ny][nx].vyska = static_cast<uint8_t>(lift);
        sectors_update();
        std::set<std::pair<int32_t, int32_t>> showing;
        for (int32_t sy = 0; sy < sec_dy; ++sy)
            for (int32_t sx = 0; sx < sec_dx; ++sx)
                for (const thexitem& it : sectors[sy][sx].hexlist)
                    if (it.x == hx && it.y == hy) showing.insert({sx, sy});
        sectors_set_zobrfog(hx, hy, 1 | cfs_change);
        std::set<std::pair<int32_t, int32_t>> queued;
        for (int32_t i = 0; i < changecount_visible; ++i)
            queued.insert({changelist_visible[size_t(i)].x, changelist_visible[size_t(i)].y});
        EXPECT_GT(showing.size(), lift / 48u) << "a top corner " << lift << " pixels up";
        for (const auto& s : showing)
            EXPECT_TRUE(queued.count(s)) << "lift " << lift << ": sector " << s.first << ","
                                         << s.second << " shows the hex but is not queued";
    }
}

TEST_F(Sectors, PixelsToSectors) {
    make(10, 6);
    int32_t sx, sy;
    point2sector(sec_x - 30, sec_y + 50, sx, sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 1);
    point2sector(5000, 5000, sx, sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
    EXPECT_FALSE(is_point_in_any_sector(5000, 0));
    EXPECT_TRUE(is_point_in_any_sector(0, 0));
    TRect s;
    rect2sectorrect(TRect{sec_x, sec_y, sec_x + 112, sec_y + 49}, s);
    EXPECT_EQ(s, (TRect{0, 0, 2, 2}));
    hexes[0][0].typ = hexhranicni;
    sectors_update();
    EXPECT_EQ(sectors_get_rect_type(TRect{-56, -96, 322, 186}) & cfs_border, cfs_border);
    sectors_bin_save("/nonexistent/folder");
    sectors_bin_load("../../etc/passwd");
    uint16_t hx = 0, hy = 0;
    int32_t px, py;
    hex_coordinates(7, 4, px, py);
    ASSERT_TRUE(sectors_find_hex(px + 5, py + 4, hx, hy));
    EXPECT_EQ(hx, 7);
    EXPECT_EQ(hy, 4);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// A volley's arrow lands on the hex under its pixel and on the hex's node nearest to it: each
// node's own pixel gives that node, the centre's pixel 6, and a pixel over no hex nothing.
TEST_F(Sectors, APixelGivesItsHexAndTheNearestOfTheHexsSevenNodes) {
    make(12, 10);
    const int32_t x = 5, y = 4;
    for (int32_t d = 0; d <= 6; ++d) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(x, y, d, nx, ny);
        ASSERT_TRUE(valid_node(nx, ny));
        const int32_t cx = node_to_draw_x(nx, ny), cy = node_to_draw_y(nx, ny);
        // A point a little way from the node towards the hex's centre stays over the hex.
        int32_t hx = 0, hy = 0, node = -1, px = 0, py = 0;
        hex_coordinates(x, y, px, py);
        const int32_t tx = cx + (px - cx) / 4, ty = cy + (py - cy) / 4;
        ASSERT_TRUE(find_hex_and_node(tx, ty, hx, hy, node)) << d;
        EXPECT_EQ(hx, x);
        EXPECT_EQ(hy, y);
        EXPECT_EQ(node, d);
    }
    int32_t hx = 0, hy = 0, node = -1;
    EXPECT_FALSE(find_hex_and_node(-5000, -5000, hx, hy, node));
    EXPECT_EQ(hx, -1);
    EXPECT_EQ(hy, -1);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The parts' types read with the whole's are those each part has alone, from the hexes' fog of
// now, even where the sectors' statuses were worked out before the fog changed; a whole of one
// fog gives its parts its own type.
TEST_F(Sectors, PartsReadWithTheWholeHaveTheirOwnTypesFromTheFogOfNow) {
    make(16, 12);
    for (int32_t y = 0; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            sectors_set_zobrfog(x, y, cfs_free);
    const TRect whole{sec_x, sec_y, sec_x + sec_dx * csector_dx, sec_y + sec_dy * csector_dy};
    const int32_t mid = whole.Left + (whole.Right - whole.Left) / 2;
    const std::array<TRect, 2> parts{TRect{whole.Left, whole.Top, mid, whole.Bottom},
                                     TRect{mid, whole.Top, whole.Right, whole.Bottom}};
    std::array<int32_t, 2> got{-1, -1};
    const int32_t free_type = sectors_get_rect_types(whole, parts.data(), 2, got.data());
    EXPECT_EQ(free_type & ~cfs_border, cfs_free);
    EXPECT_EQ(got[0], free_type) << "one fog: the parts are the whole's";
    EXPECT_EQ(got[1], free_type);
    // The right half's hexes turn gray after the statuses above were worked out.
    for (int32_t y = 0; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
            int32_t px, py;
            hex_coordinates(x, y, px, py);
            if (px >= mid + 2 * csector_dx) sectors_set_zobrfog(x, y, cfs_gray);
        }
    const int32_t t = sectors_get_rect_types(whole, parts.data(), 2, got.data());
    EXPECT_EQ(t & (cfs_free | cfs_gray), cfs_free | cfs_gray);
    EXPECT_EQ(got[0], sectors_get_rect_type(parts[0]));
    EXPECT_EQ(got[1], sectors_get_rect_type(parts[1]));
    EXPECT_EQ(got[1] & (cfs_free | cfs_gray), cfs_free | cfs_gray);
    EXPECT_EQ(got[0] & cfs_gray, 0) << "the gray hexes are a sector and more away";
    EXPECT_EQ(t, sectors_get_rect_type(whole));
}

} // namespace
} // namespace kelm
