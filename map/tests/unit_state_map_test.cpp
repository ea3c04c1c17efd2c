// Double-laser links and time fields, cargo and dropped material, charges, vehicles and sight
// queries on a small map over the demo rules.
#include "core/diag/assertion.h"
#include "map/cargo.h"
#include "map/double_lasers.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_actions.h"
#include "map/unit_destruction.h"
#include "map/unit_stats.h"
#include "rules/game_constants.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"

#include <utility>
#include <vector>

namespace kelm::test {
namespace {

// Gives each test a map with its own movement rule, empty unit hooks and known lapser values, so
// that the tests can set states by hand and install just the hooks they want to observe.
class UnitStateMap : public CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        // A hex counts as free when it is inside the border and holds no unit. The border test
        // comes first so that hexes is not indexed with a position off the map.
        zkus_jet1_hook = [](int32_t x, int32_t y, int32_t) {
            return !invalid_or_bordering_hex(x, y) && !hexes[y][x].jedn ? 1 : 0;
        };
        UnitStateHooks = {};
        // The unit states here are laid out by hand; the statistics' refresh would redo them.
        CreationHooks.update_human_parameters = nullptr;
        CreationHooks.update_unit_parameters = nullptr;
        MikroParams = {};
        init_techs();
        init_specs();
        // Both copies are taken from the shared rules tables before any test changes them;
        // TearDown writes them back.
        saved_lapser_ = defvehicles.weapons[weap_ru_TimeLapser].attack;
        saved_upgrade_ = defupgrades[upgr_Lapser];
        defupgrades[upgr_Lapser].values = {100, 100, 100, 100};
        defvehicles.weapons[weap_us_DoubleLaser].base_weapon = 0;
        defvehicles.weapons[weap_ru_TimeLapser].base_weapon = 0;
    }
    void TearDown() override {
        defvehicles.weapons[weap_ru_TimeLapser].attack = saved_lapser_;
        defupgrades[upgr_Lapser] = saved_upgrade_;
        zkus_jet1_hook = nullptr;
        // The copy was made when the fixture was constructed, before SetUp emptied the hooks.
        // Putting it back also drops hooks that refer to variables of the finished test.
        UnitStateHooks = saved_hooks_;
        MikroParams = {};
        init_specs();
        CreationTest::TearDown();
    }

    // Creates a vehicle with the fixture's standard parts and then swaps the weapon in directly,
    // so the creation check does not judge that weapon. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    TQVVehicle* computer_vehicle(int32_t x, int32_t y, int32_t weapon, int32_t side = 1) {
        tvehiclecreate r = vehicle_at(x, y, 1, controler_computer, side);
        EXPECT_TRUE(can_create_vehicle(r)) << errormesg;
        TQVVehicle* v = create_vehicle(r);
        v->zbran = static_cast<uint8_t>(weapon);
        return v;
    }
    TQVHuman* make_human(int32_t x, int32_t y, uint8_t cls = cl_soldier, int32_t side = 1) {
        thumancreate r = human_at(x, y, cls, side);
        EXPECT_TRUE(can_create_human(r)) << errormesg;
        return create_human(r, false);
    }
    // The beam count of every hex in row order, taken before and after linking to show that no
    // count is left behind.
    static std::vector<uint8_t> lasers() {
        std::vector<uint8_t> v;
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                v.push_back(hexes[y][x].LasersCount);
        return v;
    }
    // The time field of every hex in the same order, for the same kind of comparison.
    static std::vector<int16_t> fields() {
        std::vector<int16_t> v;
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                v.push_back(hexes[y][x].TimeShifting);
        return v;
    }
    static constexpr int32_t cy = 14;
    static int32_t cx() { return map->hminx[cy] + 14; }

    tdefattack saved_lapser_;
    tdefupgrade saved_upgrade_;
    // The hooks the map itself set (sight, see areas, terrain), restored for later tests.
    TUnitStateHooks saved_hooks_ = UnitStateHooks;
};

