// Software layers: records, clipping, wrapped clearing and pastes, scrolling, the OpenGL copy
// and the errors each operation raises.
#include "core/diag/assertion.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/layer.h"
#include "pictures/tests/pictures_test_util.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

// Fills a layer with colour (and depth) values that name their position.
void Number(tlayer& l, uint16_t base = 0) {
    for (int32_t y = 0; y < l.dy; ++y)
        for (int32_t x = 0; x < l.dx; ++x) {
            l.row(y)[x] = uint16_t(base + y * 100 + x);
            // zpitch is 0 on a layer without a depth plane, which then has no row to number.
            if (l.zpitch) l.zrow(y)[x] = uint16_t(base + 5000 + y * 100 + x);
        }
}

// Sizes are in bytes: 5 pixels of 2 bytes make 10, rounded up to a pitch of 12, and 3 lines of
// that make the 36 added to the record. The depth plane has the same shape and starts right behind
// the colours, so zpitch is 36 and the total 72.
TEST(Layer, RecordsAndPitches) {
    test::ScopedFormat f(true);
    PLayer l = create_layer(5, 3, "obj");
    EXPECT_EQ(l->pitch, 12);
    EXPECT_EQ(l->zpitch, 0);
    EXPECT_EQ(l->clip, Rect(0, 0, 5, 3));
    EXPECT_TRUE(l->mode565);
    EXPECT_EQ(l->allocated, int32_t(sizeof(tlayer)) + 36);
    PLayer z = create_zlayer(5, 3, "ground");
    EXPECT_EQ(z->zpitch, 36);
    EXPECT_EQ(z->allocated, int32_t(sizeof(tlayer)) + 72);
    PLayer256 l256 = create_layer256(5, 3, "mouse");
    EXPECT_EQ(l256->pitch, 8);
    PLayer blank = create_blank_layer(7, 2, "x");
    EXPECT_EQ(blank->surface, nullptr);
    EXPECT_EQ(blank->pitch, 16);

    // The height's two hex digits part: C goes to the top of the depth value, 5 stays at the
    // bottom, and 0x20 is added, so height 0 still gives a depth above zero.
    EXPECT_EQ(height_to_depth(0xC5), 0xC025);
    EXPECT_EQ(height_to_depth(0x00), 0x0020);

    size_t before = llog->List().size();
    // kill_layer takes the pointer by reference: it drops the registry entry and leaves nil
    // behind, which the second kill below relies on.
    kill_layer(l);
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(llog->List().size(), before - 1);
    kill_layer(l); // nil: nothing
    kill_layer256(l256);
    EXPECT_EQ(l256, nullptr);
    EXPECT_THROW(create_layer(-1, 4, "bad"), ELayerException);
    // Sizes whose planes would not fit the 32-bit offsets (the depth plane starts at
    // zpitch = dy * pitch) are refused before anything is allocated.
    EXPECT_THROW(create_zlayer(32768, 32768, "huge"), ELayerException);
    // 65536 bytes a row times 16384 lines is 2^30 for one plane, which fits; the two planes
    // together make 2^31, one more than a signed 32-bit size can hold.
    EXPECT_THROW(create_zlayer(32768, 16384, "huge"), ELayerException);
    EXPECT_THROW(create_layer(32768, 32768, "huge"), ELayerException);
}

TEST(Layer, PixelsAndClip) {
    PLayer l = create_zlayer(6, 4, "obj");
    layer_setpixel(l.get(), -1, 0, 7);
    layer_setpixel(l.get(), 6, 0, 7);
    layer_setpixel(l.get(), 2, 1, 7);
    EXPECT_EQ(layer_getline(l.get(), 1)[2], 7);
    EXPECT_EQ(layer_getline(l.get(), 4), nullptr);
    EXPECT_EQ(layer_getline(nullptr, 0), nullptr);
    EXPECT_EQ(layer_getzline(l.get(), 0), l->zrow(0));
    EXPECT_EQ(layer_getzline(create_layer(2, 2, "n").get(), 0), nullptr);
    l->float_begin = true;
    try {
        layer_getline(l.get(), 0);
        FAIL();
    } catch (const ELayerException& e) {
        EXPECT_STREQ(e.what(), "set ground_fast_scroll:=false!!");
    }
    l->float_begin = false;

    // The wanted clip is cut to the layer: left and top rise to 0, right falls from 11 to 6,
    // bottom stays 3. One line of the 4 is left out, so the layer counts as clipped.
    set_new_cliper_r(l.get(), Rect(-5, -5, 11, 3));
    EXPECT_FALSE(layer_no_clip(l.get()));
    EXPECT_TRUE(layer_cliper_is_valid(l.get()));
    EXPECT_EQ(l->clip, Rect(0, 0, 6, 3));
    set_new_cliper_r(l.get(), Rect(3, 4, 3, 9));
    EXPECT_FALSE(layer_cliper_is_valid(l.get()));
    layer_kill_old_cliper(l.get());
    EXPECT_TRUE(layer_no_clip(l.get()));
}

