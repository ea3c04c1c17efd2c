// Creation records, creation, placement and removal as a mission script uses them.
#include "core/startup/global_init.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

class CreationTest : public WorldScriptTest {
protected:
    std::string X() { return std::to_string(world->cx()); }
    std::string Y() { return std::to_string(world->cy()); }
};

TEST_F(CreationTest, AScriptCreatesPlacesAndOrdersAHuman) {
    const Log out = Eval({"h > 0", "GetSide(h)", "GetClass(h)", "IsPlaced(h)",
                          "PlaceUnitXY(h, " + X() + ", " + Y() + ", false)", "IsPlaced(h)",
                          "GetX(h) = " + X(), "PlaceUnitXY(h, " + X() + ", " + Y() + ", false)"},
                         "  InitUc;\n  InitHc;\n  uc_side := 3;\n  hc_class := 1;\n"
                         "  h := CreateHuman;\n");
    EXPECT_EQ(out, (Log{"1", "3", "1", "0", "1", "1", "1", "0"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(CreationTest, PlacementOnATakenHexFailsButKeepsThePosition) {
    const TQVHuman* other = world->AddHuman(world->cx(), world->cy());
    ASSERT_NE(other, nullptr);
    const Log out = Eval({"PlaceUnitXY(h, " + X() + ", " + Y() + ", false)", "IsPlaced(h)"},
                         "  InitUc;\n  InitHc;\n  h := CreateHuman;\n");
    EXPECT_EQ(out, (Log{"0", "0"}));
    const TQVUnit* h = nullptr;
    for (int32_t i = 1; i <= njednotek; ++i)
        if (jednotky[i] && jednotky[i] != other) h = jednotky[i];
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->xs, world->cx());
    EXPECT_EQ(h->ys, world->cy());
}

TEST_F(CreationTest, AreaPlacementTestsAtMost99Positions) {
    // An area of one hex that a unit already holds: every draw is that hex and is refused.
    world->AddHuman(world->cx(), world->cy());
    auto area = std::make_unique<tarea>();
    area->sel = std::make_unique<tselection>();
    area->sel->x0 = world->cx();
    area->sel->y0 = world->cy();
    area->sel->dx = area->sel->dy = 1;
    area->sel->data = {1};
    areas[1] = std::move(area);
    nareas = 1;
    const int32_t before = randomseed(TRandStream::mise);
    const Log out = Eval({"PlaceUnitArea(h, 1, false)", "CreateCratesArea(3, 1, false)"},
                         "  InitUc;\n  InitHc;\n  h := CreateHuman;\n");
    const int32_t after = randomseed(TRandStream::mise);
    areas[1].reset();
    nareas = 0;
    // Each draw in a one-hex area takes two numbers of the mission stream; both built-ins draw
    // 100 times (99 tested).
    randomseed(TRandStream::mise) = before;
    for (int32_t k = 0; k < 2 * 2 * 100; ++k)
        rand_mise(1);
    EXPECT_EQ(randomseed(TRandStream::mise), after);
    EXPECT_EQ(out, (Log{"0", "0"}));
}

TEST_F(CreationTest, CratesAreaCapsTheAmountAtFive) {
    auto area = std::make_unique<tarea>();
    area->sel = std::make_unique<tselection>();
    area->sel->x0 = world->cx() - 2;
    area->sel->y0 = world->cy() - 2;
    area->sel->dx = area->sel->dy = 5;
    area->sel->data.assign(25, 1);
    areas[1] = std::move(area);
    nareas = 1;
    const Log out = Eval({"CreateCratesArea(9, 1, false)", "CreateCratesArea(9, 0, false)"});
    areas[1].reset();
    nareas = 0;
    EXPECT_EQ(out, (Log{"1", "0"}));
    int32_t crates = 0;
    for (tjednabedna* b = seznam_beden; b; b = b->next)
        if (b->obj) ++crates;
    EXPECT_EQ(crates, 1);
}

TEST_F(CreationTest, DepositsAreAddedUpTo400AndRemoved) {
    nspecs = 0;
    const std::string x = X(), y = Y();
    const Log out = Eval(
        {"CreateDepositXY(" + x + ", " + y + ", 2)", "CreateDepositXY(" + x + ", " + y + ", 3)",
         "CreateDepositXY(" + x + ", " + y + ", 1)", "RemoveDepositXY(" + x + ", " + y + ")",
         "RemoveDepositXY(" + x + ", " + y + ")"});
    EXPECT_EQ(out, (Log{"---", "0", "0", "1", "0"}));
    EXPECT_EQ(nspecs, 0);
    hexes[world->cy()][world->cx()].spec = 0;
    nspecs = maxspecs - 1;
    const Log full =
        Eval({"CreateDepositXY(" + x + ", " + y + ", 2)",
              "CreateDepositXY(" + std::to_string(world->cx() + 1) + ", " + y + ", 2)"});
    EXPECT_EQ(full, (Log{"---", "0"}));
    EXPECT_EQ(nspecs, maxspecs);
    nspecs = 0;
    hexes[world->cy()][world->cx()].spec = 0;
}

TEST_F(CreationTest, RemoveKillAndDestroy) {
    const TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    const std::string n = std::to_string(h->cislo);
    const Log out = Eval({"KillUnit(" + n + ")", "KillUnit(" + n + ")", "RemoveUnit(" + n + ")",
                          "IsPlaced(" + n + ")", "RemoveUnit(" + n + ")", "DestroyUnit(" + n + ")",
                          "DestroyUnit(" + n + ")", "KillUnit(" + n + ")"});
    EXPECT_EQ(out, (Log{"1000", "0", "1", "0", "0", "1", "0", "0"}));
}

TEST_F(CreationTest, AHumanGoesIntoAVehicleAndCountsAtItsHex) {
    const std::string x = X(), y = Y();
    const Log out = Eval({"v > 0", "PlaceUnitXY(v, " + x + ", " + y + ", false)",
                          "PlaceHumanInUnit(h, v)", "[IsInUnit(h), IsDrivenBy(v)] = [v, h]",
                          "UnitsInside(v) = [h]", "[GetX(h), GetY(h)] = [" + x + ", " + y + "]",
                          "IsPlaced(h)", "PlaceHumanInUnit(h, v)"},
                         "  InitUc;\n  InitHc;\n  InitVc;\n  vc_control := control_manual;\n"
                         "  v := CreateVehicle;\n  h := CreateHuman;\n");
    EXPECT_EQ(out, (Log{"1", "1", "1", "1", "1", "1", "1", "0"}));
}

TEST_F(CreationTest, ALaboratoryPartWithoutATypeBecomesTheBasicOne) {
    // Kind 7 is a laboratory; kind 99 has no building type for any nation.
    const Log out =
        Eval({"b > 0", "[GetBType(b), GetLabKind(b, 1), GetLabKind(b, 2)]",
              "[bc_type, bc_kind1, bc_kind2]", "CanCreateBuildingXYD(" + X() + ", " + Y() + ", 0)"},
             "  InitUc;\n  InitBc;\n  bc_type := 7;\n  bc_kind1 := 99;\n"
             "  bc_kind2 := 99;\n  b := CreateAndPlaceBuildingXYD(" +
                 X() + ", " + Y() + ", 0);\n");
    EXPECT_EQ(out, (Log{"1", "[7,9,9]", "[7,99,99]", "0"}));
}

TEST_F(CreationTest, AFacingOutsideTheSixDirectionsMakesNoUnit) {
    // uc_direction holds any byte and the XYD built-ins take any integer; a unit faces one of
    // the directions 0..5, so the creation built-ins make nothing (0, false) for the others.
    struct Case {
        std::string direction;
        bool made;
    };
    const Case cases[] = {{"0", true}, {"5", true}, {"6", false}, {"200", false}};
    for (const Case& c : cases) {
        const Log out = Eval({"h > 0", "v > 0"}, "  InitUc;\n  InitHc;\n  InitVc;\n"
                                                 "  uc_direction := " +
                                                     c.direction +
                                                     ";\n  h := CreateHuman;\n"
                                                     "  v := CreateVehicle;\n");
        const std::string want = c.made ? "1" : "0";
        EXPECT_EQ(out, (Log{want, want})) << c.direction;
    }
    // 256 and 262 are 0 and 6 in a byte: neither may pass for a facing.
    for (const char* direction : {"-1", "6", "256", "262"}) {
        const std::string at = X() + ", " + Y() + ", " + direction;
        const Log out = Eval({"CanCreateBuildingXYD(" + at + ")",
                              "CreateAndPlaceBuildingXYD(" + at + ")", "uc_placed"},
                             "  InitUc;\n  InitBc;\n  bc_type := b_depot;\n");
        EXPECT_EQ(out, (Log{"0", "0", "0"})) << direction;
    }
    const Log out = Eval({"CanCreateBuildingXYD(" + X() + ", " + Y() + ", 3)"},
                         "  InitUc;\n  InitBc;\n  bc_type := b_depot;\n");
    EXPECT_EQ(out, (Log{"1"}));
}

TEST_F(CreationTest, InMultiplayerOnlyAnimalsAreMadeForSideZero) {
    Multiplayer = true;
    const Log out = Eval({"[a > 0, b]"}, "  InitUc;\n  InitHc;\n  uc_side := 0;\n"
                                         "  hc_class := 14;\n  a := CreateHuman;\n"
                                         "  hc_class := class_soldier;\n  b := CreateHuman;\n");
    Multiplayer = false;
    EXPECT_EQ(out, (Log{"[1,0]"}));
}

TEST_F(CreationTest, APredictedHumanArrivesLater) {
    // With human prediction on, a materialising human is announced, not put on the map.
    const Log out = Eval({"PlaceUnitXY(h, " + X() + ", " + Y() + ", true)", "IsPlaced(h)"},
                         "  enable_human_prediction := true;\n  InitUc;\n  InitHc;\n"
                         "  h := CreateHuman;\n");
    EXPECT_EQ(out, (Log{"1", "0"}));
    const TQVUnit* h = nullptr;
    for (int32_t i = 1; i <= njednotek; ++i)
        if (jednotky[i]) h = jednotky[i];
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Expire, tick + Prediction_Duration);
    HumanPrediction = false;
}

// A new script run starts with prediction on and human prediction off, whatever the script
// before it set.
TEST_F(CreationTest, AScriptRunStartsWithTheDefaultPredictionFlags) {
    Eval({}, "  disable_prediction := true;\n  enable_human_prediction := true;\n");
    ASSERT_FALSE(Prediction);
    ASSERT_TRUE(HumanPrediction);
    InitSailFunctions();
    EXPECT_TRUE(Prediction);
    EXPECT_FALSE(HumanPrediction);
    EXPECT_EQ(Eval({"disable_prediction", "enable_human_prediction"}), (Log{"0", "0"}));
}

TEST_F(CreationTest, APlacedBuildingsCompanionPartsFollowItsFacing) {
    // One step in direction d adds these to column and row; direction 6 stays.
    const int32_t step[6][2] = {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}};
    const Log made =
        Eval({"b"}, "  InitUc;\n  InitBc;\n  bc_type := b_depot;\n  b := CreateBuilding;\n");
    ASSERT_EQ(made.size(), 1u);
    const std::string& b = made[0];
    TQVBuilding* depot = as_building(unit_by_number(std::stoi(b)));
    ASSERT_NE(depot, nullptr);
    const int32_t x = world->cx(), y = world->cy();
    for (int32_t d = 0; d < 6; ++d) {
        const Log out = Eval(
            {"RemoveUnit(" + b + ") or true", "SetDir(" + b + ", " + std::to_string(d) + ")",
             "PlaceUnitXY(" + b + ", " + X() + ", " + Y() + ", false)", "GetBase(" + b + ") > 0"});
        ASSERT_EQ(out, (Log{"1", "1", "1", "1"})) << d;
        const int32_t s1 = (d + 1) % 6, s2 = (d + 2) % 6, s4 = (d + 4) % 6, s5 = (d + 5) % 6;
        EXPECT_EQ(depot->smer1, (d + 3) % 6) << d;
        EXPECT_EQ(depot->smer2, d) << d;
        EXPECT_EQ(depot->xs1, x + step[s1][0] + step[s2][0]) << d;
        EXPECT_EQ(depot->ys1, y + step[s1][1] + step[s2][1]) << d;
        EXPECT_EQ(depot->xs2, x + step[s4][0] + step[s5][0]) << d;
        EXPECT_EQ(depot->ys2, y + step[s4][1] + step[s5][1]) << d;
    }
}

TEST_F(CreationTest, PlacingStartsTheUnitsActivityWithOrWithoutMaterialisation) {
    struct Case {
        const char* mat;
        int32_t activity, phases, phase;
    } cases[] = {{"false", 0, 2, 1}, {"true", 21, 30, 0}};
    int32_t column = world->cx() - 2;
    for (const Case& c : cases) {
        const Log made = Eval(
            {"h", "PlaceUnitXY(h, " + std::to_string(column) + ", " + Y() + ", " + c.mat + ")"},
            "  InitUc;\n  InitHc;\n  h := CreateHuman;\n");
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[1], "1") << c.mat;
        const TQVUnit* h = unit_by_number(std::stoi(made[0]));
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->placed) << c.mat;
        EXPECT_EQ(h->FActivity, c.activity) << c.mat;
        EXPECT_EQ(h->nfazi, c.phases) << c.mat;
        EXPECT_EQ(h->faze, c.phase) << c.mat;
        EXPECT_EQ(h->domovx, column) << c.mat;
        EXPECT_EQ(h->domovy, world->cy()) << c.mat;
        column += 4;
    }
}

