// The desktop: the root of the tree, its special children, key state, keyboard focus and hints.
#include "kgui/kgui_desktop.h"

#include "kgui/kgui_draw.h"
#include "kgui/kgui_registry.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Routes window input, drawing, keyboard focus and hints through the root of the element tree.
// Mouse presses, moves and releases try the special children front to back and then the ordinary
// tree; Draw runs the other way, tree first and special children last, so what is on top is also
// hit first. Handlers reached from here may destroy elements or the desktop itself, so the walks
// use a snapshot of pointers and test the destroyed flags after calls. Key state lives in two
// arrays that KeyDown and KeyUp keep in step. KGUI_MakeDesktop has to run before KGUIDesktop is
// used, and KGUI_FreeTree ends its life.
std::unique_ptr<TKGUI_Desktop> KGUIDesktop;
std::function<void()> KGUI_SetCursorPos;

namespace {

// Both limits are compared with sums of the frameTime passed to ActiveHintTimer, so they share its
// unit.
constexpr double kHintDelay = 0.7;
constexpr double kHintChaining = 3.7;

} // namespace

void KGUI_MakeDesktop(int32_t width, int32_t height) {
    if (KGUIDesktop) KGUI_FreeTree();
    KGUIDesktop = std::make_unique<TKGUI_Desktop>();
    // Registering comes before CreateCursor because the desktop has to hold id 0 before the cursor
    // takes the next id.
    KGUI_Registry.AddDesktop(KGUIDesktop.get());
    KGUIDesktop->FID = 0;
    KGUIDesktop->CreateCursor();
    // At this point the desktop still has its default size, so special children are told of an old
    // size of 1024 x 768 here.
    KGUIDesktop->SetWidth(width);
    KGUIDesktop->SetHeight(height);
}

void KGUI_FreeTree() {
    {
        // The guard's scope ends before the desktop object itself is deleted below.
        KGUI_Busy busy;
        if (KGUIDesktop) KGUIDesktop->Destroy();
        KGUI_FreeParentless();
    }
    KGUIDesktop.reset();
    KGUI_Registry.Clear();
    // These globals are plain pointers into the tree just deleted and would dangle if left set.
    MouseOverGUI = nullptr;
    MouseDownEle = nullptr;
    MouseDownButton = 0;
    KGUI_KeyboardEle = nullptr;
    // Ids left in the list would be sent to Lua by the first Draw of the next desktop.
    KGUI_Registry.DropDeletedIDs();
}

TKGUI_Desktop::TKGUI_Desktop() : TKGUI_Element(nullptr, false) {
    FColour = {0, 0, 0, 1};
    FW = KGUI_DESKTOP_DEF_WIDTH;
    FH = KGUI_DESKTOP_DEF_HEIGHT;
    // Clips both passes of Draw, the tree and the special children, to the desktop's rectangle.
    FScissor = true;
}

TKGUI_Desktop::~TKGUI_Desktop() {
    // Special children first, last to first, then the tree (the members' own destruction).
    while (!FSpecialChildren.empty())
        FSpecialChildren.pop_back();
}

void TKGUI_Desktop::DestroyAll() {
    while (!FSpecialChildren.empty()) {
        TKGUI_Element* last = FSpecialChildren.back().get();
        last->Destroy();
        // Destroy may already have taken the element out of the list. The comparison by address
        // pops it just when it is still last; an unconditional pop_back could delete its neighbour
        // without Destroy.
        if (!FSpecialChildren.empty() && FSpecialChildren.back().get() == last)
            FSpecialChildren.pop_back();
    }
    FCursor = nullptr;
    DeleteChildren();
}

// Copies the raw pointers in list order, front first, so that a handler can add, remove or reorder
// special children while a caller loops. The pointers carry no ownership, which is why callers
// test Destroyed() before using one.
std::vector<TKGUI_Element*> TKGUI_Desktop::SpecialSnapshot() const {
    std::vector<TKGUI_Element*> out;
    for (const auto& e : FSpecialChildren)
        out.push_back(e.get());
    return out;
}

