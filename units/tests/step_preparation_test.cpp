// Step preparation, the idle decision, strolls, requests to step aside, the validity of tasks,
// and the refusals of callers that pass the wrong kind of unit.
#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "map/hex_map.h"
#include "map/sight.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/step_preparation.h"
#include "units/task_fulfilment.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimWorld;

TEST(StepPreparation, OneHexStepsBecomeRelativeToTheFacing) {
    TSimWorld w;
    struct Case {
        int32_t facing, direction, relative;
    };
    for (const Case& c :
         {Case{0, 1, act_forward_right}, Case{5, 1, act_back_right}, Case{1, 1, act_forward},
          Case{1, 0, act_forward_left}, Case{1, 4, act_back}, Case{1, 3, act_back_right},
          Case{1, 5, act_back_left}}) {
        TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 1, c.facing);
        h->SetActivity(c.direction + 1);
        priprav_cinnost(h);
        EXPECT_EQ(h->FActivity, c.relative) << c.facing << " " << c.direction;
        EXPECT_EQ(h->smerpoh, c.direction);
        EXPECT_EQ(h->dalsix, w.cx() + dxh[c.direction]);
        EXPECT_EQ(h->dalsiy, w.cy() + dyh[c.direction]);
        EXPECT_EQ(h->nfazi, test::StepPhases(h->rychlost, test::kFlatCost));
        EXPECT_TRUE(h->nadvou);
        remove_unit_correctly(h, false);
        jednotky[h->cislo] = nullptr;
        free_unit_object(h);
    }
}

TEST(StepPreparation, AnIdleStepIntoTheImpossibleIsNoStep) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 1, 1);
    w.Block(w.cx() + 1, w.cy());
    h->SetActivity(2);
    priprav_cinnost(h);
    EXPECT_EQ(h->FActivity, act_none) << "no task: the step is dropped";
    TSimWorld::Order(h, ukoljed, w.cx() + 3, w.cy());
    h->SetActivity(2);
    priprav_cinnost(h);
    EXPECT_EQ(h->FActivity, act_wait) << "with a task it waits";
    EXPECT_EQ(h->nfazi, defml.waiting_cannot);
    EXPECT_EQ(h->plan, 0);
}

TEST(StepPreparation, TurnsTakeThreePhasesForAHuman) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 1, 0);
    h->SetActivity(act_left);
    priprav_cinnost(h);
    EXPECT_EQ(h->smerpoh, 5);
    EXPECT_EQ(h->nfazi, 3);
    EXPECT_EQ(h->zavazeni, zavazijede);
    w.Run(4);
    EXPECT_EQ(h->smer, 5);
}

