// View geometry: rectangle arithmetic, hexes and nodes to pixels, node shapes and visibility.
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "pictures/view_geometry.h"

#include <gtest/gtest.h>
#include <utility>

namespace kelm {
namespace {

// A small map: hex rows 0..9 with columns 0..9, node rows 0..30 with columns 0..20, every node 5
// high, kinds by column.
class ViewGeometryTest : public ::testing::Test {
protected:
    // Fills the map and view that the geometry functions reach through the DrawWorld hooks. The
    // hooks return pointers to the fixture's members, so a test can change map_ or mvr_ and the
    // next lookup sees it.
    void SetUp() override {
        map_.hminy = 0;
        map_.hmaxy = 9;
        for (int32_t y = 0; y <= 9; ++y)
            map_.hminx[y] = 0, map_.hmaxx[y] = 9;
        map_.nminy = 0;
        map_.nmaxy = 30;
        map_.inminx = 0;
        map_.inmaxx = 20;
        for (int32_t y = 0; y <= 30; ++y)
            map_.nminx[y] = 0, map_.nmaxx[y] = 20;
        map_.vyska = [](int32_t, int32_t) { return uint8_t(5); };
        // Column nx % 3 gives the kind: 0 is kind 1, 1 is kind 2 and 2 is kind 4. The border
        // checks below pick their columns by this.
        map_.nodetype = [](int32_t nx, int32_t) {
            return uint8_t(nx % 3 == 0 ? 1 : nx % 3 == 1 ? 2 : 4);
        };
        mvr_.x = 1000;
        mvr_.y = 2000;
        mvr_.dx = 640;
        mvr_.dy = 480;
        // The inner size is smaller than the whole view, so a function that used the wrong pair
        // would give a different rectangle.
        mvr_.idx = 600;
        mvr_.idy = 440;
        DrawWorld.map = [this] { return &map_; };
        DrawWorld.mvr = [this] { return &mvr_; };
    }
    // The hooks capture this fixture, and some tests add hooks on their own locals, so all are
    // dropped before they dangle. The height switch is global and would otherwise leak into the
    // next test.
    void TearDown() override {
        DrawWorld = TDrawWorldHooks();
        vypnout_vysky = false;
    }
    TMapGeometry map_;
    TMvr mvr_;
};

TEST_F(ViewGeometryTest, HexesAndNodesToPixels) {
    int32_t px, py;
    hex_coordinates(10 - 1, 4, px, py);
    EXPECT_EQ(px, 28 * 9 - 56);
    // Column 10 is off the map until row 4 is widened. Then x = 28 * 10 - 14 * 4 = 224 and y = 18
    // * 4 - 5 = 67, or 72 without the height.
    map_.hmaxx[4] = 10;
    hex_coordinates(10, 4, px, py);
    EXPECT_EQ(px, 224);
    EXPECT_EQ(py, 67);
    hex_coordinates_without_height(10, 4, px, py);
    EXPECT_EQ(py, 72);
    EXPECT_THROW(hex_coordinates(50, 4, px, py), EAssertionFailed);
    // A node lies at (14nx - 14, 12ny - 6nx - height - 6), here (28, 19).
    node_coordinates(3, 4, px, py);
    EXPECT_EQ(px, 14 * 3 - 14);
    EXPECT_EQ(py, 12 * 4 - 6 * 3 - 5 - 6);
    // Caught by hand because the message matters too, not only the type. The same node given to
    // node2draw_xy raises an assertion instead.
    try {
        node_coordinates(25, 4, px, py);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "invalid node");
    }
    EXPECT_THROW(node2draw_xy(25, 4, px, py), EAssertionFailed);
    TRect r;
    node2rect_fast(3, 4, r);
    // The rectangle reaches 30 to each side of the node's point, 45 above it and 20 below.
    EXPECT_EQ(r, Rect(28 - 30, 19 - 45, 28 + 30, 19 + 20));
    try {
        node2rect_fast(-1, 4, r);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "node2rect, bad node!");
    }
    int32_t nx, ny;
    // The centre node is (2x - y + 1, x + y + 1), so hex (3, 2) gives (5, 6). Its node point
    // equals the hex's own point: (56, 31) by either formula.
    hex_to_node(3, 2, nx, ny);
    EXPECT_EQ(nx, 5);
    EXPECT_EQ(ny, 6);

