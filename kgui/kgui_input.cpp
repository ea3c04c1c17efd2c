// How mouse and key events travel through the element tree and reach the scripts (callback
// texts with placeholders, run at once in the GUI's Lua instance) and native code (the
// ICallback method pointers). Every step after a callback checks whether the callback destroyed
// the element: the memory is still there (KGUI_Busy), but the element is out of the tree and
// must not be touched as part of it any more.
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_scroll.h"
#include "platform/display/window.h"

#include <cmath>

namespace kelm {

namespace {

// These words are what %left and %right become in a callback text.
const char* BoolText(bool b) {
    return b ? "True" : "False";
}

// Hands the point (in the parent's coordinates, after its scroll offset) to the children from
// the topmost down. ask returns whether the child took it; the walk stops there, or when a
// callback destroyed the parent. Returns true in either case.
template <class Ask> bool AskChildren(TKGUI_Element* parent, int32_t x, int32_t y, Ask ask) {
    parent->AddMouseOffset(x, y);
    // A callback may add, remove or move children during the walk, so it runs over a copy of the
    // list and not the live one.
    const std::vector<TKGUI_Element*> children = parent->ChildSnapshot();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TKGUI_Element* c = *it;
        // The copy can still name a child that an earlier callback destroyed or moved to another
        // parent; such a child gets no event.
        if (c->Destroyed() || c->FParent != parent) continue;
        // The child is asked in its own coordinates: with x = 25 and a child at FX = 10 it sees
        // 15. Row_MouseEvent of the custom list box undoes this step with the negated position.
        if (ask(c, KGUI_Offset(x, KGUI_Trunc(c->FX)), KGUI_Offset(y, KGUI_Trunc(c->FY))))
            return true;
        // For the broadcasts, whose ask returns false, this is the one way the walk ends early.
        if (parent->Destroyed()) return true;
    }
    return false;
}

} // namespace

// --- callbacks ---

void TKGUI_Element::RunCallback(int32_t n, const std::vector<std::string>& patterns,
                                const std::vector<std::string>& values) {
    // An index outside the callback table is ignored, which also makes the cast below valid. A
    // destroyed element runs nothing, so callers may chain several callbacks without a check
    // between them.
    if (n < 0 || n >= KGUI_CALLBACK_COUNT || FDestroyed) return;
    const std::string& text = FCallbacks[static_cast<size_t>(n)];
    if (text.empty()) return;
    // Copied: the chunk may replace the element's own callback texts.
    const std::string chunk = MultiStringReplace(text, patterns, values);
    // Stays open until the method returns, so callers can still read FDestroyed after a chunk that
    // destroyed the element.
    KGUI_CallbackScope depth;
    KGUI_RunLua(chunk);
}

void TKGUI_Element::RunCallbackId(int32_t n) {
    RunCallback(n, {"%id"}, {std::to_string(FID)});
}

// One function pointer serves several kinds of event, told apart by the arguments: delta is
// non-zero for the wheel only, KGUI_BUTTON_MOVE and KGUI_BUTTON_WHEEL stand in for a button, and
// dbl is set only for the second click of a double click.
void TKGUI_Element::NativeMouse(bool down, int32_t delta, int32_t x, int32_t y, uint8_t button,
                                bool dbl) {
    if (FDestroyed || !FICallback_MouseEvent) return;
    // A copy: the callback may replace itself.
    TKGUI_Callback_Internal_MouseEvent cb = FICallback_MouseEvent;
    KGUI_CallbackScope depth;
    cb(this, down, delta, x, y, button, dbl);
}

// --- routing ---

bool TKGUI_Element::MouseDown(uint8_t button, int32_t x, int32_t y) {
    // Comes before the area test because InArea, the children and the handlers all work with the
    // turned point.
    RotateMouseClickPoint(x, y);
    // The button limit keeps the index into FMouseDown within 0 to 4. Returning false lets the
    // caller offer the press to the next element below.
    if (button > 4 || !FVisible || FNoMouseEvent || !GetEnabled() ||
        (FNoMouseRightClick && button == 1) || !InArea(x, y))
        return false;
    if (AskChildren(this, x, y, [button](TKGUI_Element* c, int32_t cx, int32_t cy) {
            return c->MouseDown(button, cx, cy);
        }))
        return true;
    // Such an element passes events to its children but takes none itself; a press that no child
    // took falls through to whatever lies beneath.
    if (FNoMouseEventOnlyThis) return false;
    DoMouseDown(button, x, y);
    // A destroyed element must not become MouseDownEle. The result is still true, since the press
    // was used up.
    if (FDestroyed) return true;
    MouseDownEle = this;
    MouseDownButton = button;
    // Set after the handler, so a mouse-down callback still finds the button marked as not
    // pressed.
    FMouseDown[button] = true;
    return true;
}

