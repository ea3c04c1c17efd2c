// The dummy ground: the texture table, tinting, the texture file, and hexes scan-converted into
// a layer, flat, raised, clipped and scrolled.
#include "editor/draw_switches.h"
#include "editor/dummy_ground.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"
#include "rules/world_rules.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Checks the dummy ground from texture bytes to painted pixels. Blocks of bytes become mask
// textures, tinting turns a mask into a coloured texture slot, the slot number is stored in a
// hex's centre node, and drawing scan-converts the hexes into a layer. The texture slots, map,
// view rectangle and drawing switches are globals shared by all these steps, so the fixture sets
// them up before each test and clears them afterwards. Expected pixels are worked out by hand from
// the hex's left column x0 and top row t0.
std::vector<uint8_t> block(uint16_t w, uint16_t h, const std::vector<uint8_t>& pixels) {
    // Width and height are stored as 16 bits each, low byte first, so the pixels start at offset
    // 4.
    std::vector<uint8_t> out{uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

class DummyGround : public ::testing::Test {
protected:
    void SetUp() override {
        saved_format_ = PixForm565;
        // The expected 16-bit colours depend on the pixel format, so it is fixed for the test and
        // the previous one is put back in TearDown.
        PixForm565 = true;
        reset_draw_switches();
        vypnout_vysky = false;
        texture_free_all();
        map_create(6, 6);
        mvr = tmapviewrect{};
        layer_ = create_zlayer(200, 160, "test ground");
        draw_dummy_setlayer(layer_.get());
    }
    void TearDown() override {
        // The drawing code holds a plain pointer to the layer, so it is detached before the layer
        // is destroyed.
        draw_dummy_setlayer(nullptr);
        layer_.reset();
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        texture_free_all();
        vypnout_vysky = false;
        PixForm565 = saved_format_;
        ngrounds = 0;
    }
    // A texture of one colour on hex (x, y)'s centre node.
    int32_t paint_hex(int32_t x, int32_t y, uint32_t colour) {
        // All six pixels are 0, so a flat tint gives one even colour and a row's painted extent
        // can be read straight from the layer.
        const std::vector<uint8_t> mem = block(3, 2, std::vector<uint8_t>(6, 0));
        size_t pos = 0;
        const int32_t mask = texture_from_block(mem, pos);
        const int32_t slot = texture_tint(mask, 0, 0, colour);
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(x, y, 6, nx, ny);
        nodes[ny][nx].texture = uint16_t(slot);
        return slot;
    }
    // The rectangle is in map coordinates and moves with the view, so it covers the whole 200 x
    // 160 layer at any scroll position.
    void draw() { draw_dummy_rect(TRect{mvr.x, mvr.y, mvr.x + 200, mvr.y + 160}); }
    // The painted columns of a row: first, last (inclusive) and count; first -1 when none.
    std::array<int32_t, 3> row_span(int32_t y) const {
        // The count is kept beside the ends so that a gap inside a span shows: an unbroken row has
        // last - first + 1 painted pixels.
        int32_t first = -1, last = -1, count = 0;
        for (int32_t x = 0; x < layer_->dx; ++x)
            if (layer_->row(y)[x]) {
                if (first < 0) first = x;
                last = x;
                ++count;
            }
        return {first, last, count};
    }
    PLayer layer_;
    bool saved_format_ = false;
};

TEST_F(DummyGround, BlocksAreStoredTiledWithAPaddedPitchAndBrokenBlocksMakeNothing) {
    const std::vector<uint8_t> mem = block(3, 2, {0, 1, 0, 1, 1, 0});
    size_t pos = 0;
    const int32_t slot = texture_from_block(mem, pos);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(pos, mem.size());
    const ttexture* t = texture_get(slot);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pitch, 23);
    EXPECT_EQ(t->stored_width, 23);
    EXPECT_EQ(t->stored_height, 32);
    ASSERT_EQ(t->pixels.size(), size_t(23 * 32));
    for (int32_t y : {0, 1, 2, 31})
        for (int32_t x : {0, 1, 2, 3, 22})
            EXPECT_EQ(t->pixels[size_t(y * 23 + x)], mem[size_t(4 + (y % 2) * 3 + x % 3)]);
    EXPECT_EQ(t->colours[1], 0xFFFF);
    EXPECT_EQ(t->colours[0], 0);
    EXPECT_EQ(t->rgb[1], (std::array<uint8_t, 4>{255, 255, 255, 0}));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case broken[] = {
        {"header cut", {3, 0, 2}},
        {"pixels cut", block(3, 2, {0, 1, 0})},
        {"no width", block(0, 2, {})},
        {"no height", block(3, 0, {})},
    };
    for (const Case& c : broken) {
        size_t at = 0;
        EXPECT_EQ(texture_from_block(c.bytes, at), 0) << c.what;
        // A broken block still moves the read position to the end of the bytes.
        EXPECT_EQ(at, c.bytes.size()) << c.what;
    }
    // With every slot taken nothing more is made.
    for (int32_t i = 2; i < texture_slots; ++i)
        ASSERT_NE(texture_copy(1), 0);
    // Slot 0 means failure and is never handed out, so slots 1 to texture_slots - 1 are now all in
    // use. Freeing slot 5 makes it the only one a copy can get.
    EXPECT_EQ(texture_copy(1), 0);
    EXPECT_EQ(texture_tint(1, 0, 0, 0xFFFFFF), 0);
    texture_free(5);
    EXPECT_EQ(texture_copy(1), 5);
}

TEST_F(DummyGround, TintingShowsSteepnessAndDirection) {
    size_t pos = 0;
    const std::vector<uint8_t> mem = block(1, 1, {1});
    const int32_t mask = texture_from_block(mem, pos);
    // Red is in the lowest byte here, while the texture's rgb entries hold blue, green, red: 100,
    // 50, 20 comes back as 20, 50, 100.
    const uint32_t colour = 100 + 50 * 256 + 20 * 65536;
    const ttexture* flat = texture_get(texture_tint(mask, 0, 0, colour));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->rgb[0], (std::array<uint8_t, 4>{20, 50, 100, 0}));
    EXPECT_EQ(flat->rgb[1], (std::array<uint8_t, 4>{20, 50, 100, 0}));
    EXPECT_EQ(flat->colours[0], rgb_to_hicolor(100, 50, 20));
    // Steepness 6, direction 0: e = 0.1, f = 1.36, h = 1 + sqrt(6) * 0.2 / 2.
    const ttexture* steep = texture_get(texture_tint(mask, 6, 0, colour));
    ASSERT_NE(steep, nullptr);
    // Mask value 0 is scaled by f * h and value 1 by e * h, with h about 1.245. Red 100 gives 100
    // * 1.36 * 1.245 = 169 and 100 * 0.1 * 1.245 = 12.
    EXPECT_EQ(steep->rgb[0], (std::array<uint8_t, 4>{34, 85, 169, 0}));
    EXPECT_EQ(steep->rgb[1], (std::array<uint8_t, 4>{2, 6, 12, 0}));
    // A light colour saturates at 255.
    const ttexture* bright = texture_get(texture_tint(mask, 6, 0, 0xF0F0F0));
    ASSERT_NE(bright, nullptr);
    // 240 * 1.36 * 1.245 is about 406, which would not fit the byte without the limit.
    EXPECT_EQ(bright->rgb[0][2], 255);
    // Facing away (direction 3) is darker than facing up the view (direction 0).
    const ttexture* away = texture_get(texture_tint(mask, 3, 3, colour));
    const ttexture* toward = texture_get(texture_tint(mask, 3, 0, colour));
    EXPECT_LT(away->rgb[0][2], toward->rgb[0][2]);
}

