// The activity codes a unit's FActivity holds (0..62), with the phase counts of the animations of
// activity 11. Saved games and scripts carry these numbers, so they are plain constants in the
// stored width rather than an enum: a number read from outside is checked against
// act_animate_custom before it means anything.
#pragma once

#include "map/power.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "map/unit_placement.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"

#include <array>
#include <cstdint>

namespace kelm {

// act_none (0), act_build (18, act_building_change), the buildings' work (23, 24, 26, 28, 29, 31),
// act_recycle (52), act_unplaced (59) and act_animate_custom (62) are declared with the unit
// model, power, destruction and the placement code.
constexpr int32_t act_forward_left = 1;
constexpr int32_t act_forward = 2;
constexpr int32_t act_forward_right = 3;
constexpr int32_t act_back_right = 4;
constexpr int32_t act_back = 5;
constexpr int32_t act_back_left = 6;
constexpr int32_t act_left = 7;
constexpr int32_t act_right = 8;
constexpr int32_t act_wait = 9;
constexpr int32_t act_change_tracks = 10;
constexpr int32_t act_animate = 11;
constexpr int32_t act_fly_up = 12;
constexpr int32_t act_fly_down = 13;
// 14 act_heal and 18 act_build are declared with the unit predicates, which read them.
constexpr int32_t act_repair_vehicle = 15;
constexpr int32_t act_up = 16;
constexpr int32_t act_down = 17;
constexpr int32_t act_help_build = 19;
constexpr int32_t act_repair_building = 20;
constexpr int32_t act_materialize = 21;
constexpr int32_t act_change_class = 22;
constexpr int32_t act_factory_leave = 25;
constexpr int32_t act_mine = 27;
constexpr int32_t act_stand_by = 30;
constexpr int32_t act_attack = 32;
constexpr int32_t act_attack_left = 33;
constexpr int32_t act_attack_right = 34;
constexpr int32_t act_tame = 35;
constexpr int32_t act_capture = 36;
constexpr int32_t act_wait_for_weapon = 37;
constexpr int32_t act_bulldozer_forward = 39;
constexpr int32_t act_bulldozer_backwards = 40;
constexpr int32_t act_place_mine = 41;
constexpr int32_t act_make_invisible = 42;
constexpr int32_t act_hack = 44;
constexpr int32_t act_shift_unit = 45;
constexpr int32_t act_teleport_unit = 46;
constexpr int32_t act_contaminate = 47;
constexpr int32_t act_teleport_recharge = 48;
constexpr int32_t act_pp_no_oil = 49;
constexpr int32_t act_dismantle = 50;
constexpr int32_t act_enter_factory = 51;
constexpr int32_t act_place_behemoth = 53;
constexpr int32_t act_wait_for_construction = 54;
constexpr int32_t act_kelmite_rocket_ignition = 55;
constexpr int32_t act_eon = 56;
constexpr int32_t act_behemoth_power_up = 57;
constexpr int32_t act_custom = 58;
constexpr int32_t act_wait_for_material = 60;
static_assert(act_recycle == 52 && act_unplaced == 59 && act_animate_custom == 62);

// The animation of a mastodont kneeling for its rider to get on or off.
constexpr int32_t anim_mastodont_kneeling = 12;

// Phases of the animations 1..27 of act_animate (entry 0 unused).
constexpr std::array<int32_t, 28> anim_nfazi{0,  1,  20, 20, 40, 20, 40, 40, 40, 65,
                                             50, 20, 20, 20, 20, 20, 40, 30, 40, 30,
                                             35, 35, 15, 15, 15, 15, 50, 60};

inline bool is_step_activity(int32_t a) {
    return a >= act_forward_left && a <= act_back_left;
}

} // namespace kelm
