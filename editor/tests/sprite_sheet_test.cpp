// The preview sprite sheet reader: the packings of the six types unpacked, frames placed around
// the shared centre, the alpha colours, single-frame reading, and damaged sheets refused.
#include "core/text/errors.h"
#include "editor/sprite_sheet.h"
#include "editor/water_editor.h"
#include "pictures/sprite_file.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// One frame as it goes into a sheet. The offsets run from the shared centre to the frame's
// top-left corner, so they are usually negative; data holds the bytes still packed in the way of
// the sheet's type, not finished pixels.
struct TFrameBytes {
    int16_t ox = 0, oy = 0;
    uint16_t w = 0, h = 0;
    std::vector<uint8_t> data;
};

// Nothing here checks data against w and h, which lets a case pair a frame size with too few or
// too many packed bytes.
std::vector<uint8_t> sheet(uint8_t type, const std::vector<TFrameBytes>& frames) {
    std::vector<TSpritePicture> pictures;
    pictures.reserve(frames.size());
    for (const TFrameBytes& f : frames)
        pictures.push_back({SpriteOffsetBlock(f.ox, f.oy), f.w, f.h, f.data});
    return WriteSpriteFile(type, false, pictures);
}

// Palette entry i is (i, 2i, 3i) in the picture's byte order.
std::vector<uint8_t> ramp_palette() {
    std::vector<uint8_t> p(256 * 3);
    for (size_t i = 0; i < 256; ++i) {
        // Each component keeps only its low eight bits, so the third wraps from entry 86 on (258
        // becomes 2). The tests look up small indices, where the three values stay distinct.
        p[3 * i] = uint8_t(i);
        p[3 * i + 1] = uint8_t(2 * i);
        p[3 * i + 2] = uint8_t(3 * i);
    }
    return p;
}

TEST(SpriteSheet, PackingsOfEveryType) {
    struct Case {
        const char* what;
        uint8_t type;
        TFrameBytes frame;
        std::vector<uint8_t> rgb, extra; // extra: the depths (Z) or the alphas (A, E)
    };
    // In rgb, types A and E take three bytes a pixel and the others one. In X the top bits choose
    // the action and the low bits count: 0x01 leaves one pixel, 0xC2 copies the next two bytes,
    // 0x83 repeats the next byte three times. In the A case 0x80 comes before colour 0xFFFF, whose
    // 248 becomes 248 x 255 / 252 = 251; the final 0 skips far past the two-pixel frame and must
    // do no harm.
    const Case cases[] = {
        {"Z: skip the row table, pixel and depth, skip 2",
         'Z',
         {0, 0, 4, 1, {0, 0, 0, 0, 7, 32, 0, 2, 8, 16}},
         {7, 0, 0, 8},
         {32, 0, 0, 16}},
        {"X: 1 transparent, 2 copied, a run of 3",
         'X',
         {0, 0, 6, 1, {0x01, 0xC2, 5, 6, 0x83, 9}},
         {0, 5, 6, 9, 9, 9},
         {}},
        {"S: 2 shadow, 1 clear, 1 shadow", 'S', {0, 0, 4, 1, {0x82, 0x01, 0x81}}, {1, 1, 0, 1}, {}},
        {"E: every byte one pixel in blue",
         'E',
         {0, 0, 3, 1, {4, 0, 6}},
         {4, 0, 0, 0, 0, 0, 6, 0, 0},
         {255, 0, 255}},
        {"A: alpha 252 and 220, colours divided by them; 0 skips 128",
         'A',
         {0, 0, 2, 1, {0x80, 0xFF, 0xFF, 0x87, 0x1F, 0x00, 0x00}},
         {251, 255, 251, 255, 0, 0},
         {252, 220}},
        {"Q: raw indices when the size matches", 'Q', {0, 0, 2, 1, {3, 4}}, {3, 4}, {}},
        {"Q: another size stays transparent", 'Q', {0, 0, 2, 1, {3, 4, 5}}, {0, 0}, {}},
        {"X: a run past the frame's end is cut", 'X', {0, 0, 2, 1, {0x85, 7}}, {7, 7}, {}},
    };
    for (const Case& c : cases) {
        TGM_File f;
        f.LoadFromStream(sheet(c.type, {c.frame}));
        // An assertion that stops the test, because FFrames[0] is read below.
        ASSERT_EQ(f.GetFrameCount(), 1) << c.what;
        EXPECT_EQ(f.FType, char(c.type)) << c.what;
        const TGM_Frame& fr = f.FFrames[0];
        EXPECT_EQ(fr.RGB, c.rgb) << c.what;
        if (c.type == 'Z') {
            EXPECT_EQ(fr.ZBuffer, c.extra) << c.what;
        }
        if (c.type == 'A' || c.type == 'E') {
            EXPECT_EQ(fr.Alpha, c.extra) << c.what;
        }
    }
}

