// The element base: defaults, ownership and destruction, the tree, anchors and resizing, and the
// texture, font, shader, mask and rotation settings. Input is in kgui_input.cpp, drawing in
// kgui_draw.cpp.
#include "kgui/kgui_element.h"

#include "core/diag/serr.h"
#include "core/text/ascii_text.h"
#include "core/text/stream.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_scroll.h"
#include "platform/clock.h"
#include "platform/utf.h"
#include "render/font_manager.h"
#include "render/image_decoders.h"
#include "render/ogl.h"
#include "render/shader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>

namespace kelm {

// None of these pointers owns its element. ReleaseResources clears those that name an element on
// its way out, so a new global of this kind needs a line there too.
TKGUI_Element* MouseOverGUI = nullptr;
TKGUI_Element* MouseDownEle = nullptr;
uint8_t MouseDownButton = 0;
TKGUI_Element* KGUI_KeyboardEle = nullptr;
TKGUI_Element* ActiveHint = nullptr;
TKGUI_Element* LastHint = nullptr;
double ActiveHintTime = 0;
int32_t ActiveHintX = 0;
int32_t ActiveHintY = 0;
int32_t ExtraSpacing = 1;
bool KGUI_ClickTest = false;
std::function<void(const std::string& chunk)> KGUI_LuaRun;
// A pointer, so that another clock can be put in its place; the edit's caret blinks by it.
uint32_t (*KGUI_GetTickCount)() = platform::GetTickCount;

namespace {

// Elements without a parent (made under an id that names nothing).
std::vector<std::unique_ptr<TKGUI_Element>>& Parentless() {
    static std::vector<std::unique_ptr<TKGUI_Element>> list;
    return list;
}

// Destroyed elements whose memory waits until the GUI is no longer busy.
std::vector<std::unique_ptr<TKGUI_Element>>& Graveyard() {
    static std::vector<std::unique_ptr<TKGUI_Element>> list;
    return list;
}

// How many KGUI_Busy and KGUI_CallbackScope objects are alive. Above zero, destroyed elements and
// released fonts are kept, because code further up the stack may still use them.
int32_t busyDepth = 0;

// Font references elements let go of while the GUI was busy: a drawing in progress may still
// measure or draw with the font.
std::vector<TOGL_Font_Base*>& FontsToRelease() {
    static std::vector<TOGL_Font_Base*> list;
    return list;
}

void ReleaseFont(TOGL_Font_Base* font) {
    if (!font) return;
    if (busyDepth > 0)
        FontsToRelease().push_back(font);
    else
        font->Free();
}

// Moves the ownership out and keeps the order of the rest. An element that is not in the list
// gives null, which KGUI_Detach relies on to try the next place.
std::unique_ptr<TKGUI_Element> TakeFrom(std::vector<std::unique_ptr<TKGUI_Element>>& list,
                                        TKGUI_Element* e) {
    auto it = std::find_if(list.begin(), list.end(), [e](const auto& p) { return p.get() == e; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<TKGUI_Element> owned = std::move(*it);
    list.erase(it);
    return owned;
}

} // namespace

// Counts the ancestors: a root element, or null, has depth 0.
int32_t KGUI_NestingDepth(const TKGUI_Element* e) {
    int32_t depth = 0;
    for (const TKGUI_Element* p = e ? e->FParent : nullptr; p; p = p->FParent)
        ++depth;
    return depth;
}

int32_t KGUI_SubtreeHeight(const TKGUI_Element* e) {
    // (The nesting bound keeps this recursion as shallow as the tree.)
    int32_t height = 0;
    for (const auto& child : e->Children())
        height = std::max(height, KGUI_SubtreeHeight(child.get()) + 1);
    return height;
}

// An element counts as within itself, so ChangeParent also refuses to make an element its own
// parent.
bool KGUI_IsWithin(const TKGUI_Element* e, const TKGUI_Element* ancestor) {
    for (const TKGUI_Element* p = e; p; p = p->FParent)
        if (p == ancestor) return true;
    return false;
}

// Finds the depth of the deepest element after the move: under a parent at depth 3, an element
// with two levels below it reaches 3 + 1 + 2 = 6.
bool KGUI_NestsTooDeepUnder(const TKGUI_Element* parent, const TKGUI_Element* e) {
    return KGUI_NestingDepth(parent) + 1 + KGUI_SubtreeHeight(e) > KGUI_MAX_NESTING;
}

// --- helpers ---

TKGUI_Colour SetColour(float r, float g, float b, float a) {
    return {r, g, b, a};
}

TKGUI_Colour SetColourBGRI(int32_t c, float a) {
    // Red comes from the third byte and blue from the lowest: 0xFF8000 gives red 1, green about
    // 0.5 and blue 0.
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
            static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f, a};
}

TKGUI_Anchor SetAnchor(bool left, bool right, bool top, bool bottom) {
    // The record's order is left, top, right, bottom, unlike the parameters'; the values are
    // matched by position only.
    return {left, top, right, bottom};
}

std::array<int32_t, 4> SetSubCoords(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, w, h};
}

void KGUI_RunLua(const std::string& chunk) {
    if (KGUI_LuaRun) KGUI_LuaRun(chunk);
}

// Upper and lower case of ASCII letters are treated alike. The patterns are applied one after
// another to the whole text, so a value put in for one pattern can be changed by a later one.
std::string MultiStringReplace(const std::string& text, const std::vector<std::string>& patterns,
                               const std::vector<std::string>& values) {
    if (patterns.size() != values.size()) throw std::logic_error("Pattern array lengths differ");
    std::string result = text;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const std::string& pat = patterns[i];
        // An empty pattern would match everywhere without moving on, and the loop would not end.
        if (pat.empty()) continue;
        std::string out;
        size_t pos = 0;
        while (pos < result.size()) {
            bool match = pos + pat.size() <= result.size();
            for (size_t k = 0; match && k < pat.size(); ++k)
                match = AsciiLowerChar(result[pos + k]) == AsciiLowerChar(pat[k]);
            if (match) {
                out += values[i];
                // The search goes on behind the match, so a value that contains its own pattern is
                // not replaced again.
                pos += pat.size();
            } else {
                out += result[pos++];
            }
        }
        result = std::move(out);
    }
    return result;
}

