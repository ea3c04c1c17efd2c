// The game's Lua instance over a GUI desktop, as the interface scripts run in it, for the tests
// of the in-game interface's functions: every function of the game's API bound, the errors of
// the instance kept. Ends with the GUI tree and the instance.
#pragma once

#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/reward_team_lists.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_lua.h"
#include "lua/game_lua.h"
#include "lua/lua_instance.h"
#include "lua/lua_register.h"
#include "lua/tests/support/lua_wiring.h"

#include <memory>
#include <string>
#include <vector>

namespace kelm::test {

class InterfaceLuaScope {
public:
    InterfaceLuaScope() {
        InstallGameLuaApi();
        BindInterfaceElementLua();
        BindInterfaceActionLua();
        BindRewardTeamLua();
        KGUILuaRegisterHook = KGUI_RegisterLuaApi;
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        KGUI_LuaRun = [](const std::string& chunk) { LUAScript->ToLua(chunk); };
        KGUI_MakeDesktop(800, 600);
    }
    ~InterfaceLuaScope() {
        ResetInterfaceBindings();
        KGUI_FreeTree();
        KGUI_LuaRun = nullptr;
        KGUILuaRegisterHook = nullptr;
        LUAScript.reset();
    }
    InterfaceLuaScope(const InterfaceLuaScope&) = delete;
    InterfaceLuaScope& operator=(const InterfaceLuaScope&) = delete;

    std::vector<std::string> errors;
};

} // namespace kelm::test
