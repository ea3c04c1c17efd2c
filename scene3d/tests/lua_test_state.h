// A plain Lua state with the toolkit's functions bound by their registered names, for the
// tests that call them as scripts do.
#pragma once

#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "scene3d/binary_model.h"
#include "scene3d/lua_matrix.h"
#include "scene3d/newton_lua.h"
#include "scene3d/ogl_lua.h"

#include <gtest/gtest.h>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>
#include <string>

namespace kelm::test {

class ToolkitLua {
public:
    ToolkitLua() : L(luaL_newstate()) {
        luaL_openlibs(L);
        LUARegister_KRAM3_3D();
        LUARegister_Newton();
        LUARegister_BinaryModel();
        LUARegister_Matrix();
        for (const std::string& name : GameLuaApiNames())
            if (TLuaApiFunction f = GetLuaApiFunction(name)) lua_register(L, name.c_str(), f);
    }
    ~ToolkitLua() { lua_close(L); }
    ToolkitLua(const ToolkitLua&) = delete;
    ToolkitLua& operator=(const ToolkitLua&) = delete;

    // Runs the chunk; fails the test on a Lua error.
    void Run(const std::string& chunk) {
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1) << "\nin: " << chunk;
            lua_pop(L, 1);
        }
    }
    double Number(const std::string& expression) {
        Run("__result = " + expression);
        lua_getglobal(L, "__result");
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    // The object a global's handle names.
    template <class T> T* Object(const std::string& global) {
        lua_getglobal(L, global.c_str());
        T* object = lua_stringtoClass<T>(L, -1);
        lua_pop(L, 1);
        return object;
    }
    std::string Text(const std::string& expression) {
        Run("__result = tostring(" + expression + ")");
        lua_getglobal(L, "__result");
        std::string v = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return v;
    }

    lua_State* L;
};

} // namespace kelm::test
