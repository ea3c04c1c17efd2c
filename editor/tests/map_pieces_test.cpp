// Pieces of the map on small maps: the clipboard's copies pasted with their shape kept at even
// and odd rows, the five height modes with their limits, the bulldozer, and the resize dialog's
// margin rules, refusals, shift and preview outlines.
#include "core/text/errors.h"
#include "editor/area_editing.h"
#include "editor/clipboard.h"
#include "editor/map_resize.h"
#include "editor/sources.h"
#include "editor/terraform.h"
#include "editor/undo_store.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "rules/game_data.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace kelm {
namespace {

using THexSet = std::set<std::pair<int32_t, int32_t>>;

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        map_create(20, 20);
        undo_reset();
        terraform_settings = {};
        clipboard = TClipboardState{};
    }
    void TearDown() override {
        clipboard = TClipboardState{};
        undo_reset();
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
    }
    // Hex (column c of row y) on the sheared map.
    static std::pair<int32_t, int32_t> at(int32_t c, int32_t y) { return {(y + 1) / 2 + c, y}; }
    static void select(const THexSet& s) {
        selection_clear();
        for (const auto& [x, y] : s)
            hexes[y][x].selected = 1;
    }
    static void set_all_heights(uint8_t v) {
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                hexes[y][x].vyska2 = v;
    }
    // The hexes of the map with terrain type t.
    static THexSet with_terrain(uint8_t t) {
        THexSet out;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                if (hexes[y][x].teren == t) out.insert({x, y});
        return out;
    }
};

TEST_F(Clipboard, PastedPiecesKeepTheirShapeAtEvenAndOddRows) {
    // An irregular piece whose top row is odd and one a single column wide, each pasted exactly
    // and centred at even and odd rows: the pasted hexes are the copied ones moved by one offset,
    // so every hex keeps its neighbours.
    const std::vector<THexSet> pieces = {
        {at(3, 3), at(4, 3), at(3, 4), at(5, 4), at(4, 5), at(4, 6)},
        {at(6, 2), at(6, 3), at(6, 4), at(6, 5)},
    };
    for (const THexSet& piece : pieces)
        for (const auto& [row, exact] : std::vector<std::pair<int32_t, bool>>{
                 {10, true}, {11, true}, {10, false}, {11, false}}) {
            map_kill(map);
            map_create(20, 20);
            for (const auto& [x, y] : piece)
                hexes[y][x].teren = 3;
            select(piece);
            int32_t ox = 0, oy = 0;
            ASSERT_TRUE(copy_selection(ox, oy));
            EXPECT_EQ(oy % 2, 0) << "the clipboard starts on an even row";
            clipboard.mode = TPasteMode::add;
            const auto [tx, ty] = at(8, row);
            paste_clipboard(tx, ty, exact, true);
            THexSet pasted = with_terrain(3);
            for (const auto& h : piece)
                pasted.erase(h);
            ASSERT_EQ(pasted.size(), piece.size()) << row << " " << exact;
            std::set<std::pair<int32_t, int32_t>> offsets;
            auto p = pasted.begin();
            for (auto s = piece.begin(); s != piece.end(); ++s, ++p)
                offsets.insert({p->first - s->first, p->second - s->second});
            EXPECT_EQ(offsets.size(), 1u) << row << " " << exact;
            if (exact && piece.size() == 4) {
                // Exact: the origin (the top row's first column of the piece) lands on the hex.
                EXPECT_EQ(pasted.begin()->second, row);
            }
        }
}

