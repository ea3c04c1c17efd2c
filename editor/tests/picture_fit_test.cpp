// Icons fitted into their cell: small ones keep their size, large ones shrink to the cell's
// width or height with their proportions, and the result is centred.
#include "editor/picture_fit.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(PictureFit, SmallPicturesKeepTheirSizeLargeOnesTakeTheCellsWidthOrHeight) {
    const TFitRect cell{10, 20, 40, 30};
    struct Case {
        int32_t w, h;
        TFitRect fitted;
    };
    const Case cases[] = {
        {20, 10, {20, 30, 20, 10}}, // smaller both ways: its own size, centred
        {80, 80, {15, 20, 30, 30}}, // square and larger: the cell's height
        {80, 40, {10, 25, 40, 20}}, // wider than high: the cell's width, 40 / 80 x 40 high
        {30, 60, {22, 20, 15, 30}}, // higher than wide: the cell's height, 30 / 60 x 30 wide
        {40, 10, {10, 30, 40, 10}}, // as wide as the cell: scaled to its width, 10 high
        {100, 3, {10, 34, 40, 1}},  // a thin strip keeps a row (1.2 rounds to 1)
        {0, 10, {10, 20, 0, 0}},    // no picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_picture_rect(c.w, c.h, cell), c.fitted) << c.w << " x " << c.h;
}

} // namespace
} // namespace kelm
