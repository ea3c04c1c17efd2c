// Fuzzes the custom-animation table's reader: any bytes read as the table's file. No line is an
// error; every entry read has as many directions as pictures, and the look-up finds each entry's
// number at or before its own place.
#include "core/text/stream.h"
#include "rules/custom_animation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    TCustomAnimationINI table;
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    table.LoadFromStream(stream, nullptr);
    for (int32_t i = 0; i < table.Count(); ++i) {
        const TCustomAnim& a = table.Entry(i);
        if (a.Count < 0 || size_t(a.Count) != a.Frames.size() || a.Frames.size() != a.Dir.size())
            __builtin_trap();
        const int32_t found = table.GetAnim(a.ID);
        if (found < 0 || found > i) __builtin_trap();
    }
    return 0;
}
