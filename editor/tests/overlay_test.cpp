// The map view's overlay on small maps: grid and slope marks at each zoom, water outlines,
// selection and area patterns, crosses, info numbers, sight marks, labels, the transparent paste
// and the export with its registration marks.
#include "editor/draw_switches.h"
#include "editor/overlay.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace kelm {
namespace {

uint16_t rgb(uint8_t r, uint8_t g, uint8_t b) {
    return rgb_to_hicolor_565(r, g, b);
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        saved_format_ = PixForm565;
        PixForm565 = true;
        reset_draw_switches();
        map_create(6, 6);
        mvr = tmapviewrect{};
        set_view(0, 0, 200, 200, 1);
    }
    void TearDown() override {
        jednotky.clear();
        njednotek = 0;
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        overlay_text_hook = {};
        reset_draw_switches();
        PixForm565 = saved_format_;
    }
    static void set_view(int32_t x, int32_t y, int32_t w, int32_t h, int32_t zoom) {
        mvr.x = x;
        mvr.y = y;
        mvr.dx = uint16_t(w);
        mvr.dy = uint16_t(h);
        mvr.zoom = uint8_t(zoom);
        mvr.idx = uint16_t(w * zoom);
        mvr.idy = uint16_t(h * zoom);
    }
    // Only the info layer's grid: water hidden (its start value).
    static uint16_t at(int32_t x, int32_t y) { return overlay_bitmap.row(y)[x]; }
    static std::set<std::pair<int32_t, int32_t>> lit() {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < overlay_bitmap.height; ++y)
            for (int32_t x = 0; x < overlay_bitmap.width; ++x)
                if (at(x, y)) out.insert({x, y});
        return out;
    }
    bool saved_format_ = true;
};

TEST_F(Overlay, BitmapIsTheViewWithItsMargins) {
    overlay_create();
    EXPECT_EQ(infomode, -1);
    EXPECT_EQ(overlay_bitmap.width, 280);
    EXPECT_EQ(overlay_bitmap.height, 400);
    EXPECT_EQ(overlay_view_win->fdx, 200);
    EXPECT_EQ(overlay_view_win->fdy, 200);
    EXPECT_EQ(win_row(*overlay_view_win, 0), overlay_bitmap.row(100) + 40);
    set_view(0, 0, 100, 60, 1);
    info_changed = true;
    overlay_draw();
    EXPECT_FALSE(info_changed);
    EXPECT_EQ(overlay_bitmap.width, 180);
    EXPECT_EQ(overlay_bitmap.height, 260);
    EXPECT_EQ(mvr.hdx, 100 / 28 + 1);
    EXPECT_EQ(mvr.hdy, 60 / 18 + 1);
}

TEST_F(Overlay, GridAtZoomOneFollowsTheHeights) {
    // Hex (2, 2): flat centre (68, 136) in the bitmap; centre node (3, 5), corner 0 on (3, 4).
    nodes[5][3].vyska = 10;
    nodes[4][3].vyska = 4;
    overlay_draw();
    const uint16_t grey = rgb(192, 192, 192);
    // The centre mark, raised by the centre's height, each line without its end pixel.
    for (int32_t x : {67, 68, 69})
        EXPECT_EQ(at(x, 126), grey) << x;
    EXPECT_EQ(at(70, 126), 0);
    for (int32_t y : {125, 126, 127})
        EXPECT_EQ(at(68, y), grey) << y;
    EXPECT_EQ(at(68, 128), 0);
    // Corners: 0 raised by its node's height, the others flat.
    const std::pair<int32_t, int32_t> corners[] = {{68, 120}, {82, 130}, {82, 142},
                                                   {68, 148}, {54, 142}, {54, 130}};
    for (auto [x, y] : corners)
        EXPECT_EQ(at(x, y), grey) << x << "," << y;
    EXPECT_EQ(at(68, 124), 0);
    // Grid off: nothing.
    vypnout_sit = true;
    overlay_draw();
    EXPECT_TRUE(lit().empty());
}

