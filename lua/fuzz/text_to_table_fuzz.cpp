// Fuzzes the text-to-table reader the scripts use on interface text files (LOAD_TEXT_TO_TABLE):
// any input gives exactly one table on the stack, never a crash, and the state's memory limit
// holds.
#include "lua/lua_common.h"
#include "lua/lua_instance.h"

#include <cstddef>
#include <cstdint>
#include <lua5.2/lua.h>
#include <string>

namespace {

// Read inside a protected call, as LOAD_TEXT_TO_TABLE does: running out of the state's memory
// is a Lua error there.
int Read(lua_State* L) {
    const auto* text = static_cast<const std::string*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    kelm::TextToLua(L, *text);
    if (lua_gettop(L) != 1 || !lua_istable(L, -1)) __builtin_trap();
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kelm::TLuaInstance* lua = [] {
        auto* instance = new kelm::TLuaInstance();
        instance->FMemoryLimit = 64u << 20;
        instance->Open();
        return instance;
    }();
    lua_State* L = lua->Lua();
    const int top = lua_gettop(L);
    const std::string text(reinterpret_cast<const char*>(data), size);
    lua_pushcfunction(L, Read);
    lua_pushlightuserdata(L, const_cast<std::string*>(&text));
    const int status = lua_pcall(L, 1, 1, 0);
    if (status != LUA_OK && status != LUA_ERRMEM) __builtin_trap();
    lua_settop(L, top);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