TEST_F(DummyGround, TheFileGivesTheMasksAndATextureSetPerTerrain) {
    ngrounds = 2;
    defgrounds.grounds[1].dummy_color = 0x0000FF;
    defgrounds.grounds[2].dummy_color = 0x00FF00;
    std::vector<uint8_t> file{'D', 'G'};
    // One flat mask and 36 slope masks follow the two leading bytes. Each block takes 8 bytes, 4
    // of header and 4 of pixels.
    for (int32_t i = 0; i < 37; ++i) {
        const std::vector<uint8_t> b = block(2, 2, {0, 1, 1, uint8_t(i % 2)});
        file.insert(file.end(), b.begin(), b.end());
    }
    ASSERT_TRUE(dummy_textures_from_memory(file));
    EXPECT_NE(dummy_mask_flat, 0);
    EXPECT_NE(dummy_mask[6][5], 0);
    ASSERT_NE(texture_get(dummy_flat_slot(1)), nullptr);
    EXPECT_EQ(texture_get(dummy_flat_slot(1))->rgb[0], (std::array<uint8_t, 4>{0, 0, 255, 0}));
    EXPECT_EQ(texture_get(dummy_flat_slot(2))->rgb[0], (std::array<uint8_t, 4>{0, 255, 0, 0}));
    for (int32_t t = 1; t <= 2; ++t)
        for (int32_t i = 0; i < 36; ++i)
            EXPECT_NE(dummy_slope_slot(t * 36 + i), 0) << t << " " << i;
    // Terrain 3 lies beyond ngrounds, so it has neither slope slots nor a flat one.
    EXPECT_EQ(dummy_slope_slot(3 * 36), 0);
    EXPECT_EQ(dummy_flat_slot(3), 0);
    // A cut file leaves what it could not read empty, and says so.
    file.resize(file.size() - 3);
    // Cutting 3 bytes damages only the last block, which is the mask at [6][5].
    EXPECT_FALSE(dummy_textures_from_memory(file));
    EXPECT_EQ(dummy_mask[6][5], 0);
    EXPECT_FALSE(dummy_textures_from_memory({}));
    // Even an empty file clears the sets made by the earlier load.
    EXPECT_EQ(dummy_flat_slot(1), 0);
}

