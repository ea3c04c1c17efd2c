// The model-matrix stack behind the renderer's MMPush/MMPull, and the scissor stack with which
// the GUI confines each element and its children to the intersection of their rectangles. Both
// grow by 10 entries when a push finds them full and shrink only on a full clear, so a frame's
// pushes reuse the same storage.
#pragma once

#include "render/matrix.h"
#include "render/renderer.h"

#include <vector>

namespace kelm {

class TO3_Stack {
public:
    void Push(const TMatrix4f& matrix);
    // The top entry, removed; the identity when the stack is empty.
    TMatrix4f Pull();
    void Clear(bool all);
    int32_t Count() const { return FCount; }
    int32_t Size() const { return static_cast<int32_t>(FMatrixs.size()); }

private:
    std::vector<TMatrix4f> FMatrixs;
    int32_t FCount = 0;
};

// Rectangles in OpenGL window coordinates (origin bottom left): X in Left, Y in Top, width in
// Right, height in Bottom.
class TKGUI_Scissor_Stack {
public:
    // Clips the rectangle to the top entry first, writes the result back and pushes it.
    void Push(TRect& scissor);
    // With fewer than two entries empties the stack and returns false; otherwise drops the top
    // and gives the enclosing clip.
    bool Pull(TRect& scissor);
    void Clear(bool all);
    void ApplyScissor(int32_t x, int32_t y, int32_t width, int32_t height);
    void RemoveScissor();
    int32_t Count() const { return FCount; }
    int32_t Size() const { return static_cast<int32_t>(FScissors.size()); }

    struct TPoint {
        int32_t X = 0;
        int32_t Y = 0;
    };
    static TPoint WithinBounds(TPoint point, const TRect& rect);

private:
    std::vector<TRect> FScissors;
    int32_t FCount = 0;
};

} // namespace kelm
