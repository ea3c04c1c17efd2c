// The path search engine and goal marking on hand-made maps: results, first-moves codes, tie
// order, credits, blocking, the near-target rule, the full-search switch, vehicle moves, the
// queue's bound and the touched-area clearing.
#include "core/diag/assertion.h"
#include "core/startup/global_init.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "map/terrain_preparation.h"
#include "map/unit_placement.h"
#include "map/weapon_reach.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"
#include "units/errand_goals.h"
#include "units/goal_marking.h"
#include "units/path_search.h"
#include "units/target_search.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

struct PathFixture : ::testing::Test {
    void SetUp() override {
        // The demo rules may be loaded for the whole process by other tests: the hand-made maps
        // here are costed by the built-in terrain classes and micro-logic the fixture sets, and
        // the rules' own values come back afterwards.
        saved_nartab = nartab;
        saved_defml = defml;
        nartab = kNartabStart;
        defml = {};
        map_create(30, 30);
        for_each([](thex& h) { h.teren = 1; });
        uprav_mapu_bez_zmeny_vysek();
        defml.search_min_plan = 4096;
        defml.search_subst_target_count = 3;
        defml.search_subst_target_incr = 2;
        ktery_hrac = 1;
        Multiplayer = false;
        kreditu_k_dispozici = 40000;
    }
    void TearDown() override {
        for_each([](thex& h) { h.jedn = nullptr; });
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        defml = saved_defml;
        nartab = saved_nartab;
        ktery_hrac = 0;
        kreditu_k_dispozici = 0;
        path_search_record().makrosearch = false;
    }
    template <typename F> static void for_each(F f) {
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                f(hexes[y][x]);
    }
    TQVHuman* person(int32_t x, int32_t y, uint8_t state = zavazivolny) {
        people.push_back(std::make_unique<TQVHuman>());
        TQVHuman* h = people.back().get();
        h->velikost = velikost1;
        h->strana = 1;
        h->xs = x;
        h->ys = y;
        h->zavazeni = state;
        h->nervozita = 5;
        hexes[y][x].jedn = h;
        return h;
    }
    TQVVehicle* vehicle(int32_t x, int32_t y, uint8_t size, uint8_t movement, uint8_t facing) {
        vehicles.push_back(std::make_unique<TQVVehicle>());
        TQVVehicle* v = vehicles.back().get();
        v->velikost = size;
        v->typ_pohybu = movement;
        v->strana = 1;
        v->xs = x;
        v->ys = y;
        v->smer = facing;
        hexes[y][x].jedn = v;
        return v;
    }
    static void order(TQVUnit* u, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target = nullptr) {
        u->ukol = new_task();
        u->ukol->druh = kind;
        u->ukol->cilxs = x;
        u->ukol->cilys = y;
        u->ukol->cilobj = target;
    }
    std::vector<std::unique_ptr<TQVHuman>> people;
    std::vector<std::unique_ptr<TQVVehicle>> vehicles;
    std::array<int32_t, maxgrounds + 1> saved_nartab{};
    tdefml saved_defml{};
};

TEST_F(PathFixture, StraightPathCodesFollowTheMinimumPlan) {
    // Five moves east (direction 1, code 2): the code keeps as many moves as the rule allows.
    struct Case {
        int32_t min_plan, code;
    };
    for (const Case c : {Case{4096, 0x2222}, Case{256, 0x222}, Case{16, 0x22}, Case{1, 0x2}}) {
        defml.search_min_plan = c.min_plan;
        TQVHuman* h = person(10, 10);
        order(h, ukoljed, 15, 10);
        EXPECT_EQ(hledej_cestu(*h, 32000), c.code) << c.min_plan;
        EXPECT_EQ(path_search_record().bestres, 125);
        hexes[10][10].jedn = nullptr;
    }
}

TEST_F(PathFixture, TiesGoToTheFirstPathInListOrder) {
    // (12, 11) is two moves away by either (1, 0) then (1, 1) or (1, 1) then (1, 0); the pick
    // order of the lists expands (11, 11) first, so the way starts with direction 2.
    TQVHuman* h = person(10, 10);
    order(h, ukoljed, 12, 11);
    EXPECT_EQ(hledej_cestu(*h, 32000), 0x23);
    EXPECT_EQ(path_search_record().bestres, 50);
    for (int32_t run = 0; run < 3; ++run)
        EXPECT_EQ(hledej_cestu(*h, 32000), 0x23);
}

TEST_F(PathFixture, GoalsAtTheStartAndFailures) {
    TQVHuman* h = person(10, 10);
    // Standing on the goal: 0 after one store, one empty step and the flat charge.
    order(h, ukoljed, 10, 10);
    EXPECT_EQ(hledej_cestu(*h, 32000), 0);
    EXPECT_EQ(path_search_record().bestres, 0);
    EXPECT_EQ(kreditu_k_dispozici, 40000 - 2);
    // Off the map, or marked unreachable: -1 without a charge.
    kreditu_k_dispozici = 100;
    order(h, ukoljed, -3, 10);
    EXPECT_EQ(hledej_cestu(*h, 32000), -1);
    order(h, ukoljed, 14, 12);
    hexes[12][14].unreachable = 1;
    EXPECT_EQ(hledej_cestu(*h, 32000), -1);
    EXPECT_EQ(kreditu_k_dispozici, 100);
    hexes[12][14].unreachable = 0;
    // A take order whose neighbours are all off the map marks nothing: -1, no charge.
    order(h, ukolvezmi, -10, -10);
    EXPECT_EQ(hledej_cestu(*h, 32000), -1);
    EXPECT_EQ(kreditu_k_dispozici, 100);
}

