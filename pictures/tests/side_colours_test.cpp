// Side colour ramps, palette brightness, head colour lists and the grass grid.
#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"
#include "pictures/side_colours.h"
#include "pictures/tests/pictures_test_util.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using Rgb = std::array<int32_t, 3>;

TEST(SideColours, Ramps) {
    // Colours hold red in the lowest byte, so 0x3366CC is red 204, green 102, blue 51. The results
    // come in the order red, green, blue; step 0 is nearly black and step 23 stops just short of
    // the full colour.
    EXPECT_EQ(ramp_components(0x3366CC, 0, 24, 1), (Rgb{8, 1, 0}));
    EXPECT_EQ(ramp_components(0x3366CC, 12, 24, 1), (Rgb{97, 24, 6}));
    EXPECT_EQ(ramp_components(0x3366CC, 23, 24, 1), (Rgb{202, 100, 49}));
    EXPECT_EQ(ramp_components(0x0000FF, 0, 24, 1), (Rgb{11, 0, 0}));
    EXPECT_EQ(ramp_components(0x0000FF, 12, 24, 1)[0], 122);
    EXPECT_EQ(ramp_components(0x0000FF, 23, 24, 1)[0], 253);
    // A component that is zero in the colour stays zero at every step, so pure red never picks up
    // green or blue.
    for (int32_t i = 0; i < 24; ++i) {
        Rgb red = ramp_components(0x0000FF, i, 24, 1);
        EXPECT_EQ(red[1], 0);
        EXPECT_EQ(red[2], 0);
        EXPECT_EQ(ramp_components(0, i, 24, 1), (Rgb{0, 0, 0}));
    }
    // r = g: red leads, so green follows red's curve exactly.
    Rgb yellow = ramp_components(0x00FFFF, 5, 24, 1);
    EXPECT_EQ(yellow[0], yellow[1]);

    test::ScopedFormat f(true);
    tpal pal{};
    // Writes 24 steps from entry 25, that is 25 to 48. Entries 24 and 49 are checked because
    // neighbouring ramps lie directly against each other.
    prepare_color(&pal, 25, 24, 1, 0x0000FF);
    EXPECT_EQ(pal[24], 0);
    EXPECT_EQ(pal[25], rgb_to_hicolor(11, 0, 0));
    EXPECT_EQ(pal[48], rgb_to_hicolor(253, 0, 0));
    EXPECT_EQ(pal[49], 0);
    // A null palette is accepted and nothing is written; the call only has to return.
    prepare_color(nullptr, 1, 24, 1, 0xFF);
}

TEST(SideColours, CopiesAndBrightness) {
    test::ScopedFormat f(true);
    tpal pal{};
    pal[0] = rgb_to_hicolor(100, 200, 40);
    pal[1] = rgb_to_hicolor(200, 200, 200);
    // The copy must be independent: it is brightened below while pal stays the source for the
    // later steps.
    PPal copy = copy_palette(&pal, "copy");
    EXPECT_EQ(*copy, pal);
    EXPECT_EQ(copy_palette(nullptr, "none"), nullptr);
    brighter_palette(copy.get(), 0.7);
    uint8_t r, g, b;
    hicolor_to_rgb((*copy)[0], r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{160, 252, 64})); // 96 x 1.7 = 163; 200 x 1.7 clamped to 255
    tpal dark{};
    // The target comes first and the source second. Half of 200 is 100; green keeps it in six
    // bits, while red and blue have five and drop to 96.
    change_brightness(&dark, &pal, 50);
    hicolor_to_rgb(dark[1], r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{96, 100, 96}));
    copy_palette2(&dark, &pal);
    EXPECT_EQ(dark, pal);
    // 0x0A64C8 is red 200, green 100, blue 10, and the result is 30 percent of each: 60, 30, 3.
    EXPECT_EQ(neaktivni_barva(0x0A64C8), rgb_to_color(60, 30, 3));
    // Takes the owning pointer by reference and leaves it null, so the palette cannot be used
    // afterwards.
    disp_palette(copy);
    EXPECT_EQ(copy, nullptr);
}

TEST(SideColours, HeadColourLists) {
    // The first two entries are the first two colours whatever the text says. The letters decide
    // the other five: here entries 2 and 3 take the third colour, the capital B counting like a
    // small one, and entry 4 falls back to the second.
    auto l = head_colour_list(0x303060, 0x111111, 0x222222, "xBy");
    EXPECT_EQ(l[0], 0x303060u);
    EXPECT_EQ(l[1], 0x111111u);
    EXPECT_EQ(l[2], 0x222222u);
    EXPECT_EQ(l[3], 0x222222u);
    EXPECT_EQ(l[4], 0x111111u);
    auto one = head_colour_list(0x303060, 0x111111, 0x222222, "B");
    EXPECT_EQ(one[2], 0x111111u); // the first character is not read
    auto all = head_colour_list(1, 2, 3, "-bymco");
    EXPECT_EQ(all, (std::array<uint32_t, 7>{1, 2, 3, 3, 3, 3, 3}));
    test::ScopedFormat f(true);
    tpal pal{};
    // Ramp k starts at entry 1 + 24k, so the seventh starts at 145, and + 23 is the last step of a
    // ramp. Ramps 2 and 6 share the third colour and must match; ramps 0 and 1 differ.
    fill_ramps(&pal, head_colour_list(0x0000FF, 0x00FF00, 0xFF0000, "-bymco"));
    EXPECT_EQ(pal[145 + 23], pal[49 + 23]);
    EXPECT_NE(pal[1 + 23], pal[25 + 23]);
}

TEST(SideColours, GrassGrid) {
    test::ScopedFormat f(true);
    std::array<std::array<tpal, 8>, 8> cells{};
    TGrassGrid g{};
    // Rows and columns of the grid count from 1 to 7; index 0 stays unused.
    for (int32_t r = 1; r <= 7; ++r)
        for (int32_t c = 1; c <= 7; ++c)
            g[r][c] = &cells[r][c];
    cells[4][4][0] = rgb_to_hicolor(200, 100, 40);
    // The whole middle column gets the centre's colours while all other cells stay black, so any
    // colour found outside column 4 afterwards was mixed from it.
    for (int32_t r = 1; r <= 7; ++r)
        cells[r][4] = cells[4][4];
    rebuild_grass_palette(g);
    uint8_t r, gg, b;
    // L = (800 + 500 + 40) div 10 = 134; top row: 0.1 x + 0.3 L.
    hicolor_to_rgb(cells[1][4][0], r, gg, b);
    // Red is 20 + 40.2 = 60, green 10 + 40.2 = 50, blue 4 + 40.2 = 44; packing to 565 cuts them to
    // 56, 48 and 40.
    EXPECT_EQ((Rgb{r, gg, b}), (Rgb{56, 48, 40}));
    hicolor_to_rgb(cells[4][1][0], r, gg, b);
    EXPECT_EQ((Rgb{r, gg, b}), (Rgb{152, 76, 24})); // 76 % of the centre (200, 100, 40), packed
    // Entry 256 is the fogged form of entry 0, made from the centre's colour as it stands after
    // the rebuild.
    EXPECT_EQ(cells[4][4][256], prepare_fogpal_tofog(cells[4][4][0]));
}

} // namespace
} // namespace kelm
