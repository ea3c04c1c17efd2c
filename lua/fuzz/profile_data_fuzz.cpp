// Fuzzes a profile's profile.dat from the disk to the interface scripts: any bytes read as the
// file give entries whose Lua table text loads as data alone and holds every entry as read (the
// last of equal keys wins). (Writing entries back syncs the file to the disk, too slow to fuzz;
// the profile tests cover it.)
#include "core/startup/game_folders.h"
#include "core/startup/profile.h"
#include "core/text/wide_string.h"
#include "lua/profile_script.h"
#include "platform/fuzz/fuzz_temp.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

// A state without libraries: the table text must not need any, and must not reach any.
lua_State* BareState() {
    static lua_State* L = luaL_newstate();
    return L;
}

// Loads "return {text}" and compares the table with the entries.
void CheckTable(const std::string& text, const TEntries& entries) {
    lua_State* L = BareState();
    const std::string chunk = "return {" + text + "}";
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "profile", "t") != LUA_OK)
        __builtin_trap(); // the text is not a table constructor
    if (lua_pcall(L, 0, 1, 0) != LUA_OK || !lua_istable(L, -1)) __builtin_trap();
    std::map<std::string, std::string> expected;
    for (const auto& [key, value] : entries)
        expected[key] = kelm::Utf16ToUtf8(kelm::Utf8ToUtf16(value));
    size_t count = 0;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        ++count;
        size_t kl = 0, vl = 0;
        if (lua_type(L, -2) != LUA_TSTRING || lua_type(L, -1) != LUA_TSTRING) __builtin_trap();
        const char* k = lua_tolstring(L, -2, &kl);
        const char* v = lua_tolstring(L, -1, &vl);
        const auto it = expected.find(std::string(k, kl));
        if (it == expected.end() || it->second != std::string(v, vl)) __builtin_trap();
        lua_pop(L, 1);
    }
    if (count != expected.size()) __builtin_trap();
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& run = kelm::fuzz::RunFolder().Path();
    if (run.empty()) return 0;
    kelm::WritableFolder = run;
    const std::u16string folder = u"00001";
    const std::filesystem::path dir = kelm::ProfileGroupFolder() + "00001";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A new file each time: truncating the old one makes the file system flush it at close.
    std::filesystem::remove(dir / "profile.dat", ec);
    FILE* f = std::fopen((dir / "profile.dat").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CheckTable(kelm::LoadProfileData(folder), kelm::ReadProfileData(folder));
    return 0;
}
