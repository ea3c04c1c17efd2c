// The pastes between layers. The wrapped ones walk their rows from the two origins and split a
// row wherever the source or the destination crosses its right edge; every row piece goes to the
// current destination line, and both lines advance modulo their heights.
#include "core/diag/assertion.h"
#include "pictures/draw_data.h"
#include "pictures/layer.h"
#include "pictures/layer_util.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace kelm {

namespace {

// Copies len elements from column u of a row of sw elements to column v of a row of dw elements,
// each side wrapping to its column 0 at its right edge. With len no wider than either row this is
// the one, two or three pieces of the row-splitting rule.
template <class T>
void CopyRunWrapped(const T* src, int32_t sw, int32_t u, T* dst, int32_t dw, int32_t v,
                    int32_t len) {
    while (len > 0) {
        int32_t n = std::min({len, sw - u, dw - v});
        std::memmove(dst + v, src + u, size_t(n) * sizeof(T));
        u += n;
        if (u == sw) u = 0;
        v += n;
        if (v == dw) v = 0;
        len -= n;
    }
}

// The number of bytes at the start of p[0..n) equal to p[0] (n at least 1), many at a time: a
// fog mask holds long runs of one class.
int32_t SameByteRun(const uint8_t* p, int32_t n) {
    const uint8_t b = p[0];
    int32_t k = 1;
#ifdef __SSE2__
    // Thirty-two at a time while the run lasts that long, then sixteen: one compare of each
    // sixteen to a bit per byte.
    const __m128i all = _mm_set1_epi8(char(b));
    auto same16 = [&](int32_t at) {
        return uint32_t(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), all)));
    };
    for (; k + 32 <= n; k += 32) {
        const uint32_t same = same16(k) | (same16(k + 16) << 16);
        if (same != 0xFFFFFFFFu) return k + std::countr_one(same);
    }
    for (; k + 16 <= n; k += 16)
        if (const uint32_t same = same16(k); same != 0xFFFFu) return k + std::countr_one(same);
#endif
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t all8 = 0x0101010101010101ull * b;
        for (; k + 8 <= n; k += 8) {
            uint64_t w;
            std::memcpy(&w, p + k, 8);
            if (const uint64_t diff = w ^ all8) return k + std::countr_zero(diff) / 8;
        }
    }
    while (k < n && p[k] == b)
        ++k;
    return k;
}

#ifdef __SSE2__
// The fog colours of eight 5-6-5 pixels: each channel as 8 bits (r = 8 R, g = 4 G, b = 8 B of
// the fields R, G, B), m = (4 r + 5 g + b) / 30 (the two truncating divisions by 10 and 3 of the
// table's making give the same), each channel m + channel / 4, packed again. Worked on the fields
// themselves: the sum is 32 R + 20 G + 8 B, at most 2500, where the high half of the product by
// 2185 is the quotient by 30, and the channels are m + 2 R, m + G and m + 2 B.
[[gnu::always_inline]] inline __m128i FogColours565(__m128i c) {
    const __m128i r = _mm_srli_epi16(c, 11);
    const __m128i g = _mm_and_si128(_mm_srli_epi16(c, 5), _mm_set1_epi16(63));
    const __m128i b = _mm_and_si128(c, _mm_set1_epi16(31));
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(r, 5), _mm_slli_epi16(b, 3)),
                                      _mm_mullo_epi16(g, _mm_set1_epi16(20)));
    const __m128i m = _mm_mulhi_epu16(sum, _mm_set1_epi16(2185));
    const __m128i fr = _mm_add_epi16(m, _mm_add_epi16(r, r));
    const __m128i fg = _mm_add_epi16(m, g);
    const __m128i fb = _mm_add_epi16(m, _mm_add_epi16(b, b));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_srli_epi16(fr, 3), 11),
                                     _mm_slli_epi16(_mm_srli_epi16(fg, 2), 5)),
                        _mm_srli_epi16(fb, 3));
}

