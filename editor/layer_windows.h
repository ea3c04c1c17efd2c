// Windows over 16-bit bitmaps and the editor's copies between software layers and windows: the
// map view's frame, its reduced copies at zoom 2, 4 and 8, a layer's depth buffer shown as a
// picture, and the memory all layers hold.
//
// A window (`twin`) reaches its rows only through its row table, so a window over a bitmap, a
// sub-window inside another window and a memory window are used alike. Bitmap windows and
// sub-windows own their row table, never the pixels: the bitmap (or parent) must outlive them.
//
// The layer operations address a layer's memory from its first row and column; its wrap-around
// origin is not consulted. A missing layer or window raises ELayerException with the operation's
// name followed by ": layer=nil" or ": win=nil" (the layer is tested first); the window
// operations check nothing.
#pragma once

#include "pictures/layer.h"
#include "pictures/rect.h"
#include "pictures/screenshot.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelm {

// A device-independent bitmap of 15- or 16-bit pixels, rows top first, stored one after another.
struct TEdBitmap {
    int32_t width = 0;
    int32_t height = 0;
    bool format565 = true; // 5-6-5 pixels, else 5-5-5
    std::vector<uint16_t> pixels;

    TEdBitmap() = default;
    TEdBitmap(int32_t w, int32_t h, bool f565) { resize(w, h, f565); }
    // New size and format; the pixels are cleared to 0.
    void resize(int32_t w, int32_t h, bool f565);
    uint16_t* row(int32_t r) { return pixels.data() + size_t(r) * size_t(width); }
    const uint16_t* row(int32_t r) const { return pixels.data() + size_t(r) * size_t(width); }
};

using PWin = std::unique_ptr<twin>;

// A window over the bitmap's scan lines (x, y 0; dx, fdx the width; dy, fdy the height).
PWin win_from_bitmap(TEdBitmap& bitmap);
// Frees the window's row table and record (never the pixels); nothing for an empty reference.
void free_bitmap_win(PWin& win);
// Row i of the new window is row (y + i) of the parent advanced by x pixels.
PWin create_subwin(const twin& parent, int32_t x, int32_t y, int32_t width, int32_t height);
// Copies the destination's fdx pixels of each of its fdy rows from the source's rows; rows and
// pixels the source does not hold are left alone.
void paste_win2win(twin& dest, const twin& source);

inline uint16_t* win_row(const twin& w, int32_t r) {
    return reinterpret_cast<uint16_t*>(w.linetable[size_t(r)]);
}

TRect layer_get_clip_as_rect(const tlayer* layer);
// The layer's colour pixels, whole pairs of the overlap only; an empty overlap raises
// "paste_layer2win: len=0".
void paste_layer2win(const tlayer* layer, twin* win);
// The depth values less the bias (modulo 65,536); a layer without depth gives its colours.
void paste_layer2win_sub(const tlayer* layer, twin* win, uint16_t bias);
// The depth values through a table of 65,536 colours.
void paste_layer2win_table(const tlayer* layer, twin* win, const uint16_t* table);
// One byte per window pixel into the layer's rows: from the pixel's blue bits, a value 31..93,
// or (value + 1) | 128 when bit 15 of the pixel is clear.
void paste_win2layer(const twin* win, tlayer* layer);
// Every 2nd, 4th or 8th pixel of every 2nd, 4th or 8th row (the top-left of each block).
void layer_zoomout2x(const tlayer* layer, twin* win);
void layer_zoomout4x(const tlayer* layer, twin* win);
void layer_zoomout8x(const tlayer* layer, twin* win);

// The bytes held by the layers a registry lists (32-bit sums, as the records keep them).
int32_t total_allocated(const TLlog& log);
int32_t total_allocated(const TL256log& log);
// Both registries together; -1 while either does not exist.
int32_t layers_total_allocated();

} // namespace kelm
