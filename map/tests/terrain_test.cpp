// Terrain movement costs, blocking, preparation from heights and the drive tests on small maps.
#include "map/drive_tests.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "map/terrain_preparation.h"
#include "map/testing/map_state_hooks.h"
#include "map/unit_placement.h"
#include "rules/env_rules.h"
#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

struct TerrainFixture : ::testing::Test {
    // A map of 14 x 14 hexes of terrain 1, flat, no grass, prepared.
    void SetUp() override {
        map_create(14, 14);
        for_each([](thex& h) { h.teren = 1; });
        mikrodat_init();
        uprav_mapu_bez_zmeny_vysek();
    }
    void TearDown() override {
        for_each([](thex& h) {
            h.jedn = nullptr;
            h.prek = nullptr;
        });
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        searchmode = searchmode_normal;
        ClearHexChangeList();
    }
    template <typename F> static void for_each(F f) {
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                f(hexes[y][x]);
    }
    // A hex well inside the map.
    static constexpr int32_t cx = 10, cy = 7;
    thex& at(int32_t x, int32_t y) { return hexes[y][x]; }
};

TEST(TerrainTables, PeopleAndVehicleCosts) {
    mikrodat_init();
    struct Case {
        int32_t sm, svah, index;
        uint16_t cost;
    };
    const Case cases[] = {
        {0, 0, 0, 25},         // flat, no grass
        {3, 0, 0, 25},         // in every direction
        {0, 0, 15 + 48, 48},   // full untrampled grass: 47.5 rounds to even
        {0, 0, 15, 32},        // full grass trampled flat: 130 / 4 = 32.5 rounds to even
        {0, 5 * 8 + 0, 0, 0},  // steepness 5 is impassable
        {0, 6 * 8 + 2, 0, 0},  // and steepness 6
        {0, 1 * 8 + 6, 0, 0},  // undetermined slope direction
        {0, 0, neschudne, 0},  // unwalkable index
        {0, 2 * 8 + 0, 0, 40}, // up a steepness-2 slope: 100 * 16 / 10 / 4
        {3, 2 * 8 + 0, 0, 22}, // against it: 100 * 9 / 10 / 4 = 22.5
        {1, 1 * 8 + 0, 0, 30}, // 60 degrees on steepness 1: 100 * 12 / 10 / 4
        {5, 1 * 8 + 0, 0, 30}, // the other side alike
        {2, 1 * 8 + 0, 0, 25}, // 120 degrees on steepness 1: 100 * 10 / 10 / 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(tab_narocnost_lidi_na_svahu[c.sm][c.svah][c.index], c.cost)
            << "direction " << c.sm << " slope " << c.svah << " index " << c.index;
    // Vehicles: flat normal terrain (factor 4) with base 100 is 25; class 5 of wheels is 0.
    EXPECT_EQ(tab_narocnost_pro_auta[pohyb_kola][4], 25);
    EXPECT_EQ(tab_narocnost_pro_auta[movement_Tracked][8 * 64 + 4], 62); // 250 / 4 = 62.5
    EXPECT_EQ(tab_narocnost_pro_auta[pohyb_kola][5 * 64 + 4], 0);
    EXPECT_EQ(tab_narocnost_pro_auta[pohyb_specialni_pasy][4], 32); // 130 / 4 = 32.5
    EXPECT_EQ(tab_narocnost_pro_auta[pohyb_kola][0], 0);
    EXPECT_EQ(tab_narocnost_pro_auta[pohyb_kola][neprujezdne], 0);
}

TEST_F(TerrainFixture, EdgesAndBlocking) {
    // Row 0 and the row ends are border hexes, the next ring the 7-hex border.
    EXPECT_EQ(at(map->hminx[0] + 5, 0).typ, hexhranicni);
    EXPECT_EQ(at(map->hminx[5], 5).typ, hexhranicni);
    EXPECT_EQ(at(map->hmaxx[5], 5).typ, hexhranicni);
    EXPECT_EQ(at(map->hminx[5] + 1, 5).typ, hexhranicni7);
    EXPECT_EQ(at(map->hminx[1] + 5, 1).typ, hexhranicni7);
    EXPECT_EQ(at(cx, cy).typ, hexnormalni);
    EXPECT_EQ(at(map->hminx[5], 5).blokovano, 10);
    EXPECT_EQ(at(map->hminx[5] + 1, 5).blokovano, 2);
    EXPECT_EQ(at(cx, cy).blokovano, 0);
    // An obstacle blocks its hex for both and its neighbours for vehicles.
    tprekazka o;
    at(cx, cy).prek = &o;
    nastav_blokovani_lokalne(cx, cy, 1);
    EXPECT_EQ(at(cx, cy).blokovano, 10);
    EXPECT_EQ(at(cx + 1, cy).blokovano, 2);
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 0), 0);
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx + 1, cy, 0), 25);
    EXPECT_EQ(narocnost_hexu_pro_auto(cx, cy, 1, pohyb_kola), 0);
    // Retreating ignores the retreat bits only: a retreat-zone hex becomes passable.
    at(cx - 2, cy).typ = hexustupovy;
    nastav_blokovani_hexu(cx - 2, cy);
    EXPECT_EQ(at(cx - 2, cy).blokovano, 5);
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx - 2, cy, 0), 0);
    searchmode = searchmode_ustup;
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx - 2, cy, 0), 25);
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 0), 0);
}

