// The front end's wiring shared by the programs that run the game's front end (kelmfull,
// kelm_debug, kelm_luaconsole, kelmed), called from each program's own wiring file. One line
// binds each hook.
#pragma once

namespace kelm {

// sail/builtins and front: the scripts' dialogue mode and in-game sequence reach the desktop,
// the session's speed lock, the sequence flag and the game screen's interface.
void WireScriptModes();
// front and drawing: the scripts' particle clouds (made and removed by the mission scripts,
// told of each drawing tick, cleared with the animation layer's effects). After
// WireWorldEffects, whose effect stages it extends.
void WireParticleClouds();

} // namespace kelm
