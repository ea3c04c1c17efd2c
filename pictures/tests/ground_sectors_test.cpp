// Ground sector files: the header checks, every sector mode with its resolution and water depth,
// copies of sectors, the true-colour image and its ".png" override, the sector geometry, files
// whose sentinels or modes are wrong (read on into a damaged ground), and the refusal of files cut
// short or holding more than the reader takes, which keeps the ground in use.
#include "core/diag/assertion.h"
#include "pictures/ground_sectors.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

struct Sector {
    uint8_t mode = 0;
    std::vector<uint8_t> block; // picture then mask, or empty
    int16_t dupl = 0;
    int32_t sentinel = 1234;
};

struct GroundFile {
    int32_t version = 1, sw = 56, sh = 48, w = 0, h = 0;
    std::vector<Sector> sectors;
    int32_t end = 5678;
    int32_t water_streams = 0;
    std::vector<uint8_t> png; // empty: 6666
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b;
        auto i32 = [&](int32_t v) {
            for (int k = 0; k < 4; ++k)
                b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        };
        auto i16 = [&](int32_t v) {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(uint32_t(v) >> 8));
        };
        i32(version);
        i32(sw);
        i32(sh);
        i32(w);
        i32(h);
        if (version == 1) {
            for (int32_t c = 0; c < 256; ++c)
                i16(0x0100 + c); // colour of index c
            for (const Sector& s : sectors) {
                b.push_back(s.mode);
                if (s.mode == 4) i16(s.dupl);
                b.insert(b.end(), s.block.begin(), s.block.end());
                i32(s.sentinel);
            }
            i32(end);
        }
        i32(water_streams);
        for (int32_t i = 0; i < water_streams; ++i) {
            // x0, y0, the length, the type; then the stream's two steps.
            i32(0), i32(0), i32(2), i32(1);
            b.push_back(7), b.push_back(8);
        }
        if (png.empty() && version == 1) {
            i32(6666);
        } else {
            i32(int32_t(png.size()));
            b.insert(b.end(), png.begin(), png.end());
        }
        return b;
    }
};

uint16_t Colour(int32_t index) {
    return uint16_t(0x0100 + index);
}

// A picture block whose pixel at (col, row) of its stored resolution is index (col + row) & 0xFF,
// followed by a water mask of mask bytes when water is set.
std::vector<uint8_t> Block(int32_t cols, int32_t rows, bool water = false, uint8_t mask = 0) {
    std::vector<uint8_t> b;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            b.push_back(uint8_t((c + r) & 0xFF));
    if (water) b.insert(b.end(), 56 * 48, mask);
    return b;
}

// The test "PNG" decoder: the bytes are w, h and then r, g, b per pixel.
bool FakePng(const uint8_t* p, size_t n, TRGBImage& img) {
    if (n < 2) return false;
    img.w = p[0];
    img.h = p[1];
    img.rgb.assign(p + 2, p + n);
    return true;
}

class GroundSectors : public ::testing::Test {
protected:
    void SetUp() override {
        grsec_init();
        DrawWorld.mvr = [this] { return &mvr_; };
        GroundSectorHooks.decode_png = FakePng;
        mvr_.x = -56;
        mvr_.y = -96; // view pixel (0, 0) is sector-space (0, 0)
    }
    void TearDown() override {
        grsec_close();
        DrawWorld.mvr = nullptr;
        GroundSectorHooks = {};
    }
    bool Load(const GroundFile& f) {
        auto b = f.Bytes();
        return grsec_load_image("ground", b.data(), b.size());
    }
    PLayer Draw(const TRect& r, int32_t w = 112, int32_t h = 96) {
        PLayer l = create_zlayer(w, h, "test");
        clear_layer(l.get(), 0xAAAA);
        clear_layer_zbuffer(l.get(), 0x5555);
        grsec_draw_rect2(l.get(), r);
        return l;
    }
    TMvr mvr_;
    test::ScopedFormat f565_{true};
};

