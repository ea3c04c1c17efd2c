// Derived parameters of humans, vehicles and buildings over the demo rules: the skill tables,
// each formula's edge cases, and what every refresh writes after an input changes.
#include "map/testing/map_state_hooks.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_stats.h"
#include "rules/game_data.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kelm {
namespace {

using test::CreationTest;

struct UnitStats : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        test::SetMapStateHooks();
        init_techs();
        saved_upgrades_ = defupgrades;
        saved_classes_ = defhumans.classes;
        saved_weapons_ = defvehicles.weapons;
        saved_bonuses_ = {breast_range_bonus, barracks_range_bonus, turret_sight_bonus};
    }
    void TearDown() override {
        defupgrades = saved_upgrades_;
        defhumans.classes = saved_classes_;
        defvehicles.weapons = saved_weapons_;
        breast_range_bonus = saved_bonuses_[0];
        barracks_range_bonus = saved_bonuses_[1];
        turret_sight_bonus = saved_bonuses_[2];
        init_techs();
        CreationTest::TearDown();
    }
    int cx() const { return map->hminx[15] + 14; }
    static constexpr int cy = 15;

    TQVHuman* human(uint8_t cls, int x = -1, int y = cy) {
        thumancreate r = human_at(x < 0 ? cx() : x, y, cls);
        r.unitcr.nplaced = x != -2;
        TQVHuman* h = create_human(r, false);
        h->skills = {0, 0, 0, 0, 0};
        h->attr = {0, 10, 10};
        return h;
    }
    // The demo's vehicles carry its machine gun, weapon 2.
    TQVVehicle* vehicle(int chassis, int control, int x, int weapon = 2) {
        tvehiclecreate r = vehicle_at(x, cy, chassis, control);
        r.weap = weapon;
        return create_vehicle(r);
    }
    static void set_upgrade(int32_t n, int32_t v) { defupgrades[n].values = {v, v, v, v}; }

    std::array<tdefupgrade, maxupgrades + 1> saved_upgrades_;
    std::array<tdefclass, maxclasses + 1> saved_classes_;
    std::array<tdefweapon, maxweapons + 1> saved_weapons_;
    std::array<std::array<int32_t, 2>, 3> saved_bonuses_{};
};

TEST_F(UnitStats, SkillTablesAndTheClampingLookUp) {
    EXPECT_EQ(skilltab(4, 20), std::exp(20 * std::log(1.08)));
    EXPECT_EQ(skilltab(1, 0), 1.0);
    EXPECT_EQ(skilltab(0, 7), 0.0) << "table 0 is never filled";
    EXPECT_EQ(skilltab(6, -10), std::exp(-10 * std::log(1.12)));
    struct Case {
        int32_t base, table, level, expected;
    };
    for (const Case& c : {Case{100, 4, 20, 466}, Case{100, 9, 0, 100}, Case{100, 0, 5, 0},
                          Case{10, 6, 70, round_by(10, skilltab(6, 50))},
                          Case{10, 2, -30, round_by(10, skilltab(2, -10))}})
        EXPECT_EQ(get_custom_rate(c.base, c.table, c.level), c.expected)
            << c.table << " " << c.level;
    // Halves go to the even neighbour.
    EXPECT_EQ(round_by(5, 0.5), 2);
    EXPECT_EQ(round_by(7, 0.5), 4);
}

