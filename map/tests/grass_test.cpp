// Grass trampling, grazing, shades, destruction and regrowth on a small map.
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "map/terrain_preparation.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kelm {
namespace {

struct GrassFixture : ::testing::Test {
    void SetUp() override {
        map_create(14, 14);
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                hexes[y][x].teren = 1;
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
                nodes[ny][nx].trava1 = 15;
                nodes[ny][nx].trava2 = 0; // lying flat, no eighths
            }
        uprav_mapu_bez_zmeny_vysek();
    }
    void TearDown() override {
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
    }
    static tnode& node(int32_t hx, int32_t hy, int32_t dir) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(hx, hy, dir, nx, ny);
        return nodes[ny][nx];
    }
    static int32_t stand(const tnode& n) { return n.trava2 >> 3; }
    static void set_stand(tnode& n, int32_t s) {
        n.trava2 = static_cast<uint8_t>((n.trava2 & 7) | (s << 3));
    }
    static constexpr int32_t cx = 8, cy = 7;
};

TEST_F(GrassFixture, LoweringAndLayingDown) {
    tnode& n = node(cx, cy, 6);
    set_stand(n, 12);
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(cx, cy, 6, nx, ny);
    sniz_travu(nx, ny, 500);
    EXPECT_EQ(n.trava1 & 15, 0);
    EXPECT_EQ(n.trava2 & 7, 0);
    EXPECT_EQ(stand(n), 12) << "the stand is untouched";
    struct Case {
        int32_t before, after;
    };
    for (const Case c : {Case{30, 25}, Case{27, 23}, Case{20, 17}, Case{2, 0}}) {
        set_stand(n, c.before);
        poloz_travu(nx, ny, 3, 25);
        EXPECT_EQ(stand(n), c.after) << c.before;
    }
    // Whole amount and eighths: 15 whole less 3 eighths is 14 whole and 5 eighths.
    tnode& m = node(cx, cy, 2);
    hex_to_node_with_dir(cx, cy, 2, nx, ny);
    sniz_travu(nx, ny, 3);
    EXPECT_EQ(m.trava1 & 15, 14);
    EXPECT_EQ(m.trava2 & 7, 5);
}

TEST_F(GrassFixture, ShadesAndDestruction) {
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(cx, cy, 6, nx, ny);
    tnode& n = nodes[ny][nx];
    n.odstin = 0;
    zmen_odstin_travy(nx, ny, -150);
    EXPECT_EQ(n.odstin, -1);
    n.odstin = -2;
    zmen_odstin_travy(nx, ny, -150);
    EXPECT_EQ(n.odstin, -2);
    // A destroyed hex: stand 31 and 7 eighths, but no whole amount, so it never regrows.
    znic_travu(cx, cy);
    EXPECT_EQ(n.trava1, 0);
    EXPECT_EQ(n.trava2, 255);
    EXPECT_EQ(kolik_travy(cx, cy), 0);
    set_stand(n, 5);
    regeneruj_travu_hexu(cx, cy, 0);
    EXPECT_EQ(stand(n), 5);
    EXPECT_EQ(kolik_travy(cx + 3, cy), 9 * 15);
}

TEST_F(GrassFixture, RegrowthRecomputesWhenTheUprightStateChanges) {
    tnode& n = node(cx, cy, 6);
    set_stand(n, 7);
    spocti_narocnosti(cx, cy);
    const uint8_t before = hexes[cy][cx].terenprolidi;
    regeneruj_travu_hexu(cx, cy, 0);
    EXPECT_EQ(stand(n), 8);
    // The centre counts three times: upright sum 3, index + 16 * (3 div 9) -> unchanged, but the
    // neighbours' ring is recomputed: a neighbour of the hex with all seven nodes upright changes.
    for (int32_t d = 0; d <= 6; ++d)
        set_stand(node(cx + 2, cy, d), 31);
    tnode& m = node(cx + 2, cy, 6);
    set_stand(m, 7);
    regeneruj_travu_hexu(cx + 2, cy, 0);
    EXPECT_EQ(hexes[cy][cx + 2].terenprolidi, 15 + 16 * ((3 * 1 + 6 * 3) / 9));
    EXPECT_EQ(hexes[cy][cx].terenprolidi, before);
    // From 8 to 9 nothing is recomputed.
    hexes[cy][cx + 2].terenprolidi = 0;
    regeneruj_travu_hexu(cx + 2, cy, 0);
    EXPECT_EQ(stand(m), 9);
    EXPECT_EQ(hexes[cy][cx + 2].terenprolidi, 0);
    // A unit on the hex stops it.
    TQVHuman h;
    hexes[cy][cx].jedn = &h;
    regeneruj_travu_hexu(cx, cy, 0);
    EXPECT_EQ(stand(n), 8);
    hexes[cy][cx].jedn = nullptr;
}

