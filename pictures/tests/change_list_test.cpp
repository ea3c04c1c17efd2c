// Dirty rectangles: the rectangle manager's lists, scroll strips and joins, the animation list,
// and the change list's two pages.
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "pictures/anim_list.h"
#include "pictures/change_list.h"
#include "pictures/rect_manager.h"
#include "pictures/view_geometry.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

class ChangeListTest : public ::testing::Test {
protected:
    void SetUp() override {
        mvr_.x = 1000;
        mvr_.y = 2000;
        mvr_.dx = mvr_.idx = 640;
        mvr_.dy = mvr_.idy = 480;
        DrawWorld.mvr = [this] { return &mvr_; };
        rectman_reset();
        chlist_reset();
        animlist_init(0, 0);
    }
    void TearDown() override { DrawWorld = TDrawWorldHooks(); }
    std::vector<TRect> Drain() {
        std::vector<TRect> out;
        TRect r;
        while (chlist_get(r))
            out.push_back(r);
        return out;
    }
    TMvr mvr_;
};

TEST_F(ChangeListTest, RectangleManagerListsAndFullRedraw) {
    rectman_newframe();
    rectman_addground(Rect(0, 0, 10, 10));
    rectman_addground(Rect(20, 0, 30, 10));
    TRect r;
    ASSERT_TRUE(rectman_getground(r));
    EXPECT_EQ(r, Rect(20, 0, 30, 10)); // last in, first out
    rectman_fulldraw(Rect(0, 0, 640, 480));
    EXPECT_TRUE(rectman_getfulldraw());
    rectman_addground(Rect(5, 5, 6, 6)); // ignored after a full redraw
    EXPECT_EQ(U_rectman::gr_count, 2);
    rectman_scroll(5, 0);
    int32_t x, y;
    EXPECT_FALSE(rectman_getscroll(x, y));
    // A wild rectangle is still added, then reported.
    EXPECT_THROW(rectman_addobj(Rect(0, 0, 200000, 1)), EAssertionFailed);
    EXPECT_EQ(U_rectman::or_count, 1);

    rectman_reset();
    for (int32_t i = 0; i < U_rectman::MaxRects; ++i)
        rectman_addobj(Rect(i, 0, i + 1, 1));
    try {
        rectman_addobj(Rect(0, 0, 1, 1));
        FAIL();
    } catch (const ERectException& e) {
        EXPECT_STREQ(e.what(), "out of free or_rect!");
    }
    for (int32_t i = 0; i < U_rectman::MaxRects; ++i)
        rectman_addground(Rect(i, 0, i + 1, 1));
    try {
        rectman_addground(Rect(0, 0, 1, 1));
        FAIL();
    } catch (const ERectException& e) {
        EXPECT_STREQ(e.what(), "out of free gr_rect!");
    }
}

TEST_F(ChangeListTest, ScrollStripsAndJoins) {
    rectman_newframe();
    rectman_scroll(5, 0);
    TRect r;
    ASSERT_TRUE(rectman_getground(r));
    EXPECT_EQ(r, Rect(1000, 2000, 1006, 2480));
    int32_t x, y;
    EXPECT_TRUE(rectman_getscroll(x, y));
    EXPECT_EQ(x, 5);
    rectman_newframe();
    rectman_scroll(0, -3);
    ASSERT_TRUE(rectman_getground(r));
    EXPECT_EQ(r, Rect(1000, 2000 + 476, 1640, 2480));

    // Adjacent 10 x 10 squares join (200 >= 200); with a gap of 2 they do not.
    rectman_addobj(Rect(0, 0, 10, 10));
    rectman_addobj(Rect(500, 500, 510, 510)); // outside the clip: dropped
    rectman_addobj(Rect(10, 0, 20, 10));
    rectman_addobj(Rect(40, 0, 50, 10));
    rectman_addobj(Rect(52, 0, 62, 10));
    rectman_optobj(Rect(0, 0, 100, 100));
    EXPECT_EQ(U_rectman::or_count, 3);
    EXPECT_EQ(U_rectman::or_list[0].r, Rect(0, 0, 20, 10));
    EXPECT_EQ(U_rectman::or_list[1].r, Rect(40, 0, 50, 10));
    // The frame's joins are counted across the lists, a dropped rectangle not among them, and
    // start again with the next frame.
    EXPECT_EQ(U_rectman::opt_steps, 1);
    rectman_addground(Rect(0, 20, 10, 30));
    rectman_addground(Rect(0, 30, 10, 40));
    rectman_addground(Rect(0, 40, 10, 50));
    rectman_optground(Rect(0, 0, 100, 100));
    EXPECT_EQ(U_rectman::opt_steps, 3);
    rectman_newframe();
    EXPECT_EQ(U_rectman::opt_steps, 0);
}