// The same sixteen pixels at a time in the processor's 32-byte vectors, step for step.
__attribute__((target("avx2"))) inline __m256i FogColours565Wide(__m256i c) {
    const __m256i r = _mm256_srli_epi16(c, 11);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi16(c, 5), _mm256_set1_epi16(63));
    const __m256i b = _mm256_and_si256(c, _mm256_set1_epi16(31));
    const __m256i sum =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(r, 5), _mm256_slli_epi16(b, 3)),
                         _mm256_mullo_epi16(g, _mm256_set1_epi16(20)));
    const __m256i m = _mm256_mulhi_epu16(sum, _mm256_set1_epi16(2185));
    const __m256i fr = _mm256_add_epi16(m, _mm256_add_epi16(r, r));
    const __m256i fg = _mm256_add_epi16(m, g);
    const __m256i fb = _mm256_add_epi16(m, _mm256_add_epi16(b, b));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(_mm256_srli_epi16(fr, 3), 11),
                                           _mm256_slli_epi16(_mm256_srli_epi16(fg, 2), 5)),
                           _mm256_srli_epi16(fb, 3));
}

// The fog colours of n pixels (n at least 16): sixteen at a time, and the last sixteen, which
// may overlap the others, computed before anything is stored, so that a run changed in place
// takes each pixel's colour from the pixel as it was.
__attribute__((target("avx2"))) void FogRunWide(uint16_t* d, const uint16_t* s, int32_t n) {
    using V = __m256i;
    const V last = FogColours565Wide(_mm256_loadu_si256(reinterpret_cast<const V*>(s + n - 16)));
    for (int32_t i = 0; i + 16 < n; i += 16)
        _mm256_storeu_si256(reinterpret_cast<V*>(d + i), FogColours565Wide(_mm256_loadu_si256(
                                                             reinterpret_cast<const V*>(s + i))));
    _mm256_storeu_si256(reinterpret_cast<V*>(d + n - 16), last);
}

bool WideFogSupported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool WideFogRunsSupported = WideFogSupported();
#else
const bool WideFogRunsSupported = false;
#endif
bool WideFogRuns = WideFogRunsSupported;