bool TKGUI_Element::MouseUp(uint8_t button, int32_t x, int32_t y) {
    RotateMouseClickPoint(x, y);
    if (button > 4 || !FVisible || FNoMouseEvent || !GetEnabled() ||
        (FNoMouseRightClick && button == 1) || !InArea(x, y))
        return false;
    if (AskChildren(this, x, y, [button](TKGUI_Element* c, int32_t cx, int32_t cy) {
            return c->MouseUp(button, cx, cy);
        }))
        return true;
    if (FNoMouseEventOnlyThis) return false;
    DoMouseUp(button, x, y);
    if (FDestroyed) return true;
    MouseDownEle = nullptr;
    // A click needs press and release on the same element: after a press on A and a release over
    // B, B's flag is false and B gets the release without a click. A's own flag is left to
    // MouseUp_Any.
    if (FMouseDown[button]) {
        DoMouseClick(button, x, y);
        if (FDestroyed) return true;
    }
    // Cleared after the click, so click callbacks still see the button as held.
    FMouseDown[button] = false;
    return true;
}

bool TKGUI_Element::MouseMove(int32_t x, int32_t y) {
    RotateMouseClickPoint(x, y);
    // Unlike the other routes, a disabled element may still take moves if MovesWhileDisabled says
    // so.
    if (!FVisible || FNoMouseEvent || (!GetEnabled() && !MovesWhileDisabled()) || !InArea(x, y))
        return false;
    if (AskChildren(this, x, y,
                    [](TKGUI_Element* c, int32_t cx, int32_t cy) { return c->MouseMove(cx, cy); }))
        return true;
    if (FNoMouseEventOnlyThis) return false;
    DoMouseMove(x, y);
    return true;
}

bool TKGUI_Element::MouseWheel(int32_t x, int32_t y, int16_t delta) {
    RotateMouseClickPoint(x, y);
    if (!FVisible || FNoMouseEvent || !GetEnabled() || !InArea(x, y)) return false;
    if (AskChildren(this, x, y, [delta](TKGUI_Element* c, int32_t cx, int32_t cy) {
            return c->MouseWheel(cx, cy, delta);
        }))
        return true;
    if (FNoMouseEventOnlyThis) return false;
    // Read beforehand as the answer for an element that its own callback destroys. If it survives,
    // the current value counts, so a callback can change it. The handler runs either way; false
    // merely lets the turn travel on to the elements below and the parent.
    const bool accepts = FAcceptsMouseWheel;
    DoMouseWheel(x, y, delta);
    return FDestroyed ? accepts : FAcceptsMouseWheel;
}

// Tells elements about a release wherever it happened. There is no area test, so x and y may lie
// outside the element, even below zero.
void TKGUI_Element::MouseUp_Any(uint8_t button, int32_t x, int32_t y) {
    if (button > 4 || !FVisible || FNoMouseEvent || (FNoMouseRightClick && button == 1) ||
        !GetEnabled())
        return;
    // Every child gets it: none can stop the broadcast.
    AskChildren(this, x, y, [button](TKGUI_Element* c, int32_t cx, int32_t cy) {
        c->MouseUp_Any(button, cx, cy);
        return false;
    });
    // The result of AskChildren is dropped, so a destruction during the broadcast has to be
    // noticed here.
    if (FDestroyed || FNoMouseEventOnlyThis) return;
    DoMouseUp_Any(button, x, y);
    // Drops the pressed state when the button is released away from the element, so a later
    // release over it makes no click.
    if (!FDestroyed) FMouseDown[button] = false;
}

void TKGUI_Element::MouseMove_Any(int32_t x, int32_t y) {
    if (!FVisible || FNoMouseEvent || !GetEnabled()) return;
    AskChildren(this, x, y, [](TKGUI_Element* c, int32_t cx, int32_t cy) {
        c->MouseMove_Any(cx, cy);
        return false;
    });
    if (FDestroyed || FNoMouseEventOnlyThis) return;
    DoMouseMove_Any(x, y);
}

// Keys carry no point, so no children are asked: the element this is called on handles the key
// itself or ignores it.
void TKGUI_Element::KeyDown(uint32_t key) {
    if (Visibility() && GetEnabled()) DoKeyDown(key);
}

