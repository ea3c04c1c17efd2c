// The water image file, the height maps and their blur, the colour mask and the wave strokes.
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "core/text/string_list.h"
#include "drawing/ground_layer.h"
#include "drawing/water_waves.h"
#include "editor/background_refresh.h"
#include "editor/colour_mask.h"
#include "editor/ground_image.h"
#include "editor/height_export.h"
#include "editor/tests/file_bytes.h"
#include "editor/water_editor.h"
#include "map/hex_map.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"
#include "pictures/water_image_file.h"
#include "platform/tests/support/temp_folder.h"

#include <array>
#include <climits>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

using test::read_file;
using test::u32;

class PictureTools : public ::testing::Test {
protected:
    void SetUp() override {
        PixForm565 = true;
        map_create(6, 6); // map rectangle (-56, -96) to (210, 186): 266 x 282
        grwater_closemap();
    }
    void TearDown() override {
        ground_image_done();
        grwater_closemap();
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
    }
};

void put32(std::string& b, int32_t v) {
    for (int k = 0; k < 4; ++k)
        b.push_back(char(uint32_t(v) >> (8 * k)));
}

TEST(WaterImageFile, HeaderRowsOfEvenWidthAndTheWaveListAreWrittenAndReadBack) {
    TWaterImage w;
    w.Width = 5;
    w.Height = 3;
    for (int32_t i = 0; i < 15; ++i)
        w.Pixels.push_back(uint16_t(0x8100 + i));
    std::string flow;
    put32(flow, 1);
    for (int32_t v : {7, 8, 2, 3})
        put32(flow, v);
    flow += "\x12\x22";
    w.Flow.assign(flow.begin(), flow.end());
    const std::vector<uint8_t> bytes = WriteWaterImage(w);
    const std::string b(bytes.begin(), bytes.end());
    EXPECT_EQ(u32(b, 0), 5u);
    EXPECT_EQ(u32(b, 4), 3u);
    EXPECT_EQ(u32(b, 8), 12u); // even(5) x 2
    ASSERT_EQ(b.size(), 12u + 3 * 12 + flow.size());
    EXPECT_EQ(test::u16(b, 12 + 12 + 2), 0x8106); // row 1, pixel 1
    EXPECT_EQ(test::u16(b, 12 + 10), 0);          // the padding pixel of row 0
    EXPECT_EQ(b.substr(48), flow);
    const TWaterImage back = ReadWaterImage(bytes.data(), bytes.size());
    EXPECT_EQ(back.Width, 5);
    EXPECT_EQ(back.Height, 3);
    EXPECT_EQ(back.Pixels, w.Pixels);
    EXPECT_EQ(back.Flow, w.Flow);
}

