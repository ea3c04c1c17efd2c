/*
 * Raises real Lua errors and simulates clicks to check the console's layout, its text and its
 * buttons. An error in LUAScript goes to LUAScriptErrorCallback, and the console then shows the
 * text gathered in LUAErrors. In the other direction a click enters through KGUIDesktop, and the
 * element's callback, a piece of Lua text, runs through KGUI_LuaRun in the same LUAScript. The
 * hooks, the error texts and the ignore flag are globals, so each test starts from SetUp and must
 * leave them reset through TearDown.
 */
#include "front/lua_console.h"
#include "front/tests/support/front_wiring.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_edit.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_scroll.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"

#include <gtest/gtest.h>
#include <lua5.2/lua.h>

namespace kelm {
namespace {

// The GUI on a 640 x 480 screen with the game's Lua instance running its callbacks, and the
// console installed as the game installs it.
class LuaConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        KGUILuaRegisterHook = KGUI_RegisterLuaApi;
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = LUAScriptErrorCallback;
        LUAScript->Open();
        // The interface scripts' helper the buttons' press and release call.
        LUAScript->ToLua("function set_Colour(id, prop, c) pressed = (pressed or '') .. "
                         "tostring(prop) .. '=' .. c.red .. ';' end");
        // Callbacks run in the instance that holds the set_Colour stub, so a test can read what a
        // press did from the global "pressed".
        KGUI_LuaRun = [](const std::string& chunk) { LUAScript->ToLua(chunk); };
        KGUIDesktopExistsHook = [] { return KGUIDesktop != nullptr; };
        InstallLUADebugConsole();
        KGUI_MakeDesktop(640, 480);
        // Comes after MakeDesktop because the console takes its size from the desktop, here 640 x
        // 480.
        MakeLUADebug();
    }
    void TearDown() override {
        KGUI_FreeTree();
        // The lambda dereferences LUAScript at the time of the call, so it is dropped before the
        // instance is freed below.
        KGUI_LuaRun = nullptr;
        KGUILuaRegisterHook = nullptr;
        KGUIDesktopExistsHook = nullptr;
        ShowLUADebugHook = nullptr;
        HideLUADebugHook = nullptr;
        MakeLUADebug = nullptr;
        // The "Ignore All Errors" test sets this flag; left on, it would keep the console hidden
        // in the tests that follow.
        IgnoreAllLUAErrors = false;
        LUAErrors.clear();
        LUAErrorsShown.clear();
        LUAScript.reset();
    }
    static std::u16string Text(TKGUI_Label* label) { return label->GetText(); }
    static std::string Global(const char* name) {
        lua_State* L = LUAScript->Lua();
        lua_getglobal(L, name);
        // Null for a nil global, hence the fallback to empty text. The string belongs to Lua and
        // is copied before the pop releases it.
        const char* text = lua_tostring(L, -1);
        std::string out = text ? text : "";
        lua_pop(L, 1);
        return out;
    }
    // A left click in screen coordinates.
    static void Click(int32_t x, int32_t y) {
        KGUIDesktop->MouseDown(0, x, y);
        KGUIDesktop->MouseUp(0, x, y);
    }
    static void ClickButton(size_t i) {
        TKGUI_Label* b = LUADebugElements().Buttons[i];
        // A button's FX and FY are relative to the dialog, while the mouse takes screen positions.
        // Ten pixels in from the corner is well inside a 150 x 30 button.
        Click(static_cast<int32_t>(b->GetAbsX() + 10), static_cast<int32_t>(b->GetAbsY() + 10));
    }
};

