// Input dispatch: key routing and focus, mouse routing, hover and capture, clicks and double
// clicks, callbacks and their placeholders, native callbacks, callbacks that delete elements
// (themselves, their parents, elements a broadcast is about to reach), hints, and the window
// messages that feed the desktop.
#include "kgui/kgui_edit.h"
#include "kgui/kgui_window_input.h"
#include "kgui_fixture.h"
#include "platform/clock.h"
#include "platform/display/window.h"

#include <stdexcept>

namespace kelm::test {
namespace {

// The tests move this clock by hand, so double-click timing does not depend on how fast they run.
uint32_t fakeTicks = 1000;
uint32_t FakeTicks() {
    return fakeTicks;
}

class InputTest : public KguiTest {
protected:
    void SetUp() override {
        KguiTest::SetUp();
        // The tick source is a global function pointer, so replacing it affects every reader of
        // the clock until TearDown puts the platform's one back.
        KGUI_GetTickCount = FakeTicks;
        fakeTicks = 1000;
    }
    void TearDown() override {
        KGUI_GetTickCount = platform::GetTickCount;
        KguiTest::TearDown();
    }
    // Press and release share one point, and the fake clock stands still between them.
    void Click(int32_t x, int32_t y, uint8_t button = 0) {
        D().MouseDown(button, x, y);
        D().MouseUp(button, x, y);
    }
};

// The first element a test makes gets ID 2, which is why the expected chunks below start from 2.
TEST_F(InputTest, KeysWithoutFocusGoToLuaAndKeyPressNeedsAFreshKeyDown) {
    D().KeyDown(65);
    D().KeyUp(65);
    EXPECT_EQ(Take(), (std::vector<std::string>{"FROMKGUI_KEYDOWN(65);", "FROMKGUI_KEYUP(65);"}));

    TKGUI_Element* edit = Make(TYPE_EDIT, 0, 0, 0, 100, 20);
    edit->FCallbacks[CALLBACK_KEYDOWN] = "down(%id,%k)";
    edit->FCallbacks[CALLBACK_KEYUP] = "up(%id,%k)";
    edit->FCallbacks[CALLBACK_KEYPRESS] = "press(%id,%k)";
    // Held while the focus moves: a key up but no key press.
    D().KeyDown(70);
    Take();
    // The key went down before the edit had the focus. The release goes to the new focus, but a
    // key press also needs a key down that the same element received.
    edit->SetKeyboardFocus();
    D().KeyUp(70);
    EXPECT_EQ(Take(), std::vector<std::string>{"up(2,70)"});
    // Keyboard repeat: one key down per repeat, one press on release.
    D().KeyDown(71);
    D().KeyDown(71);
    D().KeyDown(71);
    // The release reports the key up first and then a single press, however many repeats came
    // before it.
    D().KeyUp(71);
    EXPECT_EQ(Take(), (std::vector<std::string>{"down(2,71)", "down(2,71)", "down(2,71)",
                                                "up(2,71)", "press(2,71)"}));
    EXPECT_FALSE(D().GetKey(71));
    // Keys outside the table, above or below it, read as not pressed instead of indexing past it.
    EXPECT_FALSE(D().GetKey(70000));
    EXPECT_FALSE(D().GetKey(-1));
    // A disabled focused element gets nothing; a hidden one loses the focus at the next draw.
    edit->FDisabled = true;
    // The key does not fall back to Lua either: a disabled element keeps the focus and swallows
    // it.
    D().KeyDown(72);
    EXPECT_TRUE(Take().empty());
    edit->FDisabled = false;
    edit->FVisible = false;
    // Hiding alone leaves KGUI_KeyboardEle set; the draw is what clears it, and from then on keys
    // go to Lua again.
    D().Draw(false);
    EXPECT_EQ(KGUI_KeyboardEle, nullptr);
    D().KeyDown(73);
    EXPECT_EQ(Take(), std::vector<std::string>{"FROMKGUI_KEYDOWN(73);"});
}

// Later siblings lie on top, so the stack at the first press is child (4), parent (3), back (2).
// Callbacks get coordinates relative to their element: 15,17 on the child at 10,10 is 5,7.
TEST_F(InputTest, PressesGoToTheTopmostHitElementOnly) {
    TKGUI_Element* back = Make(TYPE_ELEMENT, 0, 0, 0, 200, 200);
    TKGUI_Element* parent = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    TKGUI_Element* child = Make(TYPE_ELEMENT, parent->FID, 10, 10, 20, 20);
    for (TKGUI_Element* e : {back, parent, child})
        e->FCallbacks[CALLBACK_MOUSEDOWN] = "down(%id,%b,%x,%y)";
    EXPECT_TRUE(D().MouseDown(0, 15, 17));
    EXPECT_EQ(Take(), std::vector<std::string>{"down(4,0,5,7)"});
    EXPECT_EQ(MouseDownEle, child);
    EXPECT_TRUE(child->FMouseDown[0]);
    D().MouseUp(0, 15, 17);
    // A parent that only passes the mouse to its children: a miss falls through to the back.
    parent->FNoMouseEventOnlyThis = true;
    // The point 50,50 is outside the child, which covers 10 to 30, and the parent no longer takes
    // presses itself, so the back element gets it.
    EXPECT_TRUE(D().MouseDown(1, 50, 50));
    EXPECT_EQ(Take(), std::vector<std::string>{"down(2,1,50,50)"});
    D().MouseUp(1, 50, 50);
    // The right button is ignored where asked; a hidden or disabled element is transparent.
    // (The desktop itself takes what no element takes.)
    back->FNoMouseRightClick = true;
    EXPECT_TRUE(D().MouseDown(1, 150, 150));
    EXPECT_TRUE(Take().empty());
    // The press still returns true, because the desktop itself became the pressed element.
    EXPECT_EQ(MouseDownEle, KGUIDesktop.get());
    child->FDisabled = true;
    D().MouseDown(0, 15, 15);
    // With the child disabled and the parent passing, the press reaches the back element; its
    // right-click flag does not stop the left button.
    EXPECT_EQ(Take(), std::vector<std::string>{"down(2,0,15,15)"});
}

// The pressed element hears of the release wherever it happens, still in its own coordinates: 300
// - 10 = 290. The plain mouse-up and the click need the release to be inside, so their callbacks
// stay silent. The pressed flag is cleared either way.
TEST_F(InputTest, ReleasingOutsideRunsOnlyTheReleaseAnywhere) {
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 10, 10, 50, 50);
    e->FCallbacks[CALLBACK_MOUSEUP] = "up(%id)";
    e->FCallbacks[CALLBACK_MOUSECLICK] = "click(%id)";
    e->FCallbacks[CALLBACK_MOUSEUPANY] = "upany(%id,%b,%x,%y)";
    D().MouseDown(2, 20, 20);
    EXPECT_TRUE(e->FMouseDown[2]);
    D().MouseUp(2, 300, 300);
    EXPECT_EQ(Take(), std::vector<std::string>{"upany(2,2,290,290)"});
    EXPECT_FALSE(e->FMouseDown[2]);
}

TEST_F(InputTest, ClicksAndDoubleClicksFollowTheClockAndThePoint) {
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 50, 50);
    e->FCallbacks[CALLBACK_MOUSECLICK] = "click(%ID,%x)";
    e->FCallbacks[CALLBACK_MOUSEDBLCLICK] = "dbl(%Id)";
    bool nativeDouble = false;
    // The last argument marks a double click. It is latched here because the events that follow
    // report false again.
    e->SetICallback_MouseEvent([&](TKGUI_Element*, bool, int32_t, int32_t, int32_t, uint8_t,
                                   bool dbl) { nativeDouble = nativeDouble || dbl; });
    Click(5, 5);
    // At 599 ticks the pair still counts as a double click, while the 600 used further down is
    // already too late.
    fakeTicks += 599; // the double-click time (500) plus 100, less one
    Click(5, 5);
    EXPECT_TRUE(e->FLastClickDouble);
    EXPECT_TRUE(nativeDouble);
    fakeTicks += 10;
    // A double click uses up the first click, so this one, though only 10 ticks later, is a plain
    // click and not a second double.
    Click(5, 5); // a third click in time starts anew
    EXPECT_EQ(Take(), (std::vector<std::string>{"click(2,5)", "dbl(2)", "click(2,5)"}));
    fakeTicks += 600;
    Click(5, 5); // too late
    fakeTicks += 10;
    // The late click before it counts as a new first click, and 10 ticks is soon enough, so only
    // the changed x keeps this from being a double.
    Click(6, 5); // another spot
    EXPECT_EQ(Take(), (std::vector<std::string>{"click(2,5)", "click(2,6)"}));
}

