// Software layers: the map view is drawn in software into blocks of 16-bit pixels, optionally
// with a 16-bit depth buffer of the same shape, a wrap-around origin and a clip rectangle.
//
// Addressing. A layer's colour surface is `dy` rows of `pitch` bytes; `pitch` is 2 x the width
// rounded up to an even number of pixels, so every row is a whole number of 32-bit words. The
// depth buffer, when there is one, follows the colour rows in the same allocation, `zpitch`
// (= `dy` x `pitch`) bytes on: the depth element of a pixel is the 16-bit word at the pixel's
// colour address + `zpitch`. Its low byte is the depth (larger is nearer), bits 14 and 15 mark
// water.
//
// Wrap-around: logical pixel (lx, ly) lives at surface column (`x` + lx) mod `dx` and line
// (`y` + ly) mod `dy`. Clearing and the wrapped pastes honour the origin; the others address the
// surface directly and are meant for layers whose origin is 0, 0.
//
// Every misuse raises ELayerException with a text naming the operation. Rectangles handed in are
// cut to the layer first, so no operation writes outside the memory it owns.
#pragma once

#include "core/diag/debug_log.h"
#include "core/text/errors.h"
#include "pictures/palette.h"
#include "pictures/rect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

struct tlayer {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t x = 0; // origin: the surface column holding logical column 0
    int32_t y = 0;
    bool float_begin = false; // scrolled by moving the origin instead of the pixels
    int32_t pitch = 0;
    int32_t zpitch = 0; // 0: no depth buffer
    uint8_t* surface = nullptr;
    TRect clip;
    tlayer* attach = nullptr;
    bool memdisp = false;   // the layer owns `mem`
    uint8_t* mem = nullptr; // other pixel memory; while set the layer does not own `surface`
    bool mode565 = false;
    int32_t allocated = 0;

    // The memory behind `surface` (4-byte aligned), and behind `mem` while `memdisp` is set.
    std::unique_ptr<uint32_t[]> pixels;
    std::unique_ptr<uint8_t[]> ownedMem;

    tlayer() = default;
    tlayer(const tlayer&) = delete;
    tlayer& operator=(const tlayer&) = delete;
    ~tlayer();

    uint16_t* row(int32_t scanline) const {
        return reinterpret_cast<uint16_t*>(surface + scanline * pitch);
    }
    uint16_t* zrow(int32_t scanline) const {
        return reinterpret_cast<uint16_t*>(surface + zpitch + scanline * pitch);
    }
};
using PLayer = std::unique_ptr<tlayer>;

struct tlayer256 {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t pitch = 0; // width rounded up to a multiple of 4
    uint8_t* surface = nullptr;
    PPal pal;
    int32_t allocated = 0;

    std::unique_ptr<uint32_t[]> pixels;

    tlayer256() = default;
    tlayer256(const tlayer256&) = delete;
    tlayer256& operator=(const tlayer256&) = delete;
    ~tlayer256();

    uint8_t* row(int32_t scanline) const { return surface + scanline * pitch; }
};
using PLayer256 = std::unique_ptr<tlayer256>;

// A 32-bit copy of a layer for upload into a texture.
struct TOGLLayer {
    uint32_t X = 0;
    uint32_t Y = 0;
    int32_t W = 0; // the source's pitch / 2
    int32_t H = 0;
    std::unique_ptr<uint32_t[]> Data; // W x H cells
    uint32_t dx = 0;
    TRect clip;
    bool zlayer = false;
};
using POGLLayer = std::unique_ptr<TOGLLayer>;

// Live-layer registries; each line of their dump names a layer never freed.
class TLlog : public TObjLog {
public:
    TLlog() : TObjLog("layer", 0) {}
    void dump_item(const void* obj) override;
};
class TL256log : public TObjLog {
public:
    TL256log() : TObjLog("layer256", 0) {}
    void dump_item(const void* obj) override;
};
extern std::unique_ptr<TLlog> llog;
extern std::unique_ptr<TL256log> llog256;
// The unit's end: dumps both registries to LOG_PRMEM and frees them.
void layers_done();
// Creates fresh registries (the unit's start; tests).
void layers_init();

int32_t layer_pitch(int32_t dx);
int32_t layer256_pitch(int32_t dx);

