// The skirmish computer player's planning: line weights, sharing units among jobs, the strategy
// walk's reservations and errors, and whole planning runs that give orders.
#include "ai/skirmish_planner.h"
#include "core/diag/assertion.h"
#include "map/bases.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "session/orders/task_list_ops.h"
#include "units/testing/sim_world.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kelm::test {
namespace {

TEST(SkirmishMagnitude, LinesWeighOneAndAQuarterEach) {
    EXPECT_EQ(magnitude(100), 1.0L);
    EXPECT_EQ(magnitude(99), 1.25L);
    EXPECT_EQ(magnitude(98), 1.5625L);
    EXPECT_EQ(magnitude(101), 0.8L);
    // 5^k / 4^k is exact in 80-bit reals while 5^k fits 64 bits (k <= 27): each line is then
    // worth exactly 1.25 times the next.
    for (int32_t n = 73; n < 100; ++n)
        EXPECT_EQ(magnitude(n), magnitude(n + 1) * 1.25L) << n;
    // Further up the weight stays within rounding of the power.
    const long double first = magnitude(1);
    EXPECT_NEAR(static_cast<double>(first / std::pow(1.25L, 99.0L)), 1.0, 1e-15);
    EXPECT_GT(magnitude(1), magnitude(2));
    // A building under construction of a base kind ranks five lines higher.
    EXPECT_EQ(magnitude(12 - 5), magnitude(7));
}

class SkirmishPlannerTest : public ::testing::Test {
protected:
    std::unique_ptr<TSimWorld> world = std::make_unique<TSimWorld>(40, 40, 9);
    int32_t slot = 0;
    void SetUp() override {
        init_mc();
        const int32_t id = get_new_mc_id();
        slot = mc_slot(id);
        tmc& m = mc[static_cast<size_t>(slot)];
        m.id = id;
        m.typ = mc_skirmish;
        StartMcSkirmish(slot);
        Ski().side = 1;
        Ski().nation = 1;
    }
    void TearDown() override { init_mc(); }
    tmc& Mc() { return mc[static_cast<size_t>(slot)]; }
    TMcSkirmish& Ski() { return *Mc().ski; }
    TQVHuman* Person(int32_t x, int32_t y, int32_t cls = 2) {
        TQVHuman* h = world->AddHuman(x, y, 1, cls);
        Mc().units.push_back(h->cislo);
        return h;
    }
    static tmainitem Item(titemtype type, int32_t kind, int32_t posb, int32_t deft = 0,
                          int32_t post = 0) {
        tmainitem it;
        it.itemtype = type;
        it.kind = static_cast<uint8_t>(kind);
        it.posb = static_cast<int16_t>(posb);
        it.deft = deft;
        it.post = static_cast<int16_t>(post);
        return it;
    }
    // A depot of side 1 whose base pool holds the crates given.
    TQVBuilding* Depot(int32_t x, int32_t y, int32_t crates) {
        TQVBuilding* d = world->AddBuilding(find_building(0, 1), x, y, 1);
        add_pool_material(d->base, 1, crates - (pool_material(d->base, 1) - MatDiff));
        Ski().depot = d->cislo;
        return d;
    }
};

TEST_F(SkirmishPlannerTest, TwelvePeopleShareTwoEqualBuildingJobsSixEach) {
    TSkirmishRun run(Mc(), Ski());
    for (int32_t i = 0; i < 12; ++i)
        incl_sezn(Person(5 + i, 5)->cislo, run.tmp_units[cat_people]);
    for (int32_t k = 0; k < 2; ++k) {
        tjob& j = run.jobs[static_cast<size_t>(run.add_job(tjobtype::j_building, nullptr, 10))];
        j.status = tjobstatus::js_open;
        j.priority = magnitude(4);
    }
    run.Proportion();
    for (int32_t j = 1; j <= 2; ++j) {
        EXPECT_EQ(run.jobs[static_cast<size_t>(j)].amounts[cat_people], 6) << j;
        EXPECT_EQ(run.jobs[static_cast<size_t>(j)].amount, 6) << j;
    }
    run.Delegate();
    EXPECT_EQ(run.jobs[1].people.n, 6);
    EXPECT_EQ(run.jobs[2].people.n, 6);
    EXPECT_EQ(run.tmp_units[cat_people].n, 0);
}

TEST_F(SkirmishPlannerTest, CranesComeFirstAndApemenOpenAnApeResearch) {
    TSkirmishRun run(Mc(), Ski());
    // Two cranes (3 points each) fill a building job of capacity 4 before any person: the
    // second crane still fits (3 < 4), then the job is full.
    for (int32_t i = 0; i < 2; ++i)
        incl_sezn(1000 + i, run.tmp_units[cat_crane]);
    for (int32_t i = 0; i < 3; ++i)
        incl_sezn(Person(5 + i, 8)->cislo, run.tmp_units[cat_people]);
    for (int32_t i = 0; i < 3; ++i)
        incl_sezn(2000 + i, run.tmp_units[cat_apeman]);
    tjob& build = run.jobs[static_cast<size_t>(run.add_job(tjobtype::j_building, nullptr, 4))];
    build.priority = magnitude(1);
    tjob& ape = run.jobs[static_cast<size_t>(run.add_job(tjobtype::j_research, nullptr, 6))];
    ape.priority = magnitude(2);
    ape.desttech = 2;
    run.Proportion();
    EXPECT_EQ(build.amounts[cat_crane], 2);
    EXPECT_EQ(build.amount, 6);
    EXPECT_EQ(build.amounts[cat_people], 0);
    // The ape technology takes exactly one apeman; people join it only after that.
    EXPECT_EQ(ape.amounts[cat_apeman], 1);
    EXPECT_EQ(ape.amounts[cat_people], 3);
    // Without an apeman holding a place, no person may serve it.
    tjob lone = ape;
    lone.amounts = {};
    EXPECT_FALSE(run.job_usable(lone, cat_people));
    EXPECT_TRUE(run.job_usable(lone, cat_apeman));
    lone.desttech = 5;
    EXPECT_TRUE(run.job_usable(lone, cat_people));
    EXPECT_FALSE(run.job_usable(lone, cat_apeman));
}

TEST_F(SkirmishPlannerTest, AScientistInsideTheLaboratoryOutranksOneOutside) {
    TQVBuilding* lab = world->AddBuilding(find_building(7, 1), 20, 20, 1);
    TSkirmishRun run(Mc(), Ski());
    tjob& job = run.jobs[static_cast<size_t>(run.add_job(tjobtype::j_research, lab, 6))];
    job.desttech = 5;
    TQVHuman* outside = Person(21, 30, 4);
    TQVHuman* inside = Person(3, 3, 4);
    inside->jeuvnitr = lab;
    outside->skills[4] = inside->skills[4] = 5;
    EXPECT_EQ(run.vhodnost(job, *inside), 1000 + 20 * 5 + 300);
    EXPECT_LT(run.vhodnost(job, *outside), run.vhodnost(job, *inside));
    inside->jeuvnitr = nullptr;
}

TEST_F(SkirmishPlannerTest, StrategyErrorsNameTheirLine) {
    Ski().defb[0][1] = {10, 10, 0};
    struct {
        std::vector<tmainitem> items;
        std::string text;
    } cases[] = {
        {{Item(titemtype::i_building, 38, 1)},
         "McSkirmish: Mainlist line 1: Unsupported kind of building."},
        // A blank line of count 3 moves the line number on by 3: the next line is 4.
        {{Item(titemtype::i_blank, 0, 0, 2), Item(titemtype::i_building, 35, 1)},
         "McSkirmish: Mainlist line 4: Unsupported kind of building."},
        {{Item(titemtype::i_building, 0, 16)},
         "McSkirmish: Mainlist line 1: Totally out of building position list."},
        {{Item(titemtype::i_building, 0, 2)},
         "McSkirmish: Mainlist line 1: Out of building position list."},
        {{Item(titemtype::i_material, 0, 0, 5), Item(titemtype::i_turret, 0, 0, 1, 0)},
         "McSkirmish: Mainlist line 2: Totally out of building position list."},
        {{Item(titemtype::i_turret_upg, 0, 0, 1, 3)},
         "McSkirmish: Mainlist line 1: Out of building position list."},
    };
    for (const auto& c : cases) {
        Ski().mainlist = c.items;
        TSkirmishRun run(Mc(), Ski());
        try {
            run.LookMainList();
            ADD_FAILURE() << c.text;
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST_F(SkirmishPlannerTest, MaterialsAreReservedFromTheTop) {
    Depot(10, 10, 20);
    for (int32_t i = 0; i < 6; ++i)
        Person(4 + i, 20);
    Ski().defb[4][1] = {20, 8, 0};
    Ski().defb[4][2] = {28, 20, 0};
    tcost lab_cost{};
    cena_budovy(try_find_building(27, 1), lab_cost);
    ASSERT_GT(lab_cost[1], 0);
    // Line 1 asks for more crates than the stock holds, line 2 for a power plant that fits.
    Ski().mainlist = {Item(titemtype::i_material, 0, 0, 50), Item(titemtype::i_building, 27, 1),
                      Item(titemtype::i_building, 27, 2)};
    TQVBuilding* d =
        unit_by_number(Ski().depot) ? as_building(unit_by_number(Ski().depot)) : nullptr;
    ASSERT_TRUE(d);
    add_pool_material(d->base, 1, lab_cost[1] - 20);
    TSkirmishRun run(Mc(), Ski());
    ASSERT_GE(run.InitUnits(), 1);
    run.InitJobs();
    run.LookMainList();
    int32_t sites = 0, collect_line = 0;
    for (int32_t j = 1; j <= run.njobs; ++j) {
        const tjob& job = run.jobs[static_cast<size_t>(j)];
        if (job.status != tjobstatus::js_open) continue;
        if (job.jobtype == tjobtype::j_collect) collect_line = job.priority == magnitude(1) ? 1 : 0;
        if (job.jobtype == tjobtype::j_building && !job.dest) {
            ++sites;
            EXPECT_EQ(job.destpos.x, 20);
            EXPECT_EQ(job.priority, magnitude(2));
        }
    }
    // The short material line opened the collect job; the first plant took the stock,
    // so the second opens no job.
    EXPECT_EQ(collect_line, 1);
    EXPECT_EQ(sites, 1);
    EXPECT_EQ(run.zasoby[1], -lab_cost[1]);
}

TEST_F(SkirmishPlannerTest, AVehicleLineReservesTheDefaultCostWithoutAFactory) {
    Depot(10, 10, 40);
    Person(4, 20);
    Ski().vehgroup[1].enabled = true;
    Ski().vehgroup[1].chassis = Ski().vehgroup[1].engine = Ski().vehgroup[1].control =
        Ski().vehgroup[1].weapon = {1};
    Ski().mainlist = {Item(titemtype::i_vehicle, 0, 0, 1, 2), Item(titemtype::i_research, 0, 2)};
    TSkirmishRun run(Mc(), Ski());
    ASSERT_GE(run.InitUnits(), 1);
    run.InitJobs();
    run.LookMainList();
    EXPECT_EQ(run.zasoby[1], 10);
    // The ape technology's line was skipped: no apeman, so no research job is opened.
    for (int32_t j = 1; j <= run.njobs; ++j)
        EXPECT_NE(run.jobs[static_cast<size_t>(j)].status, tjobstatus::js_open) << j;
}

TEST_F(SkirmishPlannerTest, EveryFifteenthCallPlansAndSendsAnEngineerToBuild) {
    Depot(10, 10, 500);
    TQVHuman* engineer = Person(14, 20);
    Ski().defb[2][1] = {22, 12, 1};
    Ski().mainlist = {Item(titemtype::i_building, 3, 1)};
    for (int32_t call = 1; call < skirmish_pomalost; ++call)
        McSkirmish(slot);
    EXPECT_EQ(engineer->ukol, nullptr);
    EXPECT_EQ(Ski().internal, skirmish_pomalost - 1);
    McSkirmish(slot);
    EXPECT_EQ(Ski().internal, 0);
    ASSERT_NE(engineer->ukol, nullptr);
    EXPECT_EQ(engineer->ukol->druh, 'B');
    EXPECT_EQ(engineer->ukol->cilxs, 22);
    EXPECT_EQ(engineer->ukol->cilys, 12);
    EXPECT_EQ(engineer->ukol->param1, try_find_building(3, 1));
    EXPECT_EQ(engineer->ukol->param2, 1);
}

TEST_F(SkirmishPlannerTest, CrateTargetsAreTheNearestTenCountingThePilesAmount) {
    TQVBuilding* d = Depot(10, 10, 0);
    // Piles east of the depot in row 10 at distances 2..13, of amounts 1..5 by set; a pile of
    // amount 5 at distance 2 scores 7 and one of amount 1 at distance 3 scores 4.
    struct {
        int32_t set, x;
    } piles[] = {{5, 12}, {1, 13}, {2, 14}, {1, 15}, {3, 16}, {1, 17}, {1, 18},
                 {1, 19}, {1, 20}, {1, 21}, {1, 22}, {1, 23}, {6, 11}};
    for (const auto& p : piles)
        incl_sezn(p.x + 1024 * 10, Ski().crates[static_cast<size_t>(p.set)]);
    TSkirmishRun run(Mc(), Ski());
    run.hledej_bedny(*d, 50);
    ASSERT_EQ(run.beden, maxmaxbeden);
    // Scores: 13 -> 4, 14 -> 6, 12 -> 7, 15 -> 6, 16 -> 9, 17 -> 8, 18 -> 9, 19 -> 10, 20 -> 11,
    // 21 -> 12; the detected pile at 11 scores 14 + 1 and the farther ones 13 and more.
    const int32_t expected[] = {13, 14, 15, 12, 17, 16, 18, 19, 20, 21};
    for (int32_t t = 1; t <= run.beden; ++t)
        EXPECT_EQ(run.bedny[static_cast<size_t>(t)].x, expected[t - 1]) << t;
    EXPECT_EQ(run.bedny[4].amount, 5);
    EXPECT_EQ(run.bedny[4].vzd, 7);
    run.hledej_bedny(*d, 2);
    EXPECT_EQ(run.beden, 2);
    run.hledej_bedny(*d, 0);
    EXPECT_EQ(run.beden, 0);
}

TEST_F(SkirmishPlannerTest, ALabModuleLineAtAPlainLaboratoryTakesItsBuildingJob) {
    Depot(10, 10, 100);
    for (int32_t i = 0; i < 6; ++i)
        Person(4 + i, 20);
    TQVBuilding* lab = world->AddBuilding(find_building(7, 1), 20, 12, 1);
    ASSERT_EQ(lab->base, as_building(unit_by_number(Ski().depot))->base);
    // A module of kind 10 beside the rules' basic one (kind 9), in a free entry of the table.
    const size_t spare = 60;
    ASSERT_LT(spare, defbuildings.buildings.size());
    ASSERT_EQ(defbuildings.buildings[spare].kind, 0);
    tdefbuilding& module_type = defbuildings.buildings[spare];
    // The entry is emptied again however the test ends.
    struct TEmptyAgain {
        tdefbuilding& t;
        ~TEmptyAgain() {
            t.kind = 0;
            t.nation = 0;
            t.material = {};
        }
    } empty_again{module_type};
    module_type.kind = 10;
    module_type.nation = 1;
    module_type.material = {0, 10, 0, 0};
    ASSERT_EQ(try_find_building(10, 1), static_cast<int32_t>(spare));
    Ski().defb[3][1] = {static_cast<int16_t>(lab->xs), static_cast<int16_t>(lab->ys), 0};
    struct {
        int32_t kind;
        bool opens;
    } cases[] = {{9, false}, {10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The laboratory carries the basic module: a line for it is done already.
        Ski().mainlist = {Item(titemtype::i_building, c.kind, 1)};
        TSkirmishRun run(Mc(), Ski());
        ASSERT_GE(run.InitUnits(), 1);
        run.InitJobs();
        int32_t research = 0;
        for (int32_t j = 1; j <= run.njobs; ++j)
            if (run.jobs[static_cast<size_t>(j)].jobtype == tjobtype::j_research) research = j;
        ASSERT_GT(research, 0);
        run.LookMainList();
        // For the new module the laboratory's own research job is closed for this run and a
        // building job works on the laboratory.
        EXPECT_EQ(run.jobs[static_cast<size_t>(research)].status,
                  c.opens ? tjobstatus::js_close : tjobstatus::js_free);
        int32_t on_lab = 0;
        for (int32_t j = 1; j <= run.njobs; ++j) {
            const tjob& job = run.jobs[static_cast<size_t>(j)];
            if (job.jobtype == tjobtype::j_building && job.status == tjobstatus::js_open) {
                EXPECT_EQ(job.dest, lab);
                EXPECT_EQ(job.priority, magnitude(1));
                ++on_lab;
            }
        }
        EXPECT_EQ(on_lab, c.opens ? 1 : 0);
        EXPECT_EQ(run.zasoby[1], c.opens ? 90 : 100);
    }
}

TEST_F(SkirmishPlannerTest, CratesSeenMoveToTheirAmountAndAnUnreachableOneStaysOut) {
    Depot(10, 10, 0);
    Person(12, 12);
    auto crate = [](int32_t x, int32_t y, int32_t amount) {
        tcratecreate r;
        r.unitcr.x = x;
        r.unitcr.y = y;
        r.unitcr.nplaced = true;
        r.unitcr.nhp = 200;
        r.nkolik = amount;
        r.nstav2 = -1;
        return create_crates(r);
    };
    TQVUnit* near = crate(14, 12, 3);
    TQVUnit* far = crate(16, 13, 2);
    ASSERT_TRUE(near && far);
    const int32_t fog = side_fog[1];
    auto seen = [&](TQVUnit* c, int32_t count) {
        c->kdokolikvidi[static_cast<size_t>(fog)] = static_cast<uint8_t>(count);
        jakvidet(c->xs, c->ys, static_cast<size_t>(fog)) = count;
    };
    seen(near, 1);
    seen(far, 1);
    const int32_t near_code = near->xs + 1024 * near->ys, far_code = far->xs + 1024 * far->ys;
    // The far pile's pick-up expired before: it is never a target again.
    incl_sezn(far_code, Ski().crates[7]);
    TSkirmishRun run(Mc(), Ski());
    run.ActualizeCrates();
    EXPECT_TRUE(is_in_sezn(near_code, Ski().crates[3]));
    EXPECT_FALSE(is_in_sezn(far_code, Ski().crates[2]));
    // Seen again with another amount, the pile moves to that amount's set.
    near->stav1 = 5;
    run.ActualizeCrates();
    EXPECT_FALSE(is_in_sezn(near_code, Ski().crates[3]));
    EXPECT_TRUE(is_in_sezn(near_code, Ski().crates[5]));
    // Out of sight it keeps its entry, even when it changes.
    seen(near, 0);
    near->stav1 = 1;
    run.ActualizeCrates();
    EXPECT_TRUE(is_in_sezn(near_code, Ski().crates[5]));
    EXPECT_FALSE(is_in_sezn(near_code, Ski().crates[1]));
}

TEST_F(SkirmishPlannerTest, ADepotWithoutKnownCratesAsksForThemOnceACollectorIsDelegated) {
    TQVBuilding* d = Depot(10, 10, 0);
    TQVHuman* worker = Person(12, 14);
    Ski().mainlist = {Item(titemtype::i_material, 0, 0, 30)};
    TSkirmishRun run(Mc(), Ski());
    ASSERT_TRUE(run.Plan());
    // No crate is known: the collect job went to the worker, who was recommended.
    EXPECT_TRUE(Ski().nejsoubedny);
    EXPECT_EQ(run.doporuceny, worker->cislo);
    (void)d;
}

TEST_F(SkirmishPlannerTest, ACollectorOnItsWayKeepsItsCrateAndANewOneTakesTheNearestFreePile) {
    Depot(10, 10, 0);
    TQVHuman* on_way = Person(12, 14);
    TQVHuman* fresh = Person(13, 14);
    // A pile of 1 at distance 4 and one of 2 at distance 10 from the depot, both in sight.
    for (const auto& [x, amount] : {std::pair{14, 1}, std::pair{20, 2}}) {
        tcratecreate r;
        r.unitcr.x = x;
        r.unitcr.y = 10;
        r.unitcr.nplaced = true;
        r.unitcr.nhp = 200;
        r.nkolik = amount;
        r.nstav2 = -1;
        TQVUnit* c = create_crates(r);
        ASSERT_NE(c, nullptr);
        c->kdokolikvidi[static_cast<size_t>(side_fog[1])] = 1;
        jakvidet(x, 10, static_cast<size_t>(side_fog[1])) = 1;
    }
    // The first worker is already going for the farther pile.
    tukol* t = pridej_dalsi_ukol(*on_way, true);
    t->druh = 's';
    t->cilxs = 20;
    t->cilys = 10;
    Ski().mainlist = {Item(titemtype::i_material, 0, 0, 30)};
    TSkirmishRun run(Mc(), Ski());
    ASSERT_TRUE(run.Plan());
    ASSERT_EQ(run.beden, 2);
    ASSERT_NE(on_way->ukol, nullptr);
    EXPECT_EQ(on_way->ukol->druh, 's');
    EXPECT_EQ(on_way->ukol->cilxs, 20);
    // The other is sent to the nearest pile nobody fetches; each human takes one crate of it.
    ASSERT_NE(fresh->ukol, nullptr);
    EXPECT_EQ(fresh->ukol->druh, 's');
    EXPECT_EQ(fresh->ukol->cilxs, 14);
    EXPECT_EQ(fresh->ukol->cilys, 10);
    EXPECT_EQ(run.bedny[1].amount, 0);
    EXPECT_EQ(run.bedny[2].amount, 1);
}

TEST_F(SkirmishPlannerTest, AResearcherIsRetrainedFromWhereverItIs) {
    TQVBuilding* depot = Depot(10, 10, 0);
    TQVBuilding* lab = world->AddBuilding(find_building(7, 1), 20, 20, 1);
    TQVVehicle* car = world->AddVehicle(8, 20);
    const tmainitem line = Item(titemtype::i_research, 0, 5);
    enum class where { outside, in_vehicle, in_other_building, in_lab };
    struct {
        where at;
        // The orders, in order, of whoever gets them: the vehicle for a rider, else the human.
        std::vector<char> orders;
    } cases[] = {
        {where::outside, {'e', '!'}},
        {where::in_vehicle, {'U', 'e', '!'}},
        {where::in_other_building, {'u', 'e', '!'}},
        {where::in_lab, {'!'}},
    };
    int32_t x = 26;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        TQVHuman* h = Person(x++, 30, 1);
        if (c.at == where::in_vehicle) enter_vehicle(*h, *car);
        if (c.at == where::in_other_building) h->jeuvnitr = depot;
        if (c.at == where::in_lab) h->jeuvnitr = lab;
        TSkirmishRun run(Mc(), Ski());
        tjob& job = run.jobs[static_cast<size_t>(run.add_job(tjobtype::j_research, lab, 6))];
        job.status = tjobstatus::js_open;
        job.destitem = &line;
        job.desttech = 5;
        incl_sezn(h->cislo, job.people);
        run.Tasking();
        TQVUnit* given = c.at == where::in_vehicle ? static_cast<TQVUnit*>(car) : h;
        std::vector<char> orders;
        for (const tukol* t = given->ukol.get(); t; t = t->dalsi.get()) {
            orders.push_back(static_cast<char>(t->druh));
            if (t->druh == 'e') {
                EXPECT_EQ(t->cilobj, lab);
            }
            if (t->druh == '!') {
                EXPECT_EQ(t->param1, 4);
            }
        }
        EXPECT_EQ(orders, c.orders);
        if (c.at == where::in_vehicle) {
            EXPECT_EQ(h->ukol, nullptr);
        }
        // The laboratory is told to research the line's technology.
        ASSERT_NE(lab->ukol, nullptr);
        EXPECT_EQ(lab->ukol->druh, 'i');
        EXPECT_EQ(lab->ukol->param1, 5);
        if (c.at != where::in_vehicle) h->jeuvnitr = nullptr;
    }
}

TEST_F(SkirmishPlannerTest, AnApeTechnologyWaitsForAnApemanAndAPrerequisiteComesFirst) {
    Depot(10, 10, 100);
    TQVBuilding* lab = world->AddBuilding(find_building(7, 1), 20, 12, 1);
    Person(4, 20, 4);
    int32_t ape_class = 0;
    for (size_t c = 1; c < defhumans.classes.size() && ape_class == 0; ++c)
        if (static_cast<int32_t>(defhumans.classes[c].class_type) == 6)
            ape_class = static_cast<int32_t>(c);
    ASSERT_GT(ape_class, 0);
    // Technology 5 is made to need technology 6 for this test only.
    struct TRestore {
        tdeftech saved = deftechs[5];
        ~TRestore() { deftechs[5] = saved; }
    } restore;
    deftechs[5].req1 = 6;
    deftechs[5].req2 = 0;
    ASSERT_FALSE(techs[6][1].res);
    struct {
        int32_t tech;
        bool apeman;
        int32_t researched; // 0: the line opens no research job
    } cases[] = {
        {2, false, 0}, {11, false, 0}, {2, true, 2}, {11, true, 11}, {5, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tech * 10 + (c.apeman ? 1 : 0));
        if (c.apeman && Mc().units.size() < 2) Person(6, 20, ape_class);
        Ski().mainlist = {Item(titemtype::i_research, 0, c.tech)};
        TSkirmishRun run(Mc(), Ski());
        ASSERT_GE(run.InitUnits(), 1);
        run.InitJobs();
        run.LookMainList();
        int32_t opened = 0;
        for (int32_t j = 1; j <= run.njobs; ++j) {
            const tjob& job = run.jobs[static_cast<size_t>(j)];
            if (job.jobtype != tjobtype::j_research || job.status != tjobstatus::js_open) continue;
            EXPECT_EQ(job.owner, lab);
            EXPECT_EQ(job.dest, lab);
            EXPECT_EQ(job.priority, magnitude(1));
            opened = job.desttech;
        }
        EXPECT_EQ(opened, c.researched);
    }
}

TEST_F(SkirmishPlannerTest, ParkedVehiclesAreTakenToTheirParkingArea) {
    // Map area 1: the hexes (30, 30) and (31, 30).
    areas[1] = std::make_unique<tarea>();
    areas[1]->sel = std::make_unique<tselection>();
    *areas[1]->sel = {30, 30, 2, 1, {1, 1}, {}};
    nareas = 1;
    struct TAreasGone {
        ~TAreasGone() { delete_areas(); }
    } areas_gone;
    TQVVehicle* manual = world->AddVehicle(5, 25);
    TQVVehicle* computer = world->AddVehicle(9, 25);
    computer->controler = 3;
    TQVVehicle* parked = world->AddVehicle(30, 30);
    TQVHuman* driver = Person(6, 27, 3);
    for (TQVVehicle* v : {manual, computer, parked})
        McSkirmishParking(slot, v->cislo, true);
    // The manual vehicle's group parks in area 1; the others go to the main parking, area 1 too.
    tvehgroup& g = Ski().vehgroup[1];
    g.enabled = true;
    g.parking = {1, 1, 0, 0, 0};
    incl_sezn(manual->cislo, g.vehnumbers);
    McSkirmishMainParking(slot, 1);
    TSkirmishRun run(Mc(), Ski());
    EXPECT_EQ(run.get_parking_area(manual->cislo), 1);
    EXPECT_TRUE(run.parkuje(parked, 1));
    EXPECT_FALSE(run.parkuje(manual, 1));
    EXPECT_TRUE(run.parkuje(manual, 2));
    incl_sezn(driver->cislo, run.tmp_units[cat_people]);
    run.ParkJob();
    ASSERT_EQ(run.njobs, 1);
    const tjob& job = run.jobs[1];
    EXPECT_EQ(job.jobtype, tjobtype::j_parking);
    EXPECT_EQ(job.status, tjobstatus::js_open);
    EXPECT_EQ(job.priority, magnitude(3));
    // Only the manual vehicle outside its area needs a driver.
    EXPECT_EQ(job.maxpeople, 1);
    run.Proportion();
    run.Delegate();
    ASSERT_EQ(job.people.n, 1);
    run.Tasking();
    // The driver is sent to take the vehicle and drive it into the area.
    ASSERT_NE(driver->ukol, nullptr);
    EXPECT_EQ(driver->ukol->druh, 'E');
    EXPECT_EQ(driver->ukol->cilobj, manual);
    const tukol* then = driver->ukol->dalsi.get();
    ASSERT_NE(then, nullptr);
    EXPECT_EQ(then->druh, 'M');
    EXPECT_EQ(then->cilobj, nullptr);
    EXPECT_EQ(then->cilxs, 0);
    EXPECT_EQ(then->cilys, 0);
    EXPECT_EQ(then->param2, 1);
    // A computer-driven vehicle moves by itself; one in its area is left alone.
    ASSERT_NE(computer->ukol, nullptr);
    EXPECT_EQ(computer->ukol->druh, 'M');
    EXPECT_EQ(computer->ukol->param2, 1);
    EXPECT_EQ(parked->ukol, nullptr);
    EXPECT_EQ(manual->ukol, nullptr);
}

} // namespace
} // namespace kelm::test
