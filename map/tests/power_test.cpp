// Power over the demo rules: which plants a pool's resolution switches on, the percentage, the
// powered tests, the staff and extension checks, and the marker list with its power warnings.
#include "core/diag/debug_log.h"
#include "core/diag/diag_folder.h"
#include "map/bases.h"
#include "map/power.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_destruction.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/game_constants.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/vehicle_rules.h"

#include <string>
#include <tuple>
#include <vector>

namespace kelm {
namespace {

using test::CreationTest;

// Fixture for tests that rewrite the global rule tables. SetUp saves the building kinds and
// energies, the upgrades and one chassis entry, then turns two types into plants and one into a
// consumer; TearDown puts them back. A negative energy is a production, a positive one a need.
struct Power : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        clear_bases();
        init_specs();
        init_techs();
        for (const auto& d : defbuildings.buildings)
            saved_types_.push_back({d.kind, d.energy});
        saved_upgrades_ = defupgrades;
        saved_chassis_ = defvehicles.chassis[1].produced_in;
        // Plants of the three kinds: the wall becomes an oil plant of 50, the track extension
        // a kelmite plant; solar and kelmite plants give upgrades 50 and 23 (30 each).
        defbuildings.buildings[kOil].kind = bud_ppoil;
        defbuildings.buildings[kOil].energy = -50;
        defbuildings.buildings[kKelmite].kind = bud_ppkelmium;
        // The size of this number is not the output: the plant gives 30, taken from the upgrade
        // values below, as the balance cases show.
        defbuildings.buildings[kKelmite].energy = -1;
        defupgrades[upgr_SolarPlantPower].values = {30, 30, 30, 30};
        defupgrades[upgr_KelmitePlantPower].values = {30, 30, 30, 30};
        // A consumer of 100 while it works (activity 23): the advanced laboratory as an armoury.
        defbuildings.buildings[kConsumer].kind = bud_armoury;
        defbuildings.buildings[kConsumer].energy = 100;
    }
    void TearDown() override {
        clear_bases();
        init_specs();
        init_techs();
        for (size_t i = 0; i < saved_types_.size(); ++i) {
            auto& d = defbuildings.buildings[i];
            std::tie(d.kind, d.energy) = saved_types_[i];
        }
        defupgrades = saved_upgrades_;
        defvehicles.chassis[1].produced_in = saved_chassis_;
        ktery_hrac = 0;
        // The marker test's hook holds a reference to a vector local to that test, so it is
        // dropped here, before another test can call it.
        PowerHooks = {};
        CreationTest::TearDown();
    }
    // These are type numbers, indexes into defbuildings. The kind and energy behind a number can
    // change within a test: kConsumer serves as armoury, teleport and control tower.
    static constexpr int kDepot = 1, kFactory = 4, kSolar = 6, kBunker = 7, kKelmite = 5, kOil = 9,
                         kConsumer = 3;
    int next_x_ = 0;
    // Buildings in a row east of the depot, in unit-number order, three hexes apart: the factory
    // reaches two hexes along its axis, east at facing 0.
    TQVBuilding* build(int type, int16_t base = -1) {
        tbuildingcreate r = building_at(map->hminx[15] + 3 + 3 * next_x_++, 15, type);
        // Base -1 leaves the choice to the creation: a consumer put up after the depot is asserted
        // to be in base 1, and the tests then read pool 1.
        r.nbase = base;
        TQVBuilding* b = create_building(r);
        // A failed ASSERT returns without a value, which a function returning a pointer cannot do,
        // so a null is reported here and passed on to the caller.
        EXPECT_NE(b, nullptr);
        return b;
    }
    // Creates the human unplaced and links it to the building by hand, in both directions. The
    // count goes up before it serves as the index, so the first person sits in slot 1.
    TQVHuman* inside(TQVBuilding* b, uint8_t cls) {
        thumancreate r = human_at(0, 0, cls);
        r.unitcr.nplaced = false;
        TQVHuman* h = create_human(r, false);
        b->uvnitr[++b->nuvnitr] = h;
        h->jeuvnitr = b;
        return h;
    }
    // Gives the marker types in list order; specs counts from 1. The tests compare the whole
    // vector, so an extra marker or a changed order fails too.
    static std::vector<int8_t> markers() {
        std::vector<int8_t> v;
        for (int32_t i = 1; i <= nspecs; ++i)
            v.push_back(specs[static_cast<size_t>(i)].typ);
        return v;
    }