TEST_F(TerrainFixture, TerrainTypesOnFootAndByVehicle) {
    struct Case {
        uint8_t teren;
        bool unwalkable;
        uint16_t foot;
    };
    const Case cases[] = {{1, false, 25}, {3, true, 0},   {4, true, 0},   {6, true, 0},
                          {5, false, 50}, {8, false, 75}, {2, false, 25}, {7, false, 25}};
    for (const Case& c : cases) {
        at(cx, cy).teren = c.teren;
        nastav_narocnosti();
        EXPECT_EQ(at(cx, cy).terenprolidi == neschudne, c.unwalkable) << int(c.teren);
        EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 2), c.foot) << int(c.teren);
    }
    // A hex next to unwalkable water is closed to vehicles in all seven slots.
    at(cx, cy).teren = 4;
    nastav_narocnosti();
    for (int32_t s = 0; s <= 6; ++s)
        EXPECT_EQ(at(cx + 1, cy).terenproauta[s], neprujezdne);
    EXPECT_EQ(narocnost_hexu_pro_auto(cx + 2, cy, 4, pohyb_kola), 0);
    // Hovercraft pay 25 over the water and 50 on the shore beside it.
    EXPECT_EQ(narocnost_hexu_pro_auto(cx + 1, cy, 4, pohyb_vznasedlo), 25);
    EXPECT_EQ(narocnost_hexu_pro_auto(cx + 2, cy, 4, pohyb_vznasedlo), 50);
    // ... unless a neighbour of the shore holds a unit.
    TQVHuman h;
    at(cx + 1, cy - 1).jedn = &h;
    EXPECT_EQ(narocnost_hexu_pro_auto(cx + 2, cy, 4, pohyb_vznasedlo), 0);
    at(cx + 1, cy - 1).jedn = nullptr;
    // Terrain factor: the hex and its six neighbours of terrain 1 give 4, flat: 25 for wheels.
    EXPECT_EQ(at(cx - 3, cy).terenproauta[6], 4);
    EXPECT_EQ(narocnost_hexu_pro_auto(cx - 4, cy, 1, pohyb_kola), 25);
}

