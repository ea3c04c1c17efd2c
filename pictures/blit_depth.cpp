// Depth-tested blitters: 'Z' pictures with a depth per pixel, 'A' and 'S' pictures with a depth
// per row derived from the depth offset. One pointer walks both planes: the depth element lies
// zpitch bytes after its colour.
#include "pictures/blit_common.h"
#include "pictures/blit_made.h"
#include "pictures/blitters.h"
#include "pictures/colour_formats.h"
#include "pictures/water_colour.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

template <bool write_depth>
void DrawZMade(const TZColourRuns& made, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
               int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
               uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef) {
    const TMadeBlocks<write_depth> blocks(made, zdef);
    const int32_t right = int32_t(wx1) + wdx;
    // Every block of every row inside the window: none is cut.
    const int64_t left_edge = int64_t(x) + ox;
    if (left_edge >= wx1 && left_edge + ((int64_t(dx) + 7) & ~int64_t(7)) <= right &&
        blocks.WholeRows(pitch)) {
        TVisible v;
        if (!Clip(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
        blocks.DrawRows(v.rt, v.h, PixelAt(surface, pitch, v.L, v.T + v.rt), pitch, zpitch);
        return;
    }
    EachVisibleRow(surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy,
                   [&](const TVisible& v, int32_t r) {
                       const int32_t c0 = v.cl, c1 = v.cl + v.w;
                       uint16_t* const layer_row = PixelAt(surface, pitch, 0, v.T + r);
                       for (uint32_t j = blocks.begin(r), end = blocks.end(r); j < end; ++j) {
                           const int32_t bx = blocks.x(j);
                           if (bx >= c1) break;
                           if (bx + 8 <= c0) continue;
                           const int32_t at = v.L + bx;
                           if (at >= wx1 && at + 8 <= right) {
                               blocks.Draw(layer_row + at, j, zpitch);
                               continue;
                           }
                           // In a window of a block's width or more the block reaches out over
                           // one edge only: drawn as the window's eight columns at that edge.
                           if (right - int32_t(wx1) >= 8) {
                               const int32_t edge = at < wx1 ? int32_t(wx1) : right - 8;
                               blocks.DrawShifted(layer_row + edge, j, edge - at, zpitch);
                               continue;
                           }
                           // A block reaching out of the window: its visible pixels one by one.
                           const int32_t i0 = std::max(c0 - bx, 0), i1 = std::min(c1 - bx, 8);
                           for (int32_t i = i0; i < i1; ++i) {
                               const int32_t col = bx + i;
                               uint16_t colour = 0, depth = 0;
                               if (!blocks.Pixel(j, i, colour, depth)) continue;
                               uint16_t* d = PixelAt(surface, pitch, v.L + col, v.T + r);
                               const uint16_t dv = uint16_t(depth + zdef);
                               uint16_t& e = Depth(d, zpitch);
                               if (ZFront(dv, e)) {
                                   if constexpr (write_depth) e = dv;
                                   *d = colour;
                               }
                           }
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

namespace {

bool WideSupported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool WideMadeBlocksSupported = WideSupported();

} // namespace

bool WideMadeBlocks = WideMadeBlocksSupported;

void set_wide_made_blocks(bool on) {
    WideMadeBlocks = on && WideMadeBlocksSupported;
}

void draw_z_coloured(bool write_depth, const uint8_t*, const TZColourRuns& made, uint8_t* surface,
                     int32_t pitch, int32_t zpitch, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                     int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                     uint16_t zdef) {
    if (write_depth)
        DrawZMade<true>(made, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy,
                        zdef);
    else
        DrawZMade<false>(made, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy,
                         zdef);
}

// The depth a made block holds in a column without a pixel: the sign bit, above any relative
// depth of a pair.
constexpr uint16_t kNoPixelDepth = 0x8000;

bool make_z_colours(const uint8_t* image, uint16_t dx, uint16_t dy, size_t size,
                    const uint16_t* ctable, TZColourRuns& made) {
    made = TZColourRuns{};
    made.rows.reserve(size_t(dy) + 1);
    uint16_t row = 0;
    const bool walked = WalkZPairs(
        image, dx, dy, size,
        [&](uint16_t r) {
            row = r;
            made.rows.push_back(uint32_t(made.blocks.size()));
        },
        [&](uint32_t col, uint8_t b0, uint8_t b1) {
            const auto bx = uint16_t(col & ~7u);
            if (made.blocks.size() == made.rows.back() || made.blocks.back().x != bx) {
                if (made.blocks.size() > made.rows.back())
                    made.blocks.back().joined = made.blocks.back().x + 8 == bx;
                made.blocks.push_back({bx, row, 0, false});
                made.colours.resize(made.colours.size() + 8, 0);
                made.depths.resize(made.depths.size() + 8, kNoPixelDepth);
            }
            const uint32_t lane = col - bx;
            made.blocks.back().lanes = uint8_t(made.blocks.back().lanes | 1u << lane);
            const size_t at = made.colours.size() - 8 + lane;
            made.colours[at] = ctable[b0];
            made.depths[at] = b1;
        });
    if (!walked) {
        made = TZColourRuns{};
        return false;
    }
    made.rows.push_back(uint32_t(made.blocks.size()));
    made.places.assign(made.blocks.size(), 0);
    return true;
}

const uint32_t* TZColourRuns::find_places(int32_t pitch) const {
    if (places.size() != blocks.size() || blocks.empty() || pitch <= 0 || pitch % 2 != 0)
        return nullptr;
    // The farthest place: the last row's start plus a block's columns at most 65535 + 8 on.
    const uint64_t far = uint64_t(blocks.back().row) * uint64_t(pitch) + 2 * (uint64_t(65535) + 8);
    if (far > kPlaceBytes) return nullptr;
    // How many blocks from i on lie side by side in its row, up to four.
    auto side_by_side = [&](size_t i) {
        size_t n = 1;
        while (n < 4 && blocks[i + n - 1].joined)
            ++n;
        return n;
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        const TBlock& b = blocks[i];
        const size_t n = side_by_side(i);
        places[i] = uint32_t(b.row) * uint32_t(pitch) + 2 * uint32_t(b.x) +
                    (b.joined ? kJoined : 0) + (n == 3 ? kThreeJoined : 0) +
                    (n == 4 ? kFourJoined : 0);
    }
    places_pitch = pitch;
    return places.data();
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

bool make_shadow_runs(const uint8_t* image, uint16_t dx, uint16_t dy, size_t size,
                      TShadowRuns& made) {
    made = TShadowRuns{};
    const uint64_t total = uint64_t(dx) * dy;
    made.rows.reserve(size_t(dy) + 1);
    made.rows.push_back(0);
    uint64_t at = 0; // pixels the codes read so far cover
    size_t pos = 0;
    while (at < total) {
        if (pos >= size) {
            made = TShadowRuns{};
            return false;
        }
        const uint8_t b = image[pos++];
        const uint64_t end = std::min<uint64_t>(at + (b & 0x7F), total);
        // A run crossing row ends is cut at each; the rows it passes are closed.
        while (at < end) {
            const uint64_t row_end = (at / dx + 1) * dx;
            const uint64_t stop = std::min(end, row_end);
            if (b & 0x80)
                made.runs.push_back({uint16_t(at % dx), uint16_t(stop - at), uint16_t(at / dx)});
            at = stop;
            if (at == row_end) made.rows.push_back(uint32_t(made.runs.size()));
        }
    }
    return true;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
using TSixteenPixels = uint16_t __attribute__((vector_size(32)));
using TSixteenSigned = int16_t __attribute__((vector_size(32)));

// draw_zs_runs' rows with sixteen pixels a step: a run of up to sixteen pixels, most of a
// picture's shadow rows, takes one step where the window has room for sixteen; what is left of
// a run the window has no such room for is drawn as op draws it. The visible rows' runs are
// walked as one list, each with its row: a shadow's rows mostly hold one run each.
__attribute__((target("avx2"))) void ShadowRowsWide(const TShadowRuns& made, OpZS& op,
                                                    uint8_t* surface, int32_t pitch,
                                                    const TVisible& v, int32_t window_right) {
    const int32_t cl = v.cl, cr = v.cl + v.w;
    const TShadowRuns::TRun* const runs = made.runs.data();
    const TSixteenPixels low = TSixteenPixels{} + uint16_t(0x00FF);
    const TSixteenPixels mask = TSixteenPixels{} + op.mask;
    const TSixteenSigned lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const int32_t zpitch = op.zpitch;
    // A row r above the drawing point's gets the offset and one more for each row it lies above:
    // rows above_from - r.
    const int32_t above_from = -op.oy - 1;
    const std::ptrdiff_t left = v.L, top = v.T;
    const uint32_t first = made.rows[size_t(v.rt)], last = made.rows[size_t(v.rt) + size_t(v.h)];
    for (uint32_t j = first; j < last; ++j) {
        const TShadowRuns::TRun run = runs[j];
        const int32_t from = std::max<int32_t>(run.col, cl);
        const int32_t n = std::min<int32_t>(run.col + run.len, cr) - from;
        if (n <= 0) continue;
        const int32_t r = run.row;
        op.v = op.zoff + std::max(0, above_from - r);
        const TSixteenPixels front_of = TSixteenPixels{} + uint16_t(std::min(op.v, 0xFFFF));
        // The sixteen pixels at d whose lanes are set: as OpZS::Shadow draws them.
        auto sixteen = [&](uint16_t * d, const TSixteenPixels& lanes)
            __attribute__((always_inline)) {
            uint8_t* cp = reinterpret_cast<uint8_t*>(d);
            TSixteenPixels c, e;
            std::memcpy(&c, cp, 32);
            std::memcpy(&e, cp + zpitch, 32);
            const auto front = reinterpret_cast<TSixteenPixels>(front_of >= e) & lanes;
            e &= ~front | low;
            c = (c & ~front) | (((c & mask) >> 1) & front);
            std::memcpy(cp, &c, 32);
            std::memcpy(cp + zpitch, &e, 32);
        };
        uint16_t* const d =
            reinterpret_cast<uint16_t*>(surface + (top + r) * pitch + (left + from) * 2);
        const int32_t room = window_right - from;
        int32_t k = 0;
        for (; k + 16 <= n; k += 16)
            sixteen(d + k, ~TSixteenPixels{});
        if (k == n) continue;
        if (room - k >= 16) {
            sixteen(d + k,
                    reinterpret_cast<TSixteenPixels>(lane < (TSixteenSigned{} + int16_t(n - k))));
            continue;
        }
        op.Shadow(d + k, n - k, room - k);
    }
}

bool WideShadowsSupported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool WideShadowRunsSupported = WideShadowsSupported();
#else
const bool WideShadowRunsSupported = false;
#endif
bool WideShadowRuns = WideShadowRunsSupported;

} // namespace

bool wide_shadow_runs() {
    return WideShadowRuns;
}

void set_wide_shadow_runs(bool on) {
    WideShadowRuns = on && WideShadowRunsSupported;
}

void draw_zs_runs(const TShadowRuns& made, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                  uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff,
                  bool form565) {
    TVisible v;
    if (made.rows.size() != size_t(dy) + 1 ||
        !ClipStream(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v))
        return;
    OpZS op;
    op.mask = form565 ? kMasks565.half : kMasks555.half;
    op.zpitch = zpitch;
    op.zoff = zoff;
    op.oy = oy;
    const int32_t cl = v.cl, cr = v.cl + v.w;
    // The window's columns right of a run may be read and written back as they were: the
    // picture column the window ends at.
    const int32_t window_right = int32_t(int64_t(wx1) + wdx - v.L);
#if defined(__x86_64__) && defined(__GNUC__)
    if (WideShadowRuns) {
        ShadowRowsWide(made, op, surface, pitch, v, window_right);
        return;
    }
#endif
    const TShadowRuns::TRun* const runs = made.runs.data();
    for (int32_t i = 0; i < v.h; ++i) {
        const int32_t r = v.rt + i;
        op.BeginRow(r);
        // The layer pixel of the first visible column in this row.
        uint16_t* const row = PixelAt(surface, pitch, v.L + cl, v.T + r);
        for (uint32_t j = made.rows[size_t(r)], end = made.rows[size_t(r) + 1]; j < end; ++j) {
            if (runs[j].col >= cr) break;
            const int32_t from = std::max<int32_t>(runs[j].col, cl);
            const int32_t to = std::min<int32_t>(runs[j].col + runs[j].len, cr);
            if (from < to) op.Shadow(row + (from - cl), to - from, window_right - from);
        }
    }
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
