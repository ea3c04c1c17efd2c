// Fuzzes the map size the mission browser reads from a mission's map text: any bytes give a
// size text no longer than the input plus its "x", never reading past the input.
#include "editor/mission_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string found = kelm::map_size_from_text(text);
    if (found != "?x?" && found.size() > size + 1) __builtin_trap();
    return 0;
}
