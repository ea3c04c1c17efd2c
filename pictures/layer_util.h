// Small helpers of the layer code: a modulo that is never negative and the cut of a rectangle to
// a layer's area.
#pragma once

#include "pictures/rect.h"

#include <algorithm>
#include <cstdint>

namespace kelm {

inline int32_t PosMod(int64_t v, int32_t m) {
    int64_t r = v % m;
    return int32_t(r < 0 ? r + m : r);
}

inline void CropToLayer(TRect& r, int32_t dx, int32_t dy) {
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, dx);
    r.Bottom = std::min(r.Bottom, dy);
}

} // namespace kelm