TEST_F(PathFixture, PartialGoalAtTheStart) {
    // The target hex is water: the unit stands on the first substitute ring (value 2) and
    // nothing nearer can be reached, so it stays, with the total 5 * 2.
    hexes[10][11].teren = 4;
    nastav_vsechno();
    TQVHuman* h = person(10, 10);
    order(h, ukoljed, 11, 10);
    EXPECT_EQ(hledej_cestu(*h, 32000), 0);
    EXPECT_EQ(path_search_record().bestres, 10);
    EXPECT_EQ(path_search_record().goal1(11, 10), 0);
    EXPECT_EQ(path_search_record().goal1(12, 10), 2);
    EXPECT_EQ(path_search_record().goal1(14, 10), 6);
}

TEST_F(PathFixture, BlockingCostsOfPeople) {
    TQVHuman* h = person(10, 10);
    struct Case {
        uint8_t state;
        bool macro;
        int32_t cost;
    };
    // nervozita 5 on flat ground costing 25.
    for (const Case c :
         {Case{zavazijede, false, 30}, Case{zavaziceka, false, 40}, Case{zavazivolny, false, 30},
          Case{zavazipevny, false, 0}, Case{zavazipevny, true, 25 + 40 + 3000}}) {
        TQVHuman* b = person(12, 10, c.state);
        path_search_record().makrosearch = c.macro;
        EXPECT_EQ(cena1(*h, 12, 10, 1), c.cost) << int(c.state) << c.macro;
        hexes[10][12].jedn = nullptr;
        (void)b;
    }
    // An invisible unit of another fog group does not block.
    TQVHuman* ghost = person(12, 10, zavazipevny);
    ghost->FActivity = act_invisible;
    ghost->strana = 2;
    side_fog[1] = 1;
    side_fog[2] = 2;
    path_search_record().makrosearch = false;
    EXPECT_EQ(cena1(*h, 12, 10, 1), 25);
}

TEST_F(PathFixture, NearTargetRuleStopsAtAFixedUnit) {
    person(20, 10, zavazipevny);
    struct Case {
        int32_t x;
        bool stops;
    };
    for (const Case c : {Case{16, true}, Case{15, false}}) {
        TQVHuman* h = person(c.x, 10);
        order(h, ukoljed, 20, 10);
        const int32_t r = hledej_cestu(*h, 32000);
        if (c.stops)
            EXPECT_EQ(r, 0) << c.x;
        else
            EXPECT_GT(r, 0) << c.x;
        hexes[10][c.x].jedn = nullptr;
    }
    // Another side's unit, not the viewing player's, in a single-player game is not stopped.
    TQVHuman* other = person(16, 10);
    other->strana = 2;
    order(other, ukoljed, 20, 10);
    EXPECT_GT(hledej_cestu(*other, 32000), 0);
}

TEST(FullSearch, SwitchWithHysteresis) {
    TQVVehicle v;
    TQVHuman h;
    struct Case {
        bool on;
        int32_t distance;
        bool full;
    };
    for (const Case c : {Case{false, 12, true}, Case{false, 13, false}, Case{true, 29, true},
                         Case{true, 30, false}}) {
        v.Full_search = c.on;
        EXPECT_EQ(Test_full_search(&v, c.distance), c.full) << c.on << " " << c.distance;
    }
    EXPECT_FALSE(Test_full_search(&h, 1));
    EXPECT_FALSE(Test_full_search_units(&v, nullptr));
}

// The moves packed in a code, first first.
std::vector<int32_t> moves_of(int32_t code) {
    std::vector<int32_t> m;
    for (; code > 0; code >>= 4)
        m.push_back(code & 15);
    return m;
}

TEST_F(PathFixture, LeggedVehiclesOnlyStepForwardAndTurn) {
    TQVVehicle* v = vehicle(10, 12, velikost7, pohyb_nohy, 1);
    order(v, ukoljed, 12, 16);
    const int32_t r = hledej_cestu(*v, 32000);
    ASSERT_GT(r, 0);
    for (int32_t m : moves_of(r))
        EXPECT_TRUE(m == 2 || m == 7 || m == 8) << std::hex << r;
    EXPECT_FALSE(v->Full_search);
    // Wheels may reverse and turn while driving: the same order gives other codes.
    TQVVehicle* w = vehicle(10, 18, velikost7, pohyb_kola, 1);
    order(w, ukoljed, 12, 22);
    EXPECT_GT(hledej_cestu(*w, 32000), 0);
}

TEST_F(PathFixture, SpecialChassisChangeCostsThirty) {
    TQVVehicle* v = vehicle(10, 12, velikost7, pohyb_specialni_kola, 1);
    order(v, ukoljed, 15, 12);
    EXPECT_GT(hledej_cestu(*v, 32000), 0);
    // From the start state (mode 1), the change to mode 2 was stored at cost 30.
    EXPECT_EQ(path_search_record().mapspec(10, 12, 1, 2), 30);
    EXPECT_THROW(ulozSpec(path_search_record(), 10, 12, 1, 3, 0, 1, 5, true, false),
                 EAssertionFailed);
}

TEST_F(PathFixture, AFullQueueEndsTheSearchAsExpired) {
    clrsearch1(path_search_record());
    path_search_record().buf1 = path_search_record().buf2 + 1; // both lists meet
    const tsearchpoz before =
        path_search_record().buf[static_cast<size_t>(path_search_record().buf2)];
    uloz1(path_search_record(), 5, 5, 0, 1, 10, true);
    EXPECT_TRUE(path_search_record().expired);
    EXPECT_EQ(path_search_record().buf[static_cast<size_t>(path_search_record().buf2)].hodnpoz,
              before.hodnpoz);
    EXPECT_EQ(path_search_record().map1(5, 5), search_no_cost);
}

