// The interface scripts' element bindings and the face panels: each cell's health, selection,
// second bar, flash and remote count from its unit, clicks and hover, the bindings made through
// the game's Lua with ids that name no element or the wrong kind, and the scripts' face sort.
#include "front/face_boxes.h"
#include "front/info_panel.h"
#include "front/interface_bindings.h"
#include "front/tests/interface_lua_scope.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_types.h"
#include "kgui/kgui_unitlist.h"
#include "lua/game_lua.h"
#include "lua/lua_instance.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/command/selection.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelm {
namespace {

// Puts units of the local side straight into the global unit table, rebuilds the face lists from
// it and checks what the panel callbacks report or change. A test adds its units, calls Build,
// then reads cells or sends clicks and moves; panels 1 to 3 show FaceBoxes[0] to [2]. The unit
// table, ActiveUnit, the hovered unit and FaceHooks are globals, so they are reset around every
// test. The derived fixture drives the same panels through Lua chunks, with the script instance
// opened after the base set-up and dropped before the base tear-down.
class FacePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same side as the strana that add() gives its units.
        ktery_hrac = 1;
        njednotek = 0;
        FaceHooks = {};
        ActiveUnit = nullptr;
        LastFaceMouseOver = nullptr;
    }
    void TearDown() override {
        ClearFaceBoxes();
        // The table holds raw pointers into `units`, whose objects die with the fixture after this
        // function. The loop needs njednotek as its upper end, so the count is zeroed only
        // afterwards.
        for (int32_t n = 1; n <= njednotek; ++n)
            jednotky[n] = nullptr;
        njednotek = 0;
        ActiveUnit = nullptr;
        LastFaceMouseOver = nullptr;
        FaceHooks = {};
    }
    // The fixture owns the unit and the table gets only a raw pointer, so the returned pointer
    // stays valid even after a test nulls the table entry. Health is out of a fixed 1000: 250
    // means a share of 0.25. njednotek keeps the highest number, so units can be added in any
    // order.
    template <class T> T* add(int32_t number, int32_t health = 1000, int32_t sort = 0) {
        auto u = std::make_unique<T>();
        u->cislo = static_cast<int16_t>(number);
        u->strana = 1;
        u->placed = true;
        u->health = health;
        u->maxhealth = 1000;
        u->SortNumber = sort;
        jednotky[number] = u.get();
        njednotek = std::max(njednotek, number);
        T* raw = u.get();
        units.push_back(std::move(u));
        return raw;
    }
    static void Build() {
        // add() writes the table directly and does not raise this flag, so it is raised here
        // before the refresh.
        jednotky_zmeneny = true;
        RefreshFaces(1000);
    }
    // Starts from a fresh cell, so anything the update leaves alone shows its default. `i` counts
    // from 0 within the panel.
    static TKGUI_UL_UpdateUnitData Cell(int32_t panel, int32_t i, uint32_t now = 1000) {
        TKGUI_UL_UpdateUnitData cell;
        FacePanelUpdateUnit(panel, i, now, cell);
        return cell;
    }
    // The expected rgb goes through FaceColour too, so this checks which colour was chosen, not
    // how it is converted.
    static void ExpectColour(const TKGUI_Colour& c, uint32_t rgb, float alpha = 1) {
        const TKGUI_Colour e = FaceColour(rgb, alpha);
        EXPECT_FLOAT_EQ(c.R, e.R);
        EXPECT_FLOAT_EQ(c.G, e.G);
        EXPECT_FLOAT_EQ(c.B, e.B);
        EXPECT_FLOAT_EQ(c.A, e.A);
    }
    std::vector<std::unique_ptr<TQVUnit>> units;
};

