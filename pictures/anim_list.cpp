// The animation rectangle list; see anim_list.h.
#include "pictures/anim_list.h"

#include "pictures/change_list.h"
#include "pictures/view_geometry.h"

namespace kelm {

namespace U_animlist {
// Collects changed areas while a frame is drawn and passes them on in one go. animlist_add_rect
// crops to frect; animlist_go refreshes frect from the current view, crops each area again to the
// layer and empties the list, even without a layer.
TEntry list[MaxRects];
int32_t list_count = 0;
TRect frect;
} // namespace U_animlist

using namespace U_animlist;

void animlist_init(int32_t w, int32_t h) {
    frect = TRect{0, 0, w, h};
    list_count = 0;
}

void animlist_mvr() {
    const TMvr* m = DrawWorld.mvr ? DrawWorld.mvr() : nullptr;
    frect = m ? TRect{0, 0, m->idx, m->idy} : TRect{0, 0, 0, 0};
}

void animlist_add_rect(const TRect& rect) {
    if (!rect_over_rect(rect, frect) || list_count >= MaxRects) return;
    TRect r = rect;
    croptorect(r, frect);
    list[list_count++] = TEntry{true, r};
}

void animlist_go(tlayer* layer) {
    animlist_mvr();
    if (!layer) {
        list_count = 0;
        return;
    }
    TRect old = layer->clip;
    for (int32_t i = 0; i < list_count; ++i) {
        TRect r = list[i].r;
        croptorect(r, TRect{0, 0, layer->dx, layer->dy});
        // Cropping to a layer smaller than the view can leave nothing, and an empty area is not
        // reported.
        if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
        set_new_cliper_r(layer, r);
        chlist_add(r);
    }
    set_new_cliper_r(layer, old);
    list_count = 0;
}

} // namespace kelm
