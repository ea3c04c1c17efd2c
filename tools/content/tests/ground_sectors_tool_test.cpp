// The ground sector tool's model: cutting into sectors, the reductions, the two packing searches,
// the BMP and water image readers, and the file it writes, read back by the game's ground reader.
#include "core/text/errors.h"
#include "pictures/colour_formats.h"
#include "pictures/ground_sectors.h"
#include "tools/content/ground_sectors_tool.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>

namespace kelm::content {
namespace {

// A ground of cols x rows sectors; sector (c, r) is filled with index look(c, r) except for its
// top-left pixel, index 200 + c + r, so that no two sectors are alike unless look says so.
TGround256 Ground(int32_t cols, int32_t rows, uint8_t (*look)(int32_t, int32_t),
                  bool marks = true) {
    TGround256 g;
    g.Width = cols * GsSectorW;
    g.Height = rows * GsSectorH;
    g.Pixels.resize(size_t(g.Width) * size_t(g.Height));
    for (int32_t y = 0; y < g.Height; ++y)
        for (int32_t x = 0; x < g.Width; ++x) {
            const int32_t c = x / GsSectorW, r = y / GsSectorH;
            // With marks off, sectors of the same index are equal pixel for pixel, which the
            // packing tests need.
            const bool corner = marks && x % GsSectorW == 0 && y % GsSectorH == 0;
            g.Pixels[size_t(y) * size_t(g.Width) + size_t(x)] =
                corner ? uint8_t(200 + c + r) : look(c, r);
        }
    for (int32_t i = 0; i < 256; ++i)
        g.Palette[size_t(i)] = rgb_to_hicolor_565(uint8_t(i), uint8_t(255 - i), uint8_t(i / 2));
    return g;
}

// The values differ as long as there are at most five columns, since (5, 0) and (0, 1) both give
// 50. The grounds built with it here have at most four.
uint8_t Distinct(int32_t c, int32_t r) {
    return uint8_t(10 * c + 50 * r);
}

// The ground reader and PixForm565 are global, so each test starts with 5-6-5 colours, as the test
// palettes use, and leaves nothing behind for the next one.
class GroundSectorTool : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = PixForm565;
        PixForm565 = true;
    }
    void TearDown() override {
        grsec_close();
        // The hooks set by the tests hold references to their local variables, which are gone once
        // the test body ends, so they must be cleared here.
        GroundSectorHooks = {};
        PixForm565 = old_;
    }
    bool old_ = true;
};

TEST_F(GroundSectorTool, SectorCountsAndPadding) {
    struct Case {
        int32_t w, h, cols, rows;
    };
    // A part of a sector counts as a whole one: 60 x 50 is 4 pixels wider and 2 higher than a
    // sector and gives 2 x 2.
    const Case cases[] = {{112, 96, 2, 2}, {56, 96, 1, 2}, {60, 50, 2, 2}, {56, 48, 1, 1}};
    for (const Case& c : cases) {
        TGround256 g;
        g.Width = c.w;
        g.Height = c.h;
        g.Pixels.assign(size_t(c.w) * size_t(c.h), 7);
        TGroundSectorTool t;
        t.NewGB(g);
        EXPECT_EQ(t.Columns(), c.cols) << c.w;
        EXPECT_EQ(t.Rows(), c.rows) << c.h;
        // Padding holds index 0; the picture keeps its own pixels.
        const TGroundSector& last = t.Sec(c.cols - 1, c.rows - 1);
        // The part of the last sector that the picture covers. For 60 x 50 it is 4 x 2, so its
        // last own pixel is at 1 x 56 + 3 = 59, and padding starts at 4 in the first row and at
        // 112 below.
        const int32_t inX = c.w - (c.cols - 1) * GsSectorW, inY = c.h - (c.rows - 1) * GsSectorH;
        EXPECT_EQ(last.Full[size_t((inY - 1) * GsSectorW + inX - 1)], 7);
        if (inX < GsSectorW) {
            EXPECT_EQ(last.Full[size_t(inX)], 0);
        }
        if (inY < GsSectorH) {
            EXPECT_EQ(last.Full[size_t(inY * GsSectorW)], 0);
        }
        EXPECT_EQ(last.Mode, TSecMode::Full);
    }
    TGround256 big;
    // One column more than the most that is allowed; a single row keeps the test small.
    big.Width = 202 * GsSectorW;
    big.Height = GsSectorH;
    big.Pixels.assign(size_t(big.Width) * size_t(big.Height), 0);
    TGroundSectorTool t;
    EXPECT_THROW(t.NewGB(big), EPicException) << "more than 201 columns";
}

