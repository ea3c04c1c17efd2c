// The in-game interface's action functions; see interface_lua.h.
#include "front/interface_lua.h"

#include "core/startup/global_init.h"
#include "front/main_window.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "rules/game_data.h"
#include "session/command/build_orders.h"
#include "session/command/interface_orders.h"
#include "session/command/selection.h"

#include <array>

namespace kelm {

namespace {

// Turns calls from the interface scripts into game actions. Toolbar and pause calls put a command
// number in GameScreenCommand and raise DoGameScreenCommand, while custom and text calls become
// messages for the side ktery_hrac. The remaining calls set a global directly or do nothing. None
// of them returns a value to the script, and a script can call them by name only after
// BindInterfaceLuaFunctions has run.
constexpr int32_t kPauseCommand = 927;
constexpr size_t kLuaTextLimit = 100;

// There is one slot and no queue: a second request made before the first is taken replaces it.
void RequestCommand(int32_t command) {
    GameScreenCommand = command;
    DoGameScreenCommand = true;
}

// Lua arguments 1 to 5 land in slots 0 to 4.
std::array<int32_t, 5> FiveNumbers(lua_State* L) {
    std::array<int32_t, 5> n{};
    for (int i = 0; i < 5; ++i)
        n[static_cast<size_t>(i)] = LuaInt(L, i + 1);
    return n;
}

} // namespace

int QV_TOOLBARBUTTON(lua_State* L) {
    switch (LuaInt(L, 1)) {
    case 1:
        RequestCommand(791);
        break;
    case 2:
        RequestCommand(792);
        break;
    case 3:
        // Button 3 depends on the mode: 794 in multiplayer, otherwise 793, which is the number
        // button 6 sends in both modes.
        RequestCommand(Multiplayer ? 794 : 793);
        break;
    case 4:
        RequestCommand(795);
        break;
    case 5:
        RequestCommand(796);
        break;
    case 6:
        RequestCommand(793);
        break;
    default:
        break;
    }
    return 0;
}

int QV_PAUSE(lua_State*) {
    RequestCommand(kPauseCommand);
    return 0;
}

int QV_CLEAR_LASTFACEMOUSEOVER(lua_State*) {
    LastFaceMouseOver = nullptr;
    return 0;
}

int QV_CUSTOM_COMMAND(lua_State* L) {
    gen_msg_custom(FiveNumbers(L), ktery_hrac, false, true);
    return 0;
}

int QV_CUSTOM_COMMAND_KGUI(lua_State* L) {
    gen_msg_custom(FiveNumbers(L), ktery_hrac, false, false);
    return 0;
}

int QV_TEXT_COMMAND_KGUI(lua_State* L) {
    // A longer text is cut to its first 100 bytes, not refused.
    gen_msg_LuaText(LuaText(L, 1).substr(0, kLuaTextLimit), ktery_hrac, false);
    return 0;
}

int QV_SET_QV_IGNORE_KEYBOARD(lua_State* L) {
    IgnoreKeyboard = LuaBool(L, 1);
    return 0;
}

void BindInterfaceLuaFunctions() {
    SetLuaApiFunction("QV_TOOLBARBUTTON", QV_TOOLBARBUTTON);
    SetLuaApiFunction("QV_PAUSE", QV_PAUSE);
    SetLuaApiFunction("QV_CLEAR_LASTFACEMOUSEOVER", QV_CLEAR_LASTFACEMOUSEOVER);
    SetLuaApiFunction("QV_CUSTOM_COMMAND", QV_CUSTOM_COMMAND);
    SetLuaApiFunction("QV_CUSTOM_COMMAND_KGUI", QV_CUSTOM_COMMAND_KGUI);
    SetLuaApiFunction("QV_TEXT_COMMAND_KGUI", QV_TEXT_COMMAND_KGUI);
    SetLuaApiFunction("QV_SET_QV_IGNORE_KEYBOARD", QV_SET_QV_IGNORE_KEYBOARD);
    // Accepted and without effect: the face sort's answer and the load and save texts.
    SetLuaApiFunction("QV_FACESORTRESULT", [](lua_State*) { return 0; });
    SetLuaApiFunction("QV_SETINGAMELOADSAVEEDTEXT", [](lua_State*) { return 0; });
}

} // namespace kelm
