// What the blitters share: the clipping of a picture against the clip rectangle, the eighths
// blend in both colour formats, and the decoders of the packed codings, written once as
// templates over what is done with a decoded pixel.
//
// The decoders trust the packed data: every picture's codes are checked against its data when
// the sprite file is loaded (sprite_coding.h), and the decoders read no code beyond the pixels
// the picture has.
#pragma once

#include "core/text/little_endian.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelm::blit {

// The visible part of a picture: layer position of its top-left pixel (L, T), first visible
// picture column and row (cl, rt), visible width and height.
struct TVisible {
    int32_t L, T;
    int32_t cl, rt;
    int32_t w, h;
};

// Computed in 64 bits: positions near the integer limits (a unit far off the map, a scroll
// offset added to it) must clip away, not wrap around into the window.
inline bool Clip(int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                 int32_t wx1, int32_t wy1, int32_t wdx, int32_t wdy, TVisible& v) {
    const int64_t L = int64_t(x) + ox, T = int64_t(y) + oy;
    const int64_t c0 = std::max<int64_t>(wx1, L);
    const int64_t c1 = std::min<int64_t>(int64_t(wx1) + wdx, L + dx) - 1;
    const int64_t r0 = std::max<int64_t>(wy1, T);
    const int64_t r1 = std::min<int64_t>(int64_t(wy1) + wdy, T + dy) - 1;
    if (c1 < c0 || r1 < r0) return false;
    // A visible picture's corner lies within a picture's size of the window.
    if (L < INT32_MIN || T < INT32_MIN) return false;
    v.L = int32_t(L);
    v.T = int32_t(T);
    v.cl = int32_t(c0 - L);
    v.rt = int32_t(r0 - T);
    v.w = int32_t(c1 - c0 + 1);
    v.h = int32_t(r1 - r0 + 1);
    return true;
}

// Masks that keep each channel's bits that survive a shift by 1, 2 and 3.
struct TMasks {
    uint16_t half, quarter, eighth;
};
constexpr TMasks kMasks565{0xF7DE, 0xE79C, 0xC718};
constexpr TMasks kMasks555{0x7BDE, 0x739C, 0x6318};

// k eighths of d, channel by channel (k = 0..8).
inline uint16_t Eighths(uint16_t d, int32_t k, const TMasks& m) {
    uint16_t h = uint16_t((d & m.half) >> 1);
    uint16_t q = uint16_t((d & m.quarter) >> 2);
    uint16_t e = uint16_t((d & m.eighth) >> 3);
    switch (k) {
    case 0:
        return 0;
    case 1:
        return e;
    case 2:
        return q;
    case 3:
        return uint16_t(e + q);
    case 4:
        return h;
    case 5:
        return uint16_t(e + h);
    case 6:
        return uint16_t(q + h);
    case 7:
        return uint16_t(d - e);
    default:
        return d;
    }
}

inline uint16_t Half(uint16_t c, uint16_t mask) {
    return uint16_t((c & mask) >> 1);
}

inline uint16_t* PixelAt(uint8_t* surface, int32_t pitch, int32_t col, int32_t row) {
    return reinterpret_cast<uint16_t*>(surface + std::ptrdiff_t(row) * pitch +
                                       std::ptrdiff_t(col) * 2);
}

// Eight pixels of one colour, kept in a vector register (an array would be stored and read back
// for every run).
using TEightPixels = uint16_t __attribute__((vector_size(16)));
using TEightSigned = int16_t __attribute__((vector_size(16)));
using TEightBytes = uint8_t __attribute__((vector_size(8)));

// v modulo m, in 0..m-1 for a negative v too: the position in a wrap-around layer's memory.
// Positions mostly lie within one memory's size of it, where no division is needed.
inline int32_t Wrap(int64_t v, int32_t m) {
    if (v >= 0 && v < m) return int32_t(v);
    if (v >= m && v - m < m) return int32_t(v - m);
    if (v < 0 && v + m >= 0) return int32_t(v + m);
    const int64_t r = v % m;
    return int32_t(r < 0 ? r + m : r);
}

