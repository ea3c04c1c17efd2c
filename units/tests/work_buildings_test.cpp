// The work of buildings that waits on bases and power: mechanics and scientists working by
// power, staff and extensions, cancelling with its refund, pausing and resuming, suspension and
// holding, a finished vehicle waiting inside, and recycling.
#include "map/bases.h"
#include "map/hex_map.h"
#include "map/power.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/building_work.h"
#include "units/combat_hooks.h"
#include "units/dying.h"
#include "units/phase_steps.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimWorld;

// A base with a depot, a factory (type 4) and a laboratory (type 2) of the demo rules, each with
// its worker inside, and the parts of vehicle 1-1-1-1 at known prices.
struct TBuildingWorld {
    TSimWorld w;
    TQVBuilding* depot = nullptr;
    TQVBuilding* factory = nullptr;
    TQVBuilding* lab = nullptr;
    TQVHuman* mechanic = nullptr;
    TQVHuman* scientist = nullptr;
    std::vector<std::pair<TWorkResult, TQVUnit*>> work;
    tdefvehicles saved_parts = defvehicles;
    double saved_ratio = RecycleRatio;
    int32_t saved_kind = defbuildings.buildings[4].kind;

    TBuildingWorld() {
        clear_bases();
        init_techs();
        depot = building(1, 0);
        factory = building(4, 3);
        lab = building(2, -3);
        mechanic = inside(factory, cl_mechanic);
        scientist = inside(lab, cl_scientist);
        auto& v = defvehicles;
        v.chassis[1].material = {0, 10, 4, 1};
        v.engines[1].material = {0, 3, 2, 0};
        v.controls[1].material = {0, 1, 0, 0};
        v.weapons[1].material = {0, 6, 0, 2};
        v.chassis[1].produced_in = v.engines[1].produced_in = v.controls[1].produced_in =
            v.weapons[1].produced_in = 0;
        RecycleRatio = 0.5;
        UnitSimHooks.work_result = [this](TWorkResult k, TQVUnit&, TQVUnit* t) {
            work.emplace_back(k, t);
        };
    }
    ~TBuildingWorld() {
        defvehicles = saved_parts;
        RecycleRatio = saved_ratio;
        defbuildings.buildings[4].kind = saved_kind;
        clear_bases();
        init_techs();
    }
    TQVBuilding* building(int32_t type, int32_t dx) {
        tbuildingcreate r;
        r.unitcr.x = w.cx() + dx;
        r.unitcr.y = w.cy() + 4;
        r.unitcr.nplaced = true;
        r.unitcr.side = 1;
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.ntyp = type;
        r.nlevel = 1;
        r.nbase = -1;
        TQVBuilding* b = create_building(r);
        EXPECT_NE(b, nullptr);
        return b;
    }
    TQVHuman* inside(TQVBuilding* b, int32_t cls) {
        TQVHuman* h = w.AddHuman(w.cx() + b->nuvnitr, w.cy() - 4, 1, cls);
        b->uvnitr[++b->nuvnitr] = h;
        h->jeuvnitr = b;
        return h;
    }
    // A placed vehicle of side 1 with parts 1, eight rows below the map's centre.
    TQVVehicle* vehicle(int32_t fuel = 0) {
        tvehiclecreate r;
        r.unitcr.x = w.cx();
        r.unitcr.y = w.cy() + 8;
        r.unitcr.nplaced = true;
        r.unitcr.side = 1;
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.chas = r.eng = r.con = r.weap = 1;
        r.nfuel = fuel;
        TQVVehicle* v = create_vehicle(r);
        EXPECT_NE(v, nullptr);
        return v;
    }
    static tpower& power() { return pools[1]->power; }
    void construct(int32_t faze = 10) {
        start_activity(factory, act_factory_construct, faze, 100);
        factory->crchassis = factory->crengine = factory->crcontrol = factory->crweapon = 1;
        factory->cilcinnosti = nullptr;
    }
};

