// Captures at the end of a work activity: which buildings a capturer may take, what goes with a
// captured building (its base, its extensions, its work, the experience and the notices), and a
// vehicle taken over by its hacker (side, unit number, tasks, notices, the computer count).
#include "map/bases.h"
#include "map/experience.h"
#include "map/extensions.h"
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/arrival_work.h"
#include "units/side_captures.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kelm {
namespace {

using test::TSimWorld;

// Demo rules building types: 1 depot, 2 laboratory, 4 factory, 5 track extension, 6 solar plant.
constexpr int32_t type_depot = 1, type_lab = 2, type_factory = 4, type_extension = 5,
                  type_solar = 6;
// The exclamations and debriefing events a capture raises.
constexpr int32_t ex_building_captured = 8, ex_vehicle_captured = 9;
// The loser's codes, 2 and 3, and the taker's, 4 and 5, are each the second argument of
// debriefing_event, after the side concerned. The tests compare the whole recorded list, so both
// the codes and the order of the two calls count.
constexpr int32_t debrief_lost_vehicle = 2, debrief_lost_building = 3, debrief_took_vehicle = 4,
                  debrief_took_building = 5;

// One script event as sent. The tests compare args as a whole, so the order matters: a captured
// building gives its number, the old side and the capturer's number; a captured vehicle gives its
// new number, its old number, the hacker's number and the old side.
struct TEvent {
    int32_t number;
    std::vector<int32_t> args;
};

// A world whose hooks record what a capture announces, with the capture wired as every
// simulating program wires it.
struct TCaptureWorld {
    // Declared first, so the world is built before the saved copies below are taken and is
    // destroyed last, after the destructor body has put the shared tables back.
    TSimWorld w;
    std::vector<TEvent> events;
    std::vector<std::pair<int32_t, int32_t>> debriefings;
    std::vector<TQVUnit*> recoloured;
    std::vector<std::pair<int32_t, int32_t>> faces_moved;
    std::vector<std::pair<int32_t, TQVUnit*>> macro_reports;
    std::vector<TQVUnit*> deselected;
    // The member initialisers run before the constructor body, so this copy holds the hooks as
    // they stood before the recorders below replaced them. The saved local side and MikroParams
    // rely on the same order.
    TUnitStateHooks saved_state = UnitStateHooks;
    std::vector<int32_t> saved_kinds;
    int32_t saved_local = ktery_hrac;
    std::array<TMikroItem, 10> saved_mikro = MikroParams;

    TCaptureWorld() {
        // The building kinds belong to a rule table shared by all tests, and some cases overwrite
        // one. They are saved in table order, since the destructor puts them back by index.
        for (const auto& d : defbuildings.buildings)
            saved_kinds.push_back(d.kind);
        // Bases are shared state too: one left over from an earlier test could adopt a building
        // placed here and spoil the checks on base numbers.
        clear_bases();
        // The tests end an activity with dokonci_cinnost and never call the capture code
        // themselves; this hook leads from the finished activity to it.
        UnitSimHooks.complete_work_activity = complete_capture_activity;
        UnitSimHooks.sail_event = [this](int32_t n, const std::vector<int32_t>& a) {
            events.push_back({n, a});
        };
        UnitStateHooks.debriefing_event = [this](int32_t side, int32_t ev) {
            debriefings.emplace_back(side, ev);
        };
        UnitStateHooks.recolour = [this](TQVUnit& u) { recoloured.push_back(&u); };
        UnitStateHooks.TransferFace = [this](int32_t from, int32_t to) {
            faces_moved.emplace_back(from, to);
        };
        UnitStateHooks.Mc_capture = [this](int32_t macro, TQVUnit& v) {
            macro_reports.emplace_back(macro, &v);
        };
        // The recorder clears the selected flag itself, so a test that finds the flag at 0 knows
        // that this hook ran for the vehicle.
        UnitStateHooks.selection_lost = [this](TQVUnit& u) {
            u.selected = 0;
            deselected.push_back(&u);
        };
        // The hacking-delay upgrade at 100 per cent (the demo rules define none).
        UnitSimHooks.get_upgrade_value = [](int32_t, int32_t upgrade) {
            // At 100 the hacking threshold is plain HackDelay, which the hacking tests count from.
            // Every other upgrade reads as 0.
            return upgrade == 29 ? 100 : 0;
        };
    }
    // Puts back the shared state that the tests write directly: hooks, building kinds, the local
    // side, computer counts, attitudes and bases. A test that changes any other global has to
    // restore it itself, as the virus test does with techs.
    ~TCaptureWorld() {
        UnitStateHooks = saved_state;
        for (size_t i = 0; i < saved_kinds.size(); ++i)
            defbuildings.buildings[i].kind = saved_kinds[i];
        ktery_hrac = saved_local;
        MikroParams = saved_mikro;
        init_attitudes();
        clear_bases();
    }

