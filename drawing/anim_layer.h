// The animation layer: once per frame it draws what changes from frame to frame (selection
// frames and bars, state symbols, fire and smoke, the animated parts of buildings, the mouse
// text) on top of the object layer's finished picture, without redrawing that picture. Every
// primitive goes into the background-backup list, which saves the pixels it covers; at the start
// of the next frame anim_undo puts them back, so only the rectangles that really changed reach
// the screen (the change list).
//
// Screen positions are map pixels minus the view origin.
#pragma once

#include "pictures/back_registration.h"
#include "pictures/layer.h"
#include "pictures/rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

class TPicSet;

namespace U_anim {
extern std::unique_ptr<TRegBack> RegBackup;
extern tlayer* layer;
// The mouse text: its letters, frames left and position (map pixels).
extern std::string textik;
extern int32_t textik_del, textik_x, textik_y;
} // namespace U_anim

// The stages of the frame and of the drawing tick that the effects' own drawers fill (water
// waves, flies, birds, lasers, projectiles, explosions, the time lapser, the kelmite sparkles,
// particles, warps, map areas, markers) and the interface's receivers
// of the dialogue and the display strings. The layer calls them in its fixed order; an unset
// stage draws nothing.
struct TAnimStageHooks {
    // The effects' own start, end and clearing before a map loads, in the layer's order (lasers,
    // time lapser, sparkles, particles, double lasers, warps, birds; projectiles reset).
    std::function<void()> effects_init, effects_close, effects_initbefore;
    // After a map loaded: the map's water waves; the flies in their area; the birds over the map.
    std::function<void()> water_initmap;
    // The map's flies area; false when the map has none (kreslit_muchy).
    std::function<bool(TRect& area)> flies_area;
    std::function<void(const TRect&area)> flies_start, birds_start;
    // The frame, after the rectangle list and before the per-unit animations: water waves.
    std::function<void()> water_draw;
    // After the per-unit animations: lasers, double lasers, projectiles, explosions; the time
    // lapser; the kelmite sparkles; particles; warps; the map areas over the view; birds.
    std::function<void()> shots_draw, time_lapser_draw, sparkles_draw, particles_draw, warps_draw,
        birds_draw;
    std::function<void(const TRect& view)> areas_draw;
    // Before the units' selection overlays: order-target markers, map markers, waypoint flags and
    // the building placement preview.
    std::function<void()> markers_draw;
    // The dialogue: the speaker's line (shown when not empty) and its portrait (nil hides it).
    std::function<void(const std::u16string& text, bool visible)> dialog_say;
    std::function<void(const tlayer* portrait)> dialog_portrait;
    // The display strings, to the interface every frame.
    std::function<void()> display_strings;
    // The bounding rectangle of the frame's animations, for the screen upload.
    std::function<void(const TRect& r)> upload_rect;
    // The drawing tick, in the layer's order after the water waves and the flies.
    std::function<void()> water_tick, flies_tick, explosions_tick, projectiles_tick, lasers_tick,
        time_lapser_tick, sparkles_tick, particles_tick, double_lasers_tick, warps_tick, birds_tick;
};
extern TAnimStageHooks AnimStageHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_ANIM_STAGE_HOOKS_FIELDS(X)                                                            \
    X(TAnimStageHooks, effects_init)                                                               \
    X(TAnimStageHooks, effects_close)                                                              \
    X(TAnimStageHooks, effects_initbefore)                                                         \
    X(TAnimStageHooks, water_initmap)                                                              \
    X(TAnimStageHooks, flies_area)                                                                 \
    X(TAnimStageHooks, flies_start)                                                                \
    X(TAnimStageHooks, birds_start)                                                                \
    X(TAnimStageHooks, water_draw)                                                                 \
    X(TAnimStageHooks, shots_draw)                                                                 \
    X(TAnimStageHooks, time_lapser_draw)                                                           \
    X(TAnimStageHooks, sparkles_draw)                                                              \
    X(TAnimStageHooks, particles_draw)                                                             \
    X(TAnimStageHooks, warps_draw)                                                                 \
    X(TAnimStageHooks, birds_draw)                                                                 \
    X(TAnimStageHooks, areas_draw)                                                                 \
    X(TAnimStageHooks, markers_draw)                                                               \
    X(TAnimStageHooks, dialog_say)                                                                 \
    X(TAnimStageHooks, dialog_portrait)                                                            \
    X(TAnimStageHooks, display_strings)                                                            \
    X(TAnimStageHooks, upload_rect)                                                                \
    X(TAnimStageHooks, water_tick)                                                                 \
    X(TAnimStageHooks, flies_tick)                                                                 \
    X(TAnimStageHooks, explosions_tick)                                                            \
    X(TAnimStageHooks, projectiles_tick)                                                           \
    X(TAnimStageHooks, lasers_tick)                                                                \
    X(TAnimStageHooks, time_lapser_tick)                                                           \
    X(TAnimStageHooks, sparkles_tick)                                                              \
    X(TAnimStageHooks, particles_tick)                                                             \
    X(TAnimStageHooks, double_lasers_tick)                                                         \
    X(TAnimStageHooks, warps_tick)                                                                 \
    X(TAnimStageHooks, birds_tick)

// What the layer asks of the game's input above it: the mouse's own drawing (the selection
// rectangle, the formation preview, the cursor picture) after the selection stage of each
// frame. Unset: the layer draws no mouse.
struct TAnimLayerHooks {
    std::function<void()> mouse_draw;
};
#define KELM_ANIM_LAYER_HOOKS_FIELDS(X) X(TAnimLayerHooks, mouse_draw)
inline TAnimLayerHooks AnimLayerHooks;

void anim_init();
void anim_close();
void anim_initbefore();
void anim_initmap();
void anim_closemap();
void anim_resize();
void anim_tick();
void anim_prepare();
void anim_undo();

// The backup primitives; silently dropped for a missing set, a negative picture number, an empty
// text or a zero-length line.
void draw_backup_pic_(int32_t x, int32_t y, const TPicSet* pic, const uint16_t* pal, int32_t pid);
void draw_backup_picz_(int32_t x, int32_t y, int32_t z, const uint16_t* pal, int32_t pid,
                       const TPicSet* pic);
void draw_backup_pic_tr_(int32_t x, int32_t y, const TPicSet* pic, int32_t pid);
void draw_backup_pich_(int32_t x, int32_t y, const TPicSet* pic, const uint16_t* pal, int32_t pid);
void draw_backup_line_(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color);
void draw_backup_text_(int32_t x, int32_t y, uint16_t color, const std::u16string& text);
// A water wave over its layer rectangle; the wave painter tints it at painting.
void draw_backup_wave_(int32_t wave, const TRect& r);

// Sets the mouse text (at most 20 frames unless given) at a map position.
void Mouse_textik(const std::string& letters, int32_t x, int32_t y, int32_t frames = 20);

// The per-unit scan of the frame: from how far outside the view units are looked at.
void anim_drawobj();
void anim_drawsel();

// The dialogue: the speaker's name and line to the interface, the speaker's face (with its
// current eyebrows, eyes and mouth, and radio static over it) drawn into an 80 x 100 layer.
void animtext_l_draw();
// Radio static over a picture: rows shifted left, grey noise streaks; drawn from the sound's
// random stream, so that drawing never disturbs the simulation's.
void zasum_layer(tlayer* layer);

} // namespace kelm