TEST_F(FacePanelTest, HealthBarsTakeTheirColourByTheShareLeft) {
    // Both band edges are tried from either side: above half is green, above a quarter up to half
    // is yellow, the rest red. So 501 of 1000 is still 0x46D646 while 500 is already 0xFFFF00.
    const struct {
        int32_t health;
        float share;
        uint32_t colour;
    } cases[] = {{1000, 1.0f, 0x46D646},  {501, 0.501f, 0x46D646}, {500, 0.5f, 0xFFFF00},
                 {251, 0.251f, 0xFFFF00}, {250, 0.25f, 0xFF0000},  {0, 0.0f, 0xFF0000}};
    // The loop index is also the sort number, so cell i shows case i. Unit numbers start at 1.
    for (size_t i = 0; i < std::size(cases); ++i)
        add<TQVHuman>(static_cast<int32_t>(i) + 1, cases[i].health, static_cast<int32_t>(i));
    Build();
    ASSERT_EQ(FaceBoxes[0]->FaceCount, static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].health);
        const TKGUI_UL_UpdateUnitData cell = Cell(1, static_cast<int32_t>(i));
        EXPECT_FLOAT_EQ(cell.Health, cases[i].share);
        ExpectColour(cell.HealthCol, cases[i].colour);
        EXPECT_FALSE(cell.SecondBar);
        EXPECT_FALSE(cell.Selected);
        EXPECT_TRUE(cell.RemCnt.empty());
    }
    // Past the list, or a panel that is not one, leaves the cell as it was.
    EXPECT_FLOAT_EQ(Cell(1, static_cast<int32_t>(std::size(cases))).Health, 0);
    EXPECT_FLOAT_EQ(Cell(4, 0).Health, 0);
    TKGUI_UL_UpdateData layout;
    FacePanelUpdate(1, 300, 200, layout);
    EXPECT_EQ(layout.Count, 6);
    EXPECT_EQ(layout.GapW, 6);
    EXPECT_EQ(layout.GapH, 12);
    int32_t col = 0, row = 0, h = 0, w = 0;
    // The expected grid comes from the box itself for the same 300 by 200 area, so the layout is
    // tied to GetSizesEtc without fixing its numbers. The last check asks only for room for the
    // six faces.
    FaceBoxes[0]->GetSizesEtc(300, 200, col, row, h, w);
    EXPECT_EQ(std::vector<int32_t>({layout.Col, layout.Row, layout.H, layout.W}),
              std::vector<int32_t>({col, row, h, w}));
    EXPECT_GT(col * row, 5);
}

