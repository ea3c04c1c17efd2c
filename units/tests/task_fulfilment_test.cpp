// Task fulfilment's rewrites of remembered fog tasks, their validity, invisible best targets and
// a hunting animal without a way.
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_predicates.h"
#include "rules/vehicle_rules.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/target_search.h"
#include "units/task_fulfilment.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::THookCall;
using test::TSimWorld;

// The fog group of the unit's side, used below as the index into kdokolikvidi and jakvidet. Both
// remainders by 10 keep the indexes within 0 to 9; a side_fog table of zeros puts all sides into
// group 0.
size_t GroupOf(const TQVUnit* u) {
    return static_cast<size_t>(side_fog[static_cast<size_t>(u->strana) % 10] % 10);
}

TEST(TaskValidity, WorkTasksLastWhileTheUnitCanDoTheWork) {
    struct Case {
        int32_t cls;
        ttaskkind kind;
        bool valid;
    };
    // Building needs an engineer, healing a scientist, repairing a mechanic, lying down a
    // soldier; recycling needs a vehicle, and a behemoth's construction is checked as any task.
    for (const Case c :
         {Case{cl_engineer, ukolstav, true}, Case{cl_soldier, ukolstav, false},
          Case{cl_scientist, ukolheal, true}, Case{cl_mechanic, ukolheal, false},
          Case{cl_mechanic, ukolrepair, true}, Case{cl_engineer, ukolrepair, false},
          Case{cl_soldier, ukollehni, true}, Case{cl_scientist, ukollehni, false},
          Case{cl_soldier, ukolRecycle, false}, Case{cl_soldier, ukolBuildBehemoth, true}}) {
        // A fresh world for each case, so that no unit or task of the case before can sway the
        // check.
        TSimWorld w;
        TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, c.cls);
        TSimWorld::Order(h, c.kind, w.cx() + 3, w.cy());
        EXPECT_EQ(zkontroluj_aktualnost_ukolu(h), c.valid) << c.cls << " " << char(c.kind);
    }
}

TEST(FogTasks, ARememberedObjectSeenAgainIsAttackedWhenItIsOfTheRememberedType) {
    struct Case {
        bool seen;
        int32_t remembered_type;
        ttaskkind becomes;
    };
    for (const Case c :
         {Case{true, jednclovek, ukolutok}, Case{true, jednvozidlo, ukolAttackFogObject},
          Case{false, jednclovek, ukolAttackFogObject}}) {
        TSimWorld w;
        // The two sides get different groups, so the sighting written below counts for the
        // hunter's group 1 and not for the enemy's own group 2.
        side_fog[1] = 1;
        side_fog[2] = 2;
        TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1);
        TQVHuman* enemy = w.AddHuman(w.cx() + 4, w.cy(), 2);
        // The sighting is written by hand as a count for the hunter's group; no sight is computed
        // here.
        enemy->kdokolikvidi[GroupOf(h)] = c.seen ? 1 : 0;
        TSimWorld::Order(h, ukolAttackFogObject, enemy->xs, enemy->ys);
        // The order itself names only a hex. The type remembered for it travels in param1, and
        // pln_ukol compares it with the unit that now stands there.
        h->ukol->param1 = c.remembered_type;
        pln_ukol(h);
        ASSERT_TRUE(h->ukol) << c.seen << c.remembered_type;
        EXPECT_EQ(h->ukol->druh, c.becomes) << c.seen << c.remembered_type;
        // Only the rewritten task gets an object. Seen with a matching type gives ukolutok on the
        // enemy; a wrong type or an unseen enemy leaves the fog task with its hex alone.
        EXPECT_EQ(h->ukol->cilobj, c.becomes == ukolutok ? enemy : nullptr);
        // The groups are global and the other tests here do not set them, so they go back to
        // zeros.
        side_fog = {};
    }
}

TEST(FogTasks, ARememberedBuildingSeenAgainIsCapturedWhenTheUnitMay) {
    for (const bool may : {true, false}) {
        TSimWorld w;
        TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1);
        // A human plays the building's part: the outcome turns on the hook's answer and not on
        // what stands there.
        TQVHuman* there = w.AddHuman(w.cx() + 4, w.cy(), 2);
        there->kdokolikvidi[GroupOf(h)] = 1;
        // Nothing is installed for the false case, which runs second. It therefore relies on the
        // new world not keeping the lambda of the true case.
        if (may)
            UnitSimHooks.unit_can_capture_building = [](const TQVUnit&, const TQVUnit&) {
                return true;
            };
        TSimWorld::Order(h, ukolCaptureFogBuilding, there->xs, there->ys);
        pln_ukol(h);
        ASSERT_TRUE(h->ukol);
        EXPECT_EQ(h->ukol->druh, may ? ukolvlez : ukolutok);
        // Both rewrites, entering and attacking, take the seen unit as their object; only the kind
        // of task depends on the hook.
        EXPECT_EQ(h->ukol->cilobj, there);
    }
}

