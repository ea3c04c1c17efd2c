// Text, lines, fog triangles and image shrink on layers.
#include "core/diag/assertion.h"
#include "core/startup/globals.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "pictures/bresen.h"
#include "pictures/shrink.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/textout.h"
#include "pictures/tri_draw.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace kelm {
namespace {

// A font of solid glyphs: 'A' 5 x 8, 'B' 6 x 9, 'C' shows A's pixels.
TQVFont SolidFont() {
    TQVFont f;
    f.FChars['A'] = TQVFontChar{5, 8, 'A', std::vector<uint8_t>(40, 1), 0};
    f.FChars['B'] = TQVFontChar{6, 9, 'B', std::vector<uint8_t>(54, 1), 0};
    f.FChars['C'] = TQVFontChar{0, 0, 'A', {}, 0};
    return f;
}

std::map<std::string, std::vector<uint8_t>> g_files;
std::unique_ptr<TStream> MemoryLoader(const std::string& name, bool) {
    auto it = g_files.find(name);
    if (it == g_files.end()) return nullptr;
    return std::make_unique<TMemoryStream>(it->second);
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = CustomFileLoader;
        CustomFileLoader = MemoryLoader;
        g_files.clear();
        g_files[TextFontName] = WriteQVFont(SolidFont());
        textout_reset();
    }
    void TearDown() override {
        CustomFileLoader = old_;
        textout_reset();
        JapMode = false;
    }
    TCustomFileLoader old_ = nullptr;
    test::ScopedFormat format_{true};
};

TEST_F(TextTest, ColourCodesAndMeasuring) {
    textout_loadfnt();
    PLayer l = create_layer(40, 20, "text");
    layer_textout(l.get(), 1, 1, false, 0, u"^FF0000AB");
    // The colour reference FF0000 has blue in its top byte.
    EXPECT_EQ(textout_color, 0x001F);
    EXPECT_EQ(l->row(1)[1], 0x001F);
    EXPECT_EQ(l->row(1)[5], 0x001F);
    EXPECT_EQ(l->row(1)[6], 0);      // the pen moved by W + 1
    EXPECT_EQ(l->row(1)[7], 0x001F); // B
    EXPECT_EQ(l->row(9)[12], 0x001F);
    EXPECT_EQ(l->row(9)[13], 0);
    // Start colour 0 keeps the colour; a code cut short changes nothing.
    layer_textout(l.get(), 20, 10, false, 0, u"A^00FF");
    EXPECT_EQ(l->row(10)[20], 0x001F);
    EXPECT_EQ(textout_color, 0x001F);
    layer_textout(l.get(), 30, 10, false, 0x07E0, u"C");
    EXPECT_EQ(l->row(10)[30], 0x07E0);

    TRect r;
    get_text_rect(10, 20, u"AB", r);
    EXPECT_EQ(r, Rect(10, 20, 23, 29));
    get_text_rect(10, 20, u"^123456A", r);
    EXPECT_EQ(r, Rect(10, 20, 16, 28));
    EXPECT_EQ(vypis_to_color(u"fF-00g1"), 0xFF001u);
}

// The demo game's map font, made by our generator from DejaVu Sans, draws each glyph's own
// pixels inside the measured box.
TEST_F(TextTest, TheGeneratedMapFontDrawsWhereItMeasures) {
    std::ifstream in(std::string(KELM_FONT_DIR) + "/ADMUI3Lg10x10", std::ios::binary);
    g_files[TextFontName] = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(g_files[TextFontName].size(), 7u);
    textout_loadfnt();
    const TQVFontChar& h = textout_font->GlyphOf(u'H');
    // L tells every flip apart.
    const TQVFontChar& ell = textout_font->GlyphOf(u'L');
    ASSERT_GT(h.W, 3);
    ASSERT_GT(h.H, 5);
    ASSERT_GT(ell.W, 0);
    TRect r;
    get_text_rect(2, 3, u"HL", r);
    EXPECT_EQ(r, Rect(2, 3, 2 + h.W + 1 + ell.W + 1, 3 + std::max(h.H, ell.H)));

    PLayer l = create_layer(40, 30, "text");
    layer_textout(l.get(), 2, 3, false, 0xF800, u"HL");
    int32_t inkH = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const uint16_t p = l->row(y)[x];
            bool ink = false;
            if (y >= 3 && y < 3 + h.H && x >= 2 && x < 2 + h.W)
                ink = h.Data[size_t((y - 3) * h.W + x - 2)] != 0;
            const int32_t lx = 2 + h.W + 1;
            if (y >= 3 && y < 3 + ell.H && x >= lx && x < lx + ell.W)
                ink = ell.Data[size_t((y - 3) * ell.W + x - lx)] != 0;
            EXPECT_EQ(p, ink ? 0xF800 : 0) << x << "," << y;
            if (ink && x < 2 + h.W) ++inkH;
        }
    // It is an H: two stems and a bar between them.
    const auto columnInk = [&](int32_t x) {
        int32_t n = 0;
        for (int32_t y = 0; y < h.H; ++y)
            n += h.Data[size_t(y * h.W + x)] != 0;
        return n;
    };
    int32_t first = 0;
    while (first < h.W && columnInk(first) == 0)
        ++first;
    int32_t last = h.W - 1;
    while (last > first && columnInk(last) == 0)
        --last;
    EXPECT_GE(columnInk(first), 5);
    EXPECT_GE(columnInk(last), 5);
    EXPECT_LE(columnInk((first + last) / 2), 2);
    EXPECT_GT(inkH, 15);
}

