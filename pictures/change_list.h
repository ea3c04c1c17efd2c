// The change list: every area of the view (view coordinates) whose final picture differs from
// the last frame's. Each area is handed out in two consecutive frames, since the next frame must
// repair what this one changed: the list has two pages that flip every frame, each with its own
// rectangles and those taken over from the previous frame (moved by the new frame's scroll).
// The window paint takes them out joined (95 % rule) and uploads each.
//
// When more distinct areas come than the lists hold, the list falls back to one rectangle of
// the whole view, in that frame and the next (which must repair the areas the list could not
// keep).
#pragma once

#include "pictures/rect.h"

#include <cstdint>

namespace kelm {

namespace U_chlist {
constexpr int32_t MaxRects = 2000;
struct TEntry {
    bool flag = false;
    TRect r;
};
struct TScroll {
    bool flag = false;
    int32_t x = 0, y = 0;
};
// [page][0]: the page's own rectangles; [page][1]: those taken over from the previous frame.
extern TEntry list[2][2][MaxRects];
extern int32_t list_count[2][2];
// [page][0]: this frame's scroll; [page][1]: the previous frame's.
extern TScroll scroll[2][2];
extern int32_t page;
extern TEntry optlist[MaxRects];
extern int32_t opt_count;
extern TRect frect;
extern bool optimalization;
extern bool fulldraw;
// The page's own list could not hold every area of its frame.
extern bool overflowed[2];
extern int32_t addcall, getcall;
} // namespace U_chlist

// The 95 % rule: area(a) + area(b) >= 0.95 x area(union).
bool chlist_joinable(const TRect& a, const TRect& b, TRect& u);

// The unit's start: page 0, empty lists, joining on, the first get returns the whole view.
void chlist_reset();
void chlist_init(int32_t w, int32_t h);
void chlist_newpage();
void chlist_add(const TRect& rect);
void chlist_scroll(int32_t sx, int32_t sy);
void chlist_opt();
bool chlist_get(TRect& rect);
bool chlist_getscroll(int32_t& x, int32_t& y);
void chlist_end();

} // namespace kelm