void TKGUI_Element::KeyUp(uint32_t key) {
    if (Visibility() && GetEnabled()) DoKeyUp(key);
}

void TKGUI_Element::KeyPress(uint32_t key) {
    if (Visibility() && GetEnabled()) DoKeyPress(key);
}

void TKGUI_Element::WMChar(char16_t ch) {
    if (Visibility() && GetEnabled()) DoWMChar(ch);
}

// --- handlers of the base element ---

void TKGUI_Element::DoMouseDown(uint8_t button, int32_t x, int32_t y) {
    // The script runs first, then native code, which NativeMouse skips if the script destroyed the
    // element.
    RunCallback(
        CALLBACK_MOUSEDOWN, {"%id", "%b", "%x", "%y"},
        {std::to_string(FID), std::to_string(button), std::to_string(x), std::to_string(y)});
    NativeMouse(true, 0, x, y, button, false);
    // Goes to Lua directly and not through RunCallback, so it needs its own check for destruction.
    if (KGUI_ClickTest && !FDestroyed) {
        KGUI_CallbackScope depth;
        KGUI_RunLua("FROMQV_CLICKTEST({DOWN=true,ID=" + std::to_string(FID) + "})");
    }
}

void TKGUI_Element::DoMouseUp(uint8_t button, int32_t x, int32_t y) {
    RunCallback(
        CALLBACK_MOUSEUP, {"%id", "%b", "%x", "%y"},
        {std::to_string(FID), std::to_string(button), std::to_string(x), std::to_string(y)});
    NativeMouse(false, 0, x, y, button, false);
    if (KGUI_ClickTest && !FDestroyed) {
        KGUI_CallbackScope depth;
        KGUI_RunLua("FROMQV_CLICKTEST({DOWN=false,ID=" + std::to_string(FID) + "})");
    }
}

void TKGUI_Element::DoMouseMove(int32_t x, int32_t y) {
    // No hint is showing, the last one belonged to another element, and the mouse has just arrived
    // here: the scripts are told to hide it.
    if (!ActiveHint && LastHint && LastHint != this && !FMouseOver) {
        KGUI_CallbackScope depth;
        KGUI_RunLua("FROMKGUI_HINT_HIDE();");
        if (FDestroyed) return;
    }
    // Runs once per change of element. The old one gets its leave callback before this one gets
    // its over callback, and the leave point is given in this element's coordinates.
    if (MouseOverGUI != this) {
        if (TKGUI_Element* previous = MouseOverGUI) {
            previous->FMouseOver = false;
            previous->RunCallback(
                CALLBACK_MOUSELEAVE, {"%id", "%x", "%y"},
                {std::to_string(previous->FID), std::to_string(x), std::to_string(y)});
            // The leave callback belongs to another element but can destroy this one, which must
            // then not be stored in MouseOverGUI.
            if (FDestroyed) return;
        }
        FMouseOver = true;
        MouseOverGUI = this;
        RunCallback(CALLBACK_MOUSEOVER, {"%id", "%x", "%y"},
                    {std::to_string(FID), std::to_string(x), std::to_string(y)});
        if (FDestroyed) return;
        // Follows the over callback, so a hint text set there is already used.
        if (!FHint.empty() && KGUIDesktop)
            KGUIDesktop->SetActiveHint(this, KGUI_Trunc(GetAbsX() + x), KGUI_Trunc(GetAbsY() + y));
    }
    RunCallback(CALLBACK_MOUSEMOVE, {"%id", "%x", "%y", "%left", "%right"},
                {std::to_string(FID), std::to_string(x), std::to_string(y), BoolText(FMouseDown[0]),
                 BoolText(FMouseDown[1])});
    // Native code gets one call per move, naming the lowest held button: with left and right both
    // down it is told of button 0 alone. With none of the three held, down is false.
    if (FMouseDown[0])
        NativeMouse(true, 0, x, y, 0, false);
    else if (FMouseDown[1])
        NativeMouse(true, 0, x, y, 1, false);
    else if (FMouseDown[2])
        NativeMouse(true, 0, x, y, 2, false);
    else
        NativeMouse(false, 0, x, y, KGUI_BUTTON_MOVE, false);
}