TEST_F(ChangeListTest, PagesHandEachAreaOutTwice) {
    EXPECT_EQ(Drain(), std::vector<TRect>{Rect(0, 0, 0, 0)}); // the first get: the whole view
    chlist_init(640, 480);
    chlist_newpage();
    chlist_add(Rect(0, 0, 10, 10));
    chlist_add(Rect(10, 0, 20, 10)); // 200 >= 190: joined
    chlist_add(Rect(100, 0, 110, 10));
    chlist_add(Rect(112, 0, 122, 10));    // 200 < 209: separate
    chlist_add(Rect(640, 480, 650, 490)); // touches the frame's corner: accepted
    chlist_add(Rect(641, 0, 650, 10));    // outside
    chlist_opt();
    EXPECT_EQ(Drain(), (std::vector<TRect>{Rect(0, 0, 20, 10), Rect(100, 0, 110, 10),
                                           Rect(112, 0, 122, 10), Rect(640, 480, 650, 490)}));
    // Next frame: the same areas again, moved by this frame's scroll.
    chlist_newpage();
    chlist_scroll(4, -2);
    chlist_add(Rect(300, 300, 310, 310));
    chlist_opt();
    int32_t x, y;
    EXPECT_TRUE(chlist_getscroll(x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, -2);
    std::vector<TRect> got = Drain();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], Rect(300, 300, 310, 310));
    EXPECT_EQ(got[1], Rect(4, -2, 24, 8));
    // A third frame no longer has the first frame's areas; the scroll of the previous frame
    // still counts.
    chlist_newpage();
    chlist_opt();
    EXPECT_TRUE(chlist_getscroll(x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(Drain(), (std::vector<TRect>{Rect(300, 300, 310, 310)}));
    chlist_end();
    EXPECT_EQ(U_chlist::addcall, 0);
}

TEST_F(ChangeListTest, TooManyAreasBecomeTheWholeView) {
    chlist_init(5000, 5000);
    Drain();
    chlist_newpage();
    for (int32_t i = 0; i < 2100; ++i)
        chlist_add(Rect((i % 50) * 100, (i / 50) * 100, (i % 50) * 100 + 3, (i / 50) * 100 + 3));
    chlist_opt();
    EXPECT_EQ(Drain(), (std::vector<TRect>{Rect(0, 0, 5000, 5000)}));
    // The next frame must repair every one of those areas, not only those the list held: the
    // whole view again.
    chlist_newpage();
    chlist_add(Rect(10, 10, 20, 20));
    chlist_opt();
    EXPECT_EQ(Drain(), (std::vector<TRect>{Rect(0, 0, 5000, 5000)}));
    // The frame after that is back to its own areas and the previous frame's.
    chlist_newpage();
    chlist_opt();
    EXPECT_EQ(Drain(), (std::vector<TRect>{Rect(10, 10, 20, 20)}));
}

TEST_F(ChangeListTest, AnimationListFeedsTheChangeList) {
    chlist_init(640, 480);
    Drain();
    chlist_newpage();
    animlist_mvr();
    EXPECT_EQ(U_animlist::frect, Rect(0, 0, 640, 480));
    animlist_add_rect(Rect(-10, -10, 20, 20));
    animlist_add_rect(Rect(640, 0, 700, 10)); // only touches: ignored
    for (int32_t i = 0; i < 600; ++i)
        animlist_add_rect(Rect(100, 100, 101, 101));
    EXPECT_EQ(U_animlist::list_count, 500);
    EXPECT_EQ(U_animlist::list[0].r, Rect(0, 0, 20, 20));
    PLayer l = create_layer(15, 15, "anim");
    set_new_cliper_r(l.get(), Rect(1, 2, 3, 4));
    animlist_go(l.get());
    EXPECT_EQ(U_animlist::list_count, 0);
    EXPECT_EQ(l->clip, Rect(1, 2, 3, 4));
    chlist_opt();
    EXPECT_EQ(Drain(), (std::vector<TRect>{Rect(0, 0, 15, 15)}));
}

} // namespace
} // namespace kelm
