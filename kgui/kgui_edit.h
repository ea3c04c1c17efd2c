// TKGUI_Edit, a one-line text entry (caret, selection by mouse or Shift with the cursor keys,
// Backspace and Delete, clipboard copy, cut and paste through the control characters 3, 24 and
// 22 that Ctrl+C, Ctrl+X and Ctrl+V give, rejected characters, a password mode, horizontal
// scrolling that keeps the caret in view), and TKGUI_TextBox, a multi-line label that scrolls
// vertically with an attached scroll bar and can follow its end, as a chat log does.
#pragma once

#include "kgui/kgui_label.h"

namespace kelm {

class TKGUI_Edit : public TKGUI_Label {
public:
    TKGUI_Edit(TKGUI_Element* parent, bool special);

    void DoDraw() override;
    void DoMouseDown(uint8_t button, int32_t x, int32_t y) override;
    void DoMouseMove(int32_t x, int32_t y) override;
    void DoWMChar(char16_t ch) override;
    void DoKeyDown(uint32_t key) override;
    void SetText(const std::u16string& text) override;

    int32_t GetSelStart() const { return std::min(FSelStart, FSelEnd); }
    int32_t GetSelEnd() const { return std::max(FSelStart, FSelEnd); }
    bool HasSelection() const { return GetSelStart() >= 0 && FSelStart != FSelEnd; }
    bool TryDeleteSelection();
    void HandleSelect(int32_t oldCaret, int32_t newCaret, bool byMouse);
    void DrawSelection();
    static std::u16string MakePasswordString(const std::u16string& text);
    // The edit's text (the label's first line).
    const std::u16string& Text() const;
    // The text as shown (asterisks for a password).
    std::u16string ShownText() const;

    int32_t FCursorPos = 0;
    int32_t FTextPos = 0;
    int32_t FSelStart = -1;
    int32_t FSelEnd = -1;
    std::u16string FInvalidChars;
    bool FIsPassword = false;

private:
    std::u16string& MutableText();
    int32_t CaretAt(int32_t x);
};

class TKGUI_TextBox : public TKGUI_Label {
public:
    TKGUI_TextBox(TKGUI_Element* parent, bool special);

    void DoResize() override;
    void DoDraw() override;
    void DoUpdateScroll() override;
    void Scrolled(int32_t value, TKGUI_Element* scrollbar) override;
    void SetText(const std::u16string& text) override;
    void AddText(const std::u16string& text) override;

    void SetTextEnd(const std::u16string& text);
    int32_t GetItemUnderMouse(int32_t y);
    // The number of drawn lines (wrapped lines with word wrap).
    int32_t DrawnLineCount() const;
};

} // namespace kelm
