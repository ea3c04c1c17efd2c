// The work tasks start at their target: construction times and research phases, a factory's
// vehicle paid from its base (and waiting for material when the base is short), research only of
// the technologies the lab may do, humans entering a building and getting out again, taking from
// a crate and delivering to the depot, and the finished vehicle leaving with its driver.
#include "core/diag/assertion.h"
#include "core/startup/global_init.h"
#include "map/bases.h"
#include "map/cargo.h"
#include "map/drive_tests.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_creators.h"
#include "platform/utf.h"
#include "rules/building_rules.h"
#include "rules/display_texts.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/arrival_work.h"
#include "units/inside_buildings.h"
#include "units/task_fulfilment.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_calls.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kelm {
namespace {

using test::THookCall;
using test::TSimWorld;

// The match covers the hook name, the unit and the first argument. Further arguments are ignored
// and repeats are not counted, so a test that needs "exactly once" or a hint's duration compares
// whole THookCall records with std::count. In the SetInterfaceHint calls looked for here, the unit
// slot holds 1 rather than a unit's number.
bool has_call(const std::vector<THookCall>& calls, const std::string& hook, int32_t unit,
              int32_t a) {
    return std::any_of(calls.begin(), calls.end(), [&](const THookCall& c) {
        return c.hook == hook && c.unit == unit && c.a == a;
    });
}

// A base of side 1 with a depot (type 1), a factory (type 4) and a laboratory (type 2) of the
// demo rules, the vehicle parts 1-1-1-1 at known prices and times, and the work hooks set.
struct TArrivalWorld {
    // Members are built in this order, so the simulated world exists before the two tables below
    // are copied and before the constructor body places buildings in it. It is also destroyed
    // last, after the destructor body has put the tables back.
    TSimWorld w;
    TQVBuilding* depot = nullptr;
    TQVBuilding* factory = nullptr;
    TQVBuilding* lab = nullptr;
    tdefvehicles saved_parts = defvehicles;
    std::array<tdeftech, maxtechs + 1> saved_techs = deftechs;

    TArrivalWorld() {
        clear_bases();
        init_techs();
        depot = building(1, 0, 4);
        factory = building(4, 5, 4);
        lab = building(2, -5, 4);
        auto& v = defvehicles;
        // The four costs add up per material: 10 + 3 + 1 + 6 = 20 of material 1, 4 + 2 = 6 of
        // material 2 and 1 + 2 = 3 of material 3. A pool of 100 each must therefore end at 80, 94
        // and 97, so changing a number here means changing the factory test's expected pool.
        v.chassis[1].material = {0, 10, 4, 1};
        v.engines[1].material = {0, 3, 2, 0};
        v.controls[1].material = {0, 1, 0, 0};
        v.weapons[1].material = {0, 6, 0, 2};
        // Together 20 + 5 + 5 + 10 = 40, which at upgrade 100 gives a factory 801 phases, the
        // count the factory test expects.
        v.chassis[1].time = 20;
        v.engines[1].time = 5;
        v.controls[1].time = 5;
        v.weapons[1].time = 10;
        v.chassis[1].produced_in = v.engines[1].produced_in = v.controls[1].produced_in =
            v.weapons[1].produced_in = 0;
        // The tests that drive units through pln_ukol or Run depend on these assignments to reach
        // the work functions. Tests that call work_task_near or work_task_arrived directly go past
        // them.
        UnitSimHooks.task_at_once = work_task_at_once;
        UnitSimHooks.task_near = work_task_near;
        UnitSimHooks.pln_ukol_v_budove = pln_ukol_v_budove;
        UnitSimHooks.zkus_vyjet_z_budovy = zkus_vyjet_z_budovy;
    }
    // Restores the part and technology tables, which tests change freely through this fixture. It
    // does not cover defbuildings, MikroParams, MatDiff or the limits, so a test that changes one
    // of those has to put it back itself.
    ~TArrivalWorld() {
        defvehicles = saved_parts;
        deftechs = saved_techs;
        clear_bases();
        init_techs();
    }
    // The offsets count from the world's centre. The check is a non-fatal EXPECT because the fatal
    // gtest assertions can't be used in a function that returns a value, so a null result marks
    // the test failed and is still returned.
    TQVBuilding* building(int32_t type, int32_t dx, int32_t dy) {
        TQVBuilding* b = w.AddBuilding(type, w.cx() + dx, w.cy() + dy);
        EXPECT_NE(b, nullptr);
        return b;
    }
    // Puts a human straight into a building without an order, an entrance or a check of the room.
    // The human is created on the map, taken off it and then linked by hand, and both directions
    // of the link must agree: the building's list and count, and the human's jeuvnitr. It also
    // takes over the building's coordinates, as an occupant does.
    TQVHuman* inside(TQVBuilding* b, int32_t cls) {
        TQVHuman* h = w.AddHuman(w.cx() + 10 + b->nuvnitr, w.cy() - 8, 1, cls);
        remove_unit(h, true);
        // The list counts from 1: the count goes up first, so the first occupant lands in slot 1
        // and the count is also the index of the last one.
        b->uvnitr[++b->nuvnitr] = h;
        h->jeuvnitr = b;
        h->xs = b->xs;
        h->ys = b->ys;
        return h;
    }
    // The first entrance hex of a building.
    static void entrance(const TQVBuilding* b, int32_t& x, int32_t& y) {
        // A fatal assertion leaves just this helper, not the calling test, and x and y then keep
        // the values the caller gave them. The points are offsets from the building's own hex,
        // hence the additions below.
        ASSERT_TRUE(b->vchody && b->vchody->count > 0);
        x = b->xs + b->vchody->points[0].x;
        y = b->ys + b->vchody->points[0].y;
    }
    // Returned by reference, so a test can both set the stock and read what is left after a
    // payment. Use it while a TArrivalWorld is alive, because the fixture clears the bases when it
    // is built and when it ends.
    static std::array<int32_t, 4>& pool() { return pools[1]->mats; }
};

TEST(ArrivalWork, ConstructionTimesAndResearchPhases) {
    struct Case {
        int32_t kind, parts, upgrade, phases;
    };
    // (10 + 20 + 5 + 5) x 20 (factory) or x 30 (workshop) x 100 div the upgrade, + 1.
    for (const Case& c : {Case{bud_factory, 40, 100, 801}, Case{bud_workshop, 40, 100, 1201},
                          Case{bud_factory, 40, 200, 401}, Case{bud_workshop, 7, 300, 71},
                          Case{bud_factory, 0, 100, 1}}) {
        // For the workshop with 7 parts, 7 x 30 x 100 / 300 = 70, plus 1 gives 71. With no parts
        // at all the sum is 0 and the added 1 still leaves one phase, so a construction never has
        // zero length.
        EXPECT_EQ(doba_konstrukce(c.kind, c.parts, c.upgrade), c.phases)
            << c.kind << " " << c.parts << " " << c.upgrade;
    }
    // Reaching ADD_FAILURE means nothing was thrown. The message is searched for a fragment rather
    // than compared whole, so text added around it doesn't break the test.
    try {
        doba_konstrukce(bud_lab, 40, 100);
        ADD_FAILURE() << "a lab builds no vehicles";
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("Unknown doba_konstrukce"), std::string::npos);
    }
    // Weapons 8 and 48 take the side's upgrade 24 in percent.
    TArrivalWorld aw;
    // All three weapons get the same time, so a difference in the results can come only from the
    // weapon number: 40 at 50 per cent is 20 and at 150 per cent is 60, while weapon 9 stays at 40
    // whatever the percentage. The fixture's destructor restores the times.
    defvehicles.weapons[8].time = defvehicles.weapons[48].time = defvehicles.weapons[9].time = 40;
    EXPECT_EQ(weapon_construction_time(8, 50), 20);
    EXPECT_EQ(weapon_construction_time(48, 150), 60);
    EXPECT_EQ(weapon_construction_time(9, 50), 40);
    // Research takes 50 phases per unit of time: 12 x 50 = 600 here, and the lab test's time of 10
    // gives 500.
    deftechs[3].time = 12;
    EXPECT_EQ(doba_vyzkumu(3), 600);
}

