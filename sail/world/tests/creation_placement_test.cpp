// Creation records, creation, placement and removal as a mission script uses them.
#include "core/startup/global_init.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_create.h"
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

} // namespace
} // namespace kelm::test
