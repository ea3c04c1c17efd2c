// Unit look-ups, building occupants, remote drivers, side limits and contacts between sides.
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "rules/contacts.h"
#include "rules/game_constants.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/tests/unit_state_fixture.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/world_rules.h"

namespace kelm {
namespace {

using test::UnitStateTest;

// Exercises look-ups and state changes over the shared unit table and the per-side globals. A test
// makes its units with the fixture's helpers, writes globals such as Multiplayer, ktery_hrac or
// tick straight into place, and calls the function under test. State is changed in small steps
// between expectations, so the order of the lines inside a test matters: a later result rests on
// the researches, tasks and shots before it. The contact tests add a fixture of their own and move
// the clock by hand.
TEST_F(UnitStateTest, SideLimitsOnlyInMultiplayerSkirmish) {
    EXPECT_EQ(Get_max_vehicles(1, controler_radar), 6);
    research(1, tech_Opto1);
    EXPECT_EQ(Get_max_vehicles(1, controler_radar), 9);
    research(1, tech_Opto3);
    EXPECT_EQ(Get_max_vehicles(1, controler_radar), -15) << "the last tier is negative";
    // With the same researches done, the limit differs by kind of control: -15, 6 and 100.
    EXPECT_EQ(Get_max_vehicles(1, controler_computer), 6);
    EXPECT_EQ(Get_max_vehicles(1, controler_human), 100);

    // The counts stand exactly at the caps, 15 against the radar limit of -15 and 6 against the
    // computer limit of 6. The refusal at 15 and the permission at 14 further down show that the
    // size of a negative limit is what counts, not its sign.
    MikroParams[1].RemoteVehicles = 15;
    MikroParams[1].Computers = 6;
    EXPECT_TRUE(Can_construct_next_vehicle(1, controler_radar)) << "no caps outside skirmish";
    EXPECT_EQ(Get_max_SpecProfessions(1), 100);
    // The two flags go up one at a time, which shows that Multiplayer without skirmish does not
    // switch the caps on.
    Multiplayer = true;
    EXPECT_TRUE(Can_construct_next_vehicle(1, controler_radar))
        << "nor in a plain multiplayer game";
    skirmish = true;
    EXPECT_FALSE(Can_construct_next_vehicle(1, controler_radar)) << "15 of 15";
    MikroParams[1].RemoteVehicles = 14;
    EXPECT_TRUE(Can_construct_next_vehicle(1, controler_radar));
    EXPECT_FALSE(Can_construct_next_vehicle(1, controler_computer)) << "6 of 6";
    EXPECT_TRUE(Can_construct_next_vehicle(1, controler_human));
    // Outside skirmish the same call gave 100. Now the tiers apply: 2, then 4 with tech_Weap2,
    // then -5 with tech_Weap3, negative at the last step like the radar limit.
    EXPECT_EQ(Get_max_SpecProfessions(1), 2);
    research(1, tech_Weap2);
    EXPECT_EQ(Get_max_SpecProfessions(1), 4);
    research(1, tech_Weap3);
    EXPECT_EQ(Get_max_SpecProfessions(1), -5);

    // Hacking a friendly computer vehicle takes room under the cap; an enemy's does not.
    TQVHuman* hacker = human(cl_scientist);
    research(1, tech_Virus);
    TQVVehicle* friendly = vehicle(controler_computer, 2);
    TQVVehicle* enemy = vehicle(controler_computer, 3);
    // The attitude is written in both directions, so sides 1 and 2 are friends whichever index is
    // read first. Side 3 is left as init_attitudes set it.
    attitudes[1][2] = attitudes[2][1] = att_friend;
    EXPECT_FALSE(unitCanBeHackedBy(friendly, hacker));
    EXPECT_TRUE(unitCanBeHackedBy(enemy, hacker));
    // Computers was still 6 of 6 for the two checks above; at 5 there is room for one more.
    MikroParams[1].Computers = 5;
    EXPECT_TRUE(unitCanBeHackedBy(friendly, hacker));
    // The fixture's own TearDown resets Multiplayer but does not name skirmish, so the test puts
    // it back itself.
    skirmish = false;
}

TEST_F(UnitStateTest, OccupantsAndDrivers) {
    TQVBuilding* tower = building(bud_ct);
    TQVHuman* a = human(cl_mechanic);
    a->skills[3] = 8;
    a->RemoteCount = 1;
    TQVHuman* b = human(cl_mechanic);
    b->skills[3] = 7;
    put_inside(a, tower);
    put_inside(b, tower);
    // Steering lowers the score: a has skill 8 but one remote vehicle and counts as 6, while b has
    // skill 7, none, and stays at 7.
    EXPECT_EQ(GetFreeRemoteDriver(tower), b) << "score 7 against 6";
    EXPECT_EQ(GetRemoteDriver(tower), a) << "the only one steering now";
    b->RemoteCount = 7;
    EXPECT_EQ(GetFreeRemoteDriver(tower), a);
    // Given a person instead of a building, the call answers for that person: a, who sits in the
    // tower, is returned.
    EXPECT_EQ(GetFreeRemoteDriver(a), a);
    EXPECT_EQ(GetFreeRemoteDriver(human(cl_mechanic)), nullptr) << "not inside a tower";

    TQVBuilding* workshop = building(bud_workshop);
    TQVHuman* k = human(cl_apeman_kamikaze);
    TQVHuman* s = human(cl_apeman_soldier);
    TQVHuman* e = human(cl_apeman_engineer);
    put_inside(k, workshop);
    put_inside(s, workshop);
    put_inside(e, workshop);
    // The engineer entered last and sits in slot 3, yet is chosen before the two in slots 1 and 2,
    // so the class outranks the order of entry.
    EXPECT_EQ(GetApemanFrombuilding(*workshop), e);

    // Two tasks are chained, ukoljed in front and ukolutok behind it, to show later which one is
    // dropped.
    workshop->ukol = new_task();
    workshop->ukol->druh = ukoljed;
    workshop->ukol->dalsi = new_task();
    workshop->ukol->dalsi->druh = ukolutok;
    // Taking s out of slot 2 moves e down from slot 3, so the slots stay filled from 1 to nuvnitr
    // without a gap.
    Remove_human_from_building(*workshop, *s);
    EXPECT_EQ(workshop->nuvnitr, 2);
    EXPECT_EQ(workshop->uvnitr[1], k);
    EXPECT_EQ(workshop->uvnitr[2], e);
    EXPECT_EQ(s->jeuvnitr, nullptr);
    EXPECT_EQ(workshop->ukol->druh, ukoljed) << "tasks stay while people are inside";
    Remove_human_from_building(*workshop, *k);
    Remove_human_from_building(*workshop, *e);
    // A fatal check, because the next line reads through the pointer.
    ASSERT_TRUE(workshop->ukol);
    EXPECT_EQ(workshop->ukol->druh, ukolutok) << "an empty building drops its drive tasks";
    try {
        // Here a sits in the tower and not in the workshop. The call must throw before it touches
        // a, as the check of jeuvnitr after the catch confirms.
        Remove_human_from_building(*workshop, *a);
        FAIL();
    } catch (const Exception& ex) {
        EXPECT_STREQ(ex.what(), "Leave building error!");
    }
    EXPECT_EQ(a->jeuvnitr, tower) << "nothing changed";
}

TEST_F(UnitStateTest, LookUpsOverTheTable) {
    TQVBuilding* far_store = building(bud_warehouse);
    far_store->xs = 10;
    TQVBuilding* near1 = building(bud_depot);
    near1->xs = 3;
    TQVBuilding* near2 = building(bud_fort);
    near2->xs = -3;
    TQVHuman* h = human(cl_engineer);
    // Both stores lie 3 away on either side of h, so the number decides. Numbers follow the order
    // of creation, which makes near1 the lower one.
    EXPECT_EQ(Find_nearest_store_building(h), near1) << "the lower number on a tie";
    EXPECT_EQ(IsOnlyOneTeleport(1), 0);
    TQVBuilding* t1 = building(bud_teleport);
    // The result is the teleport's unit number and not a flag. The fixture numbers units from 1,
    // which leaves 0 free to mean that there is no single one.
    EXPECT_EQ(IsOnlyOneTeleport(1), t1->cislo);
    building(bud_teleport);
    EXPECT_EQ(IsOnlyOneTeleport(1), 0) << "two are as none";

    nspecs = 1;
    specs[1] = tspec{4, 5, spec_kelmium, {}, 0};
    // Side -1 asks without regard to who has seen the place; a real side gets -1 until its videt
    // flag is set.
    EXPECT_EQ(Get_spec_at_pos(4, 5, -1), spec_kelmium);
    EXPECT_EQ(Get_spec_at_pos(4, 5, 1), -1) << "side 1 has not seen it";
    specs[1].videt[1] = true;
    EXPECT_TRUE(Place_can_be_contaminate(4, 5, 1));

    // Level n pairs values[n] with tech[n], and level 0 needs no research. Technology 53 sits at
    // index 3, so it gives 40 although 51 and 52 are not researched.
    defupgrades[7].values = {10, 20, 30, 40};
    defupgrades[7].tech = {0, 51, 52, 53};
    EXPECT_EQ(get_upgrade_value(7, 1), 10);
    research(1, 53);
    EXPECT_EQ(get_upgrade_value(7, 1), 40) << "the highest level wins whatever is below";
    EXPECT_EQ(get_upgrade_value(7, 0), 10) << "side 0 takes level 0";
}

TEST_F(UnitStateTest, RunningAwayAndHomeVehicles) {
    TQVHuman* eng = human(cl_engineer, 2);
    TQVHuman* attacker = human(cl_soldier, 3);
    // The shooter is remembered by unit number, not by pointer.
    eng->kdo_postrelil = attacker->cislo;
    eng->health = 400;
    RunAwayNonCombatMode[2] = 1;
    ktery_hrac = 1;
    EXPECT_FALSE(HumanRunAway(eng)) << "single play: only the local side's humans run";
    ktery_hrac = 2;
    EXPECT_TRUE(HumanRunAway(eng));
    eng->health = 501;
    EXPECT_FALSE(UnitRunAway(eng));

    TQVVehicle* home = vehicle(controler_human, 2);
    home->xs = 5;
    // With domovx at -1, domovy holds the number of a home vehicle. A distance of 5 still counts
    // as home, 6 does not.
    eng->domovx = -1;
    eng->domovy = home->cislo;
    EXPECT_TRUE(HomeInVehicle(eng));
    home->xs = 6;
    EXPECT_FALSE(HomeInVehicle(eng)) << "six hexes away";
}

TEST_F(UnitStateTest, HealMarks) {
    TQVHuman* doc = human(cl_scientist);
    TQVHuman* patient = human(cl_soldier, 1, 1, 400);
    // The mark names a healer who has no task, so it is stale: the update clears it and returns
    // false.
    patient->je_cilem = doc;
    EXPECT_FALSE(update_je_cilem(*patient));
    EXPECT_EQ(patient->je_cilem, nullptr);
    // Set again because the first call cleared it. This time it holds, since doc has a heal task
    // aimed at this patient.
    patient->je_cilem = doc;
    doc->ukol = new_task();
    doc->ukol->druh = ukolheal;
    doc->ukol->cilobj = patient;
    EXPECT_TRUE(update_je_cilem(*patient));
}

class ContactsTest : public UnitStateTest {
protected:
    void SetUp() override {
        UnitStateTest::SetUp();
        // Comes after the base SetUp, which resets the game clock, so that the tick and nsides set
        // below are the ones the tests start from.
        init_kontakt();
        nsides = 9;
        tick = 1;
    }
    void TearDown() override {
        nsides = 0;
        UnitStateTest::TearDown();
    }
};

TEST_F(ContactsTest, ShotsBuildUpABattleThatCoolsDown) {
    tick = 5000;
    eviduj_kontakt(4, 2);
    EXPECT_EQ(intensity[4][2], 2) << "a first meeting";
    EXPECT_EQ(contact[2][4], 5000) << "stored at [lower][higher]";
    for (int shot = 2; shot <= 7; ++shot) {
        tick += 20;
        if (shot % 2 == 0)
            eviduj_kontakt(2, 4);
        else
            eviduj_kontakt(4, 2);
        // Intensity is kept per direction, while the contact time is shared by the pair. Shots 3,
        // 5 and 7 raise [4][2] from 2 by 2 each, and the battle starts when it reaches 8; after
        // shot 6 both directions stand at 6, which is not enough.
        EXPECT_EQ(InBattle(2, 4), shot == 7) << "shot " << shot;
    }
    EXPECT_EQ(intensity[4][2], 8);
    EXPECT_EQ(intensity[2][4], 6);
    EXPECT_TRUE(SideInBattle(4));
    EXPECT_EQ(ContactTime(4, 2), 0);

    // Lifts the other direction to 8 too, so both cool down from the same value.
    intensity[2][4] = 8;
    const int32_t shot_at = tick;
    for (int32_t age = 1; age <= 100; ++age) {
        tick = shot_at + age;
        kontakt_tick();
        if (age == 10) {
            EXPECT_EQ(intensity[2][4], 7);
        }
        if (age == 54) {
            EXPECT_EQ(intensity[4][2], 2);
        }
        // A battle once begun outlasts its intensity: [4][2] is down to 2 by age 54, yet the
        // battle holds until 100 ticks have passed since the last shot.
        EXPECT_EQ(InBattle(2, 4), age < 100) << "age " << age;
    }
}

TEST_F(ContactsTest, GapsBetweenShots) {
    tick = 1000;
    eviduj_kontakt(1, 3);
    tick += 150;
    eviduj_kontakt(1, 3);
    EXPECT_EQ(intensity[1][3], 2) << "150 ticks: unchanged";
    tick += 300;
    // Raised by hand so that falling back to 2 can be told from staying unchanged.
    intensity[1][3] = 5;
    eviduj_kontakt(1, 3);
    EXPECT_EQ(intensity[1][3], 2) << "300 ticks: back to 2";
    // 40 ticks is the longest gap still worth 2 points; one tick more is worth 1. kontakt_tick is
    // not called in this test, so nothing cools in between.
    tick += 40;
    eviduj_kontakt(1, 3);
    EXPECT_EQ(intensity[1][3], 4) << "40 ticks: +2";
    tick += 41;
    eviduj_kontakt(1, 3);
    EXPECT_EQ(intensity[1][3], 5) << "41 ticks: +1";
    // Side numbers -1 and 10 are ignored without an error, and the pair 1 and 10 still reads as
    // never having met.
    eviduj_kontakt(-1, 3);
    eviduj_kontakt(1, 10);
    EXPECT_EQ(ContactTime(1, 10), no_contact_time);
    EXPECT_EQ(ContactTime(5, 6), no_contact_time);
    nsides = 0;
    EXPECT_FALSE(SideInBattle(0)) << "no other side";
    EXPECT_EQ(SideContactTime(0), no_contact_time);
}

} // namespace
} // namespace kelm
