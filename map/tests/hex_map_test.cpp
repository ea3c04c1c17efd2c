/*
 * Creates maps of several sizes and checks the tables that come out: where rows begin and end, the
 * pixel rectangles, the starting values of hexes and nodes, and the conversions between the two
 * grids. The tests read the global pointers map, hexes and nodes, which the fixture sets back to
 * null after a test. Sizes run from a single hex to the largest the tables hold, and sizes past
 * that must be refused with map still null. Two tests without the fixture cover the state in which
 * there is no map.
 */
#include "core/text/errors.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"
#include "rules/hex_math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kelm {
namespace {

struct MapFixture : ::testing::Test {
    void make(uint16_t dx, uint16_t dy) { map_create(dx, dy); }
    void TearDown() override {
        map_kill(map);
        // The globals are nulled after the kill because other tests depend on it: the refusal
        // cases expect a null map after a failed creation, and MapGeometryNoMap asserts it at its
        // start.
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
    }
};

TEST_F(MapFixture, TenBySixGeometry) {
    make(10, 6);
    // Row y starts at column (y + 1) / 2 in whole numbers, so row 5 starts at 3 and, ten hexes
    // wide, ends at 12.
    const int16_t starts[6] = {0, 1, 1, 2, 2, 3};
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(map->hminx[y], starts[y]);
        EXPECT_EQ(map->hmaxx[y], starts[y] + 9);
    }
    EXPECT_EQ(map->hmaxx[5], 12);
    EXPECT_EQ(map->hminy, 0);
    EXPECT_EQ(map->hmaxy, 5);
    // The last hex lies at 12 * 28 - 5 * 14 = 266 across and 5 * 18 = 90 down. Both rectangles add
    // 96 above and below; maprect also adds 56 at the sides, giving -56 and 322, while
    // scrollable_rect ends at 266 itself.
    EXPECT_EQ(map->maprect, (TRect{-56, -96, 322, 186}));
    EXPECT_EQ(map->scrollable_rect, (TRect{0, -96, 266, 186}));
    for (int y = 0; y < 6; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            const thex& h = hexes[y][x];
            EXPECT_EQ(h.typ, hexnormalni);
            EXPECT_EQ(h.draw_fog, 130);
            EXPECT_EQ(bylovidet(x, y, 9), 255);
            EXPECT_EQ(h.sec_x, -1);
            int32_t nx, ny;
            hex_to_node(x, y, nx, ny);
            EXPECT_EQ(nodes[ny][nx].nodetype, cnodetype_X);
            int32_t hx, hy;
            middle_node_to_hex(nx, ny, hx, hy);
            EXPECT_EQ(hx, x);
            EXPECT_EQ(hy, y);
        }
    for (int ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
            const tnode& n = nodes[ny][nx];
            EXPECT_NE(n.nodetype, 255) << nx << "," << ny;
            EXPECT_GE(n.odstin, -1);
            EXPECT_LE(n.odstin, 1);
            EXPECT_EQ(n.trava2, 255);
            EXPECT_EQ(n.ftrava2, 255);
            // The border kinds are exactly the corners that miss a neighbour.
            if (n.nodetype != cnodetype_X) {
                const bool border = n.nodetype == cnodetype_AB || n.nodetype == cnodetype_YB;
                EXPECT_EQ(border, is_border_node(nx, ny)) << nx << "," << ny;
            }
        }
    int32_t px, py;
    hex_coordinates(3, 2, px, py);
    EXPECT_EQ(px, 28 * 3 - 14 * 2);
    EXPECT_EQ(py, 36);
}

// The nearest hex of a node, as its definition computes it: the column (xn + yn - 2) / 3 and the
// row yn - 1 less it, each rounded to the nearest integer in doubles.
std::pair<int32_t, int32_t> nearest_hex_in_doubles(int32_t xn, int32_t yn) {
    // The quotient is a whole number or a third away from one, so neither rounding meets a tie.
    // Node (2, 1) gives q = 1/3, which rounds to column 0, and the row 1 - 1/3 - 1 = -1/3 rounds
    // to 0.
    const double q = (xn + yn - 2) / 3.0;
    return {static_cast<int32_t>(std::nearbyint(q)),
            static_cast<int32_t>(std::nearbyint(yn - q - 1))};
}

TEST_F(MapFixture, NearestHexOfEveryNodeAsInDoubles) {
    make(321, 400);
    int64_t compared = 0, differing = 0;
    const auto compare = [&](int32_t nx, int32_t ny) {
        int32_t hx = 0, hy = 0;
        node_to_hex(nx, ny, hx, hy);
        const auto [dx, dy] = nearest_hex_in_doubles(nx, ny);
        ++compared;
        if (hx == dx && hy == dy) return;
        // The first few are enough to see what went wrong.
        if (++differing <= 5)
            ADD_FAILURE() << "node " << nx << "," << ny << ": " << hx << "," << hy << " instead of "
                          << dx << "," << dy;
    };
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
            compare(nx, ny);
    // A hex brings its centre and, since corners are shared, about two corners, and the border
    // adds more. Passing three nodes per hex also proves that the loops covered the map.
    EXPECT_GT(compared, int64_t{321} * 400 * 3);
    // The whole node tables and a margin around them, where the sums go below zero.
    for (int32_t ny = -3; ny < maxnoderows + 3; ++ny)
        for (int32_t nx = -3; nx < maxnodecols + 3; ++nx)
            compare(nx, ny);
    // The far ends of the integers.
    for (const auto& [nx, ny] : std::vector<std::pair<int32_t, int32_t>>{
             {-1000000, 3}, {1000000, -999999}, {1 << 29, 1 << 29}, {-(1 << 29), -(1 << 29)}})
        compare(nx, ny);
    EXPECT_EQ(differing, 0);
}