TEST_F(UnitStats, HumanSkillSpeedDefenceAndDamage) {
    TQVHuman* s = human(cl_soldier);
    defhumans.classes[cl_soldier].attack[1].damage = {0, 100, 2, 1};
    s->skills = {0, 10, 10, 10, 10};
    EXPECT_EQ(get_human_skill(*s, skillcombat), 20) << "a soldier's combat counts double";
    EXPECT_EQ(get_human_skill(*s, skillmechanical), 10);
    EXPECT_EQ(get_human_damage(*s, 1), 466);
    EXPECT_EQ(get_human_defend_bonus(*s), 50);
    EXPECT_EQ(get_human_defend_without_armor(*s), round_by(10, std::pow(1.04, 50)));
    EXPECT_EQ(get_human_defend(*s), 71 + 10) << "the demo soldier's armour bonus is 10";

    TQVHuman* e = human(cl_engineer, cx() + 2);
    e->skills = {0, 3, 4, 0, 0};
    EXPECT_EQ(get_human_dismantle_damage(*e, 1), round_by(5, std::pow(1.08, 8)));
    EXPECT_EQ(get_human_building_rate(*e), round_by(10, std::pow(1.08, 8)));
    defhumans.classes[cl_engineer].speed_bonus = -15;
    EXPECT_EQ(get_human_speed(*e), 1) << "speed 10 - 15 moves at 1";
    defhumans.classes[cl_engineer].speed_bonus = 3;
    EXPECT_EQ(get_human_speed(*e), 13);

    TQVHuman* sci = human(cl_scientist, cx() + 4);
    sci->skills = {0, 4, 0, 0, 2};
    EXPECT_EQ(get_human_skill_tame(*sci), skilltab(4, 2)) << "the plain scientific level";
    EXPECT_EQ(get_human_healing_rate(*sci), round_by(12, std::pow(1.08, 4)));
    EXPECT_EQ(get_human_research_rate(*sci), round_by(5, std::pow(1.08, 4)));
    EXPECT_EQ(get_h_eff_extra(cl_soldier, 4), round_by(100 + 20 + 10, std::pow(1.08, 8)));
    std::array<int32_t, 4> mine{};
    get_mine_damage(s, mine);
    EXPECT_EQ(mine[1], round_by(900, std::pow(1.04, 20)));
    get_mine_damage(nullptr, mine);
    EXPECT_EQ(mine, (std::array<int32_t, 4>{0, 900, 900, 900}));
}

TEST_F(UnitStats, HumanSightCrawlingAndBlindness) {
    TQVHuman* sci = human(cl_scientist);
    struct Case {
        int32_t health, slept;
        bool crawl, stim;
        int32_t sight;
        uint8_t hidden;
    };
    // Upgrade 30 gives 8 and the demo scientist's class 2 more.
    for (const Case& c : {Case{1000, 0, false, false, 10, 0}, Case{1000, 0, true, false, 8, 255},
                          Case{250, 0, false, false, -1, 0}, Case{251, 0, false, false, 10, 0},
                          Case{250, 0, false, true, 10, 0}, Case{1000, 5, false, true, -1, 0}}) {
        sci->health = c.health;
        sci->Slept = c.slept;
        sci->plizi = c.crawl;
        sci->narod = 2;
        techs[tech_StimDrugs][1].res = c.stim;
        update_human_parameters(*sci);
        EXPECT_EQ(sci->dohled, c.sight) << c.health << " " << c.slept << " " << c.crawl;
        EXPECT_EQ(sci->viditelnost, c.hidden);
    }
    set_upgrade(upgr_HumanSight, 0);
    defhumans.classes[cl_scientist].sight_bonus = 2;
    sci->Slept = 0;
    sci->plizi = true;
    update_human_parameters(*sci);
    EXPECT_EQ(sci->dohled, 2) << "a crawler with sight 2 keeps it";
}

