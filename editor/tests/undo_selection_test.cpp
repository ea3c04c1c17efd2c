// The undo store, the selection and the map areas on small maps: steps kept, undone and redone
// exactly, masks combined with the selection, areas named and given digits, and the selection
// tools (modes, expand and contract at the border, lasso, wand, hand and moving the outline).
#include "editor/area_editing.h"
#include "editor/editor_state.h"
#include "editor/selection_ops.h"
#include "editor/undo_store.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"
#include "rules/random_streams.h"
#include "rules/sight_inputs.h"

#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

using THexSet = std::set<std::pair<int32_t, int32_t>>;

class UndoSelection : public ::testing::Test {
protected:
    void SetUp() override {
        make_map(8, 8);
        undo_reset();
        delete_areas();
        init_areas();
        active_layer = 2;
    }
    void TearDown() override {
        undo_reset();
        delete_areas();
        init_areas();
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        active_layer = 2;
    }
    static void make_map(int32_t dx, int32_t dy) {
        if (map) map_kill(map);
        map_create(uint16_t(dx), uint16_t(dy));
    }
    // Hex (column c of row y) on the sheared map.
    static std::pair<int32_t, int32_t> at(int32_t c, int32_t y) { return {(y + 1) / 2 + c, y}; }
    static THexSet selected() {
        THexSet out;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
                EXPECT_LE(hexes[y][x].selected, 1) << "scratch left at " << x << "," << y;
                if (hexes[y][x].selected & 1) out.insert({x, y});
            }
        return out;
    }
    static void select(const THexSet& s) {
        selection_clear();
        for (const auto& [x, y] : s)
            hexes[y][x].selected = 1;
    }
    static THexSet all_hexes() {
        THexSet out;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                out.insert({x, y});
        return out;
    }
    static std::vector<uint8_t> heights() {
        std::vector<uint8_t> out;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                out.push_back(hexes[y][x].vyska2);
        return out;
    }
    static std::pair<int32_t, int32_t> screen(int32_t x, int32_t y) {
        int32_t px = 0, py = 0;
        hex_coordinates(x, y, px, py);
        return {px, py};
    }
    static THexSet mask_hexes(const tselection& s) {
        THexSet out;
        for (int32_t k = 0; k < s.dy; ++k)
            for (int32_t i = 0; i < s.dx; ++i)
                if (s.data[size_t(k) * size_t(s.dx) + size_t(i)] & 1)
                    out.insert({s.x0 + i, s.y0 + k});
        return out;
    }
};

TEST_F(UndoSelection, ARaiseOverFiveHexesIsOneStepUndoneAndRedoneExactly) {
    const std::vector<uint8_t> before = heights();
    undo_save_heights("Raise", true);
    for (int32_t c = 1; c <= 5; ++c) {
        const auto [x, y] = at(c, 3);
        hexes[y][x].vyska2 = uint8_t(4 + c);
    }
    const std::vector<uint8_t> after = heights();
    ASSERT_EQ(undo_count(), 1);
    EXPECT_EQ(undo_caption(), "&Undo Raise");
    EXPECT_EQ(redo_caption(), "&Redo");
    // Sight walks made before a step read heights that are no longer there.
    uint64_t walked = sight_inputs_generation();
    undo_step();
    EXPECT_EQ(heights(), before);
    EXPECT_NE(sight_inputs_generation(), walked);
    EXPECT_EQ(undo_count(), 0);
    EXPECT_EQ(redo_caption(), "&Redo Raise");
    walked = sight_inputs_generation();
    redo_step();
    EXPECT_EQ(heights(), after);
    EXPECT_NE(sight_inputs_generation(), walked);
    EXPECT_EQ(redo_count(), 0);
    undo_step();
    EXPECT_EQ(heights(), before);
    redo_step();
    EXPECT_EQ(heights(), after);
}