// Bulldozers and behemoths enter a hex one step from the source. A target that blocks vehicles
// can be cleared: a removable obstacle on it costs 25; else the obstacles on its neighbours
// decide: any that cannot be removed closes it, removable ones cost a bulldozer 35 along its
// facing (or with no direction) and 50 across it, a behemoth 75; with no obstacle it stays
// closed. An open target costs what it costs any vehicle; a target off the hex kinds 1..3 or
// unreachable is closed.
TEST_F(TerrainFixture, BulldozersAndBehemothsClearTheirWay) {
    tdefenviroment& removable = defenviroments.enviroments[1];
    tdefenviroment& fixed = defenviroments.enviroments[2];
    const bool saved_removable = removable.destroy, saved_fixed = fixed.destroy;
    removable.destroy = true;
    fixed.destroy = false;
    // From (cx, cy) in direction 3 the target is (cx, cy + 1); (cx + 1, cy + 2) lies beside it
    // in direction 2, (cx - 1, cy + 1) in direction 4.
    const int32_t tx = cx, ty = cy + 1;
    struct Obstacle {
        int32_t x, y;
        uint8_t sada;
    };
    struct Case {
        const char* what;
        std::vector<Obstacle> obstacles;
        int32_t smer, smerobj; // the step's direction (6: the source itself) and the facing
        uint8_t typ;           // the target's hex kind
        bool unreachable;
        uint16_t bulldozer, behemoth;
    };
    const Case cases[] = {
        {"open ground", {}, 3, 3, hexnormalni, false, 25, 25},
        {"a removable obstacle on it", {{tx, ty, 1}}, 3, 0, hexnormalni, false, 25, 25},
        {"a fixed obstacle on it, none around", {{tx, ty, 2}}, 3, 3, hexnormalni, false, 0, 0},
        {"a removable one beside it, along the facing",
         {{tx + 1, ty + 1, 1}},
         3,
         3,
         hexnormalni,
         false,
         35,
         75},
        {"a removable one beside it, across the facing",
         {{tx + 1, ty + 1, 1}},
         3,
         0,
         hexnormalni,
         false,
         50,
         75},
        {"a removable and a fixed one beside it",
         {{tx + 1, ty + 1, 1}, {tx - 1, ty, 2}},
         3,
         3,
         hexnormalni,
         false,
         0,
         0},
        // A seven-hex border hex is closed to vehicles by its blocking byte, yet its kind lets
        // an obstacle on it be cleared; the outer kinds do not.
        {"a seven-hex border hex", {}, 3, 3, hexhranicni7, false, 0, 0},
        {"a seven-hex border hex with a removable obstacle",
         {{tx, ty, 1}},
         3,
         3,
         hexhranicni7,
         false,
         25,
         25},
        {"a border hex with a removable obstacle", {{tx, ty, 1}}, 3, 3, hexhranicni, false, 0, 0},
        {"a retreat hex with a removable obstacle", {{tx, ty, 1}}, 3, 3, hexustupovy, false, 0, 0},
        {"unreachable, with a removable obstacle", {{tx, ty, 1}}, 3, 3, hexnormalni, true, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<tprekazka> objects(c.obstacles.size());
        for (size_t i = 0; i < c.obstacles.size(); ++i) {
            objects[i].sada = c.obstacles[i].sada;
            at(c.obstacles[i].x, c.obstacles[i].y).prek = &objects[i];
        }
        at(tx, ty).typ = c.typ;
        at(tx, ty).unreachable = c.unreachable;
        nastav_blokovani_lokalne(tx, ty, 2);
        nastav_narocnosti_lokalne(tx, ty, 3);
        // The source one step back against the direction, or the target itself.
        const int32_t sx = c.smer == 6 ? tx : tx - dxh[c.smer];
        const int32_t sy = c.smer == 6 ? ty : ty - dyh[c.smer];
        EXPECT_EQ(narocnost_hexu_pro_buldozer(nullptr, sx, sy, c.smer, c.smerobj, pohyb_kola),
                  c.bulldozer)
            << c.what;
        EXPECT_EQ(narocnost_hexu_pro_behemoth(nullptr, sx, sy, c.smer, pohyb_kola), c.behemoth)
            << c.what;
        for (const Obstacle& o : c.obstacles)
            at(o.x, o.y).prek = nullptr;
        at(tx, ty).typ = hexnormalni;
        at(tx, ty).unreachable = false;
        nastav_blokovani_lokalne(tx, ty, 2);
        nastav_narocnosti_lokalne(tx, ty, 3);
    }
    // With no direction the target is the source itself, which counts as along the facing.
    tprekazka beside;
    beside.sada = 1;
    at(tx + 1, ty + 1).prek = &beside;
    nastav_blokovani_lokalne(tx, ty, 2);
    EXPECT_EQ(narocnost_hexu_pro_buldozer(nullptr, tx, ty, 6, 0, pohyb_kola), 35);
    at(tx + 1, ty + 1).prek = nullptr;
    nastav_blokovani_lokalne(tx, ty, 2);
    removable.destroy = saved_removable;
    fixed.destroy = saved_fixed;
}

// The GROUNDS section's multipliers are the ones the costs use, as a mod's rules give them.
TEST_F(TerrainFixture, TheRulesTerrainMultipliersCount) {
    struct Case {
        uint8_t teren;
        int32_t multiplier;
        bool unwalkable;
        uint16_t foot;
        uint16_t wheels_factor; // vehicle index of a hex amid six neighbours of the same terrain
    };
    const Case cases[] = {
        {4, 3, false, 75, 12},  // built-in 0 (impassable): the rules make it three times dear
        {5, 1, false, 25, 4},   // built-in 2: the rules make it plain
        {2, 2, false, 50, 8},   // built-in 1
        {1, 0, true, 0, 0},     // built-in 1: the rules close it to walkers
        {3, 9, false, 125, 20}, // above the largest multiplier: taken as 5
        {6, -4, true, 0, 0},    // below 0: taken as 0
    };
    for (const Case& c : cases) {
        for_each([](thex& h) { h.teren = 7; });
        nartab[c.teren] = c.multiplier;
        for (int32_t i = 0; i <= 6; ++i)
            at(cx + dxh[i], cy + dyh[i]).teren = c.teren;
        nastav_narocnosti();
        EXPECT_EQ(at(cx, cy).terenprolidi == neschudne, c.unwalkable) << int(c.teren);
        EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 2), c.foot) << int(c.teren);
        if (!c.unwalkable) {
            EXPECT_EQ(at(cx, cy).terenproauta[6], c.wheels_factor) << int(c.teren);
        }
        reset_world_rules();
    }
}