TEST(ArrivalWork, AFactoryPaysForItsVehicleOrWaitsForMaterialAndTellsThePlayerOnce) {
    TArrivalWorld aw;
    TArrivalWorld::pool() = {0, 100, 100, 100};
    TSimWorld::Order(aw.factory, ukolkonstruuj, 0, 0);
    // Each parameter packs two part numbers, the second multiplied by 256, so 1 + 256 asks for
    // part 1 twice. The low part of param2 is the control, which is where the limit test further
    // down puts its controler value.
    aw.factory->ukol->param1 = 1 + 256 * 1;
    aw.factory->ukol->param2 = 1 + 256 * 1;
    pln_ukol(aw.factory);
    EXPECT_EQ(aw.factory->FActivity, act_factory_construct);
    EXPECT_EQ(aw.factory->faze, 1);
    EXPECT_EQ(aw.factory->nfazi, 801);
    EXPECT_EQ(aw.factory->crchassis, 1);
    EXPECT_EQ(TArrivalWorld::pool(), (std::array<int32_t, 4>{0, 80, 94, 97}));
    // A paid order is used up as the construction starts. The unpaid one below stays with the
    // factory instead.
    EXPECT_FALSE(aw.factory->ukol);
    EXPECT_TRUE(has_call(aw.w.calls, "sail_event", aw.factory->cislo, 6));

    // A poor base: the hint once, then the factory waits for material and tries again.
    make_idle(aw.factory);
    // The vehicle needs 20 of material 1 and the pool holds 5, so the order can't be paid.
    TArrivalWorld::pool() = {0, 5, 0, 0};
    aw.w.calls.clear();
    TSimWorld::Order(aw.factory, ukolkonstruuj, 0, 0);
    aw.factory->ukol->param1 = 1 + 256;
    aw.factory->ukol->param2 = 1 + 256;
    // The order is given once, before the loop, and the second pass works on the same task, which
    // must therefore survive the first refusal. make_idle ends the wait at once, so the factory
    // tries again without 35 ticks being run.
    for (int i = 0; i < 2; ++i) {
        make_idle(aw.factory);
        pln_ukol(aw.factory);
        EXPECT_EQ(aw.factory->FActivity, act_wait_for_material);
        EXPECT_EQ(aw.factory->nfazi, 35);
    }
    // Two attempts and one matching record show that the second attempt stays silent. The
    // comparison includes the 10000, which has_call would not look at.
    EXPECT_EQ(std::count(aw.w.calls.begin(), aw.w.calls.end(),
                         THookCall{"SetInterfaceHint", 1, 455, 10000}),
              1);
    EXPECT_TRUE(aw.factory->ukol) << "the order waits for the material";
    // A refusal takes nothing, not even the 5 that are there: payment is all or nothing.
    EXPECT_EQ(TArrivalWorld::pool(), (std::array<int32_t, 4>{0, 5, 0, 0}));
}