std::string KGUI_LuaLongString(const std::u16string& text) {
    const std::string utf8 = platform::Utf16ToUtf8(text);
    std::string level;
    // Adds equals signs until the closing bracket does not occur in the text: "a]]b" contains "]]"
    // but not "]=]", so one sign is used.
    while (utf8.find("]" + level + "]") != std::string::npos)
        level += '=';
    // The line break after the opening bracket is dropped by Lua, so a text starting with one
    // keeps it.
    return "[" + level + "[\n" + utf8 + "]" + level + "]";
}

// --- busy state and ownership ---

KGUI_Busy::KGUI_Busy() {
    ++busyDepth;
}

KGUI_Busy::~KGUI_Busy() {
    // The outermost scope to end frees what was destroyed meanwhile; inner ones only count down.
    if (--busyDepth == 0) KGUI_FreeDestroyed();
}

KGUI_CallbackScope::KGUI_CallbackScope() {
    ++busyDepth;
}

KGUI_CallbackScope::~KGUI_CallbackScope() {
    // Unlike KGUI_Busy, this frees nothing, so the code that ran the callback can still read
    // FDestroyed of an element destroyed in it. The memory goes with a later KGUI_FreeDestroyed.
    --busyDepth;
}

void KGUI_FreeDestroyed() {
    // Something on the stack may still hold a pointer to a destroyed element.
    if (busyDepth > 0) return;
    // Freeing may run destructors that free more; take the list first.
    while (!Graveyard().empty()) {
        std::vector<std::unique_ptr<TKGUI_Element>> dead = std::move(Graveyard());
        Graveyard().clear();
        dead.clear();
    }
    std::vector<TOGL_Font_Base*> fonts;
    // The list is emptied first, so that freeing a font cannot alter the list being walked.
    fonts.swap(FontsToRelease());
    for (TOGL_Font_Base* f : fonts)
        f->Free();
}

void KGUI_FreeParentless() {
    // Destroy takes the element out of the list, which is what ends this loop.
    while (!Parentless().empty())
        Parentless().back()->Destroy();
}

size_t KGUI_PendingFreeCount() {
    return Graveyard().size();
}

TKGUI_Element* KGUI_Link(std::unique_ptr<TKGUI_Element> e) {
    // Taken before the ownership moves on, since e is empty afterwards.
    TKGUI_Element* raw = e.get();
    if (raw->FSpecial && KGUIDesktop) {
        KGUIDesktop->AddSpecialChild(std::move(e));
    } else if (raw->FParent) {
        TKGUI_Element* parent = raw->FParent;
        parent->AddChild(std::move(e));
    } else {
        // With neither desktop nor parent the element is an ordinary one. Left set, the flag would
        // make later calls look for it among the special children of a desktop created afterwards.
        raw->FSpecial = false;
        Parentless().push_back(std::move(e));
    }
    return raw;
}

// Looks where KGUI_Link may have put the element: with the desktop, the parent or the parentless
// list. The caller gets the ownership, or null if no place has it. The desktop is owned by its own
// global, so it is handed out first.
std::unique_ptr<TKGUI_Element> KGUI_Detach(TKGUI_Element* e) {
    if (e == KGUIDesktop.get()) return std::move(KGUIDesktop);
    std::unique_ptr<TKGUI_Element> owned;
    if (e->FSpecial && KGUIDesktop) owned = KGUIDesktop->RemoveSpecialChild(e);
    if (!owned && e->FParent) owned = e->FParent->RemoveChild(e);
    if (!owned) owned = TakeFrom(Parentless(), e);
    return owned;
}

// --- construction and destruction ---

