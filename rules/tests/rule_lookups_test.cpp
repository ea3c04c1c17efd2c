// The rules lookups, over the unit classes as the game makes them.
#include "core/text/text_ids.h"
#include "rules/rule_lookups.h"
#include "rules/tests/rules_fixture.h"

namespace kelm {
namespace {

class RuleLookupsTest : public test::RulesTest {
protected:
    void SetUp() override {
        test::RulesTest::SetUp();
        auto& v = defvehicles;
        // The three chassis weigh 2, and the parts below accept 1 to 3, so weight refuses nothing
        // at first. Each test then moves a single limit.
        v.chassis[1].weight = 2;
        v.chassis[1].nation = nat_am;
        v.chassis[2].weight = 2;
        v.chassis[2].nation = nat_ar;
        v.chassis[3].weight = 2;
        v.chassis[3].nation = nat_ru;
        for (int i = 1; i <= 5; ++i) {
            v.engines[i].weight1 = v.controls[i].weight1 = 1;
            v.engines[i].weight2 = v.controls[i].weight2 = 3;
        }
        // Only these weapons get weight limits; the others do not have the fixture's values and
        // need them before a test can use them.
        for (int w : {1, 9, 12, 31, 40}) {
            v.weapons[w].weight1 = 1;
            v.weapons[w].weight2 = 3;
            v.weapons[w].DENY_HINT = 479;
        }
        v.weapons[31].nation = nat_ar;
        v.weapons[1].nation = nat_am;
        v.weapons[12].nation = nat_am;
        v.weapons[9].nation = nat_ru;
        v.weapons[40].nation = nat_ru;
        // Weapon 40 refuses a control of this kind by its own mask, and its hint replaces the
        // general one.
        v.weapons[40].DENY_CONTROL = control_kind_bit(cControlTower);
        v.weapons[40].DENY_HINT = 600;
    }
    int32_t Verdict(int c, int e, int k, int w) {
        // Set to a value no verdict uses, so a hint that was never written would be noticed. The
        // check below it ties the result to the hint: true goes with the OK text and with nothing
        // else.
        int32_t hint = -1;
        const bool ok = je_mozne_tohle_vozidlo(c, e, k, w, hint);
        EXPECT_EQ(ok, hint == TID_construct_OK);
        return hint;
    }
};

TEST_F(RuleLookupsTest, VehicleCheckVerdictsInOrder) {
    // Weapon 0 means no weapon yet: the vehicle is refused, but the hint is 0 and names no reason.
    EXPECT_EQ(Verdict(1, 1, 1, 0), 0);
    EXPECT_EQ(Verdict(1, 1, 1, 1), TID_construct_OK);
    EXPECT_EQ(Verdict(1, -1, 1, 1), TID_construct_No_engine);
    // A part whose lower limit of 3 exceeds the chassis weight of 2 is too heavy. Changes stay in
    // the tables, so later checks use other parts.
    defvehicles.engines[4].weight1 = 3;
    EXPECT_EQ(Verdict(1, 4, 1, 1), TID_construct_Engine_too_heavy);
    // Clearing the entry makes the upper limit 0, below the chassis weight of 2, so the engine is
    // now too light.
    defvehicles.engines[4] = {};
    EXPECT_EQ(Verdict(1, 4, 1, 1), TID_construct_Engine_too_light);
    defvehicles.controls[4].weight1 = 3;
    EXPECT_EQ(Verdict(1, 1, 4, 1), TID_construct_Control_too_heavy);
    defvehicles.weapons[1].weight2 = 1;
    EXPECT_EQ(Verdict(1, 1, 1, 1), TID_construct_Weapon_Component_too_light);
    // The upper limit is still 1 from before, so both limits fail now. The answer shows that too
    // heavy is tested first.
    defvehicles.weapons[1].weight1 = 3;
    EXPECT_EQ(Verdict(1, 1, 1, 1), TID_construct_Weapon_Component_too_heavy);
    EXPECT_EQ(Verdict(2, 1, 2, 31), TID_construct_Control_tower);
    EXPECT_EQ(Verdict(2, 1, 1, 31), TID_construct_OK);
    EXPECT_EQ(Verdict(3, 1, 2, 40), 600) << "the weapon's own deny hint";
    EXPECT_EQ(Verdict(3, 1, 1, 40), TID_construct_OK);
    // Weapon 9 on the Russian chassis is refused for engine 2 with either control. Control 2 gives
    // the remote text, so that check comes before the solar one.
    EXPECT_EQ(Verdict(3, 2, 2, 9), TID_construct_Russian_vehicle_remote);
    EXPECT_EQ(Verdict(3, 2, 1, 9), TID_construct_Russian_vehicle_solar);
    EXPECT_EQ(Verdict(1, 1, 1, 12), TID_construct_OK);
    // The same weapon passes on the American chassis and fails on the Russian one, since the
    // nations have to agree.
    EXPECT_EQ(Verdict(3, 1, 1, 12), TID_construct_doesnt_match);
}

TEST_F(RuleLookupsTest, VehicleCheckRefusesPartsBeyondTheTables) {
    struct Case {
        int c, e, k, w;
    };
    // A mission script may ask about any numbers; none of these names a part.
    const Case cases[] = {
        {-1, 1, 1, 1}, {101, 1, 1, 1}, {INT32_MAX, 1, 1, 1}, {1, 6, 1, 1},
        {1, 1, 6, 1},  {1, 1, 1, 201}, {1, 1, 1, INT32_MAX}, {INT32_MIN, 1, 1, 1},
    };
    for (const Case& c : cases) {
        int32_t hint = -1;
        EXPECT_FALSE(je_mozne_tohle_vozidlo(c.c, c.e, c.k, c.w, hint))
            << c.c << " " << c.e << " " << c.k << " " << c.w;
        EXPECT_EQ(hint, 0) << c.c << " " << c.e << " " << c.k << " " << c.w;
    }
}

TEST_F(RuleLookupsTest, UnitQueries) {
    defhumans.classes[5].PayloadOverride = 77;
    defvehicles.weapons[9].PayloadOverride = 33;
    defvehicles.weapons[9].candestroyenv = true;
    // Weapon 9 points to 12, and 12 points to 1. The chain is there to show that a lookup does not
    // follow it to its end.
    defvehicles.weapons[9].base_weapon = 12;
    defvehicles.weapons[12].base_weapon = 1;
    TQVHuman human;
    human.povolani = 5;
    TQVVehicle truck;
    truck.zbran = 12;
    truck.Kolik_ceho_veze = {0, 0, 40, 0, 0};
    TQVBuilding tower;
    TQVVehicle gun;
    gun.zbran = 9;
    TQVUnit crate;
    // -1 says that this kind of unit has no weapon at all, as for the crate below. A building has
    // the field, and it is 0 here.
    EXPECT_EQ(GetZBran(human), -1);
    EXPECT_FALSE(getWeaponCanDestroyEnv(human));
    EXPECT_TRUE(getWeaponCanDestroyEnv(gun));
    EXPECT_EQ(GetPayloadOverride(human), 77);
    EXPECT_EQ(GetPayloadOverride(gun), 33);
    EXPECT_EQ(GetPayloadOverride(tower), 0);
    EXPECT_EQ(getVehicleCargo_Size(truck), 10) << "a cargo bay with no size holds 10";
    // Each unit of cargo size holds 100 / 10 = 10, so a load of 40 is 40 percent.
    EXPECT_EQ(getVehicleMaxCargo(truck), 100);
    EXPECT_EQ(GetCargoPercent2(truck, 2), 40);
    EXPECT_EQ(GetCargoPercent2(gun, 2), 0);
    EXPECT_EQ(getVehicleCargo_Size(human), 0);
    EXPECT_EQ(GetZBran(crate), -1);
    EXPECT_EQ(GetPayloadOverride(crate), 0);
    EXPECT_EQ(GetZBran(tower), 0);
    // Classes end at 99 and weapons at 200, but the fields of a unit can hold larger numbers. The
    // queries answer with their neutral value instead of reading past the table.
    human.povolani = 200;
    EXPECT_EQ(GetPayloadOverride(human), 0) << "a class beyond the table has no override";
    gun.zbran = 250;
    EXPECT_EQ(GetPayloadOverride(gun), 0) << "a weapon beyond the table has no override";
    EXPECT_EQ(getVehicleCargo_Size(gun), 0);
    EXPECT_FALSE(getWeaponCanDestroyEnv(gun));
    gun.zbran = 9;
    EXPECT_FALSE(IsWeaponCargo(0));
    EXPECT_FALSE(IsWeaponCargo(201));
    EXPECT_TRUE(IsWeaponCargo(32));
    EXPECT_FALSE(IsWeaponCargo(9));
    // A cargo size is enough to make a weapon count as cargo, while 32 counts even without one.
    defvehicles.weapons[9].cargo_size = 3;
    EXPECT_TRUE(IsWeaponCargo(9));
    EXPECT_EQ(getBaseWeapon(0), 0);
    EXPECT_EQ(getBaseWeapon(9), 12) << "one step only";
    // A number outside the table, or a weapon with no base, is its own base.
    EXPECT_EQ(getBaseWeapon(250), 250);
    EXPECT_EQ(getBaseWeapon(1), 1);
}

} // namespace
} // namespace kelm