// A bulldozer whose next step is impassable clears the way: the obstacle right in front of it
// (the three hexes ahead of the hex before its nose, left to right), or else a removable one
// drawn from the rings 2 and 3 around it, becomes a first task to attack that place, ahead of
// the task it was on; with no obstacle it gives that task up.
TEST(StepPreparation, ABulldozerFacingTheImpassableAttacksTheObstacleInItsWay) {
    TSimWorld w;
    UnitSimHooks.Unit_is_buldozer = [](const TQVUnit&) { return true; };
    const auto closed = [](TQVUnit*, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; };
    UnitSimHooks.zkus_jet7 = closed;
    UnitSimHooks.zkus_jet10 = closed;
    UnitSimHooks.zkus_jet19 = closed;
    const bool removable = defenviroments.enviroments[1].destroy;
    defenviroments.enviroments[1].destroy = true;
    tvehiclecreate r;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.unitcr.nplaced = true;
    r.unitcr.side = 1;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.chas = 3; // seven hexes
    r.eng = r.con = r.weap = 1;
    r.nfuel = 10000;
    TQVVehicle* v = create_vehicle(r);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->velikost, velikost7);
    v->smer = 0;
    // Ahead of a bulldozer facing 0 at (x, y): (x, y - 1), and past it (x - 1, y - 2), (x, y - 2),
    // (x + 1, y - 1).
    const int32_t x = v->xs, y = v->ys;
    std::vector<tprekazka> obstacles(32);
    size_t used = 0;
    auto put = [&](int32_t ox, int32_t oy) {
        tprekazka& o = obstacles[used++];
        o.xs = ox;
        o.ys = oy;
        o.sada = 1;
        hexes[oy][ox].prek = &o;
    };
    auto clear = [&] {
        for (size_t i = 0; i < used; ++i)
            hexes[obstacles[i].ys][obstacles[i].xs].prek = nullptr;
        used = 0;
    };
    auto step = [&] {
        TSimWorld::Order(v, ukoljed, x, y - 8);
        v->SetActivity(act_forward);
        priprav_cinnost(v);
    };

    put(x + 1, y - 1);
    put(x, y - 2);
    step();
    EXPECT_EQ(v->FActivity, act_none);
    ASSERT_NE(v->ukol, nullptr);
    EXPECT_EQ(v->ukol->druh, ukolutoknamisto);
    EXPECT_EQ(v->ukol->cilxs, x) << "the middle one comes before the one on the right";
    EXPECT_EQ(v->ukol->cilys, y - 2);
    EXPECT_TRUE(v->odhrace) << "the player's task list stays the player's";
    ASSERT_NE(v->ukol->dalsi, nullptr);
    EXPECT_EQ(v->ukol->dalsi->druh, ukoljed) << "the move goes on afterwards";
    EXPECT_EQ(v->plan, 0);
    clear();
    destroy_unit_tasks(v);

    ring_walk(x, y, 3, [&](int32_t ox, int32_t oy, int32_t, int32_t) { put(ox, oy); });
    step();
    ASSERT_NE(v->ukol, nullptr);
    EXPECT_EQ(v->ukol->druh, ukolutoknamisto);
    EXPECT_EQ(vzdalenost(x, y, v->ukol->cilxs, v->ukol->cilys), 3);
    EXPECT_NE(hexes[v->ukol->cilys][v->ukol->cilxs].prek, nullptr);
    clear();
    destroy_unit_tasks(v);

    step();
    EXPECT_EQ(v->FActivity, act_none);
    EXPECT_EQ(v->ukol, nullptr) << "nothing to clear: the task is given up";
    defenviroments.enviroments[1].destroy = removable;
}

TEST(IdleBehaviour, AStrollStaysNearAHomeHexAndNeverStartsFromAHomeUnit) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    h->freemode = true;
    h->odhrace = false;
    for (int32_t i = 0; i < 400; ++i) {
        popojdi_clovicku(h);
        if (h->FActivity != act_none) w.Run(40);
        EXPECT_LE(vzdalenost(h->xs, h->ys, w.cx(), w.cy()), 7);
    }

    TQVHuman* carried = w.AddHuman(w.cx() - 5, w.cy());
    carried->domovx = -1;
    carried->domovy = h->cislo; // home is a unit
    const int32_t before = randomseed(TRandStream::cinnosti);
    popojdi_clovicku(carried);
    EXPECT_EQ(carried->FActivity, act_none);
    EXPECT_EQ(randomseed(TRandStream::cinnosti), before) << "no draw either";
}

