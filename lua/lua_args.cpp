// Reading native Lua functions' arguments; see lua_args.h.
#include "lua/lua_args.h"

#include <cmath>
#include <lua5.2/lua.h>

namespace kelm {

// Reads native function arguments from the Lua stack by index, giving 0, an empty text or false
// for missing ones instead of raising a Lua error.
int32_t LuaInt(lua_State* L, int index) {
    int isNumber = 0;
    const double value = lua_tonumberx(L, index, &isNumber);
    if (!isNumber || !std::isfinite(value)) return 0;
    const double whole = std::trunc(value);
    // Keeps the 64-bit cast defined; 4294967297 passes and its low 32 bits give 1.
    if (whole < -9.2e18 || whole > 9.2e18) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(whole)));
}

std::optional<int32_t> LuaInt32(lua_State* L, int index) {
    int isNumber = 0;
    const double value = lua_tonumberx(L, index, &isNumber);
    if (!isNumber) return 0;
    const double whole = std::trunc(value);
    // Written as a negation so that NaN also gives none.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(whole);
}

std::string LuaText(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER
                           ? lua_tolstring(L, index, &length)
                           : nullptr;
    return text ? std::string(text, length) : std::string();
}

bool LuaBool(lua_State* L, int index) {
    // Follows Lua's truth rule: the number 0 is true.
    return lua_toboolean(L, index) != 0;
}

} // namespace kelm
