// Labels: splitting texts into lines, colour codes to runs and back, text case, word wrap,
// automatic height, alignment and line order, the ticker.
#include "core/diag/exe_map.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_start.h"
#include "kgui_fixture.h"
#include "platform/clock.h"
#include "render/hires_timer.h"

namespace kelm::test {
namespace {

using LabelTest = KguiTest;

std::string Fmt(int count, int r, int g, int b, int flag) {
    return std::string{static_cast<char>(count), static_cast<char>(r), static_cast<char>(g),
                       static_cast<char>(b), static_cast<char>(flag)};
}

TEST_F(LabelTest, TextsSplitIntoLinesAtEveryKindOfLineBreak) {
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 100, 20);
    EXPECT_EQ(l->FTexts, std::vector<std::u16string>{u"Untitled"});
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"", {}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"a\n", {u"a"}},
        {u"a\r\rb", {u"a", u"", u"b"}},
        {u"a\n\rb", {u"a", u"b"}},
        {u"\r", {u""}},
        {u"one", {u"one"}},
    };
    for (const Case& c : cases) {
        l->SetText(c.text);
        EXPECT_EQ(l->FTexts, c.lines);
        EXPECT_EQ(l->FFormat.size(), c.lines.size());
    }
    l->SetText(u"");
    EXPECT_EQ(l->GetText(), u"");
    EXPECT_EQ(l->GetLineCount(), 0);
}

TEST_F(LabelTest, ColourCodesBecomeRunsOfAtMost255Characters) {
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 100, 20);
    l->SetText(u"#C0000FFred#C-00001 plain");
    EXPECT_EQ(l->FTexts[0], u"red plain");
    EXPECT_EQ(l->FFormat[0], Fmt(3, 255, 0, 0, 0) + Fmt(6, 0, 0, 0, 1));
    // The same colour again inside a run is dropped and the run goes on.
    l->SetText(u"#CFF0000ab#CFF0000cd");
    EXPECT_EQ(l->FTexts[0], u"abcd");
    EXPECT_EQ(l->FFormat[0], Fmt(4, 0, 0, 255, 0));
    // Too short to be a code, or not hexadecimal: stays as written.
    l->SetText(u"x#C12345");
    EXPECT_EQ(l->FTexts[0], u"x#C12345");
    EXPECT_EQ(l->FFormat[0], "");
    l->SetText(u"#C12345Gx");
    EXPECT_EQ(l->FTexts[0], u"#C12345Gx");
    // 600 characters after a code.
    l->SetText(u"#C00FF00" + std::u16string(600, u'g'));
    EXPECT_EQ(l->FFormat[0],
              Fmt(255, 0, 255, 0, 0) + Fmt(255, 0, 255, 0, 0) + Fmt(90, 0, 255, 0, 0));
    // 300 uncoded characters before the label's first code; earlier lines keep no format.
    l->SetText(u"first\r" + std::u16string(300, u'd') + u"#C000080z");
    EXPECT_EQ(l->FFormat[0], "");
    EXPECT_EQ(l->FFormat[1], Fmt(255, 0, 0, 0, 1) + Fmt(45, 0, 0, 0, 1) + Fmt(1, 128, 0, 0, 0));
}

TEST_F(LabelTest, ColoursFlowIntoTheNextLineOnlyWhenAsked) {
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 100, 20);
    l->SetText(u"#C0000FFred\rplain");
    EXPECT_EQ(l->FFormat[1], Fmt(5, 0, 0, 0, 1));
    l->FColourFlows = true;
    l->SetText(u"#C0000FFred\rplain");
    EXPECT_EQ(l->FFormat[1], Fmt(5, 255, 0, 0, 0));
    // Drawn: the second line's run in red.
    D().FNoDraw = true;
    D().Draw(false);
    ASSERT_EQ(renderer->texts.size(), 2u);
    EXPECT_EQ(renderer->texts[1].text, u"plain");
    EXPECT_EQ(renderer->texts[1].colour, (std::array<float, 4>{1, 0, 0, 1}));
}

