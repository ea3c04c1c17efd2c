// Destroying units of every kind on the demo rules: the unit table, the hexes, the crate list,
// the laser counters and the time fields come back to what they were before the unit was made,
// apart from the dead-unit records and artefacts the destruction leaves on purpose.
#include "core/diag/error_system.h"
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "core/text/lang_texts.h"
#include "map/bases.h"
#include "map/cargo.h"
#include "map/double_lasers.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_destruction.h"
#include "rules/random_streams.h"
#include "rules/tech_rules.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"

#include <algorithm>

namespace kelm::test {
namespace {

// Each round-trip test here takes a world() before making a unit, destroys the unit through
// destroy_unit and compares a second world() with the first. SetUp clears the global switches and
// hooks, because destroy_unit acts on them and a value left over from another test would change
// what is measured. Tests that need dead-unit records, multiplayer numbering or a refused hex
// switch those on themselves, and TearDown puts the globals back.
class UnitDestruction : public CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        // A person may stand on any map hex off the border that nothing holds.
        zkus_jet1_hook = [this](int32_t x, int32_t y, int32_t) {
            // The border test has to come first: it stops the expression before hexes is indexed
            // with coordinates off the map. refused_ is read through this at call time, so a test
            // can replace it after SetUp.
            return !invalid_or_bordering_hex(x, y) && !hexes[y][x].jedn && !refused_(x, y) ? 1 : 0;
        };
        // With GameRunning off, the round trips expect no dead-unit record in the table; the two
        // tests about records and numbering turn it on.
        GameRunning = false;
        ktery_hrac = 1;
        // Both hold a unit number, and 0 stands for no unit: NoDestroyUnit names the busy unit,
        // WillBeDestroyed the one whose destruction was put off.
        NoDestroyUnit = WillBeDestroyed = 0;
        UnitStateHooks = {};
        // The unit states here are laid out by hand; the statistics' refresh would redo them.
        CreationHooks.update_human_parameters = nullptr;
        CreationHooks.update_unit_parameters = nullptr;
        nbflags = bflagsid = 0;
        MikroParams = {};
        init_techs();
    }
    void TearDown() override {
        // The head is read afresh on each pass, so the loop relies on destroy_coldmeat taking the
        // record off seznam_mrtvol.
        while (seznam_mrtvol) {
            tmrtvola* c = seznam_mrtvol->meat;
            destroy_coldmeat(c);
        }
        // The hook set in SetUp captures this, so it must not outlive the fixture object.
        zkus_jet1_hook = nullptr;
        GameRunning = false;
        Multiplayer = false;
        NoDestroyUnit = WillBeDestroyed = 0;
        UnitStateHooks = saved_hooks_;
        MikroParams = {};
        CreationTest::TearDown();
    }

    // Units are compared by pointer and not by content, in the order of their numbers. Empty slots
    // are left out and njednotek is not held, so a number used up without a unit does not make two
    // worlds differ.
    struct World {
        Snapshot hexes;
        std::vector<uint8_t> lasers;
        std::vector<int16_t> fields;
        std::vector<TQVUnit*> table;
        size_t crates = 0;
        bool operator==(const World&) const = default;
    };
    // Rows differ in where they start and end, so x runs between the row's own hminx and hmaxx.
    // The function reads map and hexes, so it may only be called while a map exists.
    static World world() {
        World w;
        w.hexes = snap();
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                w.lasers.push_back(hexes[y][x].LasersCount);
                w.fields.push_back(hexes[y][x].TimeShifting);
            }
        for (int32_t i = 1; i <= maxjednotky; ++i)
            if (jednotky[i]) w.table.push_back(jednotky[i]);
        // Only the length of the crate list is kept; which crates exist shows in the unit table.
        for (tjednabedna* c = seznam_beden; c; c = c->next)
            ++w.crates;
        return w;
    }

    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a pointer. A refused request is therefore reported and still handed to
    // create_human.
    TQVHuman* make_human(int32_t x, int32_t y, uint8_t cls = cl_soldier, int32_t side = 1) {
        thumancreate r = human_at(x, y, cls, side);
        EXPECT_TRUE(can_create_human(r)) << errormesg;
        return create_human(r, false);
    }
    TQVVehicle* make_vehicle(int32_t x, int32_t y, int32_t control, int32_t weapon = 1) {
        tvehiclecreate r = vehicle_at(x, y, 1, control);
        r.weap = weapon;
        EXPECT_TRUE(can_create_vehicle(r)) << errormesg;
        return create_vehicle(r);
    }
    TQVBuilding* make_depot(int32_t x, int32_t y) {
        tbuildingcreate r = building_at(x, y, 1);
        int32_t code = 0;
        EXPECT_TRUE(can_create_building(r, false, code, false)) << errormesg;
        return create_building(r);
    }

    // The default refuses nothing; the building test swaps in a rule that closes a single hex.
    std::function<bool(int32_t, int32_t)> refused_ = [](int32_t, int32_t) { return false; };
    static constexpr int32_t cy = 14;
    // The column is counted from the left end of row 14, because rows need not start at the same
    // x. The tests' offset of 6 to the left still lies 8 hexes inside that row.
    static int32_t cx() { return map->hminx[cy] + 14; }
    // The hooks the map itself set (sight, see areas, terrain), restored for later tests.
    TUnitStateHooks saved_hooks_ = UnitStateHooks;
};