TEST_F(GroundSectors, EachModeDrawsItsResolutionAndDepth) {
    GroundFile f;
    f.w = 2;
    f.h = 2;
    f.sectors = {{1, Block(56, 48)},
                 {2, Block(28, 48)},
                 {3, Block(28, 24)},
                 {129, Block(56, 48, true, 0xC5)}};
    ASSERT_TRUE(Load(f));
    PLayer l = Draw(Rect(0, 0, 112, 96));
    struct Case {
        int32_t x, y;
        uint16_t colour, depth;
    };
    const Case cases[] = {
        {5, 7, Colour(12), 32},                // full: pixel (5, 7)
        {56 + 5, 7, Colour(2 + 7), 32},        // half: byte 5 div 2 of row 7
        {5, 48 + 7, Colour(2 + 3), 32},        // quarter: byte 2 of row 3
        {56 + 13, 48 + 1, Colour(14), 0xC025}, // water: (0x05 or 0xC000) + 32
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l->row(c.y)[c.x], c.colour) << c.x << "," << c.y;
        EXPECT_EQ(l->zrow(c.y)[c.x], c.depth) << c.x << "," << c.y;
    }
}

TEST_F(GroundSectors, PartialQuarterSectorStartsHalfwayDownItsRows) {
    GroundFile f;
    f.w = 1;
    f.h = 1;
    f.sectors = {{3, Block(28, 24)}};
    ASSERT_TRUE(Load(f));
    PLayer l = Draw(Rect(0, 10, 56, 12), 56, 48);
    EXPECT_EQ(l->row(10)[0], Colour(5));
    EXPECT_EQ(l->row(11)[0], Colour(5));
    EXPECT_EQ(l->row(9)[0], 0xAAAA);
    EXPECT_EQ(l->row(12)[0], 0xAAAA);
}

// Each draw shows the palette as it is now (a colour profile rewrites it in place) and the ground
// loaded now, for every resolution and for copies.
TEST_F(GroundSectors, DrawsFollowThePaletteAndTheGroundInUse) {
    GroundFile f;
    f.w = 3;
    f.h = 1;
    f.sectors = {{1, Block(56, 48)}, {3, Block(28, 24)}, {4, {}, 0}};
    ASSERT_TRUE(Load(f));
    const TRect all = Rect(0, 0, 168, 48);
    PLayer before = Draw(all, 168, 48);
    EXPECT_EQ(before->row(7)[5], Colour(12));
    (*grsec_get_pal())[12] = 0x1234;
    (*grsec_get_pal())[5] = 0x4321;
    PLayer after = Draw(all, 168, 48);
    EXPECT_EQ(after->row(7)[5], 0x1234);       // full: index 12
    EXPECT_EQ(after->row(7)[56 + 4], 0x4321);  // quarter: byte 2 of row 3
    EXPECT_EQ(after->row(7)[112 + 5], 0x1234); // the copy of the full sector
    EXPECT_EQ(after->row(8)[6], Colour(14));   // untouched entries stay
    // Another ground of the same size: its own pictures, not the first one's.
    GroundFile g = f;
    g.sectors = {{2, Block(28, 48)}, {1, Block(56, 48)}, {4, {}, 1}};
    ASSERT_TRUE(Load(g));
    PLayer other = Draw(all, 168, 48);
    EXPECT_EQ(other->row(7)[5], Colour(2 + 7));
    EXPECT_EQ(other->row(7)[112 + 5], Colour(12));
}

TEST_F(GroundSectors, CopiesDrawTheirSourceAndWaterOnlyFullResolutionWater) {
    GroundFile f;
    f.w = 3;
    f.h = 1;
    f.sectors = {{129, Block(56, 48, true, 0x41)}, {4, {}, 0}, {130, Block(28, 48, true, 0x41)}};
    ASSERT_TRUE(Load(f));
    PLayer l = Draw(Rect(0, 0, 168, 48), 168, 48);
    EXPECT_EQ(l->row(3)[56 + 2], Colour(5));
    EXPECT_EQ(l->zrow(3)[56 + 2], 0x4000 + 0x01 + 32);
    EXPECT_EQ(l->row(3)[112 + 2], 0xAAAA);
    EXPECT_EQ(l->zrow(3)[112 + 2], 0x5555);
    EXPECT_EQ(grsec_get_water_xy(-56 + 2, -96 + 3), 0x41);
    EXPECT_EQ(grsec_get_water_xy(-56 + 112 + 2, -96 + 3), 0);
}

