// Fog over nodes: the shapes of a flat map, their tiling, the prerendered class combinations, the
// mask painting of a node cut by the rectangle, and the maps refused while their shapes are made.
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "map/fog_nodes.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "pictures/view_geometry.h"
#include "rules/hex_math.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace kelm {
namespace {

struct FogNodes : ::testing::Test {
    void make(uint16_t dx, uint16_t dy) {
        map_create(dx, dy);
        sectors_update();
    }
    void TearDown() override {
        fn_close();
        sectors_close();
        map_kill(map);
        map = nullptr;
    }
    // A centre node of the map away from its border, with its hex.
    static void inner_centre(int32_t hx, int32_t hy, int32_t& nx, int32_t& ny) {
        hex_to_node(hx, hy, nx, ny);
        ASSERT_EQ(nodes[ny][nx].nodetype, cnodetype_X);
    }
    static void set_all_fog(uint8_t code) {
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                hexes[y][x].draw_fog = code;
    }
};

TEST_F(FogNodes, AFlatMapRegistersFiveShapesThatTileTheNodeColumns) {
    make(12, 10);
    fn_countit();
    ASSERT_EQ(nregnodes, 5);
    std::set<uint8_t> kinds;
    for (const tnodetri& s : regnodes) {
        kinds.insert(s.nodetype);
        switch (s.nodetype) {
        case cnodetype_A:
            EXPECT_EQ(s.rect, Rect(-7, -6, 7, 3));
            EXPECT_EQ(s.a.x, -7);
            EXPECT_EQ(s.a.y, 3);
            EXPECT_EQ(s.c.x, 7);
            EXPECT_EQ(s.c.y, 3);
            EXPECT_EQ(s.d.x, 0);
            EXPECT_EQ(s.d.y, -6);
            break;
        case cnodetype_Y:
            EXPECT_EQ(s.rect, Rect(-7, -3, 7, 6));
            EXPECT_EQ(s.a.y, -3);
            EXPECT_EQ(s.c.y, -3);
            EXPECT_EQ(s.d.y, 6);
            break;
        case cnodetype_X:
            EXPECT_EQ(s.rect, Rect(-7, -9, 7, 9));
            break;
        default:
            break;
        }
        // Centres and the three uniform combinations have no bitmap; the 24 others have.
        int32_t bitmaps = 0;
        for (auto& a : s.render)
            for (auto& b : a)
                for (auto& c : b)
                    bitmaps += c != nullptr;
        EXPECT_EQ(bitmaps, s.nodetype == cnodetype_X ? 0 : 24);
    }
    EXPECT_EQ(kinds, (std::set<uint8_t>{1, 2, 4, 8, 16}));
    // Along one node column a centre, a Y and an A node cover 36 rows without a gap or overlap.
    int32_t cx = 0, cy = 0;
    inner_centre(5, 4, cx, cy);
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (int32_t ny = cy; ny < cy + 3; ++ny) {
        TRect r;
        fn_get_node_fog_rect(nodes[ny][cx].nodeset, r);
        spans.emplace_back(node_to_draw_y(cx, ny) + r.Top, node_to_draw_y(cx, ny) + r.Bottom);
    }
    EXPECT_EQ(spans[0].second, spans[1].first);
    EXPECT_EQ(spans[1].second, spans[2].first);
    EXPECT_EQ(spans[2].second - spans[0].first, 36);
}

TEST_F(FogNodes, ClassCombinationsPaintTheRegion) {
    make(12, 10);
    fn_countit();
    int32_t id_a = -1;
    for (int32_t i = 0; i < nregnodes; ++i)
        if (regnodes[size_t(i)].nodetype == cnodetype_A) id_a = i;
    ASSERT_GE(id_a, 0);
    tnodemask m;
    // Uniform classes need no bitmap and fill the whole region.
    for (uint8_t f = 0; f < 3; ++f) {
        fn_get_node(id_a, f, f, f, m);
        EXPECT_EQ(m.dx, 14);
        EXPECT_EQ(m.dy, 9);
        for (int32_t y = 0; y < m.dy; ++y)
            for (int32_t x = 0; x < m.dx; ++x)
                ASSERT_EQ(m.data[size_t(y)][size_t(x)], f);
    }
    // 210 paints the whole region explored; its permutations paint parts of several classes.
    fn_get_node(id_a, 2, 1, 0, m);
    for (int32_t y = 0; y < m.dy; ++y)
        for (int32_t x = 0; x < m.dx; ++x)
            ASSERT_EQ(m.data[size_t(y)][size_t(x)], 1);
    for (const auto& c :
         {std::array<uint8_t, 3>{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}}) {
        fn_get_node(id_a, c[0], c[1], c[2], m);
        std::set<uint8_t> seen;
        for (int32_t y = 0; y < m.dy; ++y)
            for (int32_t x = 0; x < m.dx; ++x)
                seen.insert(m.data[size_t(y)][size_t(x)]);
        EXPECT_GE(seen.size(), 2u) << int(c[0]) << int(c[1]) << int(c[2]);
        for (uint8_t v : seen)
            EXPECT_LE(v, 2);
    }
    EXPECT_THROW(fn_get_node_fog_rect(nregnodes, m.rect), EAssertionFailed);
}

TEST_F(FogNodes, TheMaskTakesTheClassesOfTheHexesAndOnlyPixelsInsideTheRectangle) {
    make(12, 10);
    fn_countit();
    set_all_fog(4); // never seen
    int32_t cx = 0, cy = 0;
    inner_centre(5, 4, cx, cy);
    hexes[4][5].draw_fog = 1; // seen
    const int32_t px = node_to_draw_x(cx, cy), py = node_to_draw_y(cx, cy);
    // A rectangle around the hex's centre node: seen in the middle.
    tfogmask mask;
    const TRect r = Rect(px - 20, py - 30, px + 20, py + 30);
    sectors_createrectmask(r, mask);
    const int32_t w = r.Right - r.Left;
    EXPECT_EQ(mask.data[size_t(30 * w + 20)], 0);
    EXPECT_EQ(mask.data[0], 2);
    // A rectangle cutting through the node's region gets only its own pixels, and the right ones.
    tfogmask part;
    const TRect cut = Rect(px - 3, py - 2, px + 3, py + 2);
    sectors_createrectmask(cut, part);
    for (uint8_t b : std::vector<uint8_t>(part.data.begin(), part.data.begin() + 24))
        EXPECT_EQ(b, 0);
    // All hexes seen: every pixel of a rectangle inside the map is seen.
    set_all_fog(1);
    sectors_createrectmask(r, mask);
    for (int32_t i = 0; i < w * 60; ++i)
        ASSERT_EQ(mask.data[size_t(i)], 0) << i;
}

TEST_F(FogNodes, TheStoresPainterGivesTheMaskOfTheNodesPaintedOneByOne) {
    // Hills (regions of many shapes, overlapping where heights differ) under hexes of every
    // display code: the masks painted with the nodes read ahead must be those of the nodes
    // painted one at a time, and those painted a band of rows at a time from the nodes found
    // once (bands on the stripes' rows and across them), for rectangles inside the map, cut at
    // odd places and past its edges.
    make(24, 18);
    uint32_t seed = 777;
    auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx)
            nodes[ny][nx].vyska = uint8_t(rnd() % 6);
    sectors_close();
    sectors_update();
    fn_countit();
    // Every code at random over the map, then with the hexes right of a ragged line, and a
    // patch beyond it, never seen (the nodes painting only never-seen classes there).
    const uint8_t codes[] = {1, 2, 4, 8, 16, 130};
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            hexes[y][x].draw_fog = codes[rnd() % 6];
    const TRect rects[] = {map->maprect, Rect(37, 23, 301, 190), Rect(-50, -40, 90, 75),
                           Rect(250, 150, 700, 500), Rect(101, 99, 102, 160)};
    for (int32_t layout = 0; layout < 2; ++layout)
        for (const TRect& r : rects) {
            if (layout == 1 && &r == rects)
                for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
                    for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                        if (x - y / 2 > 6 + int32_t(rnd() % 3) && !(x == 18 && y == 9))
                            hexes[y][x].draw_fog = 4;
            tfogmask ahead, one_by_one;
            sectors_createrectmask(r, ahead);
            const TDrawMaskNodeProc saved = sectors_drawmasknode;
            sectors_drawmasknode = [](tfogmask& m, const TRect& rr, int32_t nx, int32_t ny) {
                fn_drawmasknode(m, rr, nx, ny);
            };
            sectors_createrectmask(r, one_by_one);
            sectors_drawmasknode = saved;
            const size_t n = size_t(r.Right - r.Left) * size_t(r.Bottom - r.Top);
            ASSERT_TRUE(std::equal(ahead.data.begin(), ahead.data.begin() + std::ptrdiff_t(n),
                                   one_by_one.data.begin()))
                << r.Left << "," << r.Top;
            EXPECT_TRUE(layout == 1 || std::count(ahead.data.begin(),
                                                  ahead.data.begin() + std::ptrdiff_t(n), 1) > 0)
                << r.Left << "," << r.Top;
            TRect nr;
            rect2noderect(r, nr);
            const size_t w = size_t(r.Right - r.Left);
            struct TBands {
                int32_t origin, stripe_rows, band_rows;
            };
            for (const TBands& b : {TBands{r.Top, 48, 48}, TBands{r.Top - 5, 16, 7},
                                    TBands{r.Top + 3, 1, 40}, TBands{r.Top, 1000, 1000}}) {
                TMaskPlan plan;
                fn_plan_masknodes(plan, r, nr, b.origin, b.stripe_rows);
                tfogmask rows;
                for (int32_t top = r.Top; top < r.Bottom; top += b.band_rows) {
                    fn_paint_mask_rows(plan, top, top + b.band_rows, rows);
                    const int32_t bottom = std::min(r.Bottom, top + b.band_rows);
                    ASSERT_EQ(rows.rect, Rect(r.Left, top, r.Right, bottom));
                    ASSERT_TRUE(
                        std::equal(rows.data.begin(),
                                   rows.data.begin() + std::ptrdiff_t(w * size_t(bottom - top)),
                                   ahead.data.begin() + std::ptrdiff_t(w * size_t(top - r.Top))))
                        << r.Left << "," << r.Top << " rows from " << top << " by " << b.band_rows;
                }
                // The rows kept with the plan: asked for from the last band up, each band
                // reaching into the one painted before it, then the plan found again with nothing
                // changed and all of them asked for at once.
                std::vector<std::pair<int32_t, int32_t>> asked;
                for (int32_t top = r.Top; top < r.Bottom; top += b.band_rows)
                    asked.insert(asked.begin(), {top, std::min(r.Bottom, top + b.band_rows + 3)});
                asked.push_back({r.Top, r.Bottom});
                for (const auto& [top, bottom] : asked) {
                    if (top == r.Top && bottom == r.Bottom)
                        fn_plan_masknodes(plan, r, nr, b.origin, b.stripe_rows);
                    const uint8_t* kept = fn_plan_mask_rows(plan, top, bottom);
                    ASSERT_TRUE(
                        std::equal(kept, kept + w * size_t(bottom - top),
                                   ahead.data.begin() + std::ptrdiff_t(w * size_t(top - r.Top))))
                        << r.Left << "," << r.Top << " kept rows from " << top << " to " << bottom
                        << " by " << b.band_rows;
                }
            }
        }
}

