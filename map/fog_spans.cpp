// The tables of the row runs' packed groups.
#include "map/fog_spans.h"

#include <climits>

namespace kelm {

// Builds the tables once, on the first call, by unpacking every possible group byte into four
// lanes; later calls return the same object.
const TSpanTables& span_tables() {
    static const TSpanTables tables = [] {
        TSpanTables t{};
        for (uint32_t pack = 0; pack < 256; ++pack)
            for (int lane = 0; lane < 4; ++lane) {
                const uint32_t code = (pack >> (2 * lane)) & 3;
                const int32_t w = code == span_near ? 256 : code == span_far ? 1 : 0;
                t.adding[pack][lane] = w;
                t.removing[pack][lane] = -w;
                t.above_to_add[pack][lane] = w != 0 ? span_highest_mark : INT_MIN;
                // A near removal needs a count above 255 + 256 = 511, so 512 ends at 256, still
                // past the marks.
                t.above_to_remove[pack][lane] = w != 0 ? span_highest_mark + w : INT_MIN;
                if (w != 0) t.takes[pack] |= uint32_t{0xFF} << (8 * lane);
            }
        return t;
    }();
    return tables;
}

} // namespace kelm