// With 2 x 2 sectors all but the first are in the last column or row, so they become references
// although their pictures differ.
TEST_F(GroundSectorTool, AutopackPointsTheLastColumnAndRowAtTheFirstSector) {
    TGroundSectorTool t;
    t.NewGB(Ground(2, 2, Distinct));
    t.Autopack(100, nullptr);
    EXPECT_EQ(t.Sec(0, 0).Mode, TSecMode::Full);
    EXPECT_EQ(t.Sec(0, 0).IsSource, 1);
    // References give their source as column and row here; the file stores one index instead,
    // checked further down.
    for (auto [c, r] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
        EXPECT_EQ(t.Sec(c, r).Mode, TSecMode::Dupl) << c << "," << r;
        EXPECT_EQ(t.Sec(c, r).DuplCol, 0);
        EXPECT_EQ(t.Sec(c, r).DuplRow, 0);
    }
    // Only sector (0, 0) is stored: 4 x 2688 bytes of picture, 2688 of them kept.
    EXPECT_EQ(t.SizeSummary(), "ground: 10/2kb   water: 0/0kb   total: 10/2kb   ");

    // No embedded picture and the normal form: the file holds the palette and the sectors
    // themselves.
    const std::vector<uint8_t> file = t.BuildFile({}, false);
    ASSERT_TRUE(grsec_load_image("t.gbi", file.data(), file.size())) << grsec_last_error;
    ASSERT_EQ(grsec_dx, 2);
    ASSERT_EQ(grsec_dy, 2);
    EXPECT_EQ(grsec[0].mode, 1);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(grsec[i].mode, 4) << i;
        EXPECT_EQ(grsec[i].dupl_s, 0) << i;
    }
    EXPECT_EQ(grsec[0].block, t.Sec(0, 0).Full);
}

// With one column the first sector is in the last column too. It must still keep its picture,
// since the reference below it needs a source that has one.
TEST_F(GroundSectorTool, AutopackOfOneColumnKeepsTheFirstSector) {
    TGroundSectorTool t;
    t.NewGB(Ground(1, 2, Distinct));
    t.Autopack(100, nullptr);
    EXPECT_EQ(t.Sec(0, 0).Mode, TSecMode::Full);
    EXPECT_EQ(t.Sec(0, 1).Mode, TSecMode::Dupl);
    const std::vector<uint8_t> file = t.BuildFile({}, false);
    EXPECT_TRUE(grsec_load_image("t.gbi", file.data(), file.size())) << grsec_last_error;
}

