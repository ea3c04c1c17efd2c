// Fuzzes the bounded pattern matcher against the Lua library's own: the input is split at its
// first zero byte into a subject and a pattern (the rest), and string.find, match, gsub and
// gmatch must answer exactly as the library does on inputs small enough for the library to
// finish; neither may crash.
#include "lua/lua_patterns.h"

#include <cstddef>
#include <cstdint>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>
#include <string>

namespace {

lua_State* State() {
    static lua_State* L = [] {
        lua_State* S = luaL_newstate();
        luaL_openlibs(S);
        luaL_dostring(S, "lib = {find = string.find, match = string.match, gsub = string.gsub, "
                         "gmatch = string.gmatch}");
        kelm::BoundPatternMatching(S);
        luaL_dostring(S, R"(
            function run(F, s, p)
                local out = {}
                local function add(ok, ...)
                    out[#out + 1] = tostring(ok)
                    for i = 1, select('#', ...) do out[#out + 1] = tostring((select(i, ...))) end
                end
                add(pcall(F.find, s, p))
                add(pcall(F.match, s, p, 2))
                add(pcall(F.gsub, s, p, '<%0>', 3))
                add(pcall(function()
                    local n = 0
                    for a in F.gmatch(s, p) do n = n + 1 if n > 3 then break end end
                    return n
                end))
                return table.concat(out, '|')
            end)");
        return S;
    }();
    return L;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\0');
    if (cut == std::string::npos || bytes.size() - cut > 24 || cut > 64) return 0;
    const std::string subject = bytes.substr(0, cut), pattern = bytes.substr(cut + 1);
    // At most two items that take runs: the library itself must finish quickly.
    int runs = 0;
    for (const char c : pattern)
        runs += c == '*' || c == '+' || c == '-' || c == '%' ? 1 : 0;
    if (runs > 2) return 0;
    lua_State* L = State();
    std::string answers[2];
    for (int i = 0; i < 2; ++i) {
        lua_getglobal(L, "run");
        lua_getglobal(L, i == 0 ? "lib" : "string");
        lua_pushlstring(L, subject.data(), subject.size());
        lua_pushlstring(L, pattern.data(), pattern.size());
        if (lua_pcall(L, 3, 1, 0) != LUA_OK) __builtin_trap();
        answers[i] = lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // Short subjects and patterns stay far below the step bound: the answers are the same.
    if (answers[0] != answers[1]) __builtin_trap();
    return 0;
}