TEST(WaterImageFile, DamagedFilesAreRefusedWithTheirReason) {
    auto file = [](int32_t width, int32_t height, size_t rows, int32_t waves, int32_t length) {
        std::string b;
        put32(b, width);
        put32(b, height);
        put32(b, 4);
        b.append(rows, '\0');
        put32(b, waves);
        for (int32_t i = 0; i < std::min(waves, 2); ++i) {
            for (int32_t v : {0, 0, length, 0})
                put32(b, v);
            if (length > 0) b.append(size_t(length), '\0');
        }
        return b;
    };
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"", "water image: the file ends too early"},
        {file(0, 2, 0, 0, 0), "water image: a size of 0 x 2 is not read"},
        {file(2, -1, 0, 0, 0), "water image: a size of 2 x -1 is not read"},
        {file(2, 2, 7, 0, 0), "water image: the file ends too early"},
        {file(2, 2, 8, 257, 0), "prilis mnoho vlnek!!"},
        {file(2, 2, 8, 1, -3), "water image: an item of negative length"},
        {file(2, 2, 8, 2, 1).substr(0, 8 + 4 + 8 + 4 + 17), "water image: the file ends too early"},
    };
    for (const Case& c : cases) {
        try {
            ReadWaterImage(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
            ADD_FAILURE() << c.reason;
        } catch (const EPicException& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
}

TEST_F(PictureTools, TheWaterImageIsSavedWithItsWavesAndADamagedFileChangesNothing) {
    TBmp8 bitmap;
    bitmap.width = 7;
    bitmap.height = 2;
    // A wave of kind 1 starting at (0, 0) that runs right over two path pixels of speed 3 and 4.
    bitmap.index = {3, 19, 20, 1, 0, 15, 0, 0, 0, 0, 0, 0, 1, 1};
    water_load_image(bitmap);
    ASSERT_NE(waterimage, nullptr);
    EXPECT_EQ(waterimage->dx, 3); // 7 div 2
    ASSERT_EQ(nproud, 1);
    EXPECT_EQ(proud[1].x0, -56);
    EXPECT_EQ(proud[1].y0, -96);
    EXPECT_EQ(proud[1].typ, 1);
    EXPECT_EQ(proud[1].data, (std::vector<uint8_t>{2 + 16 * 3, 2 + 16 * 4}));
    const uint8_t* row0 = waterimage->surface;
    EXPECT_EQ(row0[0], 128); // the start and the path became water
    EXPECT_EQ(row0[2], 128);
    EXPECT_EQ(row0[4], 0);
    EXPECT_EQ(row0[5], 64); // depth filled once
    test::TempFolder folder;
    waterimage_save(folder / "a.wi");
    const std::string b = read_file(folder / "a.wi");
    EXPECT_EQ(u32(b, 0), 3u);
    EXPECT_EQ(u32(b, 4), 2u);
    EXPECT_EQ(u32(b, 8), 8u);
    const size_t waves = 12 + 2 * 8;
    EXPECT_EQ(u32(b, waves), 1u);
    EXPECT_EQ(u32(b, waves + 4), uint32_t(-56));
    EXPECT_EQ(u32(b, waves + 12), 2u);
    EXPECT_EQ(u32(b, waves + 16), 1u);
    EXPECT_EQ(b.size(), waves + 20 + 2);

    const std::string damaged = b.substr(0, 12) + "\x01";
    EXPECT_THROW(
        waterimage_load_bytes(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()),
        EPicException);
    EXPECT_EQ(waterimage->dx, 3);
    EXPECT_EQ(nproud, 1);
    grwater_closemap();
    waterimage.reset();
    waterimage_load_bytes(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    ASSERT_NE(waterimage, nullptr);
    EXPECT_EQ(waterimage->surface[5], 64);
    EXPECT_EQ(nproud, 1);
    EXPECT_EQ(proud[1].data.size(), 2u);
}

TEST_F(PictureTools, AWavePathPrefersTheDirectionAwayFromItsStartAndTriesTheSidesInTurn) {
    // A start of kind 0 at (0, 0) with path pixels of speeds 1, 2, 3 and 0 turning down and
    // right, a path pixel (1, 0) the wave passes by, and a start of kind 7 with no path left.
    TBmp8 bitmap;
    bitmap.width = 5;
    bitmap.height = 4;
    bitmap.index = {2,  20, 0,  0,  0, //
                    17, 0,  0,  0,  0, //
                    0,  18, 19, 16, 0, //
                    0,  0,  0,  0,  9};
    water_make_waves(bitmap);
    ASSERT_EQ(nproud, 2);
    // From the start every side is as far: down (4) before right (2); then down and, with
    // (0, 2) dry, down-right (3); then right (2) after down, down-right and down-left fail;
    // then, in the diagonal sector, right (2) once down-right (3) fails.
    EXPECT_EQ(proud[1].typ, 0);
    EXPECT_EQ(proud[1].x0, -56);
    EXPECT_EQ(proud[1].y0, -96);
    EXPECT_EQ(proud[1].data, (std::vector<uint8_t>{4 + 16 * 1, 3 + 16 * 2, 2 + 16 * 3, 2}));
    EXPECT_EQ(proud[2].typ, 7);
    EXPECT_EQ(proud[2].x0, 4 - 56);
    EXPECT_EQ(proud[2].y0, 3 - 96);
    EXPECT_TRUE(proud[2].data.empty());
    // Starts and paths are water now, and so is the path pixel no wave reached.
    EXPECT_EQ(bitmap.index, (std::vector<uint8_t>{1, 1, 0, 0, 0, //
                                                  1, 0, 0, 0, 0, //
                                                  0, 1, 1, 1, 0, //
                                                  0, 0, 0, 0, 1}));
}

TEST_F(PictureTools, TooManyWaveStartsAndInvalidValuesStopWithTheirAssertion) {
    TBmp8 many;
    many.width = 300;
    many.height = 1;
    many.index.assign(300, 2);
    try {
        water_make_waves(many);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()), "prilis mnoho vlnek!!");
    }
    EXPECT_EQ(nproud, 256); // the waves made so far stay
    TBmp8 bad;
    bad.width = 4;
    bad.height = 1;
    bad.index = {1, 12, 0, 0};
    EXPECT_THROW(water_load_image(bad), EAssertionFailed);
}

TEST(WaveStrokes, StrokesSnapToEightDirectionsAndTakeTheirDirectionColour) {
    int32_t ex = 0, ey = 0;
    wave_snap_end(5, 5, 15, 8, ex, ey);
    EXPECT_EQ(ex, 15);
    EXPECT_EQ(ey, 5);
    wave_snap_end(5, 5, 15, 15, ex, ey);
    EXPECT_EQ(ex, 19);
    EXPECT_EQ(ey, 19);
    wave_snap_end(5, 5, 5, 5, ex, ey);
    EXPECT_EQ(ex, 5);
    EXPECT_EQ(ey, 5);
    EXPECT_EQ(wave_direction_colour(0, 0, 10, 0), (TRgb{0, 119, 28}));
    EXPECT_EQ(wave_direction_colour(0, 0, -10, -10), (TRgb{128, 128, 128}));
    EXPECT_EQ(wave_direction_colour(0, 0, 0, 10), (TRgb{0, 255, 255}));
    EXPECT_EQ(wave_direction_colour(3, 3, 3, 3), (TRgb{0, 0, 255}));
}

TEST(WaveStrokes, WavesFileKeepsTheStrokesAndAShortFileReadsZeros) {
    test::TempFolder folder;
    const std::vector<twavedef> waves = {{1, 2, 3, 4, 7}, {-5, 6, 7, 8, 2}};
    save_waves_file(folder / "waves.dat", waves);
    std::string b = read_file(folder / "waves.dat");
    EXPECT_EQ(b.size(), 2u + 40);
    const auto back = load_waves_file(folder / "waves.dat");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].x1, -5);
    EXPECT_EQ(highest_wave_number(back), 7);
    b.resize(2 + 20 + 4); // the second stroke ends after its x1
    folder.Put("short.dat", b);
    const auto cut = load_waves_file(folder / "short.dat");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1].x1, -5);
    EXPECT_EQ(cut[1].y1, 0);
    EXPECT_EQ(cut[1].number, 0);
    EXPECT_TRUE(load_waves_file(folder / "none.dat").empty());
}