TEST(Layer, WrappedClearFillsTheWholeLayer) {
    PLayer l = create_zlayer(10, 3, "ground");
    // Logical column 0 now sits at surface column 8, so a full line is cleared in two stretches, 8
    // to 9 and 0 to 7. The loop reads surface columns to show that neither was missed.
    l->x = 8;
    clear_layer(l.get(), 0x1234);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(l->row(y)[x], 0x1234);
    // A part: logical columns 1..3 of line 0 are surface columns 9, 0 and 1.
    clear_layer_rect(Rect(1, 0, 4, 1), l.get(), 7);
    EXPECT_EQ(l->row(0)[9], 7);
    EXPECT_EQ(l->row(0)[0], 7);
    EXPECT_EQ(l->row(0)[1], 7);
    EXPECT_EQ(l->row(0)[2], 0x1234);
    EXPECT_EQ(l->row(1)[9], 0x1234);
    // An empty or outside rectangle draws nothing, a rectangle beyond the layer stays inside it.
    uint64_t sum = test::LayerChecksum(*l);
    clear_layer_rect(Rect(4, 1, 4, 3), l.get(), 9);
    clear_layer_rect(Rect(20, 0, 30, 3), l.get(), 9);
    EXPECT_EQ(test::LayerChecksum(*l), sum);
    clear_layer_rect(Rect(-100, -100, 100, 100), l.get(), 9);
    EXPECT_EQ(l->row(2)[5], 9);

    clear_layer_zbuffer(l.get(), 32);
    EXPECT_EQ(l->zrow(2)[9], 32);
    PLayer odd = create_zlayer(3, 2, "odd");
    clear_layer_zbuffer(odd.get(), 32);
    EXPECT_EQ(odd->zrow(1)[3], 32); // the spare pixel of each row is filled too
    set_new_cliper_r(l.get(), Rect(0, 1, 2, 2));
    clear_layer_zbuffer(l.get(), 5);
    EXPECT_EQ(l->zrow(1)[8], 5);
    EXPECT_EQ(l->zrow(1)[9], 5);
    EXPECT_EQ(l->zrow(1)[0], 32);
    EXPECT_EQ(l->zrow(0)[8], 32);

    PLayer empty = create_layer(0, 4, "e");
    clear_layer(empty.get(), 1);
}

// A run ends where the source or the destination reaches its last column, whichever comes first.
// Here source columns 6 and 7 go to 7 and 8, column 0 goes to 9, and columns 1 to 5 go to 0 to 4:
// runs of 2, 1 and 5. Colour and depth must follow the same split.
TEST(Layer, PasteSplitsRowsWhereEitherSideWraps) {
    // Source width 8 at origin 6, destination width 10 at origin 7: a run of 8 splits three ways.
    PLayer src = create_zlayer(8, 2, "src");
    PLayer dst = create_zlayer(10, 2, "dst");
    Number(*src);
    src->x = 6;
    dst->x = 7;
    set_new_cliper_r(dst.get(), Rect(0, 0, 8, 2));
    paste_layer2layer_clipxy(0, 0, src.get(), dst.get());
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t lx = 0; lx < 10; ++lx) {
            uint16_t got = dst->row(y)[(7 + lx) % 10];
            uint16_t want = lx < 8 ? uint16_t(y * 100 + (6 + lx) % 8) : 0;
            EXPECT_EQ(got, want) << y << "," << lx;
            uint16_t gotz = dst->zrow(y)[(7 + lx) % 10];
            EXPECT_EQ(gotz, lx < 8 ? want + 5000 : 0) << y << "," << lx;
        }

    // Whole layer from both origins, lines wrapping too.
    PLayer a = create_layer(4, 3, "a");
    PLayer b = create_layer(4, 3, "b");
    Number(*a);
    // The two origins lie on different axes: the source wraps its lines, (1 + 2) mod 3 = 0, and
    // the destination its columns, (3 + 1) mod 4 = 0.
    a->y = 2;
    b->x = 1;
    paste_layer2layer(a.get(), b.get());
    EXPECT_EQ(b->row(0)[1], 200); // logical (0, 0) of both
    EXPECT_EQ(b->row(1)[0], 3);   // logical (3, 1) of b is source line 0, column 3

    // Height bytes become depth elements.
    PLayer heights = create_layer(2, 1, "h");
    // The heights layer is read as one byte per pixel, not as 16-bit colours, so the second pixel
    // is byte 1 of the row. Byte 0 stays 0 and must still give a converted depth, 0x0020.
    reinterpret_cast<uint8_t*>(heights->row(0))[1] = 0xC5;
    PLayer z = create_zlayer(4, 1, "z");
    paste_layer2layer_clipxy_zbuffer(0, 0, heights.get(), z.get());
    EXPECT_EQ(z->zrow(0)[0], height_to_depth(0));
    EXPECT_EQ(z->zrow(0)[1], 0xC025);
}