// Leaving is reported before entering, and the move comes last. All three chunks carry 10,12, the
// point relative to the entered element at x 100, including the leave sent to the first element.
TEST_F(InputTest, HoverMovesFromElementToElementInOrder) {
    TKGUI_Element* a = Make(TYPE_ELEMENT, 0, 0, 0, 50, 50);
    TKGUI_Element* b = Make(TYPE_ELEMENT, 0, 100, 0, 50, 50);
    for (TKGUI_Element* e : {a, b}) {
        e->FCallbacks[CALLBACK_MOUSEOVER] = "over(%id,%x,%y)";
        e->FCallbacks[CALLBACK_MOUSELEAVE] = "leave(%id,%x,%y)";
        e->FCallbacks[CALLBACK_MOUSEMOVE] = "move(%id,%x,%y,%left,%right)";
    }
    D().MouseMove(10, 10);
    EXPECT_EQ(MouseOverGUI, a);
    Take();
    D().MouseMove(110, 12);
    EXPECT_EQ(Take(), (std::vector<std::string>{"leave(2,10,12)", "over(3,10,12)",
                                                "move(3,10,12,False,False)"}));
    EXPECT_FALSE(a->FMouseOver);
    EXPECT_TRUE(b->FMouseOver);
    D().MouseDown(0, 110, 12);
    D().MouseMove(111, 12);
    // Only the last chunk is checked. The held left button shows as True, and x is 111 - 100 = 11.
    EXPECT_EQ(Take().back(), "move(3,11,12,True,False)");
}