TEST_F(UndoSelection, TheStoreKeepsTwentyStepsAndANewEditEmptiesTheRedoList) {
    for (int32_t i = 1; i <= 21; ++i)
        undo_save_terrain("Step " + std::to_string(i), true);
    EXPECT_EQ(undo_count(), 20);
    EXPECT_EQ(undo_head()->name, "Step 21");
    const tundostep* oldest = undo_head();
    while (oldest->older)
        oldest = oldest->older.get();
    EXPECT_EQ(oldest->name, "Step 2");
    undo_step();
    undo_step();
    undo_step();
    EXPECT_EQ(redo_count(), 3);
    redo_step(); // Redo leaves the rest of the redo list
    EXPECT_EQ(redo_count(), 2);
    EXPECT_EQ(undo_head()->name, "Step 19");
    undo_save_grass("A name longer than twenty characters", true);
    EXPECT_EQ(redo_count(), 0);
    EXPECT_EQ(undo_caption(), "&Undo A name longer than t");
    EXPECT_EQ(undo_head()->layer_mask, 8);
}

TEST_F(UndoSelection, TerrainGrassAndSelectionComeBackAsTheyWere) {
    const auto [x, y] = at(2, 2);
    undo_save_terrain("Terrain", true);
    hexes[y][x].teren = 4;
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(x, y, 6, nx, ny);
    undo_save_grass("Grass", true);
    nodes[ny][nx].trava1 = 3;
    nodes[ny][nx].objektek = 9;
    undo_save_selection("Sel", true);
    hexes[y][x].selected = 1;
    undo_step();
    EXPECT_TRUE(selected().empty()); // a snapshot of nothing restores to nothing
    undo_step();
    EXPECT_EQ(nodes[ny][nx].trava1, 0);
    EXPECT_EQ(nodes[ny][nx].objektek, 0);
    undo_step();
    EXPECT_EQ(hexes[y][x].teren, 1);
    redo_step();
    redo_step();
    redo_step();
    EXPECT_EQ(hexes[y][x].teren, 4);
    EXPECT_EQ(nodes[ny][nx].trava1, 3);
    EXPECT_EQ(selected(), (THexSet{{x, y}}));
    // The selection reaches three nodes of the hex.
    EXPECT_EQ(nodes[ny][nx].selected, 1);
    EXPECT_EQ(nodes[ny + 1][nx].selected, 1);
    EXPECT_EQ(nodes[ny + 1][nx + 1].selected, 1);
}

TEST_F(UndoSelection, HeightSnapshotsCoverTallAndWideMapsAndRestore255) {
    for (const auto& [dx, dy] : {std::pair{3, 9}, std::pair{9, 3}}) {
        make_map(dx, dy);
        int32_t v = 0;
        for (const auto& [x, y] : all_hexes())
            hexes[y][x].vyska2 = uint8_t(++v % 200);
        // The highest height is a height too.
        hexes[at(0, 0).second][at(0, 0).first].vyska2 = 255;
        const std::vector<uint8_t> before = heights();
        PSelection s = heights_snapshot();
        ASSERT_EQ(s->dy, dy);
        ASSERT_EQ(s->dx, map->hmaxx[size_t(dy - 1)] + 1);
        for (const auto& [x, y] : all_hexes())
            hexes[y][x].vyska2 = 0;
        heights_restore(*s);
        EXPECT_EQ(heights(), before) << dx << " x " << dy;
        // A position the snapshot does not hold is left alone, whatever its byte.
        const auto [x, y] = at(1, 1);
        s->held[size_t(y) * size_t(s->dx) + size_t(x)] = false;
        hexes[y][x].vyska2 = 77;
        heights_restore(*s);
        EXPECT_EQ(hexes[y][x].vyska2, 77);
    }
}

TEST_F(UndoSelection, AreasGetNamesAndDigitsInOrder) {
    for (int32_t i = 1; i <= 11; ++i)
        area_new();
    const char digits[] = "1234567890 ";
    for (int32_t n = 1; n <= 11; ++n)
        EXPECT_EQ(areas[size_t(n)]->shortcut, digits[n - 1]) << n;
    EXPECT_EQ(areas[10]->name, "Area10");
    EXPECT_EQ(active_area, 11);
    delete_area(3);
    EXPECT_EQ(area_new()->shortcut, '3');
    EXPECT_EQ(areas[size_t(nareas)]->name, "Area12"); // numbers are not reused
    // A digit another area holds moves; a blank takes the digit away.
    area_set_shortcut(1, '5');
    EXPECT_EQ(areas[1]->shortcut, '5');
    EXPECT_EQ(areas[4]->shortcut, ' '); // Area05 moved to place 4 after the deletion
    EXPECT_EQ(area_shortcuts[5], 1);
    EXPECT_EQ(area_shortcuts[1], 0);
    area_set_shortcut(1, ' ');
    EXPECT_EQ(area_shortcuts[5], 0);
    for (int32_t i = nareas; i < 100; ++i)
        area_new();
    EXPECT_EQ(areas[size_t(nareas)]->name, "Area101");
    // Colours are saturated: one component full, one empty.
    for (int32_t n = 1; n <= nareas; ++n) {
        uint8_t r = 0, g = 0, b = 0;
        color_to_rgb(areas[size_t(n)]->color, r, g, b);
        EXPECT_TRUE(r == 255 || g == 255 || b == 255);
        EXPECT_TRUE(r == 0 || g == 0 || b == 0);
    }
}