TEST(BuildingWork, MechanicsBuildWhileTheFactoryCanWorkAndTheBaseHasPower) {
    struct Case {
        std::string name;
        int32_t percent;
        bool workshop, track_chassis, works;
    };
    for (const Case& c :
         {Case{"powered", 40, false, false, true}, Case{"no power", 0, false, false, false},
          Case{"a workshop needs none", 0, true, false, true},
          Case{"missing extension", 100, false, true, false}}) {
        SCOPED_TRACE(c.name);
        TBuildingWorld bw;
        if (c.workshop) defbuildings.buildings[4].kind = bud_workshop;
        if (c.track_chassis) defvehicles.chassis[1].produced_in = bud_etrack;
        bw.construct();
        bw.power().percent = static_cast<uint8_t>(c.percent);
        bw.mechanic->faze = 20;
        krok_cinnosti(bw.factory);
        EXPECT_EQ(bw.work.size(), c.works ? 1u : 0u);
        if (c.works) {
            EXPECT_EQ(bw.work[0].first, TWorkResult::construction);
            EXPECT_EQ(bw.work[0].second, bw.factory);
        }
        EXPECT_EQ(bw.factory->faze, 10) << "the work results move the phases";
        EXPECT_EQ(bw.mechanic->IdleTime, 0);
        bw.mechanic->faze = 25;
        krok_cinnosti(bw.factory);
        EXPECT_EQ(bw.mechanic->faze, 0) << "the worker's own round wraps";
    }
}

// The apeman steering the vehicle under construction yells as it leaves at a quarter of the
// phases; the yell is sound only and comes from where the apeman stood.
TEST(BuildingWork, TheApemanLeavesTheFactoryWithAYell) {
    TBuildingWorld bw;
    bw.power().percent = 100;
    TQVHuman* apeman = bw.inside(bw.factory, cl_apeman);
    const int32_t number = apeman->cislo;
    apeman->draw_x = 1234;
    std::vector<std::pair<int32_t, int32_t>> yells; // unit number, drawing x
    UnitSoundHooks.Zapni_spec_zvuk_xy = [&](const TQVUnit& u, TSpecSound kind) {
        EXPECT_EQ(kind, TSpecSound::ss_ApemanYell);
        yells.emplace_back(u.cislo, u.draw_x);
    };
    bw.construct(24);
    bw.factory->crcontrol = controler_apeman;
    krok_cinnosti(bw.factory);
    EXPECT_TRUE(yells.empty()) << "before a quarter of the 100 phases";
    bw.factory->faze = 25;
    krok_cinnosti(bw.factory);
    UnitSoundHooks = {};
    EXPECT_EQ(yells, (std::vector<std::pair<int32_t, int32_t>>{{number, 1234}}));
    EXPECT_EQ(jednotky[number], nullptr) << "then it is gone";
}

TEST(BuildingWork, CancellingRefundsTheUndoneShareAndPausingToggles) {
    TBuildingWorld bw;
    bw.power().percent = 100;
    tpool& pool = *pools[1];
    pool.mats = {0, 0, 0, 0};
    // Half done with RecycleRatio 0.5: three quarters of the crates and kelmite, all the oil.
    bw.construct(50);
    EXPECT_DOUBLE_EQ(cancel_ratio(50, 100), 0.75);
    TSimWorld::Order(bw.factory, ukolcancel, 0, 0);
    krok_cinnosti(bw.factory);
    EXPECT_EQ(pool.mats, (std::array<int32_t, 4>{0, 15, 6, 2})) << "20 x 0.75, 6, 3 x 0.75";
    EXPECT_EQ(bw.factory->FActivity, act_none);
    EXPECT_EQ(bw.factory->faze, 1);
    EXPECT_FALSE(bw.factory->ukol);

    // A weapon change returns the weapon only; the waiting vehicle goes idle.
    TQVVehicle* v = bw.vehicle();
    ASSERT_NE(v, nullptr);
    pool.mats = {0, 0, 0, 0};
    bw.construct(0);
    bw.factory->crchassis = 0;
    bw.factory->cilcinnosti = v;
    start_activity(v, act_wait_for_weapon, 0, 100);
    TSimWorld::Order(bw.factory, ukolcancel, 0, 0);
    krok_cinnosti(bw.factory);
    EXPECT_EQ(pool.mats, (std::array<int32_t, 4>{0, 6, 0, 2}));
    EXPECT_EQ(v->FActivity, act_none);

    // Nothing chosen: the work ends at once.
    bw.construct(0);
    bw.factory->crchassis = 0;
    krok_cinnosti(bw.factory);
    EXPECT_EQ(bw.factory->FActivity, act_none);

    bw.construct(30);
    TSimWorld::Order(bw.factory, ukolpause, 0, 0);
    krok_cinnosti(bw.factory);
    EXPECT_EQ(bw.factory->FActivity, act_stand_by);
    EXPECT_FALSE(bw.factory->ukol);
    krok_cinnosti(bw.factory);
    EXPECT_EQ(bw.factory->FActivity, act_stand_by) << "stays paused";
    TSimWorld::Order(bw.factory, ukolpause, 0, 0);
    krok_cinnosti(bw.factory);
    EXPECT_EQ(bw.factory->FActivity, act_factory_construct);
    EXPECT_EQ(bw.factory->faze, 30);
}