// n pixels through the fog table: computed sixteen or eight at a time when the table holds the
// computed colours (a run of eight or more ends with a last group that may overlap the others,
// as in FogRunWide), else four table reads to a store (the reads are what is left to wait for).
void FogRun(uint16_t* d, const uint16_t* s, int32_t n, const uint16_t* fog) {
    int32_t i = 0;
#ifdef __SSE2__
    if (fog == fog_trans_table && fog_trans_table_565 && n >= 8) {
        if (WideFogRuns && n >= 16) {
            FogRunWide(d, s, n);
            return;
        }
        auto at = [](const uint16_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const __m128i last = FogColours565(at(s + n - 8));
        for (; i + 8 < n; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), FogColours565(at(s + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 8), last);
        return;
    }
#endif
    for (; i + 4 <= n; i += 4) {
        const uint64_t v = uint64_t(fog[s[i]]) | (uint64_t(fog[s[i + 1]]) << 16) |
                           (uint64_t(fog[s[i + 2]]) << 32) | (uint64_t(fog[s[i + 3]]) << 48);
        std::memcpy(d + i, &v, 8);
    }
    for (; i < n; ++i)
        d[i] = fog[s[i]];
}

// Height bytes (rows of sw bytes) to depth elements, wrapping like CopyRunWrapped.
void ConvertRunWrapped(const uint8_t* src, int32_t sw, int32_t u, uint16_t* dst, int32_t dw,
                       int32_t v, int32_t len) {
    while (len > 0) {
        int32_t n = std::min({len, sw - u, dw - v});
        quick_memcopy_2_spec_water(dst + v, src + u, n);
        u += n;
        if (u == sw) u = 0;
        v += n;
        if (v == dw) v = 0;
        len -= n;
    }
}

// Asks for a source row (and its depth elements) ahead of its copy: the source's rows were
// written a whole view ago and have left the processor's nearer caches.
void PrefetchRow(const uint16_t* row, int32_t w, int32_t zpitch, bool depth) {
    const uint8_t* at = reinterpret_cast<const uint8_t*>(row);
    for (int32_t b = 0; b < 2 * w; b += 64) {
        __builtin_prefetch(at + b);
        if (depth) __builtin_prefetch(at + b + zpitch);
    }
}

bool HasDepth(const tlayer* l) {
    return l->zpitch > 0;
}

const uint16_t* PlaneRow(const tlayer* l, int32_t plane, int32_t line) {
    return reinterpret_cast<const uint16_t*>(l->surface + plane + line * l->pitch);
}

uint16_t* PlaneRow(tlayer* l, int32_t plane, int32_t line) {
    return reinterpret_cast<uint16_t*>(l->surface + plane + line * l->pitch);
}

// Copies a logical block of width x height from source logical (sx, sy) to destination logical
// (dxl, dyl), both wrapped from their origins: colour, and depth when asked.
void PasteWrapped(const tlayer* src, int32_t sx, int32_t sy, tlayer* dst, int32_t dxl, int32_t dyl,
                  int32_t width, int32_t height, bool depth) {
    if (width <= 0 || height <= 0 || src->dx <= 0 || src->dy <= 0 || dst->dx <= 0 || dst->dy <= 0 ||
        !src->surface || !dst->surface)
        return;
    int32_t u = PosMod(int64_t(src->x) + sx, src->dx);
    int32_t sl = PosMod(int64_t(src->y) + sy, src->dy);
    int32_t v = PosMod(int64_t(dst->x) + dxl, dst->dx);
    int32_t dl = PosMod(int64_t(dst->y) + dyl, dst->dy);
    for (int32_t i = 0; i < height; ++i) {
        CopyRunWrapped(PlaneRow(src, 0, sl), src->dx, u, PlaneRow(dst, 0, dl), dst->dx, v, width);
        if (depth)
            CopyRunWrapped(PlaneRow(src, src->zpitch, sl), src->dx, u,
                           PlaneRow(dst, dst->zpitch, dl), dst->dx, v, width);
        sl = sl + 1 == src->dy ? 0 : sl + 1;
        dl = dl + 1 == dst->dy ? 0 : dl + 1;
    }
}

// Cuts two equal rectangles by the same amounts so that each lies inside its layer.
void CropPair(TRect& s, int32_t sdx, int32_t sdy, TRect& d, int32_t ddx, int32_t ddy) {
    int32_t left = std::max({0, -s.Left, -d.Left});
    int32_t top = std::max({0, -s.Top, -d.Top});
    int32_t right = std::max({0, s.Right - sdx, d.Right - ddx});
    int32_t bottom = std::max({0, s.Bottom - sdy, d.Bottom - ddy});
    for (TRect* r : {&s, &d}) {
        r->Left += left;
        r->Top += top;
        r->Right -= right;
        r->Bottom -= bottom;
    }
}

bool SameSize(const TRect& a, const TRect& b) {
    return a.Right - a.Left == b.Right - b.Left && a.Bottom - a.Top == b.Bottom - b.Top;
}

void PasteRectDirect(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                     tlayer* destlayer) {
    if (!SameSize(srcrect, destrect)) throw ELayerException("!!!!!!!! a ze prej to nemuze nastat");
    if (!srclayer->surface || !destlayer->surface) return;
    TRect s = srcrect, d = destrect;
    CropPair(s, srclayer->dx, srclayer->dy, d, destlayer->dx, destlayer->dy);
    int32_t width = s.Right - s.Left;
    for (int32_t i = 0; i < s.Bottom - s.Top && width > 0; ++i)
        std::memmove(destlayer->row(d.Top + i) + d.Left, srclayer->row(s.Top + i) + s.Left,
                     size_t(width) * 2);
}

} // namespace

void paste_layer2layer(const tlayer* layer1, tlayer* layer2) {
    if (!layer1) throw ELayerException("paste_layer2layer: layer1=nil");
    if (!layer2) throw ELayerException("paste_layer2layer: layer2=nil");
    PasteWrapped(layer1, 0, 0, layer2, 0, 0, layer2->dx, layer2->dy,
                 HasDepth(layer1) && HasDepth(layer2));
}

void paste_layer2layer_clipxy(int32_t x, int32_t y, const tlayer* layer1, tlayer* layer2) {
    if (!layer1) throw ELayerException("paste_layer2layer_clipxy: layer1=nil");
    if (!layer2) throw ELayerException("paste_layer2layer_clipxy: layer2=nil");
    TRect c = layer2->clip;
    CropToLayer(c, layer2->dx, layer2->dy);
    PasteWrapped(layer1, x + c.Left, y + c.Top, layer2, c.Left, c.Top, c.Right - c.Left,
                 c.Bottom - c.Top, HasDepth(layer1) && HasDepth(layer2));
}

