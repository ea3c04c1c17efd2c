// The mission's objectives list and the campaign hints the scripts show, and the change to
// another map a campaign script asks for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// One objective: type 1 main, 2 alternative, 3 secondary; state 'N' new (not yet shown), 'O'
// open, 'X' done; the identifier in upper case.
struct tobjective_params {
    int32_t typ = 0;
    char state = 'N';
    std::u16string ident;
    std::u16string text;
};

// The objectives in display order (by type, equal types in their order of addition), and the
// lines shown: "T" and the type's title before each run of one type, then the state character
// and the text of each objective.
extern std::vector<tobjective_params> MissionObjectivesSource;
extern std::vector<std::u16string> MissionObjectives;
// Rebuilds MissionObjectives from the source; new objectives become open after their line.
void build_mission_objectives();
// The saved game's objectives section ("MISSION_OBJECTIVES_FULL": the count, then per
// objective its text, type, identifier and state); reading it rebuilds the shown list.
void save_mission_objectives();
void load_mission_objectives_full();
// Applies the objectives block "# " + identifier of the mission texts; false when there is none.
// An unknown type word calls `error` with its message.
bool change_mission_objectives(const std::u16string& identifier,
                               const std::function<void(const std::string&)>& error);

// The hint key of the running campaign mission: "AM05 HINT X BASE".
std::u16string hint_key(int32_t campaign, int32_t mission, const std::u16string& identifier);

// The map change a script requested (a mission name); empty when none is pending.
extern std::string change_map_request;
extern bool tmp_global_data_saved;
extern std::string carried_campaign_save;
// The mission text of ChangeMap: "/" made "\", a leading "%" the running mission's name.
std::string change_map_target(const std::string& text, const std::string& mission);

// What the objectives and hints ask of the game screen; unset, the list is not shown and hints
// reach only the in-game log.
struct TSailObjectiveHooks {
    // Shows the objectives panel with the lines at once.
    std::function<void(const std::vector<std::u16string>& lines)> show_objectives;
    // The open campaign save's file name (empty outside a campaign), carried over a map change.
    std::function<std::string()> campaign_save;
};
extern TSailObjectiveHooks SailObjectiveHooks;
#define KELM_SAIL_OBJECTIVE_HOOKS_FIELDS(X)                                                        \
    X(TSailObjectiveHooks, show_objectives)                                                        \
    X(TSailObjectiveHooks, campaign_save)

void register_objective_sail_functions();

} // namespace kelm
