// The built-in variables' names and read-only marks, by number.
#include "sail/runtime/qv_variables.h"

namespace kelm {

const char* const svar_names[kSailVariables + 1] = {
    "",
    "tick",
    "your_side",
    "all_units",
    "multiplayer",
    "multi_players",
    "mp_game_type",
    "mp_player_side",
    "mp_player_team",
    "mp_people",
    "mp_names",
    "mp_nations",
    "mp_teams",
    "mp_selectmsg",
    "mp_with_score",
    "mp_sides_teams",
    "mp_sides_nations",
    "mp_sides_positions",
    "mp_sides_players_counts",
    "mp_sides_players_names",
    "uc_side",
    "uc_nation",
    "uc_x",
    "uc_y",
    "uc_direction",
    "uc_placed",
    "hc_name",
    "hc_sex",
    "hc_class",
    "hc_attr",
    "hc_basic_skills",
    "hc_skills",
    "hc_importance",
    "hc_gallery",
    "hc_face_number",
    "hc_agressivity",
    "hc_last_mission",
    "vc_chassis",
    "vc_control",
    "vc_engine",
    "vc_weapon",
    "vc_fuel_battery",
    "bc_type",
    "bc_level",
    "bc_kind1",
    "bc_kind2",
    "bc_tread",
    "display_strings",
    "debug_strings",
    "com_queue",
    "disable_prediction",
    "enable_human_prediction",
    "ingame_video",
    "hide_interface_automaticaly",
    "interface_hidden",
    "stop_action",
    "stop_talking",
    "end_the_mission_allowed",
    "stored_tick",
    "dialogue_skipped",
    "mission_result",
    "gained_medals",
    "missing_medals",
    "end_of_mission",
    "max_undisplayed_ticks",
    "game_speed",
    "SAIL_randseed",
    "difficulty",
    "mission_name",
    "campaign_id",
    "mission_number",
    "music_nat",
    "music_class",
    "holdfreemode",
    "autoenemy",
    "godmode",
    "hc_noskilllimit",
    "PauseMusic",
    "profile_name",
    "solar_recharge_percent",
    "mp_sides_nations_orig",
    "enable_addtolog",
    "solar_recharge_amount",
    "isKGUI",
    "isEditor",
    "ModDir",
};

const bool svar_readonly[kSailVariables + 1] = {
    false,
    false, // 1 tick
    false, // 2 your_side
    true,  // 3 all_units
    true,  // 4 multiplayer
    true,  // 5 multi_players
    true,  // 6 mp_game_type
    true,  // 7 mp_player_side
    true,  // 8 mp_player_team
    true,  // 9 mp_people
    true,  // 10 mp_names
    true,  // 11 mp_nations
    true,  // 12 mp_teams
    false, // 13 mp_selectmsg
    false, // 14 mp_with_score
    true,  // 15 mp_sides_teams
    true,  // 16 mp_sides_nations
    true,  // 17 mp_sides_positions
    true,  // 18 mp_sides_players_counts
    true,  // 19 mp_sides_players_names
    false, // 20 uc_side
    false, // 21 uc_nation
    false, // 22 uc_x
    false, // 23 uc_y
    false, // 24 uc_direction
    false, // 25 uc_placed
    false, // 26 hc_name
    false, // 27 hc_sex
    false, // 28 hc_class
    false, // 29 hc_attr
    false, // 30 hc_basic_skills
    false, // 31 hc_skills
    false, // 32 hc_importance
    false, // 33 hc_gallery
    false, // 34 hc_face_number
    false, // 35 hc_agressivity
    false, // 36 hc_last_mission
    false, // 37 vc_chassis
    false, // 38 vc_control
    false, // 39 vc_engine
    false, // 40 vc_weapon
    false, // 41 vc_fuel_battery
    false, // 42 bc_type
    false, // 43 bc_level
    false, // 44 bc_kind1
    false, // 45 bc_kind2
    false, // 46 bc_tread
    false, // 47 display_strings
    false, // 48 debug_strings
    false, // 49 com_queue
    false, // 50 disable_prediction
    false, // 51 enable_human_prediction
    false, // 52 ingame_video
    false, // 53 hide_interface_automaticaly
    false, // 54 interface_hidden
    false, // 55 stop_action
    false, // 56 stop_talking
    false, // 57 end_the_mission_allowed
    false, // 58 stored_tick
    false, // 59 dialogue_skipped
    false, // 60 mission_result
    false, // 61 gained_medals
    false, // 62 missing_medals
    true,  // 63 end_of_mission
    false, // 64 max_undisplayed_ticks
    false, // 65 game_speed
    false, // 66 SAIL_randseed
    false, // 67 difficulty
    true,  // 68 mission_name
    true,  // 69 campaign_id
    true,  // 70 mission_number
    false, // 71 music_nat
    false, // 72 music_class
    true,  // 73 holdfreemode
    false, // 74 autoenemy
    false, // 75 godmode
    false, // 76 hc_noskilllimit
    false, // 77 PauseMusic
    true,  // 78 profile_name
    false, // 79 solar_recharge_percent
    true,  // 80 mp_sides_nations_orig
    false, // 81 enable_addtolog
    false, // 82 solar_recharge_amount
    true,  // 83 isKGUI
    true,  // 84 isEditor
    true,  // 85 ModDir
};

} // namespace kelm
