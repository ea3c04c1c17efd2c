// The VEHICLES section: wheels, chassis, controls, engines, weapons and the deny list.
#include "rules/tests/rules_fixture.h"
#include "rules/vehicle_rules.h"

namespace kelm {
namespace {

using test::RulesTest;

// Feeds short VEHICLES texts to the rules reader and checks what lands in defvehicles and the
// counters beside it. The tables outlive a single Read, so a second text, or a part number
// repeated within one text, works on what the first left behind; several checks depend on that.
// The remaining tests cover the one list that ends with its line and the messages for bad input,
// which ErrorOf returns as text.
TEST_F(RulesTest, VehiclePartCatalogues) {
    Read("VEHICLES VEHICLES_LABEL V SPEED_LABEL S\n"
         "WHEELS_AND_TRACKS WHEEL 1 3 w1 TRACK 30 2 t30 HOVER 5 0 h5 END_OF_WHEELS_AND_TRACKS\n"
         "CHASSIS CHASSIS_TYPE 2 NAME Light NATION American MOVEMENT_TYPE Wheeled\n"
         "  VEHICLE_TYPE Combined UNIT_SIZE 1 WHEELS 2 1 30 TRAMPLE Small 1 2 3 4 WEIGHT 2\n"
         "  CANS 10 OIL 5 ANIM_ENGINE 1 2 3 4 5 6 ANIM_CONTROL 1 2 3 4 5 6 7 8 9 10\n"
         "END_OF_CHASSIS\n"
         "ENGINES ENGINE_TYPE 1 NAME Comb CHASSIS -+-+ WEIGHT 1 3 SOUND_NAME brr SOUND_TYPE 1 "
         "END_OF_ENGINES\n"
         "CONTROLS CONTROL_TYPE 2 NAME Radio CHASSIS + TECHNOLOGY 4 END_OF_CONTROLS\n"
         "WEAPONS FIRE_SYMBOL 10 fire10 WEAPON_TYPE 12 NAME Cargo CARGO_SIZE 10 NATION Arabian\n"
         "  ROTATE_TYPE Firm DISCHARGE R3 CANDESTROYENV 1 CANTARGETENV 0\n"
         "  ATTACK DAMAGE 1 2 3 END_OF_ATTACK\n"
         "END_OF_WEAPONS END_OF_VEHICLES",
         "vehicles");
    EXPECT_EQ(nwheels, 5) << "the last number given";
    // Entry 30 is filled although nwheels is 5, so the counter does not bound the entries in use.
    EXPECT_EQ(defvehicles.wheels[30].wheeltype, wheeltype_track);
    EXPECT_EQ(defvehicles.wheels[5].symbol, "h5");
    const tdefchassis& c = defvehicles.chassis[2];
    // Chassis 2 is the only one in the text, so the counter holds an entry number and not how many
    // were defined.
    EXPECT_EQ(nchassis, 2);
    EXPECT_EQ(c.nation, nat_am);
    EXPECT_EQ(c.movement_type, pohyb_kola);
    EXPECT_EQ(c.unit_size, velikost1);
    // WHEELS gives a count and then that many wheel numbers, stored from index 1: "2 1 30" makes
    // wheels[2] equal to 30.
    EXPECT_EQ(c.nwheels, 2);
    EXPECT_EQ(c.wheels[2], 30);
    // TRAMPLE takes a size word and two pairs: "1 2 3 4" puts 1 and 2 into sizeA[1] and sizeB[1],
    // 3 and 4 into sizeA[2] and sizeB[2].
    EXPECT_EQ(c.trample_sizeB[2], 4);
    // The six ANIM_ENGINE numbers are three values followed by three speeds, so speed 3 is the
    // sixth. ANIM_CONTROL does the same with five and five, which makes speed 5 the tenth.
    EXPECT_EQ(c.anim_speed_engine[3], 6);
    EXPECT_EQ(c.anim_speed_control[5], 10);
    // PRODUCED_IN, REPAIR and SOUND_NAME are missing from this chassis, so these are the values a
    // new entry starts with.
    EXPECT_EQ(c.produced_in, -1);
    EXPECT_EQ(c.repair, 100);
    EXPECT_EQ(c.sound, "none");
    const tdefengine& e = defvehicles.engines[1];
    // The sign at position n stands for chassis n, so "-+-+" allows 2 and 4.
    EXPECT_TRUE(e.chassis[2] && e.chassis[4] && !e.chassis[1] && !e.chassis[3]);
    EXPECT_EQ(e.weight2, 3);
    EXPECT_TRUE(e.sound_cycle);
    EXPECT_EQ(ncontrols, 2);
    EXPECT_EQ(defvehicles.controls[2].tech, 4);
    const tdefweapon& w = defvehicles.weapons[12];
    EXPECT_EQ(nweapons, 12);
    EXPECT_EQ(defvehicles.fires[10], "fire10");
    EXPECT_EQ(w.cargo_size, 10);
    EXPECT_EQ(w.discharge_type, dischargetype_r3);
    EXPECT_FALSE(w.candestroyenv) << "CANTARGETENV writes the same field";
    EXPECT_TRUE(w.canattack);
    // The text gives no DENY_HINT; 479 is the starting value of a weapon entry.
    EXPECT_EQ(w.DENY_HINT, 479);

    // A second CONTROLS section naming only control 1 clears the names of the others but keeps
    // their other values.
    Read("VEHICLES CONTROLS CONTROL_TYPE 1 NAME Human END_OF_CONTROLS END_OF_VEHICLES", "vehicles");
    EXPECT_EQ(ncontrols, 1);
    EXPECT_EQ(defvehicles.controls[2].name, "");
    EXPECT_EQ(defvehicles.controls[2].tech, 4);
}

// Each part is first filled with values that differ from the defaults, then its type line is
// repeated with nothing after it. What still differs from a default at the end was therefore not
// reset.
TEST_F(RulesTest, RedefinedPartsGetTheirDefaultsAndKeepTheRest) {
    Read(
        "VEHICLES CHASSIS CHASSIS_TYPE 4 NAME C SYMBOL c RIDER_SYMBOL r SOUND_NAME s NATION "
        "Russian\n"
        "  MOVEMENT_TYPE Tracked VEHICLE_TYPE Behemoth UNIT_SIZE 7 WHEELS 1 3 TRAMPLE Big 1 2 3 4\n"
        "  WEIGHT 3 SPEED 5 DEFEND 6 PROTECTION 7 TIME 8 PRODUCED_IN 17 REPAIR 9 TECHNOLOGY 10\n"
        "  CANS 1 OIL 2 KELMIUM 3 SOUND_TYPE 1 SEL_XY 11 12 ANIM_ENGINE 1 2 3 4 5 6\n"
        "  ANIM_CONTROL 1 2 3 4 5 6 7 8 9 10\n"
        "CHASSIS_TYPE 4 END_OF_CHASSIS\n"
        "ENGINES ENGINE_TYPE 2 NAME E SYMBOL e CHASSIS ++ PRODUCED_IN 3 TECHNOLOGY 4 CANS 5 OIL 6\n"
        "  KELMIUM 7 TIME 8 WEIGHT 1 2 SOUND_NAME s SOUND_TYPE 1 ENGINE_TYPE 2 END_OF_ENGINES\n"
        "WEAPONS WEAPON_TYPE 5 NAME W SYMBOL w SOUND_NAME s WEIGHT 1 2 NATION Arabian\n"
        "  ROTATE_TYPE Head DISCHARGE K6 SIGHT 3 TIME 4 PRODUCED_IN 5 BASE_WEAPON 6 CUSTOMLASER 7\n"
        "  PAYLOADOVERRIDE 8 ROCKETREMAINDERWEAPON 9 ROCKETIGNITIONDELAY 10 COMMBUTTONPAGE 11\n"
        "  DENY_HINT 12 REPAIR 13 CARGO_SIZE 14 TECHNOLOGY 15 CANS 1 OIL 2 KELMIUM 3\n"
        "  MODIFY_CHASSIS 1 TURRETABLE 1 BARRELUSEED 1 CANDESTROYENV 1 SOUND_TYPE 1 SEL_XY 16 17\n"
        "  ATTACK DAMAGE 1 2 3 END_OF_ATTACK DENY_CONTROL 1 2\n"
        "WEAPON_TYPE 5 END_OF_WEAPONS END_OF_VEHICLES",
        "vehicles");
    const tdefchassis& c = defvehicles.chassis[4];
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.symbol, "");
    EXPECT_EQ(c.rider_symbol, "");
    EXPECT_EQ(c.sound, "none");
    // The defaults are not uniform: nation goes to 255, produced_in to -1 and repair to 100, while
    // many other fields go to 0.
    EXPECT_EQ(c.nation, 255);
    EXPECT_EQ(c.movement_type, 0);
    // The text said Behemoth; the repeated line puts the vehicle type back to the combined one.
    EXPECT_EQ(c.vehicle_type, typvozidla_kombinovane);
    EXPECT_EQ(c.unit_size, 0);
    EXPECT_EQ(c.weight, 0);
    EXPECT_EQ(c.nwheels, 0);
    EXPECT_EQ(c.produced_in, -1);
    EXPECT_EQ(c.trample_type, 0);
    EXPECT_EQ(c.tech, 0);
    EXPECT_FALSE(c.sound_cycle);
    // CANS, OIL and KELMIUM had set 1, 2 and 3; the empty braces compare against four zeros.
    EXPECT_EQ(c.material, (std::array<int32_t, 4>{}));
    EXPECT_EQ(c.repair, 100);
    // Not reset by CHASSIS_TYPE.
    EXPECT_EQ(c.trample_sizeA[2], 3);
    // The trample sizes survive although trample_type went back to 0.
    EXPECT_EQ(c.trample_sizeB[1], 2);
    EXPECT_EQ(c.speed, 5);
    EXPECT_EQ(c.defend, 6);
    EXPECT_EQ(c.protection, 7);
    EXPECT_EQ(c.time, 8);
    EXPECT_EQ(c.sel_oy, 12);
    EXPECT_EQ(c.anim_speed_engine[1], 4);
    EXPECT_EQ(c.anim_control[5], 5);