TEST(ArrivalWork, ALabResearchesOnlyWhatItMayWithTheRequiredTechnologies) {
    // lab is the module the technology asks for and req its required technology, where 0 stands
    // for no requirement, as the first case starts without one. req_done says whether technology 4
    // is already researched by side 1.
    struct Case {
        std::string name;
        int32_t lab, req;
        bool req_done, starts;
    };
    for (const Case& c :
         {Case{"basic lab", 9, 0, false, true}, Case{"a module the lab lacks", 12, 0, false, false},
          Case{"requirement missing", 9, 4, false, false},
          Case{"requirement researched", 9, 4, true, true}}) {
        SCOPED_TRACE(c.name);
        TArrivalWorld aw;
        const int32_t t = 6;
        deftechs[t].lab = static_cast<uint8_t>(c.lab);
        deftechs[t].req1 = static_cast<uint8_t>(c.req);
        deftechs[t].req2 = 0;
        deftechs[t].time = 10;
        // Written in every case, also when false, so that the result doesn't depend on what the
        // case before left.
        techs[4][1].res = c.req_done;
        TSimWorld::Order(aw.lab, ukolzkoumej, 0, 0);
        aw.lab->ukol->param1 = t;
        pln_ukol(aw.lab);
        // The order goes away whether the research starts or is refused, so a refused lab does not
        // keep trying as a factory without material does.
        EXPECT_FALSE(aw.lab->ukol);
        EXPECT_EQ(aw.lab->FActivity == act_research, c.starts);
        if (c.starts) {
            EXPECT_EQ(aw.lab->research, t);
            EXPECT_EQ(aw.lab->nfazi, 500);
            EXPECT_EQ(aw.lab->faze, 1);
            // For this event the unit slot carries the technology's number, not the lab's.
            EXPECT_TRUE(has_call(aw.w.calls, "sail_event", t, 57));
        }
    }
}

TEST(ArrivalWork, AHumanEntersABuildingWithRoomAndGetsOutByAFreeEntrance) {
    TArrivalWorld aw;
    int32_t x = 0, y = 0;
    TArrivalWorld::entrance(aw.factory, x, y);
    TQVHuman* h = aw.w.AddHuman(x, y, 1, cl_mechanic);
    ASSERT_TRUE(je_ve_vchodu(h, aw.factory));
    // Were the building a double laser, manning it would link it anew.
    int32_t relinked = 0;
    // The factory poses as a double laser for this one entry, so that the call made on manning can
    // be observed without building a real one.
    UnitSimHooks.Unit_is_DoubleLaser = [&aw](const TQVUnit& u) { return &u == aw.factory; };
    UnitSimHooks.Process_DoubleLaser = [&](TQVUnit& u) {
        // The count goes up only if the human is already linked to the building when the hook
        // runs. Relinking before the entry is complete would leave the count at 0 and fail the
        // test.
        if (&u == aw.factory && h->jeuvnitr == aw.factory) ++relinked;
    };
    TSimWorld::Order(h, ukolvlez, aw.factory->xs, aw.factory->ys, aw.factory);
    aw.w.Run(3);
    EXPECT_EQ(relinked, 1);
    // Both hooks go back to their defaults before the human leaves again, so the exit runs without
    // them. They also hold references to this test's locals and must not outlive it.
    UnitSimHooks.Unit_is_DoubleLaser = unit_sim_default::Unit_is_DoubleLaser;
    UnitSimHooks.Process_DoubleLaser = unit_sim_default::Process_DoubleLaser;
    EXPECT_EQ(h->jeuvnitr, aw.factory);
    EXPECT_EQ(aw.factory->nuvnitr, 1);
    EXPECT_EQ(aw.factory->uvnitr[1], h);
    // Entering has to clear the hex as well as set the link, otherwise the human would be on the
    // map and inside at once. The way out below checks the reverse: link gone, count back to 0 and
    // the hex holding the human again.
    EXPECT_NE(hexes[y][x].jedn, h) << "the human left its hex";
    EXPECT_TRUE(has_call(aw.w.calls, "sail_event", aw.factory->cislo, 28));

    // Out again: onto an entrance hex, standing, and the building's event.
    TSimWorld::Order(h, ukolvylez, 0, 0);
    aw.w.Run(2);
    EXPECT_EQ(h->jeuvnitr, nullptr);
    EXPECT_EQ(aw.factory->nuvnitr, 0);
    EXPECT_TRUE(je_ve_vchodu(h, aw.factory));
    EXPECT_EQ(hexes[h->ys][h->xs].jedn, h);
    EXPECT_TRUE(has_call(aw.w.calls, "sail_event", aw.factory->cislo, 29));
}

