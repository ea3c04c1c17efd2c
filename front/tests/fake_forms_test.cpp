// The placeholder forms behind the scripts' dialogs: their ids, closing the top one by Escape,
// nested modal loops, the forced close before a GUI restart, a dialog whose script fails, and
// the in-game menu's entries.
#include "core/startup/app_exit.h"
#include "front/app_quit.h"
#include "front/fake_forms.h"
#include "front/interface_actions.h"
#include "front/tests/interface_lua_scope.h"
#include "lua/tests/lua_test_support.h"
#include "platform/display/window.h"
#include "render/ogl.h"
#include "session/game_clock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelm {
namespace {

class FakeFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, 800, 600);
        Desktop->Show();
        // The scripts' side: every close the game reports is logged.
        LUAScript->ToLua("log = '' "
                         "function FROMQV_CLOSEFORM(id) log = log .. 'close ' .. id .. ';' end "
                         "function FROMQV_CLOSEFORM_NORMAL(id) log = log .. 'normal ' .. id "
                         ".. ';' end");
    }
    void TearDown() override {
        FakeForms_ForceClose();
        FakeGDs.clear();
        InterfaceActionHooks = {};
        UIDrawTickProc = nullptr;
        HlavniOknoHW = nullptr;
        Desktop.reset();
        ActiveForm = nullptr;
        DisabledForms.clear();
        EXPECT_TRUE(lua.errors.empty()) << lua.errors[0];
    }
    std::string Log() { return test::LuaGlobalText(LUAScript->Lua(), "log"); }
    test::InterfaceLuaScope lua;
};

TEST_F(FakeFormsTest, TheTopFormClosesByEscapeAndIdsAreReusedFromTheTop) {
    EXPECT_FALSE(FakeFormGD_CloseTop(true)) << "no form: the script treats Escape itself";
    EXPECT_EQ(FakeForm_Create(true), 0);
    EXPECT_EQ(FakeForm_Create(true), 1);
    EXPECT_EQ(FakeFormID, 1);
    EXPECT_TRUE(FakeFormGD_CloseTop(true));
    EXPECT_EQ(FakeGDs[1]->ModalResult, kFormCancelled);
    EXPECT_EQ(FakeGDs[0]->ModalResult, 0);
    EXPECT_EQ(Log(), "close 1;");
    FakeForm_Free();
    EXPECT_EQ(FakeGDs.size(), 1u);
    EXPECT_EQ(FakeForm_Create(false), 1) << "the freed id is the next one";
    // A form that does not allow Escape stays open, and Escape counts as handled.
    EXPECT_TRUE(FakeFormGD_CloseTop(true));
    EXPECT_EQ(FakeGDs[1]->ModalResult, 0);
    // Without Escape it closes all the same.
    EXPECT_TRUE(FakeFormGD_CloseTop(false));
    EXPECT_EQ(FakeGDs[1]->ModalResult, kFormCancelled);
    // Closing an id without a form changes no form but still tells the scripts.
    FakeFormID = 7;
    FakeFormGD_Close(3, true);
    EXPECT_EQ(Log(), "close 1;close 1;normal 7;");
    // Freeing the lower form leaves the upper one's slot; the list shrinks only from the top.
    FakeFormID = 0;
    FakeForm_Free();
    EXPECT_EQ(FakeGDs.size(), 2u);
    EXPECT_EQ(FakeGDs[0], nullptr);
}

