// The label: text splitting, colour codes to formats, text case, word wrap, automatic sizing,
// the ticker and the drawing of the lines.
#include "kgui/kgui_label.h"

#include "core/text/wide_string.h"
#include "kgui/kgui_draw.h"
#include "render/ogl_font.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

bool IsHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Expects a character that IsHex accepts; 'b' gives 11.
int32_t HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return c - u'a' + 10;
}

char16_t Upper(char16_t c) {
    return Tnt_WideUpperCase(std::u16string(1, c))[0];
}

std::u16string ReplaceAll(const std::u16string& text, const std::u16string& oldText,
                          const std::u16string& newText) {
    return WideStringReplace(text, oldText, newText, rfReplaceAll | rfIgnoreCase, false);
}

// MakeWrap cuts after such a character, so a space or opening bracket stays at the end of the
// upper piece.
bool IsBreak(char16_t c) {
    return c == u' ' || c == u'(' || c == u'<' || c == u'[' || c == u'{';
}

} // namespace

// --- free helpers ---

std::vector<std::u16string> KGUI_SplitLines(const std::u16string& textIn) {
    std::u16string text = textIn;
    // Each pass shortens the text, so the loop ends. One pass is not always enough, because a
    // replacement can form a new pair. "a\r\n\r\nb" keeps its blank line and gives "a", "" and
    // "b".
    while (text.find(u"\r\n") != std::u16string::npos ||
           text.find(u"\n\r") != std::u16string::npos) {
        text = ReplaceAll(text, u"\r\n", u"\r");
        text = ReplaceAll(text, u"\n\r", u"\r");
    }
    text = ReplaceAll(text, u"\n", u"\r");
    std::vector<std::u16string> lines;
    size_t pos = 0;
    // A break at the very end adds no empty line: "a\r" gives just "a", and an empty text gives no
    // lines.
    while (pos < text.size()) {
        const size_t cr = text.find(u'\r', pos);
        if (cr == std::u16string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, cr - pos));
        pos = cr + 1;
    }
    return lines;
}

bool ValidColourCode(const std::u16string& six) {
    if (six.size() != 6) return false;
    // The minus sign is no hex digit, so the code for the default colour has to be let through
    // first.
    if (six == u"-00001") return true;
    return std::all_of(six.begin(), six.end(), IsHex);
}

// Expects a code that passed ValidColourCode. "FF8000" gives 0xFF8000: blue 255, green 128, red 0.
int32_t GetColour(const std::u16string& six) {
    if (six == u"-00001") return -1;
    int32_t v = 0;
    for (char16_t c : six)
        v = v * 16 + HexValue(c);
    return v;
}

void AddColour(std::string& format, int32_t colour, int32_t count) {
    while (count > 0) {
        // The count has one byte in the run, so 300 characters become runs of 255 and 45.
        const int32_t n = std::min(count, 255);
        format += static_cast<char>(n);
        if (colour < 0) {
            // The explicit length is needed: without it the string would end at the first zero
            // byte.
            format += std::string("\0\0\0\1", 4);
        } else {
            format += static_cast<char>(colour & 0xFF);
            format += static_cast<char>((colour >> 8) & 0xFF);
            format += static_cast<char>((colour >> 16) & 0xFF);
            format += '\0';
        }
        count -= n;
    }
}

std::string MakeFormat(std::string& format, int32_t n) {
    std::string result;
    while (n > 0 && format.size() >= 5) {
        std::string run = format.substr(0, 5);
        format.erase(0, 5);
        const int32_t count = static_cast<uint8_t>(run[0]);
        // The run reaches past the piece and is split: with a run of 10 and n = 4, a run of 4 is
        // returned and one of 6 goes back to the front of the format for the next call.
        if (count > n) {
            std::string rest = run;
            rest[0] = static_cast<char>(count - n);
            format.insert(0, rest);
            run[0] = static_cast<char>(n);
        }
        result += run;
        n -= std::min(count, n);
        if (count == 0) break; // a malformed empty run ends the format
    }
    return result;
}

