// The colour mask: a picture of the whole map in which every hex is a small hexagon in a colour
// that encodes its terrain kind (the hue kind / 12) and, optionally, its slope level (the
// saturation 0.25 + level / 12), neighbouring hexes of equal colour joined by cutting the
// corners that jut into a region of another colour.
#pragma once

#include "editor/bmp_file.h"

#include <cstdint>

namespace kelm {

// The standard HSL to RGB conversion with truncation (H, S, L in 0..1).
void hsl_to_rgb(long double h, long double s, long double l, uint8_t& r, uint8_t& g, uint8_t& b);
// The colour of a terrain kind at a slope level (6 when the slope is ignored); kinds outside
// 1..20 take hue 0.
void colour_mask_colour(int32_t kind, int32_t level, uint8_t& r, uint8_t& g, uint8_t& b);
// The mask of the current map, the size of its pixel rectangle, on black.
TBmp24 generate_colour_mask(bool ignore_slope, bool fill);

} // namespace kelm
