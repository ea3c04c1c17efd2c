// The map, area, mine and shape family and the building, technology and cost family: the
// values their tables give, as a script meets them.
#include "core/startup/global_init.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/unit_actions.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"
#include "session/multi_def.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

// Runs script expressions through Eval, which answers with a Log of one text per expression, and
// compares those texts and the native tables behind them with fixed values. Tests build their
// state in globals such as areas, specs, nspecs and defbuildings, so what one test leaves behind
// would be met by the next. The fixture clears areas and the mine count after each test; a test
// that changes a rules table or a multiplayer setting puts it back itself. Area() has to run
// before expressions that rely on area 1.
class MapBuildingsTest : public WorldScriptTest {
protected:
    void TearDown() override {
        for (auto& a : areas)
            a.reset();
        nareas = 0;
        // The entries in specs are not wiped; a count of zero just puts them beyond the table's
        // end. A test that fills slots by hand must therefore set nspecs too.
        nspecs = 0;
        WorldScriptTest::TearDown();
    }
    std::string XY(int32_t dx, int32_t dy) const {
        return std::to_string(world->cx() + dx) + ", " + std::to_string(world->cy() + dy);
    }
    // Area 1: a 3 x 2 rectangle at the centre, its second hex left out.
    void Area() {
        auto area = std::make_unique<tarea>();
        area->sel = std::make_unique<tselection>();
        area->sel->x0 = world->cx();
        area->sel->y0 = world->cy();
        area->sel->dx = 3;
        area->sel->dy = 2;
        // Row by row: column c of row r is data[r * 3 + c]. The 0 at index 1 is therefore (cx + 1,
        // cy), and index 5 is (cx + 2, cy + 1).
        area->sel->data = {1, 0, 1, 1, 1, 1};
        // Areas are numbered from 1, so the one area sits in slot 1, and the table owns it after
        // the move.
        areas[1] = std::move(area);
        nareas = 1;
    }
};

TEST_F(MapBuildingsTest, RestrictionBitsFollowTheCountAndTheByteLayout) {
    // Count 10, then bit fields: id 9 is bit 1 of the second bit byte.
    std::string data{char(10), char(0), char(0x01), char(0x02)};
    EXPECT_TRUE(restriction_bit(data, 0));
    EXPECT_FALSE(restriction_bit(data, 1));
    EXPECT_TRUE(restriction_bit(data, 9));
    // Ids run from 0 to count - 1, so 10 is just past a count of 10.
    EXPECT_FALSE(restriction_bit(data, 10));
    EXPECT_FALSE(restriction_bit(data, -1));
    // The bit of id 9 is still set in the text; lowering the count to 9 is enough to make the
    // answer false.
    data[0] = char(9);
    EXPECT_FALSE(restriction_bit(data, 9));
    // A count of 256 + 16 read little-endian; a count beyond the text reads unset bits.
    EXPECT_TRUE(restriction_bit({char(16), char(1), char(0), char(0), char(0x80)}, 23));
    // The count here is 65535, so id 200 is within it, but its bit would sit in byte 2 + 200 / 8 =
    // 27 of a three-byte text.
    EXPECT_FALSE(restriction_bit({char(0xFF), char(0xFF), char(0xFF)}, 200));
    EXPECT_FALSE(restriction_bit("", 0));

    MultiDef.BudRestrictions = std::string{char(10), char(0), char(0), char(0x02)};
    MultiDef.TechRestrictions.clear();
    // Outside multiplayer the restrictions do not count: id 500 gets 1 though TechRestrictions is
    // empty. In multiplayer the same empty text gives 0 for id 0, while the building text gives 1
    // for id 9, whose bit is set, and 0 for id 8.
    const Log single = Eval({"GetRestrictions(true, 9)", "GetRestrictions(false, 500)"});
    Multiplayer = true;
    const Log multi =
        Eval({"GetRestrictions(true, 9)", "GetRestrictions(true, 8)", "GetRestrictions(false, 0)"});
    Multiplayer = false;
    MultiDef.BudRestrictions.clear();
    EXPECT_EQ(single, (Log{"1", "1"}));
    EXPECT_EQ(multi, (Log{"1", "0", "0"}));
}

