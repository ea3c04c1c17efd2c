// Windows over bitmaps and the copies between layers and windows.
#include "editor/layer_windows.h"

#include "core/text/errors.h"

#include <algorithm>
#include <cstring>

namespace kelm {

// Builds windows over bitmap memory and copies pixels between those windows and layers, working
// through row pointers. A bitmap's size and storage are set here, with negative sizes taken as 0,
// and win_from_bitmap then points a row table into that storage, so resizing a bitmap can leave
// its earlier windows with dangling rows. The layer copies check their arguments first, cut the
// work to the overlap and then go row by row. The depth copies share paste_depth and differ only
// in the conversion they pass; the three reductions share zoomout.
void TEdBitmap::resize(int32_t w, int32_t h, bool f565) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    format565 = f565;
    pixels.assign(size_t(width) * size_t(height), 0);
}

PWin win_from_bitmap(TEdBitmap& bitmap) {
    auto w = std::make_unique<twin>();
    w->dx = bitmap.width;
    w->dy = bitmap.height;
    // The copies take their limits from these 16-bit sizes, so a width or height above 65,535
    // would be cut down here.
    w->fdx = uint16_t(bitmap.width);
    w->fdy = uint16_t(bitmap.height);
    // The pitch is in bytes, two for each pixel.
    w->pitch = uint32_t(bitmap.width) * 2;
    w->linetable.resize(size_t(bitmap.height));
    for (int32_t r = 0; r < bitmap.height; ++r)
        w->linetable[size_t(r)] = reinterpret_cast<uint8_t*>(bitmap.row(r));
    return w;
}

void free_bitmap_win(PWin& win) {
    win.reset();
}

// Nothing is clipped: the rectangle must lie inside the parent, since its row table is read at y +
// i directly. With x = 10 and y = 5, row 0 starts 20 bytes into the parent's row 5. The rows are
// copied pointers, so the parent's window record may go away, but its pixels may not.
PWin create_subwin(const twin& parent, int32_t x, int32_t y, int32_t width, int32_t height) {
    auto w = std::make_unique<twin>();
    w->dx = width;
    w->dy = height;
    w->fdx = uint16_t(width);
    w->fdy = uint16_t(height);
    w->linetable.resize(size_t(std::max(height, 0)));
    for (int32_t i = 0; i < height; ++i)
        w->linetable[size_t(i)] = parent.linetable[size_t(y) + size_t(i)] + ptrdiff_t(x) * 2;
    return w;
}

void paste_win2win(twin& dest, const twin& source) {
    const int32_t rows = std::min<int32_t>(dest.fdy, source.fdy);
    const int32_t count = std::min<int32_t>(dest.fdx, source.fdx);
    // The rows are copied with memcpy, so source and destination pixels must not overlap, as they
    // could with two sub-windows of one parent.
    for (int32_t r = 0; r < rows; ++r)
        std::memcpy(dest.linetable[size_t(r)], source.linetable[size_t(r)], size_t(count) * 2);
}

namespace {

void check_args(const char* op, const void* layer, const void* win,
                const char* layer_text = nullptr) {
    // A layer_text replaces the whole message for a missing layer; a missing window is still
    // reported under op.
    if (!layer)
        throw ELayerException(layer_text ? std::string(layer_text)
                                         : std::string(op) + ": layer=nil");
    if (!win) throw ELayerException(std::string(op) + ": win=nil");
}

// The overlapping rows and the pixel count (whole pairs) of a layer-to-window copy.
void overlap(const tlayer* layer, const twin* win, int32_t& rows, int32_t& count) {
    rows = std::min<int32_t>(layer->dy, win->fdy);
    // Counted in pairs, so an odd last column is not copied: a layer 101 wide over a window 200
    // wide gives 50 pairs, 100 pixels. An overlap one pixel wide raises the error, while an
    // overlap without rows just copies nothing.
    const int32_t pairs = std::min<int32_t>(layer->dx, win->fdx) / 2;
    if (pairs <= 0) throw ELayerException("paste_layer2win: len=0");
    count = pairs * 2;
}

// The rows a depth copy reads: the depth rows, or the colour rows of a layer without depth.
const uint16_t* depth_row(const tlayer* layer, int32_t r) {
    return layer->zpitch ? layer->zrow(r) : layer->row(r);
}

// The depth values (the colours of a layer without depth) through convert into the window.
template <class Convert> void paste_depth(const tlayer* layer, twin* win, Convert&& convert) {
    check_args("paste_layer2win", layer, win);
    int32_t rows = 0, count = 0;
    overlap(layer, win, rows, count);
    for (int32_t r = 0; r < rows; ++r) {
        const uint16_t* src = depth_row(layer, r);
        uint16_t* dst = win_row(*win, r);
        for (int32_t k = 0; k < count; ++k)
            dst[k] = convert(src[k]);
    }
}

void zoomout(const char* op, int32_t f, const tlayer* layer, twin* win) {
    check_args(op, layer, win);
    // Whole blocks only: a layer 1023 wide at factor 4 fills 255 columns, the last read from
    // column 1016. The division keeps k * f and r * f inside the layer.
    const int32_t cols = std::min<int32_t>(layer->dx / f, win->fdx);
    const int32_t rows = std::min<int32_t>(std::min<int32_t>(layer->dy / f, win->fdy), 32767);
    // Unlike the full-size pastes, a reduction with nothing to show returns quietly instead of
    // raising.
    if (cols <= 0 || rows <= 0) return;
    for (int32_t r = 0; r < rows; ++r) {
        const uint16_t* src = layer->row(r * f);
        uint16_t* dst = win_row(*win, r);
        for (int32_t k = 0; k < cols; ++k)
            dst[k] = src[k * f];
    }
}

} // namespace

