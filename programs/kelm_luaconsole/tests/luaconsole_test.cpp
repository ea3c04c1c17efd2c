// kelm_luaconsole's wiring in process, on Qt's offscreen platform: the start-up's second
// command-line pass shows the Lua window with the game in a 1024 x 768 window; the game's Lua
// state, opened with the game's API, runs a line typed in the window at its tick, and
// LUA_TO_DEBUGLOG shows the answer; a runaway script is stopped and reported and the window goes
// on; the game's frames run the window's events.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "front/main_window.h"
#include "front/mod_switch.h"
#include "kgui/kgui_lua.h"
#include "lua/game_lua.h"
#include "lua/lua_instance.h"
#include "luawindow/frm_lua.h"
#include "programs/kelm_luaconsole/wiring.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelm {
namespace {

TEST(KelmLuaconsole, TheWindowSendsLinesToTheGamesLuaState) {
    char name[] = "kelm_luaconsole_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    QApplication app(argc, argv);
    WireKelmLuaconsole();

    int32_t width = 1920, height = 1080;
    VOkne = false;
    CenterWindow = true;
    KelmInitSteps().CommandLineSecondPass(width, height);
    ASSERT_NE(FrmLua, nullptr);
    const std::unique_ptr<TFrmLua> window(FrmLua);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_TRUE(VOkne);
    EXPECT_FALSE(CenterWindow);

    // The GUI start opens the game's state; the frames run the window's timer, which then
    // enables the commands.
    ASSERT_NE(GameLua(), nullptr);
    std::vector<std::string> errors;
    LUAScript->FErrorCallback = [&errors](const std::string& m) { errors.push_back(m); };
    LUAScript->FInstructionLimit = 5'000'000;
    LUAScript->Open();
    const auto frame = [] {
        for (const auto& service : FrameServiceHooks)
            if (service) service(0.0);
        LUAScript->DoTick(60, 60, 1.0);
    };
    for (int i = 0; i < 200 && !window->STLButton->isEnabled(); ++i)
        frame();
    ASSERT_TRUE(window->STLButton->isEnabled());

    window->LuaScript->setPlainText(QStringLiteral("LUA_TO_DEBUGLOG('sum ' .. (40 + 2))"));
    window->STLButton->click();
    frame();
    EXPECT_EQ(window->LuaDebugLog->toPlainText(), QStringLiteral("sum 42"));

    // The start-up's step keeps the error channel of the game's Lua functions on, so a bad
    // element id stops the sent text with the function's name and the message.
    ASSERT_TRUE(KelmInitSteps().ScriptErrorChannel);
    SError_Allowed = false;
    KelmInitSteps().ScriptErrorChannel();
    EXPECT_TRUE(SError_Allowed);
    KGUI_RegisterLuaApi(LUAScript->Lua());
    SError_Callback = KGUI_SErr_CB;
    window->LuaScript->setPlainText(
        QStringLiteral("kgui_delete(99999) LUA_TO_DEBUGLOG('not reached')"));
    window->STLButton->click();
    frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("KGUI_Element_Delete - Unable to find Element with ID <99999>"),
              std::string::npos)
        << errors[0];
    EXPECT_FALSE(window->LuaDebugLog->toPlainText().contains(QStringLiteral("not reached")));
    errors.clear();

    // The game's random names: one for a side's nationality and a sex, drawn from the demo
    // data's name tables; a side or a sex outside the tables' ranges is the script's error.
    SetExeDir(KELM_GAME_DIR);
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    kelm::test::BindGameFileHooks();
    window->LuaScript->setPlainText(
        QStringLiteral("LUA_TO_DEBUGLOG('name ' .. QV_BIO_GETNAME(2, 1, false))"));
    window->STLButton->click();
    frame();
    EXPECT_TRUE(errors.empty()) << errors[0];
    const QString named = window->LuaDebugLog->toPlainText().split('\n').last();
    EXPECT_TRUE(named.startsWith(QStringLiteral("name ")) && named.size() > 7)
        << named.toStdString();
    for (const char* call : {"QV_BIO_GETNAME(5, 1, false)", "QV_BIO_GETNAME(1, 3, true)"}) {
        window->LuaScript->setPlainText(QString::fromLatin1(call));
        window->STLButton->click();
        frame();
        ASSERT_EQ(errors.size(), 1u) << call;
        EXPECT_NE(errors[0].find("QV_BIO_GETNAME: the"), std::string::npos) << errors[0];
        errors.clear();
    }

    window->LuaScript->setPlainText(QStringLiteral("while true do end"));
    window->STLButton->click();
    frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(TLuaInstance::kInstructionLimitMessage), std::string::npos);
    window->LuaScript->setPlainText(QStringLiteral("LUA_TO_DEBUGLOG('still here')"));
    window->STLButton->click();
    frame();
    EXPECT_TRUE(window->LuaDebugLog->toPlainText().endsWith(QStringLiteral("still here")));

    // A mod switch closes the open files (unsaved ones without saving) and lists again.
    window->OpenLuaFile(nullptr, "lua\\scratch.lua");
    ASSERT_EQ(window->ChromeTabs1->count(), 1);
    ASSERT_TRUE(ModSwitchHooks.ModLoaded);
    ModSwitchHooks.ModLoaded();
    EXPECT_EQ(window->ChromeTabs1->count(), 0);
    SError_Callback = nullptr;
    LUAScript->Close();
    GamePak.reset();
}

} // namespace
} // namespace kelm