    // The position is an offset from the centre of the world, unlike that of vehicle(), which
    // takes map coordinates. The check is an EXPECT because gtest's ASSERT macros work only in
    // functions returning void; a failed placing therefore still returns null to the caller.
    TQVBuilding* building(int32_t type, int32_t dx, int32_t dy, int32_t side) {
        TQVBuilding* b = w.AddBuilding(type, w.cx() + dx, w.cy() + dy, side);
        EXPECT_NE(b, nullptr) << type;
        return b;
    }
    // Makes a placed vehicle at full coordinates with 1000 health and 10000 fuel. All the
    // component types are 1, as the capture tests look at ownership and not at equipment.
    TQVVehicle* vehicle(int32_t x, int32_t y, int32_t side) {
        tvehiclecreate r;
        r.unitcr.x = x;
        r.unitcr.y = y;
        r.unitcr.nplaced = true;
        r.unitcr.side = side;
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.chas = r.eng = r.con = r.weap = 1;
        r.nfuel = 10000;
        TQVVehicle* v = create_vehicle(r);
        EXPECT_NE(v, nullptr);
        return v;
    }
    // An engineer of the side next to the building, at the end of its capture of it.
    TQVHuman* capturer_at_end(TQVBuilding* b, int32_t side, int32_t nfazi = 50) {
        // Two hexes to the side of the building's own position, so the capturer stands outside it
        // when the activity ends.
        TQVHuman* h = w.AddHuman(b->xs - 2, b->ys, side, cl_engineer);
        TSimWorld::Order(h, ukolvlez, b->xs, b->ys, b);
        // Phase and phase count are equal, so the activity is already at its last phase and the
        // next dokonci_cinnost completes it. The count itself matters: 50 is a capture, while the
        // table below shows that 51 phases take nothing.
        start_activity(h, act_capture, nfazi, nfazi);
        h->cilcinnosti = b;
        return h;
    }
    // Returns the first event with this number, or null. The pointer leads into the events vector
    // and is good only until another event is recorded, so look it up after the capture has run.
    const TEvent* event(int32_t number) const {
        for (const TEvent& e : events)
            if (e.number == number) return &e;
        return nullptr;
    }
    // Counts the completed-order exclamations of one unit. Halving the argument drops its lowest
    // bit, so 16 and 17 both count as exclamation 8, and 18 and 19 as 9.
    int32_t exclamations(int32_t unit, int32_t ex) const {
        return static_cast<int32_t>(std::count_if(w.calls.begin(), w.calls.end(), [&](auto& c) {
            return c.hook == "ProcessExclamation" && c.unit == unit && c.a == at_Order_completed &&
                   c.b / 2 == ex;
        }));
    }
    bool recoloured_unit(const TQVUnit* u) const {
        return std::find(recoloured.begin(), recoloured.end(), u) != recoloured.end();
    }
};

// Each row varies one condition of an otherwise valid capture, so a failure names the rule that
// broke. Depots, warehouses and forts can be taken although they have a base, while a plant or lab
// that belongs to another building's base cannot.
TEST(BuildingCapture, OnlyAnEmptyForeignBuildingOutsideABaseOrAMainBuildingIsTaken) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t kind; // -1: the demo rules' own kind
        int32_t side;
        bool occupied, in_foreign_base;
        int32_t nfazi;
        bool captured;
    };
    const Case cases[] = {
        {"an empty enemy plant outside any base", type_solar, -1, 2, false, false, 50, true},
        {"the same with an occupant", type_solar, -1, 2, true, false, 50, false},
        {"a building of the capturer's own side", type_solar, -1, 1, false, false, 50, false},
        {"a plant of an enemy base", type_solar, -1, 2, false, true, 50, false},
        {"a lab of an enemy base", type_lab, -1, 2, false, true, 50, false},
        {"an enemy depot with its base", type_depot, -1, 2, false, false, 50, true},
        {"an enemy warehouse", type_solar, bud_warehouse, 2, false, false, 50, true},
        {"an enemy fort", type_solar, bud_fort, 2, false, false, 50, true},
        {"an occupied depot", type_depot, -1, 2, true, false, 50, false},
        {"a capture of 51 phases", type_solar, -1, 2, false, false, 51, false},
        {"a plant of no side", type_solar, -1, 0, false, false, 50, true},
    };
    for (const Case& c : cases) {
        TCaptureWorld cw;
        // Has to come before the building is created, because the kind decides whether placing it
        // founds a base; the check on b->base below relies on this.
        if (c.kind >= 0) defbuildings.buildings[static_cast<size_t>(c.type)].kind = c.kind;
        // The depot goes up first, so that the building placed next, three hexes away and on the
        // same side, joins its base.
        if (c.in_foreign_base) cw.building(type_depot, 3, 0, 2);
        TQVBuilding* b = cw.building(c.type, 0, 0, c.side);
        ASSERT_NE(b, nullptr);
        // Checks the set-up before the capture. A plain plant on its own has base 0; the same
        // plant turned into a warehouse or fort has a base, as does a depot or a building placed
        // near one.
        EXPECT_EQ(b->base != 0, c.in_foreign_base || c.type == type_depot || c.kind >= 0) << c.name;
        if (c.occupied) {
            TQVHuman* inside = cw.w.AddHuman(cw.w.cx() + 6, cw.w.cy() + 6, c.side);
            // The count is raised before it is used as the index, so the first occupant sits in
            // slot 1, not 0. The link is made by hand at both ends, on the building and on the
            // human.
            b->uvnitr[++b->nuvnitr] = inside;
            inside->jeuvnitr = b;
        }
        TQVHuman* h = cw.capturer_at_end(b, 1, c.nfazi);
        const int32_t old_side = c.side;
        dokonci_cinnost(h);
        // A refused capture must leave the old side in place, and the checks below expect it to
        // raise neither event nor exclamation. The activity ends either way.
        EXPECT_EQ(b->strana, c.captured ? 1 : old_side) << c.name;
        EXPECT_EQ(cw.event(ev_script_building_captured) != nullptr, c.captured) << c.name;
        EXPECT_EQ(cw.exclamations(h->cislo, ex_building_captured), c.captured ? 1 : 0) << c.name;
        // The entering task is used up by a capture only.
        EXPECT_EQ(h->ukol != nullptr, !c.captured) << c.name;
        EXPECT_EQ(h->FActivity, act_none) << c.name;
        // Takes back the occupancy made by hand above before the world of this case is destroyed.
        if (c.occupied) b->nuvnitr = 0;
    }
}