TEST(FogTasks, AFogTaskLastsWhileItsHexIsUnseenOrOccupied) {
    struct Case {
        // A hex out of sight keeps the task because the side cannot know that its target has gone.
        // Only a hex that is seen and empty ends it.
        bool hex_seen, occupied, valid;
    };
    for (const Case c :
         {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
        for (const ttaskkind kind : {ukolAttackFogObject, ukolCaptureFogBuilding}) {
            TSimWorld w;
            TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1);
            const int32_t x = w.cx() + 4, y = w.cy();
            if (c.occupied) w.AddHuman(x, y, 2);
            jakvidet(x, y, GroupOf(h)) = c.hex_seen ? 1 : 0;
            TSimWorld::Order(h, kind, x, y);
            h->ukol->param1 = -1; // no unit type matches: the task stays as it is
            EXPECT_EQ(zkontroluj_aktualnost_ukolu(h), c.valid) << kind << c.hex_seen << c.occupied;
            // The sight was written straight into the map for this group, so it is taken back
            // before the next world uses the same hex.
            jakvidet(x, y, GroupOf(h)) = 0;
        }
    }
}

TEST(TargetSearch, AnInvisibleBestTargetIsNoTarget) {
    for (const bool invisible : {false, true}) {
        TSimWorld w;
        TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 1, 1);
        TQVHuman* enemy = w.AddHuman(w.cx() + 5, w.cy(), 2);
        // Ten phases keep the enemy invisible while pln_ukol runs the search below.
        if (invisible) start_activity(enemy, act_invisible, 0, 10);
        // The search answers in two ways: the globals name the best task and target, the return
        // value is the coded way. A direction is coded as itself plus 1, so 2 means direction 1,
        // which the human already faces.
        UnitSimHooks.hledej_cile = [&](TQVUnit&, int32_t) {
            nejlepsi_ukol = ukolutok;
            nejlepsi_cil = enemy;
            return 2; // one step straight ahead
        };
        TSimWorld::Order(h, ukolagrhledejcile, 0, 0);
        pln_ukol(h);
        ASSERT_TRUE(h->ukol);
        // An invisible target turns a successful answer into a failed search: the task falls back
        // to ukolagrjed with neither plan nor activity. With a visible one the search task stays
        // while the first step is made.
        if (invisible) {
            EXPECT_EQ(h->ukol->druh, ukolagrjed) << "the search failed";
            EXPECT_EQ(h->plan, 0);
            EXPECT_EQ(h->FActivity, act_none);
        } else {
            EXPECT_EQ(h->ukol->druh, ukolagrhledejcile);
            EXPECT_TRUE(is_step_activity(h->FActivity));
        }
    }
}

// A search that tells a human to flee while its home vehicle waits near by, empty and whole,
// sends it back into the vehicle; without such a vehicle the search simply failed.
TEST(TargetSearch, AFleeingHumanRunsBackIntoItsWaitingVehicle) {
    // The three cases separate the two conditions: 3 columns away and empty is taken, 7 is too
    // far, and 3 with a driver is refused although it is near.
    struct Case {
        int32_t distance;
        bool driven;
        bool back_in;
    };
    for (const Case c : {Case{3, false, true}, Case{7, false, false}, Case{3, true, false}}) {
        // Distance and driver in one number: 30, 70 and 31 for the three cases.
        SCOPED_TRACE(c.distance * 10 + c.driven);
        TSimWorld w;
        TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, cl_mechanic, 1);
        TQVVehicle* v = w.AddVehicle(w.cx() + c.distance, w.cy());
        v->controler = controler_human;
        TQVHuman* other = nullptr;
        if (c.driven) {
            other = w.AddHuman(w.cx() - 4, w.cy(), 1, cl_mechanic);
            v->driver = other;
        }
        // A home column of -1 means that the home is a unit, whose number then stands in domovy.
        h->domovx = -1;
        h->domovy = v->cislo;
        // The search names flight as the best task but gives no way (-1), so only the waiting
        // vehicle can still turn this into a usable task.
        UnitSimHooks.hledej_cile = [](TQVUnit&, int32_t) {
            nejlepsi_ukol = ukolUtecOdNepritele;
            nejlepsi_cil = nullptr;
            return -1;
        };
        TSimWorld::Order(h, ukolagrhledejcile, 0, 0, nullptr, false, false);
        pln_ukol(h);
        // The driver was linked on the vehicle's side only, while he still stands on the map. The
        // link is cut before the assertions, which may leave the test early.
        if (other) v->driver = nullptr;
        ASSERT_TRUE(h->ukol);
        if (c.back_in) {
            EXPECT_EQ(h->ukol->druh, ukolnastup);
            EXPECT_EQ(h->ukol->cilobj, v);
            // Column and row are joined into one number, so a single check covers the pair.
            EXPECT_EQ(h->ukol->cilxs * 1000 + h->ukol->cilys, v->xs * 1000 + v->ys);
        } else {
            EXPECT_EQ(h->ukol->druh, ukolagrjed) << "the search failed";
        }
        EXPECT_EQ(h->plan, 0);
    }
}