// A way may run on past the entrance the human goes in by. Inside, the human is off the map: no
// hex holds it, the building keeps every hex it covered, and the moves left of the way are not
// walked from inside (which would write the human beside the building and take the building off
// its own hex when the step ended).
TEST(ArrivalWork, AHumanWhoseWayRunsOnPastTheEntranceStaysOffTheMapInside) {
    TArrivalWorld aw;
    TQVBuilding* b = aw.lab;
    int32_t x = 0, y = 0;
    TArrivalWorld::entrance(b, x, y);
    TQVHuman* h = aw.w.AddHuman(x, y, 1, cl_scientist);
    ASSERT_TRUE(je_ve_vchodu(h, b));
    // The building's hexes, and a free neighbour of its own hex for the way to go on to.
    std::vector<std::pair<int32_t, int32_t>> covered;
    // Every row has its own first and last column, so the scan takes the bounds from the row.
    // Hexes are indexed row first, while the stored pairs are column first, matching the way they
    // are unpacked below.
    for (int32_t row = map->hminy; row <= map->hmaxy; ++row)
        for (int32_t col = map->hminx[row]; col <= map->hmaxx[row]; ++col)
            if (hexes[row][col].jedn == b) covered.emplace_back(col, row);
    int32_t way = -1;
    for (int32_t d = 0; d < 6 && way < 0; ++d) {
        const int32_t nx = b->xs + dxh[d], ny = b->ys + dyh[d];
        // The order of the conditions matters: invalid_hex must pass before the hex array is
        // indexed. The hex must also be empty and open to a step by this human, since a way onto a
        // blocked hex could not show a step being walked from inside. The loop stops at the first
        // direction that fits.
        if (!invalid_hex(nx, ny) && !hexes[ny][nx].jedn && zkus_jet1(h, nx, ny, 6) > 0) way = d;
    }
    ASSERT_GE(way, 0) << "the building's hex has a free neighbour";
    TSimWorld::Order(h, ukolvlez, b->xs, b->ys, b);
    h->plan = way + 1; // the way's next move: a one-hex unit's step is its direction + 1
    aw.w.Run(40);      // well past the end of any step
    ASSERT_EQ(h->jeuvnitr, b);
    EXPECT_EQ(h->xs, b->xs);
    EXPECT_EQ(h->ys, b->ys);
    EXPECT_FALSE(is_step_activity(h->FActivity)) << "activity " << h->FActivity;
    EXPECT_FALSE(h->nadvou);
    // The list was taken before the human entered, so this catches a hex the building lost during
    // the run. The scan after it covers the whole map, because a stray step could have written the
    // human to any hex.
    for (const auto& [col, row] : covered)
        EXPECT_EQ(hexes[row][col].jedn, b) << "hex " << col << "," << row;
    for (int32_t row = map->hminy; row <= map->hmaxy; ++row)
        for (int32_t col = map->hminx[row]; col <= map->hmaxx[row]; ++col)
            EXPECT_NE(hexes[row][col].jedn, h) << "the occupant on hex " << col << "," << row;
}

TEST(ArrivalWork, AnEonTakesTheHumanOffTheMapWhileItWorksOnIt) {
    TArrivalWorld aw;
    const int32_t saved_kind = defbuildings.buildings[4].kind;
    // The kind is changed in the rules table, so the factory already standing is treated as an eon
    // from here on. The fixture doesn't save this table, hence the restore at the end.
    defbuildings.buildings[4].kind = bud_eon;
    int32_t x = 0, y = 0;
    TArrivalWorld::entrance(aw.factory, x, y);
    TQVHuman* h = aw.w.AddHuman(x, y, 2, cl_scientist);
    TSimWorld::Order(h, ukolvlez, aw.factory->xs, aw.factory->ys, aw.factory);
    aw.w.Run(2);
    EXPECT_EQ(h->FActivity, act_eon);
    EXPECT_EQ(h->nfazi, 50);
    // During the work the human is neither placed on the map nor listed as an occupant, as the
    // count of 0 below shows. Code that looks for it by hex or by building will not find it.
    EXPECT_FALSE(h->placed);
    EXPECT_NE(hexes[y][x].jedn, h) << "not put back on its hex after its tick";
    EXPECT_EQ(aw.factory->nuvnitr, 0);
    defbuildings.buildings[4].kind = saved_kind;
}

TEST(ArrivalWork, AFullBuildingRefusesWithHint456) {
    TArrivalWorld aw;
    // The room is read from the rules, so the test follows a change of the demo data. The helper
    // fills the building past any entry check, and the next human is then one too many.
    const int32_t room = defbuildings.buildings[4].humans;
    for (int32_t i = 0; i < room; ++i)
        aw.inside(aw.factory, cl_soldier);
    int32_t x = 0, y = 0;
    TArrivalWorld::entrance(aw.factory, x, y);
    TQVHuman* h = aw.w.AddHuman(x, y, 1, cl_mechanic);
    TSimWorld::Order(h, ukolvlez, aw.factory->xs, aw.factory->ys, aw.factory);
    aw.w.Run(2);
    EXPECT_EQ(h->jeuvnitr, nullptr);
    // The refusal drops the order, so the human doesn't keep asking at the entrance and repeating
    // the hint.
    EXPECT_FALSE(h->ukol);
    EXPECT_TRUE(has_call(aw.w.calls, "SetInterfaceHint", 1, 456));
}

TEST(ArrivalWork, AHumanTakesTenFromACrateAndDeliversThemToTheDepot) {
    TArrivalWorld aw;
    TQVHuman* h = aw.w.AddHuman(aw.w.cx(), aw.w.cy() - 6, 1, cl_engineer);
    tcratecreate r;
    r.unitcr.x = h->xs + 1;
    r.unitcr.y = h->ys;
    r.unitcr.nplaced = true;
    r.nkolik = 2;
    r.nCrateType = 1;
    TQVUnit* crate = create_crates(r);
    ASSERT_NE(crate, nullptr);
    // A crate counts in units of ten: it starts at 2, and after one take it stands at 1 while the
    // human carries 10. The carried kind matches the crate type, 1.
    ASSERT_EQ(crate->stav1, 2);
    const int32_t exp = h->experiences[skillengineering];
    TSimWorld::Order(h, ukolvezmi, crate->xs, crate->ys, nullptr);
    h->ukol->param1 = 1;
    pln_ukol(h);
    EXPECT_EQ(h->conese, 1);
    EXPECT_EQ(h->koliknese, 10);
    EXPECT_EQ(crate->stav1, 1);
    EXPECT_GT(h->experiences[skillengineering], exp);
    EXPECT_EQ(h->FActivity, act_wait);
    EXPECT_FALSE(h->ukol) << "a player's take ends when the human is full";

    // At the depot's entrance the load goes into the base.
    TArrivalWorld::pool() = {0, 0, 0, 0};
    // The human is moved by taking it off the map, changing its coordinates and placing it again.
    // Changing xs and ys while it is placed would leave its old hex still holding it. make_idle
    // then ends the wait left from the take, so the new order can run.
    remove_unit(h, true);
    TArrivalWorld::entrance(aw.depot, h->xs, h->ys);
    place_unit(h, true);
    make_idle(h);
    TSimWorld::Order(h, ukolvyloz, aw.depot->xs, aw.depot->ys, aw.depot);
    aw.w.Run(1);
    EXPECT_EQ(TArrivalWorld::pool()[1], 10);
    EXPECT_EQ(h->conese, 0);
    EXPECT_EQ(h->FActivity, act_wait);
    EXPECT_EQ(h->nfazi, 20);
}