// The front element runs its callback but does not accept the wheel, so the turn goes on to the
// one behind, which does. The return value tells whether an element accepted it; having a callback
// is not enough.
TEST_F(InputTest, WheelGoesDownTheStackUntilAnElementAcceptsIt) {
    TKGUI_Element* back = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    TKGUI_Element* front = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    // Created with parent -1 instead of 0, this element covers the same point and has the
    // callback, yet no wheel chunk with its ID is expected.
    TKGUI_Element* special = KGUI_Registry.CreateElement(TYPE_ELEMENT, -1);
    special->FNoMouseEvent = false;
    special->FW = special->FH = 100;
    for (TKGUI_Element* e : {back, front, special})
        e->FCallbacks[CALLBACK_MOUSEWHEEL] = "wheel(%id,%delta,%x,%y)";
    back->FAcceptsMouseWheel = true;
    EXPECT_TRUE(D().MouseWheel(5, 6, -120));
    EXPECT_EQ(Take(), (std::vector<std::string>{"wheel(3,-120,5,6)", "wheel(2,-120,5,6)"}));
    back->FAcceptsMouseWheel = false;
    EXPECT_FALSE(D().MouseWheel(5, 6, 240));
}

TEST_F(InputTest, ClickTestReportsPressAndRelease) {
    Make(TYPE_ELEMENT, 0, 0, 0, 10, 10);
    KGUI_ClickTest = true;
    Click(1, 1);
    // Both the press and the release are reported, with the ID of the element under the mouse.
    EXPECT_EQ(Take(), (std::vector<std::string>{"FROMQV_CLICKTEST({DOWN=true,ID=2})",
                                                "FROMQV_CLICKTEST({DOWN=false,ID=2})"}));
}

