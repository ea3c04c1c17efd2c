// Scrolling a layer, the in-place colour conversions, and the block averaging that shrinks a
// layer for the face pictures.
#include "core/diag/assertion.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/layer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kelm {

namespace {

// Moves one plane's row from line src to line dst, shifted right by sx pixels (left for sx < 0);
// the uncovered pixels become 0.
void ShiftRow(tlayer* layer, int32_t plane, int32_t src, int32_t dst, int32_t sx) {
    uint8_t* s = layer->surface + plane + src * layer->pitch;
    uint8_t* d = layer->surface + plane + dst * layer->pitch;
    auto* dpix = reinterpret_cast<uint16_t*>(d);
    if (sx >= 0) {
        // The move must come before the clear, because src and dst can be the same line. With a
        // pitch of 20 and sx = 3, 14 bytes go to byte 6, then bytes 0..5 become 0.
        std::memmove(d + 2 * sx, s, size_t(layer->pitch - 2 * sx));
        std::memset(dpix, 0, size_t(sx) * 2);
    } else {
        int32_t n = -sx;
        std::memmove(d, s + 2 * n, size_t(layer->pitch - 2 * n));
        // Counted from dx and not from the pitch, so padding that the move brought into the last
        // columns is overwritten too.
        std::memset(dpix + layer->dx - n, 0, size_t(n) * 2);
    }
}

} // namespace

// A wrap-around layer only has its origin moved; any other has its rows copied. Pixels uncovered
// sideways become 0, but lines uncovered by sy keep what they held.
void layer_scroll(tlayer* layer, int32_t sx, int32_t sy) {
    if (!layer) throw ELayerException("layer_scroll: layer=nil");
    if (layer->dx <= 0 || layer->dy <= 0) return;
    // The sign is kept: sx = -25 with dx = 10 becomes -5. ShiftRow's byte counts and the single dx
    // added to the origin below need |sx| < dx.
    if (std::abs(sx) >= layer->dx) sx = sx < 1 ? -((-sx) % layer->dx) : sx % layer->dx;
    if (std::abs(sy) >= layer->dy) sy = sy < 1 ? -((-sy) % layer->dy) : sy % layer->dy;
    if (layer->float_begin) {
        layer->x = (layer->x - sx + layer->dx) % layer->dx;
        layer->y = (layer->y - sy + layer->dy) % layer->dy;
        KELM_ASSERT(layer->x >= 0 && layer->x < layer->dx);
        KELM_ASSERT(layer->y >= 0 && layer->y < layer->dy);
        return;
    }
    if (!layer->surface) return;
    auto moveLine = [&](int32_t src, int32_t dst) {
        ShiftRow(layer, 0, src, dst, sx);
        // The depth plane starts zpitch bytes after the colours and takes the same shift, so each
        // depth stays with its pixel.
        if (layer->zpitch > 0) ShiftRow(layer, layer->zpitch, src, dst, sx);
    };
    if (sy < 0) {
        // Lines are copied in the order that reads each before it is overwritten: dy = 10 and sy =
        // -3 fill 0..6 from 3..9, top first. Downward scrolls run from the bottom.
        for (int32_t d = 0; d <= layer->dy + sy - 1; ++d)
            moveLine(d - sy, d);
    } else {
        for (int32_t d = layer->dy - 1; d >= sy; --d)
            moveLine(d - sy, d);
    }
}

void layer_color2gray(tlayer* layer) {
    if (!layer || !layer->surface) return;
    const uint16_t* grey = color2gray_table_addr;
    for (int32_t line = 0; line < layer->dy; ++line) {
        uint16_t* row = layer->row(line);
        for (int32_t i = 0; i < layer->dx; ++i)
            row[i] = grey[row[i]];
    }
}

