#include "core/archive/pak_globals.h"
#include "core/diag/serr.h"
#include "core/startup/game_folders.h"
#include "core/text/lua_quote.h"
#include "lua/lua_instance.h"
#include "lua/tests/lua_test_support.h"
#include "platform/tests/support/temp_folder.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace kelm {
namespace {

class LuaTest : public test::ReportingLuaTest {
protected:
    void SetUp() override {
        lua.Open();
        lua.RegFunc("record", [](lua_State* L) {
            lua_getglobal(L, "recorded");
            lua_pushvalue(L, 1);
            lua_concat(L, 2);
            lua_setglobal(L, "recorded");
            return 0;
        });
        lua.ToLua("recorded = ''");
    }
};

TEST_F(LuaTest, RunsStatementsAndReportsErrorsInTheGameWording) {
    lua.ToLua("x = 1 + 2");
    EXPECT_EQ(Global("x"), "3");
    EXPECT_TRUE(errors.empty());
    lua.ToLua("x = = 1", "MyTask");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("LUAError (3): [String]:1:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].substr(errors[0].size() - 15), "\rTask: <MyTask>");
    EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    // A run-time error carries the load status 0; an empty task names the text (at most 100).
    std::string call = "nosuchfunction() --" + std::string(120, 'a');
    lua.ToLua(call);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].rfind("LUAError (0): ", 0), 0u) << errors[1];
    EXPECT_NE(errors[1].find("\rTask: <" + call.substr(0, 100) + ">"), std::string::npos);
    lua.ToLua("error('x')");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find("[APP]: in function 'error'"), std::string::npos) << errors[2];
}

TEST_F(LuaTest, ClosedOrBlankDoesNothing) {
    lua.ToLua("   \t\r\n");
    EXPECT_TRUE(errors.empty());
    lua.Close();
    lua.ToLua("x = = =");
    lua.ToLuaQueue("x = 1");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(lua.QueueLength(), 0u);
}

TEST_F(LuaTest, PreludeTakesFileAndModuleAccessAway) {
    lua.ToLua("a = dofile('/etc/passwd'); b = require('os'); c = io.open; d = os.execute;"
              "e = os.time() ~= nil; f = table.getn({1,2,3}); g = Inc(4); h = True;"
              "parts = string.split('a,b,,c', ','); n = #parts .. parts[3]");
    EXPECT_TRUE(errors.empty()) << errors[0];
    for (const char* gone : {"a", "b", "c", "d"})
        EXPECT_EQ(Global(gone), "<nil>") << gone;
    EXPECT_EQ(Global("f"), "3");
    EXPECT_EQ(Global("g"), "5");
    EXPECT_EQ(Global("n"), "3c");
    lua_getglobal(lua.Lua(), "e");
    EXPECT_TRUE(lua_toboolean(lua.Lua(), -1));
    lua_pop(lua.Lua(), 1);
}

TEST_F(LuaTest, QueueRunsInOrderAtTheNextLuaTick) {
    std::thread a([&] { lua.ToLuaQueue("record('a')", "A"); });
    a.join();
    std::thread b([&] { lua.ToLuaQueue("record('b')", "B"); });
    b.join();
    lua.DoTick(60, 60, 0.005); // below 1/120 s: no tick yet
    EXPECT_EQ(Global("recorded"), "");
    lua.DoTick(60, 60, 0.005);
    EXPECT_EQ(Global("recorded"), "ab");
    EXPECT_EQ(lua.QueueLength(), 0u);
}

TEST_F(LuaTest, ManagerTicksEveryInstance) {
    TLuaInstance other;
    other.Open();
    other.ToLuaQueue("y = 7");
    lua.ToLuaQueue("record('m')");
    LUAManager().Tick(50, 50, 0.02);
    EXPECT_EQ(Global("recorded"), "m");
    lua_getglobal(other.Lua(), "y");
    EXPECT_EQ(lua_tointeger(other.Lua(), -1), 7);
}

// A native function that fails with a C++ exception fails the script that called it with a
// Lua error, and the state stays sound however often it happens (an exception unwinding
// through the state would leave it broken, with every later call nearer a stack overflow).
TEST_F(LuaTest, NativeExceptionsBecomeLuaErrors) {
    lua.RegFunc("boom",
                [](lua_State*) -> int { throw std::runtime_error("the picture is damaged"); });
    EXPECT_NO_THROW(lua.ToLua("boom()"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("LUAError (0): [String]:1: the picture is damaged", 0), 0u)
        << errors[0];
    lua.ToLua("for i = 1, 500 do ok, why = pcall(boom) end; record(tostring(ok) .. ' ' .. why)");
    EXPECT_EQ(Global("recorded"), "false the picture is damaged");
    EXPECT_EQ(errors.size(), 1u);
    // A Lua error raised by a native function is still reported as before.
    lua.RegFunc("refuse", [](lua_State* L) -> int { return luaL_error(L, "refused"); });
    lua.ToLua("refuse()");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].rfind("LUAError (0): [String]:1: refused", 0), 0u) << errors[1];
}

