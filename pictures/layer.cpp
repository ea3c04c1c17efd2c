// Layer records: creation and release, pixel access, clip rectangles, clearing, the OpenGL copy,
// the live-layer registries. Pastes are in layer_paste.cpp, scrolling and conversions in
// layer_scroll.cpp.
#include "pictures/layer.h"

#include "core/diag/assertion.h"
#include "core/diag/object_log_end.h"
#include "pictures/colour_formats.h"
#include "pictures/layer_util.h"
#include "pictures/palette_registry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kelm {

namespace {
// Both layer destructors read this flag before they touch a registry. A plain bool has no
// destructor, so it can still be read while the other statics of the program are being destroyed.
bool logs_gone = false; // the layers of a map still loaded at the end outlive the logs
} // namespace

std::unique_ptr<TLlog> llog = std::make_unique<TLlog>();
std::unique_ptr<TL256log> llog256 = std::make_unique<TL256log>();
namespace {
// Stands after the two registries on purpose: statics of one file are destroyed in reverse order
// of construction, so this object goes while llog and llog256 still exist.
const TObjLogEnd logs_end(logs_gone);
} // namespace

void TLlog::dump_item(const void*) {
    DebugLog(LOG_PRMEM, Fname + ": unknow");
}

void TL256log::dump_item(const void*) {
    DebugLog(LOG_PRMEM, Fname + ": unknow");
}

// Replaces both registries with empty ones; layers entered in the old ones are not carried over.
void layers_init() {
    llog = std::make_unique<TLlog>();
    llog256 = std::make_unique<TL256log>();
}

// Dumps come before the resets because the entries go with the registries. Afterwards both
// pointers are nil, which creation and destruction of layers test for, so layers may still be made
// and freed.
void layers_done() {
    if (llog) llog->dump();
    if (llog256) llog256->dump();
    llog.reset();
    llog256.reset();
}

tlayer::~tlayer() {
    if (!logs_gone && llog) llog->unreg(this);
}

tlayer256::~tlayer256() {
    if (!logs_gone && llog256) llog256->unreg(this);
    if (pal) FreePalette(pal, true);
}

// Bytes per row of 16-bit pixels, the width rounded up to even so that each row starts on a 4-byte
// boundary: dx 5 gives 12, dx 4 gives 8.
int32_t layer_pitch(int32_t dx) {
    return 2 * (dx + (dx & 1));
}

// One byte per pixel, rounded up to a multiple of four: 5 gives 8, 8 stays 8.
int32_t layer256_pitch(int32_t dx) {
    return (dx + 3) & ~3;
}

namespace {

void CheckSize(int32_t dx, int32_t dy) {
    // Widths and heights come from pictures and bitmaps of strangers; the blitters take clip
    // values as 16-bit numbers.
    if (dx < 0 || dy < 0 || dx > 32768 || dy > 32768)
        throw ELayerException("create_layer: invalid size " + std::to_string(dx) + " x " +
                              std::to_string(dy));
}

// The pixel planes of a layer (two for a layer with depth) and its record: every offset into them
// and the byte count kept in `allocated` are 32-bit numbers.
size_t PlaneBytes(const tlayer& layer, int32_t planes) {
    // CheckSize alone does not keep this in range: 32768 x 32768 passes there but makes 2147483648
    // bytes for one plane, just above INT32_MAX. The record's size is taken off the limit so that
    // the sum in `allocated` fits too.
    const size_t bytes = size_t(layer.dy) * size_t(layer.pitch);
    if (bytes * size_t(planes) > size_t(INT32_MAX) - sizeof(tlayer))
        throw ELayerException("create_layer: invalid size " + std::to_string(layer.dx) + " x " +
                              std::to_string(layer.dy) + " (too large)");
    // The size of one plane, whatever the number of planes checked; a caller with two planes
    // doubles it.
    return bytes;
}

// Rounds up to whole 32-bit words (5 bytes take 2 words), which also aligns the planes to four
// bytes. make_unique value-initialises the array, so new layers start at zero.
std::unique_ptr<uint32_t[]> ZeroedWords(size_t bytes) {
    return std::make_unique<uint32_t[]>((bytes + 3) / 4);
}

} // namespace