    std::vector<std::tuple<int32_t, int32_t>> saved_types_;
    std::array<tdefupgrade, maxupgrades + 1> saved_upgrades_;
    int32_t saved_chassis_ = 0;
};

TEST_F(Power, PlantsSwitchOnInUnitOrderUntilTheNeedIsMet) {
    struct Case {
        std::string name;
        std::vector<int> plants;
        int32_t need;
        int32_t prod, prodmax, percent;
        std::vector<int32_t> activities; // of the plants afterwards
    };
    // Outputs add up in unit order until the need is covered. For a need of 100, kelmite 30, oil
    // 50 and solar 30 make 110, so the second solar plant goes on hold. With the oil plant last,
    // 30 + 30 + 30 = 90 falls short and all four run for 140. The short case gives 30 of 100,
    // which is 30 percent.
    for (const Case& c : {Case{"solar first",
                               {kKelmite, kSolar, kSolar, kOil},
                               100,
                               140,
                               140,
                               100,
                               {act_make_power, act_make_power, act_make_power, act_make_power}},
                          Case{"oil first",
                               {kKelmite, kOil, kSolar, kSolar},
                               100,
                               110,
                               140,
                               100,
                               {act_make_power, act_make_power, act_make_power, act_on_hold}},
                          Case{"kelmite alone",
                               {kKelmite, kSolar, kOil},
                               20,
                               30,
                               110,
                               100,
                               {act_make_power, act_on_hold, act_on_hold}},
                          Case{"short", {kSolar}, 100, 30, 30, 30, {act_make_power}}}) {
        SCOPED_TRACE(c.name);
        next_x_ = 0;
        TQVBuilding* depot = build(kDepot);
        std::vector<TQVBuilding*> plants;
        for (int type : c.plants)
            plants.push_back(build(type));
        TQVBuilding* consumer = build(kConsumer);
        defbuildings.buildings[kConsumer].energy = c.need;
        consumer->SetActivity(act_factory_construct);
        ASSERT_EQ(consumer->base, 1);
        resolve_power(1);
        const tpower& p = pools[1]->power;
        EXPECT_EQ(p.need, c.need);
        EXPECT_EQ(p.needmax, c.need);
        EXPECT_EQ(p.prod, c.prod);
        EXPECT_EQ(p.prodmax, c.prodmax);
        EXPECT_EQ(p.percent, c.percent);
        for (size_t i = 0; i < plants.size(); ++i)
            EXPECT_EQ(plants[i]->FActivity, c.activities[i]) << i;
        EXPECT_EQ(get_prod(*plants[0]), plants[0]->FActivity == act_make_power ? 30 : 0);
        for (TQVBuilding* b : plants)
            discard(b);
        discard(consumer);
        discard(depot);
        // The next case again expects its depot to open base 1, on which the checks of pools[1]
        // rest, so the old bases have to go first.
        clear_bases();
        init_specs();
    }
}

TEST_F(Power, PoweredTestsAndTheirNeutralAnswers) {
    TQVBuilding* depot = build(kDepot);
    TQVBuilding* bunker = build(kBunker);
    // The pool's numbers are written by hand from here on and no balance is resolved, so the
    // answers follow from the fields just set.
    tpower& p = pools[1]->power;
    // Base 0 stands for no base, and both questions still have an answer for it: powered says no
    // and zeropower says yes, as it does for an unknown number.
    EXPECT_FALSE(powered(0));
    EXPECT_TRUE(zeropower(0));
    EXPECT_TRUE(zeropower(7)) << "no such base";
    EXPECT_FALSE(UnitPowered(nullptr));
    EXPECT_FALSE(UnitPowered(bunker)) << "no plant at all";
    p.prodmax = 10;
    EXPECT_TRUE(UnitPowered(bunker));
    bunker->base = 0;
    EXPECT_FALSE(UnitPowered(bunker));
    bunker->base = 1;
    p.percent = 0;
    EXPECT_FALSE(powered(1));
    EXPECT_TRUE(zeropower(1));
    p.percent = 100;
    EXPECT_TRUE(powered(1));
    p.percent = 40;
    // Between 0 and 100 percent, powered is a draw. At 40 percent, 1000 tries should give about
    // 400 hits with a standard deviation near 15.5, so the limits of 340 and 460 lie almost four
    // deviations away. The fixed seed makes the run repeatable.
    init_rand(5);
    int on = 0;
    for (int i = 0; i < 1000; ++i)
        on += powered(1);
    EXPECT_GT(on, 340);
    EXPECT_LT(on, 460);
    EXPECT_FALSE(zeropower(1));
    (void)depot;
}

