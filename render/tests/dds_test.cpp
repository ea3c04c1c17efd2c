// DDS files of every format the reader knows, built byte by byte, decoded to known pixels; and
// forged headers that must read as none.
#include "core/text/stream.h"
#include "render/dds.h"

#include <cstring>
#include <gtest/gtest.h>

namespace kelm {
namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Format {
    uint32_t flags, fourCC, bitCount, r, g, b, a;
};

constexpr uint32_t FourCC(const char* s) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

const Format kDXT1{0x4, FourCC("DXT1"), 0, 0, 0, 0, 0};
const Format kDXT1A{0x5, FourCC("DXT1"), 0, 0, 0, 0, 0};
const Format kDXT3{0x4, FourCC("DXT3"), 0, 0, 0, 0, 0};
const Format kDXT5{0x4, FourCC("DXT5"), 0, 0, 0, 0, 0};
const Format kBGRA8{0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const Format kBGR8{0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0};

std::vector<uint8_t> Dds(uint32_t w, uint32_t h, const Format& f,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b(128 + data.size());
    if (!data.empty()) std::memcpy(b.data() + 128, data.data(), data.size());
    std::memcpy(b.data(), "DDS ", 4);
    Put32(b, 4, 124);
    Put32(b, 8, 0x1007);
    Put32(b, 12, h);
    Put32(b, 16, w);
    Put32(b, 76, 32);
    Put32(b, 80, f.flags);
    Put32(b, 84, f.fourCC);
    Put32(b, 88, f.bitCount);
    Put32(b, 92, f.r);
    Put32(b, 96, f.g);
    Put32(b, 100, f.b);
    Put32(b, 104, f.a);
    return b;
}

struct Decoded {
    std::vector<uint8_t> pixels;
    int32_t w = -1, h = -1, bits = -1;
    uint8_t trans = 99;
};

Decoded Read(const std::vector<uint8_t>& file) {
    TMemoryStream s(file);
    Decoded d;
    d.pixels = LoadDDS(s, d.w, d.h, d.bits, d.trans);
    return d;
}

// A DXT1 block: colour 0 pure red, colour 1 pure blue, every pixel index given.
std::vector<uint8_t> Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices) {
    return {uint8_t(c0),
            uint8_t(c0 >> 8),
            uint8_t(c1),
            uint8_t(c1 >> 8),
            uint8_t(indices),
            uint8_t(indices >> 8),
            uint8_t(indices >> 16),
            uint8_t(indices >> 24)};
}

TEST(Dds, FormatsAreRecognisedInTableOrder) {
    EXPECT_EQ(DDSFormatOf({32, 0x4, FourCC("DXT1")}).glInternalFormat, 0x83F0u);
    EXPECT_EQ(DDSFormatOf({32, 0x5, FourCC("DXT1")}).glInternalFormat, 0x83F1u);
    EXPECT_EQ(DDSFormatOf({32, 0x4, FourCC("DXT3")}).glInternalFormat, 0x83F2u);
    EXPECT_EQ(DDSFormatOf({32, 0x4, FourCC("DXT5")}).glInternalFormat, 0x83F3u);
    EXPECT_EQ(DDSFormatOf({32, 0x4, FourCC("DXT2")}).kind, TDDSKind::None);
    EXPECT_EQ(DDSFormatOf({32, 0x0, FourCC("DXT5")}).kind, TDDSKind::None); // no fourCC flag
    EXPECT_TRUE(PF_IS_BGRA8({32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}));
    EXPECT_FALSE(PF_IS_BGRA8({32, 0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000}));
    EXPECT_TRUE(PF_IS_BGR8({32, 0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0}));
    EXPECT_FALSE(PF_IS_BGR8({32, 0x41, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0}));
}

TEST(Dds, Dxt1DecodesBothPaletteModesAndFlipsRows) {
    // Four-colour mode (red > blue): top row red, second row blue, third row 2/3 red, last
    // row 1/3 red.
    const uint32_t rows = 0x00 | 0x55 << 8 | 0xAA << 16 | 0xFF << 24;
    auto d = Read(Dds(4, 4, kDXT1, Dxt1Block(0xF800, 0x001F, rows)));
    ASSERT_EQ(d.pixels.size(), 4u * 4 * 3);
    EXPECT_EQ(d.bits, 3);
    EXPECT_EQ(d.trans, 0);
    auto px = [&](int x, int y) { return d.pixels.data() + (y * 4 + x) * 3; };
    // Result row 0 is the image's bottom (the file's last row).
    EXPECT_EQ(px(0, 3)[2], 255); // red on top
    EXPECT_EQ(px(0, 3)[0], 0);
    EXPECT_EQ(px(2, 2)[0], 255); // blue
    EXPECT_EQ(px(1, 1)[2], 170); // 2/3 red
    EXPECT_EQ(px(1, 1)[0], 85);
    EXPECT_EQ(px(3, 0)[2], 85);

    // Three-colour mode (first colour not above the second): index 3 is black, transparent only
    // with the alpha flag.
    auto opaque = Read(Dds(4, 4, kDXT1, Dxt1Block(0x001F, 0xF800, 0xFFFFFFFF)));
    EXPECT_EQ(opaque.pixels[0] + opaque.pixels[1] + opaque.pixels[2], 0);
    auto alpha = Read(Dds(4, 4, kDXT1A, Dxt1Block(0x001F, 0xF800, 0xFFFFFFFE)));
    ASSERT_EQ(alpha.bits, 4);
    EXPECT_EQ(alpha.trans, 2);
    // Bottom-right pixel (index 3): transparent black; the top-left (index 2): the midpoint.
    EXPECT_EQ(alpha.pixels[3 * 4 + 3], 0);
    const uint8_t* topLeft = alpha.pixels.data() + (3 * 4) * 4;
    EXPECT_EQ(topLeft[3], 255);
    EXPECT_EQ(topLeft[0], 127);
    EXPECT_EQ(topLeft[2], 127);
}

TEST(Dds, PartialBlocksAreCutToTheImage) {
    // 6 x 6 holds 2 x 2 blocks (32 bytes).
    std::vector<uint8_t> data;
    for (uint16_t c : {0xF800, 0x07E0, 0x001F, 0xFFFF}) {
        auto block = Dxt1Block(c, 0, 0);
        data.insert(data.end(), block.begin(), block.end());
    }
    auto d = Read(Dds(6, 6, kDXT1, data));
    ASSERT_EQ(d.w, 6);
    ASSERT_EQ(d.pixels.size(), 6u * 6 * 3);
    auto px = [&](int x, int yFromTop) { return d.pixels.data() + ((5 - yFromTop) * 6 + x) * 3; };
    EXPECT_EQ(px(0, 0)[2], 255); // block 0: red
    EXPECT_EQ(px(5, 0)[1], 255); // block 1: green
    EXPECT_EQ(px(0, 5)[0], 255); // block 2: blue
    EXPECT_EQ(px(5, 5)[1], 255); // block 3: white
    // One byte short is no image.
    data.pop_back();
    EXPECT_TRUE(Read(Dds(6, 6, kDXT1, data)).pixels.empty());
}

TEST(Dds, Dxt3AndDxt5CarryTheirAlpha) {
    std::vector<uint8_t> dxt3(8, 0);
    dxt3[0] = 0xF0;                              // pixel 0 alpha 0, pixel 1 alpha 15
    auto colours = Dxt1Block(0x001F, 0xF800, 0); // forced four-colour mode: index 0 = blue
    dxt3.insert(dxt3.end(), colours.begin(), colours.end());
    auto d3 = Read(Dds(4, 4, kDXT3, dxt3));
    ASSERT_EQ(d3.pixels.size(), 64u);
    const uint8_t* top = d3.pixels.data() + 3 * 16; // file row 0
    EXPECT_EQ(top[3], 0);
    EXPECT_EQ(top[4 + 3], 255);
    EXPECT_EQ(top[0], 255); // blue

    // 2 x 2 DXT5: one 16-byte block; alphas 255 and 0 with eight steps, pixel 0 index 0,
    // pixel 1 index 1, pixel 4 (second row) index 2.
    std::vector<uint8_t> dxt5 = {255, 0, 0, 0, 0, 0, 0, 0};
    const uint64_t idx = 0ull | 1ull << 3 | 2ull << 12;
    for (int k = 0; k < 6; ++k)
        dxt5[2 + k] = uint8_t(idx >> (8 * k));
    dxt5.insert(dxt5.end(), colours.begin(), colours.end());
    auto d5 = Read(Dds(2, 2, kDXT5, dxt5));
    ASSERT_EQ(d5.pixels.size(), 16u);
    EXPECT_EQ(d5.trans, 2);
    EXPECT_EQ(d5.pixels[8 + 3], 255); // top-left (result row 1)
    EXPECT_EQ(d5.pixels[12 + 3], 0);  // top-right
    EXPECT_EQ(d5.pixels[0 + 3], 218); // bottom-left: (6 * 255) / 7
}

TEST(Dds, UncompressedRowsComeBackBottomFirst) {
    // 2 x 2 BGR8: first row (1,2,3)(4,5,6), second row (7,8,9)(10,11,12).
    auto d = Read(Dds(2, 2, kBGR8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(d.pixels, (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d.trans, 0);
    EXPECT_EQ(d.bits, 3);
    auto a = Read(Dds(1, 2, kBGRA8, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(a.pixels, (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(a.trans, 2);
}

TEST(Dds, ForgedHeadersReadAsNone) {
    const auto good = Dds(2, 2, kBGR8, std::vector<uint8_t>(12, 1));
    struct Forgery {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"magic", 0, 0x20534444 ^ 1},   {"header size", 4, 128},       {"no caps flag", 8, 0x1000},
        {"no format flag", 8, 1},       {"zero height", 12, 0},        {"zero width", 16, 0},
        {"huge width", 16, 0x7FFFFFFF}, {"huge both", 12, 0xFFFFFFFF}, {"unknown format", 88, 16},
    };
    for (const Forgery& f : cases) {
        auto file = good;
        Put32(file, f.at, f.value);
        Decoded d = Read(file);
        EXPECT_TRUE(d.pixels.empty()) << f.what;
        EXPECT_EQ(d.w, -1) << f.what; // nothing set
    }
    // Short header, short pixels.
    EXPECT_TRUE(Read(std::vector<uint8_t>(good.begin(), good.begin() + 100)).pixels.empty());
    EXPECT_TRUE(Read(std::vector<uint8_t>(good.begin(), good.end() - 1)).pixels.empty());
    EXPECT_EQ(Read(good).pixels.size(), 12u);
}

} // namespace
} // namespace kelm
