// Colour formats and pixel conversions; see colour_formats.h.
#include "pictures/colour_formats.h"

#include "core/startup/reg_tree.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Converts colours between 8-bit channels, 15- and 16-bit pixels, HSV and packed 32-bit values,
// and applies a software gamma. PixForm565 selects the 16-bit layout for the functions without a
// format in their name, while the Copy routines fix it by name. The gamma tables are built on
// first use for the layout in force at that moment, so after a change of PixForm565 ResetSoftGamma
// must be called to have them rebuilt.
bool PixForm565 = false;

int32_t SoftGamma = 100;
bool SoftGammaLoaded = false;
uint8_t SoftGammaTab[256];
uint16_t SoftGammaTabW[65536];

int32_t RoundEven(double v) {
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(v));
}

uint8_t ClampRound(double v) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0 and never
    // reaches the integer cast.
    if (!(v >= 0)) return 0;
    if (v > 255) return 255;
    return static_cast<uint8_t>(RoundEven(v));
}

uint16_t rgb_to_hicolor_565(uint8_t r, uint8_t g, uint8_t b) {
    // Low bits are cut off, not rounded: 255, 128, 0 gives 31, 32, 0, packed as 0xFC00.
    return uint16_t(((r >> 3) << 11) + ((g >> 2) << 5) + (b >> 3));
}

uint16_t rgb_to_hicolor_555(uint8_t r, uint8_t g, uint8_t b) {
    return uint16_t(((r >> 3) << 10) + ((g >> 3) << 5) + (b >> 3));
}

void hicolor_to_rgb_565(uint16_t c, uint8_t& r, uint8_t& g, uint8_t& b) {
    // The lost low bits come back as zeros, so full red 31 becomes 248 and full green 63 becomes
    // 252. Packing the result again gives the same pixel.
    r = uint8_t((c >> 11) * 8);
    g = uint8_t(((c >> 5) & 63) * 4);
    b = uint8_t((c & 31) * 8);
}

void hicolor_to_rgb_555(uint16_t c, uint8_t& r, uint8_t& g, uint8_t& b) {
    // Bit 15 is zero in real colours; a stray one must not wrap red around.
    r = uint8_t(std::min(255, (c >> 10) * 8));
    g = uint8_t(((c >> 5) & 31) * 8);
    b = uint8_t((c & 31) * 8);
}

uint16_t rgb_to_hicolor(uint8_t r, uint8_t g, uint8_t b) {
    return PixForm565 ? rgb_to_hicolor_565(r, g, b) : rgb_to_hicolor_555(r, g, b);
}

uint16_t rgb_to_hicolor_round(double r, double g, double b) {
    return rgb_to_hicolor(ClampRound(r), ClampRound(g), ClampRound(b));
}

void hicolor_to_rgb(uint16_t c, uint8_t& r, uint8_t& g, uint8_t& b) {
    if (PixForm565)
        hicolor_to_rgb_565(c, r, g, b);
    else
        hicolor_to_rgb_555(c, r, g, b);
}

uint16_t color_to_hicolor(uint32_t color) {
    // Red sits in the low byte of color and blue in bits 16 to 23, the reverse of the pixel
    // layout, so the two change places. Each shift keeps a channel's top bits.
    uint32_t red = (color >> 3) & 0x1F;
    uint32_t blue = (color >> 19) & 0x1F;
    if (PixForm565) return uint16_t((red << 11) | (((color >> 10) & 0x3F) << 5) | blue);
    return uint16_t((red << 10) | (((color >> 11) & 0x1F) << 5) | blue);
}

uint32_t rgb_to_color(uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t(b) << 16) + (uint32_t(g) << 8) + r;
}

uint32_t hicolor_to_color(uint16_t c) {
    uint8_t r, g, b;
    hicolor_to_rgb(c, r, g, b);
    return rgb_to_color(r, g, b);
}

void color_to_rgb(uint32_t color, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = uint8_t(color & 0xFF);
    g = uint8_t((color >> 8) & 0xFF);
    // Anything above bit 23 saturates blue to 255 instead of being dropped.
    b = uint8_t(std::min<uint32_t>(255, color >> 16));
}

uint8_t WordToByte(uint16_t w) {
    return w < 256 ? uint8_t(w) : 255;
}