    const tdefengine& e = defvehicles.engines[2];
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.symbol, "");
    EXPECT_EQ(e.produced_in, -1);
    EXPECT_EQ(e.tech, 0);
    EXPECT_EQ(e.material, (std::array<int32_t, 4>{}));
    EXPECT_EQ(e.sound, "none");
    EXPECT_FALSE(e.sound_cycle);
    // The chassis flags are kept, unlike produced_in, technology and material, so a redefined
    // engine still fits the chassis it was given before.
    EXPECT_TRUE(e.chassis[2]);
    EXPECT_EQ(e.time, 8);
    EXPECT_EQ(e.weight2, 2);

    const tdefweapon& w = defvehicles.weapons[5];
    EXPECT_EQ(w.name, "");
    EXPECT_EQ(w.symbol, "");
    EXPECT_EQ(w.weight1, 0);
    EXPECT_EQ(w.weight2, 0);
    EXPECT_EQ(w.rotate_type, TRotateType{});
    // The attack is switched off, yet its damage numbers stay in the entry, as the check of
    // damage[2] below shows.
    EXPECT_FALSE(w.canattack);
    EXPECT_EQ(w.produced_in, -1);
    EXPECT_EQ(w.tech, 0);
    EXPECT_EQ(w.sound, "none");
    EXPECT_FALSE(w.sound_cycle);
    EXPECT_EQ(w.material, (std::array<int32_t, 4>{}));
    EXPECT_FALSE(w.modchassis);
    EXPECT_EQ(w.cargo_size, 0);
    EXPECT_EQ(w.base_weapon, 0);
    EXPECT_FALSE(w.turretable);
    EXPECT_FALSE(w.BarrelUseED);
    EXPECT_EQ(w.customlaser, 0);
    EXPECT_EQ(w.PayloadOverride, 0);
    EXPECT_EQ(w.rocketremainderweapon, 0);
    EXPECT_EQ(w.rocketignitiondelay, 0);
    EXPECT_EQ(w.repair, 100);
    EXPECT_FALSE(w.candestroyenv);
    // Goes to -1, not to 0 like the numeric weapon fields around it.
    EXPECT_EQ(w.commbuttonpage, -1);
    EXPECT_EQ(w.DENY_CONTROL, 0);
    EXPECT_EQ(w.DENY_HINT, 479);
    // Not reset by WEAPON_TYPE.
    EXPECT_EQ(w.nation, nat_ar);
    EXPECT_EQ(w.sight, 3);
    // Nation and discharge type are kept while rotate_type is reset, so a redefined weapon can mix
    // old and default values.
    EXPECT_EQ(w.discharge_type, dischargetype_k6);
    EXPECT_EQ(w.attack.damage[2], 2);
    EXPECT_EQ(w.time, 4);
    EXPECT_EQ(w.sel_ox, 16);
    EXPECT_EQ(w.sel_oy, 17);
}

