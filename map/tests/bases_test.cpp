// Bases and pools over the demo rules: founding with separate or shared bases and pools, the
// choice of base by distance and crates, dissolving and renumbering, moving buildings between
// bases, and the costs, payments and refunds.
#include "map/bases.h"
#include "map/tests/creation_fixture.h"
#include "rules/game_constants.h"
#include "rules/unit_lookups.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace kelm {
namespace {

using test::CreationTest;

struct Bases : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        clear_bases();
        sepbases = seppools = true;
        MatDiff = 0;
        for (const auto& d : defbuildings.buildings)
            saved_types_.push_back({d.kind, d.upgraded_from, d.material});
        saved_vehicles_ = defvehicles;
    }
    void TearDown() override {
        clear_bases();
        sepbases = seppools = true;
        MatDiff = 0;
        for (size_t i = 0; i < saved_types_.size(); ++i) {
            auto& d = defbuildings.buildings[i];
            std::tie(d.kind, d.upgraded_from, d.material) = saved_types_[i];
        }
        defvehicles = saved_vehicles_;
        CreationTest::TearDown();
    }
    int cx() const { return map->hminx[15] + 8; }
    static constexpr int cy = 15;

    // Types of the demo rules: 1 depot (30 cans), 2 laboratory (15 cans, 5 oil), 5 track
    // extension, 7 bunker, 9 wall (4 cans).
    TQVBuilding* build(int type, int x, int y, int side = 1, int16_t base = -1) {
        tbuildingcreate r = building_at(x, y, type, side);
        r.nbase = base;
        TQVBuilding* b = create_building(r);
        EXPECT_NE(b, nullptr);
        return b;
    }
    static void set_crates(int32_t base, int32_t cans) { pool_of_base(base)->mats[1] = cans; }
    static std::string error_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.what();
        }
        return "";
    }

    std::vector<std::tuple<int32_t, int32_t, std::array<int32_t, 4>>> saved_types_;
    tdefvehicles saved_vehicles_;
};

TEST_F(Bases, FoundingWithSeparateOrSharedBasesAndPools) {
    struct Case {
        bool sep_bases, sep_pools;
        int32_t bases_after, pools_after, second_base;
        // After the first depot leaves.
        int32_t bases_left, pools_left;
    };
    for (const Case& c : {Case{true, true, 2, 2, 2, 1, 1}, Case{true, false, 2, 1, 2, 1, 1},
                          Case{false, true, 1, 1, 1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.sep_bases) + std::to_string(c.sep_pools));
        sepbases = c.sep_bases;
        seppools = c.sep_pools;
        MatDiff = 7;
        TQVBuilding* d1 = build(1, cx(), cy);
        ASSERT_EQ(nbases, 1);
        EXPECT_EQ(d1->base, 1);
        EXPECT_EQ(bases[1]->depot, d1);
        EXPECT_EQ(bases[1]->side, 1);
        EXPECT_EQ(pools[1]->mats, (std::array<int32_t, 4>{0, 7, 7, 7})) << "new pools hold MatDiff";
        TQVBuilding* lab = build(2, cx() + 3, cy);
        EXPECT_EQ(lab->base, 1) << "a building that founds nothing joins the nearest base";
        TQVBuilding* d2 = build(1, cx() + 6, cy);
        EXPECT_EQ(nbases, c.bases_after);
        EXPECT_EQ(npools, c.pools_after);
        EXPECT_EQ(d2->base, c.second_base);
        if (!c.sep_pools) {
            EXPECT_EQ(bases[2]->pool, bases[1]->pool);
        }

        remove_base(*d1);
        EXPECT_EQ(nbases, c.bases_left);
        EXPECT_EQ(npools, c.pools_left);
        if (c.sep_bases) {
            EXPECT_EQ(d1->base, nbases + 1) << "the leaving depot is kept out of the attachment";
            EXPECT_EQ(d2->base, 1) << "renumbered";
            EXPECT_EQ(bases[1]->depot, d2);
            EXPECT_EQ(lab->base, 1) << "re-attached to the remaining base";
            EXPECT_EQ(find_pool_number(bases[1]->pool), 1);
        } else {
            EXPECT_EQ(bases[1]->depot, d2) << "the side's other depot takes the base over";
            EXPECT_EQ(d1->base, 1);
        }
        for (TQVBuilding* b : {d1, lab, d2})
            discard(b);
        clear_bases();
    }
}

