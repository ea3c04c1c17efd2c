// TKGUI_Element, the base of every GUI element: a rectangle in a tree, with a registry id,
// anchors, colours, textures, a font, a border, an optional shader, mask and rotation, and the Lua
// texts that run when the user acts on it.
//
// Ownership: every element belongs to exactly one owner - its parent's child list, the desktop's
// special children, the library's list of parentless elements, or (the desktop itself) the
// library. Destroy detaches an element from its owner at once, clears every global that names it
// and reports its id, but the memory is kept until no input dispatch, draw or script call is
// running (KGUI_Busy). So a callback may delete the element that runs it, or its parents: the
// dispatch sees the element marked destroyed and stops, instead of reading freed memory.
#pragma once

#include "kgui/kgui_types.h"
#include "render/kgui_textures.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TKGUI_Element;
struct TKGUI_Shader;

// Native callbacks (the game's method pointers).
using TKGUI_Callback_Internal_MouseEvent =
    std::function<void(TKGUI_Element* sender, bool down, int32_t delta, int32_t x, int32_t y,
                       uint8_t button, bool doubleClick)>;
using TKGUI_Callback_Internal_MouseMoveAnyEvent =
    std::function<void(TKGUI_Element* sender, int32_t x, int32_t y)>;
using TKGUI_Callback_Internal_MouseUpAnyEvent =
    std::function<void(TKGUI_Element* sender, uint8_t button, int32_t x, int32_t y)>;
using TKGUI_Callback_Internal_KeyPress = std::function<void(TKGUI_Element* sender, uint32_t key)>;

// The button value of the native mouse callback for a move without a button and for the wheel.
constexpr uint8_t KGUI_BUTTON_MOVE = 254;
constexpr uint8_t KGUI_BUTTON_WHEEL = 255;

// Elements nest at most this many levels below the desktop. Drawing, input and destruction walk
// the tree recursively and interface scripts come from mods: no script makes a tree deep enough
// to exhaust the call stack, while real interfaces stay far below it.
constexpr int32_t KGUI_MAX_NESTING = 200;
// The levels above the element (0 for one without a parent, the desktop among them).
int32_t KGUI_NestingDepth(const TKGUI_Element* e);
// The levels of the element's deepest descendant below it (0 for one without children).
int32_t KGUI_SubtreeHeight(const TKGUI_Element* e);
// Whether e is ancestor or lies inside it.
bool KGUI_IsWithin(const TKGUI_Element* e, const TKGUI_Element* ancestor);
// Whether e with its descendants would nest deeper than KGUI_MAX_NESTING under parent.
bool KGUI_NestsTooDeepUnder(const TKGUI_Element* parent, const TKGUI_Element* e);

class TKGUI_Element {
public:
    // Sets the defaults; linking into the parent is done by KGUI_Link (the registry's creation).
    TKGUI_Element(TKGUI_Element* parent, bool special);
    virtual ~TKGUI_Element();
    TKGUI_Element(const TKGUI_Element&) = delete;
    TKGUI_Element& operator=(const TKGUI_Element&) = delete;

    // --- virtual operations, in the library's slot order ---
    virtual void DoResize();
    virtual void DoBackground(float a);
    virtual void DoDraw();
    virtual void DoUpdateScroll();
    virtual void SetTexture(const std::string& name);
    virtual void DoMouseDown(uint8_t button, int32_t x, int32_t y);
    virtual void DoMouseMove(int32_t x, int32_t y);
    virtual void DoMouseMove_Any(int32_t x, int32_t y);
    virtual void DoMouseUp(uint8_t button, int32_t x, int32_t y);
    virtual void DoMouseUp_Any(uint8_t button, int32_t x, int32_t y);
    virtual void DoMouseClick(uint8_t button, int32_t x, int32_t y);
    virtual void DoMouseWheel(int32_t x, int32_t y, int16_t delta);
    virtual void DoWMChar(char16_t ch);
    virtual void DoKeyDown(uint32_t key);
    virtual void DoKeyUp(uint32_t key);
    virtual void DoKeyPress(uint32_t key);
    virtual void Resized(const TKGUI_Size& oldParentSize);
    virtual void SetWidth(double w);
    virtual void SetHeight(double h);
    virtual void MouseUp_Any(uint8_t button, int32_t x, int32_t y);
    virtual void MouseMove_Any(int32_t x, int32_t y);
    virtual void SetWrap(bool b);
    virtual void AddMouseOffset(int32_t& x, int32_t& y);
    virtual void SetVisible(bool b);
    virtual void Draw(bool forceDraw);
    virtual double GetAbsX();
    virtual double GetAbsY();
    virtual void ChildResized(TKGUI_Element* child);
    virtual bool MouseDown(uint8_t button, int32_t x, int32_t y);
    virtual bool MouseMove(int32_t x, int32_t y);
    virtual bool MouseUp(uint8_t button, int32_t x, int32_t y);
    virtual bool MouseWheel(int32_t x, int32_t y, int16_t delta);
    virtual void KeyDown(uint32_t key);
    virtual void KeyUp(uint32_t key);
    virtual void KeyPress(uint32_t key);
    virtual void WMChar(char16_t ch);
    virtual void SetScrollbar(int32_t id, int32_t index);
    virtual void Scrolled(int32_t value, TKGUI_Element* scrollbar);
    virtual void BringChildToFront(TKGUI_Element* child);
    virtual void SendChildToBack(TKGUI_Element* child);
    virtual void AddChild(std::unique_ptr<TKGUI_Element> e);
    virtual bool MouseOverElements(int32_t x, int32_t y);