TEST_F(UnitStateMap, DoubleLaserLinksAreUndoneExactly) {
    const auto before = lasers();
    TQVVehicle* a = computer_vehicle(cx() - 8, cy, weap_us_DoubleLaser);
    std::vector<TQVVehicle*> partners;
    partners.reserve(5);
    // The partners stand in one column, in rows cy - 8, cy - 4, cy, cy + 4 and cy + 8, so the
    // third, partners[2], shares the row of a.
    for (int i = 0; i < 5; ++i)
        partners.push_back(computer_vehicle(cx() + 4, cy - 8 + 4 * i, weap_us_DoubleLaser));
    for (TQVVehicle* p : partners)
        Link_DoubleLaser(a, p);
    // Slots count from 1 and fill in the order of the calls. With four taken, the fifth call
    // changes neither vehicle.
    for (size_t k = 1; k <= 4; ++k)
        EXPECT_EQ(a->LaserPath[k].Laser, partners[k - 1]->cislo);
    EXPECT_EQ(partners[4]->LaserPath[1].Laser, 0) << "a fifth link is not made";
    // The midpoint of the level beam from cx - 8 to cx + 4.
    const int32_t mx = cx() - 2;
    EXPECT_EQ(hexes[cy][mx].LasersCount, 1) << "the beam to the middle partner crosses it";

    // The result tells whether any beam counts were lowered, so the same call returns true once
    // and then false.
    EXPECT_TRUE(Unlink_DoubleLaser(a, partners[2], true));
    EXPECT_EQ(a->LaserPath[3].Laser, 0);
    EXPECT_FALSE(Unlink_DoubleLaser(a, partners[2], true)) << "nothing left to lower";
    // Without a partner, all the links that a still has are undone.
    EXPECT_TRUE(Unlink_DoubleLaser(a, nullptr, true));
    EXPECT_EQ(lasers(), before);

    // The beam an enemy stands in.
    Link_DoubleLaser(a, partners[2]);
    // The side's list of double lasers is filled by hand, from entry 1, because the search for a
    // beam goes through it.
    MikroParams[1].DoubleLasersCount = 1;
    MikroParams[1].DoubleLasers[1] = a;
    TQVHuman* enemy = make_human(mx, cy, cl_soldier, 2);
    const TFindLaserPath hit = Unit_is_in_DoubleLaser(enemy);
    EXPECT_EQ(hit.obj1, a);
    EXPECT_EQ(hit.obj2, partners[2]);
    // Both vehicles stay linked; a nonzero nabijeni alone takes the beam out of the search.
    a->nabijeni = 1;
    EXPECT_EQ(Unit_is_in_DoubleLaser(enemy).obj1, nullptr) << "a reloading laser fires no beam";
    a->nabijeni = 0;
    // Stands on the same beam as the enemy, one hex nearer to a, but is of the laser's own side
    // and so is not reported.
    TQVHuman* friendly = make_human(mx - 1, cy, cl_soldier, 1);
    EXPECT_EQ(Unit_is_in_DoubleLaser(friendly).obj1, nullptr);
}

TEST_F(UnitStateMap, NeighboursLinkWithoutALine) {
    TQVVehicle* a = computer_vehicle(cx() - 2, cy, weap_us_DoubleLaser);
    TQVVehicle* b = computer_vehicle(cx() + 1, cy, weap_us_DoubleLaser);
    // b is lifted from the map and only its column changed. It is not placed again, as linking
    // goes by coordinates.
    remove_unit(b, false);
    b->xs = a->xs + 1; // neighbours: no hex between them
    const auto before = lasers();
    Link_DoubleLaser(a, b);
    EXPECT_EQ(a->LaserPath[1].Laser, b->cislo);
    // No hex lies between the two, so there is no count to lower and the call reports false.
    EXPECT_FALSE(Unlink_DoubleLaser(a, b, true));
    EXPECT_EQ(a->LaserPath[1].Laser, b->cislo) << "a slot without a line keeps its partner";
    EXPECT_EQ(lasers(), before);
}

TEST_F(UnitStateMap, TimeFieldsAddAndSubtract) {
    auto& attack = defvehicles.weapons[weap_ru_TimeLapser].attack;
    const auto empty = fields();
    TQVVehicle* t = computer_vehicle(cx(), cy, weap_ru_TimeLapser);
    attack.maxrange = 1;
    Place_TimeLapser(t);
    EXPECT_EQ(fields(), empty) << "range 1 places no field";
    EXPECT_EQ(t->LapserPlaced.x, t->xs) << "though the field counts as placed";
    // The field is taken up before the range changes, so that placing and removing work with the
    // same range.
    Unplace_TimeLapser(t);
    attack.maxrange = 2;
    Place_TimeLapser(t);
    EXPECT_EQ(hexes[cy][cx() - 1].TimeShifting, 0) << "the first ring gets nothing";
    EXPECT_EQ(hexes[cy][cx() - 2].TimeShifting, 2500) << "10 x 1000 / 2 squared";
    EXPECT_EQ(hexes[cy][cx()].TimeShifting, 0);
    // The field slows a unit on it from its first tick on: placing it makes the tick's check
    // read the hexes' fields.
    TQVHuman* slowed = make_human(cx() - 2, cy);
    // Starts without saved time, so that a tick can be granted only by what the field leaves it.
    slowed->Time = 0;
    EXPECT_FALSE(Unit_can_process_tick(slowed, true)) << "2500 lies above the limit";
    const auto one = fields();

    // The hex cx + 2 is two away from both lapsers, so it collects 2500 from each.
    TQVVehicle* u = computer_vehicle(cx() + 4, cy, weap_ru_TimeLapser);
    Place_TimeLapser(u);
    EXPECT_EQ(hexes[cy][cx() + 2].TimeShifting, 5000) << "both rings overlap there";
    Unplace_TimeLapser(u);
    EXPECT_EQ(fields(), one) << "removing one leaves exactly the other's values";
    Unplace_TimeLapser(t);
    EXPECT_EQ(fields(), empty);
    // Both fields are gone and the mark is cleared, so the 2500 that follows can come only from
    // the rebuild.
    t->LapserPlaced = {0, 0};
    Update_TimeLapsers();
    EXPECT_EQ(hexes[cy][cx() - 2].TimeShifting, 2500) << "rebuilt for every lapser";
}