TEST(BuildingWork, ScientistsResearchWhileTheBaseIsPowered) {
    TBuildingWorld bw;
    const int32_t t = 5;
    const uint8_t lab = deftechs[t].lab;
    deftechs[t].lab = 7;
    start_activity(bw.lab, act_research, 0, 200);
    bw.lab->research = t;
    techs[t][1].progress = 37;
    bw.scientist->faze = 20;
    bw.power().percent = 0;
    krok_cinnosti(bw.lab);
    EXPECT_TRUE(bw.work.empty());
    EXPECT_EQ(bw.lab->faze, 37) << "the phase follows the side's progress";
    bw.power().percent = 100;
    krok_cinnosti(bw.lab);
    ASSERT_EQ(bw.work.size(), 1u);
    EXPECT_EQ(bw.work[0].first, TWorkResult::research);
    deftechs[t].lab = 9;
    bw.power().percent = 0;
    krok_cinnosti(bw.lab);
    EXPECT_EQ(bw.work.size(), 2u) << "the basic lab's technologies need no power";
    techs[t][1].progress = 0;
    krok_cinnosti(bw.lab);
    EXPECT_EQ(techs[t][1].progress, 1) << "at least phase 1";
    bw.w.calls.clear();
    TSimWorld::Order(bw.lab, ukolcancel, 0, 0);
    krok_cinnosti(bw.lab);
    EXPECT_EQ(bw.lab->FActivity, act_none);
    EXPECT_EQ(bw.w.calls, (std::vector<test::THookCall>{{"sail_event", t, 58, 0}}));
    deftechs[t].lab = lab;
}

TEST(BuildingWork, SuspendedAndHeldBuildingsKeepTheirPhaseInsideTheRound) {
    TBuildingWorld bw;
    struct Case {
        int32_t activity, faze, nfazi, faze_after, nfazi_after;
    };
    for (const Case& c : {Case{act_suspend, 0, 1, 1, 2}, Case{act_suspend, 9, 5, 4, 5},
                          Case{act_on_hold, 0, 8, 1, 8}, Case{act_on_hold, 8, 8, 1, 8},
                          Case{act_on_hold, 5, 8, 5, 8}}) {
        start_activity(bw.depot, c.activity, c.faze, c.nfazi);
        krok_cinnosti(bw.depot);
        EXPECT_EQ(bw.depot->faze, c.faze_after) << c.activity << " " << c.faze;
        EXPECT_EQ(bw.depot->nfazi, c.nfazi_after);
    }
    TSimWorld::Order(bw.depot, ukolpause, 0, 0);
    krok_cinnosti(bw.depot);
    EXPECT_EQ(bw.depot->FActivity, act_stand_by);
}

