// The effects an attack spreads over an area: the kelmite blast by phase, the blasts of exploding
// units, the oil barrel, space and time shifting, burning map objects and torn grass.
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/terrain_costs.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/field_effects.h"
#include "units/testing/sim_world.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace kelm {
namespace {

using test::TSimWorld;

// The rules values the worked cases use, whatever the demo rules say, restored afterwards.
class TFieldEffects : public ::testing::Test {
protected:
    // Each rules value is copied before it is overwritten, since these are globals shared with
    // other tests in the same program. The order inside saved_ (rocket range, total destroy range,
    // ruin range) is the order TearDown reads back by index, so the two must change together.
    void SetUp() override {
        saved_ = {KelmiteRocket_Range, KelmiteExplosion_TotalDestroyRange, KelmiteRocket_RuinRange};
        saved_damage_ = Explosion_Damage;
        saved_push_ = SpaceShifitng_Strange;
        KelmiteRocket_Range = 25;
        KelmiteExplosion_TotalDestroyRange = 4;
        KelmiteRocket_RuinRange = 20;
        Explosion_Damage = {0, 100, 50, 50};
        // One entry for each distance from 0 to 5 hexes, so a unit six hexes away has no entry.
        SpaceShifitng_Strange = {10, 9, 8, 6, 4, 2};
        CombatHooks = {};
    }
    void TearDown() override {
        KelmiteRocket_Range = saved_[0];
        KelmiteExplosion_TotalDestroyRange = saved_[1];
        KelmiteRocket_RuinRange = saved_[2];
        Explosion_Damage = saved_damage_;
        SpaceShifitng_Strange = saved_push_;
        // Hooks set in a test body capture that test's locals by reference. Clearing them here
        // keeps them from reaching the next test, where those locals no longer exist.
        CombatHooks = {};
    }
    // The round 1000 health lets a test read the damage straight off as a difference. The default
    // armour of 10 cancels the factor of 10 in the damage formula, so an unweighted hit costs as
    // many points as its power.
    static TQVHuman* armoured(TSimWorld& w, int32_t x, int32_t y, int32_t armour = 10) {
        TQVHuman* h = w.AddHuman(x, y, 1, 1, 0);
        h->health = 1000;
        h->obrana = armour;
        return h;
    }

private:
    std::array<int32_t, 3> saved_{};
    std::array<int32_t, 4> saved_damage_{};
    std::array<int32_t, 6> saved_push_{};
};

TEST_F(TFieldEffects, TheKelmiteBlastDestroysNearUnitsAndHitsFartherOnesByTheirBand) {
    TSimWorld w(60, 40);
    tutok r;
    r.xh = w.cx();
    r.yh = w.cy();
    r.sila = {0, 100, 100, 100};
    r.odkoho_strana = 2;
    r.odkoho_cislo = 77;
    TQVHuman* centre = armoured(w, r.xh, r.yh);
    // The number is copied now because the blast destroys this unit, and afterwards its pointer
    // must not be read.
    const int32_t centre_number = centre->cislo;
    // Five hexes west on the same row: exactly 430 apart.
    TQVHuman* five = armoured(w, r.xh - 5, r.yh);
    // Phase 0 reaches only the middle of the blast: the unit there goes, while the one five hexes
    // out keeps its full 1000.
    KelmiteRocketEffect_on_units(r, 0);
    EXPECT_EQ(jednotky[centre_number], nullptr);
    EXPECT_NE(std::find(w.calls.begin(), w.calls.end(),
                        test::THookCall{"sail_event", centre_number, SE_UnitDestroyed, 0}),
              w.calls.end());
    EXPECT_NE(std::find(w.calls.begin(), w.calls.end(),
                        test::THookCall{"sail_event", centre_number, SE_UnitDestroyed_Extra, 0}),
              w.calls.end());
    EXPECT_EQ(five->health, 1000);
    // Phase 4 is the last that destroys and its band ends at 387; phase 5 hits with weight
    // (25 x 86 + 86 - 430) x 1000 / (25 x 86) = 840: 100 x 10 x 0.84 / 10 = 84.
    KelmiteRocketEffect_on_units(r, 4);
    EXPECT_EQ(five->health, 1000);
    KelmiteRocketEffect_on_units(r, 5);
    // The unit must still be in the table before its health is read through the pointer.
    ASSERT_EQ(jednotky[five->cislo], five);
    EXPECT_EQ(five->health, 1000 - 84);
    // By phase 6 the blast has moved past 430. A second loss here would mean that neighbouring
    // bands overlap and a unit pays twice.
    KelmiteRocketEffect_on_units(r, 6);
    EXPECT_EQ(five->health, 1000 - 84);
}

// A vehicle destroyed outright by the kelmite blast takes its driver with it: both raise the kill
// events, the record's side and attacker in the extra one.
TEST_F(TFieldEffects, AVehicleDestroyedByTheKelmiteBlastRaisesTheKillEventsForItsDriver) {
    TSimWorld w;
    tutok r;
    r.xh = w.cx();
    r.yh = w.cy();
    r.sila = {0, 100, 100, 100};
    r.odkoho_strana = 2;
    r.odkoho_cislo = 77;
    tvehiclecreate c;
    c.unitcr.x = r.xh;
    c.unitcr.y = r.yh;
    c.unitcr.nplaced = true;
    c.unitcr.side = 1;
    c.unitcr.nnat = 1;
    c.unitcr.nhp = 1000;
    c.chas = c.eng = c.con = c.weap = 1;
    c.nfuel = 10000;
    TQVVehicle* v = create_vehicle(c);
    ASSERT_TRUE(v);
    // The driver is created on a hex of his own, clear of the vehicle, then taken off the map and
    // linked to it from both sides. The blast can therefore reach him only through the vehicle,
    // not by finding him on a hex.
    TQVHuman* driver = w.AddHuman(r.xh + 6, r.yh, 1, 1);
    ASSERT_TRUE(driver);
    remove_unit(driver, true);
    v->driver = driver;
    driver->jeuvnitr = v;
    // Both numbers are taken before the blast, as neither pointer may be used after it.
    const int32_t vehicle_number = v->cislo, driver_number = driver->cislo;
    KelmiteRocketEffect_on_units(r, 0);
    EXPECT_EQ(jednotky[vehicle_number], nullptr);
    for (int32_t n : {vehicle_number, driver_number}) {
        SCOPED_TRACE(n);
        EXPECT_NE(std::find(w.calls.begin(), w.calls.end(),
                            test::THookCall{"sail_event", n, SE_UnitDestroyed, 0}),
                  w.calls.end());
        EXPECT_NE(std::find(w.calls.begin(), w.calls.end(),
                            test::THookCall{"sail_event", n, SE_UnitDestroyed_Extra, 0}),
                  w.calls.end());
    }
}

// Armour is 50 here to show that it plays no part: divided as in the kelmite formula, a power of
// 100 would cost 100 x 10 / 50 = 20, yet both rings lose the full 100. The hex of the vehicle
// itself is left out, and so is the third ring.
TEST_F(TFieldEffects, AVehiclesBlastHurtsTheTwoRingsByAFixedAmountAndAHumansNobody) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* on_centre = armoured(w, x, y, 50);
    TQVHuman* ring1 = armoured(w, x + 1, y, 50);
    TQVHuman* ring2 = armoured(w, x - 2, y, 50);
    TQVHuman* ring3 = armoured(w, x + 3, y, 50);
    // A bare local vehicle is enough, never placed on the map: the effect is given only its kind
    // and its position.
    TQVVehicle vehicle;
    vehicle.xs = x;
    vehicle.ys = y;
    // The zeros are not the place of the blast. With a unit given, the position comes from its xs
    // and ys; the coordinates count when the unit is null, as in the last call of this test.
    ExplosionEffect_on_hexes(&vehicle, 0, 0);
    EXPECT_EQ(on_centre->health, 1000);
    EXPECT_EQ(ring1->health, 900);
    EXPECT_EQ(ring2->health, 900);
    EXPECT_EQ(ring3->health, 1000);
    // A human's blast (and one without a unit, at a point) only thins the grass.
    TQVHuman* blown = armoured(w, x, y + 4);
    TQVHuman* beside = armoured(w, x + 1, y + 4);
    ExplosionEffect_on_hexes(blown, 0, 0);
    // This point is the very hex where the neighbour stands, so even a direct hit without a unit
    // must cost no health.
    ExplosionEffect_on_hexes(nullptr, x + 1, y + 4);
    EXPECT_EQ(beside->health, 1000);
}