TEST(BuildingCapture, ACapturedBuildingIsTheNewSidesWithItsNoticesAndWorkReset) {
    TCaptureWorld cw;
    TQVBuilding* b = cw.building(type_solar, 0, 0, 2);
    TQVHuman* h = cw.capturer_at_end(b, 1);
    // An old-side human on its way to the plant, and a task the plant itself held.
    TQVHuman* visitor = cw.w.AddHuman(cw.w.cx() + 5, cw.w.cy() + 5, 2);
    TSimWorld::Order(visitor, ukolvlez, b->xs, b->ys, b);
    TSimWorld::Order(b, ukolStuj, b->xs, b->ys);
    // The values set here differ from what a capture should leave behind (-1, 0 and null), so the
    // checks after it cannot pass on fields that merely kept their starting values.
    b->Nevhodnost_cile.fill(7);
    b->suspend = act_make_power;
    b->transport = visitor;
    dokonci_cinnost(h);
    EXPECT_EQ(b->strana, 1);
    EXPECT_TRUE(b->placed);
    EXPECT_EQ(hexes[b->ys][b->xs].jedn, b);
    EXPECT_TRUE(cw.recoloured_unit(b));
    EXPECT_EQ(b->transport, nullptr);
    EXPECT_EQ(b->suspend, 0);
    EXPECT_TRUE(std::all_of(b->Nevhodnost_cile.begin(), b->Nevhodnost_cile.end(),
                            [](int16_t n) { return n == -1; }));
    // The plant's own tasks are dropped; a solar plant gets no cancel task.
    EXPECT_EQ(b->ukol, nullptr);
    // Tasks of others aimed at it are withdrawn.
    EXPECT_EQ(visitor->ukol, nullptr);
    const TEvent* e = cw.event(ev_script_building_captured);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->args, (std::vector<int32_t>{b->cislo, 2, h->cislo}));
    EXPECT_EQ(cw.exclamations(h->cislo, ex_building_captured), 1);
    EXPECT_EQ(cw.debriefings, (std::vector<std::pair<int32_t, int32_t>>{
                                  {2, debrief_lost_building}, {1, debrief_took_building}}));
    EXPECT_EQ(h->cilcinnosti, nullptr);
    EXPECT_EQ(h->ukol, nullptr);
    EXPECT_EQ(h->FActivity, act_none);
}

