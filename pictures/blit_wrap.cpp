// Wrap-around blitters (layers scrolled by moving their origin: logical pixel (lx, ly) lives at
// memory column (float_x + lx) mod float_dx, row (float_y + ly) mod float_dy) and the see-through
// blitters, which draw a fixed dither share of a 'Z' picture with raised depth. A wrapped row is
// split at most once, into two passes over the picture, instead of a modulo per pixel.
#include "core/text/errors.h"
#include "pictures/blit_common.h"
#include "pictures/blitters.h"
#include "pictures/colour_formats.h"

namespace kelm {

using namespace blit;

namespace {

struct OpZFloat {
    const uint16_t* ctable;
    int32_t zpitch;
    uint16_t zdef;
    void operator()(uint16_t* px, int32_t, uint8_t b0, uint8_t b1) {
        uint16_t v = uint16_t(b1 + zdef);
        uint16_t& e = Depth(px, zpitch);
        if (ZFront(v, e)) {
            e = v;
            *px = ctable[b0];
        }
    }
};

// The dither shares by layer column and row parity.
enum class Share { P75, P50, P25 };

template <Share share> struct OpZUp {
    const uint16_t* ctable;
    int32_t zpitch;
    uint16_t zdef;
    uint16_t zadd;
    int32_t row = 0;
    int32_t col0 = 0;
    void BeginRow(int32_t layerRow, int32_t firstCol) {
        row = layerRow;
        col0 = firstCol;
    }
    void operator()(uint16_t* px, int32_t x, uint8_t b0, uint8_t b1) {
        int32_t col = col0 + x;
        bool on;
        if constexpr (share == Share::P50)
            on = ((col + row) & 1) == 0;
        else if constexpr (share == Share::P25)
            on = ((col | row) & 1) == 0;
        else
            on = !((row & 1) && !(col & 1));
        if (!on) return;
        uint16_t v = uint16_t(b1 + zdef + zadd);
        uint16_t& e = Depth(px, zpitch);
        if (ZFront(v, e)) {
            e = v;
            *px = ctable[b0];
        }
    }
};

template <Share share>
void DrawZUp(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
             const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox,
             int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef,
             uint16_t zadd) {
    OpZUp<share> op{ctable, zpitch, zdef, zadd};
    DrawZRows(image, surface, pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, op);
}

// The columns of a visible row piece split where memory wraps: at most two pieces, each given as
// its first picture column, its width and its first memory column.
struct TPiece {
    int32_t pictureCol, width, memCol;
};

int32_t SplitColumns(int32_t cl, int32_t w, int32_t c0, int32_t fdx, TPiece pieces[2]) {
    if (c0 + w > fdx) {
        int32_t first = fdx - c0;
        pieces[0] = TPiece{cl, first, c0};
        pieces[1] = TPiece{cl + first, w - first, 0};
        return 2;
    }
    pieces[0] = TPiece{cl, w, c0};
    return 1;
}

} // namespace

void draw_z_float(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef, int32_t float_x, int32_t float_y, int32_t float_dx,
                  int32_t float_dy) {
    if (float_dx <= 0 || float_dy <= 0) return;
    TVisible v;
    if (!Clip(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    int32_t c0 = Wrap(int64_t(v.L) + v.cl + float_x, float_dx);
    int32_t row0 = Wrap(int64_t(v.T) + v.rt + float_y, float_dy);
    TPiece pieces[2];
    int32_t n = SplitColumns(v.cl, v.w, c0, float_dx, pieces);
    if (n == 2 && pieces[1].width <= 0) throw EPicException("try ground_fastscroll:=false!");
    OpZFloat op{ctable, zpitch, zdef};
    for (int32_t p = 0; p < n; ++p) {
        // A piece wider than the layer would run past its rows; the clip keeps it inside.
        if (pieces[p].width > float_dx) throw EPicException("try ground_fastscroll:=false!");
        int32_t memRow = row0;
        for (int32_t i = 0; i < v.h; ++i) {
            DecodeZRow(image, dy, v.rt + i, pieces[p].pictureCol, pieces[p].width,
                       PixelAt(surface, pitch, pieces[p].memCol, memRow), op);
            if (++memRow == float_dy) memRow = 0;
        }
    }
}

void draw_zs_float(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
                   int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
                   uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff, int32_t float_x,
                   int32_t float_y, int32_t float_dx, int32_t float_dy) {
    if (float_dx <= 0 || float_dy <= 0) return;
    TVisible v;
    if (!ClipStream(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, v)) return;
    int32_t c0 = Wrap(int64_t(v.L) + v.cl + float_x, float_dx);
    int32_t row0 = Wrap(int64_t(v.T) + v.rt + float_y, float_dy);
    TPiece pieces[2];
    int32_t n = SplitColumns(v.cl, v.w, c0, float_dx, pieces);
    OpZS op;
    op.mask = PixForm565 ? kMasks565.half : kMasks555.half;
    op.zpitch = zpitch;
    op.zoff = zoff;
    op.oy = oy;
    for (int32_t p = 0; p < n; ++p) {
        if (pieces[p].width > float_dx) return;
        // Each pass decodes the picture from its start and draws one piece of every row.
        TVisible piece = v;
        piece.cl = pieces[p].pictureCol;
        piece.w = pieces[p].width;
        int32_t memCol = pieces[p].memCol;
        auto rowAt = [&](int32_t i) {
            return PixelAt(surface, pitch, memCol, int32_t((int64_t(row0) + i) % float_dy));
        };
        DrawStream<CodingS>(image, dx, piece, rowAt, op);
    }
}

void draw_z_up_75(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef, uint16_t zadd) {
    DrawZUp<Share::P75>(image, surface, pitch, zpitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx,
                        wdy, zdef, zadd);
}

void draw_z_up_50(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef, uint16_t zadd) {
    DrawZUp<Share::P50>(image, surface, pitch, zpitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx,
                        wdy, zdef, zadd);
}

void draw_z_up_25(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef, uint16_t zadd) {
    DrawZUp<Share::P25>(image, surface, pitch, zpitch, ctable, x, y, dx, dy, ox, oy, wx1, wy1, wdx,
                        wdy, zdef, zadd);
}

} // namespace kelm
