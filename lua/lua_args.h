// Reading the arguments of the game's native Lua functions by position: a whole number is the
// Lua number with its fraction dropped as a signed 32-bit value (missing or not a number: 0);
// a text is the Lua string's bytes (missing: empty).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct lua_State;

namespace kelm {

// A number outside the signed 32-bit range keeps its low 32 bits; one that no 64-bit integer
// holds (or NaN) gives 0.
int32_t LuaInt(lua_State* L, int index);
// The whole number when it lies within the signed 32-bit range (missing or not a number: 0);
// none beyond it, for functions that refuse such numbers.
std::optional<int32_t> LuaInt32(lua_State* L, int index);
std::string LuaText(lua_State* L, int index);
bool LuaBool(lua_State* L, int index);

} // namespace kelm
