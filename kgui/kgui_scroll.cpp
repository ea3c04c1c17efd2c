// The scroll bar and the scroll box; see kgui_scroll.h.
#include "kgui/kgui_scroll.h"

#include "kgui/kgui_draw.h"
#include "kgui/kgui_edit.h"
#include "kgui/kgui_label.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Turns drags, wheel turns and moves made by code into one position per scroll bar, and shifts a
// scroll box's contents by it. Update takes the page and content sizes from the owner and derives
// the scroll range FArea and the thumb length. UpdateScrollPos converts pixels of thumb movement
// into a position from 0 to FArea and hands it to the owner's Scrolled. The box only sets a flag
// when a child is added or a size changes, and measures its children during the next draw. Its
// bars sit in slots 0 and 1; another index, or an entry that is not a bar, gives null.
TKGUI_Scrollbar* KGUI_ScrollbarOf(TKGUI_Element* e, int32_t n) {
    if (!e || n < 0 || n > 1) return nullptr;
    return dynamic_cast<TKGUI_Scrollbar*>(e->FScrollbar[static_cast<size_t>(n)]);
}

// --- the bar ---

TKGUI_Scrollbar::TKGUI_Scrollbar(TKGUI_Element* parent, bool special)
    : TKGUI_Element(parent, special) {}

int32_t TKGUI_Scrollbar::GetScrollTypeSize() const {
    return KGUI_Trunc(FScrollType ? FH : FW);
}

// Only a vertical bar that scrolls a label can run bottom-up; this flips both the drag direction
// and the thumb's place.
bool TKGUI_Scrollbar::TopDown() const {
    if (!FScrollType) return true;
    if (auto* label = dynamic_cast<TKGUI_Label*>(FScrollParent)) return label->FTopDown;
    return true;
}

void TKGUI_Scrollbar::Update(int32_t page, int32_t content, TKGUI_Element* element) {
    FScrollParent = element;
    FSLA = 0;
    FPageSize = page;
    const int32_t t = GetScrollTypeSize();
    // With a track of 200, a page of 100 and content of 400, FArea is 300 and the thumb 200 * 100
    // / 400 = 50 long. Content of 0 gets to the second branch only when the page is 0 or less, and
    // is tested there to avoid dividing by zero.
    if (content < page) {
        FArea = 0;
        FScrollSize = page;
    } else {
        FArea = std::max(KGUI_Offset(content, page), 0);
        FScrollSize =
            content == 0
                ? 0
                : KGUI_Trunc(static_cast<double>(t) * (static_cast<double>(page) / content));
    }
    // Content that shrank can leave the old position past the new end.
    if (FArea < FPosition) FPosition = FArea;
    if (FAutoHideScrollbar) SetVisible(page < content);
    FNeedsUpdate = true;
}

void TKGUI_Scrollbar::UpdateScrollPos(double x, double y) {
    if (!FScrolling) return;
    double d = FScrollType ? y - FScrollXY[1] : x - FScrollXY[0];
    if (FScrollType && !TopDown()) d = -d;
    // A thumb as long as the track has no room to move: the drag changes nothing.
    const int32_t room = KGUI_Offset(GetScrollTypeSize(), FScrollSize);
    // Content units per pixel of thumb travel. With FArea 300, a track of 200 and a thumb of 50,
    // the ratio is 300 / 150 = 2, so dragging 30 pixels from position 100 gives 160.
    const double ratio = room > 0 ? static_cast<double>(FArea) / room : 0.0;
    FPosition =
        KGUI_Trunc(std::max(0.0, std::min(static_cast<double>(FArea), d * ratio + FScrollPos)));
    if (FScrollParent && !FScrollParent->Destroyed()) FScrollParent->Scrolled(FPosition, this);
}

