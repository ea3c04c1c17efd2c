// The data behind the reward screen and the character selection screen that the interface
// scripts draw. The reward list holds the people of a finished mission with the experience each
// gets and the skill chosen for the full share; the selection table of the chosen person (its
// skill pips, experience texts and progress for every choice) goes to FROMQV_REWARDSKILLS_
// UPDATESELECTION. The character selection keeps four lists (the fixed and the changeable squad,
// the changeable and the fixed others), the professions that may be taken and the selection, and
// tells the scripts of every change through FROMQV_CHARACTERSELECT_SHOW, _INFO and _SELECT. Both
// drive unit list elements the scripts bind (QV_REWARDUNITLIST_SETUP, QV_TEAMSELECTUNITLIST_SETUP).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

class TQVHuman;
struct TKGUI_UL_UpdateData;
struct TKGUI_UL_UpdateUnitData;

struct TRewardItem {
    int32_t ID = 0;
    int32_t Exp = 0;   // 30 per shown point
    uint8_t Skill = 0; // 1 combat .. 4 scientific: the skill that gets the full reward
    std::u16string Name;
};
extern std::vector<TRewardItem> KGUI_RewardList;
extern int32_t RLIndex;
extern int32_t KGUI_RewardFaces;
// The preview of the selected person, by skill 1..4: pip kinds 0..5 at positions 1..100, the
// experience gained, the new experience with its band's top, the progress through the band.
using TPip = std::array<uint8_t, 101>;
extern std::array<TPip, 5> Pips;
extern std::array<std::string, 5> ExpStr, ExpNxtStr;
extern std::array<uint8_t, 5> ExpProg;

void MakeRewardList(const std::vector<int32_t>& humans, int32_t exp);
void RewardUnitListClick(int32_t UserData, int32_t ID, uint8_t Button);
void RewardSkills_SkillSelect(int32_t ID);
void RewardSkills(int32_t FormID);
void MakeRewardSkillsUnitData_Skills(const TRewardItem& item, TQVHuman& person);
std::string GetRewardSkillsUnitData(const TRewardItem& item);
void RewardUnitListUpdate(int32_t width, int32_t height, TKGUI_UL_UpdateData& layout);
void RewardUnitListUpdateUnit(int32_t i, TKGUI_UL_UpdateUnitData& cell);
std::string RewardUnitListSortPairInfo();
void RewardUnitListSortPair();

enum TCharList : int32_t { CHL_AI_HIRED = 0, CHL_HIRED = 1, CHL_NOTHIRED = 2, CHL_AI_NOTHIRED = 3 };
struct TCharSelItem {
    int32_t ID = 0;
    bool Change_Class = false;
    bool Changeable = false;
    std::u16string Name; // filled on first use
};
struct TCharProf {
    int32_t MinProf = 0, MaxProf = 1000;
    bool Enabled = false;
};
extern std::array<std::vector<TCharSelItem>, 4> CharList;
extern std::array<TCharProf, 100> Prof;
extern std::array<int32_t, 4> CSLIndex;
extern std::array<int32_t, 4> KGUI_SelectFaces;

void CharacterSelectionClear();
// Existing humans only; a class type 6, 7 or 8 never changes class here.
void CharacterSelectionAdd(int32_t panel, int32_t unit, bool change_class, bool changeable);
void CharacterSelectionEnable(int32_t cls);
void CharacterSelectionMinProf(int32_t cls, int32_t value);
void CharacterSelectionMaxProf(int32_t cls, int32_t value);
void CharacterSelectionOpen(int32_t Min, int32_t Max, int32_t FormID);
// The show callback's statement that CharacterSelectionOpen runs.
std::string CharacterSelectionShowStatement(int32_t Min, int32_t Max, int32_t FormID);
void CharacterSelectionInfo();
// The squad (list 1) handed back; the others' missions to sit out counted down; the state cleared.
void CharacterSelectionEnd(std::vector<int32_t>& result);
void CharacterSelection_HireFire();
void CharacterSelectionChangeClass(int32_t ClassID);
void CharacterSelectionUnitListClick(int32_t UserData, int32_t ID, bool doubleClick);
void CharacterSelectionUnitListUpdate(int32_t list, int32_t width, int32_t height,
                                      TKGUI_UL_UpdateData& layout);
void CharacterSelectionUnitListUpdateUnit(int32_t list, int32_t i, TKGUI_UL_UpdateUnitData& cell);
std::string CharacterSelectionUnitListSortPairInfo(int32_t list);
void CharacterSelectionUnitListSortPair(int32_t list);
// The professions and the squad (P) and one unit's table (U) as the callbacks carry them.
std::string GetProfNUnits();
std::string GetUnitData(int32_t unit);
std::string GetSkillEXP(const TQVHuman& h, int32_t E);

// QV_REWARDUNITLIST_SETUP, QV_REWARDSKILL_SELECT, QV_REWARDSKILLS, QV_TEAMSELECTUNITLIST_SETUP,
// QV_TEAMSELECT_HIREFIRE and QV_TEAMSELECT_CHANGECLASS in the game's Lua API.
void BindRewardTeamLua();

} // namespace kelm