void paste_layer2layer_clipxy_zbuffer(int32_t x, int32_t y, const tlayer* layer1, tlayer* layer2) {
    if (!layer1) throw ELayerException("paste_layer2layer_clipxy_zbuffer: layer1=nil");
    if (!layer2) throw ELayerException("paste_layer2layer_clipxy_zbuffer: layer2=nil");
    if (!HasDepth(layer2))
        throw ELayerException("paste_layer2layer_clipxy_zbuffer: layer2 no zbuffer");
    TRect c = layer2->clip;
    CropToLayer(c, layer2->dx, layer2->dy);
    int32_t width = c.Right - c.Left, height = c.Bottom - c.Top;
    if (width <= 0 || height <= 0 || layer1->dx <= 0 || layer1->dy <= 0 || !layer1->surface) return;
    // The source is a height map: 2 x dx bytes in each of its rows.
    int32_t sw = 2 * layer1->dx;
    int32_t u = PosMod(int64_t(layer1->x) + x + c.Left, sw);
    int32_t sl = PosMod(int64_t(layer1->y) + y + c.Top, layer1->dy);
    int32_t v = PosMod(int64_t(layer2->x) + c.Left, layer2->dx);
    int32_t dl = PosMod(int64_t(layer2->y) + c.Top, layer2->dy);
    for (int32_t i = 0; i < height; ++i) {
        ConvertRunWrapped(layer1->surface + sl * layer1->pitch, sw, u,
                          PlaneRow(layer2, layer2->zpitch, dl), layer2->dx, v, width);
        sl = sl + 1 == layer1->dy ? 0 : sl + 1;
        dl = dl + 1 == layer2->dy ? 0 : dl + 1;
    }
}

void paste_layer2562layer_clipxy(int32_t x, int32_t y, const tlayer256* layer1, const uint16_t* pal,
                                 tlayer* layer2) {
    if (!layer1) throw ELayerException("paste_layer2562layer_clipxy: layer1=nil");
    if (!layer2) throw ELayerException("paste_layer2562layer_clipxy: layer2=nil");
    if (!pal) throw ELayerException("paste_layer2562layer_clipxy: pal=nil");
    if (layer2->dx <= 0 || layer2->dy <= 0 || !layer2->surface) return;
    TRect c = layer2->clip;
    CropToLayer(c, layer2->dx, layer2->dy);
    // Source block from (x + clip.Left, y + clip.Top), cut to the source's area.
    int32_t sx = x + c.Left, sy = y + c.Top;
    if (sx < 0) c.Left -= sx, sx = 0;
    if (sy < 0) c.Top -= sy, sy = 0;
    int32_t width = std::min(c.Right - c.Left, layer1->dx - sx);
    int32_t height = std::min(c.Bottom - c.Top, layer1->dy - sy);
    if (width <= 0 || height <= 0) return;
    int32_t v = PosMod(int64_t(layer2->x) + c.Left, layer2->dx);
    int32_t dl = PosMod(int64_t(layer2->y) + c.Top, layer2->dy);
    for (int32_t i = 0; i < height; ++i) {
        const uint8_t* s = layer1->row(sy + i) + sx;
        uint16_t* d = layer2->row(dl);
        int32_t first = std::min(width, layer2->dx - v);
        for (int32_t k = 0; k < first; ++k)
            d[v + k] = pal[s[k]];
        for (int32_t k = first; k < width; ++k)
            d[k - first] = pal[s[k]];
        dl = dl + 1 == layer2->dy ? 0 : dl + 1;
    }
}

void paste_layer2layer_rect(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                            tlayer* destlayer) {
    if (!srclayer) throw ELayerException("paste_layer2layer_rect: srclayer=nil");
    if (!destlayer) throw ELayerException("paste_layer2layer_rect: destlayer=nil");
    KELM_ASSERT(!srclayer->float_begin && !destlayer->float_begin);
    PasteRectDirect(srcrect, srclayer, destrect, destlayer);
}