// Refreshing a unit's derived values renews a time lapser's field, and only a lapser's: a
// vehicle or gun post with another weapon slows no hex, whatever the lapser upgrade's value.
TEST_F(UnitStateMap, OnlyALapsersRefreshPlacesAField) {
    // With range 3 the hex two away still gets 2500: the divisor is the distance squared, not the
    // range squared.
    defvehicles.weapons[weap_ru_TimeLapser].attack.maxrange = 3;
    const auto empty = fields();
    TQVVehicle* gun = computer_vehicle(cx(), cy, 2); // a machine gun
    // Called directly, because the fixture has switched off the refresh that creation would do.
    update_vehicle_parameters(*gun);
    EXPECT_EQ(fields(), empty) << "a machine gun's refresh wrote a time field";
    EXPECT_EQ(gun->LapserPlaced.x, 0);
    TQVVehicle* lapser = computer_vehicle(cx() + 6, cy, weap_ru_TimeLapser);
    update_vehicle_parameters(*lapser);
    EXPECT_EQ(lapser->LapserPlaced.x, lapser->xs) << "the lapser's refresh placed no field";
    EXPECT_EQ(hexes[cy][cx() + 4].TimeShifting, 2500) << "10 x 1000 / 2 squared";
}

TEST_F(UnitStateMap, SlowedUnitsActOnSomeTicks) {
    TQVHuman* h = make_human(cx(), cy);
    thex& hex = hexes[cy][cx()];
    time_fields_written = true; // as the field writers mark it
    // One below the limit, then exactly at it: the limit itself already slows.
    hex.TimeShifting = static_cast<int16_t>(TimeLapser_MinLimit - 1);
    h->Time = 0;
    EXPECT_TRUE(Unit_can_process_tick(h, true)) << "below the limit: not slowed";
    EXPECT_EQ(h->Time, 1.0f);
    hex.TimeShifting = static_cast<int16_t>(TimeLapser_MinLimit);
    // Ten ticks of 0.3 add up to 3, so three actions. The remainder must carry over; dropping it
    // after every action would leave two, on ticks 4 and 8.
    h->Time = 0;
    int acted = 0;
    for (int i = 0; i < 10; ++i)
        acted += Unit_can_process_tick(h, true);
    EXPECT_EQ(acted, 3) << "0.3 of a tick per tick";
    // The research belongs to side 1, the human's own, and lifts the slowing although the field is
    // still there.
    techs[tech_Lapser][1].res = true;
    EXPECT_TRUE(Unit_can_process_tick(h, true)) << "Lapser research protects";

    // A human inside a building takes the building's hex.
    techs[tech_Lapser][1].res = false;
    // Another human serves as the container here, as only its hex matters. The inner human's own
    // hex has no field, so the refusal must come from the hex of h.
    TQVHuman* inside = make_human(cx() + 4, cy);
    remove_unit(inside, false);
    inside->placed = false;
    inside->jeuvnitr = h;
    inside->Time = 0;
    EXPECT_FALSE(Unit_can_process_tick(inside, true));
    inside->jeuvnitr = nullptr;
    EXPECT_FALSE(Unit_can_process_tick(nullptr, true));
}

