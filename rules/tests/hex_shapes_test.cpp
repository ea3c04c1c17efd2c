/*
 * Checks the operations on shapes, which are lists of hex offsets with a separate count: turning,
 * joining, finding the ring around a shape, shifting and membership. One helper builds a shape
 * whose count matches its points, and the other reads a result back by that count, so order and
 * duplicates are compared too. The operations return new shapes and leave their inputs as they
 * were.
 */
#include "core/diag/exception.h"
#include "core/text/errors.h"
#include "rules/hex_math.h"
#include "rules/hex_shapes.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

thexshape shape_of(std::vector<tshortpoint> points) {
    thexshape s;
    s.points = std::move(points);
    s.count = static_cast<int32_t>(s.points.size());
    return s;
}

std::vector<std::pair<int, int>> pairs(const thexshape& s) {
    std::vector<std::pair<int, int>> v;
    for (int32_t i = 0; i < s.count; ++i)
        v.emplace_back(s.points[i].x, s.points[i].y);
    return v;
}

TEST(HexShapes, TurningEqualsRepeatedQuarterTurnsAndTurnsDirections) {
    const thexshape s = shape_of({{0, 0}, {2, -1}, {-3, 1}, {1, 2}});
    for (int d = 0; d < 6; ++d) {
        const auto turned = create_shape(s, d);
        ASSERT_EQ(turned->count, s.count);
        for (int32_t i = 0; i < s.count; ++i) {
            int x = s.points[i].x, y = s.points[i].y;
            // One step maps (x, y) to (x - y, x) and is a sixth of a full turn: (2,-1) becomes
            // (3,2), then (1,3), then (-2,1), the opposite of the start.
            for (int k = 0; k < d; ++k) {
                const int nx = x - y;
                y = x;
                x = nx;
            }
            EXPECT_EQ(turned->points[i].x, x) << "facing " << d;
            EXPECT_EQ(turned->points[i].y, y) << "facing " << d;
        }
        // The step of direction k turned to d is the step of direction k + d.
        for (int k = 0; k < 6; ++k) {
            const tshortpoint p = turn_point({dxh[k], dyh[k]}, d);
            // Directions wrap after 5: direction 4 turned by 3 is direction 1.
            EXPECT_EQ(p.x, dxh[(k + d) % 6]);
            EXPECT_EQ(p.y, dyh[(k + d) % 6]);
        }
    }
    // Facings run from 0 to 5; 6 is refused, not wrapped to 0.
    EXPECT_THROW(create_shape(s, 6), ERangeError);
}

TEST(HexShapes, UnionRingShiftAndBlank) {
    const thexshape a = shape_of({{0, 0}, {1, 0}});
    const thexshape b = shape_of({{1, 0}, {0, 1}, {0, 0}});
    // Points already present are not added again. The first shape keeps its order, and the new
    // points of the second follow it.
    EXPECT_EQ(pairs(*union_shape(a, a)), pairs(a));
    EXPECT_EQ(pairs(*union_shape(a, b)),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}}));

    // The ring holds the neighbours without the hexes of the shape itself.
    const auto ring = near_shape(shape_of({{0, 0}}));
    EXPECT_EQ(pairs(*ring), (std::vector<std::pair<int, int>>{
                                {0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}}));
    const auto ring2 = near_shape(a);
    // Twice six neighbours make 12; the two hexes themselves drop out, and the two shared ones
    // count once, which leaves 8.
    EXPECT_EQ(ring2->count, 8); // two neighbouring hexes share two neighbours

    EXPECT_EQ(duplicate_shape(nullptr, 1, 1), nullptr);
    EXPECT_EQ(pairs(*duplicate_shape(&a, 3, -2)),
              (std::vector<std::pair<int, int>>{{3, -2}, {4, -2}}));
    const auto blank = create_blank_shape(3);
    EXPECT_EQ(pairs(*blank), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(create_shape2(b)->count, 3);
    std::unique_ptr<thexshape> owned = create_blank_shape(1);
    // The pointer is passed by reference and is null afterwards.
    destroy_shape(owned);
    EXPECT_EQ(owned, nullptr);
}

TEST(HexShapes, InShapeAndItsCountLimits) {
    const thexshape s = shape_of({{0, 0}, {-1, 2}});
    EXPECT_TRUE(in_shape({-1, 2}, s));
    EXPECT_FALSE(in_shape({2, -1}, s));
    // The count must be in 1..1000, so an empty shape is an error here and not simply a miss. The
    // larger shape really has 1001 points, so only the limit can refuse it.
    for (int32_t count : {0, 1001}) {
        thexshape bad = create_blank_shape(count == 0 ? 0 : count).operator*();
        bad.count = count;
        try {
            in_shape({0, 0}, bad);
            ADD_FAILURE() << "count " << count << " accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Shape error (in_shape)");
        }
    }
    // A blank shape consists of (0,0) points, so the hex is found at the largest count allowed.
    thexshape thousand = *create_blank_shape(1000);
    EXPECT_TRUE(in_shape({0, 0}, thousand));
}

} // namespace
} // namespace kelm