TEST_F(GroundSectorTool, AutopackMatchesAlikeSectorsAndSparesWater) {
    // Three columns, two rows: the first row's sectors (0, 0) and (1, 0) are the only ones not
    // under the edge.
    struct Case {
        const char* what;
        int32_t limit;
        bool sameCorner;
        bool water;
        TSecMode expected;
    };
    // A limit of 0 accepts equal pictures alone, while 100 also accepts one pixel of a near
    // colour. A water mask keeps a sector from becoming a reference even when the picture is
    // equal.
    const Case cases[] = {
        {"identical, exact comparison", 0, true, false, TSecMode::Dupl},
        {"one pixel apart, exact comparison", 0, false, false, TSecMode::Full},
        {"one pixel apart, within the limit", 100, false, false, TSecMode::Dupl},
        {"identical with a water mask", 0, true, true, TSecMode::Full},
    };
    for (const Case& c : cases) {
        TGround256 g = Ground(
            3, 2, [](int32_t, int32_t) -> uint8_t { return 40; }, false);
        // The second sector differs in one pixel, by a colour close to the first's.
        if (!c.sameCorner) g.Pixels[size_t(GsSectorW)] = 41;
        TGroundSectorTool t;
        t.NewGB(g);
        if (c.water) {
            // The water image has half the ground's width and its full height, so a sector's mask
            // is GsWaterW pixels wide and GsSectorH high.
            TWaterImage w;
            w.Width = 3 * GsWaterW;
            w.Height = 2 * GsSectorH;
            w.Pixels.assign(size_t(w.Width) * size_t(w.Height), 0);
            w.Pixels[size_t(GsWaterW) + 3] = 0x1234; // in sector (1, 0)
            // Flow data that says there are no items; the four zero bytes are the item count.
            w.Flow = {0, 0, 0, 0};
            // The mask is cut up when the image is set, so just the sector with the nonzero pixel
            // gets one.
            t.NewWI(w);
            ASSERT_FALSE(t.Sec(1, 0).Water.empty());
            ASSERT_TRUE(t.Sec(0, 0).Water.empty());
        }
        t.Autopack(c.limit, nullptr);
        EXPECT_EQ(t.Sec(1, 0).Mode, c.expected) << c.what;
        if (c.expected == TSecMode::Dupl) {
            EXPECT_EQ(t.Sec(1, 0).DuplCol, 0) << c.what;
            EXPECT_EQ(t.Sec(0, 0).IsSource, 1) << c.what;
        }
        const std::vector<uint8_t> file = t.BuildFile({}, false);
        EXPECT_TRUE(grsec_load_image("t.gbi", file.data(), file.size()))
            << c.what << ": " << grsec_last_error;
        if (c.water) {
            // 129 is the mode of a full picture, 1, plus 128 for the water mask that follows it.
            EXPECT_EQ(grsec[1].mode, 129);
            ASSERT_EQ(grsec[1].block.size(), 2u * 2688u);
            // The mask comes after the 2688 picture bytes, two bytes a pixel with the low one
            // first, so pixel 3 of its first row is at 6 and 7.
            EXPECT_EQ(grsec[1].block[2688 + 6], 0x34);
            EXPECT_EQ(grsec[1].block[2688 + 7], 0x12);
        }
    }
}

// The search works in steps that must run in this order: phase 1 lists for each sector its
// candidates, and phases 2 and 3 turn those lists into references. Unlike Autopack, it leaves the
// sectors at the edge alone: C stays full in the last column and row.
TEST_F(GroundSectorTool, AutopackPTReferencesTheMostListedSectorsFirst) {
    // A A A / B B C: the A sectors list each other at distance 0, the B sectors each other.
    TGroundSectorTool t;
    t.NewGB(Ground(
        3, 2, [](int32_t c, int32_t r) -> uint8_t { return r == 0  ? 20
                                                           : c < 2 ? 120
                                                                   : 240; },
        false));
    std::vector<std::string> captions;
    const auto progress = [&](const std::string& s) { captions.push_back(s); };
    t.AutopackPTPhase1(progress);
    // All five other sectors are listed, also the unlike ones; it is the limit of 1000 in the next
    // call that keeps B and C from pointing at A.
    EXPECT_EQ(t.Sec(0, 0).Candidates.size(), 5u);
    EXPECT_EQ(t.Sec(0, 0).Threshold, 10000) << "the list is not full";
    t.AutopackPTPhases23(1000, progress);
    const TSecMode F = TSecMode::Full, D = TSecMode::Dupl;
    struct Case {
        int32_t c, r;
        TSecMode mode;
        int32_t dc, dr;
    };
    // One A and one B keep their pictures and the others point at them: (1, 0) and (2, 0) at (0,
    // 0), and (1, 1) at (0, 1). The source columns of the full rows are not compared.
    const Case cases[] = {{0, 0, F, 0, 0}, {1, 0, D, 0, 0}, {2, 0, D, 0, 0},
                          {0, 1, F, 0, 0}, {1, 1, D, 0, 1}, {2, 1, F, 0, 0}};
    for (const Case& c : cases) {
        const TGroundSector& s = t.Sec(c.c, c.r);
        EXPECT_EQ(s.Mode, c.mode) << c.c << "," << c.r;
        if (c.mode == D) {
            EXPECT_EQ(std::pair(s.DuplCol, s.DuplRow), std::pair(c.dc, c.dr));
        }
    }
    EXPECT_EQ(captions.front(), "autopack PT, phase 1, 0/0");
    // The order of the captions is fixed at the first and the last; this one just has to appear in
    // between.
    EXPECT_NE(std::find(captions.begin(), captions.end(), "autopack PT, phase 2, inv mark"),
              captions.end());
    EXPECT_EQ(captions.back(), "autopack PT, phase 3, dupl 1");
}