void TKGUI_Desktop::CreateCursor() {
    TKGUI_Element* cursor = KGUI_Registry.CreateElement(TYPE_ELEMENT, -1);
    if (!cursor) return;
    // Starts hidden, so no cursor element is drawn until something sets it visible.
    cursor->FVisible = false;
    FCursor = cursor;
}

void TKGUI_Desktop::AddSpecialChild(std::unique_ptr<TKGUI_Element> e) {
    if (!e) return;
    // The desktop is a special child's parent: it follows the desktop's size by its anchors and
    // inherits its visibility, enabled state and alpha, but it is not one of its children.
    e->FParent = this;
    e->FSpecial = true;
    // A new special child goes to the back: drawn before the others and asked last for mouse
    // events.
    FSpecialChildren.push_back(std::move(e));
}

// Hands ownership to the caller, or returns null when e is not in the list. FParent and FSpecial
// keep their values, so a caller that places the element elsewhere has to set them.
std::unique_ptr<TKGUI_Element> TKGUI_Desktop::RemoveSpecialChild(TKGUI_Element* e) {
    auto it = std::find_if(FSpecialChildren.begin(), FSpecialChildren.end(),
                           [e](const auto& p) { return p.get() == e; });
    if (it == FSpecialChildren.end()) return nullptr;
    std::unique_ptr<TKGUI_Element> owned = std::move(*it);
    FSpecialChildren.erase(it);
    // FCursor does not own its element and must not outlive its place in the list.
    if (FCursor == e) FCursor = nullptr;
    return owned;
}

// For a special child the front is index 0: with [A, B, C], bringing C forward gives [C, A, B].
// Ordinary children are left to the base class, which keeps its own list.
void TKGUI_Desktop::BringChildToFront(TKGUI_Element* child) {
    if (child && child->FSpecial) {
        auto it = std::find_if(FSpecialChildren.begin(), FSpecialChildren.end(),
                               [child](const auto& p) { return p.get() == child; });
        if (it == FSpecialChildren.end()) return;
        std::unique_ptr<TKGUI_Element> owned = std::move(*it);
        FSpecialChildren.erase(it);
        FSpecialChildren.insert(FSpecialChildren.begin(), std::move(owned));
        return;
    }
    TKGUI_Element::BringChildToFront(child);
}

void TKGUI_Desktop::SendChildToBack(TKGUI_Element* child) {
    if (child && child->FSpecial) {
        auto it = std::find_if(FSpecialChildren.begin(), FSpecialChildren.end(),
                               [child](const auto& p) { return p.get() == child; });
        if (it == FSpecialChildren.end()) return;
        std::unique_ptr<TKGUI_Element> owned = std::move(*it);
        FSpecialChildren.erase(it);
        // The end of the list is the back: with [A, B, C], sending A back gives [B, C, A], and
        // Draw then paints A first, under the other two.
        FSpecialChildren.push_back(std::move(owned));
        return;
    }
    TKGUI_Element::SendChildToBack(child);
}

void TKGUI_Desktop::SetWidth(double w) {
    // Taken before the base class changes the width, since Resized needs the size the special
    // children were last fitted to. Going from 1024 x 768 to 1600 x 900, SetWidth passes 1024 x
    // 768 and a following SetHeight passes 1600 x 768.
    const TKGUI_Size old = GetSize();
    TKGUI_Element::SetWidth(w);
    for (TKGUI_Element* e : SpecialSnapshot())
        if (!e->Destroyed()) e->Resized(old);
}

void TKGUI_Desktop::SetHeight(double h) {
    const TKGUI_Size old = GetSize();
    TKGUI_Element::SetHeight(h);
    for (TKGUI_Element* e : SpecialSnapshot())
        if (!e->Destroyed()) e->Resized(old);
}

