// The per-object picture registrations: what add_ accepts, how two frames compare, the
// rectangles reported, and which palette each fog value draws with.
#include "core/diag/assertion.h"
#include "core/startup/settings_files.h"
#include "pictures/layer.h"
#include "pictures/pic_registration.h"
#include "pictures/picset.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

using test::Pixels;

// A one-picture set of the given coding: 2 x 2 pixels of palette index 1, drawn from (x, y).
std::unique_ptr<TPicSet> SetOf(uint8_t typ) {
    // One value serves every coding except 'A', whose pixels carry a level and a colour of their
    // own. For 'X' the 1 is a palette index; for 'S' anything from 0 up is shadow.
    Pixels px(4, typ == 'A' ? test::APix(8, 0x1234) : 1);
    auto file = WriteSpriteFile(typ, false, {test::Picture(typ, px, 2, 2)});
    // The 1 keeps the constructor from loading a file by that name, so the image can come from
    // memory.
    auto set = std::make_unique<TPicSet>("test", 1);
    set->load_picfile_image("test", file.data(), file.size());
    return set;
}

class RegPic : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook hands out the address of mvr_, so a test can move the view after SetUp and
        // drawing sees the new position.
        DrawWorld.mvr = [this] { return &mvr_; };
        pal_.fill(0);
        // Entries 1 and 257 are index 1 in the two halves of 256, so the colour drawn tells which
        // half was used.
        pal_[1] = 0x00F0;
        pal_[257] = 0x000F;
    }
    void TearDown() override {
        // The hook captured this fixture and must not outlive it. The shadow switch is global too,
        // and one test turns it off.
        DrawWorld.mvr = nullptr;
        EngineOptions.Shadows = true;
    }
    TMvr mvr_;
    tpal pal_;
    std::unique_ptr<TPicSet> x_ = SetOf('X'), s_ = SetOf('S'), a_ = SetOf('A');
};

TEST_F(RegPic, AddSkipsMissingUnreadyAndSwitchedOffShadowSets) {
    TRegPic rp("test");
    TPicSet unready("unready", 1);
    rp.add_(0, 0, pal_.data(), 1, nullptr, 32);
    rp.add_(0, 0, pal_.data(), 1, &unready, 32);
    EXPECT_EQ(rp.pic_count(), 0);
    EngineOptions.Shadows = false;
    // The same call is accepted three lines further down, so the switch alone decides here, not
    // the null palette.
    rp.add_(0, 0, nullptr, 1, s_.get(), 82);
    EXPECT_EQ(rp.pic_count(), 0);
    EngineOptions.Shadows = true;
    rp.add_(0, 0, nullptr, 1, s_.get(), 82);
    rp.add_(0, 0, pal_.data(), 1, x_.get(), 32);
    EXPECT_EQ(rp.pic_count(), 2);
}

TEST_F(RegPic, CompareLooksAtItemsInOrderAndAtTheSwitches) {
    auto fill = [&](TRegPic& rp, bool swap) {
        rp.clear_list();
        const TPicSet* first = swap ? s_.get() : x_.get();
        const TPicSet* second = swap ? x_.get() : s_.get();
        rp.add_(10, 20, nullptr, 1, first, 32);
        rp.add_(10, 20, nullptr, 1, second, 32);
    };
    TRegPic a("a"), b("b");
    fill(a, false);
    fill(b, false);
    EXPECT_TRUE(a.compare(&b));
    // The items are still equal, so only the fog value can make the frames differ. It goes back to
    // 0 before the order is tested.
    b.fog = 1;
    EXPECT_FALSE(a.compare(&b));
    b.fog = 0;
    // Both items share position, palette and z, so swapping their sets leaves order as the only
    // difference.
    fill(b, true);
    EXPECT_FALSE(a.compare(&b));
    fill(b, false);
    b.add_(11, 20, nullptr, 1, x_.get(), 32);
    EXPECT_FALSE(a.compare(&b));
    EXPECT_THROW(a.compare(nullptr), EAssertionFailed);
}

TEST_F(RegPic, IgnoredAlphaItemsNeitherCompareNorCountInTheRectangle) {
    TRegPic a("a"), b("b");
    a.add_(0, 0, pal_.data(), 1, x_.get(), 32);
    a.add_(100, 100, nullptr, 1, a_.get(), 32);
    b.add_(0, 0, pal_.data(), 1, x_.get(), 32);
    b.add_(300, 300, nullptr, 1, a_.get(), 32);
    // Only the frame doing the comparing has the switch set; the 'A' items at (100, 100) and (300,
    // 300) are then passed over on both sides.
    a.ignore_alpha = true;
    EXPECT_TRUE(a.compare(&b));
    TRect r;
    a.get_rect(r);
    EXPECT_EQ(r, Rect(0, 0, 2, 2));
    a.ignore_alpha = false;
    EXPECT_FALSE(a.compare(&b));
}