TEST_F(Power, StaffAndExtensionsDecideWhetherABuildingWorks) {
    build(kDepot);
    TQVBuilding* f = build(kFactory);
    TQVBuilding* lab = build(2);
    EXPECT_FALSE(can_work(f));
    EXPECT_FALSE(can_work(lab));
    inside(f, cl_scientist);
    EXPECT_FALSE(can_work(f)) << "a factory needs a mechanic";
    inside(f, cl_mechanic);
    inside(lab, cl_scientist);
    EXPECT_TRUE(can_work(f));
    EXPECT_TRUE(can_work_plus(f)) << "idle";
    f->SetActivity(act_factory_construct);
    f->crchassis = 1;
    // can_work looks at the staff, while can_work_plus also looks at what is being made. Chassis 1
    // is first produced in a track extension, which this factory lacks, and then in the factory
    // itself.
    defvehicles.chassis[1].produced_in = bud_etrack;
    EXPECT_FALSE(can_work_plus(f)) << "the chassis needs a track extension";
    defvehicles.chassis[1].produced_in = bud_factory;
    EXPECT_TRUE(can_work_plus(f));
    f->crcontrol = 5;
    // Of 40 phases the first quarter is 0 to 9, so phase 9 still fails and phase 10 passes.
    f->nfazi = 40;
    f->faze = 9;
    EXPECT_FALSE(can_work_plus(f)) << "an apeman vehicle in its first quarter";
    f->faze = 10;
    EXPECT_TRUE(can_work_plus(f));
    lab->SetActivity(act_research);
    lab->research = 2;
    EXPECT_TRUE(can_work(lab));
    EXPECT_FALSE(can_work_plus(lab)) << "an apeman technology";
    lab->research = 5;
    EXPECT_TRUE(can_work_plus(lab));
    EXPECT_FALSE(can_work(nullptr));
}

TEST_F(Power, ALaboratoryNeedsThePowerOfTheLabOfItsResearch) {
    build(kDepot);
    TQVBuilding* lab = build(2);
    inside(lab, cl_scientist);
    // The fixture saves kinds and energies but not nations, deftechs entries or
    // SpecResearchEnergy, so this test keeps those values itself.
    const int32_t saved_special = SpecResearchEnergy;
    const int32_t saved_lab_energy = defbuildings.buildings[2].energy;
    const int32_t saved_tech_lab = deftechs[5].lab;
    const uint8_t saved_nation = defbuildings.buildings[kConsumer].nation;
    SpecResearchEnergy = 7;
    // The three energies differ, 7, 4 and 100, so the result tells which one was read. The
    // laboratory's own 4 is expected in no case.
    defbuildings.buildings[2].energy = 4;
    // Technology 5 is researched in the kind of building type 3 (100 while it works).
    deftechs[5].lab = defbuildings.buildings[kConsumer].kind;
    // Technology 5 names a kind of building, not a type number; the nation is set to the
    // laboratory's so that type 3 matches in both.
    defbuildings.buildings[kConsumer].nation = lab->narod;
    struct Case {
        std::string name;
        int32_t activity, research;
        int32_t need;
    };
    // Numbers past the technologies need nothing, up to 255, the most the one-byte value can hold.
    // An idle laboratory needs nothing either, although its research number is still 5.
    for (const Case& c :
         {Case{"special research", act_research, 0, 7}, Case{"a technology", act_research, 5, 100},
          Case{"a number past the technologies", act_research, maxtechs + 1, 0},
          Case{"the highest stored number", act_research, 255, 0}, Case{"idle", act_none, 5, 0}}) {
        SCOPED_TRACE(c.name);
        lab->SetActivity(c.activity);
        lab->research = static_cast<uint8_t>(c.research);
        EXPECT_EQ(get_need(*lab), c.need);
    }
    SpecResearchEnergy = saved_special;
    defbuildings.buildings[2].energy = saved_lab_energy;
    deftechs[5].lab = saved_tech_lab;
    defbuildings.buildings[kConsumer].nation = saved_nation;
}

