// Fuzzes the interface's image decoders (bitmap, JPEG, PNG and the TGA header checks); the first
// input byte picks the decoder. A corrupt image may raise EImageError; nothing else may happen.
#include "core/text/stream.h"
#include "render/image_decoders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const names[] = {"a.bmp", "a.jpg", "a.png", "a.tga"};
    kelm::TMemoryStream stream(std::vector<uint8_t>(data + 1, data + size));
    int32_t w = 0, h = 0, bits = 0;
    uint8_t trans = 0;
    try {
        kelm::LoadImageData(names[data[0] % 4], stream, w, h, bits, trans);
    } catch (const kelm::EImageError&) {
    }
    return 0;
}