TEST_F(TFieldEffects, SpaceShiftingPushesByDistanceButNeverTheAttacker) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    // At distance 1 the attacker would be pushed by 9 x 50 / 100 = 4 if not exempt, so a third
    // entry in pushes would give the mistake away.
    TQVHuman* attacker = armoured(w, x + 1, y);
    TQVHuman* on_hex = armoured(w, x, y);
    TQVHuman* two = armoured(w, x - 2, y);
    TQVHuman* six = armoured(w, x + 6, y);
    std::vector<std::pair<int32_t, int32_t>> pushes; // unit, distance
    std::vector<int32_t> directions;
    // The hook only notes the push and moves nobody. Notes arrive in the order the effect visits
    // the units, and the checks below rely on the unit on the hex coming before the one two hexes
    // away.
    CombatHooks.ShiftUnit = [&](TQVUnit& u, int32_t direction, int32_t distance) {
        pushes.emplace_back(u.cislo, distance);
        directions.push_back(direction);
    };
    tutok r;
    r.odkoho = attacker;
    DoSpaceShifting(x, y, 50, r);
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0], std::make_pair(int32_t{on_hex->cislo}, 5)); // 10 x 50 / 100
    // A unit on the hex itself has no direction that leads away from it, so any of the six is
    // accepted.
    EXPECT_GE(directions[0], 0);
    EXPECT_LE(directions[0], 5);
    EXPECT_EQ(pushes[1], std::make_pair(int32_t{two->cislo}, 4)); // 8 x 50 / 100
    EXPECT_EQ(directions[1], 4); // away from the hex: west, (-1, 0)
    (void)six;
}

