// List boxes and custom list boxes: lines, selection and scrolling into view, mouse and keys,
// what they draw, and the rows and item callbacks of the custom list box.
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_scroll.h"
#include "kgui_fixture.h"
#include "platform/utf.h"

namespace kelm::test {
namespace {

// Lines 16 pixels apart: list rows 18 pixels high.
class Step16Font : public FixedFont {
public:
    using FixedFont::FixedFont;
    int32_t GetStepH() override { return 16; }
};

class ListBoxTest : public KguiTest {
protected:
    void SetUp() override {
        KguiTest::SetUp();
        font16 = std::make_unique<Step16Font>(renderer.get());
    }
    // A list of the lines "line 0" .. "line n-1" with 18-pixel rows.
    TKGUI_Listbox* MakeList(double x, double y, double w, double h, int n) {
        auto* list = Make<TKGUI_Listbox>(TYPE_LISTBOX, 0, x, y, w, h);
        list->FFont.Font = font16.get();
        std::u16string text;
        for (int i = 0; i < n; ++i)
            text += u"line " + platform::Utf8ToUtf16(std::to_string(i)) + u"\n";
        list->SetText(text);
        return list;
    }
    std::unique_ptr<Step16Font> font16;
};

TEST_F(ListBoxTest, TextSplitsIntoLinesOnceForEachNewText) {
    auto* list = Make<TKGUI_Listbox>(TYPE_LISTBOX, 0, 0, 0, 100, 100);
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
        std::u16string back;
    } cases[] = {
        {u"a\r\nb\n", {u"a", u"b"}, u"a\rb\r"},
        {u"a\n\rb\r\n\r\nc", {u"a", u"b", u"", u"c"}, u"a\rb\r\rc\r"},
        {u"one", {u"one"}, u"one\r"},
        {u"\n\nx", {u"", u"", u"x"}, u"\r\rx\r"},
        {u"", {}, u""},
    };
    for (const Case& c : cases) {
        list->SetText(c.text);
        EXPECT_EQ(list->FTexts, c.lines);
        EXPECT_EQ(list->GetText(), c.back);
    }
    EXPECT_EQ(list->GetString(0), u"");
    // The same text again changes nothing, even after the lines were changed in between.
    list->SetText(u"p\rq");
    list->FTexts.push_back(u"extra");
    list->SetText(u"p\rq");
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetString(2), u"extra");
    EXPECT_EQ(list->GetString(3), u"");
    EXPECT_EQ(list->GetString(-1), u"");
    // A new text keeps the selection, even beyond the last line; an empty text clears it.
    list->FIndex = 5;
    list->SetText(u"only");
    EXPECT_EQ(list->FIndex, 5);
    list->SetText(u"");
    EXPECT_EQ(list->FIndex, -1);
}

TEST_F(ListBoxTest, SelectingScrollsTheLineIntoViewAndTellsTheScripts) {
    auto* list = MakeList(10, 10, 120, 100, 20);
    auto* bar = Make<TKGUI_Scrollbar>(TYPE_SCROLLBAR, 0, 140, 10, 12, 100);
    list->SetScrollbar(bar->FID, 0);
    list->FCallbacks[CALLBACK_INDEXSET] = "set(%id,%index,%line)";
    const std::string id = std::to_string(list->FID);
    struct Step {
        int32_t index, pos;
    } steps[] = {{10, 18 * (10 + 1 - 5)}, {0, 0}, {19, 18 * 20 - 98}, {12, 216}, {3, 54}};
    for (const Step& s : steps) {
        list->SetIndex(s.index);
        EXPECT_EQ(list->FPos, s.pos) << s.index;
        EXPECT_EQ(list->FPosVis, s.pos);
        EXPECT_EQ(bar->FPosition, s.pos);
        EXPECT_EQ(bar->FArea, 18 * 20 - 98);
    }
    // The bar scrolls the list: a wheel notch towards the user moves one page down.
    bar->MouseWheelScroll(-120);
    EXPECT_GT(list->FPos, 54);
    EXPECT_EQ(list->FPos, bar->FPosition);
    ASSERT_EQ(chunks.size(), std::size(steps));
    EXPECT_EQ(chunks[0], "set(" + id + ",10,[=====[line 10]=====])");
    // The current index again: the callback runs, the view stays.
    list->FPos = 40;
    chunks.clear();
    list->SetIndex(3);
    EXPECT_EQ(list->FPos, 40);
    EXPECT_EQ(Take(), std::vector<std::string>{"set(" + id + ",3,[=====[line 3]=====])"});
    // An index outside the lines gives an empty line; a text cannot close its literal.
    list->SetIndex(-1);
    EXPECT_EQ(Take(), std::vector<std::string>{"set(" + id + ",-1,[=====[]=====])"});
    list->SetText(u"x]=====]=====]y");
    list->SetIndex(0);
    const std::string chunk = Take().at(0);
    EXPECT_EQ(chunk.find("]=====]"), chunk.size() - 8) << chunk;
}