TEST_F(LabelTest, CodedTextsComeBackWithTheirCodes) {
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 100, 20);
    l->SetText(u"#C0000FFred#C-00001 plain\rnext");
    EXPECT_EQ(l->GetText(), u"#C0000FFred plain\rnext");
    // The default part loses its code, so it takes the colour before it on the way back.
    l->AddText(u"more");
    EXPECT_EQ(l->FTexts, (std::vector<std::u16string>{u"red plain", u"next", u"more"}));
    EXPECT_EQ(l->FFormat[0], Fmt(9, 255, 0, 0, 0));
    l->DeleteLine(1);
    EXPECT_EQ(l->FTexts, (std::vector<std::u16string>{u"red plain", u"more"}));
    l->DeleteLine(7); // no such line: every line stays
    EXPECT_EQ(l->GetLineCount(), 2);
}

TEST_F(LabelTest, TextCaseReplacesTheLetters) {
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 100, 20);
    l->SetText(u"hello wORLD");
    l->SetTC(TKGUI_TextCase::tcTitle);
    EXPECT_EQ(l->FTexts[0], u"Hello World");
    l->SetTC(TKGUI_TextCase::tcUpper);
    EXPECT_EQ(l->FTexts[0], u"HELLO WORLD");
    l->SetTC(TKGUI_TextCase::tcNormal);
    EXPECT_EQ(l->FTexts[0], u"HELLO WORLD");
    l->SetText(u"new");
    EXPECT_EQ(l->FTexts[0], u"new");
}

TEST_F(LabelTest, WordWrapMeasuresAgainstTheWidthLessSixAndBreaksAfterSeparators) {
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 100, 20);
    l->SetText(u"abcdefghij");
    l->SetWrap(true);
    EXPECT_EQ(l->FWText, (std::vector<std::u16string>{u"abcdefghi", u"j"})); // 94 px: 9
    l->FW = 106;
    l->MakeWrap();
    EXPECT_EQ(l->FWText, std::vector<std::u16string>{u"abcdefghij"});
    l->FW = 56; // 50 pixels: five characters
    l->SetText(u"see (the");
    EXPECT_EQ(l->FWText, (std::vector<std::u16string>{u"see (", u"the"}));
    // Wrapped pieces keep their colours, and an empty line stays a line.
    l->FW = 56;
    l->SetText(u"#C0000FFred #C00FF00green\r\rx");
    EXPECT_EQ(l->FWText, (std::vector<std::u16string>{u"red ", u"green", u"", u"x"}));
    EXPECT_EQ(l->FWFormat[0], Fmt(4, 255, 0, 0, 0));
    EXPECT_EQ(l->FWFormat[1], Fmt(5, 0, 255, 0, 0));
    // Without a font the wrap waits for one.
    l->FFont.Font = nullptr;
    l->FFont.Name = "";
    l->MakeWrap();
    EXPECT_TRUE(l->FNeedsWrap);
    EXPECT_TRUE(l->FWText.empty());
}

// The font's caret index of a text rounds to the nearer character edge: a character that sticks
// out by at most half its width still counts.
class RoundingFont : public FixedFont {
public:
    using FixedFont::FixedFont;
    int32_t TextIndex(const std::u16string& s, int32_t width, int32_t gap) override {
        int32_t w = 0;
        for (size_t k = 0; k < s.size(); ++k) {
            w += 10 + gap;
            if (w > width) {
                const auto index = static_cast<int32_t>(k) + 1;
                return (w - width) * 2 <= 10 + gap ? index : index - 1;
            }
        }
        return static_cast<int32_t>(s.size());
    }
};

TEST_F(LabelTest, WrappedPiecesFitWholeIntoTheWidthLessSix) {
    RoundingFont rounding(renderer.get());
    // 101 pixels wide: pieces of at most 95 pixels, so nine 10-pixel characters, though the
    // caret index of 95 pixels is 10.
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 101, 20);
    l->FFont.Font = &rounding;
    l->SetWrap(true);
    l->SetText(u"abcdefghijkl");
    EXPECT_EQ(l->FWText, (std::vector<std::u16string>{u"abcdefghi", u"jkl"}));
    l->SetText(u"abcd efghijkl");
    EXPECT_EQ(l->FWText, (std::vector<std::u16string>{u"abcd ", u"efghijkl"}));
    for (const std::u16string& piece : l->FWText)
        EXPECT_LE(rounding.TextWidth(piece, 0), 95);
    l->FFont.Font = nullptr;
}

