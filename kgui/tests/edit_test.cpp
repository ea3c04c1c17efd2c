// Edits (typing, caret keys, selection by Shift and by mouse, clipboard, password, rejected
// characters, horizontal scrolling) and text boxes (following the end, scrolling back).
#include "kgui/kgui_edit.h"
#include "kgui/kgui_scroll.h"
#include "kgui_fixture.h"
#include "platform/clipboard.h"

namespace kelm::test {
namespace {

constexpr uint32_t kShift = 16, kLeft = 37, kRight = 39, kHome = 36, kEnd = 35, kBack = 8,
                   kDelete = 46;

class EditTest : public KguiTest {
protected:
    TKGUI_Edit* NewEdit(const std::u16string& text) {
        auto* e = Make<TKGUI_Edit>(TYPE_EDIT, 0, 10, 10, 100, 24);
        e->SetText(text);
        e->SetKeyboardFocus();
        return e;
    }
    void Key(uint32_t key) {
        D().KeyDown(key);
        D().KeyUp(key);
    }
    void Type(const std::u16string& s) {
        for (char16_t c : s)
            D().WMChar(c);
    }
};

TEST_F(EditTest, ANewEditShowsUntitledWithTheCaretAtTheStart) {
    auto* e = Make<TKGUI_Edit>(TYPE_EDIT, 0, 0, 0, 100, 24);
    EXPECT_EQ(e->Text(), u"Untitled");
    EXPECT_EQ(e->FCursorPos, 0);
    EXPECT_TRUE(e->FBevel);
    EXPECT_EQ(e->FScissorBorder, 1);
}

TEST_F(EditTest, TypingInsertsAtTheCaretOrAppends) {
    TKGUI_Edit* e = NewEdit(u"abc");
    e->FCursorPos = 1;
    Type(u"x");
    EXPECT_EQ(e->Text(), u"axbc");
    EXPECT_EQ(e->FCursorPos, 2);
    e->SetText(u"abc");
    EXPECT_EQ(e->FCursorPos, 3);
    Type(u"x");
    EXPECT_EQ(e->Text(), u"abcx");
    EXPECT_EQ(e->FCursorPos, 4);
    // Control characters other than copy, cut and paste are dropped.
    Type(std::u16string{u'\r', u'\t', 1});
    EXPECT_EQ(e->Text(), u"abcx");
}

TEST_F(EditTest, CopyAndCutTakeTheSelectionToTheClipboard) {
    TKGUI_Edit* e = NewEdit(u"abcd");
    platform::SetClipboardText("before");
    e->FSelStart = 1;
    e->FSelEnd = 3;
    e->FCursorPos = 3;
    Type(std::u16string(1, 3));
    EXPECT_EQ(platform::GetClipboardText(), "bc");
    EXPECT_EQ(e->Text(), u"abcd");
    platform::SetClipboardText("before");
    Type(std::u16string(1, 24));
    EXPECT_EQ(platform::GetClipboardText(), "bc");
    EXPECT_EQ(e->Text(), u"ad");
    EXPECT_EQ(e->FCursorPos, 1);
    EXPECT_FALSE(e->HasSelection());
    // Paste inserts the whole clipboard text at the caret.
    platform::SetClipboardText("P\xC3\xA9");
    Type(std::u16string(1, 22));
    EXPECT_EQ(e->Text(), u"aP\u00E9d");
    EXPECT_EQ(e->FCursorPos, 3);
}

TEST_F(EditTest, APasswordShowsAsterisksAndKeepsItsTextOffTheClipboard) {
    TKGUI_Edit* e = NewEdit(u"s3cr");
    e->FIsPassword = true;
    EXPECT_EQ(e->ShownText(), u"****");
    platform::SetClipboardText("kept");
    e->FSelStart = 0;
    e->FSelEnd = 4;
    Type(std::u16string(1, 3));
    Type(std::u16string(1, 24));
    EXPECT_EQ(platform::GetClipboardText(), "kept");
    EXPECT_EQ(e->Text(), u""); // the cut still deletes
    // Drawn as asterisks.
    D().FNoDraw = true;
    e->SetText(u"ab");
    D().Draw(false);
    ASSERT_FALSE(renderer->texts.empty());
    EXPECT_EQ(renderer->texts[0].text, u"**");
}

TEST_F(EditTest, RejectedCharactersAreRejectedOnlyWhenTyped) {
    TKGUI_Edit* e = NewEdit(u"");
    e->FInvalidChars = u"0123456789";
    Type(u"a1b2");
    EXPECT_EQ(e->Text(), u"ab");
    platform::SetClipboardText("42\n7");
    Type(std::u16string(1, 22));
    EXPECT_EQ(e->Text(), u"ab42\n7");
}

TEST_F(EditTest, BackspaceAndDeleteStopAtTheEnds) {
    TKGUI_Edit* e = NewEdit(u"abc");
    e->FCursorPos = 0;
    Key(kBack);
    EXPECT_EQ(e->Text(), u"abc");
    e->FCursorPos = 3;
    Key(kDelete);
    EXPECT_EQ(e->Text(), u"abc");
    Key(kBack);
    EXPECT_EQ(e->Text(), u"ab");
    EXPECT_EQ(e->FCursorPos, 2);
    e->FCursorPos = 1;
    Key(kDelete);
    EXPECT_EQ(e->Text(), u"a");
    Key(kBack);
    EXPECT_EQ(e->Text(), u"");
    Key(kBack);
    EXPECT_EQ(e->FCursorPos, 0);
    // A caret past the end (text changed under it) is clamped first.
    e->SetText(u"xy");
    e->FCursorPos = 9;
    Key(kLeft);
    EXPECT_EQ(e->FCursorPos, 1);
}

TEST_F(EditTest, ShiftWithTheCursorKeysSelects) {
    TKGUI_Edit* e = NewEdit(u"hello");
    D().KeyDown(kShift);
    Key(kLeft);
    Key(kLeft);
    Key(kLeft);
    EXPECT_EQ(e->GetSelStart(), 2);
    EXPECT_EQ(e->GetSelEnd(), 5);
    D().KeyUp(kShift);
    Key(kLeft);
    EXPECT_FALSE(e->HasSelection());
    EXPECT_EQ(e->FCursorPos, 1);
    // Home with Shift from the end selects everything; without Shift it clears.
    Key(kEnd);
    D().KeyDown(kShift);
    Key(kHome);
    D().KeyUp(kShift);
    EXPECT_EQ(e->GetSelStart(), 0);
    EXPECT_EQ(e->GetSelEnd(), 5);
    Key(kHome);
    EXPECT_FALSE(e->HasSelection());
    // At the ends Left and Right do nothing at all.
    D().KeyDown(kShift);
    Key(kRight);
    Key(kLeft);
    D().KeyUp(kShift);
    e->FSelStart = 0;
    e->FSelEnd = 2;
    e->FCursorPos = 0;
    Key(kLeft);
    EXPECT_TRUE(e->HasSelection());
    // Typing over a selection replaces it.
    Type(u"Z");
    EXPECT_EQ(e->Text(), u"Zllo");
}

TEST_F(EditTest, ThePressPlacesTheCaretAndADragSelects) {
    TKGUI_Edit* e = NewEdit(u"abcdefgh");
    KGUI_KeyboardEle = nullptr;
    // The edit is at x 10; with 10-pixel characters a press at 10 + 33 is after 3 characters.
    D().MouseDown(0, 43, 20);
    EXPECT_EQ(KGUI_KeyboardEle, e);
    EXPECT_EQ(e->FCursorPos, 3);
    EXPECT_FALSE(e->HasSelection());
    D().MouseMove(73, 20);
    EXPECT_EQ(e->GetSelStart(), 3);
    EXPECT_EQ(e->GetSelEnd(), 6);
    D().MouseUp(0, 73, 20);
    D().MouseMove(23, 20); // released: no more selecting
    EXPECT_EQ(e->GetSelEnd(), 6);
    // The right button neither focuses nor moves the caret.
    D().MouseDown(1, 23, 20);
    EXPECT_EQ(e->FCursorPos, 6);
}

TEST_F(EditTest, TheTextScrollsToKeepTheCaretInside) {
    TKGUI_Edit* e = NewEdit(u"");
    D().FNoDraw = true;
    Type(std::u16string(20, u'm'));
    D().Draw(false);
    // The caret (3 + 200 - scroll) sits 3 pixels inside the right edge.
    EXPECT_EQ(3 + 200 - e->FTextPos, 100 - 3);
    const RecordedText& drawn = renderer->texts.back();
    EXPECT_EQ(drawn.x, 10 + 4 - e->FTextPos);
    Key(kHome);
    D().Draw(false);
    EXPECT_EQ(3 + 0 - e->FTextPos, 2);
}

TEST_F(EditTest, TheCaretAndSelectionAreDrawnOnlyWhereTheyBelong) {
    TKGUI_Edit* e = NewEdit(u"abcd");
    e->FSelStart = 1;
    e->FSelEnd = 3;
    D().FNoDraw = true;
    D().Draw(false);
    // Background, four bevel lines, the selection, the caret.
    auto selection = std::find_if(renderer->quads.begin(), renderer->quads.end(),
                                  [](const RecordedQuad& q) { return q.colour[0] == 0.75f; });
    ASSERT_NE(selection, renderer->quads.end());
    EXPECT_EQ(selection->x, 10 + 3 + 10);
    EXPECT_EQ(selection->w, 20);
    EXPECT_FLOAT_EQ(selection->colour[3], 0.25f);
    auto caret = std::find_if(renderer->quads.begin(), renderer->quads.end(),
                              [](const RecordedQuad& q) { return q.w == 2; });
    ASSERT_NE(caret, renderer->quads.end());
    EXPECT_EQ(caret->x, 10 + 3 + 40);
    renderer->quads.clear();
    KGUI_KeyboardEle = nullptr;
    D().Draw(false);
    EXPECT_EQ(std::count_if(renderer->quads.begin(), renderer->quads.end(),
                            [](const RecordedQuad& q) { return q.w == 2; }),
              0);
}

class TextBoxTest : public KguiTest {
protected:
    void SetUp() override {
        KguiTest::SetUp();
        box = Make<TKGUI_TextBox>(TYPE_TEXTBOX, 0, 0, 0, 200, 102); // a page of 100
        bar = Make<TKGUI_Scrollbar>(TYPE_SCROLLBAR, 0, 200, 0, 12, 102);
        box->SetScrollbar(bar->FID, 0);
        box->SetText(u"");
    }
    TKGUI_TextBox* box = nullptr;
    TKGUI_Scrollbar* bar = nullptr;
};

TEST_F(TextBoxTest, AtTheEndItFollowsNewLinesScrolledUpItStays) {
    for (int i = 0; i < 10; ++i)
        box->AddText(u"line");
    // Ten lines of 20 and a padding of 4 on both sides: 208, a page of 100.
    EXPECT_EQ(box->GetMaxSize(10), 208);
    EXPECT_EQ(box->FPos, 108);
    EXPECT_EQ(bar->FPosition, 108);
    EXPECT_EQ(bar->FArea, 108);
    bar->FScrolling = true;
    bar->FScrollXY = {0, 100};
    bar->FScrollPos = 108;
    bar->UpdateScrollPos(0, 0); // dragged up to the top
    bar->FScrolling = false;
    EXPECT_EQ(box->FPos, 0);
    box->AddText(u"more");
    EXPECT_EQ(box->FPos, 0);
    // SetTextEnd with the bar at its end stays at the end.
    bar->FPosition = bar->FArea;
    box->SetTextEnd(box->GetText() + u"\rlast\rlast");
    D().Draw(false);
    EXPECT_EQ(bar->FPosition, bar->FArea);
    EXPECT_EQ(box->FPos, bar->FArea);
    // An empty text resets both bars and the position.
    box->SetText(u"");
    EXPECT_EQ(box->FPos, 0);
    EXPECT_EQ(box->FPosVis, 0);
    EXPECT_EQ(bar->FPosition, 0);
}

TEST_F(TextBoxTest, TheItemUnderTheMouseCountsTheScroll) {
    box->SetText(u"a\rb\rc\rd\re\rf\rg");
    box->FPosVis = 20;
    EXPECT_EQ(box->GetItemUnderMouse(4), 1);
    EXPECT_EQ(box->GetItemUnderMouse(44), 3);
    EXPECT_EQ(box->GetItemUnderMouse(200), -1);
}

} // namespace
} // namespace kelm::test
