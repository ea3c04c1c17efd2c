// The environment export, the 8-bit reduction, the tiles layer and the ground view's layers.
#include "core/diag/exception.h"
#include "editor/bmp_file.h"
#include "editor/draw_switches.h"
#include "editor/editor_drawing.h"
#include "editor/env_export.h"
#include "editor/ground_view.h"
#include "editor/tests/file_bytes.h"
#include "editor/tiles_layer.h"
#include "map/hex_map.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/picset.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/env_rules.h"
#include "rules/rule_blocks.h"
#include "rules/unit_table.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::read_file;
using test::u16;
using test::u32;

TEST(EnvExportName, TheSuffixGoesBeforeTheFirstDot) {
    struct Case {
        const char* file;
        const char* expected;
    };
    // The first dot of the whole path counts, folders included, so "out/map.v2/trees.bmp" gets its
    // suffix in the folder name. Without a dot the suffix goes in front: "trees" becomes
    // "_etrees".
    const Case cases[] = {
        {"trees.bmp", "trees_e.bmp"},
        {"a.b.bmp", "a_e.b.bmp"},
        {"out/map.v2/trees.bmp", "out/map_e.v2/trees.bmp"},
        {"trees", "_etrees"},
        {"", "_e"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(env_export_name(c.file, "_e"), c.expected) << c.file;
}

TEST(Bmp8, ColoursInFirstSeenOrderThenTheFixedPaletteBeyond256) {
    TBmp24 few(3, 2);
    const uint8_t colours[6][3] = {{1, 2, 3}, {9, 9, 9}, {1, 2, 3},
                                   {9, 9, 9}, {7, 7, 7}, {1, 2, 3}};
    for (int32_t i = 0; i < 6; ++i)
        std::copy(colours[i], colours[i] + 3, few.pixel(i % 3, i / 3));
    // Pixels are read row by row from the top, and a colour gets the next free index when it first
    // appears: the rows 0 1 0 and 1 2 0 use three entries in blue, green, red order.
    const TBmp8 r = bmp8_reduce(few);
    EXPECT_EQ(r.palette_bgr, (std::vector<uint8_t>{1, 2, 3, 9, 9, 9, 7, 7, 7}));
    EXPECT_EQ(r.index, (std::vector<uint8_t>{0, 1, 0, 1, 2, 0}));
    // The file holds just the palette entries in use, so the pixels start at 54 + 3 x 4 = 66, and
    // byte 46 carries the count 3. Rows of three indices are padded to four bytes.
    const std::string file = encode_bmp8(r);
    // Headers, three palette entries of four bytes, two rows of four bytes, bottom row first.
    ASSERT_EQ(file.size(), 54u + 12u + 8u);
    EXPECT_EQ(u32(file, 10), 66u);
    EXPECT_EQ(u16(file, 28), 8);
    EXPECT_EQ(u32(file, 46), 3u);
    EXPECT_EQ(file.substr(54, 12), std::string("\1\2\3\0\t\t\t\0\7\7\7\0", 12));
    EXPECT_EQ(file.substr(66, 8), std::string("\1\2\0\0\0\1\0\0", 8));

    // 257 colours: every pixel goes to the nearest of red and green in 8 steps, blue in 4.
    TBmp24 many(257, 1);
    // The 256 shades of green from 0 to 255, plus white in the last pixel, make 257 colours, one
    // more than a palette can hold.
    for (int32_t x = 0; x < 257; ++x) {
        uint8_t* p = many.pixel(x, 0);
        p[0] = uint8_t(x == 256 ? 255 : 0);
        p[1] = uint8_t(x == 256 ? 255 : x);
        p[2] = uint8_t(x == 256 ? 255 : 0);
    }
    const TBmp8 m = bmp8_reduce(many);
    // The fixed palette has 256 entries of three bytes. An index keeps red in the top three bits,
    // green in the next three and blue in the lowest two, so full green is 7 << 2 = 28 and white
    // is 224 + 28 + 3 = 255.
    ASSERT_EQ(m.palette_bgr.size(), 768u);
    EXPECT_EQ(m.index[0], 0);        // black
    EXPECT_EQ(m.index[255], 7 << 2); // full green
    // 37 x 7 / 255 is just over 1, so the pixel takes green step 1, whose palette value of 36 is
    // checked below.
    EXPECT_EQ(m.index[37], 1 << 2);  // 37 is nearest to 255/7
    EXPECT_EQ(m.index[256], 255);    // white
    EXPECT_EQ(m.palette_bgr[3 * 255], 255);
    EXPECT_EQ(m.palette_bgr[3 * 255 + 1], 255);
    EXPECT_EQ(m.palette_bgr[3 * 255 + 2], 255);
    EXPECT_EQ(m.palette_bgr[3 * (1 << 2) + 1], 36);
}

// A ready set of `count` pictures; picture `which` holds the pixels, the others one
// transparent pixel.
std::unique_ptr<TPicSet> SetWith(uint8_t typ, int32_t count, int32_t which, const test::Pixels& px,
                                 uint16_t dx, uint16_t dy) {
    // The pictures are written to a sprite file in memory and read back by the set's own loader,
    // so the tests need no picture files. Pictures count from 1, as the sets' frame numbers do.
    std::vector<TSpritePicture> pics;
    for (int32_t i = 1; i <= count; ++i)
        pics.push_back(i == which ? test::Picture(typ, px, dx, dy)
                                  : test::Picture(typ, test::Pixels{-1}, 1, 1));
    const std::vector<uint8_t> file = WriteSpriteFile(typ, false, pics);
    auto set = std::make_unique<TPicSet>("test", 1);
    set->load_picfile_image("test", file.data(), file.size());
    return set;
}

// Fixture for the environment export: one ground object of type 1 whose two colour pixels and one
// shadow pixel can be found exactly, and one object of type 2 that must not appear. Objects,
// rules, map and the picture hook are globals, so TearDown undoes them all.
class EnvExport : public ::testing::Test {
protected:
    void SetUp() override {
        layers_init();
        PixForm565 = true;
        map_create(6, 6); // map rectangle (-56, -96) to (210, 186): 266 x 282
        reset_env_rules();
        // Type 1 lies on the ground and has two animation frames per direction. Its offset for
        // direction 2 is (3, 4), which the expected position below has to include.
        tdefenviroment& ground = defenviroments.enviroments[1];
        ground.ground_type = true;
        ground.anim_count = 2;
        ground.off_xy[2] = toffxy{3, 4};
        defenviroments.enviroments[2].ground_type = false;
        palette.fill(0);
        palette[5] = 0xF800; // red
        palette[6] = 0x07E0; // green
        // Object 1 faces direction 2: frame 2 x (2 - 1) + 1 = 3 of its type's sets.
        colour = SetWith('Z', 3, 3, test::Pixels{test::ZPix(5, 0), test::ZPix(6, 0)}, 2, 1);
        shadow = SetWith('S', 3, 3, test::Pixels{1}, 1, 1);
        other = SetWith('Z', 3, 1, test::Pixels{test::ZPix(5, 0)}, 1, 1);
        // The hook hands out raw pointers to the fixture's sets and palette and holds the fixture
        // itself, so it must be cleared before the sets are released.
        editor_env_pictures = [this](int32_t type) {
            if (type == 1) return TEnvPictures{colour.get(), palette.data(), shadow.get()};
            return TEnvPictures{other.get(), palette.data(), other.get()};
        };
        add(1, 2, env_single_tree, 2, 2);
        add(2, 1, env_boulder, 1, 1); // not on the ground: left out
    }
    void TearDown() override {
        // add allocates the objects and the global list holds them, so they are deleted here and
        // their slots cleared before the count goes back to 0.
        for (int32_t i = 1; i <= nprekazek; ++i) {
            delete prekazky[size_t(i)];
            prekazky[size_t(i)] = nullptr;
        }
        nprekazek = 0;
        editor_env_pictures = nullptr;
        reset_env_rules();
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        colour.reset();
        shadow.reset();
        other.reset();
        layers_done();
    }
    // The arguments are type, direction, state and the hex. The count is raised before it is used
    // as an index, so slot 0 stays unused and the objects run from 1 to nprekazek.
    void add(uint8_t type, uint8_t dir, uint8_t state, int32_t xs, int32_t ys) {
        auto* o = new tprekazka;
        o->sada = type;
        o->cislo_v_sade = dir;
        o->typ = state;
        o->xs = xs;
        o->ys = ys;
        prekazky[size_t(++nprekazek)] = o;
    }

    std::array<uint16_t, 256> palette{};
    std::unique_ptr<TPicSet> colour, shadow, other;
};

TEST_F(EnvExport, ObjectsOverBlueAndShadowsOverWhiteAtTheMapSize) {
    int32_t hx, hy;
    hex_coordinates(2, 2, hx, hy);
    // The object's offset (3, 4) is added to the hex position. Taking off the map's top-left
    // corner (-56, -96) then turns map coordinates into picture ones.
    const int32_t px = hx + 3 + 56, py = hy + 4 + 96; // relative to the map's top-left
    test::TempFolder folder;
    export_ground_env(folder / "trees.bmp");

    const std::string e = read_file(folder / "trees_e.bmp");
    // 266 x 3 = 798 bytes are rounded up to 800, because BMP rows fill whole groups of four bytes.
    const uint32_t stride24 = (266 * 3 + 3) / 4 * 4;
    ASSERT_EQ(e.size(), 54u + stride24 * 282u);
    EXPECT_EQ(e.substr(0, 2), "BM");
    EXPECT_EQ(u32(e, 2), e.size());
    EXPECT_EQ(u32(e, 10), 54u);
    EXPECT_EQ(u32(e, 18), 266u);
    EXPECT_EQ(u32(e, 22), 282u);
    EXPECT_EQ(u16(e, 28), 24);
    // Every pixel is compared, not only the object's two, so a trace of the object that is not on
    // the ground would fail as well.
    for (int32_t y = 0; y < 282; ++y)
        for (int32_t x = 0; x < 266; ++x) {
            // Rows are stored bottom first, so picture row y is file row 281 - y. The three bytes
            // run blue, green, red.
            const size_t at = 54 + size_t(281 - y) * stride24 + size_t(x) * 3;
            // Blue 0x001F, red 0xF800 and green 0x07E0 with their bits at the top of the byte.
            std::string want("\xF8\0\0", 3);
            // The 5-bit 31 becomes 31 x 8 = 0xF8 and the 6-bit 63 becomes 63 x 4 = 0xFC, with no
            // filling of the low bits.
            if (y == py && x == px) want = std::string("\0\0\xF8", 3);
            if (y == py && x == px + 1) want = std::string("\0\xFC\0", 3);
            ASSERT_EQ(e.substr(at, 3), want) << x << "," << y;
        }

    const std::string s = read_file(folder / "trees_s.bmp");
    // One byte per pixel gives 266, rounded up to 268.
    const uint32_t stride8 = (266 + 3) / 4 * 4;
    // Two palette entries of four bytes precede the pixels, which therefore begin at byte 62. The
    // halved white has 15, 31 and 15 in its channels, stored as 0x78, 0x7C and 0x78.
    ASSERT_EQ(s.size(), 54u + 8u + stride8 * 282u);
    EXPECT_EQ(u16(s, 28), 8);
    EXPECT_EQ(u32(s, 46), 2u);
    // White first (the top-left pixel), then the shadow: white halved, 0x7BEF.
    EXPECT_EQ(s.substr(54, 8), std::string("\xF8\xFC\xF8\0\x78\x7C\x78\0", 8));
    // Index 1 may stand at a single pixel, the one where the object's colour picture also begins;
    // the rest of the map is index 0.
    for (int32_t y = 0; y < 282; ++y)
        for (int32_t x = 0; x < 266; ++x)
            ASSERT_EQ(uint8_t(s[62 + size_t(281 - y) * stride8 + size_t(x)]),
                      (x == px && y == py) ? 1 : 0)
                << x << "," << y;
}

TEST_F(EnvExport, AnObjectInABadStateStopsTheExportBeforeAnyFile) {
    // The third object has a state of 7 while the first is valid. The error thus comes with
    // drawable objects present, and still neither file may be left behind.
    add(1, 1, 7, 3, 3);
    test::TempFolder folder;
    EXPECT_ANY_THROW(export_ground_env(folder / "trees.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "trees_e.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "trees_s.bmp"));
}

// Fixture with a 3 x 2 final layer in place of the editor's own, filled with a marker colour so
// that untouched pixels can be told from copied ones.
class TilesLayer : public ::testing::Test {
protected:
    void SetUp() override {
        layers_init();
        PixForm565 = true;
        mvr = tmapviewrect{};
        mvr_publish(); // the clipping reads the view through the drawing's hook
        final_ = create_zlayer(3, 2, "final");
        clear_layer(final_.get(), 0x1234);
        editor_draw_hooks.final_layer = [this] { return final_.get(); };
    }
    void TearDown() override {
        // The hook returns a pointer from final_, so it is cleared before that layer is released.
        editor_draw_hooks = {};
        tiles_layer.reset();
        final_.reset();
        mvr = tmapviewrect{};
        layers_done();
    }
    PLayer final_;
};

TEST_F(TilesLayer, ThePictureIsCopiedOverTheViewWhereItIsRedrawn) {
    TBmp24 png(4, 3);
    // Blue carries the column and green the row, in steps of 8 and 4 that survive the 5-6-5 form,
    // so each copied pixel tells which picture pixel it came from.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            uint8_t* p = png.pixel(x, y);
            p[0] = uint8_t(8 * x); // blue
            p[1] = uint8_t(4 * y); // green
            p[2] = 200;            // red
        }
    tiles_layer_draw(TRect{0, 0, 10, 10}); // no tiles layer: nothing
    EXPECT_EQ(final_->row(0)[0], 0x1234);
    tiles_layer_from_png(png);
    ASSERT_TRUE(tiles_layer);
    EXPECT_EQ(tiles_layer->dx, 4);
    EXPECT_EQ(tiles_layer->dy, 3);
    EXPECT_EQ(tiles_layer->row(2)[3], rgb_to_hicolor_565(200, 8, 24));

    // The view shows map pixels (2, 1) to (5, 3); the redrawn rectangle covers (1, 0) to (4, 2).
    mvr.x = 2;
    mvr.y = 1;
    mvr.idx = 3;
    mvr.idy = 2;
    // The rectangle is in map pixels with its right and bottom edges left out. It meets the view
    // in columns 2 and 3 of row 1, which are view pixels (0, 0) and (1, 0); map row 2 lies
    // outside, so the second view row keeps the marker.
    tiles_layer_draw(TRect{1, 0, 4, 2});
    const uint16_t keep = 0x1234;
    const uint16_t want[2][3] = {
        {rgb_to_hicolor_565(200, 4, 16), rgb_to_hicolor_565(200, 4, 24), keep}, {keep, keep, keep}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(final_->row(y)[x], want[y][x]) << x << "," << y;

    // A rectangle past the picture's edge copies what the picture holds and nothing more.
    tiles_layer_draw(TRect{0, 0, 100, 100});
    // View (1, 1) is map (3, 2), the picture's last pixel: blue 24, green 8. View (2, 1) is map
    // column 4, past the picture's width of 4, and keeps the marker.
    EXPECT_EQ(final_->row(1)[1], rgb_to_hicolor_565(200, 8, 24));
    EXPECT_EQ(final_->row(1)[2], keep);

    TBmp24 broken(2, 2);
    // A 2 x 2 picture needs 12 bytes. With 5 the call must throw before it touches the layer in
    // use.
    broken.bgr.resize(5);
    EXPECT_THROW(tiles_layer_from_png(broken), Exception);
    EXPECT_EQ(tiles_layer->dx, 4); // the old layer stays
}

// The view size is the same in both rounds, so layers remade only on a change of size would be
// missing in the second.
TEST(GroundView, AStartAfterAnEndMakesTheLayersAgainAtTheSameViewSize) {
    layers_init();
    PixForm565 = true;
    map_create(6, 6);
    mvr = tmapviewrect{};
    mvr.dx = 40;
    mvr.dy = 30;
    // The editor's wiring points the drawing hooks at the ground layer once, for every start.
    editor_draw_hooks.resize_layers = editor_ground_resize;
    editor_draw_hooks.prepare_layers = editor_ground_prepare;
    editor_draw_hooks.final_layer = editor_ground_layer;
    // Each round is one start and end of the ground view. The hooks stay set between the rounds,
    // so the second start has nothing but draw_prepare to bring the layers back.
    for (int round = 0; round < 2; ++round) {
        draw_prepare();
        ASSERT_NE(editor_final_layer(), nullptr) << round;
        EXPECT_EQ(editor_final_layer()->dx, 40) << round;
        editor_ground_done();
    }
    // This test has no fixture, so it clears the hooks, the map pointers and the view itself.
    editor_draw_hooks = {};
    map_kill(map);
    map = nullptr;
    hexes = nullptr;
    nodes = nullptr;
    mvr = tmapviewrect{};
    layers_done();
}

} // namespace
} // namespace kelm