TKGUI_Element::TKGUI_Element(TKGUI_Element* parent, bool special) {
    FSpecial = special;
    // Only the pointer is set here; the parent does not own the element until KGUI_Link adds it.
    FParent = parent;
    if (special) FNoMouseEvent = true;
    FFont.Name = "trebuchet ms H20Wdefault";
    FFont.Colour = {0.7f, 0.7f, 0.7f, 1};
    FFont.Disabled = {0.4f, 0.4f, 0.4f, 1};
    FFont.MouseOver = {1, 1, 1, 1};
    FTextures[0].Linear = true;
    FTextureCorners.Filename = "corners2.png";
    FTextureCorners.Linear = true;
    FRotateMatrix = IdentityMatrix();
}

TKGUI_Element::~TKGUI_Element() {
    // An element freed without Destroy (the tree's own destruction) still lets go of the globals
    // and resources that name it; its children follow through their destructors.
    if (!FDestroyed) ReleaseResources();
}

// Called by Destroy, or by the destructor when Destroy never ran, so it happens once for each
// element. It clears whatever names the element and gives back its textures, shader and font.
void TKGUI_Element::ReleaseResources() {
    if (MouseOverGUI == this) MouseOverGUI = nullptr;
    if (MouseDownEle == this) MouseDownEle = nullptr;
    if (KGUI_KeyboardEle == this) KGUI_KeyboardEle = nullptr;
    if (ActiveHint == this) {
        ActiveHint = nullptr;
        ActiveHintTime = 0;
    }
    if (LastHint == this) LastHint = nullptr;
    for (TKGUI_Texture& t : FTextures)
        SetATexture("", t);
    SetATexture("", FGlyph);
    SetATexture("", FTextureCorners);
    if (FShader) {
        KGUIShaderManager.FreeShader(FShader);
        FShader = nullptr;
    }
    FMask = {};
    DropFont();
    KGUI_Registry.ForgetReferences(this);
    // The entry is removed only if it still leads to this element, as the id may by now belong to
    // another.
    if (FID > 0 && KGUI_Registry.GetElement(FID) == this) KGUI_Registry.RemoveElement(FID);
    // Id 0 is the desktop's. Other elements can carry 0 as well and must not remove that entry.
    if (FID == 0 && this == KGUIDesktop.get() && KGUI_Registry.GetElement(0) == this)
        KGUI_Registry.RemoveElement(0);
}

// The order matters here: mark, release, destroy the children, detach, and free last. The mark
// comes first so that a nested call returns at once and the destructor does not release everything
// a second time.
void TKGUI_Element::Destroy() {
    if (FDestroyed) return;
    FDestroyed = true;
    // Has to be found out now, because ReleaseResources removes the registry entry.
    const bool registered =
        KGUI_Registry.GetElement(FID) == this && FID >= 0 && (FID > 0 || this == KGUIDesktop.get());
    if (auto* desktop = dynamic_cast<TKGUI_Desktop*>(this)) desktop->DestroyAll();
    ReleaseResources();
    DeleteChildren();
    // From here on this local variable keeps the element alive until the function is done with its
    // members.
    std::unique_ptr<TKGUI_Element> owned = KGUI_Detach(this);
    if (registered) KGUI_Registry.RegisterElementDeleted(FID);
    for (TKGUI_Element*& s : FScrollbar)
        s = nullptr;
    if (owned) {
        // While the GUI is busy, callers up the stack may still hold the pointer, so the memory
        // waits in the graveyard. Otherwise reset deletes this very object, and no member may be
        // touched after it.
        if (busyDepth > 0)
            Graveyard().push_back(std::move(owned));
        else
            owned.reset();
    }
}

void TKGUI_Element::DeleteChildren() {
    while (!FChildren.empty()) {
        TKGUI_Element* last = FChildren.back().get();
        // The child may be freed by this call, so afterwards the pointer is only compared, not
        // followed.
        last->Destroy();
        // Destroy always detaches; this keeps the loop finite whatever a kind does.
        if (!FChildren.empty() && FChildren.back().get() == last) {
            std::unique_ptr<TKGUI_Element> owned = std::move(FChildren.back());
            FChildren.pop_back();
            if (busyDepth > 0) Graveyard().push_back(std::move(owned));
        }
    }
}

// A copy of the pointers, so that a loop survives children being added, removed or reordered. It
// owns nothing: a child destroyed while the GUI is not busy is freed at once, and its pointer must
// not be read then.
std::vector<TKGUI_Element*> TKGUI_Element::ChildSnapshot() const {
    std::vector<TKGUI_Element*> out;
    out.reserve(FChildren.size());
    for (const auto& c : FChildren)
        out.push_back(c.get());
    return out;
}

// --- tree ---

void TKGUI_Element::AddChild(std::unique_ptr<TKGUI_Element> e) {
    if (!e) return;
    e->FParent = this;
    // The end of the list is the front: a new child lies over its siblings and is asked first
    // about the mouse.
    FChildren.push_back(std::move(e));
}

std::unique_ptr<TKGUI_Element> TKGUI_Element::RemoveChild(TKGUI_Element* e) {
    return TakeFrom(FChildren, e);
}

