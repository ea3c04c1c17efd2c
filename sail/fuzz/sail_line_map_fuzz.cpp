// Fuzzes the editor's reader of a mission's line map (output.txt_lines.txt): any bytes give, for
// any code index, no location or a module and the text after the first colon of that line; the
// error and log places made from it never fail.
#include "sail/ide/script_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const int32_t counter : {-1, 0, 1, 2, 7, 100, 262143, INT32_MAX}) {
        const std::optional<TMapLocation> at = line_map_location(text, counter);
        if (at && at->line.size() > text.size()) std::abort();
        (void)error_place_text(at, counter);
        (void)log_place_text(at, counter);
        if (at) (void)whole_trigger_line(int32_t(size % 256), location_line(*at));
    }
    return 0;
}