void TKGUI_Scrollbar::MoveScroll(double x, double y) {
    // Plays a whole drag that starts at (0, 0), so the arguments are pixels of thumb travel, not
    // content units, and get the same scaling and limits as a mouse drag.
    FScrolling = true;
    FScrollXY = {0, 0};
    FScrollPos = FPosition;
    UpdateScrollPos(x, y);
    FScrolling = false;
}

void TKGUI_Scrollbar::MoveScroll(double amount) {
    if (FScrollType)
        MoveScroll(0, amount);
    else
        MoveScroll(amount, 0);
}

void TKGUI_Scrollbar::MouseWheelScroll(int16_t delta) {
    const int32_t room = KGUI_Offset(GetScrollTypeSize(), FScrollSize);
    if (FArea <= 0 || room < 1) return;
    // Thumb travel that scrolls by one page: 100 / (300 / 150) = 50 pixels. A delta of 120 moves
    // that far at once, or adds 30% of it, 15 pixels, to FSLA, which DoDraw then works off.
    const double pt = FPageSize / (static_cast<double>(FArea) / room);
    const bool smooth = FScrollParent && (FScrollParent->FSmoothScroll ||
                                          dynamic_cast<TKGUI_ScrollBox*>(FScrollParent) ||
                                          dynamic_cast<TKGUI_TextBox*>(FScrollParent));
    if (smooth)
        FSLA += std::max(pt * 0.3, 1.0) * (-delta / 120.0);
    else
        MoveScroll(-delta / 120.0 * pt);
}

void TKGUI_Scrollbar::ResetPosition() {
    FPosition = 0;
    FSLA = 0;
}

void TKGUI_Scrollbar::DoMouseDown(uint8_t, int32_t x, int32_t y) {
    FScrolling = true;
    // Moves are measured from this point and this start position, not from the previous move, so
    // rounding does not add up during a drag.
    FScrollXY = {x, y};
    FScrollPos = FPosition;
}

void TKGUI_Scrollbar::DoMouseMove_Any(int32_t x, int32_t y) {
    // Does nothing unless a drag is under way, because UpdateScrollPos tests FScrolling first.
    UpdateScrollPos(x, y);
}

void TKGUI_Scrollbar::DoMouseUp_Any(uint8_t, int32_t x, int32_t y) {
    UpdateScrollPos(x, y);
    FScrolling = false;
}

int32_t TKGUI_Scrollbar::ThumbOffset() const {
    if (FArea == 0) return 0;
    const double room = static_cast<double>(GetScrollTypeSize()) - FScrollSize;
    const double f = static_cast<double>(FPosition) / FArea;
    // Position 150 of 300 with 150 pixels of room gives 75. Bottom-up, position 0 puts the thumb
    // at the far end of the track.
    return KGUI_Trunc(room * (TopDown() ? f : 1 - f));
}

void TKGUI_Scrollbar::DoDraw() {
    if (FSLA != 0) {
        // Each frame takes a share of what is left, at least 0.1 and never more than the rest.
        // With 15 left and a frame time of 0.05, the step is 3 and 12 remain.
        double amount =
            std::min(std::max(std::fabs(KGUI_FrameTime() / 0.25 * FSLA), 0.1), std::fabs(FSLA));
        if (FSLA < 0) amount = -amount;
        // Settled before MoveScroll, which calls the owner's Scrolled, so a reset of FSLA made
        // there is not overwritten.
        FSLA -= amount;
        if (std::fabs(FSLA) < 0.01) FSLA = 0;
        MoveScroll(amount);
        if (FDestroyed) return;
    }
    const float a = GetAlpha();
    TKGUI_Element::DoDraw();
    if (FDestroyed || !Renderer) return;
    TKGUI_Texture& thumb = FTextures[1];
    if (thumb.Filename.empty()) return;
    if (thumb.ID == 0) TextureManager.LoadTexture(thumb);
    if (thumb.ID == 0 || FColour2.A * a <= 0) return;
    if (FNeedsUpdate) {
        const int32_t l = FScrollType ? thumb.Height : thumb.Width;
        // Has to wait for the loaded texture, whose size is the minimum thumb length: a computed
        // 50 becomes 64 with a 64-pixel texture. Without FScrollSizeAdjust the texture's length is
        // used as it is.
        if (FScrollSize < l || !FScrollSizeAdjust) FScrollSize = l;
        FNeedsUpdate = false;
    }
    DefaultShaderUse();
    Renderer->QuadColour4f(FColour2.R, FColour2.G, FColour2.B, FColour2.A * a);
    const int32_t t = GetScrollTypeSize();
    // With nothing to scroll, an adjustable thumb fills the whole track.
    if (FArea == 0)
        DrawScroll(0, FScrollSizeAdjust ? t : FScrollSize);
    else
        DrawScroll(ThumbOffset(), FScrollSize);
    MainShaderUse();
}

