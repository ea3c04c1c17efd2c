// The wrap-around 'Z' blitters drawing from a picture in blocks of eight columns (its indices, or
// its colours made ready through the palette) against the one decoding the picture's codes pair by
// pair: the same colours and depths in every element of the layer, wherever memory wraps, the
// window cuts or the depths tie.
#include "core/text/errors.h"
#include "pictures/blitters.h"
#include "pictures/picset.h"
#include "pictures/tests/pictures_test_util.h"

#include <gtest/gtest.h>
#include <optional>

namespace kelm {
namespace {

using test::Pixels;

constexpr int32_t kLw = 40, kLh = 30;

// A picture of thin blades: runs of one to three pixels between holes of every length, a row
// without pixels, a row full of them, a hole long enough to take two transparent codes, and
// pixels on both sides of every multiple of eight; or solid, every pixel drawn.
struct TBlades {
    int32_t w, h;
    Pixels px;
    std::vector<uint8_t> image;
};

TBlades Blades(int32_t w, int32_t h, uint32_t seed, bool solid) {
    TBlades b{w, h, Pixels(size_t(w) * h, -1), {}};
    auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int32_t r = 0; r < h; ++r) {
        int32_t c = solid ? 0 : int32_t(rnd() % 3);
        while (c < w) {
            const int32_t run = r == 2 || solid ? w : 1 + int32_t(rnd() % 3);
            for (int32_t k = 0; k < run && c < w; ++k, ++c)
                b.px[size_t(r) * w + c] =
                    r == 1 && !solid ? -1
                                     : test::ZPix(1 + int32_t(rnd() % 255), int32_t(rnd() % 256));
            c += int32_t(rnd() % 6);
        }
    }
    // Row 3 is one pixel at each end of a hole of more than 255.
    if (w > 260 && h > 3) {
        std::fill(b.px.begin() + 3 * w, b.px.begin() + 4 * w, -1);
        b.px[size_t(3) * w] = test::ZPix(9, 40);
        b.px[size_t(3) * w + 259] = test::ZPix(10, 41);
    }
    b.image = test::EncodeZ(b.px, w, h);
    return b;
}

// Colours and depths that vary by element; some depths are those the pictures' pixels get, so
// that ties are met, and some carry water marks in the high bits.
PLayer Filled() {
    PLayer l = create_zlayer(kLw, kLh, "wrapped");
    for (int32_t y = 0; y < kLh; ++y)
        for (int32_t x = 0; x < kLw; ++x) {
            l->row(y)[x] = uint16_t(x * 977 + y * 131);
            uint16_t z = uint16_t((x * 37 + y * 59) & 0xFF);
            if ((x + 2 * y) % 7 == 0) z |= 0xC000;
            l->zrow(y)[x] = z;
        }
    return l;
}

std::array<uint16_t, 256> BlockPalette() {
    std::array<uint16_t, 256> pal{};
    for (int32_t i = 0; i < 256; ++i)
        pal[size_t(i)] = uint16_t(i * 40503u + 7);
    return pal;
}

struct TCase {
    const char* name;
    int32_t pw, ph;   // picture size
    int32_t x, y;     // drawing position (offsets -3, -5)
    TRect window;     // the clip, in the layer's logical coordinates
    int32_t fx, fy;   // the layer's origin in memory
    int32_t fdx, fdy; // the memory's width and height (at most the layer's)
    uint16_t zdef;
    bool draws; // some pixel lies inside the window
};

constexpr int16_t kBlockOx = -3, kBlockOy = -5;

const TCase kCases[] = {
    {"inside, origin 0", 29, 9, 10, 10, Rect(0, 0, kLw, kLh), 0, 0, kLw, kLh, 20, true},
    {"width of whole blocks", 32, 9, 10, 10, Rect(0, 0, kLw, kLh), 0, 0, kLw, kLh, 20, true},
    {"cut left by one column", 24, 9, 10, 10, Rect(8, 0, kLw, kLh), 0, 0, kLw, kLh, 20, true},
    {"odd position", 29, 9, 11, 10, Rect(0, 0, kLw, kLh), 0, 0, kLw, kLh, 20, true},
    {"rows wrap", 29, 9, 10, 28, Rect(0, 0, kLw, kLh), 0, 7, kLw, kLh, 20, true},
    {"memory's last row inside the picture", 29, 9, 10, 10, Rect(0, 0, kLw, kLh), 0, 20, kLw, kLh,
     20, true},
    {"picture ends on the memory's last row", 29, 9, 10, 10, Rect(0, 0, kLw, kLh), 0, 16, kLw, kLh,
     20, true},
    {"picture's last row past the memory's", 29, 9, 10, 10, Rect(0, 0, kLw, kLh), 0, 17, kLw, kLh,
     20, true},
    {"both wrap, origin negative", 29, 9, 10, 26, Rect(0, 0, kLw, kLh), -5, -9, kLw, kLh, 20, true},
    {"cut left in a block", 29, 9, 10, 10, Rect(12, 0, kLw, kLh), 5, 3, kLw, kLh, 20, true},
    {"cut right in a block", 29, 9, 10, 10, Rect(0, 0, 30, kLh), 5, 3, kLw, kLh, 20, true},
    {"cut top and bottom", 29, 9, 10, 10, Rect(0, 7, kLw, 9), 5, 3, kLw, kLh, 20, true},
    {"window narrower than a block", 29, 9, 10, 10, Rect(15, 0, 20, kLh), 38, 0, kLw, kLh, 20,
     true},
    {"window ends just past the picture", 29, 9, 10, 10, Rect(0, 0, 37, kLh), 0, 0, kLw, kLh, 20,
     true},
    {"depths carry into the high byte", 29, 9, 10, 10, Rect(0, 0, kLw, kLh), 17, 2, kLw, kLh, 250,
     true},
    {"narrow memory", 21, 9, 4, 10, Rect(0, 0, 22, kLh), 13, 0, 22, 20, 20, true},
    {"one column", 1, 6, 8, 8, Rect(0, 0, kLw, kLh), 39, 0, kLw, kLh, 20, true},
    {"seven columns", 7, 6, 8, 8, Rect(0, 0, kLw, kLh), 34, 0, kLw, kLh, 20, true},
    {"long hole", 270, 5, 3, 8, Rect(0, 0, kLw, kLh), 11, 0, kLw, kLh, 20, true},
    {"rows wider than memory", 29, 9, 10, 10, Rect(0, 0, kLw, kLh), 30, 0, 24, kLh, 20, true},
    {"rows refused as wider than memory", 29, 9, 10, 10, Rect(0, 0, kLw, kLh), 30, 0, 16, kLh, 20,
     true},
    {"outside", 29, 9, 70, 10, Rect(0, 0, kLw, kLh), 30, 0, kLw, kLh, 20, false},
    {"offset with a high byte of its own", 29, 9, 10, 10, Rect(0, 0, kLw, kLh), 17, 2, kLw, kLh,
     0x2F3, true},
    // Four blocks side by side and a fifth, the last reaching the layer's right edge.
    {"five blocks a row, to the right edge", 37, 9, 3, 10, Rect(0, 0, kLw, kLh), 0, 0, kLw, kLh, 20,
     true},
    // Three blocks side by side, drawn at once.
    {"three blocks a row", 21, 9, 10, 10, Rect(0, 0, kLw, kLh), 0, 0, kLw, kLh, 20, true},
};

// What a blitter did: the layer's elements, or the error it raised.
struct TOutcome {
    std::vector<uint16_t> colours, depths;
    std::optional<std::string> error;
};

template <class Draw> TOutcome Drawn(Draw draw) {
    PLayer l = Filled();
    TOutcome out;
    try {
        draw(*l);
    } catch (const EPicException& e) {
        out.error = e.what();
    }
    for (int32_t y = 0; y < kLh; ++y)
        for (int32_t x = 0; x < kLw; ++x) {
            out.colours.push_back(l->row(y)[x]);
            out.depths.push_back(l->zrow(y)[x]);
        }
    return out;
}

TEST(ZBlocks, WrapAroundBlocksDrawAsThePairByPairBlitter) {
    const test::ScopedWideBlocks keep_wide;
    const auto pal = BlockPalette();
    const TOutcome untouched = Drawn([](tlayer&) {});
    uint32_t seed = 7;
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const bool solid : {false, true}) {
            const TBlades b = Blades(c.pw, c.ph, seed += 101, solid);
            TZBlocks made;
            ASSERT_TRUE(make_z_blocks(b.image.data(), uint16_t(c.pw), uint16_t(c.ph),
                                      b.image.size(), made));
            TZColourRuns runs;
            ASSERT_TRUE(make_z_colours(b.image.data(), uint16_t(c.pw), uint16_t(c.ph),
                                       b.image.size(), pal.data(), runs));
            const auto wx1 = uint16_t(c.window.Left), wy1 = uint16_t(c.window.Top);
            const auto wdx = uint16_t(c.window.Right - c.window.Left);
            const auto wdy = uint16_t(c.window.Bottom - c.window.Top);
            // Every column of memory as the one where the layer's logical rows start.
            bool drew = false;
            for (int32_t shift = 0; shift < c.fdx; ++shift) {
                const int32_t fx = c.fx + shift;
                const TOutcome plain = Drawn([&](tlayer& l) {
                    draw_z_float(b.image.data(), l.surface, l.pitch, l.zpitch, pal.data(), c.x, c.y,
                                 uint16_t(c.pw), uint16_t(c.ph), kBlockOx, kBlockOy, wx1, wy1, wdx,
                                 wdy, c.zdef, fx, c.fy, c.fdx, c.fdy);
                });
                const TOutcome blocks = Drawn([&](tlayer& l) {
                    draw_z_float_blocks(made, b.image.data(), l.surface, l.pitch, l.zpitch,
                                        pal.data(), c.x, c.y, uint16_t(c.pw), uint16_t(c.ph),
                                        kBlockOx, kBlockOy, wx1, wy1, wdx, wdy, c.zdef, fx, c.fy,
                                        c.fdx, c.fdy);
                });
                // From the colours made ready, two blocks side by side at once where the
                // processor can, and one by one.
                auto draw_coloured = [&](bool wide) {
                    set_wide_made_blocks(wide);
                    return Drawn([&](tlayer& l) {
                        draw_z_float_coloured(runs, b.image.data(), l.surface, l.pitch, l.zpitch,
                                              pal.data(), c.x, c.y, uint16_t(c.pw), uint16_t(c.ph),
                                              kBlockOx, kBlockOy, wx1, wy1, wdx, wdy, c.zdef, fx,
                                              c.fy, c.fdx, c.fdy);
                    });
                };
                const TOutcome narrow = draw_coloured(false);
                const TOutcome coloured = draw_coloured(true);
                const auto where = [&](size_t i) {
                    return std::string(solid ? "solid" : "blades") + ", memory origin " +
                           std::to_string(fx) + ", at " + std::to_string(i % kLw) + "," +
                           std::to_string(i / kLw);
                };
                ASSERT_EQ(blocks.error, plain.error) << where(0);
                ASSERT_EQ(coloured.error, plain.error) << where(0);
                ASSERT_EQ(narrow.error, plain.error) << where(0);
                drew = drew || plain.colours != untouched.colours;
                for (size_t i = 0; i < plain.colours.size(); ++i) {
                    ASSERT_EQ(blocks.colours[i], plain.colours[i]) << "colour, " << where(i);
                    ASSERT_EQ(blocks.depths[i], plain.depths[i]) << "depth, " << where(i);
                    ASSERT_EQ(coloured.colours[i], plain.colours[i])
                        << "colour made ready, " << where(i);
                    ASSERT_EQ(coloured.depths[i], plain.depths[i])
                        << "depth made ready, " << where(i);
                    ASSERT_EQ(narrow.colours[i], plain.colours[i])
                        << "colour made ready, block by block, " << where(i);
                    ASSERT_EQ(narrow.depths[i], plain.depths[i])
                        << "depth made ready, block by block, " << where(i);
                }
            }
            EXPECT_EQ(drew, c.draws) << (solid ? "solid" : "blades");
        }
    }
}

