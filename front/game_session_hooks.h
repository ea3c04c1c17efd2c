// The game's Lua instance as the orders' and the session's Lua: the Lua commands of orders, the
// diplomacy and spectator notices and the map's end run there, under the instance's instruction
// and memory limits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelm {

struct TMouseState;

// Runs an order's Lua statement in the game's Lua instance under the orders' own instruction
// budget (orders come from peers and replay files).
void RunOrderLua(const std::string& statement);
// The Lua-text order: FROMQV_LUATEXT_COMMAND({SIDE=side,TEXT=text}) in the game's Lua.
void RunLuaTextCommand(int32_t side, const std::string& text);
// Where the mouse is over the game screen's map view, once an event placed it there.
std::optional<TMouseState> GameWindowMouseState();
// Adds `extra` after what a hook already does.
void Chain(std::function<void()>& hook, std::function<void()> extra);
// A session's start for the player's commands: no selection, empty groups and part lists, the
// button pass and the info panel reset, the cursor at rest.
void reset_command_state();

// The game loop's interface pass: the unit lists' faces, the info panel and the hints follow
// the units.
void RefreshGameInterface();

} // namespace kelm
