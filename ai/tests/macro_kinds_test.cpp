// The registry's change reports and the patrol's mask, driven tick by tick on a small world
// whose sides see nothing unless a test says so.
#include "ai/macros.h"
#include "map/hex_map.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "sail/runtime/values.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

class MacroKindsTest : public ::testing::Test {
protected:
    std::unique_ptr<TSimWorld> world = std::make_unique<TSimWorld>(40, 40, 9);
    void SetUp() override { init_mc(); }
    void TearDown() override { init_mc(); }

    // A script list of the units' numbers.
    static tvalue UnitList(std::initializer_list<const TQVUnit*> units) {
        tvalue list;
        empty_list(list);
        for (const TQVUnit* u : units)
            add_int_at_end(list, u->cislo);
        return list;
    }
    static tmc& Open(int8_t kind, int32_t priority) {
        const int32_t id = get_new_mc_id();
        tmc& m = mc[static_cast<size_t>(mc_slot(id))];
        m.id = id;
        m.typ = kind;
        m.prior = static_cast<int8_t>(priority);
        return m;
    }
    // The move's first `count` units on their way to its first waypoint, the others not yet set.
    static void OnTheWayToTheFirstWaypoint(tmc& move, size_t count) {
        move.unitprops.assign(maxmcunits, {});
        for (size_t i = 0; i < count; ++i) {
            move.unitprops[i].akt_wp = 1;
            move.unitprops[i].dosla = true;
        }
    }
};

TEST_F(MacroKindsTest, RegistryReportsChangesOrOnlyTheImportantOnes) {
    TQVHuman* first = world->AddHuman(20, 20, 2);
    TQVHuman* second = world->AddHuman(22, 20, 2);
    first->placed = second->placed = false;
    struct {
        bool only_important;
        // Results of four registrations: nobody, the first enemy, both, nobody again.
        std::array<bool, 4> changed;
    } cases[] = {{false, {false, true, true, true}}, {true, {false, true, false, true}}};
    for (const auto& c : cases) {
        TMcReg r;
        r.side = 1;
        r.ignore_fog = true;
        r.only_important = c.only_important;
        r.area_to_guard = {2, 0, 21, 20, 5};
        std::array<bool, 4> got{};
        got[0] = McReg_registry_enemies(r);
        first->placed = true;
        got[1] = McReg_registry_enemies(r);
        EXPECT_EQ(r.nregunits, 1);
        EXPECT_EQ(r.regunits[1], first->cislo);
        second->placed = true;
        got[2] = McReg_registry_enemies(r);
        EXPECT_EQ(r.nregunits, 2);
        first->placed = second->placed = false;
        got[3] = McReg_registry_enemies(r);
        EXPECT_EQ(got, c.changed) << c.only_important;
    }
}

TEST_F(MacroKindsTest, AnEnemyThatLeavesStaysRegisteredForItsCountdown) {
    TQVHuman* enemy = world->AddHuman(20, 20, 2);
    TMcReg r;
    r.side = 1;
    r.ignore_fog = true;
    r.area_to_guard = {2, 0, 20, 20, 2};
    McReg_registry_enemies(r);
    EXPECT_EQ(r.regtime[static_cast<size_t>(enemy->cislo)], 70);
    // Outside the guarded circle the countdown falls by the refresh time each registration.
    r.area_to_guard = {2, 0, 5, 5, 2};
    std::vector<int32_t> counts;
    for (int i = 0; i < 3; ++i) {
        McReg_registry_enemies(r);
        counts.push_back(r.nregunits);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 0, 0}));
    // A building that cannot fire counts only with the buildings option.
    enemy->placed = false;
    TQVBuilding* depot = world->AddBuilding(find_building(0, 1), 30, 30, 2);
    r.area_to_guard = {2, 0, 30, 30, 3};
    McReg_registry_enemies(r);
    EXPECT_EQ(r.nregunits, 0);
    r.buildings = true;
    McReg_registry_enemies(r);
    EXPECT_EQ(r.nregunits, 1);
    EXPECT_EQ(r.regunits[1], depot->cislo);
}