// A record without pixels, which create_layer and create_zlayer complete. It is registered here
// already; if their size check then throws, the destructor of the half-made layer takes it out
// again. The pixel format is noted per layer, so later conversions go by the layer's own mode565.
PLayer create_blank_layer(int32_t dx, int32_t dy, const std::string&) {
    CheckSize(dx, dy);
    auto layer = std::make_unique<tlayer>();
    layer->dx = dx;
    layer->dy = dy;
    layer->pitch = layer_pitch(dx);
    layer->clip = TRect{0, 0, dx, dy};
    layer->mode565 = PixForm565;
    layer->allocated = int32_t(sizeof(tlayer));
    if (llog) llog->reg(layer.get());
    return layer;
}

PLayer create_layer(int32_t dx, int32_t dy, const std::string& name) {
    PLayer layer = create_blank_layer(dx, dy, name);
    const size_t bytes = PlaneBytes(*layer, 1);
    layer->pixels = ZeroedWords(bytes);
    layer->surface = reinterpret_cast<uint8_t*>(layer->pixels.get());
    layer->allocated += int32_t(bytes);
    return layer;
}

PLayer create_zlayer(int32_t dx, int32_t dy, const std::string& name) {
    PLayer layer = create_blank_layer(dx, dy, name);
    const size_t bytes = PlaneBytes(*layer, 2);
    layer->pixels = ZeroedWords(2 * bytes);
    layer->surface = reinterpret_cast<uint8_t*>(layer->pixels.get());
    // zpitch is the byte distance from the colour plane to the depth plane, not a row length;
    // depth rows use `pitch` as well. For 5 x 3 the pitch is 12 and zpitch 36, so depth row 1
    // starts at byte 48. Zero means no depth, which is also what an empty layer gets.
    layer->zpitch = int32_t(bytes);
    layer->allocated += int32_t(2 * bytes);
    return layer;
}

PLayer256 create_layer256(int32_t dx, int32_t dy, const std::string&) {
    CheckSize(dx, dy);
    auto layer = std::make_unique<tlayer256>();
    layer->dx = dx;
    layer->dy = dy;
    layer->pitch = layer256_pitch(dx);
    // No PlaneBytes check is needed: at one byte per pixel the largest size CheckSize allows is
    // 1073741824 bytes, which fits `allocated` with the record added.
    size_t bytes = size_t(layer->dy) * size_t(layer->pitch);
    layer->pixels = ZeroedWords(bytes);
    layer->surface = reinterpret_cast<uint8_t*>(layer->pixels.get());
    layer->allocated = int32_t(sizeof(tlayer256) + bytes);
    if (llog256) llog256->reg(layer.get());
    return layer;
}

void kill_layer(PLayer& layer) {
    // The record's destructor frees the pixels (or the owned `mem`) and unregisters it.
    layer.reset();
}

void kill_layer256(PLayer256& layer) {
    if (!layer) return;
    FreePalette(layer->pal, true);
    layer.reset();
}

// Converts the colour plane only and marks the copy as coming from a layer with depth. A layer
// without depth gives a record with no Data.
POGLLayer create_ogllayerZ(const tlayer& layer) {
    auto ogl = std::make_unique<TOGLLayer>();
    if (layer.zpitch <= 0) return ogl;
    ogl->X = uint32_t(layer.x);
    ogl->Y = uint32_t(layer.y);
    // The row width in pixels with the spare one included: dx 5 has pitch 12 and W 6. The plane
    // can therefore be converted in one run, without going row by row.
    ogl->W = layer.pitch / 2;
    ogl->H = layer.dy;
    ogl->dx = uint32_t(layer.dx);
    ogl->clip = layer.clip;
    ogl->zlayer = true;
    size_t cells = size_t(ogl->W) * size_t(ogl->H);
    ogl->Data = std::make_unique<uint32_t[]>(cells);
    const auto* src = reinterpret_cast<const uint16_t*>(layer.surface);
    auto* dst = reinterpret_cast<uint8_t*>(ogl->Data.get());
    if (layer.mode565)
        Copy16to32(src, dst, int32_t(cells));
    else
        Copy15to32(src, dst, int32_t(cells));
    return ogl;
}