void TKGUI_Scrollbar::DrawScroll(int32_t p, int32_t len) {
    const TKGUI_Texture& tex = FTextures[1];
    if (tex.Width <= 0 || tex.Height <= 0) return;
    KGUI_BindTexture(static_cast<uint32_t>(tex.ID));
    const double w = tex.Width, h = tex.Height;
    const double ax = GetAbsX(), ay = GetAbsY(), sh = KGUI_ScreenHeight();
    if (FScrollType) {
        // The thumb is drawn as two fixed ends and a stretched one-pixel strip between them. A
        // texture 30 high gives ends of 10, so a thumb of 50 has a middle of 30. Screen y counts
        // from the bottom here, hence the subtraction from the screen height.
        const int32_t k = tex.Height / 3;
        const double yt = sh - KGUI_Trunc(ay) - p;
        Renderer->QuadRender(AsGLFloat(ax), AsGLFloat(yt - k), AsGLFloat(FW), AsGLFloat(k), 0,
                             AsGLFloat(2 * k / h), 1, AsGLFloat(k / h), false, false);
        // A thumb shorter than its two ends has no middle.
        if (len > 2 * k)
            Renderer->QuadRender(AsGLFloat(ax), AsGLFloat(yt - k - (len - 2 * k)), AsGLFloat(FW),
                                 AsGLFloat(len - 2 * k), 0, AsGLFloat(k / h), 1, AsGLFloat(1 / h),
                                 false, false);
        Renderer->QuadRender(AsGLFloat(ax), AsGLFloat(yt - len), AsGLFloat(FW), AsGLFloat(k), 0, 0,
                             1, AsGLFloat(k / h), false, false);
    } else {
        const int32_t k = tex.Width / 3;
        const double xl = static_cast<double>(KGUI_Trunc(ax)) + p;
        const double yb = sh - ay - FH;
        Renderer->QuadRender(AsGLFloat(xl + len - k), AsGLFloat(yb), AsGLFloat(k), AsGLFloat(FH),
                             AsGLFloat(2 * k / w), 0, AsGLFloat(k / w), 1, false, false);
        if (len > 2 * k)
            Renderer->QuadRender(AsGLFloat(xl + k), AsGLFloat(yb), AsGLFloat(len - 2 * k),
                                 AsGLFloat(FH), AsGLFloat(k / w), 0, AsGLFloat(1 / w), 1, false,
                                 false);
        Renderer->QuadRender(AsGLFloat(xl), AsGLFloat(yb), AsGLFloat(k), AsGLFloat(FH), 0, 0,
                             AsGLFloat(k / w), 1, false, false);
    }
}

// --- the box ---

TKGUI_ScrollBox::TKGUI_ScrollBox(TKGUI_Element* parent, bool special)
    : TKGUI_Element(parent, special) {
    FScissor = true;
    FAcceptsMouseWheel = true;
}

void TKGUI_ScrollBox::AddChild(std::unique_ptr<TKGUI_Element> e) {
    TKGUI_Element::AddChild(std::move(e));
    FUpdateScroll = true;
}

void TKGUI_ScrollBox::ChildResized(TKGUI_Element* child) {
    TKGUI_Element::ChildResized(child);
    FUpdateScroll = true;
}

