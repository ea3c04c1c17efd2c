// The map view's frame preparation: scroll against full redraw at four fifths of the view, a
// changed engine option repainting, the selection marks catching up after a pause, the frame
// rate window, the layers' order, and the colour tables.
#include "drawing/frame_prepare.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/layer.h"
#include "pictures/rect_manager.h"
#include "pictures/tests/pictures_test_util.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

class FramePrepare : public ::testing::Test {
protected:
    void SetUp() override {
        mvr = tmapviewrect{};
        mvr.dx = 500;
        mvr.dy = 400;
        mvr.zoom = 1;
        draw_init();
        FrameHooks.selanim_tick = [this] { ++selection_ticks_; };
        FrameHooks.time_tick = [this] { return time_; };
        draw_prepare(); // the first frame: a resize
        Drain();
    }
    // Takes the ground rectangles out as the ground layer does; whether there were any.
    static bool Drain() {
        TRect r;
        bool any = false;
        while (rectman_getground(r))
            any = true;
        return any;
    }
    void TearDown() override {
        FrameHooks = {};
        EngineOptions = TEngineOptions{};
    }
    // One frame after moving the view by (dx, dy); whether it scrolled and whether it redrew all.
    std::pair<bool, bool> Move(int32_t dx, int32_t dy) {
        mvr.x += dx;
        mvr.y += dy;
        draw_prepare();
        return {draw_scroll, rectman_getfulldraw()};
    }
    int32_t selection_ticks_ = 0;
    uint32_t time_ = 0;
};

TEST_F(FramePrepare, FourFifthsOfTheViewRedrawsEverythingLessScrolls) {
    EXPECT_EQ(Move(399, 0), std::make_pair(true, false));
    EXPECT_EQ(draw_scroll_x, -399);
    EXPECT_EQ(Move(400, 0), std::make_pair(false, true));
    EXPECT_EQ(Move(0, -319), std::make_pair(true, false));
    EXPECT_EQ(Move(0, -320), std::make_pair(false, true));
    EXPECT_EQ(Move(0, 0), std::make_pair(false, false));
    mvr.dx = 600; // a resize redraws everything
    draw_prepare();
    EXPECT_TRUE(rectman_getfulldraw());
}

TEST_F(FramePrepare, AChangedEngineOptionRepaintsTheNextFrame) {
    draw_prepare();
    EXPECT_FALSE(Drain());
    EngineOptions.Birds = !EngineOptions.Birds;
    draw_prepare();
    EXPECT_TRUE(Drain());
    draw_prepare();
    EXPECT_FALSE(Drain());
}

TEST_F(FramePrepare, SelectionMarksCatchUpAtMost100TicksAndNotAfterANewMap) {
    time_ = 250;
    draw_prepare();
    EXPECT_EQ(selection_ticks_, 100);
    time_ = 253;
    draw_prepare();
    EXPECT_EQ(selection_ticks_, 103);
    draw_initmap();
    time_ = 300;
    draw_prepare();
    EXPECT_EQ(selection_ticks_, 103);
    EXPECT_TRUE(Drain()) << "a new map repaints";
}

TEST_F(FramePrepare, LayersPrepareInOrderAndPausedFramesDoNotCount) {
    std::vector<std::string> calls;
    FrameHooks.anim_undo = [&] { calls.push_back("undo"); };
    FrameHooks.ground_prepare = [&] { calls.push_back("ground"); };
    FrameHooks.obj_prepare = [&] { calls.push_back("objects"); };
    FrameHooks.anim_prepare = [&] { calls.push_back("animations"); };
    FrameHooks.draw_minimap32 = [&](bool force) { calls.push_back(force ? "map!" : "map"); };
    const int32_t before = DrawTick;
    draw_prepare();
    EXPECT_EQ(calls, (std::vector<std::string>{"undo", "ground", "objects", "animations", "map"}));
    EXPECT_EQ(DrawTick, before + 1);
    FrameHooks.game_paused = [] { return true; };
    draw_prepare();
    EXPECT_EQ(DrawTick, before + 1);
    pic_counter = 17;
    draw_prepare();
    EXPECT_EQ(pps, 17);
    EXPECT_EQ(pic_counter, 0);
}

TEST_F(FramePrepare, AWrappedMillisecondCounterStartsANewRateWindow) {
    lasttickcount = 0xFFFFFFF0u;
    framescount = 4;
    draw_prepare();
    EXPECT_EQ(fps, 5);
    EXPECT_EQ(framescount, 0);
}