POGLLayer create_ogllayer(const tlayer& layer) {
    if (layer.zpitch > 0) return create_ogllayerZ(layer);
    auto ogl = std::make_unique<TOGLLayer>();
    ogl->X = uint32_t(layer.x);
    ogl->Y = uint32_t(layer.y);
    ogl->W = layer.pitch / 2;
    ogl->H = layer.dy;
    ogl->dx = uint32_t(layer.dx);
    ogl->clip = layer.clip;
    size_t cells = size_t(ogl->W) * size_t(ogl->H);
    ogl->Data = std::make_unique<uint32_t[]>(cells);
    // A blank layer has no surface; its copy keeps the zeroed Data.
    if (layer.surface) {
        const auto* src = reinterpret_cast<const uint16_t*>(layer.surface);
        auto* dst = reinterpret_cast<uint8_t*>(ogl->Data.get());
        if (layer.mode565)
            Copy16to32(src, dst, int32_t(cells));
        else
            Copy15to32(src, dst, int32_t(cells));
    }
    return ogl;
}

void kill_ogllayer(POGLLayer& ogl) {
    ogl.reset();
}

// The range is tested before the wrap-around state, so a line outside the layer gives nil even
// where a valid one would throw. A wrap-around layer is refused because its logical row may be
// split in two, which one pointer cannot describe.
uint16_t* layer_getline(const tlayer* layer, int32_t line) {
    if (!layer || line < 0 || line >= layer->dy) return nullptr;
    if (layer->float_begin) throw ELayerException("set ground_fast_scroll:=false!!");
    return layer->row(line);
}

uint16_t* layer_getzline(const tlayer* layer, int32_t line) {
    if (!layer || line < 0 || line >= layer->dy || layer->zpitch == 0) return nullptr;
    return layer->zrow(line);
}

void fill_pixels(uint16_t* d, size_t n, uint16_t value) {
    // memset repeats a single byte, so it serves only values with equal halves, such as 0 or
    // 0xFFFF. The dry ground's depth 32 (0x0020) takes the vector path.
    if (uint8_t(value) == uint8_t(value >> 8)) {
        std::memset(d, uint8_t(value), n * 2);
        return;
    }
    // Eight elements per store, held in a vector register.
    using TEight = uint16_t __attribute__((vector_size(16)));
    const TEight wide = TEight{} + value;
    size_t i = 0;
    // For n = 19 two stores cover elements 0 to 15 and the tail loop writes 16 to 18. memcpy lets
    // d be unaligned for the vector, and i + 8 <= n cannot underflow when n is below 8.
    for (; i + 8 <= n; i += 8)
        std::memcpy(d + i, &wide, 16);
    for (; i < n; ++i)
        d[i] = value;
}

void layer_setpixel(tlayer* layer, int32_t x, int32_t y, uint16_t colour) {
    if (!layer || !layer->surface) return;
    if (x < 0 || y < 0 || x >= layer->dx || y >= layer->dy) return;
    layer->row(y)[x] = colour;
}

// Stored as given, even if it reaches outside the layer; layer_cliper_is_valid cuts it later.
void set_new_cliper_r(tlayer* layer, const TRect& rect) {
    if (!layer) throw ELayerException("set_new_cliper_r: layer=nil");
    layer->clip = rect;
}

void layer_kill_old_cliper(tlayer* layer) {
    if (!layer) throw ELayerException("kill_old_cliper: layer=nil");
    layer->clip = TRect{0, 0, layer->dx, layer->dy};
}

// Not a pure test: it cuts the stored clip to the layer. On a 100 x 50 layer {-5, 0, 120, 40}
// becomes {0, 0, 100, 40} and is valid; an empty or outlying clip gives false.
bool layer_cliper_is_valid(tlayer* layer) {
    if (!layer) throw ELayerException("layer_cliper_is_valid: layer=nil");
    TRect& c = layer->clip;
    c.Bottom = std::min(c.Bottom, layer->dy);
    c.Right = std::min(c.Right, layer->dx);
    c.Left = std::max(c.Left, 0);
    c.Top = std::max(c.Top, 0);
    return c.Top < c.Bottom && c.Left < c.Right;
}

bool layer_no_clip(const tlayer* layer) {
    return layer && layer->clip == TRect{0, 0, layer->dx, layer->dy};
}

