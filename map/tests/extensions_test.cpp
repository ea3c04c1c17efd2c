// Factory extensions over the demo rules: the five places, the nearest place, relinking, the
// extension tests and the deposit snapping.
#include "map/bases.h"
#include "map/extensions.h"
#include "map/power.h"
#include "map/tests/creation_fixture.h"
#include "rules/unit_lookups.h"
#include "rules/vehicle_rules.h"

#include <tuple>

namespace kelm {
namespace {

using test::CreationTest;

// Places factories, extensions and depots on the fixture's map and checks where extensions belong,
// when they are linked and what they allow. Bases and deposit markers are global, so both are
// cleared after the base SetUp and again before the base TearDown. An extension counts for its
// factory once it is finished and update_extensions has run, so the tests call that after changing
// an activity.
struct Extensions : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        clear_bases();
        init_specs();
    }
    void TearDown() override {
        clear_bases();
        init_specs();
        CreationTest::TearDown();
    }
    // Types of the demo rules: 1 depot, 4 factory, 5 track extension (kind 16).
    TQVBuilding* build(int type, int x, int y, int facing = 0) {
        tbuildingcreate r = building_at(x, y, type);
        r.unitcr.sm = static_cast<uint8_t>(facing);
        // With -1 here the factory still ends up in a base with a nonzero number, which the base
        // checks below rely on.
        r.nbase = -1;
        return create_building(r);
    }
};

TEST_F(Extensions, PlacesAroundAFactory) {
    struct Case {
        int32_t facing, place, x, y, new_facing;
    };
    // The facing goes in as the factory's and comes out as the extension's, turned along with it:
    // place 1 gives 5 at facing 0, and (5 + 2) mod 6 = 1 at facing 2. Places 0 and 6 do not exist
    // and change nothing. This is arithmetic alone; hex 50,50 need not be on the map.
    for (const Case& c : {Case{0, 1, 53, 53, 5}, Case{0, 2, 47, 50, 1}, Case{0, 3, 54, 50, 4},
                          Case{0, 4, 46, 46, 2}, Case{0, 5, 50, 54, 0}, Case{2, 1, 47, 50, 1},
                          Case{3, 5, 50, 46, 3}, Case{0, 6, 50, 50, 0}, Case{0, 0, 50, 50, 0}}) {
        int32_t x = 50, y = 50, facing = c.facing;
        get_ext_pos(x, y, facing, c.place);
        EXPECT_EQ(x, c.x) << c.facing << " " << c.place;
        EXPECT_EQ(y, c.y) << c.facing << " " << c.place;
        EXPECT_EQ(facing, c.place >= 1 && c.place <= 5 ? c.new_facing : c.facing);
    }
}

TEST_F(Extensions, NearestPlaceLinkingAndTheTests) {
    const int32_t fx = map->hminx[12] + 10, fy = 12;
    TQVBuilding* f = build(4, fx, fy);
    ASSERT_NE(f, nullptr);
    int32_t px = fx, py = fy, pf = 0;
    // Turns the factory's hex into its place 1, three columns and three rows further on, with
    // facing 5.
    get_ext_pos(px, py, pf, 1);

    // A point next to place 1 snaps onto it; one 11 hexes from the factory finds nothing.
    int32_t x = px + 1, y = py, facing = 3;
    TQVBuilding* found = nullptr;
    EXPECT_TRUE(find_ext_pos(x, y, facing, found, 1, 0));
    EXPECT_EQ(found, f);
    EXPECT_EQ(std::tuple(x, y, facing), std::tuple(px, py, pf));
    x = fx + 11;
    y = fy;
    EXPECT_FALSE(find_ext_pos(x, y, facing, found, 1, 0));
    EXPECT_EQ(x, fx + 11) << "unchanged";
    // A failed search leaves the factory pointer alone as well, so a caller must go by the
    // returned value and not by found.
    EXPECT_EQ(found, f);
    x = px;
    y = py;
    EXPECT_FALSE(find_ext_pos(x, y, facing, found, 2, 0)) << "no factory of that nation";
    // The same point matched with side 0, which accepts this side 1 factory; side 2 does not.
    EXPECT_FALSE(find_ext_pos(x, y, facing, found, 1, 2)) << "no factory of that side";

    TQVBuilding* e = build(5, px, py, pf);
    ASSERT_NE(e, nullptr);
    e->SetActivity(act_build);
    update_extensions(0);
    EXPECT_EQ(f->exts[1], nullptr) << "under construction";
    EXPECT_FALSE(has_extension(f, bud_etrack));
    e->SetActivity(act_none);
    update_extensions(1);
    // The link runs both ways: the factory holds the extension in the slot of its place, 1, and
    // the extension points back at the factory.
    EXPECT_EQ(f->exts[1], e);
    EXPECT_EQ(e->exts[1], f);
    EXPECT_TRUE(has_extension(f, bud_etrack));
    EXPECT_FALSE(has_extension(f, bud_egun));
    // A factory answers for these kinds by itself, with no extension of that kind attached.
    for (const int32_t kind : {int32_t{0}, int32_t{bud_workshop}, int32_t{bud_factory}})
        EXPECT_TRUE(has_extension(f, kind)) << kind;
    TQVBuilding* d = build(1, fx - 6, fy);
    EXPECT_FALSE(has_extension(d, 0)) << "a depot offers nothing";
    EXPECT_FALSE(has_extension(e, bud_etrack));

    ASSERT_NE(f->base, 0);
    EXPECT_TRUE(base_has_extension(f->base, bud_etrack, 1));
    EXPECT_FALSE(base_has_extension(f->base, bud_etrack, 2));
    EXPECT_FALSE(base_has_extension(0, bud_etrack, 1));
    // The search starts from any building given: the depot leads to the factory, and the factory
    // to itself.
    EXPECT_EQ(Find_factory(d, 0), f);
    EXPECT_EQ(Find_factory(f, 0), f);
    EXPECT_FALSE(VehicleCanBeConstructed(d, 1, 1, 1, 1)) << "not a factory";
}

