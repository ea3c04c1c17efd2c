// TKGUI_Label, the text element: lines of wide text in the element's font, colours switched
// inside the text by "#C" codes (six hex digits blue-green-red, or "-00001" for the default),
// word wrap to the width, a text case, alignment, automatic sizing, bottom-up line order and a
// one-line ticker for texts too long for the label. TKGUI_LabelCells is a label that draws
// nothing of its own (only its children).
//
// A line's colour format is a string of 5-byte runs: character count (1..255), red, green,
// blue, flag (0 this colour, 1 the default colour); an empty format is the default colour.
#pragma once

#include "kgui/kgui_element.h"

#include <string>
#include <vector>

namespace kelm {

class TKGUI_Label : public TKGUI_Element {
public:
    TKGUI_Label(TKGUI_Element* parent, bool special);

    void DoResize() override;
    void DoDraw() override;
    void SetHeight(double h) override;
    void SetWrap(bool b) override;
    virtual void SetText(const std::u16string& text);
    virtual void AddText(const std::u16string& text);

    void AddLine(const std::u16string& text);
    void DeleteLine(int32_t index);
    std::u16string GetText() { return GetTextIgnore(-1); }
    std::u16string GetTextIgnore(int32_t index);
    std::u16string GetColouredText(int32_t index);
    int32_t GetLineCount() const { return static_cast<int32_t>(FTexts.size()); }
    int32_t GetMaxSize(int32_t count);
    void SetTC(TKGUI_TextCase tc);
    void SetScrollText(bool b);
    void DoAutoSizeCheck(bool force);
    void DoTextCase();
    void MakeWrap();

    std::vector<std::u16string> FTexts{u"Untitled"};
    std::vector<std::string> FFormat{""};
    std::vector<std::u16string> FWText;
    std::vector<std::string> FWFormat;
    TKGUI_AlignH FTA = TKGUI_AlignH::ahLeft;
    TKGUI_AlignV FTAV = TKGUI_AlignV::avMiddle;
    TKGUI_TextCase FTC = TKGUI_TextCase::tcNormal;
    bool FNeedsWrap = false;
    bool FAutoHeight = true;
    bool FScrollText = false;
    int32_t FScrollTextPos = 0;
    double FScrollTextTime = 0;
    uint8_t FScrollTextWay = 1;
    int32_t FPadding = 0;
    bool FNoHighlight = false;
    int32_t FMaxAutoWidth = 0;
    bool FAutoSizeCheck = false;
    bool FColourFlows = false;
    bool FTopDown = true;
    int32_t FDownPixels = 0;

protected:
    void ProcessColour();
    // How many characters of the line, from its start, fit whole into w pixels (needs the font).
    int32_t FittingChars(const std::u16string& line, int32_t w);
    // The ticker's step for this frame; gives the drawing offset.
    int32_t TickerOffset(int32_t overflow);
};

class TKGUI_LabelCells : public TKGUI_Label {
public:
    using TKGUI_Label::TKGUI_Label;
    void DoDraw() override {}
};

// Free helpers of the label.
// The lines of a text: "\r\n" and "\n\r" pairs become one break until none is left, then "\n"
// breaks too; each part before a break is a line, and a non-empty rest the last one.
std::vector<std::u16string> KGUI_SplitLines(const std::u16string& text);
bool ValidColourCode(const std::u16string& six);
// The colour number 0xBBGGRR of a code; -1 for the default colour.
int32_t GetColour(const std::u16string& six);
// Appends runs of count characters (split at 255) in the colour number (-1: default).
void AddColour(std::string& format, int32_t colour, int32_t count);
// The runs of the next n characters, taken off the format.
std::string MakeFormat(std::string& format, int32_t n);
std::u16string DoTheTextCase(TKGUI_TextCase tc, const std::u16string& text);
std::u16string TextCaseTitle(const std::u16string& text);
int32_t RGB_Single(float r, float g, float b);

} // namespace kelm