TEST_F(GroundSectors, GlobalPixelsMapToSectorsShiftedBy56And96) {
    GroundFile f;
    f.w = 2;
    f.h = 3;
    f.sectors.resize(6);
    Sector water{129, Block(56, 48, true, 0)};
    water.block[56 * 48] = 9; // mask at local (0, 0)
    f.sectors[0] = water;
    water.block[56 * 48] = 11;
    f.sectors[1 + 2 * 2] = water;
    ASSERT_TRUE(Load(f));
    EXPECT_EQ(grsec_get_water_xy(-56, -96), 9);
    EXPECT_EQ(grsec_get_water_xy(0, 0), 11);
    TRect q;
    rect2grsecrect(Rect(57, 49, 113, 97), q);
    EXPECT_EQ(q, Rect(1, 1, 3, 3));
}

TEST_F(GroundSectors, HeadersOfOtherFilesAreIgnoredAndTheGroundStays) {
    GroundFile good;
    good.w = good.h = 1;
    good.sectors = {{1, Block(56, 48)}};
    ASSERT_TRUE(Load(good));
    for (auto change : {+[](GroundFile& f) { f.sh = 47; }, +[](GroundFile& f) { f.sw = 55; },
                        +[](GroundFile& f) { f.version = 3; }}) {
        GroundFile bad = good;
        change(bad);
        EXPECT_FALSE(Load(bad));
        EXPECT_TRUE(grsec_last_error.empty());
        EXPECT_EQ(grsec_dx, 1);
        EXPECT_TRUE(grsec_ready());
    }
}