// The demo's parts give no PRODUCED_IN (-1, made nowhere in particular): a bare factory makes them.
TEST_F(Extensions, APartProducedNowhereNeedsNoExtension) {
    TQVBuilding* f = build(4, map->hminx[12] + 10, 12);
    ASSERT_NE(f, nullptr);
    // Guards the premise: if the rules gave these parts a place of production, the checks below
    // would no longer test the -1 case.
    ASSERT_EQ(defvehicles.chassis[1].produced_in, -1);
    ASSERT_EQ(defvehicles.weapons[2].produced_in, -1);
    EXPECT_TRUE(has_extension(f, -1));
    EXPECT_TRUE(VehicleCanBeConstructed(f, 1, 1, 1, 2))
        << "wheels, combustion, manual, machine gun";
    TQVBuilding* d = build(1, map->hminx[12] + 4, 12);
    EXPECT_FALSE(has_extension(d, -1)) << "still only a workshop or factory";
}

TEST_F(Extensions, MinesSnapToTheNearestKnownDeposit) {
    const int32_t x0 = map->hminx[15] + 10, y0 = 15;
    auto marker = [](int32_t i, int32_t x, int32_t y, int8_t type, int group) {
        // The marker is reset first, so no group has seen it unless one is named; a group of -1
        // leaves it unknown to all.
        specs[static_cast<size_t>(i)] = tspec{};
        specs[static_cast<size_t>(i)].hx = x;
        specs[static_cast<size_t>(i)].hy = y;
        specs[static_cast<size_t>(i)].typ = type;
        if (group >= 0) specs[static_cast<size_t>(i)].videt[static_cast<size_t>(group)] = true;
    };
    marker(1, x0 + 5, y0, spec_oil, side_fog[1]);
    marker(2, x0 + 4, y0, spec_kelmium, side_fog[1]);
    marker(3, x0 - 4, y0, spec_oil, -1);
    // Markers are numbered from 1, and the helper does not count them, so the total is set by
    // hand.
    nspecs = 3;
    struct Case {
        bool oil;
        int32_t side;
        bool found;
        int32_t x;
    };
    // Side 1 knows the oil 5 hexes away, but that is out of reach, and the oil at 4 is unknown to
    // it, so nothing is found and x stays. Side -1 ignores what has been seen and takes the oil at
    // 4. The kelmium at 4 is found for side 1, which knows it, but not for side 2.
    for (const Case& c : {Case{true, 1, false, x0}, Case{true, -1, true, x0 - 4},
                          Case{false, 1, true, x0 + 4}, Case{false, 2, false, x0}}) {
        int32_t x = x0, y = y0;
        EXPECT_EQ(c.oil ? find_oil_pos(x, y, c.side) : find_sib_pos(x, y, c.side), c.found)
            << c.oil << " " << c.side;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, y0);
    }
}

} // namespace
} // namespace kelm