PLayer create_blank_layer(int32_t dx, int32_t dy, const std::string& name);
PLayer create_layer(int32_t dx, int32_t dy, const std::string& name);
PLayer create_zlayer(int32_t dx, int32_t dy, const std::string& name);
PLayer256 create_layer256(int32_t dx, int32_t dy, const std::string& name);
void kill_layer(PLayer& layer);
void kill_layer256(PLayer256& layer);
POGLLayer create_ogllayer(const tlayer& layer);
POGLLayer create_ogllayerZ(const tlayer& layer);
void kill_ogllayer(POGLLayer& ogl);

uint16_t* layer_getline(const tlayer* layer, int32_t line);
uint16_t* layer_getzline(const tlayer* layer, int32_t line);
// Sets n 16-bit elements (colours or depths) to value, many at a store.
void fill_pixels(uint16_t* d, size_t n, uint16_t value);
void layer_setpixel(tlayer* layer, int32_t x, int32_t y, uint16_t colour);

void set_new_cliper_r(tlayer* layer, const TRect& rect);
void layer_kill_old_cliper(tlayer* layer);
bool layer_cliper_is_valid(tlayer* layer);
bool layer_no_clip(const tlayer* layer);

void clear_layer(tlayer* layer, uint16_t colour);
void clear_layer_rect(const TRect& rect, tlayer* layer, uint16_t colour);
void clear_layer_zbuffer(tlayer* layer, uint16_t z);

void paste_layer2layer(const tlayer* layer1, tlayer* layer2);
void paste_layer2layer_clipxy(int32_t x, int32_t y, const tlayer* layer1, tlayer* layer2);
void paste_layer2layer_clipxy_zbuffer(int32_t x, int32_t y, const tlayer* layer1, tlayer* layer2);
void paste_layer2562layer_clipxy(int32_t x, int32_t y, const tlayer256* layer1, const uint16_t* pal,
                                 tlayer* layer2);
void paste_layer2layer_rect(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                            tlayer* destlayer);
void paste_layer2layer_rect_fs(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                               tlayer* destlayer);

// Modes of paste_layer2layer_rect2.
constexpr int32_t PASTE_COPY = 1;
constexpr int32_t PASTE_GREY = 2;
constexpr int32_t PASTE_MASK = 4;
constexpr int32_t PASTE_DEPTH = 8;
constexpr int32_t PASTE_FILL = 16;
// The source may be the destination itself over the same rectangle: the grey and the mask then
// change the pixels in place.
void paste_layer2layer_rect2(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                             const uint8_t* mask, uint16_t colour, int32_t mode, tlayer* destlayer);
// A mask of classes as paste_layer2layer_rect2 takes it, given row by row as runs of one class:
// row i of the rectangle has its runs from runs + row_at[i], each (end << 2) | class with end
// the column after the run, counted from the rectangle's left; the row's last run ends at its
// width. The masked paste of paste_layer2layer_rect2 (PASTE_MASK, with or without PASTE_DEPTH)
// through such a mask: a long run is one step, not a scan of its bytes.
struct TMaskRuns {
    const uint32_t* runs = nullptr;
    const uint32_t* row_at = nullptr;
};
void paste_layer2layer_runs(const TRect& srcrect, const tlayer* srclayer, const TRect& destrect,
                            const TMaskRuns& mask, uint16_t colour, int32_t mode,
                            tlayer* destlayer);
// The rectangle's rows one after another into buffer, which holds at least its area.
void paste_layer2linear_mancliprect(const tlayer* layer, const TRect& rect, uint16_t* buffer);

void layer_color2gray(tlayer* layer);
void cnvmem565_555(uint16_t* buffer, int32_t count);
// sx > 0 moves the picture right, sy > 0 down.
void layer_scroll(tlayer* layer, int32_t sx, int32_t sy);
// Copies the pixels of rect (Right and Bottom inclusive) into the upload buffer.
void update_ogllayer_rect16(const tlayer* layer, TOGLLayer* ogl, const TRect& rect);

// Depth element of a byte of the 8-bit height map.
inline uint16_t height_to_depth(uint8_t b) {
    return uint16_t((((b << 8) | b) & 0xC03F) + 32);
}
void quick_memfill(uint32_t* dst, uint16_t value, int32_t count);
void quick_memcopy_2x(uint16_t* dst, const uint16_t* src, int32_t count);
void quick_memcopy_2_spec_water(uint16_t* dst, const uint8_t* src, int32_t count);

// Averages scale x scale blocks of src into dst's top-left corner; only scales 2, 4 and 8.
void ScaleDownLayer(int32_t scale, const tlayer* src, tlayer* dst);
void ScaleDownLayerClip(int32_t scale, const TRect& clip, const tlayer* src, tlayer* dst);

} // namespace kelm
