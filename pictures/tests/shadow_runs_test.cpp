// Shadows drawn from their runs made ready against the blitter decoding the 'S' stream: the same
// colours and depths in every element of the layer, for runs crossing row ends (one or many),
// runs of every length around the eight and sixteen pixels the blitters take at once, and clips
// cutting runs at every edge; with sixteen pixels a step and with eight.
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
    {"runs around sixteen",
     46,
     6,
     {15, 16, 17, 31, 32, 33, 1},
     {1, 2},
     4,
     6,
     Rect(0, 0, kShadowLw, kShadowLh)},
    {"rows of several runs above the point",
     44,
     12,
     {3, 19, 9},
     {5, 1},
     6,
     14,
     Rect(0, 0, kShadowLw, kShadowLh)},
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

// The widths a shadow's runs are drawn with: sixteen pixels a step where the processor has
// 32-byte vectors, and eight; the choice is put back as it was.
class ShadowRunsWidths : public ::testing::Test {
protected:
    void TearDown() override { set_wide_shadow_runs(was_); }
    static std::vector<bool> Widths() {
        set_wide_shadow_runs(true);
        return wide_shadow_runs() ? std::vector<bool>{true, false} : std::vector<bool>{false};
    }

private:
    bool was_ = wide_shadow_runs();
};

// The picture of image drawn at (x, y) with offsets (-2, -4) inside clip, from its runs and by the
// stream decoder: every colour and depth of the layer alike.
void ExpectAsTheStream(const std::vector<uint8_t>& image, int32_t dx, int32_t dy, int32_t x,
                       int32_t y, const TRect& clip, bool form565, uint16_t zoff) {
    TShadowRuns runs;
    ASSERT_TRUE(make_shadow_runs(image.data(), uint16_t(dx), uint16_t(dy), image.size(), runs));
    const auto wx1 = uint16_t(clip.Left), wy1 = uint16_t(clip.Top);
    const auto wdx = uint16_t(clip.Right - clip.Left), wdy = uint16_t(clip.Bottom - clip.Top);
    PLayer made = ShadowLayer(), stream = ShadowLayer();
    draw_zs_runs(runs, made->surface, made->pitch, made->zpitch, x, y, uint16_t(dx), uint16_t(dy),
                 -2, -4, wx1, wy1, wdx, wdy, zoff, form565);
    (form565 ? draw_zs_565 : draw_zs_555)(image.data(), stream->surface, stream->pitch,
                                          stream->zpitch, x, y, uint16_t(dx), uint16_t(dy), -2, -4,
                                          wx1, wy1, wdx, wdy, zoff);
    const std::string what =
        std::string(form565 ? "565" : "555") + ", offset " + std::to_string(zoff);
    for (int32_t yy = 0; yy < kShadowLh; ++yy)
        for (int32_t xx = 0; xx < kShadowLw; ++xx) {
            ASSERT_EQ(made->row(yy)[xx], stream->row(yy)[xx])
                << what << ", colour at " << xx << "," << yy;
            ASSERT_EQ(made->zrow(yy)[xx], stream->zrow(yy)[xx])
                << what << ", depth at " << xx << "," << yy;
        }
}

TEST_F(ShadowRunsWidths, DrawAsTheStreamDecoderInEveryCase) {
    for (const bool wide : Widths()) {
        set_wide_shadow_runs(wide);
        for (const TShadowCase& c : kShadowCases) {
            SCOPED_TRACE(std::string(c.name) + (wide ? ", sixteen a step" : ", eight a step"));
            const std::vector<uint8_t> image = ShadowStream(c.dx, c.dy, c.runs, c.gaps);
            for (const bool form565 : {true, false})
                for (const uint16_t zoff : {uint16_t(110), uint16_t(0x2F0)})
                    ExpectAsTheStream(image, c.dx, c.dy, c.x, c.y, c.clip, form565, zoff);
        }
    }
}

// A run of every length up to forty, with the window's right edge at every column from its start
// to past its end: the pixels a step may read and write back beyond the run end at the window.
TEST_F(ShadowRunsWidths, RunsEndingAtEveryRoomToTheWindowsEdge) {
    constexpr int32_t kDx = 44, kDy = 3, kLeft = 3;
    for (const bool wide : Widths()) {
        set_wide_shadow_runs(wide);
        for (int32_t len = 1; len <= 40; ++len) {
            // Each row: a transparent run to column kLeft, the run, transparent to the row's end.
            std::vector<uint8_t> image;
            for (int32_t row = 0; row < kDy; ++row)
                image.insert(image.end(),
                             {uint8_t(kLeft), uint8_t(0x80 | len), uint8_t(kDx - kLeft - len)});
            for (int32_t right = kLeft + 1; right <= kLeft + len + 2; ++right) {
                SCOPED_TRACE("run of " + std::to_string(len) + ", window right " +
                             std::to_string(right) + (wide ? ", sixteen a step" : ", eight"));
                // Drawn at (2, 5): picture column c is layer column c.
                ExpectAsTheStream(image, kDx, kDy, 2, 5, Rect(0, 0, right, kShadowLh), true, 120);
                if (HasFatalFailure()) return;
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
    struct TWant {
        int32_t col, len, row;
    };
    const TWant want[] = {{1, 3, 0}, {0, 3, 1}, {0, 2, 2}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runs.runs[i].col, want[i].col) << i;
        EXPECT_EQ(runs.runs[i].len, want[i].len) << i;
        EXPECT_EQ(runs.runs[i].row, want[i].row) << i;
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
