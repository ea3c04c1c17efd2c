// The font generator's checks: the pixel size word, and glyphs too large for an atlas page.
#include "tools/fonts/glyph_raster.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace kelm::tools {
namespace {

TEST(FontTools, PixelSizeWordsOutsideTheRangeOrNotNumbersAreRefused) {
    EXPECT_EQ(ParsePixelSize("4"), 4);
    EXPECT_EQ(ParsePixelSize("24"), 24);
    EXPECT_EQ(ParsePixelSize("200"), 200);
    for (const char* bad :
         {"0", "-3", "3", "201", "100000", "99999999999", "abc", "", "12px", " 12"})
        EXPECT_THROW(ParsePixelSize(bad), std::invalid_argument) << bad;
    try {
        ParsePixelSize("abc");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "the pixel size must be a whole number from 4 to 200, not \"abc\"");
    }
}

TEST(FontTools, GlyphsLargerThanAPageAreRefusedNotDividedByZero) {
    TGlyphImage g;
    g.id = 'A';
    g.w = 600;
    g.h = 20;
    g.pixels.assign(size_t(g.w) * g.h, 0);
    EXPECT_THROW(BuildDistanceField({g}, 4), std::invalid_argument);
    g.w = 504;
    g.pixels.assign(size_t(g.w) * g.h, 0);
    EXPECT_NO_THROW(BuildDistanceField({g}, 4)); // 504 + 2 x 4 fills the page exactly
}

} // namespace
} // namespace kelm::tools
