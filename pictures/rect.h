// Rectangles of the drawing: four signed 32-bit fields, Right and Bottom exclusive, and the
// rectangle arithmetic that layers, pictures and change lists share.
#pragma once

#include <cstdint>

namespace kelm {

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    return TRect{l, t, r, b};
}

// Markers: "no rectangle" and the neutral element of a union.
constexpr TRect nilrect{0, 0, -1, -1};
constexpr TRect blankrect{100000000, 100000000, -100000000, -100000000};

// |width x height|, in 64 bits so that the marker rectangles do not overflow.
int64_t sizeofrect(const TRect& r);
bool is_blankrect(const TRect& r);
bool is_nilrect(const TRect& r);
bool crazyrect(const TRect& r);
// Inline, as the frame asks it of thousands of pictures.
inline bool rect_over_rect(const TRect& a, const TRect& b) {
    return a.Right >= a.Left && b.Right >= b.Left && a.Top < b.Bottom && a.Left < b.Right &&
           b.Left < a.Right && b.Top < a.Bottom;
}
bool rect_in_rect(const TRect& small, const TRect& big);
bool is_point_in_rect(int32_t x, int32_t y, const TRect& r);
bool cmp_rect(const TRect& a, const TRect& b);
// r clipped to a, field by field (it may end up empty).
void croptorect(TRect& r, const TRect& a);
inline void joinrects(const TRect& a, const TRect& b, TRect& u) {
    u = TRect{a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top,
              a.Right > b.Right ? a.Right : b.Right, a.Bottom > b.Bottom ? a.Bottom : b.Bottom};
}
// Joins and tells whether the join is worth it: the two areas cover at least the union's.
bool joinrects2(const TRect& a, const TRect& b, TRect& u);
void joinrect_and_point(TRect& r, int32_t x, int32_t y);
void expand_rect(TRect& r, int32_t n);
void translate_topoint(const TRect& r, int32_t dx, int32_t dy, TRect& q);
void translate_topoint2(TRect& r, int32_t dx, int32_t dy);

} // namespace kelm