TEST_F(CreationTest, HumansInsideABuildingStayInsideWhenItLeavesTheMap) {
    TQVBuilding* depot = world->AddBuilding(try_find_building(0, 1), world->cx(), world->cy());
    ASSERT_NE(depot, nullptr);
    const int32_t room = std::min<int32_t>(defbuildings.buildings[depot->druh].humans, maxuvnitr);
    ASSERT_GT(room, 0);
    const std::string d = std::to_string(depot->cislo);
    std::vector<std::string> inside;
    // Filled to its room, the building takes no one more.
    for (int32_t k = 0; k <= room; ++k) {
        const Log out = Eval({"h", "PlaceHumanInUnit(h, " + d + ")"},
                             "  InitUc;\n  InitHc;\n  h := CreateHuman;\n");
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1], k < room ? "1" : "0") << k;
        if (k < room) inside.push_back(out[0]);
    }
    EXPECT_EQ(depot->nuvnitr, room);
    std::string list = "[";
    for (const std::string& n : inside)
        list += (list.size() > 1 ? "," : "") + n;
    list += "]";
    const std::string first = inside.front();
    const Log placed =
        Eval({"UnitsInside(" + d + ")", "[IsPlaced(" + first + "), IsInUnit(" + first + ")]",
              "[GetX(" + first + "), GetY(" + first + ")] = [" + X() + ", " + Y() + "]"});
    EXPECT_EQ(placed, (Log{list, "[1," + d + "]", "1"}));
    // A placed unit is not placed again, nor moved.
    const Log again =
        Eval({"PlaceUnitXY(" + d + ", " + std::to_string(world->cx() + 4) + ", " + Y() + ", false)",
              "GetX(" + d + ")"});
    EXPECT_EQ(again, (Log{"0", X()}));
    const Log removed =
        Eval({"RemoveUnit(" + d + ")", "IsPlaced(" + d + ")", "UnitsInside(" + d + ")",
              "[IsPlaced(" + first + "), IsInUnit(" + first + "), GetX(" + first + ")]",
              "GetBase(" + d + ")", "RemoveUnit(" + d + ")"});
    EXPECT_EQ(removed, (Log{"1", "0", list, "[0," + d + ",-1]", "0", "0"}));
    EXPECT_EQ(depot->base, 0);
}

