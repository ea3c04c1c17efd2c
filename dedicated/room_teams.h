// The dedicated server's share of team resolution. The server plays no side, but its game must
// give every side the colour, the player and the behaviour modes the players' games give it, so
// it resolves the room's teams from its own copy of the room data and the same seed, as every
// player's room does, before it starts the game.
#pragma once

#include "net/multi.h"
#include "net/multi_map.h"

#include <string>
#include <vector>

namespace kelm {

struct TMultiDef;

// Resolves the teams of `players` (the room's list as the client at `myPos` holds it) on the map,
// team positions and seed of `def`, and gives each player its resolved colour; false, with `def`
// left as it was, when the room does not resolve.
bool ResolveRoomColours(const std::vector<TMultiPlayer>& players, int32_t myPos, TMultiDef& def);

} // namespace kelm
