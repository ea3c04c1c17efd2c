// The work that starts when a unit's path search reports it at the goal of its task: taming,
// driving into a factory to be recycled, placing a charge, dismantling, a soporific shot,
// contaminating a deposit, placing a teleport exit, a hidden camera and entering a vehicle.
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/sight.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/vehicle_rules.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/arrival_work.h"
#include "units/attacks.h"
#include "units/task_fulfilment.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"
#include "units/weapons.h"
#include "units/wild_animals.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::THookCall;
using test::TSimWorld;

// A world in which every path search reports the goal reached, with the arrival work, the
// taming choice and the debriefing bound as the game binds them.
struct TArrivedWorld {
    TSimWorld w;
    std::vector<std::pair<int32_t, int32_t>> debriefing;
    TArrivedWorld() {
        clear_bases();
        UnitSimHooks.hledej_cestu = [](TQVUnit&, int32_t) { return 0; };
        UnitSimHooks.task_arrival = work_task_arrived;
        UnitSimHooks.GetUnitCanTame = GetUnitCanTame;
        UnitSimHooks.get_upgrade_value = [](int32_t, int32_t) { return 7; };
        UnitStateHooks.debriefing_event = [this](int32_t side, int32_t ev) {
            debriefing.emplace_back(side, ev);
        };
    }
    ~TArrivedWorld() {
        UnitStateHooks.debriefing_event = nullptr;
        utoky.clear();
        clear_bases();
    }
    bool hinted(int32_t side, int32_t text) const {
        return std::find_if(w.calls.begin(), w.calls.end(), [&](const THookCall& c) {
                   return c.hook == "SetInterfaceHint" && c.unit == side && c.a == text;
               }) != w.calls.end();
    }
    bool any_hint() const {
        return std::any_of(w.calls.begin(), w.calls.end(),
                           [](const THookCall& c) { return c.hook == "SetInterfaceHint"; });
    }
    TQVVehicle* vehicle(int32_t x, int32_t y, int32_t side = 1, int32_t chassis = 1) {
        tvehiclecreate r;
        r.unitcr.x = x;
        r.unitcr.y = y;
        r.unitcr.nplaced = true;
        r.unitcr.side = side;
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.chas = chassis;
        r.eng = r.con = r.weap = 1;
        r.nfuel = 10000;
        TQVVehicle* v = create_vehicle(r);
        EXPECT_NE(v, nullptr);
        return v;
    }
    // Moves a placed unit to the hex and facing; false when it cannot stand there.
    static bool put(TQVUnit* u, int32_t x, int32_t y, int32_t facing) {
        remove_unit_correctly(u, false);
        const int32_t ox = u->xs, oy = u->ys, os = u->smer;
        u->xs = x;
        u->ys = y;
        u->smer = static_cast<uint8_t>(facing);
        if (can_place_unit(u)) {
            place_unit_correctly(u, false);
            return true;
        }
        u->xs = ox;
        u->ys = oy;
        u->smer = static_cast<uint8_t>(os);
        place_unit_correctly(u, false);
        return false;
    }
    // Puts the unit, facing `facing`, on the first hex around `other` where it stands next to it.
    static bool put_next_to(TQVUnit* u, const TQVUnit* other, int32_t facing) {
        for (int32_t dy = -6; dy <= 6; ++dy)
            for (int32_t dx = -6; dx <= 6; ++dx)
                if (put(u, other->xs + dx, other->ys + dy, facing) &&
                    (as_vehicle(u) ? vozidlo_je_vedle(u, other) : je_vedle(u, other)))
                    return true;
        return false;
    }
};

TQVHuman* wild(TSimWorld& w, int32_t cls, int32_t x, int32_t y) {
    TQVHuman* a = w.AddHuman(x, y, 0, cls);
    a->narod = 0;
    return a;
}