uint8_t IntToByte(int32_t i) {
    return uint8_t(std::clamp(i, 0, 255));
}

void rgb_to_hsv(uint8_t r, uint8_t g, uint8_t b, uint16_t& h, uint16_t& s, uint16_t& v) {
    int32_t mx = std::max({r, g, b});
    int32_t mn = std::min({r, g, b});
    // The middle channel: the one that is neither the maximum nor the minimum by position, ties
    // broken in red, green, blue order so that the hue branches below see a fixed choice.
    int32_t mid = int32_t(r) + g + b - mx - mn;
    v = uint16_t(RoundEven(mx / 255.0 * 100));
    // Black has no saturation, and the test also avoids dividing by zero. For 200, 100, 50 the
    // result is 100 - 25 = 75.
    s = mx == 0 ? 0 : uint16_t(100 - RoundEven(double(mn) / mx * 100));
    // Greys have no hue; leaving here keeps mx - mn from being zero in the division below.
    if (mx == mn) {
        h = 0;
        return;
    }
    // Distance in degrees from the strongest channel's own hue towards the middle one. For 200,
    // 100, 50 it is 60 - 40 = 20, and with red on top and green in the middle the hue is 20.
    int32_t t = 60 - RoundEven(double(mx - mid) / (mx - mn) * 60);
    int32_t hue;
    if (mx == r)
        hue = mid == g ? t : (360 - t) % 360;
    else if (mx == g)
        hue = mid == b ? 120 + t : 120 - t;
    else
        hue = mid == r ? (240 + t) % 360 : 240 - t;
    h = uint16_t(hue);
}

void hsv_to_rgb(uint16_t h, uint16_t s, uint16_t v, uint8_t& r, uint8_t& g, uint8_t& b) {
    int32_t top = RoundEven(v / 100.0 * 255);
    int32_t bottom = RoundEven((1 - s / 100.0) * top);
    // Rises from 0 to 60 and falls back within every 120 degrees, giving the middle channel's
    // share between bottom and top. Hue 20, saturation 75, value 78 gives top 199, bottom 50,
    // middle 100, so 200, 100, 50 returns as 199, 100, 50: whole percents lose a little.
    int32_t f = 60 - std::abs(60 - (h % 120));
    int32_t middle = top - RoundEven((1 - f / 60.0) * (top - bottom));
    auto set = [&](int32_t rr, int32_t gg, int32_t bb) {
        r = IntToByte(rr);
        g = IntToByte(gg);
        b = IntToByte(bb);
    };
    int32_t hh = h % 360;
    if (hh < 60)
        set(top, middle, bottom);
    else if (hh < 120)
        set(middle, top, bottom);
    else if (hh < 180)
        set(bottom, top, middle);
    else if (hh < 240)
        set(bottom, middle, top);
    else if (hh < 300)
        set(middle, bottom, top);
    else
        set(top, bottom, middle);
}

double mocnina(double x, double y) {
    // The logarithm of 0 is minus infinity, so zero is answered directly, whatever the exponent.
    if (x == 0) return 0;
    return std::exp(y * std::log(x));
}

void modify_hicolor_gamma_LoadSoftGamma() {
    int32_t type = 0;
    SoftGamma = 100;
    if (GameOpt) {
        SoftGamma = GameOpt->ReadInt("Software gamma", 100);
        // Type 0 uses SoftGamma as a power in hundredths: 100 changes nothing, and 200 turns 128
        // into 64. Other types add SoftGamma to each channel.
        type = GameOpt->ReadInt("Software gamma type", 0);
    }
    SoftGammaLoaded = true;
    for (int32_t k = 0; k < 256; ++k) {
        // Clamped before rounding: a negative gamma from the registry makes the power infinite.
        double v = type == 0 ? mocnina(k / 255.0, SoftGamma / 100.0) * 255 : double(k) + SoftGamma;
        SoftGammaTab[k] = uint8_t(RoundEven(std::clamp(v, 0.0, 255.0)));
    }
    // Covers every 16-bit value, so correcting a pixel later costs one lookup. It needs
    // SoftGammaTab filled first.
    for (int32_t c = 0; c < 65536; ++c) {
        uint8_t r, g, b;
        hicolor_to_rgb(uint16_t(c), r, g, b);
        SoftGammaTabW[c] = rgb_to_hicolor(SoftGammaTab[r], SoftGammaTab[g], SoftGammaTab[b]);
    }
}