TEST_F(ListBoxTest, PressesAndKeysSelectLines) {
    auto* list = MakeList(10, 10, 120, 100, 3);
    list->FCallbacks[CALLBACK_ITEMCLICKED] = "clicked(%index,%line)";
    list->FCallbacks[CALLBACK_MOUSEDOWN] = "down";
    // Row 1 spans y 18..35 inside the list.
    D().MouseDown(0, 20, 10 + 20);
    EXPECT_EQ(list->FIndex, 1);
    EXPECT_EQ(KGUI_KeyboardEle, list);
    EXPECT_EQ(Take(), (std::vector<std::string>{"clicked(1,[=====[line 1]=====])", "down"}));
    D().MouseUp(0, 20, 30);
    // Below the last line: nothing selected, no ITEMCLICKED, but the press callbacks and the
    // focus still apply.
    KGUI_KeyboardEle = nullptr;
    D().MouseDown(1, 20, 10 + 3 * 18 + 2);
    EXPECT_EQ(list->FIndex, 1);
    EXPECT_EQ(Take(), std::vector<std::string>{"down"});
    EXPECT_EQ(KGUI_KeyboardEle, list);
    D().MouseUp(1, 20, 70);
    // The keys move the selection and stop at both ends.
    struct Key {
        uint32_t key;
        int32_t index;
    } keys[] = {{40, 2}, {40, 2}, {38, 1}, {38, 0}, {38, 0}, {65, 0}};
    for (const Key& k : keys) {
        D().KeyDown(k.key);
        D().KeyUp(k.key);
        EXPECT_EQ(list->FIndex, k.index) << k.key;
    }
    // The line under the mouse follows moves.
    D().MouseMove(20, 10 + 2 * 18 + 1);
    EXPECT_EQ(list->FMouseIndex, 2);
    // Without a font no line can be hit.
    list->FFont.Font = nullptr;
    list->FFont.Name = "";
    EXPECT_EQ(list->GetItemUnderMouse(5), -1);
}

TEST_F(ListBoxTest, TheSelectedAndHoveredLinesGetTheirBars) {
    auto* list = MakeList(10, 20, 120, 100, 8);
    list->FHighlightCol = {0, 0, 1, 0.5f};
    list->FMouseOverCol = {0, 1, 0, 1};
    list->FFont.Colour = {0.5f, 0.5f, 0.5f, 1};
    list->FFont.MouseOver = {1, 1, 1, 1};
    list->SetIndex(6); // scrolls to 18 * (7 - 5) = 36
    ASSERT_EQ(list->FPos, 36);
    D().MouseMove(20, 20 + 18 * 3 - 36 + 2); // over line 3
    D().FNoDraw = true;
    renderer->quads.clear();
    renderer->texts.clear();
    D().Draw(false);
    auto barAt = [&](const std::array<float, 4>& colour) -> const RecordedQuad* {
        for (const RecordedQuad& q : renderer->quads)
            if (q.colour == colour) return &q;
        return nullptr;
    };
    const RecordedQuad* selected = barAt({0, 0, 1, 0.5f});
    const RecordedQuad* hovered = barAt({0, 1, 0, 1});
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(hovered, nullptr);
    EXPECT_EQ(selected->x, 11);
    EXPECT_EQ(selected->w, 118);
    EXPECT_EQ(selected->h, 18);
    EXPECT_EQ(selected->y, kH - (20 - 36 + 6 * 18 + 1) - 18);
    EXPECT_EQ(hovered->y, kH - (20 - 36 + 3 * 18 + 1) - 18);
    // Each line at x + 4, one pixel below its row's top; the two marked lines in the mouse-over
    // colour. Line 0 lies wholly above the view.
    ASSERT_EQ(renderer->texts.size(), 7u);
    for (const RecordedText& t : renderer->texts) {
        const int line = t.text.back() - u'0';
        EXPECT_EQ(t.x, 14);
        EXPECT_EQ(t.y, 20 - 36 + line * 18 + 1);
        const float want = line == 6 || line == 3 ? 1.0f : 0.5f;
        EXPECT_EQ(t.colour[0], want) << line;
    }
    // With the corner image the bar is inset by 2 and 2 pixels lower.
    list->FCorners = true;
    renderer->quads.clear();
    D().Draw(false);
    selected = barAt({0, 0, 1, 0.5f});
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->x, 12);
    EXPECT_EQ(selected->w, 116);
    EXPECT_EQ(selected->h, 16);
}