TEST_F(Bases, BaseErrorsKeepTheTables) {
    TQVBuilding* d = build(1, cx(), cy, 1, 0);
    EXPECT_EQ(d->base, 0);
    EXPECT_EQ(error_of([] { zarad_volne_budovy(); }), "Depot with no base.");
    nbases = maxbases;
    EXPECT_EQ(error_of([d] { find_base(*d); }), "Too many bases!");
    EXPECT_EQ(nbases, maxbases);
    nbases = 100;
    EXPECT_EQ(error_of([d] { find_base(*d); }), "Fatal error in bases!");
    EXPECT_EQ(nbases, 100);
    nbases = 0;
    found_missing_bases();
    EXPECT_EQ(d->base, 1) << "a map read without its bases founds the depot's";
    EXPECT_EQ(nbases, 1);
    nbases = 0;
    tpool stray;
    EXPECT_EQ(error_of([&stray] { find_pool_number(&stray); }), "Pool error.");
}

TEST_F(Bases, AMapsBaseNumbersWithoutItsBasesFoundEveryDepotsBase) {
    struct Case {
        std::string name;
        int16_t depot1, depot2, lab;
    };
    // Numbers the map names without holding those bases, and depots with none at all.
    for (const Case& c :
         {Case{"dangling numbers", 1, 2, 1}, Case{"no numbers", 0, 0, 0}, Case{"mixed", 7, 0, 3}}) {
        SCOPED_TRACE(c.name);
        clear_bases();
        TQVBuilding* d1 = build(1, cx(), cy, 1, c.depot1);
        TQVBuilding* d2 = build(1, cx() + 12, cy, 2, c.depot2);
        TQVBuilding* lab = build(2, cx(), cy + 6, 1, c.lab);
        ASSERT_EQ(nbases, 0);
        found_missing_bases();
        EXPECT_EQ(nbases, 2);
        ASSERT_NE(base_of(d1->base), nullptr);
        ASSERT_NE(base_of(d2->base), nullptr);
        EXPECT_EQ(base_of(d1->base)->depot, d1);
        EXPECT_EQ(base_of(d2->base)->depot, d2);
        EXPECT_EQ(base_of(d1->base)->side, 1);
        EXPECT_EQ(base_of(d2->base)->side, 2);
        EXPECT_EQ(lab->base, d1->base) << "the laboratory joins its side's base";
        for (TQVUnit* u :
             {static_cast<TQVUnit*>(lab), static_cast<TQVUnit*>(d2), static_cast<TQVUnit*>(d1)})
            discard(u);
    }
}

// A saved game may name a later base without the ones before it: the empty entries are no base to
// link to or to share a pool with.
TEST_F(Bases, AnEmptyEntryAmongTheBasesIsNoBase) {
    TQVBuilding* d1 = build(1, cx(), cy);
    TQVBuilding* d2 = build(1, cx() + 40, cy);
    TQVBuilding* lab = build(2, cx() + 40, cy + 6);
    ASSERT_EQ(nbases, 2);
    ASSERT_EQ(lab->base, 2);
    bases[1].reset();
    EXPECT_FALSE(can_LinkToBase(lab)) << "no other base of its side";
    EXPECT_EQ(error_of([d2] { remove_base(*d2); }), "");
    EXPECT_EQ(nbases, 1);
    EXPECT_EQ(lab->base, 0) << "no base left to join";
    (void)d1;
}

