// The edit and the text box; see kgui_edit.h.
#include "kgui/kgui_edit.h"

#include "kgui/kgui_desktop.h"
#include "kgui/kgui_draw.h"
#include "kgui/kgui_scroll.h"
#include "platform/clipboard.h"
#include "platform/utf.h"
#include "render/ogl_font.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

float to_float(double v) {
    return static_cast<float>(v);
}

constexpr uint32_t VK_BACK = 8;
// VK_SHIFT is asked for as a held key in HandleSelect; the other key codes are handled as key
// presses in DoKeyDown.
constexpr uint32_t VK_SHIFT = 16;
constexpr uint32_t VK_END = 35;
constexpr uint32_t VK_HOME = 36;
constexpr uint32_t VK_LEFT = 37;
constexpr uint32_t VK_RIGHT = 39;
constexpr uint32_t VK_DELETE = 46;
constexpr char16_t CH_COPY = 3;
constexpr char16_t CH_PASTE = 22;
constexpr char16_t CH_CUT = 24;

// A texture drawn as a bar of three parts: both ends at their width (a third of the image
// each), the middle stretched from one texel column. y from the bottom of the window.
void DrawBackground(const TKGUI_Texture& t, double x, double y, double w, double h) {
    // An image without width would make the texture coordinates below divide by zero.
    if (t.Width <= 0) return;
    KGUI_BindTexture(static_cast<uint32_t>(t.ID));
    // With an image 30 wide, c is 10: a bar 100 wide gets its right end at x + 90, its left end at
    // x, and between them 80 pixels stretched from the texel column that starts at 10/30.
    const double c = t.Width / 3.0, tw = t.Width;
    Renderer->QuadRender(to_float(x + w - c), to_float(y), to_float(c), to_float(h),
                         to_float(2 * c / tw), 0, to_float(c / tw), 1, false, false);
    Renderer->QuadRender(to_float(x + c), to_float(y), to_float(w - 2 * c), to_float(h),
                         to_float(c / tw), 0, to_float(1 / tw), 1, false, false);
    Renderer->QuadRender(to_float(x), to_float(y), to_float(c), to_float(h), 0, 0, to_float(c / tw),
                         1, false, false);
}

} // namespace

// --- the edit ---

TKGUI_Edit::TKGUI_Edit(TKGUI_Element* parent, bool special) : TKGUI_Label(parent, special) {
    FBevel = true;
    FScissor = true;
    // DoDraw clips the text one pixel inside the box, so scrolled text cannot run over the bevel's
    // one-pixel lines.
    FScissorBorder = 1;
}

// Creates the first line on demand, with a matching entry in FFormat so that the two lists stay
// the same length. The reference is good only until FTexts changes.
std::u16string& TKGUI_Edit::MutableText() {
    if (FTexts.empty()) {
        FTexts.emplace_back();
        FFormat.emplace_back();
    }
    return FTexts[0];
}

// Being const, this cannot create the missing line, so it returns a static empty string that
// outlives the call.
const std::u16string& TKGUI_Edit::Text() const {
    static const std::u16string empty;
    return FTexts.empty() ? empty : FTexts[0];
}

// One asterisk for each UTF-16 unit, so caret and selection indices mean the same place in the
// shown and in the real text.
std::u16string TKGUI_Edit::MakePasswordString(const std::u16string& text) {
    return std::u16string(text.size(), u'*');
}

std::u16string TKGUI_Edit::ShownText() const {
    return FIsPassword ? MakePasswordString(Text()) : Text();
}

// The caret goes behind the last unit and the horizontal scroll starts over; DoDraw scrolls again
// if the caret is then out of view.
void TKGUI_Edit::SetText(const std::u16string& text) {
    FCursorPos = static_cast<int32_t>(text.size());
    MutableText() = text;
    FTextPos = 0;
    DoTextCase();
}

