// The resource, cargo and technology family and the sight and fog family: the values their
// tables give, as a script meets them.
#include "core/startup/global_init.h"
#include "map/bases.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/sight.h"
#include "rules/game_data.h"
#include "rules/tech_rules.h"
#include "rules/unit_table.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

class EconomySightTest : public WorldScriptTest {
protected:
    void TearDown() override {
        for (auto& a : areas)
            a.reset();
        nareas = 0;
        clear_bases();
        WorldScriptTest::TearDown();
    }
    static std::string N(const TQVUnit* u) { return std::to_string(u->cislo); }
    TQVHuman* Engineer(int32_t dx) { return world->AddHuman(world->cx() + dx, world->cy(), 1, 2); }
    // A vehicle with a cargo bay of 100, not on the map.
    TQVVehicle* CargoVehicle() {
        RunAt("var v;\nstarting\nbegin\n  InitUc;\n  InitVc;\n  v := CreateVehicle;\n"
              "  DebugLog(v);\nend;\n",
              0);
        TQVVehicle* v = as_vehicle(unit_by_number(std::stoi(log.at(0))));
        v->zbran = 12; // the cargo bay
        return v;
    }
    // Area 1: the 3 x 3 square around the centre, its middle hex left out.
    void SquareArea() {
        auto area = std::make_unique<tarea>();
        area->sel = std::make_unique<tselection>();
        area->sel->x0 = world->cx() - 1;
        area->sel->y0 = world->cy() - 1;
        area->sel->dx = area->sel->dy = 3;
        area->sel->data = {1, 1, 1, 1, 0, 1, 1, 1, 1};
        areas[1] = std::move(area);
        nareas = 1;
    }
};

TEST_F(EconomySightTest, CargoTypeCountsEveryCarrierAndKind) {
    TQVHuman* a = Engineer(0);
    TQVHuman* b = Engineer(1);
    TQVHuman* idle = Engineer(2);
    TQVHuman* soldier = world->AddHuman(world->cx() + 3, world->cy(), 1, 1);
    a->conese = b->conese = 2;
    a->koliknese = 4;
    b->koliknese = 7;
    soldier->conese = 1;
    soldier->koliknese = 5;
    TQVVehicle* v = CargoVehicle();
    v->Kolik_ceho_veze = {30, 10, 20, 0, 0};
    const std::string A = N(a), B = N(b), I = N(idle), S = N(soldier), V = N(v);
    const Log out =
        Eval({"GetCargoType([" + A + "])", "GetCargoType([" + A + ", " + B + "])",
              "GetCargoType([" + V + "])", "GetCargoType([" + I + ", " + S + ", 0])",
              "GetCargo([" + A + ", " + B + ", " + V + "], 5)",
              "GetCargo([" + A + ", " + V + "], 2)", "GetCargo([" + A + "], 0)",
              "[CanCarry(" + A + "), CanCarry(" + S + "), Carry(" + I + "), Carry(" + V + ")]"});
    EXPECT_EQ(out, (Log{"2", "5", "5", "0", "41", "24", "0", "[1,0,0,1]"}));
}