TEST_F(GroundSectorTool, ReductionsAverageNeighboursToTheNearestColour) {
    TGround256 g;
    g.Width = GsSectorW;
    g.Height = GsSectorH;
    g.Pixels.assign(size_t(GsSectorW) * GsSectorH, 1);
    // Four greys, so that each average has one clear nearest entry: 0 and 255 give about 128,
    // index 2, and 0 with three times 255 gives about 191, nearest to 192, index 3.
    g.Palette[0] = rgb_to_hicolor_565(0, 0, 0);
    g.Palette[1] = rgb_to_hicolor_565(255, 255, 255);
    g.Palette[2] = rgb_to_hicolor_565(128, 128, 128);
    g.Palette[3] = rgb_to_hicolor_565(192, 192, 192);
    // Row 0 starts black, white: their average is mid grey; the 2 x 2 block of black, white,
    // white, white averages to light grey.
    g.Pixels[0] = 0;
    TGroundSectorTool t;
    t.NewGB(g);
    // ChangeMode takes the wanted mode from the sector itself, so Mode has to be set before the
    // call; otherwise Reduced would be made for the old mode.
    t.Sec(0, 0).Mode = TSecMode::Half;
    t.ChangeMode(0, 0);
    // Reduced keeps the full 56 x 48 layout, with the averaged index repeated for both pixels of a
    // pair.
    EXPECT_EQ(t.Sec(0, 0).Reduced[0], 2);
    EXPECT_EQ(t.Sec(0, 0).Reduced[1], 2);
    EXPECT_EQ(t.Sec(0, 0).Reduced[size_t(GsSectorW)], 1) << "the second row is all white";
    t.Sec(0, 0).Mode = TSecMode::Quarter;
    t.ChangeMode(0, 0);
    // A quarter covers blocks of 2 x 2, so the same index must stand in both rows; the next block,
    // at 2, is all white.
    for (size_t i : {size_t(0), size_t(1), size_t(GsSectorW), size_t(GsSectorW + 1)})
        EXPECT_EQ(t.Sec(0, 0).Reduced[i], 3) << i;
    EXPECT_EQ(t.Sec(0, 0).Reduced[2], 1);

    // Written as 48 x 28 and 24 x 28 indexes; the reader takes both.
    for (TSecMode m : {TSecMode::Half, TSecMode::Quarter}) {
        // The sector was last reduced to a quarter. Going back to half must give index 2 again,
        // which shows that the reduction starts from Full; the block in Reduced now holds index 3
        // throughout.
        t.Sec(0, 0).Mode = m;
        t.ChangeMode(0, 0);
        const std::vector<uint8_t> file = t.BuildFile({}, false);
        ASSERT_TRUE(grsec_load_image("t.gbi", file.data(), file.size())) << grsec_last_error;
        EXPECT_EQ(grsec[0].mode, uint8_t(m));
        // The file drops the repeated pixels: half keeps every second column, 2688 / 2 = 1344, and
        // quarter every second row as well, 672.
        EXPECT_EQ(grsec[0].block.size(), m == TSecMode::Half ? 1344u : 672u);
        EXPECT_EQ(grsec[0].block[0], m == TSecMode::Half ? 2 : 3);
    }
    // The lowest green bit never enters a comparison.
    EXPECT_EQ(t.PaletteColour(1) & 0x20, 0);
    EXPECT_EQ(TGroundSectorTool::AverageColour(0xFFFF, 0xFFFF) & 0x20, 0);
}