// A colour table as the program's folder holds it: white 0, the water's blue 1, the start of a
// stroke running right (its direction colour) 8 and the stroke's red 16; the other entries grey.
std::vector<uint8_t> colour_table() {
    std::vector<uint8_t> table(1024, 1);
    auto set = [&](size_t i, uint8_t r, uint8_t g, uint8_t b) {
        table[4 * i] = b;
        table[4 * i + 1] = g;
        table[4 * i + 2] = r;
        table[4 * i + 3] = 0;
    };
    set(0, 255, 255, 255);
    set(1, 0, 0, 255);
    set(8, 0, 119, 28);
    set(16, 255, 0, 0);
    return table;
}

TEST(WaveStrokes, TheColourTableIsReadFromItsFileAndAMissingOneStopsWithTheFileError) {
    test::TempFolder folder;
    const std::string path = folder.Str() + "water.colortable";
    const auto write = [&path](const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    try {
        water_colortable_load(path);
        ADD_FAILURE() << "a missing table was read";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + path + "\". ", 0), 0u)
            << e.what();
    }
    const std::vector<uint8_t> table = colour_table();
    write(table);
    EXPECT_EQ(water_colortable_load(path), table);
    // A table cut short is refused when the picture is reduced.
    write(std::vector<uint8_t>(table.begin(), table.begin() + 1020));
    EXPECT_THROW(water_reduce(TBmp24(1, 1), water_colortable_load(path)), EPicException);
}

