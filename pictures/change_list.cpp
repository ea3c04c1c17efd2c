// The change list; see change_list.h.
#include "pictures/change_list.h"

#include <algorithm>

namespace kelm {

namespace U_chlist {
// Collects changed rectangles per frame and hands them out merged, keeping all state in these
// globals. chlist_newpage flips the page and takes over the old page's own rectangles; chlist_add
// and chlist_scroll then fill the new page. chlist_opt must follow them, because it builds optlist
// from both lists, and chlist_get is then called until it returns false. fulldraw overrides the
// lists until a chlist_get consumes it.
TEntry list[2][2][MaxRects];
int32_t list_count[2][2] = {};
TScroll scroll[2][2];
int32_t page = 0;
TEntry optlist[MaxRects];
int32_t opt_count = 0;
TRect frect;
bool optimalization = true;
bool fulldraw = true;
bool overflowed[2] = {};
int32_t addcall = 0, getcall = 0;
} // namespace U_chlist

using namespace U_chlist;

namespace {

double Area(const TRect& r) {
    return double(r.Right - r.Left) * double(r.Bottom - r.Top);
}

// Touching edges count as overlap here.
bool Touches(const TRect& a, const TRect& b) {
    return a.Top <= b.Bottom && a.Left <= b.Right && b.Left <= a.Right && b.Top <= a.Bottom;
}

// Joins r into the first entry it may join, else appends; false when the list is full.
bool JoinOrAppend(TEntry* entries, int32_t& count, const TRect& r, bool join, bool& joinedFlag) {
    // Only the first fitting entry grows; the enlarged entry is not compared with the others
    // again, so entries may overlap.
    if (join)
        for (int32_t i = 0; i < count; ++i) {
            TRect u;
            if (chlist_joinable(entries[i].r, r, u)) {
                entries[i].r = u;
                // A grown entry takes the caller's flag, so with false it counts as not yet handed
                // out.
                entries[i].flag = joinedFlag;
                return true;
            }
        }
    if (count >= MaxRects) return false;
    entries[count++] = TEntry{joinedFlag, r};
    return true;
}

} // namespace

bool chlist_joinable(const TRect& a, const TRect& b, TRect& u) {
    u = TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom)};
    // Two 10 x 10 squares with a gap of 1 join, since 200 >= 0.95 x 210 = 199.5; with a gap of 2
    // they don't, since 0.95 x 220 = 209. u is written in both cases.
    return Area(a) + Area(b) >= 0.95 * Area(u);
}

void chlist_reset() {
    page = 0;
    // Leaves an empty view until chlist_init gets the real size; that call keeps fulldraw, so the
    // first get returns the view at that size.
    chlist_init(0, 0);
    optimalization = true;
    fulldraw = true;
    opt_count = 0;
    addcall = getcall = 0;
}

void chlist_init(int32_t w, int32_t h) {
    frect = TRect{0, 0, w, h};
    for (auto& p : list_count)
        p[0] = p[1] = 0;
    for (auto& p : scroll)
        p[0].flag = p[1].flag = false;
    overflowed[0] = overflowed[1] = false;
}

void chlist_newpage() {
    int32_t old = page;
    page = (page + 1) % 2;
    scroll[page][1] = scroll[old][0];
    scroll[page][0].flag = false;
    scroll[old][0].flag = false;
    scroll[old][1].flag = false;
    int32_t n = list_count[old][0];
    // Only the old page's own rectangles move on, not those it had taken over itself, so an area
    // lasts one further frame and then drops out.
    for (int32_t i = 0; i < n; ++i)
        list[page][1][i] = TEntry{false, list[old][0][i].r};
    list_count[page][1] = n;
    list_count[page][0] = 0;
    list_count[old][0] = list_count[old][1] = 0;
    // Areas the previous frame could not list are known only as "somewhere in the view".
    if (overflowed[old]) fulldraw = true;
    overflowed[old] = overflowed[page] = false;
}

void chlist_add(const TRect& rect) {
    if (!Touches(rect, frect)) return;
    ++addcall;
    bool flag = false;
    if (!JoinOrAppend(list[page][0], list_count[page][0], rect, optimalization, flag)) {
        fulldraw = true; // more distinct areas than the list holds: repaint the whole view
        overflowed[page] = true;
    }
}

void chlist_scroll(int32_t sx, int32_t sy) {
    scroll[page][0] = TScroll{true, sx, sy};
}

void chlist_opt() {
    opt_count = 0;
    if (fulldraw) return;
    bool notHandedOut = false;
    auto put = [&](const TRect& r) {
        // The two lists may hold 4000 rectangles together and optlist takes 2000, so this can
        // overflow even when neither list did.
        if (!JoinOrAppend(optlist, opt_count, r, true, notHandedOut)) fulldraw = true;
    };
    for (int32_t i = 0; i < list_count[page][0] && !fulldraw; ++i)
        put(list[page][0][i].r);
    const TScroll& s = scroll[page][0];
    for (int32_t i = 0; i < list_count[page][1] && !fulldraw; ++i) {
        TRect r = list[page][1][i].r;
        // Rectangles taken over are in the previous frame's coordinates: 10..20 with s.x = -4
        // becomes 6..16. The page's own ones are already in the new coordinates.
        if (s.flag) r = TRect{r.Left + s.x, r.Top + s.y, r.Right + s.x, r.Bottom + s.y};
        put(r);
    }
    if (fulldraw) opt_count = 0;
}

bool chlist_get(TRect& rect) {
    ++getcall;
    if (fulldraw) {
        rect = frect;
        fulldraw = false;
        opt_count = 0;
        return true;
    }
    for (int32_t i = 0; i < opt_count; ++i)
        if (!optlist[i].flag) {
            optlist[i].flag = true;
            rect = optlist[i].r;
            return true;
        }
    opt_count = 0;
    return false;
}

bool chlist_getscroll(int32_t& x, int32_t& y) {
    x = y = 0;
    const TScroll& now = scroll[page][0];
    const TScroll& before = scroll[page][1];
    if (now.flag) x += now.x, y += now.y;
    if (before.flag) x += before.x, y += before.y;
    // True when either frame scrolled, even if the two shifts cancel out to 0, 0.
    return now.flag || before.flag;
}

void chlist_end() {
    addcall = getcall = 0;
}

} // namespace kelm
