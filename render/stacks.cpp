// Matrix and scissor stacks; see stacks.h.
#include "render/stacks.h"

#include <algorithm>
#include <cstdint>
#include <epoxy/gl.h>

namespace kelm {

namespace {

constexpr size_t kGrowth = 10;

// A coordinate limited to the range from `from` to `from` + `size`: from below, then from
// above, so that a range of negative size (an element a script sized so) holds nothing and
// everything clipped to it ends up without size at its far end. In 64 bits, so that no
// rectangle makes the sums overflow.
int64_t Limit(int64_t v, int64_t from, int64_t size) {
    return std::min(std::max(v, from), from + size);
}

// False (nothing stored, the push counted as refused) when the stack holds maxDepth entries.
template <typename T>
bool PushGrowing(std::vector<T>& storage, int32_t& count, int64_t& refused, int32_t maxDepth,
                 const T& item) {
    if (count >= maxDepth) {
        ++refused;
        return false;
    }
    if (static_cast<size_t>(count) >= storage.size())
        storage.resize(std::min(storage.size() + kGrowth, static_cast<size_t>(maxDepth)));
    storage[static_cast<size_t>(count)] = item;
    ++count;
    return true;
}

} // namespace

bool TO3_Stack::Push(const TMatrix4f& matrix) {
    return PushGrowing(FMatrixs, FCount, FRefused, kMaxDepth, matrix);
}

std::optional<TMatrix4f> TO3_Stack::Pull() {
    if (FRefused > 0) {
        --FRefused;
        return std::nullopt;
    }
    if (FCount == 0) return IdentityMatrix();
    --FCount;
    return FMatrixs[static_cast<size_t>(FCount)];
}

void TO3_Stack::Clear(bool all) {
    FCount = 0;
    FRefused = 0;
    if (all) {
        FMatrixs.clear();
        FMatrixs.shrink_to_fit();
    }
}

TKGUI_Scissor_Stack::TPoint TKGUI_Scissor_Stack::WithinBounds(TPoint point, const TRect& rect) {
    point.X = SaturateToInt32(Limit(point.X, rect.Left, rect.Right));
    point.Y = SaturateToInt32(Limit(point.Y, rect.Top, rect.Bottom));
    return point;
}

bool TKGUI_Scissor_Stack::Push(TRect& scissor) {
    if (FCount > 0) {
        const TRect& top = FScissors[static_cast<size_t>(FCount - 1)];
        const int64_t x1 = Limit(scissor.Left, top.Left, top.Right);
        const int64_t y1 = Limit(scissor.Top, top.Top, top.Bottom);
        const int64_t x2 = Limit(int64_t{scissor.Left} + scissor.Right, top.Left, top.Right);
        const int64_t y2 = Limit(int64_t{scissor.Top} + scissor.Bottom, top.Top, top.Bottom);
        scissor = TRect{SaturateToInt32(x1), SaturateToInt32(y1), SaturateToInt32(x2 - x1),
                        SaturateToInt32(y2 - y1)};
    }
    if (PushGrowing(FScissors, FCount, FRefused, kMaxDepth, scissor)) return true;
    scissor = FScissors[static_cast<size_t>(FCount - 1)];
    return false;
}

bool TKGUI_Scissor_Stack::Pull(TRect& scissor) {
    if (FRefused > 0) {
        --FRefused;
        scissor = FScissors[static_cast<size_t>(FCount - 1)];
        return true;
    }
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
    FRefused = 0;
    if (all) {
        FScissors.clear();
        FScissors.shrink_to_fit();
    }
}

bool TKGUI_Scissor_Stack::ApplyScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    TRect r{x, y, width, height};
    const bool stored = Push(r);
    glScissor(r.Left, r.Top, r.Right, r.Bottom);
    if (stored && FCount == 1) glEnable(GL_SCISSOR_TEST);
    return stored;
}

void TKGUI_Scissor_Stack::RemoveScissor() {
    TRect r;
    if (Pull(r))
        glScissor(r.Left, r.Top, r.Right, r.Bottom);
    else
        glDisable(GL_SCISSOR_TEST);
}

} // namespace kelm
