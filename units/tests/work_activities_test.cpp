// The work activities the unit simulation carries itself: the phases that evaluate work,
// construction driving its builder, capture, waiting for a weapon, pushing, waiting for material
// or a site, rocket ignition, contamination, hacking, and a step's release of its pusher.
#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "map/hex_map.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

namespace kelm {
namespace {

using test::THookCall;
using test::TSimWorld;

// One recorded call of the work_result hook. The phase is copied because the worker steps on after
// the call, while the two pointers stay borrowed from the test's own units.
struct TWork {
    TWorkResult kind;
    TQVUnit* worker;
    TQVUnit* target;
    int32_t faze;
};

// Records every work evaluation with the worker's phase at that moment.
std::vector<TWork>& RecordWork() {
    // The list is static, so the hook needs no capture and still has a valid list after the test
    // returns. It is also shared: a second call empties what an earlier returned reference shows.
    static std::vector<TWork> work;
    work.clear();
    UnitSimHooks.work_result = [](TWorkResult k, TQVUnit& w, TQVUnit* t) {
        work.push_back({k, &w, t, w.faze});
    };
    return work;
}

// Runs the current activity until the unit is idle or `limit` ticks passed; the number of
// completions it went through.
int32_t RunRounds(TQVUnit* u, int32_t limit) {
    // A completion uses up a tick of the limit just as a step does. Starting at 0 of 20 phases, a
    // round takes 20 steps and one completion, 21 ticks in all.
    int32_t rounds = 0;
    for (int32_t i = 0; i < limit && u->FActivity != act_none; ++i) {
        // The last phase is tested before stepping, so a unit started with faze equal to nfazi
        // completes at once and is not stepped beyond its end.
        if (u->faze == u->nfazi) {
            dokonci_cinnost(u);
            ++rounds;
            continue;
        }
        krok_cinnosti(u);
    }
    return rounds;
}

// The limit of 30 ticks leaves room after the 21 that one round needs. An activity that wrongly
// began a second round would evaluate again at its phase 1 and make the count 2.
TEST(WorkActivities, HealingAndRepairsEvaluateOncePerRound) {
    TSimWorld w;
    TQVHuman* worker = w.AddHuman(w.cx(), w.cy());
    TQVHuman* other = w.AddHuman(w.cx() + 1, w.cy());
    for (const auto& [activity, kind] : {std::pair{act_heal, TWorkResult::healing},
                                         {act_repair_vehicle, TWorkResult::repairing},
                                         {act_help_build, TWorkResult::help_building}}) {
        auto& work = RecordWork();
        start_activity(worker, activity, 0, 20);
        // start_activity takes no target, so the target of the activity is set by hand before the
        // first step.
        worker->cilcinnosti = other;
        RunRounds(worker, 30);
        ASSERT_EQ(work.size(), 1u) << activity;
        EXPECT_EQ(work[0].kind, kind);
        EXPECT_EQ(work[0].worker, worker);
        EXPECT_EQ(work[0].target, other);
        EXPECT_EQ(work[0].faze, 1);
        EXPECT_EQ(worker->FActivity, act_none);
    }
}

// The healing step clears the patient's plan if the healer holds a task or the patient's health is
// at most 500, but in neither case if the patient has a task itself. The cases 500 and 501 pin the
// boundary, 900 shows the busy healer alone being enough, and the last has both reasons yet keeps
// the plan.
TEST(WorkActivities, APatientIsHeldStillWhenTheHealerIsBusyOrItIsBadlyHurt) {
    struct Case {
        int32_t health;
        bool healer_busy, patient_busy;
        bool plan_cleared;
    };
    for (const Case c : {Case{500, false, false, true}, Case{501, false, false, false},
                         Case{900, true, false, true}, Case{100, true, true, false}}) {
        TSimWorld w;
        TQVHuman* healer = w.AddHuman(w.cx(), w.cy());
        TQVHuman* patient = w.AddHuman(w.cx() + 1, w.cy());
        patient->health = c.health;
        patient->plan = 0x23;
        if (c.healer_busy) TSimWorld::Order(healer, ukolheal, patient->xs, patient->ys, patient);
        if (c.patient_busy) TSimWorld::Order(patient, ukoljed, w.cx() + 4, w.cy());
        // The plan is set again after the orders, so that the check below sees what the healing
        // step did to it and not what giving an order may have done.
        patient->plan = 0x23;
        start_activity(healer, act_heal, 0, 10);
        healer->cilcinnosti = patient;
        krok_cinnosti(healer);
        // The patient is marked as the healer's target in all four cases, whether or not its plan
        // is cleared.
        EXPECT_EQ(patient->je_cilem, healer);
        EXPECT_EQ(patient->plan == 0, c.plan_cleared) << c.health << c.healer_busy;
    }
}

// A building at 700 of 1000 health is worked on at phase 1. One at full health is evaluated at 19,
// the last phase before the round of 20 ends, so the round still yields exactly one evaluation.
TEST(WorkActivities, ARepairOfABuildingWorksFirstWhenDamagedElseLast) {
    TSimWorld w;
    TQVHuman* worker = w.AddHuman(w.cx(), w.cy());
    TQVBuilding building;
    building.maxhealth = 1000;
    for (const auto& [health, at] : {std::pair{700, 1}, {1000, 19}}) {
        auto& work = RecordWork();
        building.health = health;
        start_activity(worker, act_repair_building, 0, 20);
        worker->cilcinnosti = &building;
        RunRounds(worker, 30);
        ASSERT_EQ(work.size(), 1u) << health;
        EXPECT_EQ(work[0].kind, TWorkResult::repair_building);
        EXPECT_EQ(work[0].faze, at) << health;
    }
}

// The builder has no activity started here. Stepping the site is what moves the builder's phase,
// through the site's zednik pointer, and the work is reported with the builder as worker and the
// site as target.
TEST(WorkActivities, ASiteDrivesItsBuilderOnceIn25Phases) {
    TSimWorld w;
    TQVHuman* builder = w.AddHuman(w.cx(), w.cy());
    TQVBuilding site;
    site.FTyp = jednbudova;
    site.zednik = builder;
    start_activity(&site, act_build, 1, 100);
    auto& work = RecordWork();
    // The builder's phase wraps from above 24 to 0; it works at 1.
    builder->faze = 25;
    krok_cinnosti(&site);
    EXPECT_EQ(builder->faze, 0);
    EXPECT_TRUE(work.empty());
    builder->faze = 1;
    krok_cinnosti(&site);
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0].worker, builder);
    EXPECT_EQ(work[0].target, &site);
    // A finished site no longer drives its builder.
    site.faze = 100;
    krok_cinnosti(&site);
    EXPECT_EQ(work.size(), 1u);
    site.zednik = nullptr;
}