// A damaged building of the engineer's side is repair work, unless the side is taking it down.
TEST(TargetSearch, ABuildingBeingDismantledIsNoRepairWork) {
    for (const int32_t dismantlers : {0, 1}) {
        SCOPED_TRACE(dismantlers);
        TSimWorld w;
        TQVBuilding* b = w.AddBuilding(1, w.cx(), w.cy());
        ASSERT_TRUE(b && b->okoli && b->okoli->count > 0);
        b->health = 600;
        b->Dismantlement = static_cast<uint8_t>(dismantlers);
        // The points of okoli are offsets from the building's own hex; the first one gives the
        // engineer a place beside it.
        const tshortpoint near = b->okoli->points[0];
        TQVHuman* eng = w.AddHuman(b->xs + near.x, b->ys + near.y, 1, cl_engineer);
        ASSERT_TRUE(eng->placed);
        // This holds in both rounds. The repair rule itself ignores the dismantling, so the
        // difference checked below comes from the search.
        ASSERT_TRUE(unit_can_repair_building(eng, b));
        TSimWorld::Order(eng, ukolhledejcile, 0, 0, nullptr, false, false);
        // These globals outlive the world. Without clearing them, the second round could compare
        // against the building found in the first.
        nejlepsi_ukol = ukolnic;
        nejlepsi_cil = nullptr;
        // The search is called itself here and not through the hook, since its own choice is under
        // test.
        hledej_cile(*eng, defml.search_max_job);
        EXPECT_EQ(nejlepsi_ukol == ukoloprstav && nejlepsi_cil == b, dismantlers == 0);
    }
}

TEST(TargetSearch, AHuntingAnimalWithoutAWayGivesItsPreyUp) {
    struct Case {
        int32_t cls;
        bool drops;
    };
    for (const Case c : {Case{14, true}, Case{21, true}, Case{1, false}}) {
        TSimWorld w;
        TQVHuman* hunter = w.AddHuman(w.cx(), w.cy(), 0, c.cls);
        TQVHuman* prey = w.AddHuman(w.cx() + 6, w.cy(), 1);
        // The path search finds no way at all, which is what forces the decision.
        UnitSimHooks.hledej_cestu = [](TQVUnit&, int32_t) { return -1; };
        TSimWorld::Order(hunter, ukolutok, prey->xs, prey->ys, prey, false, false);
        pln_ukol(hunter);
        EXPECT_EQ(hunter->ukol == nullptr, c.drops) << c.cls;
        const bool impossible = std::find(w.calls.begin(), w.calls.end(),
                                          THookCall{"sail_event", hunter->cislo, SE_TaskImpossible,
                                                    0}) != w.calls.end();
        // The outcomes exclude each other: classes 14 and 21 drop the prey silently, while class 1
        // keeps its task and reports SE_TaskImpossible.
        EXPECT_EQ(impossible, !c.drops) << c.cls;
    }
}

// An animation task starts act_animate with the animation's own phase count.
TEST(AnimationTasks, EachAnimationRunsForItsOwnPhases) {
    struct Case {
        int32_t animation, phases;
    };
    // The phase count depends on the animation number alone: 1 lasts one phase, 4 lasts 40 and 9
    // lasts 65.
    for (const Case c : {Case{1, 1}, Case{4, 40}, Case{7, 40}, Case{8, 40}, Case{9, 65},
                         Case{10, 50}, Case{16, 40}, Case{22, 15}, Case{26, 50}, Case{27, 60}}) {
        TSimWorld w;
        TQVHuman* h = w.AddHuman(w.cx(), w.cy());
        TSimWorld::Order(h, ukolanim, 0, 0);
        // The animation's number must be in param1 before pln_ukol runs, which copies it to
        // typanim and picks nfazi by it.
        h->ukol->param1 = c.animation;
        pln_ukol(h);
        EXPECT_EQ(h->FActivity, act_animate) << c.animation;
        EXPECT_EQ(h->typanim, c.animation);
        EXPECT_EQ(h->nfazi, c.phases) << c.animation;
    }
}

} // namespace
} // namespace kelm