TEST_F(UnitStats, HumanRefreshUpgradesRangesAndAttacks) {
    TQVHuman* s = human(cl_soldier);
    s->skills = {0, 2, 0, 0, 0};
    update_human_parameters(*s);
    const double t = skilltab(4, 4);
    EXPECT_EQ(s->typ_utoku, typutoku_kulomet);
    EXPECT_EQ(s->utok,
              (std::array<int32_t, 4>{0, round_by(10, t), round_by(2, t), round_by(1, t)}));
    EXPECT_EQ(s->max_dosah_utoku, 6);
    EXPECT_EQ(s->rychlost, 10);
    // Upgrade 10 (120 with technology 15) scales a machine gunner against vehicles and buildings
    // and its efficiency there, never against people.
    techs[15][1].res = true;
    set_upgrade(upgr_HandWeaponRangeBonus, 2);
    update_human_parameters(*s);
    EXPECT_EQ(s->utok[1], round_by(10, t));
    EXPECT_EQ(s->utok[2], round_by(2, t) * 120 / 100);
    EXPECT_EQ(get_human_efficiency(*s, 1), round_by(100, t));
    EXPECT_EQ(get_human_efficiency(*s, 2), round_by(20 * 120 / 100, t));
    EXPECT_EQ(s->max_dosah_utoku, 8);

    // Ramparts: a fort gives the barracks bonus, a breastwork its own, other buildings none.
    TQVBuilding site;
    site.druh = 1;
    s->jeuvnitr = &site;
    breast_range_bonus = {2, 3};
    barracks_range_bonus = {4, 5};
    struct Case {
        int32_t kind, range, seen;
    };
    const int32_t kept = defbuildings.buildings[1].kind;
    for (const Case& c : {Case{bud_breast, 10, 1}, Case{bud_fort, 12, 2}, Case{bud_depot, 8, 0}}) {
        defbuildings.buildings[1].kind = c.kind;
        update_human_parameters(*s);
        EXPECT_EQ(s->max_dosah_utoku, c.range) << c.kind;
        EXPECT_EQ(s->jeuvnitrvidet, c.seen) << c.kind;
    }
    defbuildings.buildings[1].kind = kept;
    s->jeuvnitr = nullptr;

    // Switching attacks: the same number keeps the firing state, another clears it.
    defhumans.classes[cl_soldier].attacks = 2;
    defhumans.classes[cl_soldier].attack[2] = defhumans.classes[cl_soldier].attack[1];
    defhumans.classes[cl_soldier].attack[2].maxrange = 3;
    s->nabijeni = 4;
    ChangeActiveAttack(*s, 1);
    EXPECT_EQ(s->nabijeni, 4);
    ChangeActiveAttack(*s, 3);
    EXPECT_EQ(s->AktivniUtok, 1) << "beyond the class's attacks";
    ChangeActiveAttack(*s, 2);
    EXPECT_EQ(s->nabijeni, 0);
    EXPECT_EQ(s->max_dosah_utoku, 5);
    EXPECT_EQ(hexes[cy][cx()].jedn, s) << "back on the map";
    s->nabijeni = 3;
    ChangeActiveAttackLite(*s, 1);
    EXPECT_EQ(s->nabijeni, 3);
    EXPECT_EQ(s->max_dosah_utoku, 8);
    TQVVehicle* v = vehicle(1, controler_computer, cx() + 5);
    EXPECT_THROW(ChangeActiveAttack(*v, 1), std::exception);

    // Nothing is refreshed while a game loads.
    loading = true;
    s->rychlost = 77;
    update_human_parameters(*s);
    EXPECT_EQ(s->rychlost, 77);
    loading = false;
}

TEST_F(UnitStats, RampartSightPassCoversTheTableAndWaitsForTheBatch) {
    TQVHuman* a = human(cl_soldier);
    TQVHuman* b = human(cl_soldier, cx() + 2);
    TQVBuilding site;
    site.druh = 1;
    const int32_t kept = defbuildings.buildings[1].kind;
    defbuildings.buildings[1].kind = bud_fort;
    a->jeuvnitr = b->jeuvnitr = &site;
    {
        const TJeuvnitrvidetBatch outer;
        update_human_parameters(*a);
        {
            const TJeuvnitrvidetBatch inner;
            update_human_parameters(*b);
        }
        EXPECT_EQ(a->jeuvnitrvidet, 0) << "the pass waits for the outermost batch";
        EXPECT_EQ(b->jeuvnitrvidet, 0);
        // The pass reads the table as it is when the batch ends.
        defbuildings.buildings[1].kind = bud_breast;
    }
    EXPECT_EQ(a->jeuvnitrvidet, 1);
    EXPECT_EQ(b->jeuvnitrvidet, 1);

    // Without a batch, refreshing one human refreshes every placed one.
    defbuildings.buildings[1].kind = bud_fort;
    update_human_parameters(*a);
    EXPECT_EQ(b->jeuvnitrvidet, 2);
    // A batch that nothing asked of runs no pass.
    defbuildings.buildings[1].kind = bud_breast;
    { const TJeuvnitrvidetBatch idle; }
    EXPECT_EQ(a->jeuvnitrvidet, 2);
    EXPECT_EQ(b->jeuvnitrvidet, 2);
    defbuildings.buildings[1].kind = kept;
    a->jeuvnitr = b->jeuvnitr = nullptr;
}

