// Flat blitters: palette pictures opaque and at half transparency, raw 8-bit pictures and 16-bit
// pictures with coverage, and shadows; none of them looks at a depth buffer.
#include "pictures/blit_common.h"
#include "pictures/blitters.h"
#include "pictures/x_spans.h"

namespace kelm {

using namespace blit;

namespace {

// Clips 8-bit palette, coverage and shadow pictures to a window and writes them to a surface of
// 16-bit pixels. The exported functions pair a coding with a small operation object holding the
// palette or masks, and Flat clips the picture and has DrawStream turn the coded image into calls
// on that object. DrawE serves uncoded pictures instead, indexing their bytes directly after the
// same clipping. The blending operations read the surface back, so the order in which overlapping
// pictures are drawn changes the result.
struct OpX : TOpBase {
    const uint16_t* ctable;
    void Repeat(uint16_t* d, int32_t n, uint8_t index) { FillRun(d, n, ctable[index]); }
    void Literal(uint16_t* d, const uint8_t* s, int32_t n) { LookupRun(d, s, n, ctable); }
};

} // namespace

namespace {

// Palette and surface colours go through the same mask, so both must be in the format it belongs
// to. The two halves are then joined by a plain 16-bit add.
struct OpXHalf : TOpBase {
    const uint16_t* ctable;
    uint16_t mask;
    void Repeat(uint16_t* d, int32_t n, uint8_t index) {
        // One index covers the whole run, so its half is worked out once and only the surface's
        // half changes per pixel.
        uint16_t c = Half(ctable[index], mask);
        for (int32_t i = 0; i < n; ++i)
            d[i] = uint16_t(c + Half(d[i], mask));
    }
    void Literal(uint16_t* d, const uint8_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            d[i] = uint16_t(Half(ctable[s[i]], mask) + Half(d[i], mask));
    }
};

// The colour is added unscaled, so it must arrive already weighted by its coverage. Level 3 keeps
// 8 - 3 = 5 eighths of the surface; a level above 8 would make the count negative.
struct OpA : TOpBase {
    TMasks m;
    void APixel(uint16_t* d, uint8_t level, uint16_t colour) {
        *d = uint16_t(colour + Eighths(*d, 8 - level, m));
    }
};

// Takes no colour from the picture, only run lengths. Shadows that overlap darken twice, leaving
// about a quarter.
struct OpS : TOpBase {
    uint16_t mask;
    void Shadow(uint16_t* d, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            d[i] = Half(d[i], mask);
    }
};

template <class Coding, class Op>
void Flat(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y, uint16_t dx,
          uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx,
          uint16_t wdy, Op& op) {
    TVisible v;
    if (!ClipStream(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    uint16_t* first = PixelAt(surface, pitch, v.L + v.cl, v.T + v.rt);
    // The pitch counts bytes, so the step is made on a byte pointer: with pitch 1280, row 3 starts
    // 3840 bytes after first. Widening i before multiplying keeps the product out of 32-bit
    // arithmetic.
    auto rowAt = [&](int32_t i) {
        return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(first) +
                                           std::ptrdiff_t(i) * pitch);
    };
    DrawStream<Coding>(image, dx, v, rowAt, op);
}

void DrawE(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable, int32_t x,
           int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
           uint16_t wdx, uint16_t wdy, const TMasks& m) {
    TVisible v;
    if (!ClipStream(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    // Rows are dx bytes apart with no padding. With dx 100, v.rt 2 and v.cl 5, reading starts at
    // byte 205; the loop then steps by the full dx, however few columns are visible.
    const uint8_t* src = image + size_t(v.rt) * dx + v.cl;
    for (int32_t i = 0; i < v.h; ++i, src += dx) {
        uint16_t* d = PixelAt(surface, pitch, v.L + v.cl, v.T + v.rt + i);
        for (int32_t k = 0; k < v.w; ++k) {
            uint8_t b = src[k];
            // Byte 0 leaves the surface alone. Otherwise the top three bits set how much of it
            // stays: 160 >> 5 is 5, keeping 2 eighths, while 224 and up keep none. The palette
            // entry is added whole, so it must already be scaled to match.
            if (b) d[k] = uint16_t(ctable[b] + Eighths(d[k], 7 - (b >> 5), m));
        }
    }
}

} // namespace

void draw_x2(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
             int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
             uint16_t wy1, uint16_t wdx, uint16_t wdy) {
    OpX op;
    op.ctable = ctable;
    Flat<CodingX>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

// The spans must describe the same picture as image, since which of the two is drawn depends only
// on clipping.
void draw_x2_spans(const TXSpans& spans, const uint8_t* image, uint8_t* surface, int32_t pitch,
                   const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                   int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy) {
    TVisible v;
    if (!ClipStream(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    // DrawXSpans is given no window, so it is used only when nothing is cut. Losing even one
    // column or row sends the picture through the coded stream, which clips again from the
    // original arguments.
    if (v.w == dx && v.h == dy)
        return DrawXSpans(spans, PixelAt(surface, pitch, v.L, v.T), pitch, ctable);
    draw_x2(image, surface, pitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
}

void draw_x2half565(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
                    int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                    uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy) {
    OpXHalf op;
    op.ctable = ctable;
    op.mask = kMasks565.half;
    Flat<CodingX>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

void draw_x2half555(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
                    int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                    uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy) {
    OpXHalf op;
    op.ctable = ctable;
    op.mask = kMasks555.half;
    Flat<CodingX>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

void draw_e_565(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
                int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy) {
    DrawE(image, surface, pitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, kMasks565);
}

void draw_e_555(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
                int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy) {
    DrawE(image, surface, pitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, kMasks555);
}

// There is no palette here: the colours come from the stream and must already be 565, like the
// surface.
void draw_a2_565(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy) {
    OpA op;
    op.m = kMasks565;
    Flat<CodingA>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

void draw_a2_555(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy) {
    OpA op;
    op.m = kMasks555;
    Flat<CodingA>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

void draw_s2_565(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy) {
    OpS op;
    op.mask = kMasks565.half;
    Flat<CodingS>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

void draw_s2_555(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy) {
    OpS op;
    op.mask = kMasks555.half;
    Flat<CodingS>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

} // namespace kelm