TEST_F(LabelTest, LinesAreAlignedAndStackedAsAsked) {
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 100, 50, 200, 20);
    l->SetHeight(100);
    l->SetText(u"abc");
    D().FNoDraw = true;
    struct Case {
        TKGUI_AlignH h;
        TKGUI_AlignV v;
        float x, y;
    } cases[] = {
        {TKGUI_AlignH::ahLeft, TKGUI_AlignV::avTop, 104, 50},
        {TKGUI_AlignH::ahMiddle, TKGUI_AlignV::avMiddle, 186, 90},
        {TKGUI_AlignH::ahRight, TKGUI_AlignV::avBottom, 266, 130},
    };
    for (const Case& c : cases) {
        l->FTA = c.h;
        l->FTAV = c.v;
        renderer->texts.clear();
        D().Draw(false);
        ASSERT_EQ(renderer->texts.size(), 1u);
        EXPECT_EQ(renderer->texts[0].x, c.x);
        EXPECT_EQ(renderer->texts[0].y, c.y);
    }
    // Bottom up: the last line's lower edge on the label's bottom less the padding.
    l->SetText(u"a\rb\rc");
    l->FTopDown = false;
    l->FPadding = 5;
    renderer->texts.clear();
    D().Draw(false);
    ASSERT_EQ(renderer->texts.size(), 3u);
    EXPECT_EQ(renderer->texts[2].y + 20, 50 + 100 - 5);
    EXPECT_EQ(renderer->texts[0].y, 85);
    // Pressed: the text moves down by the label's down pixels.
    l->FTopDown = true;
    l->FTAV = TKGUI_AlignV::avTop;
    l->FDownPixels = 2;
    l->FMouseDown[0] = true;
    renderer->texts.clear();
    D().Draw(false);
    EXPECT_EQ(renderer->texts[0].y, 50 + 2 + 5);
}

TEST_F(LabelTest, AnAutoHeightLabelIsOneLineHighWhateverItsLineCount) {
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 10, 7);
    l->SetText(u"one\rtwo\rthree");
    l->FAutosize = true;
    D().Draw(false);
    EXPECT_EQ(l->FH, 20);
    EXPECT_EQ(l->FW, 54); // the widest line + 4
    // Wrapped automatic sizing: widest line + 6, capped, then the wrapped lines' height.
    auto* w = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 100, 10, 10);
    w->FAutosize = true;
    w->FMaxAutoWidth = 60;
    w->SetWrap(true);
    w->SetText(u"aaaa bbbb cccc");
    D().Draw(false);
    EXPECT_EQ(w->FW, 60);
    EXPECT_EQ(w->FWText.size(), 3u);
    EXPECT_EQ(w->FH, 3 * 22);
}

int64_t fakeCounter = 0;
int64_t FakeCounter() {
    return fakeCounter;
}
int64_t FakeFrequency() {
    return 1000;
}

