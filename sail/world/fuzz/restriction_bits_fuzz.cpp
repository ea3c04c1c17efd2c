// Fuzzes the reading of the multiplayer restriction data the host sends: any bytes and any id
// give a bit or false, never a read outside the text.
#include "sail/world/world_builtins.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int32_t id = static_cast<int32_t>(
        static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
        static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24);
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    (void)kelm::restriction_bit(text, id);
    return 0;
}