TEST(Layer, PasteFrom256Colours) {
    PLayer256 src = create_layer256(3, 2, "s");
    src->row(0)[0] = 1;
    src->row(1)[2] = 2;
    uint16_t pal[256] = {};
    pal[1] = 0x1111;
    pal[2] = 0x2222;
    PLayer dst = create_layer(6, 4, "d");
    dst->x = 5;
    paste_layer2562layer_clipxy(0, 0, src.get(), pal, dst.get());
    EXPECT_EQ(dst->row(0)[5], 0x1111); // logical (0, 0)
    EXPECT_EQ(dst->row(1)[1], 0x2222); // logical (2, 1)
    EXPECT_EQ(dst->row(2)[5], 0);      // below the source: cut
}

// Walks through the mode bits: 1 copies, 2 sends each pixel through fog_trans_table, 4 chooses by
// mask, 8 writes depth and 16 fills with the given colour. The steps build on each other, since
// src keeps its origin and dst its pixels until something changes them.
TEST(Layer, RectanglePastesAndModes) {
    PLayer src = create_zlayer(6, 3, "src");
    PLayer dst = create_zlayer(6, 3, "dst");
    Number(*src);
    fog_trans_table[102] = 0xAAAA;
    fog_trans_table[101] = 0xBBBB;
    paste_layer2layer_rect(Rect(1, 1, 3, 2), src.get(), Rect(0, 0, 2, 1), dst.get());
    EXPECT_EQ(dst->row(0)[0], 101);
    EXPECT_EQ(dst->row(0)[1], 102);

    clear_layer(dst.get(), 0);
    src->x = 2; // rect2 reads the source from its origin
    paste_layer2layer_rect2(Rect(0, 1, 2, 2), src.get(), Rect(3, 2, 5, 3), nullptr, 0, 1 | 8,
                            dst.get());
    EXPECT_EQ(dst->row(2)[3], 102);
    EXPECT_EQ(dst->row(2)[4], 103);
    EXPECT_EQ(dst->zrow(2)[3], 5102);
    paste_layer2layer_rect2(Rect(4, 1, 6, 2), src.get(), Rect(0, 0, 2, 1), nullptr, 0, 2,
                            dst.get());
    EXPECT_EQ(dst->row(0)[1], 0xBBBB); // source column (5 + 2) mod 6 = 1 wraps to column 1
    // One byte per pixel of the rectangle: 2 puts the given colour 0x7777, 1 puts the fogged
    // source pixel, here 103.
    const uint8_t mask[2] = {2, 1};
    paste_layer2layer_rect2(Rect(0, 1, 2, 2), src.get(), Rect(0, 1, 2, 2), mask, 0x7777, 4,
                            dst.get());
    EXPECT_EQ(dst->row(1)[0], 0x7777);
    EXPECT_EQ(dst->row(1)[1], fog_trans_table[103]);
    // Fill mode never reads the source.
    PLayer blank = create_blank_layer(6, 3, "b");
    // A blank layer owns no pixels, so it is given 3 lines of 12 bytes, which is 9 words. surface
    // has to point into pixels, so the two are set together.
    blank->pixels = std::make_unique<uint32_t[]>(9);
    blank->surface = reinterpret_cast<uint8_t*>(blank->pixels.get());
    paste_layer2layer_rect2(Rect(0, 0, 2, 2), blank.get(), Rect(4, 1, 6, 3), nullptr, 0x4242, 16,
                            dst.get());
    EXPECT_EQ(dst->row(2)[5], 0x4242);
    // Depth only.
    clear_layer_zbuffer(dst.get(), 0);
    paste_layer2layer_rect2(Rect(0, 0, 1, 1), src.get(), Rect(0, 0, 1, 1), nullptr, 0, 8,
                            dst.get());
    EXPECT_EQ(dst->zrow(0)[0], 5002);
    EXPECT_EQ(dst->row(0)[0], 0); // the grey paste's fog of 100; depth only leaves it
    // The table is shared between the tests, so entries left here would change what later pastes
    // give.
    fog_trans_table[101] = fog_trans_table[102] = 0;

    uint16_t buffer[4];
    // Takes the rectangle by surface position, not from the origin: with src->x still 2, logical
    // column 1 would have given 3 instead of 1. Lines are packed without padding, so 2 by 2 pixels
    // fill the 4 elements exactly.
    paste_layer2linear_mancliprect(src.get(), Rect(1, 0, 3, 2), buffer);
    EXPECT_EQ((std::array<int, 4>{buffer[0], buffer[1], buffer[2], buffer[3]}),
              (std::array<int, 4>{1, 2, 101, 102}));
}

