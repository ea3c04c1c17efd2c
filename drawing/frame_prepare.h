// The software drawing of the map view, once per frame and once per game tick: resize, a small
// scroll (the old picture is moved and the uncovered strips redrawn) or a jump (everything
// redrawn), then the ground, object and animation layers prepare their pictures in that order.
// Also the drawing-related engine options of the profile's registry, the frame counter, and the
// three colour tables of the layer copies and blitters.
//
// The map's layers (ground, objects, animations, selection marks), the game's pause and time
// tick and the minimap are reached through FrameHooks; an unset hook does nothing.
#pragma once

#include "core/startup/settings_files.h"

#include <cstdint>
#include <functional>

namespace kelm {

struct tlayer;

struct TFrameHooks {
    std::function<void()> fogobj_init, ground_init, obj_init, anim_init, explosions_clear,
        selanim_init;
    std::function<void()> ground_initbefore, anim_initbefore, ground_initmap, anim_initmap,
        ground_closemap, anim_closemap, sectors_close;
    std::function<void()> ground_close, obj_close, anim_close, selanim_close;
    std::function<void()> ground_resize, obj_resize, anim_resize;
    std::function<void()> anim_undo, ground_prepare, obj_prepare, anim_prepare;
    std::function<void()> obj_tick, anim_tick, selanim_tick;
    std::function<bool()> game_paused;
    // A script's in-game video runs: the units show no overlays.
    std::function<bool()> ingame_video;
    std::function<uint32_t()> time_tick;
    std::function<void(bool force)> draw_minimap32;
    std::function<tlayer*()> final_layer;
    // The game screen's "information changed" switch.
    std::function<void()> info_changed;
};
extern TFrameHooks FrameHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_FRAME_HOOKS_FIELDS(X)                                                                 \
    X(TFrameHooks, fogobj_init)                                                                    \
    X(TFrameHooks, ground_init)                                                                    \
    X(TFrameHooks, obj_init)                                                                       \
    X(TFrameHooks, anim_init)                                                                      \
    X(TFrameHooks, explosions_clear)                                                               \
    X(TFrameHooks, selanim_init)                                                                   \
    X(TFrameHooks, ground_initbefore)                                                              \
    X(TFrameHooks, anim_initbefore)                                                                \
    X(TFrameHooks, ground_initmap)                                                                 \
    X(TFrameHooks, anim_initmap)                                                                   \
    X(TFrameHooks, ground_closemap)                                                                \
    X(TFrameHooks, anim_closemap)                                                                  \
    X(TFrameHooks, sectors_close)                                                                  \
    X(TFrameHooks, ground_close)                                                                   \
    X(TFrameHooks, obj_close)                                                                      \
    X(TFrameHooks, anim_close)                                                                     \
    X(TFrameHooks, selanim_close)                                                                  \
    X(TFrameHooks, ground_resize)                                                                  \
    X(TFrameHooks, obj_resize)                                                                     \
    X(TFrameHooks, anim_resize)                                                                    \
    X(TFrameHooks, anim_undo)                                                                      \
    X(TFrameHooks, ground_prepare)                                                                 \
    X(TFrameHooks, obj_prepare)                                                                    \
    X(TFrameHooks, anim_prepare)                                                                   \
    X(TFrameHooks, obj_tick)                                                                       \
    X(TFrameHooks, anim_tick)                                                                      \
    X(TFrameHooks, selanim_tick)                                                                   \
    X(TFrameHooks, game_paused)                                                                    \
    X(TFrameHooks, ingame_video)                                                                   \
    X(TFrameHooks, time_tick)                                                                      \
    X(TFrameHooks, draw_minimap32)                                                                 \
    X(TFrameHooks, final_layer)                                                                    \
    X(TFrameHooks, info_changed)

extern int32_t last_x, last_y, last_dx, last_dy;
extern uint32_t lasttickcount;
extern int32_t framescount;
extern int32_t last_time_tick;
extern TEngineOptions OldEngineOptions;
extern bool draw_full_repaint;
extern bool QVOGLMainDraw;

extern int32_t fps, pps, totaldrawsize;
extern bool draw_scroll;
extern int32_t draw_scroll_x, draw_scroll_y;
extern bool chscrollmode;
extern int32_t infomode;
// Pictures drawn since the last frame; the blitters' callers count them.
extern int32_t pic_counter;
extern bool vypnout_teren, vypnout_miniobj, vypnout_sit, vypnout_jednotky, vypnout_prekazky,
    vypnout_info, vypnout_hexy, show_objlayer_zbuffer, vypnout_water_info;

// One frame more for the frame rate: fps becomes the frames counted in a window that began
// more than a second ago (or before the millisecond counter went back).
void count_frame();
// The unit's start: switches, counters and the depth and fog tables.
void draw_unit_start();
void draw_init();
void draw_initbefore();
void draw_initmap();
// One frame; "Range check error" when the view's size does not fit 16 bits.
void draw_prepare();
void draw_newtick();
void draw_repaint();
void draw_closemap();
void draw_close();
tlayer* get_final_layer();

void draw_save_engineoptions();
void draw_load_engineoptions();

void table_gen();
void fog_trans_table_gen();
void color2gray_table_gen();

// "av tick gr/mc/tot (ms):" and "av fps:" to the times log, from the averages given (ms).
void timedemo_finaldump(int32_t graphics_ms, int32_t simulation_ms);

} // namespace kelm
