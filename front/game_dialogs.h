// The running game's questions, objectives, debriefing data and dialogue log, on the main thread.
// Questions and objectives are drawn by the interface scripts on placeholder forms and answered
// modally. The debriefing data is one record per side every 350 game ticks: unit counts,
// strengths, resources and the events of the interval, for the debriefing screen. The dialogue
// log's entries (session/control/saved_game.h holds the list) are appended here, and a double
// click on one centres the view or selects its unit. Texts from missions and players reach the
// scripts only as quoted Lua strings.
#pragma once

#include "core/text/unicode_string_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TQVUnit;

// The question's statement for the scripts: the answers (a leading "|" dropped) and the question
// (its mineral names renamed), quoted.
std::string GameDialogStatement(const std::u16string& question,
                                const std::vector<std::u16string>& answers, int32_t formId);
// Asks the question; the 0-based index of the chosen answer (the scripts close the form with
// 1 + that index); 0 at once without answers. With AnswerYesNo, 0 is yes.
int32_t GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers);
int32_t GameDialog(const std::u16string& question, const TUnicodeStringList* answers);

// The objectives' statement: each line's first character chooses its mode and colour
// (T title, N new, O open, X done and struck through; other lines keep the colour before).
std::string ObjectivesStatement(const std::vector<std::u16string>& lines, int32_t formId,
                                bool allowEnd);
// Shows the objectives modally; closed with 631 while the mission may be ended, the mission
// script hears event 21.
void ShowMissionObjectives(const std::vector<std::u16string>& lines);
// The close result with which the scripts end the mission from the objectives.
constexpr int32_t kObjectivesEndMission = 631;

// The debriefing's record of one side and interval.
enum class TEventType : uint8_t {
    ev_vehicle_constructed = 0,
    ev_building_built = 1,
    ev_vehicle_captured = 2,
    ev_building_captured = 3,
    ev_capture_vehicle = 4,
    ev_capture_building = 5,
    ev_human_killed = 6,
    ev_vehicle_destroyed = 7,
    ev_building_destroyed = 8,
    ev_kill_human = 9,
    ev_destroy_vehicle = 10,
    ev_destroy_building = 11,
    ev_ape_tamed = 12,
    ev_technology_invented = 13,
};
struct TEventItem {
    uint8_t type = 0, side = 0;
};
struct TDebriefingItem {
    uint16_t Humans = 0, Vehicles = 0, Buildings = 0;
    uint16_t HumansStrength = 0, VehiclesStrength = 0, BuildingsStrength = 0;
    uint16_t Crates = 0, Oil = 0, Kelmite = 0;
    std::vector<TEventItem> Events;
    uint32_t MultiplayerScore = 0;
};
// Per side 0..9; the newest item is the interval running now.
extern std::array<std::vector<TDebriefingItem>, 10> Debriefing;
void InitDebriefing();
// Init: a game starts (every empty list gets its first item). Otherwise a sampling: each sampled
// side opens a new interval and the one that just ended is filled with the side's counts.
void LogDebriefing(bool Init);
void LogDebriefingEvent(int32_t type, int32_t side, int32_t otherSide);
// A unit died (killer -1 for none): the loss for its side, the kill for the killer's and the
// killer's kill counter.
void LogUnitKilled(const TQVUnit* unit, int32_t killer);

// Dialogue log types and double-click actions.
enum class TLogType : uint8_t {
    lt_Dialog = 0,
    lt_Hint = 1,
    lt_Discovery = 2,
    lt_Research = 3,
    lt_Building = 4,
    lt_Vehicle = 5,
    lt_Idle = 6,
    lt_SkillUp = 7,
    lt_Query = 8,
    lt_QueryAnswer = 9,
    lt_QueryChoosenAnswer = 10,
    lt_Dead = 11,
    lt_Tamed = 12,
};
enum class TLogAction : uint8_t {
    la_None = 0,
    la_CenterOnUnit = 1,
    la_CenterOnPlace = 2,
    la_SelectUnit = 3,
    la_Separator = 4,
};
// Appends an entry; a unit of another side logs only dialogue. With a unit, Param2 is its number.
void DialogLog(const TQVUnit* unit, const std::u16string& text, int32_t type, int32_t action,
               int32_t Param1 = 0, int32_t Param2 = 0);
// The entry's action: a hint's text shown again, the view centred on the unit or place, the unit
// selected. An index outside the log does nothing.
void ProcessDialogLogDblClick(int32_t index);

} // namespace kelm
