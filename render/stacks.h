// The model-matrix stack behind the renderer's MMPush/MMPull, and the scissor stack with which
// the GUI confines each element and its children to the intersection of their rectangles. Both
// grow by 10 entries when a push finds them full and shrink only on a full clear, so a frame's
// pushes reuse the same storage.
//
// Scripts push matrices and nest elements as deep as they like, so each stack holds at most
// kMaxDepth entries. A push beyond that stores nothing and is counted instead; the pull that
// matches it takes nothing off, so the pushes and pulls of the callers above stay paired.
#pragma once

#include "render/matrix.h"
#include "render/renderer.h"

#include <optional>
#include <vector>

namespace kelm {

class TO3_Stack {
public:
    static constexpr int32_t kMaxDepth = 1024;

    // False when the stack is full: nothing is stored.
    bool Push(const TMatrix4f& matrix);
    // The top entry, removed; the identity when the stack is empty; nothing when the pull
    // matches a push that stored nothing.
    std::optional<TMatrix4f> Pull();
    void Clear(bool all);
    bool Full() const { return FCount >= kMaxDepth; }
    // Pushes refused and not yet pulled.
    int64_t Refused() const { return FRefused; }
    int32_t Count() const { return FCount; }
    int32_t Size() const { return static_cast<int32_t>(FMatrixs.size()); }

private:
    std::vector<TMatrix4f> FMatrixs;
    int32_t FCount = 0;
    int64_t FRefused = 0;
};

// Rectangles in OpenGL window coordinates (origin bottom left): X in Left, Y in Top, width in
// Right, height in Bottom.
class TKGUI_Scissor_Stack {
public:
    static constexpr int32_t kMaxDepth = 1024;

    // Clips the rectangle to the top entry first, writes the result back and pushes it. When the
    // stack is full the rectangle becomes the top entry, nothing is stored and the result is
    // false: what lies deeper is clipped to the deepest rectangle kept.
    bool Push(TRect& scissor);
    // With fewer than two entries empties the stack and returns false; otherwise drops the top
    // and gives the enclosing clip. A pull matching a push that stored nothing gives the top
    // entry and keeps it.
    bool Pull(TRect& scissor);
    void Clear(bool all);
    // False when the stack was full (the clip stays the deepest one kept).
    bool ApplyScissor(int32_t x, int32_t y, int32_t width, int32_t height);
    void RemoveScissor();
    int64_t Refused() const { return FRefused; }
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
    int64_t FRefused = 0;
};

} // namespace kelm
