// The map view's frame preparation (see frame_prepare.h).
#include "drawing/frame_prepare.h"

#include "core/diag/debug_log.h"
#include "core/startup/reg_tree.h"
#include "core/text/errors.h"
#include "drawing/sprite_tables.h"
#include "map/view_rect.h"
#include "pictures/anim_list.h"
#include "pictures/change_list.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/rect_manager.h"
#include "pictures/view_geometry.h"
#include "platform/clock.h"
#include "session/game_clock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kelm {

// Drives the map view through its life: start-up, map load, per-frame preparation, game tick, map
// close and shutdown, calling the layers through FrameHooks. Each frame compares the view in mvr
// with the last_* values kept from the frame before, and so tells the rectangle manager whether to
// redraw everything, scroll or leave the picture alone. The layers prepare after that, because the
// ground layer takes its scroll and redraw rectangles from the manager. draw_init must run before
// the first frame, since it sizes the change and animation lists and fills the colour tables.
TFrameHooks FrameHooks;

int32_t last_x = 0, last_y = 0, last_dx = 0, last_dy = 0;
uint32_t lasttickcount = 0;
int32_t framescount = 0;
// -1 means no earlier tick is known, so the next frame only records the time and runs no selection
// ticks.
int32_t last_time_tick = -1;
TEngineOptions OldEngineOptions;
bool draw_full_repaint = false;
bool QVOGLMainDraw = false;
int32_t fps = 0, pps = 0, totaldrawsize = 0;
bool draw_scroll = false;
int32_t draw_scroll_x = 0, draw_scroll_y = 0;
bool chscrollmode = false;
int32_t infomode = -1;
int32_t pic_counter = 0;
// A set switch suppresses its part: ground_rect_prepare skips the terrain on vypnout_teren and the
// grass on vypnout_miniobj.
bool vypnout_teren = false, vypnout_miniobj = false, vypnout_sit = false, vypnout_jednotky = false,
     vypnout_prekazky = false, vypnout_info = false, vypnout_hexy = false,
     show_objlayer_zbuffer = false, vypnout_water_info = true;

namespace {

// Calling an empty std::function throws std::bad_function_call, hence the test.
void call(const std::function<void()>& f) {
    if (f) f();
}

// The scaled view sizes, which must fit 16 bits.
void scale_view() {
    // The products are taken in 64 bits and checked before narrowing: a width of 40000 at zoom 2
    // gives 80000 and throws, where a plain cast would leave 14464. On a throw mvr keeps its old
    // scaled sizes.
    const int64_t idx = int64_t(mvr.dx) * mvr.zoom, idy = int64_t(mvr.dy) * mvr.zoom;
    if (idx > 0xFFFF || idy > 0xFFFF) throw ERangeError("Range check error");
    mvr.idx = uint16_t(idx);
    mvr.idy = uint16_t(idy);
    totaldrawsize = int32_t(idx * idy);
}

#ifndef KELM_EDITOR_BUILD
// The game's frame preparation's own helpers.
bool same_options(const TEngineOptions& a, const TEngineOptions& b) {
    // Both arrays must list the options in the same order, and an option missing from them would
    // change without causing a repaint.
    const bool x[10] = {
        a.GroundAnimations, a.WaterAnimations,  a.Shadows,   a.Birds,      a.Flyes,
        a.ColdMeats,        a.GroundFastScroll, a.Subtitles, a.FluentAnim, a.SubtitlesAudio};
    const bool y[10] = {
        b.GroundAnimations, b.WaterAnimations,  b.Shadows,   b.Birds,      b.Flyes,
        b.ColdMeats,        b.GroundFastScroll, b.Subtitles, b.FluentAnim, b.SubtitlesAudio};
    return std::equal(x, x + 10, y);
}

TRect view_rect() {
    return Rect(mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy);
}
#endif

} // namespace

// Only the low byte of the depth counts, so the colours repeat every 256 entries. Depths up to 32
// are black and those from 111 on share one colour; between them the ramp runs through blue and
// green to pale yellow. Depth 40 gives t = 8 and blue 128; depth 60 gives t = 28, k = 12, green 96
// and blue 152.
void table_gen() {
    for (int32_t i = 0; i < 65536; ++i) {
        const int32_t v = i & 0xFF;
        const int32_t t = std::min(v, 111) - 32;
        uint8_t r = 0, g = 0, b = 0;
        if (t >= 0 && t <= 15) {
            b = uint8_t(16 * t);
        } else if (t >= 16 && t <= 47) {
            const int32_t k = t - 16;
            g = uint8_t(8 * k);
            b = uint8_t(8 * (31 - k));
        } else if (t >= 48) {
            const int32_t k = t - 48;
            r = uint8_t(8 * k);
            g = 248;
            b = uint8_t(4 * k);
        }
        zbuffertable[i] = rgb_to_hicolor(r, g, b);
    }
}

