// The drawing primitives the element kinds share: textured, plain and gradient quads given with
// a top-left origin (the renderer counts y from the bottom), bevels, the clipping stack, and text
// in an element's font. Without a renderer (the dedicated server builds) nothing is drawn;
// without a current OpenGL context (the logic tests' null renderer) the quads still reach the
// renderer but no GL call is made.
#pragma once

#include "kgui/kgui_element.h"
#include "render/renderer.h"
#include "render/stacks.h"

#include <string>

namespace kelm {

// A coordinate or colour part as the renderer takes it.
inline float AsGLFloat(double v) {
    return static_cast<float>(v);
}

extern TKGUI_Scissor_Stack ScissorStack;

// Rectangles in window coordinates with the origin at the bottom left.
void KGUI_PushScissor(int32_t left, int32_t bottom, int32_t width, int32_t height);
void KGUI_PopScissor();

// tx, ty from the texture's bottom left.
void KGUI_DrawTexture(const TKGUI_Texture& texture, double x, double y, double w, double h,
                      double tx, double ty, double tw, double th);
void KGUI_DrawTexture_Actual(const TKGUI_Texture& texture, double x, double y, double w, double h,
                             double tw, double th, double aw, double ah);
void KGUI_DrawColouredQuadRGBA(double x, double y, double w, double h, float r, float g, float b,
                               float a);
void KGUI_DrawGradient(double x, double y, double w, double h, const TKGUI_Colour& c1,
                       const TKGUI_Colour& c2);
// Four one-pixel lines: col1 top and left, col2 bottom and right.
void DoBevel(double x, double y, double w, double h, float alpha, const TKGUI_Colour& col1,
             const TKGUI_Colour& col2);
// A text in the record's font (looked up already) at (x, y), top-left origin.
void KGUI_FontDrawText(TKGUI_Font& font, const TKGUI_Colour& colour, const std::u16string& text,
                       float alpha, double x, double y);
void KGUI_BindTexture(uint32_t id);
void KGUI_SetBlending(bool on);
void KGUI_SetBlendFunc(uint32_t src, uint32_t dst);
// The renderer's height (0 without one): quads flip y against it.
double KGUI_ScreenHeight();
// The frame time of the system timer, in seconds (0 before the first frame).
double KGUI_FrameTime();

} // namespace kelm