TEST_F(MapBuildingsTest, HexReadsAndAreaLists) {
    Area();
    // Entries are counted from 1. The first lies on a hex of the area and is the one
    // GetListOfResourcesInArea reports; the second has a negative type, as mines do.
    nspecs = 2;
    specs[1] = {world->cx() + 2, world->cy(), 2, {}, 0};
    specs[2] = {world->cx() + 1, world->cy(), -5, {}, 1}; // outside the mask
    const Log out =
        Eval({"ValidHex(-1, -1)", "ValidHex(" + XY(0, 0) + ")", "ValidHex(0, 0)",
              "AreaToList(1, 0)", "AreaToList(1, 1)", "AreaToList(1, 7)", "AreaToList(2, 0)",
              "GetListOfResourcesInArea(1)", "GetHexInfo(-1, -1)",
              "FindNearestPoint([5, 5, 9], 0, 0)", "FindNearestPoint([], 0, 0)", "HexInfo(-3, 2)"});
    const std::string x = std::to_string(world->cx()), x2 = std::to_string(world->cx() + 1),
                      x3 = std::to_string(world->cx() + 2), y = std::to_string(world->cy()),
                      y2 = std::to_string(world->cy() + 1);
    // Area 1 with nothing to list gives [[],[]], while area 2, which does not exist, gives []. The
    // lone 9 at the end of the FindNearestPoint list has no partner and is passed over.
    EXPECT_EQ(out, (Log{"0", "2", "1",
                        "[[" + x + "," + x3 + "," + x + "," + x2 + "," + x3 + "],[" + y + "," + y +
                            "," + y2 + "," + y2 + "," + y2 + "]]",
                        "[[" + x3 + "],[" + y + "]]", "[[],[]]", "[]", "[" + x3 + "," + y + ",2]",
                        "[1]", "[5,5]", "[]", "0"}));
}

