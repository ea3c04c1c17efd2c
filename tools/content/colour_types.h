// The colour forms the sprite tools pass around. In memory a triple is blue, green, red and a
// quad blue, green, red, alpha (the order of 24- and 32-bit bitmap rows); a colour value
// (`TColor`) keeps red in its low byte; a 16-bit colour is 5-6-5 (red in the top five bits).
#pragma once

#include <array>
#include <cstdint>

namespace kelm::content {

struct TRGBTriple {
    uint8_t rgbtBlue = 0;
    uint8_t rgbtGreen = 0;
    uint8_t rgbtRed = 0;
    bool operator==(const TRGBTriple&) const = default;
};

struct TRGBQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
    bool operator==(const TRGBQuad&) const = default;
};

// Red in bits 0-7, green 8-15, blue 16-23.
using TColor = int32_t;

// 256 triples as the sprite tools hold an 8-bit palette (768 bytes).
using TGM_Palette = std::array<TRGBTriple, 256>;
// 256 colours in 5-6-5 form, the content of a ".p16" file.
using TGM16_Palette = std::array<uint16_t, 256>;

inline TRGBTriple MakeTriple(uint8_t red, uint8_t green, uint8_t blue) {
    return TRGBTriple{blue, green, red};
}

// A triple as an integer: red in bits 16-23, green 8-15, blue 0-7.
inline int32_t TripleToInt(const TRGBTriple& t) {
    return (int32_t(t.rgbtRed) << 16) | (int32_t(t.rgbtGreen) << 8) | t.rgbtBlue;
}
// A quad as an integer: alpha in bits 24-31, then red, green, blue.
inline uint32_t QuadToInt(const TRGBQuad& q) {
    return (uint32_t(q.rgbReserved) << 24) | (uint32_t(q.rgbRed) << 16) |
           (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

} // namespace kelm::content