// Before any time field was written every hex holds 0: no one is slowed, whatever time a unit
// had left, unless a rules file puts the lapser's limit at 0, which every hex then reaches.
TEST_F(UnitStateMap, UnwrittenFieldsSlowOnlyUnderALimitOfZero) {
    TQVHuman* h = make_human(cx(), cy);
    // Both values are global and the fixture does not reset them, so the test keeps copies and
    // writes them back at its end.
    const bool written = time_fields_written;
    const int32_t limit = TimeLapser_MinLimit;
    // With no field marked as written, a tick is granted in full: Time goes from 0 to 1.
    time_fields_written = false;
    h->Time = 0;
    EXPECT_TRUE(Unit_can_process_tick(h, true));
    EXPECT_EQ(h->Time, 1.0f);
    // Every hex holds 0 and now reaches the limit, so the result has to match that of a hex
    // exactly at the limit.
    TimeLapser_MinLimit = 0;
    h->Time = 0;
    int acted = 0;
    for (int i = 0; i < 10; ++i)
        acted += Unit_can_process_tick(h, true);
    EXPECT_EQ(acted, 3) << "0.3 of a tick per tick, as on a field at the limit";
    TimeLapser_MinLimit = limit;
    time_fields_written = written;
}

TEST_F(UnitStateMap, UnloadingPutsCratesBehindTheVehicle) {
    TQVVehicle* truck = computer_vehicle(cx(), cy, 12);
    // A crate counts in tens and holds up to five: 120 makes 12, laid out as 5, 5 and 2.
    truck->Kolik_ceho_veze[mat_cans] = 120;
    Update_cargo(truck);
    UnloadCargo(truck);
    std::vector<int32_t> amounts;
    // The list has the newest crate at its head, so inserting at the front restores the order of
    // creation.
    for (tjednabedna* c = seznam_beden; c; c = c->next)
        amounts.insert(amounts.begin(), c->obj->stav1);
    EXPECT_EQ(amounts, (std::vector<int32_t>{5, 5, 2}));
    EXPECT_EQ(truck->Kolik_ceho_veze[0], 0);
    EXPECT_EQ(seznam_beden->obj->dluh, 2);
    // A dropped crate keeps the number of the vehicle it came from as its activity.
    EXPECT_EQ(seznam_beden->obj->Activity(), truck->cislo);

    // Oil into a part-filled oil crate behind another truck.
    TQVVehicle* tanker = computer_vehicle(cx(), cy + 8, 12);
    // Two steps against the tanker's facing, where it sets down its load.
    const int32_t bx = tanker->xs - 2 * dxh[tanker->smer], by = tanker->ys - 2 * dyh[tanker->smer];
    tcratecreate r;
    r.unitcr = at(bx, by);
    r.unitcr.ncislo = -1;
    // Three of five are filled, which leaves room for two: 20 of the 30 oil go in, and the last 10
    // make a new crate of 1.
    r.nkolik = 3;
    r.nCrateType = mat_oil;
    TQVUnit* crate = create_crates(r);
    ASSERT_EQ(hexes[by][bx].jedn, crate);
    tanker->Kolik_ceho_veze[mat_oil] = 30;
    Update_cargo(tanker);
    UnloadCargo(tanker);
    EXPECT_EQ(crate->stav1, 5);
    EXPECT_EQ(seznam_beden->obj->stav1, 1) << "the last 10 go to the next hex";
}

TEST_F(UnitStateMap, HumansCarryOneKind) {
    TQVHuman* eng = make_human(cx(), cy, cl_engineer);
    // Ten is the most an engineer with empty hands can take; 11 is refused as a whole.
    EXPECT_TRUE(Unit_can_carry_next(eng, 10));
    EXPECT_FALSE(Unit_can_carry_next(eng, 11));
    EXPECT_FALSE(unit_carry(eng, true));
    eng->conese = mat_artefact;
    eng->koliknese = 1;
    EXPECT_FALSE(unit_carry(eng, false)) << "an artefact counts only when asked";
    EXPECT_TRUE(unit_carry(eng, true));
    // An artefact never joins an existing crate.
    const int32_t fx = eng->xs + dxh[eng->smer], fy = eng->ys + dyh[eng->smer];
    // A crate of the same kind waits on the hex in front of the engineer. It must keep its amount
    // of 1, and the artefact must turn up in a crate of its own at the head of the list.
    tcratecreate r;
    r.unitcr = at(fx, fy);
    r.unitcr.ncislo = -1;
    r.nkolik = 1;
    r.nCrateType = mat_artefact;
    TQVUnit* existing = create_crates(r);
    UnloadCargo(eng);
    EXPECT_EQ(existing->stav1, 1);
    EXPECT_EQ(eng->conese, 0);
    EXPECT_EQ(seznam_beden->obj->CrateType, mat_artefact);
    EXPECT_NE(seznam_beden->obj, existing);
    EXPECT_FALSE(unit_can_carry(make_human(cx() + 4, cy, cl_soldier)));
}

