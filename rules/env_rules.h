// The environment objects of the map (ENVIROMENTS): single trees, boulders and their shadows,
// grouped into numbered sets, each type with its flags, animation, and for every picture of the
// set the hexes it covers and its drawing offset. And the constants of the units' small-scale
// behaviour (MICROLOGIC).
#pragma once

#include "rules/rule_blocks.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

constexpr int32_t maxenviroments = 100;
constexpr int32_t maxboulders = 400;

struct toffxy {
    int32_t x = 0, y = 0;
};

struct tdefenviroment {
    std::string name, symbol, ident;
    int8_t envset = 0;
    uint8_t envtype = 0;
    int32_t count = 0;
    int32_t anim_count = 0, anim_speed = 0;
    bool defined = false;
    bool ground_type = false, obstacle = false, destroy = false, camera = false;
    std::array<int32_t, 3> branch_firmness{};      // 1..2
    std::array<int32_t, 3> firmness{};             // 1..2
    std::array<thexshape, maxboulders + 1> shapes; // 1..400
    std::array<toffxy, maxboulders + 1> off_xy;    // 1..400
};

struct tdefenviroments {
    std::string ENVIROMENT_LABEL;
    std::string enviroment_symbol;
    std::string shadows_symbol, crown_symbol, trunk_symbol;
    std::array<tdefenviroment, maxenviroments + 1> enviroments; // 1..100
    std::array<std::string, maxenviroments + 1> envsets;        // 1..100
};

struct tdefml {
    int32_t nerv_base = 0, nerv_incr = 0, nerv_koef_moving = 0, nerv_koef_free = 0,
            nerv_koef_waiting = 0;
    int32_t hs_distance = 0, hs_delay = 0;
    int32_t search_subst_target_count = 0, search_subst_target_incr = 0, search_max_job = 0,
            search_min_plan = 0;
    int32_t waiting_cannot = 0, waiting_attack = 0, waiting_someone = 0, waiting_follow = 0;
    int32_t jobs_attacker = 0, jobs_victim = 0, jobs_att_incr = 0, jobs_att_max = 0,
            jobs_lwounded = 0, jobs_swounded = 0, jobs_dying = 0, jobs_wound_decr_int = 0,
            jobs_ldamaged = 0, jobs_sdamaged = 0, jobs_burning = 0, jobs_damage_decr_int = 0,
            jobs_ldestroyed = 0, jobs_sdestroyed = 0, jobs_falling = 0,
            jobs_destroying_decr_int = 0;
};

extern tdefenviroments defenviroments;
extern int32_t nenviroments;
extern tdefml defml;

void read_defenviroments();
void read_defml();
// Releases the picture shapes of types 1..nenviroments.
void free_enviroment_shapes();
void reset_env_rules();

} // namespace kelm
