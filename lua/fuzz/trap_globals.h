// The fuzz targets' Lua state: any read or write of a global that the target did not set traps,
// so text that should be data alone is caught the moment it reaches for anything else.
#pragma once

#include <lua5.2/lua.h>

namespace kelm::fuzz {

inline void TrapGlobalAccess(lua_State* S) {
    lua_pushglobaltable(S);
    lua_newtable(S);
    lua_pushcfunction(S, [](lua_State*) -> int { __builtin_trap(); });
    lua_setfield(S, -2, "__index");
    lua_pushcfunction(S, [](lua_State*) -> int { __builtin_trap(); });
    lua_setfield(S, -2, "__newindex");
    lua_setmetatable(S, -2);
    lua_pop(S, 1);
}

} // namespace kelm::fuzz
