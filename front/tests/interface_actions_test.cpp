// The in-game interface's remaining Lua functions as the scripts call them: the log filter, the
// minimap click, fonts that do not exist, the command combos, the resource bar's depots, the
// forms, the error and hint boxes, the screen size, the icon table and multiplayer on and off.
#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/tests/interface_lua_scope.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_types.h"
#include "lua/game_lua.h"
#include "lua/lua_instance.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "map/bases.h"
#include "map/hex_map.h"
#include "platform/dialog.h"
#include "platform/utf.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "sail/world/game_ui_defs.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/game_clock.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelm {
namespace {

std::vector<std::string> Reported;

class InterfaceActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SError_Allowed = true;
        SError_Callback = [](const std::string& type, const std::string& message, void*) {
            Reported.push_back(type + ": " + message);
        };
        Reported.clear();
        InterfaceActionHooks = {};
    }
    void TearDown() override {
        InterfaceActionHooks = {};
        SError_Callback = nullptr;
        ResourcePanel = {};
        LastFaceMouseOver = nullptr;
        EXPECT_TRUE(lua.errors.empty()) << lua.errors[0];
    }
    void Run(const std::string& chunk) { LUAScript->ToLua(chunk); }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }
    test::InterfaceLuaScope lua;
};

TEST_F(InterfaceActionsTest, TheLogFilterAlwaysRebuildsTheLog) {
    const struct {
        int filter;
        bool dialogue, other, hints;
    } cases[] = {{0, false, true, true},
                 {1, true, false, true},
                 {2, true, true, false},
                 {5, true, true, true},
                 {-1, true, true, true}};
    for (const auto& c : cases) {
        DialogCHChecked = OtherCHChecked = HintCHChecked = true;
        ForceLogUpdate = false;
        Run("QV_LOGCHECK(" + std::to_string(c.filter) + ", false)");
        EXPECT_EQ(std::vector<bool>({DialogCHChecked, OtherCHChecked, HintCHChecked}),
                  std::vector<bool>({c.dialogue, c.other, c.hints}))
            << c.filter;
        EXPECT_TRUE(ForceLogUpdate) << c.filter;
    }
    std::vector<int32_t> heights;
    InterfaceActionHooks.LogDoubleClick = [&](int32_t y) { heights.push_back(y); };
    Run("QV_LOG_DBLCLICK(37)");
    EXPECT_EQ(heights, std::vector<int32_t>{37});
}

TEST_F(InterfaceActionsTest, TheMinimapIsClickedOnlyInAGameWithAMap) {
    std::vector<std::string> clicks;
    InterfaceActionHooks.MinimapClick = [&](int32_t x, int32_t y, bool left, uint8_t shift) {
        clicks.push_back(std::to_string(x) + "," + std::to_string(y) + (left ? " left " : " ") +
                         std::to_string(shift));
    };
    TQVHuman hovered;
    LastFaceMouseOver = &hovered;
    tmap* const saved = map;
    map = nullptr;
    Run("QV_MINIMAP_CLICK(10, 20, 0)");
    EXPECT_EQ(LastFaceMouseOver, nullptr);
    EXPECT_TRUE(clicks.empty()) << "no map";
    tmap m;
    thex* row = nullptr;
    m.hexes = &row;
    map = &m;
    GameRunning = false;
    Run("QV_MINIMAP_CLICK(10, 20, 0)");
    EXPECT_TRUE(clicks.empty()) << "no game";
    GameRunning = true;
    ShiftState = 1;
    Run("QV_MINIMAP_CLICK(10, 20, 0) QV_MINIMAP_CLICK(3, 4, 1)");
    EXPECT_EQ(clicks, (std::vector<std::string>{"10,20 left 1", "3,4 1"}));
    m.hexes = nullptr;
    map = saved;
    GameRunning = false;
    ShiftState = 0;
}

