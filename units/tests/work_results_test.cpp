// The work results: healing and its saved lives, vehicle repair with the debt rule and capture,
// helping to build (health by progress, the finished building), building repair and upgrade,
// research with the multiplayer bonus, a factory's construction and recycling, training.
#include "core/startup/global_init.h"
#include "map/unit_creators.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/unit_state_hooks.h"
#include "rules/vehicle_rules.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/testing/sim_world.h"
#include "units/work_results.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimWorld;

// A simulated world whose work results are observed through hooks: remarks, log types and
// debriefing events land in vectors that the tests compare. The hook lambdas hold this object's
// address, so it must stay where it was built while they are installed. Tests that compare these
// lists create a new one for each case, which keeps an earlier case's entries out of them.
struct TWorkWorld {
    TSimWorld w;
    std::vector<int32_t> remarks;
    std::vector<int32_t> logs;
    std::vector<int32_t> debriefing;
    // Copied before the constructor body runs, so a test may overwrite chassis and weapon prices
    // or strengths freely; the destructor puts the whole table back.
    tdefvehicles saved_parts = defvehicles;

    TWorkWorld() {
        UnitSimHooks.ProcessExclamation = [this](int32_t, TQVUnit&, int32_t ex, int32_t, bool) {
            remarks.push_back(ex);
        };
        UnitSimHooks.DialogLog = [this](const TQVUnit&, const std::u16string&, int32_t type,
                                        int32_t) { logs.push_back(type); };
        UnitStateHooks.debriefing_event = [this](int32_t, int32_t e) { debriefing.push_back(e); };
    }
    // Runs even when a failed ASSERT leaves the test early, so Multiplayer and the vehicle parts
    // do not leak into the next test. Building rules are not restored here; a test that changes
    // them must do so itself.
    ~TWorkWorld() {
        defvehicles = saved_parts;
        UnitStateHooks.debriefing_event = nullptr;
        Multiplayer = false;
    }
    TQVHuman* human(int32_t cls, int32_t side = 1, int32_t dx = 0) {
        return w.AddHuman(w.cx() + dx, w.cy(), side, cls);
    }
    // The vehicle stands six rows below the humans, with part 1 everywhere but the control, so a
    // test that edits chassis 1 and weapon 1 changes this vehicle's rules.
    TQVVehicle* vehicle(int32_t side, int32_t control = controler_human) {
        tvehiclecreate r;
        r.unitcr.x = w.cx();
        r.unitcr.y = w.cy() + 6;
        r.unitcr.nplaced = true;
        r.unitcr.side = static_cast<uint8_t>(side);
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.chas = r.eng = r.weap = 1;
        r.con = control;
        TQVVehicle* v = create_vehicle(r);
        EXPECT_NE(v, nullptr);
        return v;
    }
    TQVBuilding* building(int32_t type, int32_t side = 1) {
        TQVBuilding* b = w.AddBuilding(type, w.cx() + 4, w.cy() - 5, side);
        EXPECT_NE(b, nullptr);
        return b;
    }
};

// The sum is capped at 1000: 995 + 12 gives 1000, not 1007, and only reaching full health brings
// remark 14. A patient at 1000 or at 0 is left as it is and teaches the doctor nothing.
TEST(WorkResults, HealingAddsTheRateUpToFullHealthAndRemarksOnce) {
    struct Case {
        std::string name;
        int32_t health, rate, expected;
        bool remark;
    };
    for (const Case& c :
         {Case{"995 + 12 is full", 995, 12, 1000, true}, Case{"600 + 12", 600, 12, 612, false},
          Case{"full does nothing", 1000, 12, 1000, false},
          Case{"a dead patient does nothing", 0, 12, 0, false}}) {
        SCOPED_TRACE(c.name);
        TWorkWorld ww;
        TQVHuman* doctor = ww.human(cl_scientist);
        TQVHuman* patient = ww.human(cl_soldier, 1, 2);
        // Set directly, so the expected sums do not depend on the doctor's class or skills.
        doctor->specrate = c.rate;
        doctor->IdleTime = 7;
        patient->health = c.health;
        const int32_t exp = doctor->experiences[skillscientistical];
        work_result(TWorkResult::healing, *doctor, patient);
        EXPECT_EQ(patient->health, c.expected);
        EXPECT_EQ(ww.remarks == std::vector<int32_t>{14}, c.remark);
        // Health that differs from the expected value means healing took place, and just then
        // experience must rise.
        EXPECT_EQ(doctor->experiences[skillscientistical] > exp, c.health != c.expected);
    }
}

