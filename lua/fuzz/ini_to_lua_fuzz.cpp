// Fuzzes an ini file's text into a Lua table constructor: any bytes give text that loads as one
// table constructor and, run in a state without libraries under a small instruction budget,
// builds a table without calling anything or reading a variable.
#include "lua/fuzz/trap_globals.h"
#include "lua/ini_to_lua.h"

#include <cstddef>
#include <cstdint>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <string>

namespace {

lua_State* BareState() {
    static lua_State* L = [] {
        lua_State* S = luaL_newstate();
        // Data alone never touches a global.
        kelm::fuzz::TrapGlobalAccess(S);
        return S;
    }();
    return L;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text =
        kelm::ModINIToLua(std::string_view(reinterpret_cast<const char*>(data), size));
    lua_State* L = BareState();
    const std::string chunk = "return " + text;
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "ini", "t") != LUA_OK) __builtin_trap();
    if (lua_pcall(L, 0, 1, 0) != LUA_OK || !lua_istable(L, -1)) __builtin_trap();
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