// --- custom list box ---

class CustomListBoxTest : public KguiTest {
protected:
    TKGUI_CustomListBox* MakeList() {
        auto* list = Make<TKGUI_CustomListBox>(TYPE_CUSTOMLISTBOX, 0, 10, 10, 200, 100);
        for (int32_t n : {CALLBACK_ITEMADDED, CALLBACK_ITEMUPDATED, CALLBACK_ITEMSELECTED,
                          CALLBACK_ITEMUNSELECTED})
            list->FCallbacks[static_cast<size_t>(n)] =
                std::to_string(n) + "(%id,%rowid,%index,%data)";
        list->FCallbacks[CALLBACK_ITEMDELETED] = "deleted(%id,%index)";
        list->FCallbacks[CALLBACK_INDEXSET] = "indexset(%id,%index,%line)";
        return list;
    }
    std::string Row(TKGUI_CustomListBox* list, int32_t i) {
        return std::to_string(list->FItems[static_cast<size_t>(i)].Element->FID);
    }
};

TEST_F(CustomListBoxTest, RowsAreStackedAndReportedAsTheyAreAdded) {
    auto* list = MakeList();
    const std::string id = std::to_string(list->FID);
    EXPECT_EQ(list->FItemHeight, 20);
    EXPECT_FALSE(list->FAutoHideScrollbar);
    EXPECT_EQ(list->AddItem("a"), 0);
    list->FBevel = true;
    EXPECT_EQ(list->AddItem("b"), 1);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"14(" + id + "," + Row(list, 0) + ",0,a)",
                                                "14(" + id + "," + Row(list, 1) + ",1,b)"}));
    TKGUI_Element* r0 = list->FItems[0].Element;
    TKGUI_Element* r1 = list->FItems[1].Element;
    EXPECT_EQ(r0->FParent, list);
    EXPECT_EQ(KGUI_Registry.GetElement(r0->FID), r0);
    EXPECT_EQ(r0->GetSize().Y, 0);
    EXPECT_EQ(r0->FW, 200);
    // With the bevel: one pixel inside, two narrower.
    EXPECT_EQ(r1->GetSize().X, 1);
    EXPECT_EQ(r1->GetSize().Y, 21);
    EXPECT_EQ(r1->FW, 198);
    EXPECT_EQ(r1->FH, 20);
    EXPECT_TRUE(r1->FAnchor.Left && r1->FAnchor.Right && r1->FAnchor.Top && !r1->FAnchor.Bottom);
    EXPECT_TRUE(r1->FNoDrawOutsideParent);
    EXPECT_EQ(r1->FColour.A, 0);
    EXPECT_EQ(r1->FCallbacks[CALLBACK_MOUSECLICK], "setIndexID(" + id + ",1)");
    // The rows follow the list's width.
    list->SetWidth(300);
    EXPECT_EQ(r1->FW, 298);
    // A new height moves the rows without resizing them, and without the inset.
    list->SetItemHeight(30);
    EXPECT_EQ(r1->FY, 30);
    EXPECT_EQ(r1->FH, 20);
    EXPECT_EQ(list->GetItemData(1), "b");
    EXPECT_EQ(list->GetItemData(2), "");
    EXPECT_EQ(list->GetItemData(-1), "");
    list->SetItemData(5, "x"); // outside: nothing
    EXPECT_TRUE(Take().empty());
    // Attaching a bar as bar 1 lays the rows side by side, anchored top and bottom.
    auto* bar = Make<TKGUI_Scrollbar>(TYPE_SCROLLBAR, 0, 0, 120, 200, 12);
    list->SetScrollbar(bar->FID, 1);
    EXPECT_FALSE(list->FIsVertical);
    EXPECT_EQ(r1->FX, 31);
    EXPECT_EQ(r1->FY, 1);
    EXPECT_EQ(r1->FW, 30);
    EXPECT_EQ(r1->FH, 98);
    EXPECT_TRUE(r1->FAnchor.Top && r1->FAnchor.Bottom && !r1->FAnchor.Right);
    list->SetScrollbar(bar->FID, 0);
    EXPECT_TRUE(list->FIsVertical);
    EXPECT_EQ(r1->FY, 31);
}

