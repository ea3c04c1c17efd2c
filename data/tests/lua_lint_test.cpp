// The lint of the interface scripts under data/lua.
#include "core/archive/pak_globals.h"
#include "front/fps_limiter.h"
#include "front/menu_lua.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "platform/tests/support/temp_folder.h"
#include "sound/oal_lua.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <regex>
#include <set>
#include <sstream>

namespace kelm {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> Scripts() {
    std::vector<fs::path> list;
    for (const auto& entry : fs::directory_iterator(KELM_LUA_SOURCE_DIR))
        if (entry.path().extension() == ".lua") list.push_back(entry.path());
    std::sort(list.begin(), list.end());
    return list;
}

TEST(InterfaceScripts, LoadRunAndNameOnlyWhatExists) {
    ASSERT_FALSE(Scripts().empty());
    // The game folder as the game sees it: the scripts under lua/.
    const test::TempFolder folder;
    fs::create_directories(folder.Path() / "lua");
    for (const fs::path& script : Scripts())
        fs::copy_file(script, folder.Path() / "lua" / script.filename());
    ExeDir = folder.Str();

    InstallGameLuaApi();
    LUARegister_FPSLIMIT();
    LUARegister_OAL();
    BindMenuLuaFunctions();
    std::vector<std::string> errors;
    LUAScript = std::make_unique<TLUA>();
    LUAScript->FErrorCallback = [&](const std::string& m) { errors.push_back(m); };
    LUAScript->Open();
    lua_State* L = LUAScript->Lua();
    lua_pushinteger(L, 1024);
    lua_setglobal(L, "ScrWidth");
    lua_pushinteger(L, 768);
    lua_setglobal(L, "ScrHeight");

    // Every script compiles.
    for (const fs::path& script : Scripts()) {
        const std::string text = ReadText(script);
        EXPECT_EQ(luaL_loadbuffer(L, text.data(), text.size(), script.filename().c_str()), 0)
            << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // The start script runs (the GUI's functions answer as without a GUI).
    EXPECT_TRUE(LUA_Include("start"));
    EXPECT_TRUE(errors.empty()) << errors[0];

    // Every include names a script, and every call a script puts into a callback text or a
    // timer names a function some script defines.
    const std::regex include(R"(include\(\s*"([^"]+)\"\s*\))");
    const std::regex call(R"re("([A-Za-z_][A-Za-z0-9_]*)\()re");
    for (const fs::path& script : Scripts()) {
        const std::string text = ReadText(script);
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it)
            EXPECT_TRUE(fs::exists(fs::path(KELM_LUA_SOURCE_DIR) / ((*it)[1].str() + ".lua")))
                << script.filename() << " includes " << (*it)[1];
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            const std::string name = (*it)[1];
            lua_getglobal(L, name.c_str());
            EXPECT_TRUE(lua_isfunction(L, -1)) << script.filename() << " calls " << name;
            lua_pop(L, 1);
        }
    }
    // The buttons' actions run without an error.
    const int32_t music = GetVolume(0);
    LUAScript->ToLua("MenuOptions(); OptionsVolume(VOLUME_MUSIC, -1); OptionsNextResolution(); "
                     "OptionsBack()");
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(GetVolume(0), std::max(-5000, music - 500));
    LUAScript.reset();
    ExeDir.clear();
}

} // namespace
} // namespace kelm