TEST(ArrivalWork, ACarrierLoadsFromTheBaseOnlyWhatLiesAboveMatDiffPlusNine) {
    struct Case {
        int32_t above, loaded;
    };
    for (const Case& c : {Case{9, 0}, Case{10, 10}, Case{25, 10}}) {
        SCOPED_TRACE(c.above);
        TArrivalWorld aw;
        // With the reserve at 3 the cases start from pools of 12, 13 and 28. 12 is 9 above the
        // reserve and gives nothing, 13 gives 10 and ends exactly at 3, and 28 also gives just 10
        // and ends at 18, since one load is 10.
        MatDiff = 3;
        TArrivalWorld::pool() = {0, MatDiff + c.above, 0, 0};
        aw.depot->transport = aw.factory;
        aw.depot->transport_mat = 1;
        int32_t x = 0, y = 0;
        TArrivalWorld::entrance(aw.depot, x, y);
        TQVHuman* h = aw.w.AddHuman(x, y, 1, cl_engineer);
        TSimWorld::Order(h, ukoltransport, aw.depot->xs, aw.depot->ys, aw.depot);
        // The task counts as handled even when nothing could be loaded, so true says nothing about
        // the load. The human's task differs after the call, so the checks below read h->ukol
        // afresh.
        ASSERT_TRUE(work_task_near(*h, *h->ukol));
        EXPECT_EQ(h->koliknese, c.loaded);
        EXPECT_EQ(TArrivalWorld::pool()[1], MatDiff + c.above - c.loaded);
        // A loaded carrier remembers the building it loaded at. That is how the delivery further
        // down can turn into a new transport order back to the depot.
        EXPECT_EQ(h->transport, c.loaded ? aw.depot : nullptr);
        // Loaded, it takes the material to the building the depot sends to.
        EXPECT_EQ(h->ukol != nullptr, c.loaded > 0);
        if (h->ukol) {
            EXPECT_EQ(h->ukol->druh, ukolvyloz);
            EXPECT_EQ(h->ukol->cilobj, aw.factory);
        }
        // Put back before the continue, so the case that loads nothing leaves the global at 0 too.
        MatDiff = 0;
        if (c.loaded == 0) continue;
        // Delivered at the target's store, the carrier goes back for the next load.
        aw.factory->base = aw.depot->base;
        const int32_t saved_kind = defbuildings.buildings[4].kind;
        // The delivery target has to count as a store and belong to the depot's base, so the
        // factory takes the warehouse kind for this step and gives it back at the end of the case.
        defbuildings.buildings[4].kind = bud_warehouse;
        remove_unit(h, true);
        TArrivalWorld::entrance(aw.factory, h->xs, h->ys);
        place_unit(h, true);
        ASSERT_TRUE(work_task_near(*h, *h->ukol));
        EXPECT_EQ(h->koliknese, 0);
        ASSERT_TRUE(h->ukol);
        EXPECT_EQ(h->ukol->druh, ukoltransport);
        EXPECT_EQ(h->ukol->cilobj, aw.depot);
        defbuildings.buildings[4].kind = saved_kind;
    }
    // A carrier that is neither a person nor a vehicle is the program's fault.
    TArrivalWorld aw;
    TSimWorld::Order(aw.lab, ukoltransport, aw.depot->xs, aw.depot->ys, aw.depot);
    try {
        work_task_near(*aw.lab, *aw.lab->ukol);
        ADD_FAILURE() << "no error";
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("Transport fatal error."), std::string::npos);
    }
}

TEST(ArrivalWork, AClassChangeInsideStopsAtTheSidesLimitOfSpecialClasses) {
    struct Case {
        std::string name;
        int32_t new_class, count;
        bool changes;
        int32_t hint;
    };
    // Outside multiplayer and skirmish the limit is 100.
    for (const Case& c : {Case{"a mechanic", cl_mechanic, 100, true, 0},
                          Case{"a sniper under the limit", cl_sniper, 99, true, 0},
                          Case{"a sniper at the limit", cl_sniper, 100, false, 415}}) {
        SCOPED_TRACE(c.name);
        TArrivalWorld aw;
        // With this answer the first two cases go through, so the side's limit remains the one
        // reason for a refusal.
        UnitStateHooks.canChangeProfession = [](const TQVHuman&, const TQVUnit*, int32_t) {
            return -2;
        };
        int32_t hints = 0;
        SIH_Proc = [&hints](const std::u16string&, int32_t, bool) { ++hints; };
        TQVHuman* h = aw.inside(aw.factory, cl_soldier);
        MikroParams[1].SpecProfessions = c.count;
        TSimWorld::Order(h, ukolrekvalifikuj, 0, 0);
        h->ukol->param1 = c.new_class;
        pln_ukol(h);
        EXPECT_FALSE(h->ukol);
        EXPECT_EQ(h->FActivity == act_change_class, c.changes);
        if (c.changes) {
            EXPECT_EQ(h->cimbude, c.new_class);
        }
        // An accepted sniper raises the count, 99 to 100, and a refused one leaves it at 100. The
        // mechanic changes class with the count already at 100 and doesn't touch it, so the limit
        // concerns special classes alone.
        EXPECT_EQ(MikroParams[1].SpecProfessions,
                  c.count + (c.changes && c.new_class == cl_sniper ? 1 : 0));
        EXPECT_EQ(hints, c.hint == 415 ? 1 : 0);
        SIH_Proc = nullptr;
        UnitStateHooks.canChangeProfession = nullptr;
        MikroParams[1].SpecProfessions = 0;
    }
}