void fog_trans_table_gen() {
    for (int32_t i = 0; i < 65536; ++i) {
        uint8_t r, g, b;
        hicolor_to_rgb(uint16_t(i), r, g, b);
        // A third of the weighted brightness plus a quarter of each channel keeps a tint of the
        // colour. For 200, 100, 40 the brightness is 134 and m is 44, giving 94, 69, 54. The
        // largest possible sum is 85 + 63 = 148, so the byte casts lose nothing.
        const int32_t m = ((4 * r + 5 * g + b) / 10) / 3;
        fog_trans_table[i] =
            rgb_to_hicolor(uint8_t(m + r / 4), uint8_t(m + g / 4), uint8_t(m + b / 4));
    }
    fog_trans_table_check();
}

void color2gray_table_gen() {
    for (int32_t i = 0; i < 65536; ++i) {
        uint8_t r, g, b;
        hicolor_to_rgb(uint16_t(i), r, g, b);
        // Grey at half the weighted brightness: 200, 100, 40 gives 134 / 2 = 67 in all three
        // channels.
        const uint8_t l = uint8_t(((4 * r + 5 * g + b) / 10) / 2);
        color2gray_table[i] = rgb_to_hicolor(l, l, l);
    }
}

void draw_unit_start() {
    vypnout_vysky = false;
    vypnout_teren = vypnout_miniobj = vypnout_sit = vypnout_jednotky = vypnout_prekazky =
        vypnout_info = vypnout_hexy = show_objlayer_zbuffer = false;
    vypnout_water_info = true;
    infomode = -1;
    DrawTick = 0;
    last_x = last_y = last_dx = last_dy = 0;
    table_gen();
    fog_trans_table_gen();
}

void draw_init() {
    infomode = -1;
    DrawTick = 0;
    // A remembered size of zero differs from any real view, so the first draw_prepare takes the
    // resize path and draws everything.
    last_x = last_y = last_dx = last_dy = 0;
    OldEngineOptions = EngineOptions;
    draw_full_repaint = false;
    // Must come before the two list inits, which take the scaled sizes.
    scale_view();
    chlist_init(mvr.idx, mvr.idy);
    animlist_init(mvr.idx, mvr.idy);
    call(FrameHooks.fogobj_init);
    call(FrameHooks.ground_init);
    call(FrameHooks.obj_init);
    call(FrameHooks.anim_init);
    call(FrameHooks.explosions_clear);
    call(FrameHooks.selanim_init);
    table_gen();
    fog_trans_table_gen();
    color2gray_table_gen();
    last_time_tick = -1;
}

void draw_initbefore() {
    call(FrameHooks.ground_initbefore);
    call(FrameHooks.anim_initbefore);
    call(FrameHooks.explosions_clear);
}

void draw_initmap() {
    call(FrameHooks.ground_initmap);
    call(FrameHooks.anim_initmap);
    // A new map may open at the same position and size as the old one, which would look like an
    // unmoved view; the flag forces its ground to be drawn.
    draw_full_repaint = true;
    last_time_tick = -1;
}

void count_frame() {
    ++framescount;
    const uint32_t ms = platform::GetTickCount();
    // The second test catches the millisecond counter wrapping round to zero, which would
    // otherwise hold the window open.
    if (ms > lasttickcount + 1000u || ms < lasttickcount) {
        lasttickcount = ms;
        fps = framescount;
        framescount = 0;
    }
}