// DENY_CONTROL has no count and no end word, so the line break closes the list. A list may be
// empty, and the word on the next line must still be read as an ordinary one.
TEST_F(RulesTest, DenyControlRunsToTheLineEnd) {
    Read("VEHICLES WEAPONS WEAPON_TYPE 1 DENY_CONTROL 2 3\nNAME A\n"
         "WEAPON_TYPE 2 DENY_CONTROL\nNAME B\n"
         "WEAPON_TYPE 3 DENY_CONTROL 0 6 1\nWEAPON_TYPE 4 DENY_CONTROL 5\n"
         "END_OF_WEAPONS END_OF_VEHICLES",
         "vehicles");
    const auto& w = defvehicles.weapons;
    // The numbers become bits of control kinds: 2 and 3 together give the tower and the computer
    // bits.
    EXPECT_EQ(w[1].DENY_CONTROL, control_kind_bit(cControlTower) | control_kind_bit(cComputer));
    EXPECT_EQ(w[1].name, "A");
    // Nothing follows the word on its line, so the mask stays 0 and NAME is not swallowed.
    EXPECT_EQ(w[2].DENY_CONTROL, 0);
    EXPECT_EQ(w[2].name, "B");
    // From "0 6 1" the 1 alone leaves a bit; 0 and 6 add nothing and raise no error.
    EXPECT_EQ(w[3].DENY_CONTROL, control_kind_bit(cHuman));
    EXPECT_EQ(w[4].DENY_CONTROL, control_kind_bit(cApeman));
}

