/*
 * Layers and view bitmaps exchange pixels through a twin whose line table points straight into the
 * bitmap's Pixels, so a write to the window is a write to the bitmap. The copies first agree on
 * the shared area, counted from the top left corner, and report bad arguments as ELayerException.
 * Pixel values are moved as they are, with no conversion between 5-6-5 and 5-5-5, so both sides
 * must use the same format. LoadDiskSet is separate and reports failure by a null result.
 */
#include "tools/content/view_window.h"

#include "core/text/errors.h"
#include "pictures/colour_formats.h"
#include "tools/content/file_write.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelm::content {

namespace {

uint16_t* WinRow(const twin& w, int32_t r) {
    return reinterpret_cast<uint16_t*>(w.linetable[size_t(r)]);
}

// The rows and columns two pictures share; `len=0` when no column is to be copied.
void Overlap(const char* op, const char* layerNil, const tlayer* layer, const twin* win,
             int32_t& rows, int32_t& cols) {
    // The window is tested before the layer, which is why the layer-to-window copies test their
    // layer themselves first.
    if (!win) throw ELayerException(std::string(op) + ": win=nil");
    if (!layer) throw ELayerException(layerNil);
    rows = std::min<int32_t>(layer->dy, win->fdy);
    cols = std::min<int32_t>(layer->dx, win->fdx);
    // Only a missing column is an error; with no shared row the callers' loops simply do not run.
    if (cols <= 0) throw ELayerException(std::string(op) + ": len=0");
}

} // namespace

void TViewBitmap::SetSize(int32_t width, int32_t height) {
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    // Records the format in force now; a later change of PixForm565 does not reach this bitmap
    // until its next SetSize.
    Format565 = PixForm565;
    Pixels.assign(size_t(Width) * size_t(Height), 0);
}

PWin win_from_bitmap(TViewBitmap& bitmap) {
    // The upper limit comes from fdx and fdy, which are stored as 16 bits: a width of 65536 would
    // become 0.
    if (bitmap.Width <= 0 || bitmap.Height <= 0 || bitmap.Width > 0xFFFF || bitmap.Height > 0xFFFF)
        throw ELayerException("win_from_bitmap: the bitmap has no pixels");
    auto w = std::make_unique<twin>();
    w->dx = bitmap.Width;
    w->dy = bitmap.Height;
    w->fdx = uint16_t(bitmap.Width);
    w->fdy = uint16_t(bitmap.Height);
    w->pitch = uint32_t(bitmap.Width) * 2;
    w->linetable.resize(size_t(bitmap.Height));
    for (int32_t r = 0; r < bitmap.Height; ++r)
        w->linetable[size_t(r)] = reinterpret_cast<uint8_t*>(bitmap.Row(r));
    return w;
}

void paste_layer2win(const tlayer* layer, twin* win) {
    int32_t rows = 0, cols = 0;
    if (!layer) throw ELayerException("paste_layer2win: layer=nil");
    Overlap("paste_layer2win", "paste_layer2win: layer=nil", layer, win, rows, cols);
    for (int32_t r = 0; r < rows; ++r)
        std::memcpy(WinRow(*win, r), layer->row(r), size_t(cols) * 2);
}

void paste_layer2win_ztab(const tlayer* layer, twin* win, const uint16_t* table) {
    int32_t rows = 0, cols = 0;
    if (!layer) throw ELayerException("paste_layer2win: layer=nil");
    Overlap("paste_layer2win", "paste_layer2win: layer=nil", layer, win, rows, cols);
    // A zpitch of 0 marks a layer without a depth plane, so there are no rows for zrow to give.
    if (!layer->zpitch) throw ELayerException("paste_layer2win: no layer with zbuffer");
    for (int32_t r = 0; r < rows; ++r) {
        const uint16_t* src = layer->zrow(r);
        uint16_t* dst = WinRow(*win, r);
        for (int32_t k = 0; k < cols; ++k)
            dst[k] = table[src[k]];
    }
}

void paste_win2layer(const twin* win, tlayer* layer) {
    int32_t rows = 0, cols = 0;
    // The layer's message is spelled as the tools have always reported it.
    Overlap("paste_win2layer", "paste_winlayer2: layer=nil", layer, win, rows, cols);
    for (int32_t r = 0; r < rows; ++r)
        std::memcpy(layer->row(r), WinRow(*win, r), size_t(cols) * 2);
}

// Failures that arrive as Exception, in reading or in parsing, become a null result; exceptions of
// other types pass to the caller.
std::unique_ptr<TPicSet> LoadDiskSet(const std::string& file) {
    try {
        const std::vector<uint8_t> bytes = ReadWholeFile(file);
        auto set = std::make_unique<TPicSet>(file, 1);
        set->load_picfile_image(file, bytes.data(), bytes.size());
        return set;
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace kelm::content