TEST_F(LuaTest, ErrorsWithoutCallbackGoToTheErrorChannel) {
    static std::string seen;
    seen.clear();
    SError_Callback = [](const std::string& type, const std::string& m, void*) {
        seen = type + ":" + m;
    };
    lua.FErrorCallback = nullptr;
    lua.ToLua("error('boom')");
    EXPECT_EQ(seen.rfind("CFE:LUAError (0): ", 0), 0u) << seen;
    SError_Allowed = false;
    seen.clear();
    lua.ToLua("error('boom')");
    EXPECT_EQ(seen, "");
    SError_Allowed = true;
    SError_Callback = nullptr;
}

TEST_F(LuaTest, LoadScriptReadsTheGameLuaFolder) {
    const test::TempFolder folder;
    const std::string dir = folder.Str();
    std::filesystem::create_directories(dir + "lua");
    std::ofstream(dir + "lua/start.lua") << "record('s')";
    ExeDir = dir;
    EXPECT_TRUE(lua.LoadScript("start.lua"));
    EXPECT_EQ(Global("recorded"), "s");
    EXPECT_FALSE(lua.LoadScript("missing.lua"));
    EXPECT_EQ(errors.size(), 1u);
    IgnoreMissingLUA = true;
    EXPECT_FALSE(lua.LoadScript("missing.lua"));
    EXPECT_EQ(errors.size(), 1u);
    IgnoreMissingLUA = false;
    ExeDir.clear();
}

// Script names are written for a case-blind system with either separator, and come from
// scripts: they are found as written, but never outside the script folder.
TEST_F(LuaTest, LoadScriptFindsNamesCaseBlindAndStaysInTheScriptFolder) {
    const test::TempFolder folder;
    const std::string dir = folder.Str();
    std::filesystem::create_directories(dir + "lua/Menus");
    std::ofstream(dir + "lua/Menus/Start.lua") << "record('m')";
    std::ofstream(dir + "secret.lua") << "record('x')";
    ExeDir = dir;
    EXPECT_TRUE(lua.LoadScript("menus\\start.lua"));
    EXPECT_TRUE(lua.LoadScript("/MENUS/start.LUA"));
    EXPECT_EQ(Global("recorded"), "mm");
    const std::vector<std::string> outside = {"../secret.lua", "Menus\\..\\..\\secret.lua",
                                              dir + "secret.lua"};
    for (const std::string& name : outside) {
        errors.clear();
        EXPECT_FALSE(lua.LoadScript(name)) << name;
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_EQ(errors[0].rfind("LUAError (7): cannot open", 0), 0u) << errors[0];
    }
    EXPECT_EQ(Global("recorded"), "mm");
    ExeDir.clear();
}