TEST(WaveStrokes, StrokesReachingFarOutsideThePictureAreDrawnWhereTheyCrossIt) {
    // Strokes read from a stranger's "waves.dat" may span the whole 32-bit range; walking them
    // pixel by pixel would take minutes each.
    const TBmp24 mask(8, 8);
    std::vector<twavedef> strokes;
    for (int32_t k = 0; k < 16; ++k) {
        strokes.push_back({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 2 * k + 1});
        strokes.push_back({0, 2, INT32_MAX, 2, 2 * k + 2});
    }
    TBmp24 picture = water_strokes_picture(mask, strokes);
    const auto at = [&picture](int32_t x, int32_t y) {
        const uint8_t* p = picture.pixel(x, y);
        return std::array<uint8_t, 3>{p[2], p[1], p[0]};
    };
    const std::array<uint8_t, 3> red{255, 0, 0}, black{0, 0, 0}, right{0, 119, 28};
    EXPECT_EQ(at(0, 2), right); // the start in the colour of direction (1, 0)
    for (int32_t x = 1; x < 8; ++x)
        EXPECT_EQ(at(x, 2), red) << x;
    for (int32_t k = 0; k < 8; ++k) {
        if (k != 2) {
            EXPECT_EQ(at(k, k), red) << k;
        }
    }
    EXPECT_EQ(at(5, 0), black);
    EXPECT_EQ(at(0, 7), black);
}

TEST(WaveStrokes, SavePictureReducesToTheColourTable) {
    TBmp24 mask(8, 1);
    for (int32_t x = 0; x < 8; ++x) {
        uint8_t* p = mask.pixel(x, 0);
        p[0] = 255;
        p[1] = p[2] = x < 6 ? 0 : 255; // water, then two white pixels
    }
    const TBmp24 picture = water_strokes_picture(mask, {{0, 0, 4, 0, 1}});
    const TBmp8 bitmap = water_reduce(picture, colour_table());
    // The start in the colour of direction (1, 0), the red path, water and no water.
    EXPECT_EQ(bitmap.index, (std::vector<uint8_t>{8, 16, 16, 16, 1, 1, 0, 0}));
}

TEST(HeightMaps, TheTriangleFillWeighsTheVerticesByDistance) {
    TBmp24 picture(30, 30);
    const int32_t x[3] = {0, 20, 0}, y[3] = {0, 0, 20};
    const int32_t equal[3] = {90, 90, 90};
    fill_weighted_triangle(picture.bgr.data(), 30, 30, x, y, equal);
    EXPECT_EQ(picture.pixel(5, 5)[0], 255); // 3 x 90 limited
    EXPECT_EQ(picture.pixel(25, 25)[0], 0); // outside the triangle
    const int32_t values[3] = {10, 40, 70};
    fill_weighted_triangle(picture.bgr.data(), 30, 30, x, y, values);
    // At the first vertex: (h1 + h2 d3 / S + h3 d2 / S) / 2 with d2 = d3 = 20.
    EXPECT_EQ(picture.pixel(0, 0)[2], uint8_t(std::nearbyint(3 * (10 + 40 * 0.5 + 70 * 0.5) / 2)));
}

