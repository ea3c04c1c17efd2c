// The reward list and the character selection as the interface scripts drive them through their
// Lua functions: what the callbacks carry, the skill choice, the pips of a preview, the rewards
// given when the form closes, and the four lists' moves, clicks, class changes and the squad
// handed back.
#include "front/campaign_forms.h"
#include "front/reward_team_lists.h"
#include "front/tests/interface_lua_scope.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_unitlist.h"
#include "lua/tests/lua_test_support.h"
#include "map/experience.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_info.h"
#include "rules/unit_lookups.h"
#include "sail/world/presentation.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

class RewardTeamTest : public test::CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        lua = std::make_unique<test::InterfaceLuaScope>();
        // The scripts' callbacks, recording what they were given.
        Run("seen = {} "
            "function FROMQV_REWARDSKILLS_UPDATESELECTION(t) seen[#seen + 1] = t end "
            "function FROMQV_CHARACTERSELECT_SHOW(t) seen[#seen + 1] = t end "
            "function FROMQV_CHARACTERSELECT_INFO(t) seen[#seen + 1] = t end "
            "function FROMQV_CHARACTERSELECT_SELECT(t) seen[#seen + 1] = t end");
        InterfaceActionHooks.CloseForm = [this](int32_t form, int32_t result) {
            closed.push_back({form, result});
        };
    }
    void TearDown() override {
        KGUI_RewardList.clear();
        CharacterSelectionClear();
        InterfaceActionHooks = {};
        EXPECT_TRUE(lua->errors.empty()) << lua->errors[0];
        lua.reset();
        CreationTest::TearDown();
    }
    void Run(const std::string& chunk) { LUAScript->ToLua(chunk); }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }
    TQVHuman* Human(int x, uint8_t cls = 1) {
        thumancreate r = human_at(x, 15, cls);
        return create_human(r, false);
    }
    std::unique_ptr<test::InterfaceLuaScope> lua;
    std::vector<std::pair<int32_t, int32_t>> closed;
};

TEST_F(RewardTeamTest, TheRewardListTakesExistingHumansAndSendsTheChosenPersonsTable) {
    TQVHuman* a = Human(10);
    TQVHuman* b = Human(12, 4);
    ASSERT_TRUE(a && b);
    MakeRewardList({a->cislo, 0, 20001, b->cislo, 19999}, 300);
    ASSERT_EQ(KGUI_RewardList.size(), 2u) << "only the numbers of existing humans";
    EXPECT_EQ(KGUI_RewardList[1].Skill, uint8_t(get_class_type(*b)));
    // A click outside the list sends nothing; a click on the second person sends its table.
    RewardUnitListClick(0, -1, 0);
    RewardUnitListClick(0, 2, 0);
    EXPECT_EQ(Eval("#seen"), "0");
    RewardUnitListClick(0, 1, 0);
    EXPECT_EQ(RLIndex, 1);
    EXPECT_EQ(Eval("seen[1].ID"), std::to_string(b->cislo));
    EXPECT_EQ(Eval("#seen[1].PIPS[3]"), "100") << "every skill carries 100 pips";
    EXPECT_EQ(Eval("seen[1].EXPSTR[4]"), "+10") << "300 is 10 shown points for the full share";
    // The skill choice: 5 is skill 1, 0 stays 0, -3 is skill 1; the lowest 32-bit number
    // leaves no skill chosen.
    for (auto [choice, skill] : {std::pair{3LL, 3}, std::pair{5LL, 1}, std::pair{0LL, 0},
                                 std::pair{-3LL, 1}, std::pair{-2147483648LL, 0}}) {
        Run("seen = {} QV_REWARDSKILL_SELECT(" + std::to_string(choice) + ")");
        EXPECT_EQ(KGUI_RewardList[1].Skill, skill) << choice;
        EXPECT_EQ(Eval("seen[1].SELSKILL"), std::to_string(skill));
    }
}