TEST_F(TerrainFixture, GrassRaisesTheFootCost) {
    // Full untrampled grass on the centre node and its six neighbours: index 15 + 48 = 63.
    for (int32_t d = 0; d <= 6; ++d) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(cx, cy, d, nx, ny);
        nodes[ny][nx].trava1 = 15;
        nodes[ny][nx].trava2 = 3 << 6;
    }
    spocti_narocnosti(cx, cy);
    EXPECT_EQ(at(cx, cy).terenprolidi, 63);
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 0), 48);
}

// The people index weighs the hex's centre node three times and each of the six around it once,
// over nine, truncated: the grass amount and the upright state alike.
TEST_F(TerrainFixture, FootIndexWeighsTheCentreNodeThreeTimes) {
    struct Node {
        int32_t dir; // 6: the centre node
        uint8_t amount, upright;
    };
    struct Case {
        std::vector<Node> nodes;
        uint8_t index;
    };
    const Case cases[] = {
        {{{6, 9, 3}}, 3 + 16 * 1},                          // 27 / 9, 9 / 9
        {{{0, 9, 3}}, 1 + 16 * 0},                          // 9 / 9, 3 / 9
        {{{6, 2, 1}, {3, 4, 3}, {5, 1, 3}}, 1 + 16 * 1},    // 11 / 9, 9 / 9
        {{{1, 15, 2}, {2, 15, 2}, {4, 15, 2}}, 5 + 16 * 0}, // 45 / 9, 6 / 9
    };
    const auto node = [](int32_t dir) -> tnode& {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(cx, cy, dir, nx, ny);
        return nodes[ny][nx];
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        // The hex's seven nodes bare and trodden flat, then the case's grass.
        for (int32_t d = 0; d <= 6; ++d)
            node(d).trava1 = node(d).trava2 = 0;
        for (const Node& g : cases[n].nodes) {
            node(g.dir).trava1 = g.amount;
            node(g.dir).trava2 = static_cast<uint8_t>(g.upright << 6);
        }
        spocti_teren_pro_lidi(cx, cy);
        EXPECT_EQ(at(cx, cy).terenprolidi, cases[n].index) << "case " << n;
    }
}

// A recompute in a circle of radius r renews the people index of every map hex within distance r
// and the seven vehicle indices of every map hex within r + 1 (they read their neighbours'
// people indices), and nothing farther; small and large radii alike.
TEST_F(TerrainFixture, RecomputeInACircleReachesItsRadiusAndNoFarther) {
    map_kill(map);
    map_create(48, 48);
    for_each([](thex& h) { h.teren = 1; });
    uprav_mapu_bez_zmeny_vysek();
    const int32_t x0 = 24, y0 = 24;
    static constexpr uint8_t kOldPeople = 41;
    static constexpr uint16_t kOldVehicle = 0xABCD;
    for (const int32_t r : {0, 1, 2, 3, 4, 6, 8, 9, 11}) {
        for_each([](thex& h) {
            h.terenprolidi = kOldPeople;
            h.terenproauta.fill(kOldVehicle);
        });
        spocti_narocnosti_v_kruhu(x0, y0, r);
        int32_t renewed = 0;
        for (int32_t y = y0 - r - 3; y <= y0 + r + 3; ++y)
            for (int32_t x = x0 - r - 3; x <= x0 + r + 3; ++x) {
                if (invalid_hex(x, y)) continue;
                const int32_t d = vzdalenost(x0, y0, x, y);
                const thex& h = at(x, y);
                EXPECT_EQ(h.terenprolidi != kOldPeople, d <= r)
                    << "people at " << x << "," << y << " radius " << r;
                for (size_t s = 0; s <= 6; ++s)
                    EXPECT_EQ(h.terenproauta[s] != kOldVehicle, d <= r + 1)
                        << "vehicles at " << x << "," << y << " direction " << s << " radius " << r;
                renewed += d <= r;
            }
        EXPECT_EQ(renewed, 3 * r * (r + 1) + 1) << "the whole disc lies on the map, radius " << r;
    }
}

