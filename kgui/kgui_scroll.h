// TKGUI_Scrollbar, a vertical or horizontal bar whose thumb shows and sets the scroll position
// of another element (the scrolled element tells it the page and content sizes with Update, the
// bar tells the element every new position with Scrolled), and TKGUI_ScrollBox, a clipping
// container whose children are shifted by a horizontal and a vertical scroll position.
//
// Positions, page and content sizes are content pixels; the thumb length and drag distances are
// pixels along the bar's track (its height, or its width for a horizontal bar).
#pragma once

#include "kgui/kgui_element.h"

namespace kelm {

class TKGUI_Scrollbar : public TKGUI_Element {
public:
    TKGUI_Scrollbar(TKGUI_Element* parent, bool special);

    void DoDraw() override;
    void DoMouseDown(uint8_t button, int32_t x, int32_t y) override;
    void DoMouseMove_Any(int32_t x, int32_t y) override;
    void DoMouseUp_Any(uint8_t button, int32_t x, int32_t y) override;

    void Update(int32_t page, int32_t content, TKGUI_Element* element);
    void UpdateScrollPos(double x, double y);
    void MoveScroll(double x, double y);
    void MoveScroll(double amount);
    void MouseWheelScroll(int16_t delta);
    void ResetPosition();
    // The track length T.
    int32_t GetScrollTypeSize() const;
    // False when the position 0 is at the bottom (a bar scrolling a bottom-up text box).
    bool TopDown() const;
    // The thumb's offset along the track, from the top (or left).
    int32_t ThumbOffset() const;

    bool FScrollSizeAdjust = true;
    bool FAutoHideScrollbar = true;
    int32_t FArea = 0;
    int32_t FPosition = 0;
    int32_t FScrollSize = 0;
    int32_t FPageSize = 0;
    TKGUI_Element* FScrollParent = nullptr;
    bool FNeedsUpdate = false;
    bool FScrolling = false;
    std::array<int32_t, 2> FScrollXY{};
    int32_t FScrollPos = 0;
    bool FScrollType = true;
    double FSLA = 0;

private:
    void DrawScroll(int32_t p, int32_t len);
};

class TKGUI_ScrollBox : public TKGUI_Element {
public:
    TKGUI_ScrollBox(TKGUI_Element* parent, bool special);

    void DoResize() override;
    void DoDraw() override;
    void DoUpdateScroll() override;
    void AddMouseOffset(int32_t& x, int32_t& y) override;
    double GetAbsX() override;
    double GetAbsY() override;
    void ChildResized(TKGUI_Element* child) override;
    void Scrolled(int32_t value, TKGUI_Element* scrollbar) override;
    void AddChild(std::unique_ptr<TKGUI_Element> e) override;

    void ResetPosXY();

    int32_t FPosX = 0;
    bool FAutoHideScrollbar = true;
};

// A scrolled element's scroll bar n when it is a TKGUI_Scrollbar, else null.
TKGUI_Scrollbar* KGUI_ScrollbarOf(TKGUI_Element* e, int32_t n);

} // namespace kelm