TEST_F(TextTest, ClipsAndMissingFonts) {
    textout_loadfnt();
    PLayer l = create_layer(20, 20, "text");
    set_new_cliper_r(l.get(), Rect(3, 0, 20, 20));
    layer_textout(l.get(), 0, 0, true, 0xF800, u"A");
    EXPECT_EQ(l->row(0)[2], 0);
    EXPECT_EQ(l->row(0)[3], 0xF800);
    layer_textout(l.get(), 0, 10, false, 0xF800, u"A");
    EXPECT_EQ(l->row(10)[0], 0xF800);
    // Text beyond the layer stays inside it.
    layer_textout(l.get(), 18, 18, false, 0xF800, u"B");
    EXPECT_EQ(l->row(19)[19], 0xF800);

    JapMode = true;
    textout_loadfnt(); // the Japanese font is missing: an empty font, one pixel per character
    TRect r;
    get_text_rect(0, 0, u"AB", r);
    EXPECT_EQ(r, Rect(0, 0, 2, 0));
    // A damaged font file is logged and leaves the font empty.
    g_files[TextFontNameJap] = {1, 2, 3};
    textout_loadfnt();
    get_text_rect(0, 0, u"A", r);
    EXPECT_EQ(r, Rect(0, 0, 1, 0));

    PLayer f = create_layer(4, 2, "fade");
    clear_layer(f.get(), 0xFFFF);
    set_new_cliper_r(f.get(), Rect(0, 0, 2, 2));
    layer_faderect(f.get(), Rect(1, 0, 4, 1));
    EXPECT_EQ(f->row(0)[0], 0xFFFF);
    EXPECT_EQ(f->row(0)[1], 0x7BEF);
    EXPECT_EQ(f->row(0)[2], 0xFFFF);
    layer_faderect(nullptr, Rect(0, 0, 1, 1));
}

TEST(Lines, DrawAndCollect) {
    PLayer l = create_layer(10, 10, "line");
    TRect clip = Rect(0, 0, 10, 10);
    EXPECT_TRUE(bresen_line2(l.get(), 8, 2, nullptr, true, clip, 1, 7, 5, 2));
    // From (2, 5) to (8, 2): one pixel per column, both ends included.
    int32_t count = 0;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            count += l->row(y)[x] == 7;
    EXPECT_EQ(count, 7);
    EXPECT_EQ(l->row(2)[8], 7);
    EXPECT_EQ(l->row(5)[2], 7);

    std::vector<TRect> pieces;
    auto collect = [&](const TRect& r) {
        pieces.push_back(r);
        return true;
    };
    EXPECT_TRUE(bresen_line2(nullptr, 0, 0, collect, false, Rect(0, 0, 2000, 10), 1, 0, 0, 999));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], Rect(0, 0, 401, 1));
    EXPECT_EQ(pieces[1], Rect(401, 0, 802, 1));
    EXPECT_EQ(pieces[2], Rect(802, 0, 1000, 1));
    pieces.clear();
    EXPECT_TRUE(bresen_line2(nullptr, 5, 5, collect, false, clip, 1, 0, 5, 5));
    EXPECT_EQ(pieces, std::vector<TRect>{Rect(5, 5, 6, 6)});
    EXPECT_FALSE(bresen_line2(
        nullptr, 5, 5, [](const TRect&) { return false; }, false, clip, 1, 0, 5, 5));

    PLayer p = create_layer(4, 4, "pen");
    bresen_line2(p.get(), 2, 2, nullptr, true, Rect(0, 0, 4, 4), 2, 9, 2, 2);
    EXPECT_EQ(p->row(1)[1], 9);
    EXPECT_EQ(p->row(2)[2], 9);
    EXPECT_EQ(p->row(3)[3], 0);
}