// Homesickness, with a home 3 hexes wide and 5 idle decisions of patience: each decision away
// from the home hex counts, the one past the patience sends the unit home with an aggressive
// move (its own task, not the player's), unless the unit on the home hex has its own home within
// 2 hexes, which halves the count. Near home, busy, held or on a player's task it counts nothing.
TEST(IdleBehaviour, HomesicknessBringsAStrayHome) {
    TSimWorld w;
    const tdefml saved = defml;
    defml.hs_distance = 3;
    defml.hs_delay = 5;
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* h = w.AddHuman(x, y);
    h->freemode = true;
    h->odhrace = false;
    h->domovx = x - 5;
    h->domovy = y;
    for (int32_t i = 1; i <= 5; ++i) {
        obsluz_stesk(h);
        EXPECT_EQ(h->stesk, i);
        EXPECT_EQ(h->ukol, nullptr);
    }
    obsluz_stesk(h);
    EXPECT_EQ(h->stesk, 0);
    ASSERT_NE(h->ukol, nullptr);
    EXPECT_EQ(h->ukol->druh, ukolagrjed);
    EXPECT_EQ(h->ukol->cilxs, x - 5);
    EXPECT_EQ(h->ukol->cilys, y);
    EXPECT_FALSE(h->odhrace);

    // A task of its own does not stop it counting; a player's task, a held unit, a busy one and
    // one near home count nothing.
    h->stesk = 2;
    obsluz_stesk(h);
    EXPECT_EQ(h->stesk, 3) << "its own task";
    destroy_unit_tasks(h);
    struct Case {
        const char* what;
        bool freemode, player_task;
        int32_t activity, home_x;
    };
    for (const Case& c : {Case{"held", false, false, act_none, x - 5},
                          Case{"on a player's task", true, true, act_none, x - 5},
                          Case{"waiting", true, false, act_wait, x - 5},
                          Case{"near home", true, false, act_none, x - 3}}) {
        h->freemode = c.freemode;
        if (c.player_task) TSimWorld::Order(h, ukoljed, x + 2, y);
        h->SetActivity(c.activity);
        h->domovx = c.home_x;
        h->stesk = 4;
        obsluz_stesk(h);
        EXPECT_EQ(h->stesk, 0) << c.what;
        destroy_unit_tasks(h);
        h->SetActivity(act_none);
    }

    // Someone at home whose own home is near: the count halves and the unit stays.
    h->freemode = true;
    h->domovx = x - 5;
    TQVHuman* settled = w.AddHuman(x - 5, y);
    settled->domovx = x - 5;
    settled->domovy = y + 2;
    h->stesk = 5;
    obsluz_stesk(h);
    EXPECT_EQ(h->stesk, 3);
    EXPECT_EQ(h->ukol, nullptr);
    settled->domovy = y + 3;
    h->stesk = 5;
    obsluz_stesk(h);
    ASSERT_NE(h->ukol, nullptr) << "a home 3 hexes off does not count";
    EXPECT_EQ(h->ukol->druh, ukolagrjed);
    destroy_unit_tasks(h);

    // A home that is a unit: a building to enter, another unit to walk to.
    TQVBuilding* depot = w.AddBuilding(1, x + 6, y);
    ASSERT_NE(depot, nullptr);
    struct Home {
        TQVUnit* unit;
        ttaskkind kind;
    };
    for (const Home& home : {Home{depot, ukolvlez}, Home{settled, ukoljed}}) {
        h->domovx = -1;
        h->domovy = home.unit->cislo;
        h->stesk = 0;
        for (int32_t i = 1; i <= 5; ++i)
            obsluz_stesk(h);
        EXPECT_EQ(h->stesk, 5);
        EXPECT_EQ(h->ukol, nullptr);
        obsluz_stesk(h);
        EXPECT_EQ(h->stesk, 0);
        ASSERT_NE(h->ukol, nullptr);
        EXPECT_EQ(h->ukol->druh, home.kind);
        EXPECT_EQ(h->ukol->cilobj, home.unit);
        destroy_unit_tasks(h);
    }
    h->domovy = 0;
    h->stesk = 5;
    obsluz_stesk(h);
    EXPECT_EQ(h->stesk, 5) << "no home unit: nothing changes";
    EXPECT_EQ(h->ukol, nullptr);
    defml = saved;
}

// A unit told to stand (a task of its own, not the player's) looks for work and otherwise keeps
// standing: however long it has been away from home, it is not sent home.
TEST(IdleBehaviour, AStandingUnitStaysWhereItStands) {
    TSimWorld w;
    const tdefml saved = defml;
    defml.hs_distance = 3;
    defml.hs_delay = 5;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    h->freemode = true;
    h->domovx = w.cx() - 6;
    TSimWorld::Order(h, ukolStuj, 0, 0, nullptr, false, false);
    h->stesk = 5;
    for (int32_t i = 0; i < 8; ++i) {
        tick = i;
        jestli_nemas_zadny_ukol_tak_si_neco_vymysli(h);
        ASSERT_NE(h->ukol, nullptr);
        EXPECT_EQ(h->ukol->druh, ukolStuj) << i;
        EXPECT_EQ(h->stesk, 5) << i;
        EXPECT_EQ(h->FActivity, act_none) << i;
    }
    defml = saved;
}

