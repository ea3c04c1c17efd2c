// The game's Lua instance as the orders' and the session's Lua: the Lua commands of orders, the
// diplomacy and spectator notices and the map's end run there, under the instance's instruction
// and memory limits.
#pragma once

namespace kelm {

// Sets the session's hooks on the front end: the menu's Play, the game screen's tick, frame and
// scroll steps and the mouse it reads, and the orders' Lua.
void InitGameSessionHooks();
// The player's commands: the map view's mouse and the game's keys to the input layer, the unit
// model and the order executor to the selection, the hint line, faces and side switch of the
// game screen.
void InstallCommandHooks();

// The game loop's interface pass: the unit lists' faces, the info panel and the hints follow
// the units.
void RefreshGameInterface();

} // namespace kelm