TEST_F(InputTest, ElementsDeletedInsideTheirCallbacksStopTheDispatchSafely) {
    // An element deleting itself on press: it never becomes the pressed element.
    TKGUI_Element* self = Make(TYPE_ELEMENT, 0, 0, 0, 50, 50);
    self->FCallbacks[CALLBACK_MOUSEDOWN] = "delete self";
    actions["delete self"] = [] { KGUI_Registry.GetElement(2)->Destroy(); };
    // The press still counts as taken although its element is gone afterwards. MouseDownEle must
    // stay null, or the release below would go through a pointer to a deleted element.
    EXPECT_TRUE(D().MouseDown(0, 5, 5));
    EXPECT_EQ(MouseDownEle, nullptr);
    EXPECT_EQ(KGUI_Registry.GetElement(2), nullptr);
    D().MouseUp(0, 5, 5);

    // A child whose click deletes its grandparent (and so itself) in the middle of the release.
    TKGUI_Element* grand = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    TKGUI_Element* parent = Make(TYPE_ELEMENT, grand->FID, 0, 0, 100, 100);
    TKGUI_Element* child = Make(TYPE_ELEMENT, parent->FID, 0, 0, 100, 100);
    // The actions capture the ID by value and look the element up when they run, so they hold no
    // pointer to an element that may be gone.
    const int32_t gid = grand->FID;
    child->FCallbacks[CALLBACK_MOUSECLICK] = "close panel";
    // This callback would come after the click in the same release. The click has deleted the
    // child by then, so the dispatch must notice that and skip it.
    child->FCallbacks[CALLBACK_MOUSEUPANY] = "never";
    actions["close panel"] = [gid] { KGUI_Registry.GetElement(gid)->Destroy(); };
    D().MouseDown(0, 5, 5);
    D().MouseUp(0, 5, 5);
    EXPECT_EQ(KGUI_Registry.GetElement(gid), nullptr);
    EXPECT_TRUE(D().Children().empty());
    const std::vector<std::string> ran = Take();
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "never"), 0);

    // A broadcast whose first callback deletes the sibling it would reach next.
    TKGUI_Element* a = Make(TYPE_ELEMENT, 0, 0, 0, 10, 10);
    TKGUI_Element* b = Make(TYPE_ELEMENT, 0, 0, 0, 10, 10);
    const int32_t aid = a->FID;
    b->FCallbacks[CALLBACK_MOUSEMOVEANY] = "drop a";
    a->FCallbacks[CALLBACK_MOUSEMOVEANY] = "a moved";
    actions["drop a"] = [aid] { KGUI_Registry.GetElement(aid)->Destroy(); };
    D().MouseMove(300, 300);
    const std::vector<std::string> moved = Take();
    EXPECT_EQ(std::count(moved.begin(), moved.end(), "a moved"), 0);
    // Destroy takes an element out at once, but its memory is kept until the dispatch has
    // finished, since callers further up may still be using it. Nothing may remain waiting
    // afterwards.
    EXPECT_EQ(KGUI_PendingFreeCount(), 0u); // freed once the dispatch ended

    // The focused element deleting itself on a key: the desktop's key state still updates.
    TKGUI_Element* edit = Make(TYPE_EDIT, 0, 0, 0, 10, 10);
    const int32_t eid = edit->FID;
    edit->SetKeyboardFocus();
    edit->FCallbacks[CALLBACK_KEYDOWN] = "drop edit";
    actions["drop edit"] = [eid] { KGUI_Registry.GetElement(eid)->Destroy(); };
    D().KeyDown(13);
    EXPECT_EQ(KGUI_KeyboardEle, nullptr);
    // The state is recorded even though the key's receiver vanished during its own callback;
    // otherwise the desktop would think the key is up.
    EXPECT_TRUE(D().GetKey(13));
    D().Draw(false);
    // The draw reports the IDs deleted since then to Lua, as its last chunk.
    EXPECT_NE(Take().back().find("FROMKGUI_DELETEDIDS({"), std::string::npos);
}

TEST_F(InputTest, NativeCallbacksGetTheirButtonsAndTheWheel) {
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 50, 50);
    std::vector<std::tuple<bool, int32_t, uint8_t>> seen;
    // The two unnamed integers are the point; only the down flag, the wheel delta and the button
    // are recorded.
    e->SetICallback_MouseEvent([&](TKGUI_Element* sender, bool down, int32_t delta, int32_t,
                                   int32_t, uint8_t button, bool) {
        EXPECT_EQ(sender, e);
        seen.emplace_back(down, delta, button);
    });
    uint32_t pressed = 0;
    e->SetICallback_KeyPress([&](TKGUI_Element*, uint32_t key) { pressed = key; });
    D().MouseMove(1, 1);
    D().MouseDown(1, 1, 1);
    D().MouseMove(2, 2);
    D().MouseWheel(2, 2, 120);
    D().MouseUp(1, 2, 2);
    using T = std::tuple<bool, int32_t, uint8_t>;
    // In order: a move with no button held gives 254, the right press gives 1, a move while it is
    // held gives down and 1, the wheel gives its delta with 255, and the release gives 1 with down
    // false.
    EXPECT_EQ(seen, (std::vector<T>{T{false, 0, 254}, T{true, 0, 1}, T{true, 0, 1},
                                    T{false, 120, 255}, T{false, 0, 1}}));
    // The native key press follows the same rule as the scripted one: it needs the focus, then a
    // key down and its release.
    e->SetKeyboardFocus();
    D().KeyDown(32);
    D().KeyUp(32);
    EXPECT_EQ(pressed, 32u);
}

