// The game screen's session wiring shared by the programs that run the game's front end
// (kelmfull, kelm_debug, kelm_luaconsole, kelmed), called from WireFrontModule.
#pragma once

namespace kelm {

// session, net and sail/world: the menu's Play, the mission load's Lua and texts, the game
// loop's tick, draw and scroll steps and the mouse they read, the multiplayer wait, the orders'
// Lua, the scripts' world functions, global data and mission result; the game's sound and music
// (the listener's view, the music and environment ticks, the units' channels and exclamations,
// the speech subtitles); outside the editor, the map view's drawing layers.
void WireGameSession();

} // namespace kelm