// The refusals at a side's limits tell the limit: its absolute value in the text, as a game
// hint of 10 s and an interface hint of 5 s for the local side.
TEST(ArrivalWork, ARefusalAtASidesLimitTellsTheLimit) {
    struct Case {
        std::string name;
        int32_t control, tech_level, limit, text;
    };
    const auto saved_limits = limit_ComputerVehicles;
    const auto saved_remote = limit_RemoteVehicles;
    const auto saved_spec = limit_SpecProfessions;
    const bool saved_multi = Multiplayer, saved_skirmish = skirmish;
    const int32_t saved_viewer = ktery_hrac;
    for (const Case& c : {Case{"computer control", controler_computer, 0, 2, 411},
                          Case{"the last computer level", controler_computer, 3, 3, 412},
                          Case{"remote control", controler_radar, 0, 4, 413},
                          Case{"the last remote level", controler_radar, 3, 1, 414},
                          Case{"a special class", 0, 0, 7, 415}}) {
        SCOPED_TRACE(c.name);
        TArrivalWorld aw;
        // These switch the limits to the tables set below. Outside both modes a fixed limit of 100
        // would apply and the small limits of the cases would never be reached.
        Multiplayer = skirmish = true;
        ktery_hrac = 1;
        std::vector<std::pair<std::u16string, int32_t>> game, interface;
        DisplayTextHooks.AddHint = [&](const std::u16string& t, int32_t ms, int32_t, int32_t,
                                       int32_t) { game.emplace_back(t, ms); };
        SIH_Proc = [&](const std::u16string& t, int32_t ms, bool) {
            interface.emplace_back(t, ms);
        };
        UnitSimHooks.LangGetString = [](int32_t text) {
            // The template keeps a %d for the code under test to fill in, so the first case must
            // produce "text 411: 2". That checks the text number and the limit together.
            return u"text " + platform::Utf8ToUtf16(std::to_string(text)) + u": %d";
        };
        const int32_t first = c.control == controler_radar ? tech_Opto1 : tech_Comp1;
        // Level 3 of a limit table is reached by giving side 1 the technology two after the first
        // of its group. The level 0 cases leave the technologies alone and so read entry 0.
        if (c.tech_level == 3) techs[static_cast<size_t>(first) + 2][1].res = true;
        if (c.control != 0) {
            auto& limits =
                c.control == controler_radar ? limit_RemoteVehicles : limit_ComputerVehicles;
            // Limit and current count get the same value, which puts the side exactly at its
            // limit: one more vehicle must be refused. The pool is filled below so that a lack of
            // material can't be the cause.
            limits[static_cast<size_t>(c.tech_level)] = c.limit;
            (c.control == controler_radar ? MikroParams[1].RemoteVehicles
                                          : MikroParams[1].Computers) = c.limit;
            TArrivalWorld::pool() = {0, 100, 100, 100};
            TSimWorld::Order(aw.factory, ukolkonstruuj, 0, 0);
            aw.factory->ukol->param1 = 1 + 256;
            aw.factory->ukol->param2 = c.control + 256;
            pln_ukol(aw.factory);
            EXPECT_NE(aw.factory->FActivity, act_factory_construct);
        } else {
            limit_SpecProfessions[0] = c.limit;
            UnitStateHooks.canChangeProfession = [](const TQVHuman&, const TQVUnit*, int32_t) {
                return -2;
            };
            TQVHuman* h = aw.inside(aw.factory, cl_soldier);
            MikroParams[1].SpecProfessions = c.limit;
            TSimWorld::Order(h, ukolrekvalifikuj, 0, 0);
            h->ukol->param1 = cl_sniper;
            pln_ukol(h);
            EXPECT_NE(h->FActivity, act_change_class);
            UnitStateHooks.canChangeProfession = nullptr;
        }
        const std::u16string want = u"text " + platform::Utf8ToUtf16(std::to_string(c.text)) +
                                    u": " + platform::Utf8ToUtf16(std::to_string(c.limit));
        // Comparing the whole list proves that a refusal sends one message to each channel, with
        // no repeats, as well as the right text and duration.
        EXPECT_EQ(game, (std::vector<std::pair<std::u16string, int32_t>>{{want, 10000}}));
        EXPECT_EQ(interface, (std::vector<std::pair<std::u16string, int32_t>>{{want, 5000}}));
        // Another side's refusal reaches no one here.
        game.clear();
        interface.clear();
        // The viewer becomes side 2 while the refused side stays 1. Calling limit_hint directly
        // tests the filter alone, without setting up a second refused order.
        ktery_hrac = 2;
        sim::limit_hint(1, c.text, c.limit);
        EXPECT_TRUE(game.empty());
        EXPECT_TRUE(interface.empty());
        techs[static_cast<size_t>(first) + 2][1].res = false;
        // The two hint hooks refer to vectors that end with this pass of the loop, so they are
        // cleared here, along with the side's counts and the technology that would otherwise raise
        // the level in the next case.
        MikroParams[1] = {};
        DisplayTextHooks = {};
        SIH_Proc = nullptr;
        UnitSimHooks.LangGetString = unit_sim_default::LangGetString;
    }
    limit_ComputerVehicles = saved_limits;
    limit_RemoteVehicles = saved_remote;
    limit_SpecProfessions = saved_spec;
    Multiplayer = saved_multi;
    skirmish = saved_skirmish;
    ktery_hrac = saved_viewer;
}