TEST(PasteHeights, TheFiveModesAndTheirLimits) {
    struct Case {
        TPasteMode mode;
        int32_t copied, target, lowest, highest, copied_lowest, expected;
    };
    const Case cases[] = {
        {TPasteMode::lower_terrain, 3, 12, 10, 14, 5, 13},
        {TPasteMode::lower_terrain, 40, 12, 10, 14, 5, 50}, // not capped
        {TPasteMode::raise_terrain, 3, 12, 10, 14, 5, 17},
        {TPasteMode::add, 3, 12, 10, 14, 5, 15},
        {TPasteMode::add, 3, 41, 10, 41, 5, 42},
        {TPasteMode::subtract, 3, 12, 10, 14, 5, 9},
        {TPasteMode::subtract, 3, 1, 0, 14, 5, 0},
        {TPasteMode::set, 3, 12, 10, 14, 5, 8},
        {TPasteMode::set, 10, 12, 10, 14, 40, 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paste_height(c.mode, c.copied, c.target, c.lowest, c.highest, c.copied_lowest),
                  c.expected)
            << int(c.mode) << " " << c.copied << " " << c.target;
}

TEST_F(Clipboard, SetModeGivesTheCopiedHeightsAndLowerModeTheReliefOnTheTarget) {
    const THexSet piece = {at(4, 4), at(5, 4), at(4, 5)};
    const std::vector<uint8_t> source = {5, 7, 8};
    size_t i = 0;
    for (const auto& [x, y] : piece)
        hexes[y][x].vyska2 = source[i++];
    select(piece);
    int32_t ox = 0, oy = 0;
    ASSERT_TRUE(copy_selection(ox, oy));
    EXPECT_EQ(ox, at(4, 4).first);
    EXPECT_EQ(oy, 4);
    EXPECT_EQ(clipboard.clip->lowest_height, 5);
    // Pasted twelve rows lower onto ground of height 3 (0 elsewhere, steps the terraforming
    // leaves alone).
    const auto [tx, ty] = at(10, 12);
    for (const TPasteMode mode : {TPasteMode::set, TPasteMode::lower_terrain}) {
        for (int32_t y = 11; y <= 15; ++y)
            for (int32_t c = 9; c <= 13; ++c)
                hexes[y][at(c, y).first].vyska2 = 3;
        clipboard.mode = mode;
        paste_clipboard(tx, ty, true, true);
        const std::vector<uint8_t> expected =
            mode == TPasteMode::set ? source : std::vector<uint8_t>{3, 5, 6};
        EXPECT_EQ(hexes[12][at(10, 12).first].vyska2, expected[0]) << int(mode);
        EXPECT_EQ(hexes[12][at(11, 12).first].vyska2, expected[1]) << int(mode);
        EXPECT_EQ(hexes[13][at(10, 13).first].vyska2, expected[2]) << int(mode);
    }
    // Two undo steps per paste: heights, then terrain.
    EXPECT_EQ(undo_count(), 4);
    EXPECT_EQ(undo_head()->kind, TUndoKind::terrain);
    undo_step();
    undo_step();
    EXPECT_EQ(hexes[12][at(11, 12).first].vyska2, 3);
}

TEST_F(Clipboard, FaultsChangeNothing) {
    // No selection: the old clipboard stays.
    select({at(2, 2)});
    int32_t ox = 0, oy = 0;
    ASSERT_TRUE(copy_selection(ox, oy));
    const TClipboard* before = clipboard.clip.get();
    selection_clear();
    EXPECT_FALSE(copy_selection(ox, oy));
    EXPECT_EQ(clipboard.clip.get(), before);
    // A height beyond a byte is refused before the map or the undo store change.
    set_all_heights(250);
    hexes[2][at(2, 2).first].vyska2 = 240;
    select({at(2, 2), at(3, 2)});
    hexes[2][at(3, 2).first].vyska2 = 255;
    ASSERT_TRUE(copy_selection(ox, oy));
    clipboard.mode = TPasteMode::raise_terrain;
    const int32_t steps = undo_count();
    EXPECT_THROW(paste_clipboard(at(8, 8).first, 8, true, true), ERangeError);
    EXPECT_EQ(undo_count(), steps);
    EXPECT_EQ(hexes[8][at(8, 8).first].vyska2, 250);
    // Near the top-left corner the paste is clamped onto the map.
    set_all_heights(0);
    clipboard.mode = TPasteMode::add;
    hexes[2][at(2, 2).first].teren = 4;
    hexes[2][at(3, 2).first].teren = 4;
    ASSERT_TRUE(copy_selection(ox, oy));
    paste_clipboard(0, 0, false, true);
    EXPECT_EQ(hexes[0][0].teren, 4);
    EXPECT_EQ(hexes[0][1].teren, 4);
    // Without a clipboard nothing happens.
    clipboard.clip.reset();
    EXPECT_NO_THROW(paste_clipboard(5, 5, true, true));
}

TEST_F(Clipboard, TheBulldozerFlattensTheSelectionToItsLowestHexWithTerrainOne) {
    const THexSet piece = {at(4, 4), at(5, 4), at(5, 5)};
    uint8_t v = 4;
    for (const auto& [x, y] : piece) {
        hexes[y][x].vyska2 = v++;
        hexes[y][x].teren = 3;
    }
    hexes[6][at(5, 6).first].vyska2 = 2; // not selected
    select(piece);
    bulldoze_selection();
    for (const auto& [x, y] : piece) {
        EXPECT_EQ(hexes[y][x].vyska2, 4);
        EXPECT_EQ(hexes[y][x].teren, 1);
    }
    EXPECT_EQ(hexes[6][at(5, 6).first].vyska2, 2);
    ASSERT_EQ(undo_count(), 1);
    EXPECT_EQ(undo_head()->name, "Bulldozer selection");
}

TEST(ResizeMargins, SidesAreKeptEvenAndWithinTheLimits) {
    struct Case {
        const char* what;
        int32_t width, height;
        TResizeMargins start;
        TResizeSide side;
        TResizeMargins expected;
    };
    using S = TResizeSide;
    const Case cases[] = {
        {"odd lowered", 100, 100, {5, 0, 0, 0}, S::left, {4, 0, 0, 0}},
        {"odd negative lowered", 100, 100, {0, 0, -3, 0}, S::top, {0, 0, -4, 0}},
        {"left alone too wide", 300, 100, {22, 0, 0, 0}, S::left, {20, 0, 0, 0}},
        {"left and right in turn", 300, 100, {22, 10, 0, 0}, S::left, {16, 4, 0, 0}},
        {"top lowers bottom", 380, 380, {0, 0, 22, 10}, S::top, {0, 0, 22, -2}},
        {"top alone too high", 100, 380, {0, 0, 30, 0}, S::top, {0, 0, 20, 0}},
        {"bottom never lowers top", 100, 380, {0, 0, 10, 20}, S::bottom, {0, 0, 10, 10}},
        {"within the limits", 100, 100, {20, 20, 20, 20}, S::right, {20, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        TResizeMargins m = c.start;
        resize_margin_changed(m, c.side, c.width, c.height);
        EXPECT_EQ(m.left, c.expected.left) << c.what;
        EXPECT_EQ(m.right, c.expected.right) << c.what;
        EXPECT_EQ(m.top, c.expected.top) << c.what;
        EXPECT_EQ(m.bottom, c.expected.bottom) << c.what;
    }
}

TEST(ResizeMap, RefusalsShiftAndPreview) {
    map_create(100, 100);
    const std::string enlargement =
        "Height enlargement bigger than the original height !\r\nIt must be SMALLER than 100."
        "\r\n If you want a larger map, use Resize more times.";
    const std::vector<std::pair<TResizeMargins, std::string>> cases = {
        {{0, 0, 20, 20}, ""},
        {{0, 0, 60, 40}, enlargement},
        {{-30, -30, -20, -20}, ""}, // 40 x 60
        {{-32, -30, 0, 0}, "Map too narrow: 38"},
        {{0, 0, -22, -20}, "Map too low: 58"},
        {{200, 22, 0, 0}, "Map too wide: 322"},
        {{0, 0, 98, 204}, "Map too high: 402"},
        {{-62, 0, 0, -42}, "Map too narrow: 38"}, // width is tested before height
    };
    for (const auto& [m, message] : cases)
        EXPECT_EQ(resize_refusal(m), message) << m.left << " " << m.top;
    int32_t sx = 0, sy = 0;
    resize_shift({4, 0, -2, 0}, sx, sy);
    EXPECT_EQ(sx, 4 - map->hminx[2]);
    EXPECT_EQ(sy, -2);
    resize_shift({0, 0, 20, 20}, sx, sy);
    EXPECT_EQ(sx, map->hminx[20]);
    EXPECT_EQ(sy, 20);
    const TResizePreview p = resize_preview({10, 10, 20, 20}, 100, 100);
    EXPECT_EQ(p.new_width, 120);
    EXPECT_EQ(p.new_height, 140);
    EXPECT_EQ(p.new_bottom, 105);
    EXPECT_EQ(p.old_left, 10);
    EXPECT_EQ(p.old_top, 15);
    EXPECT_EQ(p.old_right, 110);
    EXPECT_EQ(p.old_bottom, 90);
    EXPECT_EQ(resize_preview({300, 0, 400, 0}, 100, 100).new_width, 320);
    map_kill(map);
    map = nullptr;
    hexes = nullptr;
    nodes = nullptr;
}

// A resize of a map without units: the kept hexes move by the shift, sources off the playable
// map go and the others keep their hex's number, an area in removed rows is left empty.
TEST(ResizeMap, KeptHexesSourcesAndAreasMoveByTheShift) {
    map_create(50, 70);
    nspecs = 0;
    nareas = 0;
    undo_reset();
    terraform_settings = {};
    for_map_hexes([](int32_t x, int32_t y) { hexes[y][x].teren = uint8_t(1 + (x + y) % 3); });
    // Sources: one in the removed top rows, two kept further down.
    const std::pair<int32_t, int32_t> gone{map->hminx[1] + 10, 1};
    const std::pair<int32_t, int32_t> kept1{map->hminx[20] + 10, 20};
    const std::pair<int32_t, int32_t> kept2{map->hminx[30] + 12, 30};
    for (const auto& [x, y] : {gone, kept1, kept2})
        ASSERT_EQ(create_source(x, y, 1), "");
    // An area lying in the removed rows.
    selection_clear();
    hexes[1][map->hminx[1] + 5].selected = 1;
    tarea* a = area_new();
    ASSERT_NE(a, nullptr);
    selection_snapshot(a->sel);
    update_area_rect(nareas);
    selection_clear();
    const uint8_t terrain_kept = hexes[20][kept1.first].teren;

    const TResizeMargins m{4, 0, -2, 0};
    int32_t sx = 0, sy = 0;
    resize_shift(m, sx, sy);
    EXPECT_EQ(sx, 4 - 1); // hminx of row 2
    EXPECT_EQ(sy, -2);
    ASSERT_EQ(resize_map(m, 6), "");
    EXPECT_EQ(map_width_hexes(map), 54);
    EXPECT_EQ(map_height_hexes(map), 68);
    EXPECT_EQ(hexes[20 + sy][kept1.first + sx].teren, terrain_kept);
    ASSERT_EQ(nspecs, 2);
    const std::pair<int32_t, int32_t> moved[] = {{kept1.first + sx, kept1.second + sy},
                                                 {kept2.first + sx, kept2.second + sy}};
    for (int32_t n = 1; n <= 2; ++n) {
        const auto [x, y] = moved[n - 1];
        EXPECT_EQ(specs[size_t(n)].hx, x) << n;
        EXPECT_EQ(specs[size_t(n)].hy, y) << n;
        EXPECT_EQ(hexes[y][x].spec, n) << n;
    }
    int32_t numbered = 0;
    for_map_hexes([&](int32_t x, int32_t y) { numbered += hexes[y][x].spec != 0 ? 1 : 0; });
    EXPECT_EQ(numbered, 2) << "only the sources' hexes carry a source number";
    ASSERT_EQ(nareas, 1);
    int32_t area_hexes = 0;
    if (areas[1]->sel) {
        selection_restore(*areas[1]->sel);
        for_map_hexes([&](int32_t x, int32_t y) { area_hexes += hexes[y][x].selected & 1; });
    }
    EXPECT_EQ(area_hexes, 0);
    selection_clear();
    nspecs = 0;
    nareas = 0;
    delete_areas();
    map_kill(map);
    map = nullptr;
    hexes = nullptr;
    nodes = nullptr;
}

} // namespace
} // namespace kelm
