// Matrix and scissor stacks; see stacks.h.
#include "render/stacks.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace kelm {

namespace {

constexpr size_t kGrowth = 10;

template <typename T> void PushGrowing(std::vector<T>& storage, int32_t& count, const T& item) {
    if (static_cast<size_t>(count) >= storage.size()) storage.resize(storage.size() + kGrowth);
    storage[static_cast<size_t>(count)] = item;
    ++count;
}

} // namespace

void TO3_Stack::Push(const TMatrix4f& matrix) {
    PushGrowing(FMatrixs, FCount, matrix);
}

TMatrix4f TO3_Stack::Pull() {
    if (FCount == 0) return IdentityMatrix();
    --FCount;
    return FMatrixs[static_cast<size_t>(FCount)];
}

void TO3_Stack::Clear(bool all) {
    FCount = 0;
    if (all) {
        FMatrixs.clear();
        FMatrixs.shrink_to_fit();
    }
}

TKGUI_Scissor_Stack::TPoint TKGUI_Scissor_Stack::WithinBounds(TPoint point, const TRect& rect) {
    point.X = std::clamp(point.X, rect.Left, rect.Left + rect.Right);
    point.Y = std::clamp(point.Y, rect.Top, rect.Top + rect.Bottom);
    return point;
}

void TKGUI_Scissor_Stack::Push(TRect& scissor) {
    if (FCount > 0) {
        const TRect& top = FScissors[static_cast<size_t>(FCount - 1)];
        TPoint p1 = WithinBounds({scissor.Left, scissor.Top}, top);
        TPoint p2 = WithinBounds({scissor.Left + scissor.Right, scissor.Top + scissor.Bottom}, top);
        scissor = TRect{p1.X, p1.Y, p2.X - p1.X, p2.Y - p1.Y};
    }
    PushGrowing(FScissors, FCount, scissor);
}

bool TKGUI_Scissor_Stack::Pull(TRect& scissor) {
    if (FCount < 2) {
        FCount = 0;
        return false;
    }
    --FCount;
    scissor = FScissors[static_cast<size_t>(FCount - 1)];
    return true;
}

void TKGUI_Scissor_Stack::Clear(bool all) {
    FCount = 0;
    if (all) {
        FScissors.clear();
        FScissors.shrink_to_fit();
    }
}

void TKGUI_Scissor_Stack::ApplyScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    TRect r{x, y, width, height};
    Push(r);
    glScissor(r.Left, r.Top, r.Right, r.Bottom);
    if (FCount == 1) glEnable(GL_SCISSOR_TEST);
}

void TKGUI_Scissor_Stack::RemoveScissor() {
    TRect r;
    if (Pull(r))
        glScissor(r.Left, r.Top, r.Right, r.Bottom);
    else
        glDisable(GL_SCISSOR_TEST);
}

} // namespace kelm