TEST_F(Power, MarkersShowPowerStaffAndDeposits) {
    TQVBuilding* depot = build(kDepot);
    TQVBuilding* bunker = build(kBunker);
    std::vector<int32_t> hints;
    PowerHooks.Common_Hint = [&hints](int32_t k) { hints.push_back(k); };
    ktery_hrac = 1;
    view_blackouts();
    EXPECT_EQ(markers(), std::vector<int8_t>{spec_PowerZero}) << "a bunker without any plant";
    EXPECT_EQ(specs[1].hx, bunker->xs);
    EXPECT_TRUE(specs[1].videt[0]);
    EXPECT_TRUE(specs[1].videt[1]);
    EXPECT_FALSE(specs[1].videt[2]);
    EXPECT_EQ(hints, std::vector<int32_t>{spec_PowerZero});

    // With a plant, the bunker's warning follows the pool's percentage while it needs power.
    defbuildings.buildings[kBunker].energy = 10;
    bunker->consumption = 1;
    inside(bunker, cl_soldier);
    tpower& p = pools[1]->power;
    p.prodmax = 10;
    struct Case {
        int32_t percent;
        int8_t marker;
        bool low;
    };
    // The cases sit on both sides of each limit: below 25 zero, 25 to 59 low, 60 to 84 medium, 85
    // to 99 high, and at 100 no marker. LowPower goes with the first two steps, so it ends at 59.
    for (const Case& c : {Case{24, spec_PowerZero, true}, Case{25, spec_PowerLow, true},
                          Case{59, spec_PowerLow, true}, Case{60, spec_PowerMed, false},
                          Case{84, spec_PowerMed, false}, Case{85, spec_PowerHigh, false},
                          Case{99, spec_PowerHigh, false}, Case{100, 0, false}}) {
        p.percent = static_cast<uint8_t>(c.percent);
        view_blackouts();
        EXPECT_EQ(markers(), c.marker ? std::vector<int8_t>{c.marker} : std::vector<int8_t>{})
            << c.percent;
        EXPECT_EQ(bunker->LowPower, c.low) << c.percent;
    }

    // A factory missing the extension for its vehicle asks for it instead of power; without a
    // mechanic it asks for one.
    bunker->zbran = 0;
    TQVBuilding* f = build(kFactory);
    f->SetActivity(act_factory_construct);
    f->crchassis = 1;
    defvehicles.chassis[1].produced_in = bud_etrack;
    view_blackouts();
    // Mechanic and extension are both missing here, and the staff comes first: the factory shows
    // one marker, not two.
    EXPECT_EQ(markers(), std::vector<int8_t>{spec_NeedMechanic});
    inside(f, cl_mechanic);
    view_blackouts();
    EXPECT_EQ(markers(), std::vector<int8_t>{spec_NeedExtension});

    // Deposits stay ahead of the state markers; a marker cannot go on a unit's hex.
    hints.clear();
    const int32_t x = map->hminx[20] + 5;
    EXPECT_FALSE(Create_spec(depot->xs, depot->ys, spec_oil, -1));
    EXPECT_EQ(markers(), std::vector<int8_t>{spec_NeedExtension});
    ASSERT_TRUE(Create_spec(x, 20, spec_oil, -1));
    ASSERT_TRUE(Create_spec(x + 2, 20, spec_kelmium, 2));
    EXPECT_EQ(markers(), (std::vector<int8_t>{spec_oil, spec_kelmium, spec_NeedExtension}));
    EXPECT_EQ(hexes[20][x + 2].spec, 2);
    EXPECT_TRUE(specs[2].videt[2]);
    EXPECT_FALSE(specs[2].videt[1]);
    EXPECT_FALSE(Create_spec(x, 20, spec_kelmium, -1)) << "the hex holds a marker";
    Destroy_source(x, 20, spec_kelmium);
    EXPECT_EQ(nspecs, 3) << "no such marker there";
    Destroy_source(x, 20, spec_oil);
    EXPECT_EQ(markers(), (std::vector<int8_t>{spec_kelmium, spec_NeedExtension}));
    EXPECT_EQ(hexes[20][x].spec, 0);
    EXPECT_EQ(hexes[20][x + 2].spec, 1) << "renumbered";
    clear_blackouts();
    EXPECT_EQ(markers(), std::vector<int8_t>{spec_kelmium});
}