TEST_F(UnitDestruction, EveryKindOfTheDemoRulesLeavesNothingBehind) {
    const int32_t x = cx(), y = cy;
    int kinds = 0;
    // The unit is taken by value, so destroy_unit clears the lambda's own copy. An ASSERT in here
    // leaves only the lambda; the surrounding loop goes on with the next kind.
    auto round_trip = [&](TQVUnit* u, const World& before, const std::string& what) {
        ASSERT_NE(u, nullptr) << what;
        // The number has to be read now, since after destroy_unit the pointer is null and the slot
        // can only be found by number.
        const int32_t n = u->cislo;
        destroy_unit(u, true);
        EXPECT_EQ(u, nullptr) << what;
        EXPECT_EQ(jednotky[n], nullptr) << what;
        EXPECT_TRUE(world() == before) << what;
        ++kinds;
    };
    for (int32_t c = 1; c <= nclasses; ++c) {
        // Table slots without a name are passed over. The building loop has no such test and
        // creates every number from 1 to nbuildings.
        if (defhumans.classes[c].name.empty()) continue;
        const World before = world();
        round_trip(make_human(x, y, static_cast<uint8_t>(c)), before,
                   "class " + defhumans.classes[c].name);
    }
    for (int32_t c = 1; c <= nchassis; ++c) {
        if (defvehicles.chassis[c].name.empty()) continue;
        const World before = world();
        tvehiclecreate r = vehicle_at(x, y, c);
        ASSERT_TRUE(can_create_vehicle(r)) << errormesg;
        round_trip(create_vehicle(r), before, "chassis " + defvehicles.chassis[c].name);
    }
    ignore_linking = true; // extensions stand alone here
    for (int32_t t = 1; t <= nbuildings; ++t) {
        const World before = world();
        tbuildingcreate r = building_at(x, y, t);
        int32_t code = 0;
        ASSERT_TRUE(can_create_building(r, false, code, false)) << errormesg;
        round_trip(create_building(r), before, "building " + defbuildings.buildings[t].NAME);
    }
    for (int16_t number : {int16_t{-1}, int16_t{0}}) {
        const World before = world();
        tcratecreate r;
        r.unitcr = at(x, y);
        r.unitcr.ncislo = number;
        r.nkolik = 2;
        r.nCrateType = 1;
        TQVUnit* crate = create_crates(r);
        ASSERT_NE(crate, nullptr);
        // Shows that the snapshot notices a crate at all; without this the equality below could
        // hold for a crate that was never registered.
        EXPECT_NE(world(), before);
        destroy_unit(crate, true);
        EXPECT_EQ(crate, nullptr);
        EXPECT_TRUE(world() == before) << "a crate numbered " << number;
    }
    // Guards against an empty pass: if the rules were not loaded, the loops could skip everything
    // and still succeed. Crates do not add to this count.
    EXPECT_GT(kinds, 10);
}