TEST_F(Bases, DistanceAndTheChoiceOfBase) {
    TQVBuilding* d = build(1, cx(), cy);
    auto far = [d](int32_t dx) { return unificated_distance(d, d->xs + dx, d->ys); };
    EXPECT_EQ(far(30), 30);
    d->health = 250;
    EXPECT_EQ(far(3), 999) << "a broken depot";
    d->health = 1000;
    d->SetActivity(act_build);
    EXPECT_EQ(far(3), 999) << "a new depot under construction";
    defbuildings.buildings[1].upgraded_from = bud_warehouse;
    EXPECT_EQ(far(3), 3) << "an upgrade under construction still serves";
    d->SetActivity(act_none);
    defbuildings.buildings[9].kind = bud_warehouse;
    TQVBuilding* w = build(9, cx() + 10, cy);
    EXPECT_EQ(unificated_distance(w, w->xs + 30, w->ys), 22) << "a warehouse counts 8 nearer";
    EXPECT_EQ(unificated_distance(nullptr, 0, 0), 999);
    ASSERT_EQ(nbases, 2);

    // Base 1 at d, base 2 ten hexes east. A point 2 hexes east of base 2 (12 from base 1): the
    // nearer base wins within reach only with at least as many crates.
    const int32_t px = w->xs + 2, py = w->ys;
    set_crates(1, 50);
    set_crates(2, 49);
    EXPECT_EQ(get_base(1, px, py), 1);
    set_crates(2, 50);
    EXPECT_EQ(get_base(1, px, py), 2);
    // Beyond reach of the first, any nearer base wins; beyond reach of all, none.
    set_crates(2, 0);
    EXPECT_EQ(get_base(1, d->xs + 40, py), 2);
    EXPECT_EQ(get_base(1, d->xs + 80, py), 0);
    EXPECT_EQ(get_base(2, px, py), 0) << "another side";

    // An extension joins the base of the building two hexes ahead of it.
    for (int32_t facing = 0; facing < 6; ++facing) {
        const int32_t ex = d->xs - 2 * dxh[static_cast<size_t>(facing)];
        const int32_t ey = d->ys - 2 * dyh[static_cast<size_t>(facing)];
        EXPECT_EQ(get_base_bc(5, facing, 1, ey, ex), 1) << facing;
        EXPECT_EQ(get_base_bc(5, facing, 1, ey + 1, ex), 0) << "an empty hex ahead";
    }
    EXPECT_EQ(get_base_bc(5, 0, 1, 2000, 2000), 0) << "off the map";
}

TEST_F(Bases, DissolvingRenumbersTheBasesAndPoolsBehind) {
    TQVBuilding* d1 = build(1, cx(), cy, 1);
    TQVBuilding* d2 = build(1, cx() + 4, cy, 2);
    TQVBuilding* d3 = build(1, cx() + 8, cy, 3);
    TQVBuilding* lab3 = build(2, cx() + 10, cy, 3);
    TQVBuilding* lab2 = build(2, cx() + 4, cy + 3, 2);
    ASSERT_EQ(lab3->base, 3);
    ASSERT_EQ(lab2->base, 2);
    tpool* pool3 = bases[3]->pool;
    remove_base(*d2);
    EXPECT_EQ(nbases, 2);
    EXPECT_EQ(npools, 2);
    EXPECT_EQ(bases[2]->side, 3);
    EXPECT_EQ(bases[2]->pool, pool3);
    EXPECT_EQ(pools[2].get(), pool3);
    EXPECT_EQ(d3->base, 2);
    EXPECT_EQ(lab3->base, 2);
    EXPECT_EQ(lab2->base, 0) << "side 2 has no base left";
    EXPECT_EQ(d1->base, 1);
    EXPECT_EQ(bases[3], nullptr) << "the slot behind the last base is cleared";
    remove_base(*lab3);
    EXPECT_EQ(nbases, 2) << "only a base's own depot dissolves it";
}