TEST_F(MapBuildingsTest, MinesAreLaidSeenAndFired) {
    const std::string at = XY(0, 0);
    const Log out = Eval(
        {"PlaceMine(" + at + ", 2, 3)", "MineAtPos(" + at + ")", "LaunchMineAtPos(" + at + ", 1)",
         "ViewMineAtPos(" + at + ", 1)", "LaunchMineAtPos(" + at + ", 1)", "MineAtPos(" + at + ")",
         "PlaceMine(" + XY(1, 0) + ", 2, -250)", "LaunchMine(1)", "[LaunchMine(0), LaunchMine(9)]",
         "PlaceMinesToArea(1, 0, 2, 1, 1)", "MineOfUnit(19999)"});
    // The expressions act on the same world in turn. Side 1 cannot launch the mine until
    // ViewMineAtPos has been called for it; then the launch gives 1 and MineAtPos 0. LaunchMine
    // takes an index into specs, and 0 and 9 lie outside the two entries in use. PlaceMinesToArea
    // gives 0, as no area was set up here.
    EXPECT_EQ(out, (Log{"0", "1", "0", "1", "1", "0", "0", "1", "[0,0]", "0", "0"}));
    // Firing turns a mine's type to 0 and leaves its entry in the table, so the count is still 2
    // after both have gone off.
    ASSERT_EQ(nspecs, 2);
    // The newest entry comes first: the second mine's value was limited to -100, then fired.
    EXPECT_EQ(specs[1].typ, 0);
    EXPECT_EQ(specs[2].typ, 0);
    Eval({"PlaceMine(" + XY(2, 0) + ", 1, 250)"});
    // Mine values are stored as negative types and held to 100, so 250 becomes -100.
    EXPECT_EQ(specs[1].typ, -100);
    Eval({"PlaceMine(-5, -5, 1, 3)"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PlaceMine: hex or side out of range!"), std::string::npos);
}

TEST_F(MapBuildingsTest, MinesUnderEnemiesInAnAreaFire) {
    Area();
    world->AddHuman(world->cx(), world->cy(), 1);
    world->AddHuman(world->cx() + 2, world->cy(), 2);
    nspecs = 2;
    specs[1] = {world->cx(), world->cy(), -5, {}, 2};
    // Both mines have miner 2 and all videt flags set, so they differ just in their hex and in who
    // stands there.
    specs[1].videt.fill(true);
    specs[2] = {world->cx() + 2, world->cy(), -5, {}, 2};
    specs[2].videt.fill(true);
    // The side-2 human is sent to a free hex of the exit area; the result is always false.
    const Log out = Eval({"CheckMinesInArea(1, [])", "CheckBuildUpArea(1, 1, [[f_side, 2]])",
                          "[EffectTeleport(-1, -1), EffectTeleport(" + XY(0, 0) + ")]"});
    // CheckMinesInArea is listed first because CheckBuildUpArea moves the side-2 human, who must
    // still stand on the second mine when the mines are checked. EffectTeleport answers 0 for the
    // hex off the map and 1 for the one on it.
    EXPECT_EQ(out, (Log{"1", "0", "[0,1]"}));
    EXPECT_EQ(specs[1].typ, 0);  // under side 1's human
    EXPECT_EQ(specs[2].typ, -5); // under a human of its own side
}

TEST_F(MapBuildingsTest, AHumansMineBelongsToItsSideNotToItsNumber) {
    Area();
    world->AddHuman(world->cx(), world->cy(), 1);
    world->AddHuman(world->cx() + 2, world->cy(), 2);
    TQVHuman* layer = world->AddHuman(world->cx() + 1, world->cy() + 1, 1);
    // The test needs a number that differs from the side: were 3 taken for a side, both mines
    // would lie under enemies and both would fire.
    ASSERT_EQ(layer->cislo, 3);
    // The count starts at 0 so that the mine poloz_minu lays becomes entry 1.
    nspecs = 0;
    // The side-1 human number 3 lays a mine under itself; a mine laid by it under the side-2
    // human lies beside it.
    poloz_minu(*layer);
    specs[1].videt.fill(true);
    ASSERT_EQ(specs[1].miner, 3);
    EXPECT_EQ(mine_side(specs[1]), 1);
    // The copy keeps miner 3 and the videt flags; just the hex is changed below.
    specs[2] = specs[1];
    specs[2].hx = world->cx() + 2;
    specs[2].hy = world->cy();
    nspecs = 2;
    EXPECT_EQ(Eval({"CheckMinesInArea(1, [])"}), (Log{"1"}));
    EXPECT_EQ(specs[1].typ, -100); // its own side stands on it
    EXPECT_EQ(specs[2].typ, 0);    // an enemy stands on it
}

TEST_F(MapBuildingsTest, ShapesAreEnlargedAtLeastOnce) {
    int32_t type = 0;
    for (int32_t t = 1; t <= nbuildings && type == 0; ++t)
        if (defbuildings.buildings[static_cast<size_t>(t)].shape.count > 0) type = t;
    ASSERT_GT(type, 0);
    const std::string t = std::to_string(type);
    const Log out = Eval(
        {"GetBuildingShape_Enlarge(" + t + ", 0, 0) = GetBuildingShape_Enlarge(" + t + ", 0, 1)",
         "GetBuildingShape_Enlarge(" + t + ", 0, 2) = GetBuildingShape_Enlarge(" + t + ", 0, 1)"});
    // An enlargement of 0 gives the same points as one of 1, while 2 gives others, so the number
    // of steps has a floor of 1.
    EXPECT_EQ(out, (Log{"1", "0"}));
    // A one-point shape grows to the point and its six neighbours.
    thexshape& shape = defbuildings.buildings[static_cast<size_t>(type)].shape;
    // The shape is changed in the shared rules table, so a copy is kept and put back before the
    // result is compared.
    const thexshape kept = shape;
    shape.count = 1;
    shape.points = {{0, 0}};
    const Log one =
        Eval({"GetBuildingShape(" + t + ", 0)", "GetBuildingShape_Enlarge(" + t + ", 0, 1)"});
    shape = kept;
    EXPECT_EQ(one, (Log{"[[0,0]]", "[[0,0],[-1,1],[1,1],[-1,0],[-1,-1],[1,-1],[0,1]]"}));
}

TEST_F(MapBuildingsTest, RemovingAShapeTakesHexesOutOfTheArea) {
    Area();
    int32_t type = 0;
    for (int32_t t = 1; t <= nbuildings && type == 0; ++t)
        if (defbuildings.buildings[static_cast<size_t>(t)].shape.count > 0) type = t;
    thexshape& shape = defbuildings.buildings[static_cast<size_t>(type)].shape;
    const thexshape kept = shape;
    shape.count = 1;
    shape.points = {{0, 0}};
    // The removal is a statement, so it goes in Eval's second argument, which runs before the
    // expressions. The one point lands on (cx + 2, cy + 1), so index 1 * 3 + 2 = 5 of the mask
    // goes from 1 to 0.
    Eval({"0"}, "  RemoveBuildingShapeFromArea(" + std::to_string(type) + ", 0, 0, " + XY(2, 1) +
                    ", 1);\n");
    shape = kept;
    EXPECT_EQ(areas[1]->sel->data, (std::vector<uint8_t>{1, 0, 1, 1, 1, 0}));
}

TEST_F(MapBuildingsTest, BuildingStatusAndTechnologyTree) {
    const Log out = Eval({"BuildingStatus(0)", "GetTechTechsReq(0)", "GetTechLab(201)",
                          "CostOfVehicle(1, 4, 1, 1)", "TechNationAvailable(1, 4)",
                          "SetSpecResearch(19999, 5, true)", "GetBuildList(0)", "GetBuildList([])",
                          "[SetArtifactRes(0, true), SetArtifactUse(9, 15, 3, 4)]"});
    EXPECT_EQ(out, (Log{"0", "[]", "-1", "[0,0,0]", "0", "0", "[]", "[]", "[1,1]"}));
    EXPECT_TRUE(artifact_tech[0]);
    EXPECT_EQ(artifact_use[9][15].state, 3);
    EXPECT_EQ(artifact_use[9][15].lab, 4);
    // These tables are global and this fixture's TearDown does not reset them, so the test does.
    artifact_tech[0] = false;
    artifact_use[9][15] = {};
}

TEST_F(MapBuildingsTest, ConstructableAnswersNoForPartNumbersBeyondTheRules) {
    // Each call puts one of the four numbers out of range and leaves the others at 1; 2147483647
    // is the largest int32_t, where adding one would overflow.
    const Log out = Eval({"Constructable(101, 1, 1, 1)", "Constructable(-3, 1, 1, 1)",
                          "Constructable(1, 6, 1, 1)", "Constructable(1, 1, 6, 1)",
                          "Constructable(1, 1, 1, 201)", "Constructable(2147483647, 1, 1, 1)"});
    EXPECT_EQ(out, (Log{"0", "0", "0", "0", "0", "0"}));
}

// The activities whose status needs no crew or power, as the status table lists them; anything
// that is not a building is an error.
TEST_F(MapBuildingsTest, BuildingStatusByActivity) {
    TQVBuilding* b = world->AddBuilding(1, world->cx(), world->cy());
    const TQVVehicle* v = world->AddVehicle(world->cx() + 4, world->cy());
    ASSERT_NE(b, nullptr);
    ASSERT_NE(v, nullptr);
    const std::string n = std::to_string(b->cislo);
    const struct {
        int32_t activity, status;
    } rows[] = {{18, 1}, {24, 9}, {25, 9}, {49, 9}, {27, 3}, {28, 3},
                {29, 5}, {30, 4}, {0, 2},  {19, 2}, {50, 2}};
    for (const auto& row : rows) {
        // The activity is written straight into the same building, so nothing else is changed
        // between rows.
        b->FActivity = row.activity;
        EXPECT_EQ(Eval({"BuildingStatus(" + n + ")"}), (Log{std::to_string(row.status)}))
            << row.activity;
    }
    EXPECT_EQ(Eval({"BuildingStatus(" + std::to_string(v->cislo) + ")"}), (Log{"0"}));
}

TEST_F(MapBuildingsTest, DepotsAreMadeWithANameAndStores) {
    const Log out = Eval({"c", "GetResources(GetBase(c))"},
                         "  InitUc;\n  InitBc;\n  uc_side := 1;\n  uc_nation := 1;\n"
                         "  c := CreateDepot(" +
                             XY(0, 0) + ", 0, 'A name of thirty characters..', 10, 20, 30);\n");
    ASSERT_EQ(out.size(), 2u);
    const TQVBuilding* b = as_building(unit_by_number(std::stoi(out[0])));
    ASSERT_NE(b, nullptr);
    // The name is cut to its first 20 characters.
    EXPECT_EQ(b->bname, "A name of thirty cha");
    EXPECT_EQ(out[1], "[10,20,30]");
    // Each Eval is a script of its own, so c is set again from the number the first one returned.
    EXPECT_EQ(Eval({"SetBName([c], 'Home')"}, "  c := " + out[0] + ";\n"), (Log{"1"}));
    EXPECT_EQ(b->bname, "Home");
}

} // namespace
} // namespace kelm::test