TEST_F(TFieldEffects, OverlappingTimeShiftingFieldsCountAndReturnToZero) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    // On this row the first field covers x - 2 to x + 2 and the second x + 1 to x + 5. They share
    // x + 1 and x + 2, where the count must be 2; a plain flag would be cleared by the first field
    // to end.
    Register_TimeShifting(x, y, 2);
    Register_TimeShifting(x + 3, y, 2);
    EXPECT_EQ(hexes[y][x].TimeShiftingCount, 1);
    EXPECT_EQ(hexes[y][x + 2].TimeShiftingCount, 2);
    EXPECT_EQ(hexes[y][x + 1].TimeShiftingCount, 2);
    EXPECT_EQ(hexes[y][x + 3].TimeShiftingCount, 1);
    EXPECT_EQ(hexes[y][x + 6].TimeShiftingCount, 0);
    Unregister_TimeShifting(x, y, 2);
    Unregister_TimeShifting(x + 3, y, 2);
    // The range goes one hex beyond both fields on either side, so a removal that reaches too far
    // shows up as well.
    for (int32_t dx = -3; dx <= 6; ++dx)
        EXPECT_EQ(hexes[y][x + dx].TimeShiftingCount, 0) << dx;
}

// Sight looks through a tree that burnt into a form that does not block, at the next look from
// a hex it looked from before.
TEST_F(TFieldEffects, SightPassesWhereABurntTreeNoLongerBlocks) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    auto& types = defenviroments.enviroments;
    const auto saved4 = types[4], saved5 = types[5];
    types[4].destroy = types[4].obstacle = true;
    types[4].count = 1;
    types[5].destroy = true;
    types[5].obstacle = false;
    types[5].count = 1;
    tprekazka tree;
    tree.sada = 4;
    tree.cislo_v_sade = 1;
    tree.velikost = 1;
    tree.xs = x - 3;
    tree.ys = y;
    place_env_to_map(&tree);
    TQVHuman* h = w.AddHuman(x, y);
    ASSERT_NE(h, nullptr);
    const auto g = static_cast<size_t>(side_fog[h->strana]);
    // The sight range changes only while the unit is off the map, so the sight taken away is the
    // one that was added with the old range.
    const auto look_again = [&] {
        remove_unit(h, true);
        h->dohled = 6;
        place_unit(h, true);
    };
    look_again();
    EXPECT_EQ(jakvidet(x - 4, y, g), 0) << "behind the tree";
    EXPECT_EQ(jakvidet(x - 4, y - 1, g), 256) << "beside its shadow";
    // The tree burns while the observer's sight is out (sight leaves with the terrain it came
    // with).
    remove_unit(h, true);
    BurnEnvironment(x - 3, y);
    ASSERT_EQ(tree.sada, 5);
    place_unit(h, true);
    // The observer stands on the same hex with the same range as before. If the result of the
    // earlier look were reused, this would still read 0.
    EXPECT_EQ(jakvidet(x - 4, y, g), 256) << "the burnt tree hides nothing";
    // The tree is a local object, so the map must let go of its address before the function
    // returns.
    remove_env_from_map(&tree);
    types[4] = saved4;
    types[5] = saved5;
}

