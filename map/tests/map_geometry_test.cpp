#include "core/diag/assertion.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

struct Geometry : ::testing::Test {
    void SetUp() override { map_create(20, 20); }
    void TearDown() override {
        map_kill(map);
        map = nullptr;
        jednotky.clear();
        njednotek = 0;
        tick = 0;
    }
    void put(TQVUnit& u, int32_t x, int32_t y) {
        u.xs = x;
        u.ys = y;
        hexes[y][x].jedn = &u;
    }
};

TEST_F(Geometry, ValidityAndClamping) {
    EXPECT_FALSE(invalid_hex(0, 0));
    EXPECT_TRUE(invalid_hex(-1, 0));
    EXPECT_TRUE(invalid_hex(0, 2)); // row 2 starts at column 1
    EXPECT_TRUE(invalid_hex(5, 20));
    EXPECT_TRUE(invalid_hex(5, 100000));
    hexes[3][5].typ = hexhranicni;
    EXPECT_TRUE(invalid_or_bordering_hex(5, 3));
    hexes[3][5].typ = hexustupovy7;
    EXPECT_FALSE(invalid_or_bordering_hex(5, 3));
    int32_t x = -4, y = 25;
    Validate_hex(x, y);
    EXPECT_EQ(y, 19);
    EXPECT_EQ(x, 10);
    x = 99, y = -3;
    Validate_hex(x, y);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, 19);
    TQVUnit u;
    put(u, 4, 4);
    EXPECT_EQ(Is_something_at_hex(4, 4), 1);
    hexes[5][5].prek = reinterpret_cast<tprekazka*>(&u);
    EXPECT_EQ(Is_something_at_hex(5, 5), 2);
    EXPECT_EQ(Is_something_at_hex(6, 6), 0);
    EXPECT_THROW(middle_node_to_hex(0, 0, x, y), EAssertionFailed);
}

TEST_F(Geometry, DistanceTable) {
    EXPECT_EQ(rvzd[100][100], 8645);
    EXPECT_EQ(rvzd[2][1], 149);
    EXPECT_EQ(rvzd[-1][-1], 86);
    EXPECT_EQ(rvzd[500][0], 8645);
    EXPECT_EQ(rvzd[0][-101], 8645);
}

TEST_F(Geometry, NextToAndBehind) {
    TQVHuman h, other;
    put(h, 5, 5);
    put(other, 6, 6);
    EXPECT_TRUE(je_vedle(&h, &other));
    EXPECT_TRUE(je_vedle_simple(&h, &other));
    EXPECT_FALSE(je_vedle(&h, nullptr));
    hexes[6][6].jedn = nullptr;
    put(other, 7, 7);
    EXPECT_FALSE(je_vedle(&h, &other));

    TQVVehicle v;
    v.velikost = velikost7;
    v.smer = 1; // facing right: behind is direction 4, two steps
    put(v, 10, 10);
    TQVHuman rear;
    put(rear, 8, 10);
    EXPECT_TRUE(je_vedle(&v, &rear));
    EXPECT_TRUE(vozidlo_je_vedle(&v, &rear));
    EXPECT_TRUE(je_za(&rear, &v));
    EXPECT_TRUE(je_presne_za(&rear, &v));
    TQVHuman side;
    put(side, 12, 10); // radius 2 in front
    EXPECT_TRUE(vozidlo_je_vedle(&v, &side));
    EXPECT_FALSE(je_za(&side, &v));
    TQVHuman diag;
    put(diag, 8, 9); // the rear hex plus a step in direction smer + 5
    EXPECT_TRUE(je_za(&diag, &v));
    EXPECT_FALSE(je_presne_za(&diag, &v));
    TQVHuman far;
    put(far, 13, 10); // radius 3: only the bigger vehicles reach it
    EXPECT_FALSE(vozidlo_je_vedle(&v, &far));
    v.velikost = velikost10;
    EXPECT_TRUE(vozidlo_je_vedle(&v, &far));
    v.velikost = velikost1;
    EXPECT_THROW(je_za(&rear, &v), EAssertionFailed);
    EXPECT_THROW(je_presne_za(&rear, &v), EAssertionFailed);
    // At the map's edge the neighbours outside are empty, never read.
    TQVHuman corner;
    put(corner, 0, 0);
    EXPECT_FALSE(je_vedle(&corner, &other));
}

