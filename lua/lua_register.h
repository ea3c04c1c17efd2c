// The registration of the game's Lua API into the interface's state: QVLUA_Register puts every
// native function, hook, constant table and default callback in place, in a fixed order, on
// every opening of LUAScript. Each name is bound to the function its owner installed with
// SetLuaApiFunction before the GUI starts; a name whose owner installed none answers as a
// function without data: it reports its name to the error channel and returns nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

class TLUA;

using TLuaApiFunction = int (*)(lua_State*);

// Binds a registered name to its function (the later call for a name wins).
void SetLuaApiFunction(const std::string& name, TLuaApiFunction func);
// The function bound to a name, or null.
TLuaApiFunction GetLuaApiFunction(const std::string& name);

// The registration hook of TLUA: runs inside CustomOpen on the main thread.
void QVLUA_Register();
// The programs' wiring binds LUA_CustomRegister to it and calls BindCommonLuaFunctions once at
// start.

// The groups of the game's API that another program carries on its own state (the application
// host registers them beside its own functions).
enum class TLuaApiGroup { CustomTextures, Video, Toolkit, OpenAL };
// Registers every name of the group in order, as QVLUA_Register does: a name whose owner
// installed no function answers as unbound.
void RegisterLuaApiGroup(TLUA& lua, TLuaApiGroup group);

// Every name QVLUA_Register registers, in registration order (a name may appear twice).
const std::vector<std::string>& GameLuaApiNames();

} // namespace kelm