TEST_F(PathFixture, ClearingTouchesOnlyTheSearchedArea) {
    TQVHuman* h = person(10, 10);
    order(h, ukoljed, 15, 10);
    const int32_t first = hledej_cestu(*h, 32000);
    TQVVehicle* v = vehicle(8, 20, velikost7, pohyb_kola, 1);
    order(v, ukoljed, 14, 20);
    const int32_t vfirst = hledej_cestu(*v, 32000);
    // Repeating both after each other gives the same answers as on a fresh record.
    EXPECT_EQ(hledej_cestu(*h, 32000), first);
    EXPECT_GT(path_search_record().cleared_bytes, 0);
    EXPECT_LT(path_search_record().cleared_bytes, 200000);
    EXPECT_EQ(hledej_cestu(*v, 32000), vfirst);
    path_search_record().maps_ready = false;
    EXPECT_EQ(hledej_cestu(*h, 32000), first);
}

TEST_F(PathFixture, ASearchSeesTheMapAsItIsNow) {
    // Hex costs are kept within one search; the next search must not take them over. A wall of
    // water across the vehicle's way, beyond its exact first moves, makes the way longer.
    TQVVehicle* v = vehicle(13, 20, velikost7, pohyb_kola, 1);
    order(v, ukoljed, 33, 20);
    ASSERT_GE(hledej_cestu(*v, 32000), 0);
    const int32_t open_cost = path_search_record().bestres;
    for (int32_t y = 14; y <= 26; ++y)
        hexes[y][23].teren = 4;
    uprav_mapu_bez_zmeny_vysek();
    ASSERT_GE(hledej_cestu(*v, 32000), 0);
    const int32_t walled_cost = path_search_record().bestres;
    EXPECT_GT(walled_cost, open_cost);
    path_search_record().maps_ready = false;
    ASSERT_GE(hledej_cestu(*v, 32000), 0);
    EXPECT_EQ(path_search_record().bestres, walled_cost);
}

TEST_F(PathFixture, GoalMarkingNextToACrateAndBehindAVehicle) {
    TQVHuman* h = person(10, 10);
    order(h, ukolvezmi, 14, 14);
    clrsearch1(path_search_record());
    path_search_record().cilexists = false;
    priprav_cil_vezmi1(path_search_record(), 14, 14, 0);
    EXPECT_TRUE(path_search_record().cilexists);
    EXPECT_EQ(path_search_record().goal1(14, 14), search_no_goal);
    for (int32_t d = 0; d < 6; ++d)
        EXPECT_EQ(path_search_record().goal1(14 + dxh[d], 14 + dyh[d]), 0);
    // Pushing a size-4 vehicle facing 1: the hex three behind (direction 4) is the goal, its
    // neighbours towards facing + 1 and facing + 5 get 50.
    TQVVehicle* v = vehicle(20, 20, velikost10, pohyb_kola, 1);
    clrsearch1(path_search_record());
    priprav_cil_push1(path_search_record(), v);
    EXPECT_EQ(path_search_record().goal1(17, 20), 0);
    EXPECT_EQ(path_search_record().goal1(17 + dxh[2], 20 + dyh[2]), 50);
    EXPECT_EQ(path_search_record().goal1(17 + dxh[0], 20 + dyh[0]), 50);
    // Dodging a person's plan: the plan's hexes are no goals, their free neighbours are.
    tzadost z;
    z.ci = h;
    z.delka_planu = 1;
    z.plan_cesty[0] = {5, 5};
    z.plan_cesty[1] = {6, 5};
    TQVHuman* d = person(6, 5);
    d->plnena_zadost = &z;
    clrsearch1(path_search_record());
    priprav_cil_uhni1(path_search_record(), *d);
    EXPECT_EQ(path_search_record().goal1(5, 5), search_no_goal);
    EXPECT_EQ(path_search_record().goal1(6, 5), search_no_goal);
    EXPECT_EQ(path_search_record().goal1(7, 5), 0);
    EXPECT_EQ(path_search_record().goal1(5, 4), 0);
}

// A person boards a vehicle from the six hexes beside its body, one between each two of the
// directions around it, (vehicle hex + d[k] + d[k + 5]) with k from the vehicle's facing on; a
// ten-hex vehicle's longer body moves the two behind it one hex further back.
TEST_F(PathFixture, BoardingGoalsLieBesideTheBody) {
    struct Case {
        uint8_t size;
        std::vector<tpoint> goals, not_goals;
    };
    // A vehicle facing 0 at (20, 20): d[0] = (0, -1), d[1] = (1, 0), d[2] = (1, 1), d[3] = (0, 1),
    // d[4] = (-1, 0), d[5] = (-1, -1).
    const Case cases[] = {
        {velikost7,
         {{19, 18}, {21, 19}, {22, 21}, {21, 22}, {19, 21}, {18, 19}},
         {{20, 18}, {22, 20}, {20, 21}}},
        {velikost10,
         {{19, 18}, {21, 19}, {22, 21}, {21, 23}, {19, 22}, {18, 19}},
         {{21, 22}, {19, 21}}},
    };
    for (const Case& c : cases) {
        TQVVehicle* v = vehicle(20, 20, c.size, pohyb_kola, 0);
        clrsearch1(path_search_record());
        priprav_cil_enter1(path_search_record(), v);
        for (const tpoint& g : c.goals)
            EXPECT_EQ(path_search_record().goal1(g.x, g.y), 0)
                << int(c.size) << ' ' << g.x << ' ' << g.y;
        for (const tpoint& g : c.not_goals)
            EXPECT_EQ(path_search_record().goal1(g.x, g.y), search_no_goal)
                << int(c.size) << ' ' << g.x << ' ' << g.y;
        hexes[20][20].jedn = nullptr;
    }
    // Facing 2 turns the candidates with it: the first lies between directions 2 and 1.
    TQVVehicle* v = vehicle(20, 20, velikost10, pohyb_kola, 2);
    clrsearch1(path_search_record());
    priprav_cil_enter1(path_search_record(), v);
    EXPECT_EQ(path_search_record().goal1(22, 21), 0);
    // j = 3 and 4 (directions 5 and 0 with their neighbours) move one hex along direction 5.
    EXPECT_EQ(path_search_record().goal1(17, 18), 0);
    EXPECT_EQ(path_search_record().goal1(18, 19), search_no_goal);
    hexes[20][20].jedn = nullptr;
}