// The step from 50 reaches 51, one above the 50 phases of a normal capture. With the entering task
// present the activity then starts over as 1 of 50 instead of completing.
TEST(WorkActivities, ALongCaptureStartsOverOnePhaseShorter) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    TQVBuilding target;
    TSimWorld::Order(h, ukolvlez, w.cx() + 1, w.cy(), &target);
    std::vector<int32_t> completed;
    // The hook takes over the completion: it notes the activity, makes the unit idle and returns
    // true. Idling the unit is what ends RunRounds before its limit.
    UnitSimHooks.complete_work_activity = [&](TQVUnit& u, int32_t a) {
        completed.push_back(a);
        u.SetActivity(act_none);
        return true;
    };
    start_activity(h, act_capture, 50, 51);
    krok_cinnosti(h);
    EXPECT_EQ(h->faze, 1);
    EXPECT_EQ(h->nfazi, 50);
    EXPECT_TRUE(completed.empty());
    // From 1 to 50 there are 49 steps and one completion, 50 ticks, so a limit of 60 suffices. The
    // single entry in the list shows that the restart itself did not count as a capture.
    RunRounds(h, 60);
    EXPECT_EQ(completed, std::vector<int32_t>{act_capture});
    // Without the entering task the long capture runs to its end and completes.
    destroy_unit_tasks(h);
    start_activity(h, act_capture, 50, 51);
    krok_cinnosti(h);
    EXPECT_EQ(h->faze, 51);
    EXPECT_EQ(h->nfazi, 51);
    // The building is declared after the world and so is destroyed first. The human must not keep
    // a pointer to it while the world is still alive.
    h->cilcinnosti = nullptr;
}

// The waiting vehicle decides at each step from the state of its factory. The test goes through
// the states one after another on the same two units, so each part relies on the tasks and
// activities the previous one left.
TEST(WorkActivities, AVehicleWaitingForAWeaponFollowsItsFactory) {
    TSimWorld w;
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    TQVBuilding factory;
    factory.FTyp = jednbudova;
    start_activity(&v, act_wait_for_weapon, 0, 10);
    v.cilcinnosti = &factory;
    // Constructing for this vehicle: the vehicle shows the factory's progress.
    start_activity(&factory, act_factory_construct, 33, 120);
    // The link has to run both ways: the vehicle waits on the factory, and the factory's own
    // target shows that the construction is for this vehicle. The vehicle's 0 of 10 then becomes
    // the factory's 33 of 120.
    factory.cilcinnosti = &v;
    krok_cinnosti(&v);
    EXPECT_EQ(v.FActivity, act_wait_for_weapon);
    EXPECT_EQ(v.faze, 33);
    EXPECT_EQ(v.nfazi, 120);
    // A paused factory, or one that still holds the construction task for it, keeps it waiting.
    start_activity(&factory, act_stand_by, 0, 10);
    krok_cinnosti(&v);
    EXPECT_EQ(v.FActivity, act_wait_for_weapon);
    // With the factory idle, the construction task naming this vehicle is the one reason left for
    // it to go on waiting.
    start_activity(&factory, act_none, 0, 0);
    UnitSimHooks.pridej_dalsi_ukol(factory, ukolkonstruuj, 0, 0, &v, true);
    krok_cinnosti(&v);
    EXPECT_EQ(v.FActivity, act_wait_for_weapon);
    // Cancelling removes the factory's task for it and the vehicle's own.
    UnitSimHooks.pridej_okamzity_ukol(v, ukolcancel, 0, 0, nullptr, true);
    krok_cinnosti(&v);
    EXPECT_EQ(v.FActivity, act_none);
    EXPECT_FALSE(v.ukol);
    EXPECT_FALSE(factory.ukol);
    // Neither constructing, paused nor holding the task: the vehicle stops waiting.
    start_activity(&v, act_wait_for_weapon, 0, 10);
    krok_cinnosti(&v);
    EXPECT_EQ(v.FActivity, act_none);
}