TEST(IdleBehaviour, AServedRequestBecomesAStepAsideTask) {
    TSimWorld w;
    TQVHuman* mover = w.AddHuman(w.cx(), w.cy(), 1, 1, 1);
    TQVHuman* idle = w.AddHuman(w.cx() + 1, w.cy());
    idle->freemode = false;
    idle->zavazeni = zavazivolny;
    mover->plan = 2 | (2 << 4); // two steps east
    uhybne_manevry(mover);
    ASSERT_NE(idle->plnena_zadost, nullptr);
    EXPECT_EQ(idle->plnena_zadost->akceptovana, 1);
    EXPECT_EQ(idle->plnena_zadost->delka_planu, 2);
    jestli_nemas_zadny_ukol_tak_si_neco_vymysli(idle);
    ASSERT_NE(idle->ukol, nullptr);
    EXPECT_EQ(idle->ukol->druh, ukoluhni);
}

TEST(Requests, WhoIsAskedDependsOnTheAskerAndTheNatureFlag) {
    TSimWorld w;
    TQVHuman* asker = w.AddHuman(w.cx(), w.cy(), 1);
    TQVHuman* enemy_animal = w.AddHuman(w.cx() + 2, w.cy(), 2);
    enemy_animal->narod = 0;
    enemy_animal->zavazeni = zavazivolny;
    tpoint plan[2] = {{w.cx(), w.cy()}, {w.cx() + 2, w.cy()}};
    tzadost* request = nullptr;
    zkus_pozadavky_xy(asker, w.cx() + 2, w.cy(), false, 1, plan, request);
    EXPECT_EQ(enemy_animal->plnena_zadost, nullptr) << "an enemy on a path is not asked";
    zkus_pozadavky_xy(asker, w.cx() + 2, w.cy(), true, 1, plan, request);
    EXPECT_NE(enemy_animal->plnena_zadost, nullptr) << "nature is asked off a site";
    asker->plan = 0;
    uhybne_manevry(asker); // a plan of 0 asks nobody
    EXPECT_EQ(asker->zadosti, request);
}

// A vehicle's plan holds moves relative to its facing; the hexes asked to be cleared are those
// its steps will lead through: a move leaves it facing the move's direction (away from it when
// reversing), a turn on the spot turns it, and a ten-hex vehicle reverses straight back.
TEST(Requests, AVehiclesPathFollowsItsFacingThroughTheMovesOfItsPlan) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    struct Case {
        uint8_t size;
        int32_t plan;
        std::vector<tpoint> hexes; // after the start
    };
    const std::vector<Case> cases{
        // forward-left to direction 5, on forward, a right turn to facing 0, forward
        {velikost7,
         act_forward_left | act_forward << 4 | act_right << 8 | act_forward << 12,
         {{x - 1, y - 1}, {x - 2, y - 2}, {x - 2, y - 3}}},
        // back-right moves in direction 2 and leaves the nose to direction 5
        {velikost7,
         act_back_right | act_forward << 4 | act_forward << 8,
         {{x + 1, y + 1}, {x, y}, {x - 1, y - 1}}},
        // a left turn to facing 5, forward-right to direction 0
        {velikost7, act_left | act_forward_right << 4, {{x, y - 1}}},
        // the ten-hex one backs into (x, y + 1) and then faces direction 5
        {velikost10,
         act_back_right | act_forward << 4 | act_forward << 8,
         {{x, y + 1}, {x - 1, y}, {x - 2, y - 1}}},
    };
    for (const Case& c : cases) {
        TQVVehicle v;
        v.FTyp = jednvozidlo;
        v.strana = 1;
        v.narod = 1;
        v.velikost = c.size;
        v.xs = x;
        v.ys = y;
        v.smer = 0;
        v.plan = c.plan;
        TQVHuman* last = w.AddHuman(c.hexes.back().x, c.hexes.back().y);
        ASSERT_NE(last, nullptr);
        last->zavazeni = zavazivolny;
        uhybne_manevry(&v);
        ASSERT_NE(last->plnena_zadost, nullptr) << int(c.size) << ' ' << c.plan;
        const tzadost& r = *last->plnena_zadost;
        ASSERT_EQ(r.delka_planu, c.hexes.size()) << int(c.size) << ' ' << c.plan;
        EXPECT_EQ(r.plan_cesty[0].x, x);
        EXPECT_EQ(r.plan_cesty[0].y, y);
        for (size_t i = 0; i < c.hexes.size(); ++i) {
            EXPECT_EQ(r.plan_cesty[i + 1].x, c.hexes[i].x)
                << int(c.size) << ' ' << c.plan << ' ' << i;
            EXPECT_EQ(r.plan_cesty[i + 1].y, c.hexes[i].y)
                << int(c.size) << ' ' << c.plan << ' ' << i;
        }
        vyhoveno_zadosti(last); // served: the request goes
        EXPECT_EQ(v.zadosti, nullptr);
        remove_unit_correctly(last, false);
        jednotky[last->cislo] = nullptr;
        free_unit_object(last);
    }
}

