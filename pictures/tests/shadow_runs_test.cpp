// Shadows drawn from their runs made ready against the blitter decoding the 'S' stream: the same
// colours and depths in every element of the layer, for runs crossing row ends (one or many),
// runs of every length around the eight the blitter takes at once, and clips cutting runs at
// every edge.
#include "pictures/blitters.h"
#include "pictures/layer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

constexpr int32_t kShadowLw = 48, kShadowLh = 24;

// Colours that vary by element; depths around the shadows' row depths, some with a high byte.
PLayer ShadowLayer() {
    PLayer l = create_zlayer(kShadowLw, kShadowLh, "shadows");
    for (int32_t y = 0; y < kShadowLh; ++y)
        for (int32_t x = 0; x < kShadowLw; ++x) {
            l->row(y)[x] = uint16_t(x * 977 + y * 131);
            l->zrow(y)[x] =
                uint16_t(((x * 37 + y * 59) % 40 + 100) | ((x + y) % 5 == 0 ? 0x300 : 0));
        }
    return l;
}

// A stream of codes over dx x dy pixels: shadow runs of the lengths given in turn with
// transparent runs of the gaps given in turn between them, until the pixels are covered.
std::vector<uint8_t> ShadowStream(int32_t dx, int32_t dy, const std::vector<int32_t>& runs,
                                  const std::vector<int32_t>& gaps) {
    std::vector<uint8_t> out;
    const int32_t total = dx * dy;
    size_t k = 0;
    for (int32_t at = 0; at < total; ++k) {
        const int32_t run = runs[k % runs.size()], gap = gaps[k % gaps.size()];
        out.push_back(uint8_t(0x80 | run));
        out.push_back(uint8_t(gap));
        at += run + gap;
    }
    return out;
}

struct TShadowCase {
    const char* name;
    int32_t dx, dy;
    std::vector<int32_t> runs, gaps;
    int32_t x, y; // the drawing point (offsets -2, -4)
    TRect clip;
};

const TShadowCase kShadowCases[] = {
    {"short runs inside", 13, 7, {1, 2, 3, 5}, {1, 0, 2}, 10, 8, Rect(0, 0, kShadowLw, kShadowLh)},
    {"runs around eight",
     40,
     6,
     {7, 8, 9, 15, 16, 17},
     {1, 3},
     4,
     6,
     Rect(0, 0, kShadowLw, kShadowLh)},
    {"runs across many rows", 3, 20, {127, 10}, {0, 4}, 20, 5, Rect(0, 0, kShadowLw, kShadowLh)},
    {"empty codes between", 11, 5, {0, 6, 0, 12}, {0, 2}, 8, 6, Rect(0, 0, kShadowLw, kShadowLh)},
    {"cut left inside runs", 30, 6, {9, 20}, {3}, 5, 6, Rect(7, 0, kShadowLw, kShadowLh)},
    {"cut right inside runs", 30, 6, {9, 20}, {3}, 5, 6, Rect(0, 0, 21, kShadowLh)},
    {"cut top and bottom", 30, 9, {9, 20}, {3}, 5, 8, Rect(0, 6, kShadowLw, 9)},
    {"window one column wide", 30, 6, {25}, {2}, 5, 6, Rect(12, 0, 13, kShadowLh)},
    {"past the layer's corner", 20, 10, {17}, {4}, 40, 20, Rect(0, 0, kShadowLw, kShadowLh)},
    {"outside", 10, 5, {8}, {2}, 70, 8, Rect(0, 0, kShadowLw, kShadowLh)},
};

TEST(ShadowRuns, DrawAsTheStreamDecoderInEveryCase) {
    for (const TShadowCase& c : kShadowCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> image = ShadowStream(c.dx, c.dy, c.runs, c.gaps);
        TShadowRuns runs;
        ASSERT_TRUE(
            make_shadow_runs(image.data(), uint16_t(c.dx), uint16_t(c.dy), image.size(), runs));
        const auto wx1 = uint16_t(c.clip.Left), wy1 = uint16_t(c.clip.Top);
        const auto wdx = uint16_t(c.clip.Right - c.clip.Left);
        const auto wdy = uint16_t(c.clip.Bottom - c.clip.Top);
        for (const bool form565 : {true, false})
            for (const uint16_t zoff : {uint16_t(110), uint16_t(0x2F0)}) {
                PLayer made = ShadowLayer(), stream = ShadowLayer();
                draw_zs_runs(runs, made->surface, made->pitch, made->zpitch, c.x, c.y,
                             uint16_t(c.dx), uint16_t(c.dy), -2, -4, wx1, wy1, wdx, wdy, zoff,
                             form565);
                (form565 ? draw_zs_565 : draw_zs_555)(
                    image.data(), stream->surface, stream->pitch, stream->zpitch, c.x, c.y,
                    uint16_t(c.dx), uint16_t(c.dy), -2, -4, wx1, wy1, wdx, wdy, zoff);
                const std::string what =
                    std::string(form565 ? "565" : "555") + ", offset " + std::to_string(zoff);
                for (int32_t y = 0; y < kShadowLh; ++y)
                    for (int32_t x = 0; x < kShadowLw; ++x) {
                        ASSERT_EQ(made->row(y)[x], stream->row(y)[x])
                            << what << ", colour at " << x << "," << y;
                        ASSERT_EQ(made->zrow(y)[x], stream->zrow(y)[x])
                            << what << ", depth at " << x << "," << y;
                    }
            }
    }
}

TEST(ShadowRuns, RowsHoldTheRunsCutAtRowEnds) {
    // 4 x 3: a shadow run of 6 from column 1 of row 0 (three in row 0, three in row 1), a
    // transparent pixel, a run of 2 and a transparent run to the end.
    const std::vector<uint8_t> image = {0x01, 0x86, 0x01, 0x82, 0x02};
    TShadowRuns runs;
    ASSERT_TRUE(make_shadow_runs(image.data(), 4, 3, image.size(), runs));
    EXPECT_EQ(runs.rows, (std::vector<uint32_t>{0, 1, 2, 3}));
    ASSERT_EQ(runs.runs.size(), 3u);
    const std::pair<int32_t, int32_t> want[] = {{1, 3}, {0, 3}, {0, 2}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runs.runs[i].col, want[i].first) << i;
        EXPECT_EQ(runs.runs[i].len, want[i].second) << i;
    }
}

TEST(ShadowRuns, CodesEndingBeforeThePixelsAreRefused) {
    // Eleven of the twelve pixels covered; and no codes at all.
    const std::vector<uint8_t> image = {0x85, 0x06};
    TShadowRuns runs;
    EXPECT_FALSE(make_shadow_runs(image.data(), 4, 3, image.size(), runs));
    EXPECT_TRUE(runs.rows.empty() && runs.runs.empty());
    EXPECT_FALSE(make_shadow_runs(image.data(), 4, 3, 0, runs));
    // Runs past the last pixel are cut there.
    const std::vector<uint8_t> over = {0x85, 0x7F};
    ASSERT_TRUE(make_shadow_runs(over.data(), 4, 3, over.size(), runs));
    EXPECT_EQ(runs.rows, (std::vector<uint32_t>{0, 1, 2, 2}));
}

} // namespace
} // namespace kelm