// The pusher's step does not advance its phase, it only checks whether pushing may go on. The
// checks are the state of the vehicle and, at phase 1, the pusher's first task.
TEST(WorkActivities, PushingLastsWhileTheVehicleIsOutOfFuel) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    v.out_of_fuel = true;
    start_activity(h, act_push_vehicle, 3, 100);
    h->cilcinnosti = &v;
    krok_cinnosti(h);
    EXPECT_EQ(h->FActivity, act_push_vehicle);
    EXPECT_EQ(h->faze, 3) << "the pushed vehicle's steps move the phases";
    // At phase 1 the pusher's first task must be pushing this vehicle.
    h->faze = 1;
    // A driving order is not a pushing task, so the check at phase 1 ends the activity and clears
    // its target, although the vehicle is still out of fuel.
    TSimWorld::Order(h, ukoljed, w.cx() + 3, w.cy());
    krok_cinnosti(h);
    EXPECT_EQ(h->FActivity, act_none);
    EXPECT_EQ(h->cilcinnosti, nullptr);
    // The driving order must go before the pushing task is given, because the check looks at the
    // first task and would otherwise still find the order to drive.
    destroy_unit_tasks(h);
    TSimWorld::Order(h, ukoltlac, v.xs, v.ys, &v);
    start_activity(h, act_push_vehicle, 1, 100);
    h->cilcinnosti = &v;
    krok_cinnosti(h);
    EXPECT_EQ(h->FActivity, act_push_vehicle);
    // A vehicle driving into a factory, or refuelled, is no longer pushed.
    for (const auto& setup : {+[](TQVVehicle& x) { start_activity(&x, act_enter_factory, 5, 9); },
                              +[](TQVVehicle& x) { x.out_of_fuel = false; }}) {
        start_activity(&v, act_none, 0, 0);
        // The fuel state is reset before each setup, so that one reason at a time ends the
        // pushing. In the first round the vehicle is still out of fuel and entering the factory
        // alone decides.
        v.out_of_fuel = true;
        setup(v);
        // Phase 4 keeps the task check of phase 1 out of play; the pusher still holds a valid
        // pushing task, so the vehicle's state must be what stops it.
        start_activity(h, act_push_vehicle, 4, 100);
        h->cilcinnosti = &v;
        krok_cinnosti(h);
        EXPECT_EQ(h->FActivity, act_none);
        EXPECT_EQ(h->faze, 1);
    }
}

// A pusher standing right behind the vehicle begins a new push at 1 of 100 when a forward step
// completes. One that is not behind becomes idle at phase 0. A backward step leaves the pusher as
// it was.
TEST(WorkActivities, AForwardStepReleasesItsPusher) {
    TSimWorld w;
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    v.xs = w.cx();
    v.ys = w.cy();
    v.smer = 1;
    TQVHuman* pusher = w.AddHuman(w.cx() + dxh[4], w.cy() + dyh[4]); // direction 1 + 3
    UnitSimHooks.vozidlo_tlaceno = [&](const TQVUnit&) -> TQVUnit* { return pusher; };
    for (const auto& [step, behind, released] : {std::tuple{act_forward, true, true},
                                                 {act_forward_left, false, true},
                                                 {act_back, true, false}}) {
        // Moving the vehicle five hexes away, rather than the pusher, is enough to break the
        // adjacency, while the hook still names the same human as the pusher.
        v.xs = behind ? w.cx() : w.cx() + 5;
        // The values 7 of 40 differ from every expected result of a release, so an untouched
        // pusher can be told from a released one.
        start_activity(pusher, act_push_vehicle, 7, 40);
        start_activity(&v, step, 40, 40);
        dokonci_cinnost(&v);
        EXPECT_EQ(v.FActivity, act_none);
        if (!released) {
            EXPECT_EQ(pusher->faze, 7) << step;
            continue;
        }
        EXPECT_EQ(pusher->faze, behind ? 1 : 0) << step;
        EXPECT_EQ(pusher->nfazi, 100) << step;
        EXPECT_EQ(pusher->FActivity, behind ? act_push_vehicle : act_none) << step;
    }
}

// Both units complete the same forward step with no task. The hook is asked about the tiger alone,
// and the activity it starts must survive the completion, while the man simply ends idle.
TEST(WorkActivities, AnIdleTigerAfterAStepFollowsItsOwnBehaviour) {
    TSimWorld w;
    TQVHuman* tiger = w.AddHuman(w.cx(), w.cy(), 0, 14);
    TQVHuman* man = w.AddHuman(w.cx() + 3, w.cy());
    std::vector<TQVHuman*> asked;
    UnitSimHooks.runner_idle = [&](TQVHuman& h) {
        asked.push_back(&h);
        start_activity(&h, act_wait, 1, 50);
        return true;
    };
    for (TQVHuman* h : {tiger, man}) {
        start_activity(h, act_forward, 12, 12);
        dokonci_cinnost(h);
    }
    EXPECT_EQ(asked, std::vector<TQVHuman*>{tiger});
    EXPECT_EQ(tiger->FActivity, act_wait);
    EXPECT_EQ(man->FActivity, act_none);
}

TEST(WorkActivities, ABuilderWaitsForItsSiteUpTo175) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    TSimWorld::Order(h, ukolstav, w.cx() + 2, w.cy());
    start_activity(h, act_wait_for_construction, 1, 20);
    // One is taken off since the completion that gives up is counted as a round too. Ten rounds of
    // about 20 ticks fit well within the limit of 400.
    const int32_t restarts = RunRounds(h, 400) - 1; // the last round ends the waiting
    // 0, 20, ..., 160 are below 175: nine more rounds, then the task is given up.
    EXPECT_EQ(restarts, 9);
    // Each of the nine restarts adds the 20 phases of a round, 9 * 20 = 180. The tenth completion
    // finds 180, which is not below 175, and drops the task without adding more.
    EXPECT_EQ(h->cinparam, 180);
    EXPECT_FALSE(h->ukol);
    EXPECT_EQ(h->zavazeni, zavazivolny);
    // A building standing on the task's hex ends the waiting at once.
    TQVBuilding there;
    there.FTyp = jednbudova;
    // The map is indexed by row first, y then x. The pointer put there is to a local building, so
    // it is taken out again below, before the building is destroyed.
    hexes[w.cy()][w.cx() + 2].jedn = &there;
    // The first part left 180 here, which would end the waiting by itself. Starting from 0 makes
    // the building on the hex the only cause.
    h->cinparam = 0;
    TSimWorld::Order(h, ukolBuildBehemoth, w.cx() + 2, w.cy());
    start_activity(h, act_wait_for_construction, 20, 20);
    dokonci_cinnost(h);
    hexes[w.cy()][w.cx() + 2].jedn = nullptr;
    EXPECT_EQ(h->FActivity, act_none);
    EXPECT_FALSE(h->ukol);
}