TEST_F(LuaConsoleTest, IsBuiltHiddenWithTheLayoutOfTheScreen) {
    const TLUADebugElements e = LUADebugElements();
    ASSERT_NE(e.Back, nullptr);
    EXPECT_FALSE(e.Back->FVisible);
    EXPECT_EQ(e.Back->GetSize().W, 640);
    EXPECT_EQ(e.Back->GetSize().H, 480);
    EXPECT_NEAR(e.Back->FColour.R, 100 / 255.0, 1e-6);
    EXPECT_NEAR(e.Back->FColour.A, 150 / 255.0, 1e-6);
    ASSERT_NE(e.Dialog, nullptr);
    EXPECT_EQ(e.Dialog->FParent, e.Back);
    EXPECT_EQ(e.Dialog->FX, 50);
    EXPECT_EQ(e.Dialog->FY, 50);
    // A margin of 50 on each side: 640 - 100 = 540 wide and 480 - 100 = 380 high.
    EXPECT_EQ(e.Dialog->FW, 540);
    EXPECT_EQ(e.Dialog->FH, 380);
    ASSERT_NE(e.Title, nullptr);
    EXPECT_EQ(e.Title->FTC, TKGUI_TextCase::tcUpper);
    EXPECT_EQ(Text(e.Title), u"LUA ERROR");
    ASSERT_NE(e.LB, nullptr);
    EXPECT_EQ(e.LB->FX, 20);
    EXPECT_EQ(e.LB->FY, 35);
    EXPECT_EQ(e.LB->FW, 540 - 53);
    EXPECT_EQ(e.LB->FH, 380 - 85);
    EXPECT_TRUE(e.LB->FWordWrap);
    ASSERT_NE(e.Bar, nullptr);
    EXPECT_EQ(e.LB->FScrollbar[0], e.Bar);
    // The text ends at 20 + 487 = 507, so the bar at 508 starts one pixel to its right and ends at
    // 520, 20 short of the dialog's edge.
    EXPECT_EQ(e.Bar->FX, 540 - 32);
    EXPECT_EQ(e.Bar->FW, 12);
    EXPECT_FALSE(e.Bar->FAutoHideScrollbar);
    // Five buttons in a row under the text, each with its action.
    const char16_t* texts[] = {u"Reload KGUI", u"Close Application", u"Hide", u"Ignore All Errors",
                               u"Clipboard"};
    // The action numbers do not follow the button order: the fourth button sends 4 and the fifth
    // sends 3.
    const char* clicks[] = {"kgui_debug(0);", "kgui_debug(1);", "kgui_debug(2);", "kgui_debug(4);",
                            "kgui_debug(3);"};
    for (size_t i = 0; i < 5; ++i) {
        TKGUI_Label* b = e.Buttons[i];
        ASSERT_NE(b, nullptr) << i;
        // A step of 155 is the width of 150 plus a gap of 5.
        EXPECT_EQ(b->FX, 20 + 155 * static_cast<double>(i));
        EXPECT_EQ(b->FY, 35 + 295 + 10);
        EXPECT_EQ(b->FW, 150);
        EXPECT_EQ(b->FH, 30);
        EXPECT_EQ(Text(b), texts[i]);
        EXPECT_EQ(b->FCallbacks[CALLBACK_MOUSECLICK], clicks[i]);
    }
    // The callback text names its own element by id, so the expected chunk has to be built from
    // the live button.
    const std::string id = std::to_string(e.Buttons[2]->FID);
    EXPECT_EQ(e.Buttons[2]->FCallbacks[CALLBACK_MOUSEDOWN],
              "set_Colour(" + id + ",PROP_BEVEL_COL1,{red=22,green=22,blue=22,alpha=255});" +
                  "set_Colour(" + id + ",PROP_BEVEL_COL2,{red=62,green=62,blue=62,alpha=255});");
}

TEST_F(LuaConsoleTest, ErrorsAccumulateInTheShownConsoleUntilHidden) {
    LUAScript->ToLua("error('first')");
    const TLUADebugElements e = LUADebugElements();
    EXPECT_TRUE(e.Back->FVisible);
    const std::u16string first = Text(e.LB);
    EXPECT_NE(first.find(u"LUAError"), std::u16string::npos);
    EXPECT_NE(first.find(u"first"), std::u16string::npos);
    LUAScript->ToLua("error('second')");
    const std::u16string both = Text(e.LB);
    EXPECT_NE(both.find(u"first"), std::u16string::npos);
    EXPECT_NE(both.find(u"second"), std::u16string::npos);
    // The console lies above the scripts' elements, the cursor still above it.
    const TKGUI_Element* back = e.Back;
    EXPECT_TRUE(back->FSpecial);

    // A press on "Hide" released beside it shows the press and its release and hides nothing.
    TKGUI_Label* hide = e.Buttons[2];
    KGUIDesktop->MouseDown(0, static_cast<int32_t>(hide->GetAbsX() + 10),
                           static_cast<int32_t>(hide->GetAbsY() + 10));
    // The dialog starts at (50, 50), so (5, 5) is outside every button and the release does not
    // count as a click.
    KGUIDesktop->MouseUp(0, 5, 5);
    EXPECT_TRUE(e.Back->FVisible);
    const std::string col1 = Global("PROP_BEVEL_COL1"), col2 = Global("PROP_BEVEL_COL2");
    ASSERT_FALSE(col1.empty());
    // Every button hears a release anywhere and shows itself released.
    std::string expected = col1 + "=22;" + col2 + "=62;";
    for (int i = 0; i < 5; ++i)
        expected += col1 + "=62;" + col2 + "=22;";
    // The stub appends one "prop=red;" item per call: two from the press, then two from each of
    // the five buttons on release, twelve in all.
    EXPECT_EQ(Global("pressed"), expected);
    // A click on "Hide" hides it; the text stays for the next error.
    ClickButton(2);
    EXPECT_FALSE(e.Back->FVisible);
    LUAScript->ToLua("error('third')");
    EXPECT_TRUE(e.Back->FVisible);
    EXPECT_NE(Text(e.LB).find(u"first"), std::u16string::npos);

    // "Ignore All Errors" hides it, and no later error is recorded or shown.
    ClickButton(3);
    EXPECT_TRUE(IgnoreAllLUAErrors);
    EXPECT_FALSE(e.Back->FVisible);
    const std::u16string recorded = LUAErrors;
    LUAScript->ToLua("error('fourth')");
    EXPECT_FALSE(e.Back->FVisible);
    // Comparing the whole record shows that the error was not even stored, which a hidden console
    // alone would not prove.
    EXPECT_EQ(LUAErrors, recorded);
}

TEST_F(LuaConsoleTest, ANewGuiHasNoConsoleUntilItBuildsOne) {
    KGUI_FreeTree();
    KGUI_MakeDesktop(800, 600);
    EXPECT_EQ(LUADebugElements().Back, nullptr);
    // Without a built console the call reports false and shows nothing.
    EXPECT_FALSE(ShowLUADebug(u"an error"));
    MakeLUADebug();
    EXPECT_EQ(LUADebugElements().Back->GetSize().W, 800);
    EXPECT_TRUE(ShowLUADebug(u"an error"));
    EXPECT_EQ(Text(LUADebugElements().LB), u"an error");
}

} // namespace
} // namespace kelm