TEST_F(UnitStateMap, MaterialAfterAnExplosion) {
    tmaterial m{0, 700, 200, 51, 0};
    ReduceMaterialAfterExplosion(m);
    EXPECT_EQ(m[1], 300);
    EXPECT_EQ(m[2], 40);
    EXPECT_EQ(m[3], 25);
    // 100 of the first material would fill two crates of five. Distance 0 allows just the
    // explosion's hex, so one full crate is made and the rest is lost.
    MaterialOut({0, 100, 0, 0, 0}, cx(), cy, 0);
    ASSERT_NE(seznam_beden, nullptr);
    EXPECT_EQ(seznam_beden->next, nullptr) << "distance 0 makes at most one crate";
    EXPECT_EQ(seznam_beden->obj->xs, cx());
    EXPECT_EQ(seznam_beden->obj->stav1, 5);
    // There is no result to check: the call has to come back, without overflowing or walking a
    // search of that size.
    MaterialOut({0, 100, 0, 0, 0}, cx(), cy, 2000000000);
}

TEST_F(UnitStateMap, ChargesRenumberHumansAndHexes) {
    // Lays an oil deposit as marker 1 by hand; the hex stores the marker's index, which has to
    // follow whenever the table shifts.
    nspecs = 1;
    specs[1] = tspec{cx(), cy, spec_oil, {}, 0};
    hexes[cy][cx()].spec = 1;
    TQVHuman* a = make_human(cx() - 3, cy);
    // Charges go in ahead of the deposits, at index 1, so every stored index behind them must rise
    // by one.
    EXPECT_EQ(place_new_mine(cx(), cy, 1, spec_mine), 1);
    EXPECT_EQ(hexes[cy][cx()].spec, 2) << "the deposit moved one place up";
    EXPECT_EQ(place_new_mine(cx(), cy, 1, spec_mine), 0) << "a mine lies there already";
    // Laid through the human, so the marker and the human name each other: specs[1] holds the
    // human's number and the human holds index 1.
    poloz_odpalovanou_minu(*a);
    EXPECT_EQ(a->charge, 1);
    EXPECT_EQ(specs[1].miner, a->cislo);
    EXPECT_THROW(poloz_odpalovanou_minu(*a), EAssertionFailed);
    // A remote mine of the same side goes in at index 1 and pushes the human's own charge to 2.
    EXPECT_EQ(place_new_remote_mine(cx() + 1, cy, 1), 1);
    EXPECT_EQ(a->charge, 2);
    // Charges 1, 2 (a's), 3 (the mine), 4 the deposit.
    zrus_minu(1);
    // Removing marker 1 lowers all that follow: the human's charge to 1, the mine to 2 and the
    // deposit to 3.
    EXPECT_EQ(a->charge, 1);
    EXPECT_EQ(hexes[cy][cx()].spec, 3);
    EXPECT_THROW(zrus_minu(3), EAssertionFailed) << "a deposit is no charge";
    zrus_minu(1);
    EXPECT_EQ(a->charge, 0);
}

// The assertion text of a call that must fail, or "" when it did not.
template <class F> std::string failure_of(F f) {
    // Catches just the assertion type; other exceptions pass through and fail the test.
    try {
        f();
    } catch (const EAssertionFailed& e) {
        return e.what();
    }
    return "";
}

TEST_F(UnitStateMap, ChargeFailuresNameTheirFault) {
    TQVHuman* a = make_human(cx() - 3, cy);
    // Fills the table to its last entry with deposits on the next hex, so that the target hex is
    // free and the full table is the one reason to refuse.
    nspecs = maxspecs;
    for (int32_t j = 1; j <= maxspecs; ++j)
        specs[static_cast<size_t>(j)] = tspec{cx() + 1, cy, spec_oil, {}, 0};
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message. An empty text, meaning nothing was thrown, fails it.
    EXPECT_EQ(failure_of([&] {
                  place_new_mine(cx(), cy, 1, spec_mine);
              }).rfind("Charges: Out of specs.", 0),
              0u);
    EXPECT_EQ(
        failure_of([&] { place_new_remote_mine(cx(), cy, 1); }).rfind("Charges: Out of specs.", 0),
        0u);
    EXPECT_EQ(nspecs, maxspecs) << "nothing laid";
    EXPECT_EQ(a->charge, 0);
    // Empties the table, so that marker 1 does not exist for the removal that follows.
    init_specs();
    EXPECT_EQ(failure_of([] { zrus_minu(1); }).rfind("Charge: Remove error.", 0), 0u)
        << "no marker 1";
    poloz_odpalovanou_minu(*a);
    EXPECT_EQ(failure_of([&] { poloz_odpalovanou_minu(*a); }).rfind("Charges: Internal error.", 0),
              0u);
    EXPECT_EQ(nspecs, 1) << "the second charge is not laid";
}