TEST_F(Geometry, CratesNextToUnits) {
    TQVHuman h;
    h.smer = 0;
    put(h, 5, 5);
    TQVUnit c1, c2;
    c1.CrateType = 1;
    c2.CrateType = 2;
    put(c1, 5, 4); // direction 0
    put(c2, 6, 5); // direction 1
    EXPECT_EQ(Je_vedle_bedna(&h, 2), &c2);
    EXPECT_EQ(Je_vedle_bedna(&h, 3), &c2); // last ready one examined
    EXPECT_EQ(Je_vedle_bedna(&h, 0), &c1);
    c1.stav2 = 10; // not yet materialised
    c2.stav2 = 10;
    EXPECT_EQ(Je_vedle_bedna(&h, 0), nullptr);
    tick = 10;
    EXPECT_EQ(Je_vedle_bedna(&h, 1), &c1);

    TQVVehicle v;
    v.velikost = velikost7;
    v.smer = 1;
    put(v, 12, 12);
    TQVUnit c3;
    put(c3, 13, 12); // in front: not looked at
    EXPECT_EQ(Je_vedle_bedna(&v, 0), nullptr);
    hexes[12][13].jedn = nullptr;
    put(c3, 10, 11); // behind, beside the rear hex
    EXPECT_EQ(Je_vedle_bedna(&v, 0), &c3);
}

TEST_F(Geometry, Entrances) {
    TQVBuilding b;
    b.xs = 10;
    b.ys = 10;
    b.vchody = std::make_shared<thexshape>();
    b.vchody->count = 1;
    b.vchody->points = {{-2, 0}};
    b.okoli = std::make_shared<thexshape>();
    b.okoli->count = 1;
    b.okoli->points = {{3, 3}};
    TQVHuman h;
    h.xs = 8;
    h.ys = 10;
    EXPECT_TRUE(je_ve_vchodu(&h, &b));
    h.xs = 13;
    h.ys = 13;
    EXPECT_FALSE(je_ve_vchodu(&h, &b));
    b.vchody->count = 0; // no entrances: the ring counts
    EXPECT_TRUE(je_ve_vchodu(&h, &b));
    h.xs = 100;
    EXPECT_FALSE(je_ve_vchodu(&h, &b));
    b.vchody->count = 1;
    TQVVehicle v;
    v.velikost = velikost7;
    v.smer = 4; // reference hex is one step ahead of the centre's back: position - step(4)
    v.xs = 7;
    v.ys = 10;
    EXPECT_TRUE(je_ve_vchodu(&v, &b));
    jednotky[3] = &b;
    njednotek = 3;
    EXPECT_EQ(je_ve_vchodu_budovy(&v), &b);
    // A unit without an entrance hex (a crate, a car of another size) is reported and tried at
    // (0, 0): far from the building it is in no entrance, and the game goes on.
    TQVUnit crate;
    EXPECT_FALSE(je_ve_vchodu(&crate, &b));
    TQVVehicle small;
    small.velikost = velikost1;
    EXPECT_FALSE(je_ve_vchodu(&small, &b));
    // A building whose entrance lies at (0, 0) takes it in.
    b.xs = 2;
    b.ys = 0;
    EXPECT_TRUE(je_ve_vchodu(&crate, &b));
}

TEST_F(Geometry, ViewRectangleStaysOnTheMap) {
    map_kill(map);
    map = nullptr;
    mvr = tmapviewrect{};
    mvr.x = 1001;
    NormalizeMvrXY();
    EXPECT_EQ(mvr.x, 1001); // nothing without a map
    map_create(40, 20);     // scrollable rectangle ends at 49 * 28 - 19 * 14 = 1106
    mvr.x = 1001;
    mvr.y = -500;
    mvr.idx = 599;
    mvr.idy = 100;
    NormalizeMvrXY();
    EXPECT_EQ(mvr.idx, 600);
    EXPECT_EQ(mvr.x, map->scrollable_rect.Right - 600);
    EXPECT_EQ(mvr.y, map->scrollable_rect.Top);
    mvr.x = 101;
    NormalizeMvrXY();
    EXPECT_EQ(mvr.x, 100);
    EXPECT_EQ(map->scrollable_rect.Right, 1106);
    // The picture geometry sees the same view.
    ASSERT_TRUE(DrawWorld.mvr);
    EXPECT_EQ(DrawWorld.mvr()->x, 100);
    EXPECT_EQ(DrawWorld.mvr()->idx, 600);
}

} // namespace
} // namespace kelm