TEST_F(GroundSectors, FilesCutShortOrTooLargeAreRefusedWholeAndTheGroundStays) {
    GroundFile good;
    good.w = 2;
    good.h = 1;
    good.sectors = {{1, Block(56, 48)}, {4, {}, 0}};
    ASSERT_TRUE(Load(good));
    const tpal* pal = grsec_get_pal();
    struct Case {
        const char* what;
        void (*change)(GroundFile&);
    };
    const Case cases[] = {
        {"short block", [](GroundFile& f) { f.sectors[0].block.resize(100); }},
        {"too many sectors", [](GroundFile& f) { f.w = 70000; }},
        {"too many water streams", [](GroundFile& f) { f.water_streams = 257; }},
    };
    for (const Case& c : cases) {
        GroundFile bad = good;
        c.change(bad);
        EXPECT_FALSE(Load(bad)) << c.what;
        EXPECT_NE(grsec_last_error.find("Assertion failure"), std::string::npos) << c.what;
        EXPECT_EQ(grsec_get_pal(), pal) << c.what;
        EXPECT_EQ(grsec[1].mode, 4) << c.what;
    }
    auto bytes = good.Bytes();
    for (size_t cut : {size_t(12), size_t(30), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(grsec_load_image("ground", bytes.data(), cut)) << cut;
}

// Wrong sentinels and modes raise "Assertion failure" and reading goes on: the file replaces the
// ground, damaged where it is damaged. A copy's reference is looked up in one step when drawn; one
// that names no picture of its own draws nothing and is no fault of the file.
TEST_F(GroundSectors, WrongSentinelsModesAndCopiesGiveADamagedGround) {
    GroundFile before;
    before.w = 3;
    before.h = 1;
    before.sectors = {{2, Block(28, 48)}, {2, Block(28, 48)}, {2, Block(28, 48)}};
    struct Case {
        const char* what;
        void (*change)(GroundFile&);
        bool fault;
        bool drawn[2]; // sectors 0 (full resolution, unless changed) and 1 (its copy)
    };
    const Case cases[] = {
        {"sector sentinel",
         [](GroundFile& f) { f.sectors[0].sentinel = 1235; },
         true,
         {true, true}},
        {"end sentinel", [](GroundFile& f) { f.end = 0; }, true, {true, true}},
        {"unknown mode",
         [](GroundFile& f) {
             f.sectors[0] = {7, {}};
         },
         true,
         {false, false}},
        {"chain of copies",
         [](GroundFile& f) {
             f.sectors[0] = {4, {}, 1};
         },
         false,
         {false, false}},
        {"copy of itself", [](GroundFile& f) { f.sectors[1].dupl = 1; }, false, {true, false}},
        {"copy outside", [](GroundFile& f) { f.sectors[1].dupl = 2; }, false, {true, false}},
        {"negative copy", [](GroundFile& f) { f.sectors[1].dupl = -1; }, false, {true, false}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(before));
        GroundFile f;
        f.w = 2;
        f.h = 1;
        f.sectors = {{1, Block(56, 48)}, {4, {}, 0}};
        c.change(f);
        EXPECT_TRUE(Load(f)) << c.what;
        EXPECT_EQ(grsec_dx, 2) << c.what;
        EXPECT_EQ(grsec_last_error.rfind("Assertion failure (", 0) == 0, c.fault)
            << c.what << ": " << grsec_last_error;
        PLayer l = Draw(Rect(0, 0, 112, 48), 112, 48);
        for (int32_t sx = 0; sx < 2; ++sx) {
            EXPECT_EQ(l->row(7)[56 * sx + 5], c.drawn[sx] ? Colour(12) : 0xAAAA)
                << c.what << ", sector " << sx;
            EXPECT_EQ(l->zrow(7)[56 * sx + 5], c.drawn[sx] ? 32 : 0x5555)
                << c.what << ", sector " << sx;
        }
    }
}

TEST_F(GroundSectors, WaterStreamsGoToTheWaterAnimation) {
    size_t got = 0;
    GroundSectorHooks.water_load = [&](const uint8_t*, size_t n) { got = n; };
    GroundFile f;
    f.w = f.h = 1;
    f.sectors = {{0, {}}};
    f.water_streams = 2;
    ASSERT_TRUE(Load(f));
    EXPECT_EQ(got, 4u + 2 * (16 + 2));
}

TEST_F(GroundSectors, TrueColourImageAndItsOverrideReplaceThePalette) {
    // A thin file: no sectors drawn, its image becomes the true-colour layer.
    GroundFile thin;
    thin.version = 2;
    thin.w = thin.h = 1;
    thin.png = {1, 1, 255, 0, 0};
    ASSERT_TRUE(Load(thin));
    ASSERT_TRUE(gr16layer);
    EXPECT_EQ(gr16layer->row(0)[0], rgb_to_hicolor(255, 0, 0));
    PLayer l = Draw(Rect(0, 0, 56, 48), 56, 48);
    EXPECT_EQ(l->row(0)[0], 0xAAAA);

    // A full file with an override beside it in the archives.
    GroundFile full;
    full.w = full.h = 1;
    full.sectors = {{1, Block(56, 48)}};
    std::vector<uint8_t> png = {2, 1, 0, 255, 0, 0, 0, 255};
    test::GameArchive archive({{"maps\\g.grs", full.Bytes()}, {"maps\\g.grs.png", png}});
    ASSERT_TRUE(grsec_load("maps\\g.grs"));
    EXPECT_EQ(LastPNGOverride, "maps\\g.grs");
    l = Draw(Rect(0, 0, 56, 48), 56, 48);
    EXPECT_EQ(l->row(0)[0], rgb_to_hicolor(0, 255, 0));
    EXPECT_EQ(l->row(0)[1], rgb_to_hicolor(0, 0, 255));
    EXPECT_EQ(l->row(0)[2], Colour(2)); // beyond the image: the palette
    EXPECT_FALSE(grsec_load("maps\\missing.grs"));
    EXPECT_TRUE(LastPNGOverride.empty());

    // The override also replaces the image a thin file carries.
    test::GameArchive thin_archive(
        {{"maps\\t.grs", thin.Bytes()}, {"maps\\t.grs.png", {1, 1, 0, 0, 255}}});
    ASSERT_TRUE(grsec_load("maps\\t.grs"));
    EXPECT_EQ(LastPNGOverride, "maps\\t.grs");
    ASSERT_TRUE(gr16layer);
    EXPECT_EQ(gr16layer->row(0)[0], rgb_to_hicolor(0, 0, 255));
}

TEST_F(GroundSectors, ARectangleIsCoveredWhenEveryPixelOfItIsDrawn) {
    // A row of a full sector, an empty one and water over half resolution (not drawn), then a row
    // of half, a copy and quarter resolution: covered means every pixel under the rectangle is
    // written, colour and depth, whatever the layer held.
    GroundFile f;
    f.w = 3;
    f.h = 2;
    f.sectors = {{1, Block(56, 48)}, {0, {}},    {130, Block(28, 48, true, 0x11)},
                 {2, Block(28, 48)}, {4, {}, 0}, {3, Block(28, 24)}};
    ASSERT_TRUE(Load(f));
    struct Case {
        TRect r;
        bool covered;
    };
    const Case cases[] = {
        {Rect(0, 0, 56, 48), true},     {Rect(10, 50, 20, 60), true},
        {Rect(0, 48, 168, 96), true},   {Rect(0, 0, 112, 48), false},
        {Rect(112, 0, 168, 48), false}, {Rect(0, 48, 170, 96), false},
        {Rect(-2, 48, 56, 96), false},  {Rect(0, 40, 56, 60), true},
        {Rect(50, 40, 60, 60), false},  {Rect(4, 4, 4, 8), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grsec_covers_rect(c.r), c.covered) << c.r.Left << "," << c.r.Top;
        PLayer a = create_zlayer(176, 104, "a"), b = create_zlayer(176, 104, "b");
        clear_layer(a.get(), 0xAAAA);
        clear_layer_zbuffer(a.get(), 0x5555);
        clear_layer(b.get(), 0x1111);
        clear_layer_zbuffer(b.get(), 0x2222);
        TRect d = c.r;
        croptorect(d, Rect(0, 0, 176, 104));
        grsec_draw_rect2(a.get(), d);
        grsec_draw_rect2(b.get(), d);
        bool all = c.r.Right > c.r.Left && c.r.Bottom > c.r.Top && d == c.r;
        for (int32_t y = d.Top; y < d.Bottom; ++y)
            for (int32_t x = d.Left; x < d.Right; ++x)
                all = all && a->row(y)[x] == b->row(y)[x] && a->zrow(y)[x] == b->zrow(y)[x];
        EXPECT_EQ(all, c.covered) << c.r.Left << "," << c.r.Top;
    }
    // Drawn for another view's origin: the pixels of the view there.
    PLayer here = Draw(Rect(0, 0, 112, 96), 112, 96);
    mvr_.x += 56;
    PLayer moved = create_zlayer(112, 96, "moved");
    clear_layer(moved.get(), 0xAAAA);
    clear_layer_zbuffer(moved.get(), 0x5555);
    grsec_draw_rect_at(moved.get(), Rect(56, 0, 112, 96), -56, -96);
    EXPECT_EQ(moved->row(50)[60], here->row(50)[60]);
    for (int32_t y = 0; y < 96; ++y)
        for (int32_t x = 0; x < 112; ++x) {
            ASSERT_EQ(moved->row(y)[x], x < 56 ? 0xAAAA : here->row(y)[x]) << x << "," << y;
            ASSERT_EQ(moved->zrow(y)[x], x < 56 ? 0x5555 : here->zrow(y)[x]) << x << "," << y;
        }
}

TEST_F(GroundSectors, RowsOfPlainSectorsAndRowsWithWaterDrawEveryPixelOfTheirOwn) {
    // Two rows of three full-resolution sectors, the lower one with water in its middle: a row
    // whose sectors are all plain and a row that is not, each cut at the rectangle's edges, in
    // layers with depth and without. Every pixel under the rectangle comes from its sector's own
    // row and column; the rest is left as it was.
    GroundFile f;
    f.w = 3;
    f.h = 2;
    f.sectors = {{1, Block(56, 48)},
                 {1, Block(56, 48)},
                 {1, Block(56, 48)},
                 {1, Block(56, 48)},
                 {129, Block(56, 48, true, 0xC5)},
                 {1, Block(56, 48)}};
    ASSERT_TRUE(Load(f));
    for (const bool depth : {true, false})
        for (const TRect& r :
             {Rect(0, 0, 168, 96), Rect(6, 4, 162, 90), Rect(54, 40, 58, 56), Rect(2, 0, 4, 96)}) {
            PLayer l = depth ? create_zlayer(168, 96, "z") : create_layer(168, 96, "plain");
            clear_layer(l.get(), 0xAAAA);
            if (depth) clear_layer_zbuffer(l.get(), 0x5555);
            grsec_draw_rect2(l.get(), r);
            for (int32_t y = 0; y < 96; ++y)
                for (int32_t x = 0; x < 168; ++x) {
                    const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                    const bool water = x >= 56 && x < 112 && y >= 48;
                    const uint16_t colour = Colour((x % 56 + y % 48) & 0xFF);
                    ASSERT_EQ(l->row(y)[x], inside ? colour : 0xAAAA)
                        << depth << " " << r.Left << "," << r.Top << " at " << x << "," << y;
                    if (depth) {
                        ASSERT_EQ(l->zrow(y)[x], !inside ? 0x5555
                                                 : water ? 0xC025
                                                         : 32)
                            << r.Left << "," << r.Top << " at " << x << "," << y;
                    }
                }
        }
}

TEST_F(GroundSectors, WrapAroundLayersTakeTheRowInTwoPieces) {
    GroundFile f;
    f.w = f.h = 1;
    f.sectors = {{1, Block(56, 48)}};
    ASSERT_TRUE(Load(f));
    PLayer l = create_zlayer(56, 48, "wrap");
    l->float_begin = true;
    l->x = 50;
    l->y = 40;
    grsec_draw_rect2(l.get(), Rect(0, 0, 56, 48));
    EXPECT_EQ(l->row(40)[50], Colour(0));
    EXPECT_EQ(l->row(40)[0], Colour(6));
    EXPECT_EQ(l->row(0)[50], Colour(8));
    EXPECT_THROW(grsec_draw_rect2(l.get(), Rect(1, 0, 56, 48)), EAssertionFailed);
    EXPECT_THROW(grsec_draw_rect2(nullptr, Rect(0, 0, 56, 48)), EAssertionFailed);
}

TEST_F(GroundSectors, AWrapAroundLayerHoldsTheRowsOfSectorsOfAPlainOne) {
    // Three sectors to a row of every kind (full, half and quarter resolution, water, a copy),
    // drawn whole and cut at even places into layers whose origin lies anywhere: each layer pixel
    // under the rectangle, taken from the origin round, is the plain layer's, and the rest is
    // left as it was.
    GroundFile f;
    f.w = 3;
    f.h = 2;
    f.sectors = {{1, Block(56, 48)}, {129, Block(56, 48, true, 0xC5)},
                 {2, Block(28, 48)}, {3, Block(28, 24)},
                 {4, {}, 1},         {1, Block(56, 48)}};
    ASSERT_TRUE(Load(f));
    for (const TRect& r : {Rect(0, 0, 168, 96), Rect(20, 10, 150, 86), Rect(54, 46, 58, 50)}) {
        PLayer plain = Draw(r, 168, 96);
        struct TOrigin {
            int32_t x, y;
        };
        for (const TOrigin o :
             {TOrigin{0, 0}, TOrigin{50, 40}, TOrigin{2, 94}, TOrigin{166, 1}, TOrigin{113, 47}}) {
            PLayer l = create_zlayer(168, 96, "wrap");
            clear_layer(l.get(), 0xAAAA);
            clear_layer_zbuffer(l.get(), 0x5555);
            l->float_begin = true;
            l->x = o.x;
            l->y = o.y;
            grsec_draw_rect2(l.get(), r);
            for (int32_t y = 0; y < 96; ++y)
                for (int32_t x = 0; x < 168; ++x) {
                    const int32_t px = (x + o.x) % 168, py = (y + o.y) % 96;
                    const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                    ASSERT_EQ(l->row(py)[px], inside ? plain->row(y)[x] : 0xAAAA)
                        << r.Left << "," << r.Top << " origin " << o.x << "," << o.y << " at " << x
                        << "," << y;
                    ASSERT_EQ(l->zrow(py)[px], inside ? plain->zrow(y)[x] : 0x5555)
                        << r.Left << "," << r.Top << " origin " << o.x << "," << o.y << " at " << x
                        << "," << y;
                }
        }
    }
}

} // namespace
} // namespace kelm