TEST(ZBlocks, ColoursMadeReadyDrawAlikeInLayersOfEveryPitchInTurn) {
    // One picture made ready, drawn into layers of changing widths one after another (back to a
    // width met before, too), whole and into wrap-around memory whose rows wrap, must draw as the
    // blitters from the codes in each.
    const test::ScopedWideBlocks keep_wide;
    const auto pal = BlockPalette();
    const TBlades b = Blades(29, 9, 41, false);
    TZColourRuns runs;
    ASSERT_TRUE(make_z_colours(b.image.data(), 29, 9, b.image.size(), pal.data(), runs));
    auto filled = [](int32_t w) {
        PLayer l = create_zlayer(w, kLh, "pitch");
        for (int32_t y = 0; y < kLh; ++y)
            for (int32_t x = 0; x < w; ++x) {
                l->row(y)[x] = uint16_t(x * 977 + y * 131);
                l->zrow(y)[x] = uint16_t((x * 37 + y * 59) & 0xFF);
            }
        return l;
    };
    auto same = [](const tlayer& a, const tlayer& want, const std::string& what) {
        for (int32_t y = 0; y < kLh; ++y)
            for (int32_t x = 0; x < want.dx; ++x) {
                ASSERT_EQ(a.row(y)[x], want.row(y)[x]) << what << " colour at " << x << "," << y;
                ASSERT_EQ(a.zrow(y)[x], want.zrow(y)[x]) << what << " depth at " << x << "," << y;
            }
    };
    const uint16_t w9 = 9;
    for (const bool wide : {true, false}) {
        set_wide_made_blocks(wide);
        for (const int32_t w : {40, 72, 40, 33, 56, 72}) {
            const std::string what =
                "width " + std::to_string(w) + ", wide " + std::to_string(wide);
            const auto wdx = uint16_t(w), wdy = uint16_t(kLh);
            PLayer made = filled(w), codes = filled(w);
            draw_z_coloured(true, b.image.data(), runs, made->surface, made->pitch, made->zpitch,
                            10, 12, 29, w9, kBlockOx, kBlockOy, 0, 0, wdx, wdy, 20);
            draw_z(b.image.data(), codes->surface, codes->pitch, codes->zpitch, pal.data(), 10, 12,
                   29, w9, kBlockOx, kBlockOy, 0, 0, wdx, wdy, 20);
            same(*made, *codes, what);
            PLayer fmade = filled(w), fcodes = filled(w);
            draw_z_float_coloured(runs, b.image.data(), fmade->surface, fmade->pitch, fmade->zpitch,
                                  pal.data(), 10, 12, 29, w9, kBlockOx, kBlockOy, 0, 0, wdx, wdy,
                                  20, 0, 19, w, kLh);
            draw_z_float(b.image.data(), fcodes->surface, fcodes->pitch, fcodes->zpitch, pal.data(),
                         10, 12, 29, w9, kBlockOx, kBlockOy, 0, 0, wdx, wdy, 20, 0, 19, w, kLh);
            same(*fmade, *fcodes, what + ", wrapping");
        }
    }
}

