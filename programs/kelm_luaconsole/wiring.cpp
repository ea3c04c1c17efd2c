// What kelm_luaconsole connects, grouped by area in start-up order: the only place in
// kelm_luaconsole that sets hooks or calls the areas' installers. The game's own wiring comes
// first (the console is the complete game), then the Lua developer window's. Its census test
// (tests/wiring_census_test.cpp) requires every hook to be set or listed as deliberately absent.
#include "programs/kelm_luaconsole/wiring.h"

#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "front/main_window.h"
#include "front/mod_switch.h"
#include "lua/lua_register.h"
#include "luawindow/frm_lua.h"
#include "programs/kelmfull/wiring.h"

#include <QApplication>

namespace kelm {

void WireKelmLuaconsole() {
    // The game: map, units, session, sound, front end and network, as kelmfull wires them.
    WireKelmfull();
    // lua: LUA_TO_DEBUGLOG appends its text to the window's debug log (the game's other builds
    // bind it to a function that does nothing).
    SetLuaApiFunction("LUA_TO_DEBUGLOG", LuaToDebugLog);
    // front: the window lives on the game's main thread; every frame runs its pending events.
    FrameServiceHooks.push_back([](double) { QApplication::processEvents(); });
    // front: after a mod is loaded the window closes its tabs and lists the new mod's files.
    ModSwitchHooks.ModLoaded = [] {
        if (FrmLua) FrmLua->ResetEditor();
    };
    // core/startup: after the first command-line pass the game runs in a 1024 x 768 window,
    // uncentred, beside the Lua window; the second pass may still change that.
    TKelmInitSteps& steps = KelmInitSteps();
    // core/startup: an error inside a game Lua function is raised into the calling script (the
    // function's name, " - " and the message), where the game drops it.
    steps.ScriptErrorChannel = [] { SError_Allowed = true; };
    steps.CommandLineSecondPass = [secondPass = steps.CommandLineSecondPass](int32_t& width,
                                                                             int32_t& height) {
        width = 1024;
        height = 768;
        VOkne = true;
        WindowFullScreen = false;
        if (!FrmLua) (new TFrmLua)->show(); // owned by the main block, which closes it
        CenterWindow = false;
        if (secondPass) secondPass(width, height);
    };
}

} // namespace kelm