// On rough ground (slopes of every steepness and direction, terrain a walker cannot enter,
// obstacles blocking vehicles) and where the circle runs off the map's edge, the recompute in a
// circle leaves every index as recomputing each hex alone does, the people indices first.
// Every map hex's people index and vehicle indices, row by row.
std::vector<int32_t> all_terrain_indices() {
    std::vector<int32_t> all;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            all.push_back(hexes[y][x].terenprolidi);
            all.insert(all.end(), hexes[y][x].terenproauta.begin(), hexes[y][x].terenproauta.end());
        }
    return all;
}

TEST_F(TerrainFixture, RecomputeInACircleAgreesWithEachHexAlone) {
    const auto rough = [] {
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                thex& h = hexes[y][x];
                const int32_t v = x * 7 + y * 13;
                h.teren = static_cast<uint8_t>(v % 17 == 0 ? 4 : 1 + v % 3);
                h.svah = static_cast<uint8_t>((v % 7) * 8 + v % 6);
                h.blokovano = static_cast<uint8_t>(v % 11 == 0 ? 2 : 0);
                h.terenprolidi = 0;
                h.terenproauta.fill(0);
            }
    };
    const auto indices = all_terrain_indices;
    nartab[4] = 0; // impassable on foot
    const int32_t centres[][2] = {{cx, cy}, {map->hminx[1] + 1, 1}, {map->hmaxx[12], 12}};
    for (const auto& c : centres)
        for (const int32_t r : {0, 1, 2, 3, 7, 8, 9}) {
            rough();
            spocti_narocnosti_v_kruhu(c[0], c[1], r);
            const std::vector<int32_t> circle = indices();
            rough();
            for (int32_t y = c[1] - r; y <= c[1] + r; ++y)
                for (int32_t x = c[0] - r; x <= c[0] + r; ++x)
                    if (!invalid_hex(x, y) && vzdalenost(c[0], c[1], x, y) <= r)
                        spocti_teren_pro_lidi(x, y);
            for (int32_t y = c[1] - r - 1; y <= c[1] + r + 1; ++y)
                for (int32_t x = c[0] - r - 1; x <= c[0] + r + 1; ++x)
                    if (!invalid_hex(x, y) && vzdalenost(c[0], c[1], x, y) <= r + 1)
                        for (int32_t s = 0; s <= 6; ++s)
                            spocti_teren_pro_auta(x, y, s);
            EXPECT_EQ(circle, indices()) << c[0] << "," << c[1] << " radius " << r;
        }
    reset_world_rules();
}

