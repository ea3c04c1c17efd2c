// Fuzzes the menu's data files as Lua: the bytes, split into lines, as credits lines and as a
// skirmish description. Every credits statement loads and runs calling only the credits
// functions; the description loads as one table constructor and builds a table; neither reads
// or writes any other variable.
#include "lua/fuzz/trap_globals.h"
#include "lua/menu_data.h"

#include <cstddef>
#include <cstdint>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <string>
#include <vector>

namespace {

lua_State* BareState() {
    static lua_State* L = [] {
        lua_State* S = luaL_newstate();
        lua_pushglobaltable(S);
        for (const char* Name : {"AddCreditSpace", "AddCredit", "AddCreditImage",
                                 "AddCreditImageOffset", "AddCreditCustom"}) {
            lua_pushcfunction(S, [](lua_State*) -> int { return 0; });
            lua_setfield(S, -2, Name);
        }
        lua_pop(S, 1);
        kelm::fuzz::TrapGlobalAccess(S);
        return S;
    }();
    return L;
}

void Run(lua_State* L, const std::string& Chunk, bool WantTable) {
    if (luaL_loadbufferx(L, Chunk.data(), Chunk.size(), "menu", "t") != LUA_OK) __builtin_trap();
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) __builtin_trap();
    if (WantTable && !lua_istable(L, -1)) __builtin_trap();
    lua_settop(L, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> Lines{""};
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            Lines.emplace_back();
        else
            Lines.back() += char(data[i]);
    }
    lua_State* L = BareState();
    for (const std::string& Line : Lines) {
        const std::string Statement = kelm::CreditsStatement(Line);
        if (!Statement.empty()) Run(L, Statement, false);
    }
    Run(L, "return " + kelm::SkirmishInfo(Lines[0], &Lines), true);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