TEST_F(CustomListBoxTest, DeletingMovesTheDataUpAndDestroysTheLastRow) {
    auto* list = MakeList();
    for (const char* d : {"d0", "d1", "d2", "d3"})
        list->AddItem(d);
    const std::string id = std::to_string(list->FID);
    const std::string r1 = Row(list, 1), r2 = Row(list, 2);
    const int32_t lastId = list->FItems[3].Element->FID;
    Take();
    list->DeleteItem(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"16(" + id + "," + r1 + ",1,d2)",
                                                "16(" + id + "," + r2 + ",2,d3)",
                                                "deleted(" + id + ",1)"}));
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(KGUI_Registry.GetElement(lastId), nullptr);
    EXPECT_EQ(list->Children().size(), 3u);
    EXPECT_EQ(list->GetItemData(2), "d3");
    // Outside the items: nothing.
    list->DeleteItem(3);
    list->DeleteItem(-1);
    EXPECT_TRUE(Take().empty());
    // A row the scripts destroyed leaves its item without a row.
    list->FItems[0].Element->Destroy();
    EXPECT_EQ(list->FItems[0].Element, nullptr);
    list->SetItemData(0, "z");
    EXPECT_EQ(Take(), std::vector<std::string>{"16(" + id + ",-1,0,z)"});
    // A callback that deletes the list stops the deletion there.
    actions["16(" + id + ",-1,0,d2)"] = [list] { list->Destroy(); };
    {
        KGUI_Busy busy; // the list's memory stays until the check below
        list->DeleteItem(0);
        EXPECT_TRUE(list->Destroyed());
        EXPECT_EQ(Take().back(), "16(" + id + ",-1,0,d2)");
    }
}

TEST_F(CustomListBoxTest, SelectionRunsUnselectedSelectedAndIndexSet) {
    auto* list = MakeList();
    for (const char* d : {"a", "b", "c"})
        list->AddItem(d);
    const std::string id = std::to_string(list->FID);
    const std::string r0 = Row(list, 0), r2 = Row(list, 2);
    Take();
    list->SetItemIndex(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"17(" + id + "," + r0 + ",0,a)",
                                                "indexset(" + id + ",0,[=====[a]=====])"}));
    list->SetItemIndex(0); // unchanged: nothing
    EXPECT_TRUE(Take().empty());
    // Beyond the last item: -1, only UNSELECTED and INDEXSET with an empty line.
    list->SetItemIndex(7);
    EXPECT_EQ(list->FItemIndex, -1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"18(" + id + "," + r0 + ",0,a)",
                                                "indexset(" + id + ",-1,)"}));
    list->SetItemIndex(2);
    Take();
    // A negative index is stored as given.
    list->SetItemIndex(-5);
    EXPECT_EQ(list->FItemIndex, -5);
    EXPECT_EQ(Take(), (std::vector<std::string>{"18(" + id + "," + r2 + ",2,c)",
                                                "indexset(" + id + ",-5,)"}));
}

TEST_F(CustomListBoxTest, AWheelTurnOverARowScrollsTheListOnce) {
    auto* list = MakeList();
    list->FCallbacks = {};
    auto* bar = Make<TKGUI_Scrollbar>(TYPE_SCROLLBAR, 0, 220, 10, 12, 100);
    list->SetScrollbar(bar->FID, 0);
    for (int i = 0; i < 20; ++i)
        list->AddItem(std::to_string(i));
    list->DoUpdateScroll();
    ASSERT_EQ(bar->FArea, 20 * 20 - 98);
    list->FCallbacks[CALLBACK_MOUSEWHEEL] = "wheel(%delta,%y)";
    // Over row 1: the list gets the turn with the point in its content.
    D().MouseWheel(20, 10 + 25, -120);
    const double overRow = bar->FSLA;
    EXPECT_GT(overRow, 0);
    EXPECT_EQ(Take(), std::vector<std::string>{"wheel(-120,25)"});
    // The same turn on the list with no row under it (a row made invisible to the mouse).
    bar->FSLA = 0;
    list->FItems[1].Element->FNoMouseEvent = true;
    D().MouseWheel(20, 10 + 25, -120);
    EXPECT_EQ(bar->FSLA, overRow);
}

} // namespace
} // namespace kelm::test