void TKGUI_Element::BringChildToFront(TKGUI_Element* child) {
    // Taking the child out and adding it again changes the order without destroying it; a pointer
    // that is not a child changes nothing.
    std::unique_ptr<TKGUI_Element> owned = TakeFrom(FChildren, child);
    if (owned) FChildren.push_back(std::move(owned));
}

void TKGUI_Element::SendChildToBack(TKGUI_Element* child) {
    std::unique_ptr<TKGUI_Element> owned = TakeFrom(FChildren, child);
    if (owned) FChildren.insert(FChildren.begin(), std::move(owned));
}

void TKGUI_Element::BringToFront() {
    // Special elements are kept by the desktop, so the parent's list would not have them.
    if (FSpecial && KGUIDesktop)
        KGUIDesktop->BringChildToFront(this);
    else if (FParent)
        FParent->BringChildToFront(this);
}

void TKGUI_Element::SendToBack() {
    if (FSpecial && KGUIDesktop)
        KGUIDesktop->SendChildToBack(this);
    else if (FParent)
        FParent->SendChildToBack(this);
}

// Returns true also when the parent is already the right one. FX and FY are kept, and as they
// count from the parent, the element usually shows up elsewhere on the screen.
bool TKGUI_Element::ChangeParent(TKGUI_Element* newParent) {
    if (FSpecial || FDestroyed) return false;
    // Null stands for the desktop.
    if (!newParent) newParent = KGUIDesktop.get();
    if (!newParent || newParent->FDestroyed) return false;
    if (newParent == FParent) return true;
    // Moving an element below itself would close a ring, and each walk up the parents would run
    // forever. All these refusals come before the detach, so a refused move leaves the tree as it
    // was.
    if (KGUI_IsWithin(newParent, this) || KGUI_NestsTooDeepUnder(newParent, this)) return false;
    std::unique_ptr<TKGUI_Element> owned = KGUI_Detach(this);
    if (!owned) return false;
    FParent = newParent;
    newParent->AddChild(std::move(owned));
    return true;
}

// --- state ---

void TKGUI_Element::SetKeyboardFocus() {
    KGUI_KeyboardEle = this;
    if (KGUIDesktop) KGUIDesktop->ResetKeys2();
}

// One hidden ancestor is enough to hide the element; GetEnabled treats disabled ones the same way.
bool TKGUI_Element::Visibility() {
    for (TKGUI_Element* e = this; e; e = e->FParent)
        if (!e->FVisible) return false;
    return true;
}

bool TKGUI_Element::GetEnabled() {
    for (TKGUI_Element* e = this; e; e = e->FParent)
        if (e->FDisabled) return false;
    return true;
}

// The factors multiply down the tree: 0.5 within a parent of 0.5 gives 0.25.
float TKGUI_Element::GetAlpha() {
    float a = 1;
    for (TKGUI_Element* e = this; e; e = e->FParent)
        a *= e->FAlpha;
    return a;
}

void TKGUI_Element::SetDisabled(bool b) {
    if (FDisabled == b) return;
    FDisabled = b;
    // Runs only on the change to disabled; enabling the element again calls nothing.
    if (b) RunCallbackId(CALLBACK_DISABLED);
}

void TKGUI_Element::SetVisible(bool b) {
    if (FVisible == b) return;
    FVisible = b;
    if (!b) RunCallbackId(CALLBACK_HIDDEN);
    // The hidden callback may have destroyed the element, and the second callback must not run for
    // it then.
    if (FDestroyed) return;
    RunCallback(CALLBACK_VISIBILITY, {"%id", "%vis"}, {std::to_string(FID), b ? "True" : "False"});
}

void TKGUI_Element::SetHint(const std::u16string& text) {
    // Setting the same text repeatedly must not restart a hint that is on show.
    if (text == FHint) return;
    FHint = text;
    // With the mouse already over the element, the hint is started anew at the mouse position; an
    // empty text just takes it away.
    if (MouseOverGUI == this) {
        ActiveHint = nullptr;
        LastHint = nullptr;
        if (!text.empty() && KGUIDesktop)
            KGUIDesktop->SetActiveHint(this, KGUIDesktop->FMouseX, KGUIDesktop->FMouseY);
    }
}

void TKGUI_Element::SetWrap(bool b) {
    FWordWrap = b;
}

void TKGUI_Element::DoUpdateScroll() {
    FUpdateScroll = false;
}

void TKGUI_Element::ChildResized(TKGUI_Element*) {}

void TKGUI_Element::Scrolled(int32_t, TKGUI_Element*) {}

void TKGUI_Element::AddMouseOffset(int32_t&, int32_t&) {}

