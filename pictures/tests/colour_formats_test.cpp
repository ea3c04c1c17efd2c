// Colour formats: packing and unpacking in both layouts, the rounding, HSV, the whole-buffer
// conversions and the software gamma.
#include "core/startup/reg_tree.h"
#include "pictures/colour_formats.h"
#include "pictures/tests/pictures_test_util.h"
#include "platform/registry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kelm {
namespace {

using test::ScopedFormat;

// Each block picks the layout that the general functions then follow: true packs 5-6-5 bits, false
// 5-5-5. The same colour is packed in both, so a shift or channel width that strays from its
// layout shows up as a different word.
TEST(ColourFormats, PackingInBothLayouts) {
    {
        ScopedFormat f(true);
        // Each channel drops its low bits: 200 >> 3 = 25, 100 >> 2 = 25 and 50 >> 3 = 6, so 25 <<
        // 11 | 25 << 5 | 6 = 0xCB26.
        EXPECT_EQ(rgb_to_hicolor(200, 100, 50), 0xCB26);
        EXPECT_EQ(rgb_to_hicolor(255, 255, 255), 0xFFFF);
        uint8_t r, g, b;
        hicolor_to_rgb(0xFFFF, r, g, b);
        // Unpacking leaves the dropped low bits at zero, so full white comes back as 248, 252, 248
        // and not as 255 in every channel.
        EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{248, 252, 248}));
        EXPECT_EQ(color_to_hicolor(rgb_to_color(200, 100, 50)), 0xCB26);
        EXPECT_EQ(hicolor_to_color(0xF800), rgb_to_color(248, 0, 0));
        // Halves go to the even neighbour, anything not >= 0 to 0.
        EXPECT_EQ(rgb_to_hicolor_round(-3.0, 255.6, 127.5), rgb_to_hicolor(0, 255, 128));
        EXPECT_EQ(rgb_to_hicolor_round(std::numeric_limits<double>::quiet_NaN(), 0, 0), 0);
    }
    {
        ScopedFormat f(false);
        // Green loses three bits here, 100 >> 3 = 12, and red sits one bit lower: 25 << 10 | 12 <<
        // 5 | 6 = 0x6586.
        EXPECT_EQ(rgb_to_hicolor(200, 100, 50), 0x6586);
        EXPECT_EQ(rgb_to_hicolor(255, 255, 255), 0x7FFF);
        uint8_t r, g, b;
        // An odd red (bit 10) with green 0 keeps green 0.
        hicolor_to_rgb(0x0400, r, g, b);
        EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{8, 0, 0}));
        // A stray bit 15 saturates red instead of wrapping.
        hicolor_to_rgb(0xFC00, r, g, b);
        // Bits 10 to 15 read together give 63, and 63 * 8 = 504 is beyond a byte; cut to eight
        // bits it would be 248.
        EXPECT_EQ(r, 255);
        EXPECT_EQ(color_to_hicolor(rgb_to_color(200, 100, 50)), 0x6586);
    }
    // These two carry their layout in the call, so they are checked outside both format blocks.
    EXPECT_EQ(rgb_to_hicolor_555(255, 0, 255), 0x7C1F);
    EXPECT_EQ(rgb_to_hicolor_565(255, 0, 255), 0xF81F);
    uint8_t r, g, b;
    color_to_rgb(0x7FFFFFFF, r, g, b);
    EXPECT_EQ(b, 255);
    // Clamped, not cut to the low byte, which would give 300 - 256 = 44.
    EXPECT_EQ(WordToByte(300), 255);
    EXPECT_EQ(IntToByte(-4), 0);
    EXPECT_EQ(IntToByte(99), 99);
    EXPECT_EQ(DirAddSlash("Arab"), "Arab\\");
    EXPECT_EQ(DirAddSlash("Arab\\"), "Arab\\");
}

// 126.5 and 127.5 go to 126 and 128, which tells ties to even from rounding halves up. RoundEven
// has the same tie rule but no clamp, so -2.5 stays negative as -2.
TEST(ColourFormats, ClampRoundClampsAndRoundsHalvesToEven) {
    EXPECT_EQ(ClampRound(-3.0), 0);
    EXPECT_EQ(ClampRound(300.0), 255);
    EXPECT_EQ(ClampRound(126.5), 126);
    EXPECT_EQ(ClampRound(127.5), 128);
    EXPECT_EQ(ClampRound(10.4), 10);
    EXPECT_EQ(ClampRound(std::nan("")), 0);
    EXPECT_EQ(RoundEven(-2.5), -2);
    EXPECT_EQ(RoundEven(3.5), 4);
}