TEST_F(Bases, MovingBuildingsBetweenBases) {
    TQVBuilding* d1 = build(1, cx(), cy);
    TQVBuilding* lab = build(2, cx() + 3, cy);
    TQVBuilding* d2 = build(1, cx() + 10, cy);
    build(1, cx() + 2, cy + 6, 2);
    ASSERT_EQ(lab->base, 1);
    EXPECT_TRUE(can_change_base(lab, 2));
    EXPECT_FALSE(can_change_base(lab, 1)) << "its own base";
    EXPECT_FALSE(can_change_base(lab, 3)) << "another side's base";
    EXPECT_FALSE(can_change_base(lab, 4)) << "no such base";
    EXPECT_FALSE(can_change_base(d1, 2)) << "a depot stays";
    max_distance = 5;
    EXPECT_FALSE(can_change_base(lab, 2)) << "out of reach";
    max_distance = 26;
    EXPECT_TRUE(can_LinkToBase(d2)) << "the lab may move to base 2";
    EXPECT_FALSE(can_LinkToBase(nullptr));
    EXPECT_EQ(depot_dist(1, cx() + 8, cy), 2);
    EXPECT_EQ(depot_dist(4, cx(), cy), 9999);
    EXPECT_EQ(get_player_base(1), 2);
    EXPECT_EQ(get_player_pool(2), 3);

    // A depot that takes over attaches the buildings that now prefer it.
    set_crates(2, 100);
    TQVBuilding* lab2 = build(2, cx() + 8, cy);
    EXPECT_EQ(lab2->base, 2);
    lab2->base = 1;
    zarad_agresivne_budovy(2);
    EXPECT_EQ(lab2->base, 2);
    EXPECT_EQ(lab->base, 1) << "still prefers base 1";
    unlink_base(1);
    EXPECT_EQ(lab->base, 1) << "re-attached to the same choice";
    EXPECT_EQ(d1->base, 1);
}

TEST_F(Bases, AChangeOfSideTakesAMainBuildingsBaseAlong) {
    TQVBuilding* d1 = build(1, cx(), cy, 1);
    TQVBuilding* lab = build(2, cx() + 3, cy, 1);
    TQVBuilding* d2 = build(1, cx() + 12, cy, 2);
    TQVBuilding* lab2 = build(2, cx() + 12, cy + 3, 2);
    ASSERT_EQ(lab->base, 1);
    ASSERT_EQ(lab2->base, 2);
    const auto change_side = [](TQVBuilding* b, uint8_t side) {
        b->strana = side;
        base_building_changed_side(*b);
    };

    // The depot takes its base to side 2; the laboratory, still side 1's, finds no base of its
    // own side and stays without one.
    change_side(d1, 2);
    recompute_bases();
    EXPECT_EQ(bases[1]->side, 2);
    EXPECT_EQ(d1->base, 1);
    EXPECT_EQ(lab->base, 0);
    // Moved as well, it joins the nearest base of its new side.
    change_side(lab, 2);
    recompute_bases();
    EXPECT_EQ(lab->base, 1);

    // A building that is not its base's depot only leaves the base.
    change_side(lab2, 3);
    recompute_bases();
    EXPECT_EQ(lab2->base, 0);
    EXPECT_EQ(bases[2]->side, 2);
    EXPECT_EQ(d2->base, 2);
}