TEST_F(LabelTest, TheTickerWalksToTheEndPausesAndWalksBack) {
    THiRes_SimpleTimer::Counter = FakeCounter;
    THiRes_SimpleTimer::Frequency = FakeFrequency;
    fakeCounter = 0;
    SystemTimer = std::make_unique<THiRes_Timer>();
    auto* l = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 0, 100, 20);
    l->SetText(std::u16string(15, u'w')); // 150 pixels: 54 too wide
    l->SetScrollText(true);
    D().FNoDraw = true;
    int32_t lowestDrawn = 0, lowestPos = 0;
    bool backAtStart = false, pausedAtEnd = false;
    for (int frame = 0; frame < 300; ++frame) {
        fakeCounter += 50;
        SystemTimer->Refresh();
        renderer->texts.clear();
        D().Draw(false);
        ASSERT_EQ(renderer->texts.size(), 1u);
        const auto dx = static_cast<int32_t>(renderer->texts[0].x) - 4;
        lowestDrawn = std::min(lowestDrawn, dx);
        lowestPos = std::min(lowestPos, l->FScrollTextPos);
        pausedAtEnd = pausedAtEnd || l->FScrollTextWay == 2;
        if (lowestPos == -58 && l->FScrollTextWay == 3) backAtStart = true;
    }
    EXPECT_EQ(lowestDrawn, -54);
    EXPECT_EQ(lowestPos, -58);
    EXPECT_TRUE(pausedAtEnd);
    EXPECT_TRUE(backAtStart);
    // Setting the same text keeps the ticker where it is; another text starts it anew.
    l->FScrollTextPos = -7;
    l->SetText(std::u16string(15, u'w'));
    EXPECT_EQ(l->FScrollTextPos, -7);
    l->SetText(u"other");
    EXPECT_EQ(l->FScrollTextPos, 0);
    THiRes_SimpleTimer::Counter = platform::QueryPerformanceCounter;
    THiRes_SimpleTimer::Frequency = platform::QueryPerformanceFrequency;
    SystemTimer = std::make_unique<THiRes_Timer>();
}

TEST_F(LabelTest, LabelCellsDrawOnlyTheirChildren) {
    TKGUI_Element* cells = Make(TYPE_LABELCELLS, 0, 0, 0, 100, 100);
    cells->FColour.A = 1;
    Make(TYPE_ELEMENT, cells->FID, 0, 0, 10, 10);
    D().FNoDraw = true;
    D().Draw(false);
    EXPECT_EQ(renderer->quads.size(), 1u);
    EXPECT_TRUE(renderer->texts.empty());
}

// A program without a build stamp is a test build, "DEV BUILD": its stamp is a shadowed label
// along the desktop's bottom, 30 pixels high, its text at the right and bottom, that follows the
// desktop's left, right and bottom edges and not its top.
TEST_F(LabelTest, AnUnstampedBuildShowsItsStampAlongTheDesktopsBottom) {
    TESTBUILD_HEADER = TTESTBUILD_HEADER{};
    ShowTestBuildLabel = KGUI_ShowTestBuildLabel;
    const size_t before = KGUIDesktop->Children().size();
    TESTBUILD_KGUI(kW, kH);
    ShowTestBuildLabel = nullptr;
    ASSERT_EQ(KGUIDesktop->Children().size(), before + 1);
    auto* stamp = dynamic_cast<TKGUI_Label*>(KGUIDesktop->Children().back().get());
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->GetText(), u"DEV BUILD");
    EXPECT_EQ(stamp->FX, 0);
    EXPECT_EQ(stamp->FY, kH - 30);
    EXPECT_EQ(stamp->FW, kW);
    EXPECT_EQ(stamp->FH, 30);
    EXPECT_TRUE(stamp->FAnchor.Left);
    EXPECT_TRUE(stamp->FAnchor.Right);
    EXPECT_FALSE(stamp->FAnchor.Top);
    EXPECT_TRUE(stamp->FAnchor.Bottom);
    EXPECT_EQ(stamp->FTA, TKGUI_AlignH::ahRight);
    EXPECT_EQ(stamp->FTAV, TKGUI_AlignV::avBottom);
    EXPECT_TRUE(stamp->FShadowText);
    EXPECT_EQ(stamp->FFont.Name, "Tahoma_70_Fixed_16_2.DFF");
    // A stamped release build shows nothing.
    TESTBUILD_HEADER.IsTestBuild = false;
    ShowTestBuildLabel = KGUI_ShowTestBuildLabel;
    TESTBUILD_KGUI(kW, kH);
    ShowTestBuildLabel = nullptr;
    EXPECT_EQ(KGUIDesktop->Children().size(), before + 1);
    TESTBUILD_HEADER = TTESTBUILD_HEADER{};
}

} // namespace
} // namespace kelm::test
