// Backed-up drawings: the layer under them is restored at the next frame, the frame's limits drop
// further drawings, lines back up their pieces, texts are centred in their grown rectangle, and
// a layer of a new size forgets the frame.
#include "pictures/back_registration.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/textout.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Drives TRegBack through whole frames: an item is taken with GetFreeItem, shaped by a ReCreate_
// call and handed over with Add, then Backup, Paint and Undo run in that order. Backup has to
// precede Paint, because Undo can bring back only what was saved before the drawing. The tests
// check the layer's pixels as well as the item list and rectangle count, which show whether an
// item was accepted.
TEST(RegBack, DrawingsAreUndoneFromTheBackupNextFrame) {
    PLayer layer = create_layer(64, 48, "anim");
    clear_layer(layer.get(), 0x1111);
    TRegBack rb;
    rb.SetLayer(layer.get());
    auto item = rb.GetFreeItem();
    item->ReCreate_Pixel(5, 6, 0xF800);
    rb.Add(std::move(item));
    item = rb.GetFreeItem();
    item->ReCreate_Line(10, 10, 0x07E0, 20, 40);
    rb.Add(std::move(item));
    rb.Backup();
    rb.Paint();
    EXPECT_EQ(layer->row(6)[5], 0xF800);
    // The line runs from (10, 10) to column 40 of row 20: the last two arguments of ReCreate_Line
    // give the row before the column.
    EXPECT_EQ(layer->row(20)[40], 0x07E0);
    rb.Undo();
    EXPECT_EQ(layer->row(6)[5], 0x1111);
    EXPECT_EQ(layer->row(20)[40], 0x1111);
    EXPECT_EQ(layer->row(10)[10], 0x1111);

    // An item outside the layer is refused and goes back to the free items.
    rb.Clear();
    item = rb.GetFreeItem();
    item->ReCreate_Pixel(100, 6, 0xF800);
    rb.Add(std::move(item));
    EXPECT_TRUE(rb.Fitem_list.empty());
    EXPECT_EQ(rb.Fnrect, 0);
}

TEST(RegBack, TheFrameHoldsAtMost2000Drawings) {
    PLayer layer = create_layer(100, 100, "anim");
    TRegBack rb;
    rb.SetLayer(layer.get());
    for (int32_t i = 0; i < 2001; ++i) {
        auto item = rb.GetFreeItem();
        // Item 2000 would land in column 0 of row 2000 / 100 * 2 = 40. Earlier items reach row 38
        // at most, so row 40 shows whether it was painted.
        item->ReCreate_Pixel(i % 100, (i / 100) * 2, 0xFFFF);
        rb.Add(std::move(item));
    }
    EXPECT_EQ(rb.Fitem_list.size(), 2000u);
    EXPECT_EQ(rb.Fitem_list.back()->x, 1999 % 100);
    rb.Backup();
    rb.Paint();
    EXPECT_EQ(layer->row(40)[0], 0) << "the 2001st pixel is neither painted nor backed up";
}

TEST(RegBack, ALineRefusedPartWayIsNotPaintedButItsPiecesAreRestored) {
    PLayer layer = create_layer(1000, 1000, "anim");
    clear_layer(layer.get(), 0x2222);
    TRegBack rb;
    rb.SetLayer(layer.get());
    // Fill the rectangle list but for one place with separate pixels.
    for (int32_t i = 0; i < c_maxRegBackRects - 1; ++i)
        ASSERT_TRUE(rb.add_rect(
            Rect((i % 40) * 20, 800 + (i / 40) * 3, (i % 40) * 20 + 1, 800 + (i / 40) * 3 + 1)));
    // The diagonal needs more than the one place left: its first piece goes in, the next is
    // refused, and the item is dropped while Fnrect stands at the limit.
    auto item = rb.GetFreeItem();
    item->ReCreate_Line(0, 0, 0xF800, 700, 700);
    rb.Add(std::move(item));
    EXPECT_TRUE(rb.Fitem_list.empty());
    EXPECT_EQ(rb.Fnrect, c_maxRegBackRects);
    rb.Backup();
    rb.Paint();
    EXPECT_EQ(layer->row(5)[5], 0x2222);
    // The line was never painted, so its first pixels are spoilt by hand after Backup to give Undo
    // something to restore.
    clear_layer_rect(Rect(0, 0, 3, 3), layer.get(), 0x0F0F);
    rb.Undo();
    EXPECT_EQ(layer->row(1)[1], 0x2222) << "the accepted first piece is restored";
}

TEST(RegBack, TextIsCentredInItsGrownRectangle) {
    // The font is shared by all text drawing, so it is set up here and released at the end of the
    // test.
    textout_font = std::make_unique<TOFont>();
    for (char16_t c = 32; c < 127; ++c)
        textout_font->font.FChars[c] =
            TQVFontChar{9, 10, int16_t(c), std::vector<uint8_t>(90, 1), 0};
    TRect plain;
    get_text_rect(100, 50, u"ab", plain);
    ASSERT_EQ(plain, Rect(100, 50, 120, 60));
    TRegBackItem item;
    item.ReCreate_Text(100, 50, 0, u"ab", 0xFFFF);
    // The rectangle is 24 x 14: the measured 20 x 10 with 2 more on every side, so the text itself
    // starts at (88, 43).
    EXPECT_EQ(item.rect, Rect(86, 41, 110, 55));
    EXPECT_EQ(item.x, 88);
    EXPECT_EQ(item.y, 43);
    textout_font.reset();
}

TEST(RegBack, ALayerOfANewSizeReplacesTheBackupAndForgetsTheFrame) {
    PLayer small = create_layer(50, 50, "a"), big = create_layer(80, 60, "b");
    TRegBack rb;
    rb.SetLayer(small.get());
    auto item = rb.GetFreeItem();
    item->ReCreate_Pixel(1, 1, 1);
    rb.Add(std::move(item));
    // Setting the same layer again must keep the item already added.
    rb.SetLayer(small.get());
    EXPECT_EQ(rb.Fitem_list.size(), 1u);
    rb.SetLayer(big.get());
    EXPECT_TRUE(rb.Fitem_list.empty());
    EXPECT_EQ(rb.Fnrect, 0);
    EXPECT_EQ(rb.Fbackup_layer->dx, 80);
    EXPECT_EQ(rb.Fclip_rect, Rect(0, 0, 80, 60));
}

} // namespace
} // namespace kelm