TEST_F(Bases, CostsPaymentsAndRefunds) {
    TQVBuilding* d = build(1, cx(), cy);
    tcost cost;
    cena_budovy(2, cost);
    EXPECT_EQ(cost, (tcost{0, 15, 5, 0}));
    cena_budovy(0, cost);
    EXPECT_EQ(cost, (tcost{}));

    // A laboratory (15 cans, 5 oil) from a pool with a discount of crates, MatDiff 1000.
    struct Case {
        tcost held, discount;
        bool paid;
        tcost held_after, discount_after;
    };
    MatDiff = 1000;
    for (const Case& c : {Case{{0, 15, 5, 0}, {}, true, {0, 0, 0, 0}, {}},
                          Case{{0, 14, 5, 0}, {}, false, {0, 14, 5, 0}, {}},
                          Case{{0, 5, 5, 0}, {0, 10, 0, 0}, true, {0, 0, 0, 0}, {}},
                          Case{{0, 0, 5, 0}, {0, 20, 0, 3}, true, {0, 0, 0, 0}, {0, 5, 0, 3}}}) {
        for (size_t i = 1; i <= 3; ++i)
            pools[1]->mats[i] = c.held[i] + MatDiff;
        tcost discount = c.discount;
        EXPECT_EQ(Test_odecteni_ceny_budovy(2, 1, discount, false), c.paid);
        EXPECT_EQ(discount, c.discount) << "a test pays nothing";
        EXPECT_EQ(odecti_cenu_budovy(2, 1, discount), c.paid);
        for (size_t i = 1; i <= 3; ++i)
            EXPECT_EQ(pools[1]->mats[i] - MatDiff, c.held_after[i]) << i;
        EXPECT_EQ(discount, c.discount_after);
    }
    tcost none{};
    EXPECT_FALSE(Test_odecteni_ceny_budovy(2, 0, none, false)) << "no base";
    defbuildings.buildings[9].material = {};
    EXPECT_TRUE(Test_odecteni_ceny_budovy(9, 0, none, true)) << "free without a base";

    // A vehicle is the sum of its parts; weapon 0 adds nothing.
    auto& v = defvehicles;
    v.chassis[1].material = {0, 10, 4, 1};
    v.engines[1].material = {0, 3, 2, 0};
    v.controls[1].material = {0, 1, 0, 0};
    v.weapons[1].material = {0, 6, 0, 2};
    cena_vozidla(1, 1, 1, cost, 1);
    EXPECT_EQ(cost, (tcost{0, 20, 6, 3}));
    cena_vozidla(1, 1, 1, cost, 0);
    EXPECT_EQ(cost, (tcost{0, 14, 6, 1}));
    pools[1]->mats = {0, MatDiff + 20, MatDiff + 6, MatDiff + 3};
    EXPECT_FALSE(test_odecti_cenu_vozidla(1, 1, 1, 0, 1));
    EXPECT_TRUE(odecti_cenu_vozidla(1, 1, 1, 1, 1));
    EXPECT_EQ(pools[1]->mats, (std::array<int32_t, 4>{0, MatDiff, MatDiff, MatDiff}));
    EXPECT_FALSE(odecti_cenu_zbrane(1, 1)) << "6 crates missing";
    pools[1]->mats[1] += 6;
    pools[1]->mats[3] += 2;
    EXPECT_TRUE(odecti_cenu_zbrane(1, 1));

    // Recycling returns oil in full and the rest by the ratio, halves to even.
    tmaterial m;
    GetMaterialFromRecycle(1, 1, 1, m, 0.5, 1);
    EXPECT_EQ(m, (tmaterial{29, 10, 6, 2, 0}));

    // Dismantling returns crates only; the total counts all three. A laboratory adds its module
    // above the basic kind (the track extension's 10 cans), not the basic module.
    TQVBuilding* lab = build(2, cx() + 3, cy);
    lab->druh1 = 8;
    lab->druh2 = 5;
    GetMaterialFromDismantlement(lab, m, 0.5);
    EXPECT_EQ(m, (tmaterial{14, 12, 0, 0, 0})) << "12.5 and 2.5 round to even";
    // An upgraded building adds the crates of the kind it was upgraded from.
    defbuildings.buildings[7].upgraded_from = bud_depot;
    TQVBuilding* bunker = build(7, cx() + 5, cy);
    GetMaterialFromDismantlement(bunker, m, 1.0);
    EXPECT_EQ(m, (tmaterial{45, 45, 0, 0, 0}));
    GetMaterialFromDismantlement(nullptr, m, 1.0);
    EXPECT_EQ(m, (tmaterial{}));

    pools[1]->mats = {0, 0, 0, 0};
    AddMaterialToBase(d->base, {45, 45, 3, 2, 9});
    AddMaterialToBase(0, {45, 45, 3, 2, 9});
    EXPECT_EQ(pools[1]->mats, (std::array<int32_t, 4>{0, 45, 3, 2}));
}

} // namespace
} // namespace kelm
