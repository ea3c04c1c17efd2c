// The front end's own wiring, shared by the programs that run the game's front end (kelmfull,
// kelm_debug, kelm_luaconsole, kelmed), called from each program's own wiring file.
#pragma once

namespace kelm {

// Makes the front end's objects (FrontModuleInitialization) and connects them: the interface's
// Lua and the GUI library, the window's procedures, the frame services (films, sound, campaign,
// sequences, room, chat, Steam, log), the game screen's session (WireGameSession), the start
// objects and the front end's start-up steps.
void WireFrontModule();

} // namespace kelm
