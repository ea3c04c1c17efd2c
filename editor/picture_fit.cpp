// Fitting a picture into a rectangle (see picture_fit.h).
#include "editor/picture_fit.h"

#include <cmath>

namespace kelm {

// Scales a picture that reaches the rectangle's width or height along its longer side and centres
// it; the early return for sizes of zero or less also keeps the divisions below from dividing by
// zero.
TFitRect fit_picture_rect(int32_t picture_width, int32_t picture_height, const TFitRect& into) {
    int32_t w = picture_width, h = picture_height;
    if (w <= 0 || h <= 0 || into.width <= 0 || into.height <= 0) return {into.left, into.top, 0, 0};
    if (w >= into.width || h >= into.height) {
        if (w > h) {
            // A 100 by 50 picture in a 40 by 40 rectangle gets height 0.5 * 40 = 20, then top
            // offset 10.
            h = static_cast<int32_t>(
                std::lround(double(picture_height) / picture_width * into.width));
            w = into.width;
        } else {
            w = static_cast<int32_t>(
                std::lround(double(picture_width) / picture_height * into.height));
            h = into.height;
        }
    }
    return {into.left + (into.width - w) / 2, into.top + (into.height - h) / 2, w, h};
}

} // namespace kelm