TEST_F(PathFixture, AttackGoalsByReach) {
    TQVHuman* a = person(5, 5);
    a->min_dosah_utoku = 0;
    a->max_dosah_utoku = 3;
    // A free hex at range 3: flat hexes up to 86 * 3 + 30; the last hex of the reach costs 5 more.
    clrsearch1(path_search_record());
    priprav_cil_att1(path_search_record(), *a, 15, 12, nullptr, 0);
    EXPECT_EQ(path_search_record().goal1(15, 12), search_no_goal) << "the rings start at radius 1";
    EXPECT_EQ(path_search_record().goal1(16, 12), 0);
    EXPECT_EQ(path_search_record().goal1(18, 12), 5);
    EXPECT_EQ(path_search_record().goal1(19, 12), search_no_goal);
    // Melee: a free target hex gets the value, its neighbours 20 more.
    a->max_dosah_utoku = 1;
    clrsearch1(path_search_record());
    priprav_cil_att1(path_search_record(), *a, 15, 12, nullptr, 0);
    EXPECT_EQ(path_search_record().goal1(15, 12), 0);
    EXPECT_EQ(path_search_record().goal1(16, 12), 20);
    EXPECT_EQ(path_search_record().goal1(17, 12), search_no_goal);
    // An enemy person nobody of the local attacker's group sees: the attacker walks next to it.
    a->max_dosah_utoku = 3;
    TQVHuman* enemy = person(15, 12);
    enemy->strana = 2;
    side_fog[1] = 1;
    clrsearch1(path_search_record());
    priprav_cil_att1(path_search_record(), *a, 0, 0, enemy, 0);
    EXPECT_EQ(path_search_record().goal1(16, 12), 0);
    EXPECT_EQ(path_search_record().goal1(18, 12), search_no_goal);
    enemy->kdokolikvidi[1] = 1;
    clrsearch1(path_search_record());
    priprav_cil_att1(path_search_record(), *a, 0, 0, enemy, 0);
    EXPECT_EQ(path_search_record().goal1(18, 12), 5);

    // A vehicle at range faces the target: from (18, 12) the target lies in direction 4.
    TQVVehicle* v = vehicle(5, 20, velikost7, pohyb_kola, 1);
    v->min_dosah_utoku = 0;
    v->max_dosah_utoku = 3;
    clrsearch7(path_search_record());
    priprav_cil_att7(path_search_record(), *v, 15, 12, nullptr, 0);
    EXPECT_EQ(path_search_record().goal7(18, 12, 4), 5);
    EXPECT_EQ(path_search_record().goal7(18, 12, 6), 5);
    EXPECT_EQ(path_search_record().goal7(18, 12, 1), search_no_goal);
    // In melee range of a free hex: two hexes back from it, nose towards it, sides 5 more.
    v->max_dosah_utoku = 1;
    clrsearch7(path_search_record());
    priprav_cil_att7(path_search_record(), *v, 15, 12, nullptr, 0);
    EXPECT_EQ(path_search_record().goal7(13, 12, 1), 0);
    EXPECT_EQ(path_search_record().goal7(13 + dxh[2], 12 + dyh[2], 1), 5);
}

TEST_F(PathFixture, VehiclesReverseUpToTheirTarget) {
    TQVVehicle* v = vehicle(5, 20, velikost7, pohyb_kola, 1);
    TQVHuman* p = person(15, 12);
    clrsearch7(path_search_record());
    priprav_cil_zacouvej(path_search_record(), *v, p, 0);
    // Two hexes out in direction j, facing j: the back towards the person.
    EXPECT_EQ(path_search_record().goal7(17, 12, 1), 0);
    EXPECT_EQ(path_search_record().goal7(15, 10, 0), 0);
    EXPECT_EQ(path_search_record().goal7(17, 12, 4), search_no_goal);
    // Another 7-hex vehicle: one hex further.
    TQVVehicle* t = vehicle(20, 20, velikost7, pohyb_kola, 0);
    clrsearch7(path_search_record());
    priprav_cil_zacouvej(path_search_record(), *v, t, 0);
    EXPECT_EQ(path_search_record().goal7(23, 20, 1), 0);
    EXPECT_EQ(path_search_record().goal7(22, 20, 1), search_no_goal);
}