namespace {

// Fills a logical rectangle of one plane (colour rows at offset 0, depth rows at zpitch),
// honouring the origin: each line splits in two where it crosses the right edge.
void FillWrapped(tlayer* layer, int32_t planeOffset, TRect r, uint16_t value) {
    // Must come before PosMod, which would otherwise divide by a zero width or height.
    if (layer->dx <= 0 || layer->dy <= 0 || !layer->surface) return;
    CropToLayer(r, layer->dx, layer->dy);
    int32_t width = r.Right - r.Left;
    int32_t height = r.Bottom - r.Top;
    if (width <= 0 || height <= 0) return;
    // With dx 100, x 70 and a rectangle from 20 to 60, col is 90: the first piece fills 10 pixels
    // at 90 to 99, the second 30 at 0 to 29. As the rectangle was cropped, width is at most dx and
    // two pieces are enough.
    int32_t col = PosMod(r.Left + layer->x, layer->dx);
    int32_t line = PosMod(r.Top + layer->y, layer->dy);
    for (int32_t i = 0; i < height; ++i) {
        auto* row = reinterpret_cast<uint16_t*>(layer->surface + planeOffset + line * layer->pitch);
        if (col + width > layer->dx) {
            fill_pixels(row + col, size_t(layer->dx - col), value);
            fill_pixels(row, size_t(width - (layer->dx - col)), value);
        } else {
            fill_pixels(row + col, size_t(width), value);
        }
        line = line + 1 == layer->dy ? 0 : line + 1;
    }
}

} // namespace

void clear_layer(tlayer* layer, uint16_t colour) {
    if (!layer) throw ELayerException("clear_layer: layer=nil");
    if (layer->dx == 0 || layer->dy == 0) return;
    FillWrapped(layer, 0, layer->clip, colour);
}

// Takes the given rectangle alone; the layer's clip plays no part, unlike in clear_layer.
void clear_layer_rect(const TRect& rect, tlayer* layer, uint16_t colour) {
    if (!layer) throw ELayerException("clear_layer: layer=nil");
    FillWrapped(layer, 0, rect, colour);
}

void clear_layer_zbuffer(tlayer* layer, uint16_t z) {
    if (!layer) throw ELayerException("clear_layer_zbuffer: layer=nil");
    if (layer->zpitch == 0) throw ELayerException("clear_layer_zbuffer: no zbuffer");
    // The origin can be ignored here, since every pixel gets the same value. The clip must equal
    // the full layer exactly; a larger one goes through FillWrapped, which leaves the spare pixels
    // alone.
    if (layer_no_clip(layer)) {
        // The whole allocation in one pass, the spare pixels at row ends included.
        auto* z0 = reinterpret_cast<uint16_t*>(layer->surface + layer->zpitch);
        fill_pixels(z0, size_t(layer->dy) * size_t(layer->pitch) / 2, z);
        return;
    }
    FillWrapped(layer, layer->zpitch, layer->clip, z);
}

void update_ogllayer_rect16(const tlayer* layer, TOGLLayer* ogl, const TRect& rect) {
    if (!layer || !ogl || !ogl->Data || !layer->surface) return;
    // A copy made for another size is left untouched, since its rows would not match.
    if (ogl->dx != uint32_t(layer->dx) || ogl->H != layer->dy) return;
    // Right and Bottom are inclusive here; the rectangle is cut to the layer.
    int32_t left = std::max(rect.Left, 0);
    int32_t right = std::min(rect.Right, layer->dx - 1);
    int32_t top = std::max(rect.Top, 0);
    int32_t bottom = std::min(rect.Bottom, layer->dy - 1);
    if (left > right || top > bottom) return;
    auto* data = reinterpret_cast<uint16_t*>(ogl->Data.get());
    for (int32_t line = top; line <= bottom; ++line) {
        // The surface is read at its own pitch, so layers of odd width upload their rows where
        // they are; the upload buffer is laid out at `dx` pixels per row.
        std::memcpy(data + left + size_t(line) * layer->dx, layer->row(line) + left,
                    size_t(right - left + 1) * 2);
    }
}

// count is in 32-bit words, so twice as many pixels are written: 0x1234 is stored as 0x12341234.
void quick_memfill(uint32_t* dst, uint16_t value, int32_t count) {
    if (count <= 0) return;
    std::fill_n(dst, count, uint32_t(value) | (uint32_t(value) << 16));
}

// count is in pixels. The early return matters because a negative count would turn into a huge
// size; memmove allows the two ranges to overlap.
void quick_memcopy_2x(uint16_t* dst, const uint16_t* src, int32_t count) {
    if (count <= 0) return;
    std::memmove(dst, src, size_t(count) * 2);
}

void quick_memcopy_2_spec_water(uint16_t* dst, const uint8_t* src, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        dst[i] = height_to_depth(src[i]);
}

} // namespace kelm