TEST_F(UndoSelection, RedefiningAnAreaCombinesItWithTheSelectionAndKeepsTheSelection) {
    const THexSet area{at(1, 1), at(2, 1), at(3, 1)};
    const THexSet user{at(3, 1), at(4, 1), at(4, 2)};
    struct Case {
        uint8_t mode;
        THexSet result;
    };
    const Case cases[] = {
        {shift_mode_replace, user},
        {shift_mode_add, {at(1, 1), at(2, 1), at(3, 1), at(4, 1), at(4, 2)}},
        {shift_mode_sub, {at(1, 1), at(2, 1)}},
        {shift_mode_invert, {at(1, 1), at(2, 1), at(4, 1), at(4, 2)}},
    };
    for (const Case& c : cases) {
        delete_areas();
        init_areas();
        select(area);
        area_new();
        selection_snapshot(areas[1]->sel);
        select(user);
        area_redefine(1, c.mode);
        EXPECT_EQ(mask_hexes(*areas[1]->sel), c.result) << int(c.mode);
        EXPECT_EQ(selected(), user) << int(c.mode);
    }
    // Selecting the area: replace clears first, add keeps, one undo step each.
    const THexSet& last = cases[3].result;
    select(user);
    area_select(1, shift_mode_replace);
    EXPECT_EQ(selected(), last);
    select({at(0, 0)});
    area_select(1, shift_mode_add);
    THexSet both = last;
    both.insert(at(0, 0));
    EXPECT_EQ(selected(), both);
    EXPECT_EQ(undo_head()->name, "Select Area");
    // An area made with nothing selected has an empty mask that changes nothing.
    selection_clear();
    area_new();
    selection_snapshot(areas[size_t(nareas)]->sel);
    EXPECT_EQ(areas[size_t(nareas)]->sel->dx, 0);
    EXPECT_TRUE(areas[size_t(nareas)]->sel->data.empty());
    area_select(nareas, shift_mode_add);
    EXPECT_TRUE(selected().empty());
}

TEST_F(UndoSelection, DeletingKeepsTheActiveNumberAndAltShowsOneAreaOrAll) {
    for (int32_t i = 0; i < 3; ++i) {
        select({at(i, 1)});
        area_create_command();
    }
    active_area = 2;
    area_delete_command();
    EXPECT_EQ(active_area, 2); // the area that moved into its place
    EXPECT_EQ(areas[2]->name, "Area03");
    area_delete_command();
    EXPECT_EQ(active_area, 1); // the last one: the one before becomes active
    area_create_command();
    area_create_command();
    ASSERT_EQ(nareas, 3);
    area_visibility_press(2, true); // Alt on one of three shown: it alone
    EXPECT_FALSE(areas[1]->visible);
    EXPECT_TRUE(areas[2]->visible);
    EXPECT_FALSE(areas[3]->visible);
    area_visibility_press(2, true); // Alt on the only one shown: all of them
    EXPECT_TRUE(areas[1]->visible && areas[2]->visible && areas[3]->visible);
    area_visibility_press(3, false);
    EXPECT_FALSE(areas[3]->visible);
    areas_set_visible(false);
    EXPECT_FALSE(areas[1]->visible || areas[2]->visible);
    for (int32_t i = nareas; i < maxarea; ++i)
        area_new();
    area_create_command();
    EXPECT_EQ(nareas, maxarea);
}

