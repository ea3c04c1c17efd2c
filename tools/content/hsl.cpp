// RGB <-> HSL in extended precision.
#include "tools/content/hsl.h"

#include <algorithm>
#include <cmath>

namespace kelm::content {

namespace {

// Rounding comes before the clamp, so 127.5 becomes 128 and 126.5 becomes 126, and the cast only
// sees 0 to 255.
uint8_t RoundChannel(long double v) {
    long double r = std::nearbyint(v); // halves to even in the default rounding mode
    return uint8_t(std::clamp(r, 0.0L, 255.0L));
}

// One channel of the hue circle, with p its lowest value and q its highest: rising for a sixth, q
// up to a half, falling until two thirds, then p. The callers shift h by a third either way, so
// wrapping once is enough.
long double Hue2RGB(long double p, long double q, long double h) {
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    if (6 * h < 1) return p + (q - p) * 6 * h;
    if (2 * h < 1) return q;
    if (3 * h < 2) return p + (q - p) * (2.0L / 3.0L - h) * 6;
    return p;
}

} // namespace

THSLArray RGBToHSL(const TRGBTriple& c) {
    long double r = c.rgbtRed / 255.0L, g = c.rgbtGreen / 255.0L, b = c.rgbtBlue / 255.0L;
    long double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    THSLArray out{0, 0, (mx + mn) / 2};
    // Greys leave with hue and saturation 0; the divisions by d below need mx and mn to differ.
    if (mx == mn) return out;
    long double d = mx - mn;
    long double l = out[HSL_L];
    out[HSL_S] = l < 0.5L ? d / (mx + mn) : d / (2 - mx - mn);
    long double dR = ((mx - r) / 6 + d / 2) / d;
    long double dG = ((mx - g) / 6 + d / 2) / d;
    long double dB = ((mx - b) / 6 + d / 2) / d;
    long double h;
    if (r == mx)
        h = dB - dG;
    else if (g == mx)
        h = 1.0L / 3.0L + dR - dB;
    else
        h = 2.0L / 3.0L + dG - dR;
    // Magenta (255, 0, 255) takes the red branch: 1/2 - 2/3 = -1/6, which wraps to 5/6.
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    out[HSL_H] = h;
    return out;
}

TRGBTriple HSLToRGB(const THSLArray& hsl) {
    return HSLToRGB2(hsl[HSL_H], hsl[HSL_S], hsl[HSL_L]);
}

TRGBTriple HSLToRGB2(long double h, long double s, long double l) {
    if (s == 0) {
        uint8_t grey = RoundChannel(l * 255);
        return MakeTriple(grey, grey, grey);
    }
    long double q = l < 0.5L ? l * (1 + s) : (l + s) - s * l;
    long double p = 2 * l - q;
    return MakeTriple(RoundChannel(255 * Hue2RGB(p, q, h + 1.0L / 3.0L)),
                      RoundChannel(255 * Hue2RGB(p, q, h)),
                      RoundChannel(255 * Hue2RGB(p, q, h - 1.0L / 3.0L)));
}

// Halfway between the largest and smallest channel: pure red has L = 0.5, so 127.5 rounds to 128.
uint8_t GetLumonisity(const TRGBTriple& c) {
    return RoundChannel(RGBToHSL(c)[HSL_L] * 255);
}

uint8_t GetLumonisity(const TRGBQuad& c) {
    return GetLumonisity(TRGBTriple{c.rgbBlue, c.rgbGreen, c.rgbRed});
}

} // namespace kelm::content
