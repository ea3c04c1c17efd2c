// The game's Lua instance as the orders' and the session's Lua: the Lua commands of orders, the
// diplomacy and spectator notices and the map's end run there, under the instance's instruction
// and memory limits.
#pragma once

#include <functional>

namespace kelm {

// Sets the session's hooks on the front end: the menu's Play, the game screen's tick, frame and
// scroll steps and the mouse it reads, and the orders' Lua.
void InitGameSessionHooks();
// Adds `extra` after what a hook already does.
void Chain(std::function<void()>& hook, std::function<void()> extra);
// A session's start for the player's commands: no selection, empty groups and part lists, the
// button pass and the info panel reset, the cursor at rest.
void reset_command_state();

// The game loop's interface pass: the unit lists' faces, the info panel and the hints follow
// the units.
void RefreshGameInterface();

} // namespace kelm