// An ordinary step merely advances the phase, 4 to 5. With a cancel task first in the queue, the
// step drops the construction task queued behind it as well and leaves the building idle at phase
// 1.
TEST(WorkActivities, ABuildingWaitingForMaterialDropsAllOnCancel) {
    TSimWorld w;
    TQVBuilding b;
    b.FTyp = jednbudova;
    start_activity(&b, act_wait_for_material, 4, 35);
    krok_cinnosti(&b);
    EXPECT_EQ(b.faze, 5);
    UnitSimHooks.pridej_dalsi_ukol(b, ukolcancel, 0, 0, nullptr, true);
    UnitSimHooks.pridej_dalsi_ukol(b, ukolkonstruuj, 0, 0, nullptr, true);
    // The flag is a global that earlier calls may have set. It is lowered here so that a true
    // value afterwards comes from this step.
    info_zmeneno = false;
    krok_cinnosti(&b);
    EXPECT_EQ(b.FActivity, act_none);
    EXPECT_EQ(b.faze, 1);
    EXPECT_FALSE(b.ukol);
    EXPECT_TRUE(info_zmeneno);
}

TEST(WorkActivities, ARocketIgnitesAfterItsDelay) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    std::vector<std::pair<int32_t, int32_t>> fired;
    UnitSimHooks.vystreli_na_misto = [&](TQVUnit&, int32_t x, int32_t y) {
        fired.emplace_back(x, y);
    };
    start_activity(h, act_kelmite_rocket_ignition, 1, 20);
    // The rocket is aimed by these activity coordinates and not by a task; the human has none. The
    // pair must reach the firing hook unchanged and once.
    h->cincilx = 7;
    h->cincily = 9;
    const int32_t rounds = RunRounds(h, 1000);
    // Without a weapon the rules' delay holds: 20 a round reaches it in ceil(delay / 20) rounds.
    EXPECT_EQ(rounds, (KelmiteRocketIgnition_Delay + 19) / 20);
    EXPECT_EQ(fired, (std::vector<std::pair<int32_t, int32_t>>{{7, 9}}));
}

TEST(WorkActivities, ContaminationRegistersAFieldAfterItsDelay) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 9);
    TSimWorld::Order(h, ukolContaminate, w.cx() + 2, w.cy() + 1);
    // Upgrade 25 is the only one that answers 150. If the damage were scaled by another upgrade it
    // would come out at 100 per cent and the comparison below would fail.
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t upgrade) {
        return upgrade == 25 ? 150 : 100;
    };
    struct Field {
        int32_t x, y, duration;
        std::array<int32_t, 4> damage;
    };
    std::vector<Field> fields;
    UnitSimHooks.register_contamination = [&](TQVUnit&, int32_t x, int32_t y, int32_t d,
                                              const std::array<int32_t, 4>& damage) {
        fields.push_back({x, y, d, damage});
    };
    start_activity(h, act_contaminate, 0, 20);
    const int32_t rounds = RunRounds(h, 2000);
    EXPECT_EQ(rounds, (ContaminateDelay + 19) / 20);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].x, w.cx() + 2);
    EXPECT_EQ(fields[0].y, w.cy() + 1);
    EXPECT_EQ(fields[0].duration, Contamination_Duration);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(fields[0].damage[i], Contamination_Damage[i] * 150 / 100) << i;
    EXPECT_EQ(h->CrateDX, 127);
    EXPECT_FALSE(h->ukol);
    EXPECT_NE(std::find(w.calls.begin(), w.calls.end(), THookCall{"sail_event", h->cislo, 11, 0}),
              w.calls.end());
    // A badly hurt human gives up at once.
    TSimWorld::Order(h, ukolContaminate, w.cx() + 2, w.cy() + 1);
    h->health = 250;
    h->trvaninapadu = 0;
    // Starting on the last phase lets a single completion decide. The effort counter staying at 0
    // shows that the round was not credited.
    start_activity(h, act_contaminate, 20, 20);
    dokonci_cinnost(h);
    EXPECT_EQ(h->FActivity, act_none);
    EXPECT_EQ(h->trvaninapadu, 0);
}

// Effort is credited when a round completes, by the number of its phases, and it collects in
// trvaninapadu until the delay is reached. A round finished while facing the wrong way adds
// nothing but turns the hacker, so the next one counts.
TEST(WorkActivities, AHackerGainsEffortOnlyBesideAndFacingItsTarget) {
    TSimWorld w;
    TQVHuman* hacker = w.AddHuman(w.cx(), w.cy(), 1, 1, /*facing*/ 1);
    TQVHuman* target = w.AddHuman(w.cx() + dxh[1], w.cy() + dyh[1], 2);
    std::vector<int32_t> captured;
    UnitSimHooks.complete_work_activity = [&](TQVUnit& u, int32_t a) {
        captured.push_back(a);
        make_idle(&u);
        return true;
    };
    // The hacking-delay upgrade at 100 per cent (the demo rules define none).
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t upgrade) {
        return upgrade == 29 ? 100 : 0;
    };
    TSimWorld::Order(hacker, ukolHack, target->xs, target->ys, target);
    // Facing away: no effort, yet the hacker goes on while it holds the task.
    hacker->smer = 4;
    start_activity(hacker, act_hack, 10, 10);
    hacker->cilcinnosti = target;
    dokonci_cinnost(hacker);
    EXPECT_EQ(hacker->trvaninapadu, 0);
    EXPECT_EQ(hacker->FActivity, act_hack);
    EXPECT_EQ(hacker->smer, 1) << "it turns to the target of its task";
    // The wasted round was completed by a direct call above and is not part of this count. The
    // effort starts from 0 here, with the hacker already turned.
    const int32_t rounds = RunRounds(hacker, 1000);
    // 100 per cent of HackDelay, 10 a round.
    EXPECT_EQ(rounds, (HackDelay + 9) / 10);
    EXPECT_EQ(captured, std::vector<int32_t>{act_hack});
}

