// Map areas: minimap marks written and cleared, rectangles from the on-map hexes, removal with
// renumbering and shortcut rebinding.
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

struct Areas : ::testing::Test {
    void SetUp() override {
        map_create(20, 20);
        map_publish_geometry();
    }
    void TearDown() override {
        delete_areas();
        map_withdraw_geometry();
        map_kill(map);
        map = nullptr;
    }
    static int add(int x0, int y0, int dx, int dy, std::vector<uint8_t> mask, uint8_t style = 0,
                   char shortcut = ' ') {
        auto a = std::make_unique<tarea>();
        a->sel = std::make_unique<tselection>(tselection{x0, y0, dx, dy, std::move(mask), {}});
        a->index_minimap = style;
        a->shortcut = shortcut;
        areas[static_cast<size_t>(++nareas)] = std::move(a);
        if (int32_t* e = area_shortcut_entry(shortcut)) *e = nareas;
        return nareas;
    }
};

TEST_F(Areas, MinimapMarksWrittenAndClearedOnlyWithFull) {
    const int a = add(5, 6, 3, 2, {1, 0, 1, 0, 1, 0}, 4);
    actualize_area_mmaps();
    const int want[2][3] = {{4, 0, 4}, {0, 4, 0}};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hexes[6 + k][5 + i].area_mmap, want[k][i]) << i << "," << k;
    areas[a]->index_minimap = 0;
    actualize_area_mmap(a, false);
    EXPECT_EQ(hexes[6][5].area_mmap, 4);
    actualize_area_mmap(a, true);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hexes[6 + k][5 + i].area_mmap, 0);
    // Overlapping areas: the last marked wins.
    add(5, 6, 1, 1, {1}, 2);
    areas[a]->index_minimap = 4;
    actualize_area_mmaps();
    EXPECT_EQ(hexes[6][5].area_mmap, 2);
}

TEST_F(Areas, RectangleFromOnMapHexesAndMovingKeepsMarks) {
    // Row 0 starts at column 0: the mask's first two columns lie off the map.
    const int a = add(-2, 0, 3, 1, {1, 1, 1}, 6);
    actualize_area_mmaps();
    update_area_rect(a);
    TRect one;
    hex2rect2(0, 0, one);
    EXPECT_TRUE(cmp_rect(areas[a]->drawrect, one));
    const int b = add(3, 3, 2, 2, {1, 0, 0, 1});
    update_area_rect(b);
    TRect p, q, u;
    hex2rect2(3, 3, p);
    hex2rect2(4, 4, q);
    joinrects(p, q, u);
    EXPECT_TRUE(cmp_rect(areas[b]->drawrect, u));
    // Nothing on the map: the blank rectangle, which overlaps nothing.
    const int c = add(-10, 0, 2, 1, {1, 1});
    update_area_rect(c);
    EXPECT_TRUE(is_blankrect(areas[c]->drawrect));
    // Moving updates the rectangle, not the marks.
    areas[a]->sel->x0 = 8;
    update_area_rect(a);
    EXPECT_FALSE(cmp_rect(areas[a]->drawrect, one));
    EXPECT_EQ(hexes[0][0].area_mmap, 6);
    EXPECT_EQ(hexes[0][8].area_mmap, 0);
}

TEST_F(Areas, DeletingRenumbersAndRebindsShortcuts) {
    add(1, 1, 1, 1, {1}, 3, '1');
    add(2, 2, 1, 1, {1}, 3, '5');
    add(3, 3, 1, 1, {1}, 3, 'x');
    add(4, 4, 1, 1, {1}, 3, '7');
    actualize_area_mmaps();
    delete_area(0);
    EXPECT_EQ(nareas, 4);
    delete_area(2);
    EXPECT_EQ(nareas, 3);
    EXPECT_EQ(areas[2]->sel->x0, 3);
    EXPECT_EQ(areas[3]->sel->x0, 4);
    EXPECT_FALSE(areas[4]);
    EXPECT_EQ(area_shortcuts[7], 3);
    EXPECT_EQ(area_shortcuts[5], 0);
    EXPECT_EQ(area_shortcuts[1], 1);
    EXPECT_EQ(hexes[2][2].area_mmap, 3); // the removed area's marks stay
    delete_areas();
    EXPECT_EQ(nareas, 0);
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(area_shortcuts[d], 0);
}

TEST_F(Areas, BadNumbersAndMissingSelectionsAreRefused) {
    EXPECT_THROW(update_area_rect(0), std::exception);
    EXPECT_THROW(update_area_rect(201), std::exception);
    const int a = add(1, 1, 1, 1, {1});
    dispose_selection(areas[a]->sel);
    EXPECT_FALSE(areas[a]->sel);
    EXPECT_THROW(update_area_rect(a), std::exception);
    // A mask with fewer bytes than its size reads the missing ones as "not a member".
    const int b = add(1, 1, 4, 4, {1});
    areas[b]->index_minimap = 5;
    actualize_area_mmap(b, false);
    EXPECT_EQ(hexes[1][1].area_mmap, 5);
    EXPECT_EQ(hexes[2][2].area_mmap, 0);
}

} // namespace
} // namespace kelm