TEST_F(DummyGround, AFlatHexFillsTwentyEightColumnsBetweenItsCornerRows) {
    paint_hex(2, 2, 0xFFFFFF);
    draw();
    // x0 = 28 * 2 - 14 * 2 - 14 = 14, t0 = 36 - 12 = 24.
    const int32_t x0 = 14, t0 = 24;
    EXPECT_EQ(row_span(t0 - 1)[0], -1);
    EXPECT_EQ(row_span(t0)[0], -1); // the top corner itself spans nothing
    // Row t0 + 1: left half from x0 + 5 * 14 div 6 to xm, right half xm to xm + 14 div 6.
    EXPECT_EQ(row_span(t0 + 1), (std::array<int32_t, 3>{x0 + 11, x0 + 15, 5}));
    // Between the upper and lower side corners, 12 rows have the full width of 28.
    for (int32_t y = t0 + 6; y < t0 + 18; ++y)
        EXPECT_EQ(row_span(y), (std::array<int32_t, 3>{x0, x0 + 27, 28})) << y;
    EXPECT_EQ(row_span(t0 + 23), (std::array<int32_t, 3>{x0 + 11, x0 + 15, 5}));
    EXPECT_EQ(row_span(t0 + 24)[0], -1);
    // The depth row is written along with the colour, and only where the hex is painted.
    EXPECT_EQ(layer_->zrow(t0 + 10)[x0], 32);
    EXPECT_EQ(layer_->zrow(t0 + 10)[x0 - 1], 0);
}