std::u16string TextCaseTitle(const std::u16string& text) {
    std::u16string s = WideLowerCase(text);
    // Only a space starts a new word, so "hello big-world" becomes "Hello Big-world". The first
    // character has no predecessor and is handled after the loop.
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] == u' ') s[i] = Upper(s[i]);
    if (!s.empty()) s[0] = Upper(s[0]);
    return s;
}

std::u16string DoTheTextCase(TKGUI_TextCase tc, const std::u16string& text) {
    std::u16string s = text;
    switch (tc) {
    case TKGUI_TextCase::tcLower:
        return WideLowerCase(s);
    case TKGUI_TextCase::tcUpper:
        return Tnt_WideUpperCase(s);
    case TKGUI_TextCase::tcTitle:
        return TextCaseTitle(s);
    case TKGUI_TextCase::tcNormal:
        break;
    }
    return s;
}

// Red lands in the low byte, the order AddColour takes apart. Parts outside 0 to 1 are clamped;
// (1, 0.5, 0) gives 255 + 256 * 127 = 32767.
int32_t RGB_Single(float r, float g, float b) {
    auto part = [](float v) { return std::clamp(KGUI_Trunc(v * 255), 0, 255); };
    return part(r) + 256 * part(g) + 65536 * part(b);
}

// --- the label ---

TKGUI_Label::TKGUI_Label(TKGUI_Element* parent, bool special) : TKGUI_Element(parent, special) {
    FColour.A = 0;
}

void TKGUI_Label::SetText(const std::u16string& textIn) {
    // Setting the same single line again does not restart a running ticker, so scripts may refresh
    // the text often.
    if (!FScrollText || FTexts.empty() || FTexts[0] != textIn) FScrollTextPos = 0;
    FTexts.clear();
    FFormat.clear();
    for (std::u16string& line : KGUI_SplitLines(textIn))
        AddLine(line);
    // The order matters. Codes are taken out first, since lower case would turn "#C" into "#c",
    // which ProcessColour does not recognise. Wrapping comes last because it measures the final
    // letters and cuts the finished formats.
    ProcessColour();
    DoTextCase();
    MakeWrap();
    FAutoSizeCheck = true;
}

void TKGUI_Label::AddText(const std::u16string& text) {
    const std::u16string current = GetText();
    // GetText writes the colour codes back into the text, so SetText can parse old and new text
    // together. The check avoids a blank first line.
    if (!current.empty())
        SetText(current + u"\r" + text);
    else
        SetText(text);
}

// Keeps FTexts and FFormat the same length; ProcessColour indexes both with one counter.
void TKGUI_Label::AddLine(const std::u16string& text) {
    FTexts.push_back(text);
    FFormat.emplace_back();
}

void TKGUI_Label::DeleteLine(int32_t index) {
    SetText(GetTextIgnore(index));
}

std::u16string TKGUI_Label::GetTextIgnore(int32_t index) {
    std::u16string out;
    const auto n = static_cast<int32_t>(FTexts.size());
    for (int32_t i = 0; i < n; ++i) {
        // An index of -1 matches no line, which is how GetText gets the whole text.
        if (i == index) continue;
        out += GetColouredText(i);
        // Leaving out the last of two lines gives "a\r"; the break at the end is harmless because
        // KGUI_SplitLines makes no line of it.
        if (i < n - 1) out += u'\r';
    }
    return out;
}

std::u16string TKGUI_Label::GetColouredText(int32_t index) {
    if (index < 0 || index >= GetLineCount()) return {};
    std::u16string t = FTexts[static_cast<size_t>(index)];
    std::string f = static_cast<size_t>(index) < FFormat.size()
                        ? FFormat[static_cast<size_t>(index)]
                        : std::string();
    std::u16string out;
    while (!t.empty()) {
        if (f.size() < 5) {
            out += t;
            break;
        }
        const size_t count = std::min<size_t>(static_cast<uint8_t>(f[0]), t.size());
        // An empty run would take nothing off the text and the loop would never end, so the rest
        // is written as it is.
        if (count == 0) {
            out += t;
            break;
        }
        if (f[4] == 0) {
            const int32_t c = static_cast<uint8_t>(f[1]) | (static_cast<uint8_t>(f[2]) << 8) |
                              (static_cast<uint8_t>(f[3]) << 16);
            static const char16_t digits[] = u"0123456789ABCDEF";
            out += u"#C";
            // Writes the digits from the highest down, so blue comes first: 0xFF8000 becomes
            // "#CFF8000".
            for (int shift = 20; shift >= 0; shift -= 4)
                out += digits[(c >> shift) & 0xF];
        }
        out += t.substr(0, count);
        t.erase(0, count);
        f.erase(0, 5);
    }
    return out;
}