TEST_F(CreationTest, APredictedArrivalIsScatteredOntoTheMap) {
    // Offsets of -D..0 on both axes; where that hex is off the map both change sign. The offsets
    // are bytes, so a dispersal above 127 scatters as far as 127.
    const int32_t kept = Prediction_Dispersal;
    Prediction_Dispersal = 3;
    const auto predicted = [this](int32_t x, int32_t y) -> const TQVUnit* {
        const Log out =
            Eval({"h", "PlaceUnitXY(h, " + std::to_string(x) + ", " + std::to_string(y) + ", true)",
                  "IsPlaced(h)"},
                 "  enable_human_prediction := true;\n  InitUc;\n  InitHc;\n"
                 "  h := CreateHuman;\n");
        if (out.size() != 3u || out[1] != "1") return nullptr;
        EXPECT_EQ(out[2], "0") << "not on the map before its arrival";
        return unit_by_number(std::stoi(out[0]));
    };
    // The first hex along the diagonal from the map's corner that a human may stand on.
    int32_t corner = 0;
    const TQVUnit* first = nullptr;
    for (; corner < 8 && !first; ++corner)
        first = predicted(corner, corner);
    ASSERT_NE(first, nullptr);
    --corner;
    struct Case {
        int32_t dispersal, reach, x, y;
        bool turns; // whether some draw must change sign
    } cases[] = {{3, 3, world->cx(), world->cy(), false},
                 {3, 3, corner, corner, true},
                 {300, 127, world->cx(), world->cy(), true},
                 {127, 127, world->cx(), world->cy(), true}};
    for (const Case& c : cases) {
        Prediction_Dispersal = c.dispersal;
        int32_t turned = 0;
        for (int32_t k = 0; k < 12; ++k) {
            const TQVUnit* h = predicted(c.x, c.y);
            ASSERT_NE(h, nullptr) << c.x << "," << c.y;
            const int32_t dx = h->CrateDX, dy = h->CrateDY;
            if (!invalid_hex(c.x - dx, c.y - dy) || (dx == 0 && dy == 0)) {
                EXPECT_TRUE(dx >= -c.reach && dx <= 0 && dy >= -c.reach && dy <= 0)
                    << c.dispersal << ": " << dx << "," << dy;
                EXPECT_FALSE(invalid_hex(c.x + dx, c.y + dy)) << dx << "," << dy;
            } else {
                EXPECT_TRUE(dx >= 0 && dx <= c.reach && dy >= 0 && dy <= c.reach)
                    << c.dispersal << ": " << dx << "," << dy;
                ++turned;
            }
        }
        EXPECT_EQ(turned > 0, c.turns) << c.dispersal << " at " << c.x << "," << c.y;
    }
    HumanPrediction = false;
    Prediction_Dispersal = kept;
}

} // namespace
} // namespace kelm::test