TEST_F(FacePanelTest, SelectionFramesBarsFlashesAndRemoteCounts) {
    // Unit numbers run on from 1 to 8, but the sort number starts again at 0 for each kind,
    // because each kind has its own panel: humans 1, vehicles 2, buildings 3.
    TQVHuman* active = add<TQVHuman>(1, 1000, 0);
    TQVHuman* other = add<TQVHuman>(2, 1000, 1);
    TQVHuman* gone = add<TQVHuman>(3, 1000, 2);
    TQVVehicle* oil = add<TQVVehicle>(4, 1000, 0);
    TQVVehicle* solar = add<TQVVehicle>(5, 1000, 1);
    TQVVehicle* plain = add<TQVVehicle>(6, 1000, 2);
    TQVBuilding* working = add<TQVBuilding>(7, 1000, 0);
    TQVBuilding* idle = add<TQVBuilding>(8, 1000, 1);
    active->selected = other->selected = gone->selected = 1;
    ActiveUnit = active;
    // RemoteCount over skills[3] makes the cell's text, here "2/5".
    other->RemoteCount = 2;
    other->skills[3] = 5;
    // Motors 1 and 2 both show fuel over maxfuel, in different colours: 30 of 120 is 0.25 and 50
    // of 100 is 0.5. The motor 3 vehicle, which gets no fuel values, is expected to show no bar.
    oil->motor = 1;
    oil->fuel = 30;
    oil->maxfuel = 120;
    solar->motor = 2;
    solar->fuel = 50;
    solar->maxfuel = 100;
    plain->motor = 3;
    // The bar is faze over nfazi, 3 of 4 or 0.75. The other building has the same phases, so only
    // the activity number can take its bar away.
    working->FActivity = 22;
    working->faze = 3;
    working->nfazi = 4;
    idle->FActivity = 21;
    idle->faze = 3;
    idle->nfazi = 4;
    Build();
    // The unit dies after the lists were built: health 0 and no frame.
    jednotky[3] = nullptr;

    // Unit 3 is still marked selected and its face is still listed, so the empty third cell shows
    // that the table entry is looked up at each update.
    TKGUI_UL_UpdateUnitData a = Cell(1, 0), b = Cell(1, 1), c = Cell(1, 2);
    EXPECT_TRUE(a.Selected);
    ExpectColour(a.SelectedCol, 0xEBFDFF);
    EXPECT_TRUE(b.Selected);
    ExpectColour(b.SelectedCol, 0x68FF17);
    EXPECT_EQ(b.RemCnt, "2/5");
    EXPECT_FLOAT_EQ(c.Health, 0);
    EXPECT_FALSE(c.Selected);

    const TKGUI_UL_UpdateUnitData v1 = Cell(2, 0), v2 = Cell(2, 1), v3 = Cell(2, 2);
    EXPECT_TRUE(v1.SecondBar);
    EXPECT_FLOAT_EQ(v1.SecondBarValue, 0.25f);
    ExpectColour(v1.SecondBarCol, 0xFAAA32);
    EXPECT_TRUE(v2.SecondBar);
    EXPECT_FLOAT_EQ(v2.SecondBarValue, 0.5f);
    ExpectColour(v2.SecondBarCol, 0x00B0EF);
    EXPECT_FALSE(v3.SecondBar);

    const TKGUI_UL_UpdateUnitData b1 = Cell(3, 0), b2 = Cell(3, 1);
    EXPECT_TRUE(b1.SecondBar);
    EXPECT_FLOAT_EQ(b1.SecondBarValue, 0.75f);
    ExpectColour(b1.SecondBarCol, 0xFAAA32);
    EXPECT_FALSE(b2.SecondBar) << "activity 21 shows no phases";

    // The first lit flash kind gives the colour, at half alpha.
    const struct {
        // Kinds 2 and 3 together give 0x77FF3D while 3 alone gives 0x66FCFF, so the lower index
        // wins.
        std::vector<size_t> lit;
        uint32_t colour;
    } flashes[] = {{{1}, 0xFF0000}, {{2, 3}, 0x77FF3D}, {{3}, 0x66FCFF}, {{4}, 0xFFFF00}};
    // FaceIndexes turns a cell's position into an index of MyFaces; this is the face behind cell 0
    // of panel 1.
    TDXFace& face = *MyFaces[size_t(FaceBoxes[0]->FaceIndexes[0])].Face;
    for (const auto& f : flashes) {
        // Flags stay lit between rounds, and a kind 1 left over from the first would win over all
        // later ones.
        face.DoFlash.fill(false);
        for (size_t k : f.lit)
            face.DoFlash[k] = true;
        const TKGUI_UL_UpdateUnitData lit = Cell(1, 0);
        EXPECT_TRUE(lit.DoFlash);
        ExpectColour(lit.FlashColor, f.colour, 0.5f);
    }
    face.DoFlash.fill(false);
    EXPECT_FALSE(Cell(1, 0).DoFlash);
}