// The base goes with its depot: it keeps its number and changes side. The lab keeps its side and
// so drops out, left with base 0 instead of belonging to a base of the enemy.
TEST(BuildingCapture, ADepotHandsOverItsBaseAndItsOtherBuildingsLoseIt) {
    TCaptureWorld cw;
    TQVBuilding* depot = cw.building(type_depot, 0, 0, 2);
    TQVBuilding* lab = cw.building(type_lab, 3, 0, 2);
    const int32_t base = depot->base;
    ASSERT_NE(base, 0);
    ASSERT_EQ(lab->base, base);
    TQVHuman* h = cw.capturer_at_end(depot, 1);
    dokonci_cinnost(h);
    EXPECT_EQ(depot->strana, 1);
    EXPECT_EQ(depot->base, base);
    ASSERT_NE(base_of(base), nullptr);
    EXPECT_EQ(base_of(base)->side, 1);
    EXPECT_EQ(base_of(base)->depot, depot);
    EXPECT_EQ(lab->base, 0);
    EXPECT_EQ(lab->strana, 2);
}

TEST(BuildingCapture, AFactoryTakesItsExtensionsAndDropsItsWork) {
    TCaptureWorld cw;
    TQVBuilding* factory = cw.building(type_factory, 0, 0, 2);
    // get_ext_pos rewrites all three variables: they enter as the factory's position and facing
    // and come out as the place for extension slot 1. Hence the copies, which leave the factory's
    // own fields alone.
    int32_t x = factory->xs, y = factory->ys, facing = factory->smer;
    get_ext_pos(x, y, facing, 1);
    TQVBuilding* ext = cw.w.AddBuilding(type_extension, x, y, 2);
    ASSERT_NE(ext, nullptr);
    // Placing the extension is not enough for this test; the link is asserted only after the
    // extensions of side 2 have been updated.
    update_extensions(2);
    ASSERT_EQ(factory->exts[1], ext);
    ASSERT_EQ(factory->base, 0);
    // A linked extension cannot be taken on its own: it stays with its factory's side.
    TQVHuman* first = cw.capturer_at_end(ext, 1);
    dokonci_cinnost(first);
    EXPECT_EQ(ext->strana, 2);
    EXPECT_EQ(factory->strana, 2);
    TQVHuman* h = cw.capturer_at_end(factory, 1);
    dokonci_cinnost(h);
    EXPECT_EQ(factory->strana, 1);
    EXPECT_EQ(ext->strana, 1);
    EXPECT_TRUE(cw.recoloured_unit(ext));
    EXPECT_TRUE(cw.recoloured_unit(factory));
    // Relinked on the new side.
    EXPECT_EQ(factory->exts[1], ext);
    EXPECT_EQ(ext->exts[1], factory);
    // The cancel task must be the only one, with nothing queued behind it. The solar plant of the
    // earlier test, by contrast, ends with no task at all.
    ASSERT_NE(factory->ukol, nullptr);
    EXPECT_EQ(factory->ukol->druh, ukolcancel);
    EXPECT_EQ(factory->ukol->dalsi, nullptr);
}