// A hex keeps the number of the deposit or teleport exit on it; a state marker of a unit standing
// there is not what the hex holds.
TEST_F(Power, RemovingADepositRenumbersTheHexesOfTheOthersOnly) {
    const int32_t x = map->hminx[20] + 5;
    ASSERT_TRUE(Create_spec(x, 20, spec_oil, -1));
    ASSERT_TRUE(Create_spec(x + 2, 20, spec_kelmium, -1));
    ASSERT_TRUE(Create_spec(x + 4, 20, spec_TeleportExit, -1));
    // A vehicle steered from afar, out of its controller's reach, on the kelmite deposit.
    thumancreate hr = human_at(0, 0, cl_mechanic);
    hr.unitcr.nplaced = false;
    TQVHuman* controller = create_human(hr, false);
    tvehiclecreate vr = vehicle_at(x + 2, 20, 1, controler_radar);
    TQVVehicle* v = create_vehicle(vr);
    ASSERT_NE(v, nullptr);
    v->Remote_driver = controller;
    v->stav3 = 1;
    view_blackouts();
    // The vehicle's PowerZero is entry 4 and stands on the same hex as entry 2, the kelmite
    // deposit. The hex must hold 2, and once the oil is gone 1, the deposit's new place, not 3,
    // which is then the marker's.
    ASSERT_EQ(markers(),
              (std::vector<int8_t>{spec_oil, spec_kelmium, spec_TeleportExit, spec_PowerZero}));
    EXPECT_EQ(hexes[20][x + 2].spec, 2);
    Destroy_source(x, 20, spec_oil);
    EXPECT_EQ(markers(), (std::vector<int8_t>{spec_kelmium, spec_TeleportExit, spec_PowerZero}));
    EXPECT_EQ(hexes[20][x].spec, 0);
    EXPECT_EQ(hexes[20][x + 2].spec, 1);
    EXPECT_EQ(hexes[20][x + 4].spec, 2);
    v->Remote_driver = nullptr;
}

// A building of another kind whose rules give it a production is no power source: the balance
// leaves it out and the engine log records the failed invariant in its words.
TEST_F(Power, AProducerOfAnotherKindIsLeftOutAndReported) {
    DebugLogReset();
    const test::TempFolder folder;
    // Static because the hook below is a lambda without captures, which can read a static but not
    // an ordinary local.
    static std::string log_folder;
    log_folder = folder.Str();
    const TDiagFolderHook saved_folder = DiagFolderHook;
    DiagFolderHook = [] { return log_folder; };
    PDebugInit({"kelm"});
    UseLogsInFinal = true;
    build(kDepot);
    TQVBuilding* plant = build(kConsumer);
    defbuildings.buildings[kConsumer].energy = -40;
    TQVBuilding* solar = build(kSolar);
    resolve_power(1);
    const tpower& p = pools[1]->power;
    // Counting the other producer as well would give 30 + 40 = 70. As nothing here needs power,
    // prod is 0 and the solar plant is put on hold.
    EXPECT_EQ(p.prodmax, 30) << "the solar plant alone";
    EXPECT_EQ(p.prod, 0);
    EXPECT_EQ(solar->FActivity, act_on_hold);
    EXPECT_EQ(get_prodmax(*plant), 0);
    FlushLog();
    const std::string log = test::ReadFile(folder / ("debug/LOG_" + ComputerName + "_Engine.txt"));
    EXPECT_NE(log.find("Unknown power source! ("), std::string::npos) << log;
    // The log is reset while the temporary folder still exists; the folder object goes out of
    // scope at the end of the test.
    DebugLogReset();
    DiagFolderHook = saved_folder;
}

// A constructing factory switches on, while the balance is resolved, the extensions its vehicle
// is made in and counts their power; the others it switches off. Its most is its own power and
// that of its extensions.
TEST_F(Power, AConstructingFactoryRunsTheExtensionsItsVehicleNeeds) {
    build(kDepot);
    defbuildings.buildings[kKelmite].kind = bud_etrack; // type 5 is the track extension again
    defbuildings.buildings[kKelmite].energy = 6;
    defbuildings.buildings[kFactory].energy = 20;
    TQVBuilding* f = build(kFactory);
    inside(f, cl_mechanic);
    // get_ext_pos takes the factory's place and facing and overwrites them with those for
    // extension slot 1, so it is given copies.
    int32_t ex = f->xs, ey = f->ys, ef = f->smer;
    get_ext_pos(ex, ey, ef, 1);
    tbuildingcreate r = building_at(ex, ey, kKelmite);
    r.unitcr.sm = static_cast<uint8_t>(ef);
    r.nbase = -1;
    TQVBuilding* e = create_building(r);
    ASSERT_NE(e, nullptr);
    // The factory reaches its extension through exts, and the sums below, 20 + 6 = 26, depend on
    // that link being made first.
    update_extensions(0);
    ASSERT_EQ(f->exts[1], e);
    EXPECT_EQ(get_needmax(*f), 26);
    f->SetActivity(act_factory_construct);
    f->crchassis = 1;
    defvehicles.chassis[1].produced_in = bud_etrack;
    resolve_power(1);
    EXPECT_EQ(e->FActivity, act_factory_construct);
    EXPECT_EQ(e->faze, 5);
    EXPECT_EQ(e->nfazi, 10);
    EXPECT_EQ(pools[1]->power.need, 26);
    EXPECT_EQ(get_need(*f), 26) << "read without switching";
    // The vehicle is now made in the factory itself, so the balance stops the extension and the
    // need drops to the factory's own 20.
    defvehicles.chassis[1].produced_in = bud_factory;
    resolve_power(1);
    EXPECT_EQ(e->FActivity, act_none);
    EXPECT_EQ(pools[1]->power.need, 20);
    f->SetActivity(act_none);
    // The extension is started by hand so that the idle factory has something to stop. The need
    // falls to 0, while needmax still counts 20 + 6.
    e->SetActivity(act_factory_construct);
    resolve_power(1);
    EXPECT_EQ(e->FActivity, act_none) << "an idle factory stops its extensions";
    EXPECT_EQ(pools[1]->power.need, 0);
    EXPECT_EQ(pools[1]->power.needmax, 26);
}