TEST_F(GroundSectorTool, NormalFileLayout) {
    TGroundSectorTool t;
    t.NewGB(Ground(2, 1, Distinct));
    const std::vector<uint8_t> f = t.BuildFile({}, false);
    const size_t sector = 1 + 2688 + 4;
    // The parts in order: five 32-bit header values, 256 colours of two bytes, two sectors, three
    // 32-bit values, a 16-bit text length and the text. That makes 5935 bytes.
    ASSERT_EQ(f.size(), 20 + 512 + 2 * sector + 4 + 4 + 4 + 2 + 3);
    auto i32 = [&](size_t at) {
        int32_t v = 0;
        // Copied byte by byte, because the values behind the first sector do not start at a
        // multiple of four.
        std::memcpy(&v, &f[at], 4);
        return v;
    };
    EXPECT_EQ(i32(0), 1);
    EXPECT_EQ(i32(4), 56);
    EXPECT_EQ(i32(8), 48);
    EXPECT_EQ(i32(12), 2);
    EXPECT_EQ(i32(16), 1);
    EXPECT_EQ(f[20] | f[21] << 8, t.Ground().Palette[0]);
    EXPECT_EQ(f[532], 1);
    // The number 1234 closes each sector, behind its mode byte and 2688 indexes.
    EXPECT_EQ(i32(532 + 1 + 2688), 1234);
    const size_t end = 532 + 2 * sector;
    EXPECT_EQ(i32(end), 5678);
    EXPECT_EQ(i32(end + 4), 0) << "no water items";
    EXPECT_EQ(i32(end + 8), 6666);
    // The low byte of the length of the text that ends the file.
    EXPECT_EQ(f[end + 12], 3);
    EXPECT_EQ(std::string(f.end() - 3, f.end()), "EOF");
}

TEST_F(GroundSectorTool, ThinFileWithAnEmbeddedPicture) {
    TGroundSectorTool t;
    // 60 x 40 pixels round up to 2 x 1 sectors, which is what the header below gives.
    t.NewGB(FlatGround(60, 40));
    EXPECT_EQ(t.Sec(0, 0).Full[0], 0);
    EXPECT_EQ(t.Ground().Palette[0], rgb_to_hicolor_565(72, 36, 0));
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    const std::vector<uint8_t> f = t.BuildFile(png, true);
    // The thin form starts with 2 instead of 1 and has neither palette nor sectors: after the
    // sector size and the grid come a 0, the picture's length of 7 and its bytes, 35 in all.
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 56,   0,   0,   0,   48, 0, 0, 0,
                                           2, 0, 0, 0, 1,    0,   0,   0,   0,  0, 0, 0,
                                           7, 0, 0, 0, 0x89, 'P', 'N', 'G', 1,  2, 3};
    EXPECT_EQ(f, expected);
    // The game's reader takes it and hands the picture to its decoder.
    std::vector<uint8_t> seen;
    // The seven bytes are no real picture, so the hook stands in for the decoder: it notes what it
    // is given and returns a 2 x 1 image, whose width shows up in the layer below.
    GroundSectorHooks.decode_png = [&](const uint8_t* b, size_t n, TRGBImage& img) {
        seen.assign(b, b + n);
        img.w = 2, img.h = 1, img.rgb.assign(6, 9);
        return true;
    };
    ASSERT_TRUE(grsec_load_image("t.gbip", f.data(), f.size())) << grsec_last_error;
    EXPECT_EQ(seen, png);
    ASSERT_TRUE(gr16layer);
    EXPECT_EQ(gr16layer->dx, 2);
}

TEST_F(GroundSectorTool, NormalFilesCarryTheirPictureToTheGame) {
    // A length of 6666 is the normal form's end mark; a picture of that size still arrives.
    for (const size_t size : {size_t(7), size_t(6665), size_t(6666), size_t(6667)}) {
        TGroundSectorTool t;
        t.NewGB(FlatGround(112, 48));
        std::vector<uint8_t> png(size, 0x5a);
        png[0] = 0x89;
        const std::vector<uint8_t> f = t.BuildFile(png, false);
        EXPECT_EQ(std::string(f.end() - 3, f.end()), "EOF") << size;
        std::vector<uint8_t> seen;
        // Set again for each size, because it refers to the `seen` of this round.
        GroundSectorHooks.decode_png = [&](const uint8_t* b, size_t n, TRGBImage& img) {
            seen.assign(b, b + n);
            img.w = 2, img.h = 1, img.rgb.assign(6, 9);
            return true;
        };
        ASSERT_TRUE(grsec_load_image("t.gbi", f.data(), f.size())) << grsec_last_error;
        // The decoder may be handed more bytes than the picture has, so just the beginning is
        // compared. The assertion keeps std::equal from reading past the end of `seen`.
        ASSERT_GE(seen.size(), png.size()) << size;
        EXPECT_TRUE(std::equal(png.begin(), png.end(), seen.begin())) << size;
        EXPECT_TRUE(gr16layer) << size;
        EXPECT_EQ(grsec_dx, 2);
        EXPECT_EQ(grsec_dy, 1);
        grsec_close();
    }
}