void paste_layer2layer_rect_fs(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                               tlayer* destlayer) {
    if (!srclayer) throw ELayerException("paste_layer2layer_rect: srclayer=nil");
    if (!destlayer) throw ELayerException("paste_layer2layer_rect: destlayer=nil");
    PasteRectDirect(srcrect, srclayer, destrect, destlayer);
}

bool wide_fog_runs() {
    return WideFogRuns;
}

void set_wide_fog_runs(bool on) {
    WideFogRuns = on && WideFogRunsSupported;
}

void fog_trans_table_check() {
    fog_trans_table_565 = false;
#ifdef __SSE2__
    for (int32_t i = 0; i < 65536; i += 8) {
        alignas(16) uint16_t in[8], out[8];
        for (int32_t k = 0; k < 8; ++k)
            in[k] = uint16_t(i + k);
        _mm_store_si128(reinterpret_cast<__m128i*>(out),
                        FogColours565(_mm_load_si128(reinterpret_cast<const __m128i*>(in))));
        if (std::memcmp(out, fog_trans_table + i, sizeof out) != 0) return;
    }
    fog_trans_table_565 = true;
#endif
}

namespace {

// The class runs of a mask row given as bytes: the run starting at column x (counted from the
// row's first pixel) ends before limit where the bytes change.
struct TByteMaskRow {
    const uint8_t* row;
    std::pair<int32_t, uint8_t> run(int32_t x, int32_t limit) const {
        return {x + SameByteRun(row + x, limit - x), row[x]};
    }
};

// The same from a row of runs whose columns count from offset columns before the row's first
// pixel; runs are taken left to right.
struct TRunMaskRow {
    const uint32_t* at;
    int32_t offset;
    std::pair<int32_t, uint8_t> run(int32_t x, int32_t limit) {
        while (int32_t(*at >> 2) <= offset + x)
            ++at;
        return {std::min(int32_t(*at >> 2) - offset, limit), uint8_t(*at & 3)};
    }
};

// paste_layer2layer_rect2 with the mask's rows, when it has one, from row_of(i), the mask row of
// the source rectangle's row i starting at column first (the columns the source's crop cut).
template <class MaskRowOf>
void PasteRect2(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect, bool has_mask,
                MaskRowOf row_of, uint16_t colour, int32_t mode, tlayer* destlayer) {
    if (!srclayer) throw ELayerException("paste_layer2layer_rect: srclayer=nil");
    if (!destlayer) throw ELayerException("paste_layer2layer_rect: destlayer=nil");
    if (!SameSize(srcrect, destrect)) throw ELayerException("!!!!!!!! a ze prej to nemuze nastat");
    if (destlayer->float_begin)
        throw ELayerException("paste_layer2layer_rect: destlayer is floatign!");
    KELM_ASSERT(srcrect.Left >= 0 && srcrect.Top >= 0 && srcrect.Right <= srclayer->dx &&
                srcrect.Bottom <= srclayer->dy);
    bool fill = mode == PASTE_FILL;
    bool depthOnly = mode == PASTE_DEPTH;
    bool known = fill || depthOnly || ((mode & 7) != 0 && (mode & ~15) == 0);
    KELM_ASSERT(known);
    bool copy = !fill && (mode & PASTE_COPY);
    bool grey = !fill && !copy && (mode & PASTE_GREY);
    bool masked = !fill && !copy && !grey && (mode & PASTE_MASK);
    if (masked) KELM_ASSERT(has_mask);
    bool depth = !fill && (mode & PASTE_DEPTH) != 0 && HasDepth(srclayer) && HasDepth(destlayer);
    if (!srclayer->surface || !destlayer->surface || srclayer->dx <= 0 || srclayer->dy <= 0) return;

    TRect s = srcrect, d = destrect;
    CropPair(s, srclayer->dx, srclayer->dy, d, destlayer->dx, destlayer->dy);
    int32_t width = d.Right - d.Left, height = d.Bottom - d.Top;
    if (width <= 0 || height <= 0) return;
    int32_t col0 = PosMod(int64_t(s.Left) + srclayer->x, srclayer->dx);
    int32_t line = PosMod(int64_t(s.Top) + srclayer->y, srclayer->dy);
    const uint16_t* fog = fog_trans_table_addr;
    // A layer pasted onto itself holds rows just drawn, still in the caches: nothing to ask for.
    const bool prefetch = !fill && srclayer != destlayer;
    for (int32_t i = 0; i < height; ++i) {
        uint16_t* dst = destlayer->row(d.Top + i) + d.Left;
        if (prefetch && i + 2 < height) {
            int32_t ahead = line + 2;
            while (ahead >= srclayer->dy)
                ahead -= srclayer->dy;
            PrefetchRow(srclayer->row(ahead) + col0, width, srclayer->zpitch, depth);
        }
        if (fill) {
            fill_pixels(dst, size_t(width), colour);
        } else {
            const uint16_t* srow = srclayer->row(line);
            // The source row is walked in its one or two unwrapped pieces, each a tight loop:
            // a full view of these rows is pasted every frame.
            if (copy) {
                CopyRunWrapped(srow, srclayer->dx, col0, dst, width, 0, width);
            } else if (grey || masked) {
                auto mrow = row_of(s.Top - srcrect.Top + i, s.Left - srcrect.Left);
                int32_t col = col0;
                for (int32_t k = 0; k < width;) {
                    const int32_t n = std::min(width - k, srclayer->dx - col);
                    const uint16_t* sp = srow + col;
                    uint16_t* dp = dst + k;
                    if (grey) {
                        FogRun(dp, sp, n, fog);
                    } else {
                        // Run by run of one class: 2 the colour, 1 grey, 0 (or a class with
                        // neither bit) the plain pixels.
                        for (int32_t j = 0; j < n;) {
                            const auto [end, m] = mrow.run(k + j, k + n);
                            const int32_t e = end - k;
                            if (m & 2) {
                                fill_pixels(dp + j, size_t(e - j), colour);
                            } else if (m & 1) {
                                FogRun(dp + j, sp + j, e - j, fog);
                            } else if (dp != sp) {
                                std::memmove(dp + j, sp + j, size_t(e - j) * 2);
                            }
                            j = e;
                        }
                    }
                    k += n;
                    col = 0;
                }
            }
            if (depth)
                CopyRunWrapped(srclayer->zrow(line), srclayer->dx, col0,
                               destlayer->zrow(d.Top + i) + d.Left, width, 0, width);
        }
        line = line + 1 == srclayer->dy ? 0 : line + 1;
    }
}

} // namespace