TEST(Layer, MaskedPasteTakesEachPixelsClassAcrossLongRuns) {
    // Runs of every length around the eight-, sixteen- and thirty-two-byte steps, a class with
    // neither bit (plain), and a source whose origin makes the rows wrap: each pixel must follow
    // its own mask byte.
    constexpr int32_t W = 211;
    PLayer src = create_zlayer(W, 3, "s"), dst = create_zlayer(W, 3, "d");
    Number(*src);
    src->x = 17;
    // Flipping the top bit keeps the three outcomes apart: plain colours stay at 410 and below,
    // fogged ones start at 32768, and 0x7777 lies between.
    for (int32_t i = 0; i < 65536; ++i)
        fog_trans_table[i] = uint16_t(i ^ 0x8000);
    std::vector<uint8_t> mask;
    const uint8_t classes[] = {0, 2, 1, 4, 2, 0, 1};
    const int32_t lengths[] = {1, 7, 8, 9, 15, 16, 17, 3, 31, 32, 33, 40, 48, 49, 64, 65, 66, 80};
    for (size_t k = 0; mask.size() < 3 * W; ++k)
        mask.insert(mask.end(), size_t(lengths[k % std::size(lengths)]), classes[k % 7]);
    mask.resize(3 * W);
    const TRect r = Rect(0, 0, W, 3);
    paste_layer2layer_rect2(r, src.get(), r, mask.data(), 0x7777, PASTE_MASK | PASTE_DEPTH,
                            dst.get());
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint8_t m = mask[size_t(y) * W + size_t(x)];
            const uint16_t plain = src->row(y)[(x + 17) % W];
            const uint16_t want = (m & 2) ? 0x7777 : (m & 1) ? uint16_t(plain ^ 0x8000) : plain;
            EXPECT_EQ(dst->row(y)[x], want) << x << "," << y << " class " << int(m);
            EXPECT_EQ(dst->zrow(y)[x], src->zrow(y)[(x + 17) % W]) << x << "," << y;
        }
    for (int32_t i = 0; i < 65536; ++i)
        fog_trans_table[i] = 0;
}

TEST(Layer, GreyAndMaskedPastesOfALayerOntoItselfChangeItsPixelsInPlace) {
    // The fog over ground already drawn in the layer: inside the rectangle each pixel becomes
    // what the paste from a copy of the layer gives; outside, and every depth, stays.
    constexpr int32_t W = 90, H = 4;
    for (int32_t i = 0; i < 65536; ++i)
        fog_trans_table[i] = uint16_t(i ^ 0x8000);
    std::vector<uint8_t> mask;
    const uint8_t classes[] = {0, 1, 2, 1, 0, 2};
    const int32_t lengths[] = {3, 17, 1, 40, 9, 33, 8};
    for (size_t k = 0; mask.size() < size_t(W - 6) * 2; ++k)
        mask.insert(mask.end(), size_t(lengths[k % std::size(lengths)]), classes[k % 6]);
    const TRect r = Rect(4, 1, W - 2, 3);
    for (const int32_t mode : {PASTE_GREY, PASTE_MASK}) {
        PLayer from = create_zlayer(W, H, "from"), want = create_zlayer(W, H, "want");
        Number(*from);
        Number(*want);
        paste_layer2layer_rect2(r, from.get(), r, mask.data(), 0x7777, mode, want.get());
        PLayer self = create_zlayer(W, H, "self");
        Number(*self);
        // Source and destination are the same memory here, so each pixel may go through the table
        // once; a second pass would flip the top bit back and show as plain.
        paste_layer2layer_rect2(r, self.get(), r, mask.data(), 0x7777, mode, self.get());
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                const uint16_t plain = from->row(y)[x];
                uint16_t expect = plain;
                if (inside && mode == PASTE_GREY) expect = uint16_t(plain ^ 0x8000);
                if (inside && mode == PASTE_MASK) {
                    const uint8_t m =
                        mask[size_t(y - r.Top) * size_t(r.Right - r.Left) + size_t(x - r.Left)];
                    expect = (m & 2) ? 0x7777 : (m & 1) ? uint16_t(plain ^ 0x8000) : plain;
                }
                EXPECT_EQ(self->row(y)[x], expect) << mode << " at " << x << "," << y;
                EXPECT_EQ(self->row(y)[x], want->row(y)[x]) << mode << " at " << x << "," << y;
                EXPECT_EQ(self->zrow(y)[x], from->zrow(y)[x]) << mode << " at " << x << "," << y;
            }
    }
    for (int32_t i = 0; i < 65536; ++i)
        fog_trans_table[i] = 0;
}

