// Scroll bars (range and thumb, drags, wheel by pages or smoothly, bottom-up bars, a track with
// no room to move in) and scroll boxes (content bounds, shifted children and mouse points).
#include "kgui/kgui_edit.h"
#include "kgui/kgui_scroll.h"
#include "kgui_fixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelm::test {
namespace {

class ScrollTest : public KguiTest {
protected:
    TKGUI_Scrollbar* Bar(double h) {
        auto* bar = Make<TKGUI_Scrollbar>(TYPE_SCROLLBAR, 0, 300, 0, 12, h);
        return bar;
    }
    // A thumb image the null renderer need not load.
    static void GiveThumb(TKGUI_Scrollbar* bar, int32_t w, int32_t h) {
        TKGUI_Texture& t = bar->FTextures[1];
        t.Filename = "<NODELETE>";
        t.ID = 5;
        t.Width = w;
        t.Height = h;
    }
    void Drag(TKGUI_Scrollbar* bar, int32_t from, int32_t to) {
        const auto x = static_cast<int32_t>(bar->FX) + 5;
        D().MouseDown(0, x, from);
        D().MouseMove(x, to);
        D().MouseUp(0, x, to);
    }
};

TEST_F(ScrollTest, UpdateSetsTheRangeTheThumbAndTheVisibility) {
    TKGUI_Scrollbar* bar = Bar(200);
    TKGUI_Element* target = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    bar->FPosition = 350;
    bar->Update(100, 400, target);
    EXPECT_EQ(bar->FArea, 300);
    EXPECT_EQ(bar->FScrollSize, 50);
    EXPECT_EQ(bar->FPosition, 300);
    EXPECT_TRUE(bar->FVisible);
    bar->Update(100, 80, target);
    EXPECT_EQ(bar->FArea, 0);
    EXPECT_EQ(bar->FPosition, 0);
    EXPECT_FALSE(bar->FVisible);
    // Drawn anyway (forced): the thumb fills the whole track.
    GiveThumb(bar, 12, 30);
    bar->Draw(true);
    ASSERT_EQ(renderer->quads.size(), 4u); // the track and three thumb parts
    const RecordedQuad& bottom = renderer->quads.back();
    EXPECT_EQ(bottom.y, kH - 200);
    const RecordedQuad& top = renderer->quads[1];
    EXPECT_EQ(top.y + top.h, kH);
}

TEST_F(ScrollTest, ADragMovesByTheMouseDistanceScaledToTheContent) {
    TKGUI_Scrollbar* bar = Bar(200);
    TKGUI_Element* target = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    target->FCallbacks[CALLBACK_MOUSEDOWN] = "never";
    bar->FCallbacks[CALLBACK_MOUSEDOWN] = "bar pressed";
    bar->Update(100, 400, target);
    Drag(bar, 10, 60);
    EXPECT_EQ(bar->FPosition, 100); // 50 * 300 / 150
    Drag(bar, 10, 5000);
    EXPECT_EQ(bar->FPosition, 300);
    Drag(bar, 100, -5000);
    EXPECT_EQ(bar->FPosition, 0);
    EXPECT_TRUE(Take().empty()); // a bar runs no press callbacks
    EXPECT_FALSE(bar->FScrolling);
}

TEST_F(ScrollTest, TheWheelMovesAPageAtOnceOrSmoothlyForTextBoxes) {
    TKGUI_Scrollbar* bar = Bar(200);
    TKGUI_Element* list = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    list->SetScrollbar(bar->FID, 0);
    bar->Update(100, 400, list);
    list->FAcceptsMouseWheel = true;
    D().MouseWheel(5, 5, -120); // one notch towards the user
    EXPECT_EQ(bar->FPosition, 100);
    D().MouseWheel(5, 5, 120);
    EXPECT_EQ(bar->FPosition, 0);

    auto* box = Make<TKGUI_TextBox>(TYPE_TEXTBOX, 0, 0, 200, 100, 100);
    TKGUI_Scrollbar* bar2 = Bar(200);
    box->SetScrollbar(bar2->FID, 0);
    bar2->Update(100, 400, box);
    bar2->MouseWheelScroll(-120);
    EXPECT_DOUBLE_EQ(bar2->FSLA, 15); // 15 track pixels: 30 content pixels to travel
    EXPECT_EQ(bar2->FPosition, 0);
    bar2->MoveScroll(bar2->FSLA);
    EXPECT_EQ(bar2->FPosition, 30);
}

TEST_F(ScrollTest, ABottomUpTextBoxHasItsThumbAtTheBottomForPositionZero) {
    auto* box = Make<TKGUI_TextBox>(TYPE_TEXTBOX, 0, 0, 0, 100, 100);
    box->FTopDown = false;
    TKGUI_Scrollbar* bar = Bar(200);
    bar->Update(100, 400, box);
    EXPECT_EQ(bar->ThumbOffset(), 150);
    bar->FPosition = 300;
    EXPECT_EQ(bar->ThumbOffset(), 0);
    // Dragging down lowers the position.
    Drag(bar, 100, 150);
    EXPECT_EQ(bar->FPosition, 200);
}

TEST_F(ScrollTest, ATrackWithNoRoomForTheThumbDividesByNothing) {
    // A thumb image longer than the track: the thumb takes the image's length.
    TKGUI_Scrollbar* bar = Bar(40);
    TKGUI_Element* target = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    bar->Update(100, 400, target);
    GiveThumb(bar, 12, 60);
    bar->Draw(false);
    EXPECT_EQ(bar->FScrollSize, 60);
    bar->FPosition = 120;
    Drag(bar, 5, 30);
    EXPECT_EQ(bar->FPosition, 120);
    bar->MouseWheelScroll(-120);
    EXPECT_EQ(bar->FPosition, 120);
    EXPECT_EQ(bar->FSLA, 0);
    // A bar of no height at all.
    TKGUI_Scrollbar* flat = Bar(0);
    flat->Update(100, 400, target);
    EXPECT_EQ(flat->FScrollSize, 0);
    flat->FScrolling = true;
    flat->UpdateScrollPos(0, 500);
    EXPECT_EQ(flat->FPosition, 0);
    flat->MoveScroll(30);
    flat->Draw(true);
    EXPECT_EQ(flat->FPosition, 0);
    // A thumb shorter than its two ends draws no middle of negative length.
    // (A thumb of 90 has ends of 30; nothing scrolls, so it fills the 40-pixel track.)
    TKGUI_Scrollbar* small = Bar(40);
    small->Update(100, 80, target);
    GiveThumb(small, 12, 90);
    renderer->quads.clear();
    small->Draw(true);
    EXPECT_EQ(renderer->quads.size(), 3u);
    for (const RecordedQuad& q : renderer->quads)
        EXPECT_GE(q.h, 0);
}

TEST_F(ScrollTest, AScrollBoxMeasuresItsChildrenAndShiftsThem) {
    auto* box = Make<TKGUI_ScrollBox>(TYPE_SCROLLBOX, 0, 50, 50, 200, 200);
    TKGUI_Scrollbar* bar = Bar(200);
    box->SetScrollbar(bar->FID, 0);
    TKGUI_Element* top = Make(TYPE_ELEMENT, box->FID, 0, -10, 50, 50);
    TKGUI_Element* low = Make(TYPE_ELEMENT, box->FID, 0, 400, 50, 50);
    box->DoUpdateScroll();
    EXPECT_EQ(bar->FArea, 460 - 198);
    EXPECT_TRUE(bar->FVisible);
    // The bar moves the children, not the box.
    Drag(bar, 0, 30);
    EXPECT_GT(box->FPos, 0);
    box->FPos = 300;
    box->FPosVis = 300;
    EXPECT_EQ(box->GetAbsY(), 50 - 300);
    EXPECT_EQ(low->GetAbsY(), 50 - 300 + 400);
    low->FCallbacks[CALLBACK_MOUSEDOWN] = "low(%x,%y)";
    D().MouseDown(0, 60, 160);
    EXPECT_EQ(Take(), std::vector<std::string>{"low(10,10)"});
    // All children inside: both positions return to 0.
    low->FY = 10;
    top->FY = 10;
    box->FPosX = 7;
    box->DoUpdateScroll();
    EXPECT_EQ(box->FPos, 0);
    EXPECT_EQ(box->FPosX, 0);
    EXPECT_FALSE(bar->FVisible);
    box->FPos = 9;
    box->ResetPosXY();
    EXPECT_EQ(box->FPos, 0);
    EXPECT_EQ(bar->FPosition, 0);
    // A child added later asks for a new measurement.
    box->FUpdateScroll = false;
    Make(TYPE_ELEMENT, box->FID, 0, 0, 5, 5);
    EXPECT_TRUE(box->FUpdateScroll);
}

TEST_F(ScrollTest, ExtremeGeometryFromScriptsSaturatesInsteadOfOverflowing) {
    // Scripts may set any 32-bit position or size, and anchors grow them past the 32-bit range;
    // hit tests, scroll ranges, wrapping and drawing must still work out in whole pixels.
    constexpr double kMax = 2147483647.0, kMin = -2147483648.0;
    TKGUI_Element* far = Make(TYPE_ELEMENT, 0, kMax, kMin, kMax, kMax);
    far->FAnchor = SetAnchor(false, true, false, true);
    TKGUI_Element* near = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    near->FCallbacks[CALLBACK_MOUSEDOWN] = "down(%id)";
    auto* box = Make<TKGUI_ScrollBox>(TYPE_SCROLLBOX, 0, 200, 200, 200, 200);
    Make(TYPE_ELEMENT, box->FID, kMin, kMin, 10, 10);
    Make(TYPE_ELEMENT, box->FID, 0, 0, kMax, kMax);
    box->FPosX = std::numeric_limits<int32_t>::max();
    auto* bar = Make<TKGUI_Scrollbar>(TYPE_SCROLLBAR, 0, 420, 0, 20, 200);
    box->SetScrollbar(bar->FID, 0);
    auto* wrapped = Make<TKGUI_Label>(TYPE_LABEL, 0, 0, 300, kMin, 40);
    wrapped->SetWrap(true);
    wrapped->SetText(u"words to wrap");
    auto* edit = Make<TKGUI_Edit>(TYPE_EDIT, 0, kMax, 0, kMin, kMin);
    edit->SetText(u"");
    edit->SetKeyboardFocus();
    D().SetWidth(kW + 1e9);
    D().SetHeight(kH + 1e9);
    EXPECT_GT(far->FX, kMax);

    D().MouseMove(5, 5);
    D().MouseDown(0, 5, 5);
    D().MouseUp(0, 5, 5);
    D().MouseMove(250, 250);
    D().MouseWheel(250, 250, -120);
    D().WMChar(u'x');
    D().Draw(false);
    box->DoUpdateScroll();
    bar->MouseWheelScroll(-120);
    D().Draw(false);
    const std::vector<std::string> ran = Take();
    EXPECT_NE(std::find(ran.begin(), ran.end(), "down(" + std::to_string(near->FID) + ")"),
              ran.end());
    EXPECT_GT(bar->FArea, 0);
    EXPECT_GE(bar->FPosition, 0);
    EXPECT_LE(bar->FPosition, bar->FArea);
    EXPECT_EQ(edit->Text(), u"x");
}

} // namespace
} // namespace kelm::test
