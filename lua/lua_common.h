// The common Lua functions of the game's state, which need nothing of the game: the names of the
// display-mode and monitor lists (bound by the GUI library), two matrix helpers, two-dimensional
// Perlin noise, a key=value text file read as a Lua table (TextToLua, also for any caller with a
// stream and a state) and immediate termination.
#pragma once

#include "core/text/stream.h"

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

// Registered first inside the game's registration, in this order.
extern const char* const kCommonFunctionNames[10];
// The Lua definition of math.perlin2D, run after them.
extern const char* const kPerlinDefinition;
// Binds the common functions' names (SetLuaApiFunction); the display-mode and monitor lists
// are the GUI library's (BindDisplayLuaFunctions), which knows the display.
void BindCommonLuaFunctions();

// The noise generator's seed, replaced by every call.
extern int32_t PerlinNoiseSeed;
float PerlinNoise_2DEX(int32_t seed, int32_t octaves, float x, float y, float persistence);

// Pushes one new table read from the stream's loose key=value text; never fails.
void TextToLua(lua_State* L, TStream& stream);
void TextToLua(lua_State* L, const std::string& bytes);

} // namespace kelm