TEST(WorkActivities, TamingGoesOnAnimalByAnimal) {
    TSimWorld w;
    TQVHuman* tamer = w.AddHuman(w.cx(), w.cy(), 1, 11, /*facing*/ 0);
    TQVHuman* tiger = w.AddHuman(w.cx() + 3, w.cy(), 0, 14);
    TQVUnit* offered = nullptr;
    // The hook captures the variable by reference, so that each part of the test chooses the next
    // animal by assigning to it.
    UnitSimHooks.GetUnitCanTame = [&](TQVHuman&, TQVUnit*) { return offered; };
    // Each call starts afresh: old tasks are dropped, one order for the given unit is placed and a
    // taming round of 40 phases is completed. The tamer's facing is kept, so it must be set
    // beforehand.
    const auto complete = [&](TQVUnit* wanted) {
        destroy_unit_tasks(tamer);
        TSimWorld::Order(tamer, ukolochoc, wanted ? wanted->xs : 0, wanted ? wanted->ys : 0,
                         wanted);
        start_activity(tamer, act_tame, 40, 40);
        dokonci_cinnost(tamer);
    };
    // Facing the next animal (direction 1 from the tamer): taming it, 40 phases.
    tamer->smer = 1;
    offered = tiger;
    complete(tiger);
    EXPECT_EQ(tamer->FActivity, act_tame);
    EXPECT_EQ(tamer->faze, 1);
    EXPECT_EQ(tamer->nfazi, 40);
    EXPECT_EQ(tamer->cilcinnosti, tiger);
    // Not facing it: the shorter turn, 5 phases.
    for (const auto& [facing, turn, towards] :
         {std::tuple{0, act_right, 1}, {2, act_left, 1}, {4, act_left, 3}, {5, act_right, 0}}) {
        tamer->smer = facing;
        complete(tiger);
        EXPECT_EQ(tamer->FActivity, turn) << facing;
        EXPECT_EQ(tamer->smerpoh, towards) << facing;
        EXPECT_EQ(tamer->nfazi, 5);
        EXPECT_EQ(tamer->faze, 1);
    }
    // A tiger it tamed already: the task ends.
    tiger->Tamer = tamer;
    offered = nullptr;
    complete(tiger);
    EXPECT_EQ(tamer->FActivity, act_none);
    EXPECT_FALSE(tamer->ukol);
    // No animal in reach, or only one of its own side: the task ends.
    tiger->Tamer = nullptr;
    // The casts give both entries the one type the braced list needs. The second animal is on side
    // 1 like the tamer, so being offered by the hook is not enough for it to be tamed.
    for (TQVUnit* o : {static_cast<TQVUnit*>(nullptr),
                       static_cast<TQVUnit*>(w.AddHuman(w.cx(), w.cy() + 2, 1, 14))}) {
        offered = o;
        complete(tiger);
        EXPECT_EQ(tamer->FActivity, act_none);
        EXPECT_FALSE(tamer->ukol);
    }
    // A mastodont of its own side: it mounts it.
    TQVVehicle mastodont;
    mastodont.FTyp = jednvozidlo;
    mastodont.podvozek = 31;
    mastodont.strana = 1;
    mastodont.xs = w.cx() - 2;
    mastodont.ys = w.cy();
    // The hook still offers the tiger of the tamer's own side, yet the mastodont named by the
    // order decides: the taming order is replaced by one to mount it.
    complete(&mastodont);
    EXPECT_EQ(tamer->FActivity, act_none);
    ASSERT_TRUE(tamer->ukol);
    EXPECT_EQ(tamer->ukol->druh, ukolnastup);
    EXPECT_EQ(tamer->ukol->cilobj, &mastodont);
    // The remaining task points to the mastodont, a local declared after the world. It is removed
    // before that vehicle is destroyed.
    destroy_unit_tasks(tamer);
}

// Building type 1 of the rules given a basic kind while it lives (the demo rules have no
// building of every kind).
class TTypeOfKind {
public:
    // The old kind is saved in the initializer, before the body overwrites the shared rules in
    // place. The destructor puts it back however the scope is left, also when a failed ASSERT
    // returns early.
    explicit TTypeOfKind(int32_t kind) : saved_(defbuildings.buildings.at(1).kind) {
        defbuildings.buildings.at(1).kind = static_cast<decltype(saved_)>(kind);
    }
    ~TTypeOfKind() { defbuildings.buildings.at(1).kind = saved_; }
    // A copy would restore the kind in its own destructor, while the other object still relied on
    // the changed rules.
    TTypeOfKind(const TTypeOfKind&) = delete;
    TTypeOfKind& operator=(const TTypeOfKind&) = delete;
    static constexpr int32_t type = 1;

private:
    decltype(tdefbuilding::kind) saved_;
};

