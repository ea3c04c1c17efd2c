// The dummy ground layer behind the editor's map view.
#include "editor/ground_view.h"

#include "editor/draw_switches.h"
#include "editor/dummy_ground.h"
#include "editor/editor_drawing.h"
#include "editor/ground_image.h"
#include "editor/tiles_layer.h"
#include "map/view_rect.h"
#include "pictures/layer.h"

#include <algorithm>

namespace kelm {

namespace {

PLayer ground;

} // namespace

void editor_ground_resize() {
    ground = create_zlayer(std::max<int32_t>(mvr.idx, 1), std::max<int32_t>(mvr.idy, 1),
                           "editor ground layer");
    draw_dummy_setlayer(ground.get());
}

void editor_ground_prepare() {
    if (!draw_full_repaint || !ground) return;
    clear_layer(ground.get(), 0);
    clear_layer_zbuffer(ground.get(), 0);
    const TRect view{mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy};
    ground_paint_terrain(ground.get(), view);
    tiles_layer_draw(view);
}

tlayer* editor_ground_layer() {
    return ground.get();
}

void editor_ground_done() {
    draw_dummy_setlayer(nullptr);
    ground.reset();
    tiles_layer.reset();
    texture_free_all();
    // The next start makes its layers again, whatever size the view had.
    editor_drawing_done();
}

} // namespace kelm