TEST_F(LuaTest, SafeAnsiStringCannotBeBrokenOutOf) {
    EXPECT_EQ(SafeAnsiString("abc"), "[=====[abc]=====]");
    EXPECT_EQ(SafeAnsiString("x]=====]y[=====[z"), "[=====[x]====]y[====[z]=====]");
    for (std::string evil : {"]=====]) os = nil --", "pw]=====", "pw]======", "'\"\\\n"}) {
        lua.ToLua("v = " + SafeAnsiString(evil));
        EXPECT_TRUE(errors.empty()) << evil;
        errors.clear();
        EXPECT_NE(Global("v"), "<nil>") << evil;
    }
    lua.ToLua("v = " + SafeAnsiString("plain text"));
    EXPECT_EQ(Global("v"), "plain text");
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

class LuaSandboxTest : public test::ReportingLuaTest {
protected:
    void SetUp() override { lua.Open(); }
    std::string Eval(const std::string& expression) { return test::LuaEvalText(lua, expression); }
};

TEST_F(LuaSandboxTest, OnlyTheKeptLibrariesAndTheReducedOsRemain) {
    // What the prelude removes or empties.
    for (const char* gone : {"io.open", "debug.traceback", "package.loadlib", "loadstring",
                             "module.seeall", "os.execute", "os.getenv", "os.exit", "os.remove",
                             "os.setlocale", "load.x", "_G.print", "newproxy.x", "setfenv.x"})
        EXPECT_EQ(Eval(gone), "nil") << gone;
    EXPECT_EQ(Eval("(dofile('x'))"), "nil");
    EXPECT_EQ(Eval("(setmetatable({}, {}))"), "nil");
    // What scripts keep.
    for (const char* kept :
         {"type(os.clock)", "type(os.date)", "type(os.difftime)", "type(os.time)",
          "type(string.format)", "type(table.concat)", "type(math.floor)", "type(coroutine.wrap)",
          "type(bit32.band)", "type(pcall)", "type(math.mod)"})
        EXPECT_EQ(Eval(kept), "function") << kept;
    EXPECT_EQ(Eval("os.locale"), "C");
    EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(LuaSandboxTest, ScriptsCannotChangeTheNumericLocale) {
    const std::string before = setlocale(LC_ALL, nullptr);
    // Even a subclass's prelude, which still sees os.setlocale, only gets a report.
    struct Prelude : TLuaInstance {
        void CustomOpen() override { ToLua("changed = os.setlocale('de_DE.UTF-8')"); }
    } sub;
    sub.Open();
    EXPECT_EQ(std::string(setlocale(LC_ALL, nullptr)), before);
    lua_getglobal(sub.Lua(), "changed");
    EXPECT_TRUE(lua_isnil(sub.Lua(), -1));
    lua_pop(sub.Lua(), 1);
    EXPECT_EQ(Eval("tostring(1.5)"), "1.5");
}

TEST_F(LuaSandboxTest, TextsQueuedWhileTheQueueDrainsWaitForTheNextDrain) {
    static TLuaInstance* self = nullptr;
    self = &lua;
    lua.RegFunc("requeue", [](lua_State*) {
        // The main thread queues from inside a queued text; another thread queues too, and
        // must not wait for Lua to finish.
        self->ToLuaQueue("second = true");
        std::thread other([] { self->ToLuaQueue("third = true"); });
        other.join();
        return 0;
    });
    lua.ToLuaQueue("first = true; requeue()");
    lua.DoTick(60, 60, 0.01);
    EXPECT_EQ(Eval("first"), "true");
    EXPECT_EQ(Eval("second"), "nil");
    EXPECT_EQ(lua.QueueLength(), 2u);
    lua.DoTick(60, 60, 0.01);
    EXPECT_EQ(Eval("second"), "true");
    EXPECT_EQ(Eval("third"), "true");
    EXPECT_EQ(lua.QueueLength(), 0u);
}

TEST_F(LuaSandboxTest, TheTickWaitsForAHundredTwentiethOfASecond) {
    struct Counting : TLuaInstance {
        std::vector<double> ticks;
        void CustomTick(int32_t, int32_t, double frameTime) override { ticks.push_back(frameTime); }
    } c;
    c.Open();
    for (int i = 0; i < 4; ++i)
        c.DoTick(200, 200, 0.005);
    ASSERT_EQ(c.ticks.size(), 2u); // every second frame
    EXPECT_NEAR(c.ticks[0], 0.01, 1e-12);
    c.ticks.clear();
    for (int i = 0; i < 3; ++i)
        c.DoTick(50, 50, 0.02);
    ASSERT_EQ(c.ticks.size(), 3u);
    EXPECT_NEAR(c.ticks[2], 0.02, 1e-12);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// Scripts from mods and missions cannot take the machine: a runaway loop or allocation ends
// the offending call with a Lua error in the game's wording, and the state stays usable.
class LuaLimitsTest : public test::ReportingLuaTest {
protected:
    void SetUp() override {
        lua.FMemoryLimit = 32u << 20;
        lua.FInstructionLimit = 5'000'000;
        lua.Open();
    }
};

TEST_F(LuaLimitsTest, EndlessLoopsEndWithAnErrorEvenWhenCaught) {
    lua.ToLua("while true do end", "Loop");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("LUAError (0): ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(TLuaInstance::kInstructionLimitMessage), std::string::npos);
    EXPECT_NE(errors[0].find("\rTask: <Loop>"), std::string::npos);
    // A script that catches the error fails again outside its protected call, so it cannot
    // loop on; the same holds inside coroutines.
    lua.ToLua("caught = 0; while true do if not pcall(function() while true do end end) then "
              "caught = caught + 1 end end");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find(TLuaInstance::kInstructionLimitMessage), std::string::npos);
    lua.ToLua("co = coroutine.create(function() while true do end end); "
              "while true do coroutine.resume(co) end");
    ASSERT_EQ(errors.size(), 3u);
    // The budget is per call from the game: the next statement runs normally.
    lua.ToLua("x = 0; for i = 1, 1000 do x = x + i end");
    EXPECT_EQ(Global("x"), "500500");
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(LuaLimitsTest, HugeAllocationsFailAsLuaErrors) {
    lua.ToLua("s = string.rep('x', 2^30)", "Rep");
    ASSERT_EQ(errors.size(), 1u);
    // A run-time error carries the load status, 0.
    EXPECT_EQ(errors[0].rfind("LUAError (0): not enough memory", 0), 0u) << errors[0];
    EXPECT_LE(lua.BytesInUse(), lua.FMemoryLimit);
    // Growing a table past the limit fails the same way.
    lua.ToLua("t = {} for i = 1, 1e8 do t[i] = i end");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("not enough memory"), std::string::npos) << errors[1];
    lua.ToLua("t = nil; collectgarbage(); y = #string.rep('ab', 1000)");
    EXPECT_EQ(Global("y"), "2000");
    EXPECT_EQ(errors.size(), 2u);
}

} // namespace
} // namespace kelm