// The result tells the key handlers whether the key has been used up by the selection. With
// "abcdef", an anchor at 4 and the caret at 1, units 1 to 3 go, "aef" is left and the caret stays
// at 1.
bool TKGUI_Edit::TryDeleteSelection() {
    if (!HasSelection()) return false;
    std::u16string& t = MutableText();
    const auto len = static_cast<int32_t>(t.size());
    // SetText does not touch the selection, so its ends can lie past a shorter new text; the clamp
    // keeps erase in range.
    const int32_t s = std::clamp(GetSelStart(), 0, len), e = std::clamp(GetSelEnd(), 0, len);
    t.erase(static_cast<size_t>(s), static_cast<size_t>(e - s));
    if (FCursorPos > s) FCursorPos = s;
    FSelStart = -1;
    FSelEnd = -1;
    return true;
}

// Call this before moving the caret, because the old position becomes the anchor of a new
// selection. A move by key without Shift drops the selection instead.
void TKGUI_Edit::HandleSelect(int32_t oldCaret, int32_t newCaret, bool byMouse) {
    const bool shift = KGUIDesktop && KGUIDesktop->GetKey(VK_SHIFT);
    if (!byMouse && !shift) {
        FSelStart = -1;
        FSelEnd = -1;
        return;
    }
    // Only the first move sets the anchor; later ones shift FSelEnd alone. From caret 5,
    // Shift+Left twice gives start 5 and end 3, which GetSelStart and GetSelEnd put in order.
    if (FSelStart == -1) FSelStart = oldCaret;
    FSelEnd = newCaret;
}

void TKGUI_Edit::DoWMChar(char16_t ch) {
    TKGUI_Label::DoWMChar(ch);
    // Control characters other than the three clipboard ones must not end up in the text.
    // Backspace also arrives as character 8, but its work is done in DoKeyDown.
    if (ch < 32 && ch != CH_COPY && ch != CH_PASTE && ch != CH_CUT) return;
    if (FInvalidChars.find(ch) != std::u16string::npos) return;
    if (ch == CH_COPY || ch == CH_CUT) {
        if (!HasSelection()) return;
        // A password never reaches the clipboard, though cutting still deletes the selected part.
        if (!FIsPassword) {
            const std::u16string& t = Text();
            const auto len = static_cast<int32_t>(t.size());
            const int32_t s = std::clamp(GetSelStart(), 0, len);
            const int32_t e = std::clamp(GetSelEnd(), 0, len);
            platform::SetClipboardText(platform::Utf16ToUtf8(
                t.substr(static_cast<size_t>(s), static_cast<size_t>(e - s))));
        }
        if (ch == CH_CUT) TryDeleteSelection();
        return;
    }
    // Typed or pasted text replaces the selection. This has to come before the length and caret
    // are read below, since it changes both.
    TryDeleteSelection();
    const std::u16string insert = ch == CH_PASTE
                                      ? platform::Utf8ToUtf16(platform::GetClipboardText())
                                      : std::u16string(1, ch);
    std::u16string& t = MutableText();
    const auto len = static_cast<int32_t>(t.size());
    // A caret of -1 or at the end appends. Otherwise the text goes in at the caret, which then
    // moves behind it: "abd" with caret 2 and "c" typed becomes "abcd" with caret 3.
    if (FCursorPos != -1 && FCursorPos < len) {
        const int32_t at = std::max(FCursorPos, 0);
        t.insert(static_cast<size_t>(at), insert);
        FCursorPos = at + static_cast<int32_t>(insert.size());
    } else {
        t += insert;
        FCursorPos = static_cast<int32_t>(t.size());
    }
}

void TKGUI_Edit::DoKeyDown(uint32_t key) {
    TKGUI_Label::DoKeyDown(key);
    // The base handler can leave the element destroyed, after which its text must not be touched.
    if (FDestroyed) return;
    std::u16string& t = MutableText();
    // Reads the size afresh at each call, because the cases below shorten the text.
    const auto len = [&t] { return static_cast<int32_t>(t.size()); };
    // The text may have become shorter than the caret position since the last key. A caret of -1,
    // meaning the end, passes through unchanged.
    FCursorPos = std::min(FCursorPos, len());
    switch (key) {
    case VK_BACK:
        // With a selection, the key deletes that and nothing more.
        if (TryDeleteSelection() || t.empty()) break;
        if (FCursorPos == -1 || FCursorPos == len()) {
            t.pop_back();
            FCursorPos = len();
        } else if (FCursorPos > 0) {
            t.erase(static_cast<size_t>(FCursorPos - 1), 1);
            --FCursorPos;
        }
        break;
    case VK_DELETE:
        if (TryDeleteSelection() || t.empty()) break;
        if (FCursorPos != -1 && FCursorPos != len()) t.erase(static_cast<size_t>(FCursorPos), 1);
        break;
    case VK_LEFT:
        if (FCursorPos > 0) {
            // Without Shift this clears the selection, and the caret still moves by one.
            HandleSelect(FCursorPos, FCursorPos - 1, false);
            --FCursorPos;
        }
        break;
    case VK_RIGHT:
        if (FCursorPos < len()) {
            HandleSelect(FCursorPos, FCursorPos + 1, false);
            ++FCursorPos;
        }
        break;
    case VK_HOME:
        HandleSelect(FCursorPos, 0, false);
        FCursorPos = 0;
        break;
    case VK_END:
        HandleSelect(FCursorPos, len(), false);
        FCursorPos = len();
        break;
    default:
        break;
    }
}

