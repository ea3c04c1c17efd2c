// Fuzzes the splash pictures file: any bytes split into whole PNG pictures or a reason, never
// reading past the input.
#include "editor/splash_images.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const kelm::TSplashImages images = kelm::split_splash_images(bytes);
    size_t total = 0;
    for (const auto& p : images.pictures)
        total += p.size();
    if (total > size) __builtin_trap();
    return 0;
}