    vypnout_vysky = true;
    hex2rect2(0, 0, r);
    EXPECT_EQ(r, Rect(-14, -12, 14, 12));
    vypnout_vysky = false;
    // The height of 5 moves the whole rectangle up; its size stays 28 x 24.
    hex2rect2(0, 0, r);
    EXPECT_EQ(r, Rect(-14, -17, 14, 7));
    EXPECT_THROW(hex2rect2(0, 1000, r), ERangeError);

    rect2noderect(Rect(0, 0, 100, 50), r);
    // The top is -1 although node rows start at 0: the result is not cut to the map, so callers
    // must expect nodes outside it.
    EXPECT_EQ(r, Rect(0, -1, 11, 15));
}

// Points read for many hexes with the map looked up once are hex_coordinates' points: the centre
// (28x - 14y, 18y - h) with h the height of the centre node (2x - y + 1, x + y + 1), 0 with the
// heights switched off, and the same errors for hexes off the map or past the node table.
TEST_F(ViewGeometryTest, HexPointsOfAPassAreThoseOfSingleHexes) {
    // Every node gets a height that depends on both coordinates, so reading a wrong neighbour
    // shows. The largest used here is 3 * 19 + 10 = 67, which fits the byte.
    map_.vyska = [](int32_t nx, int32_t ny) { return uint8_t(3 * nx + ny); };
    map_.hminx[3] = -2; // the centre of hex (-2, 3) lies left of the node table
    for (const bool flat : {false, true}) {
        vypnout_vysky = flat;
        // Made anew for each setting, after the map and the height switch have been changed.
        const THexPoints points;
        for (int32_t y = 0; y <= 9; ++y)
            for (int32_t x = map_.hminx[size_t(y)]; x <= 9; ++x) {
                SCOPED_TRACE(testing::Message() << "hex " << x << "," << y << " flat " << flat);
                const int32_t nx = 2 * x - y + 1, ny = x + y + 1;
                // This also happens inside the ordinary columns: hex (0, 2) has its centre node at
                // column -1. The error is expected with the heights off as well.
                if (nx < 0) {
                    int32_t px, py;
                    EXPECT_THROW(points.at(x, y, px, py), ERangeError);
                    EXPECT_THROW(hex_coordinates(x, y, px, py), ERangeError);
                    continue;
                }
                const int32_t h = flat ? 0 : 3 * nx + ny;
                int32_t px = 0, py = 0, qx = 0, qy = 0;
                points.at(x, y, px, py);
                hex_coordinates(x, y, qx, qy);
                EXPECT_EQ(px, 28 * x - 14 * y);
                EXPECT_EQ(py, 18 * y - h);
                EXPECT_EQ(qx, px);
                EXPECT_EQ(qy, py);
            }
        int32_t px, py;
        // One step past each side of the map, and a row far beyond it. These must fail as hexes
        // off the map, not with the range error of the node table.
        for (const auto& [x, y] : {std::pair{10, 0}, {-1, 0}, {0, -1}, {0, 10}, {0, 500}})
            EXPECT_THROW(points.at(x, y, px, py), EAssertionFailed) << x << "," << y;
    }
}