TEST_F(UnitStateMap, AnotherSidesVehicleIsSelectedAlone) {
    // One list for both hooks, so that the order of the calls is checked as well as their
    // arguments.
    std::vector<int32_t> calls; // 0 everything deselected, else the number selected
    UnitStateHooks.deselect_all = [&] { calls.push_back(0); };
    UnitStateHooks.SelectUnit = [&](TQVUnit& u) { calls.push_back(u.cislo); };
    ktery_hrac = 1;
    TQVHuman* own = make_human(cx(), cy, cl_soldier, 1);
    TQVHuman* other = make_human(cx(), cy + 3, cl_soldier, 2);
    tvehiclecreate r = vehicle_at(cx() + 4, cy, 1, controler_human, 1);
    ASSERT_TRUE(can_create_vehicle(r)) << errormesg;
    TQVVehicle* mine = create_vehicle(r);
    r = vehicle_at(cx() + 4, cy + 3, 1, controler_human, 2);
    ASSERT_TRUE(can_create_vehicle(r)) << errormesg;
    TQVVehicle* theirs = create_vehicle(r);
    own->selected = 1;
    other->selected = 1;
    // The viewing side's own vehicle takes over the human's selection directly, without either
    // hook.
    enter_vehicle(*own, *mine);
    EXPECT_EQ(mine->selected, 1);
    EXPECT_TRUE(calls.empty()) << "the viewing side's vehicle joins the selection";
    enter_vehicle(*other, *theirs);
    // Everything is deselected first and the vehicle selected after that; the other order would
    // leave nothing selected.
    EXPECT_EQ(calls, (std::vector<int32_t>{0, theirs->cislo}));
    ktery_hrac = 0;
}

// A human leaving a building for a new vehicle hands it its selection and its place as the
// active unit; the vehicle stays selected only as the active unit.
TEST_F(UnitStateMap, AVehicleEnteredFromABuildingTakesTheHumansSelection) {
    struct Case {
        const char* what;
        uint8_t selected;
        int32_t active; // 0 none, 1 the human, 2 another unit
        bool vehicle_active;
    };
    TQVHuman* h = make_human(cx(), cy, cl_mechanic, 1);
    TQVHuman* other = make_human(cx(), cy + 3, cl_soldier, 1);
    // Takes the human off the map, the state of one who is inside a building.
    remove_unit_correctly(h, false);
    h->placed = false;
    tvehiclecreate r = vehicle_at(cx() + 4, cy, 1, controler_human, 1);
    ASSERT_TRUE(can_create_vehicle(r)) << errormesg;
    TQVVehicle* v = create_vehicle(r);
    for (const Case c : {Case{"the active human", 1, 1, true},
                         Case{"a selected human, no active unit", 1, 0, true},
                         Case{"a selected human, another active unit", 1, 2, false},
                         Case{"an unselected human", 0, 0, false}}) {
        SCOPED_TRACE(c.what);
        v->selected = 0;
        h->selected = c.selected;
        // The active unit is set anew for each case, as the call may have handed it to the vehicle
        // in the case before.
        ActiveUnit = c.active == 1 ? static_cast<TQVUnit*>(h) : c.active == 2 ? other : nullptr;
        enter_vehicle_from_building(*h, *v);
        EXPECT_EQ(ActiveUnit == v, c.vehicle_active);
        // With another unit active the vehicle ends up unselected even though the human was
        // selected; otherwise it takes the human's value.
        EXPECT_EQ(v->selected, c.vehicle_active ? c.selected : 0);
        EXPECT_EQ(v->driver, h);
        // Takes the human out again by hand, so that the next case starts with an empty vehicle.
        ActiveUnit = nullptr;
        v->driver = nullptr;
        h->jeuvnitr = nullptr;
    }
}

TEST_F(UnitStateMap, ACapturedVehicleIsLoggedForBothSides) {
    std::vector<std::pair<int32_t, int32_t>> logged; // (side, event)
    UnitStateHooks.debriefing_event = [&](int32_t side, int32_t event) {
        logged.emplace_back(side, event);
    };
    TQVHuman* h = make_human(cx(), cy, cl_soldier, 1);
    tvehiclecreate r = vehicle_at(cx() + 4, cy, 1, controler_human, 2);
    ASSERT_TRUE(can_create_vehicle(r)) << errormesg;
    TQVVehicle* v = create_vehicle(r);
    CaptureVehicle(*h, *v);
    EXPECT_EQ(v->strana, 1);
    // The debriefing's events: ev_vehicle_captured (2) for the loser, ev_capture_vehicle (4)
    // for the winner.
    EXPECT_EQ(logged, (std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {1, 4}}));
}

