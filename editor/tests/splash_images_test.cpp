// Splitting the splash pictures file: whole pictures, an untrusted count, damaged chunks.
#include "editor/splash_images.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

void put_be(std::vector<uint8_t>& out, uint32_t v) {
    for (int32_t s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, size_t length) {
    put_be(out, uint32_t(length));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), length, 0x55);
    put_be(out, 0); // the checksum is the picture reader's business
}

// A PNG's chunk structure: signature, header, one data chunk of `data` bytes, end.
std::vector<uint8_t> png(size_t data) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    chunk(out, "IHDR", 13);
    chunk(out, "IDAT", data);
    chunk(out, "IEND", 0);
    return out;
}

std::vector<uint8_t> file(uint32_t count, const std::vector<std::vector<uint8_t>>& pictures) {
    std::vector<uint8_t> out{uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16),
                             uint8_t(count >> 24)};
    for (const auto& p : pictures)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(SplashImages, SplitsWholePicturesAndReportsDamage) {
    const std::vector<uint8_t> a = png(5), b = png(40);
    struct Case {
        std::vector<uint8_t> bytes;
        size_t pictures;
        bool whole;
    };
    std::vector<uint8_t> cut = file(2, {a, b});
    cut.resize(cut.size() - 3);
    std::vector<uint8_t> huge_chunk = file(1, {a});
    huge_chunk[4 + 8 + 25 + 0] = 0x7F; // the data chunk's length claims 2 GB
    std::vector<uint8_t> no_signature = file(1, {a});
    no_signature[5] = 'Q';
    const Case cases[] = {
        {file(2, {a, b}), 2, true},
        {file(0, {}), 0, true},
        {file(1, {a, b}), 1, true},        // bytes after the last counted picture stay unread
        {file(0xFFFFFFFF, {a}), 1, false}, // a count the file cannot hold
        {cut, 1, false},
        {huge_chunk, 0, false},
        {no_signature, 0, false},
        {{1, 0}, 0, false},
    };
    for (const Case& c : cases) {
        const TSplashImages images = split_splash_images(c.bytes);
        EXPECT_EQ(images.pictures.size(), c.pictures);
        EXPECT_EQ(images.error.empty(), c.whole) << images.error;
    }
    const TSplashImages two = split_splash_images(file(2, {a, b}));
    EXPECT_EQ(two.pictures[0], a);
    EXPECT_EQ(two.pictures[1], b);
}

} // namespace
} // namespace kelm