// After grass changes, the recompute that trampling does leaves every index of the map as
// recomputing the whole map does, on rough ground (slopes, terrain a walker cannot enter,
// blocked hexes, grass of every amount and state) and where the disc runs off the map's edge;
// also when a people index in the disc was made before its terrain's multiplier dropped to 0,
// so that it becomes impassable and every vehicle index that reads it must follow.
TEST_F(TerrainFixture, RecomputeAfterTramplingAgreesWithTheWholeMap) {
    map_kill(map);
    map_create(30, 30);
    const auto rough = [] {
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                thex& h = hexes[y][x];
                const int32_t v = x * 7 + y * 13;
                // Terrains of multiplier 1, 1, 2 and 3; terrain 4 is impassable.
                static constexpr std::array<uint8_t, 4> passable{1, 2, 5, 8};
                h.teren = v % 17 == 0 ? uint8_t{4} : passable[static_cast<size_t>(v % 4)];
                h.svah = static_cast<uint8_t>((v % 7) * 8 + v % 6);
                h.blokovano = static_cast<uint8_t>(v % 11 == 0 ? 2 : 0);
            }
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
                const int32_t v = nx * 5 + ny * 3;
                nodes[ny][nx].trava1 = static_cast<uint8_t>(v % 16);
                nodes[ny][nx].trava2 = static_cast<uint8_t>((v % 4) << 6 | (v % 31) << 1);
            }
    };
    const auto indices = all_terrain_indices;
    // Grass that only the people indices within r read: the centre nodes within r, and every
    // node of the hexes within r - 1.
    const auto tread = [](int32_t x0, int32_t y0, int32_t r) {
        for (int32_t y = y0 - r; y <= y0 + r; ++y)
            for (int32_t x = x0 - r; x <= x0 + r; ++x) {
                if (invalid_hex(x, y)) continue;
                const int32_t d = vzdalenost(x0, y0, x, y);
                for (int32_t k = 0; k <= 6; ++k) {
                    if (d > r || (k != 6 && d > r - 1)) continue;
                    int32_t nx = 0, ny = 0;
                    hex_to_node_with_dir(x, y, k, nx, ny);
                    if (invalid_node(nx, ny)) continue;
                    tnode& n = nodes[ny][nx];
                    n.trava1 = static_cast<uint8_t>((n.trava1 & 0xF0) | ((n.trava1 + 7) & 15));
                    n.trava2 = static_cast<uint8_t>(n.trava2 ^ 0xC0);
                }
            }
    };
    struct Case {
        int32_t x, y, r;
        bool stale_impassable; // the centre's terrain 4 had a multiplier when its index was made
    };
    const int32_t top = map->hminy + 1, right_row = 20;
    const Case cases[] = {
        {15, 15, 0, false},
        {15, 15, 1, false},
        {15, 15, 2, false},
        {15, 15, 6, false},
        {15, 15, 9, false},
        {map->hminx[top] + 1, top, 1, false},
        {map->hmaxx[right_row], right_row, 3, false},
        {15, 15, 1, true},
        {15, 15, 3, true},
        {map->hminx[top] + 1, top, 2, true},
    };
    for (const Case& c : cases) {
        rough();
        nartab[4] = 0; // impassable on foot
        if (c.stale_impassable) {
            // The only hex of terrain 4 is the centre, its indices made while it could be walked.
            for_each([](thex& h) {
                if (h.teren == 4) h.teren = 1;
            });
            at(c.x, c.y).teren = 4;
            nartab[4] = 1;
        }
        nastav_narocnosti();
        nartab[4] = 0;
        tread(c.x, c.y, c.r);
        spocti_narocnosti_po_slapnuti(c.x, c.y, c.r);
        const std::vector<int32_t> after = indices();
        if (c.stale_impassable) {
            EXPECT_EQ(at(c.x, c.y).terenprolidi, neschudne) << c.x << "," << c.y << " r " << c.r;
        }
        nastav_narocnosti();
        EXPECT_EQ(after, indices()) << c.x << "," << c.y << " radius " << c.r
                                    << (c.stale_impassable ? " turning impassable" : "");
    }
    reset_world_rules();
}

// The slope class of each entry direction: a slope of steepness s falling towards d, on the hex
// or a neighbour, climbs 2s - 1 heading along d, 2s heading at 60 degrees to it, descends 2s at
// 120 degrees and 2s - 1 heading against it; the larger of climb and descent wins (a tie
// climbs), capped at 9 up and 18 down. The free slot counts the neighbours' steepness only.
// Flat terrain 1 all round gives the factor 4, so each entry reads 4 + 64 * class.
TEST_F(TerrainFixture, VehicleSlopeClassPerEntryDirection) {
    struct Slope {
        int32_t dir; // 6: the hex itself, else the neighbour in that direction
        uint8_t svah;
    };
    struct Case {
        std::vector<Slope> slopes;
        std::array<uint16_t, 7> entries;
    };
    const Case cases[] = {
        // The hex itself, steepness 2 falling towards 1: up 4, 3, 4, down 4, 3, 4; nothing free.
        {{{6, 2 * 8 + 1}},
         {4 + 64 * 4, 4 + 64 * 3, 4 + 64 * 4, 4 + 64 * 13, 4 + 64 * 12, 4 + 64 * 13, 4}},
        // Steepness 1 towards 0 on the hex, 3 towards 3 on the neighbour in direction 0: heading
        // 0 climbs 1 but descends 5, heading 1 climbs 2 but descends 6; heading 3 climbs 5 and
        // descends 1.
        {{{6, 1 * 8 + 0}, {0, 3 * 8 + 3}},
         {4 + 64 * 14, 4 + 64 * 15, 4 + 64 * 6, 4 + 64 * 5, 4 + 64 * 6, 4 + 64 * 15, 4 + 64 * 5}},
        // A tie climbs: steepness 2 towards 0 and towards 3 on two neighbours, heading 0 climbs 3
        // and descends 3.
        {{{1, 2 * 8 + 0}, {4, 2 * 8 + 3}},
         {4 + 64 * 3, 4 + 64 * 4, 4 + 64 * 4, 4 + 64 * 3, 4 + 64 * 4, 4 + 64 * 4, 4 + 64 * 3}},
        // Steepness 6 caps the climb at 9 and the descent at 18; an undetermined direction (6)
        // counts for the free slot only.
        {{{6, 6 * 8 + 0}, {2, 3 * 8 + 6}},
         {4 + 64 * 9, 4 + 64 * 9, 4 + 64 * 18, 4 + 64 * 18, 4 + 64 * 18, 4 + 64 * 9, 4 + 64 * 5}},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        for (const Slope& s : c.slopes)
            at(cx + dxh[s.dir], cy + dyh[s.dir]).svah = s.svah;
        spocti_narocnosti(cx, cy);
        for (size_t d = 0; d <= 6; ++d)
            EXPECT_EQ(at(cx, cy).terenproauta[d], c.entries[d]) << "case " << n << " entry " << d;
        // One direction at a time gives the same.
        for (int32_t d = 0; d <= 6; ++d) {
            at(cx, cy).terenproauta.fill(0);
            spocti_teren_pro_auta(cx, cy, d);
            EXPECT_EQ(at(cx, cy).terenproauta[static_cast<size_t>(d)],
                      c.entries[static_cast<size_t>(d)])
                << "case " << n << " alone " << d;
        }
        for (const Slope& s : c.slopes)
            at(cx + dxh[s.dir], cy + dyh[s.dir]).svah = 0;
    }
}