// Strips the codes and records them as runs over the remaining characters. "ab#C0000FFcd" becomes
// "abcd" with a default run of 2 and a red run of 2. Lines before the first code keep an empty
// format.
void TKGUI_Label::ProcessColour() {
    bool coded = false;
    int32_t col = -1;
    for (size_t i = 0; i < FTexts.size(); ++i) {
        std::u16string& t = FTexts[i];
        std::string fmt;
        int32_t count = 0;
        size_t p = 0;
        // Unless colours flow, each line starts again in the default colour; otherwise the last
        // colour of the line above carries on.
        if (!FColourFlows) col = -1;
        while (p < t.size()) {
            if (p + 8 <= t.size() && t[p] == u'#' && t[p + 1] == u'C' &&
                ValidColourCode(t.substr(p + 2, 6))) {
                const int32_t code = GetColour(t.substr(p + 2, 6));
                // A code that repeats the current colour is just removed, and the run goes on.
                if (count > 0 && code == col) {
                    t.erase(p, 8);
                    continue;
                }
                // Of two codes in a row the second wins: no characters were counted between them,
                // so no run is written for the first.
                if (count > 0) {
                    AddColour(fmt, coded ? col : -1, count);
                    count = 0;
                }
                col = code;
                // p stays where it is, because the next character has moved into its place.
                t.erase(p, 8);
                coded = true;
                continue;
            }
            ++p;
            ++count;
            if (coded && count == 255) {
                AddColour(fmt, col, count);
                count = 0;
            }
        }
        if (coded && count > 0) AddColour(fmt, col, count);
        FFormat[i] = fmt;
    }
}

// The runs in FFormat count characters, so they keep fitting as long as the conversion leaves each
// line's length alone.
void TKGUI_Label::DoTextCase() {
    for (std::u16string& t : FTexts)
        t = DoTheTextCase(FTC, t);
}

void TKGUI_Label::SetTC(TKGUI_TextCase tc) {
    if (tc == FTC) return;
    FTC = tc;
    DoTextCase();
}

void TKGUI_Label::SetWrap(bool b) {
    if (b == FWordWrap) return;
    FWordWrap = b;
    MakeWrap();
}

void TKGUI_Label::SetScrollText(bool b) {
    FScrollText = b;
    FScrollTextPos = 0;
    FScrollTextTime = 0;
    FScrollTextWay = 1;
}

// An explicit height ends the automatic one; DoDraw then only makes sure that a line fits.
void TKGUI_Label::SetHeight(double h) {
    FAutoHeight = false;
    TKGUI_Element::SetHeight(h);
}

void TKGUI_Label::DoResize() {
    TKGUI_Element::DoResize();
    // Only marks the wrap as stale. The next DoDraw redoes it, so several resizes in a row cost
    // one wrap.
    if (!FDestroyed && FWordWrap) FNeedsWrap = true;
}

int32_t TKGUI_Label::GetMaxSize(int32_t count) {
    GetFont();
    // Without a font a step of 20 is assumed. With a step of 16 and a padding of 2, three lines
    // need 52.
    const int32_t step = FFont.Font ? FFont.Font->GetStepH() : 20;
    return count * step + 2 * FPadding;
}

// Needs a loaded font. The result is 0 when not even the first character fits.
int32_t TKGUI_Label::FittingChars(const std::u16string& line, int32_t w) {
    // The font's caret index rounds to the nearer character edge, so the character it counts
    // last may stick out by up to half its width; a wrapped piece must fit whole.
    TOGL_Font_Base* font = FFont.Font;
    int32_t l = font->TextIndex(line, w, FFont.CharGap);
    while (l > 0 && font->TextWidth(line.substr(0, static_cast<size_t>(l)), FFont.CharGap) > w)
        --l;
    return l;
}