TEST(Layer, AMaskGivenAsRunsPastesAsItsBytesDo) {
    // Each pixel follows its own class whether the mask comes as bytes or as runs: runs across
    // the wrap of the source's rows, a rectangle cut on the left by the layer's edge (the runs'
    // columns still count from the rectangle's left), and a layer pasted onto itself.
    constexpr int32_t W = 97, H = 5;
    for (int32_t i = 0; i < 65536; ++i)
        fog_trans_table[i] = uint16_t(i ^ 0x8000);
    struct TRunsCase {
        const char* what;
        TRect src, dest;
        int32_t origin_x;
        bool onto_itself;
    };
    // In the wrapped case the source reaches its last column at logical 56 and goes on at surface
    // column 0. In the cut case dest starts at -9, so mask columns 0 to 8 have no pixel and
    // drawing starts at mask column 9.
    const TRunsCase cases[] = {
        {"whole rows", Rect(0, 0, W, H), Rect(0, 0, W, H), 0, false},
        {"wrapped source", Rect(2, 1, W - 3, H), Rect(2, 1, W - 3, H), 40, false},
        {"cut on the left", Rect(0, 0, 69, 4), Rect(-9, 1, 60, 5), 0, false},
        {"onto itself", Rect(5, 0, W - 1, H), Rect(5, 0, W - 1, H), 0, true},
    };
    const uint8_t classes[] = {1, 0, 2, 1, 2, 0, 1};
    const int32_t lengths[] = {1, 2, 7, 8, 9, 16, 17, 33, 40, 3};
    for (const TRunsCase& c : cases)
        for (const int32_t mode : {PASTE_MASK, PASTE_MASK | PASTE_DEPTH}) {
            const int32_t w = c.src.Right - c.src.Left, h = c.src.Bottom - c.src.Top;
            std::vector<uint8_t> bytes;
            std::vector<uint32_t> runs, row_at;
            // k runs on from row to row, so rows start at different lengths and classes: row 1 of
            // the first case begins at k = 9, with length 3 and class 2.
            for (int32_t y = 0, k = y; y < h; ++y) {
                row_at.push_back(uint32_t(runs.size()));
                for (int32_t x = 0; x < w; ++k) {
                    // Cut to the space left, so the last run of a row ends exactly at w: after 93
                    // of 97 columns, the 40 becomes 4.
                    const int32_t n = std::min(lengths[size_t(k) % std::size(lengths)], w - x);
                    const uint8_t m = classes[size_t(k) % std::size(classes)];
                    bytes.insert(bytes.end(), size_t(n), m);
                    x += n;
                    // A run holds the column it ends before, counted from the rectangle's left,
                    // above two bits of class. Runs of 1 (class 1) and 2 (class 0) give 1 << 2 | 1
                    // = 5 and 3 << 2 | 0 = 12.
                    runs.push_back(uint32_t(x) << 2 | m);
                }
            }
            PLayer from = create_zlayer(W, H, "from");
            Number(*from);
            from->x = c.origin_x;
            PLayer by_bytes = create_zlayer(W, H, "bytes"), by_runs = create_zlayer(W, H, "runs");
            // Numbered from 20000, the old pixels differ from plain colours (up to 496), fogged
            // ones (from 32768) and 0x7777, so a pixel left undrawn can't pass for a drawn one.
            Number(*by_bytes, 20000);
            Number(*by_runs, 20000);
            if (c.onto_itself) {
                Number(*by_bytes);
                Number(*by_runs);
            }
            paste_layer2layer_rect2(c.src, c.onto_itself ? by_bytes.get() : from.get(), c.dest,
                                    bytes.data(), 0x7777, mode, by_bytes.get());
            paste_layer2layer_runs(c.src, c.onto_itself ? by_runs.get() : from.get(), c.dest,
                                   TMaskRuns{runs.data(), row_at.data()}, 0x7777, mode,
                                   by_runs.get());
            int32_t masked = 0;
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    EXPECT_EQ(by_runs->row(y)[x], by_bytes->row(y)[x])
                        << c.what << " " << x << "," << y;
                    EXPECT_EQ(by_runs->zrow(y)[x], by_bytes->zrow(y)[x])
                        << c.what << " " << x << "," << y;
                    // Inside the destination and the layer, each pixel from its own class.
                    const int32_t mx = x - c.dest.Left, my = y - c.dest.Top;
                    // mx is the column in the mask, so at x = 0 the cut case already reads column
                    // 9.
                    if (mx < 0 || my < 0 || mx >= w || my >= h) continue;
                    const uint8_t m = bytes[size_t(my) * size_t(w) + size_t(mx)];
                    const int32_t sx = c.src.Left + mx, sy = c.src.Top + my;
                    // A layer pasted onto itself has lost its old colours by now, so they are
                    // worked out from the numbering again.
                    const uint16_t plain = c.onto_itself ? uint16_t(sy * 100 + sx)
                                                         : from->row(sy)[(sx + c.origin_x) % W];
                    const uint16_t want = m == 2   ? 0x7777
                                          : m == 1 ? uint16_t(plain ^ 0x8000)
                                                   : plain;
                    EXPECT_EQ(by_runs->row(y)[x], want) << c.what << " " << x << "," << y;
                    ++masked;
                }
            EXPECT_GT(masked, 0) << c.what;
        }
    for (int32_t i = 0; i < 65536; ++i)
        fog_trans_table[i] = 0;
}

