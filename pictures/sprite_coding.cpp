// Checks of packed picture data; see sprite_coding.h.
#include "pictures/sprite_coding.h"

#include "core/text/little_endian.h"

#include <algorithm>

namespace kelm {

namespace {

// Walks packed picture data code by code as a decoder would, without making pixels, and reports
// the first read that would leave the data. CheckPictureData picks the walk by letter: one stream
// over all dx * dy pixels for X, S and A, a plain size test for E, and a walk per row, led by the
// offset table, for Z and T. An empty string means accepted, so callers test the result with
// empty().
const char* const kShort = "picture larger than its data";

std::string CheckStream(uint8_t typ, uint64_t total, const uint8_t* data, size_t size) {
    uint64_t pixels = 0;
    size_t pos = 0;
    while (pixels < total) {
        if (pos >= size) return kShort;
        // Each pass uses up at least this byte, so runs of length 0 cannot loop for ever: they end
        // in kShort when the data does.
        uint8_t b = data[pos++];
        uint64_t left = total - pixels;
        if (typ == 'X') {
            if (b < 0x80) {
                pixels += b;
            } else if ((b & 0xC0) == 0x80) {
                // The index is read with the code, even for an empty run.
                if (pos >= size) return kShort;
                ++pos;
                pixels += b & 0x3F;
            } else {
                // Only the indices of pixels the picture has are ever read.
                uint64_t n = std::min<uint64_t>(b & 0x3F, left);
                // With 5 pixels left, code 0xCA (a run of 10) needs 5 index bytes here, while
                // pixels still grows by 10 and ends the loop.
                if (size - pos < n) return kShort;
                pos += size_t(n);
                pixels += b & 0x3F;
            }
        } else if (typ == 'S') {
            pixels += b & 0x7F;
        } else { // 'A'
            if (b & 0x80) {
                if (size - pos < 2) return kShort;
                pos += 2;
                pixels += 1;
            } else {
                pixels += b;
            }
        }
    }
    return {};
}

std::string CheckRows(uint8_t typ, uint16_t dx, uint16_t dy, const uint8_t* data, size_t size) {
    uint64_t table = 4 * uint64_t(dy);
    if (table > size) return "row table larger than its data";
    uint64_t area = uint64_t(dx) * dy;
    for (uint32_t r = 0; r < dy; ++r) {
        // The sum is 64 bits wide, so an offset near the u32 limit plus the table cannot wrap
        // round and slip under size.
        uint64_t pos = Get32(data + 4 * r) + (typ == 'Z' ? table : 0);
        if (pos > size) return "row offset past the end of the data";
        uint32_t pixels = 0;
        while (pixels < dx) {
            if (typ == 'Z') {
                if (size - pos < 2) return kShort;
                uint8_t b0 = data[pos], b1 = data[pos + 1];
                pos += 2;
                pixels += b0 == 0 ? b1 : 1;
            } else {
                if (size - pos < 2) return kShort;
                uint16_t v = Get16(data + pos);
                pos += 2;
                if (v >= 0xFF00) {
                    pixels += v & 0xFF;
                } else {
                    // For a 4 x 2 picture area is 8: index 7 passes, 8 is refused.
                    if (v >= area) return "index past the backed-up area";
                    pixels += 1;
                }
            }
        }
    }
    return {};
}

} // namespace

bool IsKnownCoding(uint8_t typ) {
    switch (typ) {
    case 'X':
    case 'Z':
    case 'S':
    case 'A':
    case 'E':
    case 'T':
        return true;
    default:
        return false;
    }
}

std::string CheckPictureData(uint8_t typ, uint16_t dx, uint16_t dy, const uint8_t* data,
                             size_t size) {
    // Tested before data is touched, so an empty picture is accepted with no data at all.
    if (dx == 0 || dy == 0) return {};
    uint64_t total = uint64_t(dx) * dy;
    switch (typ) {
    case 'X':
    case 'S':
    case 'A':
        return CheckStream(typ, total, data, size);
    case 'E':
        return size < total ? kShort : std::string();
    case 'Z':
    case 'T':
        return CheckRows(typ, dx, dy, data, size);
    default:
        return {};
    }
}

} // namespace kelm
