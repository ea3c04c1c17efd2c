// The campaign built-ins' state that the session reads: the mission's result and the medals.
#pragma once

#include "sail/runtime/values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kelm {

// Pairs [identifier, variant] of the medals won and missed in this script run.
extern tvalue SAILGainedMedals;
extern tvalue SAILMissingMedals;
// Undefined until a result built-in sets [code, text]: 1 won, -1 lost (text: the loss's
// identifier), 2 won extraordinarily, 11 won and 10 lost in multiplayer.
extern tvalue SAILMissionResult;

// The result as code and text when one is set.
std::optional<std::pair<int32_t, std::string>> sail_mission_result();
int32_t gained_medal_count();
// Sets the result as a result built-in does (the session's own verdicts, such as a lost
// multiplayer game).
void set_sail_mission_result(int32_t code, const std::string& text);
// Whether a player of multiplayer side 1..9 is still alive.
bool multiplayer_side_alive(int32_t side);

void register_campaign_sail_functions();

} // namespace kelm