TEST_F(PathFixture, LineOfFireOverRidgesAndPastHidingObstacles) {
    TQVHuman* a = person(5, 5);
    a->min_dosah_utoku = 0;
    a->max_dosah_utoku = 5;
    // A ridge one hex east of the target: the hexes straight behind it cannot fire over it when
    // the weapon needs a free line (type 1), while a lobbing weapon (type 0) marks them.
    hexes[12][16].vyska2 = 40;
    struct Case {
        uint8_t typ;
        int32_t behind;
    };
    for (const Case c : {Case{1, search_no_goal}, Case{0, 0}}) {
        a->typ_utoku = c.typ;
        clrsearch1(path_search_record());
        priprav_cil_att1(path_search_record(), *a, 15, 12, nullptr, 0);
        EXPECT_EQ(path_search_record().goal1(16, 12), 0)
            << int(c.typ) << ": the ridge itself can fire";
        EXPECT_EQ(path_search_record().goal1(17, 12), c.behind) << int(c.typ);
        EXPECT_EQ(path_search_record().goal1(18, 12), c.behind) << int(c.typ);
        EXPECT_EQ(path_search_record().goal1(14, 12), 0) << int(c.typ) << ": the open side";
    }
    hexes[12][16].vyska2 = 0;
    // A hiding obstacle one ring out closes its directions three rings further out.
    defenviroments.enviroments[1].obstacle = true;
    tprekazka tree;
    tree.sada = 1;
    hexes[12][16].prek = &tree;
    a->typ_utoku = 1;
    clrsearch1(path_search_record());
    priprav_cil_att1(path_search_record(), *a, 15, 12, nullptr, 0);
    EXPECT_EQ(path_search_record().goal1(17, 12), 0);
    EXPECT_EQ(path_search_record().goal1(18, 12), 0);
    EXPECT_EQ(path_search_record().goal1(19, 12), search_no_goal);
    EXPECT_EQ(path_search_record().goal1(11, 12), 0) << "the other side stays open";
    // A second tree further out on the same line does not open what the nearer one closed: from
    // four rings out, as the range test of a shot says, there is no line of fire.
    hexes[12][18].prek = &tree;
    clrsearch1(path_search_record());
    priprav_cil_att1(path_search_record(), *a, 15, 12, nullptr, 0);
    EXPECT_EQ(path_search_record().goal1(18, 12), 0);
    EXPECT_EQ(path_search_record().goal1(19, 12), search_no_goal);
    EXPECT_EQ(path_search_record().goal1(20, 12), search_no_goal);
    const TQVHuman* aim = person(15, 12);
    EXPECT_TRUE(v_dosahu_prime_strelby(*person(18, 12), *aim, 0, 5));
    EXPECT_FALSE(v_dosahu_prime_strelby(*person(19, 12), *aim, 0, 5));
    hexes[12][18].prek = nullptr;
    hexes[12][16].prek = nullptr;
    defenviroments.enviroments[1].obstacle = false;
}

TEST_F(PathFixture, MeleeVehicleGoalsAroundLargeTargetsAndTheMastodonException) {
    TQVVehicle* a = vehicle(3, 25, velikost7, pohyb_kola, 0);
    a->max_dosah_utoku = 1;
    TQVVehicle* big = vehicle(15, 15, velikost10, pohyb_kola, 0);
    // The ring around a 10-hex body: (0, -3) with facing 3 only; (1, -2) with facings 3 and 4;
    // turned to facing 1, (0, -3) lies at (+3, 0) with facing 4. A mastodon takes only the first
    // facing of each entry.
    struct Case {
        uint8_t target_facing;
        uint8_t chassis;
        int32_t x, y, facing, value;
    };
    for (const Case c :
         {Case{0, 0, 15, 12, 3, 0}, Case{0, 0, 15, 12, 4, search_no_goal}, Case{0, 0, 16, 13, 3, 0},
          Case{0, 0, 16, 13, 4, 0}, Case{1, 0, 18, 15, 4, 0}, Case{1, 0, 18, 15, 3, search_no_goal},
          Case{0, chassis_mastodont, 16, 13, 3, 0},
          Case{0, chassis_mastodont, 16, 13, 4, search_no_goal}}) {
        big->smer = c.target_facing;
        a->podvozek = c.chassis;
        clrsearch7(path_search_record());
        priprav_cil_att7_close(path_search_record(), *a, 15, 15, big, 0);
        EXPECT_EQ(path_search_record().goal7(c.x, c.y, c.facing), c.value)
            << int(c.target_facing) << ' ' << int(c.chassis) << " at " << c.x << ',' << c.y
            << " facing " << c.facing;
    }
    // A 7-hex target: three hexes back, sides 10 more, but not for a mastodon.
    hexes[15][15].jedn = nullptr;
    TQVVehicle* small = vehicle(15, 15, velikost7, pohyb_kola, 0);
    for (const int32_t chassis : {0, chassis_mastodont}) {
        a->podvozek = static_cast<uint8_t>(chassis);
        clrsearch7(path_search_record());
        priprav_cil_att7_close(path_search_record(), *a, 15, 15, small, 0);
        EXPECT_EQ(path_search_record().goal7(12, 15, 1), 0);
        EXPECT_EQ(path_search_record().goal7(12 + dxh[2], 15 + dyh[2], 1),
                  chassis ? search_no_goal : 10);
    }
}

TEST_F(PathFixture, BuildSitesAndFactoryGates) {
    // A one-hex building site at (15, 12): a person stands next to it; a 7-hex vehicle two hexes
    // out with its back to it.
    // The rules another test of this program may have loaded are put aside and given back.
    std::vector<tdefbuilding> loaded;
    loaded.swap(defbuildings.buildings);
    const int32_t loaded_count = nbuildings;
    defbuildings.buildings.resize(2);
    defbuildings.buildings[1].shape = thexshape{1, {{0, 0}}};
    nbuildings = 1;
    TQVHuman* h = person(5, 5);
    order(h, ukolstav, 15, 12);
    h->ukol->param1 = 1;
    EXPECT_GT(hledej_cestu(*h, 32000), 0);
    for (int32_t d = 0; d < 6; ++d)
        EXPECT_EQ(path_search_record().goal1(15 + dxh[d], 12 + dyh[d]), 0) << d;
    EXPECT_EQ(path_search_record().goal1(15, 12), search_no_goal);
    EXPECT_EQ(path_search_record().goal1(17, 12), search_no_goal);
    // A site held by a fixed unit that cannot step aside marks nothing: no way.
    TQVHuman* parked = person(15, 12, zavazipevny);
    EXPECT_EQ(hledej_cestu(*h, 32000), -1);
    hexes[12][15].jedn = nullptr;
    (void)parked;

    defshapes[velikost7] =
        thexshape{7, {{0, 0}, {0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}}};
    TQVVehicle* v = vehicle(5, 20, velikost7, pohyb_kola, 1);
    clrsearch7(path_search_record());
    priprav_cil_prijed_k_shape(path_search_record(), *v, 15, 12, defbuildings.buildings[1].shape,
                               0);
    EXPECT_TRUE(path_search_record().cilexists);
    EXPECT_EQ(path_search_record().goal7(17, 12, 1), 0);
    EXPECT_EQ(path_search_record().goal7(15, 10, 0), 0);
    EXPECT_EQ(path_search_record().goal7(17, 12, 4), search_no_goal);
    EXPECT_EQ(path_search_record().goal7(17, 13, 1), search_no_goal) << "nothing two steps behind";
    EXPECT_EQ(path_search_record().goal7(16, 12, 1), search_no_goal) << "one ring is too near";
    defshapes[velikost7] = {};
    defbuildings.buildings.clear();
    nbuildings = 0;

    // A factory facing 0 at (15, 15): four hexes out along its axis, facing back and forth; a
    // 10-hex vehicle drives in from five hexes out.
    TQVVehicle factory_stand_in;
    factory_stand_in.xs = 15;
    factory_stand_in.ys = 15;
    factory_stand_in.smer = 0;
    struct Case {
        uint8_t size;
        int32_t x, facing;
    };
    for (const Case c : {Case{velikost7, 19, 3}, Case{velikost7, 19, 0}, Case{velikost10, 19, 3},
                         Case{velikost10, 20, 0}}) {
        v->velikost = c.size;
        clrsearch7(path_search_record());
        Priprav_cil_zajed_do_tovarny(path_search_record(), *v, &factory_stand_in, 0);
        EXPECT_EQ(path_search_record().goal7(c.x, 15, c.facing), 0) << int(c.size) << ' ' << c.x;
        EXPECT_EQ(path_search_record().goal7(c.x, 15, 6), 0);
    }
    EXPECT_EQ(path_search_record().goal7(19, 15, 0), search_no_goal)
        << "the long vehicle starts further out";
    defbuildings.buildings.swap(loaded);
    nbuildings = loaded_count;
}

