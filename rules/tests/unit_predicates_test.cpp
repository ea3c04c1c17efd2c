// The unit predicates per unit kind and state, as tables of cases.
#include "core/diag/assertion.h"
#include "rules/game_constants.h"
#include "rules/task_lists.h"
#include "rules/tests/unit_state_fixture.h"
#include "rules/unit_predicates.h"

#include <functional>

namespace kelm {
namespace {

using test::UnitStateTest;

// One row of a table: the label shown on failure, the question and its expected answer. The
// question is a callable, so it is asked when run reaches the row and not while the table is
// built.
struct PredicateCase {
    const char* what;
    std::function<bool()> test;
    bool expected;
};

// Rows are asked in order, so one that changes the state, such as by researching a technology,
// affects the rows after it. EXPECT lets the remaining rows run after a failure.
void run(const std::vector<PredicateCase>& cases) {
    for (const PredicateCase& c : cases)
        EXPECT_EQ(c.test(), c.expected) << c.what;
}

TEST_F(UnitStateTest, ReadinessPerKindAndState) {
    // The limit lies between these two: health has to be above 250, so 251 passes and 250 does
    // not.
    TQVHuman* fit = human(cl_soldier, 1, 1, 251);
    TQVHuman* wounded = human(cl_soldier, 1, 1, 250);
    // This soldier and stim_nation1 share side, technology and health 250; only the nation differs
    // (2 against 1), so the different answers come from the nation alone.
    TQVHuman* stimulated = human(cl_soldier, 2, 2, 250);
    research(2, tech_StimDrugs);
    TQVHuman* stim_nation1 = human(cl_soldier, 2, 1, 250);
    TQVHuman* asleep = human(cl_soldier);
    asleep->Slept = 5;
    TQVBuilding* depot = building(bud_depot);
    TQVHuman* inside = human(cl_soldier);
    put_inside(inside, depot);
    TQVVehicle* driven = vehicle(controler_human);
    TQVHuman* driver = human(cl_soldier);
    put_inside(driver, driven);
    TQVVehicle* empty = vehicle(controler_human);
    TQVVehicle* pushed = vehicle(controler_human);
    // Without a driver and without fuel, this vehicle gets its readiness from the pusher alone.
    // The link is kept on the pusher: its activity is pushing and its cilcinnosti names the
    // vehicle, which is how vozidlo_tlaceno can find it.
    pushed->out_of_fuel = true;
    TQVHuman* pusher = human(cl_mechanic);
    pusher->SetActivity(act_push_vehicle);
    pusher->cilcinnosti = pushed;
    TQVVehicle* computer = vehicle(controler_computer);
    TQVVehicle* dry = vehicle(controler_computer);
    dry->out_of_fuel = true;
    // The activity act_build is what makes this barracks a site; the one below has no such
    // activity but has nobody inside.
    TQVBuilding* site = building(bud_barracks);
    site->SetActivity(act_build);
    TQVBuilding* empty_barracks = building(bud_barracks);
    auto* crate = add<TQVUnit>();
    run({
        {"a human at 251 is ready", [&] { return unit_ready(fit); }, true},
        {"a human at 250 is not", [&] { return unit_ready(wounded); }, false},
        {"unless stimulated", [&] { return unit_ready(stimulated); }, true},
        {"stimulants work for nations 0 and 2 only", [&] { return unit_ready(stim_nation1); },
         false},
        {"asleep", [&] { return unit_ready(asleep); }, false},
        {"inside a building", [&] { return unit_ready(inside); }, false},
        {"inside a building counts for ready_plus", [&] { return unit_ready_plus(inside); }, true},
        {"a vehicle with a fit driver", [&] { return unit_ready(driven); }, true},
        {"without a driver", [&] { return unit_ready(empty); }, false},
        {"without a driver but pushed", [&] { return unit_ready(pushed); }, true},
        {"the pusher is found", [&] { return vozidlo_tlaceno(pushed) == pusher; }, true},
        {"a computer vehicle", [&] { return unit_ready(computer); }, true},
        {"out of fuel", [&] { return unit_ready(dry); }, false},
        {"a building site", [&] { return unit_ready(site); }, false},
        {"a crate", [&] { return unit_ready(crate); }, true},
        {"ready_plus2: a barracks without people", [&] { return unit_ready_plus2(empty_barracks); },
         false},
        {"a vehicle needs a driver to be active", [&] { return unit_can_be_active(empty); }, false},
        {"another side's unit cannot be controlled",
         [&] { return unit_can_be_controled(human(cl_soldier, 3)); }, false},
    });
}

// The answers are 0 for not idle, 1 for idle in free mode and 2 for idle outside it. IdleTime 0
// gives 0, and 31 is long enough for the other two.
TEST_F(UnitStateTest, IdleAndHoldFreeMode) {
    TQVHuman* h = human(cl_soldier);
    EXPECT_EQ(unit_idle(h), 0);
    h->IdleTime = 31;
    h->freemode = true;
    EXPECT_EQ(unit_idle(h), 1);
    h->freemode = false;
    EXPECT_EQ(unit_idle(h), 2);
    h->ukol = new_task();
    h->ukol->druh = ukolutok;
    EXPECT_EQ(unit_idle(h), 0) << "a task other than waiting in a building";
    // This switch outranks the task list: the attack is still queued, yet the answer goes from 0
    // to 2.
    HoldFreeMode[1] = true;
    EXPECT_EQ(unit_idle(h), 2);
    EXPECT_EQ(unit_idle(nullptr), 0);
}

TEST_F(UnitStateTest, RelationsBetweenSides) {
    TQVHuman* mine = human(cl_soldier, 3);
    TQVVehicle* mastodon = vehicle(controler_desertrider, 3);
    mastodon->podvozek = chassis_mastodont;
    TQVHuman* animal = human(cl_apeman, 0, 0);
    // The attack on a unit of side 3 makes the animal an enemy of that side. The last row below
    // still calls it neutral, so enemy and neutral do not exclude each other.
    animal->AttackTarget = mine;
    TQVHuman* enemy = human(cl_soldier, 4);
    TQVVehicle* enemy_empty = vehicle(controler_human, 4);
    // The eon stands on side 4, the same as the enemy soldier, yet the kind of building overrides
    // the side.
    TQVBuilding* eon = building(bud_eon, 4);
    run({
        {"an enemy human", [&] { return unit_is_enemy(mine, enemy); }, true},
        {"an enemy vehicle without a driver is not",
         [&] { return unit_is_enemy(mine, enemy_empty); }, false},
        {"an animal attacking the side", [&] { return unit_is_enemy(mine, animal); }, true},
        {"but not for a mastodont", [&] { return unit_is_enemy(mastodon, animal); }, false},
        {"the side test counts the animal", [&] { return unit_is_enemy_of_side(3, animal); }, true},
        {"an eon is never an enemy", [&] { return unit_is_enemy(mine, eon); }, false},
        {"an eon is everybody's friend", [&] { return unit_is_friend(mine, eon); }, true},
        {"own side is a friend", [&] { return unit_is_friend(mine, mastodon); }, true},
        {"nature is neutral", [&] { return unit_is_neutral(mine, animal); }, true},
    });
}

TEST_F(UnitStateTest, VehiclesCrewsAndCare) {
    TQVVehicle* v = vehicle(controler_human);
    TQVHuman* soldier = human(cl_soldier);
    TQVHuman* apeman = human(cl_apeman);
    tick = 100;
    // With the tick at 100, entry is allowed once nastup_vystup is at most 100 + nvlimit; one more
    // and it is refused.
    v->nastup_vystup = tick + nvlimit + 1;
    EXPECT_FALSE(vehicle_can_be_entered(v));
    v->nastup_vystup = tick + nvlimit;
    EXPECT_TRUE(vehicle_can_be_entered(v)) << "the delay is over when tick + nvlimit reaches it";
    EXPECT_TRUE(vehicle_can_be_entered_by(v, soldier));
    EXPECT_FALSE(vehicle_can_be_entered_by(v, apeman)) << "class type 6";
    TQVVehicle* rider = vehicle(controler_desertrider, 0);
    EXPECT_FALSE(vehicle_can_be_entered(rider)) << "a wild mastodont";
    // Leaving side 0 ends the wildness; what remains is the rider's class, which a noble meets and
    // a soldier does not.
    rider->strana = 1;
    EXPECT_FALSE(vehicle_can_be_entered_by(rider, soldier));
    EXPECT_TRUE(vehicle_can_be_entered_by(rider, human(cl_noble)));
    v->maxfuel = 100;
    v->fuel = 99;
    EXPECT_TRUE(unit_can_be_refueled(v));
    // The tank still holds 99, so being pushed depends on this flag and not on the amount of fuel.
    v->out_of_fuel = true;
    EXPECT_TRUE(unit_can_be_pushed_by(v, soldier));
    TQVHuman* doc = human(cl_scientist);
    TQVHuman* hurt = human(cl_soldier, 1, 1, 999);
    EXPECT_TRUE(unit_can_heal(doc));
    EXPECT_TRUE(unit_can_be_healed(hurt));
    put_inside(hurt, building(bud_depot));
    EXPECT_FALSE(unit_can_be_healed(hurt)) << "not inside anything";
    v->health = 999;
    EXPECT_TRUE(unit_can_be_fully_repaired(v));
    EXPECT_FALSE(unit_can_be_repaired(v)) << "only below 501";
    EXPECT_TRUE(unit_can_repair(human(cl_mechanic)));
}

// Some rows prepare their own state inside the lambda, so their order counts: ApeLang is
// researched only after the row that needs it missing, and the last row still finds no Virus.
TEST_F(UnitStateTest, BuildingWorkAndSpecialAbilities) {
    TQVHuman* eng = human(cl_engineer);
    TQVHuman* mech = human(cl_mechanic);
    TQVBuilding* behemoth = building(bud_behemoth);
    TQVBuilding* depot = building(bud_depot);
    TQVHuman* sci2 = human(cl_scientist, 1, 2);
    TQVHuman* sci3 = human(cl_scientist, 1, 3);
    TQVHuman* ape = human(cl_apeman, 0, 0);
    TQVHuman* tiger = human(cl_tiger, 0, 0);
    TQVVehicle* mastodon = vehicle(controler_desertrider, 0);
    mastodon->podvozek = chassis_mastodont;
    run({
        {"an engineer builds", [&] { return unit_can_build(eng); }, true},
        {"a behemoth takes only mechanics", [&] { return unit_can_help_build(eng, behemoth); },
         false},
        {"a mechanic helps on a behemoth", [&] { return unit_can_help_build(mech, behemoth); },
         true},
        {"an engineer repairs a depot", [&] { return unit_can_repair_building(eng, depot); }, true},
        {"a full building at level 0 can still be improved by skill",
         [&] {
             // The depot has no damage to repair, so the skill is what makes work for this
             // engineer: 1 is above the building's level 0.
             eng->skills[2] = 1;
             return unit_can_be_repaired_building(depot, eng);
         },
         true},
        {"taming an ape needs ApeLang", [&] { return Unit_can_tame(sci2, ape); }, false},
        {"with ApeLang",
         [&] {
             research(1, tech_ApeLang);
             return Unit_can_tame(sci2, ape);
         },
         true},
        {"a noble tames a free tiger", [&] { return Unit_can_tame(human(cl_noble), tiger); }, true},
        {"and a wild mastodont", [&] { return Unit_can_tame(human(cl_noble), mastodon); }, true},
        {"contamination: scientist of nation 2", [&] { return Unit_can_contaminate(sci2); }, true},
        {"teleport exit: scientist of nation 3", [&] { return Unit_can_PlaceTeleportExit(sci3); },
         true},
        {"no hacking without Virus", [&] { return Unit_can_hack(sci2); }, false},
    });
}

TEST_F(UnitStateTest, ReadinessToFire) {
    TQVHuman* in_armoury = human(cl_soldier);
    put_inside(in_armoury, building(bud_armoury));
    TQVHuman* in_depot = human(cl_soldier);
    put_inside(in_depot, building(bud_depot));
    // The bunker gets both a weapon and a powered base, so only the gunner is missing. The turret
    // gets a weapon but no base, so power is what it lacks.
    TQVBuilding* bunker = building(bud_bunker);
    bunker->zbran = 2;
    bunker->base = 3;
    TQVBuilding* turret = building(bud_turret);
    turret->zbran = 2;
    TQVVehicle* crane = vehicle(controler_computer, 1, 13);
    TQVHuman* invisible = human(cl_soldier);
    invisible->SetActivity(act_invisible);
    invisible->cincilx = 1;
    // Stands in for the power supply: base 3 yields 50 and other bases 0, which is why moving the
    // turret to base 3 lets it fire.
    UnitStateHooks.pool_prodmax = [](int32_t base) { return base == 3 ? 50 : 0; };
    EXPECT_TRUE(unit_ready_for_fire(in_armoury));
    EXPECT_FALSE(unit_ready_for_fire(in_depot));
    EXPECT_FALSE(unit_ready_for_fire(bunker)) << "a bunker needs its gunner";
    put_inside(human(cl_soldier), bunker);
    EXPECT_TRUE(unit_ready_for_fire(bunker));
    EXPECT_FALSE(unit_ready_for_fire(turret)) << "a turret of no base has no power";
    turret->base = 3;
    EXPECT_TRUE(unit_ready_for_fire(turret));
    EXPECT_FALSE(unit_ready_for_fire(crane)) << "a crane never fires";
    EXPECT_FALSE(unit_ready_for_fire(invisible));
    EXPECT_FALSE(unit_ready_for_fire(building(bud_depot)));
}

TEST_F(UnitStateTest, ProfessionChanges) {
    TQVHuman* soldier = human(cl_soldier);
    TQVBuilding* barracks1 = building(bud_barracks);
    TQVBuilding* barracks2 = building(bud_barracks, 2);
    barracks2->narod = 2;
    int32_t to = cl_sniper;
    EXPECT_FALSE(Unit_can_change_profession(soldier, barracks1, to)) << "needs LasSight";
    research(1, tech_LasSight);
    EXPECT_TRUE(Unit_can_change_profession(soldier, barracks1, to));
    EXPECT_FALSE(Unit_can_change_profession(soldier, barracks2, to)) << "nation 2 has none";
    to = cl_scientist;
    EXPECT_FALSE(Unit_can_change_profession(soldier, barracks1, to)) << "scientists need a lab";
    EXPECT_TRUE(Unit_can_change_profession(soldier, building(bud_lab), to));
    TQVHuman* ape = human(cl_apeman);
    // The wanted class is passed by reference: the ape asks for 2 and gets cl_apeman_engineer back
    // in the same variable, so a caller must use the value after the call.
    to = 2;
    research(1, tech_ApePsych);
    EXPECT_TRUE(Unit_can_change_profession(ape, building(bud_depot), to));
    EXPECT_EQ(to, cl_apeman_engineer) << "an engineer ape";
    // Once installed, the hook decides: 1 goes in, 9 comes out, and no building is needed.
    UnitStateHooks.canChangeProfession = [](const TQVHuman&, const TQVUnit*, int32_t) { return 9; };
    to = 1;
    EXPECT_TRUE(Unit_can_change_profession(soldier, nullptr, to));
    EXPECT_EQ(to, 9) << "the panel script's answer replaces the class";
}

// Damage types are 1 for living things, 2 for vehicles and 3 for buildings. A vehicle whose
// typ_vozidla is typvozidla_zvire counts as living, and a crate has no type and throws.
TEST_F(UnitStateTest, KindTestsAndDamageTypes) {
    TQVVehicle* laser = vehicle(controler_computer, 1, weap_us_DoubleLaser);
    TQVVehicle* animal = vehicle(controler_apeman);
    animal->typ_vozidla = typvozidla_zvire;
    TQVVehicle* behemoth = vehicle(controler_human);
    behemoth->typ_vozidla = typvozidla_behemoth;
    EXPECT_TRUE(Unit_is_DoubleLaser(laser));
    EXPECT_TRUE(Unit_is_Behemoth(behemoth));
    EXPECT_TRUE(Unit_is_Teleport(building(bud_teleport)));
    EXPECT_TRUE(Unit_is_Nature(human(cl_frog, 0, 0)));
    // Same class and nation as above; side 2 instead of 0 is enough for it not to count as nature.
    EXPECT_FALSE(Unit_is_Nature(human(cl_frog, 2, 0)));
    EXPECT_EQ(get_damage_type(human(cl_soldier)), 1);
    EXPECT_EQ(get_damage_type(animal), 1);
    EXPECT_EQ(get_damage_type(laser), 2);
    EXPECT_EQ(get_damage_type(building(bud_depot)), 3);
    TQVUnit* crate = add<TQVUnit>();
    EXPECT_THROW(get_damage_type(crate), EAssertionFailed);
}

} // namespace
} // namespace kelm
