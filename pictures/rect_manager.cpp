// The rectangle manager; see rect_manager.h.
#include "pictures/rect_manager.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "pictures/view_geometry.h"

namespace kelm {

namespace U_rectman {
// Two fixed arrays work as stacks, one for ground and one for objects: Add pushes at the count,
// Take pops from the end, and Optimise drops, joins and compacts what waits. A full redraw closes
// the ground stack to further rectangles until the flag is cleared, while objects still go in.
// Scrolling records its offsets and feeds the uncovered edges through the same ground path.
TRectEntry gr_list[MaxRects];
int32_t gr_count = 0;
TRectEntry or_list[MaxRects];
int32_t or_count = 0;
bool fulldraw = false;
int32_t do_scroll_x = 0, do_scroll_y = 0;
int32_t opt_steps = 0;
} // namespace U_rectman

using namespace U_rectman;

void rectman_reset() {
    for (int32_t i = 0; i < MaxRects; ++i)
        gr_list[i] = or_list[i] = TRectEntry();
    gr_count = or_count = 0;
    rectman_newframe();
}

// Leaves both lists as they are, so rectangles not yet taken carry over into the new frame.
void rectman_newframe() {
    fulldraw = false;
    do_scroll_x = do_scroll_y = 0;
    opt_steps = 0;
}

namespace {

void Add(TRectEntry* list, int32_t& count, const TRect& rect, const char* full) {
    if (count >= MaxRects) throw ERectException(full);
    list[count++] = TRectEntry{true, rect};
    // Reported after the rectangle went in: a wild rectangle still gets redrawn.
    KELM_ASSERT(!crazyrect(rect));
}

bool Take(TRectEntry* list, int32_t& count, TRect& rect) {
    if (count == 0) return false;
    TRectEntry& e = list[count - 1];
    KELM_ASSERT(e.used);
    rect = e.r;
    e.used = false;
    --count;
    return true;
}

void Optimise(TRectEntry* list, int32_t& count, const TRect& clip) {
    bool changed = false;
    // An overlapping rectangle is kept whole, not cropped; one that merely touches the clip's edge
    // goes.
    for (int32_t i = 0; i < count; ++i)
        if (list[i].used && !rect_over_rect(list[i].r, clip)) list[i].used = false, changed = true;
    // A grown rectangle may now join one passed over before, so passes repeat until one joins
    // nothing. Two 10 x 10 squares side by side cover 200, as does their union, and are joined;
    // corner to corner the union is 400 and they stay apart.
    for (bool joined = true; joined;) {
        joined = false;
        for (int32_t a = 0; a < count; ++a) {
            if (!list[a].used) continue;
            for (int32_t j = a + 1; j < count; ++j) {
                TRect u;
                if (list[j].used && joinrects2(list[a].r, list[j].r, u)) {
                    list[a].r = u;
                    list[j].used = false;
                    joined = changed = true;
                    ++opt_steps;
                }
            }
        }
    }
    if (!changed) return;
    // Closes the gaps, keeping the order, because Take expects the last entry below count to be in
    // use.
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
        if (list[i].used) list[n++] = list[i];
    for (int32_t i = n; i < count; ++i)
        list[i].used = false;
    count = n;
}

} // namespace

void rectman_addground(const TRect& rect) {
    if (fulldraw) {
        KELM_ASSERT(!crazyrect(rect));
        return;
    }
    Add(gr_list, gr_count, rect, "out of free gr_rect!");
}

void rectman_addobj(const TRect& rect) {
    Add(or_list, or_count, rect, "out of free or_rect!");
}

void rectman_fulldraw(const TRect& rect) {
    KELM_ASSERT(!crazyrect(rect));
    // Has to precede the flag: once fulldraw is set, rectman_addground drops what it is given.
    rectman_addground(rect);
    fulldraw = true;
}

bool rectman_getfulldraw() {
    return fulldraw;
}

bool rectman_anygroundrect() {
    return gr_count > 0;
}

bool rectman_ground_crowded() {
    return gr_count > 9899;
}

bool rectman_getground(TRect& rect) {
    return Take(gr_list, gr_count, rect);
}

bool rectman_getobj(TRect& rect) {
    return Take(or_list, or_count, rect);
}

void rectman_optground(const TRect& clip) {
    Optimise(gr_list, gr_count, clip);
}

void rectman_optobj(const TRect& clip) {
    Optimise(or_list, or_count, clip);
}

void rectman_scroll(int32_t sx, int32_t sy) {
    if (fulldraw) return;
    do_scroll_x = sx;
    do_scroll_y = sy;
    const TMvr* m = DrawWorld.mvr ? DrawWorld.mvr() : nullptr;
    TMvr v = m ? *m : TMvr();
    int32_t w = v.idx, h = v.idy;
    auto strip = [&](TRect r) {
        translate_toglobal2(r);
        rectman_addground(r);
    };
    // Each strip is one pixel wider than the shift: sx = 5 gives columns 0 to 5, and sx = -5 in a
    // view 800 wide gives 794 to 799.
    if (sx > 0) strip(TRect{0, 0, sx + 1, h});
    if (sx < 0) strip(TRect{w + sx - 1, 0, w, h});
    if (sy > 0) strip(TRect{0, 0, w, sy + 1});
    if (sy < 0) strip(TRect{0, h + sy - 1, w, h});
}

bool rectman_getscroll(int32_t& x, int32_t& y) {
    x = do_scroll_x;
    y = do_scroll_y;
    return x != 0 || y != 0;
}

} // namespace kelm
