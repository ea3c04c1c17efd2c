// Fuzzes the TGA conversion: the first byte picks the colour format, whether alpha bytes are
// wanted and the destination's slack; the rest is the image. Any header either converts within
// the destination's rows or is refused.
#include "core/text/little_endian.h"
#include "pictures/colour_formats.h"
#include "pictures/screenshot.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    if (size < 1) return 0;
    const uint8_t options = data[0];
    const uint8_t* tga = data + 1;
    const size_t length = size - 1;
    PixForm565 = (options & 1) != 0;
    int32_t width = 0, height = 0;
    if (length >= 18) {
        width = Get16(tga + 12);
        height = Get16(tga + 14);
    }
    // Images beyond what the input could hold are refused before any pixel is touched, so the
    // destination only needs room for sizes the input can back.
    if (size_t(width) * size_t(height) > length) return 0;
    const int32_t pitch = width * 2 + ((options >> 2) & 3) * 2;
    std::vector<uint8_t> dest(size_t(pitch) * size_t(height) + 1);
    std::vector<uint8_t> mask(size_t(width) * size_t(height) + 1);
    ProcessTgaImage(tga, length, dest.data(), pitch, (options & 2) ? mask.data() : nullptr);
    return 0;
}