TEST_F(UnitDestruction, VehicleWithDriverAndCargo) {
    const World before = world();
    TQVVehicle* v = make_vehicle(cx(), cy, controler_human, 12);
    ASSERT_NE(v, nullptr);
    thumancreate hr = human_at(cx(), cy);
    ASSERT_TRUE(can_create_human(hr)) << errormesg;
    // The request is for the vehicle's own hex, and by now it names the vehicle as the place the
    // human goes into instead of the hex.
    ASSERT_EQ(hr.njeuvnitr, v);
    TQVHuman* driver = create_human(hr, false);
    ASSERT_EQ(v->driver, driver);
    v->Kolik_ceho_veze[mat_oil] = 30;
    // Update_cargo brings slot 0 up to date with the material slots: 30 oil as the only load makes
    // it 30.
    Update_cargo(v);
    EXPECT_EQ(v->Kolik_ceho_veze[0], 30);

    // destroy_unit takes a reference to a base-class pointer and sets it to null, so a TQVVehicle*
    // cannot be passed directly. v itself is not cleared and must not be followed after the call.
    TQVUnit* doomed = v;
    destroy_unit(doomed, true);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_FALSE(driver->placed) << "the driver is left off the map";
    EXPECT_EQ(driver->jeuvnitr, nullptr);
    EXPECT_EQ(count_jedn(driver), 0);
    // The driver outlives the vehicle as a unit of his own and still fills a slot in the table, so
    // he has to be destroyed separately before the worlds can match.
    TQVUnit* d = driver;
    destroy_unit(d, true);
    EXPECT_TRUE(world() == before);
}

TEST_F(UnitDestruction, DriverDestroyedInsideItsVehicle) {
    TQVVehicle* v = make_vehicle(cx(), cy, controler_human);
    // Taken after the vehicle is made and before the driver is, so the last check proves that
    // removing the driver does not clear the vehicle's hexes.
    const Snapshot with_vehicle = snap();
    thumancreate hr = human_at(cx(), cy);
    ASSERT_TRUE(can_create_human(hr)) << errormesg;
    TQVUnit* driver = create_human(hr, false);
    ASSERT_EQ(v->driver, driver);
    destroy_unit(driver, true);
    EXPECT_EQ(v->driver, nullptr);
    EXPECT_TRUE(snap() == with_vehicle) << "the vehicle stays on its hexes";
}

TEST_F(UnitDestruction, ArtefactCargoLeavesAnArtefact) {
    TQVVehicle* v = make_vehicle(cx(), cy, controler_computer, 12);
    v->Kolik_ceho_veze[mat_artefact] = 35;
    Update_cargo(v);
    // The position is copied while the vehicle still exists; the artefact is expected on exactly
    // this hex.
    const int32_t x = v->xs, y = v->ys;
    TQVUnit* doomed = v;
    destroy_unit(doomed, false);
    ASSERT_NE(seznam_beden, nullptr);
    TQVUnit* artefact = seznam_beden->obj;
    EXPECT_EQ(artefact->CrateType, mat_artefact);
    // The tenth is taken in whole numbers: 35 / 10 gives 3 and the remainder is dropped.
    EXPECT_EQ(artefact->stav1, 3) << "a tenth of 35";
    EXPECT_EQ(artefact->xs, x);
    EXPECT_EQ(artefact->ys, y);
    EXPECT_EQ(hexes[y][x].jedn, artefact);
}

