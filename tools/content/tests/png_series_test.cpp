// Frames as numbered PNG series and back, and the attachment-point text files.
#include "core/text/errors.h"
#include "tools/content/png_image.h"
#include "tools/content/png_series.h"
#include "tools/content/point_import.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"
#include "tools/content/tests/content_test_util.h"

namespace kelm::content {
namespace {

namespace fs = std::filesystem;

// A w x h picture whose pixel (x, y) is (10 x, 20 y, 7) at the given alpha.
void WritePicture(const fs::path& file, int32_t w, int32_t h, uint8_t alpha) {
    // Pixels are four bytes: red, green, blue, alpha. The colour products wrap in a byte from x =
    // 26 or y = 13 on, far beyond the sizes used here.
    TPngImage png(w, h, true);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* px = png.Pixel(x, y);
            px[0] = uint8_t(10 * x);
            px[1] = uint8_t(20 * y);
            px[2] = 7;
            px[3] = alpha;
        }
    png.SaveToFile(file.string());
}

// The number is padded to four digits but never cut, so 10000 takes five. The base name loses both
// the extension and the digits.
TEST(PngSeries, FrameNumbersHaveAtLeastFourDigits) {
    EXPECT_EQ(IntToStr4Z(0), "0000");
    EXPECT_EQ(IntToStr4Z(42), "0042");
    EXPECT_EQ(IntToStr4Z(9999), "9999");
    EXPECT_EQ(IntToStr4Z(10000), "10000");
    EXPECT_EQ(PNGSeriesBase("/a/walk0000.png"), "/a/walk");
}

TEST(PngSeries, ExportWritesThreePicturesPerFrame) {
    const fs::path dir = test::ContentDir("png_series_export");
    // 4 x 3 pixels, hence the 12-byte planes below. Index 1 in a plane is pixel (1, 0).
    TSMD doc(4, 3);
    doc.AddFrame(3);
    for (int32_t n = 0; n < 3; ++n) {
        TSMDFrame& f = *doc.Frame(n);
        f.Edited = true;
        // The layer has to be set up before its RGB16 and Trans planes are indexed.
        doc.SetupLayer(f.Layers[1]);
        (*f.Layers[1].RGB16)[1] = 0xF800;
        (*f.Layers[1].Trans)[1] = 255;
    }
    // Only frame 1 gets side colours and only frame 2 depths, yet the export must write the "s"
    // and "z" pictures for all three frames.
    doc.Frame(1)->SideCol = std::vector<uint8_t>(12, 0);
    (*doc.Frame(1)->SideCol)[1] = 255;
    doc.Frame(2)->ZBuff = std::vector<uint8_t>(12, 90);
    ExportPNGSeries(doc, (dir / "walk").string());
    for (int32_t n = 0; n < 3; ++n)
        for (const char* kind : {"", "s", "z"})
            EXPECT_TRUE(fs::exists(dir / ("walk000" + std::to_string(n) + kind + ".png")));
    EXPECT_FALSE(fs::exists(dir / "walk0003.png"));

    TPngImage png;
    // A side colour value of 255 is drawn as opaque green.
    png.LoadFromFile((dir / "walk0001s.png").string());
    EXPECT_EQ(std::vector<uint8_t>(png.Pixel(1, 0), png.Pixel(1, 0) + 4),
              (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(png.Pixel(0, 0)[3], 0); // alpha is layer 0's opacity
    // The depth is read back from the red channel of the "z" picture.
    png.LoadFromFile((dir / "walk0002z.png").string());
    EXPECT_EQ(png.Pixel(1, 0)[0], 90);

    // Back in: the same pixels, masks and depths.
    auto back = ImportPNGSeries((dir / "walk0000.png").string(), true);
    ASSERT_EQ(back->FrameCount(), 3);
    // 0xF800 survives because its red expands to 248, which packs to the same five bits.
    EXPECT_EQ((*back->Frame(0)->Layers[1].RGB16)[1], 0xF800);
    EXPECT_EQ((*back->Frame(0)->Layers[1].Trans)[1], 255);
    EXPECT_EQ((*back->Frame(0)->Layers[1].Trans)[0], 0);
    EXPECT_EQ((*back->Frame(1)->SideCol)[1], 255);
    EXPECT_EQ((*back->Frame(1)->SideCol)[2], 0);
    EXPECT_EQ((*back->Frame(2)->ZBuff)[1], 90);
}

TEST(PngSeries, ImportTakesTheSeriesUpToItsFirstGap) {
    const fs::path dir = test::ContentDir("png_series_gap");
    for (int n = 0; n < 12; ++n)
        if (n != 5) WritePicture(dir / ("walk" + IntToStr4Z(n) + ".png"), 3, 2, 255);
    // Frames 0 to 4 are read and the import stops at the missing 5, so 6 to 11 are ignored
    // although they exist.
    auto doc = ImportPNGSeries((dir / "walk0000.png").string(), false);
    EXPECT_EQ(doc->FrameCount(), 5);
    EXPECT_EQ(doc->Width(), 3);
    EXPECT_FALSE(doc->Frame(0)->SideCol.has_value());
    EXPECT_FALSE(doc->Frame(0)->ZBuff.has_value());
    // Without the named first picture there is no series: the import throws and does not start at
    // the next number.
    fs::remove(dir / "walk0000.png");
    EXPECT_THROW(ImportPNGSeries((dir / "walk0000.png").string(), false), EPicException);
}

TEST(PngSeries, OpacitiesAndBlendingWithWhite) {
    struct Case {
        uint8_t alpha;
        bool keep;
        uint8_t opacity;
    };
    // Without keep, the alpha is cut to on or off: 101 becomes 255 and 100 becomes 0. With keep it
    // is stored as it is.
    const Case cases[] = {{101, false, 255}, {100, false, 0}, {101, true, 101}, {0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        TPngImage png(2, 1, true);
        png.Pixel(0, 0)[3] = c.alpha; // black at that alpha
        // The document is one column wider than the picture, so column 2 has no source pixel.
        TSMD doc(3, 1);
        doc.AddFrame(1);
        ImportPNGIntoFrame(doc, 0, png, c.keep);
        const TSMDLayer& layer = doc.Frame(0)->Layers[1];
        EXPECT_EQ((*layer.Trans)[0], c.opacity);
        // Black over white at alpha a: 255 - a in each channel.
        const uint8_t grey = uint8_t((255 * (255 - c.alpha) + 127) / 255);
        // The colour is blended with the real alpha even where the opacity was cut to 0 or 255.
        // Alpha 101 gives grey 154, packed as 0x9CD3.
        EXPECT_EQ((*layer.RGB16)[0], rgb2w565(grey, grey, grey));
        EXPECT_EQ((*layer.RGB16)[2], 0xFFFF); // outside the picture: the white page
        EXPECT_EQ((*layer.Trans)[2], 0);
    }
}

TEST(PointImport, LinesAndFields) {
    // "\r\n" counts as one break, a lone "\r" or "\n" also ends a line, and a break at the end
    // adds no empty line.
    EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(SplitTextLines("").empty());
    struct Case {
        const char* line;
        std::vector<int16_t> values;
    };
    // Blanks around a number are skipped. A field that is empty, absent, not wholly a number
    // ("2a") or beyond 16 bits (40000) reads as 0, while -32768 still fits.
    const Case cases[] = {{" 3 , -4,5", {3, -4, 5}},
                          {"1,,x", {1, 0, 0}},
                          {"7", {7, 0, 0}},
                          {"40000,-32768,2a", {0, -32768, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The position is carried from call to call, each one going on after the previous field.
        // Past the end of the line the calls go on returning 0.
        size_t pos = 0;
        std::vector<int16_t> got;
        got.reserve(3);
        for (int i = 0; i < 3; ++i)
            got.push_back(ReadNextIntFromStr(c.line, pos));
        EXPECT_EQ(got, c.values);
    }
}

TEST(PointImport, PointsGoFrameAfterFrame) {
    // The first line is the number of frames, the second the points per frame, then come frames x
    // points lines, with all points of one frame before the next.
    const auto r = ReadExtraData({"2", "2", "1, 2, 3", "4,5,6", "-1,0,0", "7,8,9"}, 2);
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    ASSERT_EQ(r.Frames.size(), 2u);
    // A point is three signed 16-bit values, low byte first, so two points take 12 bytes and -1
    // becomes 0xFF, 0xFF.
    EXPECT_EQ(r.Frames[0], (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}));
    EXPECT_EQ(r.Frames[1], (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0, 7, 0, 8, 0, 9, 0}));
    // A count of points too large for a frame's 16-bit size is refused, not wrapped.
    std::vector<std::string> many{"1", "11000"};
    // Two header lines plus 11000 points make the line count right, leaving the size as the fault:
    // 11000 * 6 = 66000 bytes is over 65535, whereas 10922 points take 65532.
    many.resize(11002, "1,1,1");
    EXPECT_FALSE(ReadExtraData(many, 1).Error.empty());
    // One whose line count has no number (frames x points overflows) is refused the same way.
    EXPECT_EQ(ReadExtraData({"2", "5580054867796878222", "3 4, 5"}, 2).Error,
              "Too many points per frame. At most <10922>");
}

} // namespace
} // namespace kelm::content