TEST(ColourFormats, HsvBothWays) {
    struct Case {
        uint8_t r, g, b;
        uint16_t h, s, v;
    };
    // Hue is in degrees, saturation and value in percent. Black and grey have no hue, and both
    // must report 0 for hue and saturation; grey's value is 128 / 255, about 50.2, given as 50.
    for (Case c : std::initializer_list<Case>{{255, 0, 0, 0, 100, 100},
                                              {0, 0, 0, 0, 0, 0},
                                              {0, 255, 0, 120, 100, 100},
                                              {0, 0, 255, 240, 100, 100},
                                              {255, 255, 0, 60, 100, 100},
                                              {255, 0, 255, 300, 100, 100},
                                              {128, 128, 128, 0, 0, 50}}) {
        uint16_t h, s, v;
        rgb_to_hsv(c.r, c.g, c.b, h, s, v);
        EXPECT_EQ((std::array<int, 3>{h, s, v}), (std::array<int, 3>{c.h, c.s, c.v}))
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    uint8_t r, g, b;
    hsv_to_rgb(120, 100, 100, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 255, 0}));
    hsv_to_rgb(300, 100, 100, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 0, 255}));
    EXPECT_EQ(mocnina(0, 3), 0);
    EXPECT_NEAR(mocnina(2, 10), 1024, 1e-9);
}

TEST(ColourFormats, WholeBufferConversions) {
    uint16_t red = 0xF800;
    uint8_t out[8];
    Copy16to32(&red, out, 1);
    // The bytes come out as blue, green, red, zero. Unlike hicolor_to_rgb, this conversion fills
    // the missing low bits with ones: an empty five-bit channel gives 7, an empty six-bit one 3,
    // and a full one reaches 255.
    EXPECT_EQ((std::array<int, 4>{out[0], out[1], out[2], out[3]}),
              (std::array<int, 4>{7, 3, 255, 0}));
    uint16_t c555 = 0x7C1F;
    Copy15to32(&c555, out, 1);
    EXPECT_EQ((std::array<int, 4>{out[0], out[1], out[2], out[3]}),
              (std::array<int, 4>{255, 7, 255, 0}));

    // Two pixels of blue, green, red and a fourth byte, which goes whole into the mask. The 15-bit
    // form also keeps that byte's lowest bit; the 16-bit form has no spare bit, as red takes bit
    // 15.
    const uint8_t px[8] = {0xFF, 0x00, 0xFF, 0x81, 0x10, 0x20, 0x30, 0x00};
    uint16_t dst[2];
    uint8_t mask[2];
    Copy32to15GenMask(px, dst, 2, mask);
    EXPECT_EQ(dst[0], 0x7C1F | 0x8000); // bit 15 from the low bit of the fourth byte
    EXPECT_EQ(mask[0], 0x81);
    EXPECT_EQ(mask[1], 0x00);
    Copy32to16GenMask(px, dst, 2, mask);
    EXPECT_EQ(dst[0], 0xF81F);
    const uint8_t px24[3] = {0x00, 0xFF, 0x00};
    Copy24to16(px24, dst, 1);
    EXPECT_EQ(dst[0], 0x07E0);
    Copy24to15(px24, dst, 1);
    EXPECT_EQ(dst[0], 0x03E0);
    // Palette entries are three bytes with blue first, so entry 1 is pure blue. Blue fills the low
    // five bits in both layouts, hence the same 0x001F from both functions.
    const uint8_t pal[6] = {0, 0, 0, 0xFF, 0, 0};
    const uint8_t idx[2] = {1, 0};
    Copy8to16pal24(idx, dst, pal, 2);
    EXPECT_EQ(dst[0], 0x001F);
    EXPECT_EQ(dst[1], 0);
    Copy8to15pal24(idx, dst, pal, 1);
    EXPECT_EQ(dst[0], 0x001F);

    // Six bytes are three pixels; the fourth stays as it was.
    uint16_t in[4] = {0x7C1F, 0x03E0, 0x0001, 0x7FFF};
    uint16_t conv[4] = {0, 0, 0, 0xABCD};
    Convert15To16(in, conv, 6);
    EXPECT_EQ(conv[0], 0xF81F);
    // Green 31 is doubled to 62, its new sixth bit left at 0, so full green becomes 0x07C0 and not
    // 0x07E0.
    EXPECT_EQ(conv[1], 0x07C0);
    EXPECT_EQ(conv[2], 0x0001);
    EXPECT_EQ(conv[3], 0xABCD);
}

