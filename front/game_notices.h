// What the simulation and the orders tell the local player, in the game's interface: a factory's
// refused construction, a deposit found, becoming a spectator, and the players' names the
// scripts' counters show.
#pragma once

#include "rules/unit_classes.h"

#include <cstdint>
#include <string>

namespace kelm {

// The local player's workshop or factory cannot pay for the vehicle ordered: hint 455 in the
// hint bar for 10 s (at the factory's hex) and as the side's interface hint for 3 s, and the
// factory's portrait flashes for a second.
void ConstructRefused(TQVUnit& factory);
// A hint with language text `text` shown for `ms` milliseconds, tied to the hex (x, y).
void HintAtHex(int32_t text, int32_t ms, int32_t x, int32_t y);
// The local player became a spectator (the local side is already 9): the spectator views side 0,
// the fog is shown for the spectator's group and the whole view is drawn again.
void BecomeSpectator();
// The name of the multiplayer player at position 0..11; empty for a position without a player.
std::u16string MultiplayerPlayerName(int32_t position);

} // namespace kelm
