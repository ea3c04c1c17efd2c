// The interface's action functions: toolbar buttons and pause as game screen commands, custom
// and Lua-text orders of the local side in the order stream, the keyboard switch.
#include "core/startup/global_init.h"
#include "front/interface_lua.h"
#include "front/main_window.h"
#include "rules/game_data.h"
#include "session/game_clock.h"
#include "session/orders/order_queue.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

namespace kelm {
namespace {

// Calls the interface's action functions from a bare Lua state and checks the globals they change.
// Toolbar and pause calls leave a command number and a request flag, while order calls add to
// order_queue, which orders() reads and empties. Each test gets its own state, and the shared
// globals are reset around it.
class InterfaceLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        using Fn = int (*)(lua_State*);
        for (const auto& [name, fn] : std::initializer_list<std::pair<const char*, Fn>>{
                 {"QV_TOOLBARBUTTON", QV_TOOLBARBUTTON},
                 {"QV_PAUSE", QV_PAUSE},
                 {"QV_CUSTOM_COMMAND", QV_CUSTOM_COMMAND},
                 {"QV_CUSTOM_COMMAND_KGUI", QV_CUSTOM_COMMAND_KGUI},
                 {"QV_TEXT_COMMAND_KGUI", QV_TEXT_COMMAND_KGUI},
                 {"QV_SET_QV_IGNORE_KEYBOARD", QV_SET_QV_IGNORE_KEYBOARD}})
            lua_register(L, name, fn);
        msg_init();
        // Both values show up in the order texts: tick 12 as "000012" and side 3 as "s:0003".
        tick = 12;
        ktery_hrac = 3;
        GameScreenCommand = 0;
        DoGameScreenCommand = false;
    }
    void TearDown() override {
        lua_close(L);
        msg_init();
        Multiplayer = false;
        IgnoreKeyboard = false;
        DoGameScreenCommand = false;
    }
    // A failed ASSERT returns only from this helper, so a chunk with an error is reported and the
    // test goes on.
    void run(const std::string& chunk) { ASSERT_EQ(luaL_dostring(L, chunk.c_str()), LUA_OK); }
    // Copies the texts before msg_init empties the queue, so a second call returns only newer
    // orders.
    static std::vector<std::string> orders() {
        std::vector<std::string> texts;
        for (const tmsg& m : order_queue)
            texts.push_back(m.body);
        msg_init();
        return texts;
    }
    lua_State* L = nullptr;
};

TEST_F(InterfaceLuaTest, ToolbarButtonsAndPauseRequestGameScreenCommands) {
    // Button 3 depends on the mode, 793 alone and 794 in multiplayer, while button 6 gives 793 in
    // multiplayer too. 0 and 7 lie outside the buttons and must request nothing.
    const struct {
        int button;
        bool multiplayer;
        int command; // 0: none requested
    } cases[] = {{1, false, 791}, {2, false, 792}, {3, false, 793}, {3, true, 794}, {4, false, 795},
                 {5, false, 796}, {6, true, 793},  {7, false, 0},   {0, false, 0}};
    for (const auto& c : cases) {
        Multiplayer = c.multiplayer;
        // Cleared for every case, or the command of the button before would still stand when a
        // button requests none.
        GameScreenCommand = 0;
        DoGameScreenCommand = false;
        run("QV_TOOLBARBUTTON(" + std::to_string(c.button) + ")");
        EXPECT_EQ(GameScreenCommand, c.command) << c.button;
        EXPECT_EQ(DoGameScreenCommand, c.command != 0) << c.button;
    }
    // The last case requested nothing, so the flag seen below comes from the pause.
    run("QV_PAUSE()");
    EXPECT_EQ(GameScreenCommand, 927);
    EXPECT_TRUE(DoGameScreenCommand);
}

TEST_F(InterfaceLuaTest, CustomAndLuaTextOrdersOfTheLocalSide) {
    run("QV_CUSTOM_COMMAND(1, 2, 3, 4, 5)");
    run("QV_CUSTOM_COMMAND_KGUI(6, 7, 8, 9, 10)");
    run("QV_TEXT_COMMAND_KGUI('" + std::string(120, 'a') + "')");
    const std::vector<std::string> o = orders();
    ASSERT_EQ(o.size(), 3u);
    // Custom orders (155) carry the flag 1 for the mission script, 0 for the interface's Lua; the
    // Lua-text order (158) the text's first 100 characters.
    EXPECT_EQ(o[0], "000012>\x9B"
                    "0000 s:0003 c:1;2;3;4;5;1; ");
    // \x9B is 155 and \x9E is 158, the order's number as a single byte. The literal is split after
    // it because a hex escape takes in every hex digit that follows, and the zeros would join it.
    EXPECT_EQ(o[1], "000012>\x9B"
                    "0000 s:0003 c:6;7;8;9;10;0; ");
    EXPECT_EQ(o[2], "000012>\x9E"
                    "0000 s:0003 c:" +
                        std::string(100, 'a') + "; ");
    run("QV_SET_QV_IGNORE_KEYBOARD(true)");
    EXPECT_TRUE(IgnoreKeyboard);
    run("QV_SET_QV_IGNORE_KEYBOARD(false)");
    EXPECT_FALSE(IgnoreKeyboard);
}

} // namespace
} // namespace kelm
