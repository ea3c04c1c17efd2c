// The game's Lua hooks as the programs' wiring binds them, for tests that run the interface's
// Lua state without a program around it.
#pragma once

#include "core/startup/profile.h"
#include "lua/game_lua.h"
#include "lua/lua_common.h"
#include "lua/lua_register.h"
#include "lua/profile_script.h"
#include "lua/tests/support/lua_wiring.h"

namespace kelm {

// Every opening of the game's state registers the game's API; the common functions are bound.
inline void InstallGameLuaApi() {
    LUA_CustomRegister = QVLUA_Register;
    BindCommonLuaFunctions();
}

// Every profile switch reaches the interface scripts.
inline void InstallProfileScripts() {
    ProfileSwitchedHook = SendProfileToScripts;
}

} // namespace kelm