TEST(ZBlocks, BlockPlacesFollowThePitchAndAreRefusedPast30Bits) {
    // One pixel a row at column 9 of 40,000 rows: one block a row, at column 8. Its places are
    // row * pitch + 16 bytes for a pitch they fit, none for one they do not (the drawing then
    // goes block by block), and right again for the first pitch.
    constexpr int32_t kRows = 40000;
    Pixels px(size_t(10) * kRows, -1);
    for (int32_t r = 0; r < kRows; ++r)
        px[size_t(r) * 10 + 9] = test::ZPix(3, 4);
    const auto image = test::EncodeZ(px, 10, kRows);
    const auto pal = BlockPalette();
    TZColourRuns runs;
    ASSERT_TRUE(make_z_colours(image.data(), 10, uint16_t(kRows), image.size(), pal.data(), runs));
    for (const int32_t pitch : {80, 1 << 17, 96, 80}) {
        const uint32_t* places = runs.places_for(pitch);
        if (int64_t(kRows - 1) * pitch + 16 > int64_t(TZColourRuns::kPlaceBytes)) {
            EXPECT_EQ(places, nullptr) << pitch;
            continue;
        }
        ASSERT_NE(places, nullptr) << pitch;
        for (int32_t r : {0, 1, 777, kRows - 1})
            EXPECT_EQ(places[r], uint32_t(r) * uint32_t(pitch) + 16) << pitch << " row " << r;
    }
    EXPECT_EQ(runs.places_for(0), nullptr);
}

