// Weapon reach on hand-made maps: indirect fire at its range limits, direct fire over hills,
// trees and buildings, close combat per unit kind, and the bulldozer's obstacle search.
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "map/weapon_reach.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_rules.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kelm {
namespace {

struct Reach : ::testing::Test {
    static constexpr int kSize = 40;
    std::vector<std::unique_ptr<tprekazka>> obstacles;
    int y0 = 20, x0 = 0;
    void SetUp() override {
        map_create(kSize, kSize);
        x0 = (y0 + 1) / 2 + kSize / 2;
        defenviroments.enviroments[1].obstacle = true;
        defenviroments.enviroments[2].destroy = true;
    }
    void TearDown() override {
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                hexes[y][x].jedn = nullptr;
        map_kill(map);
        map = nullptr;
        defenviroments.enviroments[1].obstacle = false;
        defenviroments.enviroments[2].destroy = false;
        WeaponReachHooks = {};
    }
    tprekazka* put(int x, int y, uint8_t set) {
        auto o = std::make_unique<tprekazka>();
        o->sada = set;
        hexes[y][x].prek = o.get();
        obstacles.push_back(std::move(o));
        return obstacles.back().get();
    }
    static void at(TQVUnit& u, int x, int y, int16_t number) {
        u.xs = x, u.ys = y;
        u.cislo = number;
        hexes[y][x].jedn = &u;
    }
};

TEST_F(Reach, IndirectFireAtItsRangeLimits) {
    TQVHuman s;
    s.xs = x0, s.ys = y0;
    EXPECT_FALSE(v_dosahu_neprime_strelby(s, x0 + 1, y0, 2, 8)); // rv 86 < 172
    EXPECT_TRUE(v_dosahu_neprime_strelby(s, x0 + 2, y0, 2, 8));
    EXPECT_TRUE(v_dosahu_neprime_strelby(s, x0 + 8, y0, 2, 8));  // rv 688 <= 718
    EXPECT_FALSE(v_dosahu_neprime_strelby(s, x0 + 9, y0, 2, 8)); // rv 774
    hexes[y0][x0].vyska2 = 4;                                    // + 96
    EXPECT_TRUE(v_dosahu_neprime_strelby(s, x0 + 9, y0, 2, 8));
    EXPECT_FALSE(v_dosahu_neprime_strelby(s, x0 + 10, y0, 2, 8)); // rv 860 > 814
}

TEST_F(Reach, FarTargetsAtMapScaleDoNotOverflow) {
    EXPECT_EQ(real_vzd_dxdy(540, 0), 46440);
    EXPECT_EQ(real_vzd_dxdy(-300, -399), real_vzd_dxdy(300, 399));
    TQVHuman s;
    s.xs = 0, s.ys = 0;
    // 300 hexes away: ranges whose 86ths pass 32 bits still compare right.
    EXPECT_TRUE(v_dosahu_neprime_strelby(s, 300, 0, 0, INT_MAX));
    EXPECT_FALSE(v_dosahu_neprime_strelby(s, 300, 0, INT_MAX, INT_MAX));
    EXPECT_FALSE(v_dosahu_neprime_strelby(s, 300, 0, 0, 299));
    EXPECT_TRUE(v_dosahu_neprime_strelby(s, 300, 0, 0, 300));
    // Positions far beyond any map, whose offsets pass 32 bits: a plain answer from the
    // distance (86 per hex along a row).
    struct Far {
        int32_t sx, tx, ty;
        int32_t maxrange;
        bool in;
    };
    for (const Far& f :
         {Far{10, INT_MIN, 0, INT_MAX, false}, Far{-10, INT_MAX, 0, INT_MAX, false},
          Far{0, INT_MAX, 0, INT_MAX, true}, Far{0, INT_MIN + 1, 0, INT_MAX, true},
          Far{-1, INT_MAX, INT_MIN, INT_MAX, false}, Far{0, 1 << 24, 0, (1 << 24) - 1, false},
          Far{0, 1 << 24, 0, 1 << 24, true}}) {
        s.xs = f.sx, s.ys = 0;
        EXPECT_EQ(v_dosahu_neprime_strelby(s, f.tx, f.ty, 0, f.maxrange), f.in)
            << f.sx << " to " << f.tx << "," << f.ty;
    }
    TQVHuman t;
    at(s, x0 - 10, y0, 1);
    at(t, x0 + 10, y0, 2);
    EXPECT_TRUE(v_dosahu_prime_strelby(s, t, 0, INT_MAX));
    EXPECT_FALSE(v_dosahu_prime_strelby(s, t, INT_MAX, INT_MAX));
}

TEST_F(Reach, DirectFireRangeAndLineOverTheTerrain) {
    TQVHuman s, t;
    at(t, x0, y0, 2);
    at(s, x0 + 5, y0, 1);
    EXPECT_TRUE(v_dosahu_prime_strelby(s, t, 0, 5));
    EXPECT_FALSE(v_dosahu_prime_strelby(s, t, 0, 4)); // rv 430 > 374
    EXPECT_FALSE(v_dosahu_prime_strelby(s, t, 6, 9));
    // A hill between blocks; the same hill behind the target does not.
    hexes[y0][x0 - 2].vyska2 = 50;
    EXPECT_TRUE(v_dosahu_prime_strelby(s, t, 0, 5));
    hexes[y0][x0 + 2].vyska2 = 50;
    EXPECT_FALSE(v_dosahu_prime_strelby(s, t, 0, 5));
    // From high ground the line clears it.
    hexes[y0][x0 + 5].vyska2 = 120;
    EXPECT_TRUE(v_dosahu_prime_strelby(s, t, 0, 5));
    // Neighbours need no line, whatever stands around.
    hexes[y0][x0 + 5].vyska2 = 0;
    at(s, x0 + 1, y0, 1);
    EXPECT_TRUE(v_dosahu_prime_strelby(s, t, 0, 5));
    hexes[y0][x0 + 5].jedn = nullptr;
}

TEST_F(Reach, TreesBlockFromTheThirdRingAndOwnBuildingsNever) {
    TQVHuman t;
    at(t, x0, y0, 2);
    TQVHuman s;
    at(s, x0 + 5, y0, 1);
    put(x0 + 3, y0, 1); // two rings from the shooter
    EXPECT_TRUE(v_dosahu_prime_strelby(s, t, 0, 5));
    put(x0 + 2, y0, 1); // three rings away
    EXPECT_FALSE(v_dosahu_prime_strelby(s, t, 0, 5));
    hexes[y0][x0 + 2].prek = nullptr;

    defbuildings.buildings.resize(std::max<size_t>(defbuildings.buildings.size(), 3));
    const bool saved = defbuildings.buildings[2].obstacle;
    defbuildings.buildings[2].obstacle = true;
    TQVBuilding own, other;
    own.FTyp = other.FTyp = jednbudova;
    own.druh = other.druh = 2;
    at(own, x0 + 5, y0, 7);
    hexes[y0][x0 + 4].jedn = &own; // a shooting building covering two hexes
    EXPECT_TRUE(v_dosahu_prime_strelby(own, t, 0, 5));
    at(other, x0 + 1, y0, 8);
    EXPECT_FALSE(v_dosahu_prime_strelby(own, t, 0, 5));
    defbuildings.buildings[2].obstacle = saved;
}

TEST_F(Reach, CloseCombatPerUnitKind) {
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    v.smer = 1; // facing (+1, 0)
    at(v, x0, y0, 1);
    EXPECT_TRUE(v_dosahu_utoku_zblizka(v, x0, y0));
    EXPECT_FALSE(v_dosahu_utoku_zblizka(v, x0 + 1, y0)); // an empty hex in front
    TQVHuman enemy;
    at(enemy, x0 + 2, y0 + 1, 2); // next to the hex in front
    EXPECT_TRUE(v_dosahu_utoku_zblizka(v, x0 + 2, y0 + 1));
    v.FActivity = 5; // moving
    EXPECT_FALSE(v_dosahu_utoku_zblizka(v, x0 + 2, y0 + 1));
    v.FActivity = 0;
    // A bulldozer reaches the empty hexes ahead of the one in front.
    v.typ_utoku = 12;
    EXPECT_TRUE(v_dosahu_utoku_zblizka(v, x0 + 2, y0));
    EXPECT_FALSE(v_dosahu_utoku_zblizka(v, x0 + 3, y0));
    // A mastodont strikes two hexes ahead only.
    WeaponReachHooks.Unit_is_mastodont = [](const TQVUnit&) { return true; };
    EXPECT_TRUE(v_dosahu_utoku_zblizka(v, x0 + 2, y0));
    EXPECT_FALSE(v_dosahu_utoku_zblizka(v, x0, y0));
    WeaponReachHooks.Unit_is_mastodont = nullptr;

    TQVHuman h;
    h.FTyp = jednclovek;
    at(h, x0 - 5, y0, 3);
    EXPECT_TRUE(v_dosahu_utoku_zblizka(h, x0 - 6, y0));
    EXPECT_FALSE(v_dosahu_utoku_zblizka(h, x0 - 7, y0));
    // A tiger bites forward; with its target behind it steps back.
    h.smer = 1;
    int backs = 0;
    WeaponReachHooks.Unit_is_tiger = [](const TQVUnit&) { return true; };
    WeaponReachHooks.Unit_go_back = [&](TQVUnit&) { ++backs; };
    EXPECT_TRUE(v_dosahu_utoku_zblizka(h, x0 - 4, y0));      // direction 1
    EXPECT_FALSE(v_dosahu_utoku_zblizka(h, x0 - 5, y0 + 1)); // direction 3 = smer + 2
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(h.faze, 1);
}

TEST_F(Reach, BulldozerObstacles) {
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    v.smer = 1;
    at(v, x0, y0, 1);
    EXPECT_EQ(v_dosahu_bariery(v), nullptr);
    tprekazka* ahead = put(x0 + 2, y0 + 1, 2); // F + step(2)
    EXPECT_EQ(v_dosahu_bariery(v), ahead);

    // Candidates are drawn for in ring-walk order: ring 2 starts at (x - 2, y).
    tprekazka* first = put(x0 - 2, y0, 2);
    tprekazka* second = put(x0 - 3, y0, 2);
    put(x0 - 3, y0 + 1, 1); // not removable: no draw
    EXPECT_EQ(vrat_nejakou_barieru_v_dosahu(v, 1), nullptr);
    for (int32_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        set_randseed(6, seed);
        std::vector<int32_t> draws;
        draws.reserve(3);
        for (int i = 0; i < 3; ++i)
            draws.push_back(rand_cinnosti(100));
        set_randseed(6, seed);
        tprekazka* got = vrat_nejakou_barieru_v_dosahu(v, 3);
        // Ring 2 holds `first` then `ahead` (walk order), ring 3 `second`.
        tprekazka* want = draws[0] > 70   ? first
                          : draws[1] > 70 ? ahead
                          : draws[2] > 70 ? second
                                          : nullptr;
        EXPECT_EQ(got, want) << seed;
        const int used = want == first ? 1 : want == ahead ? 2 : 3;
        set_randseed(6, seed);
        for (int i = 0; i < used; ++i)
            rand_cinnosti(100);
        const int32_t expected_state = randomseeds[6];
        set_randseed(6, seed);
        vrat_nejakou_barieru_v_dosahu(v, 3);
        EXPECT_EQ(randomseeds[6], expected_state) << seed;
    }
}

// Without replacements the reach tests ask the unit state itself which unit is a tiger or a
// mastodont, and a tiger steps back through the unit actions.
TEST_F(Reach, CloseCombatAsksTheUnitStateItself) {
    TQVVehicle m;
    m.FTyp = jednvozidlo;
    m.podvozek = chassis_mastodont;
    m.smer = 1;
    at(m, x0, y0, 1);
    EXPECT_TRUE(v_dosahu_utoku_zblizka(m, x0 + 2, y0));
    EXPECT_FALSE(v_dosahu_utoku_zblizka(m, x0, y0));

    TQVHuman tiger;
    tiger.FTyp = jednclovek;
    tiger.povolani = cl_tiger;
    tiger.smer = 1;
    at(tiger, x0 - 5, y0, 3);
    EXPECT_FALSE(v_dosahu_utoku_zblizka(tiger, x0 - 6, y0)); // direction 4: neither bite nor back
    EXPECT_EQ(tiger.FActivity, act_none);
    EXPECT_FALSE(v_dosahu_utoku_zblizka(tiger, x0 - 5, y0 + 1)); // direction 3: behind it
    EXPECT_EQ(tiger.FActivity, (tiger.smer + 3) % 6 + 1);        // stepping back
    EXPECT_EQ(tiger.faze, 1);
}

} // namespace
} // namespace kelm
