// The Lua API headless: a real Lua state with the API registered runs the scripts under
// tests/data/lua, which create elements, set and read back properties, fire callbacks through
// the test's input functions and check the error texts. The GUI's error handler is installed as
// the GUI start installs it, so a reported error stops the calling chunk as a Lua error.
#include "core/diag/serr.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_unitlist.h"
#include "kgui_fixture.h"
#include "platform/tests/support/test_paths.h"
#include "render/frame_digest.h"

#include <lua.hpp>

namespace kelm::test {
namespace {

// The fixture's fixed-width font, for scripts that need an element with a font.
TOGL_Font_Base* fixedFont = nullptr;

class LuaApiTest : public KguiTest {
protected:
    void SetUp() override {
        KguiTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        KGUI_RegisterLuaApi(L);
        SError_Callback = KGUI_SErr_CB;
        // Callback texts and the library's own calls run in the same state.
        KGUI_LuaRun = [this](const std::string& chunk) {
            chunks.push_back(chunk);
            if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "callback") != LUA_OK ||
                lua_pcall(L, 0, 0, 0) != LUA_OK) {
                callbackErrors.push_back(lua_tostring(L, -1));
                lua_pop(L, 1);
            }
        };
        lua_register(L, "test_down", [](lua_State* s) {
            lua_pushboolean(s, KGUIDesktop->MouseDown(static_cast<uint8_t>(lua_tointeger(s, 1)),
                                                      static_cast<int32_t>(lua_tointeger(s, 2)),
                                                      static_cast<int32_t>(lua_tointeger(s, 3))));
            return 1;
        });
        lua_register(L, "test_up", [](lua_State* s) {
            KGUIDesktop->MouseUp(static_cast<uint8_t>(lua_tointeger(s, 1)),
                                 static_cast<int32_t>(lua_tointeger(s, 2)),
                                 static_cast<int32_t>(lua_tointeger(s, 3)));
            return 0;
        });
        lua_register(L, "test_move", [](lua_State* s) {
            KGUIDesktop->MouseMove(static_cast<int32_t>(lua_tointeger(s, 1)),
                                   static_cast<int32_t>(lua_tointeger(s, 2)));
            return 0;
        });
        lua_register(L, "test_wheel", [](lua_State* s) {
            KGUIDesktop->MouseWheel(static_cast<int32_t>(lua_tointeger(s, 1)),
                                    static_cast<int32_t>(lua_tointeger(s, 2)),
                                    static_cast<int16_t>(lua_tointeger(s, 3)));
            return 0;
        });
        lua_register(L, "test_key", [](lua_State* s) {
            const auto key = static_cast<uint32_t>(lua_tointeger(s, 2));
            if (lua_toboolean(s, 1))
                KGUIDesktop->KeyDown(key);
            else
                KGUIDesktop->KeyUp(key);
            return 0;
        });
        lua_register(L, "test_char", [](lua_State* s) {
            KGUIDesktop->WMChar(static_cast<char16_t>(lua_tointeger(s, 1)));
            return 0;
        });
        lua_register(L, "test_draw", [](lua_State*) {
            KGUIDesktop->Draw(false);
            return 0;
        });
        fixedFont = font.get();
        lua_register(L, "test_fixed_font", [](lua_State* s) {
            KGUI_Registry.GetElement(static_cast<int32_t>(lua_tointeger(s, 1)))->FFont.Font =
                fixedFont;
            return 0;
        });
        lua_register(L, "test_hint_timer", [](lua_State* s) {
            KGUIDesktop->ActiveHintTimer(lua_tonumber(s, 1));
            return 0;
        });
    }
    void TearDown() override {
        KGUI_FreeTree();
        KGUI_LuaRun = nullptr;
        SError_Callback = nullptr;
        lua_close(L);
        KguiTest::TearDown();
    }
    // Runs a script of tests/data/lua; the failure names the script's line.
    void RunScript(const std::string& name) {
        const std::string path = kelm::test::TestDataDir() + "/lua/" + name;
        if (luaL_dofile(L, path.c_str()) != LUA_OK) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
        EXPECT_TRUE(callbackErrors.empty()) << callbackErrors.front();
    }
    lua_State* L = nullptr;
    std::vector<std::string> callbackErrors;
};

TEST_F(LuaApiTest, ElementsAreCreatedDeletedAndFound) {
    RunScript("elements.lua");
}

TEST_F(LuaApiTest, EveryPropertyIsSetAndReadBack) {
    RunScript("properties.lua");
}