TEST_F(EconomySightTest, SetAndAddCargoKeepTheLimits) {
    TQVHuman* h = Engineer(0);
    TQVVehicle* v = CargoVehicle();
    const std::string H = N(h), V = N(v);
    const Log out = Eval({"SetCargo([" + H + "], 1, 15)",
                          "[GetCargoType([" + H + "]), GetCargo([" + H + "], 1)]",
                          "AddCargo([" + H + "], 2, 1)", "GetCargo([" + H + "], 1)",
                          "SetCargo([" + H + "], 1, 0)", "GetCargoType([" + H + "])",
                          "SetCargo([" + V + "], 3, 150)", "AddCargo([" + V + "], 1, 5)",
                          "AddCargo([" + H + ", 0], 1, 3)", "SetCargo([" + H + "], 6, 1)"});
    // The vehicle holds 100 in all: 100 kelmite set, nothing more added.
    EXPECT_EQ(out, (Log{"0", "[1,10]", "0", "10", "1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(v->Kolik_ceho_veze, (std::array<int32_t, 5>{100, 0, 0, 100, 0}));
    EXPECT_EQ(h->conese, 1);
    EXPECT_EQ(h->koliknese, 3);
}

TEST_F(EconomySightTest, AddingToAVehicleAgainAndAgainSaturates) {
    // Amounts within the cargo bay are added as given, negative ones too; the stores end at
    // the 32-bit bounds instead of wrapping round to a small positive load.
    TQVVehicle* v = CargoVehicle();
    const std::string V = N(v);
    const Log out =
        Eval({"AddCargo([" + V + "], 2, -2147483647)", "AddCargo([" + V + "], 2, -2147483647)",
              "GetCargo([" + V + "], 5)", "GetCargoType([" + V + "])"});
    EXPECT_EQ(out, (Log{"1", "1", std::to_string(INT32_MIN), "0"}));
    EXPECT_EQ(v->Kolik_ceho_veze[0], INT32_MIN);
    EXPECT_EQ(v->Kolik_ceho_veze[2], INT32_MIN);
}

TEST_F(EconomySightTest, BaseStocksAndIndexesAreChecked) {
    bases[1] = std::make_unique<tbase>();
    pools[1] = std::make_unique<tpool>();
    bases[1]->pool = pools[1].get();
    nbases = npools = 1;
    pools[1]->power = {5, 6, 7, 8, 50};
    const Log out =
        Eval({"GetResources(1)", "SetResourceType(1, 2, 40)", "GetResourceType(1, 2)",
              "AddResourceType(1, 2, -15)", "GetResources(1)", "GetEnergy(1)",
              "[GetResources(2), GetEnergy(0), GetResourceType(2, 1)]", "GetResourceType(1, 4)"});
    EXPECT_EQ(out, (Log{"[0,0,0]", "1", "40", "1", "[0,25,0]", "[5,6,7,8]", "[[],[],-1]", "-1"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(": GetResourceType: material out of range!"), std::string::npos);
}

TEST_F(EconomySightTest, CratesNotYetThereAreNotCounted) {
    SquareArea();
    const std::string a = std::to_string(world->cx() - 1) + ", " + std::to_string(world->cy() - 1);
    const std::string b = std::to_string(world->cx() + 1) + ", " + std::to_string(world->cy() + 1);
    Eval({"[CreateCratesXY(3, " + a + ", false), CreateCratesXY(4, " + b + ", false)]"});
    ASSERT_EQ(log, (Log{"[1,1]"}));
    TQVUnit* later = hexes[world->cy() + 1][world->cx() + 1].jedn;
    ASSERT_NE(later, nullptr);
    later->stav2 = 50; // appears at tick 50
    const Log out =
        Eval({"GetResourceArea(1, 1)", "GetListOfCratesInArea(1)", "GetResourceTypeXY(" + b + ")",
              ("[GetResourceArea(2, 1), "
               "EraseResourceArea(1, 2)]"),
              "EraseResourceArea(1, 1)", "GetResourceAmountXY(" + a + ")"});
    EXPECT_EQ(
        out, (Log{"3", "[" + a.substr(0, a.find(',')) + "," + std::to_string(world->cy() - 1) + "]",
                  "1", "[0,0]", "2", "---"}));
}

TEST_F(EconomySightTest, TechnologyStatesProgressAndRestrictions) {
    const int16_t time = deftechs[10].time;
    deftechs[10].time = 3; // full progress 150
    const Log out =
        Eval({"SetTech(10, 3, 2)", "[GetTech(10, 3), Researched(3, 10), Researched(10, 3)]",
              "SetTech(10, 3, 7)", "GetTech(10, 3)", "SetTech(10, 3, 0)", "GetTech(10, 3)",
              "[GetTech(0, 3), GetTech(201, 3), GetTech(10, 10), SetTech(10, -1, 2)]",
              "SetTechProgress(10, 3, 50)", "GetTechProgress(10, 3)", "SetTechProgress(10, 3, 170)",
              "GetTechProgress(10, 3)",
              ("[SetRestrict(40, 9, true), GetRestrict(40, 9), SetRestrict(41, 1, true), "
               "GetRestrict(-1, 1)]")});
    const int32_t progress = techs[10][3].progress;
    deftechs[10].time = time;
    EXPECT_EQ(out, (Log{"1", "[2,1,0]", "0", "2", "1", "0", "[0,0,0,0]", "1", "50", "1", "100",
                        "[1,1,0,0]"}));
    EXPECT_EQ(progress, 150);
}

TEST_F(EconomySightTest, WorkingProgressRoundsHalvesToEven) {
    TQVHuman* a = Engineer(0);
    TQVHuman* b = Engineer(1);
    a->FActivity = b->FActivity = 5;
    a->nfazi = 10;
    a->faze = 5;
    b->nfazi = 4;
    b->faze = 1;
    const std::string A = N(a), B = N(b);
    const Log out = Eval({"GetWorkingProgress([" + A + ", " + B + ", 0])",
                          "SetWorkingProgress([" + A + "], 25)", "SetWorkingProgress([0], 25)"});
    // (50 + 25) / 2; 25 % of 10 phases is 2.5, taken to 2.
    EXPECT_EQ(out, (Log{"37", "1", "0"}));
    EXPECT_EQ(a->faze, 2);
    b->nfazi = 10;
    Eval({"SetWorkingProgress([" + B + "], 35)", "SetWorkingProgress([" + A + "], -40)"});
    EXPECT_EQ(b->faze, 4); // 3.5 to the even 4
    EXPECT_EQ(a->faze, 1);
}

TEST_F(EconomySightTest, HideAndShowAreaMoveTheCountersBy16384) {
    SquareArea();
    const int32_t x = world->cx() - 1, y = world->cy() - 1;
    const size_t g = static_cast<size_t>(side_fog[2]);
    const int32_t before = jakvidet(x, y, g);
    const int32_t middle = jakvidet(world->cx(), world->cy(), g);
    hexes[y][x].fog = 0xFFFF;
    // Hidden: 16384 below, kept through the sight rebuild; the group's explored bit and bits
    // 8..15 cleared; the hex outside the mask untouched. Side 9 hides nothing.
    Eval({"SeeArea(2, 1)"}, "  HideArea(2, 1);\n  HideArea(9, 1);\n");
    EXPECT_EQ(jakvidet(x, y, g) - before, -16384);
    EXPECT_EQ(jakvidet(world->cx(), world->cy(), g), middle);
    EXPECT_EQ(hexes[y][x].fog, 0xFFFF & (255 - bitf[g]));
    EXPECT_EQ(log, (Log{"0"}));
    Eval({"SeeArea(2, 1)"}, "  ShowArea(2, 1);\n");
    EXPECT_EQ(jakvidet(x, y, g), before);
    Eval({"0"}, "  ShowArea(2, 0);\n  HideArea(-1, 1);\n");
    EXPECT_EQ(jakvidet(x, y, g), before);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ShowArea: side or area out of range!"), std::string::npos);
}

TEST_F(EconomySightTest, SightReadsAndFogGroups) {
    const std::string xy = std::to_string(world->cx()) + ", " + std::to_string(world->cy());
    const Log out = Eval({"SeeXY(1, -5, -5)", "SeeXY(1, " + xy + ") = false", "GetSideFog(0)",
                          "GetSideFog(3)", "SeeArea(1, 7)", "See(1, 19999)"},
                         "  ChangeSideFog(3, 2);\n  ChangeSideFog(0, 2);\n");
    const int32_t fog3 = side_fog[3];
    init_side_fog();
    EXPECT_EQ(out, (Log{"0", "1", "0", "2", "0", "0"}));
    EXPECT_EQ(fog3, 2);
    Eval({"SeeXY(12, " + xy + ")"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SeeXY: side out of range!"), std::string::npos);
}

TEST_F(EconomySightTest, AnObservationPointOfNoSideIsNotRegistered) {
    // Sides run 0..9: a point of side 12 gives no group sight, and none is left behind for
    // RemoveSeeing of that side to miss; a point of side 1 is placed and removed again.
    const std::string at = std::to_string(world->cx() + 5) + ", " + std::to_string(world->cy() + 5);
    const Log out = Eval({"SeeXY(9, " + at + ")", "SeeXY(1, " + at + ")"},
                         "  PlaceSeeing(" + at + ", 12, 3);\n  PlaceSeeing(" + at + ", 1, 3);\n");
    EXPECT_EQ(out, (Log{"0", "1"}));
    ASSERT_NE(seeing, nullptr);
    EXPECT_EQ(seeing->side, 1);
    EXPECT_EQ(seeing->next, nullptr);
    const Log after = Eval({"SeeXY(9, " + at + ")", "SeeXY(1, " + at + ")"},
                           "  RemoveSeeing(" + at + ", 12);\n  RemoveSeeing(" + at + ", 1);\n");
    EXPECT_EQ(after, (Log{"0", "0"}));
    EXPECT_EQ(seeing, nullptr);
}

TEST_F(EconomySightTest, FogOffIsRefusedInMultiplayer) {
    const uint8_t mode = druh_fogu;
    druh_fogu = 0;
    Multiplayer = true;
    Eval({"0"}, "  FogOff(1);\n");
    const uint8_t in_multiplayer = druh_fogu;
    druh_fogu = 2;
    Eval({"0"}, "  FogOff(0);\n");
    const uint8_t restored = druh_fogu;
    Multiplayer = false;
    Eval({"0"}, "  FogOff(5);\n");
    EXPECT_EQ(in_multiplayer, 0);
    EXPECT_EQ(restored, 0);
    EXPECT_EQ(druh_fogu, 2);
    druh_fogu = mode;
}

} // namespace
} // namespace kelm::test