TEST_F(Overlay, SlopeMarksByClass) {
    // Hex (2, 2), flat: direction 1 runs from the midpoint of corners 1, 2 (82, 136) to that
    // of corners 4, 5 (54, 136); both ends lie on the hexagon's own edges.
    struct Case {
        uint8_t svah;
        uint16_t colour;
        bool second;
    };
    const Case cases[] = {
        {8 * 1 + 1, rgb(192, 192, 192), false},
        {8 * 3 + 1, rgb(240, 192, 64), false},
        {8 * 5 + 1, rgb(240, 64, 64), true},
        {8 * 9 + 1, rgb(240, 64, 64), true},
        {7, 0, false},
        {8 * 5 + 6, 0, false},
    };
    for (const Case& c : cases) {
        hexes[2][2].svah = c.svah;
        overlay_draw();
        EXPECT_EQ(at(75, 136), c.colour) << int(c.svah);
        EXPECT_EQ(at(75, 137), c.second ? c.colour : 0) << int(c.svah);
        EXPECT_EQ(at(55, 136), c.colour) << int(c.svah);
        EXPECT_EQ(at(81, 137), c.second ? c.colour : 0) << int(c.svah);
    }
}

TEST_F(Overlay, GridAtOtherZoomsAndWithHeightsHidden) {
    const uint16_t grey = rgb(192, 192, 192);
    const uint16_t light = rgb(204, 204, 204);
    const uint16_t white = rgb(255, 255, 255);
    // Zoom 2, view at (2, 2): hex (2, 2) centred at (56 - 28) / 2 - 1 + 40 = 53, 36 / 2 - 1 +
    // 100 = 117; heights divided by the zoom (4 / 2 = 2).
    nodes[5][3].vyska = 4;
    set_view(2, 2, 100, 100, 2);
    overlay_draw();
    EXPECT_EQ(at(52, 115), grey);
    EXPECT_EQ(at(54, 115), grey);
    EXPECT_EQ(at(55, 115), 0);
    EXPECT_EQ(at(53, 114), grey);
    EXPECT_EQ(at(53, 117), 0);
    EXPECT_EQ(at(53, 111), light);         // corner 0
    EXPECT_EQ(at(53 + 7, 117 - 3), light); // corner 1
    EXPECT_EQ(at(53 - 7, 117 + 3), light); // corner 4

    // Heights hidden: the flat white grid at zoom 1 ...
    vypnout_vysky = true;
    set_view(0, 0, 200, 200, 1);
    overlay_draw();
    EXPECT_EQ(at(67, 136), white);
    EXPECT_EQ(at(68, 135), white);
    EXPECT_EQ(at(68, 124), white); // corner 0, flat
    // ... only hexagons at zoom 2 ...
    set_view(0, 0, 100, 100, 2);
    overlay_draw();
    EXPECT_EQ(at(54, 118), 0); // no centre mark at (54, 118)
    EXPECT_EQ(at(54, 112), white);
    EXPECT_EQ(at(61, 115), white);
    // ... and nothing at zoom 4 or 8.
    for (int32_t z : {4, 8}) {
        set_view(0, 0, 60, 60, z);
        overlay_draw();
        EXPECT_TRUE(lit().empty()) << z;
    }
}

TEST_F(Overlay, WaterOutlinesEndAtTheShore) {
    // Only the water layer: info hidden, water shown.
    vypnout_info = true;
    vypnout_water_info = false;
    const uint16_t water = rgb(128, 128, 255);
    // Hex (2, 2) flooded to 2 x 3 = 6 over a node of height 0: ground point (68, 136), water
    // point A (68, 130). Neighbour 1, hex (3, 2), stands on a node of height 6 (depth -6):
    // ground (96, 130), B = (96, 136); the shore point lies half-way, at (82, 133).
    hexes[2][2].hladina = 3;
    nodes[6][5].vyska = 6;
    overlay_draw();
    for (int32_t y = 131; y <= 136; ++y)
        EXPECT_EQ(at(68, y), water) << y;
    EXPECT_EQ(at(82, 133), water);
    EXPECT_EQ(at(96, 136), 0);
    for (int32_t x = 84; x <= 96; ++x)
        for (int32_t y = 130; y <= 137; ++y)
            EXPECT_EQ(at(x, y), 0) << x << "," << y;
    // Dry neighbours at ground height (depth 0) are joined in full: neighbour 3, hex (2, 3),
    // centre node (2, 6): water point (54, 154).
    EXPECT_EQ(at(68, 130), water);
    // The water layer hidden as well: nothing at all.
    vypnout_water_info = true;
    overlay_draw();
    EXPECT_TRUE(lit().empty());
}