TEST(ZBlocks, BlocksHoldEachPixelsIndexAndDepthInItsColumn) {
    // Row 0: pixels at columns 0, 7 and 8 (two blocks); row 1 none; row 2: one pixel at 17.
    Pixels px(20 * 3, -1);
    px[0] = test::ZPix(5, 1);
    px[7] = test::ZPix(6, 2);
    px[8] = test::ZPix(7, 3);
    px[2 * 20 + 17] = test::ZPix(8, 200);
    const auto image = test::EncodeZ(px, 20, 3);
    TZBlocks made;
    ASSERT_TRUE(make_z_blocks(image.data(), 20, 3, image.size(), made));
    EXPECT_EQ(made.rows, (std::vector<uint32_t>{0, 2, 2, 3}));
    EXPECT_EQ(made.x, (std::vector<uint16_t>{0, 8, 16}));
    const std::vector<uint8_t> want = {
        5, 0, 0, 0, 0, 0, 0, 6, 1, 0,   0, 0, 0, 0, 0, 2, // columns 0..7
        7, 0, 0, 0, 0, 0, 0, 0, 3, 0,   0, 0, 0, 0, 0, 0, // columns 8..15
        0, 8, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, // columns 16..23
    };
    EXPECT_EQ(made.codes, want);

    // Pairs starting at an odd offset are refused, with nothing made.
    auto odd = image;
    Put32(odd.data() + 4, Get32(odd.data() + 4) + 1);
    EXPECT_FALSE(make_z_blocks(odd.data(), 20, 3, odd.size(), made));
    EXPECT_TRUE(made.x.empty() && made.codes.empty() && made.rows.empty());
}