TEST_F(RewardTeamTest, ThePipsShowWhatEachChoiceWouldGive) {
    TQVHuman* h = Human(10);
    ASSERT_TRUE(h);
    // No experience: no level gained, no other choice would reach another level.
    TRewardItem none{h->cislo, 0, 1, u""};
    MakeRewardSkillsUnitData_Skills(none, *h);
    for (size_t k = 1; k <= 4; ++k)
        for (size_t p = 1; p <= 10; ++p) {
            const uint8_t kind = Pips[k][p];
            EXPECT_TRUE(kind == 0 || kind == (k == 1 ? 1 : 3)) << k << "," << p;
        }
    // A large reward to skill 2: the levels it gains are kind 2, the others' quarter kind 4 or
    // the levels they would reach as the chosen skill, kind 5; the chosen skill never shows 5.
    TRewardItem big{h->cislo, 30 * 2000, 2, u""};
    const auto skills = h->skills;
    const auto experiences = h->experiences;
    std::array<int32_t, 5> levels{}, exps{};
    try_to_give_experience_reward(*h, 2, big.Exp, levels, exps);
    ASSERT_GT(levels[2], h->skills[2]) << "the reward raises the chosen skill";
    MakeRewardSkillsUnitData_Skills(big, *h);
    for (size_t p = 1; p <= 10; ++p) {
        EXPECT_NE(Pips[2][p], 5) << p;
        EXPECT_NE(Pips[2][p], 3) << p;
    }
    EXPECT_EQ(Pips[2][size_t(levels[2])], 2);
    EXPECT_EQ(Pips[2][size_t(h->skills[2])], h->skills[2] ? 1 : 0);
    for (size_t k : {size_t(1), size_t(3), size_t(4)}) {
        std::array<int32_t, 5> own{}, e{};
        try_to_give_experience_reward(*h, int32_t(k), big.Exp, own, e);
        if (own[k] != h->skills[k] && own[k] != levels[k]) {
            EXPECT_EQ(Pips[k][size_t(own[k])], 5) << k;
        }
    }
    EXPECT_EQ(h->skills, skills) << "a preview gives nothing";
    EXPECT_EQ(h->experiences, experiences);
}

TEST_F(RewardTeamTest, ClosingTheRewardGivesItAndClosesTheFormEvenWhenEmpty) {
    Run("QV_REWARDSKILLS(7)");
    EXPECT_EQ(closed, (std::vector<std::pair<int32_t, int32_t>>{{7, 1}}));
    TQVHuman* h = Human(10);
    ASSERT_TRUE(h);
    const int32_t before = h->experiences[3], other = h->experiences[1];
    MakeRewardList({h->cislo}, 120);
    Run("QV_REWARDSKILL_SELECT(3) QV_REWARDSKILLS(8)");
    EXPECT_EQ(h->experiences[3], before + 120);
    EXPECT_EQ(h->experiences[1], other + 30) << "a quarter for the other skills";
    EXPECT_TRUE(KGUI_RewardList.empty());
    EXPECT_EQ(closed.back(), (std::pair<int32_t, int32_t>{8, 1}));
}

TEST_F(RewardTeamTest, TheProfessionsAndTheSquadAsTheScriptsGetThem) {
    EXPECT_EQ(GetProfNUnits(), "PROFS={},PROF_COUNT=0,UNITS={},UNIT_COUNT=0,UNIT_COUNT_AI=0,");
    TQVHuman* a = Human(10);
    TQVHuman* b = Human(12, 2);
    TQVHuman* c = Human(14, 3);
    ASSERT_TRUE(a && b && c);
    CharacterSelectionAdd(CHL_AI_HIRED, a->cislo, true, false);
    CharacterSelectionAdd(CHL_HIRED, b->cislo, true, true);
    CharacterSelectionAdd(CHL_NOTHIRED, c->cislo, false, true);
    CharacterSelectionAdd(CHL_HIRED, 0, true, true);
    CharacterSelectionEnable(4);
    CharacterSelectionEnable(1);
    CharacterSelectionMinProf(1, -5);
    CharacterSelectionMaxProf(4, 300);
    CharacterSelectionOpen(1, 3, 9);
    EXPECT_EQ(Eval("seen[1].FORMID .. ' ' .. seen[1].MIN .. ' ' .. seen[1].MAX"), "9 1 3");
    EXPECT_EQ(Eval("seen[2].PROF_COUNT"), "2");
    EXPECT_EQ(
        Eval("seen[2].PROFS[1].ID .. ' ' .. seen[2].PROFS[1].MIN .. ' ' .. seen[2].PROFS[1].MAX"),
        "1 0 1000");
    EXPECT_EQ(Eval("seen[2].PROFS[2].ID .. ' ' .. seen[2].PROFS[2].MAX"), "4 255");
    // The changeable squad first, then the fixed one, numbered on; the others are not sent.
    EXPECT_EQ(Eval("seen[2].UNIT_COUNT .. ' ' .. seen[2].UNIT_COUNT_AI .. ' ' .. #seen[2].UNITS"),
              "1 1 2");
    EXPECT_EQ(Eval("seen[2].UNITS[1].UNITID"), std::to_string(b->cislo));
    EXPECT_EQ(Eval("seen[2].UNITS[2].UNITID"), std::to_string(a->cislo));
    EXPECT_EQ(Eval("tostring(seen[2].UNITS[2].UNITCHANGEABLE)"), "false");
}