void TKGUI_ScrollBox::DoResize() {
    TKGUI_Element::DoResize();
    if (!FDestroyed) FUpdateScroll = true;
}

void TKGUI_ScrollBox::DoDraw() {
    TKGUI_Element::DoDraw();
    if (!FDestroyed && FUpdateScroll) DoUpdateScroll();
}

void TKGUI_ScrollBox::DoUpdateScroll() {
    // Start values that real children replace. Without children, right and bottom stay negative,
    // so the content counts as smaller than the page and the position returns to 0.
    int32_t left = 99999, top = 99999, right = -99999, bottom = -99999;
    for (const auto& c : Children()) {
        left = std::min(left, KGUI_Trunc(c->FX));
        top = std::min(top, KGUI_Trunc(c->FY));
        right = std::max(right, KGUI_Trunc(c->FX + c->FW));
        bottom = std::max(bottom, KGUI_Trunc(c->FY + c->FH));
    }
    // The extent includes the box's own origin: children from 20 to 200 give 200, children from
    // -10 to 200 give 210.
    left = std::min(0, left);
    top = std::min(0, top);
    const int32_t cw = KGUI_Offset(right, left), ch = KGUI_Offset(bottom, top);
    const int32_t pageW = KGUI_Trunc(FW - 2), pageH = KGUI_Trunc(FH - 2);
    for (int32_t n = 0; n < 2; ++n) {
        TKGUI_Scrollbar* bar = KGUI_ScrollbarOf(this, n);
        if (!bar) continue;
        if (bar->FScrollType) {
            bar->Update(pageH, ch, this);
            if (FDestroyed) return;
            if (FAutoHideScrollbar && !bar->Destroyed()) bar->SetVisible(ch >= pageH);
        } else {
            bar->Update(pageW, cw, this);
            if (FDestroyed) return;
            if (FAutoHideScrollbar && !bar->Destroyed()) bar->SetVisible(cw >= pageW);
        }
        if (FDestroyed) return;
    }
    if (cw < pageW) FPosX = 0;
    if (ch < pageH) FPos = 0;
    TKGUI_Element::DoUpdateScroll();
}

void TKGUI_ScrollBox::Scrolled(int32_t value, TKGUI_Element* scrollbar) {
    TKGUI_Element::Scrolled(value, scrollbar);
    auto* bar = dynamic_cast<TKGUI_Scrollbar*>(scrollbar);
    // A null or non-bar sender counts as vertical.
    if (!bar || bar->FScrollType)
        FPos = value;
    else
        FPosX = value;
}

double TKGUI_ScrollBox::GetAbsX() {
    const double x = TKGUI_Element::GetAbsX();
    // The shift is left out while FIsDrawing is set; otherwise the result includes the scroll
    // offset.
    return FIsDrawing ? x : x - FPosX;
}

double TKGUI_ScrollBox::GetAbsY() {
    const double y = TKGUI_Element::GetAbsY();
    return FIsDrawing ? y : y - KGUI_Trunc(FPosVis);
}

void TKGUI_ScrollBox::AddMouseOffset(int32_t& x, int32_t& y) {
    // Adds back what GetAbsX and GetAbsY subtract: x = 5 with FPosX = 30 becomes 35. Widening to
    // 64 bits first keeps the negation from overflowing.
    x = KGUI_Offset(x, -static_cast<int64_t>(FPosX));
    y = KGUI_Offset(y, -static_cast<int64_t>(KGUI_Trunc(FPosVis)));
}

void TKGUI_ScrollBox::ResetPosXY() {
    FPosX = 0;
    FPos = 0;
    // The bars are reset too, or their next move would start from the old position.
    for (int32_t n = 0; n < 2; ++n)
        if (TKGUI_Scrollbar* bar = KGUI_ScrollbarOf(this, n)) bar->ResetPosition();
}

} // namespace kelm