// Scripts set the same texts and colours on every pass of their loops: a set that leaves the
// property as it read lets a still picture rest, one that changes it has the next frame drawn.
TEST_F(LuaApiTest, OnlyASetThatChangesThePropertyEndsAStillPicture) {
    ASSERT_EQ(luaL_dostring(L, "id = kgui_create(TYPE_LABEL, 0) kgui_set(id, PROP_TEXT, 'a') "
                               "kgui_set(id, PROP_FONT_COL, 10, 20, 30, 255) "
                               "bar = kgui_create(TYPE_SCROLLBAR, 0)"),
              LUA_OK);
    struct Case {
        const char* set;
        bool wakes;
    };
    for (const Case& c : {Case{"kgui_set(id, PROP_TEXT, 'a')", false},
                          Case{"kgui_set(id, PROP_FONT_COL, 10, 20, 30, 255)", false},
                          Case{"kgui_set(id, PROP_TEXT, 'b')", true},
                          Case{"kgui_set(id, PROP_FONT_COL, 10, 20, 31, 255)", true},
                          Case{"kgui_set(id, PROP_VISIBLE, false)", true},
                          // Read back as nothing or as a constant: every set counts.
                          Case{"kgui_set(id, PROP_ROTATE, 2, 45, false)", true},
                          Case{"kgui_set(id, PROP_ROTATE, 2, 45, false)", true},
                          Case{"kgui_set(id, PROP_BLENDFUNC, GL_ONE, GL_ONE)", true},
                          Case{"kgui_set(id, PROP_SCROLLBAR, bar)", true},
                          Case{"kgui_set(id, PROP_SHADER, 'none', 64, 64)", true}}) {
        for (int frame = 0; frame < 2; ++frame) {
            FrameDigest.FrameBegun();
            FrameDigest.FrameEnded(1000);
        }
        ASSERT_TRUE(FrameDigest.MaySkip(1000));
        ASSERT_EQ(luaL_dostring(L, c.set), LUA_OK) << c.set;
        EXPECT_EQ(!FrameDigest.MaySkip(1000), c.wakes) << c.set;
    }
    FrameDigest.Reset();
}

TEST_F(LuaApiTest, EveryCallbackFires) {
    RunScript("callbacks.lua");
}

TEST_F(LuaApiTest, EveryErrorHasItsText) {
    RunScript("errors.lua");
}

TEST_F(LuaApiTest, CheckBoxesAndProgressBarsReportTheirValues) {
    RunScript("checkbox.lua");
}

TEST_F(LuaApiTest, ListBoxesAndUnitListsWorkThroughTheirRowsAndProperties) {
    RunScript("listbox.lua");
    lua_getglobal(L, "units");
    auto* units = dynamic_cast<TKGUI_UnitList*>(
        KGUI_Registry.GetElement(static_cast<int32_t>(lua_tointeger(L, -1))));
    lua_pop(L, 1);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->FSortResult, 5);
}

TEST_F(LuaApiTest, WideStringHelpersCountUtf16Units) {
    RunScript("widestrings.lua");
}

TEST_F(LuaApiTest, ErrorsOutsideTheGameProgramsHandlerLetTheFunctionGoOn) {
    // With error reporting switched off (the game program) a bad call gives its stated result.
    SError_Allowed = false;
    ASSERT_EQ(luaL_dostring(L, "assert(kgui_get(999, PROP_X) == nil);"
                               "assert(KGUI_mouseoverelement(999) == false);"
                               "assert(kgui_getcallback(999, 1) == '')"),
              LUA_OK)
        << lua_tostring(L, -1);
    SError_Allowed = true;
}

TEST_F(LuaApiTest, TheConstantsAreOneAssignmentListWithoutSpaces) {
    const std::string c = KGUI_LuaConstants();
    EXPECT_EQ(c.find(' '), std::string::npos);
    for (const char* part :
         {"TYPE_ELEMENT=0;", "TYPE_LABELCELLS=14;", "desktop=0;", "PROP_X=0;",
          "PROP_OUTLINE2SETTING=100;", "CALLBACK_VISIBILITY=26;", "ALIGN_BOTTOM=2;",
          "CASE_TITLE=3;", "BORDER_TYPE_OUTER=2;", "GL_SRC_ALPHA_SATURATE=776;"})
        EXPECT_NE(c.find(part), std::string::npos) << part;
}

} // namespace
} // namespace kelm::test
