#include "core/archive/pak_globals.h"
#include "core/diag/serr.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "lua/game_lua.h"
#include "lua/lua_common.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/tests/support/temp_folder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <set>

namespace kelm {
namespace {

// The interface's state as the game opens it: the whole API registered, no GUI library.
class GameLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallGameLuaApi();
        auto lua = std::make_unique<TLUA>();
        game = lua.get();
        LUAScript = std::move(lua);
        game->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        game->Open();
    }
    void TearDown() override {
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        SError_Callback = nullptr;
        SError_Allowed = true;
    }
    std::string Eval(const std::string& expression) { return test::LuaEvalText(*game, expression); }
    TLUA* game = nullptr;
    std::vector<std::string> errors;
};

TEST_F(GameLuaTest, EveryNameOfTheApiIsRegisteredInItsCount) {
    // 46 of the instance and the GUI, 10 common, 201 of the game, 150 of the sub-APIs and the
    // six bitwise helpers; QV_GET_RESOLUTION_LIST is registered twice.
    EXPECT_EQ(game->RegistrationCount(), 430);
    // 378 registrations of the game's own with 377 names, and 52 of the instance: 429 names.
    std::set<std::string> distinct(GameLuaApiNames().begin(), GameLuaApiNames().end());
    EXPECT_EQ(GameLuaApiNames().size(), 378u);
    EXPECT_EQ(distinct.size(), 377u);
    for (const char* own : {"include", "runstring", "kgui_debug", "splitstringfirst",
                            "splitstringrest", "KGUI_register_tick_callback", "KGUI_sortcallback",
                            "kgui_create", "KGUI_setparent", "bwnot", "bwshr"})
        EXPECT_TRUE(distinct.insert(own).second) << own;
    for (const std::string& name : GameLuaApiNames())
        EXPECT_EQ(Eval("type(" + name + ")"), "function") << name;
    EXPECT_EQ(Eval("QV_CTEXAPI_DRAWLINE ~= nil and APP_CTEXAPI_NEWTEXTURE ~= nil"), "true");
    EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(GameLuaTest, ConstantsAndDefaultCallbacksAreInPlace) {
    EXPECT_EQ(Eval("VOLUME_SPEECH"), "2");
    EXPECT_EQ(Eval("type(DeveloperMode)"), "boolean");
    EXPECT_EQ(Eval("SETTING_CENTERONSIBEXPLOSION"), "11");
    EXPECT_EQ(Eval("QVV_PROFILENAME"), "20");
    EXPECT_EQ(Eval("SETTING_SPECIAL_LIMITMOUSE"), "6");
    EXPECT_EQ(Eval("OAL_SSLOOP"), "1");
    // Without a renderer the version is four zeros.
    EXPECT_EQ(Eval("#OGL_VERSION .. ',' .. OGL_VERSION[1] .. OGL_VERSION[4]"), "4,00");
    for (const char* callback :
         {"FROMQV_XICHT_SAY", "FROMQV_TARGETABLESAIL", "FROMQV_CUSTOMSETTINGSLOADED",
          "FROMQV_LOADING_PRESSKEY", "FROMKGUI_DELETEDIDS", "FROMAPP_FPS", "KGUI_SORTTABLE", "Tick",
          "math.perlin2D"})
        EXPECT_EQ(Eval("type(" + std::string(callback) + ")"), "function") << callback;
    // A callback without a default fails as a Lua error and the game goes on.
    game->ToLua("FROMQV_BACKTOMENU();");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("LUAError (0): ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("\rTask: <FROMQV_BACKTOMENU();>"), std::string::npos);
    // A reopening (GUI restart) gives everything again and forgets the scripts' definitions.
    game->ToLua("MyScriptValue = 1; function FROMQV_XICHT_SAY(T) said = T end");
    game->Open();
    EXPECT_EQ(Eval("MyScriptValue"), "nil");
    EXPECT_EQ(game->RegistrationCount(), 430);
    EXPECT_EQ(Eval("type(QV_runmap_single)"), "function");
}

TEST_F(GameLuaTest, FunctionsWithoutOwnerReportAndReturnNothing) {
    std::vector<std::string> reported;
    SError_Allowed = true;
    static std::vector<std::string>* sink = nullptr;
    sink = &reported;
    SError_Callback = [](const std::string& type, const std::string&, void*) {
        sink->push_back(type);
    };
    EXPECT_EQ(Eval("select('#', QV_SAVEGAME_GET())"), "0");
    EXPECT_EQ(Eval("select('#', kgui_create(1, 2))"), "0");
    EXPECT_EQ(reported, (std::vector<std::string>{"QV_SAVEGAME_GET", "kgui_create"}));
    EXPECT_TRUE(errors.empty());
    // A bound name uses its owner's function, also after a reopening.
    SetLuaApiFunction("QV_MAPCOUNT", [](lua_State* L) {
        lua_pushinteger(L, 7);
        return 1;
    });
    game->Open();
    EXPECT_EQ(Eval("QV_MAPCOUNT()"), "7");
}

TEST_F(GameLuaTest, BitwiseHelpersWorkOnSigned32Bits) {
    const std::pair<const char*, const char*> cases[] = {
        {"bwnot(0)", "-1"},
        {"bwshr(-1, 0)", "-1"},
        {"bwshl(1, 33)", "2"},
        {"bwshr(-2, 1)", "2147483647"},
        {"bwshl(1, 31)", "-2147483648"},
        {"bwand(0xFFFFFFFF, 0x0F)", "15"},
        {"bwor(3.9, 0)", "3"},
        {"bwor(-3.9, 0)", "-3"},
        {"bwxor(5, 3)", "6"},
        {"bwand(2^32 + 5, 7)", "5"},
        {"bwand('12', 4)", "4"},
        {"bwnot()", "-1"},
        {"bwor(1/0, 0)", "0"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
}

TEST_F(GameLuaTest, RunstringReportsErrorsWithoutFailingTheCaller) {
    game->ToLua("runstring('a = 1', 'syntax error here', 'b = 2'); c = 3");
    EXPECT_EQ(Eval("a + b + c"), "6");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("LUAError (3): [String]:1:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("\rTask: <syntax error here>"), std::string::npos);
}

TEST_F(GameLuaTest, SplitStringsAtTheFirstDelimiter) {
    EXPECT_EQ(Eval("splitstringfirst('a,b,c', ',')"), "a");
    EXPECT_EQ(Eval("splitstringrest('a,b,c', ',')"), "b,c");
    EXPECT_EQ(Eval("splitstringfirst('abc', ';')"), "abc");
    EXPECT_EQ(Eval("'[' .. splitstringrest('abc', ';') .. ']'"), "[]");
    // One character is skipped whatever the delimiter's length; positions count characters.
    EXPECT_EQ(Eval("splitstringrest('a::b', '::')"), ":b");
    EXPECT_EQ(Eval("splitstringfirst('\xC3\xA9t\xC3\xA9,x', ',')"), "\xC3\xA9t\xC3\xA9");
}

TEST_F(GameLuaTest, TickCallbacksGetTheFrameTimeInAnyCase) {
    game->ToLua("n = 0; t = ''; KGUI_register_tick_callback('n = n + 1; t = t .. "
                "%FRAMETIME .. \",\" .. %frameTime'); runstring('function FROMAPP_FPS(a, b) "
                "fps = a .. \"/\" .. b end')");
    game->ToLua("KGUI_register_tick_callback('error(\"bad\")'); "
                "KGUI_register_tick_callback('m = 1')");
    game->DoTick(60, 59, 0.25);
    EXPECT_EQ(Eval("n"), "1");
    EXPECT_EQ(Eval("t"), "0.25,0.25");
    EXPECT_EQ(Eval("fps"), "60/59");
    EXPECT_EQ(Eval("m"), "1"); // the failing text does not stop the next one
    EXPECT_EQ(errors.size(), 1u);
    game->Open();
    EXPECT_TRUE(game->FTickList.empty());
}

TEST_F(GameLuaTest, ATickCallbackThatRunsOutOfItsBudgetIsCalledNoMore) {
    game->FInstructionLimit = 2'000'000;
    game->ToLua("n = 0; m = 0; KGUI_register_tick_callback('n = n + 1 while true do end'); "
                "KGUI_register_tick_callback('m = m + 1'); "
                "KGUI_register_tick_callback('error(\"once a frame\")')");
    for (int frame = 0; frame < 3; ++frame)
        game->DoTick(60, 60, 0.25);
    EXPECT_EQ(Eval("n"), "1") << "called in the first frame only";
    EXPECT_EQ(Eval("m"), "3") << "the others go on";
    ASSERT_EQ(game->FTickList.size(), 2u);
    EXPECT_EQ(game->FTickList[0], "m = m + 1");
    // The budget's error, the report that the callback stops, and the failing one each frame.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find(TLuaInstance::kInstructionLimitMessage), std::string::npos);
    EXPECT_NE(errors[1].find("called no more"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("n = n + 1 while true do end"), std::string::npos) << errors[1];
    EXPECT_NE(errors[4].find("once a frame"), std::string::npos) << errors[4];
}

TEST_F(GameLuaTest, SortHandShakeReturnsTheNewOrder) {
    game->ToLua("function ByName(a, b) return a.NAME < b.NAME end");
    game->ToLua("KGUI_SORTTABLE({{SORTINDEX=0,NAME='c'},{SORTINDEX=1,NAME='a'},"
                "{SORTINDEX=2,NAME='b'}},ByName);");
    EXPECT_EQ(LUASortList, (std::vector<int32_t>{1, 2, 0}));
    game->ToLua("KGUI_sortcallback({'4', 5.7, 'x', true})");
    EXPECT_EQ(LUASortList, (std::vector<int32_t>{4, 5}));
}

TEST_F(GameLuaTest, IncludeRefusesDotsAndReadsEitherSeparator) {
    const test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "lua" / "menu");
    std::ofstream(folder / "lua/menu/main.lua") << "count = (count or 0) + 1";
    ExeDir = folder.Str();
    game->ToLua("include('menu/main', 'menu\\\\main', 'menu/main.lua', 12)");
    EXPECT_EQ(Eval("count"), "2");
    EXPECT_EQ(Eval("select('#', include('menu/main'))"), "0");
    // A missing script is a load error in the console; the game goes on.
    errors.clear();
    EXPECT_FALSE(LUA_Include("menu/none"));
    EXPECT_EQ(errors.size(), 1u);
    ExeDir.clear();
}

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

TEST_F(GameLuaTest, HandlesReadBackOnlyLiveObjectsOfTheExactClass) {
    lua_State* L = game->Lua();
    Base base;
    Derived derived;
    lua_pushClassAsString<Base>(L, &base);
    lua_pushClassAsString<Base>(L, &derived);
    EXPECT_EQ(lua_stringtoClass<Base>(L, -2), &base);
    EXPECT_EQ(lua_stringtoClass<Base>(L, -1), nullptr);
    EXPECT_EQ(lua_stringtoClass<Derived>(L, -1), &derived);
    lua_pushstring(L, "12abc");
    EXPECT_EQ(lua_stringtoPointer(L, -1), nullptr);
    ForgetLuaHandle(&base);
    EXPECT_EQ(lua_stringtoClass<Base>(L, -3), nullptr);
    lua_settop(L, 0);
}

TEST_F(GameLuaTest, TextToTableReadsLooseKeyValueText) {
    lua_State* L = game->Lua();
    auto read = [&](const std::string& text) {
        TextToLua(L, text);
        lua_setglobal(L, "T");
        EXPECT_EQ(lua_gettop(L), 0);
    };
    read("\xEF\xBB\xBF name = \"John Smith\", count = 3");
    EXPECT_EQ(Eval("T.name"), "John Smith");
    EXPECT_EQ(Eval("T.count"), "3");
    read("a=1\nb=2");
    EXPECT_EQ(Eval("T[0]"), "2");
    read("[1]=5;[\"1\"]=6;x=true;y=FALSE;z=1.5;w={a=1,[2]=\"q\"},");
    EXPECT_EQ(Eval("T[1]"), "5");
    EXPECT_EQ(Eval("T['1']"), "6");
    EXPECT_EQ(Eval("T.x"), "true");
    EXPECT_EQ(Eval("T.y"), "false");
    EXPECT_EQ(Eval("T.z"), "0");
    EXPECT_EQ(Eval("T.w.a .. T.w[2]"), "1q");
    // Unbalanced braces and an open quote raise nothing and push one table.
    read("a={b={c=1");
    EXPECT_EQ(Eval("T.a.b.c"), "1");
    read("}}a=\"open, b=2");
    EXPECT_EQ(Eval("T.a"), "open, b=2");
}

TEST_F(GameLuaTest, NoiseAndMatrices) {
    EXPECT_EQ(PerlinNoise_2DEX(7, 0, 1.5f, 2.5f, 0.5f), 0.0f);
    const float a = PerlinNoise_2DEX(7, 4, 1.5f, 2.5f, 0.5f);
    EXPECT_EQ(PerlinNoiseSeed, 7);
    EXPECT_EQ(a, PerlinNoise_2DEX(7, 4, 1.5f, 2.5f, 0.5f));
    // The seed enters the hash's low bits: only seeds apart in the high bits differ visibly.
    EXPECT_NE(a, PerlinNoise_2DEX(7 + (1 << 28), 4, 1.5f, 2.5f, 0.5f));
    EXPECT_GT(a, -2.0f);
    EXPECT_LT(a, 2.0f);
    // Past 128 octaves the frequency overflows and the sum is not a number any more. The largest
    // count a script can ask for returns at once (a loop of two billion octaves would hold the
    // game for minutes).
    EXPECT_FALSE(std::isfinite(PerlinNoise_2DEX(7, 129, 1.5f, 2.5f, 0.5f)));
    EXPECT_FALSE(std::isfinite(PerlinNoise_2DEX(7, INT32_MAX, 1.5f, 2.5f, 0.5f)));
    EXPECT_EQ(Eval("(function(v) return v ~= v or v == math.huge or v == -math.huge end)("
                   "PERLINNOISE2D(7, 0, 0, 0.5, 2^31 - 1))"),
              "true");
    EXPECT_EQ(Eval("PERLINNOISE2D(7, 1.5, 2.5, 0.5, 4) == math.perlin2D(7, 1.5, 2.5, 0.5, 4)"),
              "true");
    // A quarter turn about z: the angle is applied negated.
    game->ToLua("m = MATRIX_ROTATE(0, 0, 2, 90); s = '' for i = 1, 16 do "
                "s = s .. string.format('%d,', math.floor(m[i] + 0.5)) end");
    EXPECT_EQ(Eval("s"), "0,1,0,0,-1,0,0,0,0,0,1,0,0,0,0,1,");
    game->ToLua("i = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1}; "
                "p = MATRIX_MULTIPLY({1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16}, i)");
    EXPECT_EQ(Eval("p[1] .. ',' .. p[7] .. ',' .. p[16]"), "1,7,16");
    EXPECT_EQ(Eval("#MATRIX_MULTIPLY({1,2}, 'x')"), "16");
}

} // namespace
} // namespace kelm
