// What the front end adds to the start-up: it binds the steps of the display, GUI, game screen,
// Lua and message loop into the start-up's table and installs the frame procedure. The main
// block calls FrontModuleInitialization before KelmInit and FrontModuleFinalization after it.
#pragma once

#include "core/startup/kelm_init.h"

namespace kelm {

void BindFrontEndSteps(TKelmInitSteps& steps);
// Creates the main Lua instance, connects the GUI library to it (its Lua functions registered
// by every opening, its start opening this instance and running the start script, its cursor
// placed by the window), registers the front end's thread errors, installs the frame procedure
// and binds its own steps into KelmInitSteps(). The multiplayer layer's steps, which
// come after the front end's, are the game's wiring's.
void FrontModuleInitialization();
// The front end's end, once the game's life (KelmInit) is over: the mods' and the profiles'
// screen objects go, and the interface scripts' settings files are closed.
void FrontModuleFinalization();
// The frame procedure: ticks the Lua instances; false while nothing is drawn, so the loop waits
// for messages instead of spinning.
bool UIDrawTick();

} // namespace kelm