TEST(BuildingCapture, ALabAwayFromItsBaseGetsACancelTask) {
    TCaptureWorld cw;
    TQVBuilding* lab = cw.building(type_lab, 0, 0, 2);
    ASSERT_EQ(lab->base, 0);
    // With no depot nearby the lab has base 0, which is what makes it open to capture; a lab
    // inside an enemy base is refused.
    dokonci_cinnost(cw.capturer_at_end(lab, 1));
    EXPECT_EQ(lab->strana, 1);
    ASSERT_NE(lab->ukol, nullptr);
    EXPECT_EQ(lab->ukol->druh, ukolcancel);
}

TEST(BuildingCapture, ExperienceRewardsOnlyACaptureFromAnEnemy) {
    // Capture experience is engineering, five points for each point granted.
    struct Case {
        const char* name;
        int32_t type;
        uint8_t attitude; // of the old side towards the capturer's
        int32_t gained;
    };
    for (const Case& c : {Case{"an enemy depot", type_depot, att_enemy, 5000 * 5},
                          Case{"an enemy plant", type_solar, att_enemy, 1000 * 5},
                          Case{"a neutral depot", type_depot, att_neutral, 0},
                          Case{"an allied plant", type_solar, att_friend, 0}}) {
        TCaptureWorld cw;
        // The old side's attitude decides the reward only, not the capture: all four cases change
        // hands. An enemy depot gives 5000 * 5 = 25000 points, an enemy plant 1000 * 5 = 5000.
        attitudes[2][1] = c.attitude;
        TQVBuilding* b = cw.building(c.type, 0, 0, 2);
        TQVHuman* h = cw.capturer_at_end(b, 1);
        // The whole set of skills is copied and one entry raised, so the comparison also catches
        // points credited to a wrong skill.
        auto expected = h->experiences;
        expected[skillengineering] += c.gained;
        dokonci_cinnost(h);
        EXPECT_EQ(b->strana, 1) << c.name;
        EXPECT_EQ(h->experiences, expected) << c.name;
    }
}

TEST(BuildingCapture, AnEngineerSentIntoAnEnemyPlantTakesItInTheWorld) {
    TCaptureWorld cw;
    TQVBuilding* b = cw.building(type_solar, 0, 0, 2);
    TQVHuman* h = cw.w.AddHuman(b->xs - 3, b->ys, 1, cl_engineer);
    // The work a task starts at its target, as every simulating program wires it.
    UnitSimHooks.task_near = work_task_near;
    TSimWorld::Order(h, ukolvlez, b->xs, b->ys, b);
    // Here the capture comes out of the simulation itself: walking, starting the work and
    // finishing it. The 600 steps are only an upper limit, and a capture that never happens fails
    // the check below instead of hanging.
    for (int32_t i = 0; i < 600 && b->strana != 1; ++i) {
        cw.w.step();
    }
    EXPECT_EQ(b->strana, 1);
    EXPECT_EQ(cw.exclamations(h->cislo, ex_building_captured), 1);
    EXPECT_EQ(h->ukol, nullptr);
}

// A hacker of side 1 facing an adjacent vehicle of side 2, one round short of the threshold.
struct THackWorld : TCaptureWorld {
    TQVHuman* hacker = nullptr;
    TQVVehicle* v = nullptr;
    THackWorld() {
        hacker = w.AddHuman(w.cx(), w.cy(), 1, cl_scientist, /*facing*/ 0);
        // The neighbouring hex in direction 0, which is the way the hacker faces.
        v = vehicle(w.cx() + dxh[0], w.cy() + dyh[0], 2);
        TSimWorld::Order(hacker, ukolHack, v->xs, v->ys, v);
        start_activity(hacker, act_hack, 10, 10);
        hacker->cilcinnosti = v;
        // One finished round of 10 phases adds 10: HackDelay - 10 + 10 just reaches the threshold.
        // A test that needs the hack to fall short lowers this value first.
        hacker->trvaninapadu = HackDelay - 10;
    }
};