TEST_F(Overlay, NeighbouringFloodedHexesAreJoinedOnce) {
    vypnout_info = true;
    vypnout_water_info = false;
    // Hexes (2, 2) and (3, 2) flooded; each draws its lines, but only (3, 2) draws the line
    // between them (direction 4 of (3, 2); direction 1 of (2, 2) is skipped): A of (2, 2) is
    // (68, 130), A of (3, 2) is (96, 130). The line from (96, 130) towards (68, 130) leaves out
    // (68, 130), which the other lines of (2, 2) start on.
    hexes[2][2].hladina = 3;
    hexes[2][3].hladina = 3;
    overlay_draw();
    const uint16_t water = rgb(128, 128, 255);
    for (int32_t x = 69; x <= 96; ++x)
        EXPECT_EQ(at(x, 130), water) << x;
}

TEST_F(Overlay, SelectionAndAreaPatternsInterleave) {
    vypnout_sit = true;
    // Hex (2, 2) selected and coloured: pattern box from (54, 124).
    hexes[2][2].selected = 1;
    hexes[2][2].area_color = 0x1234;
    overlay_draw();
    // Left half column i = 1 (x 55) runs from row 130 to 142: odd columns on even rows white.
    EXPECT_EQ(at(55, 130), 0xFFFF);
    EXPECT_EQ(at(55, 142), 0xFFFF);
    EXPECT_EQ(at(55, 131), 0);
    EXPECT_EQ(at(55, 128), 0);
    // Even columns on odd rows carry the area colour.
    EXPECT_EQ(at(56, 131), 0x1234);
    EXPECT_EQ(at(56, 130), 0);
    // The edges towards the unselected valid neighbours are white: corner 0 (68, 124) to
    // corner 1 (82, 130).
    EXPECT_EQ(at(68, 124), rgb(255, 255, 255));
    // Hidden selection: only the colour remains.
    selection_shown = false;
    overlay_draw();
    EXPECT_EQ(at(55, 130), 0);
    EXPECT_EQ(at(56, 131), 0x1234);
}

TEST_F(Overlay, NoSelectionEdgeTowardsTheMapEdge) {
    vypnout_sit = true;
    // Hex (0, 0): corner 0 at (40, 88), corner 1 at (54, 94); neighbour 0 lies off the map.
    hexes[0][0].selected = 1;
    overlay_draw();
    // The pattern sets odd columns on even rows only; an edge would set others too.
    for (int32_t x = 41; x <= 53; ++x)
        for (int32_t y = 85; y <= 93; ++y)
            if (!(x % 2 == 1 && y % 2 == 0)) {
                EXPECT_EQ(at(x, y), 0) << x << "," << y;
            }
    // Its neighbour 2, hex (1, 1), is unselected: edge from corner 2 (54, 106) to corner 3
    // (40, 112) is drawn.
    EXPECT_EQ(at(54, 106), rgb(255, 255, 255));
    // Selecting that neighbour removes the edge between them.
    hexes[1][1].selected = 1;
    overlay_draw();
    EXPECT_EQ(at(47, 109), 0);
}

TEST_F(Overlay, UnreachableCrossIsExact) {
    vypnout_sit = true;
    nodes[5][3].vyska = 4;
    hexes[2][2].unreachable = 1;
    overlay_draw();
    // Centre (68, 136 - 4): two diagonals of 10 pixels each, crossing at the centre.
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t k = 0; k < 10; ++k) {
        expected.insert({63 + k, 127 + k});
        expected.insert({73 - k, 127 + k});
    }
    EXPECT_EQ(lit(), expected);
    EXPECT_EQ(at(68, 132), rgb(255, 16, 16));
}