TEST(BuildingWork, AFinishedVehicleWaitsInsideAndRecyclingPaysTheBase) {
    TBuildingWorld bw;
    bw.construct(100);
    dokonci_cinnost(bw.factory);
    EXPECT_EQ(bw.factory->FActivity, act_factory_inside);
    EXPECT_EQ(bw.factory->nfazi, 105);
    int32_t tries = 0;
    UnitSimHooks.zkus_vyjet_z_budovy = [&tries](TQVBuilding&) { return ++tries == 2; };
    tick = 1;
    for (int i = 0; i < 200 && bw.factory->faze != bw.factory->nfazi; ++i) {
        krok_cinnosti(bw.factory);
        if (bw.factory->faze != bw.factory->nfazi) {
            EXPECT_LE(bw.factory->faze, 104) << "held short of the end while inside";
        }
        ++tick;
    }
    EXPECT_EQ(tries, 2) << "a try every tenth tick";
    EXPECT_EQ(tick, 21);

    // Recycling: the parts by RecycleRatio, the oil in full plus the fuel, then the vehicle goes.
    TQVVehicle* v = bw.vehicle(10000);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->motor, motor_spalovaci);
    pools[1]->mats = {0, 0, 0, 0};
    start_activity(bw.factory, act_recycle, 10, 10);
    bw.factory->cilcinnosti = v;
    bw.w.calls.clear();
    const int32_t number = v->cislo, fuel = v->fuel;
    dokonci_cinnost(bw.factory);
    EXPECT_EQ(pools[1]->mats, (std::array<int32_t, 4>{0, 10, 6 + fuel / 3334, 2}));
    EXPECT_EQ(bw.w.calls.at(0), (test::THookCall{"sail_event", bw.factory->cislo, 69, 0}));
    EXPECT_EQ(bw.w.calls.at(1), (test::THookCall{"destroy_unit", number, 0, 0}));
    EXPECT_EQ(bw.factory->FActivity, act_none);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// A building its builders finish: full strength, a builder still inside taken in as an occupant
// who steps out first, and a power plant that starts making power (or waits suspended when
// damaged); the side gets hint 453 and the script event 8 (building complete).
// A vehicle driven into a factory for recycling only advances up to its last two phases; then its
// driver goes into the factory when there is room for a human (else gets out), the factory starts
// recycling it over RecycleDelay phases, and the vehicle waits off the map at its drive's end hex.
// Every tick but those in which it only advances ends the vehicle's unit tick.
TEST(BuildingWork, AVehicleDrivenInIsHandedToTheFactoryWithItsDriver) {
    struct Case {
        const char* name;
        uint8_t room;
        bool driver_inside;
    };
    for (const Case& c : {Case{"room for the driver", 3, true}, Case{"a full factory", 1, false}}) {
        SCOPED_TRACE(c.name);
        TBuildingWorld bw;
        const uint8_t saved_room = defbuildings.buildings[4].humans;
        defbuildings.buildings[4].humans = c.room;
        UnitSimHooks.work_phase_step = work_phase_step;
        int32_t got_out = 0;
        UnitSimHooks.Vystup_z_vozidla = [&](TQVVehicle&) { ++got_out; };
        TQVVehicle* v = bw.vehicle();
        ASSERT_NE(v, nullptr);
        const int32_t x = v->xs, y = v->ys;
        TQVHuman* driver = bw.w.AddHuman(bw.w.cx() - 6, bw.w.cy() + 8, 1, cl_mechanic);
        remove_unit(driver, true);
        v->driver = driver;
        driver->jeuvnitr = v;
        start_activity(v, act_enter_factory, 146, 150);
        v->cilcinnosti = bw.factory;
        v->e_hx = static_cast<int16_t>(bw.factory->xs);
        v->e_hy = static_cast<int16_t>(bw.factory->ys);
        EXPECT_EQ(krok_cinnosti(v), TActivityStep::Continues);
        EXPECT_EQ(krok_cinnosti(v), TActivityStep::Continues);
        EXPECT_EQ(v->faze, 148);
        EXPECT_EQ(v->FActivity, act_enter_factory);
        const int32_t occupants = bw.factory->nuvnitr;
        ASSERT_EQ(hexes[y][x].jedn, v);
        EXPECT_EQ(krok_cinnosti(v), TActivityStep::EndsUnitTick) << "the hand-over";
        EXPECT_EQ(bw.factory->FActivity, act_recycle);
        EXPECT_EQ(bw.factory->cilcinnosti, v);
        EXPECT_EQ(bw.factory->faze, 0);
        EXPECT_EQ(bw.factory->nfazi, RecycleDelay);
        EXPECT_EQ(v->FActivity, act_unplaced);
        EXPECT_EQ(v->faze, 1);
        EXPECT_EQ(v->nfazi, 20);
        EXPECT_NE(hexes[y][x].jedn, v) << "off the map";
        EXPECT_EQ(v->xs, bw.factory->xs);
        EXPECT_EQ(v->ys, bw.factory->ys);
        if (c.driver_inside) {
            EXPECT_EQ(got_out, 0);
            EXPECT_EQ(v->driver, nullptr);
            EXPECT_EQ(driver->jeuvnitr, bw.factory);
            ASSERT_EQ(bw.factory->nuvnitr, occupants + 1);
            EXPECT_EQ(bw.factory->uvnitr[static_cast<size_t>(bw.factory->nuvnitr)], driver);
        } else {
            EXPECT_EQ(got_out, 1) << "no room: the driver gets out";
            EXPECT_EQ(bw.factory->nuvnitr, occupants);
        }
        defbuildings.buildings[4].humans = saved_room;
    }
    // Without a factory the vehicle goes idle, which ends its tick too.
    TBuildingWorld bw;
    UnitSimHooks.work_phase_step = work_phase_step;
    TQVHuman* walker = bw.w.AddHuman(bw.w.cx(), bw.w.cy() + 8);
    start_activity(walker, act_enter_factory, 3, 150);
    EXPECT_EQ(krok_cinnosti(walker), TActivityStep::EndsUnitTick);
    EXPECT_EQ(walker->FActivity, act_none);
}

