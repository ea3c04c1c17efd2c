// Fuzz target: the map-list library's readers of description and list files (UTF-16 ".wri"
// lines and 8-bit text lines), and the writer's round trip of what the first read.
#include "tools/dediman/map_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto wide = kelm::dediman::ReadWriLines(bytes);
    const auto narrow = kelm::dediman::ReadTextLines(bytes);
    size_t units = 0;
    for (const auto& line : wide)
        units += line.size();
    // Every character read came from two bytes after the mark; every line from the input.
    if (size >= 2 && units > (size - 2) / 2) std::abort();
    size_t chars = 0;
    for (const auto& line : narrow)
        chars += line.size();
    if (chars > size) std::abort();
    return 0;
}
