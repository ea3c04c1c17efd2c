// The rectangle manager: the areas of one frame, in global map pixels, whose ground and whose
// objects must be redrawn. The ground and object layers take them out, optimised (overlapping
// or adjacent areas joined when the join costs no extra area), last in first out. Fixed arrays,
// no allocation.
#pragma once

#include "pictures/rect.h"

#include <cstdint>

namespace kelm {

namespace U_rectman {
constexpr int32_t MaxRects = 10001;
struct TRectEntry {
    bool used = false;
    TRect r;
};
extern TRectEntry gr_list[MaxRects];
extern int32_t gr_count;
extern TRectEntry or_list[MaxRects];
extern int32_t or_count;
extern bool fulldraw;
extern int32_t do_scroll_x, do_scroll_y;
// Rectangles the optimisations joined into others since the frame began.
extern int32_t opt_steps;
} // namespace U_rectman

// The unit's start: both lists empty, no full redraw, no scroll.
void rectman_reset();
void rectman_newframe();
// ERectException "out of free gr_rect!" when the list is full; a rectangle with a coordinate
// beyond +-100000 is added and then reported as "Assertion failure".
void rectman_addground(const TRect& rect);
void rectman_addobj(const TRect& rect);
void rectman_fulldraw(const TRect& rect);
bool rectman_getfulldraw();
bool rectman_anygroundrect();
// More than 9899 ground rectangles wait: a caller that adds many prepares the ground first, so
// that the list does not run full.
bool rectman_ground_crowded();
bool rectman_getground(TRect& rect);
bool rectman_getobj(TRect& rect);
void rectman_optground(const TRect& clip);
void rectman_optobj(const TRect& clip);
// sx, sy: the old view origin minus the new one.
void rectman_scroll(int32_t sx, int32_t sy);
bool rectman_getscroll(int32_t& x, int32_t& y);

} // namespace kelm