bool TKGUI_Desktop::MouseOverElements(int32_t x, int32_t y) {
    // Walks the ordinary children from last to first and stops at the first hit. Special children
    // are not asked, so a pointer over one of them alone gives false.
    for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it) {
        TKGUI_Element* c = it->get();
        if (c->MouseOverElements(KGUI_Offset(x, KGUI_Trunc(c->FX)),
                                 KGUI_Offset(y, KGUI_Trunc(c->FY))))
            return true;
    }
    return false;
}

// --- drawing ---

void TKGUI_Desktop::DoDraw() {
    TKGUI_Element::DoDraw();
}

void TKGUI_Desktop::Draw(bool) {
    // Destroyed elements are freed before the guard is taken and while this method holds no
    // element pointers yet.
    KGUI_FreeDestroyed();
    KGUI_Busy busy;
    if (!KGUI_Registry.DeletedIDs().empty()) KGUI_Registry.SendDeletedIDsToLUA();
    if (FDestroyed) return;
    // A hidden element must not keep the focus; with it cleared, KeyDown and KeyUp go to Lua
    // again.
    if (KGUI_KeyboardEle && !KGUI_KeyboardEle->Visibility()) KGUI_KeyboardEle = nullptr;
    TKGUI_Element::Draw(false);
    if (FDestroyed || !Visibility() || FSpecialChildren.empty()) return;
    // Copied once so that a handler changing FScissor during the pass cannot unbalance push and
    // pop. The base Draw has already popped its own rectangle, hence the second push for the
    // special children.
    const bool scissor = FScissor;
    if (scissor && Renderer)
        KGUI_PushScissor(KGUI_Trunc(GetAbsX()), KGUI_Trunc(Renderer->GetHeight() - GetAbsY() - FH),
                         KGUI_Trunc(FW), KGUI_Trunc(FH));
    // Runs before the snapshot, so changes the hook makes to the special children show in this
    // same frame.
    if (KGUI_SetCursorPos) KGUI_SetCursorPos();
    const std::vector<TKGUI_Element*> specials = SpecialSnapshot();
    // Back to front: index 0 is painted last and ends up on top.
    for (auto it = specials.rbegin(); it != specials.rend(); ++it)
        if (!(*it)->Destroyed() && !FDestroyed) (*it)->Draw(false);
    if (scissor && Renderer) KGUI_PopScissor();
}

// --- mouse ---

bool TKGUI_Desktop::MouseMove(int32_t x, int32_t y) {
    KGUI_Busy busy;
    FMouseX = x;
    FMouseY = y;
    bool handled = false;
    for (TKGUI_Element* e : SpecialSnapshot()) {
        // An earlier handler in this loop may have destroyed the element or made it an ordinary
        // child since the snapshot was taken.
        if (e->Destroyed() || !e->FSpecial) continue;
        if (e->MouseMove(KGUI_Offset(x, KGUI_Trunc(e->FX)), KGUI_Offset(y, KGUI_Trunc(e->FY)))) {
            handled = true;
            break;
        }
        if (FDestroyed) return true;
    }
    if (!handled && !FDestroyed) handled = TKGUI_Element::MouseMove(x, y);
    // Runs whether or not the move was handled, so elements away from the pointer hear of it too.
    if (!FDestroyed) MouseMove_Any(x, y);
    return handled;
}

void TKGUI_Desktop::MouseMove_Any(int32_t x, int32_t y) {
    for (TKGUI_Element* e : SpecialSnapshot()) {
        if (e->Destroyed() || !e->FSpecial) continue;
        e->MouseMove_Any(KGUI_Offset(x, KGUI_Trunc(e->FX)), KGUI_Offset(y, KGUI_Trunc(e->FY)));
        if (FDestroyed) return;
    }
    TKGUI_Element::MouseMove_Any(x, y);
}