TEST_F(GroundSectorTool, EverySectorFormReadsBackAsWritten) {
    // Three sectors with water at full, half and quarter resolution, one reference; the game's
    // reader must give back each mode byte, block and mask.
    TGroundSectorTool t;
    t.NewGB(Ground(4, 1, Distinct));
    TWaterImage w;
    w.Width = 4 * GsWaterW;
    w.Height = GsSectorH;
    w.Pixels.resize(size_t(w.Width) * size_t(w.Height));
    // The 5376 values are all different and none is 0, so each sector has a mask and a mix-up
    // between sectors, rows or columns shows.
    for (size_t i = 0; i < w.Pixels.size(); ++i)
        w.Pixels[i] = uint16_t(0x1000 + i);
    w.Flow = {0, 0, 0, 0};
    t.NewWI(w);
    t.Sec(1, 0).Mode = TSecMode::Half;
    t.ChangeMode(1, 0);
    t.Sec(2, 0).Mode = TSecMode::Quarter;
    t.ChangeMode(2, 0);
    // Sector 3 has water of its own, but as a reference it is stored with mode 4 and the index of
    // its source alone.
    t.MakeReference(3, 0, 1, 0);
    const std::vector<uint8_t> f = t.BuildFile({}, false);
    ASSERT_TRUE(grsec_load_image("w.gbi", f.data(), f.size())) << grsec_last_error;
    ASSERT_EQ(grsec_dx, 4);
    ASSERT_EQ(grsec_dy, 1);
    for (int32_t i = 0; i < 256; ++i)
        EXPECT_EQ((*grsec_pal)[size_t(i)], t.Ground().Palette[size_t(i)]) << i;
    struct Case {
        uint8_t mode;
        size_t picture; // bytes before the mask
    };
    // The modes are 1, 2 and 3 for full, half and quarter, each plus 128 for the mask. The mask
    // keeps its full 2688 bytes at each resolution.
    const Case cases[] = {{129, 2688}, {130, 1344}, {131, 672}};
    for (int32_t c = 0; c < 3; ++c) {
        const TGroundSector& s = t.Sec(c, 0);
        const tgrsec& g = grsec[size_t(c)];
        EXPECT_EQ(g.mode, cases[c].mode) << c;
        ASSERT_EQ(g.block.size(), cases[c].picture + 2688) << c;
        std::vector<uint8_t> picture;
        // Half skips every second column, quarter every second column and row; this rebuilds the
        // stored picture from the full-size Reduced.
        const int32_t stepX = c == 0 ? 1 : 2, stepY = c == 2 ? 2 : 1;
        const std::vector<uint8_t>& from = c == 0 ? s.Full : s.Reduced;
        for (int32_t y = 0; y < GsSectorH; y += stepY)
            for (int32_t x = 0; x < GsSectorW; x += stepX)
                picture.push_back(from[size_t(y) * GsSectorW + size_t(x)]);
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), g.block.begin())) << c;
        for (int32_t y = 0; y < GsSectorH; ++y)
            for (int32_t x = 0; x < GsWaterW; ++x) {
                // Within the file a mask has its own rows of GsWaterW pixels, while in the source
                // image the row spans all four sectors, hence the two ways of counting.
                const size_t at = cases[c].picture + size_t(2 * (y * GsWaterW + x));
                const uint16_t v = w.Pixels[size_t(y) * size_t(w.Width) + size_t(c * GsWaterW + x)];
                ASSERT_EQ(g.block[at] | g.block[at + 1] << 8, v) << c << " " << x << "," << y;
            }
    }
    EXPECT_EQ(grsec[3].mode, 4);
    EXPECT_EQ(grsec[3].dupl_s, 1);
}