TEST_F(DummyGround, CornerHeightsMoveTheEdgesUnlessHeightsAreSwitchedOff) {
    paint_hex(2, 2, 0xFFFFFF);
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(2, 2, 5, nx, ny);
    nodes[ny][nx].vyska = 12; // corner 5 now lies 6 rows above corner 0
    const int32_t x0 = 14, t0 = 24;
    draw();
    // Rows Y5 .. Y0 - 1 fill from the left edge to the edge line towards corner 0.
    EXPECT_EQ(row_span(t0 - 6)[0], -1);
    // Corner 5 moves from row t0 + 6 to t0 - 6, one row per unit of height. Its edge climbs 14
    // columns over 6 rows to corner 0, so five rows down it stands at 14 * 5 div 6 = 11, and
    // columns 0 to 10 are filled.
    EXPECT_EQ(row_span(t0 - 1), (std::array<int32_t, 3>{x0, x0 + 10, 11}));
    EXPECT_EQ(row_span(t0 - 7)[0], -1);

    // Drawing does not erase earlier pixels, so the raised shape has to be cleared before the
    // second picture.
    clear_layer(layer_.get(), 0);
    vypnout_vysky = true;
    draw();
    EXPECT_EQ(row_span(t0 - 1)[0], -1);
    // The node still has height 12, but with heights switched off the hex has its flat outline
    // again.
    EXPECT_EQ(row_span(t0 + 6), (std::array<int32_t, 3>{x0, x0 + 27, 28}));
}

TEST_F(DummyGround, AHexAtTheClipEdgeKeepsBothEndColumnsAndNothingOutside) {
    paint_hex(2, 2, 0xFFFFFF);
    const int32_t x0 = 14, t0 = 24;
    // The right and bottom sides of the clip are exclusive, so rows t0 + 8 to t0 + 11 may be
    // painted.
    set_new_cliper_r(layer_.get(), TRect{x0 + 5, t0 + 8, 200, t0 + 12});
    draw();
    EXPECT_EQ(row_span(t0 + 7)[0], -1);
    EXPECT_EQ(row_span(t0 + 12)[0], -1);
    // Each half's span is written inclusive after clamping: xm and xr are painted too.
    EXPECT_EQ(row_span(t0 + 8), (std::array<int32_t, 3>{x0 + 5, x0 + 28, 24}));
    // A hex of no texture stays black; a map without the target layer draws nothing.
    draw_dummy_setlayer(nullptr);
    // Nothing is compared here; the call only has to return without a target layer.
    draw();
}

TEST_F(DummyGround, TheTextureStaysOnTheMapWhenTheViewScrolls) {
    size_t pos = 0;
    const std::vector<uint8_t> mem = block(5, 3, {0, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1});
    // Steepness 6 gives the two mask values different shades, so a shifted pattern would show up
    // as different pixels.
    const int32_t slot = texture_tint(texture_from_block(mem, pos), 6, 0, 0x808080);
    // Hexes that stay wholly inside the layer in every view below, so that none is clipped.
    for (int32_t y = 2; y <= 3; ++y)
        for (int32_t x = y; x <= (y + 1) / 2 + 3; ++x) {
            int32_t nx = 0, ny = 0;
            hex_to_node_with_dir(x, y, 6, nx, ny);
            nodes[ny][nx].texture = uint16_t(slot);
        }
    draw();
    // The first picture is taken with the view at the origin, so its layer coordinates are also
    // map coordinates.
    std::vector<uint16_t> before(size_t(layer_->dx) * layer_->dy);
    for (int32_t y = 0; y < layer_->dy; ++y)
        for (int32_t x = 0; x < layer_->dx; ++x)
            before[size_t(y) * size_t(layer_->dx) + size_t(x)] = layer_->row(y)[x];
    for (const auto& [sx, sy] : {std::pair{5, 3}, std::pair{2, 7}, std::pair{-4, -1}}) {
        clear_layer(layer_.get(), 0);
        mvr.x = sx;
        mvr.y = sy;
        draw();
        int32_t compared = 0;
        for (int32_t y = 20; y < 100; ++y)
            for (int32_t x = 20; x < 120; ++x) {
                // A map point lies at layer position (x - sx, y - sy). The compared window,
                // columns 20 to 119 and rows 20 to 99, stays inside the layer for all three
                // offsets.
                const uint16_t now = layer_->row(y - sy)[x - sx];
                EXPECT_EQ(now, before[size_t(y) * size_t(layer_->dx) + size_t(x)]) << x << "," << y;
                compared += now != 0;
            }
        // Two black pictures would also be equal, so a good number of painted pixels is required.
        EXPECT_GT(compared, 1000);
    }
    mvr = tmapviewrect{};
}

} // namespace
} // namespace kelm