TEST_F(InputTest, HintsWaitShowAndChain) {
    TKGUI_Element* a = Make(TYPE_ELEMENT, 0, 0, 0, 50, 50);
    TKGUI_Element* b = Make(TYPE_ELEMENT, 0, 100, 0, 50, 50);
    TKGUI_Element* c = Make(TYPE_ELEMENT, 0, 200, 0, 50, 50);
    a->FHint = u"first";
    b->FHint = u"second ]]";
    // Hovering 0.6 s and leaving shows nothing.
    D().MouseMove(5, 5);
    D().ActiveHintTimer(0.6);
    // The third element has no hint. Moving onto it drops the wait of the first, so the further
    // 0.2 s, 0.8 s in total, does not bring up the hint that was left behind.
    D().MouseMove(205, 5);
    D().ActiveHintTimer(0.2);
    EXPECT_TRUE(Take().empty());
    // 0.7 s shows it where the mouse entered.
    D().MouseMove(6, 7);
    // The wait adds up over calls: two steps of 0.35 s reach the 0.7 s together.
    D().ActiveHintTimer(0.35);
    D().ActiveHintTimer(0.35);
    EXPECT_EQ(Take(), std::vector<std::string>{"FROMKGUI_HINT_SHOW([[\nfirst]],6,7)"});
    // Another hinted element within 3.7 s: at once (after the shown hint is hidden).
    D().ActiveHintTimer(1.0);
    D().MouseMove(110, 9);
    // The text goes out as a Lua long string. Lua drops a newline right after the opening bracket,
    // so the added one keeps a hint's own leading newline. A text containing ]] would end the
    // plain form early, so the brackets take an equals sign.
    EXPECT_EQ(Take(), (std::vector<std::string>{"FROMKGUI_HINT_HIDE();",
                                                "FROMKGUI_HINT_SHOW([=[\nsecond ]]]=],110,9)"}));
    (void)c;
}

TEST_F(InputTest, CallbackPlaceholdersIgnoreCaseAndPatternArraysMustMatch) {
    // A pattern is replaced wherever it occurs, not only as a whole word: %xy becomes 3y.
    EXPECT_EQ(MultiStringReplace("a(%ID,%Id,%x,%xy)", {"%id", "%x"}, {"7", "3"}), "a(7,7,3,3y)");
    EXPECT_THROW(MultiStringReplace("x", {"%id"}, {}), std::logic_error);
    try {
        MultiStringReplace("x", {"%id", "%x"}, {"1"});
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Pattern array lengths differ");
    }
}

// The chunks show how each message is decoded. An extra button comes from the high word of wParam,
// 1 giving button 3 and 2 giving button 4, and a wheel word of 0xFF88 is read as signed, giving
// -120. The key goes to Lua because nothing has the focus yet.
TEST_F(InputTest, WindowMessagesReachTheDesktopAsTheirButtonsKeysAndWheel) {
    using namespace platform;
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    e->FCallbacks[CALLBACK_MOUSEDOWN] = "down(%b,%x,%y)";
    e->FCallbacks[CALLBACK_MOUSEWHEEL] = "wheel(%delta)";
    e->FAcceptsMouseWheel = true;
    struct Case {
        Message msg;
        const char* chunk;
    } cases[] = {
        {{WM_LBUTTONDOWN, 0, MakeLParam(3, 4)}, "down(0,3,4)"},
        {{WM_RBUTTONDOWN, 0, MakeLParam(3, 4)}, "down(1,3,4)"},
        {{WM_MBUTTONDOWN, 0, MakeLParam(3, 4)}, "down(2,3,4)"},
        {{WM_XBUTTONDOWN, 1u << 16, MakeLParam(3, 4)}, "down(3,3,4)"},
        {{WM_XBUTTONDOWN, 2u << 16, MakeLParam(3, 4)}, "down(4,3,4)"},
        {{WM_MOUSEWHEEL, static_cast<uintptr_t>(0xFF88u) << 16, MakeLParam(3, 4)}, "wheel(-120)"},
        {{WM_KEYDOWN, 66, 1}, "FROMKGUI_KEYDOWN(66);"},
    };
    for (const Case& c : cases) {
        // Emptied before each message, so that the comparison sees only what this one caused.
        Take();
        EXPECT_TRUE(KGUI_WindowMessage(c.msg));
        EXPECT_EQ(Take(), std::vector<std::string>{c.chunk}) << c.chunk;
    }
    // A message that is not input is refused, which leaves it to the window procedure.
    EXPECT_FALSE(KGUI_WindowMessage({WM_CLOSE, 0, 0}));
    // Typed characters reach the focused edit as UTF-16 units.
    auto* edit = Make<TKGUI_Edit>(TYPE_EDIT, 0, 0, 200, 100, 20);
    edit->SetText(u"");
    edit->SetKeyboardFocus();
    // The first character fits in one unit. U+1F600 needs two, sent as separate messages, and the
    // edit must keep both in order to form the character.
    KGUI_WindowMessage({WM_CHAR, 0x00E9, 1});
    KGUI_WindowMessage({WM_CHAR, 0xD83D, 1});
    KGUI_WindowMessage({WM_CHAR, 0xDE00, 1});
    EXPECT_EQ(edit->Text(), u"\u00E9\U0001F600");
}

} // namespace
} // namespace kelm::test