TEST_F(GrassFixture, PeopleAndVehiclesTrample) {
    for (int32_t d = 0; d <= 6; ++d)
        set_stand(node(cx, cy, d), 31);
    TQVHuman h;
    slapni_na_travu(h, cx, cy, 0);
    EXPECT_EQ(stand(node(cx, cy, 6)), 22) << "31 - 9 is within 2 of the cap 25";
    EXPECT_EQ(node(cx, cy, 6).trava1 & 15, 14);
    EXPECT_EQ(stand(node(cx, cy, 3)), 25);
    EXPECT_EQ(node(cx, cy, 3).trava2 & 7, 7);
    // The hex's index follows: upright (3 * 2 + 6 * 3) div 9 = 2.
    EXPECT_EQ(hexes[cy][cx].terenprolidi, (3 * 14 + 6 * 14) / 9 + 16 * 2);

    // A trike's footprint facing 1: ahead, the two sides behind, behind, and itself.
    TQVVehicle v;
    v.podvozek = 1;
    defvehicles.chassis[1].trample_type = trampletype_trike;
    kde_co_auto_seslapne(v, cx, cy, 1);
    ASSERT_EQ(npol, 5);
    const int32_t expect[5][3] = {
        {cx + 1, cy, 1}, {cx, cy + 1, 1}, {cx - 1, cy - 1, 1}, {cx - 1, cy, 2}, {cx, cy, 2}};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pol[static_cast<size_t>(i + 1)].x, expect[i][0]) << i;
        EXPECT_EQ(pol[static_cast<size_t>(i + 1)].y, expect[i][1]) << i;
        EXPECT_EQ(pol[static_cast<size_t>(i + 1)].sila, expect[i][2]) << i;
    }
    struct Count {
        uint8_t type;
        int32_t n;
    };
    for (const Count c :
         {Count{trampletype_small, 7}, Count{trampletype_big, 10}, Count{trampletype_behemoth, 19},
          Count{trampletype_hover, 7}, Count{trampletype_mastodont, 7}, Count{0, 0}}) {
        defvehicles.chassis[1].trample_type = c.type;
        kde_co_auto_seslapne(v, cx, cy, 1);
        EXPECT_EQ(npol, c.n) << int(c.type);
    }
    defvehicles.chassis[1] = {};
}

// The people index of a hex is a function of its seven nodes, and a load computes it from the
// saved nodes: after a vehicle of any size and footprint treads upright grass flat, every hex's
// index is the one its nodes give.
TEST_F(GrassFixture, AVehiclesTreadLeavesEveryIndexAsItsNodesGiveIt) {
    struct Case {
        uint8_t trample;
        uint8_t size;
    };
    const std::vector<Case> cases = {
        {trampletype_trike, velikost1},     {trampletype_small, velikost2},
        {trampletype_big, velikost2},       {trampletype_hover, velikost1},
        {trampletype_mastodont, velikost7}, {trampletype_big, velikost7},
        {trampletype_behemoth, velikost19}, {trampletype_big, velikost10}};
    for (const Case& c : cases) {
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
                set_stand(nodes[ny][nx], 31);
        nastav_narocnosti();
        TQVVehicle v;
        v.podvozek = 1;
        v.velikost = c.size;
        defvehicles.chassis[1].trample_type = c.trample;
        defvehicles.chassis[1].trample_sizeA = {0, 1, 2};
        defvehicles.chassis[1].trample_sizeB = {0, 12, 20};
        slapni_na_travu(v, cx, cy, 1);
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                uint8_t& index = hexes[y][x].terenprolidi;
                const uint8_t kept = index;
                spocti_teren_pro_lidi(x, y);
                EXPECT_EQ(kept, index) << "footprint " << int(c.trample) << ", size " << int(c.size)
                                       << ", hex " << x << "," << y;
            }
    }
    defvehicles.chassis[1] = {};
}

void tear_grass_at(int32_t hx, int32_t hy, int32_t dir) {
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(hx, hy, dir, nx, ny);
    vyrvi_travu_kolem_nodu(nx, ny);
}