// Turns an x inside the element into a caret index. FTextPos is the number of pixels scrolled off
// at the left, so x = 22 with 40 scrolled off is looked up at pixel 60 of the text. Without a font
// the caret goes to the end.
int32_t TKGUI_Edit::CaretAt(int32_t x) {
    GetFont();
    const std::u16string shown = ShownText();
    if (!FFont.Font) return static_cast<int32_t>(shown.size());
    const int32_t i = FFont.Font->TextIndex(shown, x + FTextPos - 2, FFont.CharGap);
    return std::clamp(i, 0, static_cast<int32_t>(shown.size()));
}

void TKGUI_Edit::DoMouseDown(uint8_t button, int32_t x, int32_t y) {
    TKGUI_Label::DoMouseDown(button, x, y);
    if (FDestroyed || button != 0) return;
    SetKeyboardFocus();
    FSelStart = -1;
    FSelEnd = -1;
    FCursorPos = CaretAt(x);
    // An empty selection at the caret serves as the anchor for a drag. HasSelection stays false
    // until the two ends differ.
    FSelStart = FCursorPos;
    FSelEnd = FCursorPos;
}

void TKGUI_Edit::DoMouseMove(int32_t x, int32_t y) {
    TKGUI_Label::DoMouseMove(x, y);
    if (FDestroyed || !FMouseDown[0]) return;
    const int32_t caret = CaretAt(x);
    // Movement within one character changes nothing.
    if (caret == FCursorPos) return;
    HandleSelect(FCursorPos, caret, true);
    FCursorPos = caret;
}

void TKGUI_Edit::DrawSelection() {
    TOGL_Font_Base* font = FFont.Font;
    if (!font) return;
    const std::u16string s = ShownText();
    const auto len = static_cast<int32_t>(s.size());
    const int32_t a = std::clamp(GetSelStart(), 0, len), b = std::clamp(GetSelEnd(), 0, len);
    const int32_t h = font->GetStepH();
    // The highlight begins behind the text that precedes the selection: 50 pixels of text with 20
    // scrolled off puts it at 33 from the box's left edge.
    const double x = GetAbsX() + 3 +
                     font->TextWidth(s.substr(0, static_cast<size_t>(a)), FFont.CharGap) - FTextPos;
    // Whole pixels: the text's line sits centred in the box, rounded down.
    const int32_t y = KGUI_Trunc(GetAbsY()) + KGUI_Trunc(FH) / 2 - h / 2;
    const int32_t w = font->TextWidth(s.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)),
                                      FFont.CharGap);
    KGUI_DrawColouredQuadRGBA(x, y, w, h, 0.75f, 0.75f, 0.75f, GetAlpha() * 0.25f);
}