// Both patients rise from 245 to 257. The awake one stops dying, its umira going from 30 to 0, and
// gets the doctor in je_cilem; the sleeping one keeps its 30 and no such link.
TEST(WorkResults, ADoctorSavesALyingPatientUnlessItSleeps) {
    std::vector<int32_t> gained;
    for (const bool asleep : {false, true}) {
        SCOPED_TRACE(asleep ? "asleep" : "awake");
        TWorkWorld ww;
        TQVHuman* doctor = ww.human(cl_scientist);
        TQVHuman* patient = ww.human(cl_soldier, 1, 2);
        doctor->specrate = 12;
        patient->health = 245;
        patient->umira = 30;
        patient->Slept = asleep ? 100 : 0;
        const int32_t before = doctor->experiences[skillscientistical];
        work_result(TWorkResult::healing, *doctor, patient);
        EXPECT_EQ(patient->health, 257);
        EXPECT_EQ(patient->umira, asleep ? 30 : 0);
        EXPECT_EQ(patient->je_cilem, asleep ? nullptr : doctor);
        // The awake case runs first, so gained[0] holds the healing with the saved life and
        // gained[1] the healing alone.
        gained.push_back(doctor->experiences[skillscientistical] - before);
    }
    // A saved life is worth more than the healing alone.
    EXPECT_GT(gained[0], gained[1]);
}

// Repairing a friend moves its debt towards zero and stops there: -5 with 7 points of repair ends
// at 0, not 2, and pays no experience. Repairing an enemy adds the points to its debt, 0 to 7. If
// that enemy has no driver, the same repair also brings it over to the mechanic's side, with the
// debt kept.
TEST(WorkResults, RepairFollowsTheDebtRuleAndCapturesAnEmptyEnemyVehicle) {
    struct Case {
        std::string name;
        int32_t side, debt, defend;
        bool driver;
        int32_t health_gain, debt_after;
        bool experience, captured;
    };
    // Chassis repair 100 %, weapon repair 100 %, rate 245: 245 div defend.
    for (const Case& c : {
             // 245 div 35 is 7 points; with defend 300 the integer division gives 0, yet the
             // attempt still counts as experience.
             Case{"a friend without debt", 1, 0, 35, true, 7, 0, true, false},
             Case{"a friend's debt is paid back", 1, -5, 35, true, 7, 0, false, false},
             Case{"defend 300 adds 0 but still teaches", 1, 0, 300, true, 0, 0, true, false},
             Case{"an enemy's debt grows", 2, 0, 35, true, 7, 7, false, false},
             // The capture brings its own experience.
             Case{"an empty enemy vehicle is captured", 2, 0, 35, false, 7, 7, true, true},
         }) {
        SCOPED_TRACE(c.name);
        TWorkWorld ww;
        defvehicles.chassis[1].repair = 100;
        defvehicles.chassis[1].defend = c.defend;
        defvehicles.weapons[1].repair = 100;
        TQVHuman* mechanic = ww.human(cl_mechanic);
        TQVVehicle* v = ww.vehicle(c.side);
        mechanic->specrate = 245;
        v->health = 500;
        v->dluh = c.debt;
        // The driver shares the vehicle's side, and its presence alone separates the enemy that
        // stays an enemy from the one that is captured.
        if (c.driver) v->driver = ww.human(cl_soldier, c.side, -3);
        const int32_t before = mechanic->experiences[skillmechanical];
        work_result(TWorkResult::repairing, *mechanic, v);
        EXPECT_EQ(v->health, 500 + c.health_gain);
        EXPECT_EQ(v->dluh, c.debt_after);
        EXPECT_EQ(mechanic->experiences[skillmechanical] > before, c.experience);
        EXPECT_EQ(v->strana == 1, c.side == 1 || c.captured);
        // Only the vehicle's side of the link was set, so it is undone here before the world is
        // torn down.
        if (c.driver) v->driver = nullptr;
    }
}