TEST_F(FakeFormsTest, AnInnerDialogEndsBeforeTheOuterOneItsAnswerClosed) {
    auto window = platform::Window::Create({});
    HlavniOknoHW = window.get();
    std::vector<std::string> seen;
    int frames = 0;
    int32_t inner = -2;
    // The frames are what the scripts do: the first opens a question from inside the outer
    // dialog; in the question's loop the outer dialog is answered (9), then the question (5).
    UIDrawTickProc = [&] {
        ++frames;
        if (frames == 1) {
            inner = RunScriptForm(true, [](int32_t id) { return "inner = " + std::to_string(id); });
            seen.push_back("inner returned " + std::to_string(inner) + ", forms " +
                           std::to_string(FakeGDs.size()));
        } else if (frames == 2) {
            FakeFormID = 0;
            FakeFormGD_Close(9, true);
        } else if (frames == 3) {
            FakeFormID = 1;
            FakeFormGD_Close(5, true);
        }
        if (frames > 50) HlavniOknoHW->Post(platform::WM_QUIT);
        return true;
    };
    GamePaused = false;
    const int32_t outer =
        RunScriptForm(true, [](int32_t id) { return "outer = " + std::to_string(id); });
    EXPECT_EQ(outer, 9);
    EXPECT_EQ(inner, 5);
    EXPECT_EQ(seen, std::vector<std::string>{"inner returned 5, forms 1"});
    EXPECT_EQ(test::LuaGlobalText(LUAScript->Lua(), "outer"), "0");
    EXPECT_EQ(test::LuaGlobalText(LUAScript->Lua(), "inner"), "1");
    EXPECT_TRUE(FakeGDs.empty());
    EXPECT_FALSE(GamePaused) << "the pause behind the dialog ends with it";
    EXPECT_EQ(Log(), "normal 0;normal 1;");
}

TEST_F(FakeFormsTest, AForcedCloseWaitsForRunningLoopsAndTellsNoScript) {
    FakeForm_Create(true);
    FakeForm_Create(false);
    FakeGDs[1]->IsModal = true;
    EXPECT_TRUE(FakeForms_ForceClose());
    EXPECT_EQ(FakeGDs.size(), 2u) << "nothing is freed under a running loop";
    EXPECT_EQ(FakeGDs[0]->ModalResult, kFormCancelled);
    EXPECT_EQ(FakeGDs[1]->ModalResult, kFormCancelled);
    FakeGDs[1]->IsModal = false;
    EXPECT_FALSE(FakeForms_ForceClose());
    EXPECT_TRUE(FakeGDs.empty());
    EXPECT_EQ(Log(), "");
}

TEST_F(FakeFormsTest, ADialogWhoseScriptFailsCountsAsCancelledAndTheGameGoesOn) {
    auto window = platform::Window::Create({});
    HlavniOknoHW = window.get();
    int frames = 0;
    UIDrawTickProc = [&] {
        if (++frames > 20) HlavniOknoHW->Post(platform::WM_QUIT);
        return true;
    };
    EXPECT_EQ(MenuFile.ShowModal(), kFormCancelled) << "the state has no menu function";
    EXPECT_EQ(frames, 0) << "no loop waits for a dialog that never opened";
    ASSERT_EQ(lua.errors.size(), 1u);
    EXPECT_NE(lua.errors[0].find("FROMQV_SHOW_INGAME_MENU"), std::string::npos);
    lua.errors.clear();
    // A script that answers at once ends the wait at once too.
    LUAScript->ToLua(
        "function FROMQV_SHOW_INGAME_MENU(d) QV_FORM_CLOSE(d.FORMID, d.BUTTONS[1]) end");
    InterfaceActionHooks.CloseForm = [](int32_t form, int32_t result) {
        FakeFormID = form;
        FakeFormGD_Close(result, true);
    };
    was_quicksaved = false;
    EXPECT_EQ(MenuFile.ShowModal(), 590);
    EXPECT_EQ(frames, 0);
}

TEST(InGameMenu, TheEntriesFollowMultiplayerAndTheQuickSave) {
    EXPECT_EQ(InGameMenuStatement(true, true, 4),
              "FROMQV_SHOW_INGAME_MENU({BUTTONS={[1]=592,[2]=593,[3]=597,},COUNT=3,FORMID=4})");
    EXPECT_EQ(InGameMenuStatement(false, false, 0),
              "FROMQV_SHOW_INGAME_MENU({BUTTONS={[1]=590,[2]=591,[3]=594,[4]=596,[5]=592,[6]=593,"
              "[7]=597,},COUNT=7,FORMID=0})");
    EXPECT_EQ(InGameMenuStatement(false, true, 2),
              "FROMQV_SHOW_INGAME_MENU({BUTTONS={[1]=590,[2]=591,[3]=594,[4]=596,[5]=595,[6]=592,"
              "[7]=593,[8]=597,},COUNT=8,FORMID=2})");
}

} // namespace
} // namespace kelm
