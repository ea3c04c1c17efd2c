// The repair and withdraw macros on a small world: the severity bands, how many workers of each
// trade are employed, the jobs handed out on every ninth call, and the withdraw thresholds.
#include "ai/macros.h"
#include "map/map_areas.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "rules/game_data.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "sail/runtime/values.h"
#include "session/game_clock.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

class RepairWithdrawTest : public ::testing::Test {
protected:
    std::unique_ptr<TSimWorld> world = std::make_unique<TSimWorld>(40, 40, 9);
    void SetUp() override {
        init_mc();
        // Nobody was shot at in the last 175 ticks.
        tick = 1000;
    }
    void TearDown() override {
        init_mc();
        tick = 0;
    }

    static tvalue UnitList(std::initializer_list<const TQVUnit*> units) {
        tvalue list;
        empty_list(list);
        for (const TQVUnit* u : units)
            add_int_at_end(list, u->cislo);
        return list;
    }
    static tmc& Open(int8_t kind, int32_t priority) {
        const int32_t id = get_new_mc_id();
        tmc& m = mc[static_cast<size_t>(mc_slot(id))];
        m.id = id;
        m.typ = kind;
        m.prior = static_cast<int8_t>(priority);
        return m;
    }
    TQVVehicle* Vehicle(int32_t x, int32_t y, int32_t side, int32_t health) {
        tvehiclecreate r;
        r.unitcr.x = x;
        r.unitcr.y = y;
        r.unitcr.nplaced = true;
        r.unitcr.side = static_cast<uint8_t>(side);
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.chas = r.eng = r.weap = 1;
        r.con = 1;
        TQVVehicle* v = create_vehicle(r);
        EXPECT_NE(v, nullptr);
        if (v) {
            v->health = health;
            v->out_of_fuel = false;
        }
        return v;
    }
    // A repair macro of side 1 with the workers and the units looked after.
    tmc& Repair(std::initializer_list<const TQVUnit*> workers,
                std::initializer_list<const TQVUnit*> others) {
        tmc& m = Open(mc_repair, 0);
        const tvalue w = UnitList(workers), o = UnitList(others);
        StartMcRepair(mc_slot(m.id), &w, &o);
        m.rep->side = 1;
        return m;
    }
    static char FirstTask(const TQVUnit* u) {
        return u->ukol ? static_cast<char>(u->ukol->druh) : '-';
    }
};

TEST_F(RepairWithdrawTest, SeveritiesFollowTheHealthBands) {
    TMcRepair r;
    r.side = 1;
    TQVHuman* h = world->AddHuman(10, 10, 1);
    struct {
        int32_t health, expected;
    } humans[] = {{1001, 0},  {1000, 1},  {700, 201},  {501, 333},
                  {500, 550}, {251, 799}, {250, 1000}, {100, 1300}};
    for (auto c : humans) {
        h->health = c.health;
        EXPECT_EQ(repair_zavaznost_h(r, h), c.expected) << c.health;
    }
    // Stimulated, the critical band starts from 900.
    techs[tech_StimDrugs][1].res = true;
    h->narod = 0;
    h->health = 100;
    EXPECT_EQ(repair_zavaznost_h(r, h), 1200);
    techs[tech_StimDrugs][1].res = false;
    // Only inside the place when the macro treats badly hurt units only there.
    r.place_only = true;
    r.hum_place = 3;
    h->health = 200;
    EXPECT_EQ(repair_zavaznost_h(r, h), 0);
    h->health = 300;
    EXPECT_EQ(repair_zavaznost_h(r, h), 750);
    r.place_only = false;
    TQVHuman* enemy = world->AddHuman(12, 10, 2);
    enemy->health = 300;
    EXPECT_EQ(repair_zavaznost_h(r, enemy), 0);

    TQVVehicle* v = Vehicle(14, 14, 1, 1000);
    struct {
        int32_t health, expected;
    } vehicles[] = {{1000, 0}, {600, 400}, {251, 749}, {250, 900}, {100, 1200}};
    for (auto c : vehicles) {
        v->health = c.health;
        EXPECT_EQ(repair_zavaznost_v(r, v), c.expected) << c.health;
    }
    // An empty enemy vehicle under manual control is worth taking; one with a driver is not.
    TQVVehicle* foreign = Vehicle(18, 14, 2, 900);
    EXPECT_EQ(repair_zavaznost_v(r, foreign), 500);
    foreign->driver = enemy;
    EXPECT_EQ(repair_zavaznost_v(r, foreign), 0);
    foreign->driver = nullptr;

    TQVBuilding* depot = world->AddBuilding(find_building(0, 1), 25, 25, 1);
    TQVBuilding* lab = world->AddBuilding(find_building(7, 1), 30, 20, 1);
    TQVBuilding* theirs = world->AddBuilding(find_building(7, 1), 30, 30, 2);
    struct {
        TQVBuilding* b;
        int32_t health, expected;
    } buildings[] = {{lab, 1000, 0},     {lab, 600, 400},  {lab, 100, 1300},   {depot, 600, 800},
                     {depot, 100, 2600}, {depot, 1000, 0}, {theirs, 600, 500}, {theirs, 1000, 500}};
    for (auto c : buildings) {
        c.b->health = c.health;
        EXPECT_EQ(repair_zavaznost_b(r, c.b), c.expected) << c.b->cislo << " " << c.health;
    }
}

