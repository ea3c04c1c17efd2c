// The registration of the world built-ins into the built-in table.
#include "sail/world/world_builtins.h"

#include "sail/world/battle_flags_scores.h"
#include "sail/world/campaign_builtins.h"
#include "sail/world/objectives.h"
#include "sail/world/presentation.h"

namespace kelm {

// Holds the one SailWorldHooks object, through which built-ins reach sound and similar outside
// services, and fills the built-in table by calling the register function of each family in turn.
// A hook may be left unset, so callers test it before use. Registration has to run before scripts
// use the world built-ins.
TSailWorldHooks SailWorldHooks;

void register_random_hex_sail_functions();
void register_kelmite_rocket_sail_functions();
void register_multiplayer_player_sail_functions();
void register_attack_sail_functions();
void register_game_variables();

void register_world_sail_functions() {
    // The flag lives as long as the program, so repeated calls, such as one from each test's
    // SetUp, register everything just once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    register_order_sail_functions();
    register_filter_sail_functions();
    register_creation_sail_functions();
    register_placement_sail_functions();
    register_random_hex_sail_functions();
    register_unit_state_sail_functions();
    register_attribute_sail_functions();
    register_environment_sail_functions();
    register_human_preparation_sail_functions();
    register_world_control_sail_functions();
    register_kelmite_rocket_sail_functions();
    register_resource_sail_functions();
    register_sight_sail_functions();
    register_map_area_sail_functions();
    register_building_sail_functions();
    register_area_matrix_sail_functions();
    register_unit_task_sail_functions();
    register_campaign_sail_functions();
    register_objective_sail_functions();
    register_battle_flag_score_sail_functions();
    register_multiplayer_player_sail_functions();
    register_presentation_sail_functions();
    register_attack_sail_functions();
    register_game_variables();
}

} // namespace kelm