TEST(Layer, ErrorsNameTheOperation) {
    PLayer l = create_layer(4, 4, "l");
    PLayer floating = create_layer(4, 4, "f");
    floating->float_begin = true;
    uint16_t buf[16];
    struct Case {
        const char* text;
        std::function<void()> run;
    };
    const TRect r = Rect(0, 0, 2, 2);
    // Texts are compared whole and may name another function than the one called:
    // paste_layer2layer_rect_fs and paste_layer2layer_rect2 raise as paste_layer2layer_rect. The
    // lambdas hold l, floating, r and buf by reference, so these must outlive the loop.
    for (const Case& c : std::vector<Case>{
             {"clear_layer: layer=nil", [] { clear_layer(nullptr, 0); }},
             {"clear_layer_zbuffer: layer=nil", [] { clear_layer_zbuffer(nullptr, 0); }},
             {"clear_layer_zbuffer: no zbuffer", [&] { clear_layer_zbuffer(l.get(), 0); }},
             {"paste_layer2layer: layer1=nil", [&] { paste_layer2layer(nullptr, l.get()); }},
             {"paste_layer2layer: layer2=nil", [&] { paste_layer2layer(l.get(), nullptr); }},
             {"kill_old_cliper: layer=nil", [] { layer_kill_old_cliper(nullptr); }},
             {"layer_cliper_is_valid: layer=nil", [] { layer_cliper_is_valid(nullptr); }},
             {"set_new_cliper_r: layer=nil", [&] { set_new_cliper_r(nullptr, r); }},
             {"paste_layer2linear_clip: layer=nil",
              [&] { paste_layer2linear_mancliprect(nullptr, r, buf); }},
             {"paste_layer2linear_clip: backup=nil",
              [&] { paste_layer2linear_mancliprect(l.get(), r, nullptr); }},
             {"paste_layer2linear_manclip: float begin not implemented!",
              [&] { paste_layer2linear_mancliprect(floating.get(), r, buf); }},
             {"paste_layer2layer_rect: srclayer=nil",
              [&] { paste_layer2layer_rect(r, nullptr, r, l.get()); }},
             {"paste_layer2layer_rect: destlayer=nil",
              [&] { paste_layer2layer_rect_fs(r, l.get(), r, nullptr); }},
             {"!!!!!!!! a ze prej to nemuze nastat",
              [&] { paste_layer2layer_rect(r, l.get(), Rect(0, 0, 3, 2), l.get()); }},
             {"!!!!!!!! a ze prej to nemuze nastat",
              [&] {
                  paste_layer2layer_rect2(r, l.get(), Rect(0, 0, 2, 3), nullptr, 0, 1, l.get());
              }},
             {"paste_layer2layer_rect: destlayer is floatign!",
              [&] { paste_layer2layer_rect2(r, l.get(), r, nullptr, 0, 1, floating.get()); }},
             {"paste_layer2layer_clipxy: layer1=nil",
              [&] { paste_layer2layer_clipxy(0, 0, nullptr, l.get()); }},
             {"paste_layer2layer_clipxy: layer2=nil",
              [&] { paste_layer2layer_clipxy(0, 0, l.get(), nullptr); }},
             {"paste_layer2layer_clipxy_zbuffer: layer1=nil",
              [&] { paste_layer2layer_clipxy_zbuffer(0, 0, nullptr, l.get()); }},
             {"paste_layer2layer_clipxy_zbuffer: layer2=nil",
              [&] { paste_layer2layer_clipxy_zbuffer(0, 0, l.get(), nullptr); }},
             {"paste_layer2layer_clipxy_zbuffer: layer2 no zbuffer",
              [&] { paste_layer2layer_clipxy_zbuffer(0, 0, l.get(), l.get()); }},
             {"layer_scroll: layer=nil", [] { layer_scroll(nullptr, 2, 0); }},
             // The 256-colour paste lets its callers see its failures.
             {"paste_layer2562layer_clipxy: layer1=nil",
              [&] { paste_layer2562layer_clipxy(0, 0, nullptr, buf, l.get()); }},
             {"paste_layer2562layer_clipxy: layer2=nil",
              [&] {
                  PLayer256 s = create_layer256(2, 2, "s");
                  paste_layer2562layer_clipxy(0, 0, s.get(), buf, nullptr);
              }},
         }) {
        try {
            c.run();
            ADD_FAILURE() << "nothing raised: " << c.text;
        } catch (const ELayerException& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
    // Assertions: floating layers in the direct paste, unknown modes, a mask mode without mask.
    EXPECT_THROW(paste_layer2layer_rect(r, floating.get(), r, l.get()), EAssertionFailed);
    EXPECT_THROW(paste_layer2layer_rect2(r, l.get(), r, nullptr, 0, 32, l.get()), EAssertionFailed);
    EXPECT_THROW(paste_layer2layer_rect2(r, l.get(), r, nullptr, 0, 4, l.get()), EAssertionFailed);
    // The source rectangle reaches column 4 of a layer whose last is 3; this paste asserts on that
    // instead of cutting the rectangle.
    EXPECT_THROW(paste_layer2layer_rect2(Rect(3, 3, 5, 5), l.get(), r, nullptr, 0, 1, l.get()),
                 EAssertionFailed);
}

TEST(Layer, Scrolling) {
    PLayer l = create_zlayer(8, 4, "ground");
    // Numbered from 1, no pixel is 0 beforehand, so a 0 after scrolling marks a cleared one.
    Number(*l, 1);
    PLayer before = create_zlayer(8, 4, "copy");
    Number(*before, 1);
    layer_scroll(l.get(), 4, 0);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(l->row(y)[x], x < 4 ? 0 : before->row(y)[x - 4]);
            EXPECT_EQ(l->zrow(y)[x], x < 4 ? 0 : before->zrow(y)[x - 4]);
        }
    Number(*l, 1);
    layer_scroll(l.get(), 0, 3);
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(l->row(y)[2], before->row(y)[2]); // uncovered lines keep their content
    EXPECT_EQ(l->row(3)[2], before->row(0)[2]);
    Number(*l, 1);
    layer_scroll(l.get(), -2, -1);
    EXPECT_EQ(l->row(0)[0], before->row(1)[2]);
    EXPECT_EQ(l->row(0)[6], 0);
    EXPECT_EQ(l->row(3)[0], before->row(3)[0]);

    // With float_begin set, scrolling turns the origin instead, against the movement and modulo
    // the size. 12 to the right counts as 4, so x goes from 1 to -3, which is 5; -11 counts as 3
    // the other way and brings x to 0, and -6 lines take y from 0 to 6 mod 4 = 2.
    l->float_begin = true;
    l->x = 1;
    uint64_t sum = test::LayerChecksum(*l);
    layer_scroll(l.get(), 8 + 4, 0);
    EXPECT_EQ(l->x, (1 - 4 + 8) % 8);
    layer_scroll(l.get(), -(8 + 3), -6);
    EXPECT_EQ(l->x, (5 + 3) % 8);
    EXPECT_EQ(l->y, 2);
    EXPECT_EQ(test::LayerChecksum(*l), sum); // no pixel moved
}

TEST(Layer, ConversionsAndOpenGlCopy) {
    test::ScopedFormat f(true);
    PLayer l = create_layer(3, 2, "odd");
    l->row(0)[0] = 0xF800;
    l->row(1)[2] = 0x001F;
    color2gray_table[0xF800] = 0x4208;
    layer_color2gray(l.get());
    EXPECT_EQ(l->row(0)[0], 0x4208);
    EXPECT_EQ(l->row(1)[2], color2gray_table[0x001F]);
    color2gray_table[0xF800] = 0;
    uint16_t p = 0xF81F;
    // 555 has one green bit less, so red moves down by one: 31, 0, 31 becomes 31 << 10 | 31 =
    // 0x7C1F.
    cnvmem565_555(&p, 1);
    EXPECT_EQ(p, 0x7C1F);

    l->row(0)[0] = 0xF800;
    POGLLayer ogl = create_ogllayer(*l);
    EXPECT_EQ(ogl->W, 4);
    EXPECT_EQ(ogl->H, 2);
    EXPECT_FALSE(ogl->zlayer);
    EXPECT_EQ(ogl->Data[0], 0x00FF0307u);
    // An odd width: row 1 is read where the layer keeps it, at its pitch.
    l->row(1)[0] = 0x1111;
    l->row(1)[1] = 0x2222;
    update_ogllayer_rect16(l.get(), ogl.get(), Rect(0, 0, 2, 1));
    auto* d16 = reinterpret_cast<uint16_t*>(ogl->Data.get());
    EXPECT_EQ(d16[3], 0x1111);
    EXPECT_EQ(d16[4], 0x2222);
    EXPECT_EQ(d16[0], 0xF800);
    PLayer other = create_layer(4, 2, "other");
    POGLLayer ogl2 = create_ogllayer(*other);
    uint32_t first = ogl2->Data[0];
    update_ogllayer_rect16(l.get(), ogl2.get(), Rect(0, 0, 2, 1));
    EXPECT_EQ(ogl2->Data[0], first); // another size: nothing

    PLayer z = create_zlayer(2, 2, "z");
    POGLLayer oz = create_ogllayer(*z);
    EXPECT_TRUE(oz->zlayer);
    POGLLayer none = create_ogllayerZ(*l);
    EXPECT_EQ(none->Data, nullptr);
    kill_ogllayer(oz);
    EXPECT_EQ(oz, nullptr);
}

TEST(Layer, ScaleDown) {
    test::ScopedFormat f(true);
    PLayer src = create_layer(5, 5, "src");
    // A chequerboard: each 2 by 2 block has two red and two black pixels, wherever it starts. Red
    // averages to 31 / 2 = 15, rounded down, which is 0x7800.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            src->row(y)[x] = (x + y) % 2 ? 0xF800 : 0x0000;
    PLayer dst = create_layer(3, 3, "dst");
    ScaleDownLayer(2, src.get(), dst.get());
    EXPECT_EQ(dst->row(0)[0], 0x7800); // half of full red
    EXPECT_EQ(dst->row(1)[1], 0x7800);
    EXPECT_EQ(dst->row(2)[2], 0); // only 2 x 2 written
    PLayer tiny = create_layer(1, 1, "tiny");
    ScaleDownLayer(2, src.get(), tiny.get());
    EXPECT_EQ(tiny->row(0)[0], 0);
    PLayer clipped = create_layer(2, 2, "c");
    ScaleDownLayerClip(2, Rect(2, 2, 5, 5), src.get(), clipped.get());
    EXPECT_EQ(clipped->row(0)[0], 0x7800);
    ScaleDownLayer(6, src.get(), dst.get()); // not a power of two: nothing
}

TEST(Layer, RegistryDump) {
    // Starting the registry again gives an empty list, whatever was registered before, so one new
    // layer makes the count 1.
    layers_init();
    PLayer kept = create_layer(2, 2, "kept");
    EXPECT_EQ(llog->List().size(), 1u);
    EXPECT_EQ(llog->Name(), "layer");
    EXPECT_EQ(llog256->Name(), "layer256");
    layers_done();
    EXPECT_EQ(llog, nullptr);
    kill_layer(kept); // after the registry ended
    // Tests that run after this one need the registry back; RecordsAndPitches, for one, reads llog
    // directly.
    layers_init();
}

} // namespace
} // namespace kelm