TEST(ColourFormats, DefaultGammaIsTheIdentity) {
    ScopedFormat f(true);
    ResetSoftGamma();
    for (uint32_t c : {0u, 0xF800u, 0x07E0u, 0x1234u, 0xFFFFu}) {
        uint16_t v = uint16_t(c);
        modify_hicolor_gamma(v);
        EXPECT_EQ(v, c);
    }
    // No load is called in this test, yet the tables count as loaded once colours have been
    // mapped.
    EXPECT_TRUE(SoftGammaLoaded);
    EXPECT_EQ(SoftGamma, 100);
    ResetSoftGamma();
}

// The tables from the profile's "Software gamma" and "Software gamma type": a power curve for
// type 0, an offset for any other, each entry clamped to 0..255.
TEST(ColourFormats, GammaTablesFromTheRegistry) {
    test::TempFolder folder;
    // The settings live in a file in the temporary folder, so the values written below are the
    // ones the tables are built from.
    platform::SetRegistryFile(folder.Str() + "registry.ini");
    InitRegTree(GameOpt, u"Kelmfront\\gammatest");
    struct Case {
        int32_t gamma, type;
        std::array<int, 4> in, out;
    };
    // For type 0 the exponent is the setting over 100: with 200, entry 128 gives (128/255)^2 * 255
    // = 64.25, so 64. With -10000 the exponent is -100, which sends 1 and 128 far past 255, while
    // entry 0 must stay 0 and entry 255 is 1 to any power.
    for (const Case& c : std::initializer_list<Case>{
             {200, 0, {0, 128, 200, 255}, {0, 64, 157, 255}},   // (k/255)^2 x 255, halves to even
             {50, 0, {0, 1, 64, 255}, {0, 16, 128, 255}},       // square root
             {20, 1, {0, 8, 240, 255}, {20, 28, 255, 255}},     // offset, clamped above
             {-30, 3, {0, 8, 40, 255}, {0, 0, 10, 225}},        // offset, clamped below
             {-10000, 0, {0, 1, 128, 255}, {0, 255, 255, 255}}, // an infinite power clamps
         }) {
        GameOpt->WriteInt("Software gamma", c.gamma);
        GameOpt->WriteInt("Software gamma type", c.type);
        // The reset comes after both writes and before the load, so that no table from the
        // previous case is checked against this one's values.
        ResetSoftGamma();
        modify_hicolor_gamma_LoadSoftGamma();
        EXPECT_EQ(SoftGamma, c.gamma);
        for (size_t i = 0; i < c.in.size(); ++i)
            EXPECT_EQ(SoftGammaTab[c.in[i]], c.out[i])
                << c.gamma << " " << c.type << " " << c.in[i];
    }
    {
        // The hicolor table maps each channel through the byte table in the current layout.
        ScopedFormat f(true);
        GameOpt->WriteInt("Software gamma", 20);
        GameOpt->WriteInt("Software gamma type", 1);
        ResetSoftGamma();
        // 8, 0 and 240 survive packing exactly, so the offset of 20 acts on the true values: 28,
        // 20, and 260 clamped to 255.
        uint16_t c = rgb_to_hicolor(8, 0, 240);
        modify_hicolor_gamma(c);
        EXPECT_EQ(c, rgb_to_hicolor(28, 20, 255));
    }
    // The tables and GameOpt are globals that would outlive this test, so both are cleared before
    // the registry file is switched and the folder goes out of scope.
    ResetSoftGamma();
    GameOpt.reset();
    platform::SetRegistryFile("");
}

} // namespace
} // namespace kelm
