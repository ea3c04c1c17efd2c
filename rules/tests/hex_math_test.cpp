/*
 * Checks the arithmetic of the hex grid with fixed numbers: distances, directions, hex to node
 * conversion and the hexes on a line. The direction test feeds the step tables dxh and dyh back
 * into the direction functions, so tables and functions must change together. The node test
 * likewise goes from a hex to a node and back. Line results pass through a helper that turns a
 * missing shape into an empty list.
 */
#include "core/diag/assertion.h"
#include "rules/hex_math.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

TEST(HexMath, Distances) {
    struct Case {
        int32_t x1, y1, x2, y2, d;
    };
    // Offsets of the same sign share steps, so the larger one counts: (0,0) to (3,3) is 3. Offsets
    // of opposite sign add up: (5,1) to (1,4) is -4 and 3, so 7.
    for (const Case& c : std::vector<Case>{{0, 0, 3, 3, 3},
                                           {0, 0, 3, -3, 6},
                                           {0, 0, 0, -4, 4},
                                           {2, 2, 2, 2, 0},
                                           {5, 1, 1, 4, 7},
                                           {-2, -2, 1, 1, 3}})
        EXPECT_EQ(vzdalenost(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1;
    // The values fit columns 86 apart and rows 75 apart, each row shifted by 43. For (2,1) that is
    // 2 * 86 - 43 = 129 across and 75 down, which rounds to 149.
    EXPECT_EQ(real_vzd_dxdy(1, 0), 86);
    EXPECT_EQ(real_vzd_dxdy(0, 1), 86);
    EXPECT_EQ(real_vzd_dxdy(1, 1), 86);
    EXPECT_EQ(real_vzd_dxdy(-1, -1), 86);
    EXPECT_EQ(real_vzd_dxdy(2, 1), 149);
    EXPECT_EQ(real_vzd_dxdy(0, 0), 0);
    EXPECT_EQ(real_vzd_dxdy(100, 100), 8645);
    // Offsets at map scale square beyond 32 bits.
    EXPECT_EQ(real_vzd_dxdy(540, 0), 46440);
    // 46440 squared is 2156673600, above the signed 32-bit maximum of 2147483647.
    EXPECT_EQ(real_vzd_dxdy(-540, 0), 46440);
    EXPECT_EQ(real_vzd_dxdy(0, 520), 44955);
}

TEST(HexMath, Directions) {
    for (int32_t d = 0; d < 6; ++d) {
        EXPECT_EQ(urci_smer(4, 4, 4 + dxh[d], 4 + dyh[d]), d);
        EXPECT_EQ(urci_smer36(4, 4, 4 + dxh[d], 4 + dyh[d]), 6 * d);
        // Three steps along a direction must still give that direction, not only the direct
        // neighbour.
        EXPECT_EQ(urci_smer(4, 4, 4 + 3 * dxh[d], 4 + 3 * dyh[d]), d);
    }
    // Two equal points have no direction, and each function has its own fixed answer. The 6 of the
    // finer scale is direction 1, so neither answer can be derived from the other.
    EXPECT_EQ(urci_smer(1, 1, 1, 1), 2);
    EXPECT_EQ(urci_smer36(1, 1, 1, 1), 6);
    EXPECT_EQ(Sign(-5), -1);
    EXPECT_EQ(Sign(0), 0);
    EXPECT_EQ(Sign(9), 1);
}

TEST(HexMath, NodeConversions) {
    int32_t nx, ny, hx, hy;
    // Direction 6 stands for the centre of the hex; 0 to 5 are the nodes around it.
    hex_to_node_with_dir(3, 2, 6, nx, ny);
    EXPECT_EQ(nx, 5);
    EXPECT_EQ(ny, 6);
    hex_to_node_with_dir(3, 2, 0, nx, ny);
    EXPECT_EQ(nx, 5);
    EXPECT_EQ(ny, 5);
    try {
        hex_to_node_with_dir(3, 2, 7, nx, ny);
        FAIL();
    } catch (const EAssertionFailed& e) {
        // Searching backwards from position 0 tests for a prefix, so whatever follows this text is
        // not compared.
        EXPECT_EQ(std::string(e.what()).rfind(" hex_to_node_with_dir: sm not in [0..6]!", 0), 0u);
    }
    // Each of the six nodes around a centre belongs to the hex or a neighbour.
    for (int32_t d = 0; d <= 6; ++d) {
        hex_to_node_with_dir(6, 4, d, nx, ny);
        node_to_hex(nx, ny, hx, hy);
        EXPECT_LE(vzdalenost(hx, hy, 6, 4), 1) << d;
        if (d == 6) {
            EXPECT_EQ(hx, 6);
            EXPECT_EQ(hy, 4);
        }
    }
}

// GetHexLine leaves the pointer null when there is nothing between the ends. The separate count
// must agree with the number of points.
std::vector<std::pair<int, int>> line(int x1, int y1, int x2, int y2) {
    std::unique_ptr<thexshape> l;
    GetHexLine(x1, y1, x2, y2, l);
    std::vector<std::pair<int, int>> r;
    if (l) {
        EXPECT_EQ(l->count, static_cast<int32_t>(l->points.size()));
        for (const auto& p : l->points)
            r.emplace_back(p.x, p.y);
    }
    return r;
}

TEST(HexMath, HexLine) {
    using V = std::vector<std::pair<int, int>>;
    // Both end hexes are left out, so equal or neighbouring ends give no points. The order runs
    // from the first hex to the second.
    EXPECT_EQ(line(0, 0, 5, 0), (V{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(line(5, 0, 0, 0), (V{{4, 0}, {3, 0}, {2, 0}, {1, 0}}));
    EXPECT_TRUE(line(2, 2, 2, 2).empty());
    EXPECT_TRUE(line(2, 2, 3, 2).empty());
    EXPECT_TRUE(line(2, 2, 3, 3).empty());
    EXPECT_EQ(line(0, 0, 3, 3), (V{{1, 1}, {2, 2}}));
    const auto longline = line(0, 0, 80, 0);
    // There are 79 hexes between the ends, but a line stops after 50 points, counted from the
    // start.
    ASSERT_EQ(longline.size(), 50u);
    EXPECT_EQ(longline.front(), std::make_pair(1, 0));
    EXPECT_EQ(longline.back(), std::make_pair(50, 0));
    // A line that was held is replaced.
    std::unique_ptr<thexshape> l = std::make_unique<thexshape>();
    GetHexLine(0, 0, 1, 0, l);
    EXPECT_EQ(l, nullptr);
}

} // namespace
} // namespace kelm
