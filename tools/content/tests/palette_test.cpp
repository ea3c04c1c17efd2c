// Colour conversions, ".p16" files, HSL and the checkerboard tiles.
#include "content_test_util.h"
#include "core/text/errors.h"
#include "core/text/stream.h"
#include "tools/content/checker.h"
#include "tools/content/hsl.h"
#include "tools/content/qv_palette.h"
#include "tools/content/rgb_helper.h"

#include <gtest/gtest.h>

namespace kelm::content {

using test::ContentDir;
using test::GetBytes;
using test::PutBytes;

// Each channel is the top bits of its byte, shifted back with zeros below. Five bits give 31 * 8 =
// 248 and six give 63 * 4 = 252, so white does not come back as 255.
TEST(Colour565, ExpandsWithoutBitReplicationAndPacksByTruncation) {
    EXPECT_EQ(hicolor_to_color(0xFFFF), MakeTriple(248, 252, 248));
    EXPECT_EQ(hicolor_to_tcolor(0xF800), 248);
    // A TColor holds red in its low byte and blue in bits 16 to 23, the reverse of the 565 word,
    // where blue is lowest.
    EXPECT_EQ(hicolor_to_tcolor(0x001F), 248 << 16);
    EXPECT_EQ(rgb2w565(255, 255, 255), 0xFFFF);
    // One step in each channel: 8 >> 3, 4 >> 2 and 8 >> 3 are all 1, placed at bits 11, 5 and 0,
    // so 0x0800 + 0x0020 + 0x0001.
    EXPECT_EQ(rgb2w565(8, 4, 8), 0x0821);
    EXPECT_EQ(color_to_hicolor(TColor(8 | (4 << 8) | (8 << 16))), 0x0821);
    EXPECT_EQ(color_to_hicolor(MakeTriple(8, 4, 8)), 0x0821);
    uint8_t r, g, b;
    w5652rgb(0x0821, r, g, b);
    EXPECT_EQ(r, 8);
    EXPECT_EQ(g, 4);
    EXPECT_EQ(b, 8);
}

// The clamping and rounding itself is ClampRound's, tested with the colour formats.
TEST(Colour565, UnfadeClampsAndRoundsHalvesToEven) {
    uint8_t r = 124, g = 62, b = 0;
    // Each channel is scaled by 255 / 124: 124 gives 255 and 62 gives 127.5, which exercises the
    // rounding.
    unfadergba(r, g, b, 124);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128); // 127.5 rounds to the even 128
    EXPECT_EQ(b, 0);
}

TEST(RGBHelper, PacksChannelsInMemoryOrder) {
    // The quad lies in memory as blue, green, red, reserved, while the TColor 0x030201 has red 1
    // in its low byte.
    TRGBQuad q = SetRGBAQuad(TColor(0x030201), 9);
    EXPECT_EQ(q, (TRGBQuad{3, 2, 1, 9}));
    // The integer has the reserved byte on top, then red, green and blue, which is the quad's four
    // bytes read as a little-endian word.
    EXPECT_EQ(QuadToInt(SetRGBAQuad(1, 2, 3, 4)), 0x04010203u);
    EXPECT_EQ(SetRGBAQuad(MakeTriple(1, 2, 3)).rgbReserved, 0);
    EXPECT_EQ(SetRGBTriple(TColor(0x030201)), MakeTriple(1, 2, 3));
    // The fourth byte, 200 here, is dropped and does not scale the colours.
    EXPECT_EQ(SetRGBTriple(TRGBQuad{3, 2, 1, 200}), MakeTriple(1, 2, 3));
    EXPECT_EQ(TripleToInt(MakeTriple(1, 2, 3)), 0x010203);
}

TEST(PaletteFile, RoundTripsByteForByte) {
    auto dir = ContentDir("p16");
    // 256 entries of two bytes each, with no header.
    std::vector<uint8_t> bytes(512);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    PutBytes(dir / "a.p16", bytes);
    TGM16_Palette pal{};
    LoadQVPalette16((dir / "a.p16").string(), pal);
    EXPECT_EQ(pal[0], 0x0A03); // little-endian
    SaveQVPalette16((dir / "b.p16").string(), pal);
    EXPECT_EQ(GetBytes(dir / "b.p16"), bytes);

    // The stream overload has to give the same entries as the one that opens a file by name.
    TMemoryStream stream(bytes);
    TGM16_Palette fromStream{};
    LoadQVPalette16(stream, fromStream);
    EXPECT_EQ(fromStream, pal);
}

TEST(PaletteFile, MissingFileKeepsThePaletteAndShortFileIsAnError) {
    auto dir = ContentDir("p16missing");
    TGM16_Palette pal{};
    for (int n = 0; n < 256; ++n)
        pal[size_t(n)] = rgb2w565(uint8_t(n), uint8_t(n), uint8_t(n));
    // The grey ramp differs from an all-zero palette, so a load that cleared the entries would
    // show against this copy.
    TGM16_Palette before = pal;
    LoadQVPalette16((dir / "none.p16").string(), pal);
    EXPECT_EQ(pal, before);

    // 100 bytes would fill only 50 entries. The 0xFF bytes would leave 0xFFFF in them if the
    // palette were written before the length is known to be enough.
    PutBytes(dir / "short.p16", std::vector<uint8_t>(100, 0xFF));
    EXPECT_THROW(LoadQVPalette16((dir / "short.p16").string(), pal), EReadException);
    EXPECT_EQ(pal, before);

    // The triple palette behaves differently on a missing file: it is reset to black, not kept.
    // Starting from (1, 1, 1) proves the zeros were written.
    TGM_Palette eight;
    eight.fill(MakeTriple(1, 1, 1));
    LoadQVPalette((dir / "none.p16").string(), eight);
    EXPECT_EQ(eight[5], MakeTriple(0, 0, 0));
}

