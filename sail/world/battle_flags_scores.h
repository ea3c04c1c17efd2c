// The state of the battle-flag, score and next-mission built-ins that the session reads.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

// Multiplayer scores of sides 1..9.
extern std::array<int32_t, 10> Multiplayer_score;
// The scripts' multiplayer score mode (variable mp_with_score): the debriefing shows the scores.
extern bool Multiplayer_with_score;
// The branch a campaign mission chose (SetNextMission: choice + 1) and whether it chose one.
extern uint8_t SetNextMission_answer;
extern bool SetNextMissionUsed;

// The table position of the battle flag with the identifier; 0 when there is none.
int32_t bflag_position(int32_t id);
// Chooses the next mission 1..3 and wins the mission; another choice raises "SetNextMission
// value <n> Violates the 1..3 range".
void set_next_mission(int32_t choice);

void register_battle_flag_score_sail_functions();

} // namespace kelm