void paste_layer2layer_rect2(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                             const uint8_t* mask, uint16_t colour, int32_t mode,
                             tlayer* destlayer) {
    const size_t mask_width = size_t(srcrect.Right - srcrect.Left);
    PasteRect2(
        srcrect, srclayer, destrect, mask != nullptr,
        [&](int32_t row, int32_t first) {
            return TByteMaskRow{mask ? mask + size_t(row) * mask_width + size_t(first) : nullptr};
        },
        colour, mode, destlayer);
}

void paste_layer2layer_runs(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                            const TMaskRuns& mask, uint16_t colour, int32_t mode,
                            tlayer* destlayer) {
    KELM_ASSERT((mode & ~PASTE_DEPTH) == PASTE_MASK);
    PasteRect2(
        srcrect, srclayer, destrect, mask.runs != nullptr && mask.row_at != nullptr,
        [&](int32_t row, int32_t first) {
            return TRunMaskRow{mask.runs + mask.row_at[row], first};
        },
        colour, mode, destlayer);
}

void paste_layer2linear_mancliprect(const tlayer* layer, const TRect& rect, uint16_t* buffer) {
    if (!layer) throw ELayerException("paste_layer2linear_clip: layer=nil");
    if (!buffer) throw ELayerException("paste_layer2linear_clip: backup=nil");
    if (layer->float_begin)
        throw ELayerException("paste_layer2linear_manclip: float begin not implemented!");
    KELM_ASSERT(rect.Left >= 0 && rect.Top >= 0 && rect.Right <= layer->dx &&
                rect.Bottom <= layer->dy);
    int32_t width = rect.Right - rect.Left;
    if (width <= 0 || !layer->surface) return;
    for (int32_t line = rect.Top; line < rect.Bottom; ++line, buffer += width)
        std::memcpy(buffer, layer->row(line) + rect.Left, size_t(width) * 2);
}

} // namespace kelm