void TKGUI_Edit::DoDraw() {
    // A pending resize is handled before anything is measured, and also when there is no renderer.
    if (FHasResized) {
        DoResize();
        if (FDestroyed) return;
        FHasResized = false;
        FNeedAuto = true;
    }
    if (!Renderer) return;
    const float a = GetAlpha();
    const double ax = GetAbsX(), ay = GetAbsY();
    TKGUI_Texture& t2 = FTextures[1];
    if (!t2.Filename.empty()) {
        if (t2.ID == 0) TextureManager.LoadTexture(t2);
        if (t2.ID != 0 && FColour2.A * a > 0) {
            DefaultShaderUse();
            Renderer->QuadColour4f(FColour2.R, FColour2.G, FColour2.B, FColour2.A * a);
            // The bar is placed from the window's bottom: in a window 600 high, a box 20 high at y
            // 100 starts at 480.
            DrawBackground(t2, ax, KGUI_ScreenHeight() - ay - FH, FW, FH);
            MainShaderUse();
        }
    } else {
        DoBackground(a);
    }
    if (FBevel && FColour.A * a > 0) DoBevel(ax, ay, FW, FH, FColour.A * a, FBevelCol1, FBevelCol2);
    GetFont();
    TOGL_Font_Base* font = FFont.Font;
    if (!font) return;
    const std::u16string s = ShownText();
    const int32_t h = font->GetStepH();
    // Automatic height follows the font exactly, shrinking too; otherwise the box only grows until
    // one line and 4 pixels fit.
    if (FAutoHeight) {
        if (FH != h + 4) FH = h + 4;
    } else if (FH < h + 4) {
        FH = h + 4;
    }
    if (FAutosize) {
        const int32_t tw = font->TextWidth(s, FFont.CharGap);
        if (FW < tw + 4) FW = tw + 4;
    }
    const TKGUI_Colour c = GetDisabled() ? FFont.Disabled : FFont.Colour;
    // Leaving here is fine for the clipping stack, as nothing has been pushed yet.
    if (c.A * a <= 0) return;
    // Drawn before the text so that the letters lie on top of the highlight.
    if (HasSelection()) {
        MainShaderUse();
        DrawSelection();
    }
    const int32_t b = FScissorBorder;
    const bool clip = FScissor && b > 0;
    if (clip)
        KGUI_PushScissor(KGUI_Trunc(ax) + b,
                         KGUI_Trunc(KGUI_ScreenHeight()) - KGUI_Trunc(ay) - KGUI_Trunc(FH) + b,
                         KGUI_Trunc(FW) - 2 * b, KGUI_Trunc(FH) - 2 * b);
    const int32_t caret = std::clamp(FCursorPos, 0, static_cast<int32_t>(s.size()));
    const int32_t caretWidth =
        font->TextWidth(s.substr(0, static_cast<size_t>(caret)), FFont.CharGap);
    const int32_t w = caretWidth + 3 - FTextPos;
    // Scrolls just far enough to show the caret. In a box 100 wide with the caret at 150, w is 153
    // and FTextPos becomes 56, so the caret ends up at 97. Moving it back to 10 gives w = -43, and
    // FTextPos drops to 11.
    if (FW < w + 3)
        FTextPos += w + 3 - KGUI_Trunc(FW);
    else if (w - 2 < 0)
        FTextPos += w - 2;
    // Whole pixels: the text's line sits centred in the box, rounded down.
    const int32_t ty = KGUI_Trunc(ay) + KGUI_Trunc(FH) / 2 - h / 2;
    KGUI_FontDrawText(FFont, c, s, a, KGUI_Trunc(ax) + 4 - FTextPos, ty);
    MainShaderUse();
    if (KGUI_KeyboardEle == this && FCursorPos >= 0) {
        // The caret fades in and out once a second: t climbs to 500 and falls back, so at 250 and
        // at 750 milliseconds it has half its strength.
        int32_t t = static_cast<int32_t>(KGUI_GetTickCount() % 1000);
        if (t > 500) t = 1000 - t;
        KGUI_DrawColouredQuadRGBA(ax + 3 + caretWidth - FTextPos, ty, 2, h, c.R, c.G, c.B,
                                  c.A * a * static_cast<float>(t) / 500.0f);
    }
    if (clip) KGUI_PopScissor();
}

// --- the text box ---

TKGUI_TextBox::TKGUI_TextBox(TKGUI_Element* parent, bool special) : TKGUI_Label(parent, special) {
    FBevel = true;
    FAcceptsMouseWheel = true;
    FTAV = TKGUI_AlignV::avTop;
    FPadding = 4;
    FNoHighlight = true;
    FScissor = true;
}

int32_t TKGUI_TextBox::DrawnLineCount() const {
    return static_cast<int32_t>(FWordWrap ? FWText.size() : FTexts.size());
}

