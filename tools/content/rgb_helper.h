// Packing channels into triples and quads (the sprite editor's colour plumbing).
#pragma once

#include "tools/content/colour_types.h"

namespace kelm::content {

// A TColor keeps red in its lowest byte and blue in bits 16-23, while the quad's fields run blue,
// green, red: 0x00FF8040 becomes blue 0xFF, green 0x80, red 0x40. Bits 24-31 are dropped.
inline TRGBQuad SetRGBAQuad(TColor c, uint8_t alpha) {
    return TRGBQuad{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), alpha};
}
// The arguments come red first but the braces fill blue first, so the order turns round here.
inline TRGBQuad SetRGBAQuad(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return TRGBQuad{blue, green, red, alpha};
}
inline TRGBQuad SetRGBAQuad(const TRGBTriple& t, uint8_t alpha) {
    return TRGBQuad{t.rgbtBlue, t.rgbtGreen, t.rgbtRed, alpha};
}
inline TRGBQuad SetRGBAQuad(const TRGBTriple& t) {
    return SetRGBAQuad(t, 0);
}

inline TRGBTriple SetRGBTriple(TColor c) {
    return TRGBTriple{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
}
inline TRGBTriple SetRGBTriple(uint8_t red, uint8_t green, uint8_t blue) {
    return TRGBTriple{blue, green, red};
}
inline TRGBTriple SetRGBTriple(const TRGBQuad& q) {
    return TRGBTriple{q.rgbBlue, q.rgbGreen, q.rgbRed};
}

} // namespace kelm::content