TEST_F(FacePanelTest, ClicksSelectTheLivingAndHoverFollowsTheMouse) {
    TQVHuman* first = add<TQVHuman>(1, 1000, 0);
    TQVHuman* dead = add<TQVHuman>(2, 1000, 1);
    Build();
    // Marked dead only after Build, so the face is still listed and the click itself has to refuse
    // it.
    dead->DeadUnit = true;
    FacePanelClick(1, 0, 8);
    EXPECT_EQ(first->selected, 1);
    FacePanelClick(1, 1, 8);
    EXPECT_EQ(dead->selected, 0) << "a dead body is not clicked";
    // Only two faces are listed, so this click past the end must simply return.
    FacePanelClick(1, 7, 8);
    // Hovering, unlike clicking, accepts the dead unit; position -1 clears the pointer.
    FacePanelMove(1, 1);
    EXPECT_EQ(LastFaceMouseOver, dead);
    FacePanelMove(1, -1);
    EXPECT_EQ(LastFaceMouseOver, nullptr);
}

// The functions as the scripts call them, in the game's Lua instance over a GUI desktop.
class InterfaceBindingsLuaTest : public FacePanelTest {
protected:
    void SetUp() override {
        FacePanelTest::SetUp();
        lua = std::make_unique<test::InterfaceLuaScope>();
    }
    // A Lua error does not stop Run, so the errors the scope collected are checked here. errors[0]
    // is evaluated only when the check fails, so an empty list is never indexed. The scope goes
    // before the base tear-down, taking the bindings and the GUI tree with it.
    void TearDown() override {
        EXPECT_TRUE(lua->errors.empty()) << lua->errors[0];
        lua.reset();
        FacePanelTest::TearDown();
    }
    int32_t Make(int32_t type) { return KGUI_Registry.CreateElement(type, 0)->FID; }
    void Run(const std::string& chunk) { LUAScript->ToLua(chunk); }
    std::unique_ptr<test::InterfaceLuaScope> lua;
};

TEST_F(InterfaceBindingsLuaTest, ScriptsBindTheirElementsAndNothingForAnIdWithout) {
    const int32_t list = Make(TYPE_UNITLIST);
    const int32_t label = Make(TYPE_LABEL);
    std::array<int32_t, 6> six{};
    for (int32_t& id : six)
        id = Make(TYPE_ELEMENT);
    // 9999 takes the place of six[3] and names no element. Only its own corner becomes 0; the ids
    // after it keep their positions.
    const std::string ids = std::to_string(six[0]) + "," + std::to_string(six[1]) + "," +
                            std::to_string(six[2]) + ",9999," + std::to_string(six[4]) + "," +
                            std::to_string(six[5]);
    Run("QV_MINIMAP_SET(" + ids + ")");
    Run("QV_FILM_SET(" + std::to_string(six[0]) + ", -5)");
    Run("QV_INGAMELOG_SET(" + std::to_string(label) + ") QV_SETPAUSELABEL(" +
        std::to_string(label) + ") QV_UI_SET_LOBBY_SERVERLISTBOX(" + std::to_string(six[3]) + ")");
    EXPECT_EQ(KGUI_Minimap, six[0]);
    EXPECT_EQ(KGUI_MinimapImg, six[1]);
    EXPECT_EQ(KGUI_Minimap_Corner, (std::array<int32_t, 4>{six[2], 0, six[4], six[5]}));
    EXPECT_EQ(KGUI_Film1, six[0]);
    EXPECT_EQ(KGUI_Film2, 0);
    EXPECT_EQ(KGUI_InGameLog, label);
    EXPECT_EQ(KGUI_PausedLabel, label);
    EXPECT_EQ(KGUI_Lobby_ServerLB, six[3]);

    // A face panel must be a unit list; panels are 0..2, with user data 1..3.
    Run("QV_UNITLIST_SETUP(1," + std::to_string(list) + ") QV_UNITLIST_SETUP(0," +
        std::to_string(label) + ") QV_UNITLIST_SETUP(3," + std::to_string(list) + ")");
    EXPECT_EQ(KGUI_FaceBoxes, (std::array<int32_t, 3>{0, list, 0}));
    auto* unitList = static_cast<TKGUI_UnitList*>(KGUI_Registry.GetElement(list));
    // The script's panel 1 is stored as 2, the one-based number that the panel callbacks take, so
    // this list shows FaceBoxes[1], the vehicles added below.
    EXPECT_EQ(unitList->FUserData, 2);
    // A name too wide for its cell is shortened to the initials and the last name.
    ASSERT_TRUE(unitList->FShortNameProc);
    EXPECT_EQ(unitList->FShortNameProc(u"Peter Paul Smith"), u"P. P. Smith");
    add<TQVVehicle>(1);
    add<TQVVehicle>(2);
    Build();
    unitList->FW = 300;
    unitList->FH = 100;
    // A point outside the list gives -1, the same position that clears the hover in FacePanelMove.
    EXPECT_EQ(unitList->FindUnit(-5, -5), -1);
    TKGUI_UL_UpdateData layout;
    // Called through the element's stored procedures and its own user data, so the wiring made by
    // the script is tested too.
    unitList->FUpdateProc(unitList->FUserData, layout);
    EXPECT_EQ(layout.Count, 2);
    unitList->FMoveProc(unitList->FUserData, 1);
    // Both vehicles have sort number 0, so the expected unit is looked up through the face list
    // instead of assuming an order.
    EXPECT_EQ(LastFaceMouseOver, jednotky[MyFaces[size_t(FaceBoxes[1]->FaceIndexes[1])].Index]);
}

