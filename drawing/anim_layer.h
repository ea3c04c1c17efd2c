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

} // namespace kelm