// A hacker sent to a vehicle of another side works on it from the next hex, facing it, and takes
// it once its effort reaches the threshold; a vehicle it may not hack drops the task.
TEST(VehicleHack, AHackerSentToAnEnemyVehicleTakesItInTheWorld) {
    TCaptureWorld cw;
    UnitSimHooks.task_near = work_task_near;
    // A scientist whose side has the virus hacks a vehicle its computer drives.
    const bool had_virus = techs[size_t(tech_Virus)][1].res;
    techs[size_t(tech_Virus)][1].res = true;
    TQVVehicle* v = cw.vehicle(cw.w.cx() + 4, cw.w.cy(), 2);
    v->controler = controler_computer;
    TQVHuman* hacker = cw.w.AddHuman(cw.w.cx(), cw.w.cy(), 1, cl_scientist);
    TSimWorld::Order(hacker, ukolHack, v->xs, v->ys, v);
    bool worked = false;
    for (int32_t i = 0; i < 3000 && v->strana != 1; ++i) {
        cw.w.step();
        if (hacker->FActivity == act_hack) {
            worked = true;
            // Checked on every step spent hacking, not just at the end, so a hacker that works
            // from afar or turned away is caught even if the capture succeeds.
            EXPECT_EQ(vzdalenost(hacker->xs, hacker->ys, v->xs, v->ys), 1);
            EXPECT_EQ(hacker->smer, urci_smer(hacker->xs, hacker->ys, v->xs, v->ys) % 6);
        }
    }
    EXPECT_TRUE(worked);
    EXPECT_EQ(v->strana, 1);
    // An own vehicle is no hacker's work: the task goes at once.
    TQVVehicle* own = cw.vehicle(hacker->xs + dxh[3], hacker->ys + dyh[3], 1);
    TSimWorld::Order(hacker, ukolHack, own->xs, own->ys, own);
    cw.w.step();
    EXPECT_NE(hacker->FActivity, act_hack);
    // The hacker may have no task left or a different one; only a remaining hack task is an error.
    EXPECT_FALSE(hacker->ukol && hacker->ukol->druh == ukolHack);
    techs[size_t(tech_Virus)][1].res = had_virus;
}

TEST(VehicleHack, AtTheThresholdTheVehicleChangesSideAndNumber) {
    THackWorld hw;
    TQVVehicle* v = hw.v;
    TQVHuman* hacker = hw.hacker;
    TSimWorld::Order(v, ukolStuj, v->xs, v->ys);
    start_activity(v, act_wait, 3, 10);
    // The vehicle's macro of 4 and the hacker's of 7 differ on purpose: the report must carry the
    // hacker's 7, and the vehicle must end with 0.
    v->macro = 4;
    v->freemode = false;
    v->Nevhodnost_cile.fill(3);
    hacker->macro = 7;
    // Another unit's task on the vehicle, and a later task of the hacker's own.
    TQVHuman* other = hw.w.AddHuman(hw.w.cx() + 5, hw.w.cy() + 5, 2);
    TSimWorld::Order(other, ukolnastup, v->xs, v->ys, v);
    TSimWorld::Order(hacker, ukolStuj, hacker->xs, hacker->ys);
    // Read before the capture, which moves the vehicle to another slot of the unit table and
    // overwrites cislo. The old number is still needed for the emptied slot, the moved face and
    // the script event.
    const int32_t old_number = v->cislo;
    // Hacking experience is scientific, nine points for each of the 1000 granted.
    auto expected = hacker->experiences;
    expected[skillscientistical] += 1000 * 9;
    dokonci_cinnost(hacker);
    EXPECT_EQ(v->strana, 1);
    EXPECT_TRUE(v->freemode);
    EXPECT_EQ(v->zavazeni, zavazivolny);
    // A new slot of the unit table, the old one emptied, the face moved along.
    EXPECT_NE(v->cislo, old_number);
    EXPECT_EQ(jednotky[v->cislo], v);
    EXPECT_EQ(jednotky[old_number], nullptr);
    EXPECT_EQ(hw.faces_moved, (std::vector<std::pair<int32_t, int32_t>>{{old_number, v->cislo}}));
    EXPECT_TRUE(hw.recoloured_unit(v));
    EXPECT_TRUE(v->placed);
    EXPECT_EQ(hexes[v->ys][v->xs].jedn, v);
    EXPECT_EQ(v->ukol, nullptr);
    EXPECT_EQ(v->FActivity, act_none);
    EXPECT_EQ(v->macro, 0);
    EXPECT_TRUE(std::all_of(v->Nevhodnost_cile.begin(), v->Nevhodnost_cile.end(),
                            [](int16_t n) { return n == -1; }));
    EXPECT_EQ(other->ukol, nullptr);
    // The hacking task is done; the hacker's next task stays.
    ASSERT_NE(hacker->ukol, nullptr);
    EXPECT_EQ(hacker->ukol->druh, ukolStuj);
    EXPECT_EQ(hacker->FActivity, act_none);
    const TEvent* e = hw.event(ev_script_vehicle_captured);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->args, (std::vector<int32_t>{v->cislo, old_number, hacker->cislo, 2}));
    EXPECT_EQ(hw.macro_reports, (std::vector<std::pair<int32_t, TQVUnit*>>{{7, v}}));
    EXPECT_EQ(hw.exclamations(hacker->cislo, ex_vehicle_captured), 1);
    EXPECT_EQ(hacker->experiences, expected);
    EXPECT_EQ(hw.debriefings, (std::vector<std::pair<int32_t, int32_t>>{
                                  {2, debrief_lost_vehicle}, {1, debrief_took_vehicle}}));
    EXPECT_TRUE(std::any_of(hw.w.calls.begin(), hw.w.calls.end(), [](const test::THookCall& c) {
        return c.hook == "SetInterfaceHint" && c.unit == 1 && c.a == 452 && c.b == 3000;
    }));
}

