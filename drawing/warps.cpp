// Warps (see warps.h).
#include "drawing/warps.h"

#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/shared_sprites.h"
#include "map/view_rect.h"
#include "pictures/picset.h"

namespace kelm {

// Keeps the running warps packed in the first nwarpu entries, ages them by one per warp_tick and
// draws each with a frame taken from its share of life elapsed. Clearing only resets the count,
// and warp_new overwrites old entries.
std::array<twarp, cmaxwarpu> warp;
int32_t nwarpu = 0;

void warp_clear() {
    nwarpu = 0;
}

void warp_init() {
    warp_clear();
}

void warp_close() {
    warp_clear();
}

void warp_new(int32_t x, int32_t y, int32_t time) {
    if (nwarpu >= cmaxwarpu) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        return;
    }
    // A life below one tick would never be drawn and divides the frame by zero.
    warp[static_cast<size_t>(nwarpu++)] = twarp{x, y, 0, 0, time < 1 ? 1 : time, 0};
}

void warp_tick() {
    for (int32_t j = 0; j < nwarpu; ++j)
        ++warp[static_cast<size_t>(j)].acttime;
    for (;;) {
        int32_t found = -1;
        for (int32_t j = 0; j < nwarpu && found < 0; ++j)
            if (warp[static_cast<size_t>(j)].acttime >= warp[static_cast<size_t>(j)].time)
                found = j;
        if (found < 0) break;
        // The last entry fills the gap, so order is not kept. It may have expired too, which is
        // why the search starts over.
        if (found != nwarpu - 1) warp[static_cast<size_t>(found)] = warp[size_t(nwarpu - 1)];
        --nwarpu;
    }
    if (nwarpu < 0) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        nwarpu = 0;
    }
}

void warp_draw() {
    const TPicSet* set = pg_warp.get();
    const int32_t count = set ? set->GetPics_count() : 0;
    for (int32_t j = 0; j < nwarpu; ++j) {
        const twarp& w = warp[static_cast<size_t>(j)];
        // warp_tick removes entries once acttime reaches time, so the frame stays within 1..count:
        // 10 pictures at tick 7 of 20 give 4.
        const int32_t frame = static_cast<int32_t>(int64_t{count} * w.acttime / w.time) + 1;
        draw_backup_pic_tr_(w.x - mvr.x, w.y - mvr.y, set, frame);
    }
}

} // namespace kelm
