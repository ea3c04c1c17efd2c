// The reward and team selection screens; see campaign_forms.h.
#include "front/campaign_forms.h"

#include "core/diag/debug_log.h"
#include "front/dx_controls.h"
#include "front/fake_forms.h"
#include "front/reward_team_lists.h"
#include "lua/lua_instance.h"
#include "lua/lua_strings.h"
#include "map/experience.h"
#include "rules/unit_table.h"
#include "sail/world/presentation.h"

namespace kelm {

namespace {

// Runs two script-drawn screens as calls that return the outcome: the shared lists are filled,
// RunScriptForm shows the form, and the result is taken from the lists afterwards. InterfaceShown
// decides whether there is anything to draw on; without it the rewards are given out directly and
// the squad comes from the lists as they were filled.
bool InterfaceShown() {
    return Desktop && LUAScript && LUAScript->IsOpen();
}

} // namespace

int32_t SelectionListOfPanel(int32_t panel) {
    switch (panel) {
    case 2:
        return CHL_AI_HIRED;
    case 3:
        return CHL_HIRED;
    case 4:
        return CHL_NOTHIRED;
    case 5:
        return CHL_AI_NOTHIRED;
    default:
        return -1;
    }
}

void RewardPeopleScreen(const std::vector<int32_t>& humans, int32_t points,
                        const std::u16string& text) {
    MakeRewardList(humans, points);
    // With nothing to share out, no form is opened.
    if (KGUI_RewardList.empty()) return;
    if (!InterfaceShown()) {
        // Each item still holds the skill MakeRewardList gave it; a number that no longer names a
        // human is skipped.
        for (const TRewardItem& item : KGUI_RewardList)
            if (TQVHuman* h = as_human(unit_by_number(item.ID)))
                give_experience_reward(*h, item.Skill, item.Exp);
        KGUI_RewardList.clear();
        return;
    }
    RunScriptForm(
        false,
        [&](int32_t id) {
            return "FROMQV_REWARDSKILLS_SHOW({FORMID=" + std::to_string(id) +
                   ",TEXT=" + SafeString_UTF8(text) + "});";
        },
        [] { RewardUnitListClick(0, 0, 0); });
    // A screen closed without its confirmation (a broken script, the GUI's restart) gives
    // nothing: the list is emptied for the next mission.
    KGUI_RewardList.clear();
}

std::vector<int32_t> TeamSelectionScreen(const TCharacterSelection& request) {
    CharacterSelectionClear();
    for (const TCharacterSelection::TUnit& u : request.units) {
        const int32_t list = SelectionListOfPanel(u.panel);
        // A unit of an unknown panel (-1) is left out of the selection.
        if (list >= 0) CharacterSelectionAdd(list, u.unit, u.may_change_class, u.changeable);
    }
    for (const TCharacterSelection::TClass& c : request.classes) {
        CharacterSelectionEnable(c.cls);
        // A negative min or max means no limit for the class, while 0 is a real limit and is
        // passed on.
        if (c.min >= 0) CharacterSelectionMinProf(c.cls, c.min);
        if (c.max >= 0) CharacterSelectionMaxProf(c.cls, c.max);
    }
    std::vector<int32_t> squad;
    if (InterfaceShown()) {
        RunScriptForm(
            false,
            [&](int32_t id) {
                return CharacterSelectionShowStatement(request.min, request.max, id);
            },
            [] { CharacterSelectionInfo(); });
    }
    // Runs with or without a form, as this is what fills squad.
    CharacterSelectionEnd(squad);
    if (LUAScript && LUAScript->IsOpen()) LUAScript->ToLua("FROMQV_TEAMSELECT_HIDE();");
    std::string list;
    for (int32_t un : squad)
        list += " " + std::to_string(un);
    DebugLog(LOG_DX, "Team selection: the squad is" + list);
    return squad;
}

} // namespace kelm
