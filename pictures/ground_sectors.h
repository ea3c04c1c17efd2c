// The painted ground of a map: a grid of 56 x 48 pixel sectors read from one ground sector file,
// each an 8-bit picture in full, half or quarter resolution (optionally with a water mask that
// sets the depth buffer) or a copy of another sector, and an optional true-colour image of the
// whole ground (inside the file, or a ".png" file beside it) that replaces the palette colours.
// Sectors are decoded row by row into a 16-bit layer at draw time.
//
// Sector space is global map pixels shifted by (+56, +96). Files come from strangers: the reader
// checks every length before it replaces the ground; a file cut short or with more than it can
// hold is refused as a whole and the ground in use stays. A wrong sentinel or sector mode is
// reported and reading goes on, so such a file gives a damaged ground rather than none.
#pragma once

#include "pictures/layer.h"
#include "pictures/palette.h"
#include "pictures/rect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t GrSecWidth = 56;
constexpr int32_t GrSecHeight = 48;
constexpr int32_t GrSecShiftX = 56;
constexpr int32_t GrSecShiftY = 96;

// A ground pixel's depth from its water byte (bit 7 water, bit 6 a depth filled once, bits 0..5
// the depth): the dry ground's 32 plus the depth, the two flags kept in the high byte.
constexpr uint16_t water_byte_depth(uint8_t m) {
    return uint16_t(((m & 0x3F) | ((m & 0xC0) << 8)) + 32);
}

enum class TGrSecMode : uint8_t {
    Empty = 0,
    Full = 1,
    Half = 2,
    Quarter = 3,
    Duplicate = 4,
    FullWater = 129,
    HalfWater = 130,
    QuarterWater = 131,
};

struct tgrsec {
    uint8_t mode = 0;
    int16_t dupl_s = 0;         // mode 4: the sector whose picture is used
    std::vector<uint8_t> block; // picture modes: the picture, then the water mask
};

extern std::vector<tgrsec> grsec;
extern int32_t grsec_dx, grsec_dy;
extern PPal grsec_pal;
extern PLayer gr16layer;
extern std::string LastPNGOverride;
extern int64_t grsec_allocated;

// A decoded true-colour picture: w x h pixels of red, green, blue, top row first.
struct TRGBImage {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

// What the ground reader asks of other subsystems: the image decoder (PNG files; false for a
// damaged one), and the water animation, which takes the water streams of the file and lets
// them go when the ground closes.
struct TGroundSectorHooks {
    std::function<bool(const uint8_t* bytes, size_t size, TRGBImage& image)> decode_png;
    std::function<void(const uint8_t* bytes, size_t size)> water_load;
    std::function<void()> water_close;
};
extern TGroundSectorHooks GroundSectorHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_GROUND_SECTOR_HOOKS_FIELDS(X)                                                         \
    X(TGroundSectorHooks, decode_png)                                                              \
    X(TGroundSectorHooks, water_load)                                                              \
    X(TGroundSectorHooks, water_close)

void grsec_init();
bool grsec_ready();
tpal* grsec_get_pal();
void grsec_set_size(int32_t w, int32_t h);
void grsec_close();

// Reads the ground sector file of the archives, then its ".png" override. False when the file is
// missing, its header is not one of this reader's (the file is ignored), or it is cut short or
// holds more than the reader takes: then the error, in the words of the assertion that caught it,
// is written to the graphics error log and kept in grsec_last_error, and the ground in use is left
// as it was. A file read whole with wrong sentinels or sector modes replaces the ground and is
// true; the first such assertion is logged and kept in grsec_last_error.
bool grsec_load(const std::string& name);
// The same for a file image already in memory (no override is looked for).
bool grsec_load_image(const std::string& name, const uint8_t* bytes, size_t size);
extern std::string grsec_last_error;

// Draws the ground inside rect (view coordinates) into the layer with depth values. A nil layer
// or a coordinate beyond +-100000 is "Assertion failure".
void grsec_draw_rect2(tlayer* layer, const TRect& rect);
// The same with the view's origin given (map pixels): a piece found for an earlier view.
void grsec_draw_rect_at(tlayer* layer, const TRect& rect, int32_t view_x, int32_t view_y);
// Whether grsec_draw_rect2 writes every pixel of rect (view coordinates), colour and depth:
// every sector it reaches exists and is drawn.
bool grsec_covers_rect(const TRect& rect);
// The water-mask byte at a global pixel; 0 outside a sector of mode 129.
uint8_t grsec_get_water_xy(int32_t x, int32_t y);

void rect2grsecrect(const TRect& r, TRect& q);
void grsec2rect(int32_t sx, int32_t sy, TRect& r);
void getGr16Rect(const TRect& local, int32_t sx, int32_t sy, TRect& r);
// Reads name + ".png" from the archives into a new true-colour layer, when present and decodable.
void Load16BitOverride(const std::string& name);

} // namespace kelm