TRect layer_get_clip_as_rect(const tlayer* layer) {
    if (!layer) throw ELayerException("layer_get_clip_as_rect: layer=nil");
    return layer->clip;
}

void paste_layer2win(const tlayer* layer, twin* win) {
    check_args("paste_layer2win", layer, win);
    int32_t rows = 0, count = 0;
    overlap(layer, win, rows, count);
    for (int32_t r = 0; r < rows; ++r)
        std::memcpy(win_row(*win, r), layer->row(r), size_t(count) * 2);
}

void paste_layer2win_sub(const tlayer* layer, twin* win, uint16_t bias) {
    // The cast brings the int difference back to 16 bits, so a depth below the bias wraps: 5 less
    // 10 becomes 65,531.
    paste_depth(layer, win, [bias](uint16_t d) { return uint16_t(d - bias); });
}

void paste_layer2win_table(const tlayer* layer, twin* win, const uint16_t* table) {
    paste_depth(layer, win, [table](uint16_t d) { return table[d]; });
}

void paste_win2layer(const twin* win, tlayer* layer) {
    check_args("paste_win2layer", layer, win, "paste_winlayer2: layer=nil");
    const int32_t rows = std::min<int32_t>(win->fdy, layer->dy);
    // Each window pixel writes one byte and a layer row holds two bytes per pixel, so up to 2 * dx
    // window pixels fit: a layer 100 wide takes 200.
    const int32_t count = std::min<int32_t>(2 * layer->dx, win->fdx);
    if (count <= 0) throw ELayerException("paste_win2layer: len=0");
    for (int32_t r = 0; r < rows; ++r) {
        const uint16_t* src = win_row(*win, r);
        uint8_t* dst = layer->surface + ptrdiff_t(r) * layer->pitch;
        for (int32_t k = 0; k < count; ++k) {
            const uint16_t w = src[k];
            // The low five bits are inverted and doubled: 31 gives 31, 16 gives 61 and 0 gives 93.
            // The result is always odd, so adding 1 below makes it even: with bit 15 clear, 61 is
            // stored as 62 | 128 = 190.
            const int32_t v = 31 + 2 * (31 - (w & 31));
            dst[k] = (w & 0x8000) ? uint8_t(v) : uint8_t((v + 1) | 128);
        }
    }
}

void layer_zoomout2x(const tlayer* layer, twin* win) {
    zoomout("layer_zoomout2x", 2, layer, win);
}
void layer_zoomout4x(const tlayer* layer, twin* win) {
    zoomout("layer_zoomout4x", 4, layer, win);
}
void layer_zoomout8x(const tlayer* layer, twin* win) {
    zoomout("layer_zoomout8x", 8, layer, win);
}

int32_t total_allocated(const TLlog& log) {
    // Summed as unsigned so that an overflow wraps instead of being undefined for a signed int.
    uint32_t sum = 0;
    for (const void* p : log.List())
        sum += uint32_t(static_cast<const tlayer*>(p)->allocated);
    return int32_t(sum);
}

int32_t total_allocated(const TL256log& log) {
    uint32_t sum = 0;
    for (const void* p : log.List())
        sum += uint32_t(static_cast<const tlayer256*>(p)->allocated);
    return int32_t(sum);
}

int32_t layers_total_allocated() {
    // Both registries are tested before either is read, so -1 means "not available" and a single
    // registry never yields a partial sum.
    if (!llog || !llog256) return -1;
    return int32_t(uint32_t(total_allocated(*llog)) + uint32_t(total_allocated(*llog256)));
}

} // namespace kelm
