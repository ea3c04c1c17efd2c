// Hue, saturation and luminosity of colours (each 0..1), and a colour's luminosity as a byte:
// the sprite editor's colour pickers and the export's closest-colour matching use them.
#pragma once

#include "tools/content/colour_types.h"

#include <array>

namespace kelm::content {

constexpr int HSL_H = 0;
constexpr int HSL_S = 1;
constexpr int HSL_L = 2;
using THSLArray = std::array<long double, 3>;

THSLArray RGBToHSL(const TRGBTriple& c);
// Channels rounded to nearest, halves to even.
TRGBTriple HSLToRGB(const THSLArray& hsl);
TRGBTriple HSLToRGB2(long double h, long double s, long double l);
// round(L x 255) with L from RGBToHSL.
uint8_t GetLumonisity(const TRGBTriple& c);
uint8_t GetLumonisity(const TRGBQuad& c);

} // namespace kelm::content