TEST_F(UnitStateMap, EnteringAndLeavingVehicles) {
    TQVHuman* h = make_human(cx(), cy, cl_soldier, 1);
    tvehiclecreate r = vehicle_at(cx() + 4, cy, 1, controler_human, 2);
    ASSERT_TRUE(can_create_vehicle(r)) << errormesg;
    TQVVehicle* v = create_vehicle(r);
    // Kept because the capture changes cislo; it is needed to check that the old slot in jednotky
    // is empty.
    const int32_t old_number = v->cislo;
    h->ukol = new_task();
    h->ukol->druh = ukolutok;
    enter_vehicle(*h, *v);
    EXPECT_NE(v->cislo, old_number) << "a captured vehicle gets a new number";
    EXPECT_EQ(jednotky[old_number], nullptr);
    EXPECT_EQ(jednotky[v->cislo], v);
    EXPECT_EQ(v->strana, 1);
    EXPECT_EQ(v->driver, h);
    EXPECT_EQ(count_jedn(h), 0);
    ASSERT_TRUE(v->ukol);
    EXPECT_EQ(v->ukol->druh, ukolutok) << "the human's tasks move to the vehicle";

    auto push = new_task();
    push->druh = ukoltlac;
    push->cilobj = h;
    push->dalsi = new_task();
    // The vehicle's list is now a plain task, the push task and another plain task. Leaving must
    // cut out just the middle one, with its link cleared, and give it to the human.
    v->ukol = new_task();
    v->ukol->dalsi = push;
    int32_t x = 0, y = 0;
    // Finds the hex to get out on; its coordinates are then passed to leave_vehicle.
    ASSERT_TRUE(zkus_vystoupit(*v, x, y));
    leave_vehicle(*h, x, y);
    EXPECT_EQ(h->jeuvnitr, nullptr);
    EXPECT_EQ(v->driver, nullptr);
    EXPECT_EQ(hexes[y][x].jedn, h);
    ASSERT_TRUE(h->ukol);
    EXPECT_EQ(h->ukol->druh, ukoltlac);
    EXPECT_EQ(h->ukol->cilobj, v) << "the push task now aims at the vehicle";
    EXPECT_EQ(h->ukol->dalsi, nullptr);
    EXPECT_TRUE(v->ukol) << "the rest stays with the vehicle";
}

TEST_F(UnitStateMap, SightQueries) {
    TQVHuman* h = make_human(cx(), cy);
    // A range well above 101, so the refusal comes from the limit on columns and not from the
    // unit's range.
    h->dohled = 200;
    EXPECT_FALSE(Unit_is_in_sight(*h, cx() + 101, cy, 0)) << "101 columns away";
    EXPECT_TRUE(Unit_is_in_sight(*h, cx() + 5, cy, 0));
    // The range is inclusive: with 1, the next hex is seen and the one after it is not.
    h->dohled = 1;
    EXPECT_TRUE(Unit_is_in_sight(*h, cx() + 1, cy, 0));
    EXPECT_FALSE(Unit_is_in_sight(*h, cx() + 2, cy, 0));
    // The last argument is the side whose humans are searched; side 2 has none here.
    EXPECT_EQ(Get_nearest_human_in_sight(cx() + 1, cy, 1), h);
    EXPECT_EQ(Get_nearest_human_in_sight(cx() + 1, cy, 2), nullptr);

    int32_t d = -1;
    EXPECT_TRUE(zkus_lehnout(*h, d));
    EXPECT_EQ(d, h->smer);
    zkus_jet1_hook = [](int32_t, int32_t, int32_t) { return 0; };
    EXPECT_FALSE(zkus_lehnout(*h, d)) << "every neighbour blocked";
}