// With 100 phases, each phase is worth 10 of the 1000 health. At a rate of 8 the first call would
// give phase 8 and a maximum of 80, and the health of 1 + 80 would be held to 80.
TEST(WorkResults, HelpingToBuildRaisesHealthByProgressAndFinishesTheBuilding) {
    TWorkWorld ww;
    TQVHuman* builder = ww.human(cl_engineer);
    TQVBuilding* b = ww.building(4);
    start_activity(b, act_build, 0, 100);
    b->health = b->maxhealth = 1;
    const int32_t rate = get_human_building_rate(*builder);
    // A zero rate would keep the loop below from ending, and a rate of 100 or more would finish
    // the building in the first call, before the partial values can be checked.
    ASSERT_GT(rate, 0);
    ASSERT_LT(rate, 100);
    work_result(TWorkResult::help_building, *builder, b);
    EXPECT_EQ(b->faze, rate);
    EXPECT_EQ(b->maxhealth, rate * 10);
    EXPECT_EQ(b->health, rate * 10); // 1 + the progress, held to the new maximum
    EXPECT_EQ(b->DismantleLife, b->health);
    while (b->faze < b->nfazi)
        work_result(TWorkResult::help_building, *builder, b);
    EXPECT_EQ(b->faze, 100);
    EXPECT_EQ(b->maxhealth, 1000);
    EXPECT_EQ(b->health, 1000);
    // Whole lists are compared, so the many calls must have announced the building exactly once,
    // at the end.
    EXPECT_EQ(ww.remarks, std::vector<int32_t>{10});
    EXPECT_EQ(ww.logs, std::vector<int32_t>{lt_Building});
    EXPECT_EQ(ww.debriefing, std::vector<int32_t>{ev_building_built});
    // A finished building takes no more work.
    work_result(TWorkResult::help_building, *builder, b);
    EXPECT_EQ(ww.remarks.size(), 1u);

    // An upgrade keeps its maximum health.
    const int32_t saved = defbuildings.buildings[4].upgraded_from;
    // A nonzero predecessor type makes this building an upgrade; setting faze back to 0 below then
    // gives it work to take again.
    defbuildings.buildings[4].upgraded_from = 3;
    b->faze = 0;
    b->maxhealth = 700;
    b->health = 600;
    work_result(TWorkResult::help_building, *builder, b);
    EXPECT_EQ(b->maxhealth, 700);
    EXPECT_EQ(b->health, 600 + rate * 10);
    defbuildings.buildings[4].upgraded_from = saved;
}

// A repair call on a building at full health adds one level, limited by the lower of the
// engineer's level and 10: engineering 5 lifts level 3 to 4 but leaves 5 alone.
TEST(WorkResults, AFullyRepairedBuildingGainsALevelUpToTheEngineersLevelAndTen) {
    struct Case {
        int32_t engineering, level, expected;
    };
    for (const Case& c : {Case{5, 3, 4}, Case{5, 5, 5}, Case{10, 9, 10}, Case{10, 10, 10}}) {
        // Packs both numbers into one trace value, such as 503 for engineering 5 and level 3.
        SCOPED_TRACE(c.engineering * 100 + c.level);
        TWorkWorld ww;
        TQVHuman* engineer = ww.human(cl_engineer);
        engineer->skills[2] = static_cast<uint8_t>(c.engineering);
        TQVBuilding* b = ww.building(4);
        b->health = b->maxhealth = 1000;
        b->level = static_cast<uint8_t>(c.level);
        work_result(TWorkResult::repair_building, *engineer, b);
        EXPECT_EQ(b->level, c.expected);
        EXPECT_EQ(b->health, 1000);
    }
    // A damaged building is repaired instead: rate x max(1, repair% x 35) div defend.
    TWorkWorld ww;
    TQVHuman* engineer = ww.human(cl_engineer);
    TQVBuilding* b = ww.building(4);
    const tdefbuilding& def = defbuildings.buildings[4];
    // The amount below is divided by defend, so zero must be ruled out first.
    ASSERT_GE(def.defend, 1);
    b->health = 400;
    b->DismantleLife = 900;
    // The product is cut to a whole number before use: a repair of 50 gives 17.5, so 17, while 2
    // gives 0.7, which is raised to 1 so that some factor remains.
    const int32_t k = std::max(1, static_cast<int32_t>(def.repair / 100.0 * 35));
    const int32_t amount = get_human_building_rate(*engineer) * k / def.defend;
    work_result(TWorkResult::repair_building, *engineer, b);
    EXPECT_EQ(b->health, std::min<int32_t>(b->maxhealth, 400 + amount));
    // Repair leaves DismantleLife alone, whereas helping to build sets it to the new health.
    EXPECT_EQ(b->DismantleLife, 900);
}