TEST_F(Overlay, SightMarksFillTheRaisedOutline) {
    vypnout_sit = true;
    struct Case {
        uint8_t mark;
        uint16_t colour;
    };
    const Case cases[] = {{1, 0x0FFF}, {2, 0xFFF8},  {4, 0xF800}, {16, 0xF800},
                          {8, 0x001F}, {32, 0x001F}, {3, 0},      {64, 0}};
    for (const Case& c : cases) {
        hexes[2][2].sight_mark = c.mark;
        overlay_draw();
        // Box from (54, 112): flat rows Y0..Y5 = 112, 118, 130, 136, 130, 118. Columns of
        // parity 0 on odd rows.
        std::set<std::pair<int32_t, int32_t>> expected;
        if (c.colour) {
            for (int32_t i = 0; i <= 13; ++i) {
                const int32_t top_l = 118 + i * (112 - 118) / 13, bottom_l = 130 + i * 6 / 13;
                const int32_t top_r = 112 + i * 6 / 13, bottom_r = 136 - i * 6 / 13;
                for (int32_t y = top_l; y <= bottom_l; ++y)
                    if ((54 + i) % 2 == 0 && (54 + i + y) % 2 == 1) expected.insert({54 + i, y});
                for (int32_t y = top_r; y <= bottom_r; ++y)
                    if ((68 + i) % 2 == 0 && (68 + i + y) % 2 == 1) expected.insert({68 + i, y});
            }
        }
        EXPECT_EQ(lit(), expected) << int(c.mark);
        if (c.colour) {
            EXPECT_EQ(at(54, 119), c.colour);
        }
    }
}

TEST_F(Overlay, InfoNumbersAndBaseLabelsGoThroughTheTextHook) {
    struct Drawn {
        int32_t x, y;
        std::string text;
        uint8_t r, g, b;
    };
    std::vector<Drawn> drawn;
    overlay_text_hook.draw = [&](TEdBitmap&, int32_t x, int32_t y, const std::string& t, uint8_t r,
                                 uint8_t g, uint8_t b) {
        drawn.push_back({x, y, t, r, g, b});
    };
    overlay_text_hook.width = [](const std::string& t) { return int32_t(t.size()) * 6; };
    nodes[5][3].vyska = 4;
    struct Case {
        int32_t value;
        int32_t mode;
        const char* text; // empty: nothing drawn
    };
    const Case cases[] = {{0, 0, ""},    {0, 1, "0"},       {255, 2, "FF"}, {256, 2, "00"},
                          {-7, 0, "-7"}, {1234, 0, "1234"}, {5, -1, ""},    {171, 3, "AB"}};
    for (const Case& c : cases) {
        drawn.clear();
        infomode = c.mode;
        hexes[2][2].infocislo = c.value;
        overlay_draw();
        std::vector<std::string> texts;
        for (const Drawn& d : drawn)
            if (d.x == 56 - 28 + 36 && d.y == 36 - 4 + 92) texts.push_back(d.text);
        if (*c.text) {
            ASSERT_EQ(texts.size(), 1u) << c.value;
            EXPECT_EQ(texts[0], c.text);
        } else {
            EXPECT_TRUE(texts.empty()) << c.value;
        }
    }
    // A building of no base, placed on hex (2, 2): "NO BASE" in (255, 255, 16) at the hex's
    // position less the view plus the hex counts of the view, centred by the text's width.
    infomode = -1;
    TQVBuilding building;
    building.FTyp = jednbudova;
    building.base = 0;
    building.placed = true;
    building.xs = 2;
    building.ys = 2;
    building.druh = 1;
    jednotky[1] = &building;
    njednotek = 1;
    drawn.clear();
    overlay_draw();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "NO BASE");
    EXPECT_EQ(drawn[0].x, 28 + 200 / 28 + 1 - 21);
    EXPECT_EQ(drawn[0].y, 36 - 4 + 200 / 18 + 1);
    EXPECT_EQ(drawn[0].b, 16);
    // Type 40, a base, or not placed: no label.
    for (int32_t change = 0; change < 3; ++change) {
        building.druh = change == 0 ? 40 : 1;
        building.base = change == 1 ? 3 : 0;
        building.placed = change != 2;
        drawn.clear();
        overlay_draw();
        EXPECT_TRUE(drawn.empty()) << change;
    }
    jednotky[1] = nullptr;
}