TEST_F(UnitStats, VehicleControllers) {
    // A manual vehicle without a driver: half defence, no damage, blind, chassis speed.
    TQVVehicle* v = vehicle(1, controler_human, cx());
    update_vehicle_parameters(*v);
    EXPECT_EQ(v->obrana, 150);
    EXPECT_EQ(v->utok, (std::array<int32_t, 4>{}));
    EXPECT_EQ(v->dohled, -1);
    EXPECT_EQ(v->rychlost, 30);
    set_upgrade(upgr_OilEngineSpeed, 150);
    update_vehicle_parameters(*v);
    EXPECT_EQ(v->rychlost, 45) << "after the engine upgrade";

    // With a mechanic inside.
    TQVHuman* m = human(cl_mechanic, -2);
    m->skills = {0, 0, 0, 3, 0};
    v->driver = m;
    update_vehicle_parameters(*v);
    EXPECT_EQ(driver_skill(*v), 6);
    EXPECT_EQ(v->rychlost, round_by(45, skilltab(1, 6)));
    EXPECT_EQ(v->obrana, round_by(300, skilltab(3, 6)));
    const int32_t gun_sight = defvehicles.weapons[2].sight;
    EXPECT_EQ(v->dohled, gun_sight) << "the machine gun's sight (weapon 1 and below see 9)";

    // A remote controller of three vehicles: u32 + level - 4.
    TQVHuman* r = human(cl_engineer, -2);
    r->skills = {0, 0, 0, 5, 0};
    r->RemoteCount = 3;
    TQVVehicle* rv = vehicle(1, controler_radar, cx() + 3);
    rv->Remote_driver = r;
    EXPECT_EQ(driver_skill(*rv), 2 + 5 - 4);
    rv->Remote_driver = nullptr;
    EXPECT_EQ(driver_skill(*rv), 0);
    update_vehicle_parameters(*rv);
    EXPECT_EQ(rv->utok[1], 8) << "a remote vehicle without its controller keeps the weapon's";

    // The computer's skill is upgrade 27; its sight adds upgrade 26 by the sign of the range.
    TQVVehicle* c = vehicle(2, controler_computer, cx() + 6);
    update_vehicle_parameters(*c);
    EXPECT_EQ(driver_skill(*c), 4);
    EXPECT_EQ(c->obrana, round_by(600, skilltab(3, 4)));
    EXPECT_EQ(c->dohled, gun_sight + 1);
    EXPECT_EQ(c->utok[1], round_by(8, skilltab(3, 4)));
    // A radar weapon sees as far as upgrade 31.
    c->zbran = 56;
    update_vehicle_parameters(*c);
    EXPECT_EQ(c->dohled, 10 + 1);
    defvehicles.weapons[56].sight = -2;
    update_vehicle_parameters(*c);
    EXPECT_EQ(c->dohled, 12 + 1);
    c->zbran = 2;

    // Out of fuel: the fixed speed of its size, no attack, defence kept.
    c->out_of_fuel = true;
    update_vehicle_parameters(*c);
    EXPECT_EQ(c->rychlost, 0) << "a one-hex vehicle";
    EXPECT_EQ(c->typ_utoku, 0);
    EXPECT_EQ(c->max_dosah_utoku, 0);
    EXPECT_EQ(c->obrana, round_by(600, skilltab(3, 4)));
    for (auto [size, speed] : {std::pair{velikost7, 5}, {velikost10, 3}}) {
        c->velikost = size;
        update_vehicle_parameters(*c);
        EXPECT_EQ(c->rychlost, speed);
    }
    c->velikost = velikost1;
}