TEST_F(InterfaceActionsTest, FontsThatDoNotExistAndHandlesThatAreNone) {
    EXPECT_EQ(Eval("QV_GETFONT('fonts/none/such.dff', 1)"), "0");
    EXPECT_EQ(Eval("type(QV_GETFONT('fonts/none/such.dff', 1))"), "string");
    // Handles that name no font the manager keeps change nothing.
    Run("QV_SETFONT_SHADER_RANGE('abc', 1, 2) QV_SETFONT_SHADER_RANGE(12345, 1, 2)");
}

TEST_F(InterfaceActionsTest, TheResourceBarClicksTheDepotOfItsPoolsFirstBase) {
    TQVBuilding depot;
    depot.cislo = 1;
    depot.placed = true;
    depot.strana = ktery_hrac = 1;
    pools[1] = std::make_unique<tpool>();
    pools[2] = std::make_unique<tpool>();
    bases[1] = std::make_unique<tbase>();
    bases[1]->pool = pools[2].get();
    bases[1]->depot = &depot;
    npools = 2;
    nbases = 1;
    ResourcePanel.Num = 2;
    ResourcePanel.Idx[0] = 1;
    ResourcePanel.Idx[1] = 2;
    Run("QV_RESOURCEBAR_CLICK(0, 0) QV_RESOURCEBAR_CLICK(2, 0) QV_RESOURCEBAR_CLICK(255, 0)");
    EXPECT_EQ(depot.selected, 0) << "pool 1 has no base; entries past the count are none";
    Run("QV_RESOURCEBAR_CLICK(1, 0)");
    EXPECT_EQ(depot.selected, 1);
    deselect_all();
    clear_bases();
}

// The skill hints click the next human of the player's side on the map, searched from the unit
// after the active one round to the active one: the first with a level above the active unit's
// (the highest found, the first of it), else the first of the same level; the second hint the
// one that lacks the least experience for its next level, on equal the higher level.
TEST_F(InterfaceActionsTest, TheSkillHintsClickTheNextHumanByLevelOrByExperienceLacking) {
    ktery_hrac = 1;
    std::array<TQVHuman, 6> humans;
    const int32_t saved_count = njednotek;
    // Engineering levels and experience; unit 4 is another side's, unit 5 off the map.
    const int32_t levels[6] = {0, 2, 4, 2, 9, 9};
    const int32_t experience[6] = {0, 7000 * 30 - 10, 0, 7000 * 30 - 100, 0, 0};
    for (int32_t n = 1; n <= 5; ++n) {
        TQVHuman& h = humans[size_t(n)];
        h.cislo = n;
        h.placed = n != 5;
        h.strana = n == 4 ? 2 : 1;
        h.skills[2] = uint8_t(levels[n]);
        h.experiences[2] = experience[n];
        jednotky[n] = &h;
    }
    njednotek = 5;
    const auto clicked = [&](void (*hint)(int32_t), TQVUnit* active) {
        deselect_all();
        ActiveUnit = active;
        if (active) active->selected = 1;
        hint(2);
        for (int32_t n = 1; n <= 5; ++n)
            if (humans[size_t(n)].selected && &humans[size_t(n)] != active) return n;
        return active && active->selected ? active->cislo : 0;
    };
    // Level 4 (unit 2) is above unit 1's level 2 and above unit 3's.
    EXPECT_EQ(clicked(KGUI_SkillHintClick, &humans[1]), 2);
    EXPECT_EQ(clicked(KGUI_SkillHintClick, &humans[3]), 2);
    // From the best, none is higher: the first of its level in the search order is itself.
    EXPECT_EQ(clicked(KGUI_SkillHintClick, &humans[2]), 2);
    // Without an active unit the reference is level 0 and the search starts at unit 1.
    EXPECT_EQ(clicked(KGUI_SkillHintClick, nullptr), 2);
    // Lacking: unit 1 lacks 10, unit 3 lacks 100, unit 2 (level 4, nothing gathered) lacks all of
    // its band; from unit 3 the least is unit 1's.
    EXPECT_EQ(clicked(KGUI_SkillHintClick2, &humans[3]), 1);
    EXPECT_EQ(clicked(KGUI_SkillHintClick2, nullptr), 1);
    EXPECT_EQ(clicked(KGUI_SkillHintClick2, &humans[1]), 1) << "none lacks less: the active one";
    deselect_all();
    ActiveUnit = nullptr;
    for (int32_t n = 1; n <= 5; ++n)
        jednotky[n] = nullptr;
    njednotek = saved_count;
}