TEST(Triangles, MasksAndBitmaps) {
    EXPECT_THROW(DrawTriangle(3, 3, 6), EPicException);
    DrawTriangle(0, 0, crottype_a1);
    // A flat edge: row 6 - x for x = 0..6, columns 13 - y' for y' = 0 only.
    for (int32_t x = 0; x <= 6; ++x)
        EXPECT_EQ(Body[6 - x][13], 0) << x;
    EXPECT_EQ(Body[6][12], 255);
    EXPECT_EQ(Body[10][13], 255);
    EXPECT_EQ(FirstLast, 2);
    DrawTriangle(4, -4, crottype_a0);
    // Control points of the types 0 and 3.
    EXPECT_EQ(Bez[0].x, -7);
    EXPECT_EQ(Bez[1].x, -2);
    EXPECT_EQ(Bez[1].y, 1);
    EXPECT_EQ(Bez[2].x, 2);
    EXPECT_EQ(Bez[2].y, -1);
    int32_t cleared = 0;
    for (auto& row : Body)
        for (uint8_t v : row)
            cleared += v == 0;
    EXPECT_GT(cleared, 14);

    trendertri t;
    t.nodetype = 4;
    t.rect = Rect(-3, -3, 3, 3);
    t.bitmap.assign(6 * TriBitmapLine, 1);
    triang_draw(t, 200, 100, true);
    EXPECT_EQ(t.bitmap[0], 200);
    t.nodetype = 1;
    t.t_a1 = true;
    t.b = TTriPoint{0, 0};
    t.d = TTriPoint{0, 0};
    t.a = TTriPoint{0, 0};
    triang_draw(t, 200, 100, false);
    // A flat edge of type 1 clears the mask cells of the points (-7..-1, 0): inside the
    // rectangle they get the back value, the rest keeps the fill.
    EXPECT_EQ(t.bitmap[size_t(-1 + 3) * TriBitmapLine + (0 + 3)], 100);
    EXPECT_EQ(t.bitmap[size_t(-3 + 3) * TriBitmapLine + (0 + 3)], 100);
    EXPECT_EQ(t.bitmap[size_t(0 + 3) * TriBitmapLine + (0 + 3)], 200);
    EXPECT_EQ(t.bitmap[size_t(-1 + 3) * TriBitmapLine + (1 + 3)], 200);
    t.nodetype = 8;
    EXPECT_THROW(triang_draw(t, 1, 2, true), EAssertionFailed);
    t.nodetype = 2; // t_a1 moves to t_y1, which kind 2 draws
    triang_draw(t, 1, 2, true);
    EXPECT_TRUE(t.t_y1);
    EXPECT_FALSE(t.t_a1);
}

TEST(Shrink, AveragesBlocks) {
    std::vector<uint8_t> src(4 * 4 * 4), dst(2 * 2 * 4);
    for (int32_t i = 0; i < 16; ++i) {
        src[4 * i] = uint8_t(i * 10);
        src[4 * i + 3] = uint8_t(i);
    }
    ASSERT_TRUE(StretchImage(dst.data(), 2, 2, 8, src.data(), 4, 4, 16));
    // Block (0, 0): pixels 0, 1, 4, 5 weighted 1024, 1023 / 1023, 1023 x 1023 / 1024.
    int64_t w00 = 1024 * 1024 / 1024, w01 = 1023 * 1024 / 1024, w10 = 1024 * 1023 / 1024,
            w11 = 1023 * 1023 / 1024;
    int64_t sum = 0 * w00 + 10 * w01 + 40 * w10 + 50 * w11;
    EXPECT_EQ(dst[0], uint8_t(sum / 4096)); // the area of a block: 2048 x 2048 / 1024
    EXPECT_EQ(dst[3], 5);                   // the top byte of the last pixel visited
    EXPECT_FALSE(StretchImage(dst.data(), 0, 2, 8, src.data(), 4, 4, 16));
    EXPECT_FALSE(StretchImage(nullptr, 2, 2, 8, src.data(), 4, 4, 16));

    init_vehicle_image_generator();
    ASSERT_NE(vehicle_image_layer, nullptr);
    EXPECT_EQ(vehicle_image_layer->dx, 200);
    EXPECT_GT(vehicle_image_layer->zpitch, 0);
    close_vehicle_image_generator();
    EXPECT_EQ(vehicle_image_layer, nullptr);
}

} // namespace
} // namespace kelm
