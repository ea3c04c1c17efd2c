// The dummy ground layer behind the editor's map view.
#include "editor/ground_view.h"

#include "editor/draw_switches.h"
#include "editor/dummy_ground.h"
#include "editor/editor_drawing.h"
#include "editor/tiles_layer.h"
#include "map/view_rect.h"
#include "pictures/layer.h"

#include <algorithm>

namespace kelm {

namespace {

PLayer ground;

void resize_ground() {
    ground = create_zlayer(std::max<int32_t>(mvr.idx, 1), std::max<int32_t>(mvr.idy, 1),
                           "editor ground layer");
    draw_dummy_setlayer(ground.get());
}

void prepare_ground() {
    if (!draw_full_repaint || !ground) return;
    clear_layer(ground.get(), 0);
    clear_layer_zbuffer(ground.get(), 0);
    const TRect view{mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy};
    if (!vypnout_teren) draw_dummy_rect(view);
    tiles_layer_draw(view);
}

} // namespace

void editor_ground_start() {
    editor_draw_hooks.resize_layers = resize_ground;
    editor_draw_hooks.prepare_layers = prepare_ground;
    editor_draw_hooks.final_layer = [] { return ground.get(); };
}

void editor_ground_done() {
    editor_draw_hooks.resize_layers = nullptr;
    editor_draw_hooks.prepare_layers = nullptr;
    editor_draw_hooks.final_layer = nullptr;
    draw_dummy_setlayer(nullptr);
    ground.reset();
    tiles_layer.reset();
    texture_free_all();
    // The next start makes its layers again, whatever size the view had.
    editor_drawing_done();
}

} // namespace kelm