TEST(WorkActivities, IdleTrainingBuildingsTrainEachIdleOccupantOnceIn25Phases) {
    struct Case {
        int32_t kind;
        bool powered, trains;
    };
    // Kinds 5 and 35 train without power, kind 32 needs its base to have power, and kind 0 does
    // not train even with it.
    for (const Case c : {Case{5, false, true}, Case{35, false, true}, Case{32, true, true},
                         Case{32, false, false}, Case{0, true, false}}) {
        TSimWorld w;
        const TTypeOfKind kind(c.kind);
        const int32_t type = TTypeOfKind::type;
        ASSERT_EQ(get_kind(type), c.kind);
        TQVHuman* idle = w.AddHuman(w.cx(), w.cy());
        TQVHuman* busy = w.AddHuman(w.cx() + 2, w.cy());
        // The second occupant has an activity of its own. It must be passed over, so every
        // recorded evaluation has to name the idle one.
        start_activity(busy, act_change_class, 0, 100);
        TQVBuilding b;
        b.FTyp = jednbudova;
        b.druh = static_cast<uint8_t>(type);
        b.base = 3;
        b.nuvnitr = 2;
        // The occupants are stored from slot 1 on, with nuvnitr as the last slot in use.
        b.uvnitr[1] = idle;
        b.uvnitr[2] = busy;
        UnitSimHooks.base_has_power = [&](int32_t base) { return c.powered && base == 3; };
        auto& work = RecordWork();
        std::vector<int32_t> at;
        for (int32_t i = 0; i < 60; ++i) {
            const size_t before = work.size();
            krok_cinnosti(&b);
            if (work.size() > before) at.push_back(b.faze);
        }
        if (!c.trains) {
            EXPECT_TRUE(work.empty()) << c.kind;
            continue;
        }
        // Phases 1..60: those where phase + the occupant's number is a multiple of 25.
        std::vector<int32_t> expected;
        // The occupant's number shifts its turn, so occupants with different numbers are mostly
        // evaluated at different phases. Number 1, for example, would be trained at 24 and 49,
        // since 25 and 50 are multiples of 25.
        for (int32_t f = 1; f <= 60; ++f)
            if ((f + idle->cislo) % 25 == 0) expected.push_back(f);
        EXPECT_EQ(at, expected) << c.kind;
        for (const TWork& x : work) {
            EXPECT_EQ(x.kind, TWorkResult::training);
            EXPECT_EQ(x.worker, idle);
            EXPECT_EQ(x.target, &b);
        }
    }
}

// Mines and power plants share the state act_pp_no_oil for lacking what they need. The building's
// kind decides which work it goes back to: act_make_power for the oil plant, act_mine for a mine.
TEST(WorkActivities, MinesAndPowerPlantsWorkFromTheirBase) {
    TSimWorld w;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> pool; // base, material, amount
    int32_t oil = 0;
    UnitSimHooks.add_material_to_base = [&](int32_t base, int32_t m, int32_t n) {
        pool.emplace_back(base, m, n);
    };
    UnitSimHooks.base_material = [&](int32_t, int32_t m) { return m == 2 ? oil : 0; };
    TQVBuilding b;
    b.FTyp = jednbudova;
    b.druh = TTypeOfKind::type;
    // A mine brings one unit at the end of each round; without a base it has no material.
    for (const auto& [kind, base, material, event] :
         {std::tuple{29, 4, 2, 73}, {30, 4, 3, 74}, {29, 0, 0, 0}}) {
        const TTypeOfKind k(kind);
        b.base = static_cast<int16_t>(base);
        pool.clear();
        // The hook calls are compared as a whole list below, so those of the previous case must go
        // first.
        w.calls.clear();
        // From 8 of 10 the first step reaches 9 and brings nothing. The second ends the round,
        // delivers the unit and starts again at phase 1.
        start_activity(&b, act_mine, 8, 10);
        krok_cinnosti(&b);
        EXPECT_TRUE(pool.empty());
        krok_cinnosti(&b);
        EXPECT_EQ(b.faze, 1);
        if (base == 0) {
            EXPECT_EQ(b.FActivity, act_pp_no_oil);
            EXPECT_TRUE(pool.empty());
            continue;
        }
        EXPECT_EQ(b.FActivity, act_mine);
        EXPECT_EQ(pool, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{4, material, 1}}));
        const std::vector<THookCall> raised{{"sail_event", 0, event, 0}};
        EXPECT_EQ(w.calls, raised);
    }
    {
        // An oil plant burns one oil at phase 2 while its base has more than MatDiff.
        const TTypeOfKind k(26);
        b.base = 4;
        // The limit is strict: a base holding exactly MatDiff keeps its oil and the plant stops,
        // one unit more is enough to burn.
        for (const auto& [held, burns] : {std::pair{MatDiff + 1, true}, {MatDiff, false}}) {
            oil = held;
            pool.clear();
            start_activity(&b, act_make_power, 1, 30);
            krok_cinnosti(&b);
            EXPECT_EQ(pool.size(), burns ? 1u : 0u) << held;
            EXPECT_EQ(b.FActivity, burns ? act_make_power : act_pp_no_oil) << held;
            // Without oil it waits; oil back, it makes power again.
            if (!burns) {
                oil = MatDiff + 1;
                krok_cinnosti(&b);
                EXPECT_EQ(b.FActivity, act_make_power);
            }
        }
        // A pause request pauses it, from work or from waiting for oil.
        for (const int32_t a : {act_make_power, act_pp_no_oil}) {
            start_activity(&b, a, 5, 30);
            UnitSimHooks.pridej_dalsi_ukol(b, ukolpause, 0, 0, nullptr, true);
            krok_cinnosti(&b);
            EXPECT_EQ(b.FActivity, act_stand_by) << a;
            EXPECT_FALSE(b.ukol);
        }
    }
    // A mine without material that has a base goes back to work.
    const TTypeOfKind k(30);
    start_activity(&b, act_pp_no_oil, 7, 30);
    krok_cinnosti(&b);
    EXPECT_EQ(b.FActivity, act_mine);
    EXPECT_EQ(b.faze, 1);
}

// The wrong occupant sits in slot 1, where a training building looks for humans. The step must
// stop with an assertion instead of treating the vehicle as one.
TEST(WorkActivities, ATrainingBuildingHoldingSomethingElseThanAHumanIsAFault) {
    TSimWorld w;
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    TQVBuilding b;
    b.FTyp = jednbudova;
    const TTypeOfKind armoury(4);
    b.druh = static_cast<uint8_t>(TTypeOfKind::type);
    b.nuvnitr = 1;
    b.uvnitr[1] = &v;
    EXPECT_THROW(krok_cinnosti(&b), EAssertionFailed);
}

