// Fuzzes the DDS reader: the input is a file. Reading may refuse it; it must never crash, read
// outside the input or allocate more than the input can describe.
#include "core/text/stream.h"
#include "render/dds.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    int32_t w = 0, h = 0, bits = 0;
    uint8_t trans = 0;
    std::vector<uint8_t> pixels = kelm::LoadDDS(stream, w, h, bits, trans);
    if (!pixels.empty() && pixels.size() != size_t(w) * size_t(h) * size_t(bits)) __builtin_trap();
    return 0;
}
