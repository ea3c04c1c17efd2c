// The Lua functions that know the display: the display-mode and monitor lists on the dummy
// display, and the OpenGL version without a renderer.
#include "kgui/display_lua.h"
#include "lua/lua_register.h"

#include <gtest/gtest.h>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>
#include <string>

namespace kelm {
namespace {

std::string Eval(lua_State* L, const std::string& expression) {
    if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) != 0)
        return std::string("error: ") + lua_tostring(L, -1);
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
}

TEST(DisplayLuaTest, TheListsAreBoundAndDescribeTheDisplay) {
    BindDisplayLuaFunctions();
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    for (const char* name : {"GET_RESOLUTION_LIST", "QV_GET_RESOLUTION_LIST", "GET_MONITOR_LIST"}) {
        TLuaApiFunction f = GetLuaApiFunction(name);
        ASSERT_NE(f, nullptr) << name;
        lua_register(L, name, f);
    }
    EXPECT_EQ(Eval(L, "type(GET_RESOLUTION_LIST()[1])"), "string");
    EXPECT_EQ(Eval(L, "#GET_RESOLUTION_LIST() == #QV_GET_RESOLUTION_LIST()"), "true");
    EXPECT_EQ(Eval(L, "GET_MONITOR_LIST()[1].IsPrimary"), "true");
    EXPECT_EQ(Eval(L, "GET_MONITOR_LIST()[1].Handle"), "1");
    lua_close(L);
}

TEST(DisplayLuaTest, ResolutionsAreWidthByHeightEachOnce) {
    const std::vector<std::string> list = ResolutionList();
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_NE(list[i].find('x'), std::string::npos) << list[i];
        for (size_t j = i + 1; j < list.size(); ++j)
            EXPECT_NE(list[i], list[j]);
    }
}

TEST(DisplayLuaTest, WithoutARendererTheVersionIsFourZeros) {
    EXPECT_EQ(OGLVersionText(), "OGL_VERSION={0,0,0,0};");
    // Ending a frame buffer without a renderer does nothing.
    EndScriptFrameBuffer();
}

} // namespace
} // namespace kelm