TEST_F(RulesTest, VehicleErrors) {
    const std::string file = " in data\\gameinit\\vehicles.txt (at line 2)";
    // The two ends of a range can fail differently: chassis 101 has its own message, while chassis
    // 0 gets the general one.
    struct Case {
        const char* text;
        std::string message;
    } cases[] = {
        {"VEHICLES CHASSIS CHASSIS_TYPE 101 ", "cislo>maxchassis! (at line 2)"},
        {"VEHICLES CHASSIS CHASSIS_TYPE 0 ", "Value 0 out of range 1..100" + file},
        {"VEHICLES CHASSIS WHEELS 9 ", "Value 9 out of range 0..8" + file},
        {"VEHICLES CHASSIS MOVEMENT_TYPE Legs ", "unknow movement type! Legs (at line 2)"},
        {"VEHICLES WHEELS_AND_TRACKS WHEEL 51 ", "Value 51 out of range 1..50" + file},
        {"VEHICLES CONTROLS SOUND_NAME ",
         "Unexpected identifier SOUND_NAME in VEHICLES CONTROLS (at line 2)"},
        {"VEHICLES ENGINES ENGINE_TYPE 6 ", "Value 6 out of range 1..5" + file},
        {"VEHICLES WEAPONS WEAPON_TYPE 201 ", "Value 201 out of range 1..200" + file},
        {"VEHICLES WEAPONS FIRE_SYMBOL 11 ", "Value 11 out of range 1..10" + file},
        {"VEHICLES WEAPONS ATTACK BOGUS ",
         "Unexpected identifier BOGUS in VEHICLES WEAPONS ATTACK (at line 2)"},
        {"VEHICLES WHEELS_AND_TRACKS BOGUS ",
         "Unexpected identifier BOGUS in VEHICLES WHEELS AND TRACKS (at line 2)"},
        // A machine gun's and a heavy gun's efficiency divides by the two times together.
        {"VEHICLES WEAPONS WEAPON_TYPE 2 ATTACK FREQUENCY 0 0 END_OF_ATTACK END_OF_WEAPONS ",
         "FREQUENCY of WEAPON_TYPE 2 must sum above 0" + file},
        {"VEHICLES WEAPONS WEAPON_TYPE 1 ATTACK FREQUENCY 0 0 END_OF_ATTACK\n"
         "WEAPON_TYPE 7 BASE_WEAPON 46\nATTACK FREQUENCY 3 -3 END_OF_ATTACK END_OF_WEAPONS ",
         "FREQUENCY of WEAPON_TYPE 7 must sum above 0 in data\\gameinit\\vehicles.txt (at line "
         "4)"},
    };
    // In the last text weapon 1 passes with times 0 and 0, so the check does not cover every
    // weapon. Weapon 7 with its base weapon fails because 3 and -3 add up to 0; the sum counts,
    // not the single times.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text, "vehicles"), c.message) << c.text;
}

} // namespace
} // namespace kelm
