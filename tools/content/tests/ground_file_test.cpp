// The ground sector file made from a picture, read back by the game's ground reader: the sectors
// in order, a repeated sector stored as a copy of the first, the colours as the palette, and the
// pictures the maker refuses.
#include "core/text/errors.h"
#include "pictures/colour_formats.h"
#include "pictures/ground_sectors.h"
#include "tools/content/ground_file.h"

#include <gtest/gtest.h>

namespace kelm::content {
namespace {

// A picture of w x h sectors; sector (sx, sy) is filled with colour `look(sx, sy)`, except one
// pixel of sector (0, 0) that marks its corner.
TPngImage Ground(int32_t w, int32_t h, uint32_t (*look)(int32_t, int32_t)) {
    TPngImage p(56 * w, 48 * h, false);
    for (int32_t y = 0; y < 48 * h; ++y)
        for (int32_t x = 0; x < 56 * w; ++x) {
            const uint32_t c = (x == 0 && y == 0) ? 0x102030 : look(x / 56, y / 48);
            uint8_t* px = p.Pixel(x, y);
            px[0] = uint8_t(c >> 16), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c), px[3] = 255;
        }
    return p;
}

TEST(GroundFile, SectorsCopiesAndPaletteReadBack) {
    const bool old = PixForm565;
    PixForm565 = true;
    // Sectors (1, 0) and (1, 1) look alike: the second is stored as a copy of the first.
    const TPngImage p = Ground(2, 2, [](int32_t sx, int32_t sy) -> uint32_t {
        return sx == 1 ? 0x40A040 : sy == 0 ? 0xC08040 : 0x808080;
    });
    const std::vector<uint8_t> file = BuildGroundFile(p);
    ASSERT_TRUE(grsec_load_image("test.gbi", file.data(), file.size()));
    ASSERT_EQ(grsec_dx, 2);
    ASSERT_EQ(grsec_dy, 2);
    EXPECT_EQ(grsec[0].mode, 1);
    EXPECT_EQ(grsec[1].mode, 1);
    EXPECT_EQ(grsec[2].mode, 1);
    EXPECT_EQ(grsec[3].mode, 4);
    EXPECT_EQ(grsec[3].dupl_s, 1);
    // Colours in the order they first appear: the corner mark, sector (0, 0), (1, 0), (0, 1).
    const uint32_t order[4] = {0x102030, 0xC08040, 0x40A040, 0x808080};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(
            (*grsec_get_pal())[i],
            rgb_to_hicolor_565(uint8_t(order[i] >> 16), uint8_t(order[i] >> 8), uint8_t(order[i])))
            << i;
    ASSERT_EQ(grsec[0].block.size(), 56u * 48u);
    EXPECT_EQ(grsec[0].block[0], 0);
    EXPECT_EQ(grsec[0].block[1], 1);
    EXPECT_EQ(grsec[1].block[56 * 47 + 55], 2);
    EXPECT_EQ(grsec[2].block[0], 3);
    grsec_close();
    PixForm565 = old;
}

TEST(GroundFile, RefusedPictures) {
    struct Case {
        const char* what;
        TPngImage picture;
    };
    TPngImage colourful(56, 48, false);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 56; ++x) {
            uint8_t* px = colourful.Pixel(x, y);
            px[0] = uint8_t(x), px[1] = uint8_t(y), px[2] = 0, px[3] = 255;
        }
    const Case cases[] = {
        {"not whole sectors", TPngImage(57, 48, false)},
        {"empty", TPngImage(56, 47, false)},
        {"more than 256 colours", colourful},
    };
    for (const Case& c : cases)
        EXPECT_THROW(BuildGroundFile(c.picture), EPicException) << c.what;
}

} // namespace
} // namespace kelm::content
