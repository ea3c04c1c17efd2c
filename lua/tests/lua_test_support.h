// What the Lua tests share: reading values of a state as text, and a test with one opened host
// instance that keeps every error it reports.
#pragma once

#include "lua/lua_instance.h"

#include <gtest/gtest.h>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <string>
#include <vector>

namespace kelm::test {

// A global's string form; "<nil>" for a value without one (nil, a table, a function).
inline std::string LuaGlobalText(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    const char* s = lua_tostring(L, -1);
    std::string out = s ? s : "<nil>";
    lua_pop(L, 1);
    return out;
}

// What tostring gives for the expression, run as a statement from the game (its errors go to
// the instance's error report); "<nil>" when it fails.
inline std::string LuaEvalText(TLuaInstance& lua, const std::string& expression) {
    lua.ToLua("__result = nil");
    lua.ToLua("__result = tostring(" + expression + ")");
    return LuaGlobalText(lua.Lua(), "__result");
}

// The same evaluated straight on the state (not as a call from the game); an expression that
// fails is a test failure.
inline std::string LuaExpressionText(lua_State* L, const std::string& expression) {
    const std::string chunk = "return tostring(" + expression + ")";
    EXPECT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
    size_t length = 0;
    const char* s = lua_tolstring(L, -1, &length);
    std::string out(s ? s : "", s ? length : 0);
    lua_settop(L, 0);
    return out;
}

// A host instance whose error reports are kept in `errors`; the test opens it.
class ReportingLuaTest : public ::testing::Test {
protected:
    ReportingLuaTest() {
        lua.FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
    }
    std::string Global(const char* name) { return LuaGlobalText(lua.Lua(), name); }
    TLuaInstance lua;
    std::vector<std::string> errors;
};

} // namespace kelm::test
