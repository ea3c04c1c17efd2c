// Experience and skill levels of humans: the threshold tables, the grants every activity makes,
// the level-up rule and its announcement, experience for new humans, mission rewards and the
// values the interface shows.
//
// Thresholds count levels gained above the base level; the single-play tables are 30 experience
// units per interface unit, the multiplayer ones 10. The tables of the current mode apply at each
// call, so stored experience is read against the mode of the moment.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;

constexpr int32_t maxlevel = 10;
constexpr int32_t expmultiplier_single = 30, expmultiplier_multi = 10;
constexpr int32_t coef_other_exp = 4;
constexpr int32_t exp_attack_combat = 12, exp_attack_bunker = 6, exp_attack_mech = 6,
                  exp_attack_remote = 2, exp_healing = 30, exp_repairing = 7, exp_repbuilding = 20,
                  exp_repbuilding_behemoth = 10, exp_crane_repbuilding = 4, exp_research = 13,
                  exp_construct = 15, exp_training = 10, exp_taming = 3, exp_collecting = 1,
                  exp_capturing_building = 5, exp_capturing_vehicle = 3, exp_hack_vehicle = 9;
// The voice exclamation kind of a level-up, and the log type and action of its line.
constexpr int32_t at_skill_up = 5;
namespace dialog_log {
constexpr int32_t lt_SkillUp = 7, la_SelectUnit = 3;
} // namespace dialog_log

// Interface units to reach g levels above the base level.
inline constexpr std::array<int32_t, 11> bas_explimits{0,     1000,  3000,  7000,   11000, 20000,
                                                       35000, 55000, 90000, 150000, 240000};
// [mode][g]: mode false single play, true multiplayer.
extern std::array<std::array<int32_t, 11>, 2> explimits;
// [1..20] by mission number.
extern const std::array<int32_t, 21> mission_min_rewards;
extern const std::array<int32_t, 21> mission_max_rewards;
// Skills 1..4 whose level rose during the current grant.
extern std::array<bool, 5> exp_changed;

// The multiplayer tables apply (in multiplayer, or in a skirmish that says so).
bool exp_mode();

void update_skills(TQVHuman& h);
void random_experience(TQVHuman& h, int32_t s);
void random_experiences(TQVHuman& h);
void perfect_experience(TQVHuman& h, int32_t s);
void perfect_experiences(TQVHuman& h);
void inc_experience(TQVHuman& h, int32_t s, int32_t amount, bool checklimit);
void give_professional_experience(TQVHuman& h, int32_t s, int32_t amount, bool ignorelimits);
void give_experience_reward(TQVHuman& h, int32_t s, int32_t amount);
// The outcome of a reward without giving it: the four levels and experiences it would leave.
void try_to_give_experience_reward(TQVHuman& h, int32_t s, int32_t amount,
                                   std::array<int32_t, 5>& levels,
                                   std::array<int32_t, 5>& experiences);
int32_t select_skill(TQVHuman& h);
void skip_mission(TQVHuman& h, int32_t mission);
int32_t GetExperiencesForInterface(const TQVHuman& h, int32_t s);
int32_t GetNextExperiencesForInterface(const TQVHuman& h, int32_t s);
void both_exp_limits(const TQVUnit* h, int32_t s, int32_t e, int32_t& lo, int32_t& hi);
void reset_exp_changed();
// Announces the levels risen in the current grant; false when none rose.
bool experience_result(TQVHuman& h);

void give_attack_experience(TQVUnit* u, const TQVUnit* target, int32_t damage);
void give_healing_experience(TQVHuman* h, int32_t lives, bool savelife);
void give_repairing_experience(TQVHuman* h, int32_t lives);
void give_repbuilding_experience(TQVHuman* h, int32_t lives);
void give_repbuilding_behemoth_experience(TQVHuman* h, int32_t lives);
void give_crane_repbuilding_experience(TQVVehicle* v, int32_t lives);
void give_research_experience(TQVHuman* h, int32_t amount);
void give_construction_experience(TQVHuman* h, int32_t amount);
void give_taming_experience(TQVHuman* h, int32_t amount);
void give_collecting_experience(TQVHuman* h, int32_t amount);
void give_collecting_experience_truck(TQVVehicle* v, int32_t amount);
void give_capturing_building_experience(TQVHuman* h, int32_t amount);
void give_capturing_vehicle_experience(TQVHuman* h, int32_t amount);
void give_hack_vehicle_experience(TQVHuman* h, int32_t amount);
void give_training_experience(TQVHuman* h, int32_t amount);
void give_custom_experience(TQVHuman* h, int32_t s, int32_t amount, bool ignorelimits);

} // namespace kelm