TEST_F(UndoSelection, AreaColoursAverageTheVisibleAreas) {
    select({at(1, 1), at(2, 1)});
    area_new()->color = 200;
    selection_snapshot(areas[1]->sel);
    select({at(2, 1)});
    area_new()->color = 100 + 256 * 50;
    selection_snapshot(areas[2]->sel);
    update_area_colours();
    EXPECT_EQ(hexes[1][at(1, 1).first].area_color, rgb_to_hicolor(200, 0, 0));
    EXPECT_EQ(hexes[1][at(2, 1).first].area_color, rgb_to_hicolor(150, 25, 0));
    EXPECT_EQ(hexes[1][at(3, 1).first].area_color, 0);
    areas[1]->visible = false;
    update_area_colours();
    EXPECT_EQ(hexes[1][at(1, 1).first].area_color, 0);
}

TEST_F(UndoSelection, ModesComeFromTheKeysHeld) {
    struct Case {
        TShiftKeys keys;
        uint8_t mode;
    };
    const Case cases[] = {
        {{false, false, false}, shift_mode_replace}, {{true, false, false}, shift_mode_add},
        {{true, true, false}, shift_mode_add},       {{false, true, false}, shift_mode_sub},
        {{false, true, true}, shift_mode_sub},       {{false, false, true}, shift_mode_invert},
        {{true, false, true}, shift_mode_add},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selection_mode_from_shift(c.keys), c.mode)
            << c.keys.shift << c.keys.alt << c.keys.ctrl;
}

TEST_F(UndoSelection, ExpandAndContractAtTheBorder) {
    // Expanding the corner hex selects its neighbours on the map only.
    select({at(0, 0)});
    selection_command(TSelectionCommand::expand);
    EXPECT_EQ(selected(), (THexSet{at(0, 0), at(1, 0), at(0, 1)}));
    EXPECT_EQ(undo_head()->name, "Expand Selection");
    // Contracting the whole map changes nothing; a single hex disappears.
    selection_command(TSelectionCommand::all);
    selection_command(TSelectionCommand::contract);
    EXPECT_EQ(selected(), all_hexes());
    select({at(3, 3)});
    selection_command(TSelectionCommand::contract);
    EXPECT_TRUE(selected().empty());
    select({at(3, 3), at(4, 3)});
    selection_command(TSelectionCommand::invert);
    EXPECT_EQ(selected().size(), all_hexes().size() - 2);
    selection_command(TSelectionCommand::none);
    EXPECT_TRUE(selected().empty());
    undo_step();
    EXPECT_EQ(selected().size(), all_hexes().size() - 2);
}