TEST(VehicleHack, BelowTheThresholdNothingChangesHands) {
    THackWorld hw;
    // The finished round brings the effort to HackDelay - 20 + 10, ten short of the threshold. The
    // hacker must then carry on with act_hack instead of ending idle.
    hw.hacker->trvaninapadu = HackDelay - 20;
    const int32_t number = hw.v->cislo;
    dokonci_cinnost(hw.hacker);
    EXPECT_EQ(hw.v->strana, 2);
    EXPECT_EQ(hw.v->cislo, number);
    EXPECT_EQ(hw.hacker->FActivity, act_hack);
    EXPECT_EQ(hw.event(ev_script_vehicle_captured), nullptr);
}

// Friendship must hold in both directions: the two mixed rows, where one side alone is friendly,
// add nothing. The vehicle changes side in all four cases, so only the count depends on attitudes.
TEST(VehicleHack, TheComputerCountGrowsOnlyBetweenMutualFriends) {
    struct Case {
        uint8_t old_to_new, new_to_old;
        int32_t added;
    };
    for (const Case c : {Case{att_friend, att_friend, 1}, Case{att_friend, att_enemy, 0},
                         Case{att_enemy, att_friend, 0}, Case{att_enemy, att_enemy, 0}}) {
        THackWorld hw;
        attitudes[2][1] = c.old_to_new;
        attitudes[1][2] = c.new_to_old;
        // Only the growth is compared, so the test does not depend on the count the side starts
        // with.
        const int32_t before = MikroParams[1].Computers;
        dokonci_cinnost(hw.hacker);
        EXPECT_EQ(hw.v->strana, 1);
        EXPECT_EQ(MikroParams[1].Computers - before, c.added)
            << int(c.old_to_new) << int(c.new_to_old);
    }
}

TEST(VehicleHack, TheLocalSelectionFollowsTheVehicle) {
    struct Case {
        const char* name;
        int32_t local;
        bool deselected, active;
    };
    for (const Case& c : {Case{"the local side lost it", 2, true, false},
                          Case{"the local side gained it", 1, false, true},
                          Case{"neither side is local", 3, false, false}}) {
        THackWorld hw;
        ktery_hrac = c.local;
        // Selected while still with side 2. When side 3 is local, the flag must stay 1, since a
        // capture between two other sides leaves the selection alone.
        hw.v->selected = 1;
        // Cleared first, so that finding the vehicle here afterwards can only be the work of the
        // capture. It is cleared again after the checks, so the pointer does not outlast the world
        // of this case.
        ActiveUnit = nullptr;
        dokonci_cinnost(hw.hacker);
        EXPECT_EQ(!hw.deselected.empty(), c.deselected) << c.name;
        EXPECT_EQ(hw.v->selected == 0, c.deselected) << c.name;
        EXPECT_EQ(ActiveUnit == hw.v, c.active) << c.name;
        ActiveUnit = nullptr;
    }
}

} // namespace
} // namespace kelm