TEST_F(InterfaceBindingsLuaTest, TheScriptsSortFunctionOrdersTheFaces) {
    // The base set-up empties FaceHooks, so the scripts' sort takes part only from here on.
    FaceHooks.SortFaceList = SortFaceList;
    // Health rises with the number, so sorting by falling health, 400 down to 100, reverses the
    // order by sort number.
    for (int32_t n = 1; n <= 4; ++n)
        add<TQVHuman>(n, 100 * n, n);
    auto listed = [] {
        std::vector<int32_t> numbers;
        for (int32_t i : FaceBoxes[0]->FaceIndexes)
            numbers.push_back(MyFaces[size_t(i)].Index);
        return numbers;
    };
    Build();
    EXPECT_EQ(listed(), (std::vector<int32_t>{1, 2, 3, 4})) << "by sort number without a function";
    Run("function ByHealth(a, b) return a.HEALTH > b.HEALTH end");
    Run("QV_FACESORT('ByHealth')");
    EXPECT_EQ(KGUI_FACESORTCALLBACK, "ByHealth");
    // Setting the function raises the flag by itself. RefreshFaces is therefore called directly,
    // as Build would raise the flag too and hide a missing one.
    EXPECT_TRUE(jednotky_zmeneny);
    RefreshFaces(1000);
    EXPECT_EQ(listed(), (std::vector<int32_t>{4, 3, 2, 1}));
    // A sort that hands back too few positions leaves the order of the game.
    Run("KGUI_SORTTABLE = function(d, f) KGUI_sortcallback({3, 2}) end");
    // Replacing a Lua global does not mark the units as changed, so the flag is raised by hand.
    jednotky_zmeneny = true;
    RefreshFaces(1000);
    // Two positions cannot order four faces; the result is the order by sort number, not the 4, 3,
    // 2, 1 of the sort before.
    EXPECT_EQ(listed(), (std::vector<int32_t>{1, 2, 3, 4}));
    // The name is run as code: only a function name is taken.
    Run("QV_FACESORT('ByHealth); os.exit(1); --')");
    // A refused name also drops ByHealth, which was set before it.
    EXPECT_EQ(KGUI_FACESORTCALLBACK, "");
    Run("QV_UNITLIST_SETUP(0, 9999) QV_FACESORT('a.b_2')");
    EXPECT_EQ(KGUI_FACESORTCALLBACK, "a.b_2");
    Run("QV_UNITLIST_SETUP(0, 9999)");
    EXPECT_EQ(KGUI_FACESORTCALLBACK, "") << "setting up a panel clears the sort";
}

} // namespace
} // namespace kelm
