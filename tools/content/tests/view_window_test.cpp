// The tools' view: a window over a 16-bit bitmap shares its pixels, and the copies between
// layers and windows cover the smaller of the two sizes.
#include "core/text/errors.h"
#include "pictures/colour_formats.h"
#include "tools/content/view_window.h"

#include <gtest/gtest.h>

using namespace kelm;
using namespace kelm::content;

namespace {

// Runs f and hands back the text of the ELayerException it throws, or an empty string when it
// throws nothing, so a missing exception shows up as a text mismatch. An exception of another type
// passes through to the test.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const ELayerException& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ViewWindow, WindowSharesTheBitmapsRowsAndIsRemadeAfterAResize) {
    // PixForm565 is shared by the whole program and SetSize reads it, so it is saved here and put
    // back as soon as the bitmap has its size.
    const bool old = PixForm565;
    PixForm565 = false;
    TViewBitmap bmp;
    bmp.SetSize(3, 2);
    EXPECT_FALSE(bmp.Format565);
    PixForm565 = old;
    PWin w = win_from_bitmap(bmp);
    EXPECT_EQ(std::vector<int32_t>({w->x, w->y, w->dx, w->dy, w->fdx, w->fdy, int32_t(w->pitch)}),
              std::vector<int32_t>({0, 0, 3, 2, 3, 2, 6}));
    // Row 1, column 2 of a bitmap 3 wide is pixel 1 * 3 + 2 = 5, which the next check reads from
    // the bitmap itself.
    reinterpret_cast<uint16_t*>(w->linetable[1])[2] = 0x1234;
    EXPECT_EQ(bmp.Pixels[5], 0x1234);

    bmp.SetSize(5, 4);
    PWin again = win_from_bitmap(bmp);
    EXPECT_EQ(again->linetable[3], reinterpret_cast<uint8_t*>(bmp.Row(3)));
    bmp.SetSize(0, 4);
    EXPECT_EQ(Message([&] { win_from_bitmap(bmp); }), "win_from_bitmap: the bitmap has no pixels");
}

TEST(ViewWindow, CopiesCoverTheSmallerSizeAndDepthGoesThroughTheTable) {
    TViewBitmap bmp;
    bmp.SetSize(3, 3);
    PWin w = win_from_bitmap(bmp);
    // The layer is 2 wide and 4 high, the window 3 by 3, so a copy covers 2 columns and 3 rows.
    // The window's column 2 and the layer's row 3 must keep their values.
    PLayer layer = create_zlayer(2, 4, "t");
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 2; ++c) {
            layer->row(r)[c] = uint16_t(10 * r + c);
            layer->zrow(r)[c] = uint16_t(r);
        }
    paste_layer2win(layer.get(), w.get());
    EXPECT_EQ(bmp.Pixels, std::vector<uint16_t>({0, 1, 0, 10, 11, 0, 20, 21, 0}));
    std::vector<uint16_t> table(65536);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint16_t(i + 100);
    // Depth equals the row number, so the table turns rows 0, 1 and 2 into 100, 101 and 102.
    paste_layer2win_ztab(layer.get(), w.get(), table.data());
    EXPECT_EQ(bmp.Pixels, std::vector<uint16_t>({100, 100, 0, 101, 101, 0, 102, 102, 0}));

    bmp.Pixels.assign(9, 7);
    paste_win2layer(w.get(), layer.get());
    EXPECT_EQ(layer->row(2)[1], 7);
    // Still the value from the fill loop, 10 * 3 + 1.
    EXPECT_EQ(layer->row(3)[1], 31); // beyond the window's rows

    PLayer empty = create_layer(0, 2, "e");
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { paste_layer2win(nullptr, w.get()); }, "paste_layer2win: layer=nil"},
        {[&] { paste_layer2win(layer.get(), nullptr); }, "paste_layer2win: win=nil"},
        {[&] { paste_layer2win(empty.get(), w.get()); }, "paste_layer2win: len=0"},
        {[&] { paste_win2layer(nullptr, layer.get()); }, "paste_win2layer: win=nil"},
        {[&] { paste_win2layer(w.get(), nullptr); }, "paste_winlayer2: layer=nil"},
        {[&] { paste_win2layer(w.get(), empty.get()); }, "paste_win2layer: len=0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Message(c.call), c.message);
}