    // Kinds that still follow the mouse while disabled (the sprite-map button).
    virtual bool MovesWhileDisabled() const { return false; }
    // Whether a kind's own callback number (CALLBACK_CHECKED, the item callbacks, ...) applies
    // to this kind; the base element's callbacks apply to every kind.
    virtual bool HasKindCallback(int32_t /*n*/) const { return false; }
    // Run right after the registry gave the element its id (kinds that make registered parts).
    virtual void Registered() {}
    // Kinds that draw their gradient colours themselves (check box, progress bar).
    virtual bool DrawsOwnGradient() const { return false; }

    // --- the rest of the element's operations ---

    // Takes the element (and its subtree) out of the GUI; see the top of this file.
    void Destroy();
    bool Destroyed() const { return FDestroyed; }
    void SetKeyboardFocus();
    bool Visibility();
    bool GetVisible() { return Visibility(); }
    bool GetEnabled();
    bool GetDisabled() { return !GetEnabled(); }
    float GetAlpha();
    void SetDisabled(bool b);
    void SetHint(const std::u16string& text);
    void SetTexture2(const std::string& name);
    void SetTexture3(const std::string& name);
    void SetTextureCorners(const std::string& name);
    void SetGlyph(const std::string& name);
    void SetTextureID(uint32_t id, int32_t width, int32_t height, int32_t awidth, int32_t aheight);
    void SetFontName(const std::string& text);
    void SetFontScale(double s);
    void GetFont();
    bool FontAssigned() const { return FFont.Font != nullptr; }
    void SetShader(const std::string& name, int32_t width, int32_t height, int32_t tex0,
                   int32_t tex1, int32_t tex2, int32_t tex3);
    void SetShader_Custom(float a, float b, float c, float d);
    void SetBlendFunc(uint32_t src, uint32_t dst);
    void SetMask(const std::string& file);
    void SetRotate(uint8_t axis, bool flip, float angle);
    void SetRotateMatrix(const TRMatrix& matrix, bool flip);
    void DoPlayAnim(bool b);
    TKGUI_Size GetSize() const { return {FX, FY, FW, FH}; }
    bool DifferentSize(const TKGUI_Size& old) const;
    void SetXYWH(double x, double y, double w, double h);
    void BringToFront();
    void SendToBack();
    // Takes e out of the child list; its owner becomes the caller.
    std::unique_ptr<TKGUI_Element> RemoveChild(TKGUI_Element* e);
    // False when the new parent is the element itself or one of its descendants (the tree stays
    // a tree), when the element is special, or when the element and its descendants would nest
    // deeper than KGUI_MAX_NESTING under the new parent.
    bool ChangeParent(TKGUI_Element* newParent);
    void DeleteChildren();
    bool OutsideScreen();
    bool OutsideParent();
    bool InArea(int32_t x, int32_t y);
    bool InAreaOfElement(int32_t x, int32_t y, TKGUI_Element* other);
    void ForceTextures();
    void FreeTextures();
    void ClearMouseDown();
    void RotateMouseClickPoint(int32_t& /*x*/, int32_t& /*y*/) {}
    void SetICallback_KeyPress(TKGUI_Callback_Internal_KeyPress cb) {
        FICallback_KeyPress = std::move(cb);
    }
    void SetICallback_MouseEvent(TKGUI_Callback_Internal_MouseEvent cb) {
        FICallback_MouseEvent = std::move(cb);
    }
    void SetICallback_MouseMoveAnyEvent(TKGUI_Callback_Internal_MouseMoveAnyEvent cb) {
        FICallback_MouseMoveAnyEvent = std::move(cb);
    }
    void SetICallback_MouseUpAnyEvent(TKGUI_Callback_Internal_MouseUpAnyEvent cb) {
        FICallback_MouseUpAnyEvent = std::move(cb);
    }