TEST_F(PathFixture, FleeingTamingAndContaminationGoals) {
    // Fleeing from a point: 250 on it, 230 on ring 1, 210 on ring 2, ... the farthest ring best.
    clrsearch1(path_search_record());
    Priprav_cil_utec1(path_search_record(), 15, 15, 3);
    EXPECT_EQ(path_search_record().goal1(15, 15), 250);
    EXPECT_EQ(path_search_record().goal1(16, 15), 230);
    EXPECT_EQ(path_search_record().goal1(17, 15), 210);
    EXPECT_EQ(path_search_record().goal1(18, 15), 190);
    EXPECT_EQ(path_search_record().goal1(19, 15), search_no_goal);
    // Taming: rings 1..8 full goals, ring 9 costs 10, the animal's hex none.
    TQVHuman* animal = person(15, 15);
    clrsearch1(path_search_record());
    Priprav_cil_ochoc(path_search_record(), animal);
    EXPECT_EQ(path_search_record().goal1(15, 15), search_no_goal);
    EXPECT_EQ(path_search_record().goal1(23, 15), 0);
    EXPECT_EQ(path_search_record().goal1(24, 15), 10);
    EXPECT_EQ(path_search_record().goal1(25, 15), search_no_goal);
    // Contamination: the six neighbours get the price.
    clrsearch1(path_search_record());
    Priprav_cil_contaminate(path_search_record(), 10, 10, 7);
    EXPECT_EQ(path_search_record().goal1(11, 10), 7);
    EXPECT_EQ(path_search_record().goal1(10, 10), search_no_goal);
    // Fleeing from an adjacent enemy: five hexes (people) or seven (vehicles) on the far side.
    hexes[15][15].jedn = nullptr;
    TQVHuman* p = person(10, 20);
    TQVHuman* enemy = person(9, 20);
    enemy->strana = 2;
    clrsearch1(path_search_record());
    Priprav_cil_UtecOdNepritele(path_search_record(), *p, enemy, 0, 0);
    EXPECT_EQ(path_search_record().cilx, 15);
    EXPECT_EQ(path_search_record().cily, 20);
    EXPECT_EQ(path_search_record().goal1(15, 20), 0);
    TQVVehicle* v = vehicle(10, 10, velikost7, pohyb_kola, 1);
    clrsearch7(path_search_record());
    Priprav_cil_UtecOdNepritele(path_search_record(), *v, nullptr, 10, 9);
    EXPECT_EQ(path_search_record().cilx, 10);
    EXPECT_EQ(path_search_record().cily, 17);
    EXPECT_EQ(path_search_record().goal7(10, 17, 2), 0);
}

// Units registered in the unit table for the searches that walk it.
struct TargetSearchFixture : PathFixture {
    void SetUp() override {
        PathFixture::SetUp();
        init_attitudes();
        init_side_fog();
        saved_types = {defhumans.classes[1].class_type, defhumans.classes[4].class_type};
        defhumans.classes[1].class_type = clt_soldier;
        defhumans.classes[4].class_type = clt_scientist;
    }
    void TearDown() override {
        for (int32_t i = 1; i <= njednotek; ++i)
            jednotky[i] = nullptr;
        njednotek = 0;
        // The demo rules may be loaded for the whole process: their class types stay.
        defhumans.classes[1].class_type = saved_types.first;
        defhumans.classes[4].class_type = saved_types.second;
        RunAwayWoundedMode.fill(0);
        nejlepsi_ukol = ukolnic;
        nejlepsi_cil = nullptr;
        PathFixture::TearDown();
    }
    std::pair<TClassType, TClassType> saved_types;
    TQVHuman* member(int32_t x, int32_t y, int32_t side, uint8_t cls, uint8_t reach) {
        TQVHuman* h = person(x, y);
        h->FTyp = jednclovek;
        h->strana = static_cast<int8_t>(side);
        h->povolani = cls;
        h->max_dosah_utoku = reach;
        h->health = h->maxhealth = 1000;
        h->placed = true;
        h->Nevhodnost_cile.fill(-1);
        h->cislo = static_cast<int16_t>(++njednotek);
        jednotky[njednotek] = h;
        return h;
    }
};