TEST_F(RegPic, RectangleJoinsThePreviousFrameAndStaysBlankWhenEmpty) {
    TRegPic now("now"), before("before");
    TRect r;
    now.get_rect(r);
    EXPECT_TRUE(is_blankrect(r));
    before.add_(50, 60, pal_.data(), 1, x_.get(), 32);
    before.get_rect(r);
    EXPECT_EQ(r, Rect(50, 60, 52, 62));
    now.add_(0, 0, pal_.data(), 1, x_.get(), 32);
    // Joining (0, 0, 2, 2) with the earlier (50, 60, 52, 62) gives (0, 0, 52, 62).
    now.expand_by_old(before);
    now.get_rect(r);
    EXPECT_EQ(r, Rect(0, 0, 52, 62));
    // Clearing drops the items but keeps the joined old rectangle, so the area of the previous
    // frame is still reported.
    now.clear_list();
    now.get_rect(r);
    EXPECT_EQ(r, Rect(50, 60, 52, 62));
    EXPECT_TRUE(now.flag);
}

TEST_F(RegPic, FogChoosesThePaletteHalfOrBlackAndSkipsPicturesWithoutOne) {
    struct Case {
        uint8_t fog;
        bool with_palette;
        uint16_t expected; // colour at the picture's first pixel; 0xAAAA = untouched
    };
    const Case cases[] = {
        {0, true, 0x00F0},
        {1, true, 0x000F},
        {2, true, 0x0000},
        {2, false, 0xAAAA},
    };
    for (const Case& c : cases) {
        PLayer layer = create_layer(16, 16, "test");
        // The fill differs from every colour drawn, so black at fog 2 can be told from nothing
        // drawn at all.
        clear_layer(layer.get(), 0xAAAA);
        mvr_.x = 100;
        mvr_.y = 200;
        TRegPic rp("test");
        rp.fog = c.fog;
        // With the view at (100, 200), position (104, 205) lands on column 4 of row 5, the pixel
        // checked below.
        rp.add_(104, 205, c.with_palette ? pal_.data() : nullptr, 1, x_.get(), -1);
        rp.draw(layer.get());
        EXPECT_EQ(layer->row(5)[4], c.expected) << "fog " << int(c.fog);
    }
}

TEST_F(RegPic, ItemsGoBackToTheSharedStorage) {
    // The storage is shared by the whole program, so earlier tests may have left items in it.
    // Starting from 5, the count goes to 3 and back to 5; starting from 0, it stays 0 and ends at
    // 2.
    const size_t before = PicItemStorage->Count();
    {
        TRegPic rp("test");
        rp.add_(0, 0, pal_.data(), 1, x_.get(), 32);
        rp.add_(0, 0, pal_.data(), 1, x_.get(), 32);
        EXPECT_EQ(PicItemStorage->Count(), before >= 2 ? before - 2 : 0);
    }
    EXPECT_EQ(PicItemStorage->Count(), std::max<size_t>(before, 2));
}

// A frame clears each list and fills it again: every item goes back at once and the next fill
// takes those same items, filled afresh, with nothing lost or handed out twice.
TEST_F(RegPic, ClearingGivesTheWholeListBackForReuse) {
    TRegPic rp("test");
    rp.add_(1, 2, pal_.data(), 1, x_.get(), 32);
    rp.add_(3, 4, nullptr, 1, x_.get(), -1);
    rp.add_(5, 6, pal_.data(), 1, x_.get(), 7);
    // The list owns its items; these bare pointers are kept only to compare identities and are not
    // followed after the clear.
    std::vector<const TRegPicItem*> first;
    for (const auto& item : rp.pic_list)
        first.push_back(item.get());
    const size_t held = PicItemStorage->Count();
    rp.clear_list();
    EXPECT_TRUE(rp.pic_list.empty());
    EXPECT_EQ(PicItemStorage->Count(), held + 3);
    rp.add_(10, 20, nullptr, 1, x_.get(), 9);
    rp.add_(30, 40, nullptr, 1, x_.get(), 9);
    rp.add_(50, 60, nullptr, 1, x_.get(), 9);
    EXPECT_EQ(PicItemStorage->Count(), held);
    std::vector<const TRegPicItem*> second;
    for (const auto& item : rp.pic_list) {
        ASSERT_NE(item, nullptr);
        second.push_back(item.get());
    }
    // Items may be handed out in another order, so both lists are sorted. A lost, new or doubled
    // item would still make them differ.
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second);
    // The three earlier fills used other positions and z values, and two had a palette, so
    // anything left from the old item would show here.
    EXPECT_EQ(rp.pic_list[1]->x, 30);
    EXPECT_EQ(rp.pic_list[1]->y, 40);
    EXPECT_EQ(rp.pic_list[1]->pal, nullptr);
    EXPECT_EQ(rp.pic_list[1]->z, 9);
    rp.clear_list();
    EXPECT_EQ(PicItemStorage->Count(), held + 3);
}

} // namespace
} // namespace kelm