TEST_F(TFieldEffects, ATreeBurnsOnceIntoItsBurntForm) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    auto& types = defenviroments.enviroments;
    const auto saved4 = types[4], saved5 = types[5], saved7 = types[7];
    types[4].destroy = true;
    types[4].count = 3;
    // The burnt form is flagged destroyable too, so the refusal to burn it again cannot come from
    // the flag being off.
    types[5].destroy = true;
    types[5].count = 2;
    types[7].destroy = false;
    auto tree = std::make_unique<tprekazka>();
    tree->sada = 4;
    tree->cislo_v_sade = 1;
    tree->xs = x;
    tree->ys = y;
    // The tree is hung on the hex directly, without the placing functions. The hex does not own
    // it, which is why the pointer is cleared at the end, before the unique_ptr frees the tree.
    hexes[y][x].prek = tree.get();
    EXPECT_TRUE(CanBeBurned(x, y));
    BurnEnvironment(x, y);
    EXPECT_EQ(tree->sada, 5);
    // The picture must fit the burnt type, which has two, and not the three of the type it had
    // before.
    EXPECT_GE(tree->cislo_v_sade, 1);
    EXPECT_LE(tree->cislo_v_sade, 2);
    EXPECT_FALSE(CanBeBurned(x, y));
    // Kept because a second burning could leave the type at 5 and still pick another picture;
    // comparing the type alone would miss that.
    const uint8_t picture = tree->cislo_v_sade;
    BurnEnvironment(x, y);
    BurnEnvironment2(x, y);
    EXPECT_EQ(tree->sada, 5);
    EXPECT_EQ(tree->cislo_v_sade, picture);
    // A type that is not burnable stays; any other burnable type becomes the generic remains.
    tree->sada = 7;
    EXPECT_FALSE(CanBeBurned(x, y));
    BurnEnvironment(x, y);
    EXPECT_EQ(tree->sada, 7);
    EXPECT_EQ(burnt_partner(10), 31);
    EXPECT_EQ(burnt_partner(22), 23);
    EXPECT_EQ(burnt_partner(24), 25);
    EXPECT_EQ(burnt_partner(12), 45);
    hexes[y][x].prek = nullptr;
    types[4] = saved4;
    types[5] = saved5;
    types[7] = saved7;
}

// A large obstacle burnt or blown away in play leaves the map as a loaded game finds it: its
// burnt form on the hexes of its own shape, and every hex's blocking and costs as computed afresh
// from what stands on the map.
TEST_F(TFieldEffects, AnObstacleThatBurnsOrGoesLeavesTheMapAsALoadFindsIt) {
    struct Case {
        const char* name;
        bool burn;
    };
    for (const Case c : {Case{"burnt", true}, Case{"blown away", false}}) {
        SCOPED_TRACE(c.name);
        TSimWorld w;
        auto& types = defenviroments.enviroments;
        const auto saved10 = types[10], saved31 = types[31];
        types[10].defined = types[10].destroy = true;
        types[10].count = 1;
        // A shape reaching three hexes east, beyond the two around the hex hit.
        types[10].shapes[1].points = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}};
        types[10].shapes[1].count = 5;
        types[31].defined = types[31].destroy = true;
        types[31].count = 1;
        // An empty shape leaves the burnt form with just the hex it stands on, so the other five
        // hexes have to be released when the type changes.
        types[31].shapes[1] = {};
        const int32_t x = w.cx(), y = w.cy();
        // Allocated with new because the two cases end differently: the burnt rock is still on the
        // map and is removed and deleted below, while after the blast the pointer is not touched
        // again.
        auto* rock = new tprekazka;
        rock->sada = 10;
        rock->cislo_v_sade = 1;
        rock->velikost = 0;
        rock->xs = x;
        rock->ys = y;
        place_env(rock);
        // Blocking and costs are computed with the rock in place, so hexes it leaves hold old
        // values unless the effect itself updates them.
        nastav_vsechno();
        ASSERT_EQ(hexes[y][x + 3].prek, rock);
        if (c.burn) {
            BurnEnvironment(x, y);
            EXPECT_EQ(rock->sada, 31);
            EXPECT_EQ(hexes[y][x].prek, rock);
            EXPECT_EQ(hexes[y][x + 3].prek, nullptr) << "the burnt form covers its own hex only";
            EXPECT_EQ(hexes[y + 1][x + 1].prek, nullptr);
        } else {
            tutok r;
            r.xh = x;
            r.yh = y;
            KelmiteRocketEffect_on_hexes(r, 0);
            EXPECT_EQ(hexes[y][x].prek, nullptr);
            EXPECT_EQ(hexes[y][x + 3].prek, nullptr);
        }
        // Snapshot of what play left behind, taken before the full recomputation overwrites it.
        // Entries carry no coordinates, so the second walk must visit the hexes in exactly this
        // order for index i to match.
        std::vector<std::tuple<uint8_t, uint8_t, std::array<uint16_t, 7>>> kept;
        for (int32_t hy = map->hminy; hy <= map->hmaxy; ++hy)
            for (int32_t hx = map->hminx[hy]; hx <= map->hmaxx[hy]; ++hx) {
                const thex& h = hexes[hy][hx];
                kept.emplace_back(h.blokovano, h.terenprolidi, h.terenproauta);
            }
        nastav_blokovani();
        nastav_narocnosti();
        // Differences are counted rather than checked hex by hex, giving one failure with a total
        // instead of a long list.
        size_t i = 0, stale = 0;
        for (int32_t hy = map->hminy; hy <= map->hmaxy; ++hy)
            for (int32_t hx = map->hminx[hy]; hx <= map->hmaxx[hy]; ++hx, ++i) {
                const thex& h = hexes[hy][hx];
                if (kept[i] != std::make_tuple(h.blokovano, h.terenprolidi, h.terenproauta))
                    ++stale;
            }
        EXPECT_EQ(stale, 0u);
        if (c.burn) {
            // Taken off the map before it is deleted, so no hex keeps a pointer to freed memory.
            remove_env(rock);
            delete rock;
        }
        types[10] = saved10;
        types[31] = saved31;
    }
}