// Taming on arrival: facing the animal the tamer starts taming it; else it turns a sixth
// towards it (left when the animal lies more than a third of a turn to the right of it), the
// task kept; with nothing to tame the side is told and the task ends.
TEST(ArrivalTasks, ATamerFacesTheAnimalAndTamesItOrGetsHint460WithoutOne) {
    struct Case {
        std::string name;
        bool animal;
        int32_t facing_offset; // the tamer's facing minus the direction to the animal
        int32_t activity, nfazi, turn;
    };
    for (const Case& c : {Case{"facing the tiger", true, 0, act_tame, 40, 0},
                          Case{"a sixth to its right", true, 5, act_right, 5, 1},
                          Case{"a sixth to its left", true, 1, act_left, 5, 5},
                          Case{"turned away", true, 3, act_left, 5, 5},
                          Case{"no animal in sight", false, 0, act_none, 0, 0}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        const int32_t x = aw.w.cx(), y = aw.w.cy();
        TQVHuman* tiger = c.animal ? wild(aw.w, cl_tiger, x + 2, y) : nullptr;
        const int32_t toward = urci_smer(x, y, x + 2, y) % 6;
        const int32_t facing = (toward + c.facing_offset) % 6;
        TQVHuman* noble = aw.w.AddHuman(x, y, 1, cl_noble, facing);
        noble->dohled = 12;
        TSimWorld::Order(noble, ukolochoc, x + 2, y, tiger);
        pln_ukol(noble);
        EXPECT_EQ(noble->FActivity, c.activity);
        EXPECT_EQ(noble->faze, 0);
        EXPECT_EQ(aw.hinted(1, 460), !c.animal);
        if (!c.animal) {
            EXPECT_FALSE(noble->ukol);
            continue;
        }
        ASSERT_TRUE(noble->ukol);
        EXPECT_EQ(noble->ukol->druh, ukolochoc);
        EXPECT_EQ(noble->nfazi, c.nfazi);
        if (c.activity == act_tame) {
            EXPECT_EQ(noble->cilcinnosti, tiger);
        } else {
            EXPECT_EQ(noble->smerpoh, (facing + c.turn) % 6);
        }
    }
}

// A vehicle next to an idle factory and facing along its axis drives in: the factory holds
// still as long, the task ends, the vehicle counts as lost for the debriefing; its drive ends on
// the factory's hex, or one hex back along the factory's facing for a ten-hex vehicle that faces
// the factory. Otherwise it waits 35 ticks and keeps its task.
TEST(ArrivalTasks, AVehicleAlongAnIdleFactoryDrivesInElseWaits35) {
    struct Case {
        std::string name;
        int32_t facing_offset; // the vehicle's facing minus the factory's
        bool busy, far, drives_in;
        int32_t chassis = 1;
    };
    for (const Case& c :
         {Case{"facing as the factory", 0, false, false, true},
          Case{"facing it", 3, false, false, true}, Case{"across its axis", 1, false, false, false},
          Case{"the factory at work", 0, true, false, false},
          Case{"not next to it", 0, false, true, false},
          Case{"ten hexes, facing as the factory", 0, false, false, true, 4},
          Case{"ten hexes, facing it", 3, false, false, true, 4}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        TQVBuilding* f = aw.w.AddBuilding(4, aw.w.cx(), aw.w.cy());
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(get_kind(f->druh), bud_factory);
        TQVVehicle* v = aw.vehicle(aw.w.cx() - 9, aw.w.cy() + 9, 1, c.chassis);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->velikost, c.chassis == 4 ? velikost10 : velikost1);
        const int32_t facing = (f->smer + c.facing_offset) % 6;
        if (c.far) {
            bool placed = false;
            for (int32_t dx = -10; dx <= -6 && !placed; ++dx)
                placed = TArrivedWorld::put(v, aw.w.cx() + dx, aw.w.cy() + 8, facing);
            ASSERT_TRUE(placed);
        } else {
            ASSERT_TRUE(TArrivedWorld::put_next_to(v, f, facing));
        }
        ASSERT_EQ(vozidlo_je_vedle(v, f), !c.far);
        if (c.busy) start_activity(f, act_factory_construct, 1, 100);
        v->Kolik_ceho_veze[0] = 0;
        TSimWorld::Order(v, ukolRecycle, f->xs, f->ys, f);
        pln_ukol(v);
        if (!c.drives_in) {
            EXPECT_EQ(v->FActivity, act_wait);
            EXPECT_EQ(v->nfazi, 35);
            ASSERT_TRUE(v->ukol);
            EXPECT_EQ(v->ukol->druh, ukolRecycle);
            EXPECT_TRUE(aw.debriefing.empty());
            continue;
        }
        EXPECT_EQ(v->FActivity, act_enter_factory);
        EXPECT_EQ(v->cilcinnosti, f);
        EXPECT_EQ(v->faze, 0);
        EXPECT_EQ(v->nfazi, 150);
        EXPECT_EQ(v->zavazeni, zavaziceka);
        const bool back = c.chassis == 4 && c.facing_offset == 3;
        const size_t fd = f->smer % 6;
        EXPECT_EQ(v->e_hx, f->xs - (back ? dxh[fd] : 0));
        EXPECT_EQ(v->e_hy, f->ys - (back ? dyh[fd] : 0));
        EXPECT_EQ(f->FActivity, act_wait);
        EXPECT_EQ(f->nfazi, 150);
        EXPECT_FALSE(v->ukol);
        EXPECT_EQ(aw.debriefing, (std::vector<std::pair<int32_t, int32_t>>{{1, 7}}));
    }
}

// Only a soldier of class 1 lays a charge: lying, 60 phases; any other drops the task, idle,
// class 7 too, which may carry charges.
TEST(ArrivalTasks, OnlyASoldierLaysAChargeOnArrival) {
    struct Case {
        int32_t cls;
        bool lays;
    };
    for (const Case c : {Case{cl_soldier, true}, Case{7, false}, Case{cl_engineer, false},
                         Case{cl_apeman_soldier, false}}) {
        SCOPED_TRACE(c.cls);
        TArrivedWorld aw;
        TQVHuman* h = aw.w.AddHuman(aw.w.cx(), aw.w.cy(), 1, c.cls);
        h->narod = 2;
        TSimWorld::Order(h, ukolplace, h->xs, h->ys);
        pln_ukol(h);
        EXPECT_EQ(h->FActivity, c.lays ? act_place_mine : act_none);
        EXPECT_EQ(h->ukol != nullptr, c.lays);
        EXPECT_EQ(h->cil_lezi, c.lays);
        if (c.lays) {
            EXPECT_EQ(h->faze, 0);
            EXPECT_EQ(h->nfazi, 60);
            EXPECT_EQ(h->zavazeni, zavaziceka);
        }
    }
}

// Dismantling within close reach: facing the building the attack starts and is replaced by
// dismantling (30 phases) that counts on the building; one turned away only turns to attack; out of
// reach the task ends.
TEST(ArrivalTasks, ADismantlerInCloseReachDismantlesTheBuilding) {
    struct Case {
        std::string name;
        bool near, facing;
        int32_t activity, counter;
        bool keeps_task;
    };
    for (const Case& c : {Case{"facing it", true, true, act_dismantle, 1, true},
                          Case{"turned away", true, false, -1, 0, true},
                          Case{"out of reach", false, true, act_none, 0, false}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        TQVBuilding* b = aw.w.AddBuilding(1, aw.w.cx(), aw.w.cy(), 2);
        ASSERT_NE(b, nullptr);
        TQVHuman* h = aw.w.AddHuman(aw.w.cx() - 9, aw.w.cy() + 9, 1, cl_engineer);
        if (c.near) {
            bool placed = false;
            for (int32_t s = 0; s < 6 && !placed; ++s) {
                if (!TArrivedWorld::put_next_to(h, b, s)) continue;
                const int32_t d = urci_smer(h->xs, h->ys, b->xs, b->ys);
                placed = true;
                TArrivedWorld::put(h, h->xs, h->ys, c.facing ? d : (d + 3) % 6);
            }
            ASSERT_TRUE(placed);
        }
        TSimWorld::Order(h, ukolDismantle, b->xs, b->ys, b);
        pln_ukol(h);
        if (c.activity >= 0) {
            EXPECT_EQ(h->FActivity, c.activity);
        } else {
            EXPECT_TRUE(h->FActivity == act_attack_left || h->FActivity == act_attack_right)
                << h->FActivity;
        }
        EXPECT_EQ(b->Dismantlement, c.counter);
        EXPECT_EQ(h->ukol != nullptr, c.keeps_task);
        if (c.activity == act_dismantle) {
            EXPECT_EQ(h->nfazi, 30);
            EXPECT_EQ(h->cilcinnosti, b);
        }
    }
}

// Dismantling goes on round after round while the task is kept: every dismantler beside the
// building counts once on it (a round's end takes its count back, the next round's start counts it
// again), its second attack takes the building's health down without moving the health the
// building keeps from other damage, and the building is taken apart to nothing. A dismantler whose
// order is withdrawn ends its round with its count taken back and its first attack in hand.
TEST(ArrivalTasks, DismantlingTakesTheBuildingDownRoundAfterRound) {
    struct Case {
        std::string name;
        int32_t dismantlers;
        bool withdrawn;
    };
    for (const Case& c : {Case{"one dismantler", 1, false}, Case{"two dismantlers", 2, false},
                          Case{"the order withdrawn", 1, true}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        UnitSimHooks.weapons_pass = weapons_tick;
        ASSERT_GE(defhumans.classes[cl_engineer].attacks, 2);
        ASSERT_EQ(defhumans.classes[cl_engineer].attack[2].anim_type, typutoku_Dismantle);
        TQVBuilding* b = aw.w.AddBuilding(1, aw.w.cx(), aw.w.cy(), 2);
        ASSERT_NE(b, nullptr);
        std::vector<TQVHuman*> crew;
        for (int32_t s = 0; s < 6 && static_cast<int32_t>(crew.size()) < c.dismantlers; ++s) {
            TQVHuman* h = aw.w.AddHuman(aw.w.cx() - 9 + 2 * s, aw.w.cy() + 9, 1, cl_engineer);
            ASSERT_NE(h, nullptr);
            if (!TArrivedWorld::put_next_to(h, b, 0)) continue;
            TArrivedWorld::put(h, h->xs, h->ys, urci_smer(h->xs, h->ys, b->xs, b->ys));
            TSimWorld::Order(h, ukolDismantle, b->xs, b->ys, b);
            crew.push_back(h);
        }
        ASSERT_EQ(static_cast<int32_t>(crew.size()), c.dismantlers);
        aw.w.Run(1);
        for (const TQVHuman* h : crew) {
            EXPECT_EQ(h->FActivity, act_dismantle);
            EXPECT_EQ(h->AktivniUtok, 2);
        }
        EXPECT_EQ(b->Dismantlement, c.dismantlers);
        if (c.withdrawn) {
            destroy_unit_tasks(crew[0]);
            aw.w.Run(30);
            EXPECT_EQ(b->Dismantlement, 0);
            EXPECT_NE(crew[0]->FActivity, act_dismantle);
            EXPECT_EQ(crew[0]->AktivniUtok, 1);
            continue;
        }
        int32_t last = b->health;
        for (int32_t round = 0; round < 5; ++round) {
            aw.w.Run(30);
            SCOPED_TRACE(round);
            EXPECT_EQ(b->Dismantlement, c.dismantlers);
            EXPECT_LT(b->health, last);
            EXPECT_EQ(b->DismantleLife, 1000);
            last = b->health;
        }
        for (int32_t t = 0; t < 20000 && b->health > 0; ++t)
            aw.w.Run(1);
        EXPECT_EQ(b->health, 0);
        EXPECT_GT(b->Dismantlement, 0) << "taken apart, not destroyed";
    }
}

// A soporific shot waits while the target is out of range; in range the attack starts.
TEST(ArrivalTasks, ASoporificShotStartsOnlyWithTheTargetInRange) {
    for (const bool in_range : {true, false}) {
        SCOPED_TRACE(in_range);
        TArrivedWorld aw;
        TQVHuman* h = aw.w.AddHuman(aw.w.cx(), aw.w.cy(), 1, cl_sniper);
        TQVHuman* target = aw.w.AddHuman(aw.w.cx() + 3, aw.w.cy(), 2);
        h->smer = static_cast<uint8_t>(urci_smer(h->xs, h->ys, target->xs, target->ys) % 6);
        UnitSimHooks.jednotka_v_dostrelu = [&](const TQVUnit&, const TQVUnit& t) {
            return in_range && &t == target;
        };
        TSimWorld::Order(h, ukolSoporific, target->xs, target->ys, target);
        pln_ukol(h);
        ASSERT_TRUE(h->ukol);
        EXPECT_EQ(h->ukol->druh, ukolSoporific);
        if (in_range) {
            EXPECT_EQ(h->FActivity, act_attack);
            EXPECT_EQ(h->cilcinnosti, target);
        } else {
            EXPECT_EQ(h->FActivity, act_wait);
            EXPECT_EQ(h->nfazi, defml.waiting_cannot);
        }
    }
}

// Contamination of a kelmite deposit within two hexes: the human faces it and starts; a
// contamination already there is hint 447; a hex that is no deposit, or too far, ends the task.
TEST(ArrivalTasks, AContaminatorStartsWithinTwoHexesOfAFreeDeposit) {
    struct Case {
        std::string name;
        int32_t distance;
        bool deposit, contaminated, starts;
    };
    for (const Case& c : {Case{"a free deposit", 2, true, false, true},
                          Case{"already contaminated", 1, true, true, false},
                          Case{"no deposit", 1, false, false, false},
                          Case{"three hexes away", 3, true, false, false}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        const int32_t x = aw.w.cx(), y = aw.w.cy();
        const int32_t px = x + c.distance, py = y;
        ASSERT_EQ(vzdalenost(x, y, px, py), c.distance);
        if (c.deposit) {
            ASSERT_TRUE(Create_spec(px, py, spec_kelmium, -1));
        }
        if (c.contaminated) Register_SpecAttack(100, typutoku_Contamination, nullptr, px, py, 0);
        TQVHuman* h = aw.w.AddHuman(x, y, 1, cl_scientist, (urci_smer(x, y, px, py) + 2) % 6);
        h->narod = 2;
        h->trvaninapadu = 9;
        TSimWorld::Order(h, ukolContaminate, px, py);
        pln_ukol(h);
        EXPECT_EQ(aw.hinted(1, 447), c.contaminated);
        EXPECT_EQ(h->ukol != nullptr, c.starts);
        if (c.starts) {
            EXPECT_EQ(h->FActivity, act_contaminate);
            EXPECT_EQ(h->faze, 0);
            EXPECT_EQ(h->nfazi, 20);
            EXPECT_EQ(h->zavazeni, zavazipevny);
            EXPECT_EQ(h->trvaninapadu, 0);
            EXPECT_EQ(h->smer, urci_smer(x, y, px, py));
        } else {
            EXPECT_NE(h->FActivity, act_contaminate);
        }
        if (c.deposit) Destroy_source(px, py, spec_kelmium);
    }
}

// A teleport exit is placed by a unit standing on the task's hex, replacing the old exit
// marker; anything else is hint 446. The task ends either way and the unit waits.
TEST(ArrivalTasks, ATeleportExitIsPlacedWhereTheUnitStands) {
    struct Case {
        std::string name;
        bool on_hex, teleport;
    };
    for (const Case& c : {Case{"on the hex", true, true}, Case{"a hex away", false, true},
                          Case{"not a teleport", true, false}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        const int32_t saved_kind = defbuildings.buildings[4].kind;
        TQVBuilding* tp = aw.w.AddBuilding(4, aw.w.cx(), aw.w.cy() - 6);
        ASSERT_NE(tp, nullptr);
        if (c.teleport) defbuildings.buildings[4].kind = bud_teleport;
        const int32_t ox = aw.w.cx() + 5, oy = aw.w.cy() + 5;
        ASSERT_TRUE(Create_spec(ox, oy, 10, 1));
        tp->TeleportExit = {ox, oy};
        const int32_t x = aw.w.cx(), y = aw.w.cy() + 3;
        TQVHuman* h = aw.w.AddHuman(x, y, 1, cl_scientist);
        h->narod = 3;
        TSimWorld::Order(h, ukolPlaceTeleportExit, c.on_hex ? x : x + 1, y);
        h->ukol->param1 = tp->cislo;
        pln_ukol(h);
        const bool placed = c.on_hex && c.teleport;
        EXPECT_FALSE(h->ukol);
        EXPECT_EQ(h->FActivity, act_wait);
        EXPECT_EQ(h->nfazi, defml.waiting_cannot);
        EXPECT_EQ(aw.hinted(1, 446), !placed);
        EXPECT_EQ(hexes[oy][ox].spec != 0, !placed) << "the old exit marker";
        EXPECT_EQ(hexes[y][x].spec != 0, placed);
        if (placed) {
            EXPECT_EQ(tp->TeleportExit.x, x);
            EXPECT_EQ(tp->TeleportExit.y, y);
            Destroy_source(x, y, 10);
        } else {
            Destroy_source(ox, oy, 10);
        }
        defbuildings.buildings[4].kind = saved_kind;
    }
}

// A hidden camera on a map object whose set allows one, within a hex: the side sees around it
// with the range of its upgrade 35 and the scripts hear of it; otherwise hint 448.
TEST(ArrivalTasks, AHiddenCameraGoesOnAnObjectThatAllowsOne) {
    struct Case {
        std::string name;
        int32_t distance;
        bool allows, placed;
    };
    for (const Case& c :
         {Case{"next to a camera object", 1, true, true}, Case{"two hexes away", 2, true, false},
          Case{"an object without cameras", 1, false, false}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        const int32_t x = aw.w.cx(), y = aw.w.cy();
        const int32_t ox = x + c.distance, oy = y;
        const bool saved = defenviroments.enviroments[1].camera;
        defenviroments.enviroments[1].camera = c.allows;
        tprekazka object;
        object.sada = 1;
        object.xs = ox;
        object.ys = oy;
        hexes[oy][ox].prek = &object;
        init_seeing();
        TQVHuman* h = aw.w.AddHuman(x, y, 2, cl_engineer);
        h->narod = 2;
        auto& tech = techs[static_cast<size_t>(tech_HidCam)][2].res;
        const bool had = tech;
        tech = true;
        TSimWorld::Order(h, ukolPlaceHiddenCamera, ox, oy);
        pln_ukol(h);
        EXPECT_FALSE(h->ukol);
        EXPECT_EQ(h->FActivity, act_wait);
        EXPECT_EQ(h->nfazi, defml.waiting_cannot);
        EXPECT_EQ(aw.hinted(2, 448), !c.placed);
        const bool event = std::find(aw.w.calls.begin(), aw.w.calls.end(),
                                     THookCall{"sail_event", 2, 72, 0}) != aw.w.calls.end();
        EXPECT_EQ(event, c.placed);
        const tsee* area = seeing.get();
        EXPECT_EQ(area != nullptr, c.placed);
        if (area) {
            EXPECT_EQ(area->side, 2);
            EXPECT_EQ(area->x, ox);
            EXPECT_EQ(area->y, oy);
            EXPECT_EQ(area->r, 7);
        }
        init_seeing();
        tech = had;
        hexes[oy][ox].prek = nullptr;
        defenviroments.enviroments[1].camera = saved;
    }
}

// Entering a vehicle: one that has a driver or is wrecked is given up; next to a free one the
// human steps into its hex; not yet next to it the human waits. A mastodont standing kneels
// for the human (when it has nothing else to do), who waits; a kneeling one is stepped into.
TEST(ArrivalTasks, AHumanNextToAFreeVehicleStepsIntoIt) {
    enum class Mastodont { none, standing, standing_busy, kneeling };
    struct Case {
        std::string name;
        bool next_to, driver;
        int32_t health;
        Mastodont mastodont;
        bool steps, keeps_task, kneels_down;
    };
    for (const Case& c :
         {Case{"next to a free vehicle", true, false, 1000, Mastodont::none, true, true, false},
          Case{"not yet next to it", false, false, 1000, Mastodont::none, false, true, false},
          Case{"a driver in it", true, true, 1000, Mastodont::none, false, false, false},
          Case{"a wreck", true, false, 250, Mastodont::none, false, false, false},
          Case{"a standing mastodont", true, false, 1000, Mastodont::standing, false, true, true},
          Case{"a mastodont with a task", true, false, 1000, Mastodont::standing_busy, false, true,
               false},
          Case{"a kneeling mastodont", true, false, 1000, Mastodont::kneeling, true, true,
               false}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        TQVVehicle* v = aw.vehicle(aw.w.cx(), aw.w.cy());
        ASSERT_NE(v, nullptr);
        v->health = c.health;
        if (c.mastodont != Mastodont::none) v->podvozek = chassis_mastodont;
        if (c.mastodont == Mastodont::standing_busy)
            TSimWorld::Order(v, ukoljed, v->xs + 5, v->ys, nullptr, false, false);
        if (c.mastodont == Mastodont::kneeling) {
            start_activity(v, act_animate, 1, 10);
            v->typanim = 12;
        }
        TQVHuman* driver = nullptr;
        if (c.driver) {
            driver = aw.w.AddHuman(aw.w.cx() + 8, aw.w.cy() + 8, 1, cl_mechanic);
            remove_unit(driver, true);
            v->driver = driver;
            driver->jeuvnitr = v;
        }
        TQVHuman* h = aw.w.AddHuman(aw.w.cx() - 6, aw.w.cy() + 6, 1, cl_soldier);
        if (c.next_to) {
            ASSERT_TRUE(TArrivedWorld::put_next_to(h, v, 0));
        }
        TSimWorld::Order(h, ukolnastup, v->xs, v->ys, v);
        pln_ukol(h);
        EXPECT_EQ(h->ukol != nullptr, c.keeps_task);
        if (c.steps) {
            EXPECT_TRUE(is_step_activity(h->FActivity)) << h->FActivity;
        } else if (c.keeps_task) {
            EXPECT_EQ(h->FActivity, act_wait);
            EXPECT_EQ(h->nfazi, defml.waiting_cannot);
        }
        if (c.mastodont == Mastodont::standing || c.mastodont == Mastodont::standing_busy) {
            EXPECT_EQ(v->FActivity == act_animate && v->typanim == 11, c.kneels_down);
        }
        if (driver) {
            v->driver = nullptr;
            driver->jeuvnitr = nullptr;
        }
    }
}

// Getting out of a vehicle at once: a vehicle lets its crew out; a human has its vehicle emptied
// unless the vehicle has work of its own that the human, awake and fit, drives on with (the
// task is dropped); a standing mastodont kneels down first, keeping the task, and a kneeling
// one lets its rider off.
TEST(ArrivalTasks, GettingOutLetsTheCrewOutUnlessTheDriverDrivesOnAndAMastodontKneelsFirst) {
    struct Case {
        std::string name;
        bool human_ordered, vehicle_busy, asleep;
        int32_t chassis;
        bool kneeling, lets_out, kneels_down;
    };
    for (const Case& c :
         {Case{"the car ordered", false, false, false, 1, false, true, false},
          Case{"its driver ordered", true, false, false, 1, false, true, false},
          Case{"the driver of a busy car", true, true, false, 1, false, false, false},
          Case{"the sleeping driver of a busy car", true, true, true, 1, false, true, false},
          Case{"a standing mastodont", false, false, false, chassis_mastodont, false, false, true},
          Case{"a kneeling mastodont", false, false, false, chassis_mastodont, true, true,
               false}}) {
        SCOPED_TRACE(c.name);
        TArrivedWorld aw;
        UnitSimHooks.task_at_once = work_task_at_once;
        int32_t let_out = 0;
        UnitSimHooks.Vystup_z_vozidla = [&let_out](TQVVehicle&) { ++let_out; };
        TQVVehicle* v = aw.vehicle(aw.w.cx(), aw.w.cy(), 1, c.chassis);
        ASSERT_NE(v, nullptr);
        if (c.chassis == chassis_mastodont) v->controler = controler_desertrider;
        TQVHuman* h = aw.w.AddHuman(aw.w.cx() + 6, aw.w.cy(), 1, cl_mechanic);
        remove_unit_correctly(h, false);
        h->jeuvnitr = v;
        v->driver = h;
        h->Slept = c.asleep ? 1 : 0;
        if (c.kneeling) {
            start_activity(v, act_animate, 1, 20);
            v->typanim = anim_mastodont_kneeling;
        }
        if (c.vehicle_busy) TSimWorld::Order(v, ukolStuj, 0, 0);
        TQVUnit* ordered = c.human_ordered ? static_cast<TQVUnit*>(h) : v;
        TSimWorld::Order(ordered, ukolvystup, 0, 0);
        EXPECT_TRUE(work_task_at_once(*ordered, *ordered->ukol));
        EXPECT_EQ(let_out, c.lets_out ? 1 : 0);
        const bool kept = ordered->ukol && ordered->ukol->druh == ukolvystup;
        EXPECT_EQ(kept, c.kneels_down) << "the task is kept only while the mastodont kneels down";
        if (c.kneels_down) {
            EXPECT_EQ(v->FActivity, act_animate);
            EXPECT_EQ(v->typanim, 11);
        }
        UnitSimHooks.Vystup_z_vozidla = nullptr;
        UnitSimHooks.task_at_once = nullptr;
    }
}

} // namespace
} // namespace kelm
