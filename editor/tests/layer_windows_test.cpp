// Layer windows: copies between layers and windows over bitmaps, reductions, depth views, the
// window operations and the memory totals.
#include "core/text/errors.h"
#include "editor/layer_windows.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// A layer whose colour pixel (x, y) is y * 1000 + x and depth pixel 30000 + y * 100 + x.
PLayer numbered_layer(int32_t dx, int32_t dy, bool depth) {
    PLayer layer = depth ? create_zlayer(dx, dy, "test") : create_layer(dx, dy, "test");
    for (int32_t y = 0; y < dy; ++y)
        for (int32_t x = 0; x < dx; ++x) {
            // Each value names its own position, so a test can tell from a copied pixel where it
            // was read: 4004 can only be column 4 of row 4.
            layer->row(y)[x] = uint16_t(y * 1000 + x);
            // Only a layer created with depth has depth rows to fill.
            if (depth) layer->zrow(y)[x] = uint16_t(30000 + y * 100 + x);
        }
    return layer;
}

// The fill value acts as a marker: a pixel that still holds it after a copy was not written.
TEdBitmap filled_bitmap(int32_t w, int32_t h, uint16_t value) {
    TEdBitmap b(w, h, true);
    std::fill(b.pixels.begin(), b.pixels.end(), value);
    return b;
}

// Layers are entered in registries that must exist before the first one is created. A test's local
// layers go out of scope before TearDown takes the registries down.
class LayerWindows : public ::testing::Test {
protected:
    void SetUp() override { layers_init(); }
    void TearDown() override { layers_done(); }
};

TEST_F(LayerWindows, PasteCopiesWholePairsOfTheOverlap) {
    // A layer 801 wide into a window 1000 wide: 400 pairs; pixel 800 keeps its old value.
    PLayer layer = numbered_layer(801, 3, false);
    // The marker differs from every layer value in the three rows, so an untouched pixel cannot be
    // mistaken for a copied one.
    TEdBitmap bitmap = filled_bitmap(1000, 5, 0xBEEF);
    PWin win = win_from_bitmap(bitmap);
    paste_layer2win(layer.get(), win.get());
    for (int32_t y = 0; y < 3; ++y) {
        EXPECT_EQ(bitmap.row(y)[0], uint16_t(y * 1000));
        EXPECT_EQ(bitmap.row(y)[799], uint16_t(y * 1000 + 799));
        EXPECT_EQ(bitmap.row(y)[800], 0xBEEF);
    }
    EXPECT_EQ(bitmap.row(3)[0], 0xBEEF); // rows beyond the layer stay
}

