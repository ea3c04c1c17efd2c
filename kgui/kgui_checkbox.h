// TKGUI_CheckBox, a box that any press toggles and that draws a mark while checked, and
// TKGUI_ProgressBar, a bar filled in proportion to a value between a minimum and a maximum,
// which presses and left-button drags set (so it serves as a slider too). Both draw their mark
// or fill with the second colour, texture 2 or the gradient colours, and tell the scripts every
// change through their callback texts (CALLBACK_CHECKED, CALLBACK_PROGRESS).
#pragma once

#include "kgui/kgui_element.h"

namespace kelm {

class TKGUI_CheckBox : public TKGUI_Element {
public:
    TKGUI_CheckBox(TKGUI_Element* parent, bool special);

    void DoDraw() override;
    void DoMouseDown(uint8_t button, int32_t x, int32_t y) override;
    bool DrawsOwnGradient() const override { return true; }
    bool HasKindCallback(int32_t n) const override { return n == CALLBACK_CHECKED; }

    void SetChecked(bool b);

    bool FChecked = false;
};

class TKGUI_ProgressBar : public TKGUI_Element {
public:
    TKGUI_ProgressBar(TKGUI_Element* parent, bool special);

    void DoDraw() override;
    void DoMouseDown(uint8_t button, int32_t x, int32_t y) override;
    void DoMouseMove(int32_t x, int32_t y) override;
    bool DrawsOwnGradient() const override { return true; }
    bool HasKindCallback(int32_t n) const override { return n == CALLBACK_PROGRESS; }

    void SetProgress(int32_t value);
    // The value a press at x (element coordinates) sets.
    int32_t ValueAt(int32_t x) const;

    int32_t FProgress = 0;
    int32_t FMin = 0;
    int32_t FMax = 100;
};

} // namespace kelm