TEST(BuildingWork, AFinishedPowerPlantStartsMakingPowerAndTheSideHearsOfIt) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        TBuildingWorld bw;
        int32_t solar = 0;
        for (int32_t t = 1; t < int32_t(defbuildings.buildings.size()); ++t)
            if (defbuildings.buildings[size_t(t)].kind == bud_ppsolar) solar = t;
        ASSERT_GT(solar, 0);
        TQVBuilding* plant = bw.building(solar, 6);
        TQVHuman* builder = bw.w.AddHuman(bw.w.cx() + 6, bw.w.cy() - 4, 1, cl_mechanic);
        builder->jeuvnitr = plant;
        plant->zednik = builder;
        start_activity(plant, act_build, 70, 70);
        plant->health = damaged ? 200 : 1000;
        plant->maxhealth = 1;
        bw.w.calls.clear();
        dokonci_cinnost(plant);
        EXPECT_EQ(plant->maxhealth, 1000);
        EXPECT_EQ(plant->zednik, nullptr);
        ASSERT_GE(plant->nuvnitr, 1);
        EXPECT_EQ(plant->uvnitr[plant->nuvnitr], builder);
        ASSERT_TRUE(builder->ukol);
        EXPECT_EQ(builder->ukol->druh, ukolvylez);
        if (damaged) {
            EXPECT_EQ(plant->FActivity, act_suspended);
            EXPECT_EQ(plant->suspend, act_make_power);
        } else {
            // Making power, and held while the base draws none: the base's power was shared
            // out again with the plant among its sources.
            EXPECT_TRUE(plant->FActivity == act_make_power || plant->FActivity == act_on_hold)
                << plant->FActivity;
            EXPECT_GT(bw.power().prodmax, 0);
        }
        const auto has = [&](const test::THookCall& c) {
            return std::find(bw.w.calls.begin(), bw.w.calls.end(), c) != bw.w.calls.end();
        };
        EXPECT_TRUE(has({"sail_event", plant->cislo, 8, 0}));
        EXPECT_TRUE(has({"SetInterfaceHint", 1, 453, 1500}));
    }
}

// With one base per side a second depot joins the side's base; finishing it, or bringing it back
// from the red, has no buildings to move between bases and keeps the one base.
TEST(BuildingWork, ASecondDepotOfASingleBaseSideFinishesAndRecoversInThatBase) {
    TBuildingWorld bw;
    sepbases = false;
    TQVBuilding* second = bw.building(1, 6);
    EXPECT_EQ(second->base, 1);
    EXPECT_EQ(nbases, 1);
    start_activity(second, act_build, 70, 70);
    EXPECT_NO_THROW(dokonci_cinnost(second));
    EXPECT_EQ(second->base, 1);
    EXPECT_EQ(nbases, 1);
    EXPECT_EQ(bw.factory->base, 1);
    CombatHooks.zarad_agresivne_budovy = zarad_agresivne_budovy;
    make_idle(second);
    second->umira = 5;
    second->health = 900;
    EXPECT_NO_THROW(zpracuj_umirani());
    EXPECT_EQ(second->umira, 0);
    EXPECT_EQ(second->base, 1);
    CombatHooks.zarad_agresivne_budovy = nullptr;
    sepbases = true;
}

} // namespace
} // namespace kelm