TEST_F(GroundSectorTool, AReferenceBeyondASignedIndexStoresItsSourcesPicture) {
    // 201 x 164 sectors: sector (10, 163) has the index 10 + 163 x 201 = 32773.
    TGround256 g;
    g.Width = 201 * GsSectorW;
    g.Height = 164 * GsSectorH;
    g.Pixels.assign(size_t(g.Width) * size_t(g.Height), 5);
    // The source's top-left pixel alone is 9 and all others are 5, so finding a 9 in sector 0
    // proves that its picture came from (10, 163).
    g.Pixels[size_t(163 * GsSectorH) * size_t(g.Width) + size_t(10 * GsSectorW)] = 9;
    TGroundSectorTool t;
    // Moved, since the ground has more than 88 million pixels.
    t.NewGB(std::move(g));
    // 32773 is past 32767, the largest signed 16-bit index. The file then holds the source's
    // picture in place of the reference, so sector 0 reads back with mode 1.
    t.MakeReference(0, 0, 10, 163);
    t.MakeReference(1, 0, 0, 1); // index 201 fits
    ASSERT_EQ(t.Sec(10, 163).IsSource, 1);
    const std::vector<uint8_t> f = t.BuildFile({}, false);
    ASSERT_TRUE(grsec_load_image("big.gbi", f.data(), f.size())) << grsec_last_error;
    EXPECT_EQ(grsec[0].mode, 1);
    ASSERT_EQ(grsec[0].block.size(), 2688u);
    EXPECT_EQ(grsec[0].block[0], 9);
    EXPECT_EQ(grsec[1].mode, 4);
    EXPECT_EQ(grsec[1].dupl_s, 201);
}

TEST_F(GroundSectorTool, ReferencesWithoutAPictureAreRefused) {
    TGroundSectorTool t;
    t.NewGB(Ground(2, 1, Distinct));
    // Sector (1, 0) is marked as a reference before (0, 0) points at it, so neither of the two
    // would bring a picture, and BuildFile must throw instead of writing such a file.
    t.Sec(1, 0).Mode = TSecMode::Dupl;
    t.MakeReference(0, 0, 1, 0);
    EXPECT_THROW(t.BuildFile({}, false), EPicException);
}

TEST_F(GroundSectorTool, BmpRoundTripAndRefusedFiles) {
    TGround256 g = Ground(1, 1, Distinct);
    // A width that is no multiple of four makes the writer add three bytes to each row and the
    // reader drop them again.
    g.Width = 53; // rows padded to 56 bytes
    g.Pixels.resize(size_t(53 * 48));
    // The last pixel of the first row, next to the padding: an error in the row length would move
    // or lose it.
    g.Pixels[52] = 77;
    const std::vector<uint8_t> bmp = WriteBmp8(g);
    const TGround256 back = ReadBmp8(bmp.data(), bmp.size());
    EXPECT_EQ(back.Width, 53);
    EXPECT_EQ(back.Height, 48);
    EXPECT_EQ(back.Pixels, g.Pixels);
    EXPECT_EQ(back.Palette, g.Palette);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Each copy has one thing changed in the BMP header or length: the bits per pixel at 28, the
    // compression at 30, the width at 18 to 21, or the last ten bytes cut off.
    std::vector<uint8_t> deep = bmp, packed = bmp, cut = bmp, wide = bmp;
    deep[28] = 24;
    packed[30] = 1;
    cut.resize(cut.size() - 10);
    // The width becomes 0x7FFFFFFF, so the reader must refuse it before it works out a row length
    // or allocates.
    wide[18] = wide[19] = wide[20] = 0xFF, wide[21] = 0x7F;
    const Case cases[] = {
        {"24 bits", deep, "not 8 bits bmp!"},
        {"compressed", packed, nullptr},
        {"cut short", cut, nullptr},
        {"too wide", wide, nullptr},
        {"not a bmp", {'X', 'Y', 1, 2}, nullptr},
        {"empty", {}, nullptr},
    };
    for (const Case& c : cases) {
        try {
            ReadBmp8(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << c.what;
        } catch (const EPicException& e) {
            // A null message means that the type of the exception is enough.
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message) << c.what;
            }
        }
    }
}