TEST_F(MacroKindsTest, PatrolMaskCountsUnseenRegistrationsAndWalksItsUnits) {
    TQVHuman* walker = world->AddHuman(5, 5, 1);
    tmc& reg = Open(mc_registry, -128);
    StartMcRegistry(mc_slot(reg.id), 1, nullptr);
    reg.reg->refresh_time = reg.reg->refresh_index = 1;
    reg.reg->area_to_guard = {2, 0, 30, 30, 2};
    tmc& pat = Open(mc_patrol, 0);
    const tvalue units = UnitList({walker});
    make_units(pat, &units, false);
    StartMcPatrol(mc_slot(pat.id), &units, reg.id, nullptr);
    ASSERT_TRUE(pat.pat->sel);
    const tpatrolmask& s = *pat.pat->sel;
    EXPECT_EQ(std::vector<int32_t>({s.x0, s.y0, s.dx, s.dy}), (std::vector<int32_t>{28, 28, 5, 5}));
    const size_t centre = 2 * static_cast<size_t>(s.dx) + 2;
    EXPECT_EQ(s.data[centre], 1);
    EXPECT_EQ(s.data[0], 1);                             // (28, 28) lies 2 hexes from the centre
    EXPECT_EQ(s.data[static_cast<size_t>(s.dx - 1)], 0); // (32, 28) lies 4 hexes from it
    auto tick = [&] {
        McRegistry(mc_slot(reg.id));
        McPatrol(mc_slot(pat.id));
    };
    tick();
    EXPECT_EQ(s.data[centre], 2);
    ASSERT_TRUE(walker->ukol);
    EXPECT_EQ(walker->ukol->druh, 'M');
    EXPECT_LE(vzdalenost(walker->ukol->cilxs, walker->ukol->cilys, 30, 30), 2);
    for (int i = 0; i < 300; ++i)
        tick();
    EXPECT_EQ(s.data[centre], 255);
    jakvidet(30, 30, static_cast<size_t>(side_fog[1])) = 1;
    tick();
    jakvidet(30, 30, static_cast<size_t>(side_fog[1])) = 0;
    EXPECT_EQ(s.data[centre], 1);
    // With the aggressive option a unit without a task gets an attack move.
    tvalue options;
    empty_list(options);
    add_int_at_end(options, 11);
    McPatrolChangeOptions(*pat.pat, &options);
    destroy_unit_tasks(walker);
    tick();
    ASSERT_TRUE(walker->ukol);
    EXPECT_EQ(walker->ukol->druh, 'a');
}

TEST_F(MacroKindsTest, MoveGroupAttacksAHostileBlockerUnlessToldNotTo) {
    TQVHuman* a = world->AddHuman(10, 10, 1);
    TQVHuman* b = world->AddHuman(11, 10, 1);
    TQVHuman* blocker = world->AddHuman(12, 10, 2);
    for (int8_t dontshoot : {int8_t{0}, int8_t{1}}) {
        init_mc();
        destroy_unit_tasks(a);
        destroy_unit_tasks(b);
        a->macro = b->macro = 0;
        tmc& move = Open(mc_move, 0);
        const tvalue units = UnitList({a, b});
        make_units(move, &units, true);
        move.waypoints = {{20, 10}};
        move.unitprops.assign(maxmcunits, {});
        move.options[4] = dontshoot;
        blocker->Nevhodnost_cile[1] = 50;
        mc_move_reaguj_na_zavazeni(move.id, *a, blocker);
        for (TQVHuman* h : {a, b}) {
            if (dontshoot) {
                EXPECT_FALSE(h->ukol);
                continue;
            }
            ASSERT_TRUE(h->ukol);
            EXPECT_EQ(h->ukol->druh, 'A');
            EXPECT_EQ(h->ukol->cilobj, blocker);
        }
        EXPECT_EQ(blocker->Nevhodnost_cile[1], dontshoot ? 50 : 0);
    }
}