void TKGUI_Element::SetScrollbar(int32_t id, int32_t index) {
    if (index < 0 || index > 1) return;
    TKGUI_Element* e = KGUI_Registry.GetElement(id);
    // An id that names nothing empties the slot, as well as reporting the error.
    if (!e) {
        FScrollbar[static_cast<size_t>(index)] = nullptr;
        SError("KGUI_Set", "Unable to find Scrollbar with ID <" + std::to_string(id) + ">",
               nullptr);
        return;
    }
    if (!dynamic_cast<TKGUI_Scrollbar*>(e)) {
        // The slot keeps what it had: the wheel and the scrolled kinds expect a bar there.
        SError("KGUI_Set", "Element with ID <" + std::to_string(id) + "> is not a TYPE_SCROLLBAR",
               nullptr);
        return;
    }
    FScrollbar[static_cast<size_t>(index)] = e;
}

// --- geometry ---

bool TKGUI_Element::DifferentSize(const TKGUI_Size& old) const {
    return old.X != FX || old.Y != FY || old.W != FW || old.H != FH;
}

// Width and height are set one after the other, so anchored children are adjusted twice, each time
// for the growth along one axis.
void TKGUI_Element::SetXYWH(double x, double y, double w, double h) {
    FX = x;
    FY = y;
    SetWidth(w);
    SetHeight(h);
}

void TKGUI_Element::SetWidth(double w) {
    const TKGUI_Size old = GetSize();
    // Must come before the loop: each child works out the growth from the parent's new size and
    // the old one it is handed.
    FW = w;
    for (TKGUI_Element* c : ChildSnapshot())
        if (!c->FDestroyed && c->FParent == this) c->Resized(old);
    // This only leaves a note; the drawing code, as in the edit's DoDraw, calls DoResize later.
    if (old.W != FW) FHasResized = true;
}

void TKGUI_Element::SetHeight(double h) {
    const TKGUI_Size old = GetSize();
    FH = h;
    for (TKGUI_Element* c : ChildSnapshot())
        if (!c->FDestroyed && c->FParent == this) c->Resized(old);
    if (old.H != FH) FHasResized = true;
}

void TKGUI_Element::Resized(const TKGUI_Size& oldParentSize) {
    // An element fixed to the left and top alone neither moves nor grows with its parent.
    if (FAnchor.Left && FAnchor.Top && !FAnchor.Right && !FAnchor.Bottom) return;
    if (!FParent) return;
    const TKGUI_Size old = GetSize();
    bool doChildren = false;
    const double growW = FParent->FW - oldParentSize.W;
    const double growH = FParent->FH - oldParentSize.H;
    // If the parent grows from 100 to 150, an element anchored left and right becomes 50 wider,
    // one anchored right moves by 50, and one with neither moves by 25. The vertical case below
    // works alike.
    if (FAnchor.Right) {
        if (FAnchor.Left) {
            FW += growW;
            doChildren = true;
        } else {
            FX += growW;
        }
    } else if (!FAnchor.Left) {
        // Cut to a whole number so that the element stays on whole pixels: growth by 5 moves it by
        // 2.
        FX += std::trunc(growW * 0.5);
    }
    if (FAnchor.Bottom) {
        if (FAnchor.Top) {
            FH += growH;
            doChildren = true;
        } else {
            FY += growH;
        }
    } else if (!FAnchor.Top) {
        FY += std::trunc(growH * 0.5);
    }
    // Children need adjusting only when this element itself may have grown; a mere move carries
    // them along through GetAbsX and GetAbsY.
    if (doChildren)
        for (TKGUI_Element* c : ChildSnapshot())
            if (!c->FDestroyed && c->FParent == this) c->Resized(old);
    if (DifferentSize(old)) FHasResized = true;
}

double TKGUI_Element::GetAbsX() {
    return FX + (FParent ? FParent->GetAbsX() : 0.0);
}

double TKGUI_Element::GetAbsY() {
    return FY + (FParent ? FParent->GetAbsY() : 0.0);
}

bool TKGUI_Element::OutsideParent() {
    if (!FParent) return false;
    double x = FX, y = FY;
    // A scroll box shows its children shifted by its scroll position, so the test uses the place
    // where they are seen.
    if (auto* box = dynamic_cast<TKGUI_ScrollBox*>(FParent)) {
        x -= box->FPosX;
        y -= box->FPosVis;
    }
    // An element that just touches the edge still counts as inside.
    return x + FW < 0 || x > FParent->FW || y + FH < 0 || y > FParent->FH;
}

bool TKGUI_Element::OutsideScreen() {
    const double ax = std::trunc(GetAbsX()), ay = std::trunc(GetAbsY());
    const double dw = KGUIDesktop ? KGUIDesktop->FW : 0, dh = KGUIDesktop ? KGUIDesktop->FH : 0;
    return ax + FW < 0 || ax > dw || ay > dh || ay + FH < 0;
}

