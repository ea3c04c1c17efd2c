// Splitting "splash.imgs" into its PNG pictures.
#include "editor/splash_images.h"

#include <cstddef>

namespace kelm {

namespace {

// Cuts a buffer into PNG pictures by walking their chunks. split_splash_images reads the count,
// asks png_length for each picture's size and starts the next picture where that one ended. Length
// 0 stands for damage and ends the split; bytes after the last counted picture are ignored.
constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t big_endian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The length of the PNG data starting at `at`, or 0 when it is not whole.
size_t png_length(const std::vector<uint8_t>& bytes, size_t at) {
    const size_t size = bytes.size();
    // Needs at <= size, or the subtraction would wrap; the caller only advances by lengths found
    // here.
    if (size - at < 8) return 0;
    for (size_t i = 0; i < 8; ++i)
        if (bytes[at + i] != png_signature[i]) return 0;
    size_t p = at + 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum.
    while (size - p >= 12) {
        const uint32_t length = big_endian(&bytes[p]);
        // Subtracting from the size avoids overflow in p + length: with 20 bytes left, at most 8
        // may be data.
        if (length > 0x7FFFFFFFu || length > size - p - 12) return 0;
        const bool end = bytes[p + 4] == 'I' && bytes[p + 5] == 'E' && bytes[p + 6] == 'N' &&
                         bytes[p + 7] == 'D';
        p += 12 + size_t(length);
        if (end) return p - at;
    }
    return 0;
}

} // namespace

TSplashImages split_splash_images(const std::vector<uint8_t>& bytes) {
    TSplashImages out;
    if (bytes.size() < 4) {
        out.error = "splash.imgs: the file is too short for its count";
        return out;
    }
    const uint32_t count = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                           uint32_t(bytes[3]) << 24;
    size_t at = 4;
    // An overlarge count stops at the first missing picture; nothing is allocated from it.
    for (uint32_t i = 0; i < count; ++i) {
        const size_t length = png_length(bytes, at);
        if (length == 0) {
            out.error = "splash.imgs: picture " + std::to_string(i + 1) + " of " +
                        std::to_string(count) + " is damaged or missing";
            return out;
        }
        out.pictures.emplace_back(bytes.begin() + std::ptrdiff_t(at),
                                  bytes.begin() + std::ptrdiff_t(at + length));
        at += length;
    }
    return out;
}

} // namespace kelm
