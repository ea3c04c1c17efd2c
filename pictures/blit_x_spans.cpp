// Drawing an 'X' picture from its drawing list: a loop over the runs with nothing to decide but
// the kind and the length of each.
#include "pictures/blit_common.h"
#include "pictures/x_spans.h"

namespace kelm {

using namespace blit;

void DrawXSpans(const TXSpans& list, uint16_t* first, int32_t pitch, const uint16_t* ctable) {
    const uint8_t* literal = list.literals.data();
    auto* top = reinterpret_cast<uint8_t*>(first);
    for (const TXSpan& s : list.spans) {
        uint16_t* d = reinterpret_cast<uint16_t*>(top + std::ptrdiff_t(s.row) * pitch) + s.col;
        if (!s.literal) {
            FillRun(d, s.len, ctable[s.index]);
        } else {
            LookupRun(d, literal, s.len, ctable);
            literal += s.len;
        }
    }
}

} // namespace kelm