namespace {

bool MaskBit(const TKGUI_Mask& m, int32_t mx, int32_t my) {
    mx = std::clamp(mx, 0, m.W - 1);
    my = std::clamp(my, 0, m.H - 1);
    // One bit for each pixel, row by row, lowest bit first: in a mask 10 wide, the point (3, 2) is
    // number 23, which is bit 7 of byte 2. The 64-bit product cannot overflow.
    const int64_t c = static_cast<int64_t>(my) * m.W + mx;
    return (m.Data[static_cast<size_t>(c / 8)] >> (c % 8)) & 1;
}

// The mask pixel of an element point; an element one pixel wide or high reads the mask's first
// column or row, where the scaling would divide by zero.
int32_t ScaleToMask(double v, double size, int32_t maskSize) {
    if (size <= 1 || maskSize <= 1) return 0;
    // Maps the first pixel to the first and the last to the last: for an element 100 wide and a
    // mask 50 wide, 99 becomes 49.
    return KGUI_Trunc(v / (size - 1) * (maskSize - 1));
}

} // namespace

// The point counts from the element's own top left corner; the right and bottom edges lie outside.
// Without a mask the whole rectangle is hit.
bool TKGUI_Element::InArea(int32_t x, int32_t y) {
    if (!(x >= 0 && x < FW && y >= 0 && y < FH)) return false;
    if (FMask.Data.empty()) return true;
    return MaskBit(FMask, ScaleToMask(x, FW, FMask.W), ScaleToMask(y, FH, FMask.H));
}

// Here x and y are this element's position as seen from the other one, and may be negative.
bool TKGUI_Element::InAreaOfElement(int32_t x, int32_t y, TKGUI_Element* other) {
    if (!(x + FW >= 0 && x < other->FW && y + FH >= 0 && y < other->FH)) return false;
    if (FMask.Data.empty()) return true;
    // Only the pixels over the other element can hit it.
    const int64_t i0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t j0 = std::max<int64_t>(0, -static_cast<int64_t>(y));
    // The range ends where either element ends. With x = -10, a width of 50 here and 30 in the
    // other, only columns 10 to 39 are looked at.
    const int64_t i1 = std::min<int64_t>(
        KGUI_Trunc(FW), static_cast<int64_t>(KGUI_Trunc(std::ceil(other->FW))) - x);
    const int64_t j1 = std::min<int64_t>(
        KGUI_Trunc(FH), static_cast<int64_t>(KGUI_Trunc(std::ceil(other->FH))) - y);
    if (i1 <= i0 || j1 <= j0) return false;
    // Two overlapping elements larger than any screen are sampled on a grid of at most 4096 x
    // 4096 points (their last column and row always among them), so that sizes a script sets
    // cannot make one call run for ages.
    constexpr int64_t kSide = 4096;
    // Rounded up so that the grid stays within the limit: 10000 columns give a step of 3, while up
    // to 4096 columns are all tested.
    const int64_t si = std::max<int64_t>(1, (i1 - i0 + kSide - 1) / kSide);
    const int64_t sj = std::max<int64_t>(1, (j1 - j0 + kSide - 1) / kSide);
    auto hit = [&](int64_t i, int64_t j) {
        const auto ii = static_cast<int32_t>(i), jj = static_cast<int32_t>(j);
        return MaskBit(FMask, ScaleToMask(ii, FW, FMask.W), ScaleToMask(jj, FH, FMask.H)) &&
               other->InArea(KGUI_Offset(x, -i), KGUI_Offset(y, -j));
    };
    // A step that would pass the end lands on the last column instead, once. For 10 columns and a
    // step of 4, the loop visits 0, 4, 8 and 9.
    for (int64_t i = i0; i < i1; i = i + si < i1 || i == i1 - 1 ? i + si : i1 - 1)
        for (int64_t j = j0; j < j1; j = j + sj < j1 || j == j1 - 1 ? j + sj : j1 - 1)
            if (hit(i, j)) return true;
    return false;
}

bool TKGUI_Element::MouseOverElements(int32_t x, int32_t y) {
    // Such an element does not catch the mouse itself, but its children can. They are asked from
    // the front backwards, with the point moved into their own coordinates.
    if (FNoMouseEventOnlyThis) {
        if (!Visibility() || FAlpha <= 0) return false;
        for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it) {
            TKGUI_Element* c = it->get();
            if (c->MouseOverElements(KGUI_Offset(x, KGUI_Trunc(c->FX)),
                                     KGUI_Offset(y, KGUI_Trunc(c->FY))))
                return true;
        }
        return false;
    }
    return !FNoMouseEvent && Visibility() && FAlpha > 0 && InArea(x, y);
}

void TKGUI_Element::ClearMouseDown() {
    FMouseDown = {};
    for (const auto& c : FChildren)
        c->ClearMouseDown();
}

// --- textures, fonts, shader, mask, rotation ---

void TKGUI_Element::SetATexture(const std::string& name, TKGUI_Texture& texture) {
    // An index means that the texture manager holds the image and must be the one to free it.
    // Naming the same file again then keeps the loaded image.
    if (texture.Index >= 0) {
        if (!name.empty() && name == texture.Filename) return;
        TextureManager.FreeTexture(texture);
    } else if (texture.ID != 0 && texture.Filename != "<NODELETE>") {
        const auto id = static_cast<GLuint>(texture.ID);
        if (OGLContextCurrent()) glDeleteTextures(1, &id);
    }
    texture.Filename = name;
    // Only the name is kept for now; an id of 0 tells the drawing code to load the image when it
    // is first needed.
    texture.ID = 0;
    texture.Index = -1;
    texture.Actual = false;
    texture.Anim.Animated = false;
}