TEST_F(PictureTools, TheWaterHeightMapLeavesDryHexesBlackAndTheDepthsFillWaterPixels) {
    int32_t w = 0, h = 0;
    height_map_size(w, h);
    EXPECT_EQ(w, 266 - 112);
    EXPECT_EQ(h, 282 - 192);
    TBmp24 picture(w, h);
    render_water_height_map(picture.bgr.data(), w, h);
    EXPECT_EQ(std::set<uint8_t>(picture.bgr.begin(), picture.bgr.end()), std::set<uint8_t>{0});
    render_height_map(picture.bgr.data(), w, h);
    EXPECT_EQ(std::set<uint8_t>(picture.bgr.begin(), picture.bgr.end()), std::set<uint8_t>{0});

    EXPECT_FALSE(compute_water_zbuffer()); // no water image: "no water anim map!"
    waterimage = create_layer(133, 282, "water");
    clear_layer(waterimage.get(), 0);
    for (int32_t y = 0; y < 282; ++y)
        for (int32_t x = 0; x < 266; ++x)
            waterimage->surface[y * waterimage->pitch + x] = 128;
    // Hex (2, 2) 40 below its water: every vertex depth is limited to 31.
    hexes[2][2].hladina = 40;
    recompute_water_image_depths();
    int32_t cx = 0, cy = 0, px = 0, py = 0, height = 0;
    hex_to_node(2, 2, cx, cy);
    node_draw_position(cx, cy, px, py, height);
    EXPECT_EQ(waterimage->surface[py * waterimage->pitch + px], 159);
    // The hex's centre pixel to be filled once.
    uint8_t& centre = waterimage->surface[py * waterimage->pitch + px];
    centre = 64;
    EXPECT_TRUE(compute_water_zbuffer());
    // At the centre node itself the depth is the centre's: limited to 31, the flag dropped.
    EXPECT_EQ(centre, 31);
    const std::vector<uint8_t> once(waterimage->surface,
                                    waterimage->surface + 282 * waterimage->pitch);
    EXPECT_TRUE(compute_water_zbuffer());
    EXPECT_EQ(
        std::vector<uint8_t>(waterimage->surface, waterimage->surface + 282 * waterimage->pitch),
        once);
    // Without the hex's water the filled-once pixel keeps its value; water pixels go back to 128.
    hexes[2][2].hladina = 0;
    EXPECT_TRUE(compute_water_zbuffer());
    EXPECT_EQ(centre, 31);
    EXPECT_EQ(waterimage->surface[py * waterimage->pitch + px + 1], 128);
}

TEST(ColourMask, HueFollowsTheKindAndSaturationTheSlope) {
    struct Case {
        int32_t kind, level;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {12, 6, 223, 31, 31}, // hue 1: red
        {6, 6, 31, 223, 223}, // hue 0.5: cyan
        {1, 6, 223, 127, 31}, // hue 1/12
        {12, 0, 159, 95, 95}, // saturation 0.25
    };
    for (const Case& c : cases) {
        uint8_t r = 0, g = 0, b = 0;
        colour_mask_colour(c.kind, c.level, r, g, b);
        EXPECT_EQ(r, c.r) << c.kind << " " << c.level;
        EXPECT_EQ(g, c.g) << c.kind << " " << c.level;
        EXPECT_EQ(b, c.b) << c.kind << " " << c.level;
    }
    uint8_t r = 0, g = 0, b = 0;
    hsl_to_rgb(0.3L, 0, 0.5L, r, g, b);
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 127);
}

TEST_F(PictureTools, AMapOfOneKindIsOneColourAndFilledInside) {
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
            hexes[y][x].teren = 12;
            hexes[y][x].svah = uint8_t(x % 3); // ignored with the slope
        }
    for (bool fill : {false, true}) {
        const TBmp24 mask = generate_colour_mask(true, fill);
        EXPECT_EQ(mask.width, 266);
        EXPECT_EQ(mask.height, 282);
        std::set<uint32_t> colours;
        for (size_t p = 0; p < mask.bgr.size(); p += 3)
            colours.insert(uint32_t(mask.bgr[p]) | uint32_t(mask.bgr[p + 1]) << 8 |
                           uint32_t(mask.bgr[p + 2]) << 16);
        EXPECT_EQ(colours, (std::set<uint32_t>{0, 0xDF1F1F})) << fill;
        // The point of hex (2, 2): its interior is painted only when filled.
        const uint8_t* centre = const_cast<TBmp24&>(mask).pixel(28 * 2 - 14 * 2 + 40, 18 * 2 + 100);
        EXPECT_EQ(centre[2], fill ? 223 : 0);
    }
}