void TKGUI_Label::MakeWrap() {
    FWText.clear();
    FWFormat.clear();
    FNeedsWrap = false;
    if (!FWordWrap) return;
    // Nothing can be measured yet, so the wrap stays due and DoDraw tries again once it has a
    // font.
    if (!FFont.Font) {
        FNeedsWrap = true;
        return;
    }
    for (size_t i = 0; i < FTexts.size(); ++i) {
        std::u16string line = FTexts[i];
        std::string format = i < FFormat.size() ? FFormat[i] : std::string();
        // The loop below would add nothing for an empty line, and a blank row would vanish.
        if (line.empty()) {
            FWText.emplace_back();
            FWFormat.emplace_back();
            continue;
        }
        while (!line.empty()) {
            const int32_t w = KGUI_Trunc(FW) - 6;
            const auto len = static_cast<int32_t>(line.size());
            int32_t l = FittingChars(line, w);
            if (l < len) {
                // Steps back to just after the last break character that fits. A word too long for
                // the width has none, so it is cut at the last character that fits.
                while (l > 0 && !IsBreak(line[static_cast<size_t>(l - 1)]))
                    --l;
                if (l == 0) l = FittingChars(line, w);
            }
            // If not even one character fits, the whole rest becomes one piece; taking 0
            // characters would loop forever.
            if (l <= 0 || l > len) l = len;
            FWText.push_back(line.substr(0, static_cast<size_t>(l)));
            // MakeFormat takes the runs off the format just as the erase below takes the
            // characters off the line, so both stay in step for the next piece.
            FWFormat.push_back(MakeFormat(format, l));
            line.erase(0, static_cast<size_t>(l));
        }
    }
}

void TKGUI_Label::DoAutoSizeCheck(bool force) {
    if (force) FAutoSizeCheck = true;
    GetFont();
    TOGL_Font_Base* font = FFont.Font;
    if (!font) return;
    if (FWordWrap && FAutosize && FMaxAutoWidth > 0 && (FNeedsWrap || FAutoSizeCheck)) {
        // The width only grows here, up to the limit: FW 50 and a text of 80 give 86, or 70 if
        // FMaxAutoWidth is 70. FW is written directly, so no resize callback runs.
        for (const std::u16string& t : FTexts) {
            const int32_t tw = font->TextWidth(t, FFont.CharGap);
            if (FW < tw + 6) FW = tw + 6;
        }
        if (FW > FMaxAutoWidth) FW = FMaxAutoWidth;
        MakeWrap();
        FH = static_cast<double>(font->GetStepH() + 2) * static_cast<double>(FWText.size());
        FAutoSizeCheck = false;
    }
    if (!FWordWrap && FNeedAuto && FAutosize) {
        for (const std::u16string& t : FTexts) {
            const int32_t tw = font->TextWidth(t, FFont.CharGap);
            if (FW < tw + 4) FW = tw + 4;
        }
        FNeedAuto = false;
    }
}

// FScrollTextWay is a cycle: 1 moves left, 2 waits at the end, 0 moves back right, 3 waits at the
// start.
int32_t TKGUI_Label::TickerOffset(int32_t overflow) {
    FScrollTextTime += KGUI_FrameTime();
    if (FScrollTextWay == 2 || FScrollTextWay == 3) {
        if (FScrollTextTime >= 0.75) {
            FScrollTextWay = FScrollTextWay == 2 ? 0 : 1;
            FScrollTextTime = 0;
        }
    } else {
        // A slow frame makes up for lost steps: 0.35 gives three pixels and leaves 0.05.
        while (FScrollTextTime > 0.1) {
            FScrollTextTime -= 0.1;
            FScrollTextPos += FScrollTextWay == 1 ? -1 : 1;
            if (FScrollTextWay == 1 && FScrollTextPos <= -overflow - 4)
                FScrollTextWay = 2;
            else if (FScrollTextWay == 0 && FScrollTextPos >= 0)
                FScrollTextWay = 3;
        }
    }
    // With an overflow of 30 the position runs on to -34, but the drawing stops at -30, so the
    // text rests there a little before the pause proper.
    return std::max(-overflow, std::min(FScrollTextPos, 0));
}