// The editor's builds of the frame preparation and the repaint request are its own (the
// editor's zoom, layers and overlay).
#ifndef KELM_EDITOR_BUILD
void draw_prepare() {
    const bool paused = FrameHooks.game_paused && FrameHooks.game_paused();
    if (!paused && !stop_action) ++DrawTick;
    const int64_t now_tick = FrameHooks.time_tick ? int64_t(FrameHooks.time_tick()) : 0;
    if (last_time_tick != -1 && now_tick > last_time_tick) {
        // Catches up on the ticks passed since the last frame, at most 100: from 500 to 503 runs
        // three, from 500 to 900 runs 100 and drops the rest, as the new time is stored
        // regardless. A clock that went back runs none.
        const int64_t n = std::min<int64_t>(now_tick - last_time_tick, 100);
        for (int64_t i = 0; i < n; ++i)
            call(FrameHooks.selanim_tick);
    }
    last_time_tick = int32_t(now_tick);
    mvr.zoom = 1;
    scale_view();
    count_frame();
    if (!same_options(EngineOptions, OldEngineOptions)) {
        draw_full_repaint = true;
        OldEngineOptions = EngineOptions;
    }
    // The rectangles and scroll offsets below are all taken from the position this leaves in mvr.
    NormalizeMvrXY();
    rectman_newframe();
    if (mvr.idx != last_dx || mvr.idy != last_dy || chscrollmode) {
        rectman_fulldraw(view_rect());
        call(FrameHooks.ground_resize);
        call(FrameHooks.obj_resize);
        call(FrameHooks.anim_resize);
        chscrollmode = false;
    }
    // Old minus new, the way the picture moves: a view going 10 pixels right gives -10.
    draw_scroll_x = last_x - mvr.x;
    draw_scroll_y = last_y - mvr.y;
    draw_scroll = false;
    if (draw_scroll_x != 0 || draw_scroll_y != 0) {
        // A move of four fifths of the view or more on either axis counts as a jump. At width
        // 1000, 799 pixels still scrolls (3995 < 4000) and 800 redraws everything.
        if (5 * int64_t(std::abs(draw_scroll_x)) >= 4 * int64_t(mvr.idx) ||
            5 * int64_t(std::abs(draw_scroll_y)) >= 4 * int64_t(mvr.idy)) {
            rectman_fulldraw(view_rect());
        } else {
            rectman_scroll(draw_scroll_x, draw_scroll_y);
            draw_scroll = true;
        }
    }
    chlist_newpage();
    // The request is used up here, before ground_prepare collects the ground rectangles; one made
    // later in the frame waits for the next.
    if (draw_full_repaint) {
        rectman_addground(view_rect());
        draw_full_repaint = false;
    }
    call(FrameHooks.anim_undo);
    animlist_mvr();
    call(FrameHooks.ground_prepare);
    call(FrameHooks.obj_prepare);
    call(FrameHooks.anim_prepare);
    QVOGLMainDraw = true;
    if (draw_scroll) chlist_scroll(draw_scroll_x, draw_scroll_y);
    pps = pic_counter;
    pic_counter = 0;
    // Stored last, so the next frame measures its scroll and resize against what this one
    // prepared.
    last_x = mvr.x;
    last_y = mvr.y;
    last_dx = mvr.idx;
    last_dy = mvr.idy;
    if (FrameHooks.draw_minimap32) FrameHooks.draw_minimap32(false);
}
#endif

void draw_newtick() {
    call(FrameHooks.obj_tick);
    call(FrameHooks.anim_tick);
}

#ifndef KELM_EDITOR_BUILD
// Draws nothing itself: the next draw_prepare acts on the flag.
void draw_repaint() {
    draw_full_repaint = true;
    call(FrameHooks.info_changed);
}
#endif

void draw_closemap() {
    call(FrameHooks.ground_closemap);
    call(FrameHooks.anim_closemap);
    call(FrameHooks.sectors_close);
    call(FrameHooks.explosions_clear);
}

void draw_close() {
    call(FrameHooks.ground_close);
    call(FrameHooks.obj_close);
    call(FrameHooks.anim_close);
    call(FrameHooks.selanim_close);
}

// Null when the hook is unset, so callers must allow for it.
tlayer* get_final_layer() {
    return FrameHooks.final_layer ? FrameHooks.final_layer() : nullptr;
}

// Ground animations, water animations and shadows are written as on whatever EngineOptions holds,
// in step with draw_load_engineoptions, which forces them on. Without a registry nothing is saved.
void draw_save_engineoptions() {
    if (!GameOpt) return;
    GameOpt->WriteBool("EO_GroundAnimations", true);
    GameOpt->WriteBool("EO_WaterAnimations", true);
    GameOpt->WriteBool("EO_Shadows", true);
    GameOpt->WriteBool("EO_Birds", EngineOptions.Birds);
    GameOpt->WriteBool("EO_Flyes", EngineOptions.Flyes);
    GameOpt->WriteBool("EO_ColdMeats", EngineOptions.ColdMeats);
    GameOpt->WriteBool("EO_Subtitles", EngineOptions.Subtitles);
}

void draw_load_engineoptions() {
    EngineOptions.GroundAnimations = true;
    EngineOptions.WaterAnimations = true;
    EngineOptions.Shadows = true;
    // Without a registry, or with no stored value, these options default to on.
    EngineOptions.Birds = GameOpt ? GameOpt->ReadBool("EO_Birds", true) : true;
    EngineOptions.Flyes = GameOpt ? GameOpt->ReadBool("EO_Flyes", true) : true;
    EngineOptions.ColdMeats = GameOpt ? GameOpt->ReadBool("EO_ColdMeats", true) : true;
    EngineOptions.FluentAnim = true;
    graphics_low_mode = false;
}

void timedemo_finaldump(int32_t graphics_ms, int32_t simulation_ms) {
    const int32_t sum = graphics_ms + simulation_ms;
    DebugLog(LOG_TIMES, "av tick gr/mc/tot (ms):" + std::to_string(graphics_ms) + " / " +
                            std::to_string(simulation_ms) + " / " + std::to_string(sum));
    // The test avoids dividing by zero when both averages are 0. The division truncates: 30 + 4 ms
    // logs 29.
    if (sum >= 1) DebugLog(LOG_TIMES, "av fps:" + std::to_string(1000 / sum));
}

} // namespace kelm