TEST_F(ViewGeometryTest, ViewRectanglesAndShapes) {
    TRect r, q;
    mvr2rect(r);
    EXPECT_EQ(r, Rect(1000, 2000, 1600, 2440)) << "the inner view size, not the whole view";
    // Subtracts the view's corner (1000, 2000); translate_toglobal2 adds it back in place, so the
    // pair must return the starting rectangle.
    translate_tomvr(Rect(1010, 2020, 1030, 2040), q);
    EXPECT_EQ(q, Rect(10, 20, 30, 40));
    translate_toglobal2(q);
    EXPECT_EQ(q, Rect(1010, 2020, 1030, 2040));
    EXPECT_TRUE(rect_in_mvr(q));
    // This rectangle only meets the view at its corner. Right and bottom edges are exclusive, so
    // touching is not overlapping.
    EXPECT_FALSE(rect_over_mvr(Rect(0, 0, 1000, 2000)));
    r = Rect(900, 1900, 1100, 2100);
    croptomvr(r);
    EXPECT_EQ(r, Rect(1000, 2000, 1100, 2100));
    // Part 3 is the bottom right one. The middle is rounded down to (5, 3), so it gets the odd
    // row; there is no part 4.
    split_rect4(Rect(0, 0, 10, 7), 3, q);
    EXPECT_EQ(q, Rect(5, 3, 10, 7));
    EXPECT_THROW(split_rect4(Rect(0, 0, 10, 7), 4, q), EAssertionFailed);

    // Rectangles sharing an edge can be joined although they do not overlap; a gap of one column
    // already prevents it.
    EXPECT_TRUE(joinrects2(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), q));
    EXPECT_FALSE(joinrects2(Rect(0, 0, 10, 10), Rect(11, 0, 21, 10), q));
    // The blank rectangle adds nothing to a join, so it can start a running union; below, joining
    // a point to it gives just that one pixel.
    joinrects(blankrect, Rect(1, 2, 3, 4), q);
    EXPECT_EQ(q, Rect(1, 2, 3, 4));
    EXPECT_FALSE(rect_over_rect(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_TRUE(crazyrect(Rect(0, 0, 100001, 1)));
    r = Rect(1, 3, 9, 7);
    // Odd edges move inwards: 1 and 3 go up to 2 and 4, 9 and 7 go down to 8 and 6. The result
    // never covers more than the original.
    wrap2even(r);
    EXPECT_EQ(r, Rect(2, 4, 8, 6));
    EXPECT_TRUE(is_evenrect(r));
    // For a negative odd number the result is the higher even one, -2 and not -4.
    EXPECT_EQ(evenwrap_down(-3), -2);
    int32_t x = 9, y = 8;
    translate_save_xy(x, y, true);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 12);
    r = blankrect;
    joinrect_and_point(r, 5, 6);
    EXPECT_EQ(r, Rect(5, 6, 6, 7));

    // Node kinds: 1 and 2 test their own neighbours, 4 never lies on the border.
    EXPECT_TRUE(is_border_node(0, 5));   // kind 1, (nx - 1) outside
    EXPECT_FALSE(is_border_node(3, 5));  // kind 1 inside
    EXPECT_TRUE(is_border_node(19, 30)); // kind 2, (nx, ny + 1) outside
    EXPECT_FALSE(is_border_node(2, 0));  // kind 4
}

TEST_F(ViewGeometryTest, VisibilityForSides) {
    TFogSides f;
    f.ktery_hrac = 1;
    // Sides with the same number share their sight. Sides 1 and 2 both have 1, so the player's
    // side 1 sees for side 2; side 3 has 2 and stays hidden.
    f.side_fog = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8};
    // The hook returns the current f at each call, so the change of druh_fogu below takes effect
    // at once.
    DrawWorld.fog = [&] { return f; };
    EXPECT_TRUE(is_visible_for_side(2));
    EXPECT_FALSE(is_visible_for_side(3));
    f.druh_fogu = 2;
    for (int32_t s = 0; s <= 9; ++s)
        EXPECT_TRUE(is_visible_for_side(s));
    // Even when every side is visible, a side past the ten table entries is refused.
    EXPECT_THROW(is_visible_for_side(10), ERangeError);
    bool cleared = false;
    DrawWorld.clear_unit_changes = [&] { cleared = true; };
    obj_delchange();
    EXPECT_TRUE(cleared);
}

} // namespace
} // namespace kelm