void TKGUI_Element::SetTexture(const std::string& name) {
    SetATexture(name, FTextures[0]);
}

void TKGUI_Element::SetTexture2(const std::string& name) {
    SetATexture(name, FTextures[1]);
}

void TKGUI_Element::SetTexture3(const std::string& name) {
    SetATexture(name, FTextures[2]);
}

void TKGUI_Element::SetTextureCorners(const std::string& name) {
    SetATexture(name, FTextureCorners);
}

void TKGUI_Element::SetGlyph(const std::string& name) {
    SetATexture(name, FGlyph);
}

void TKGUI_Element::SetTextureID(uint32_t id, int32_t width, int32_t height, int32_t awidth,
                                 int32_t aheight) {
    TKGUI_Texture& t = FTextures[0];
    // The old texture goes first, while its own name still says how to free it. The marker name
    // set next keeps the caller's texture from being deleted later.
    SetATexture("", t);
    t.Filename = "<NODELETE>";
    t.ID = static_cast<int32_t>(id);
    t.Width = width;
    t.Height = height;
    t.AWidth = awidth;
    t.AHeight = aheight;
    t.Actual = width != awidth || height != aheight;
    t.Anim.Animated = false;
}

namespace {

// A number field of the font text; text that is not a number gives the default.
double FontField(const std::string& s, double def) {
    if (s.empty()) return def;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Trailing text, as in "1.5x", makes the whole field invalid, and so do infinity and NaN.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return def;
    return v;
}

} // namespace

void TKGUI_Element::DropFont() {
    if (!FHeldFont) return;
    // The font in use is cleared only if it is the one held here, so that no pointer to a released
    // font stays behind.
    if (FFont.Font == FHeldFont) FFont.Font = nullptr;
    ReleaseFont(FHeldFont);
    FHeldFont = nullptr;
}

// The text is a name followed by up to four numbers: scale, least range, greatest range and
// character gap. "name;2;;;1" gives a scale of 2, both ranges 0 and a gap of 1. The font itself is
// looked up by the next GetFont.
void TKGUI_Element::SetFontName(const std::string& text) {
    FFont.Font = nullptr;
    DropFont();
    FFont.Scale = 1.0;
    FFont.MinRange = 0;
    FFont.MaxRange = 0;
    FFont.CharGap = 0;
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() < 5) {
        const size_t semi = text.find(';', start);
        // The fifth field takes all the rest, further semicolons included, and is then no valid
        // number, so the gap becomes 0.
        if (semi == std::string::npos || fields.size() == 4) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, semi - start));
        start = semi + 1;
    }
    FFont.Name = fields[0];
    if (fields.size() > 1) FFont.Scale = FontField(fields[1], 1.0);
    if (fields.size() > 2) FFont.MinRange = FontField(fields[2], 0);
    if (fields.size() > 3) FFont.MaxRange = FontField(fields[3], 0);
    if (fields.size() > 4) {
        const double gap = FontField(fields[4], 0);
        // The range is checked before the cast, as converting a value that does not fit is
        // undefined.
        FFont.CharGap =
            gap == std::trunc(gap) && gap >= 0 && gap <= 65535 ? static_cast<uint16_t>(gap) : 0;
    }
}

void TKGUI_Element::SetFontScale(double s) {
    FFont.Scale = s;
    // The scale is part of the font lookup, so the font found for the old scale is let go.
    FFont.Font = nullptr;
    DropFont();
}

void TKGUI_Element::GetFont() {
    if (FFont.Font) return;
    std::string name = FFont.Name;
    if (name.empty()) return;
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("\\/");
    // A dot before the last slash belongs to a folder name, so such a name still gets the
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += ".qvf";
    TOGL_Font_Base* font = FontManager.GetFont("\\fonts\\" + name, FFont.Scale);
    // The new reference is taken before the old one is dropped, so a font that is both cannot lose
    // its last reference in between. If nothing was found, the font stays null, callers have to
    // check for that, and the next call tries again.
    if (font) font->AddReference();
    DropFont();
    FHeldFont = font;
    FFont.Font = font;
}