TEST_F(MacroKindsTest, MoveMacroWithAnAheadUnitMakesItWait) {
    TQVHuman* slow = world->AddHuman(5, 10, 1);
    TQVHuman* fast = world->AddHuman(15, 10, 1);
    tmc& move = Open(mc_move, 0);
    const tvalue units = UnitList({slow, fast});
    make_units(move, &units, true);
    move.waypoints = {{30, 10}};
    move.options[1] = 1;
    move.options[3] = 1;
    OnTheWayToTheFirstWaypoint(move, 2);
    const int32_t mci = mc_slot(move.id);
    McMove(mci); // both set out
    EXPECT_EQ(move.waitdist, 4);
    McMove(mci); // the one 10 hexes ahead of the slowest waits
    EXPECT_EQ(move.unitprops[0].status, 1);
    EXPECT_EQ(move.unitprops[1].status, 3);
    ASSERT_TRUE(fast->ukol);
    EXPECT_EQ(fast->ukol->druh, '4');
    ASSERT_TRUE(slow->ukol);
    EXPECT_EQ(slow->ukol->druh, 'M');
}

TEST_F(MacroKindsTest, MoveUnitsArriveWithinTheirRadiusAndWaitForAllAtAWaypoint) {
    // One unit per case, d hexes west of the only (last) waypoint in its own row.
    struct {
        bool vehicle;
        int32_t d;
        int8_t through;
        bool arrived;
    } cases[] = {
        {false, 3, 0, true}, {false, 4, 0, false}, {true, 5, 0, true},
        {true, 6, 0, false}, {false, 0, 1, true},  {false, 1, 1, false},
    };
    int32_t row = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(row);
        init_mc();
        row += 3;
        TQVUnit* u = c.vehicle ? static_cast<TQVUnit*>(world->AddVehicle(20 - c.d, row))
                               : world->AddHuman(20 - c.d, row, 1);
        // A vehicle that drives itself: one without a driver would leave the group.
        if (TQVVehicle* v = as_vehicle(u)) v->controler = 3;
        tmc& move = Open(mc_move, 0);
        const tvalue units = UnitList({u});
        make_units(move, &units, true);
        move.waypoints = {{20, static_cast<int16_t>(row)}};
        move.options[2] = c.through;
        OnTheWayToTheFirstWaypoint(move, 1);
        McMove(mc_slot(move.id)); // sets out
        ASSERT_EQ(move.typ, mc_move);
        EXPECT_EQ(move.unitprops[0].vzd_dalsi, c.d);
        McMove(mc_slot(move.id));
        EXPECT_EQ(move.unitprops[0].status, c.arrived ? 2 : 1);
    }
    // Two units and two waypoints: the near one arrives at the first and, with option 3, waits
    // there until the other has arrived too; without the option it goes on.
    init_mc();
    TQVHuman* near = world->AddHuman(10, 35, 1);
    TQVHuman* far = world->AddHuman(2, 35, 1);
    tmc& move = Open(mc_move, 0);
    const tvalue units = UnitList({near, far});
    make_units(move, &units, true);
    move.waypoints = {{12, 35}, {30, 35}};
    move.options[3] = 1;
    OnTheWayToTheFirstWaypoint(move, 2);
    const int32_t mci = mc_slot(move.id);
    McMove(mci);
    McMove(mci);
    EXPECT_EQ(move.unitprops[0].status, 4);
    EXPECT_TRUE(move.unitprops[0].dosla);
    ASSERT_TRUE(near->ukol);
    EXPECT_EQ(near->ukol->druh, '4');
    EXPECT_EQ(move.unitprops[1].status, 1);
    McMove(mci);
    EXPECT_EQ(move.unitprops[0].status, 4);
    EXPECT_EQ(move.unitprops[0].akt_wp, 1);
    move.options[3] = 0;
    McMove(mci);
    EXPECT_EQ(move.unitprops[0].status, 1);
    EXPECT_EQ(move.unitprops[0].akt_wp, 2);
    EXPECT_EQ(move.wp, 2);
    bool to_second = false;
    for (const tukol* t = near->ukol.get(); t; t = t->dalsi.get())
        to_second = to_second || (t->druh == 'M' && t->cilxs == 30 && t->cilys == 35);
    EXPECT_TRUE(to_second);
}

} // namespace
} // namespace kelm::test