// The state markers of buildings at work, each on its own: staff, a finished vehicle waiting, a
// teleport without its exit and a control tower without power.
TEST_F(Power, StateMarkersOfWorkingBuildings) {
    build(kDepot);
    TQVBuilding* f = build(kFactory);
    TQVBuilding* lab = build(2);
    // Idles the other one of the two buildings and rebuilds the markers, so that the list holds
    // just what b causes.
    const auto alone = [&](TQVBuilding* b) {
        for (TQVBuilding* o : {f, lab})
            if (o != b) o->SetActivity(act_none);
        view_blackouts();
        return markers();
    };
    f->SetActivity(act_recycle);
    EXPECT_EQ(alone(f), std::vector<int8_t>{spec_NeedMechanic}) << "recycling without a mechanic";
    f->SetActivity(act_factory_inside);
    f->nfazi = 20;
    // With 20 phases the marker shows in phases 18 and 19 and is gone at 20. The factory still has
    // no mechanic, yet this activity does not ask for one.
    for (const auto& [faze, shown] :
         {std::pair{17, false}, std::pair{18, true}, std::pair{19, true}, std::pair{20, false}}) {
        f->faze = faze;
        EXPECT_EQ(alone(f), shown ? std::vector<int8_t>{spec_VehicleInside} : std::vector<int8_t>{})
            << faze;
    }
    lab->SetActivity(act_research);
    lab->research = 5;
    EXPECT_EQ(alone(lab), std::vector<int8_t>{spec_NeedScientist});
    inside(lab, cl_scientist);
    EXPECT_EQ(alone(lab), std::vector<int8_t>{}) << "a basic laboratory shows no power state";
    lab->research = 2;
    EXPECT_EQ(alone(lab), std::vector<int8_t>{spec_NeedApeman}) << "an apeman technology";

    defbuildings.buildings[kConsumer].kind = bud_teleport;
    TQVBuilding* t = build(kConsumer);
    lab->SetActivity(act_none);
    view_blackouts();
    EXPECT_EQ(markers(), std::vector<int8_t>{spec_TeleportExitNoPlaced});
    t->TeleportExit.x = 3;
    t->TeleportExit.y = 3;
    view_blackouts();
    EXPECT_EQ(markers(), std::vector<int8_t>{});

    // The kind is read through the building's type, so changing the table entry turns the standing
    // teleport into a control tower without a new creation.
    defbuildings.buildings[kConsumer].kind = bud_ct;
    view_blackouts();
    EXPECT_EQ(markers(), std::vector<int8_t>{}) << "a control tower without a mechanic";
    inside(t, cl_mechanic);
    pools[1]->power.percent = 0;
    view_blackouts();
    EXPECT_EQ(markers(), std::vector<int8_t>{spec_PowerZero});
    EXPECT_TRUE(t->LowPower);
    // At 30 percent the bunker of the marker test shows PowerLow and has LowPower set; the control
    // tower shows nothing and clears the flag it got at 0.
    pools[1]->power.percent = 30;
    view_blackouts();
    EXPECT_EQ(markers(), std::vector<int8_t>{});
    EXPECT_FALSE(t->LowPower);
}

} // namespace
} // namespace kelm