TEST_F(UndoSelection, TheLassoSelectsInsideAndOnItsEdges) {
    const std::vector<TLassoPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        int32_t x, y;
        bool inside;
    };
    const Case cases[] = {{5, 5, true},   {0, 5, true},   {10, 5, true}, {5, 0, true},
                          {5, 10, false}, {11, 5, false}, {-1, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(point_in_lasso(square, c.x, c.y), c.inside) << c.x << "," << c.y;
    // A figure eight holds both loops.
    const std::vector<TLassoPoint> eight{{0, 0}, {20, 10}, {20, 0}, {0, 10}};
    EXPECT_TRUE(point_in_lasso(eight, 2, 5));
    EXPECT_TRUE(point_in_lasso(eight, 18, 5));
    EXPECT_FALSE(point_in_lasso(eight, 10, 2));
    EXPECT_FALSE(point_in_lasso(eight, 10, 8));
    // On the map: a lasso round two hexes' screen points selects them alone.
    const auto [ax, ay] = at(2, 2);
    const auto [bx, by] = at(3, 2);
    const auto pa = screen(ax, ay), pb = screen(bx, by);
    lasso_start(pa.first - 5, pa.second - 5, {});
    lasso_add_point(pb.first + 5, pb.second - 5);
    lasso_add_point(pb.first + 5, pb.second + 5);
    lasso_add_point(pa.first - 5, pa.second + 5);
    lasso_finish();
    EXPECT_EQ(selected(), (THexSet{{ax, ay}, {bx, by}}));
}

TEST_F(UndoSelection, TheWandFollowsTheActiveLayer) {
    const auto [sx, sy] = at(3, 3);
    const auto p = screen(sx, sy);
    for (const auto& [x, y] : THexSet{at(3, 2), at(2, 3), at(4, 3), at(3, 4)})
        hexes[y][x].teren = 2;
    hexes[sy][sx].teren = 2;
    hexes[at(6, 6).second][at(6, 6).first].teren = 2; // same terrain, not connected
    active_layer = 2;
    magic_wand(p.first, p.second, {}, {});
    EXPECT_EQ(selected(), (THexSet{at(3, 2), at(2, 3), at(4, 3), at(3, 4), {sx, sy}}));
    magic_wand(p.first, p.second, {}, TWandOptions{true, true, false});
    EXPECT_EQ(selected().size(), 6u);
    active_layer = 3; // grass: the clicked hex alone
    magic_wand(p.first, p.second, {}, {});
    EXPECT_EQ(selected(), (THexSet{{sx, sy}}));
    active_layer = 1; // heights without checks: everything connected
    magic_wand(p.first, p.second, {}, TWandOptions{false, false, false});
    EXPECT_EQ(selected(), all_hexes());
    hexes[sy][sx].vyska2 = 3;
    magic_wand(p.first, p.second, {false, true, false}, TWandOptions{false, true, false});
    THexSet rest = all_hexes();
    rest.erase({sx, sy});
    EXPECT_EQ(selected(), rest); // Alt subtracts the one hex of that height
}

TEST_F(UndoSelection, TheHandWalksWithoutGapsAndTheOutlineMovesAndBack) {
    const auto [ax, ay] = at(0, 3);
    const auto [bx, by] = at(6, 3);
    const auto pa = screen(ax, ay), pb = screen(bx, by);
    hand_select(pa.first, pa.second, {}, false);
    hand_select(pb.first, pb.second, {}, true);
    THexSet row;
    for (int32_t c = 0; c <= 6; ++c)
        row.insert(at(c, 3));
    EXPECT_EQ(selected(), row);
    // Each mouse move is a walk of its own: dragging back past the start, against the last
    // step of the move before, goes on hex by hex.
    const auto [cx, cy] = at(3, 3);
    const auto pc = screen(cx, cy);
    hand_select(pc.first, pc.second, {}, false);
    hand_select(pb.first, pb.second, {}, true);
    hand_select(pa.first, pa.second, {}, true);
    EXPECT_EQ(selected(), row);
    // Moving the outline one hex right and back restores it, except what left the map.
    move_selection_start(pb.first, pb.second);
    const auto pr = screen(bx + 1, by);
    move_selection_drag(pr.first, pr.second);
    THexSet moved;
    for (const auto& [x, y] : row)
        moved.insert({x + 1, y});
    EXPECT_EQ(selected(), moved);
    move_selection_drag(pb.first, pb.second);
    EXPECT_EQ(selected(), row);
    // Two hexes right from column 5 pushes column 6 off the map; it does not come back.
    const auto [fx, fy] = at(5, 3);
    const auto [ex, ey] = at(7, 3);
    const auto pf = screen(fx, fy), pe = screen(ex, ey);
    move_selection_start(pf.first, pf.second);
    move_selection_drag(pe.first, pe.second);
    move_selection_drag(pf.first, pf.second);
    row.erase(at(6, 3));
    EXPECT_EQ(selected(), row);
}

// The colour of a new area by the edit stream's draw r of 240: main component r div 80 + 1,
// position p = r mod 80, the following component p x 6.375 (halves to even) up to 40, the main
// one falling from there.
TEST(RandomAreaColour, MainAndFollowingComponentsByTheDraw) {
    struct Case {
        int32_t r;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0x0000FF},   {4, 0x001AFF},   {12, 0x004CFF}, // 25.5 -> 26, 76.5 -> 76
        {39, 0x00F9FF},  {40, 0x00FFFF},  {79, 0x00FF06},  {80, 0x00FF00},
        {119, 0xF9FF00}, {160, 0xFF0000}, {164, 0xFF001A}, {239, 0x0600FF}, // red after blue
    };
    const int32_t saved = randomseed(TRandStream::edit);
    for (const Case& c : cases) {
        // A seed from which the stream draws r.
        int32_t seed = 0;
        for (; seed < 1000000; ++seed) {
            randomseed(TRandStream::edit) = seed;
            if (rand_edit(240) == c.r) break;
        }
        ASSERT_LT(seed, 1000000) << c.r;
        randomseed(TRandStream::edit) = seed;
        EXPECT_EQ(random_area_color(), c.colour) << "r = " << c.r;
    }
    randomseed(TRandStream::edit) = saved;
}

} // namespace
} // namespace kelm