// A building clears three lanes in its facing direction, from its left neighbour, itself and its
// right neighbour, two hexes out and on for the lane's length, one request for all of them; it
// moves free units, units at work and nature's animals alike, and its entrances the same way.
TEST(Requests, ABuildingClearsItsExitLanesAndEntrances) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    TQVBuilding* b = w.AddBuilding(1, x, y); // facing 0, the entrance at (0, 1)
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->smer, 0);
    // Facing 0 is (0, -1); the start hexes are (x - 1, y), (x, y) and (x + 1, y + 1).
    const std::vector<tpoint> lanes{{x - 1, y - 2}, {x - 1, y - 3}, {x - 1, y - 4},
                                    {x, y - 2},     {x, y - 3},     {x, y - 4},
                                    {x + 1, y - 1}, {x + 1, y - 2}, {x + 1, y - 3}};
    TQVHuman* free_one = w.AddHuman(x, y - 2);
    free_one->zavazeni = zavazivolny;
    TQVHuman* working = w.AddHuman(x + 1, y - 3);
    working->zavazeni = zavazipevny;
    TQVHuman* animal = w.AddHuman(x - 1, y - 4, 2);
    animal->narod = 0;
    animal->zavazeni = zavazijede;
    TQVHuman* beside = w.AddHuman(x + 2, y - 2);
    beside->zavazeni = zavazivolny;
    vyklidit_vyjezd(b, 3);
    for (const TQVHuman* asked : {free_one, working, animal}) {
        ASSERT_NE(asked->plnena_zadost, nullptr) << asked->xs << ' ' << asked->ys;
        EXPECT_EQ(asked->plnena_zadost, free_one->plnena_zadost) << "one request";
    }
    EXPECT_EQ(beside->plnena_zadost, nullptr) << "off the lanes";
    const tzadost& r = *free_one->plnena_zadost;
    EXPECT_EQ(r.ci, b);
    EXPECT_EQ(r.akceptovana, 3);
    ASSERT_EQ(r.delka_planu, lanes.size());
    EXPECT_EQ(r.plan_cesty[0].x, x);
    EXPECT_EQ(r.plan_cesty[0].y, y);
    for (size_t i = 0; i < lanes.size(); ++i) {
        EXPECT_EQ(r.plan_cesty[i + 1].x, lanes[i].x) << i;
        EXPECT_EQ(r.plan_cesty[i + 1].y, lanes[i].y) << i;
    }
    for (TQVHuman* asked : {free_one, working, animal})
        vyhoveno_zadosti(asked);
    EXPECT_EQ(b->zadosti, nullptr) << "served by all three, the request goes";

    TQVHuman* at_door = w.AddHuman(x, y + 1);
    at_door->zavazeni = zavazipevny;
    vyklidit_vstupy(b);
    ASSERT_NE(at_door->plnena_zadost, nullptr) << "a building moves a unit at work";
    EXPECT_EQ(at_door->plnena_zadost->ci, b);
    vyhoveno_zadosti(at_door);
    // A human inside asks for the same entrance, but only free units make way for it.
    TQVHuman* inside = w.AddHuman(x - 3, y);
    remove_unit_correctly(inside, false);
    inside->jeuvnitr = b;
    vyklidit_vstupy(inside);
    EXPECT_EQ(at_door->plnena_zadost, nullptr);
    at_door->zavazeni = zavazivolny;
    vyklidit_vstupy(inside);
    ASSERT_NE(at_door->plnena_zadost, nullptr);
    EXPECT_EQ(at_door->plnena_zadost->ci, inside);
    vyhoveno_zadosti(at_door);
    inside->jeuvnitr = nullptr;
}