TEST_F(Overlay, PasteSkipsBlackPixels) {
    overlay_create();
    std::fill(overlay_bitmap.pixels.begin(), overlay_bitmap.pixels.end(), uint16_t(0));
    overlay_bitmap.row(100)[40] = 0x1111;
    overlay_bitmap.row(101)[41] = 0x2222;
    TEdBitmap target(3, 2, true);
    std::fill(target.pixels.begin(), target.pixels.end(), uint16_t(0x7777));
    PWin win = win_from_bitmap(target);
    overlay_paste(*win);
    EXPECT_EQ(target.row(0)[0], 0x1111);
    EXPECT_EQ(target.row(0)[1], 0x7777);
    EXPECT_EQ(target.row(1)[1], 0x2222);
    EXPECT_EQ(target.row(1)[2], 0x7777);
}

TEST_F(Overlay, ExportHasTheWholeMapTheGridAndTheMarks) {
    // The caller sets the view to the map: (-56, -96), 266 x 282.
    const TRect r = map->maprect;
    mvr.x = r.Left;
    mvr.y = r.Top;
    mvr.idx = uint16_t(r.Right - r.Left);
    mvr.idy = uint16_t(r.Bottom - r.Top);
    vypnout_sit = true;
    test::TempFolder folder;
    const std::string path = folder / "m_info.bmp";
    overlay_export_bitmap(path);
    EXPECT_TRUE(vypnout_sit);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    const int32_t w = 266, h = 282, stride = (w * 3 + 3) / 4 * 4;
    ASSERT_EQ(bytes.size(), size_t(54 + stride * h));
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), uint32_t(bytes.size()));
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(18), uint32_t(w));
    EXPECT_EQ(u32(22), uint32_t(h));
    EXPECT_EQ(uint8_t(bytes[28]), 24);
    // Pixel (x, y) of the picture, rows stored bottom first.
    auto bgr = [&](int32_t x, int32_t y) {
        const size_t at = 54 + size_t(h - 1 - y) * stride + size_t(x) * 3;
        return std::array<uint8_t, 3>{uint8_t(bytes[at]), uint8_t(bytes[at + 1]),
                                      uint8_t(bytes[at + 2])};
    };
    const std::array<uint8_t, 3> red{0, 0, 255}, black{0, 0, 0}, grey{192, 192, 192};
    EXPECT_EQ(bgr(20, 5), red);
    EXPECT_EQ(bgr(20, 34), red);
    EXPECT_NE(bgr(20, 35), red);
    EXPECT_EQ(bgr(5, 20), red);
    EXPECT_EQ(bgr(19, 19), black);
    EXPECT_EQ(bgr(0, 0), red);
    EXPECT_EQ(bgr(99, 0), red);
    EXPECT_NE(bgr(100, 0), red);
    EXPECT_EQ(bgr(0, 99), red);
    EXPECT_EQ(bgr(w - 1, h - 1), red);
    EXPECT_EQ(bgr(w - 100, h - 1), red);
    EXPECT_NE(bgr(w - 101, h - 1), red);
    EXPECT_EQ(bgr(w - 1, h - 100), red);
    // The grid although it is off on screen: hex (0, 0) has its flat centre at map (0, 0),
    // picture (56, 96), and its centre mark there.
    EXPECT_EQ(bgr(56, 96), grey);
    EXPECT_EQ(bgr(55, 96), grey);
}

} // namespace
} // namespace kelm