void cnvmem565_555(uint16_t* buffer, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        uint16_t p = buffer[i];
        // Drops the lowest green bit, then moves red and green down by one; blue stays, so 0xFFFF
        // becomes 0x7FFF. A second pass over the same pixels would spoil them.
        buffer[i] = uint16_t(((p & 0xFFC0) >> 1) | (p & 0x1F));
    }
}

namespace {

int32_t ScaleShift(int32_t scale) {
    // The shift divides by the scale * scale pixels of a block: scale 4 has 16 pixels, hence 4.
    switch (scale) {
    case 2:
        return 2;
    case 4:
        return 4;
    case 8:
        return 6;
    default:
        // Other block sizes would not divide by a power of two; they draw nothing.
        return -1;
    }
}

// One output pixel: the channels of a scale x scale block summed per field, then divided.
uint16_t AverageBlock(const tlayer* src, int32_t x0, int32_t y0, int32_t scale, int32_t shift) {
    uint32_t r = 0, g = 0, b = 0;
    bool f565 = PixForm565;
    for (int32_t j = 0; j < scale; ++j) {
        const uint16_t* row = src->row(y0 + j) + x0;
        for (int32_t i = 0; i < scale; ++i) {
            uint16_t p = row[i];
            b += p & 0x1F;
            if (f565) {
                g += (p >> 5) & 0x3F;
                r += p >> 11;
            } else {
                g += (p >> 5) & 0x1F;
                r += (p >> 10) & 0x1F;
            }
        }
    }
    // The division rounds down: blues 31, 31, 31, 30 sum to 123 and give 30.
    r >>= shift, g >>= shift, b >>= shift;
    if (f565) return uint16_t(((r & 0x1F) << 11) | ((g & 0x3F) << 5) | (b & 0x1F));
    return uint16_t(((r & 0x1F) << 10) | ((g & 0x1F) << 5) | (b & 0x1F));
}

} // namespace

void ScaleDownLayer(int32_t scale, const tlayer* src, tlayer* dst) {
    int32_t shift = ScaleShift(scale);
    if (!src || !dst || shift < 0 || !src->surface || !dst->surface) return;
    // Source pixels beyond the last whole block are dropped: a width of 100 at scale 8 gives 12
    // columns.
    int32_t w = src->dx / scale, h = src->dy / scale;
    if (dst->dx < w || dst->dy < h) return;
    for (int32_t row = 0; row < h; ++row) {
        uint16_t* out = dst->row(row);
        for (int32_t col = 0; col < w; ++col)
            out[col] = AverageBlock(src, col * scale, row * scale, scale, shift);
    }
}

void ScaleDownLayerClip(int32_t scale, const TRect& clip, const tlayer* src, tlayer* dst) {
    int32_t shift = ScaleShift(scale);
    if (!src || !dst || shift < 0 || !src->surface || !dst->surface) return;
    TRect c = clip;
    c.Left = std::max(c.Left, 0);
    c.Top = std::max(c.Top, 0);
    c.Right = std::min(c.Right, src->dx);
    c.Bottom = std::min(c.Bottom, src->dy);
    if (c.Right <= c.Left || c.Bottom <= c.Top) return;
    // The start is rounded down to a whole block, so pixels left of or above the clip can be
    // averaged in: at scale 4, a clip of 6..16 reads columns 4..11. The result goes to dst's top
    // left corner.
    int32_t col0 = c.Left / scale, row0 = c.Top / scale;
    int32_t w = (c.Right - c.Left) / scale, h = (c.Bottom - c.Top) / scale;
    // The blocks start at multiples of the scale; the last ones must still lie in the source.
    w = std::min(w, src->dx / scale - col0);
    h = std::min(h, src->dy / scale - row0);
    if (w <= 0 || h <= 0 || dst->dx < w || dst->dy < h) return;
    for (int32_t row = 0; row < h; ++row) {
        uint16_t* out = dst->row(row);
        for (int32_t col = 0; col < w; ++col)
            out[col] = AverageBlock(src, (col0 + col) * scale, (row0 + row) * scale, scale, shift);
    }
}

} // namespace kelm
