// The splash window's pictures file "splash.imgs": a 32-bit little-endian count n, then n PNG
// pictures stored back to back, each ending where its PNG data ends (after its "IEND" chunk).
// The file comes from outside: the count is never trusted, every chunk length is checked against
// the bytes left, and a damaged file gives the pictures before the damage and a reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TSplashImages {
    std::vector<std::vector<uint8_t>> pictures; // each a whole PNG file
    std::string error;                          // empty when the file was whole
};

TSplashImages split_splash_images(const std::vector<uint8_t>& bytes);

} // namespace kelm