TEST(WorkActivities, ABehemothCrushesWhatLiesUnderItsForwardSteps) {
    TSimWorld w;
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    v.typ_vozidla = typvozidla_behemoth;
    std::vector<std::pair<int32_t, int32_t>> crushed;
    // The position is noted at the moment of the call, which shows whether the vehicle has already
    // moved.
    UnitSimHooks.destroy_environment_under = [&](TQVUnit& u) { crushed.emplace_back(u.xs, u.ys); };
    for (const int32_t step : {act_forward, act_back}) {
        v.xs = w.cx();
        v.ys = w.cy();
        v.dalsix = w.cx() + 1;
        v.dalsiy = w.cy();
        v.nadvou = true;
        // The step from 5 of 10 carries the vehicle onto its next hex in both directions. The
        // single crushed entry holds that new hex, so crushing follows the move and is left out
        // when backing.
        start_activity(&v, step, 5, 10);
        krok_cinnosti(&v);
        EXPECT_EQ(v.xs, w.cx() + 1) << step;
    }
    EXPECT_EQ(crushed, (std::vector<std::pair<int32_t, int32_t>>{{w.cx() + 1, w.cy()}}));
}

TEST(WorkActivities, ALaidChargeIsARemoteOneOrAMineFromWhichFriendsRun) {
    struct Case {
        bool task;
        int32_t param1, charge_before;
        int8_t laid; // the charge's marker kind, 0 none
        bool flee;
    };
    // With param1 at 0 a mine is laid and friends are told to run. With 1 a remote charge is laid
    // if the human has none out; if its counter is already 1 nothing is laid, yet the task still
    // ends. Without a task nothing is laid or said.
    for (const Case c :
         {Case{true, 0, 0, spec_mine, true}, Case{true, 1, 0, spec_remote_charge, false},
          Case{true, 1, 1, 0, false}, Case{false, 0, 0, 0, false}}) {
        TSimWorld w;
        init_specs();
        std::vector<std::tuple<int32_t, int32_t, int32_t>> fled;
        UnitSimHooks.Utec_kdo_muze = [&](TQVUnit&, int32_t x, int32_t y, int32_t distance) {
            fled.emplace_back(x, y, distance);
        };
        TQVHuman* h = w.AddHuman(w.cx(), w.cy());
        h->charge = c.charge_before;
        if (c.task) {
            TSimWorld::Order(h, ukolplace, w.cx(), w.cy());
            h->ukol->param1 = c.param1;
        }
        start_activity(h, act_place_mine, 10, 10);
        dokonci_cinnost(h);
        EXPECT_EQ(h->FActivity, act_none);
        EXPECT_FALSE(h->ukol) << "the task is done";
        EXPECT_EQ(nspecs, c.laid ? 1 : 0) << c.param1;
        if (c.laid) {
            // The markers are numbered from 1, so the first one laid after init_specs is in entry
            // 1.
            EXPECT_EQ(specs[1].typ, c.laid);
            EXPECT_EQ(std::pair(specs[1].hx, specs[1].hy), std::pair(w.cx(), w.cy()));
        }
        // The counter rises for a remote charge alone; a mine leaves it unchanged.
        EXPECT_EQ(h->charge, c.charge_before + (c.laid == spec_remote_charge ? 1 : 0));
        using TFled = decltype(fled);
        const TFled want = c.flee ? TFled{{w.cx(), w.cy(), 4}} : TFled{};
        EXPECT_EQ(fled, want);
        // The order-completed call (kind 2) with the generic exclamation (3).
        const bool said =
            std::find(w.calls.begin(), w.calls.end(),
                      THookCall{"ProcessExclamation", h->cislo, 2, 3 * 2}) != w.calls.end();
        EXPECT_EQ(said, c.task);
        // The markers are global and are emptied again, so that no later test finds this one's
        // charge.
        init_specs();
    }
}

TEST(WorkActivities, AKneelingMastodontStandsUpForATaskOrARiderAndOtherwiseKneelsOn) {
    TSimWorld w;
    struct Case {
        bool get_off, other_task, rider;
        int32_t typanim; // 12 kneeling on, 13 standing up
        int32_t let_off;
    };
    TQVHuman* rider = w.AddHuman(w.cx(), w.cy());
    // The animation goes on to 13 if there is another task or a rider, and repeats 12 otherwise.
    // In the last case the rider is let off first, through the hook, and the mastodont stands up
    // all the same.
    for (const Case c : {Case{false, false, false, 12, 0}, Case{false, true, false, 13, 0},
                         Case{false, false, true, 13, 0}, Case{true, false, true, 13, 1}}) {
        TQVVehicle m;
        m.FTyp = jednvozidlo;
        m.podvozek = 31;
        m.strana = 1;
        m.xs = w.cx() + 2;
        m.ys = w.cy();
        m.typanim = 12;
        start_activity(&m, act_animate, 20, 20);
        if (c.rider) m.driver = rider;
        if (c.get_off) TSimWorld::Order(&m, ukolvystup, m.xs, m.ys);
        if (c.other_task) TSimWorld::Order(&m, ukoljed, m.xs + 3, m.ys);
        int32_t let_off = 0;
        UnitSimHooks.Vystup_z_vozidla = [&](TQVVehicle& v) {
            ++let_off;
            v.driver = nullptr;
        };
        dokonci_cinnost(&m);
        EXPECT_EQ(m.FActivity, act_animate) << c.typanim;
        EXPECT_EQ(m.typanim, c.typanim);
        EXPECT_EQ(m.faze, 1);
        EXPECT_EQ(let_off, c.let_off);
        destroy_unit_tasks(&m);
    }
}

