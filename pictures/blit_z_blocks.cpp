// 'Z' pictures drawn into wrap-around layers from their pixels in blocks of eight columns. Grass
// and the like are thin blades with holes everywhere: drawn pair by pair, every pixel's depth
// test is a branch the processor cannot foresee; a block is tested and drawn at once, holes and
// all, with the colours looked up through the palette of the moment.
#include "core/text/little_endian.h"
#include "pictures/blit_common.h"
#include "pictures/blit_made.h"
#include "pictures/blitters.h"

namespace kelm {

using namespace blit;

namespace {

// The eight pixels of a block at dst, all of whose columns are the layer's to read and write.
inline void DrawBlock(uint16_t* dst, const uint8_t* code, int32_t zpitch, const uint16_t* ctable,
                      const TEightPixels& zdef8) {
    const TEightPixels low8 = TEightPixels{} + uint16_t(0x00FF);
    TEightBytes index8, depth8;
    std::memcpy(&index8, code, 8);
    std::memcpy(&depth8, code + 8, 8);
    const TEightPixels index = __builtin_convertvector(index8, TEightPixels);
    const TEightPixels v = __builtin_convertvector(depth8, TEightPixels) + zdef8;
    const TEightPixels colour = {ctable[code[0]], ctable[code[1]], ctable[code[2]],
                                 ctable[code[3]], ctable[code[4]], ctable[code[5]],
                                 ctable[code[6]], ctable[code[7]]};
    uint8_t* cp = reinterpret_cast<uint8_t*>(dst);
    TEightPixels c, e;
    std::memcpy(&c, cp, 16);
    std::memcpy(&e, cp + zpitch, 16);
    // The low bytes compare alike as signed words; index 0 marks a column without a pixel.
    const auto front = reinterpret_cast<TEightPixels>(reinterpret_cast<TEightSigned>(v & low8) >=
                                                      reinterpret_cast<TEightSigned>(e & low8)) &
                       reinterpret_cast<TEightPixels>(index != TEightPixels{});
    c = (colour & front) | (c & ~front);
    e = (v & front) | (e & ~front);
    std::memcpy(cp, &c, 16);
    std::memcpy(cp + zpitch, &e, 16);
}

// The blocks through no palette, read as TMadeBlocks (blit_made.h) reads those made ready, a
// row's blocks drawn one by one (DrawRow, for DrawBlockRows, in a layer of any pitch): the colours
// looked up through the palette of the moment.
struct TIndexSource {
    const uint16_t* x_of;
    const uint8_t* codes;
    const uint32_t* rows;
    const uint16_t* ctable;
    TEightPixels zdef8;
    TIndexSource(const TZBlocks& made, const uint16_t* palette, uint16_t zdef)
        : x_of(made.x.data()), codes(made.codes.data()), rows(made.rows.data()), ctable(palette),
          zdef8(TEightPixels{} + zdef) {}
    uint32_t begin(int32_t r) const { return rows[r]; }
    uint32_t end(int32_t r) const { return rows[r + 1]; }
    int32_t x(uint32_t j) const { return x_of[j]; }
    void Draw(uint16_t* dst, uint32_t j, int32_t zpitch) const {
        DrawBlock(dst, codes + 16 * size_t(j), zpitch, ctable, zdef8);
    }
    bool WholeRows(int32_t) const { return true; }
    void DrawRow(uint16_t* row, uint32_t j, uint32_t end, int32_t zpitch) const {
        for (; j < end; ++j)
            Draw(row + x_of[j], j, zpitch);
    }
    void DrawRows(int32_t r0, int32_t h, uint16_t* row0, int32_t pitch, int32_t zpitch) const {
        uint8_t* const first = reinterpret_cast<uint8_t*>(row0);
        DrawBlockRows(
            *this, r0, h,
            [=](int32_t i) {
                return reinterpret_cast<uint16_t*>(first + std::ptrdiff_t(i) * pitch);
            },
            zpitch);
    }
    bool Pixel(uint32_t j, int32_t k, uint16_t& colour, uint16_t& depth) const {
        const uint8_t* code = codes + 16 * size_t(j);
        if (code[k] == 0) return false;
        colour = ctable[code[k]];
        depth = code[8 + k];
        return true;
    }
};

template <class Source>
void DrawFloatBlocks(const Source& src, const uint8_t* image, uint8_t* surface, int32_t pitch,
                     int32_t zpitch, const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx,
                     uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx,
                     uint16_t wdy, uint16_t zdef, int32_t float_x, int32_t float_y,
                     int32_t float_dx, int32_t float_dy) {
    if (float_dx <= 0 || float_dy <= 0) return;
    TVisible v;
    if (!Clip(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    if (v.w > float_dx) {
        // A row wider than the layer covers some memory columns twice: the order of the blitter
        // from the codes decides which pixel stays, and its refusals are the same.
        draw_z_float(image, surface, pitch, zpitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx,
                     wdy, zdef, float_x, float_y, float_dx, float_dy);
        return;
    }
    const int32_t c0 = Wrap(int64_t(v.L) + v.cl + float_x, float_dx);
    const int32_t cl = v.cl, cr = v.cl + v.w;
    // Picture column cw is the first whose memory column is 0; a block is drawn at once when its
    // columns lie in the window (those right of the picture's last are written back unchanged)
    // and do not straddle cw.
    const int64_t cw = int64_t(cl) + (float_dx - c0);
    const int64_t window_right = int64_t(wx1) + wdx - v.L;
    auto memory_col = [&](int64_t col) {
        const int64_t m = c0 + (col - cl);
        return int32_t(m >= float_dx ? m - float_dx : m);
    };
    int32_t memRow = Wrap(int64_t(v.T) + v.rt + float_y, float_dy);
    // Every block of every row drawn at once: none is cut by the window or by the memory's end,
    // and no memory row is met twice.
    const int32_t blocks_right = (int32_t(dx) + 7) & ~7;
    if (cl == 0 && blocks_right <= window_right && blocks_right <= cw && v.h <= float_dy &&
        src.WholeRows(pitch)) {
        // The rows down to the memory's last, then those from its first.
        const int32_t before = std::min(v.h, float_dy - memRow);
        src.DrawRows(v.rt, before, PixelAt(surface, pitch, c0, memRow), pitch, zpitch);
        if (before < v.h)
            src.DrawRows(v.rt + before, v.h - before, PixelAt(surface, pitch, c0, 0), pitch,
                         zpitch);
        return;
    }
    int32_t aheadRow = memRow;
    for (int32_t i = 0; i < 2 && i < v.h; ++i)
        if (++aheadRow == float_dy) aheadRow = 0;
    for (int32_t i = 0; i < v.h; ++i) {
        if (i + 2 < v.h) {
            // The layer's memory two rows ahead, asked for before it is tested.
            const uint8_t* at = surface + std::ptrdiff_t(aheadRow) * pitch;
            const int32_t first = std::min(v.w, float_dx - c0);
            for (int32_t b = 0; b < 2 * first; b += 64) {
                __builtin_prefetch(at + 2 * c0 + b, 1);
                __builtin_prefetch(at + 2 * c0 + b + zpitch, 1);
            }
            for (int32_t b = 0; b < 2 * (v.w - first); b += 64) {
                __builtin_prefetch(at + b, 1);
                __builtin_prefetch(at + b + zpitch, 1);
            }
        }
        if (++aheadRow == float_dy) aheadRow = 0;
        const int32_t r = v.rt + i;
        uint16_t* const row = PixelAt(surface, pitch, 0, memRow);
        if (++memRow == float_dy) memRow = 0;
        const uint32_t end = src.end(r);
        for (uint32_t j = src.begin(r); j < end; ++j) {
            const int32_t bx = src.x(j);
            if (bx >= cr) break;
            if (bx + 8 <= cl) continue;
            if (bx >= cl && bx + 8 <= window_right &&
                (bx + 8 <= cw || (bx >= cw && bx + 8 <= cw + float_dx))) {
                src.Draw(row + memory_col(bx), j, zpitch);
                continue;
            }
            for (int32_t k = 0; k < 8; ++k) {
                const int32_t col = bx + k;
                uint16_t colour = 0, depth = 0;
                if (col < cl || col >= cr || !src.Pixel(j, k, colour, depth)) continue;
                uint16_t* px = row + memory_col(col);
                const uint16_t dv = uint16_t(depth + zdef);
                uint16_t& e = Depth(px, zpitch);
                if (ZFront(dv, e)) {
                    e = dv;
                    *px = colour;
                }
            }
        }
    }
}

} // namespace

bool make_z_blocks(const uint8_t* image, uint16_t dx, uint16_t dy, size_t size, TZBlocks& made) {
    made = TZBlocks{};
    made.rows.reserve(size_t(dy) + 1);
    const bool walked = blit::WalkZPairs(
        image, dx, dy, size, [&](uint16_t) { made.rows.push_back(uint32_t(made.x.size())); },
        [&](uint32_t col, uint8_t b0, uint8_t b1) {
            const auto bx = uint16_t(col & ~7u);
            if (made.x.size() == made.rows.back() || made.x.back() != bx) {
                made.x.push_back(bx);
                made.codes.resize(made.codes.size() + 16, 0);
            }
            uint8_t* block = made.codes.data() + made.codes.size() - 16;
            block[col - bx] = b0;
            block[8 + col - bx] = b1;
        });
    if (!walked) {
        made = TZBlocks{};
        return false;
    }
    made.rows.push_back(uint32_t(made.x.size()));
    return true;
}

void draw_z_float_blocks(const TZBlocks& made, const uint8_t* image, uint8_t* surface,
                         int32_t pitch, int32_t zpitch, const uint16_t* ctable, int32_t x,
                         int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
                         uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef, int32_t float_x,
                         int32_t float_y, int32_t float_dx, int32_t float_dy) {
    DrawFloatBlocks(TIndexSource(made, ctable, zdef), image, surface, pitch, zpitch, ctable, x, y,
                    dx, dy, ox, oy, wx1, wy1, wdx, wdy, zdef, float_x, float_y, float_dx, float_dy);
}

void draw_z_float_coloured(const TZColourRuns& made, const uint8_t* image, uint8_t* surface,
                           int32_t pitch, int32_t zpitch, const uint16_t* ctable, int32_t x,
                           int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                           uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef,
                           int32_t float_x, int32_t float_y, int32_t float_dx, int32_t float_dy) {
    DrawFloatBlocks(TMadeBlocks<true>(made, zdef), image, surface, pitch, zpitch, ctable, x, y, dx,
                    dy, ox, oy, wx1, wy1, wdx, wdy, zdef, float_x, float_y, float_dx, float_dy);
}

} // namespace kelm