TEST_F(UnitDestruction, BuildingSetsItsOccupantsOutsideOrDestroysThem) {
    const World before = world();
    TQVBuilding* depot = make_depot(cx(), cy);
    ASSERT_NE(depot, nullptr);
    std::vector<TQVHuman*> people;
    for (int i = 0; i < 3; ++i) {
        thumancreate r = human_at(0, 0);
        r.unitcr.nplaced = false;
        TQVHuman* h = create_human(r, false);
        h->jeuvnitr = depot;
        // The link is made by hand in both directions, human to building and building to human.
        // uvnitr counts from 1, hence the increment before the index: the first occupant goes into
        // slot 1.
        depot->uvnitr[++depot->nuvnitr] = h;
        people.push_back(h);
    }
    const int32_t bx = depot->xs, by = depot->ys;
    // The third occupant's hex (direction 3) will not take a person.
    refused_ = [&](int32_t x, int32_t y) { return x == bx + dxh[3] && y == by + dyh[3]; };
    // Only the number is kept for the third human, because the pointer in people is dead once the
    // building's destruction has removed him.
    const int32_t third = people[2]->cislo;
    TQVUnit* doomed = depot;
    destroy_unit(doomed, true);
    // Occupant k is set on the neighbouring hex in direction k: for k = 2, people[1] must stand at
    // bx + dxh[2], by + dyh[2]. The third is not tried in another direction when his hex refuses
    // him.
    for (int k = 1; k <= 2; ++k) {
        TQVHuman* h = people[static_cast<size_t>(k - 1)];
        EXPECT_EQ(h->xs, bx + dxh[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(h->ys, by + dyh[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(h->health, 800) << k;
        EXPECT_TRUE(h->placed) << k;
        EXPECT_EQ(h->jeuvnitr, nullptr) << k;
        EXPECT_EQ(hexes[h->ys][h->xs].jedn, h) << k;
    }
    EXPECT_EQ(jednotky[third], nullptr) << "a human who cannot be placed is destroyed";
    for (int k = 0; k < 2; ++k) {
        TQVUnit* u = people[static_cast<size_t>(k)];
        destroy_unit(u, true);
    }
    EXPECT_TRUE(world() == before);
}

TEST_F(UnitDestruction, PostponedWhileTheUnitIsBusy) {
    TQVHuman* h = make_human(cx(), cy);
    const World with = world();
    // While this matches the unit's number, destroy_unit only notes the number in WillBeDestroyed
    // and returns. Setting it back to 0 destroys nothing by itself; a second call is needed.
    NoDestroyUnit = h->cislo;
    TQVUnit* ref = h;
    destroy_unit(ref, true);
    EXPECT_EQ(ref, h) << "the reference stays";
    EXPECT_EQ(WillBeDestroyed, h->cislo);
    EXPECT_TRUE(world() == with) << "nothing else changes";
    NoDestroyUnit = 0;
    destroy_unit(ref, true);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(UnitDestruction, FailuresInsideAreReportedWithTheirPlace) {
    TQVHuman* h = make_human(cx(), cy);
    ukony_predchazejici_zruseni_jednotky = [](TQVUnit&) { throw Exception("boom"); };
    TQVUnit* ref = h;
    std::string text;
    try {
        destroy_unit(ref, false);
    } catch (const std::exception& e) {
        text = e.what();
    }
    // Taken out straight after the call, so that destroying units later does not throw again.
    ukony_predchazejici_zruseni_jednotky = nullptr;
    // rfind with position 0 looks only at the start, so this is a prefix test. The 7 in the next
    // check is the length of " - boom"; what lies between the two ends is left open.
    EXPECT_EQ(text.rfind("destroy_unit - ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 7), " - boom") << text;
    EXPECT_TRUE(IgnoreNextErrorStack);
    // The failure leaves this flag set, and it is global, so it is cleared before another test can
    // run into it.
    IgnoreNextErrorStack = false;
}

TEST_F(UnitDestruction, DeadUnitRecordsAndNumbering) {
    GameRunning = true;
    const World before = world();
    TQVHuman* h = make_human(cx(), cy, cl_engineer, 1);
    h->jmeno = "Ada";
    const int32_t n = h->cislo;
    std::u16string logged;
    UnitStateHooks.DialogLogDead = [&](const std::u16string& line, int32_t, int32_t) {
        logged = line;
    };
    TQVUnit* u = h;
    destroy_unit(u, true);
    EXPECT_EQ(jednotky[n], nullptr);
    // The dead unit had the highest number n, so its record takes n + 1, while slot n is emptied.
    // The old number lives on in the record's trvaninapadu.
    ASSERT_EQ(njednotek, n + 1);
    TQVUnit* record = jednotky[n + 1];
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->DeadUnit);
    EXPECT_FALSE(record->placed);
    EXPECT_EQ(record->trvaninapadu, n);
    EXPECT_EQ(static_cast<TQVHuman*>(record)->jmeno, "Ada");
    EXPECT_EQ(static_cast<TQVHuman*>(record)->povolani, cl_engineer);
    EXPECT_EQ(logged, LangGetString(385) + u": Ada");
    // Only the hexes are compared here, because the record is a new entry in the unit table and
    // the full worlds would differ.
    EXPECT_TRUE(snap() == before.hexes) << "a record is never on the map";
    destroy_unit(record, true);
    EXPECT_EQ(jednotky[n + 1], nullptr);

    // The log shows the name as every name is shown: translated through the character names,
    // and read in the 8-bit code page when it is not UTF-8.
    std::unique_ptr<TUnicodeStringList> saved_names = std::move(CharNames);
    CharNames = std::make_unique<TUnicodeStringList>();
    // "Tom" is followed by its translation "Tomas". The other two names are not in the list and
    // test decoding alone: the single byte E1 is not valid UTF-8 and is read as a code page
    // character, while C3 A1 is the UTF-8 form of the same U+00E1.
    for (const char16_t* line : {u"-", u"Tom", u"Tomas"})
        CharNames->Add(line);
    const struct {
        const char* name;
        std::u16string shown;
    } names[] = {{"Tom", u"Tomas"}, {"J\xe1n", u"J\u00e1n"}, {"J\xc3\xa1n", u"J\u00e1n"}};
    for (const auto& c : names) {
        TQVHuman* named = make_human(cx(), cy, cl_engineer, 1);
        named->jmeno = c.name;
        u = named;
        destroy_unit(u, true);
        EXPECT_EQ(logged, LangGetString(385) + u": " + c.shown) << c.name;
        // Clears away the record each death leaves, so that records do not pile up from one name
        // to the next.
        for (int32_t i = 1; i <= njednotek; ++i)
            if (TQVUnit* left = jednotky[i]; left && left->DeadUnit) destroy_unit(left, true);
    }
    CharNames = std::move(saved_names);

    // In multiplayer another side's human uses a number up without a record.
    Multiplayer = true;
    TQVHuman* enemy = make_human(cx(), cy, cl_soldier, 2);
    // Read after the enemy is made, so the rise by one comes from the death alone.
    const int32_t high = njednotek;
    u = enemy;
    destroy_unit(u, true);
    EXPECT_EQ(njednotek, high + 1);
    EXPECT_EQ(jednotky[high + 1], nullptr);
}

// In multiplayer the last unit number is 19999: a death that would need a number beyond it
// makes no record and uses no number, on the dead human's own machine (a record) and on the
// others (a number used up) alike, and the game goes on.
TEST_F(UnitDestruction, UnitNumbersRunOutAlikeOnEveryMachine) {
    GameRunning = true;
    Multiplayer = true;
    struct Case {
        int32_t side;   // 1 is the local side: its machine makes a record
        int32_t before; // njednotek before the death
        int32_t after;  // njednotek after it
        bool record;    // a dead-unit record at `after`
    };
    for (const Case c : {Case{1, 19998, 19999, true}, Case{2, 19998, 19999, false},
                         Case{1, 19999, 19999, false}, Case{2, 19999, 19999, false}}) {
        // Taken before the human is made and put back at the end of the pass, so the next human
        // gets a low number again.
        const int32_t top = njednotek;
        TQVHuman* h = make_human(cx(), cy, cl_soldier, c.side);
        ASSERT_NE(h, nullptr);
        const int32_t n = h->cislo;
        // The counter is set by hand to avoid creating thousands of units. From 19998 the death
        // moves it to 19999, with a record for side 1 and an empty slot for side 2; from 19999 it
        // stays where it is for both.
        njednotek = c.before;
        TQVUnit* u = h;
        EXPECT_NO_THROW(destroy_unit(u, true)) << c.side << " " << c.before;
        EXPECT_EQ(njednotek, c.after) << c.side << " " << c.before;
        EXPECT_EQ(jednotky[n], nullptr);
        TQVUnit* record = c.after > c.before ? jednotky[c.after] : nullptr;
        EXPECT_EQ(record != nullptr, c.record) << c.side << " " << c.before;
        if (record) destroy_unit(record, true);
        njednotek = top;
    }
}

TEST_F(UnitDestruction, LinksFieldsAndRemoteDriversAreReleased) {
    auto& laser = defvehicles.weapons[weap_us_DoubleLaser];
    auto& lapser = defvehicles.weapons[weap_ru_TimeLapser];
    // The weapon and upgrade tables are global rules, so the attack data and the upgrade are
    // copied here and written back at the end of the test.
    const tdefattack saved_lapser = lapser.attack;
    lapser.attack.maxrange = 3;
    const auto saved_upgrade = defupgrades[upgr_Lapser];
    defupgrades[upgr_Lapser].values = {100, 100, 100, 100};
    laser.base_weapon = 0;
    lapser.base_weapon = 0;

    const World before = world();
    // The two lasers stand 12 hexes apart on one row, so cx() lies halfway along the beam and its
    // LasersCount shows whether the beam is there.
    TQVVehicle* a = make_vehicle(cx() - 6, cy, controler_computer);
    TQVVehicle* b = make_vehicle(cx() + 6, cy, controler_computer);
    a->zbran = b->zbran = weap_us_DoubleLaser;
    Process_DoubleLaser(a);
    ASSERT_EQ(a->LaserPath[1].Laser, b->cislo);
    // The side's list is filled by hand and counts from 1; b sits in slot 2, which is checked
    // after its destruction.
    MikroParams[1].DoubleLasersCount = 2;
    MikroParams[1].DoubleLasers[1] = a;
    MikroParams[1].DoubleLasers[2] = b;
    EXPECT_EQ(hexes[cy][cx()].LasersCount, 1);

    TQVVehicle* t = make_vehicle(cx(), cy + 6, controler_computer);
    // The weapon is changed while the vehicle is off the map, because the field is laid when a
    // vehicle carrying the lapser is placed. Hex xs - 2 is within the range of 3 set above.
    remove_unit_correctly(t, false);
    t->zbran = weap_ru_TimeLapser;
    place_unit_correctly(t, false);
    EXPECT_EQ(t->LapserPlaced.x, t->xs) << "placing a lapser places its field";
    EXPECT_NE(hexes[t->ys][t->xs - 2].TimeShifting, 0);

    TQVHuman* mech = make_human(cx(), cy - 6, cl_mechanic);
    TQVBuilding* site = make_depot(cx() - 6, cy + 8);
    site->zednik = mech;
    TQVVehicle* remote = make_vehicle(cx() + 4, cy - 6, controler_radar);
    remote->Remote_driver = mech;
    // Kept in step with the links by hand: exactly one vehicle has mech as its remote driver.
    mech->RemoteCount = 1;

    // One end of each link is destroyed first, so the survivors a, remote and site can be checked
    // for what they still point at. The casts give the list a single element type.
    for (TQVUnit* u :
         {static_cast<TQVUnit*>(b), static_cast<TQVUnit*>(t), static_cast<TQVUnit*>(mech)}) {
        TQVUnit* doomed = u;
        destroy_unit(doomed, true);
    }
    EXPECT_EQ(a->LaserPath[1].Laser, 0) << "the partner's slot is free";
    EXPECT_EQ(MikroParams[1].DoubleLasers[2], nullptr) << "the side's list keeps no dead laser";
    EXPECT_EQ(remote->Remote_driver, nullptr) << "no link to a human that is gone";
    EXPECT_EQ(site->zednik, nullptr) << "nor a builder";
    for (TQVUnit* u :
         {static_cast<TQVUnit*>(a), static_cast<TQVUnit*>(remote), static_cast<TQVUnit*>(site)}) {
        TQVUnit* doomed = u;
        destroy_unit(doomed, true);
    }
    // This also covers the beam and the time field, since world() holds LasersCount and
    // TimeShifting for each hex.
    EXPECT_TRUE(world() == before);
    lapser.attack = saved_lapser;
    defupgrades[upgr_Lapser] = saved_upgrade;
}

TEST_F(UnitDestruction, BehemothsTakeTheirWeaponsAlong) {
    const World before = world();
    TQVVehicle* b = CreateBehemoth(cx(), cy, 1, 1);
    ASSERT_NE(b, nullptr);
    TQVVehicle* w = b->BehemothWeapons[3];
    ASSERT_NE(w, nullptr);
    // A weapon is a vehicle in its own right and can be destroyed alone; only its own slot is
    // expected to empty, as the neighbouring slot 4 shows.
    TQVUnit* doomed = w;
    destroy_unit(doomed, false);
    EXPECT_EQ(b->BehemothWeapons[3], nullptr) << "the behemoth forgets a lost weapon";
    EXPECT_NE(b->BehemothWeapons[4], nullptr);
    doomed = b;
    destroy_unit(doomed, false);
    EXPECT_TRUE(world() == before) << "the other eight weapons go with it";
}

TEST_F(UnitDestruction, BattleFlagsAndTheWholeWorld) {
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(create_bflag(1, i, i), i);
    // The array is closed up and ids are kept, so from here on a flag's index and id can differ:
    // id 3 is found at index 2.
    destroy_bflag(2);
    EXPECT_EQ(nbflags, 2);
    EXPECT_EQ(bflags[2].id, 3) << "flag 3 moves down";
    EXPECT_EQ(bflags[2].prot[1], 56);

    make_human(cx(), cy);
    TQVBuilding* depot = make_depot(cx(), cy + 6);
    ASSERT_NE(depot, nullptr);
    // A base is looked for only if the depot does not have one yet. The two checks that follow
    // make sure there is a base and a pool to remove, or the zeros at the end would prove nothing.
    if (depot->base <= 0) find_base(*depot);
    ASSERT_GE(nbases, 1);
    ASSERT_GE(npools, 1);
    tcratecreate r;
    r.unitcr = at(cx() - 5, cy);
    r.unitcr.ncislo = -1;
    create_crates(r);
    tmeatcreate meat;
    meat.hex_x = cx();
    meat.hex_y = cy;
    create_coldmeat(meat);
    tenviromentcreate e;
    e.x = cx() + 5;
    e.y = cy;
    e.nsada = 1;
    e.ncislo = 1;
    ASSERT_TRUE(can_create_enviroment(e)) << errormesg;
    create_enviroment(e);
    // This frees the map as well, so cx() and world(), which read it, cannot be used below.
    destroy_game_structures();
    EXPECT_EQ(njednotek, 0);
    EXPECT_EQ(seznam_beden, nullptr);
    EXPECT_EQ(seznam_mrtvol, nullptr);
    EXPECT_EQ(nprekazek, 0);
    EXPECT_EQ(nbflags, 0);
    EXPECT_EQ(map, nullptr);
    for (int32_t i = 1; i <= 20; ++i)
        EXPECT_EQ(jednotky[i], nullptr);
    // No base or pool outlives the world: a base would still point at its freed depot.
    EXPECT_EQ(nbases, 0);
    EXPECT_EQ(npools, 0);
    // The counts alone would not show a pointer left in a slot, so every slot is looked at.
    EXPECT_TRUE(std::all_of(bases.begin(), bases.end(), [](const auto& b) { return !b; }));
    EXPECT_TRUE(std::all_of(pools.begin(), pools.end(), [](const auto& p) { return !p; }));
}

TEST_F(UnitDestruction, HumanClassesOutsideTheTablesAreRefused) {
    const World before = world();
    for (uint8_t cls : {uint8_t{0}, uint8_t{100}, uint8_t{255}}) {
        thumancreate r = human_at(cx(), cy, cls);
        errormesg.clear();
        // can_create_human is left out on purpose of the sequence, so it is create_human's own
        // range check that must answer. errormesg is emptied first to be sure the text comes from
        // this call.
        EXPECT_EQ(create_human(r, false), nullptr) << int(cls);
        EXPECT_EQ(errormesg, "Human class out of range: " + std::to_string(cls));
        EXPECT_TRUE(world() == before);
    }
}

TEST_F(UnitDestruction, CrateSearchIsBoundedAndCountedIn64Bits) {
    tcratecreate r;
    r.unitcr = at(cx(), cy);
    r.unitcr.ncislo = -1;
    r.unitcr.nplaced = false;
    TQVUnit* crate = create_crates(r);
    ASSERT_NE(crate, nullptr);
    // With each hex refused, no attempt succeeds and the search runs to its limit, which makes the
    // number of draws predictable.
    zkus_jet1_hook = [](int32_t, int32_t, int32_t) { return 0; }; // nowhere to stand
    const int32_t seed = 12345;
    set_randseed(15, seed);
    // Without a bound, 4 x 2000000000 x 2000000000 is 1.6e19, more than even a signed 64-bit
    // integer can hold, so the radius must be cut down before the attempts are worked out.
    EXPECT_FALSE(Place_crate(crate, 2000000000));
    const int32_t after = randomseeds[15];
    // The same seed is set again and the expected draws are replayed: 4 x 521 x 521 is 1085764
    // attempts, so 2171528 draws. Ending on the same seed shows that the search drew as often.
    set_randseed(15, seed);
    const int64_t attempts = 4 * static_cast<int64_t>(max_crate_radius) * max_crate_radius;
    for (int64_t i = 0; i < 2 * attempts; ++i)
        rand_create(1);
    EXPECT_EQ(randomseeds[15], after) << "two draws for each of 4 x 521 x 521 attempts";
}

} // namespace
} // namespace kelm::test
