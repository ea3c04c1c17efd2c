// The layers behind the editor's map view.
#include "editor/ground_view.h"

#include "drawing/anim_layer.h"
#include "drawing/ground_layer.h"
#include "drawing/object_layer.h"
#include "editor/draw_switches.h"
#include "editor/dummy_ground.h"
#include "editor/editor_drawing.h"
#include "editor/ground_image.h"
#include "editor/tiles_layer.h"
#include "map/view_rect.h"
#include "pictures/anim_list.h"
#include "pictures/change_list.h"
#include "pictures/layer.h"
#include "pictures/rect_manager.h"
#include "pictures/view_geometry.h"

#include <algorithm>

namespace kelm {

namespace {

PLayer ground;
// The scroll of the frame being prepared (old origin minus new), for the change list.
int32_t view_scroll_x = 0, view_scroll_y = 0;

} // namespace

TRect view_rect() {
    return TRect{mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy};
}

void editor_ground_resize() {
    ground = create_zlayer(std::max<int32_t>(mvr.idx, 1), std::max<int32_t>(mvr.idy, 1),
                           "editor ground layer");
    draw_dummy_setlayer(ground.get());
}

void editor_ground_scroll(int32_t sx, int32_t sy) {
    if (!ground) return;
    // The layer and the rectangle manager take the scroll as the old origin minus the new one.
    layer_scroll(ground.get(), -sx, -sy);
    rectman_scroll(-sx, -sy);
}

void editor_ground_prepare() {
    // A full redraw or a scroll the game's frame asked for is its own layer's business.
    rectman_newframe();
    if (!draw_full_repaint || !ground) {
        editor_ground_flush();
        return;
    }
    TRect r;
    while (rectman_getground(r)) {
    }
    clear_layer(ground.get(), 0);
    clear_layer_zbuffer(ground.get(), 0);
    const TRect view = view_rect();
    ground_paint_terrain(ground.get(), view);
    tiles_layer_draw(view);
    frame_redraw.add(view.Right - view.Left, view.Bottom - view.Top);
}

void editor_ground_flush() {
    TRect r;
    if (!ground) {
        // The game's layers draw the ground: what was dropped is drawn with the whole view.
        while (rectman_getground(r)) {
        }
        draw_full_repaint = true;
        return;
    }
    const TRect view = view_rect();
    rectman_optground(view);
    while (rectman_getground(r)) {
        croptorect(r, view);
        if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
        TRect v;
        translate_tomvr(r, v);
        set_new_cliper_r(ground.get(), v);
        clear_layer_rect(v, ground.get(), 0);
        for (int32_t y = v.Top; y < v.Bottom; ++y)
            fill_pixels(layer_getzline(ground.get(), y) + v.Left, size_t(v.Right - v.Left), 0);
        ground_paint_terrain(ground.get(), view, r);
        tiles_layer_draw(r);
        layer_kill_old_cliper(ground.get());
        frame_redraw.add(r.Right - r.Left, r.Bottom - r.Top);
    }
}

void editor_ground_grass_change(int32_t nx, int32_t ny) {
    if (rectman_ground_crowded()) editor_ground_flush();
    ground_grass_change(nx, ny);
}

tlayer* editor_ground_layer() {
    return ground.get();
}

void editor_view_resize() {
    ground_resize();
    draw_dummy_setlayer(U_ground::layer.get());
    if (!U_objdraw::layer) objdraw_init();
    objdraw_resize();
    if (!U_anim::RegBackup) anim_init();
    anim_resize();
    rectman_fulldraw(view_rect());
}

void editor_view_scroll(int32_t sx, int32_t sy) {
    view_scroll_x = -sx;
    view_scroll_y = -sy;
    rectman_scroll(view_scroll_x, view_scroll_y);
}

void editor_view_prepare() {
    const bool scrolled = view_scroll_x != 0 || view_scroll_y != 0;
    chlist_newpage();
    if (draw_full_repaint) rectman_fulldraw(view_rect());
    anim_undo();
    animlist_mvr();
    ground_prepare();
    objdraw_prepare();
    anim_prepare();
    QVOGLMainDraw = true;
    if (scrolled) chlist_scroll(view_scroll_x, view_scroll_y);
    view_scroll_x = view_scroll_y = 0;
}

void editor_view_terrain(tlayer* layer, const TRect& r) {
    draw_dummy_setlayer(layer);
    draw_dummy_rect(r);
}

void editor_view_ground_drawn(const TRect& r) {
    frame_redraw.add(r.Right - r.Left, r.Bottom - r.Top);
}

void editor_ground_done() {
    draw_dummy_setlayer(nullptr);
    ground_image_done();
    ground.reset();
    tiles_layer.reset();
    texture_free_all();
    // The game's layers of the view go with the editor's.
    if (U_anim::RegBackup) anim_close();
    if (U_objdraw::layer) objdraw_close();
    U_ground::layer.reset();
    // The next start makes its layers again, whatever size the view had.
    editor_drawing_done();
}

} // namespace kelm