// The enemy at distance 1 is nearer than both friends but on the other side. Of the friends at 3
// and 6, both within their sight of 10, the nearer one speaks, and only after the vehicle's own
// call.
TEST(WorkActivities, AnArrivalIsGreetedByTheNearestHumanOfItsSideInSight) {
    TSimWorld w;
    TQVHuman* enemy = w.AddHuman(w.cx() + 1, w.cy(), 2);
    TQVHuman* friend_near = w.AddHuman(w.cx() - 3, w.cy(), 1);
    TQVHuman* friend_far = w.AddHuman(w.cx() + 6, w.cy(), 1);
    ASSERT_TRUE(enemy && friend_near && friend_far);
    for (TQVHuman* h : {enemy, friend_near, friend_far})
        h->dohled = 10;
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    // The number 99 keeps the vehicle's own call apart from those of the humans in the recorded
    // list.
    v.cislo = 99;
    v.strana = 1;
    v.xs = w.cx();
    v.ys = w.cy();
    start_activity(&v, act_materialize, 10, 10);
    dokonci_cinnost(&v);
    std::vector<THookCall> said;
    for (const THookCall& c : w.calls)
        if (c.hook == "ProcessExclamation") said.push_back(c);
    // ex_upon_arrival 35 of kind at_others 9, then ex_new_character 28 of kind at_discovery 6.
    EXPECT_EQ(said,
              (std::vector<THookCall>{{"ProcessExclamation", 99, 9, 35 * 2},
                                      {"ProcessExclamation", friend_near->cislo, 6, 28 * 2}}));
}

TEST(WorkActivities, AFinishedResearchTeachesTheSideOnceAndIdlesTheLab) {
    struct Case {
        int32_t tech;
        bool known_before;
        std::vector<std::pair<int32_t, int32_t>> events; // (event, first value)
        bool taught, refreshed;                          // learnt; the side's humans recomputed
    };
    constexpr int32_t lab = 40;
    // Techs 24 and 5 are new and get taught, but just 5 has the side's humans recomputed and just
    // 24 raises the extra event 40. Tech 30 is known already and raises nothing. Tech 0 stands for
    // the lab's own upgrade, which raises event 46 and teaches no tech.
    const std::vector<Case> cases{
        {24, false, {{40, lab}, {10, 24}}, true, false},
        {5, false, {{10, 5}}, true, true},
        {30, true, {}, false, false},
        {0, false, {{46, lab}}, false, false},
    };
    // The hooks set below capture locals of the loop body by reference. The saved set is put back
    // at the end of each case, before those locals are gone.
    const TUnitStateHooks saved = UnitStateHooks;
    for (const Case& c : cases) {
        TSimWorld w;
        init_techs();
        TQVHuman* own = w.AddHuman(w.cx(), w.cy(), 1);
        TQVHuman* other = w.AddHuman(w.cx() + 2, w.cy(), 2);
        std::vector<int32_t> recomputed, debriefed;
        int32_t power = 0;
        UnitStateHooks.update_unit_parameters = [&](TQVUnit& u) { recomputed.push_back(u.cislo); };
        UnitStateHooks.debriefing_event = [&](int32_t side, int32_t event) {
            debriefed = {side, event};
        };
        UnitStateHooks.resolve_power = [&] { ++power; };
        TQVBuilding b;
        b.FTyp = jednbudova;
        b.cislo = lab;
        b.strana = 1;
        b.research = static_cast<uint8_t>(c.tech);
        b.cilcinnosti = &b;
        if (c.known_before) techs[static_cast<size_t>(c.tech)][1].res = true;
        // The kind of this task does not matter here. It is there to show whether completing the
        // research removes the lab's first task or leaves it.
        TSimWorld::Order(&b, ukolcancel, 0, 0);
        start_activity(&b, act_research, 100, 100);
        dokonci_cinnost(&b);

        EXPECT_EQ(b.FActivity, act_none) << c.tech;
        // Power is worked out again once in every case, even when the tech was already known.
        EXPECT_EQ(power, 1);
        std::vector<std::pair<int32_t, int32_t>> events;
        // The recorder keeps the event's number in a and its first value in unit, hence the
        // swapped order when building the pairs.
        for (const THookCall& call : w.calls)
            if (call.hook == "sail_event") events.emplace_back(call.a, call.unit);
        EXPECT_EQ(events, c.events) << c.tech;
        if (c.tech == 0) {
            EXPECT_EQ(b.cilcinnosti, nullptr);
            EXPECT_TRUE(b.ukol) << "a lab's own upgrade keeps its tasks";
        } else {
            EXPECT_FALSE(b.ukol) << "the research task is done";
            EXPECT_TRUE(techs[static_cast<size_t>(c.tech)][1].res);
            EXPECT_FALSE(techs[static_cast<size_t>(c.tech)][2].res) << "for its side only";
        }
        const bool hinted = std::find(w.calls.begin(), w.calls.end(),
                                      THookCall{"SetInterfaceHint", 1, 462, 1500}) != w.calls.end();
        EXPECT_EQ(hinted, c.taught);
        const std::vector<int32_t> debriefing =
            c.taught ? std::vector<int32_t>{1, 13} : std::vector<int32_t>{};
        EXPECT_EQ(debriefed, debriefing);
        const std::vector<int32_t> refreshed =
            c.refreshed ? std::vector<int32_t>{own->cislo} : std::vector<int32_t>{};
        EXPECT_EQ(recomputed, refreshed) << "never the other side's " << other->cislo;
        destroy_unit_tasks(&b);
        UnitStateHooks = saved;
        // The table of known techs is global, so what side 1 has learnt is wiped before the next
        // case or test.
        init_techs();
    }
}

} // namespace
} // namespace kelm