TEST_F(FramePrepare, ColourTables) {
    test::ScopedFormat f(true);
    table_gen();
    fog_trans_table_gen();
    color2gray_table_gen();
    struct Case {
        uint16_t depth;
        uint8_t r, g, b;
    };
    for (Case c : {Case{0x0000 | 111, 248, 248, 124}, Case{0x4000 | 200, 248, 248, 124},
                   Case{40, 0, 0, 128}, Case{32 + 20, 0, 32, 216}, Case{32 + 50, 16, 248, 8}})
        EXPECT_EQ(zbuffertable[c.depth], rgb_to_hicolor(c.r, c.g, c.b)) << c.depth;
    // White: L = 248 (components of 0xFFFF are 248, 252, 248), fog m = 82.
    uint8_t r, g, b;
    hicolor_to_rgb(0xFFFF, r, g, b);
    const int32_t l = (4 * r + 5 * g + b) / 10;
    EXPECT_EQ(
        fog_trans_table[0xFFFF],
        rgb_to_hicolor(uint8_t(l / 3 + r / 4), uint8_t(l / 3 + g / 4), uint8_t(l / 3 + b / 4)));
    EXPECT_EQ(color2gray_table[0xFFFF],
              rgb_to_hicolor(uint8_t(l / 2), uint8_t(l / 2), uint8_t(l / 2)));
}

TEST_F(FramePrepare, TheExploredGroundTakesTheFogTablesColoursInEitherPixelFormat) {
    // Every 16-bit colour once, in rows of 256 (the grey copy computes 5-6-5 colours sixteen or
    // eight at a time, the rest from the table), copied grey and through a mask of all three
    // classes, with the wide vectors and without; then grey again in rows of a width and start
    // that leave every kind of remainder.
    PLayer src = create_layer(256, 256, "all colours"), dst = create_layer(256, 256, "grey");
    for (int32_t i = 0; i < 65536; ++i)
        src->row(i / 256)[i % 256] = uint16_t(i);
    std::vector<uint8_t> mask(65536);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = uint8_t(i % 23 < 2 ? 0 : i % 23 < 20 ? 1 : 2);
    const TRect all = Rect(0, 0, 256, 256), odd = Rect(3, 0, 256 - 2, 256);
    struct TScopedWide {
        bool before = wide_fog_runs();
        ~TScopedWide() { set_wide_fog_runs(before); }
    } scoped_wide;
    for (bool f565 : {true, false})
        for (bool wide : {true, false}) {
            test::ScopedFormat f(f565);
            fog_trans_table_gen();
            set_wide_fog_runs(wide);
            EXPECT_EQ(fog_trans_table_565, f565);
            paste_layer2layer_rect2(all, src.get(), all, nullptr, 0, PASTE_GREY, dst.get());
            for (int32_t i = 0; i < 65536; ++i)
                ASSERT_EQ(dst->row(i / 256)[i % 256], fog_trans_table[i])
                    << f565 << wide << " " << i;
            paste_layer2layer_rect2(all, src.get(), all, mask.data(), 0x1234, PASTE_MASK,
                                    dst.get());
            for (int32_t i = 0; i < 65536; ++i) {
                const uint16_t want = mask[size_t(i)] == 0   ? uint16_t(i)
                                      : mask[size_t(i)] == 1 ? fog_trans_table[i]
                                                             : uint16_t(0x1234);
                ASSERT_EQ(dst->row(i / 256)[i % 256], want) << f565 << wide << " " << i;
            }
            clear_layer(dst.get(), 0x5555);
            paste_layer2layer_rect2(odd, src.get(), odd, nullptr, 0, PASTE_GREY, dst.get());
            for (int32_t i = 0; i < 65536; ++i) {
                const int32_t x = i % 256;
                const bool inside = x >= odd.Left && x < odd.Right;
                ASSERT_EQ(dst->row(i / 256)[x], inside ? fog_trans_table[i] : 0x5555)
                    << f565 << wide << " " << i;
            }
            // Through a mask of explored runs of every length around the steps, onto the layer
            // itself: each pixel from its colour as it was.
            std::vector<uint8_t> runs;
            for (int32_t k = 0; runs.size() < 65536; ++k) {
                const int32_t lengths[] = {1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 47};
                runs.insert(runs.end(), size_t(lengths[k % 12]), uint8_t(k % 2));
            }
            for (int32_t i = 0; i < 65536; ++i)
                dst->row(i / 256)[i % 256] = uint16_t(i);
            paste_layer2layer_rect2(all, dst.get(), all, runs.data(), 0, PASTE_MASK, dst.get());
            for (int32_t i = 0; i < 65536; ++i)
                ASSERT_EQ(dst->row(i / 256)[i % 256],
                          runs[size_t(i)] == 1 ? fog_trans_table[i] : uint16_t(i))
                    << f565 << wide << " in place " << i;
        }
    // A table changed after it was made is read as it stands once it is checked again.
    test::ScopedFormat f(true);
    fog_trans_table_gen();
    fog_trans_table[0x0841] = 0xBEEF;
    fog_trans_table_check();
    EXPECT_FALSE(fog_trans_table_565);
    paste_layer2layer_rect2(all, src.get(), all, nullptr, 0, PASTE_GREY, dst.get());
    EXPECT_EQ(dst->row(0x08)[0x41], 0xBEEF);
    fog_trans_table_gen();
    EXPECT_TRUE(fog_trans_table_565);
}

} // namespace
} // namespace kelm