TEST(Requests, WrongCallersAreRefusedInTheirOwnWords) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    h->velikost = 0;
    h->plan = 3;
    try {
        uhybne_manevry(h);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("Cemu se to sakra uhejba???"), std::string::npos);
    }
    try {
        vyklidit_vyjezd(h, 3);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Nikdo jiny nez budova nema vyjezd, aby ho vyklidil");
    }
    TQVVehicle vehicle;
    vehicle.FTyp = jednvozidlo;
    try {
        vyklidit_vstupy(&vehicle);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Vehicle not supported in 'vyklidit_vstupy'");
    }
    try {
        Vyloz_nakladak(&vehicle, h);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Base error while drop.");
    }
}

// Capturing a building lasts the table's phases for its kind and the engineer's skill (above 10
// counts as 10) plus 49; the capturer faces it and is fixed at the work.
TEST(Starters, CapturingLastsByTheBuildingKindAndTheEngineeringSkill) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* h = w.AddHuman(x, y);
    TQVBuilding* b = w.AddBuilding(1, x + 3, y); // direction 1 from the human
    ASSERT_NE(b, nullptr);
    const int32_t saved_kind = defbuildings.buildings[1].kind;
    struct Case {
        int32_t kind, skill, nfazi;
    };
    for (const Case& c :
         {Case{0, 0, 54}, Case{0, 3, 52}, Case{0, 10, 51}, Case{1, 0, 62}, Case{1, 4, 59},
          Case{1, 10, 56}, Case{3, 0, 52}, Case{3, 8, 50}, Case{5, 2, 51}, Case{7, 3, 51},
          Case{7, 4, 50}, Case{7, 9, 29}, Case{7, 12, 29}}) {
        defbuildings.buildings[1].kind = c.kind;
        h->skills[2] = static_cast<uint8_t>(c.skill);
        h->smer = 4;
        h->zavazeni = zavazivolny;
        zacni_obsazovat(h, b);
        EXPECT_EQ(h->FActivity, act_capture);
        EXPECT_EQ(h->nfazi, c.nfazi) << "kind " << c.kind << " skill " << c.skill;
        EXPECT_EQ(h->faze, 0);
        EXPECT_EQ(h->cilcinnosti, b);
        EXPECT_EQ(h->zavazeni, zavazipevny);
        EXPECT_EQ(h->smer, 1);
        EXPECT_TRUE(h->novacinnost);
    }
    defbuildings.buildings[1].kind = saved_kind;
    TQVHuman* other = w.AddHuman(x - 2, y);
    try {
        zacni_obsazovat(h, other);
        ADD_FAILURE() << "a human is no building to capture";
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("Assertion failure"), std::string::npos);
    }
}

// A carrier hands its load to a store of a base: the base's pool gains it and the carrier is
// empty; an artefact only drops the carrier's transport link; a store without a base takes
// nothing. A cargo vehicle unloads its three materials at once.
TEST(Deliveries, LoadsGoToTheBaseOfTheStore) {
    // What the hooks below record outlives the world that holds them.
    std::vector<std::array<int32_t, 3>> added;
    int32_t updated = 0;
    TSimWorld w;
    UnitSimHooks.add_material_to_base = [&](int32_t base, int32_t material, int32_t amount) {
        added.push_back({base, material, amount});
    };
    TQVBuilding* depot = w.AddBuilding(1, w.cx() + 3, w.cy());
    ASSERT_NE(depot, nullptr);
    ASSERT_GE(depot->base, 1);
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());

    struct Case {
        const char* what;
        int32_t base; // the store's base; -1 keeps the depot's own
        uint8_t conese;
        std::vector<std::array<int32_t, 3>> added;
        uint8_t conese_after;
        int32_t koliknese_after;
    };
    const int32_t own = depot->base;
    for (const Case& c :
         {Case{"oil to a base", -1, 2, {{own, 2, 10}}, 0, 0}, Case{"an artefact", -1, 4, {}, 4, 10},
          Case{"cans to a store without a base", 0, 1, {}, 1, 10}}) {
        depot->base = c.base < 0 ? own : c.base;
        h->conese = c.conese;
        h->koliknese = 10;
        h->transport = depot;
        added.clear();
        odevzdej_bednicku(h, depot);
        EXPECT_EQ(added, c.added) << c.what;
        EXPECT_EQ(h->conese, c.conese_after) << c.what;
        EXPECT_EQ(h->koliknese, c.koliknese_after) << c.what;
        EXPECT_EQ(h->transport == nullptr, c.base != 0) << c.what;
    }
    depot->base = own;

    TQVVehicle* v = w.AddVehicle(w.cx() - 4, w.cy() - 4);
    ASSERT_NE(v, nullptr);
    UnitSimHooks.Update_cargo = [&](TQVVehicle&) { ++updated; };
    v->Kolik_ceho_veze = {9, 4, 3, 2, 0};
    v->transport = depot;
    added.clear();
    Vyloz_nakladak(v, depot);
    const std::vector<std::array<int32_t, 3>> unloaded{{own, 1, 4}, {own, 2, 3}, {own, 3, 2}};
    EXPECT_EQ(added, unloaded);
    EXPECT_EQ(v->Kolik_ceho_veze[1] + v->Kolik_ceho_veze[2] + v->Kolik_ceho_veze[3], 0);
    EXPECT_EQ(v->transport, nullptr);
    EXPECT_EQ(updated, 1) << "the totals are made again";
}

