// The map view's dirty rectangle; see ogl_rect.h.
#include "render/ogl_rect.h"

#include <algorithm>

namespace kelm {

// Grows one bounding rectangle over the added ones, with validOGLRect telling whether any was
// added since the last clear.
TRect OGLRect;
bool validOGLRect = false;
std::function<void(int32_t&, int32_t&)> OGLRectViewSize;

namespace {

void ViewSize(int32_t& w, int32_t& h) {
    w = 0;
    h = 0;
    if (OGLRectViewSize) OGLRectViewSize(w, h);
}

} // namespace

void AddOGLRect(const TRect& r) {
    if (validOGLRect) {
        OGLRect.Left = std::min(OGLRect.Left, r.Left);
        OGLRect.Top = std::min(OGLRect.Top, r.Top);
        OGLRect.Right = std::max(OGLRect.Right, r.Right);
        OGLRect.Bottom = std::max(OGLRect.Bottom, r.Bottom);
    } else {
        OGLRect = r;
    }
    validOGLRect = true;
}

// The rectangle becomes the whole view but stays marked invalid, so the next AddOGLRect replaces
// it instead of joining it.
void ClearOGLRect() {
    int32_t w, h;
    ViewSize(w, h);
    OGLRect = TRect{0, 0, w - 1, h - 1};
    validOGLRect = false;
}

// A rectangle wholly outside the view ends up with crossed edges, such as Left 900 and Right 799.
void FixOGLRect() {
    int32_t w, h;
    ViewSize(w, h);
    OGLRect.Left = std::max(OGLRect.Left, 0);
    OGLRect.Top = std::max(OGLRect.Top, 0);
    OGLRect.Right = std::min(OGLRect.Right, w - 1);
    OGLRect.Bottom = std::min(OGLRect.Bottom, h - 1);
}

} // namespace kelm