void TKGUI_Label::DoDraw() {
    if (OutsideScreen()) return;
    const float a = GetAlpha();
    TKGUI_Element::DoDraw();
    if (FDestroyed) return;
    GetFont();
    TOGL_Font_Base* font = FFont.Font;
    if (!font) return;
    const int32_t s = font->GetStepH();
    if (FWordWrap || !FAutoHeight) {
        if (FH < s) FH = s;
    } else if (FH != s) {
        FH = s;
    }
    // Comes before the wrap because it may change the width, and may already have wrapped.
    DoAutoSizeCheck(false);
    if (FNeedsWrap) MakeWrap();
    if (FUpdateScroll) DoUpdateScroll();
    const TKGUI_Colour c = GetDisabled()                   ? FFont.Disabled
                           : (FMouseOver && !FNoHighlight) ? FFont.MouseOver
                                                           : FFont.Colour;
    const bool ticker = FTexts.size() == 1 && FScrollText;
    int32_t dx = 0, overflow = 0;
    if (ticker) {
        overflow =
            FTexts[0].empty()
                ? 0
                : std::max(0, font->TextWidth(FTexts[0], FFont.CharGap) + 4 - KGUI_Trunc(FW));
        // Advances before the test for invisible text, so the ticker keeps its time while nothing
        // is drawn.
        dx = TickerOffset(overflow);
    }
    // Must leave before the scissor is pushed, or the push would have no matching pop.
    if (c.A * a <= 0) return;
    const int32_t b = FScissorBorder;
    const bool clip = FScissor && b > 0;
    const double ax = GetAbsX(), ay = GetAbsY();
    if (clip)
        KGUI_PushScissor(KGUI_Trunc(ax) + b,
                         KGUI_Trunc(KGUI_ScreenHeight()) - KGUI_Trunc(ay) - KGUI_Trunc(FH) + b,
                         KGUI_Trunc(FW) - 2 * b, KGUI_Trunc(FH) - 2 * b);
    const std::vector<std::u16string>& lines = FWordWrap ? FWText : FTexts;
    const std::vector<std::string>& formats = FWordWrap ? FWFormat : FFormat;
    const auto n = static_cast<int32_t>(lines.size());
    double top = ay;
    // Three lines of 20 in a height of 100 start 20 down.
    if (FTAV == TKGUI_AlignV::avMiddle)
        top = ay + KGUI_Trunc(FH / 2 - static_cast<double>(s) * n / 2);
    else if (FTAV == TKGUI_AlignV::avBottom)
        top = ay + KGUI_Trunc(FH - static_cast<double>(s) * n);
    if (FMouseDown[0] && FDownPixels != 0) top += FDownPixels;
    for (int32_t i = 0; i < n; ++i) {
        // In bottom-up order the last line sits on the lower edge and the others stack above it.
        // top is not used then, so neither the vertical alignment nor the pressed shift has an
        // effect.
        const double y = FTopDown ? top + FPadding - FPosVis + static_cast<double>(i) * s
                                  : ay + FH - FPadding + FPosVis - static_cast<double>(n - i) * s;
        // A long log scrolled away is skipped before anything is measured.
        if (FScissor && (y - ay > FH || y + s - ay < 0)) continue;
        const std::u16string& line = lines[static_cast<size_t>(i)];
        double x = ax + 4;
        // A text that overflows and scrolls is laid out from the left whatever the alignment,
        // since the ticker offset counts from there.
        if (!(ticker && overflow > 0) && FTA != TKGUI_AlignH::ahLeft) {
            const int32_t tw = font->TextWidth(line, FFont.CharGap);
            if (FTA == TKGUI_AlignH::ahMiddle)
                x = ax + 1 + KGUI_Trunc(FW / 2 - (tw - ExtraSpacing - FFont.CharGap) / 2.0);
            else
                x = ax + KGUI_Trunc(FW - 4 - tw);
        }
        const std::string& format =
            static_cast<size_t>(i) < formats.size() ? formats[static_cast<size_t>(i)] : "";
        DrawColouredText(line, format, c, a, x + dx, y);
    }
    if (Renderer) MainShaderUse();
    if (clip) KGUI_PopScissor();
}

} // namespace kelm