TEST(ArrivalWork, AnEngineerFoundsABuildingThatTheBasePaysForAndHelpsToBuildIt) {
    TArrivalWorld aw;
    TArrivalWorld::pool() = {0, 100, 100, 100};
    TQVHuman* h = aw.w.AddHuman(aw.w.cx() - 6, aw.w.cy() - 6, 1, cl_engineer);
    TSimWorld::Order(h, ukolstav, aw.w.cx() - 8, aw.w.cy() - 10);
    h->ukol->param1 = 2; // a laboratory: 15 cans, 5 oil
    h->ukol->param2 = 0;
    const int32_t units = njednotek;
    ASSERT_TRUE(work_task_arrived(*h, *h->ukol));
    ASSERT_EQ(njednotek, units + 1);
    // A new unit is appended, so the one just founded sits at index njednotek.
    TQVBuilding* b = as_building(jednotky[njednotek]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FActivity, act_build);
    EXPECT_EQ(b->faze, 1);
    EXPECT_EQ(b->nfazi, defbuildings.buildings[2].time * 20);
    EXPECT_EQ(b->health, 1);
    EXPECT_EQ(b->base, aw.depot->base);
    EXPECT_EQ(TArrivalWorld::pool()[1], 100 - defbuildings.buildings[2].material[1]);
    // The founding order is replaced by an order to help on the same building, so the engineer
    // goes on to build without a further command.
    ASSERT_TRUE(h->ukol);
    EXPECT_EQ(h->ukol->druh, ukolpomstav);
    EXPECT_EQ(h->ukol->cilobj, b);
    EXPECT_TRUE(has_call(aw.w.calls, "sail_event", b->cislo, 39));

    // A second depot within 25 hexes of the first is refused with hint 458.
    aw.w.calls.clear();
    TSimWorld::Order(h, ukolstav, aw.w.cx() + 8, aw.w.cy() - 10);
    // The new order stands behind the help order from the first founding. Removing that one makes
    // the new order current, and only then does h->ukol point to the task whose param1 is to be
    // set.
    remove_first_task(h, true);
    ASSERT_TRUE(h->ukol);
    h->ukol->param1 = 1;
    ASSERT_TRUE(work_task_arrived(*h, *h->ukol));
    EXPECT_FALSE(h->ukol);
    EXPECT_TRUE(has_call(aw.w.calls, "SetInterfaceHint", 1, 458));
    // The refused founding must not leave a unit behind, so the count still includes just the
    // laboratory.
    EXPECT_EQ(njednotek, units + 1);
}

TEST(ArrivalWork, ABreastworkIsRebuiltIntoABunkerOnceEmptyAndPaidFor) {
    TArrivalWorld aw;
    const int32_t saved_kind = defbuildings.buildings[9].kind;
    defbuildings.buildings[9].kind = bud_breast;
    TQVBuilding* breast = aw.building(9, 0, -8);
    TQVHuman* inside = aw.inside(breast, cl_soldier);
    TArrivalWorld::pool() = {0, 100, 100, 100};
    // An occupant is sent out first.
    TSimWorld::Order(breast, ukolRebuildToBunker, 0, 0);
    // With someone inside, the order just sends the occupant out and the type stays 9. The
    // rebuilding has to wait until the building is empty.
    pln_ukol(breast);
    ASSERT_TRUE(inside->ukol);
    EXPECT_EQ(inside->ukol->druh, ukolvylez);
    EXPECT_EQ(breast->druh, 9);
    // A poor base: hint 455 and nothing changes.
    Remove_human_from_building(*breast, *inside);
    TArrivalWorld::pool() = {0, 0, 0, 0};
    TSimWorld::Order(breast, ukolRebuildToBunker, 0, 0);
    pln_ukol(breast);
    EXPECT_EQ(breast->druh, 9);
    EXPECT_TRUE(has_call(aw.w.calls, "SetInterfaceHint", 1, 455));
    EXPECT_FALSE(breast->ukol);
    // Paid: the nation's bunker (type 7) is built in its place.
    TArrivalWorld::pool() = {0, 100, 100, 100};
    TSimWorld::Order(breast, ukolRebuildToBunker, 0, 0);
    pln_ukol(breast);
    // The same object changes its type from 9 to 7, so pointers to the breastwork stay valid. It
    // then starts like a new building: health 1 and 20 phases per unit of build time.
    EXPECT_EQ(breast->druh, 7);
    EXPECT_EQ(breast->FActivity, act_build);
    EXPECT_EQ(breast->nfazi, defbuildings.buildings[7].time * 20);
    EXPECT_EQ(breast->health, 1);
    EXPECT_FALSE(breast->ukol);
    defbuildings.buildings[9].kind = saved_kind;
}

