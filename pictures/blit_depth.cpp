// Depth-tested blitters: 'Z' pictures with a depth per pixel, 'A' and 'S' pictures with a depth
// per row derived from the depth offset. One pointer walks both planes: the depth element lies
// zpitch bytes after its colour.
#include "pictures/blit_common.h"
#include "pictures/blitters.h"
#include "pictures/colour_formats.h"
#include "pictures/water_colour.h"

#include <bit>

namespace kelm {

using namespace blit;

namespace {

// The 'Z' members differ in what they do with a pixel in front and with one behind.
enum class ZMode { Write, NoWrite, Water, WaterCount };

template <ZMode mode> struct OpZ {
    const uint16_t* ctable;
    int32_t zpitch;
    uint16_t zdef;
    uint16_t mask = 0;
    uint16_t water = 0;
    int32_t drawn = 0;
    int32_t hidden = 0;
    void BeginRow(int32_t, int32_t) {}
    void operator()(uint16_t* px, int32_t, uint8_t b0, uint8_t b1) {
        uint16_t v = uint16_t(b1 + zdef);
        uint16_t& e = Depth(px, zpitch);
        if constexpr (mode == ZMode::Write || mode == ZMode::NoWrite) {
            // Without branches: whether a pixel is in front varies from pixel to pixel, which
            // the processor cannot foresee.
            const bool front = ZFront(v, e);
            const uint16_t colour = ctable[b0];
            if constexpr (mode == ZMode::Write) e = front ? v : e;
            *px = front ? colour : *px;
            return;
        }
        if (ZFront(v, e)) {
            if constexpr (mode != ZMode::NoWrite) e = v;
            *px = ctable[b0];
            if constexpr (mode == ZMode::WaterCount) ++drawn;
        } else if constexpr (mode == ZMode::Water || mode == ZMode::WaterCount) {
            if (e & 0xC000) {
                *px = uint16_t(Half(ctable[b0], mask) + Half(water, mask));
                if constexpr (mode == ZMode::WaterCount) ++drawn;
            } else if constexpr (mode == ZMode::WaterCount) {
                ++hidden;
            }
        }
    }
};

template <ZMode mode> OpZ<mode> MakeOpZ(const uint16_t* ctable, int32_t zpitch, uint16_t zdef) {
    OpZ<mode> op;
    op.ctable = ctable;
    op.zpitch = zpitch;
    op.zdef = zdef;
    op.mask = PixForm565 ? kMasks565.half : kMasks555.half;
    op.water = barva_vody;
    return op;
}

// The 'Z' pictures drawn in front or behind without water, row by row: the pairs are read eight
// at a time as words, index in the low byte and relative depth in the high one, and the pixels
// of the picture before the first transparent run among them are tested and drawn together (the
// other lanes are written back as they were). Only pairs before the next row's first pair are
// read so: the last row, whose end the picture does not give, goes pair by pair.
using TEightSigned = int16_t __attribute__((vector_size(16)));

// The first n lanes of eight (n = 0..8).
inline TEightPixels FirstLanes(int32_t n) {
    const TEightSigned lane = {0, 1, 2, 3, 4, 5, 6, 7};
    return reinterpret_cast<TEightPixels>(lane < (TEightSigned{} + int16_t(n)));
}

// The number of lanes before the first transparent pair of eight, from the lanes' hole marks.
inline int32_t PixelsBeforeHole(const TEightPixels& hole) {
    uint64_t halves[2];
    std::memcpy(halves, &hole, 16);
    if (halves[0]) return std::countr_zero(halves[0]) / 16;
    if (halves[1]) return 4 + std::countr_zero(halves[1]) / 16;
    return 8;
}

template <bool write_depth>
void DrawZRowRuns(const uint8_t* src, const uint8_t* end, int32_t x, int32_t w, uint16_t* dst,
                  int32_t zpitch, const uint16_t* ctable, uint16_t zdef) {
    const TEightPixels low8 = TEightPixels{} + uint16_t(0x00FF);
    const TEightPixels zdef8 = TEightPixels{} + zdef;
    while (x < w) {
        if (x + 8 <= w && end - src >= 16) {
            TEightPixels pairs;
            std::memcpy(&pairs, src, 16);
            const TEightPixels index = pairs & low8;
            const int32_t n =
                PixelsBeforeHole(reinterpret_cast<TEightPixels>(index == TEightPixels{}));
            if (n > 0) {
                uint8_t* cp = reinterpret_cast<uint8_t*>(dst + x);
                TEightPixels c, e;
                std::memcpy(&c, cp, 16);
                std::memcpy(&e, cp + zpitch, 16);
                const TEightPixels v = (pairs >> 8) + zdef8;
                const TEightPixels colour = {ctable[index[0]], ctable[index[1]], ctable[index[2]],
                                             ctable[index[3]], ctable[index[4]], ctable[index[5]],
                                             ctable[index[6]], ctable[index[7]]};
                // The low bytes compare alike as signed words.
                const auto front =
                    reinterpret_cast<TEightPixels>(reinterpret_cast<TEightSigned>(v & low8) >=
                                                   reinterpret_cast<TEightSigned>(e & low8)) &
                    FirstLanes(n);
                c = (colour & front) | (c & ~front);
                std::memcpy(cp, &c, 16);
                if constexpr (write_depth) {
                    e = (v & front) | (e & ~front);
                    std::memcpy(cp + zpitch, &e, 16);
                }
                src += 2 * n;
                x += n;
                continue;
            }
        }
        const uint8_t b0 = src[0], b1 = src[1];
        src += 2;
        if (b0 == 0) {
            x += b1;
            continue;
        }
        const uint16_t v = uint16_t(b1 + zdef);
        uint16_t& e = Depth(dst + x, zpitch);
        if (ZFront(v, e)) {
            if constexpr (write_depth) e = v;
            dst[x] = ctable[b0];
        }
        ++x;
    }
}

// The visible rows of a picture with a depth per pixel, the layer's rows two ahead asked for:
// row(v, r) draws picture row r of the visible part v.
template <class Row>
void EachVisibleRow(uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x, int32_t y,
                    uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                    uint16_t wdx, uint16_t wdy, Row row) {
    struct {
        int32_t zpitch;
    } const depths{zpitch};
    TVisible v;
    if (!Clip(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    for (int32_t i = 0; i < v.h; ++i) {
        const int32_t r = v.rt + i;
        if (i + 2 < v.h) FetchAhead(PixelAt(surface, pitch, v.L + v.cl, v.T + r + 2), v.w, depths);
        row(v, r);
    }
}

template <bool write_depth>
void DrawZRuns(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
               const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox,
               int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef) {
    const uint8_t* codes = image + 4 * size_t(dy);
    EachVisibleRow(surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy,
                   [&](const TVisible& v, int32_t r) {
                       int32_t first = 0;
                       const uint8_t* src = ZRowAt(image, dy, r, v.cl, first);
                       const uint8_t* end =
                           r + 1 < dy ? codes + Get32(image + 4 * size_t(r + 1)) : src;
                       DrawZRowRuns<write_depth>(src, end, first, v.w,
                                                 PixelAt(surface, pitch, v.L + v.cl, v.T + r),
                                                 zpitch, ctable, zdef);
                   });
}

// Four pixels in a vector, and the same as signed words.
using TFourPixels = uint16_t __attribute__((vector_size(8)));
using TFourSigned = int16_t __attribute__((vector_size(8)));

// The pixels of a run that a vector of Pixels (eight or four words, Signed the same as signed
// words) holds, from their pairs and colours: those in front are drawn.
template <bool write_depth, class Pixels, class Signed>
inline void DrawLanesMade(uint16_t* dst, const uint8_t* pairs, const uint16_t* colours,
                          int32_t zpitch, const Pixels& zdefs) {
    constexpr size_t bytes = sizeof(Pixels);
    const Pixels low8 = Pixels{} + uint16_t(0x00FF);
    uint8_t* cp = reinterpret_cast<uint8_t*>(dst);
    Pixels p, colour, c, e;
    std::memcpy(&p, pairs, bytes);
    std::memcpy(&colour, colours, bytes);
    std::memcpy(&c, cp, bytes);
    std::memcpy(&e, cp + zpitch, bytes);
    const Pixels v = (p >> 8) + zdefs;
    // The low bytes compare alike as signed words.
    const auto front = reinterpret_cast<Pixels>(reinterpret_cast<Signed>(v & low8) >=
                                                reinterpret_cast<Signed>(e & low8));
    c = (colour & front) | (c & ~front);
    std::memcpy(cp, &c, bytes);
    if constexpr (write_depth) {
        e = (v & front) | (e & ~front);
        std::memcpy(cp + zpitch, &e, bytes);
    }
}

// n pixels of one run: eight at a time, then four, then one by one. No step reads pixels that the
// step before has just written, which would wait for those writes to reach the cache.
template <bool write_depth>
void DrawRunMade(uint16_t* dst, int32_t n, const uint8_t* pairs, const uint16_t* colours,
                 int32_t zpitch, uint16_t zdef) {
    int32_t i = 0;
    if (n >= 8) {
        const TEightPixels zdef8 = TEightPixels{} + zdef;
        for (; i + 8 <= n; i += 8)
            DrawLanesMade<write_depth, TEightPixels, TEightSigned>(dst + i, pairs + 2 * i,
                                                                   colours + i, zpitch, zdef8);
    }
    if (i + 4 <= n) {
        DrawLanesMade<write_depth, TFourPixels, TFourSigned>(dst + i, pairs + 2 * i, colours + i,
                                                             zpitch, TFourPixels{} + zdef);
        i += 4;
    }
    for (; i < n; ++i) {
        const uint16_t v = uint16_t(pairs[2 * i + 1] + zdef);
        uint16_t& e = Depth(dst + i, zpitch);
        if (ZFront(v, e)) {
            if constexpr (write_depth) e = v;
            dst[i] = colours[i];
        }
    }
}

template <bool write_depth>
void DrawZMade(const uint8_t* image, const TZColourRuns& made, uint8_t* surface, int32_t pitch,
               int32_t zpitch, int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox,
               int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef) {
    const uint8_t* codes = image + 4 * size_t(dy);
    EachVisibleRow(surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy,
                   [&](const TVisible& v, int32_t r) {
                       const int32_t c0 = v.cl, c1 = v.cl + v.w;
                       for (uint32_t j = made.rows[size_t(r)]; j < made.rows[size_t(r) + 1]; ++j) {
                           const TZColourRuns::TRun& run = made.runs[j];
                           if (run.x >= c1) break;
                           const int32_t a = std::max<int32_t>(run.x, c0);
                           const int32_t b = std::min<int32_t>(run.x + run.n, c1);
                           if (a >= b) continue;
                           const size_t k = run.pair + size_t(a - run.x);
                           DrawRunMade<write_depth>(PixelAt(surface, pitch, v.L + a, v.T + r),
                                                    b - a, codes + 2 * k, made.colours.data() + k,
                                                    zpitch, zdef);
                       }
                   });
}

// 'A' with a depth per row: zed (whole-word test, depth falling row by row) or zed2 (constant
// depth, low-byte test). The element is never written.
template <bool constant> struct OpAZ : TOpBase {
    TMasks m;
    int32_t zpitch;
    int32_t zoff;
    int32_t oy;
    int32_t v = 0;
    void BeginRow(int32_t r) {
        if constexpr (constant)
            v = zoff;
        else
            v = std::max(0, (zoff - oy) - (r + 1));
    }
    void APixel(uint16_t* d, uint8_t level, uint16_t colour) {
        uint16_t e = Depth(d, zpitch);
        bool front = constant ? (v & 0xFF) >= (e & 0xFF) : v >= int32_t(e);
        if (front) *d = uint16_t(colour + Eighths(*d, 8 - level, m));
    }
};

template <class Coding, class Op>
void DepthStream(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy, Op& op) {
    TVisible v;
    if (!ClipStream(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    auto rowAt = [&](int32_t i) { return PixelAt(surface, pitch, v.L + v.cl, v.T + v.rt + i); };
    DrawStream<Coding>(image, dx, v, rowAt, op);
}

template <bool constant>
void DrawAZ(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
            int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
            uint16_t wdx, uint16_t wdy, uint16_t zoff, const TMasks& m) {
    OpAZ<constant> op;
    op.m = m;
    op.zpitch = zpitch;
    op.zoff = zoff;
    op.oy = oy;
    DepthStream<CodingA>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

void DrawZS(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
            int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
            uint16_t wdx, uint16_t wdy, uint16_t zoff, uint16_t mask) {
    OpZS op;
    op.mask = mask;
    op.zpitch = zpitch;
    op.zoff = zoff;
    op.oy = oy;
    DepthStream<CodingS>(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

} // namespace

void draw_z(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
            const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox,
            int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef) {
    DrawZRuns<true>(image, surface, pitch, zpitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy,
                    zdef);
}

void draw_z_nowrite_z(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                      const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                      int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx,
                      uint16_t wdy, uint16_t zdef) {
    DrawZRuns<false>(image, surface, pitch, zpitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx,
                     wdy, zdef);
}

void draw_z_coloured(bool write_depth, const uint8_t* image, const TZColourRuns& made,
                     uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x, int32_t y,
                     uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                     uint16_t wdx, uint16_t wdy, uint16_t zdef) {
    if (write_depth)
        DrawZMade<true>(image, made, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx,
                        wdy, zdef);
    else
        DrawZMade<false>(image, made, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx,
                         wdy, zdef);
}

bool make_z_colours(const uint8_t* image, uint16_t dx, uint16_t dy, size_t size,
                    const uint16_t* ctable, TZColourRuns& made) {
    made = TZColourRuns{};
    const size_t table = 4 * size_t(dy);
    if (size < table) return false;
    for (uint16_t r = 0; r < dy; ++r)
        if (Get32(image + 4 * size_t(r)) % 2) return false;
    const uint8_t* codes = image + table;
    const size_t pairs = (size - table) / 2;
    made.colours.resize(pairs);
    for (size_t k = 0; k < pairs; ++k)
        made.colours[k] = ctable[codes[2 * k]];
    // The rows' runs, read as the decoders read the rows (the codes were checked at loading: a
    // row's pairs cover its width and lie inside the data).
    made.rows.reserve(size_t(dy) + 1);
    for (uint16_t r = 0; r < dy; ++r) {
        made.rows.push_back(uint32_t(made.runs.size()));
        size_t k = Get32(image + 4 * size_t(r)) / 2;
        bool open = false;
        for (uint32_t col = 0; col < dx && k < pairs; ++k) {
            const uint8_t b0 = codes[2 * k], b1 = codes[2 * k + 1];
            if (b0 == 0) {
                col += b1;
                open = false;
                continue;
            }
            if (open) {
                ++made.runs.back().n;
            } else {
                made.runs.push_back({uint16_t(col), 1, uint32_t(k)});
                open = true;
            }
            ++col;
        }
    }
    made.rows.push_back(uint32_t(made.runs.size()));
    return true;
}

void draw_z_alpha(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef) {
    auto op = MakeOpZ<ZMode::Water>(ctable, zpitch, zdef);
    DrawZRows(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

void draw_z_alpha_dp(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                     const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                     int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                     uint16_t zdef, int32_t* dp, int32_t* ndp) {
    auto op = MakeOpZ<ZMode::WaterCount>(ctable, zpitch, zdef);
    if (!DrawZRows(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op)) return;
    if (dp) *dp = op.drawn;
    if (ndp) *ndp = op.hidden;
}

void draw_a2_565_zed(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                     int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                     uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff) {
    DrawAZ<false>(image, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zoff,
                  kMasks565);
}

void draw_a2_555_zed(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                     int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                     uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff) {
    DrawAZ<false>(image, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zoff,
                  kMasks555);
}

void draw_a2_565_zed2(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                      int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                      uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff) {
    DrawAZ<true>(image, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zoff,
                 kMasks565);
}

void draw_a2_555_zed2(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                      int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                      uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff) {
    DrawAZ<true>(image, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zoff,
                 kMasks555);
}

void draw_zs_565(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
                 int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
                 uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff) {
    DrawZS(image, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zoff,
           kMasks565.half);
}

void draw_zs_555(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
                 int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
                 uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff) {
    DrawZS(image, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zoff,
           kMasks555.half);
}

} // namespace kelm