TEST_F(TargetSearchFixture, ASoldierWalksToFiringRangeAndFindsTheAttackUnderIt) {
    ktery_hrac = 1;
    TQVHuman* soldier = member(5, 10, 1, 1, 3);
    TQVHuman* enemy = member(15, 10, 2, 1, 0);
    enemy->dulezitost = 20;
    order(soldier, ukolhledejcile, 0, 0);
    // Not seen by the soldier's fog group: nothing to do, no sweeps, no charge.
    EXPECT_EQ(hledej_cile(*soldier, 1000), -1);
    EXPECT_EQ(kreditu_k_dispozici, 40000);
    // Seen: the way leads east, towards the hexes three from the enemy.
    enemy->kdokolikvidi[static_cast<size_t>(side_fog[1])] = 1;
    EXPECT_EQ(hledej_cile(*soldier, 1000) & 0xF, 2);
    EXPECT_LT(kreditu_k_dispozici, 40000);
    // At the edge of the reach: the goal under it is the attack, valued (20 + 3) / 5 + 5.
    hexes[10][5].jedn = nullptr;
    soldier->xs = 12;
    hexes[10][12].jedn = soldier;
    EXPECT_EQ(hledej_cile(*soldier, 1000), 0);
    EXPECT_EQ(nejlepsi_ukol, ukolutok);
    EXPECT_EQ(nejlepsi_cil, enemy);
    EXPECT_EQ(posl_hodnota, (20 + 3) / 5 + 5);
}

TEST_F(TargetSearchFixture, AWoundedSoldierShotAtRunsFromTheAttacker) {
    ktery_hrac = 1;
    TQVHuman* soldier = member(10, 10, 1, 1, 3);
    TQVHuman* enemy = member(9, 10, 2, 1, 3);
    enemy->kdokolikvidi[static_cast<size_t>(side_fog[1])] = 1;
    soldier->health = 400;
    soldier->kdo_postrelil = enemy->cislo;
    soldier->kdy_postrelil = 5;
    RunAwayWoundedMode[1] = 1;
    order(soldier, ukolhledejcile, 0, 0);
    EXPECT_GT(hledej_cile(*soldier, 1000), 0);
    EXPECT_EQ(nejlepsi_ukol, ukolUtecOdNepritele);
    EXPECT_EQ(nejlepsi_cil, nullptr);
    EXPECT_EQ(path_search_record().goal1(15, 10), 0)
        << "five hexes from the adjacent attacker, far side";
    EXPECT_EQ(path_search_record().goal1(14, 10), search_no_goal);
    EXPECT_EQ(soldier->kdo_postrelil, 0);
    EXPECT_EQ(soldier->kdy_postrelil, 0);
}

TEST_F(TargetSearchFixture, TargetScores) {
    TQVHuman* me = member(10, 10, 1, 1, 3);
    TQVHuman* p = member(14, 10, 2, 1, 0);
    p->dulezitost = 30;
    TQVVehicle* v = vehicle(10, 20, velikost7, pohyb_kola, 0);
    v->strana = 2;
    v->health = 600;
    v->Nevhodnost_cile.fill(-1);
    struct Case {
        const char* what;
        std::function<void()> set;
        const TQVUnit* target;
        int32_t score;
    };
    const Case cases[] = {
        {"a person: importance and distance", [] {}, p, 30 + 4},
        {"asleep", [&] { p->Slept = 3; }, p, 30 + 250 + 4},
        {"incapacitated", [&] { p->Slept = 0, p->health = 250; }, p, 30 + 250 + 4},
        {"a cached score wins", [&] { p->Nevhodnost_cile[1] = 7; }, p, 7},
        {"a score below -1 is never a target", [&] { p->Nevhodnost_cile[1] = -5; }, p, -1},
        {"an unarmed vehicle", [] {}, v, 220 + 10},
        {"an armed vehicle", [&] { v->zbran = 3, v->max_dosah_utoku = 4; }, v, 70 + 10},
        {"a wrecked vehicle", [&] { v->health = 250; }, v, -1},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(nevhodnost_cile(*me, *c.target), c.score) << c.what;
    }
}

// A unit of a computer player's attack rates a disabled target anew, as any unit would, unless
// the attack finishes people off and the target is a person; a fit target keeps its rating.
TEST_F(TargetSearchFixture, AnAttackMacroRatesADisabledTargetAnew) {
    TQVHuman* me = member(10, 10, 1, 1, 3);
    TQVHuman* p = member(14, 10, 2, 1, 0);
    TQVVehicle* v = vehicle(10, 20, velikost7, pohyb_kola, 0);
    v->strana = 2;
    p->dulezitost = 30;
    struct Case {
        const char* what;
        int32_t macro, murder; // murder: the hook's answer
        const TQVUnit* target;
        int32_t health, score;
    };
    const Case cases[] = {
        {"no macro: the rating", 0, 0, p, 200, 7},
        {"an attack macro, disabled person: anew", 5, 0, p, 200, 30 + 250 + 4},
        {"an attack macro, fit person: the rating", 5, 0, p, 600, 7},
        {"finishing people off: the rating", 5, 1, p, 200, 7},
        {"finishing people off, a vehicle: anew", 5, 1, v, 200, -1},
        {"another macro: the rating", 5, -1, p, 200, 7},
    };
    for (const Case& c : cases) {
        me->macro = c.macro;
        UnitSimHooks.macro_attack_murder = [&c](int32_t m) {
            EXPECT_EQ(m, c.macro);
            return c.murder;
        };
        p->health = v->health = c.health;
        p->Nevhodnost_cile.fill(7);
        v->Nevhodnost_cile.fill(7);
        EXPECT_EQ(nevhodnost_cile(*me, *c.target), c.score) << c.what;
    }
    UnitSimHooks.macro_attack_murder = nullptr;
    me->macro = 0;
}