TEST_F(RepairWithdrawTest, StaffGrowsWhereTheLoadPerWorkerIsHighest) {
    struct {
        trepairstaff available;
        int32_t zh, zv, zb;
        bool extras;
        trepairstaff expected;
    } cases[] = {
        // 1000 over 1, 2, 3 doctors: 1000, 500, 333 are each at least 200.
        {{3, 0, 0, 3, 0}, 1000, 0, 0, false, {3, 0, 0, 3, 0}},
        {{5, 0, 0, 5, 0}, 700, 0, 0, false, {4, 0, 0, 4, 0}},
        // A sum of 500 or less employs nobody at first, but a load with no worker counts as ten
        // times itself plus 1000; with extras the first doctor comes at once.
        {{3, 0, 0, 3, 0}, 400, 0, 0, false, {3, 0, 0, 3, 0}},
        {{3, 0, 0, 3, 0}, 400, 0, 0, true, {3, 0, 0, 3, 0}},
        {{3, 0, 0, 3, 0}, 0, 0, 0, true, {0, 0, 0, 0, 0}},
        // Nobody to heal with; a crane counts twice against the buildings' load, and cranes
        // are employed before engineers (2000 / 2, / 4, / 5 are each at least 400).
        {{2, 2, 0, 0, 2}, 2000, 0, 0, false, {0, 0, 0, 0, 0}},
        {{2, 2, 0, 0, 2}, 0, 0, 2000, false, {2, 2, 0, 0, 2}},
        {{2, 2, 0, 0, 2}, 0, 0, 1000, false, {0, 0, 0, 0, 2}},
        // The trade's workers run out; people run out before the trades do.
        {{2, 0, 2, 0, 0}, 0, 1300, 0, false, {2, 0, 2, 0, 0}},
        {{1, 1, 1, 1, 0}, 3000, 3000, 3000, false, {1, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        const trepairstaff s = repair_rozvrh(c.available, c.zh, c.zv, c.zb, c.extras);
        EXPECT_EQ(std::vector<int32_t>({s.lidi, s.delniku, s.mechaniku, s.doktoru, s.jerabu}),
                  std::vector<int32_t>({c.expected.lidi, c.expected.delniku, c.expected.mechaniku,
                                        c.expected.doktoru, c.expected.jerabu}))
            << c.zh << " " << c.zv << " " << c.zb;
    }
}

TEST_F(RepairWithdrawTest, EveryNinthCallHandsTheJobsToTheRightTrades) {
    TQVHuman* mechanic = world->AddHuman(10, 10, 1, 3);
    TQVHuman* scientist = world->AddHuman(11, 10, 1, 4);
    TQVVehicle* car = Vehicle(14, 10, 1, 300);
    TQVHuman* hurt = world->AddHuman(12, 12, 1);
    hurt->health = 300;
    tmc& m = Repair({mechanic, scientist}, {car, hurt});
    const int32_t slot = mc_slot(m.id);
    for (int i = 0; i < 8; ++i)
        McRepair(slot);
    EXPECT_EQ(FirstTask(mechanic), '-');
    EXPECT_EQ(mechanic->macro, 0);
    McRepair(slot);
    EXPECT_EQ(FirstTask(mechanic), 'r');
    EXPECT_EQ(mechanic->ukol->cilobj, car);
    EXPECT_EQ(FirstTask(scientist), 'l');
    EXPECT_EQ(scientist->ukol->cilobj, hurt);
    // Workers and treated units belong to the macro while the run lasts.
    for (const TQVUnit* u : {static_cast<TQVUnit*>(mechanic), static_cast<TQVUnit*>(scientist),
                             static_cast<TQVUnit*>(car), static_cast<TQVUnit*>(hurt)})
        EXPECT_EQ(u->macro, m.id) << u->cislo;
    // Healed and repaired, they are handed back at the next working call.
    car->health = 1000;
    hurt->health = 1000;
    for (int i = 0; i < 9; ++i)
        McRepair(slot);
    EXPECT_EQ(mechanic->macro, 0);
    EXPECT_EQ(car->macro, 0);
    EXPECT_TRUE(m.units.empty());
}

TEST_F(RepairWithdrawTest, AWorkerOfAnotherClassRetrainsInTheNearestLaboratory) {
    TQVHuman* engineer = world->AddHuman(10, 10, 1, 2);
    TQVBuilding* far_lab = world->AddBuilding(find_building(7, 1), 30, 30, 1);
    TQVBuilding* near_lab = world->AddBuilding(find_building(7, 1), 16, 10, 1);
    TQVHuman* hurt = world->AddHuman(12, 12, 1);
    hurt->health = 200;
    tmc& m = Repair({engineer, far_lab, near_lab}, {hurt});
    for (int i = 0; i < 9; ++i)
        McRepair(mc_slot(m.id));
    ASSERT_EQ(FirstTask(engineer), 'e');
    EXPECT_EQ(engineer->ukol->cilobj, near_lab);
    ASSERT_TRUE(engineer->ukol->dalsi);
    EXPECT_EQ(engineer->ukol->dalsi->druh, ukolrekvalifikuj);
    EXPECT_EQ(engineer->ukol->dalsi->param1, 4);
}

TEST_F(RepairWithdrawTest, CranesAloneGiveNoOrders) {
    TQVVehicle* crane = Vehicle(10, 10, 1, 1000);
    crane->zbran = 13;
    TQVBuilding* depot = world->AddBuilding(find_building(0, 1), 25, 25, 1);
    depot->health = 400;
    tmc& m = Repair({crane}, {depot});
    for (int i = 0; i < 9; ++i)
        McRepair(mc_slot(m.id));
    EXPECT_EQ(FirstTask(crane), '-');
    EXPECT_TRUE(m.units.empty());
}

TEST_F(RepairWithdrawTest, WithdrawTakesTheSickUntilTheyAreHealed) {
    TQVHuman* weak = world->AddHuman(10, 10, 1);
    TQVHuman* fine = world->AddHuman(12, 10, 1);
    weak->health = 399;
    fine->health = 400;
    tmc& rep = Repair({}, {});
    tmc& m = Open(mc_withdraw, 0);
    const tvalue units = UnitList({weak, fine});
    StartMcWithdraw(mc_slot(m.id), &units, rep.id);
    m.wit->area_hum = {2, 0, 30, 30, 2};
    auto run = [&] {
        for (int i = 0; i < 5; ++i)
            McWithdraw(mc_slot(m.id));
    };
    run();
    EXPECT_EQ(weak->macro, m.id);
    EXPECT_EQ(fine->macro, 0);
    EXPECT_EQ(rep.rep->extras, (tplist{weak->cislo}));
    ASSERT_EQ(FirstTask(weak), 'M');
    EXPECT_EQ(weak->ukol->cilxs, 30);
    // Health between the thresholds keeps it withdrawn; 800 returns it.
    weak->health = 799;
    run();
    EXPECT_EQ(weak->macro, m.id);
    weak->health = 800;
    run();
    EXPECT_EQ(weak->macro, 0);
    EXPECT_EQ(m.wit->oldies.n, 0);
    EXPECT_TRUE(rep.rep->extras.empty());
    // Once the repair macro has ended, the link is dropped and no extras are written.
    EXPECT_TRUE(close_mc(rep.id));
    fine->health = 300;
    run();
    EXPECT_EQ(m.wit->repid, 0);
    EXPECT_EQ(fine->macro, m.id);
}

TEST_F(RepairWithdrawTest, ADriverCountsAtItsVehiclesHexInAMapArea) {
    // Map area 1: the square of hexes (10..19, 10..19).
    areas[1] = std::make_unique<tarea>();
    areas[1]->sel = std::make_unique<tselection>();
    *areas[1]->sel = {10, 10, 10, 10, std::vector<uint8_t>(100, 1), {}};
    nareas = 1;
    TQVVehicle* car = Vehicle(14, 14, 1, 1000);
    ASSERT_NE(car, nullptr);
    TQVHuman* driver = world->AddHuman(15, 14, 1);
    enter_vehicle(*driver, *car);
    driver->health = 300;
    tmc& m = Open(mc_withdraw, 0);
    const tvalue units = UnitList({driver});
    StartMcWithdraw(mc_slot(m.id), &units, 0);
    m.wit->area_hum = {1, 1, 0, 0, 0};
    m.wit->area_corpse = {1, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        McWithdraw(mc_slot(m.id));
    // The driver cannot move on its own but stands in the corpse area at the vehicle's hex, so
    // it is withdrawn; being in the people's area already, its vehicle lets it out.
    EXPECT_EQ(driver->macro, m.id);
    EXPECT_EQ(FirstTask(car), 'U');
    EXPECT_EQ(FirstTask(driver), '-');
    delete_areas();
}

TEST_F(RepairWithdrawTest, AWithdrawnUnitThatCannotMoveIsReleased) {
    TQVHuman* h = world->AddHuman(10, 10, 1);
    h->health = 300;
    tmc& m = Open(mc_withdraw, 0);
    const tvalue units = UnitList({h});
    StartMcWithdraw(mc_slot(m.id), &units, 0);
    for (int i = 0; i < 5; ++i)
        McWithdraw(mc_slot(m.id));
    // Without areas the unit is taken but gets no order.
    EXPECT_EQ(h->macro, m.id);
    EXPECT_EQ(FirstTask(h), '-');
    // Hurt further it can no longer move, and outside any corpse area it is let go.
    h->health = 200;
    for (int i = 0; i < 5; ++i)
        McWithdraw(mc_slot(m.id));
    EXPECT_EQ(m.wit->oldies.n, 0);
    EXPECT_EQ(h->macro, 0);
}

} // namespace
} // namespace kelm::test