TEST(ZBlocks, APaletteKeptGivesWayOnlyWhenAskedTo) {
    // A picture keeps its colours for four palettes; a fifth asked for without replacing gets
    // nothing and the four stay, asked for with replacing it takes one's place.
    const TBlades b = Blades(13, 5, 3, true);
    auto file = WriteSpriteFile('Z', false, {test::Picture('Z', b.px, 13, 5, kBlockOx, kBlockOy)});
    TPicSet set("test", 1);
    set.load_picfile_image("test", file.data(), file.size());
    const TPic* pic = set.GetPic(1);
    ASSERT_NE(pic, nullptr);
    std::array<std::array<uint16_t, 256>, 5> pals{};
    for (size_t i = 0; i < pals.size(); ++i)
        pals[i].fill(uint16_t(0x1000 * (i + 1)));
    // With all four taken, only a palette kept is given without replacing.
    const uint16_t first = uint16_t(b.px[0] >> 8);
    for (size_t i = 0; i < 4; ++i) {
        const TZColourRuns* made = pic->z_colours(pals[i].data(), false);
        ASSERT_NE(made, nullptr) << i;
        EXPECT_EQ(made->colours[0], pals[i][first]) << i;
    }
    EXPECT_EQ(pic->z_colours(pals[4].data(), false), nullptr);
    for (size_t i = 0; i < 4; ++i) {
        const TZColourRuns* made = pic->z_colours(pals[i].data(), false);
        ASSERT_NE(made, nullptr) << i;
        EXPECT_EQ(made->colours[0], pals[i][first]) << i;
    }
    const TZColourRuns* fifth = pic->z_colours(pals[4].data(), true);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->colours[0], pals[4][first]);
    int32_t still = 0;
    for (size_t i = 0; i < 4; ++i)
        still += pic->z_colours(pals[i].data(), false) != nullptr;
    EXPECT_EQ(still, 3);
}

} // namespace
} // namespace kelm
