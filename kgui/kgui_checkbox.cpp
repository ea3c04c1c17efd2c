// The check box and the progress bar; see kgui_checkbox.h.
#include "kgui/kgui_checkbox.h"

#include "kgui/kgui_draw.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

// Texture 2 over the rectangle, tinted by the second colour; false when it does not load.
bool DrawMarkTexture(TKGUI_Element* e, float a, double x, double y, double w, double h) {
    TKGUI_Texture& t = e->FTextures[1];
    if (t.Filename.empty()) return false;
    if (t.ID == 0) TextureManager.LoadTexture(t);
    if (t.ID == 0) return false;
    if (e->FColour2.A * a > 0) {
        DefaultShaderUse();
        Renderer->QuadColour4f(e->FColour2.R, e->FColour2.G, e->FColour2.B, e->FColour2.A * a);
        KGUI_DrawTexture(t, x, y, w, h, 0, 0, 1, 1);
        MainShaderUse();
    }
    return true;
}

// The plain or gradient mark of the second colour.
void DrawMark(TKGUI_Element* e, float a, double x, double y, double w, double h) {
    const float alpha = a * e->FColour2.A;
    if (alpha <= 0) return;
    if (e->FGradient) {
        TKGUI_Colour c1 = e->FGradientColour, c2 = e->FGradientColour2;
        c1.A *= alpha;
        c2.A *= alpha;
        KGUI_DrawGradient(x, y, w, h, c1, c2);
    } else {
        KGUI_DrawColouredQuadRGBA(x, y, w, h, e->FColour2.R, e->FColour2.G, e->FColour2.B, alpha);
    }
}

} // namespace

// --- check box ---

TKGUI_CheckBox::TKGUI_CheckBox(TKGUI_Element* parent, bool special)
    : TKGUI_Element(parent, special) {
    FW = 20;
    FH = 20;
}

void TKGUI_CheckBox::SetChecked(bool b) {
    if (b == FChecked) return;
    FChecked = b;
    RunCallback(CALLBACK_CHECKED, {"%id", "%value"}, {std::to_string(FID), b ? "true" : "false"});
}

void TKGUI_CheckBox::DoMouseDown(uint8_t button, int32_t x, int32_t y) {
    SetChecked(!FChecked);
    if (!FDestroyed) TKGUI_Element::DoMouseDown(button, x, y);
}

void TKGUI_CheckBox::DoDraw() {
    TKGUI_Element::DoDraw();
    if (FDestroyed || !FChecked || !Renderer) return;
    const float a = GetAlpha();
    const double x = GetAbsX(), y = GetAbsY();
    if (DrawMarkTexture(this, a, x, y, FW, FH)) return;
    DrawMark(this, a, x + 3, y + 3, FW - 6, FH - 6);
}

// --- progress bar ---

TKGUI_ProgressBar::TKGUI_ProgressBar(TKGUI_Element* parent, bool special)
    : TKGUI_Element(parent, special) {
    FBevel = true;
}

void TKGUI_ProgressBar::SetProgress(int32_t value) {
    if (value == FProgress) return;
    FProgress = value;
    RunCallback(CALLBACK_PROGRESS, {"%id", "%p"}, {std::to_string(FID), std::to_string(value)});
}

int32_t TKGUI_ProgressBar::ValueAt(int32_t x) const {
    // A bar one pixel wide has no room for a scale: its only pixel is the minimum.
    if (FW <= 1) return FMin;
    const double range = static_cast<double>(FMax) - FMin;
    double v = std::nearbyint(x / (FW - 1) * range) + FMin; // halves to even
    v = std::max(std::min(v, static_cast<double>(FMax)), static_cast<double>(FMin));
    return static_cast<int32_t>(v);
}

void TKGUI_ProgressBar::DoMouseDown(uint8_t button, int32_t x, int32_t y) {
    SetProgress(ValueAt(x));
    if (!FDestroyed) TKGUI_Element::DoMouseDown(button, x, y);
}

void TKGUI_ProgressBar::DoMouseMove(int32_t x, int32_t y) {
    if (MouseDownEle == this && MouseDownButton == 0) SetProgress(ValueAt(x));
    if (!FDestroyed) TKGUI_Element::DoMouseMove(x, y);
}

void TKGUI_ProgressBar::DoDraw() {
    TKGUI_Element::DoDraw();
    if (FDestroyed || !Renderer) return;
    const float a = GetAlpha();
    const double x = GetAbsX(), y = GetAbsY();
    if (DrawMarkTexture(this, a, x, y, FW, FH)) return;
    // An empty range has no fraction: nothing is filled.
    if (FMax == FMin) return;
    const double f = (static_cast<double>(FProgress) - FMin) / (static_cast<double>(FMax) - FMin);
    if (f <= 0) return;
    DrawMark(this, a, x + 1, y + 1, std::trunc(f * (FW - 2)), FH - 2);
}

} // namespace kelm