// The first taker ends the walk. Unlike moves and releases, a press has no second pass to the
// other elements. If a handler destroys the desktop the press counts as handled.
bool TKGUI_Desktop::MouseDown(uint8_t button, int32_t x, int32_t y) {
    KGUI_Busy busy;
    for (TKGUI_Element* e : SpecialSnapshot()) {
        if (e->Destroyed() || !e->FSpecial) continue;
        if (e->MouseDown(button, KGUI_Offset(x, KGUI_Trunc(e->FX)),
                         KGUI_Offset(y, KGUI_Trunc(e->FY))))
            return true;
        if (FDestroyed) return true;
    }
    return TKGUI_Element::MouseDown(button, x, y);
}

bool TKGUI_Desktop::MouseUp(uint8_t button, int32_t x, int32_t y) {
    KGUI_Busy busy;
    bool handled = false;
    for (TKGUI_Element* e : SpecialSnapshot()) {
        if (e->Destroyed() || !e->FSpecial) continue;
        if (e->MouseUp(button, KGUI_Offset(x, KGUI_Trunc(e->FX)),
                       KGUI_Offset(y, KGUI_Trunc(e->FY)))) {
            handled = true;
            break;
        }
        if (FDestroyed) return true;
    }
    if (!handled && !FDestroyed) handled = TKGUI_Element::MouseUp(button, x, y);
    // An element pressed earlier learns of the release even when another element handled it.
    if (!FDestroyed) MouseUp_Any(button, x, y);
    return handled;
}

void TKGUI_Desktop::MouseUp_Any(uint8_t button, int32_t x, int32_t y) {
    for (TKGUI_Element* e : SpecialSnapshot()) {
        if (e->Destroyed() || !e->FSpecial) continue;
        e->MouseUp_Any(button, KGUI_Offset(x, KGUI_Trunc(e->FX)),
                       KGUI_Offset(y, KGUI_Trunc(e->FY)));
        if (FDestroyed) return;
    }
    TKGUI_Element::MouseUp_Any(button, x, y);
}

bool TKGUI_Desktop::MouseWheel(int32_t x, int32_t y, int16_t delta) {
    KGUI_Busy busy;
    // Special children are not offered the wheel; it goes straight to the ordinary tree.
    return TKGUI_Element::MouseWheel(x, y, delta);
}

// --- keys ---

bool TKGUI_Desktop::GetKey(int64_t key) const {
    // Checked in 64 bits before the cast, so -1 or 65536 reads as not held instead of indexing
    // outside the array.
    if (key < 0 || key > 65535) return false;
    return FKeys[static_cast<size_t>(key)];
}

// FKeys marks keys that are down, FKeys2 those whose release will produce a KeyPress. Clearing
// only FKeys2 cancels pending presses while held keys stay held; a repeated KeyDown does not arm
// them again, because FKeys is still set.
void TKGUI_Desktop::ResetKeys2() {
    std::fill(FKeys2.begin(), FKeys2.end(), false);
}

void TKGUI_Desktop::KeyDown(uint32_t key) {
    KGUI_Busy busy;
    if (KGUI_KeyboardEle)
        KGUI_KeyboardEle->KeyDown(key);
    else {
        KGUI_CallbackScope scope;
        KGUI_RunLua("FROMKGUI_KEYDOWN(" + std::to_string(key) + ");");
    }
    if (FDestroyed) return;
    DoKeyDown(key);
    // Larger codes reach the handlers but have no slot in the arrays.
    if (key > 65535 || FDestroyed) return;
    // Has to test FKeys before it is set: only the change from up to down arms the press. Key 65
    // arriving down, down, up therefore gives one KeyPress.
    if (!FKeys[key]) FKeys2[key] = true;
    FKeys[key] = true;
}

