// The drawing list of an 'X' picture, made once when the picture is loaded: its opaque runs row
// by row, each with its row, column and length, a run that crossed a row end split there and
// neighbouring repeat runs of one colour joined. A picture that lies wholly inside the clip is
// drawn from this list (blit_x_spans.cpp) without decoding a code or testing a row end per run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm {

struct TXSpan {
    uint16_t row;
    uint16_t col;
    uint16_t len;  // at least 1
    uint8_t index; // a repeat run's palette index
    bool literal;  // the run's indices follow the previous literal runs' in TXSpans::literals
};

struct TXSpans {
    std::vector<TXSpan> spans;     // in drawing order: row by row, left to right
    std::vector<uint8_t> literals; // the literal runs' palette indices, one after the other
};

// The list of an 'X' stream of dx x dy pixels whose codes have been checked against its data
// (CheckPictureData): decoding ends with the last pixel, and runs beyond it are cut there.
TXSpans MakeXSpans(const uint8_t* data, size_t size, uint16_t dx, uint16_t dy);

// Draws the list with first as the layer pixel of picture pixel (0, 0); the caller has made sure
// that the whole picture lies inside the layer.
void DrawXSpans(const TXSpans& list, uint16_t* first, int32_t pitch, const uint16_t* ctable);

} // namespace kelm