TEST_F(RewardTeamTest, HiringFiringClicksAndTheSquadHandedBack) {
    std::vector<TQVHuman*> h;
    for (int x = 10; x <= 18; x += 2)
        h.push_back(Human(x));
    CharacterSelectionAdd(CHL_HIRED, h[0]->cislo, true, true);
    CharacterSelectionAdd(CHL_HIRED, h[1]->cislo, true, true);
    CharacterSelectionAdd(CHL_HIRED, h[2]->cislo, true, true);
    CharacterSelectionAdd(CHL_AI_NOTHIRED, h[3]->cislo, true, false);
    CharacterSelectionAdd(CHL_NOTHIRED, h[4]->cislo, true, true);
    // Firing the middle member selects the one that moved up into its place.
    CharacterSelectionUnitListClick(CHL_HIRED, 1, false);
    Run("seen = {} QV_TEAMSELECT_HIREFIRE()");
    EXPECT_EQ(CharList[CHL_HIRED].size(), 2u);
    EXPECT_EQ(CharList[CHL_NOTHIRED].back().ID, h[1]->cislo);
    EXPECT_EQ(CSLIndex[CHL_HIRED], 1);
    EXPECT_EQ(Eval("seen[1].ID .. ' ' .. tostring(seen[1].CANHIRE)"),
              std::to_string(h[2]->cislo) + " false");
    // A click in the fixed others' list never offers a class change.
    Run("seen = {}");
    CharacterSelectionUnitListClick(CHL_AI_NOTHIRED, 0, false);
    EXPECT_EQ(Eval("tostring(seen[1].CHANGECLASS)"), "false");
    // A double click in the available list hires at once.
    CharacterSelectionUnitListClick(CHL_NOTHIRED, 0, true);
    EXPECT_EQ(CharList[CHL_HIRED].back().ID, h[4]->cislo);
    // Firing the only member leaves it selected at the end of the available list.
    CharacterSelectionClear();
    CharacterSelectionAdd(CHL_HIRED, h[0]->cislo, true, true);
    CharacterSelectionUnitListClick(CHL_HIRED, 0, false);
    Run("seen = {} QV_TEAMSELECT_HIREFIRE()");
    EXPECT_EQ(CSLIndex[CHL_NOTHIRED], 0);
    EXPECT_EQ(Eval("tostring(seen[1].CANHIRE) .. ' ' .. tostring(seen[1].CANFIRE)"), "true false");
    // A hire or fire without a selection sends nothing.
    CSLIndex.fill(-1);
    Run("seen = {} QV_TEAMSELECT_HIREFIRE()");
    EXPECT_EQ(Eval("#seen"), "0");
    // The squad goes back; the others sit one mission less out.
    CharacterSelectionClear();
    CharacterSelectionAdd(CHL_HIRED, h[0]->cislo, true, true);
    CharacterSelectionAdd(CHL_AI_HIRED, h[1]->cislo, true, false);
    CharacterSelectionAdd(CHL_NOTHIRED, h[2]->cislo, true, true);
    CharacterSelectionAdd(CHL_AI_NOTHIRED, h[3]->cislo, true, false);
    h[0]->last_mission = 2;
    h[2]->last_mission = 2;
    h[3]->last_mission = 0;
    std::vector<int32_t> squad;
    CharacterSelectionEnd(squad);
    EXPECT_EQ(squad, std::vector<int32_t>{h[0]->cislo});
    EXPECT_EQ(h[0]->last_mission, 2);
    EXPECT_EQ(h[2]->last_mission, 1);
    EXPECT_EQ(h[3]->last_mission, 0);
    EXPECT_TRUE(CharList[CHL_HIRED].empty());
}

