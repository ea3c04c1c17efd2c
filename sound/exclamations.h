// Voice exclamations: units comment on what happens to them (selection, orders, completed work,
// combat, skill rises, discoveries, attacks, impossible orders, fuel and idleness). An event is
// mapped to an exclamation kind of the rules, one of the kind's voice variants is drawn for the
// speaker's voice from the exclamation random stream (not part of the multiplayer-synchronised
// randomness), the recording plays on the speaker's speech channel, and the text can show with
// the speaker's face. A missing recording keeps the speaker silent for the text's length.
#pragma once

#include "rules/task_lists.h"
#include "units/combat_hooks.h"

#include <cstdint>
#include <string>

namespace kelm {

class TQVUnit;
class TQVHuman;

// Action types and parameters of unit events, numbered as the voices number them. Those the
// simulation raises itself live with the code that raises them (units/unit_sim_hooks.h,
// rules/unit_table.h, map/experience.h, map/fog_of_war.h); these are the others.
constexpr int32_t at_SelectUnit = 0;
constexpr int32_t at_Order_move_in_group = 3;
// The fight's (at_under_attack, ex_hit, ex_hit75, ex_hit50, ex_deposit_destroyed,
// ex_deposit_contaminated) live with it (units/combat_hooks.h).
constexpr int32_t ex_none = 0, ex_other = 1, ex_ApemanTamed = 4, ex_TigerTamed = 5,
                  ex_MastodontTamed = 6, ex_Select = 7, ex_BuildingCaptured = 8,
                  ex_VehicleCaptured = 9, ex_BuildingComplete = 10, ex_UpgradeComplete = 11,
                  ex_ResearchComplete = 12, ex_VehicleConstructed = 13, ex_HealingComplete = 14,
                  ex_EnteringVehicle = 15, ex_combat = 20, ex_engineering = 21, ex_mechanical = 22,
                  ex_scientistical = 23, ex_cannot_exit_building = 29, ex_upon_arrival = 35;

constexpr int32_t ex_time_idle = 525, ex_prob_idle = 2;
constexpr int32_t ex_time_cannot_exit = 35, ex_prob_cannot_exit = 10;
constexpr int32_t ex_time_low_fuel = 350, ex_prob_low_fuel = 40;
constexpr int32_t ex_time_out_of_fuel = 350, ex_prob_out_of_fuel = 40;
constexpr int32_t ex_time_deposit_contaminated = 140, ex_prob_deposit_contaminated = 40;
constexpr int32_t ex_time_imposible_order = 30, ex_prob_imposible_order = 50;
constexpr int32_t ex_prob_order_completed = 30, ex_prob_after_movement = 30;

extern const std::string PathAmExclamations, PathArExclamations, PathRuExclamations,
    PathNatureExclamations;

// Switches of the exclamations besides DisableExclamations (unit making).
extern bool SpecEnableExclamations;
extern bool SailDisableExclamations;
extern bool ExclamationsInVideo;

// The entry for unit events; Param2 is the order's command character for at_Order.
void ProcessExclamation(int32_t ActionType, TQVUnit* obj, int32_t Param1, int32_t Param2,
                        bool Force);
void Exclamation(int32_t ExclamationType, TQVUnit* obj, bool Commander);
// A unit's voice answer to an order: the order's own answer for its task kind, or the answer of a
// unit moving in a group.
void PlayOrderAnswer(TQVUnit& unit, bool group, ttaskkind kind);
std::string GetExclamationIdent(int32_t& ExclamationType, int32_t HeroNumber,
                                const std::string& HeroNameOverride);
std::string GetHeroName(int32_t HeroNumber);
int32_t GetProbNumber(int32_t ExclamationType);
std::string GetHeroNameOverride(const TQVHuman& human);
void Say(TQVUnit& obj, std::string WaveName, const std::u16string& LangString, bool Face);

} // namespace kelm
