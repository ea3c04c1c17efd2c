// What the front end adds to the start-up: the steps of the display, GUI, game screen, Lua and
// message loop for the start-up's table, and the front end's objects. The main block's wiring
// calls FrontModuleInitialization before KelmInit and FrontModuleFinalization after it.
#pragma once

#include "core/startup/kelm_init.h"

namespace kelm {

void BindFrontEndSteps(TKelmInitSteps& steps);
// Creates the main Lua instance and the front end's objects (the video manager, the frame
// timers, the forms of the profiles, mods and settings, the multiplayer room), registers the
// front end's Lua functions and its thread errors. The hooks that connect them are the programs'
// wiring's (WireFrontModule).
void FrontModuleInitialization();
// The front end's end, once the game's life (KelmInit) is over: the mods' and the profiles'
// screen objects go, and the interface scripts' settings files are closed.
void FrontModuleFinalization();
// The frame procedure: ticks the Lua instances; false while nothing is drawn, so the loop waits
// for messages instead of spinning.
bool UIDrawTick();
// The GUI start's opening of the game's Lua instance: a fresh state whose opening registers the
// GUI library's functions with the game's; the GUI's chunks run in that same state.
void OpenGameLua();
// Includes the interface's first script, "start", else "menu"; reports when neither exists.
void IncludeStartScript();

} // namespace kelm