TEST_F(TerrainFixture, FlatMapPreparation) {
    for_each([](thex& h) { h.vyska2 = 3; });
    uprav_mapu_bez_zmeny_vysek();
    EXPECT_EQ(at(cx, cy).svah, 0);
    for (int32_t d = 0; d <= 6; ++d) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(cx, cy, d, nx, ny);
        EXPECT_EQ(nodes[ny][nx].vyska, 6);
        EXPECT_EQ(nodes[ny][nx].svetlost, 0);
        EXPECT_EQ(nodes[ny][nx].svetlost2, 0);
    }
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 4), 25);
}

TEST_F(TerrainFixture, SlopesFromHeights) {
    // One neighbour in direction 1 two higher, the opposite side level: steepness 2 towards it.
    at(cx + 1, cy).vyska2 = 2;
    // A hex nine below its neighbour: steepness capped at 6.
    at(cx - 4, cy - 3).vyska2 = 9;
    uprav_mapu_bez_zmeny_vysek();
    EXPECT_EQ(at(cx, cy).svah, 2 * 8 + 1);
    EXPECT_EQ(at(cx - 4, cy - 2).svah >> 3, 6);
    // The raised hex is the highest around: flat.
    EXPECT_EQ(at(cx + 1, cy).svah, 0);
    // Walking up the steepness-2 slope costs 40, at 120 degrees 30, straight down 22.
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 1), 40);
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 3), 30);
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 4), 22);
    // The node heights: the centre of the low hex takes vmin + vmax = 2, a corner it shares
    // with the raised hex twice the raised height.
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(cx, cy, 6, nx, ny);
    EXPECT_EQ(nodes[ny][nx].vyska, 2);
    hex_to_node_with_dir(cx, cy, 1, nx, ny);
    EXPECT_EQ(nodes[ny][nx].vyska, 4);
    EXPECT_FALSE(HexChangeList.empty());
}

TEST_F(TerrainFixture, UndeterminedSlopeStaysUndetermined) {
    // A pit in a raised plain rises on every side and its flat neighbours give no direction.
    for_each([](thex& h) { h.vyska2 = 2; });
    at(cx, cy).vyska2 = 0;
    uprav_mapu_bez_zmeny_vysek();
    EXPECT_EQ(at(cx + 1, cy).svah, 0);
    EXPECT_EQ(at(cx, cy).svah, 2 * 8 + 6);
    EXPECT_EQ(narocnost_hexu_pro_cloveka(cx, cy, 1), 0);
    EXPECT_EQ(zkus_jet1(nullptr, cx, cy, 6), 0);
}

TEST(HexChangeList, NoDuplicatesWhileShort) {
    ClearHexChangeList();
    AddToHexChangeList(3, 4, false);
    AddToHexChangeList(3, 4, false);
    EXPECT_EQ(HexChangeList.size(), 1u);
    AddToHexChangeList(3, 4, true);
    EXPECT_EQ(HexChangeList.size(), 2u);
    for (int32_t i = 0; HexChangeList.size() < 10000; ++i)
        AddToHexChangeList(i, 1000, true);
    AddToHexChangeList(3, 4, false);
    EXPECT_EQ(HexChangeList.size(), 10001u);
    ClearHexChangeList();
}