TEST_F(InterfaceActionsTest, TheResourceBarListsTheLocalSidesPoolsWithTheSelectedOne) {
    Run("TOPS = {} function FROMQV_DISPLAY_STRINGS_ADJUST_TOP(l) TOPS[l.ID] = l.TOP end");
    ktery_hrac = 1;
    for (size_t p = 1; p <= 3; ++p) {
        pools[p] = std::make_unique<tpool>();
        pools[p]->side = p == 2 ? 2 : 1;
    }
    pools[3]->mats = {0, 10, -2, 30};
    pools[3]->power = {5, 6, 7, 8, 0};
    bases[1] = std::make_unique<tbase>();
    bases[1]->side = 1;
    bases[1]->pool = pools[3].get();
    npools = 3;
    nbases = 1;
    TQVBuilding lab;
    lab.base = 1;
    ActiveUnit = &lab;
    EXPECT_EQ(RefreshPools(),
              "FROMQV_REFRESHPOOLS(2,1,{[1]={mat1=0,mat2=0,mat3=0,powerneed=0,needmax=0,prodmax=0,"
              "prod=0},[2]={mat1=10,mat2=-2,mat3=30,powerneed=5,needmax=6,prodmax=8,prod=7},})");
    EXPECT_EQ(ResourcePanel.Idx[0], 1);
    EXPECT_EQ(ResourcePanel.Idx[1], 3);
    // The right-hand lines go below the two pools' lines.
    EXPECT_EQ(Eval("TOPS[1]"), std::to_string(50 + 15 - 5));
    ActiveUnit = nullptr;
    ktery_hrac = 3;
    EXPECT_EQ(RefreshPools(), "FROMQV_REFRESHPOOLS(0,-1,{})");
    EXPECT_EQ(Eval("TOPS[15]"), std::to_string(25 + 15 * 15 - 5)) << "room for one line at least";
    ktery_hrac = 1;
    clear_bases();
}

TEST_F(InterfaceActionsTest, FormsCloseWithTheirResultsUnlessAPlacementIsShown) {
    std::vector<std::string> closed;
    InterfaceActionHooks.CloseForm = [&](int32_t form, int32_t result) {
        closed.push_back(std::to_string(form) + "=" + std::to_string(result));
    };
    Run("QV_FORM_CLOSE(3, 7) QV_GAMEDIALOG_EXIT(7, 3) QV_TEAMSELECT_CLOSE(4)");
    EXPECT_EQ(closed, (std::vector<std::string>{"3=7", "3=7", "4=1"}));
    int32_t tops = 0;
    std::vector<bool> escapes;
    InterfaceActionHooks.CloseTopForm = [&](bool escape) {
        ++tops;
        escapes.push_back(escape);
        return false;
    };
    EXPECT_EQ(Eval("QV_FORM_CLOSE_TOP(true)"), "false");
    EXPECT_EQ(Eval("QV_FORM_CLOSE_TOP(false)"), "false");
    EXPECT_EQ(escapes, (std::vector<bool>{true, false})) << "the Escape flag reaches the forms";
    ghost_shown = 1;
    EXPECT_EQ(Eval("QV_FORM_CLOSE_TOP(true)"), "true");
    ghost_shown = 0;
    SetCursorState(CursorState_WaitForTarget);
    EXPECT_EQ(Eval("QV_FORM_CLOSE_TOP(true)"), "true");
    SetCursorState(CursorState_Normal);
    EXPECT_EQ(tops, 2) << "a placement or a target choice closes no form";
    // Cancelling the character selection asks first; yes gives the mission up.
    closed.clear();
    end_of_mission = 0;
    platform::ScopedDialogScript answers({platform::IDNO, platform::IDYES});
    Run("QV_TEAMSELECT_CANCEL(9)");
    EXPECT_EQ(end_of_mission, 0);
    EXPECT_TRUE(closed.empty());
    Run("QV_TEAMSELECT_CANCEL(9)");
    EXPECT_EQ(end_of_mission, -4);
    EXPECT_EQ(closed, std::vector<std::string>{"9=1"});
    EXPECT_EQ(answers.Boxes()[0].flags & 0xF, platform::MB_YESNO);
    // The game's question dialog (here, without a running interface, the system's box standing
    // in for it) with its two answers.
    EXPECT_NE(answers.Boxes()[0].text.find("Yes: "), std::string::npos) << answers.Boxes()[0].text;
    EXPECT_NE(answers.Boxes()[0].text.find("No: "), std::string::npos) << answers.Boxes()[0].text;
    end_of_mission = 0;
}

