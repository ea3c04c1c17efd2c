// The unit behaviour every program that loads a mission wires with its mission world: a step back
// that the map orders is prepared as the unit tick prepares a step, a mastodont kneels and stands
// up for its animations' phases, a grazing animal bites the grass two hexes ahead of it half way
// through its animation, and a crate is made only on a hex a human could stand on.
#include "map/creation_checks.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_actions.h"
#include "programs/wiring/world_wiring.h"
#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

struct UnitBehaviourWiring : ::testing::Test {
    test::TSimWorld world;
    void SetUp() override { WireMissionWorld(); }
};

TEST_F(UnitBehaviourWiring, AStepBackIsPreparedAsTheUnitTicksOwnSteps) {
    constexpr int32_t speed = 10;
    TQVHuman* h = world.AddHuman(world.cx(), world.cy(), 1, 1, /*facing=*/0, speed);
    ASSERT_NE(h, nullptr);
    Unit_go_back(*h);
    // Straight back from facing 0 is the relative step 5, over the flat ground's phases.
    EXPECT_EQ(h->FActivity, act_back);
    EXPECT_EQ(h->nfazi, test::StepPhases(speed, test::kFlatCost));
    EXPECT_EQ(h->faze, 0);
}

TEST_F(UnitBehaviourWiring, AMastodontKneelsAndStandsForItsAnimationsPhases) {
    TQVVehicle m;
    Mastodont_go_down(m);
    EXPECT_EQ(m.FActivity, act_animate);
    EXPECT_EQ(m.typanim, 11);
    EXPECT_EQ(m.nfazi, 20) << "animation 11 lasts 20 phases";
    EXPECT_EQ(m.faze, 1);
    m.typanim = 12; // kneeling
    Mastodont_go_up(m);
    EXPECT_EQ(m.typanim, 13);
    EXPECT_EQ(m.nfazi, 20) << "animation 13 lasts 20 phases";
}

TEST_F(UnitBehaviourWiring, AGrazingAnimalBitesTheGrassTwoHexesAheadOnceHalfWay) {
    TQVHuman* grazer = world.AddHuman(world.cx(), world.cy(), 0, 1, /*facing=*/1);
    ASSERT_NE(grazer, nullptr);
    const int32_t x = grazer->xs + 2 * dxh[1], y = grazer->ys + 2 * dyh[1];
    const auto node = [&](int32_t dir) -> tnode& {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(x, y, dir, nx, ny);
        return nodes[ny][nx];
    };
    for (int32_t d = 0; d <= 6; ++d) {
        node(d).trava1 = 15;
        node(d).trava2 = 0;
    }
    const auto eighths = [](const tnode& n) { return (n.trava1 & 15) * 8 + (n.trava2 & 7); };
    grazer->SetActivity(act_animate);
    grazer->typanim = 10;
    grazer->nfazi = 20;
    grazer->faze = 8;
    krok_cinnosti(grazer); // phase 9: not yet
    EXPECT_EQ(eighths(node(6)), 120);
    krok_cinnosti(grazer); // phase 10, half of 20: the bite
    EXPECT_EQ(eighths(node(6)), 120 - 9) << "the hex's centre loses 9 eighths";
    for (int32_t d = 0; d < 6; ++d)
        EXPECT_EQ(eighths(node(d)), 120 - 3) << "the node in direction " << d << " loses 3";
    krok_cinnosti(grazer); // phase 11: one bite only
    EXPECT_EQ(eighths(node(6)), 120 - 9);
    EXPECT_EQ(grazer->faze, 11);
}

TEST_F(UnitBehaviourWiring, ACrateIsMadeOnlyWhereAHumanCouldStand) {
    const int32_t x = world.cx(), y = world.cy();
    world.Block(x + 2, y);
    const auto crate_at = [](int32_t cx, int32_t cy) {
        tcratecreate r;
        r.unitcr.x = cx;
        r.unitcr.y = cy;
        r.unitcr.nplaced = true;
        r.nkolik = 10;
        r.nCrateType = 1;
        return can_create_crates(r);
    };
    EXPECT_TRUE(crate_at(x, y));
    EXPECT_FALSE(crate_at(x + 2, y)) << "rock: no human could stand there";
    EXPECT_EQ(errormesg, "Cannot create here!");
    // While a mission loads the terrain is not asked: its crates stand where it put them.
    loading = true;
    EXPECT_TRUE(crate_at(x + 2, y));
    loading = false;
}

} // namespace
} // namespace kelm