TEST_F(UnitStats, VehicleEfficiencyByWeaponGroup) {
    TQVVehicle* v = vehicle(2, controler_computer, cx());
    tdefweapon& w = defvehicles.weapons[2];
    w.attack.efficiency = {0, 100, 40, 900};
    w.attack.firing_time = 6;
    w.attack.aiming_time = 4;
    const int32_t skill = static_cast<int32_t>(std::nearbyint((skilltab(3, 4) - 1.0) * 100));
    struct Case {
        int32_t base;
        int32_t change; // without the driver's skill
    };
    set_upgrade(upgr_MachineGunFireRate, 150);
    set_upgrade(upgr_HeavyGunAimingTime, 50);
    set_upgrade(upgr_GunStrength, 110);
    set_upgrade(upgr_LaserDamage, 130);
    for (const Case& c : {Case{1, 0}, Case{2, (9 + 4) * 100 / 10 - 100},
                          Case{6, 100 - (2 + 6) * 100 / 10 + 10}, Case{3, 10}, Case{9, 30}}) {
        w.base_weapon = c.base;
        EXPECT_EQ(get_vehicle_efficiency(*v, 1), (c.change + skill + 100) * 100 / 100) << c.base;
        EXPECT_EQ(get_vehicle_efficiency(*v, 3), (c.change + 100) * 900 / 100)
            << "above 700 the skill does not count";
    }
    // A behemoth counts only upgrade 15.
    w.base_weapon = 3;
    v->typ_vozidla = typvozidla_behemoth;
    set_upgrade(upgr_BehemothFirepower, 140);
    EXPECT_EQ(get_vehicle_efficiency(*v, 3), 140 * 900 / 100);
    v->typ_vozidla = typvozidla_kombinovane;
    w.base_weapon = 0;

    // Strength values.
    w.attack.efficiency = {0, 100, 40, 20};
    EXPECT_EQ(get_v_eff_extra(*v), round_by(160, skilltab(3, 4)));
    w.attack.efficiency = {0, 1000, 1000, 400};
    EXPECT_EQ(get_v_eff_extra(*v), 600) << "2400 div 4";
}

TEST_F(UnitStats, BuildingDefenceSightAndRunningRate) {
    tbuildingcreate depot = building_at(cx(), cy, 1);
    TQVBuilding* b = create_building(depot);
    ASSERT_NE(b, nullptr);
    b->level = 3;
    techs[22][1].res = true; // upgrade 7: one level more
    update_building_parameters(*b);
    EXPECT_EQ(b->obrana, round_by(800, skilltab(4, 4)));
    EXPECT_EQ(b->level, 3) << "the stored level is unchanged";
    EXPECT_EQ(b->dohled, 8) << "an empty depot sees as its type";
    TQVHuman* h = human(cl_soldier, -2);
    b->uvnitr[1] = h;
    b->nuvnitr = 1;
    update_building_parameters(*b);
    EXPECT_EQ(b->dohled, 7) << "an occupied building";
    b->nuvnitr = 0;

    // The bunker: its sight is its weapon's, and its own attack leaves it no range.
    tbuildingcreate bunker = building_at(cx() + 4, cy, 7);
    TQVBuilding* k = create_building(bunker);
    ASSERT_NE(k, nullptr);
    update_building_parameters(*k);
    EXPECT_EQ(k->zbran, 2) << "the machine gun";
    EXPECT_EQ(k->dohled, 10) << "an empty bunker sees as its type";
    TQVHuman* s = human(cl_soldier, -2);
    s->skills = {0, 3, 0, 0, 0};
    k->uvnitr[1] = s;
    k->nuvnitr = 1;
    update_building_parameters(*k);
    EXPECT_EQ(k->dohled, defvehicles.weapons[2].sight + turret_sight_bonus[0])
        << "the machine gun's sight and the bonus (weapon 1 sees 5)";
    EXPECT_EQ(k->utok[1], round_by(8, skilltab(3, 6)));
    EXPECT_EQ(occ_skill(*k), 6);
    EXPECT_EQ(k->max_dosah_utoku, 0) << "a type with its own attack";
    // A turret under construction and empty keeps the type's sight; finished it sees.
    const int32_t kind = defbuildings.buildings[7].kind;
    const int16_t weapon = defbuildings.buildings[7].weapon;
    defbuildings.buildings[7].kind = bud_turret;
    defbuildings.buildings[7].weapon = 56;
    k->nuvnitr = 0;
    k->SetActivity(act_build);
    update_building_parameters(*k);
    EXPECT_EQ(k->dohled, 10);
    k->SetActivity(act_none);
    turret_sight_bonus = {2, 3};
    update_building_parameters(*k);
    EXPECT_EQ(k->zbran, 56);
    EXPECT_EQ(k->dohled, 10 + 2);
    EXPECT_EQ(k->utok[1], round_by(30, skilltab(3, 4))) << "a turret fights with upgrade 27";
    defbuildings.buildings[7].kind = kind;
    defbuildings.buildings[7].weapon = weapon;

    // Running rates of mines and plants: real divisions by the upgrades.
    const int32_t depot_kind = defbuildings.buildings[1].kind;
    struct Case {
        int32_t kind, upgrade, value, rate;
    };
    for (const Case& c : {Case{bud_moil, upgr_OilMiningSpeed, 100, 100},
                          Case{bud_moil, upgr_OilMiningSpeed, 200, 50},
                          Case{bud_mkelmium, upgr_KelmiteMiningSpeed, 300, 133},
                          Case{bud_ppsolar, upgr_OilEngineConsumption, 100, 100},
                          Case{bud_ppoil, upgr_OilEngineConsumption, 80, 125}}) {
        defbuildings.buildings[1].kind = c.kind;
        defupgrades[c.upgrade].values = {100, c.value, c.value, c.value};
        defupgrades[c.upgrade].tech[1] = 22;
        EXPECT_EQ(get_building_running_rate(*b), c.rate) << c.kind << " " << c.value;
        update_building_parameters(*b);
        EXPECT_EQ(b->nfazi, c.rate);
    }
    defbuildings.buildings[1].kind = depot_kind;
}

