// The blur of the editor's height maps: the tiles it cuts a picture into, one pixel's weighted
// neighbours, a uniform picture that stays uniform on 64 workers and on one, and each tile of a
// pass counted once with the grey written back. Built alone too, for ThreadSanitizer.
#include "editor/blur.h"

#include <array>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace kelm {
namespace {

TEST(Blur, TheTilesCoverThePictureRowByRow) {
    const auto tiles = blur_tiles(250, 120);
    ASSERT_EQ(tiles.size(), 6u); // 3 x 2
    const int32_t widths[] = {100, 100, 50, 100, 100, 50};
    const int32_t heights[] = {100, 100, 100, 20, 20, 20};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(tiles[i].x0, int32_t(i % 3) * 100);
        EXPECT_EQ(tiles[i].y0, int32_t(i / 3) * 100);
        EXPECT_EQ(tiles[i].width, widths[i]);
        EXPECT_EQ(tiles[i].height, heights[i]);
    }
}

TEST(Blur, ACornerUsesItsNineNeighboursAndAUniformPictureStaysUniform) {
    std::vector<float> source(9 * 7, 0.0F);
    source[0] = 132;
    EXPECT_NEAR(blur_pixel(source.data(), 9, 7, 0, 0), 132 * 4.1 / 13.2, 1e-4);
    for (int32_t workers : {64, 1}) {
        std::vector<uint8_t> bgr(size_t(250) * 120 * 3, uint8_t(77));
        blur_grey(bgr, 250, 120, 3, {}, workers);
        EXPECT_EQ(std::set<uint8_t>(bgr.begin(), bgr.end()), std::set<uint8_t>{77}) << workers;
    }
}

TEST(Blur, OneTileIsCountedOnceAPassAndTheGreyIsWrittenBack) {
    std::vector<uint8_t> bgr(size_t(20) * 10 * 3);
    for (size_t p = 0; p < bgr.size(); p += 3) {
        bgr[p] = 30; // grey (30 + 60 + 90) / 3 = 60
        bgr[p + 1] = 60;
        bgr[p + 2] = 90;
    }
    std::vector<std::array<int32_t, 4>> calls;
    blur_grey(
        bgr, 20, 10, 20,
        [&](int32_t f, int32_t t, int32_t p, int32_t n) {
            calls.push_back({f, t, p, n});
        },
        64);
    ASSERT_FALSE(calls.empty());
    int32_t last_pass = 0;
    for (const auto& c : calls) {
        EXPECT_EQ(c[1], 1);
        EXPECT_EQ(c[3], 20);
        EXPECT_TRUE(c[0] == 0 || c[0] == 1);
        EXPECT_GE(c[2], last_pass);
        // A pass ends with its tile counted, once.
        if (c[2] != last_pass && last_pass > 0) {
            EXPECT_EQ(calls[size_t(&c - calls.data()) - 1][0], 1);
        }
        last_pass = c[2];
    }
    EXPECT_EQ(calls.back(), (std::array<int32_t, 4>{1, 1, 20, 20}));
    EXPECT_EQ(std::set<uint8_t>(bgr.begin(), bgr.end()), std::set<uint8_t>{60});
}

} // namespace
} // namespace kelm
