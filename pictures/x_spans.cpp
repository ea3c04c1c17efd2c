/*
 * Decodes the byte codes of an 'X' picture into spans and a shared pool of literal indices. A code
 * below 0x80 skips that many pixels, one below 0xC0 repeats the next byte, and the rest copy the
 * bytes that follow, the low six bits being the count in both.
 */
#include "pictures/x_spans.h"

#include <algorithm>

namespace kelm {

TXSpans MakeXSpans(const uint8_t* data, size_t size, uint16_t dx, uint16_t dy) {
    TXSpans out;
    const int64_t total = int64_t(dx) * dy;
    int64_t pixel = 0;
    size_t at = 0;
    // Adds n pixels from the current pixel on, split at row ends; src is nil for a repeat run.
    auto add = [&](int64_t n, uint8_t index, const uint8_t* src) {
        n = std::min(n, total - pixel);
        while (n > 0) {
            auto row = uint16_t(pixel / dx);
            auto col = uint16_t(pixel % dx);
            // With dx = 10, a run of 15 from column 7 becomes pieces of 3, 10 and 2.
            auto len = uint16_t(std::min<int64_t>(n, dx - col));
            TXSpan* last = out.spans.empty() ? nullptr : &out.spans.back();
            if (!src && last && !last->literal && last->index == index && last->row == row &&
                last->col + last->len == col) {
                last->len = uint16_t(last->len + len);
            } else {
                out.spans.push_back(TXSpan{row, col, len, index, src != nullptr});
            }
            if (src) {
                out.literals.insert(out.literals.end(), src, src + len);
                src += len;
            }
            pixel += len;
            n -= len;
        }
    };
    // A zero dx makes total zero, so the divisions by dx in add are never reached.
    while (pixel < total && at < size) {
        uint8_t b = data[at++];
        int32_t n = b & 0x3F;
        if (b < 0x80) {
            pixel += b;
        } else if (b < 0xC0) {
            if (at >= size) break;
            add(n, data[at++], nullptr);
        } else {
            n = int32_t(std::min<size_t>(size_t(n), size - at));
            add(n, 0, data + at);
            at += size_t(n);
        }
    }
    return out;
}

} // namespace kelm