void TKGUI_Desktop::KeyUp(uint32_t key) {
    KGUI_Busy busy;
    if (KGUI_KeyboardEle)
        KGUI_KeyboardEle->KeyUp(key);
    else {
        KGUI_CallbackScope scope;
        KGUI_RunLua("FROMKGUI_KEYUP(" + std::to_string(key) + ");");
    }
    if (FDestroyed) return;
    DoKeyUp(key);
    if (key > 65535 || FDestroyed) return;
    // The press is sent before the flags are cleared, so GetKey still reports the key as held
    // inside its handlers.
    if (FKeys2[key]) KeyPress(key);
    if (FDestroyed) return;
    FKeys[key] = false;
    FKeys2[key] = false;
}

void TKGUI_Desktop::KeyPress(uint32_t key) {
    KGUI_Busy busy;
    if (KGUI_KeyboardEle) KGUI_KeyboardEle->KeyPress(key);
    if (!FDestroyed) DoKeyPress(key);
}

void TKGUI_Desktop::WMChar(char16_t ch) {
    KGUI_Busy busy;
    if (KGUI_KeyboardEle) KGUI_KeyboardEle->WMChar(ch);
    if (!FDestroyed) DoWMChar(ch);
}

uint8_t TKGUI_Desktop::MakeShiftState(uint8_t button, bool doubleClick) const {
    // Packs button and modifier state into bits. Button 0 with a double click and key 17 held
    // gives 8 + 64 + 4 = 76; buttons other than 0 and 1 add nothing.
    uint8_t s = button == 0 ? 8 : button == 1 ? 16 : 0;
    if (doubleClick) s |= 64;
    if (GetKey(16)) s |= 1;
    if (GetKey(17)) s |= 4;
    if (GetKey(18)) s |= 2;
    return s;
}

// --- hints ---

void TKGUI_Desktop::ShowHint(TKGUI_Element* element, int32_t x, int32_t y) {
    const std::string chunk = "FROMKGUI_HINT_SHOW(" + KGUI_LuaLongString(element->FHint) + "," +
                              std::to_string(x) + "," + std::to_string(y) + ")";
    // The hint state is complete before Lua runs, so a script calling back into the desktop finds
    // the chaining period already open, and element is not touched after the call.
    ActiveHintTime = kHintChaining;
    LastHint = element;
    KGUI_CallbackScope scope;
    KGUI_RunLua(chunk);
}

void TKGUI_Desktop::SetActiveHint(TKGUI_Element* element, int32_t x, int32_t y) {
    if (element == ActiveHint) return;
    // While no element waits, a positive ActiveHintTime means a hint was shown recently, and
    // another element gets its hint at once. The element last shown has to wait the delay again. A
    // null element cannot get here, because it equals the null ActiveHint and has already
    // returned.
    if (!ActiveHint && ActiveHintTime > 0 && element != LastHint) {
        ShowHint(element, x, y);
        return;
    }
    ActiveHint = element;
    // Restarts the wait for a new element. A null element cancels a pending hint, and the zero
    // time keeps the next one from being chained.
    ActiveHintTime = 0;
    ActiveHintX = x;
    ActiveHintY = y;
}

void TKGUI_Desktop::ActiveHintTimer(double frameTime) {
    KGUI_Busy busy;
    if (ActiveHint) {
        // ActiveHintTime counts up while an element waits and down afterwards. With frames of 0.25
        // the delay of 0.7 is passed on the third call, at 0.75.
        ActiveHintTime += frameTime;
        if (ActiveHintTime >= kHintDelay) {
            TKGUI_Element* e = ActiveHint;
            ActiveHint = nullptr;
            // If the pointer has left in the meantime, nothing is shown and the chaining state is
            // reset as well.
            if (e->FMouseOver) {
                ShowHint(e, ActiveHintX, ActiveHintY);
            } else {
                LastHint = nullptr;
                ActiveHintTime = 0;
            }
        }
        return;
    }
    if (ActiveHintTime > 0) {
        ActiveHintTime -= frameTime;
        // Once the period runs out, the same element is no longer treated as the last one shown.
        if (ActiveHintTime <= 0) LastHint = nullptr;
    }
}

} // namespace kelm