// The work the target search found next to a unit becomes tasks by its kind: transport on the
// target with no parameter, crates taken at their hex (or, carrying, delivered), unloading on a
// store; healing and repairing are no vehicle's work.
TEST(FoundWork, TheFoundJobBecomesTheUnitsTask) {
    std::vector<std::array<int32_t, 3>> added;
    TSimWorld w;
    UnitSimHooks.add_material_to_base = [&](int32_t base, int32_t material, int32_t amount) {
        added.push_back({base, material, amount});
    };
    TQVBuilding* depot = w.AddBuilding(1, w.cx() + 3, w.cy());
    ASSERT_NE(depot, nullptr);
    TQVVehicle* v = w.AddVehicle(w.cx() - 4, w.cy() - 4);
    ASSERT_NE(v, nullptr);
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    struct Case {
        bool vehicle;
        char found;
        uint8_t carrying;
        ttaskkind task; // ' ': none
        bool on_target, delivered;
    };
    for (const Case& c :
         {Case{false, '<', 0, ukoltransport, true, false},
          Case{true, '<', 0, ukoltransport, true, false},
          Case{false, 'C', 0, ukolvezmi, false, false}, Case{false, 'C', 1, ' ', false, true},
          Case{true, 'C', 0, ukolvezmi, false, false}, Case{false, 'v', 1, ' ', false, true},
          Case{true, 'v', 0, ukolvyloz, true, false}, Case{true, 'l', 0, ' ', false, false},
          Case{true, 'r', 0, ' ', false, false}}) {
        TQVUnit* u = c.vehicle ? static_cast<TQVUnit*>(v) : h;
        destroy_unit_tasks(u);
        h->conese = c.carrying;
        h->koliknese = c.carrying ? 5 : 0;
        added.clear();
        nejlepsi_ukol = c.found;
        nejlepsi_cil = depot;
        udelej_to_co_sis_nasla_jednotko(u);
        const std::string what = std::string(c.vehicle ? "vehicle " : "human ") + c.found;
        if (c.task == ' ') {
            EXPECT_EQ(u->ukol, nullptr) << what;
        } else {
            ASSERT_NE(u->ukol, nullptr) << what;
            EXPECT_EQ(u->ukol->druh, c.task) << what;
            EXPECT_EQ(u->ukol->dalsi, nullptr) << what << ": the only task";
            EXPECT_EQ(u->ukol->cilxs, depot->xs) << what;
            EXPECT_EQ(u->ukol->cilys, depot->ys) << what;
            EXPECT_EQ(u->ukol->cilobj, c.on_target ? depot : nullptr) << what;
            EXPECT_EQ(u->ukol->param1, 0) << what;
        }
        EXPECT_EQ(!added.empty(), c.delivered) << what;
        EXPECT_EQ(u->FActivity, act_none) << what;
    }
    destroy_unit_tasks(h);
    destroy_unit_tasks(v);
}

