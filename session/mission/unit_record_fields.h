// Helpers shared by the unit record writer and reader: the activity codes the records test, the
// limits of the counted lines, unit numbers and building kinds. In a namespace of their own, so
// that they never meet the simulation's own names for the same activities.
#pragma once

#include "rules/building_rules.h"
#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm::unit_record {

inline constexpr int32_t act_build = 18;
inline constexpr int32_t act_factory_construct = 23;
inline constexpr int32_t act_factory_inside = 24;
inline constexpr int32_t act_suspend = 29;
inline constexpr int32_t act_stand_by = 30;
inline constexpr int32_t act_shift_unit = 45;
inline constexpr int32_t act_teleport_unit = 46;
inline constexpr int32_t act_wait_for_construction = 54;
inline constexpr int32_t act_kelmite_rocket_ignition = 55;
inline constexpr int32_t kMaxBehemothWeapons = 9;
inline constexpr int32_t kSmokeRing = 15;
inline constexpr size_t kMaxBuildingName = 20;

inline int32_t num(const TQVUnit* u) {
    return u ? u->cislo : 0;
}

inline int32_t building_kind(int32_t druh) {
    if (druh < 0 || druh >= static_cast<int32_t>(defbuildings.buildings.size())) return -1;
    return defbuildings.buildings[static_cast<size_t>(druh)].kind;
}

} // namespace kelm::unit_record