void TKGUI_Element::SetShader(const std::string& name, int32_t width, int32_t height, int32_t,
                              int32_t, int32_t, int32_t) {
    const std::string dir = "shaders\\";
    const std::string fs = dir + name + ".fglsl";
    // A missing or empty fragment shader leaves the current shader in place.
    if (LoadTxTFile(fs).empty()) return;
    std::string vs = "KGUI3.vglsl";
    if (Renderer) {
        const TOGLVer v = Renderer->Version();
        // Version 2 and below take KGUI2, 3.0 to 3.2 keep KGUI3, and 3.3 and above take KGUI330.
        if (v.Major <= 2)
            vs = "KGUI2.vglsl";
        else if (v.Major > 3 || (v.Major == 3 && v.Minor > 2))
            vs = "KGUI330.vglsl";
    }
    // The old shader is gone before the new one is built, so a failed build leaves the element
    // without any.
    if (FShader) {
        KGUIShaderManager.FreeShader(FShader);
        FShader = nullptr;
    }
    TKGUI_Shader* shader = KGUIShaderManager.CreateShader(dir + vs, fs);
    if (!shader || !shader->Shader || shader->Shader->ProgID() <= 0) {
        if (shader) KGUIShaderManager.FreeShader(shader);
        return;
    }
    FShader = shader;
    FShaderTime = 0;
    TGLSL_Program& p = *shader->Shader;
    shader->Locations = {static_cast<uint32_t>(p.GetLocation("iResolution")),
                         static_cast<uint32_t>(p.GetLocation("iGlobalTime")),
                         static_cast<uint32_t>(p.GetLocation("iMouse")),
                         static_cast<uint32_t>(p.GetLocation("uCustom"))};
    if (OGLContextCurrent()) glUseProgram(0);
    shader->Resolution = {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    FShaderCustom = {};
}

void TKGUI_Element::SetShader_Custom(float a, float b, float c, float d) {
    // Values set before there is a shader are dropped, and SetShader zeroes them, so call this
    // after it.
    if (FShader) FShaderCustom = {a, b, c, d};
}

void TKGUI_Element::SetBlendFunc(uint32_t src, uint32_t dst) {
    FTexture_BlendFuncSet = true;
    FTexture_BlendFunc = {src, dst};
}

void TKGUI_Element::SetMask(const std::string& file) {
    // Cleared first: whatever fails below, the element ends up without a mask and its whole
    // rectangle can be hit.
    FMask = {};
    if (!CustomTextureLoader) return;
    std::string name = file;
    std::unique_ptr<TStream> stream = CustomTextureLoader(name);
    if (!stream) return;
    int32_t w = 0, h = 0, bits = 4;
    uint8_t trans = 0;
    std::vector<uint8_t> pixels;
    try {
        pixels = LoadPNG(*stream, w, h, bits, trans);
    } catch (const Exception&) {
        return;
    }
    // LoadPNG's result is used only with four bytes a pixel and enough data for the full size,
    // since the loop below reads without further checks.
    if (w <= 0 || h <= 0 || bits != 4 ||
        pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return;
    TKGUI_Mask m;
    m.W = w;
    m.H = h;
    // Rounded up to whole bytes: 10 x 3 pixels are 30 bits and take 4 bytes.
    m.Data.assign((static_cast<size_t>(w) * static_cast<size_t>(h) + 7) / 8, 0);
    for (int32_t row = 0; row < h; ++row) {
        // The decoder gives the bottom row first.
        const size_t src = static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4;
        for (int32_t col = 0; col < w; ++col) {
            const size_t c =
                static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col);
            // A pixel can be hit when its fourth byte, the alpha, is above 126, so about half
            // opaque or more.
            if (pixels[src + static_cast<size_t>(col) * 4 + 3] > 126)
                m.Data[c / 8] = static_cast<uint8_t>(m.Data[c / 8] | (1u << (c % 8)));
        }
    }
    FMask = std::move(m);
}

void TKGUI_Element::SetRotate(uint8_t axis, bool flip, float angle) {
    FRotateAxis = axis;
    FRotateFlip = flip;
    FRotateAngle = angle;
    // The angle and the matrix are stored apart, and the mode tells which one counts, so the later
    // of the two calls wins. The flip is shared by both.
    FRotateMode = TRotateMode::rtAngle;
}

void TKGUI_Element::SetRotateMatrix(const TRMatrix& matrix, bool flip) {
    FRotateMatrix = matrix;
    FRotateFlip = flip;
    FRotateMode = TRotateMode::rtMatrix;
}

void TKGUI_Element::DoPlayAnim(bool b) {
    FPlayAnim = b;
    // Starting rewinds to the first frame even if the animation was running; stopping leaves the
    // frame as it is.
    if (b) {
        FTextures[0].AnimLive.Frame = 0;
        FTextures[0].AnimLive.FrameTime = 0;
    }
}

void TKGUI_Element::ForceTextures() {
    TryToLoadTexture(FTextureCorners, false);
    TryToLoadTexture(FTextures[0], true);
    TryToLoadTexture(FTextures[1], false);
    TryToLoadTexture(FTextures[2], false);
    for (const auto& c : FChildren)
        c->ForceTextures();
}

void TKGUI_Element::FreeTextures() {
    for (TKGUI_Texture* t : {&FTextureCorners, &FTextures[0], &FTextures[1], &FTextures[2]}) {
        // Textures without an index are not the manager's and stay. The file name is kept in every
        // case, so a freed image can be loaded again.
        if (t->Index < 0) continue;
        TextureManager.FreeTexture(*t);
        t->ID = 0;
        t->Index = -1;
    }
    for (const auto& c : FChildren)
        c->FreeTextures();
}

} // namespace kelm