// A wounded friendly animal is a living friend: a scientist's healing goal, never a mechanic's
// repair goal.
TEST_F(TargetSearchFixture, AWoundedAnimalIsHealedNotRepaired) {
    const TClassType saved = defhumans.classes[3].class_type;
    defhumans.classes[3].class_type = clt_mechanic;
    struct Case {
        uint8_t cls;
        ttaskkind job; // the job found next to the animal, ' ' none
    };
    for (const Case c : {Case{cl_scientist, ukolheal}, Case{cl_mechanic, ukolnic}}) {
        SCOPED_TRACE(int{c.cls});
        TQVHuman* worker = member(10, 10, 1, c.cls, 0);
        TQVVehicle* animal = vehicle(11, 10, velikost1, pohyb_kola, 0);
        animal->typ_vozidla = typvozidla_zvire;
        animal->health = 400;
        animal->maxhealth = 1000;
        animal->placed = true;
        animal->cislo = static_cast<int16_t>(++njednotek);
        jednotky[njednotek] = animal;
        order(worker, ukolhledejcile, 0, 0);
        nejlepsi_ukol = ukolnic;
        nejlepsi_cil = nullptr;
        hledej_cile(*worker, 1000);
        EXPECT_EQ(nejlepsi_ukol, c.job);
        EXPECT_EQ(nejlepsi_cil, c.job == ukolnic ? nullptr : animal);
        hexes[10][10].jedn = nullptr;
        hexes[10][11].jedn = nullptr;
        jednotky[worker->cislo] = nullptr;
        jednotky[animal->cislo] = nullptr;
    }
    defhumans.classes[3].class_type = saved;
}

TEST_F(TargetSearchFixture, ADodgeStepsOffTheRequestersWay) {
    TQVHuman* mover = member(5, 5, 1, 1, 0);
    TQVHuman* d = member(7, 5, 1, 1, 0);
    tzadost z;
    z.ci = mover;
    z.delka_planu = 3;
    for (int32_t i = 0; i <= 3; ++i)
        z.plan_cesty[static_cast<size_t>(i)] = {5 + i, 5};
    d->plnena_zadost = &z;
    order(d, ukoluhni, 0, 0);
    const int32_t code = zkousej_uhnout(*d, 250);
    ASSERT_GT(code, 0);
    const int32_t dir = (code & 0xF) - 1;
    ASSERT_GE(dir, 0);
    ASSERT_LE(dir, 5);
    EXPECT_NE(5 + dyh[dir], 5) << "one step off the row of the plan, not along it";
    d->plnena_zadost = nullptr;
}

TEST_F(TargetSearchFixture, CratesForAPlayersOrderByDistanceAndStraightRoutes) {
    const TClassType saved_engineer = defhumans.classes[2].class_type;
    defhumans.classes[2].class_type = clt_engineer;
    TQVHuman* engineer = member(12, 12, 1, 2, 0);
    engineer->odhrace = true;
    const int32_t g = side_fog[1];
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            jakvidet(x, y, static_cast<size_t>(g)) = 1;
    std::vector<std::unique_ptr<TQVUnit>> crates;
    std::vector<std::unique_ptr<tjednabedna>> list;
    const auto crate = [&](int32_t x, int32_t y) {
        crates.push_back(std::make_unique<TQVUnit>());
        TQVUnit* c = crates.back().get();
        c->FTyp = jednbedny;
        c->CrateType = 1;
        c->xs = x;
        c->ys = y;
        c->placed = true;
        hexes[y][x].jedn = c;
        list.push_back(std::make_unique<tjednabedna>());
        list.back()->obj = c;
        list.back()->next = seznam_beden;
        seznam_beden = list.back().get();
        return c;
    };
    // The destination (27, 12). Eleven hexes from it: a goal with 15 x 11. Thirteen: only when
    // within eight hexes of the engineer and reachable by a straight route.
    TQVUnit* eleven = crate(27, 23);
    crate(27, 25);
    crate(14, 12);
    clrsearch1(path_search_record());
    EXPECT_EQ(Priprav_cil_vezmi(path_search_record(), *engineer, nullptr, 0, true, 0, 12, 27),
              eleven);
    EXPECT_EQ(path_search_record().goal1(27, 22), 15 * 11);
    EXPECT_EQ(path_search_record().goal1(28, 26), search_no_goal)
        << "13 hexes away and far from the unit";
    EXPECT_EQ(path_search_record().goal1(15, 12), 15 * 13);
    // Rock across both straight routes: that crate is no goal.
    hexes[12][13].teren = 3;
    hexes[13][12].teren = 3;
    nastav_vsechno();
    clrsearch1(path_search_record());
    path_search_record().cilexists = false;
    EXPECT_EQ(Priprav_cil_vezmi(path_search_record(), *engineer, nullptr, 0, true, 0, 12, 27),
              eleven);
    EXPECT_EQ(path_search_record().goal1(15, 12), search_no_goal);
    // Not the player's order: only within 12 hexes, at the plain price.
    engineer->odhrace = false;
    clrsearch1(path_search_record());
    path_search_record().cilexists = false;
    EXPECT_EQ(Priprav_cil_vezmi(path_search_record(), *engineer, nullptr, 0, false, 0, 12, 27),
              eleven);
    EXPECT_EQ(path_search_record().goal1(27, 22), 0);
    // A crate the engineer dropped itself is left alone.
    eleven->FActivity = engineer->cislo;
    clrsearch1(path_search_record());
    path_search_record().cilexists = false;
    EXPECT_EQ(Priprav_cil_vezmi(path_search_record(), *engineer, nullptr, 0, false, 0, 12, 27),
              nullptr);
    for (const auto& c : crates)
        hexes[c->ys][c->xs].jedn = nullptr;
    seznam_beden = nullptr;
    defhumans.classes[2].class_type = saved_engineer;
}

} // namespace
} // namespace kelm