TEST(WorkResults, ResearchIsTenPercentFasterForNationOneInMultiplayerButTeachesTheSame) {
    int32_t plain_exp = 0;
    // The campaign must come first: its gain is kept in plain_exp for the multiplayer round to
    // compare with.
    for (const bool mp : {false, true}) {
        SCOPED_TRACE(mp ? "multiplayer" : "campaign");
        TWorkWorld ww;
        Multiplayer = mp;
        TQVHuman* scientist = ww.human(cl_scientist);
        TQVBuilding* lab = ww.building(2);
        // So many phases that the first result cannot finish the research, which leaves the bare
        // rate readable in faze.
        start_activity(lab, act_research, 0, 100000);
        const int32_t rate = get_human_research_rate(*scientist);
        const int32_t before = scientist->experiences[skillscientistical];
        work_result(TWorkResult::research, *scientist, lab);
        // The bonus is rounded to the nearest whole phase: a rate of 12 would give 13.2, so 13.
        EXPECT_EQ(lab->faze, mp ? static_cast<int32_t>(std::nearbyint(rate * 1.1)) : rate);
        const int32_t gained = scientist->experiences[skillscientistical] - before;
        if (mp) {
            EXPECT_EQ(gained, plain_exp);
        }
        plain_exp = gained;
        // One phase short of the end, so the next result would overshoot; faze must stop at nfazi,
        // and the finish is announced once.
        lab->faze = lab->nfazi - 1;
        work_result(TWorkResult::research, *scientist, lab);
        EXPECT_EQ(lab->faze, lab->nfazi);
        EXPECT_EQ(ww.remarks, std::vector<int32_t>{12});
        EXPECT_EQ(ww.logs, std::vector<int32_t>{lt_Research});
    }
}

TEST(WorkResults, AFinishedConstructionIsAnnouncedButAFinishedRecyclingIsNot) {
    for (const bool recycling : {false, true}) {
        SCOPED_TRACE(recycling ? "recycling" : "construction");
        TWorkWorld ww;
        TQVHuman* mechanic = ww.human(cl_mechanic);
        TQVBuilding* factory = ww.building(4);
        start_activity(factory, recycling ? act_recycle : act_factory_construct, 0, 100);
        const int32_t rate = get_human_construct_rate(*mechanic);
        ASSERT_GT(rate, 0);
        // Recycling advances through the rearming result, at the same construct rate as building a
        // vehicle.
        const TWorkResult kind = recycling ? TWorkResult::rearming : TWorkResult::construction;
        work_result(kind, *mechanic, factory);
        EXPECT_EQ(factory->faze, rate);
        factory->faze = 99;
        work_result(kind, *mechanic, factory);
        EXPECT_EQ(factory->faze, 100);
        // Finishing a recycling must leave all three lists empty, while a construction must fill
        // each of them.
        EXPECT_EQ(ww.remarks.empty(), recycling);
        EXPECT_EQ(ww.logs.empty(), recycling);
        EXPECT_EQ(ww.debriefing.empty(), recycling);
    }
}

// Training has no target, hence the null. Idle time is cleared in both rounds, even when no
// experience is gained.
TEST(WorkResults, TrainingTeachesOnlyInMultiplayerOrSkirmish) {
    for (const bool mp : {false, true}) {
        TWorkWorld ww;
        Multiplayer = mp;
        TQVHuman* soldier = ww.human(cl_soldier);
        soldier->IdleTime = 9;
        const auto before = soldier->experiences;
        work_result(TWorkResult::training, *soldier, nullptr);
        EXPECT_EQ(soldier->experiences != before, mp);
        EXPECT_EQ(soldier->IdleTime, 0);
    }
}

} // namespace
} // namespace kelm