// Here native code comes before the script, the reverse of DoMouseDown.
void TKGUI_Element::DoMouseMove_Any(int32_t x, int32_t y) {
    if (FICallback_MouseMoveAnyEvent) {
        TKGUI_Callback_Internal_MouseMoveAnyEvent cb = FICallback_MouseMoveAnyEvent;
        KGUI_CallbackScope depth;
        cb(this, x, y);
    }
    RunCallback(CALLBACK_MOUSEMOVEANY, {"%id", "%x", "%y", "%left", "%right"},
                {std::to_string(FID), std::to_string(x), std::to_string(y), BoolText(FMouseDown[0]),
                 BoolText(FMouseDown[1])});
}

void TKGUI_Element::DoMouseUp_Any(uint8_t button, int32_t x, int32_t y) {
    if (FICallback_MouseUpAnyEvent) {
        TKGUI_Callback_Internal_MouseUpAnyEvent cb = FICallback_MouseUpAnyEvent;
        KGUI_CallbackScope depth;
        cb(this, button, x, y);
    }
    RunCallback(
        CALLBACK_MOUSEUPANY, {"%id", "%b", "%x", "%y"},
        {std::to_string(FID), std::to_string(button), std::to_string(x), std::to_string(y)});
}

void TKGUI_Element::DoMouseClick(uint8_t button, int32_t x, int32_t y) {
    FLastClickDouble = false;
    const uint32_t now = KGUI_GetTickCount();
    // A double click needs the same pixel and a short gap: with a system time of 500 the second
    // click must come within 599 ticks. The unsigned subtraction survives a wrap of the counter:
    // from 0xFFFFFF00 to 0x64 it gives 356. A stored time of 0 means no click yet.
    const bool dbl = FLastMouseClick != 0 && FLastMousePos[0] == x && FLastMousePos[1] == y &&
                     now - FLastMouseClick < platform::GetDoubleClickTime() + 100;
    FLastMouseClick = now;
    const std::vector<std::string> patterns{"%id", "%b", "%x", "%y"};
    const std::vector<std::string> values{std::to_string(FID), std::to_string(button),
                                          std::to_string(x), std::to_string(y)};
    if (dbl) {
        FLastClickDouble = true;
        // Forgets the place, so a quick third click starts afresh: four fast clicks give click,
        // double, click, double.
        FLastMousePos = {-1, -1};
        RunCallback(CALLBACK_MOUSEDBLCLICK, patterns, values);
        NativeMouse(false, 0, x, y, button, true);
    } else {
        FLastMousePos = {x, y};
        // Native code gets no call for a single click; DoMouseUp has already reported the release.
        RunCallback(CALLBACK_MOUSECLICK, patterns, values);
    }
}

void TKGUI_Element::DoMouseWheel(int32_t x, int32_t y, int16_t delta) {
    // With no bar in slot 0 the cast gives null and nothing scrolls.
    if (auto* bar = dynamic_cast<TKGUI_Scrollbar*>(FScrollbar[0])) bar->MouseWheelScroll(delta);
    // A turn of 0 stays away from native code, but the script callback below still runs.
    if (delta != 0) NativeMouse(false, delta, x, y, KGUI_BUTTON_WHEEL, false);
    RunCallback(CALLBACK_MOUSEWHEEL, {"%id", "%delta", "%x", "%y"},
                {std::to_string(FID), std::to_string(delta), std::to_string(x), std::to_string(y)});
}

// The base element ignores typed characters; WMChar has already checked visibility and state for
// classes that override this.
void TKGUI_Element::DoWMChar(char16_t) {}

void TKGUI_Element::DoKeyDown(uint32_t key) {
    RunCallback(CALLBACK_KEYDOWN, {"%id", "%k"}, {std::to_string(FID), std::to_string(key)});
}

void TKGUI_Element::DoKeyUp(uint32_t key) {
    RunCallback(CALLBACK_KEYUP, {"%id", "%k"}, {std::to_string(FID), std::to_string(key)});
}

void TKGUI_Element::DoKeyPress(uint32_t key) {
    RunCallback(CALLBACK_KEYPRESS, {"%id", "%k"}, {std::to_string(FID), std::to_string(key)});
    if (FDestroyed || !FICallback_KeyPress) return;
    TKGUI_Callback_Internal_KeyPress cb = FICallback_KeyPress;
    KGUI_CallbackScope depth;
    cb(this, key);
}

void TKGUI_Element::DoResize() {
    RunCallbackId(CALLBACK_RESIZED);
    // The parent hears of the new size only after the script, and not at all if the script
    // destroyed the element.
    if (!FDestroyed && FParent) FParent->ChildResized(this);
}

} // namespace kelm