TEST(SpriteSheet, FramesFitAroundTheSharedCentre) {
    // The second frame lies left of the centre by more than half the widest frame: the picture
    // widens so that it still fits.
    TGM_File f;
    // The first frame covers x from -2 to 2 and the second starts at -20, so each side of the
    // centre needs 20 columns: a width of 40. Rows run from -1 to 1, giving a height of 2 and the
    // centre at (20, 1).
    f.LoadFromStream(
        sheet('X', {{-2, -1, 4, 2, {0xC4, 1, 2, 3, 4, 0x84, 9}}, {-20, 0, 1, 1, {0xC1, 5}}}));
    EXPECT_EQ(f.FW, 40);
    EXPECT_EQ(f.FH, 2);
    const std::vector<uint8_t> palette = ramp_palette();
    const std::vector<uint8_t> first = f.GetFrameRGB(0, palette);
    // Must stop the test on a mismatch: pixel below indexes with a fixed width of 40 and would
    // read outside a smaller buffer.
    ASSERT_EQ(first.size(), size_t(40 * 2 * 3));
    // Frame 1's top-left corner at (20 - 2, 1 - 1); elsewhere palette entry 0.
    const auto pixel = [&](const std::vector<uint8_t>& rgb, int x, int y) {
        const size_t p = 3 * (size_t(y) * 40 + size_t(x));
        return std::vector<uint8_t>(rgb.begin() + std::ptrdiff_t(p),
                                    rgb.begin() + std::ptrdiff_t(p + 3));
    };
    EXPECT_EQ(pixel(first, 18, 0), (std::vector<uint8_t>{1, 2, 3}));
    // The last pixel of the second row, from the run 0x84, 9: palette entry 9 is (9, 18, 27).
    EXPECT_EQ(pixel(first, 21, 1), (std::vector<uint8_t>{9, 18, 27}));
    EXPECT_EQ(pixel(first, 17, 0), (std::vector<uint8_t>{0, 0, 0}));
    const std::vector<uint8_t> trans = f.GetFrameTrans(1);
    ASSERT_EQ(trans.size(), size_t(80));
    EXPECT_EQ(trans[40], 255); // (0, 1): frame 2 at (20 - 20, 1 + 0)
    EXPECT_EQ(std::count(trans.begin(), trans.end(), 255), 1);
    // Index 2 is one past the last frame; the answer is an empty vector, not an exception.
    EXPECT_TRUE(f.GetFrameRGB(2, palette).empty());

    // Only the first frame with FLoadOneFrame; none of an empty sheet.
    TGM_File one;
    one.FLoadOneFrame = true;
    one.LoadFromStream(sheet('X', {{0, 0, 1, 1, {0xC1, 5}}, {0, 0, 1, 1, {0xC1, 6}}}));
    EXPECT_EQ(one.GetFrameCount(), 1);
    // Loading into the same object again replaces what it held, so the count falls from 1 to 0.
    one.LoadFromStream(sheet('X', {}));
    EXPECT_EQ(one.GetFrameCount(), 0);
}