TEST_F(TerrainFixture, DriveTests) {
    TQVHuman h;
    EXPECT_EQ(zkus_jet1(nullptr, -5, 3, 0), 0);
    EXPECT_EQ(zkus_jet1(nullptr, cx, cy, 0), 25);
    at(cx, cy).jedn = &h;
    EXPECT_EQ(zkus_jet1(nullptr, cx, cy, 0), -1);
    at(cx, cy).teren = 4;
    nastav_narocnosti();
    EXPECT_EQ(zkus_jet1(nullptr, cx, cy, 0), -1) << "occupied whether or not walkable";
    at(cx, cy).jedn = nullptr;
    EXPECT_EQ(zkus_jet1(nullptr, cx, cy, 0), 0);
    EXPECT_FALSE(free_hex(cx, cy));
    loading = true;
    EXPECT_TRUE(free_hex(cx, cy)) << "loading does not consult the terrain";
    loading = false;
    at(cx, cy).teren = 1;
    nastav_narocnosti();

    // The 19-hex test: one impassable hex wins over an occupied one.
    TQVVehicle v;
    v.typ_pohybu = movement_Tracked;
    v.velikost = velikost19;
    const int32_t x = cx - 3, y = cy;
    EXPECT_GT(zkus_jet19(&v, x, y, x + 1, y, 1), 0);
    at(x + 2, y + 1).jedn = &h;
    EXPECT_EQ(zkus_jet19(&v, x, y, x + 1, y, 1), -1);
    at(x + 2, y - 1).teren = 4;
    nastav_narocnosti();
    EXPECT_EQ(zkus_jet19(&v, x, y, x + 1, y, 1), 0);
    at(x + 2, y + 1).jedn = nullptr;
}

TEST_F(TerrainFixture, VehiclesArePlacedByTheirOwnMovementType) {
    test::SetTerrainHooks();
    // Water at (cx, cy) closes the shore beside it to wheels, not to a hovercraft.
    at(cx, cy).teren = 4;
    nastav_narocnosti();
    TQVVehicle v;
    v.velikost = velikost7;
    v.xs = cx + 1;
    v.ys = cy;
    struct Case {
        uint8_t movement;
        int32_t x;
        bool fits;
    };
    for (const Case c : {Case{pohyb_kola, cx + 1, false}, Case{pohyb_vznasedlo, cx + 1, true},
                         Case{pohyb_kola, cx - 3, true}}) {
        v.typ_pohybu = c.movement;
        v.xs = c.x;
        EXPECT_EQ(can_place_unit(&v), c.fits) << int(c.movement) << ' ' << c.x;
    }
    TQVHuman h;
    at(cx - 3, cy).jedn = &h;
    EXPECT_FALSE(can_place_unit(&v)) << "an occupied hex";
    at(cx - 3, cy).jedn = nullptr;
    v.velikost = velikost19;
    v.typ_pohybu = movement_Tracked;
    EXPECT_TRUE(can_place_unit(&v));
    v.xs = cx + 2;
    EXPECT_FALSE(can_place_unit(&v)) << "a body hex on the closed shore";
    zkus_jet1_hook = nullptr;
    zkus_jet7_hook = nullptr;
    zkus_jet19_hook = nullptr;
}

TEST_F(TerrainFixture, InformationNumbers) {
    at(cx, cy).vyska2 = 7;
    nastav_infocisla(3, 6);
    EXPECT_EQ(at(cx, cy).infocislo, 7);
    nastav_infocisla(10, 6);
    EXPECT_EQ(at(cx, cy).infocislo, 1);
    at(cx, cy).vyska2 = 9;
    nastav_infocisla(-1, 6);
    EXPECT_EQ(at(cx, cy).infocislo, 1) << "-1 repeats the last mode";
    nastav_infocisla(17, 6);
    EXPECT_EQ(at(map->hminx[4], 4).infocislo, hexhranicni);
    nastav_infocisla(0, 6);
    EXPECT_EQ(at(map->hminx[4], 4).infocislo, 10);
    nastav_infocisla(7, 2);
    EXPECT_EQ(at(cx, cy).infocislo, 25);
}

} // namespace
} // namespace kelm
