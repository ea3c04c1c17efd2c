// The game's Lua instance as the orders' and the session's Lua: the Lua commands of orders, the
// diplomacy and spectator notices and the map's end run there, under the instance's instruction
// and memory limits.
#pragma once

namespace kelm {

// Sets the Lua hooks of the orders and starts the session's share of the engine.
void InitGameSessionHooks();

} // namespace kelm