TEST(ArrivalWork, AHumanAtATeleportsEntranceGoesToItsExitAndTheTeleportRecharges) {
    struct Case {
        std::string name;
        bool exit, free;
        int32_t hint;
    };
    for (const Case& c : {Case{"to the exit", true, true, 0}, Case{"no exit", false, true, 449},
                          Case{"no free place", true, false, 445}}) {
        SCOPED_TRACE(c.name);
        TArrivalWorld aw;
        const int32_t saved_kind = defbuildings.buildings[4].kind;
        defbuildings.buildings[4].kind = bud_teleport;
        if (c.exit) aw.factory->TeleportExit = {aw.w.cx() - 8, aw.w.cy() - 8};
        int32_t shifted = 0;
        // Stands in for the shift itself. False means no free place near the exit; otherwise the
        // unit gets 60 phases, which the recharge time below must include. In the case without an
        // exit, a call would set shifted and fail the check on it.
        UnitSimHooks.Teleport_unit = [&](TQVUnit& u, int32_t x, int32_t y, int32_t range) {
            if (!c.free) return false;
            EXPECT_EQ(x, aw.w.cx() - 8);
            EXPECT_EQ(y, aw.w.cy() - 8);
            EXPECT_EQ(range, 5);
            shifted = u.cislo;
            u.nfazi = 60;
            return true;
        };
        int32_t x = 0, y = 0;
        TArrivalWorld::entrance(aw.factory, x, y);
        TQVHuman* h = aw.w.AddHuman(x, y, 1, cl_soldier);
        TSimWorld::Order(h, ukolTeleport, aw.factory->xs, aw.factory->ys, aw.factory);
        // The human pushes a vehicle, which follows through the teleport after its delay.
        tvehiclecreate vr;
        vr.unitcr.x = aw.w.cx() + 6;
        vr.unitcr.y = aw.w.cy() + 6;
        vr.unitcr.nplaced = true;
        vr.unitcr.side = 1;
        vr.unitcr.nnat = 1;
        vr.unitcr.nhp = 1000;
        vr.chas = vr.eng = vr.con = vr.weap = 1;
        TQVVehicle* pushed = create_vehicle(vr);
        ASSERT_NE(pushed, nullptr);
        // The vehicle follows because it is the target of a running push, so both the activity and
        // cilcinnosti have to be set before the teleport is worked on.
        start_activity(h, act_push_vehicle, 1, 10);
        h->cilcinnosti = pushed;
        // A request it made to a unit in its way by the entrance.
        nova_zadost(h);
        ASSERT_TRUE(work_task_near(*h, *h->ukol));
        // The requests are dropped only when the human really goes. After a refusal it still
        // stands at the entrance and its request to the unit in its way remains, although the
        // order itself is gone in all three cases.
        EXPECT_EQ(h->zadosti == nullptr, c.hint == 0) << "the requests end with the teleport";
        EXPECT_FALSE(h->ukol);
        EXPECT_EQ(shifted != 0, c.hint == 0);
        if (c.hint == 0) {
            EXPECT_EQ(h->FActivity, act_teleport_unit);
            EXPECT_EQ(aw.factory->FActivity, act_teleport_recharge);
            // Upgrade 41 of the teleport's side, in 35 ticks, and the teleported unit's phases.
            EXPECT_EQ(aw.factory->nfazi, get_upgrade_value(41, aw.factory->strana) * 35 + 60);
            EXPECT_TRUE(has_call(aw.w.calls, "sail_event", aw.factory->cislo, 15));
            ASSERT_TRUE(pushed->ukol);
            EXPECT_EQ(pushed->ukol->druh, ukolTeleport);
            EXPECT_EQ(pushed->ukol->cilobj, aw.factory);
            EXPECT_EQ(pushed->FActivity, act_wait);
            EXPECT_EQ(pushed->nfazi, TeleportDelay);
        } else {
            EXPECT_FALSE(pushed->ukol) << "no teleport, no follower";
            EXPECT_TRUE(has_call(aw.w.calls, "SetInterfaceHint", 1, c.hint));
        }
        defbuildings.buildings[4].kind = saved_kind;
    }
}

TEST(ArrivalWork, TheFinishedVehicleDrivesOutWithTheFirstSoldierOrElseAMechanic) {
    for (const bool soldier : {false, true}) {
        SCOPED_TRACE(soldier ? "a soldier inside" : "mechanics only");
        TArrivalWorld aw;
        TQVHuman* mechanic = aw.inside(aw.factory, cl_mechanic);
        aw.inside(aw.factory, cl_mechanic);
        TQVHuman* s = soldier ? aw.inside(aw.factory, cl_soldier) : nullptr;
        // The finished parts are written straight into the factory, as if a construction had just
        // ended, so no phases have to be run and nothing is paid.
        aw.factory->crchassis = aw.factory->crengine = aw.factory->crweapon = 1;
        aw.factory->crcontrol = controler_human;
        // The side's computer player hears of it.
        TQVVehicle* registered = nullptr;
        UnitSimHooks.McSkirmish_zaeviduj_vozidlo = [&registered](TQVVehicle& v) {
            registered = &v;
        };
        ASSERT_TRUE(zkus_vyjet_z_budovy(*aw.factory));
        UnitSimHooks.McSkirmish_zaeviduj_vozidlo = nullptr;
        TQVVehicle* v = as_vehicle(jednotky[njednotek]);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(registered, v);
        // The soldier is put in last, behind two mechanics, and still becomes the driver, so the
        // class decides before the place in the list. Without a soldier it is the mechanic in slot
        // 1. The driver leaves the building's count: 3 becomes 2, or 2 becomes 1.
        EXPECT_EQ(v->driver, soldier ? static_cast<TQVUnit*>(s) : mechanic);
        EXPECT_EQ(aw.factory->nuvnitr, soldier ? 2 : 1);
        // The vehicle appears in the direction the factory faces, 4 hexes from the building's own
        // hex for a chassis of size 3 and 5 hexes for other sizes.
        const int32_t d = defvehicles.chassis[1].unit_size == 3 ? 4 : 5;
        EXPECT_EQ(v->xs, aw.factory->xs + d * dxh[aw.factory->smer % 6]);
        EXPECT_EQ(v->ys, aw.factory->ys + d * dyh[aw.factory->smer % 6]);
        EXPECT_EQ(v->FActivity, act_factory_leave);
        EXPECT_EQ(v->nfazi, 150);
        EXPECT_EQ(v->strana, 1);
        EXPECT_TRUE(has_call(aw.w.calls, "sail_event", v->cislo, 5));
    }
}

} // namespace
} // namespace kelm