TEST_F(PictureTools, TheGroundImageIsExportedShiftedByOneAndImportedOnlyAtTheMapsSize) {
    ground_create_image256();
    ASSERT_NE(U_ground::image256, nullptr);
    U_ground::image256->row(0)[0] = 255;
    U_ground::image256->row(0)[1] = 7;
    const TBmp8 picture = ground_image256_bmp8();
    EXPECT_EQ(picture.width, 266);
    EXPECT_EQ(picture.index[0], 0);
    EXPECT_EQ(picture.index[1], 8);
    TBmp8 wrong = picture;
    wrong.width = 265;
    wrong.index.resize(265 * 282);
    EXPECT_FALSE(ground_image_load(wrong));
    EXPECT_EQ(U_ground::image256->row(0)[1], 7);
    ASSERT_TRUE(ground_image_load(picture));
    EXPECT_EQ(U_ground::image256->row(0)[1], 8); // the bytes unchanged
    ASSERT_NE(U_ground::image256->pal, nullptr);
}

TEST_F(PictureTools, TheGeneratedGroundImageHoldsTheRegistrationCross) {
    layers_init();
    ground_image_generate(); // no dummy textures: black terrain under the cross
    tlayer256* image = U_ground::image256.get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->dx, 266);
    EXPECT_EQ(image->dy, 282);
    ASSERT_NE(image->pal, nullptr);
    auto colour = [&](int32_t x, int32_t y) {
        uint8_t r = 0, g = 0, b = 0;
        hicolor_to_rgb((*image->pal)[image->row(y)[x]], r, g, b);
        return std::array<uint8_t, 3>{r, g, b};
    };
    EXPECT_EQ(colour(20, 20)[0], 248); // red, as 5-6-5 keeps it
    EXPECT_EQ(colour(20, 20)[1], 0);
    EXPECT_EQ(colour(20, 5)[0], 248);
    EXPECT_EQ(colour(5, 20)[0], 248);
    EXPECT_EQ(colour(60, 60), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_FALSE(ground_image_mode); // the mode is put back
    layers_done();
}

TEST_F(PictureTools, EditedHexesAreDrawnAgainAndAnImageOfAnotherSizeIsRebuilt) {
    ground_create_image256();
    tlayer256* image = U_ground::image256.get();
    ASSERT_NE(image, nullptr);
    for (int32_t y = 0; y < image->dy; ++y)
        std::fill_n(image->row(y), image->dx, uint8_t(200));
    hexes[2][2].teren = 3;
    ground_update_image256({THexCoord{2, 2}});
    EXPECT_EQ(U_ground::image256.get(), image); // the same image, drawn over
    int32_t px = 0, py = 0;
    hex_coordinates(2, 2, px, py);
    const uint8_t centre = image->row(py - map->maprect.Top)[px - map->maprect.Left];
    EXPECT_EQ(centre / 16, 2);        // (terrain 3 - 1) x 16 + brightness
    EXPECT_EQ(image->row(0)[0], 200); // untouched away from the hex
    EXPECT_TRUE(U_ground::ground_image_mode);
    // A map that changed its size since: the whole image is made again.
    U_ground::image256 = create_layer256(10, 10, "old");
    ground_update_image256({THexCoord{2, 2}});
    EXPECT_EQ(U_ground::image256->dx, 266);
}

// A water bitmap w pixels wide gives a water image of w div 2 16-bit pixels per row, odd widths
// included; the old water image goes.
TEST_F(PictureTools, AWaterBitmapGivesHalfItsWidthInPixels) {
    struct Case {
        int32_t width, height, image_width;
    };
    for (const Case& c : {Case{5, 3, 2}, Case{6, 3, 3}, Case{2, 1, 1}}) {
        TEdBitmap bitmap(c.width, c.height, true);
        waterimage_load_bitmap(bitmap);
        ASSERT_NE(waterimage, nullptr) << c.width;
        EXPECT_EQ(waterimage->dx, c.image_width) << c.width;
        EXPECT_EQ(waterimage->dy, c.height) << c.width;
    }
}

} // namespace
} // namespace kelm
