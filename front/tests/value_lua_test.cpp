// gettext and getvalue as the interface scripts read them: each value number against the state
// it reports, and the numbers that name nothing.
#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/profile.h"
#include "front/game_screen.h"
#include "front/tests/support/front_wiring.h"
#include "front/value_lua.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "session/game_clock.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Sets the globals behind the interface values to known states, evaluates a Lua expression for
// each value number and compares the text that comes back. The Lua functions and hooks are bound
// first, then the interpreter is made and opened, and its errors are collected to be checked at
// the end. The changed globals are saved before and written back after.
TEST(ValueLua, EachValueNumberReportsItsState) {
    InstallGameLuaApi();
    BindValueLua();
    InstallValueLuaHooks();
    LUAScript = std::make_unique<TLUA>();
    TLUA& Lua = *GameLua();
    std::vector<std::string> Errors;
    // The callback holds Errors by reference, so the interpreter owned by LUAScript has to be
    // reset before Errors goes out of scope.
    Lua.FErrorCallback = [&](const std::string& m) { Errors.push_back(m); };
    Lua.Open();
    // make_tuple copies the values; std::tie below must name the globals in this same order.
    const auto Saved = std::make_tuple(UseMod, ModDir, ModVerS, LangSignature, RealProfile,
                                       RealProfileName, ktery_hrac, stop_action);
    UseMod = true;
    ModDir = "demo";
    ModVerS = "1.0b";
    LangSignature = "#cze";
    RealProfile = u"00042";
    RealProfileName = u"\u017Dofie";
    ktery_hrac = 3;
    stop_action = true;
    // Replaces the client's answer bound above, so QVV_IAMSERVER must read true.
    ValueLuaHooks.IAMServer = [] { return true; };

    // Some values change on the way: "#cze" gives "CZE", "demo" gives "DEMO", and U+017D becomes
    // the UTF-8 bytes C5 BD. Numbers that name nothing are wrapped in < and >, since joining a nil
    // would be a Lua error: "<>" proves an empty string.
    struct Case {
        const char* expression;
        std::string expected;
    } cases[] = {
        {"getvalue(QVV_VERSION)", QV_VER},
        {"gettext(0)", QV_VER},
        {"getvalue(QVV_PROFILE)", "00042"},
        {"gettext(1)", "00042"},
        {"getvalue(QVV_MODVER)", "1.0b"},
        {"tostring(getvalue(QVV_ISMOD))", "true"},
        {"getvalue(QVV_USERNAME)", "\xC5\xBD"
                                   "ofie"},
        {"getvalue(QVV_PROFILENAME)", "\xC5\xBD"
                                      "ofie"},
        {"getvalue(QVV_PROTOCOLVERSION)", "180"},
        {"tostring(getvalue(QVV_IAMSERVER))", "true"},
        {"tostring(getvalue(QVV_IAMDEDIHOST))", "false"},
        {"tostring(getvalue(QVV_MULTI_JOINED))", "false"},
        {"getvalue(QVV_LANG)", "CZE"},
        {"getvalue(QVV_MYSIDE)", "3"},
        {"getvalue(QVV_MODDIR)", "DEMO"},
        {"tostring(getvalue(QVV_STOP_ACTION))", "true"},
        {"'<' .. getvalue(21) .. '>'", "<>"},
        {"'<' .. getvalue(-1) .. '>'", "<>"},
        {"'<' .. gettext(2) .. '>'", "<>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::LuaEvalText(Lua, c.expression), c.expected) << c.expression;
    LangSignature.clear();
    EXPECT_EQ(test::LuaEvalText(Lua, "getvalue(QVV_LANG)"), "ENG");

    ValueLuaHooks = {};
    std::tie(UseMod, ModDir, ModVerS, LangSignature, RealProfile, RealProfileName, ktery_hrac,
             stop_action) = Saved;
    LUAScript.reset();
    LUA_CustomRegister = nullptr;
    // The message is evaluated only on failure, so Errors[0] is not read from an empty list.
    EXPECT_TRUE(Errors.empty()) << Errors[0];
}

} // namespace
} // namespace kelm
