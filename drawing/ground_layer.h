// The ground layer of the map view: a 16-bit layer with depth values, as large as the view, that
// holds the terrain with its grass and animated ground patches. It persists between frames: a
// scroll moves its pixels, and only the rectangles that changed are drawn again. The terrain
// comes from the map's ground sector file, or, when the map names none that could be read, from
// an image of the whole map generated from the terrain types and the relief brightness.
//
// The object layer copies the ground under each changed rectangle into the frame layer through
// ground_draw_rect, which applies the fog of war per pixel: seen ground plain, explored ground
// grey, never-seen ground black (its depth values kept), and where classes meet, the fog mask of
// the nodes' regions.
//
// A map is checked when it is prepared (ground_initmap): a node whose hue or brightness step lies
// outside -3..3 (1..7 once shifted) is refused with "Range check error" before anything is drawn.
#pragma once

#include "map/sectors.h"
#include "pictures/layer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

// Trampling table [3 - upright state][amount 1..15]: the grass kind (1 upright, 2 trampled) and
// the picture number.
struct TGrassFrame {
    uint8_t kind, frame;
};
extern const std::array<std::array<TGrassFrame, 16>, 4> tabseslaputravy;

namespace U_ground {
extern PLayer layer;
extern PLayer256 image256;
extern bool ground_image_mode;
extern bool ground_layer_dummy_bitmap;
extern tfogmask fogmask;
extern std::string grsec_loaded_name;
extern bool grsec_try_to_load;
// The generated image's 512 colours: 256 terrain shades, then their fogged versions (an image
// with a palette of its own, made by the editor, is drawn with that one).
extern uint16_t image_palette[512];
// A band of the frame's ground that a copy takes whole, across the view, is drawn straight into
// the copy (and into the ground layer only when something reads it there); off, every band is
// drawn into the ground layer and copied from it.
extern bool ground_straight_into_copy;
} // namespace U_ground

// The editor's own ground under its map view where no ground sector file is loaded (a loaded
// one is drawn as in the game). In dummy ground mode (no ground image), paint_terrain draws the
// terrain of a ground rectangle (map pixels) into the ground layer, already cleared to black
// within the layer's clip rectangle; ground_depth fills the depth buffer of such a rectangle (the
// editor's water image) in place of the dry ground's depth. With or without sectors, ground_drawn
// learns of every ground rectangle drawn, and over_ground lays the editor's picture over the
// ground of each rectangle (map pixels) the object layer redraws, before the objects. Unset, the
// game's ground is drawn.
struct TGroundLayerHooks {
    std::function<void(tlayer* layer, const TRect& r)> paint_terrain;
    std::function<void(tlayer* layer, const TRect& r)> ground_depth;
    std::function<void(const TRect& r)> ground_drawn;
    std::function<void(const TRect& r)> over_ground;
};
extern TGroundLayerHooks GroundLayerHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_GROUND_LAYER_HOOKS_FIELDS(X)                                                          \
    X(TGroundLayerHooks, paint_terrain)                                                            \
    X(TGroundLayerHooks, ground_depth)                                                             \
    X(TGroundLayerHooks, ground_drawn)                                                             \
    X(TGroundLayerHooks, over_ground)

void ground_init();
void ground_resize();
void ground_initbefore();
void ground_gbi_load(const std::string& name);
// After a map is loaded: the node fog shapes and the checks of the map's drawing data.
void ground_initmap();
bool ground_need_render();
void ground_create_image256();
// The six triangles of one hex into a ground image of the map rectangle's size, shaded as the
// whole image is; a hex whose nodes leave the node table draws nothing.
void ground_image256_draw_hex(tlayer256* image, int32_t hx, int32_t hy);
void ground_set_image_mode(bool mode);
void ground_repaint();
// The frame's ground redraws: the ground layer is scrolled and the rectangles asked for are queued
// as changed object rectangles. The sector ground of those rectangles is drawn band by band as the
// object layer copies it (ground_draw_rect, ground_draw_planned); what no copy asked for is drawn
// by ground_frame_drawn, which the object layer calls when its frame is drawn. A band drawn
// straight into the object layer (ground_straight_into_copy) waits on in the ground layer: the
// next ground_prepare draws it first unless that frame draws it anew, and a copy or
// ground_finish before then draws it.
void ground_prepare();
// Draws everything waiting; the layer then holds the whole frame's ground (read it only after).
void ground_finish();
// The end of a frame: draws the waiting ground but the bands drawn straight into the copy.
void ground_frame_drawn();
void ground_grass_change(int32_t nx, int32_t ny);
// The ground under r (map pixels) copied into the same view rectangle of dest, through the fog.
void ground_draw_rect(const TRect& r, tlayer* dest);
// How the fog copy of a rectangle goes: its pieces (map pixels) with their fog types, and for
// its mixed pieces the nodes that paint their fog masks (or the masks themselves when a test
// paints the nodes), all found for the whole rectangle so that copying it a band of rows at a
// time gives the pixels of one copy. A band's mask rows are painted the first time the band is
// copied and kept while the same nodes are found again (a fog that did not change is not painted
// again); the nodes are sorted for bands of kGroundCopyBandRows rows from the rectangle's top.
// What the plan refers to lives in the ground layer until the next plan is made.
constexpr int32_t kGroundCopyBandRows = 48;
struct TGroundCopyPlan {
    std::array<TRect, 4> pieces{};
    std::array<int32_t, 4> types{};
    std::array<bool, 4> by_rows{}; // the mixed piece's mask is painted band by band
    int32_t count = 0;
};
TGroundCopyPlan ground_plan_rect(const TRect& r);
// Rows top .. bottom - 1 (map pixels) of the latest planned copy, into dest.
void ground_draw_planned(const TGroundCopyPlan& plan, int32_t top, int32_t bottom, tlayer* dest);
uint8_t ground_get_water_xy(int32_t x, int32_t y);
void ground_closemap();
void ground_close();

// The grass of the nodes whose pictures reach into r (map pixels), into the ground layer.
void draw_miniobj(const TRect& r);
// The grass type every node's grass is drawn with (the editor's test switch); 0 each node's own.
extern int32_t grass_display_type;
// One node's grass at its drawing point (view pixels) within clip (view pixels).
void draw_trava(int32_t x, int32_t y, uint8_t ftrava1, uint8_t u, uint8_t fobjektek, int8_t odstin,
                int8_t svetlost, const TRect& clip);
// One triangle of the generated image filled with ground g and shaded between the points' values.
void fill_triangle(tlayer256* image, int32_t g, const int32_t x[3], const int32_t y[3],
                   const int32_t sv[3]);

} // namespace kelm
