// The bounded pattern matcher: every case run through the Lua library's own functions and
// through ours in one state must give the same results and errors; hostile patterns end with
// "pattern too complex" instead of running for minutes; a quit signal ends a long run.
#include "core/startup/app_exit.h"
#include "lua/lua_instance.h"
#include "lua/lua_patterns.h"
#include "lua/tests/lua_test_support.h"

#include <csignal>
#include <gtest/gtest.h>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>
#include <string>

namespace kelm {
namespace {

// Runs `call` (an expression over the function name F) and renders all its results, or the
// error message, as one text.
std::string Render(lua_State* L, const std::string& call, const char* fn) {
    std::string chunk = "local F = " + std::string(fn) +
                        " local r = table.pack(pcall(function() return " + call +
                        " end)) local out = {} for i = 1, r.n do out[#out + 1] = tostring(r[i]) "
                        "end return table.concat(out, '|')";
    // One chunk name for both, so that error places read alike.
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=case") != 0 || lua_pcall(L, 0, 1, 0) != 0)
        return std::string("load: ") + lua_tostring(L, -1);
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
}

TEST(LuaPatterns, TheBoundedMatcherAnswersAsTheLibraryDoes) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(luaL_dostring(L, "lib = {find = string.find, match = string.match, "
                               "gmatch = string.gmatch, gsub = string.gsub}"),
              0);
    BoundPatternMatching(L);
    ASSERT_EQ(luaL_dostring(L, "function all(g, ...) local t = {} for a, b in g(...) do "
                               "t[#t + 1] = tostring(a) .. ',' .. tostring(b) end "
                               "return table.concat(t, ';') end"),
              0);
    // Calls over F: find, match, gsub and gmatch with the same arguments.
    const char* const calls[] = {
        "F.find('hello world', 'o w')",
        "F.find('hello world', 'o', 6)",
        "F.find('hello world', 'l+')",
        "F.find('hello', 'l', -2)",
        "F.find('hello', 'x', 10)",
        "F.find('a.b', '.', 1, true)",
        "F.find('key = value', '(%w+)%s*=%s*(%w+)')",
        "F.find('  trim me  ', '^%s*(.-)%s*$')",
        "F.match('  trim me  ', '^%s*(.-)%s*$')",
        "F.match('THE (quick) fox', '%((%a+)%)')",
        "F.match('hello', '()ll()')",
        "F.match('[[x]]', '%b[]')",
        "F.match('THE (quick) fox', '%f[%a]%a+', 5)",
        "F.match('abcabc', '(abc)%1')",
        "F.match('abc', '^(a?)(b*)(c-)$')",
        "F.match('x=1, y=22', '(%a)=(%d+)$')",
        "F.match('2024-05-06', '(%d+)-(%d+)-(%d+)')",
        "F.match('a]b', '[]]')",
        "F.match('a^b', '[%^]')",
        "F.match('a-b', '[a%-]+')",
        "F.match('hello', '[^aeiou]+')",
        "F.match('\\0x\\0', '%z')",
        "F.match('hello', '')",
        "F.match('hello', '$')",
        "F.match('hello', 'o$')",
        "F.match('he$llo', 'e$l')",
        "F.match(12345, 3)",
        "F.match('hello', '%')",
        "F.match('hello', '[a')",
        "F.match('hello', '%1')",
        "F.match('hello', '(()')",
        "F.match('hello', 'l)')",
        "F.match('hello', '%b')",
        "F.match('hello', '%fx')",
        "F.gsub('hello world', 'o', '0')",
        "F.gsub('hello world', '(%w+)', '<%1>')",
        "F.gsub('hello world', '%w+', '%0 %0', 1)",
        "F.gsub('hello', '', '-')",
        "F.gsub('abc', '^a', 'X')",
        "F.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})",
        ("F.gsub('a b c', '%a', function(c) if c == 'b' then return false end return c:upper() "
         "end)"),
        "F.gsub('abc', '%w', '%2')",
        "F.gsub('abc', '%w', '%x')",
        "F.gsub('abc', '%w', '%%')",
        "F.gsub('abc', '%w', function() return {} end)",
        "F.gsub('abc', 'b', true)",
        "F.gsub('hello world', 'l+', 'L', 0)",
        "all(F.gmatch, 'one two  three', '%a+')",
        "all(F.gmatch, 'k1=v1, k2=v2', '(%w+)=(%w+)')",
        "all(F.gmatch, 'abc', '')",
        "all(F.gmatch, '^a^a', '^a')",
        "all(F.gmatch, 'a,b,,c', '([^,]*)')",
    };
    for (const char* call : calls) {
        std::string theirs = Render(L, call, "lib");
        std::string ours = Render(L, call, "string");
        EXPECT_EQ(ours, theirs) << call;
    }
    // The methods of strings are the bounded ones too.
    EXPECT_EQ(Render(L, "('aaa'):find('.-.-.-.-.-.-.-b')", "string"), "true|nil");
    lua_close(L);
}

class LuaPatternLimits : public test::ReportingLuaTest {
protected:
    void SetUp() override { lua.Open(); }
};

TEST_F(LuaPatternLimits, BacktrackingPatternsEndWithAnError) {
    const char* const hostile[] = {
        "string.find(string.rep('a', 120), '.-.-.-.-.-b')",
        "string.match(string.rep('a', 120), '.-.-.-.-.-b')",
        "string.gsub(string.rep('a', 120), '.-.-.-.-.-b', '')",
        "for x in string.gmatch(string.rep('a', 120), '.-.-.-.-.-b') do end",
        "('a'):rep(5000):find('a*a*a*b')",
    };
    for (const char* text : hostile) {
        errors.clear();
        lua.ToLua(text, "Pattern");
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("pattern too complex"), std::string::npos) << errors[0];
    }
    // A heavy but ordinary use stays within the bound.
    errors.clear();
    lua.ToLua("s = string.rep('word ', 100000); n = select(2, s:gsub('%s+', ' ')); "
              "t = s:match('^%s*(.-)%s*$')");
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(Global("n"), "100000");
}

TEST_F(LuaPatternLimits, AQuitSignalEndsALongRun) {
    InstallQuitSignals();
    std::raise(SIGTERM);
    ASSERT_TRUE(QuitSignalPending());
    lua.ToLua("x = 0 while true do x = x + 1 end", "Long");
    ASSERT_EQ(errors.size(), 1u);
    // Ended within the first instruction batch, not at the end of the budget.
    EXPECT_LT(std::stoll(Global("x")), 10000) << "the run went on after the signal";
    EXPECT_TRUE(TakeQuitSignal()) << "the signal is still there for the message loop";
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

} // namespace
} // namespace kelm
