// Rectangle arithmetic; see rect.h.
#include "pictures/rect.h"

#include <algorithm>
#include <cstdlib>

namespace kelm {

// Measures, compares, clips, joins and moves rectangles given by four edges, with Right and Bottom
// lying just past the last pixel. The functions keep no state and do not put swapped edges in
// order.
int64_t sizeofrect(const TRect& r) {
    return std::llabs(int64_t(r.Right - r.Left) * int64_t(r.Bottom - r.Top));
}

bool is_blankrect(const TRect& r) {
    return r == blankrect;
}

bool is_nilrect(const TRect& r) {
    return r == nilrect;
}

bool crazyrect(const TRect& r) {
    // The limits themselves pass: 100000 is accepted, 100001 is not.
    for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom})
        if (v > 100000 || v < -100000) return true;
    return false;
}

bool rect_in_rect(const TRect& small, const TRect& big) {
    return small.Left >= big.Left && small.Right <= big.Right && small.Top >= big.Top &&
           small.Bottom <= big.Bottom;
}

bool is_point_in_rect(int32_t x, int32_t y, const TRect& r) {
    return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
}

bool cmp_rect(const TRect& a, const TRect& b) {
    return a == b;
}

void croptorect(TRect& r, const TRect& a) {
    // Without overlap the edges cross: 0..10 cropped to 20..30 becomes 20..10.
    r.Left = std::max(r.Left, a.Left);
    r.Top = std::max(r.Top, a.Top);
    r.Right = std::min(r.Right, a.Right);
    r.Bottom = std::min(r.Bottom, a.Bottom);
}

bool joinrects2(const TRect& a, const TRect& b, TRect& u) {
    joinrects(a, b, u);
    // Two 10 x 10 squares side by side give 200 >= 200, true; one pixel apart the union is 210,
    // false.
    return sizeofrect(a) + sizeofrect(b) >= sizeofrect(u);
}

void joinrect_and_point(TRect& r, int32_t x, int32_t y) {
    r.Left = std::min(r.Left, x);
    // The edge is exclusive, so including x = 5 needs Right to be at least 6.
    r.Right = std::max(r.Right, x + 1);
    r.Top = std::min(r.Top, y);
    r.Bottom = std::max(r.Bottom, y + 1);
}

void expand_rect(TRect& r, int32_t n) {
    r.Left -= n;
    r.Top -= n;
    r.Right += n;
    r.Bottom += n;
}

void translate_topoint(const TRect& r, int32_t dx, int32_t dy, TRect& q) {
    // The whole result is built before it is assigned, so q may be r itself, as translate_topoint2
    // needs.
    q = TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

void translate_topoint2(TRect& r, int32_t dx, int32_t dy) {
    translate_topoint(r, dx, dy, r);
}

} // namespace kelm
