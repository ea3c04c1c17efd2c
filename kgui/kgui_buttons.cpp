// The image button, the sprite-map button and the pair of sprite-map buttons; see
// kgui_buttons.h.
#include "kgui/kgui_buttons.h"

#include "kgui/kgui_draw.h"
#include "kgui/kgui_registry.h"

#include <cmath>
#include <stdexcept>

namespace kelm {

namespace {

// Shader, tint, blending and grey-scale for a state picture; undone by EndPicture.
void BeginPicture(TKGUI_Element* e, float a, bool grey) {
    DefaultShaderUse();
    // The alpha passed in multiplies the element's own: 0.5 on an element with 0.8 draws at 0.4.
    Renderer->QuadColour4f(e->FColour.R, e->FColour.G, e->FColour.B, a * e->FColour.A);
    if (!e->FTexture_Blend) KGUI_SetBlending(false);
    if (grey) Renderer->QuadGrayscale(true);
}

// Must get the same grey value as BeginPicture, since each setting is undone only under the
// condition that changed it. Otherwise later elements would be drawn grey or without blending.
void EndPicture(TKGUI_Element* e, bool grey) {
    if (!e->FTexture_Blend) KGUI_SetBlending(true);
    if (grey) Renderer->QuadGrayscale(false);
    MainShaderUse();
}

} // namespace

void DrawTheTexture(int32_t frame, const TKGUI_Texture& t, double x, double y, double w, double h) {
    // The sizes are divisors below, so a texture without usable frame sizes is drawn whole
    // instead.
    if (!t.Anim.Animated || t.Anim.W <= 0 || t.Anim.H <= 0 || t.Width <= 0 || t.Height <= 0) {
        KGUI_DrawTexture(t, x, y, w, h, 0, 0, 1, 1);
        return;
    }
    // A texture narrower than one frame would give 0 columns, and the division and remainder by it
    // would fail; it counts as one column.
    const int32_t columns = std::max(1, t.Width / t.Anim.W);
    const double tw = t.Width, th = t.Height;
    const int32_t row = frame / columns; // whole rows of frames
    // A 256x128 texture with 64x64 frames has 4 columns, so frame 5 is column 1 of row 1: it
    // starts at 0.25, 0.5 and spans 0.25 by 0.5 of the texture.
    KGUI_DrawTexture(t, x, y, w, h, t.Anim.W * (frame % columns) / tw,
                     static_cast<double>(row) * t.Anim.H / th, t.Anim.W / tw, t.Anim.H / th);
}

// --- image button ---

TKGUI_ImageButton::TKGUI_ImageButton(TKGUI_Element* parent, bool special)
    : TKGUI_Label(parent, special) {
    FColour.A = 1;
    FTA = TKGUI_AlignH::ahMiddle;
    FTAV = TKGUI_AlignV::avMiddle;
    FTextures[0].Linear = false;
}

// The order of the tests sets the priority: disabled beats pressed, and pressed beats mouse over.
int32_t TKGUI_ImageButton::StateFrame() {
    if (GetDisabled()) return 2;
    if (FMouseDown[0]) return 0;
    if (FMouseOver) return 1;
    return 2;
}

// Tries the three-part picture when all three names are set, else the first texture alone. Each
// path returns only after drawing, so a picture that did not load falls through to the plain
// coloured quad and its corners.
void TKGUI_ImageButton::DoBackground(float a) {
    if (!Renderer) return;
    TKGUI_Texture &t1 = FTextures[0], &t2 = FTextures[1], &t3 = FTextures[2];
    const double x = GetAbsX(), y = GetAbsY();
    const bool grey = GetDisabled();
    if (!t1.Filename.empty() && !t2.Filename.empty() && !t3.Filename.empty()) {
        TryToLoadTexture(t1, true);
        TryToLoadTexture(t2, true);
        TryToLoadTexture(t3, true);
        if (a * FColour.A > 0 && t1.ID != 0 && t2.ID != 0 && t3.ID != 0) {
            BeginPicture(this, a, grey);
            const int32_t f = StateFrame();
            // The button takes its height from the frame, while its width stays free and is made
            // up by the stretched middle.
            if (FH != t2.Anim.H) FH = t2.Anim.H;
            const double l = t1.Anim.W, r = t3.Anim.W;
            DrawTheTexture(f, t1, x, y, l, t1.Anim.H);
            // With FW 200 and ends 16 and 24 wide, the middle starts at x + 16 and is 160 wide,
            // and the right end starts at x + 176.
            DrawTheTexture(f, t2, x + l, y, FW - (l + r), t2.Anim.H);
            DrawTheTexture(f, t3, x + FW - r, y, r, t3.Anim.H);
            EndPicture(this, grey);
            return;
        }
    } else if (!t1.Filename.empty()) {
        TryToLoadTexture(t1, true);
        if (t1.ID != 0 && a * FColour.A > 0) {
            BeginPicture(this, a, grey);
            if (t1.Anim.Animated && t1.Anim.W > 0 && t1.Anim.H > 0 && t1.Width > 0 &&
                t1.Height > 0) {
                const int32_t f = StateFrame();
                if (FH != t1.Anim.H) FH = t1.Anim.H;
                // The same frame arithmetic as in DrawTheTexture, repeated here because this path
                // insets the texture rectangle.
                const int32_t columns = std::max(1, t1.Width / t1.Anim.W);
                const double w = t1.Width, h = t1.Height;
                const double fx = static_cast<double>(t1.Anim.W) * (f % columns);
                const int32_t row = f / columns; // whole rows of frames
                const double fy = static_cast<double>(row) * t1.Anim.H;
                // A quarter texel in and half a texel smaller, so neighbouring frames do not
                // bleed in.
                KGUI_DrawTexture(t1, x, y, FW, FH, 0.25 / w + fx / w, 0.25 / h + fy / h,
                                 t1.Anim.W / w - 0.5 / w, t1.Anim.H / h - 0.5 / h);
            } else {
                KGUI_DrawTexture(t1, x, y, FW, FH, 0, 0, 1, 1);
            }
            EndPicture(this, grey);
            return;
        }
    }
    if (FW == 0 && FH == 0) return;
    if (a * FColour.A > 0)
        KGUI_DrawColouredQuadRGBA(x, y, FW, FH, FColour.R, FColour.G, FColour.B, a * FColour.A);
    DrawCorners(a);
}

// --- sprite-map button ---

TKGUI_SpriteMapButton::TKGUI_SpriteMapButton(TKGUI_Element* parent, bool special)
    : TKGUI_Element(parent, special) {}

// Disabled comes before pressed, and pressed before mouse over. The result is looked up in
// FIndexs, so a button can use any columns of the map for its states.
int32_t TKGUI_SpriteMapButton::StateColumn() {
    if (GetDisabled()) return FIndexs[3];
    if (FMouseDown[0]) return FIndexs[2];
    if (FMouseOver) return FIndexs[1];
    return FIndexs[0];
}

void TKGUI_SpriteMapButton::DoBackground(float a) {
    TKGUI_Texture& t = FTextures[0];
    if (t.Filename.empty() || !Renderer) return;
    TryToLoadTexture(t, true);
    if (t.ID == 0 || FColour.A * a <= 0 || t.Anim.W <= 0 || t.Anim.H <= 0 || t.Width <= 0 ||
        t.Height <= 0)
        return;
    // No grey-scale here, even when disabled: that state has a column of its own.
    BeginPicture(this, a, false);
    const int32_t col = StateColumn();
    if (FH != t.Anim.H) FH = t.Anim.H;
    const double cw = t.Anim.W, ch = t.Anim.H, w = t.Width, h = t.Height;
    const double tx = col * cw / w;
    // Rows count from the image's top edge, also when its height is no whole number of cells.
    const double ty = (h / ch - 1 - FRow) * ch / h;
    // A sub-texture shows only the left half of its cell: a 64-wide cell in a 256-wide map spans
    // 0.125 instead of 0.25.
    const double tw = FSubTexture ? (cw / 2) / w : cw / w;
    KGUI_DrawTexture(t, GetAbsX(), GetAbsY(), FW, FH, tx, ty, tw, ch / h);
    EndPicture(this, false);
}

void TKGUI_SpriteMapButton::DoMouseClick(uint8_t button, int32_t x, int32_t y) {
    TKGUI_Element::DoMouseClick(button, x, y);
    // The base click may have destroyed the element, so the flag is tested before the native
    // procedure runs.
    if (FDestroyed || !FCustomMouseClick) return;
    // Works on a copy, so the procedure may replace or clear FCustomMouseClick while it is
    // running.
    std::function<void(int32_t)> click = FCustomMouseClick;
    KGUI_CallbackScope scope;
    click(FTag);
}

// --- pair of sprite-map buttons ---

TKGUI_SpriteMapButtons::TKGUI_SpriteMapButtons(TKGUI_Element* parent, bool special)
    : TKGUI_Element(parent, special) {
    FColour = {0, 0, 0, 0};
}

// Called from Registered rather than the constructor. The cast relies on the registry making a
// TKGUI_SpriteMapButton for this type, and the final call sizes both buttons and hides the second.
void TKGUI_SpriteMapButtons::MakeButtons() {
    for (int i = 0; i < 2; ++i)
        FButtons[static_cast<size_t>(i)] =
            static_cast<TKGUI_SpriteMapButton*>(KGUI_Create_Element(TYPE_SPRITEMAPBUTTON, this));
    setIsHalf(false);
}

// Gives null for a button not yet made or already destroyed, so callers must test the result. An
// index other than 0 or 1 throws.
TKGUI_SpriteMapButton* TKGUI_SpriteMapButtons::getButton(int32_t index) const {
    if (index < 0 || index > 1) throw std::out_of_range("TKGUI_SpriteMapButtons::getButton");
    TKGUI_SpriteMapButton* b = FButtons[static_cast<size_t>(index)];
    return b && !b->Destroyed() ? b : nullptr;
}

void TKGUI_SpriteMapButtons::setIsHalf(bool v) {
    FIsHalf = v;
    const int32_t full = KGUI_Trunc(FW);
    // Integer division drops the odd pixel: a full width of 101 gives a half of 50. The second
    // button then starts at 50 and is 50 wide; outside half mode it is hidden.
    const int32_t w = v ? full / 2 : full;
    if (TKGUI_SpriteMapButton* b0 = getButton(0)) {
        b0->SetWidth(FW);
        b0->SetHeight(FH);
    }
    if (TKGUI_SpriteMapButton* b1 = getButton(1)) {
        b1->FX = w;
        b1->SetWidth(w);
        b1->SetHeight(FH);
        b1->SetVisible(v);
        b1->FSubTexture = true;
    }
}

void TKGUI_SpriteMapButtons::DoResize() {
    TKGUI_Element::DoResize();
    // Applies the current mode again so that both buttons follow the new size, unless the base
    // call destroyed the element.
    if (!FDestroyed) setIsHalf(FIsHalf);
}

void TKGUI_SpriteMapButtons::SetTexture(const std::string& name) {
    for (int i = 0; i < 2; ++i)
        if (TKGUI_SpriteMapButton* b = getButton(i)) b->SetTexture(name);
}

} // namespace kelm