TEST_F(RewardTeamTest, TheUnitListsShowTheListsAndTheirSelection) {
    TQVHuman* a = Human(10);
    TQVHuman* b = Human(12);
    std::vector<TKGUI_Element*> lists;
    std::string ids;
    for (int i = 0; i < 5; ++i) {
        lists.push_back(KGUI_Registry.CreateElement(TYPE_UNITLIST, 0));
        ASSERT_TRUE(lists.back());
        lists.back()->FW = 400;
        lists.back()->FH = 200;
    }
    for (int i = 0; i < 4; ++i)
        ids += (i ? "," : "") + std::to_string(lists[size_t(i)]->FID);
    Run("QV_TEAMSELECTUNITLIST_SETUP(" + ids + ") QV_REWARDUNITLIST_SETUP(" +
        std::to_string(lists[4]->FID) + ")");
    auto* hired = dynamic_cast<TKGUI_UnitList*>(lists[CHL_HIRED]);
    auto* reward = dynamic_cast<TKGUI_UnitList*>(lists[4]);
    ASSERT_TRUE(hired && reward && hired->FUpdateProc && reward->FUpdateProc);
    EXPECT_EQ(hired->FUserData, CHL_HIRED);
    // Names too wide for their cells are shortened to the initials and the last name.
    ASSERT_TRUE(hired->FShortNameProc && reward->FShortNameProc);
    EXPECT_EQ(hired->FShortNameProc(u"John Smith"), u"J. Smith");
    EXPECT_EQ(reward->FShortNameProc(u"John Smith"), u"J. Smith");
    CharacterSelectionAdd(CHL_HIRED, a->cislo, true, true);
    CharacterSelectionAdd(CHL_HIRED, b->cislo, true, true);
    TKGUI_UL_UpdateData layout;
    hired->FUpdateProc(hired->FUserData, layout);
    EXPECT_EQ(layout.Count, 2);
    EXPECT_EQ(layout.GapW, 36);
    EXPECT_EQ(layout._Type, 1);
    // Two faces side by side fill 400 x 200 at their largest, 80 x 100.
    EXPECT_EQ(layout.W, 80);
    EXPECT_EQ(layout.H, 100);
    EXPECT_EQ(layout.Col, 2);
    EXPECT_EQ(layout.Row, 1);
    CSLIndex[CHL_HIRED] = 1;
    TKGUI_UL_UpdateUnitData cell;
    hired->FUpdateUnitProc(hired->FUserData, 1, cell);
    EXPECT_TRUE(cell.Selected);
    EXPECT_EQ(cell.Name, info_human_name(*b));
    EXPECT_FLOAT_EQ(cell.SelectedCol.G, 1.0f) << "not the active unit: (104, 255, 23)";
    MakeRewardList({a->cislo, b->cislo}, 30);
    reward->FUpdateProc(0, layout);
    EXPECT_EQ(layout.Count, 2);
    EXPECT_EQ(layout.GapW, 46);
    reward->FUpdateUnitProc(0, 0, cell);
    EXPECT_TRUE(cell.Selected) << "the first person starts selected";
    EXPECT_EQ(cell.LIcon, -1);
    // A sort that hands back the positions reversed reorders the list; RLIndex stays a position.
    LUASortList = {1, 0};
    reward->FSortItemsProc(0);
    EXPECT_EQ(KGUI_RewardList[0].ID, b->cislo);
    EXPECT_EQ(RLIndex, 0);
    LUASortList = {0, 0};
    reward->FSortItemsProc(0);
    EXPECT_EQ(KGUI_RewardList[0].ID, b->cislo) << "no permutation: the order stays";
    EXPECT_EQ(reward->FSortGetInfoProc(0).substr(0, 5), "{[1]=");
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The built-ins' screens where no interface draws them (no desktop): the request's panels fill
// the four lists, the squad is the script's changeable hired units, and the reward goes to each
// person's own skill.
TEST_F(RewardTeamTest, WithoutADesktopTheScriptsTeamGoesAndEachRewardTakesTheOwnSkill) {
    EXPECT_EQ(SelectionListOfPanel(2), CHL_AI_HIRED);
    EXPECT_EQ(SelectionListOfPanel(3), CHL_HIRED);
    EXPECT_EQ(SelectionListOfPanel(4), CHL_NOTHIRED);
    EXPECT_EQ(SelectionListOfPanel(5), CHL_AI_NOTHIRED);
    EXPECT_EQ(SelectionListOfPanel(1), -1);
    TQVHuman* fixed = Human(10);
    TQVHuman* hired = Human(12, 2);
    TQVHuman* other = Human(14, 3);
    TQVHuman* shown = Human(16, 4);
    ASSERT_TRUE(fixed && hired && other && shown);
    other->last_mission = 2;
    Run("hidden = 0 function FROMQV_TEAMSELECT_HIDE() hidden = hidden + 1 end");
    TCharacterSelection request;
    request.min = 1;
    request.max = 2;
    request.units = {{2, fixed->cislo, false, false},
                     {3, hired->cislo, true, true},
                     {4, other->cislo, true, true},
                     {5, shown->cislo, false, false}};
    request.classes = {{1, -1, -1}, {2, 0, 300}};
    EXPECT_EQ(TeamSelectionScreen(request), std::vector<int32_t>{hired->cislo});
    EXPECT_EQ(other->last_mission, 1) << "a unit left out sits one mission less out";
    EXPECT_EQ(Eval("hidden"), "1");
    for (const auto& list : CharList)
        EXPECT_TRUE(list.empty());

    const int32_t own = hired->experiences[2], next = hired->experiences[1];
    RewardPeopleScreen({hired->cislo, 0}, 120, u"+4");
    EXPECT_EQ(hired->experiences[2], own + 120);
    EXPECT_EQ(hired->experiences[1], next + 30);
    EXPECT_TRUE(KGUI_RewardList.empty());
}

} // namespace
} // namespace kelm
