// The animation rectangle list: the areas (view coordinates) that the object layer redrew in
// this frame, handed to the change list when the animation layer is prepared. At most 500 per
// frame; more are ignored.
#pragma once

#include "pictures/layer.h"
#include "pictures/rect.h"

#include <cstdint>

namespace kelm {

namespace U_animlist {
constexpr int32_t MaxRects = 500;
struct TEntry {
    bool used = false;
    TRect r;
};
extern TEntry list[MaxRects];
extern int32_t list_count;
extern TRect frect;
} // namespace U_animlist

void animlist_init(int32_t w, int32_t h);
// frect follows the current view size (mvr.idx, mvr.idy).
void animlist_mvr();
void animlist_add_rect(const TRect& rect);
// Each rectangle, cropped to the layer, becomes the layer's clip and goes to the change list;
// the layer's clip is restored and the list emptied.
void animlist_go(tlayer* layer);

} // namespace kelm