TEST_F(UnitStateMap, FallsResearchVisibilityAndWorkshopExits) {
    TQVHuman* h = make_human(cx(), cy);
    // A reference into the shared rules table, so the old directions are copied and put back after
    // the falls.
    auto& dirs = defhumans.classes[cl_soldier].fall_dirs;
    const auto saved = dirs;
    // Directions run from 0 to 5; 6 is the value for falling on the spot.
    dirs[h->narod][h->pohlavi] = 6;
    zvol_smer_padu(*h);
    EXPECT_EQ(h->smerpoh, 6) << "falls on the spot";
    dirs[h->narod][h->pohlavi] = 1;
    h->smer = 0;
    zvol_smer_padu(*h);
    EXPECT_NE(h->smerpoh, 6);
    EXPECT_EQ(h->smer, 0) << "the turn is taken back";
    EXPECT_EQ(hexes[h->ys][h->xs].jedn, h) << "one hex on in the fall direction";
    EXPECT_EQ(vzdalenost(h->xs, h->ys, cx(), cy), 1);
    // Blocks every hex from here to the end of the test, so there is nowhere to fall.
    zkus_jet1_hook = [](int32_t, int32_t, int32_t) { return 0; };
    const int32_t x = h->xs, y = h->ys;
    zvol_smer_padu(*h);
    EXPECT_EQ(h->smerpoh, 6) << "nowhere to fall";
    // From 0 the opposite direction is 3, half of the six.
    EXPECT_EQ(h->smer, 3) << "turned to the opposite direction";
    EXPECT_EQ(h->xs, x);
    EXPECT_EQ(h->ys, y);
    dirs = saved;

    tvehiclecreate mr = vehicle_at(cx() - 6, cy + 6, 1, controler_computer);
    ASSERT_TRUE(can_create_vehicle(mr)) << errormesg;
    TQVVehicle* m = create_vehicle(mr);
    // Animation 11 gets a phase count of its own, so that nfazi shows which animation was asked
    // for.
    UnitStateHooks.anim_nfazi = [](const TQVUnit&, int32_t a) { return a == 11 ? 8 : 6; };
    Mastodont_go_up(*m);
    EXPECT_EQ(m->Activity(), 0) << "standing up only from kneeling";
    Mastodont_go_down(*m);
    EXPECT_EQ(m->Activity(), 11);
    EXPECT_EQ(m->typanim, 11);
    EXPECT_EQ(m->nfazi, 8);
    // A phase in the middle of the movement: a second order to kneel must not start the animation
    // again.
    m->faze = 5;
    Mastodont_go_down(*m);
    EXPECT_EQ(m->faze, 5) << "already kneeling";
    Mastodont_go_up(*m);
    EXPECT_EQ(m->typanim, 13);
    EXPECT_EQ(m->nfazi, 6);

    std::vector<int32_t> refreshed;
    UnitStateHooks.update_unit_parameters_simple = [&](TQVUnit& u) {
        refreshed.push_back(u.cislo);
    };
    const auto saved_upgrade = defupgrades[3];
    // Entry 1 depends on technology 40 and its value differs from entry 0, so completing 40
    // changes the upgrade. The uvp flag ties it to vehicles: both are refreshed, and the human is
    // not.
    defupgrades[3].tech = {0, 40, 0, 0};
    defupgrades[3].values = {1, 2, 2, 2};
    defupgrades[3].uvp = true;
    const int32_t saved_count = nupgrades;
    // Entry 3 has to lie within the count, or the search through the upgrades would not reach it.
    nupgrades = std::max(nupgrades, 3);
    TQVVehicle* v = computer_vehicle(cx() + 6, cy, 1);
    process_tech_upgrade(40, 1);
    EXPECT_EQ(refreshed, (std::vector<int32_t>{m->cislo, v->cislo}))
        << "only the kind the upgrade touches";
    defupgrades[3] = saved_upgrade;
    nupgrades = saved_count;

    // Side 2 is watching with fog on, so a unit of side 1 shows only once kdokolikvidi for group 2
    // is above 0.
    ktery_hrac = 2;
    druh_fogu = 1;
    EXPECT_FALSE(Unit_is_visible(h)) << "another side's unit no group sees";
    h->kdokolikvidi[2] = 1;
    EXPECT_TRUE(Unit_is_visible(h));
    ktery_hrac = 0;
    druh_fogu = 0;

    // Every hex is passable, which leaves the map's edge as the only obstacle.
    UnitStateHooks.narocnost_hexu_pro_auto = [](int32_t, int32_t, int32_t, int32_t) { return 1; };
    EXPECT_TRUE(PassableExitFromWorkshop(cx() + 6, cy + 6, 0));
    // The exit lies in row hminy + 1, with row hminy still above it. Starting one row higher puts
    // the exit in row hminy itself, and its upper neighbours are off the map.
    EXPECT_TRUE(PassableExitFromWorkshop(cx(), map->hminy + 6, 0)) << "the exit five rows up";
    EXPECT_FALSE(PassableExitFromWorkshop(cx(), map->hminy + 5, 0))
        << "a hex around the exit lies off the map";
}

} // namespace
} // namespace kelm::test
