// The drawing list of 'X' pictures: how a stream becomes runs (split at row ends, joined where
// one colour goes on, cut at the picture's end), and drawing from it against the plain pixels,
// with runs far longer than one code holds.
#include "pictures/blitters.h"
#include "pictures/layer.h"
#include "pictures/picset.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/x_spans.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// "row:col+len=index" for a repeat run, "row:col+len L" for a literal run.
std::string Describe(const TXSpans& list) {
    std::string out;
    for (const TXSpan& s : list.spans) {
        if (!out.empty()) out += "; ";
        out += std::to_string(s.row) + ":" + std::to_string(s.col) + "+" + std::to_string(s.len);
        out += s.literal ? std::string(" L") : "=" + std::to_string(s.index);
    }
    return out;
}

TEST(XSpans, StreamsBecomeRunsRowByRow) {
    struct Case {
        const char* name;
        uint16_t dx, dy;
        std::vector<uint8_t> codes;
        const char* spans;
        std::vector<uint8_t> literals;
    };
    const Case cases[] = {
        {"a repeat run crossing a row end is split there and joined to the run before",
         4,
         2,
         {0x83, 5, 0x82, 5, 0xC2, 7, 8, 0x01},
         "0:0+4=5; 1:0+1=5; 1:1+2 L",
         {7, 8}},
        {"a literal run crossing a row end",
         3,
         2,
         {0x01, 0xC4, 1, 2, 3, 4, 0x00},
         "0:1+2 L; 1:0+2 L",
         {1, 2, 3, 4}},
        {"a transparent run crossing rows", 3, 3, {0x81, 9, 0x05, 0x83, 9}, "0:0+1=9; 2:0+3=9", {}},
        {"colours, literals and gaps keep runs apart",
         8,
         1,
         {0x81, 1, 0x81, 2, 0xC1, 2, 0x81, 2, 0x01, 0x82, 2},
         "0:0+1=1; 0:1+1=2; 0:2+1 L; 0:3+1=2; 0:5+2=2",
         {2}},
        {"runs of length 0 make nothing", 2, 1, {0x80, 5, 0xC0, 0x82, 6}, "0:0+2=6", {}},
        {"a run past the last pixel is cut there", 2, 2, {0x03, 0x85, 3}, "1:1+1=3", {}},
        {"a literal run past the last pixel is cut there",
         2,
         1,
         {0x01, 0xC3, 4, 5, 6},
         "0:1+1 L",
         {4}},
        {"one colour over several codes becomes one run",
         200,
         1,
         {0xBF, 4, 0xBF, 4, 0xBF, 4, 0x8B, 4},
         "0:0+200=4",
         {}},
        {"a wholly transparent picture", 5, 5, {0x19}, "", {}},
    };
    for (const Case& c : cases) {
        TXSpans list = MakeXSpans(c.codes.data(), c.codes.size(), c.dx, c.dy);
        EXPECT_EQ(Describe(list), c.spans) << c.name;
        EXPECT_EQ(list.literals, c.literals) << c.name;
    }
}

// Random pictures of many shapes: transparent gaps of up to 300 pixels, repeat runs of up to 400
// (packed as several codes, joined in the list) and literal runs, drawn from the list into a
// layer whose other pixels must stay as they were.
TEST(XSpans, DrawingFromTheListGivesThePlainPixels) {
    test::ScopedFormat f(true);
    uint16_t pal[256];
    for (int32_t i = 0; i < 256; ++i)
        pal[i] = uint16_t(0x8000 | (i * 97));
    uint32_t seed = 7;
    auto rnd = [&](uint32_t n) {
        return int32_t((seed = seed * 1103515245u + 12345u) / 65536 % n);
    };
    constexpr int32_t kLayerW = 333, kLayerH = 24;
    for (int32_t round = 0; round < 120; ++round) {
        int32_t w = 1 + rnd(300), h = 1 + rnd(20);
        test::Pixels px;
        while (int32_t(px.size()) < w * h) {
            int32_t kind = rnd(3), len = 1 + rnd(kind == 1 ? 400 : 300);
            int32_t colour = 1 + rnd(255);
            for (int32_t i = 0; i < len; ++i)
                px.push_back(kind == 0 ? -1 : kind == 1 ? colour : 1 + rnd(255));
        }
        px.resize(size_t(w * h));
        auto file = WriteSpriteFile('X', false, {test::Picture('X', px, uint16_t(w), uint16_t(h))});
        TPicSet set("test", 1);
        set.load_picfile_image("test", file.data(), file.size());
        const TPic& pic = *set.GetPic(1);
        ASSERT_TRUE(pic.xspans);

        PLayer l = create_layer(kLayerW, kLayerH, "l");
        auto background = [](int32_t x, int32_t y) { return uint16_t(x * 7 + y * 1000); };
        for (int32_t y = 0; y < kLayerH; ++y)
            for (int32_t x = 0; x < kLayerW; ++x)
                l->row(y)[x] = background(x, y);
        int32_t left = rnd(kLayerW - w + 1), top = rnd(kLayerH - h + 1);
        pic.draw_pic(l.get(), left, top, pal);
        for (int32_t y = 0; y < kLayerH; ++y)
            for (int32_t x = 0; x < kLayerW; ++x) {
                int32_t c = x - left, r = y - top;
                int32_t v = c >= 0 && r >= 0 && c < w && r < h ? px[size_t(r * w + c)] : -1;
                ASSERT_EQ(l->row(y)[x], v < 0 ? background(x, y) : pal[v])
                    << "round " << round << " (" << w << " x " << h << ") at " << x << "," << y;
            }
    }
}

} // namespace
} // namespace kelm