TEST_F(FogNodes, APlanFoundAgainAfterTheMapChangedPaintsTheNewMask) {
    // A plan is found for a rectangle, the map changes under it in one way, and the same plan is
    // asked for again: it must paint the mask of a plan found afresh, which the change must have
    // made different from the first.
    struct TCase {
        const char* what;
        void (*change)();
    };
    const TCase cases[] = {
        {"a hex seen or seen no more",
         [] {
             thex& h = hexes[9][13];
             h.draw_fog = h.draw_fog == cfs_free ? cfs_black : cfs_free;
         }},
        {"a hex never seen", [] { hexes[8][12].draw_fog = cfs_black; }},
        {"the hexes next to the border at both ends of every row seen or seen no more",
         [] {
             for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
                 for (const int32_t x : {map->hminx[size_t(y)] + 1, map->hmaxx[size_t(y)] - 1})
                     hexes[y][x].draw_fog = hexes[y][x].draw_fog == cfs_free ? cfs_black : cfs_free;
         }},
        {"a hex explored",
         [] {
             for (int32_t x = 10; x <= 14; ++x)
                 hexes[9][x].draw_fog = hexes[9][x].draw_fog == cfs_gray ? cfs_free : cfs_gray;
         }},
        {"nodes raised",
         [] {
             for (int32_t ny = 20; ny <= 26; ++ny)
                 for (int32_t nx = 20; nx <= 30; ++nx)
                     if (valid_node(nx, ny)) nodes[ny][nx].vyska = uint8_t(nodes[ny][nx].vyska + 3);
         }},
        {"heights switched off", [] { vypnout_vysky = true; }},
        {"nodes of the other triangle's kind",
         [] {
             for (int32_t ny = 20; ny <= 26; ++ny)
                 for (int32_t nx = 20; nx <= 30; ++nx) {
                     if (!valid_node(nx, ny)) continue;
                     uint8_t& kind = nodes[ny][nx].nodetype;
                     if (kind == cnodetype_A)
                         kind = cnodetype_Y;
                     else if (kind == cnodetype_Y)
                         kind = cnodetype_A;
                 }
         }},

        {"nodes given other shapes of their kind, heights and kinds kept",
         [] {
             // The shapes the map's nodes of each kind have, in order found.
             std::map<uint8_t, std::vector<int32_t>> shapes;
             for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
                 for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
                     const tnode& node = nodes[ny][nx];
                     std::vector<int32_t>& of_kind = shapes[node.nodetype];
                     if (node.nodeset >= 0 &&
                         std::find(of_kind.begin(), of_kind.end(), node.nodeset) == of_kind.end())
                         of_kind.push_back(node.nodeset);
                 }
             for (int32_t ny = 20; ny <= 26; ++ny)
                 for (int32_t nx = 20; nx <= 30; ++nx) {
                     if (!valid_node(nx, ny)) continue;
                     tnode& node = nodes[ny][nx];
                     for (const int32_t other : shapes[node.nodetype])
                         if (other != node.nodeset) {
                             node.nodeset = other;
                             break;
                         }
                 }
         }},
        {"shapes made from new heights",
         [] {
             for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
                 for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx)
                     nodes[ny][nx].vyska = uint8_t((nx * 7 + ny * 3) % 5);
             sectors_close();
             sectors_update();
             fn_countit();
         }},
    };
    auto paint = [](const TMaskPlan& plan) {
        tfogmask rows;
        fn_paint_mask_rows(plan, plan.r.Top, plan.r.Bottom, rows);
        const size_t n = size_t(plan.r.Right - plan.r.Left) * size_t(plan.r.Bottom - plan.r.Top);
        return std::vector<uint8_t>(rows.data.begin(), rows.data.begin() + std::ptrdiff_t(n));
    };
    // The rows kept with a plan, all of them.
    auto kept_rows = [](TMaskPlan& plan) {
        const uint8_t* rows = fn_plan_mask_rows(plan, plan.r.Top, plan.r.Bottom);
        const size_t n = size_t(plan.r.Right - plan.r.Left) * size_t(plan.r.Bottom - plan.r.Top);
        return std::vector<uint8_t>(rows, rows + n);
    };
    for (const TCase& c : cases) {
        if (map) {
            fn_close();
            sectors_close();
            map_kill(map);
        }
        make(24, 18);
        uint32_t seed = 4242;
        auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx)
                nodes[ny][nx].vyska = uint8_t(rnd() % 4);
        sectors_close();
        sectors_update();
        fn_countit();
        const uint8_t codes[] = {cfs_free, cfs_gray, cfs_black};
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                hexes[y][x].draw_fog = codes[rnd() % 3];
        const TRect r = Rect(60, 40, 520, 400);
        TRect nr;
        rect2noderect(r, nr);
        TMaskPlan kept;
        fn_plan_masknodes(kept, r, nr, r.Top, 48);
        const std::vector<uint8_t> before = paint(kept);
        EXPECT_EQ(kept_rows(kept), before) << c.what;
        c.change();
        fn_plan_masknodes(kept, r, nr, r.Top, 48);
        TMaskPlan fresh;
        fn_plan_masknodes(fresh, r, nr, r.Top, 48);
        const std::vector<uint8_t> expected = paint(fresh);
        vypnout_vysky = false;
        EXPECT_NE(expected, before) << c.what;
        EXPECT_EQ(paint(kept), expected) << c.what;
        EXPECT_EQ(kept_rows(kept), expected) << c.what << ": the rows kept with the plan";
    }
}

TEST_F(FogNodes, MapsWhoseShapesCannotBeDrawnAreRefused) {
    // A node lifted far above its neighbours makes a region taller than the bitmaps.
    make(12, 10);
    int32_t cx = 0, cy = 0;
    inner_centre(5, 4, cx, cy);
    nodes[cy - 1][cx].vyska = 200;
    try {
        fn_countit();
        FAIL() << "no refusal";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "Range check error");
    }
    fn_close();
    sectors_close();
    map_kill(map);
    // Heights varying everywhere (within the bitmaps) make more than 1000 distinct shapes.
    make(60, 60);
    uint32_t seed = 12345;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
            seed = seed * 1103515245u + 12345u;
            nodes[ny][nx].vyska = uint8_t((seed >> 16) % 13);
        }
    sectors_close();
    sectors_update();
    EXPECT_THROW(fn_countit(), EAssertionFailed) << nregnodes;
}

} // namespace
} // namespace kelm