// Builds a water image file: width, height and a 0 as 32-bit values, the 16-bit pixels, then the
// flow bytes as given. One pixel, (2, 1), is 0xABCD if the image is wide enough; the rest are 0.
std::vector<uint8_t> WaterFile(int32_t w, int32_t h, const std::vector<uint8_t>& flow) {
    std::vector<uint8_t> b;
    auto i32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    };
    i32(w), i32(h), i32(0);
    // Rows are padded to an even number of pixels. A width of -1 gives 0, so the file with the
    // negative size has no pixels at all.
    const int32_t stride = (w + 1) / 2 * 2;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < stride; ++x) {
            const uint16_t v = x < w && y == 1 && x == 2 ? 0xABCD : 0;
            b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
        }
    b.insert(b.end(), flow.begin(), flow.end());
    return b;
}

TEST_F(GroundSectorTool, WaterImagesReadCutAndPassTheirFlowThrough) {
    // One item: three values, its length 2, then its two bytes.
    const std::vector<uint8_t> flow = {1, 0, 0, 0, 7, 0, 0, 0, 8, 0,    0,
                                       0, 2, 0, 0, 0, 9, 0, 0, 0, 0xEE, 0xFF};
    const std::vector<uint8_t> file = WaterFile(GsWaterW * 2, GsSectorH, flow);
    const TWaterImage w = ReadWaterImage(file.data(), file.size());
    EXPECT_EQ(w.Flow, flow);
    // The image is 56 pixels wide, so row 1 starts at 56 and the marked pixel is at 58.
    EXPECT_EQ(w.Pixels[size_t(GsWaterW * 2 + 2)], 0xABCD);

    TGroundSectorTool t;
    // The mask is cut to the ground's sectors, so there must be a ground before a water image is
    // accepted.
    EXPECT_THROW(t.NewWI(w), EPicException) << "load ground first!";
    t.NewGB(Ground(2, 1, Distinct));
    t.NewWI(w);
    EXPECT_FALSE(t.Sec(0, 0).Water.empty());
    EXPECT_TRUE(t.Sec(1, 0).Water.empty()) << "an all-zero mask is dropped";
    const std::vector<uint8_t> f = t.BuildFile({}, false);
    ASSERT_TRUE(grsec_load_image("w.gbi", f.data(), f.size())) << grsec_last_error;
    EXPECT_EQ(grsec[0].mode, 129);
    // The flow bytes go into the file unchanged, in front of its last nine: the end mark of four,
    // the text length of two and the three letters.
    EXPECT_EQ(std::vector<uint8_t>(f.end() - 9 - ptrdiff_t(flow.size()), f.end() - 9), flow);

    // An image of another size is scaled to half the ground's width.
    const std::vector<uint8_t> small = WaterFile(GsWaterW, GsSectorH / 2, {0, 0, 0, 0});
    t.NewWI(ReadWaterImage(small.data(), small.size()));
    EXPECT_FALSE(t.Sec(0, 0).Water.empty());
    EXPECT_EQ(t.Sec(0, 0).Water[size_t(2 * GsWaterW + 4)], 0xABCD) << "pixel (2, 1) covers (4, 2)";

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> longItem = file;
    // Byte 12 of the flow block is the low byte of the item's length, behind the item count and
    // the values 7 and 8. With 200 in place of 2 the item would end far past the file.
    longItem[file.size() - flow.size() + 12] = 200;
    // Forty bytes are the 12-byte header and the first 14 pixels. The 2 x 2 file has all its
    // pixels but ends before the item count, which must be there even for no items.
    const Case cases[] = {
        {"cut in the pixels", std::vector<uint8_t>(file.begin(), file.begin() + 40)},
        {"an item longer than the file", longItem},
        {"no flow block", WaterFile(2, 2, {})},
        {"negative size", WaterFile(-1, 2, {0, 0, 0, 0})},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ReadWaterImage(c.bytes.data(), c.bytes.size()), EPicException) << c.what;
}

} // namespace
} // namespace kelm::content