// n pixels (n >= 0) of colour c: a repeat run, covered by wide stores from both ends that may
// overlap in the middle (harmless, every store writes the same colour); no store leaves the run.
inline void FillRun(uint16_t* d, int32_t n, uint16_t c) {
    if (n >= 8) {
        TEightPixels wide = TEightPixels{} + c;
        auto at = [&](int32_t i) { std::memcpy(d + i, &wide, 16); };
        if (n <= 16) {
            at(0), at(n - 8);
        } else if (n <= 32) {
            at(0), at(8), at(n - 16), at(n - 8);
        } else if (n <= 64) {
            at(0), at(8), at(16), at(24), at(n - 32), at(n - 24), at(n - 16), at(n - 8);
        } else {
            for (int32_t i = 0; i < n - 8; i += 8)
                at(i);
            at(n - 8);
        }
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
__attribute__((noinline)) inline void LookupRun(uint16_t* d, const uint8_t* s, int32_t n,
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

inline uint16_t& Depth(uint16_t* px, int32_t zpitch) {
    return *reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(px) + zpitch);
}

// Clipping of the stream codings, which also draw nothing past column or row 32768.
inline bool ClipStream(int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                       int32_t wx1, int32_t wy1, int32_t wdx, int32_t wdy, TVisible& v) {
    if (!Clip(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return false;
    return int64_t(v.L) + v.cl + v.w - 1 <= 32768 && int64_t(v.T) + v.rt + v.h - 1 <= 32768;
}

// What a stream op does by default: nothing.
struct TOpBase {
    void BeginRow(int32_t) {}
    void Repeat(uint16_t*, int32_t, uint8_t) {}
    void Literal(uint16_t*, const uint8_t*, int32_t) {}
    void Shadow(uint16_t*, int32_t) {}
    void APixel(uint16_t*, uint8_t, uint16_t) {}
};

// Shadows with a depth per row: the row at the drawing position and all below get zoff, each row
// further up one more. A shadowed pixel keeps only the low byte of its element.
struct OpZS : TOpBase {
    uint16_t mask;
    int32_t zpitch;
    int32_t zoff;
    int32_t oy;
    int32_t v = 0;
    void BeginRow(int32_t r) { v = zoff + std::max(0, -oy - (r + 1)); }
    void Shadow(uint16_t* d, int32_t n) { Shadow(d, n, n); }
    // A run of n pixels at d, the first room of which (room >= n) may be read and written back
    // as they were: the run's last pixels, fewer than eight, are then drawn at once as well.
    [[gnu::always_inline]] void Shadow(uint16_t* d, int32_t n, int32_t room) {
        // Without branches: which pixels of a run lie in front is not foreseeable. Eight pixels
        // at a time; v is never negative, so v >= e is the same test as min(v, 0xFFFF) >= e.
        const TEightPixels front8 = TEightPixels{} + uint16_t(std::min(v, 0xFFFF));
        const TEightPixels low8 = TEightPixels{} + uint16_t(0x00FF);
        const TEightPixels mask8 = TEightPixels{} + mask;
        auto eight = [&](int32_t i, const TEightPixels& lanes) __attribute__((always_inline)) {
            uint8_t* cp = reinterpret_cast<uint8_t*>(d + i);
            TEightPixels c, e;
            std::memcpy(&c, cp, 16);
            std::memcpy(&e, cp + zpitch, 16);
            const auto front = reinterpret_cast<TEightPixels>(front8 >= e) & lanes;
            e &= ~front | low8;
            c = (c & ~front) | (((c & mask8) >> 1) & front);
            std::memcpy(cp, &c, 16);
            std::memcpy(cp + zpitch, &e, 16);
        };
        int32_t i = 0;
        for (; i + 8 <= n; i += 8)
            eight(i, ~TEightPixels{});
        if (i < n && room - i >= 8) {
            const TEightSigned lane = {0, 1, 2, 3, 4, 5, 6, 7};
            eight(i, reinterpret_cast<TEightPixels>(lane < (TEightSigned{} + int16_t(n - i))));
            return;
        }
        for (; i < n; ++i) {
            uint16_t& e = Depth(d + i, zpitch);
            const bool front = v >= int32_t(e);
            e = front ? uint16_t(e & 0x00FF) : e;
            d[i] = front ? uint16_t(Half(d[i], mask)) : d[i];
        }
    }
};

// The stream codings 'X', 'S' and 'A': one stream of codes over all pixels in row order, runs
// crossing row ends. Kinds of pending run.
enum class RunKind : uint8_t { Transparent, Repeat, Literal, Shadow, APixel };

// Reads codes of one stream coding. Coding is a policy with
//   static void Read(const uint8_t*& src, TRun& run)   reads one code into run
// and the decoder keeps the pending run between rows.
struct TRun {
    RunKind kind = RunKind::Transparent;
    int32_t len = 0;
    uint8_t index = 0;   // repeat run
    uint8_t level = 0;   // 'A' pixel
    uint16_t colour = 0; // 'A' pixel
};

struct CodingX {
    static void Read(const uint8_t*& src, TRun& run) {
        uint8_t b = *src++;
        if (b < 0x80) {
            run.kind = RunKind::Transparent;
            run.len = b;
        } else if ((b & 0xC0) == 0x80) {
            run.kind = RunKind::Repeat;
            run.len = b & 0x3F;
            run.index = *src++;
        } else {
            run.kind = RunKind::Literal;
            run.len = b & 0x3F;
        }
    }
};

struct CodingS {
    static void Read(const uint8_t*& src, TRun& run) {
        uint8_t b = *src++;
        run.kind = (b & 0x80) ? RunKind::Shadow : RunKind::Transparent;
        run.len = b & 0x7F;
    }
};

struct CodingA {
    static void Read(const uint8_t*& src, TRun& run) {
        uint8_t b = *src++;
        if (b & 0x80) {
            run.kind = RunKind::APixel;
            run.len = 1;
            run.level = uint8_t(std::min(b & 0x0F, 8));
            run.colour = Get16(src);
            src += 2;
        } else {
            // A zero byte is an empty transparent run here and when skipping alike.
            run.kind = RunKind::Transparent;
            run.len = b;
        }
    }
};

template <class Coding> class TStreamDecoder {
public:
    explicit TStreamDecoder(const uint8_t* image) : src_(image) {}

    // Consumes codes worth n pixels without drawing.
    void Skip(int64_t n) {
        while (n > 0) {
            if (run_.len == 0) {
                Coding::Read(src_, run_);
                continue;
            }
            int32_t k = int32_t(std::min<int64_t>(run_.len, n));
            if (run_.kind == RunKind::Literal) src_ += k;
            run_.len -= k;
            n -= k;
        }
    }

    // Decodes w pixels into dst; op receives each drawn run:
    //   op.Repeat(dst, n, index), op.Literal(dst, src, n), op.Shadow(dst, n),
    //   op.APixel(dst, level, colour).
    template <class Op> void Row(uint16_t* dst, int32_t w, Op& op) {
        int32_t left = w;
        while (left > 0) {
            if (run_.len == 0) {
                Coding::Read(src_, run_);
                continue;
            }
            int32_t n = std::min(run_.len, left);
            switch (run_.kind) {
            case RunKind::Transparent:
                break;
            case RunKind::Repeat:
                op.Repeat(dst, n, run_.index);
                break;
            case RunKind::Literal:
                op.Literal(dst, src_, n);
                src_ += n;
                break;
            case RunKind::Shadow:
                op.Shadow(dst, n);
                break;
            case RunKind::APixel:
                op.APixel(dst, run_.level, run_.colour);
                break;
            }
            dst += n;
            run_.len -= n;
            left -= n;
        }
    }

private:
    const uint8_t* src_;
    TRun run_;
};

// Asks for w pixels of a layer row and their depth elements ahead of their drawing, for an op
// that tests depths: the pictures overlap all over the layer, and waiting for the layer's memory
// is most of their drawing.
template <class Op> void FetchAhead(const uint16_t* row, int32_t w, const Op& op) {
    if constexpr (requires { op.zpitch; }) {
        const uint8_t* at = reinterpret_cast<const uint8_t*>(row);
        for (int32_t b = 0; b < 2 * w; b += 64) {
            __builtin_prefetch(at + b, 1);
            __builtin_prefetch(at + b + op.zpitch, 1);
        }
    }
}

// Draws the visible part of a stream-coded picture. rowAt(i) gives the destination of the first
// visible pixel of visible row i; op.BeginRow(r) is told each picture row before it is drawn.
template <class Coding, class RowAt, class Op>
void DrawStream(const uint8_t* image, uint16_t dx, const TVisible& v, RowAt rowAt, Op& op) {
    TStreamDecoder<Coding> dec(image);
    dec.Skip(int64_t(v.rt) * dx + v.cl);
    int32_t stepn = dx - v.w;
    for (int32_t i = 0; i < v.h; ++i) {
        if (i > 0) dec.Skip(stepn);
        op.BeginRow(v.rt + i);
        dec.Row(rowAt(i), v.w, op);
    }
}

// The 'Z' coding: a table of dy row offsets (u32, counted from the end of the table), then per
// row pairs (b0, b1): b0 = 0 a transparent run of b1 pixels, else one pixel of index b0 with
// relative depth b1. Returns the first pair of picture row r after its first cl pixels; x is the
// number of visible pixels the run cut at column cl still covers.
inline const uint8_t* ZRowAt(const uint8_t* image, uint16_t dy, int32_t r, int32_t cl, int32_t& x) {
    const uint8_t* src = image + 4 * size_t(dy) + Get32(image + 4 * size_t(r));
    x = 0;
    int32_t toSkip = cl;
    while (toSkip > 0) {
        uint8_t b0 = src[0], b1 = src[1];
        src += 2;
        if (b0 == 0) {
            if (b1 > toSkip) {
                // What is left of the run covers the first visible pixels.
                x = b1 - toSkip;
                toSkip = 0;
            } else {
                toSkip -= b1;
            }
        } else {
            --toSkip;
        }
    }
    return src;
}

// Decodes picture columns cl .. cl + w - 1 of picture row r into dst; op(px, x, b0, b1) gets
// each pixel with its position x in the visible piece.
template <class Op>
void DecodeZRow(const uint8_t* image, uint16_t dy, int32_t r, int32_t cl, int32_t w, uint16_t* dst,
                Op& op) {
    int32_t x = 0;
    const uint8_t* src = ZRowAt(image, dy, r, cl, x);
    while (x < w) {
        uint8_t b0 = src[0], b1 = src[1];
        src += 2;
        if (b0 == 0) {
            x += b1;
        } else {
            op(dst + x, x, b0, b1);
            ++x;
        }
    }
}

} // namespace kelm::blit

namespace kelm::blit {

// Draws the visible part of a 'Z' picture row by row; op.BeginRow(layer row, layer column of the
// first visible pixel) precedes each row and op(px, x, b0, b1) gets each pixel. False when
// nothing of the picture is visible.

template <class Op>
bool DrawZRows(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
               uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
               uint16_t wdx, uint16_t wdy, Op& op) {
    TVisible v;
    if (!Clip(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return false;
    for (int32_t i = 0; i < v.h; ++i) {
        int32_t r = v.rt + i;
        if (i + 2 < v.h) FetchAhead(PixelAt(surface, pitch, v.L + v.cl, v.T + r + 2), v.w, op);
        op.BeginRow(v.T + r, v.L + v.cl);
        DecodeZRow(image, dy, r, v.cl, v.w, PixelAt(surface, pitch, v.L + v.cl, v.T + r), op);
    }
    return true;
}

// The depth rule of the 'Z' pictures: drawn when the low byte of v is at least the element's.
inline bool ZFront(uint16_t v, uint16_t element) {
    return (v & 0xFF) >= (element & 0xFF);
}

// Walks a 'Z' picture's pixels for the makers of its blocks, row by row: row(r) before each
// row, then pixel(col, index, depth) for each pixel of it, left to right. False, with nothing
// walked, when the row table does not fit the data or a row starts at an odd offset (the
// codes come in pairs). The codes were checked at loading: a row's pairs cover its width and
// lie inside the data.
template <class Row, class Pixel>
bool WalkZPairs(const uint8_t* image, uint16_t dx, uint16_t dy, size_t size, Row&& row,
                Pixel&& pixel) {
    const size_t table = 4 * size_t(dy);
    if (size < table) return false;
    for (uint16_t r = 0; r < dy; ++r)
        if (Get32(image + 4 * size_t(r)) % 2) return false;
    const uint8_t* codes = image + table;
    const size_t pairs = (size - table) / 2;
    for (uint16_t r = 0; r < dy; ++r) {
        row(r);
        size_t k = Get32(image + 4 * size_t(r)) / 2;
        for (uint32_t col = 0; col < dx && k < pairs; ++k) {
            const uint8_t b0 = codes[2 * k], b1 = codes[2 * k + 1];
            if (b0 == 0) {
                col += b1;
                continue;
            }
            pixel(col, b0, b1);
            ++col;
        }
    }
    return true;
}

} // namespace kelm::blit
