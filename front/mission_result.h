// The end of a single-player mission as the interface scripts show it: the medal screen a
// mission script asks for (the objectives and which were earned) and the debriefing (the
// campaign's caption, the play time and every side's statistics sampled during play). Each is a
// placeholder form the scripts close. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

struct TMedalScreen;

// The caption of the mission the loading screen showed first, and the running mission's name.
extern std::u16string SingleDebriefCampCaption;
extern std::u16string CurrentMissionName;

// The play time of t tenths of a minute: "0:mm" below an hour, else "h:mm".
std::string Cas(int32_t t);
// The sub-campaign's language text number (760..769).
int32_t GetSubCampLang(int32_t campaign_code, int32_t subcampaign);
// The medal screen's table: heading, the four texts, the earned flags (false beyond Count).
std::string MissionResultTable(const TMedalScreen& MR);
// The debriefing's own data (sub-campaign, continue or end button, caption, play time).
std::string BuildMissionDebriefData();
// Every side's statistics: "[side + 1]={COUNT=..,TIME=..,ITEMS={..},}," for the sides 0..9.
std::string MakeLuaDebrief();

// The medal screen, modal; Escape may close it.
void ShowMissionResult(const TMedalScreen& MR);
// The debriefing, modal, with the game screen hidden and the music back to the menus'; the
// result the scripts closed it with (700 back to the menus, 701 or 702 go on).
int32_t ShowMissionDebriefing();

} // namespace kelm