// Starting an attack: a human facing its target (or crawling) fires; one facing elsewhere
// first turns, to the right when the target lies one or two directions clockwise, else to the
// left; an apeman facing it only stands fixed; a tiger waits two phases.
TEST(Starters, AnAttackStartsWithATurnUnlessTheAttackerFacesItsTarget) {
    TSimWorld w;
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* target = w.AddHuman(x + 3, y, 2); // direction 1 from (x, y)
    struct Case {
        int32_t cls, facing;
        bool crawling;
        int32_t activity, faze, nfazi; // -1: the activity's own, untouched
        bool on_target;
        uint8_t zavazeni;
        int32_t smerpoh; // -1: not read
    };
    for (const Case& c : {Case{1, 1, false, act_attack, 1, 2, true, zavazipevny, -1},
                          Case{1, 0, false, act_attack_right, 1, 4, true, zavazijede, 1},
                          Case{1, 5, false, act_attack_right, 1, 4, true, zavazijede, 0},
                          Case{1, 4, false, act_attack_left, 1, 4, true, zavazijede, 3},
                          Case{1, 2, false, act_attack_left, 1, 4, true, zavazijede, 1},
                          Case{1, 4, true, act_attack, 1, 2, true, zavazipevny, -1},
                          Case{cl_apeman, 1, false, act_none, -1, -1, false, zavazipevny, -1},
                          Case{cl_tiger, 4, false, act_wait, 1, 2, false, zavazipevny, -1}}) {
        TQVHuman* h = w.AddHuman(x, y, 1, c.cls, c.facing);
        ASSERT_NE(h, nullptr);
        h->plizi = c.crawling;
        h->zavazeni = zavazivolny;
        zacni_utocit(h, target);
        const std::string what = "class " + std::to_string(c.cls) + " facing " +
                                 std::to_string(c.facing) + (c.crawling ? " crawling" : "");
        EXPECT_EQ(h->FActivity, c.activity) << what;
        if (c.faze >= 0) {
            EXPECT_EQ(h->faze, c.faze) << what;
            EXPECT_EQ(h->nfazi, c.nfazi) << what;
        }
        EXPECT_EQ(h->cilcinnosti, c.on_target ? target : nullptr) << what;
        EXPECT_EQ(h->zavazeni, c.zavazeni) << what;
        if (c.smerpoh >= 0) {
            EXPECT_EQ(h->smerpoh, c.smerpoh) << what;
        }
        remove_unit_correctly(h, false);
        jednotky[h->cislo] = nullptr;
        free_unit_object(h);
    }
}

TEST(TaskValidity, AStandTaskLastsItsTicks) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    TSimWorld::Order(h, ukolStuj, 0, 0);
    h->ukol->param1 = 35;
    h->ukol->param2 = 100;
    tick = 134;
    EXPECT_TRUE(zkontroluj_aktualnost_ukolu(h));
    tick = 135;
    EXPECT_FALSE(zkontroluj_aktualnost_ukolu(h));
    h->ukol->param2 = 0;
    EXPECT_TRUE(zkontroluj_aktualnost_ukolu(h)) << "the start tick is taken now";
    EXPECT_EQ(h->ukol->param2, 135);
}

TEST(TaskValidity, AFailingPatrolTaskIsRemovedForGoodAndTheNextWaits) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    TSimWorld::Order(h, ukolvylez, 0, 0, nullptr, true); // only valid inside a building
    TSimWorld::Order(h, ukolvylez, 0, 0, nullptr, true);
    pln_ukol(h);
    ASSERT_NE(h->ukol, nullptr);
    EXPECT_EQ(h->ukol->druh, ukolvylez);
    EXPECT_EQ(h->ukol->dalsi, nullptr) << "one removed for good, not moved to the end";
}

TEST(TaskFulfilment, AnUnreachableGoalExpiresAfterItsTime) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    UnitSimHooks.hledej_cestu = [](TQVUnit&, int32_t) { return -1; };
    TSimWorld::Order(h, ukoljed, w.cx() + 5, w.cy());
    int32_t impossible = 0;
    for (int32_t t = 0; t < 400 && h->ukol; ++t) {
        w.Run(1);
        impossible += std::count_if(w.calls.begin(), w.calls.end(), [](const auto& c) {
            return c.hook == "SetInterfaceHint" && c.a == 457;
        });
        w.calls.clear();
    }
    EXPECT_EQ(h->ukol, nullptr);
    EXPECT_GT(tick - 1, MaxTaskExpireTime);
    EXPECT_LE(tick - 1, MaxTaskExpireTime + 1 + defml.waiting_cannot + 1);
    EXPECT_GT(impossible, 1) << "feedback on every retry";
}

} // namespace
} // namespace kelm