// The copies work in pairs of pixels, so a layer or window one pixel wide has no whole pair and
// raises len=0. When both arguments are missing, the layer is reported first. The texts are
// compared exactly, and the depth and table variants report under the name paste_layer2win.
TEST_F(LayerWindows, MissingArgumentsAndEmptyOverlapsRaiseTheirMessages) {
    PLayer wide = numbered_layer(4, 4, true);
    PLayer narrow = numbered_layer(1, 4, true);
    TEdBitmap bitmap = filled_bitmap(4, 4, 0);
    PWin win = win_from_bitmap(bitmap);
    TEdBitmap thin = filled_bitmap(1, 4, 0);
    PWin thin_win = win_from_bitmap(thin);
    uint16_t table[65536] = {};
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { paste_layer2win(nullptr, nullptr); }, "paste_layer2win: layer=nil"},
        {[&] { paste_layer2win(wide.get(), nullptr); }, "paste_layer2win: win=nil"},
        {[&] { paste_layer2win(narrow.get(), win.get()); }, "paste_layer2win: len=0"},
        {[&] { paste_layer2win(wide.get(), thin_win.get()); }, "paste_layer2win: len=0"},
        {[&] { paste_layer2win_sub(nullptr, win.get(), 1); }, "paste_layer2win: layer=nil"},
        {[&] { paste_layer2win_sub(narrow.get(), win.get(), 1); }, "paste_layer2win: len=0"},
        {[&] { paste_layer2win_table(wide.get(), nullptr, table); }, "paste_layer2win: win=nil"},
        {[&] { paste_win2layer(nullptr, nullptr); }, "paste_winlayer2: layer=nil"},
        {[&] { paste_win2layer(nullptr, wide.get()); }, "paste_win2layer: win=nil"},
        {[&] { layer_zoomout2x(nullptr, win.get()); }, "layer_zoomout2x: layer=nil"},
        {[&] { layer_zoomout4x(wide.get(), nullptr); }, "layer_zoomout4x: win=nil"},
        {[&] { layer_zoomout8x(nullptr, nullptr); }, "layer_zoomout8x: layer=nil"},
        {[&] { layer_get_clip_as_rect(nullptr); }, "layer_get_clip_as_rect: layer=nil"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returned normally. An exception of another type is not
            // caught here and fails the test.
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const ELayerException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The size is divided by the factor and rounded down: 10 by 10 reduced four times gives 2 by 2,
// and window pixel (1, 1) shows layer pixel (4, 4), which is 4004. Window pixels beyond the
// reduced picture keep their marker.
TEST_F(LayerWindows, ZoomOutsSampleTheTopLeftPixelOfEachBlock) {
    PLayer layer = numbered_layer(10, 10, false);
    TEdBitmap bitmap = filled_bitmap(8, 8, 0xFFFF);
    PWin win = win_from_bitmap(bitmap);
    layer_zoomout4x(layer.get(), win.get());
    EXPECT_EQ(bitmap.row(0)[0], 0);
    EXPECT_EQ(bitmap.row(0)[1], 4);
    EXPECT_EQ(bitmap.row(1)[0], 4000);
    EXPECT_EQ(bitmap.row(1)[1], 4004);
    EXPECT_EQ(bitmap.row(0)[2], 0xFFFF);
    EXPECT_EQ(bitmap.row(2)[0], 0xFFFF);

    layer_zoomout2x(layer.get(), win.get());
    // Window pixel (4, 3) is layer pixel (8, 6), hence 6008.
    EXPECT_EQ(bitmap.row(3)[4], 6008);
    EXPECT_EQ(bitmap.row(4)[4], 8008);
    EXPECT_EQ(bitmap.row(5)[0], 0xFFFF); // 10 div 2 = 5 rows

    // Less than 8 pixels wide: nothing copied, nothing raised.
    PLayer small = numbered_layer(7, 20, false);
    TEdBitmap untouched = filled_bitmap(4, 4, 0x1234);
    PWin untouched_win = win_from_bitmap(untouched);
    // 7 div 8 is 0 columns. Unlike the pastes, a reduction accepts an empty result silently.
    layer_zoomout8x(small.get(), untouched_win.get());
    EXPECT_EQ(untouched.row(0)[0], 0x1234);
}

TEST_F(LayerWindows, DepthViewsAndTheByteLayer) {
    PLayer layer = numbered_layer(4, 2, true);
    // A depth smaller than the 10 subtracted below makes the result wrap around: 3 - 10 + 65536 =
    // 65529.
    layer->zrow(0)[0] = 3;
    TEdBitmap bitmap = filled_bitmap(4, 2, 0);
    PWin win = win_from_bitmap(bitmap);
    paste_layer2win_sub(layer.get(), win.get(), 10);
    EXPECT_EQ(bitmap.row(0)[0], 65529);
    EXPECT_EQ(bitmap.row(1)[3], 30103 - 10);

    // The table is indexed by the depth itself, so it needs an entry for each of the 65536 values.
    std::vector<uint16_t> table(65536);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint16_t(i ^ 0x5555);
    paste_layer2win_table(layer.get(), win.get(), table.data());
    EXPECT_EQ(bitmap.row(0)[0], 3 ^ 0x5555);
    EXPECT_EQ(bitmap.row(1)[2], 30102 ^ 0x5555);

    // Without depth the colour pixels stand in.
    PLayer flat = numbered_layer(4, 2, false);
    // Colour pixel (1, 1) holds 1001, and 1 is subtracted from it just as from a depth.
    paste_layer2win_sub(flat.get(), win.get(), 1);
    EXPECT_EQ(bitmap.row(1)[1], 1000);

    // One byte per window pixel: 0x001F with bit 15 clear 160, 0x8000 93, 0 222.
    TEdBitmap source(3, 1, true);
    source.row(0)[0] = 0x001F;
    source.row(0)[1] = 0x8000;
    source.row(0)[2] = 0x0000;
    PWin source_win = win_from_bitmap(source);
    // Two pixels of 16 bits give four bytes, which is room for the three window pixels at one byte
    // each. The fill with 0xAAAA makes the unused fourth byte recognisable.
    PLayer bytes = create_layer(2, 1, "bytes");
    clear_layer(bytes.get(), 0xAAAA);
    paste_win2layer(source_win.get(), bytes.get());
    EXPECT_EQ(bytes->surface[0], 160);
    EXPECT_EQ(bytes->surface[1], 93);
    EXPECT_EQ(bytes->surface[2], 222);
    EXPECT_EQ(bytes->surface[3], 0xAA); // 3 window pixels, the 4th byte stays
}

TEST_F(LayerWindows, TheWrapAroundOriginDoesNotChangeTheCopy) {
    PLayer layer = numbered_layer(4, 4, false);
    // The copy still reads from row 0 and column 0 of the surface. If it started at this origin,
    // the top left pixel would be 1002.
    layer->x = 2;
    layer->y = 1;
    TEdBitmap bitmap = filled_bitmap(4, 4, 0);
    PWin win = win_from_bitmap(bitmap);
    paste_layer2win(layer.get(), win.get());
    EXPECT_EQ(bitmap.row(0)[0], 0);
    EXPECT_EQ(bitmap.row(2)[3], 2003);
}

// A row has 10 pixels and the values advance by 16 per row, so each pixel of the parent has a
// value of its own.
TEST_F(LayerWindows, SubWindowsAndWindowCopies) {
    TEdBitmap parent = filled_bitmap(10, 10, 0);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            parent.row(y)[x] = uint16_t(y * 16 + x);
    PWin parent_win = win_from_bitmap(parent);
    EXPECT_EQ(parent_win->fdx, 10);
    // The pitch counts bytes: 10 pixels of two bytes.
    EXPECT_EQ(parent_win->pitch, 20u);
    // Four columns and five rows starting at column 3, row 2. The last pixel of the part is
    // therefore column 6, row 6 of the parent.
    PWin sub = create_subwin(*parent_win, 3, 2, 4, 5);
    EXPECT_EQ(sub->fdx, 4);
    EXPECT_EQ(sub->fdy, 5);
    EXPECT_EQ(win_row(*sub, 0)[0], 2 * 16 + 3);
    EXPECT_EQ(win_row(*sub, 4)[3], 6 * 16 + 6);

    // The destination's size rules; what the source does not hold stays.
    TEdBitmap dest = filled_bitmap(6, 7, 0xFFFF);
    PWin dest_win = win_from_bitmap(dest);
    // The destination comes first. It is larger than the part, so only 4 by 5 pixels are written.
    paste_win2win(*dest_win, *sub);
    EXPECT_EQ(dest.row(0)[0], 2 * 16 + 3);
    EXPECT_EQ(dest.row(4)[3], 6 * 16 + 6);
    EXPECT_EQ(dest.row(0)[4], 0xFFFF);
    EXPECT_EQ(dest.row(5)[0], 0xFFFF);

    // Freeing empties the caller's reference but leaves the parent's pixels in place, as the last
    // check shows.
    free_bitmap_win(sub);
    EXPECT_EQ(sub, nullptr);
    free_bitmap_win(sub); // an empty reference is left alone
    EXPECT_EQ(parent.row(2)[3], 2 * 16 + 3);
}

TEST_F(LayerWindows, TotalsOfTheLayerRegistries) {
    PLayer layer = create_layer(100, 100, "one");
    EXPECT_EQ(layer->pitch, 200);
    // A layer counts with its structure and its pixels: 100 * 100 * 2 = 20000 bytes.
    EXPECT_EQ(layers_total_allocated(), int32_t(sizeof(tlayer)) + 20000);
    PLayer256 other = create_layer256(10, 10, "two");
    EXPECT_EQ(total_allocated(*llog256), other->allocated);
    // The total covers both registries, that of the 16-bit layers and that of the 256-colour ones.
    EXPECT_EQ(layers_total_allocated(), int32_t(sizeof(tlayer)) + 20000 + other->allocated);
    kill_layer256(other);
    kill_layer(layer);
    layers_done();
    // Without registries the total is -1, which differs from the 0 bytes of an empty one.
    EXPECT_EQ(layers_total_allocated(), -1);
    // TearDown calls layers_done once more, so the registries are set up again for it.
    layers_init();
}

} // namespace
} // namespace kelm
