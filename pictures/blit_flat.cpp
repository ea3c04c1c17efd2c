// Flat blitters: palette pictures opaque and at half transparency, raw 8-bit pictures and 16-bit
// pictures with coverage, and shadows; none of them looks at a depth buffer.
#include "pictures/blit_common.h"
#include "pictures/blitters.h"

namespace kelm {

using namespace blit;

namespace {

// n pixels (0 <= n <= 63) of colour c: a repeat run, covered by wide stores from both ends that
// may overlap in the middle (harmless, every store writes the same colour); no store leaves the
// run.
inline void FillRun(uint16_t* d, int32_t n, uint16_t c) {
    if (n >= 8) {
        uint16_t wide[8];
        std::fill_n(wide, 8, c);
        // k stores from the start and k from the end cover up to 16 x k pixels.
        auto ends = [&](int32_t k) {
            for (int32_t i = 0; i < k; ++i) {
                std::memcpy(d + 8 * i, wide, 16);
                std::memcpy(d + n - 8 * (i + 1), wide, 16);
            }
        };
        if (n <= 16)
            ends(1);
        else if (n <= 32)
            ends(2);
        else
            ends(4);
    } else if (n >= 4) {
        uint64_t v = c * 0x0001000100010001ull;
        std::memcpy(d, &v, 8);
        std::memcpy(d + n - 4, &v, 8);
    } else if (n >= 2) {
        uint32_t v = c * 0x00010001u;
        std::memcpy(d, &v, 4);
        std::memcpy(d + n - 2, &v, 4);
    } else if (n == 1) {
        d[0] = c;
    }
}

// n pixels (n >= 0) looked up in the palette, four per store where the run is long enough. Out
// of line: inlined, it takes the registers the decoding loop keeps its counts in.
__attribute__((noinline)) void LookupRun(uint16_t* d, const uint8_t* s, int32_t n,
                                         const uint16_t* ctable) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t v = uint64_t(ctable[s[i]]) | (uint64_t(ctable[s[i + 1]]) << 16) |
                     (uint64_t(ctable[s[i + 2]]) << 32) | (uint64_t(ctable[s[i + 3]]) << 48);
        std::memcpy(d + i, &v, 8);
    }
    for (; i < n; ++i)
        d[i] = ctable[s[i]];
}

struct OpX : TOpBase {
    const uint16_t* ctable;
    void Repeat(uint16_t* d, int32_t n, uint8_t index) { FillRun(d, n, ctable[index]); }
    void Literal(uint16_t* d, const uint8_t* s, int32_t n) { LookupRun(d, s, n, ctable); }
};

// An 'X' picture that lies wholly inside the clip rectangle: nothing is skipped, so the stream is
// decoded straight through, a run split only where it crosses a row end, and clipping costs
// nothing per row. first is the layer pixel of picture pixel (0, 0). Decoding stops as soon as
// the last row is complete, so no code is read beyond the picture's pixels.
void DrawXInside(const uint8_t* src, uint16_t* first, int32_t pitch, int32_t dx, int32_t dy,
                 const uint16_t* ctable) {
    uint8_t* row = reinterpret_cast<uint8_t*>(first);
    uint16_t* d = first;
    int32_t left = dx; // pixels left in the current row, always at least 1
    int32_t rows = dy; // rows not yet complete
    for (;;) {
        int32_t b = *src;
        // Repeat runs come first: drawn shapes are mostly runs of one colour.
        if (uint32_t(b - 0x80) < 0x40u) {
            int32_t n = b - 0x80;
            uint16_t c = ctable[src[1]];
            src += 2;
            if (__builtin_expect(n < left, 1)) {
                FillRun(d, n, c);
                d += n;
                left -= n;
                continue;
            }
            while (n >= left) {
                FillRun(d, left, c);
                n -= left;
                if (--rows == 0) return;
                row += pitch;
                d = reinterpret_cast<uint16_t*>(row);
                left = dx;
            }
            FillRun(d, n, c);
            d += n;
            left -= n;
            continue;
        }
        ++src;
        if (b < 0x80) {
            if (b < left) {
                d += b;
                left -= b;
                continue;
            }
            // Most transparent runs pass a row end (the margins right and left of a shape).
            b -= left;
            for (;;) {
                if (--rows == 0) return;
                row += pitch;
                if (b < dx) break;
                b -= dx;
            }
            d = reinterpret_cast<uint16_t*>(row) + b;
            left = dx - b;
            continue;
        }
        int32_t n = b & 0x3F;
        while (n >= left) {
            LookupRun(d, src, left, ctable);
            src += left;
            n -= left;
            if (--rows == 0) return;
            row += pitch;
            d = reinterpret_cast<uint16_t*>(row);
            left = dx;
        }
        LookupRun(d, src, n, ctable);
        src += n;
        d += n;
        left -= n;
    }
}

} // namespace

namespace {

struct OpXHalf : TOpBase {
    const uint16_t* ctable;
    uint16_t mask;
    void Repeat(uint16_t* d, int32_t n, uint8_t index) {
        uint16_t c = Half(ctable[index], mask);
        for (int32_t i = 0; i < n; ++i)
            d[i] = uint16_t(c + Half(d[i], mask));
    }
    void Literal(uint16_t* d, const uint8_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            d[i] = uint16_t(Half(ctable[s[i]], mask) + Half(d[i], mask));
    }
};

struct OpA : TOpBase {
    TMasks m;
    void APixel(uint16_t* d, uint8_t level, uint16_t colour) {
        *d = uint16_t(colour + Eighths(*d, 8 - level, m));
    }
};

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
    const uint8_t* src = image + size_t(v.rt) * dx + v.cl;
    for (int32_t i = 0; i < v.h; ++i, src += dx) {
        uint16_t* d = PixelAt(surface, pitch, v.L + v.cl, v.T + v.rt + i);
        for (int32_t k = 0; k < v.w; ++k) {
            uint8_t b = src[k];
            if (b) d[k] = uint16_t(ctable[b] + Eighths(d[k], 7 - (b >> 5), m));
        }
    }
}

} // namespace

void draw_x2(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
             int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
             uint16_t wy1, uint16_t wdx, uint16_t wdy) {
    TVisible v;
    if (!ClipStream(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    if (v.w == dx && v.h == dy) {
        uint16_t* first = PixelAt(surface, pitch, v.L, v.T);
        return DrawXInside(image, first, pitch, dx, dy, ctable);
    }
    OpX op;
    op.ctable = ctable;
    Flat<CodingX>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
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