    // Drawing helpers of the kinds (kgui_draw.cpp).
    void TryToLoadTexture(TKGUI_Texture& texture, bool background);
    void DoBorders(float a);
    void DrawCorners(float a);
    void DrawColouredText(const std::u16string& text, const std::string& format,
                          const TKGUI_Colour& colour, float a, double x, double y);
    void DrawColouredText(const std::u16string& text, const std::string& format, float a, double x,
                          double y);

    // Runs callback number n with the placeholders replaced by the values, in order.
    void RunCallback(int32_t n, const std::vector<std::string>& patterns,
                     const std::vector<std::string>& values);
    // The callback with only %id.
    void RunCallbackId(int32_t n);

    const std::vector<std::unique_ptr<TKGUI_Element>>& Children() const { return FChildren; }
    // Raw pointers of the children, for loops that run callbacks (which may change the list).
    std::vector<TKGUI_Element*> ChildSnapshot() const;

    int32_t FID = 0;
    std::array<bool, 5> FMouseDown{};
    double FX = 0, FY = 0, FW = 50, FH = 50;
    TKGUI_Anchor FAnchor;
    TKGUI_Element* FParent = nullptr;
    bool FNoDraw = false;
    TKGUI_Colour FColour{1, 1, 1, 1};
    TKGUI_Colour FColour2{0.5f, 0.5f, 0.5f, 0.5f};
    TKGUI_Colour FGradientColour{1, 1, 1, 1};
    TKGUI_Colour FGradientColour2{0.5f, 0.5f, 0.5f, 0.5f};
    TKGUI_Colour FBevelCol1{0.08627451f, 0.08627451f, 0.08627451f, 0};
    TKGUI_Colour FBevelCol2{0.24313726f, 0.24313726f, 0.24313726f, 0};
    bool FBevel = false;
    TKGUI_Colour FHighlightCol{0.6f, 0.6f, 0.6f, 0.3f};
    TKGUI_Colour FMouseOverCol{0.6f, 0.6f, 0.6f, 0.8f};
    bool FVisible = true;
    bool FAcceptsMouseWheel = false;
    TKGUI_Font FFont;
    std::array<TKGUI_Texture, 3> FTextures;
    TKGUI_Texture FTextureCorners;
    TKGUI_Texture FGlyph;
    bool FCorners = false;
    TKGUI_Border FBorder;
    bool FOverdraw = false;
    std::u16string FHint;
    float FTileScaleX = 1, FTileScaleY = 1;
    TKGUI_Colour FOutline2Colour{0, 0, 0, 1};
    float FOutline2Min = 0.1f, FOutline2Max = 0.6f;
    bool FSpecial = false;
    bool FNoDrawOutsideParent = false;
    std::string FFallbackTexture;
    bool FTexture_Blend = true;
    bool FTexture_BlendFuncSet = false;
    std::array<uint32_t, 2> FTexture_BlendFunc{770, 771};
    bool FGradient = false;
    float FAlpha = 1;
    TKGUI_Shader* FShader = nullptr; // shared through the shader manager
    std::array<float, 4> FShaderCustom{};
    float FShaderTime = 0;
    bool FTile = false;
    bool FSubTexture = false;
    std::array<int32_t, 4> FSubCoords{};
    bool FLastClickDouble = false;
    TKGUI_Mask FMask;
    int32_t FPos = 0;
    double FPosVis = 0;
    bool FSmoothScroll = false;
    std::array<std::string, KGUI_CALLBACK_COUNT> FCallbacks;
    bool FMouseOver = false;
    bool FNoMouseEvent = false;
    bool FNoMouseEventOnlyThis = false;
    bool FNoMouseRightClick = false;
    std::array<TKGUI_Element*, 2> FScrollbar{};
    bool FUpdateScroll = false;
    bool FHasResized = false;
    bool FDisabled = false;
    bool FAutosize = false, FNeedAuto = true;
    TKGUI_AlignH FGlyph_Align = TKGUI_AlignH::ahLeft;
    bool FWordWrap = false;
    bool FScissor = false;
    int32_t FScissorBorder = 0;
    bool FIsDrawing = false;
    bool FShadowText = false;
    bool FLoopAnim = true, FPlayAnim = true;
    uint32_t FLastMouseClick = 0;
    std::array<int32_t, 2> FLastMousePos{};
    int32_t FTag = 0;
    float FRotateAngle = -1;
    uint8_t FRotateAxis = 0;
    bool FRotateFlip = false;
    TRMatrix FRotateMatrix;
    TRotateMode FRotateMode = TRotateMode::rtAngle;
    TKGUI_Callback_Internal_KeyPress FICallback_KeyPress;
    TKGUI_Callback_Internal_MouseEvent FICallback_MouseEvent;
    TKGUI_Callback_Internal_MouseMoveAnyEvent FICallback_MouseMoveAnyEvent;
    TKGUI_Callback_Internal_MouseUpAnyEvent FICallback_MouseUpAnyEvent;

protected:
    // Releases a texture reference (rule of SetATexture) and names the new file.
    void SetATexture(const std::string& name, TKGUI_Texture& texture);
    void NativeMouse(bool down, int32_t delta, int32_t x, int32_t y, uint8_t button, bool dbl);
    // Clears the globals that name the element and releases its resources; the children are
    // torn down by Destroy (or, for an element never destroyed, by their own destructors).
    void ReleaseResources();
    // Lets go of the font GetFont took a reference on (while the GUI is busy, at its end).
    void DropFont();