void modify_hicolor_gamma(uint16_t& colour) {
    if (!SoftGammaLoaded) modify_hicolor_gamma_LoadSoftGamma();
    // Zero switches the correction off.
    if (SoftGamma != 0) colour = SoftGammaTabW[colour];
}

void ResetSoftGamma() {
    // The next modify_hicolor_gamma reads the settings again and rebuilds both tables.
    SoftGammaLoaded = false;
    SoftGamma = 100;
}

void Copy15to32(const uint16_t* src, uint8_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, dst += 4) {
        uint16_t c = src[i];
        // Low bits are filled with ones, so 31 becomes 255 but 0 becomes 7, unlike hicolor_to_rgb.
        // Bytes go out as blue, green, red, zero.
        dst[0] = uint8_t(((c & 31) << 3) | 7);
        dst[1] = uint8_t((((c >> 5) & 31) << 3) | 7);
        dst[2] = uint8_t((((c >> 10) & 31) << 3) | 7);
        dst[3] = 0;
    }
}

void Copy16to32(const uint16_t* src, uint8_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, dst += 4) {
        uint16_t c = src[i];
        dst[0] = uint8_t(((c & 31) << 3) | 7);
        dst[1] = uint8_t((((c >> 5) & 63) << 2) | 3);
        dst[2] = uint8_t(((c >> 11) << 3) | 7);
        dst[3] = 0;
    }
}

void Copy32to15(const uint8_t* src, uint16_t* dst, int32_t count) {
    // Only the lowest bit of the fourth byte survives, as bit 15: 255 sets it, 254 does not.
    for (int32_t i = 0; i < count; ++i, src += 4)
        dst[i] = uint16_t(rgb_to_hicolor_555(src[2], src[1], src[0]) | ((src[3] & 1) << 15));
}

void Copy32to16(const uint8_t* src, uint16_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, src += 4)
        dst[i] = rgb_to_hicolor_565(src[2], src[1], src[0]);
}

void Copy32to15GenMask(const uint8_t* src, uint16_t* dst, int32_t count, uint8_t* mask) {
    for (int32_t i = 0; i < count; ++i)
        mask[i] = src[4 * i + 3];
    Copy32to15(src, dst, count);
}

void Copy32to16GenMask(const uint8_t* src, uint16_t* dst, int32_t count, uint8_t* mask) {
    for (int32_t i = 0; i < count; ++i)
        mask[i] = src[4 * i + 3];
    Copy32to16(src, dst, count);
}

void Copy24to15(const uint8_t* src, uint16_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, src += 3)
        dst[i] = rgb_to_hicolor_555(src[2], src[1], src[0]);
}

void Copy24to16(const uint8_t* src, uint16_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, src += 3)
        dst[i] = rgb_to_hicolor_565(src[2], src[1], src[0]);
}

void Copy8to15pal24(const uint8_t* src, uint16_t* dst, const uint8_t* pal, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Palette entries are three bytes in blue, green, red order, so index 10 starts at byte
        // 30; pal must reach the highest index used.
        const uint8_t* e = pal + 3 * src[i];
        dst[i] = rgb_to_hicolor_555(e[2], e[1], e[0]);
    }
}

void Copy8to16pal24(const uint8_t* src, uint16_t* dst, const uint8_t* pal, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = pal + 3 * src[i];
        dst[i] = rgb_to_hicolor_565(e[2], e[1], e[0]);
    }
}

void Convert15To16(const uint16_t* src, uint16_t* dst, int32_t bytes) {
    // The length is in bytes, two per pixel; an odd last byte is ignored.
    for (int32_t i = 0; i < bytes / 2; ++i) {
        uint16_t p = src[i];
        // Red and green move up one bit, blue stays, and bit 15 is dropped. Green's new low bit is
        // zero, so white 0x7FFF becomes 0xFFDF.
        dst[i] = uint16_t(((p & 0x7FE0) << 1) | (p & 0x1F));
    }
}

std::string DirAddSlash(const std::string& folder) {
    // Only a backslash counts as an ending, and an empty folder becomes a single backslash.
    if (!folder.empty() && folder.back() == '\\') return folder;
    return folder + "\\";
}

} // namespace kelm