TEST_F(InterfaceActionsTest, ErrorsAndHintsShowInABox) {
    platform::ScopedDialogScript boxes({platform::IDOK, platform::IDYES, platform::IDNO});
    Run("QV_ERROR('Fehler: \\195\\164')");
    EXPECT_TRUE(ShowGameMessage(u"There", true));
    EXPECT_FALSE(ShowGameMessage(u"There", true));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    // The game's question dialog with its answer OK (the system's box standing in for it
    // without a running interface).
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Fehler: \xC3\xA4\n", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_NE(boxes.Boxes()[0].text.find(platform::Utf16ToUtf8(LangGetString(TID_msg_Ok))),
              std::string::npos)
        << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].flags & 0xF, platform::MB_OK);
    EXPECT_EQ(boxes.Boxes()[1].flags & 0xF, platform::MB_YESNO);
    EXPECT_EQ(boxes.Boxes()[1].text.rfind("There", 0), 0u);
    // Nobody answers: the view stays.
    platform::ScopedDialogScript silent;
    EXPECT_FALSE(ShowGameMessage(u"There", true));
}

TEST_F(InterfaceActionsTest, ScreenSizeIconTechnologyAndMultiplayer) {
    const int32_t w = ScrWidth, h = ScrHeight;
    Run("QV_DEBUG_RES(100000, 600) QV_DEBUG_RES(800, -1)");
    EXPECT_EQ(std::make_pair(ScrWidth, ScrHeight), std::make_pair(w, h));
    Run("QV_DEBUG_RES(1024, 768)");
    EXPECT_EQ(std::make_pair(ScrWidth, ScrHeight), std::make_pair(1024, 768));
    ScrWidth = w;
    ScrHeight = h;

    const auto research = std::find_if(IconNames.begin(), IconNames.end(),
                                       [](const TIconName& r) { return r.LabTech != 0; });
    ASSERT_NE(research, IconNames.end());
    EXPECT_EQ(Eval("QV_GETICONTYPEINDEX(" + std::to_string(int32_t(research->Icon)) + ")"),
              std::to_string(research->LabTech));
    EXPECT_EQ(Eval("QV_GETICONTYPEINDEX(99999)"), "0");
    EXPECT_EQ(SQVLUA_EncodeIconAction(5), 0xBB05);

    multi_running = false;
    NeedMultiRunningChanged = NewMultiRunning = false;
    Run("QV_MULTI_ENABLE(false)");
    EXPECT_FALSE(NeedMultiRunningChanged) << "already so";
    Run("QV_MULTI_ENABLE(true)");
    EXPECT_TRUE(NeedMultiRunningChanged);
    EXPECT_TRUE(NewMultiRunning);
    NeedMultiRunningChanged = NewMultiRunning = false;
}

} // namespace
} // namespace kelm