    std::vector<std::unique_ptr<TKGUI_Element>> FChildren;
    bool FDestroyed = false;
    // The font manager may let go of a font at any later request; the element keeps its own
    // reference on the font it looked up.
    TOGL_Font_Base* FHeldFont = nullptr;

    friend class TKGUI_Desktop;
    friend std::unique_ptr<TKGUI_Element> KGUI_Detach(TKGUI_Element* e);
};

// --- library globals (all owned by the library) ---
extern TKGUI_Element* MouseOverGUI;
extern TKGUI_Element* MouseDownEle;
extern uint8_t MouseDownButton;
extern TKGUI_Element* KGUI_KeyboardEle;
extern TKGUI_Element* ActiveHint;
extern TKGUI_Element* LastHint;
extern double ActiveHintTime;
extern int32_t ActiveHintX;
extern int32_t ActiveHintY;
extern int32_t ExtraSpacing;
extern bool KGUI_ClickTest;

// The Lua runner of the GUI's callback texts: set by whoever owns the GUI's Lua instance (the
// game's main instance); without it callbacks run nothing.
extern std::function<void(const std::string& chunk)> KGUI_LuaRun;
// The millisecond tick count the click timing and the caret read (tests replace it).
extern uint32_t (*KGUI_GetTickCount)();
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_KGUI_KGUI_ELEMENT_SINGLE_HOOKS(X)                                                     \
    X(kelm, KGUI_LuaRun)                                                                           \
    X(kelm, KGUI_GetTickCount)
// Runs a chunk through KGUI_LuaRun.
void KGUI_RunLua(const std::string& chunk);

// Links a new element to its owner: the desktop's special children (special), its parent, or
// the library's parentless elements.
TKGUI_Element* KGUI_Link(std::unique_ptr<TKGUI_Element> e);
// Takes the element from its owner.
std::unique_ptr<TKGUI_Element> KGUI_Detach(TKGUI_Element* e);
// Frees every element destroyed while the GUI was busy (and the font references elements let
// go of meanwhile), and the parentless elements with everything (the GUI's close).
void KGUI_FreeDestroyed();
void KGUI_FreeParentless();
size_t KGUI_PendingFreeCount();

// Held by every entry into the library from outside (input, drawing, script calls): elements
// destroyed meanwhile are freed when the last one ends.
class KGUI_Busy {
public:
    KGUI_Busy();
    ~KGUI_Busy();
    KGUI_Busy(const KGUI_Busy&) = delete;
    KGUI_Busy& operator=(const KGUI_Busy&) = delete;
};

// Held while a callback runs: counts as busy without freeing anything at its end, because the
// operation that ran the callback goes on afterwards and may still read the element.
class KGUI_CallbackScope {
public:
    KGUI_CallbackScope();
    ~KGUI_CallbackScope();
    KGUI_CallbackScope(const KGUI_CallbackScope&) = delete;
    KGUI_CallbackScope& operator=(const KGUI_CallbackScope&) = delete;
};

// Replaces each pattern (case ignored) by the value of the same index, pattern by pattern.
std::string MultiStringReplace(const std::string& text, const std::vector<std::string>& patterns,
                               const std::vector<std::string>& values);
// A Lua long-bracket string holding the text exactly (its level chosen so that the text cannot
// close it).
std::string KGUI_LuaLongString(const std::u16string& text);

} // namespace kelm