void TKGUI_TextBox::SetText(const std::u16string& text) {
    // Clearing the text also sends both bars and the view back to the start, so new text is not
    // shown from an old offset.
    if (text.empty()) {
        for (int32_t n = 0; n < 2; ++n)
            if (TKGUI_Scrollbar* bar = KGUI_ScrollbarOf(this, n)) bar->ResetPosition();
        FPos = 0;
        FPosVis = 0;
    }
    TKGUI_Label::SetText(text);
    FUpdateScroll = true;
}

void TKGUI_TextBox::AddText(const std::u16string& text) {
    const int32_t n = DrawnLineCount();
    // The end position has to be taken before the text is added. With content 300 high and a box
    // of 102, it is 200: a view at 200 follows the new line, one at 150 stays where the reader
    // left it.
    const int32_t e0 = std::max(GetMaxSize(n) - KGUI_Trunc(FH - 2), 0);
    TKGUI_Label::AddText(text);
    if (FPos != e0) return;
    FPos = std::max(GetMaxSize(n + 1) - KGUI_Trunc(FH - 2), 0);
    if (TKGUI_Scrollbar* bar = KGUI_ScrollbarOf(this, 0)) {
        // The bar must learn the new content height before its position is set. The update can
        // also destroy the box or the bar, hence the check.
        DoUpdateScroll();
        if (FDestroyed || bar->Destroyed()) return;
        bar->FPosition = FPos;
    }
}

void TKGUI_TextBox::SetTextEnd(const std::u16string& text) {
    TKGUI_Scrollbar* bar = KGUI_ScrollbarOf(this, 0);
    // Read before SetText, which resets the bar when the text is empty.
    const bool atEnd = bar && bar->FPosition == bar->FArea;
    SetText(text);
    if (!atEnd) return;
    DoUpdateScroll();
    if (FDestroyed || bar->Destroyed()) return;
    bar->FPosition = bar->FArea;
    // Setting the bar's field does not move the view, so the box is told directly.
    Scrolled(bar->FArea, bar);
}

void TKGUI_TextBox::Scrolled(int32_t value, TKGUI_Element*) {
    FPos = value;
}

void TKGUI_TextBox::DoResize() {
    TKGUI_Label::DoResize();
    if (FDestroyed) return;
    // A new width changes where lines break.
    if (FWordWrap) FNeedsWrap = true;
    FUpdateScroll = true;
}

void TKGUI_TextBox::DoUpdateScroll() {
    GetFont();
    if (FFont.Font) {
        const int32_t content = GetMaxSize(DrawnLineCount());
        TKGUI_Scrollbar* bar = KGUI_ScrollbarOf(this, 0);
        if (bar) bar->Update(KGUI_Trunc(FH) - 2, content, this);
        if (FDestroyed) return;
        const int32_t e = std::max(content - KGUI_Trunc(FH - 2), 0);
        // Content that shrank, or a box that grew, can leave the view past the end; view and bar
        // are pulled back together.
        if (FPos > e) {
            FPos = e;
            if (bar && !bar->Destroyed()) bar->FPosition = e;
        }
    }
    TKGUI_Label::DoUpdateScroll();
}

int32_t TKGUI_TextBox::GetItemUnderMouse(int32_t y) {
    GetFont();
    if (!FFont.Font) return -1;
    const int32_t step = FFont.Font->GetStepH();
    if (step <= 0) return -1;
    const int32_t i = KGUI_Trunc((y - FPadding + FPosVis) / step);
    if (i < 0 || i > GetLineCount() - 1) return -1;
    return i;
}

void TKGUI_TextBox::DoDraw() {
    // Kept in a variable so that the push and the pop below are decided alike.
    const bool clip = Renderer != nullptr;
    if (clip)
        KGUI_PushScissor(KGUI_Trunc(GetAbsX()),
                         KGUI_Trunc(KGUI_ScreenHeight() - KGUI_Trunc(GetAbsY()) - KGUI_Trunc(FH)),
                         KGUI_Trunc(FW), KGUI_Trunc(FH));
    TKGUI_Label::DoDraw();
    if (clip) KGUI_PopScissor();
}

} // namespace kelm