TEST_F(MapFixture, OneByOne) {
    make(1, 1);
    EXPECT_EQ(map->hminx[0], 0);
    EXPECT_EQ(map->hmaxx[0], 0);
    EXPECT_EQ(map->nminy, 0);
    EXPECT_EQ(map->nmaxy, 2);
    EXPECT_EQ(nodes[1][1].nodetype, cnodetype_X);
    int corners = 0;
    for (int ny = 0; ny <= 2; ++ny)
        for (int nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
            if (nx == 1 && ny == 1) continue;
            ++corners;
            const uint8_t k = nodes[ny][nx].nodetype;
            EXPECT_TRUE(k == cnodetype_AB || k == cnodetype_YB) << nx << "," << ny;
        }
    // The seven nodes in range are the centre (1, 1) and its six corners, which are border kinds
    // for want of a neighbour hex.
    EXPECT_EQ(corners, 6);
    for (int d = 0; d < 6; ++d)
        EXPECT_TRUE(invalid_hex(dxh[d], dyh[d]));
    EXPECT_FALSE(invalid_hex(0, 0));
}

TEST_F(MapFixture, SizesBeyondTheTablesAreRefused) {
    struct Case {
        int dx, dy;
        bool fits;
    };
    // The last row starts dy / 2 columns in, so 321 x 400 ends at column 200 + 320 = 520, the
    // highest that fits, while 460 x 300 would end at 150 + 459 = 609. The sizes that fit are
    // asked of map_size_fits alone and create no map.
    for (const Case& c : {Case{321, 400, true}, Case{322, 400, false}, Case{1, 401, false},
                          Case{521, 1, true}, Case{522, 1, false}, Case{0, 5, false},
                          Case{5, 0, false}, Case{460, 300, false}, Case{300, 300, true}}) {
        EXPECT_EQ(map_size_fits(c.dx, c.dy), c.fits) << c.dx << "x" << c.dy;
        if (c.fits) continue;
        try {
            map_create(static_cast<uint16_t>(c.dx), static_cast<uint16_t>(c.dy));
            FAIL() << c.dx << "x" << c.dy;
        } catch (const ERangeError& e) {
            EXPECT_NE(std::string(e.what()).find("does not fit the map tables"), std::string::npos);
        }
        EXPECT_EQ(map, nullptr);
    }
}

TEST_F(MapFixture, LargestMapReachesTheTableEdges) {
    make(321, 400);
    EXPECT_EQ(map->hmaxx[399], 520);
    EXPECT_LE(map->nmaxy, 922);
    EXPECT_LE(map->inmaxx, 1443);
    EXPECT_FALSE(invalid_hex(520, 399));
    hexes[399][520].kreslit = 1;
}

// The rows of both tables lie side by side in one block: no row may reach into another.
TEST_F(MapFixture, EveryHexAndNodeOfTheLargestMapHoldsItsOwnValues) {
    // Cells get numbers of their own, row times row length plus column, and reading starts after
    // the writing has ended: if two cells shared memory, the earlier would hold the later one's
    // number.
    make(321, 400);
    for (int y = map->hminy; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            hexes[y][x].infocislo = y * maxhexcols + x;
    for (int ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
            nodes[ny][nx].nodeset = ny * maxnodecols + nx;
    int64_t wrong = 0;
    for (int y = map->hminy; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            wrong += hexes[y][x].infocislo != y * maxhexcols + x;
    for (int ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
            wrong += nodes[ny][nx].nodeset != ny * maxnodecols + nx;
    EXPECT_EQ(wrong, 0);
    // Every group's cells start as a new map's: no count, nothing seen yet.
    for (size_t g = 0; g < map->jakvidet_cells.size(); ++g)
        for (int y : {0, 199, 399})
            for (int x : {int{map->hminx[y]}, int{map->hmaxx[y]}}) {
                EXPECT_EQ(jakvidet(x, y, g), 0) << g << " " << x << "," << y;
                EXPECT_EQ(bylovidet(x, y, g), 255) << g << " " << x << "," << y;
            }
}

TEST(MapKill, NullIsIgnored) {
    map_kill(nullptr);
}

TEST(MapGeometryNoMap, EveryHexIsInvalid) {
    ASSERT_EQ(map, nullptr);
    EXPECT_TRUE(invalid_hex(0, 0));
    EXPECT_TRUE(invalid_node(1, 1));
    EXPECT_EQ(Is_something_at_hex(0, 0), 0);
}

} // namespace
} // namespace kelm