TEST(SpriteSheet, DamagedSheetsAreRefusedAndLeaveItEmpty) {
    const std::vector<uint8_t> good = sheet('X', {{0, 0, 2, 1, {0xC2, 1, 2}}});
    // In the last sheet each frame is a single pixel and fine alone, but a picture holding both
    // around one centre would be over 60000 pixels on a side.
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        std::vector<uint8_t>(good.begin(), good.end() - 1),    // the pixels cut short
        std::vector<uint8_t>(good.begin(), good.begin() + 12), // the record cut short
        sheet('X', {{0, 0, 5000, 5000, {0x80}}}),              // too large a frame
        sheet('X', {{30000, 30000, 1, 1, {0xC1, 1}}, {-30000, -30000, 1, 1, {0xC1, 1}}}),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        TGM_File f;
        // Loaded first so that the zero count at the end proves the failed load dropped the old
        // frames; a fresh object might be empty anyway.
        f.LoadFromStream(good);
        try {
            f.LoadFromStream(damaged[i]);
            ADD_FAILURE() << i << " read";
        } catch (const EPicException& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        EXPECT_EQ(f.GetFrameCount(), 0) << i;
    }
}

TEST(SpriteSheet, PaletteFilesGive565ColoursInPictureOrder) {
    // Entries are two bytes, low byte first: 0x1F, 0x00 is 0x001F, pure blue, and comes out as 248
    // in the first of three bytes. Five-bit fields scale by 8 (31 gives 248), the six-bit green by
    // 4 (63 gives 252).
    const std::vector<uint8_t> p = read_palette565({0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8});
    ASSERT_EQ(p.size(), 768u);
    EXPECT_EQ((std::vector<uint8_t>(p.begin(), p.begin() + 9)),
              (std::vector<uint8_t>{248, 0, 0, 0, 252, 0, 0, 0, 248}));
    EXPECT_EQ(p[9], 0); // not in the file: black
}

TEST(SpriteSheet, ColourHelpersSplit565AndTakeBackTheAlpha) {
    uint8_t bgr[3] = {};
    hicolor565_to_triple(0xF800 | 0x07E0 | 0x001F, bgr);
    EXPECT_EQ((std::vector<uint8_t>(bgr, bgr + 3)), (std::vector<uint8_t>{248, 252, 248}));
    hicolor565_to_triple(0x0821, bgr); // one step of each field
    EXPECT_EQ((std::vector<uint8_t>(bgr, bgr + 3)), (std::vector<uint8_t>{8, 4, 8}));
    // Halves go to the even neighbour, so 0.5 gives 0 but 1.5 gives 2; values outside 0 to 255
    // stop at the nearer end.
    const struct {
        double v;
        uint8_t byte;
    } rounds[] = {{-3, 0}, {0.5, 0}, {1.5, 2}, {254.6, 255}, {300, 255}};
    for (const auto& c : rounds)
        EXPECT_EQ(clamp_round_byte(c.v), c.byte) << c.v;
    uint8_t r = 100, g = 50, b = 7;
    unpremultiply_rgb(r, g, b, 255); // opaque: unchanged
    EXPECT_EQ((std::vector<uint8_t>{r, g, b}), (std::vector<uint8_t>{100, 50, 7}));
    unpremultiply_rgb(r, g, b, 220); // 100 x 255 / 220 = 115.9, 50 -> 57.95, 7 -> 8.11
    EXPECT_EQ((std::vector<uint8_t>{r, g, b}), (std::vector<uint8_t>{116, 58, 8}));
    // Works on the results of the call before: 116 x 255 / 28 is about 1056, which would wrap to
    // 32 in a byte if it were not limited.
    unpremultiply_rgb(r, g, b, 28); // past 255: limited
    EXPECT_EQ(r, 255);
}

} // namespace
} // namespace kelm
