// The frame layers for tests and benchmarks (see frame_hooks.h).
#include "drawing/testing/frame_hooks.h"

#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/object_frame.h"
#include "drawing/object_layer.h"
#include "map/fog_objects.h"

namespace kelm::test {

// Points the global FrameHooks at the procedures of the ground, object and animation layers, with
// get_it_obj as the final layer. It only stores pointers and runs none of them, so it must come
// before the first frame work that goes through the hooks; a second call stores the same pointers
// again.
void BindWorldFrameLayers() {
    FrameHooks.fogobj_init = fogobj_init;
    FrameHooks.ground_init = ground_init;
    FrameHooks.obj_init = objdraw_init;
    FrameHooks.anim_init = anim_init;
    FrameHooks.ground_initmap = ground_initmap;
    FrameHooks.ground_close = ground_close;
    FrameHooks.obj_close = objdraw_close;
    FrameHooks.anim_close = anim_close;
    FrameHooks.ground_resize = ground_resize;
    FrameHooks.obj_resize = objdraw_resize;
    FrameHooks.anim_resize = anim_resize;
    FrameHooks.anim_undo = anim_undo;
    FrameHooks.ground_prepare = ground_prepare;
    FrameHooks.obj_prepare = objdraw_prepare;
    FrameHooks.anim_prepare = anim_prepare;
    FrameHooks.final_layer = get_it_obj;
}

} // namespace kelm::test
