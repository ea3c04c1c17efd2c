// TKGUI_Desktop, the root of the element tree: the size of the window, registry id 0. It takes
// the window's mouse and key events, keeps the state of every key, owns the special children
// (drawn above the whole tree, hit first: index 0 is the front), decides which element gets keys
// (KGUI_KeyboardEle; without one keys go to Lua as FROMKGUI_KEYDOWN and FROMKGUI_KEYUP) and runs
// the hint timer.
#pragma once

#include "kgui/kgui_element.h"

#include <functional>
#include <vector>

namespace kelm {

constexpr int32_t KGUI_DESKTOP_DEF_WIDTH = 1024;
constexpr int32_t KGUI_DESKTOP_DEF_HEIGHT = 768;

class TKGUI_Desktop : public TKGUI_Element {
public:
    TKGUI_Desktop();
    ~TKGUI_Desktop() override;

    void DoDraw() override;
    void SetWidth(double w) override;
    void SetHeight(double h) override;
    void MouseUp_Any(uint8_t button, int32_t x, int32_t y) override;
    void MouseMove_Any(int32_t x, int32_t y) override;
    void Draw(bool forceDraw) override;
    bool MouseDown(uint8_t button, int32_t x, int32_t y) override;
    bool MouseMove(int32_t x, int32_t y) override;
    bool MouseUp(uint8_t button, int32_t x, int32_t y) override;
    bool MouseWheel(int32_t x, int32_t y, int16_t delta) override;
    void KeyDown(uint32_t key) override;
    void KeyUp(uint32_t key) override;
    void KeyPress(uint32_t key) override;
    void WMChar(char16_t ch) override;
    void BringChildToFront(TKGUI_Element* child) override;
    void SendChildToBack(TKGUI_Element* child) override;
    bool MouseOverElements(int32_t x, int32_t y) override;

    void CreateCursor();
    bool GetKey(int64_t key) const;
    void ResetKeys2();
    void AddSpecialChild(std::unique_ptr<TKGUI_Element> e);
    std::unique_ptr<TKGUI_Element> RemoveSpecialChild(TKGUI_Element* e);
    void SetActiveHint(TKGUI_Element* element, int32_t x, int32_t y);
    void ActiveHintTimer(double frameTime);
    uint8_t MakeShiftState(uint8_t button, bool doubleClick) const;
    // Destroys the special children (last first), then the tree.
    void DestroyAll();

    const std::vector<std::unique_ptr<TKGUI_Element>>& SpecialChildren() const {
        return FSpecialChildren;
    }
    std::vector<TKGUI_Element*> SpecialSnapshot() const;

    std::vector<bool> FKeys = std::vector<bool>(65536);
    std::vector<bool> FKeys2 = std::vector<bool>(65536);
    int32_t FMouseX = 0, FMouseY = 0;
    TKGUI_Element* FCursor = nullptr;

private:
    void ShowHint(TKGUI_Element* element, int32_t x, int32_t y);

    std::vector<std::unique_ptr<TKGUI_Element>> FSpecialChildren;
};

extern std::unique_ptr<TKGUI_Desktop> KGUIDesktop;

// Makes the desktop (registry id 0, so the registry must be empty) and its cursor element
// (id 1), the size of the screen.
void KGUI_MakeDesktop(int32_t width, int32_t height);
// Destroys the desktop with every element, the parentless ones included, empties the registry,
// clears the mouse and focus globals and drops the deleted ids without reporting them.
void KGUI_FreeTree();
// Places and shows or hides the cursor element before the special children are drawn; set by
// the host.
extern std::function<void()> KGUI_SetCursorPos;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_KGUI_KGUI_DESKTOP_SINGLE_HOOKS(X) X(kelm, KGUI_SetCursorPos)

} // namespace kelm
