// A picture fitted into a rectangle, as the editor's icon lists draw building icons: a picture
// that is narrower and lower than the rectangle keeps its size, a larger one is scaled to the
// rectangle's width (wider than high) or height, keeping its proportions; the result is centred.
#pragma once

#include <cstdint>

namespace kelm {

struct TFitRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TFitRect&) const = default;
};

TFitRect fit_picture_rect(int32_t picture_width, int32_t picture_height, const TFitRect& into);

} // namespace kelm