TEST_F(TFieldEffects, AnOilBarrelHitsTheHexAndItsNeighboursWithTheRecordsDamage) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* centre = armoured(w, x, y);
    TQVHuman* beside = armoured(w, x - 1, y);
    TQVHuman* farther = armoured(w, x + 2, y);
    std::vector<int32_t> kinds;
    CombatHooks.vybuch_generuj = [&](int32_t, int32_t, int32_t, int32_t kind, int32_t, bool) {
        kinds.push_back(kind);
    };
    tutok r;
    // Only the power at index 1 is set. Against armour 10 it costs 50 x 10 / 10 = 50, the same on
    // the hex and beside it, with no weakening by distance until it stops short of two hexes.
    r.sila = {0, 50, 0, 0};
    DoOilBarrelAttack(x, y, r);
    EXPECT_EQ(kinds, std::vector<int32_t>{12});
    EXPECT_EQ(centre->health, 950);
    EXPECT_EQ(beside->health, 950);
    EXPECT_EQ(farther->health, 1000);
}

TEST_F(TFieldEffects, TornGrassLeavesTheNodeBareAndHalvesItsNeighbours) {
    TSimWorld w;
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(w.cx(), w.cy(), 6, nx, ny);
    // Direction 6 is the node itself, so the loop prepares the centre and its six neighbours
    // alike; the later loop stops before 6 to check the neighbours alone.
    for (int32_t d = 0; d <= 6; ++d) {
        tnode& n = nodes[ny + dyn[d]][nx + dxn[d]];
        n.trava1 = 0x3B; // amount 11, upper bits 3
        n.trava2 = 0xC5; // upright 3, stand bits 0..5 kept
    }
    vyrvi_travu_kolem_nodu(nx, ny);
    // Only the amount in the low four bits and the upright value in the top two bits go to zero.
    // The remaining bits belong to other data and must survive: 0x3B becomes 0x30 and 0xC5 becomes
    // 0x05.
    EXPECT_EQ(nodes[ny][nx].trava1, 0x30);
    EXPECT_EQ(nodes[ny][nx].trava2, 0x05);
    for (int32_t d = 0; d < 6; ++d) {
        const tnode& n = nodes[ny + dyn[d]][nx + dxn[d]];
        EXPECT_EQ(n.trava1, 0x35) << d; // 11 -> 5
        // Halving rounds down, 3 / 2 = 1, which puts 0x40 in the top bits and keeps the lower
        // 0x05.
        EXPECT_EQ(n.trava2, 0x45) << d; // upright 3 -> 1
    }
}

} // namespace
} // namespace kelm
