// The sprite editor's attachment-point text files: any text is taken or refused with a
// message, and every frame taken holds whole 6-byte points, the same number in each.
#include "tools/content/point_import.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = kelm::content::SplitTextLines(text);
    const int32_t frames = size > 0 ? data[0] % 8 : 0;
    const auto r = kelm::content::ReadExtraData(lines, frames);
    if (r.Error.empty() == r.Frames.empty() && frames > 0) __builtin_trap();
    for (const auto& f : r.Frames)
        if (f.size() % 6 != 0 || f.size() != r.Frames[0].size()) __builtin_trap();
    return 0;
}
