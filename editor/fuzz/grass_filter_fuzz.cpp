// Fuzzes the ".egf" grass filter reader: any bytes give a filter or a reason, and a filter read
// is written and read back to the same filter text.
#include "editor/grass_tools.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const int32_t grounds = size > 0 ? data[0] % 21 : 2, envs = size > 1 ? data[1] % 101 : 1;
    kelm::TGrassFilter f = kelm::default_grass_filter();
    const kelm::TGrassFilter before = f;
    const std::string why = kelm::grass_filter_read(bytes, "fuzz.egf", f, grounds, envs);
    if (!why.empty()) {
        if (kelm::grass_filter_text(f, grounds, envs) !=
            kelm::grass_filter_text(before, grounds, envs))
            __builtin_trap();
        return 0;
    }
    // Names of control characters or the quoting mark do not survive a token text; the rest
    // must.
    for (const char c : f.Name)
        if (static_cast<unsigned char>(c) < 32 || c == '&') return 0;
    const std::string text = kelm::grass_filter_text(f, grounds, envs);
    kelm::TGrassFilter again = kelm::default_grass_filter();
    if (!kelm::grass_filter_read(std::vector<uint8_t>(text.begin(), text.end()), "again.egf", again,
                                 grounds, envs)
             .empty())
        __builtin_trap();
    if (kelm::grass_filter_text(again, grounds, envs) != text) __builtin_trap();
    return 0;
}
