// The sprite tool's attachment points files: any text parses or fails with EPicException, and
// every frame's points come as whole 6-byte points.
#include "core/text/errors.h"
#include "tools/content/sprite_build.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto points = kelm::content::ParsePoints(
            std::string(reinterpret_cast<const char*>(data), size), 100, "fuzz.points");
        if (points.size() > 100) __builtin_trap();
        for (const auto& frame : points)
            if (frame.size() % 6 != 0 || frame.size() > 6 * 64) __builtin_trap();
    } catch (const kelm::EPicException&) {
    }
    return 0;
}