// A building whose type carries a weapon gets it at its refresh, after its creation or upgrade has
// made its pictures and palettes: the weapon's pictures and then the building's weapon palette
// are prepared for it, so that it is drawn in its side's colour. A building without such a type
// asks for none.
TEST_F(UnitStats, ATypesWeaponGetsItsPicturesAndPalette) {
    std::vector<int32_t> pictures;
    // The weapon each weapon palette was made for, and whether that weapon's pictures (whose
    // palette the building's copies) were prepared by then.
    std::vector<std::pair<int32_t, bool>> palettes;
    UnitPictureHooks.priprav_obrazky_zbrane = [&](int32_t w) { pictures.push_back(w); };
    UnitPictureHooks.priprav_paletu_pro_zbran_budovy = [&](TQVBuilding& b) {
        palettes.emplace_back(b.zbran, std::find(pictures.begin(), pictures.end(), b.zbran) !=
                                           pictures.end());
    };
    const auto last_palette = [&]() -> std::pair<int32_t, bool> {
        return palettes.empty() ? std::pair<int32_t, bool>{-1, false} : palettes.back();
    };
    // The bunker's upgrade is borrowed below and given back however the test ends.
    struct Restore {
        int32_t saved = defbuildings.buildings[7].upgraded_to;
        ~Restore() { defbuildings.buildings[7].upgraded_to = saved; }
    } restore;

    // Made by create_building: the demo's bunker (type 7, the machine gun, weapon 2), its turret
    // (type 10, the laser, weapon 9) and its depot (type 1, no weapon).
    struct Case {
        int32_t type, weapon;
    };
    int x = cx() - 6;
    for (const Case& c : {Case{7, 2}, Case{10, 9}, Case{1, 0}}) {
        pictures.clear();
        palettes.clear();
        TQVBuilding* b =
            create_building(*std::make_unique<tbuildingcreate>(building_at(x, cy, c.type)));
        ASSERT_NE(b, nullptr) << c.type;
        x += 4;
        EXPECT_EQ(b->zbran, c.weapon) << c.type;
        if (c.weapon == 0) {
            EXPECT_TRUE(pictures.empty()) << c.type;
            EXPECT_TRUE(palettes.empty()) << c.type;
            continue;
        }
        EXPECT_EQ(last_palette(), std::make_pair(c.weapon, true)) << c.type;
    }

    // A bunker upgraded into the turret takes the turret's laser.
    defbuildings.buildings[7].upgraded_to = bud_turret;
    TQVBuilding* u = create_building(*std::make_unique<tbuildingcreate>(building_at(x, cy + 4, 7)));
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->zbran, 2);
    pictures.clear();
    palettes.clear();
    upgrade_building(*u, 0);
    EXPECT_EQ(u->druh, 10);
    EXPECT_EQ(u->zbran, 9);
    EXPECT_EQ(last_palette(), std::make_pair(9, true));

    // A depot rebuilt as the turret takes the type's laser.
    TQVBuilding* r =
        create_building(*std::make_unique<tbuildingcreate>(building_at(x - 4, cy + 4, 1)));
    ASSERT_NE(r, nullptr);
    pictures.clear();
    palettes.clear();
    Rebuild_building(*r, 10);
    EXPECT_EQ(r->zbran, 9);
    EXPECT_EQ(last_palette(), std::make_pair(9, true));
}

} // namespace
} // namespace kelm