// Grazing, hits, blasts and destruction change the amount or the upright state of nodes that
// several hexes read; a load computes every index from the saved nodes, so each change must leave
// every hex's index as its nodes give it, at the map's edge as in the middle.
TEST_F(GrassFixture, EveryGrassChangeLeavesEveryIndexAsItsNodesGiveIt) {
    struct Case {
        const char* what;
        void (*change)(int32_t hx, int32_t hy);
    };
    const std::vector<Case> cases = {
        {"a bite", [](int32_t x, int32_t y) { ukousni_travu(x, y); }},
        {"a hex thinned", [](int32_t x, int32_t y) { sniz_travu_hexu(x, y, 100); }},
        {"a hex destroyed", [](int32_t x, int32_t y) { znic_travu(x, y); }},
        {"a hex beside a building", [](int32_t x, int32_t y) { znic_travu_spec(x, y, x + 3, y); }},
        {"torn out at a centre", [](int32_t x, int32_t y) { tear_grass_at(x, y, 6); }},
        {"torn out at corner 0", [](int32_t x, int32_t y) { tear_grass_at(x, y, 0); }},
        {"torn out at corner 3", [](int32_t x, int32_t y) { tear_grass_at(x, y, 3); }},
    };
    const std::vector<std::pair<int32_t, int32_t>> places = {
        {cx, cy}, {map->hminx[map->hminy], map->hminy}, {map->hmaxx[map->hmaxy], map->hmaxy}};
    for (const Case& c : cases)
        for (const auto& [px, py] : places) {
            for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
                for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
                    nodes[ny][nx].trava1 = 15;
                    set_stand(nodes[ny][nx], 31);
                }
            nastav_narocnosti();
            c.change(px, py);
            for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
                for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                    uint8_t& index = hexes[y][x].terenprolidi;
                    const uint8_t kept = index;
                    spocti_teren_pro_lidi(x, y);
                    EXPECT_EQ(kept, index)
                        << c.what << " at " << px << "," << py << ", hex " << x << "," << y;
                }
        }
}

TEST_F(GrassFixture, RegrowthSweepDrawsFromTheGrassStream) {
    init_rand(7);
    const int32_t before = randomseed(TRandStream::trava);
    regeneruj_travu();
    EXPECT_NE(randomseed(TRandStream::trava), before);
    int32_t grown = 0;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
            grown += nodes[ny][nx].trava2 >> 3;
    // A map of 196 hexes and a step of 60..99 grows at most 3 nodes per visited hex.
    EXPECT_GT(grown, 0);
    EXPECT_LE(grown, 3 * 4);
}

// A sweep visits every step-th hex of the map's rows laid end to end, each row from column 0 to
// its last playable one, from the skip-th on (step and skip drawn from the grass stream in that
// order); on a visited hex the centre node grows, and the corners in directions 5 and 0 where the
// hex is past the first row and column. On a map wide enough for dozens of visits, stands 0 and
// no units, exactly those nodes grow by one.
TEST(GrassSweep, GrowsTheNodesOfEveryStepthHex) {
    map_create(70, 64);
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
            nodes[ny][nx].trava1 = 15;
            nodes[ny][nx].trava2 = 0;
        }
    for (const int32_t seed : {1, 7, 4242, 99991}) {
        init_rand(seed);
        const int32_t step = 60 + rand_trava(40);
        const int32_t skip = rand_trava(step);
        std::vector<std::pair<int32_t, int32_t>> row_hexes;
        for (int32_t y = 0; y <= map->hmaxy; ++y)
            for (int32_t x = 0; x <= map->hmaxx[y]; ++x)
                row_hexes.emplace_back(x, y);
        std::vector<std::pair<int32_t, int32_t>> growing;
        int32_t visits = 0;
        for (size_t at = static_cast<size_t>(skip); at < row_hexes.size();
             at += static_cast<size_t>(step)) {
            const auto [x, y] = row_hexes[at];
            if (invalid_hex(x, y)) continue;
            ++visits;
            std::vector<int32_t> dirs{6};
            if (y > map->hminy && x > map->hminx[y]) dirs = {6, 5, 0};
            for (const int32_t d : dirs) {
                int32_t nx = 0, ny = 0;
                hex_to_node_with_dir(x, y, d, nx, ny);
                growing.emplace_back(nx, ny);
            }
        }
        ASSERT_GT(visits, 20) << seed;
        std::sort(growing.begin(), growing.end());
        init_rand(seed);
        regeneruj_travu();
        std::vector<std::pair<int32_t, int32_t>> grown;
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
                tnode& n = nodes[ny][nx];
                if (n.trava2 >> 3 == 0) continue;
                EXPECT_EQ(n.trava2 >> 3, 1) << nx << "," << ny << " seed " << seed;
                grown.emplace_back(nx, ny);
                n.trava2 = 0;
            }
        std::sort(grown.begin(), grown.end());
        EXPECT_EQ(grown, growing) << "seed " << seed;
    }
    map_kill(map);
    map = nullptr;
    hexes = nullptr;
    nodes = nullptr;
}

} // namespace
} // namespace kelm