TEST(PaletteFile, EightBitPaletteConvertsThroughFiveSixFive) {
    auto dir = ContentDir("p8");
    TGM_Palette pal{};
    pal[1] = MakeTriple(255, 255, 255);
    pal[2] = MakeTriple(8, 4, 8);
    SaveQVPalette((dir / "c.p16").string(), pal);
    auto bytes = GetBytes(dir / "c.p16");
    ASSERT_EQ(bytes.size(), 512u);
    // Entry n starts at byte 2n, low byte first, so entry 1 is bytes 2 and 3 and entry 2, 0x0821,
    // is stored as 0x21, 0x08.
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[4], 0x21);
    EXPECT_EQ(bytes[5], 0x08);
    TGM_Palette back{};
    LoadQVPalette((dir / "c.p16").string(), back);
    // The trip through the file loses the low bits of 255, while (8, 4, 8) has none to lose and
    // returns unchanged.
    EXPECT_EQ(back[1], MakeTriple(248, 252, 248));
    EXPECT_EQ(back[2], MakeTriple(8, 4, 8));
}

TEST(HSL, StandardConversion) {
    THSLArray red = RGBToHSL(MakeTriple(255, 0, 0));
    EXPECT_DOUBLE_EQ(double(red[HSL_H]), 0.0);
    EXPECT_DOUBLE_EQ(double(red[HSL_S]), 1.0);
    EXPECT_DOUBLE_EQ(double(red[HSL_L]), 0.5);
    // Hue is a fraction of a full turn, not degrees: green sits at 1/3 and blue at 2/3.
    EXPECT_NEAR(double(RGBToHSL(MakeTriple(0, 0, 255))[HSL_H]), 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(double(RGBToHSL(MakeTriple(0, 255, 0))[HSL_H]), 1.0 / 3.0, 1e-12);
    // With equal channels there is no hue to compute, and both hue and saturation must be exactly
    // 0.
    THSLArray grey = RGBToHSL(MakeTriple(90, 90, 90));
    EXPECT_EQ(grey[HSL_H], 0);
    EXPECT_EQ(grey[HSL_S], 0);
    EXPECT_EQ(GetLumonisity(MakeTriple(255, 255, 255)), 255);
    EXPECT_EQ(GetLumonisity(MakeTriple(0, 0, 0)), 0);
    EXPECT_EQ(GetLumonisity(TRGBQuad{0, 0, 255, 0}), 128); // L = 0.5 exactly: 127.5 -> 128
    // Green, red and blue each take a turn as the largest channel, and the last colour is a grey,
    // so each way of deriving the hue is taken back to the exact bytes.
    for (TRGBTriple c : {MakeTriple(12, 200, 77), MakeTriple(255, 128, 0), MakeTriple(3, 3, 250),
                         MakeTriple(100, 100, 100)})
        EXPECT_EQ(HSLToRGB(RGBToHSL(c)), c);
    EXPECT_EQ(HSLToRGB2(0, 0, 0.5L), MakeTriple(128, 128, 128));
}

TEST(Checker, TilesHaveTheirSquaresAndTileFromTheTopLeft) {
    struct Case {
        TCheckerTile tile;
        int size, square, first, second;
    };
    for (Case c :
         {Case{TCheckerTile::Light2, 2, 1, 200, 250}, Case{TCheckerTile::Light4, 4, 2, 200, 250},
          Case{TCheckerTile::Light16, 16, 8, 200, 250},
          Case{TCheckerTile::Dark12, 12, 6, 25, 62}}) {
        const TBitmap24& t = CheckerTile(c.tile);
        ASSERT_EQ(t.Width, c.size);
        ASSERT_EQ(t.Height, c.size);
        // Only the first byte of a pixel is looked at. Along the top row the colour changes
        // exactly at column square, and one square down the diagonal it is the first colour again.
        EXPECT_EQ(t.Pixels[0], c.first);
        EXPECT_EQ(t.Pixels[size_t(c.square - 1) * 3], c.first);
        EXPECT_EQ(t.Pixels[size_t(c.square) * 3], c.second);
        EXPECT_EQ(t.Pixels[(size_t(c.square) * c.size + c.square) * 3], c.first);
    }
    // 13 x 5 is no multiple of the 4 x 4 tile, so the right column and bottom row come from cut
    // tiles.
    TBitmap24 bg = TileImage(13, 5, CheckerTile(TCheckerTile::Light4));
    // Rows are packed without padding: 13 * 3 = 39 bytes each, not rounded up to 40.
    ASSERT_EQ(bg.Pixels.size(), 13u * 5 * 3);
    EXPECT_EQ(bg.Pixels[(4 * 13 + 12) * 3], 200); // x 12, y 4: squares (6, 2) -> light
    EXPECT_EQ(bg.Pixels[(0 * 13 + 2) * 3], 250);
}

} // namespace kelm::content
