// Fog counts and sight on hand-made maps: what an observer sees over heights, trees and
// buildings, the display codes of the viewing group as units move, see areas and the rebuilds.
#include "map/fog_counts.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/sight.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/sight_inputs.h"
#include "rules/tech_rules.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/game_clock.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelm {
namespace {

struct FogSight : ::testing::Test {
    static constexpr int kSize = 40;
    std::vector<std::unique_ptr<TQVUnit>> units;
    std::vector<std::unique_ptr<tprekazka>> obstacles;

    void SetUp() override {
        map_create(kSize, kSize);
        init_side_fog();
        init_specs();
        init_techs();
        jednotky.clear();
        njednotek = 0;
        ktery_hrac = 3;
        druh_fogu = 0;
        init_seeing();
        FogHooks = {};
    }
    void TearDown() override {
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                hexes[y][x].jedn = nullptr;
                set_hex_occupant(x, y);
            }
        jednotky.clear();
        njednotek = 0;
        init_seeing();
        map_kill(map);
        map = nullptr;
        defenviroments.enviroments[1].obstacle = false;
        FogHooks = {};
        ProcessExclamationHook = nullptr;
    }
    // A middle hex of the map (rows start at (y + 1) div 2).
    static int cx(int y, int dx = 0) { return (y + 1) / 2 + kSize / 2 + dx; }

    template <class T> T* add(int x, int y, int side, int sight, uint8_t kind) {
        auto u = std::make_unique<T>();
        u->FTyp = kind;
        u->velikost = velikost1;
        u->xs = x, u->ys = y;
        u->strana = static_cast<uint8_t>(side);
        u->dohled = sight;
        u->cislo = static_cast<int16_t>(++njednotek);
        jednotky[njednotek] = u.get();
        T* p = u.get();
        units.push_back(std::move(u));
        return p;
    }
    // Stands u on its hex without placing it (no sight, no counts), holding what the placing
    // writes there: the unit and its kind.
    static void stand(TQVUnit* u) {
        hexes[u->ys][u->xs].jedn = u;
        hexes[u->ys][u->xs].jedn_typ = u->FTyp;
        set_hex_occupant(u->xs, u->ys);
    }
    TQVHuman* human(int x, int y, int side, int sight) {
        TQVHuman* h = add<TQVHuman>(x, y, side, sight, jednclovek);
        h->placed = true;
        place_unit(h, true);
        return h;
    }
    void tree(int x, int y) {
        defenviroments.enviroments[1].obstacle = true;
        auto o = std::make_unique<tprekazka>();
        o->sada = 1;
        hexes[y][x].prek = o.get();
        obstacles.push_back(std::move(o));
        // A write straight into the map tells sight, as the game's writers do.
        sight_inputs_changed();
    }
    static int32_t seen(int x, int y, int g) { return jakvidet(x, y, g); }
};

// The expected count of one flat-ground observer of sight `s` at an offset, from the radii.
int32_t flat_expect(int dx, int dy, int s) {
    const int32_t rv = real_vzd_dxdy(dx, dy), near = (s + 1) * 2 / 3;
    if (rv <= near * 86 + 15) return 256;
    if (rv <= s * 86 + 30) return 1;
    return 0;
}

TEST_F(FogSight, FlatGroundNearAndFarRadiiAndRemoval) {
    const int y0 = 20, x0 = cx(y0);
    human(x0, y0, 3, 6);
    int counted_far_ring7 = 0;
    for (int dy = -9; dy <= 9; ++dy)
        for (int dx = -9; dx <= 9; ++dx) {
            const int d = vzdalenost(x0, y0, x0 + dx, y0 + dy);
            const int32_t want = d <= 7 ? flat_expect(dx, dy, 6) : 0;
            ASSERT_EQ(seen(x0 + dx, y0 + dy, 3), want) << dx << "," << dy;
            if (d == 7 && want == 1) ++counted_far_ring7;
            if (d <= 4) {
                EXPECT_EQ(want, 256);
            }
            if (want) {
                EXPECT_TRUE(hexes[y0 + dy][x0 + dx].fog & bitf[3]);
            }
            EXPECT_EQ(seen(x0 + dx, y0 + dy, 2), 0);
        }
    EXPECT_GT(counted_far_ring7, 0);
    EXPECT_LT(counted_far_ring7, 42);
    // The viewer's group sees it: code 1; off sight never seen: 4.
    EXPECT_EQ(hexes[y0][x0 + 6].draw_fog, cfs_free);

    remove_unit(units[0].get(), true);
    for (int dy = -9; dy <= 9; ++dy)
        for (int dx = -9; dx <= 9; ++dx)
            ASSERT_EQ(seen(x0 + dx, y0 + dy, 3), 0);
    EXPECT_TRUE(hexes[y0][x0 + 6].fog & bitf[3]);
    EXPECT_EQ(hexes[y0][x0 + 6].draw_fog, cfs_gray);
}

TEST_F(FogSight, HeightAdvantageWidensBothRadii) {
    const int y0 = 20, x0 = cx(y0);
    hexes[y0][x0].vyska2 = 10;
    sight_inputs_changed();
    human(x0, y0, 3, 6);
    // rv 430 (5 hexes) is beyond the near limit 359 on flat ground, within 359 + 120 here.
    EXPECT_EQ(seen(x0 + 5, y0, 3), 256);
    // rv 688 (8 hexes) is beyond 546, within 546 + 240.
    EXPECT_EQ(seen(x0 + 8, y0, 3), 1);
    EXPECT_EQ(seen(x0 + 10, y0, 3), 0);
}

TEST_F(FogSight, TreesBlockFromTheThirdRingAndRidgesHideLowGround) {
    const int y0 = 20, x0 = cx(y0);
    tree(x0 + 2, y0); // ring 2: does not block
    tree(x0 - 3, y0); // ring 3: blocks the hexes behind it
    human(x0, y0, 3, 6);
    EXPECT_EQ(seen(x0 + 3, y0, 3), 256);
    EXPECT_EQ(seen(x0 + 4, y0, 3), 256);
    EXPECT_EQ(seen(x0 - 3, y0, 3), 256); // the tree's own hex is seen
    EXPECT_EQ(seen(x0 - 4, y0, 3), 0);
    EXPECT_EQ(seen(x0 - 6, y0, 3), 0);
    EXPECT_EQ(seen(x0 - 4, y0 - 1, 3), 256); // beside the shadow
    remove_unit(units[0].get(), true);

    // A ridge two rings down: the slope behind it lies below its horizon.
    for (int dy = -1; dy <= 1; ++dy)
        hexes[y0 + dy][x0 + 2].vyska2 = 60;
    sight_inputs_changed();
    human(x0, y0, 3, 6);
    EXPECT_EQ(seen(x0 + 2, y0, 3), 256);
    EXPECT_EQ(seen(x0 + 3, y0, 3), 0);
    EXPECT_EQ(seen(x0 + 5, y0, 3), 0);
    // Sight leaves with the terrain it came with; then a peak beyond rises over the ridge (far
    // sight: it stands 5 hexes away).
    remove_unit(units[1].get(), true);
    hexes[y0][x0 + 5].vyska2 = 200;
    sight_inputs_changed();
    human(x0, y0, 3, 6);
    EXPECT_EQ(seen(x0 + 5, y0, 3), 1);
    EXPECT_EQ(seen(x0 + 4, y0, 3), 0);
}

// A hex's water, however deep, lifts the hex itself into sight as ground that high would, but
// blocks only with its ground: behind a ridge round the east, a hex whose surface stands at a
// height is seen whether that surface is ground, water over low ground or water over ground a
// little lower, and on flat ground deep water hides nothing behind it.
TEST_F(FogSight, WaterLiftsItsHexIntoSightButBlocksOnlyWithItsGround) {
    const int y0 = 20, x0 = cx(y0);
    for (int y = map->hminy; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            if (x > x0 && vzdalenost(x0, y0, x, y) == 2) hexes[y][x].vyska2 = 60;
    const auto seen_behind_ridge = [&](int ground, int water) {
        hexes[y0][x0 + 6].vyska2 = static_cast<uint8_t>(ground);
        hexes[y0][x0 + 6].hladina = static_cast<uint8_t>(water);
        sight_inputs_changed();
        TQVHuman* h = human(x0, y0, 3, 6);
        const int32_t count = seen(x0 + 6, y0, 3);
        remove_unit(h, true);
        EXPECT_EQ(seen(x0 + 6, y0, 3), 0);
        return count;
    };
    bool some_hidden = false, some_seen = false;
    for (int surface = 0; surface <= 255; surface += 3) {
        const int32_t want = seen_behind_ridge(surface, 0);
        (want ? some_seen : some_hidden) = true;
        EXPECT_EQ(seen_behind_ridge(0, surface), want) << surface;
        EXPECT_EQ(seen_behind_ridge(std::max(0, surface - 10), surface), want) << surface;
        EXPECT_EQ(seen_behind_ridge(surface, surface / 2), want) << surface;
    }
    EXPECT_TRUE(some_hidden && some_seen);

    for (int y = map->hminy; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            hexes[y][x].vyska2 = hexes[y][x].hladina = 0;
    for (const uint8_t water : {uint8_t{40}, uint8_t{200}}) {
        hexes[y0][x0 + 3].hladina = water;
        sight_inputs_changed();
        TQVHuman* h = human(x0, y0, 3, 6);
        EXPECT_EQ(seen(x0 + 3, y0, 3), 256) << int{water};
        EXPECT_EQ(seen(x0 + 4, y0, 3), 256) << int{water};
        EXPECT_EQ(seen(x0 + 6, y0, 3), 1) << int{water};
        remove_unit(h, true);
    }
}

// A look from a hex it was made from before, with nothing sight reads changed, changes every
// count as the first one did, whichever rings and positions took near or far sight, seen or
// hidden: on rough ground with trees, the counts after the later looks equal those of a look
// that walked, and each removal leaves no count behind.
TEST_F(FogSight, ALookAgainFromTheSameHexChangesWhatTheFirstChanged) {
    const int y0 = 20, x0 = cx(y0);
    for (int y = map->hminy; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            hexes[y][x].vyska2 = static_cast<uint8_t>((x * 37 + y * 91) % 23 * 3);
    tree(x0 + 4, y0 - 1);
    tree(x0 - 3, y0 + 2);
    const auto counts = [] {
        std::vector<int32_t> all;
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                all.push_back(jakvidet(x, y, 3));
        return all;
    };
    const std::vector<int32_t> none = counts();
    for (const int sight : {3, 6, 9}) {
        TQVHuman* h = human(x0, y0, 3, sight);
        const std::vector<int32_t> walked = counts();
        int near = 0, far = 0, hidden = 0;
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                near += seen(x, y, 3) == 256;
                far += seen(x, y, 3) == 1;
                hidden += seen(x, y, 3) == 0 && vzdalenost(x0, y0, x, y) <= sight;
            }
        ASSERT_GT(near, 0) << sight;
        ASSERT_GT(far, 0) << sight;
        ASSERT_GT(hidden, 0) << sight;
        for (int again = 0; again < 2; ++again) {
            remove_unit(h, true);
            EXPECT_EQ(counts(), none) << sight << " " << again;
            place_unit(h, true);
            EXPECT_EQ(counts(), walked) << sight << " " << again;
        }
        remove_unit(h, true);
    }
}

// An observer that comes back to a hex sees what lies there then: a walk kept from its earlier
// look serves only while nothing sight reads has changed, and each of the game's writers of
// obstacles, buildings and maps makes the next look walk again. The hex behind ring 3 on the
// left shows which walk ran: a tree or an obstacle building at ring 3 hides it (0), open ground
// lets the near sight in (256).
TEST_F(FogSight, AKeptWalkGivesWayToEachChangeOfWhatSightReads) {
    const int y0 = 20, x0 = cx(y0);
    const int bx = x0 - 3, behind = x0 - 4;
    defbuildings.buildings.resize(std::max<size_t>(defbuildings.buildings.size(), 3));
    const bool saved = defbuildings.buildings[2].obstacle;
    defbuildings.buildings[2].obstacle = true;
    defenviroments.enviroments[1].obstacle = true;
    tprekazka tree_object;
    tree_object.sada = 1;
    tree_object.velikost = 1;
    tree_object.xs = bx;
    tree_object.ys = y0;
    TQVBuilding* b = nullptr;
    auto building = [&] {
        b = add<TQVBuilding>(bx, y0, 5, -1, jednbudova);
        b->druh = 2;
        place_unit(b, false);
    };
    struct Case {
        const char* what;
        std::function<void()> before, change;
        int32_t seen_before, seen_after;
    };
    const Case cases[] = {
        {"nothing changes", [] {}, [] {}, 256, 256},
        {"a tree grows", [] {}, [&] { place_env_to_map(&tree_object); }, 256, 0},
        {"a tree goes", [&] { place_env_to_map(&tree_object); },
         [&] { remove_env_from_map(&tree_object); }, 0, 256},
        {"a building is put up", [] {}, building, 256, 0},
        {"a building goes", building, [&] { remove_unit(b, false); }, 0, 256},
        {"a new map", [&] { place_env_to_map(&tree_object); },
         [&] {
             map_kill(map);
             map_create(kSize, kSize);
         },
         0, 256},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        defenviroments.enviroments[1].obstacle = true;
        c.before();
        TQVHuman* h = human(x0, y0, 3, 6);
        EXPECT_EQ(seen(behind, y0, 3), c.seen_before) << c.what;
        remove_unit(h, true);
        EXPECT_EQ(seen(behind, y0, 3), 0) << c.what;
        c.change();
        place_unit(h, true);
        EXPECT_EQ(seen(behind, y0, 3), c.seen_after) << c.what;
        // The hex beside the shadow is seen whichever walk ran.
        EXPECT_EQ(seen(behind, y0 - 1, 3), 256) << c.what;
        if (b && b->placed) remove_unit(b, false);
        b = nullptr;
    }
    defbuildings.buildings[2].obstacle = saved;
}

TEST_F(FogSight, ObstacleBuildingsBlockAtAnyDistanceButAreSeen) {
    const int y0 = 20, x0 = cx(y0);
    defbuildings.buildings.resize(std::max<size_t>(defbuildings.buildings.size(), 3));
    const bool saved = defbuildings.buildings[2].obstacle;
    defbuildings.buildings[2].obstacle = true;
    TQVBuilding* b = add<TQVBuilding>(x0 + 1, y0, 5, -1, jednbudova);
    b->druh = 2;
    sight_inputs_changed();
    stand(b);
    human(x0, y0, 3, 6);
    EXPECT_EQ(seen(x0 + 1, y0, 3), 256);
    EXPECT_EQ(seen(x0 + 2, y0, 3), 0);
    EXPECT_EQ(b->kdokolikvidi[3], 1);
    remove_unit(units[1].get(), true);
    hexes[y0][x0 + 1].jedn = nullptr;
    set_hex_occupant(x0 + 1, y0);
    defbuildings.buildings[2].obstacle = saved;
    sight_inputs_changed();
}

TEST_F(FogSight, RadarSeesThroughEverything) {
    const int y0 = 20, x0 = cx(y0);
    tree(x0 - 3, y0);
    for (int dy = -1; dy <= 1; ++dy)
        hexes[y0 + dy][x0 + 1].vyska2 = 200;
    sight_inputs_changed();
    human(x0, y0, 3, -5); // near 2, far 5
    EXPECT_EQ(seen(x0 + 2, y0, 3), 256);
    EXPECT_EQ(seen(x0 - 4, y0, 3), 1);
    EXPECT_EQ(seen(x0 + 3, y0, 3), 1);
    EXPECT_EQ(seen(x0 + 6, y0, 3), 0);
    EXPECT_EQ(seen(x0 - 2, y0, 3), 256);
}

TEST_F(FogSight, FogStatesPerSideAsUnitsMove) {
    const int y0 = 20, x0 = cx(y0);
    zmena_zobr_fogu();
    EXPECT_EQ(hexes[y0][x0].draw_fog, cfs_black);
    TQVHuman* scout = human(x0 - 10, y0, 3, 3);
    TQVHuman* enemy = add<TQVHuman>(x0 - 7, y0, 4, 2, jednclovek);
    enemy->viditelnost = 0;
    enemy->placed = true;
    place_unit(enemy, true);
    EXPECT_EQ(enemy->kdokolikvidi[3], 1);
    EXPECT_EQ(scout->kdokolikvidi[4], 0); // 3 hexes lie beyond a sight of 2
    EXPECT_EQ(hexes[y0][x0 - 10].draw_fog, cfs_free);
    // Walk the scout east one hex at a time: behind it the hexes turn grey, never black.
    for (int step = 1; step <= 8; ++step) {
        remove_unit(scout, true);
        scout->xs += 1;
        place_unit(scout, true);
    }
    EXPECT_EQ(hexes[y0][x0 - 10].draw_fog, cfs_gray);
    EXPECT_EQ(jakvidet(x0 - 10, y0, 3), 0);
    EXPECT_EQ(hexes[y0][x0 - 2].draw_fog, cfs_free);
    EXPECT_EQ(hexes[y0][x0 + 10].draw_fog, cfs_black);
    // Group 4 is not the viewer's: its counts change, the display does not follow them.
    EXPECT_GT(jakvidet(x0 - 7, y0, 4), 0);
    EXPECT_TRUE(hexes[y0][x0 - 7].fog & bitf[4]);
    // Viewing side 4 instead shows group 4's knowledge.
    ktery_hrac = 4;
    zmena_zobr_fogu();
    EXPECT_EQ(hexes[y0][x0 - 7].draw_fog, cfs_free);
    EXPECT_EQ(hexes[y0][x0 - 10].draw_fog, cfs_black);
}

// A unit counts a hex as one it is seen on exactly while the hex's count is above its threshold,
// whatever the count was before: from below 0, through 0..255 and far above it, by near (256)
// and far (1) sight and the large marks of hidden hexes.
TEST_F(FogSight, AUnitIsSeenOnAHexWhileTheCountIsAboveItsThreshold) {
    const int y0 = 20, x0 = cx(y0);
    const int32_t steps[] = {256,  256, 1,  -256, -1,  -256, 1,  -1, -16384, 256, 16384, 255,
                             -255, 1,   -1, -256, 512, -511, -1, 3,  -3,     256, -256};
    for (const uint8_t threshold : {uint8_t{0}, uint8_t{1}, uint8_t{5}, uint8_t{255}}) {
        TQVHuman* u = add<TQVHuman>(x0, y0, 1, -1, jednclovek);
        u->viditelnost = threshold;
        stand(u);
        jakvidet(x0, y0, 3) = 0;
        int32_t count = 0;
        for (const int32_t h : steps) {
            zmen_fog(x0, y0, 3, h);
            count += h;
            ASSERT_EQ(jakvidet(x0, y0, 3), count);
            EXPECT_EQ(u->kdokolikvidi[3], count > threshold ? 1 : 0)
                << "threshold " << int{threshold} << ", count " << count;
            if (count > 0) {
                EXPECT_EQ(bylovidet(x0, y0, 3), jednclovek);
            }
        }
        hexes[y0][x0].jedn = nullptr;
        set_hex_occupant(x0, y0);
    }
}

// What a group last saw on a hex it keeps seeing is the kind of the unit standing there when the
// count last changed, and nothing once the hex is empty: placing and taking off a unit keeps it,
// also where the count stays far above every mark and only counts.
TEST_F(FogSight, WhatAGroupLastSawFollowsTheUnitsPlacedAndTakenOff) {
    const int y0 = 20, x0 = cx(y0);
    for (int i = 0; i < 3; ++i)
        zmen_fog(x0, y0, 3, 256);
    for (const uint8_t kind : {jednclovek, jednvozidlo}) {
        TQVUnit* u = kind == jednclovek ? static_cast<TQVUnit*>(add<TQVHuman>(x0, y0, 1, -1, kind))
                                        : add<TQVVehicle>(x0, y0, 1, -1, kind);
        place_unit(u, false);
        zmen_fog(x0, y0, 3, 1);
        EXPECT_EQ(bylovidet(x0, y0, 3), kind);
        remove_unit(u, false);
        zmen_fog(x0, y0, 3, -1);
        EXPECT_EQ(bylovidet(x0, y0, 3), 0) << "kind " << int{kind};
    }
    EXPECT_EQ(jakvidet(x0, y0, 3), 768);
}

TEST_F(FogSight, VisibilityThresholdAndGroupsWithoutExploredBit) {
    const int y0 = 20, x0 = cx(y0);
    TQVHuman* a = add<TQVHuman>(x0, y0, 1, -1, jednclovek);
    a->viditelnost = 0;
    stand(a);
    TQVHuman* b = add<TQVHuman>(x0 + 1, y0, 1, -1, jednclovek);
    b->viditelnost = 5;
    stand(b);
    zmen_fog(x0, y0, 3, 1);
    zmen_fog(x0 + 1, y0, 3, 1);
    EXPECT_EQ(hexes[y0][x0].draw_fog, cfs_free); // a far observer shows the hex like a near one
    EXPECT_EQ(a->kdokolikvidi[3], 1);
    EXPECT_EQ(b->kdokolikvidi[3], 0);
    EXPECT_EQ(bylovidet(x0, y0, 3), jednclovek);
    zmen_fog(x0 + 1, y0, 3, 255);
    EXPECT_EQ(b->kdokolikvidi[3], 1);
    zmen_fog(x0 + 1, y0, 3, -256);
    EXPECT_EQ(b->kdokolikvidi[3], 0);
    hexes[y0][x0].jedn = hexes[y0][x0 + 1].jedn = nullptr;
    set_hex_occupant(x0, y0);
    set_hex_occupant(x0 + 1, y0);

    for (int g : {0, 9}) {
        side_fog[3] = g;
        zmen_fog(x0 + 3, y0, g, 256);
        zmen_fog(x0 + 3, y0, g, -256);
        EXPECT_EQ(hexes[y0][x0 + 3].draw_fog, cfs_gray);
        EXPECT_EQ(hexes[y0][x0 + 3].fog, 0);
        zmena_zobr_fogu();
        EXPECT_EQ(hexes[y0][x0 + 3].draw_fog, cfs_black);
    }
}

TEST_F(FogSight, AVehicleBetweenTwoHexesCountsOnce) {
    const int y0 = 20, x0 = cx(y0);
    TQVVehicle* v = add<TQVVehicle>(x0, y0, 4, -1, jednvozidlo);
    v->nadvou = true;
    v->dalsix = x0 + 1, v->dalsiy = y0, v->dalsismer = 1;
    v->placed = true;
    place_unit_correctly(v, false);
    human(x0 - 3, y0, 3, 6);
    EXPECT_EQ(v->kdokolikvidi[3], 1);
    remove_unit(units[1].get(), true);
    EXPECT_EQ(v->kdokolikvidi[3], 0);
    remove_unit_correctly(v, false);
    v->placed = false;
}

TEST_F(FogSight, SeeAreasRegisteredTimedAndRemoved) {
    const int y0 = 20, x0 = cx(y0);
    reg_see_area(-1, x0, y0, 3, -1, true);
    for (int g = 1; g <= 9; ++g)
        EXPECT_EQ(seen(x0 + 2, y0, g), 256) << g;
    reg_see_area(0, x0 - 10, y0, 3, -1, true);
    for (int g = 0; g <= 9; ++g)
        EXPECT_EQ(seen(x0 - 10, y0, g), 0) << g;
    // A timed area shows every hex within r, behind a ridge too, for 50 ticks.
    for (int dy = -1; dy <= 1; ++dy)
        hexes[y0 + dy][x0 + 11].vyska2 = 120;
    sight_inputs_changed();
    reg_see_area(5, x0 + 10, y0, 3, 50, false);
    EXPECT_EQ(seen(x0 + 13, y0, 5), 256 * 2 - 256); // the permanent area does not reach
    for (int t = 1; t < 50; ++t)
        see_tick();
    EXPECT_EQ(seen(x0 + 13, y0, 5), 256);
    see_tick();
    EXPECT_EQ(seen(x0 + 13, y0, 5), 0);
    EXPECT_TRUE(hexes[y0][x0 + 13].fog & bitf[5]);
    // Two areas on one hex go together.
    reg_see_area(3, x0, y0, 2, -1, true);
    unreg_see_area(-1, x0, y0);
    for (int g = 1; g <= 9; ++g)
        EXPECT_EQ(seen(x0 + 1, y0, g), 0) << g;
    int left = 0;
    for (tsee* a = seeing.get(); a; a = a->next.get())
        ++left;
    EXPECT_EQ(left, 1); // the side-0 area
}

// A see area gives sight to the fog group of the one side it names, or of every side 1..9 for a
// negative side; a side outside 1..9 names none. However placed, it goes with the side it was
// placed with.
TEST_F(FogSight, SeeAreasReachTheGroupsOfTheirSideAndLeaveWithIt) {
    const int y0 = 20, x0 = cx(y0);
    struct Case {
        int32_t side;
        std::vector<int> groups; // that see the area's neighbour hex
    };
    const Case cases[] = {
        {-1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {-7, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, {}},
        {4, {4}},
        {9, {9}},
        {10, {}},
        {12, {}},
        {200, {}},
    };
    for (const Case& c : cases) {
        reg_see_area(c.side, x0, y0, 2, -1, true);
        for (int g = 0; g <= 9; ++g) {
            const bool sees = std::find(c.groups.begin(), c.groups.end(), g) != c.groups.end();
            EXPECT_EQ(seen(x0 + 1, y0, g), sees ? 256 : 0) << "side " << c.side << " group " << g;
        }
        unreg_see_area(c.side, x0, y0);
        EXPECT_EQ(seeing, nullptr) << "side " << c.side;
        for (int g = 0; g <= 9; ++g)
            EXPECT_EQ(seen(x0 + 1, y0, g), 0) << "side " << c.side << " group " << g;
        init_seeing();
    }
}

// The ground shows grass as the viewer last saw it: a change where the viewer's group does not
// see keeps the old look until the hex is seen; where it sees, or with the fog off or for the
// spectator, the change shows at once. Of the second grass byte only bits 6..7 count, and the
// small objects' bit 0 is the repaint mark.
TEST_F(FogSight, GrassUnderFogKeepsItsLastSeenLook) {
    const int y0 = 20, x0 = cx(y0);
    const int nx = 2 * x0 - y0 + 1, ny = x0 + y0 + 1; // the hex's centre node
    tnode& n = nodes[ny][nx];
    std::vector<std::pair<int, int>> repainted;
    FogHooks.ground_grass_change = [&](int32_t x, int32_t y) { repainted.emplace_back(x, y); };
    fog_trava_reset();
    n.trava1 = 5;
    fog_trava(nx, ny);
    EXPECT_EQ(n.ftrava1, 0);
    EXPECT_TRUE(repainted.empty());
    zmen_fog(x0, y0, 3, 1); // the viewer's group sees the hex: its seven nodes refresh
    EXPECT_EQ(n.ftrava1, 5);
    EXPECT_EQ(n.fobjektek & 1, 1);
    EXPECT_EQ(repainted, (std::vector<std::pair<int, int>>{{nx, ny}}));
    n.trava1 = 7;
    fog_trava(nx, ny);
    EXPECT_EQ(n.ftrava1, 7);
    // Low bits of the second byte are no change; the top two are.
    n.trava2 = 0xC0;
    fog_trava(nx, ny);
    EXPECT_EQ(n.ftrava2, 255);
    n.trava2 = 0x40;
    fog_trava(nx, ny);
    EXPECT_EQ(n.ftrava2, 0x40);
    zmen_fog(x0, y0, 3, -1); // back under fog
    n.trava1 = 9;
    fog_trava(nx, ny);
    EXPECT_EQ(n.ftrava1, 7);
    // Another group's sight does not show it.
    zmen_fog(x0, y0, 4, 256);
    EXPECT_EQ(n.ftrava1, 7);
    fog_trava(nx, ny);
    EXPECT_EQ(n.ftrava1, 7);
    struct Case {
        const char* what;
        int viewer;
        uint8_t mode;
    };
    for (const Case& c : {Case{"fog display off", 3, 1}, Case{"fog off", 3, 2},
                          Case{"spectator", SpectatorSide, 0}}) {
        ktery_hrac = static_cast<uint8_t>(c.viewer);
        druh_fogu = c.mode;
        ++n.trava1;
        fog_trava(nx, ny);
        EXPECT_EQ(n.ftrava1, n.trava1) << c.what;
    }
    ktery_hrac = 3;
    druh_fogu = 0;
    // The reset shows the real grass everywhere.
    n.trava1 = 3;
    fog_trava_reset();
    EXPECT_EQ(n.ftrava1, 3);
}

// Around a changing hex, the cameras (areas of a time below 0) from one hex up to the range away
// stop seeing and see again; the camera on the hex itself, those farther away, a permanent area
// of time 0 and the timed areas keep their sight through the change.
TEST_F(FogSight, CamerasNearAChangingHexLookAgain) {
    const int y0 = 20, x0 = cx(y0) - 10;
    struct Case {
        int dx;
        int32_t time;
        bool fixed;
        bool looks_again;
    };
    const Case cases[] = {{0, -1, true, false}, {1, -1, true, true},   {6, -1, false, true},
                          {7, -1, true, false}, {2, 0, true, false},   {3, 50, false, false},
                          {-6, -1, true, true}, {-7, -1, false, false}};
    for (const Case& c : cases) {
        reg_see_area(3, x0 + c.dx, y0, 1, c.time, c.fixed);
        Seeing_HiddenCameras(x0, y0, 6, false);
        EXPECT_EQ(seen(x0 + c.dx, y0 + 1, 3), c.looks_again ? 0 : 256) << c.dx << " " << c.time;
        Seeing_HiddenCameras(x0, y0, 6, true);
        EXPECT_EQ(seen(x0 + c.dx, y0 + 1, 3), 256) << c.dx << " " << c.time;
        unreg_see_area(3, x0 + c.dx, y0);
        EXPECT_EQ(seen(x0 + c.dx, y0 + 1, 3), 0) << c.dx << " " << c.time;
    }
}

// A camera of every side that follows the upgrade takes one radius when research ends, the last
// side's, and every side's sight then comes from that radius: also where two sides share a fog
// group, or one side's upgrade is further on. Withdrawn, it leaves no count behind.
TEST_F(FogSight, ACameraOfEverySideTakesOneRadiusForAllItsSides) {
    const int y0 = 20, x0 = cx(y0);
    const tdefupgrade upgrade = defupgrades[upgr_HiddenCameraRange];
    defupgrades[upgr_HiddenCameraRange].values = {5, 8, 8, 8};
    defupgrades[upgr_HiddenCameraRange].tech = {0, 7, 7, 7};
    struct Case {
        const char* what;
        int shared_side; // a side put in group 1 with side 1, 0 none
        int researched;  // a side that has the upgrade's technology, 0 none
        int last_value;  // the radius side 9 takes
    };
    for (const Case& c :
         {Case{"own groups", 0, 0, 5}, Case{"two sides in one group", 2, 0, 5},
          Case{"one side further on", 0, 4, 5}, Case{"the last side further on", 0, 9, 8}}) {
        TearDown();
        SetUp();
        if (c.shared_side) side_fog[static_cast<size_t>(c.shared_side)] = 1;
        if (c.researched) techs[7][static_cast<size_t>(c.researched)].res = true;
        tsee* camera = reg_see_area(-1, x0, y0, 2, -1, false);
        Update_HiddenCameras();
        EXPECT_EQ(camera->r, c.last_value) << c.what;
        // Near radius (2 r + 2) div 3 hexes, far r, on flat ground; each side adds its own.
        for (int dx = 1; dx <= 9; ++dx) {
            const int32_t one = flat_expect(dx, 0, c.last_value);
            for (int g = 1; g <= 9; ++g) {
                int sides = 0;
                for (int side = 1; side <= 9; ++side)
                    sides += side_fog[static_cast<size_t>(side)] == g;
                EXPECT_EQ(seen(x0 + dx, y0, g), sides * one) << c.what << " " << dx << " " << g;
            }
        }
        unreg_see_area(-1, x0, y0);
        for (int dx = 0; dx <= 9; ++dx)
            for (int g = 0; g <= 9; ++g)
                EXPECT_EQ(seen(x0 + dx, y0, g), 0) << c.what << " " << dx << " " << g;
        techs[7][static_cast<size_t>(c.researched)].res = false;
    }
    defupgrades[upgr_HiddenCameraRange] = upgrade;
}

TEST_F(FogSight, ResetsKeepHiddenHexesAndRebuildSight) {
    const int y0 = 20, x0 = cx(y0);
    human(x0, y0, 3, 4);
    reg_see_area(3, x0 + 12, y0, 2, -1, true);
    jakvidet(x0 + 1, y0, 3) -= 16384; // hidden by a script
    hexes[y0][x0 - 15].fog |= bitf[3];
    const auto counts_at = [](int x, int y) {
        std::array<int32_t, 10> c{};
        for (size_t g = 0; g < c.size(); ++g)
            c[g] = jakvidet(x, y, g);
        return c;
    };
    const auto before = counts_at(x0 + 2, y0);
    reset_LOS();
    EXPECT_EQ(counts_at(x0 + 2, y0), before);
    EXPECT_EQ(seen(x0 + 1, y0, 3), -16384 + 256);
    EXPECT_EQ(seen(x0 + 13, y0, 3), 256);
    EXPECT_TRUE(hexes[y0][x0 - 15].fog & bitf[3]);
    EXPECT_EQ(hexes[y0][x0 - 15].draw_fog, cfs_gray);
    reset_fog();
    EXPECT_EQ(seen(x0 + 1, y0, 3), 256);
    EXPECT_EQ(seen(x0 + 13, y0, 3), 256);
    EXPECT_FALSE(hexes[y0][x0 - 15].fog & bitf[3]);
    EXPECT_EQ(hexes[y0][x0 - 15].draw_fog, cfs_black);
}

TEST_F(FogSight, ScientistsDiscoverDepositsTheyCanDetect) {
    const int y0 = 20, x0 = cx(y0);
    specs[1] = {x0 + 2, y0, spec_oil, {}, 0};
    specs[2] = {x0 + 3, y0, spec_kelmium, {}, 0};
    nspecs = 2;
    hexes[y0][x0 + 2].spec = 1;
    hexes[y0][x0 + 3].spec = 2;
    std::vector<int32_t> said;
    ProcessExclamationHook = [&](int32_t, TQVUnit*, int32_t ex) { said.push_back(ex); };
    TQVHuman* s = add<TQVHuman>(x0, y0, 3, 6, jednclovek);
    s->povolani = cl_scientist;
    s->placed = true;
    place_unit(s, true);
    EXPECT_TRUE(specs[1].videt[3]);
    EXPECT_FALSE(specs[2].videt[3]);
    EXPECT_EQ(said, std::vector<int32_t>{ex_oil});
    remove_unit(s, true);
    techs[20][3].res = true;
    place_unit(s, true);
    EXPECT_TRUE(specs[2].videt[3]);
    EXPECT_EQ(said, (std::vector<int32_t>{ex_oil, ex_kelmite}));
}

// A scientist finds a deposit on a hex it sees within its radii, or on a hex it does not see when
// a building of its own fog group other than a mine stands there; a building elsewhere, or any
// mine, keeps the deposit from it, in sight or not. The discovery is announced to the local
// player alone, with the hint only once the game has ticked.
TEST_F(FogSight, DepositsAreFoundInSightOrUnderTheGroupsOwnBuildings) {
    const int y0 = 20, x0 = cx(y0);
    defbuildings.buildings.resize(std::max<size_t>(defbuildings.buildings.size(), 3));
    const int32_t saved_kind = defbuildings.buildings[2].kind;
    struct Case {
        const char* what;
        int dx;            // the deposit's hex: (x0 + dx, y0)
        int building_side; // 0: no building
        int32_t kind;      // the building's kind
        int32_t at_tick;
        int scientist_side;
        bool found;
    };
    const Case cases[] = {
        {"in sight", -3, 0, 0, 5, 3, true},
        {"in sight, before the first tick", -3, 0, 0, 0, 3, true},
        {"in sight, another side's scientist", -3, 0, 0, 5, 4, true},
        {"hidden", 3, 0, 0, 5, 3, false},
        {"hidden under its own building", 3, 3, 0, 5, 3, true},
        {"hidden under a building of its group", 3, 6, 0, 5, 3, true},
        {"hidden under another group's building", 3, 5, 0, 5, 3, false},
        {"hidden under its own oil mine", 3, 3, bud_moil, 5, 3, false},
        {"in sight under its own kelmite mine", -3, 3, bud_mkelmium, 5, 3, false},
        {"in sight under another group's building", -3, 5, 0, 5, 3, false},
        {"beyond its radii under its own building", 9, 3, 0, 5, 3, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // A ridge two rings round the east hides (x0 + 3, y0); (x0 - 3, y0) lies open.
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int hx = map->hminx[y]; hx <= map->hmaxx[y]; ++hx)
                if (hx > x0 && vzdalenost(x0, y0, hx, y) == 2) hexes[y][hx].vyska2 = 60;
        sight_inputs_changed();
        side_fog[6] = 3;
        side_fog[4] = 3;
        defbuildings.buildings[2].kind = c.kind;
        const int x = x0 + c.dx;
        specs[1] = {x, y0, spec_oil, {}, 0};
        nspecs = 1;
        hexes[y0][x].spec = 1;
        TQVBuilding* b = nullptr;
        if (c.building_side) {
            b = add<TQVBuilding>(x, y0, c.building_side, -1, jednbudova);
            b->druh = 2;
            stand(b);
        }
        std::vector<int32_t> said, logged, hinted;
        ProcessExclamationHook = [&](int32_t kind, TQVUnit*, int32_t ex) {
            said.push_back(kind * 100 + ex);
        };
        FogHooks.dialog_log = [&](int32_t text, int32_t kind, int32_t action, int32_t, int32_t) {
            logged.push_back(text * 100 + kind * 10 + action);
        };
        FogHooks.hint_at = [&](int32_t text, int32_t ms, int32_t, int32_t) {
            hinted.push_back(text);
            EXPECT_EQ(ms, 30000) << c.what;
        };
        tick = c.at_tick;
        TQVHuman* s = add<TQVHuman>(x0, y0, c.scientist_side, 6, jednclovek);
        s->povolani = cl_scientist;
        s->placed = true;
        place_unit(s, true);
        EXPECT_EQ(specs[1].videt[3], c.found) << c.what;
        const bool told = c.found && c.scientist_side == ktery_hrac;
        EXPECT_EQ(said,
                  told ? std::vector<int32_t>{at_discovery * 100 + ex_oil} : std::vector<int32_t>{})
            << c.what;
        EXPECT_EQ(logged,
                  told ? std::vector<int32_t>{382 * 100 + 2 * 10 + 2} : std::vector<int32_t>{})
            << c.what;
        EXPECT_EQ(hinted,
                  told && c.at_tick > 0 ? std::vector<int32_t>{382} : std::vector<int32_t>{})
            << c.what;
        remove_unit(s, true);
        if (b) {
            hexes[y0][x].jedn = nullptr;
            set_hex_occupant(x, y0);
        }
    }
    tick = 0;
    defbuildings.buildings[2].kind = saved_kind;
}

TEST_F(FogSight, RingTablesShareTheHorizonAmongRingHexes) {
    const TSightTables& t = sight_tables();
    for (int vzd = 1; vzd <= maxvzd; ++vzd) {
        std::vector<int> owners(celkdilku, 0);
        ring_walk(0, 0, vzd, [&](int32_t x, int32_t y, int32_t sm, int32_t i) {
            ASSERT_EQ(vzdalenost(0, 0, x, y), vzd);
            for (int p = t.ind1[vzd][sm][i]; p <= t.ind2[vzd][sm][i]; ++p)
                ++owners[(p + celkdilku) % celkdilku];
        });
        for (int p = 0; p < celkdilku; ++p) {
            ASSERT_EQ(owners[p], 1) << vzd << " " << p;
            ASSERT_EQ(vzdalenost(0, 0, t.xind[vzd][p], t.yind[vzd][p]), vzd);
        }
    }
}

// The walk's slopes divide by a reciprocal: the quotient is the integer division's, truncated
// towards zero, for every divisor a distance can take and numerators up to the bound, at the
// edges of each quotient and of the ranges.
TEST(SightSlopes, DividingByTheReciprocalIsTheIntegerDivision) {
    constexpr int32_t most = (1 << 20) - 1;
    for (uint32_t d = 1; d < (1u << 16); ++d) {
        const uint64_t r = distance_reciprocal(d);
        const auto di = static_cast<int32_t>(d);
        const int32_t q = most / di;
        for (const int32_t n : {0, 1, di - 1, di, di + 1, 2 * di - 1, 2 * di, 263000, q * di - 1,
                                q * di, most, 1000 * 255, 1000 * 263}) {
            ASSERT_EQ(divide_by_distance(n, r), n / di) << n << " / " << d;
            ASSERT_EQ(divide_by_distance(-n, r), -n / di) << -n << " / " << d;
        }
    }
}

TEST_F(FogSight, FarSightOnTheLargestMapStopsAtTheTables) {
    map_kill(map);
    map_create(321, 400);
    TQVHuman* h = human(map->hminx[399], 399, 3, 95);
    EXPECT_EQ(seen(h->xs, h->ys, 3), 256);
    EXPECT_EQ(seen(h->xs + 90, 399, 3), 1);
    EXPECT_EQ(seen(h->xs + 101, 399, 3), 0);
    remove_unit(h, true);
    EXPECT_EQ(seen(h->xs + 90, 399, 3), 0);
}

// Ranges from scripts, saved games or rules beyond any map (the largest and smallest 32-bit
// values) see what the farthest sight sees, without overflow and without walking rings that hold
// no hex; withdrawing them leaves nothing behind.
TEST_F(FogSight, ExtremeRangesSeeAsFarAsTheFarthestSightAndWithdrawCleanly) {
    const int y0 = 20, x0 = cx(y0);
    auto all = [&](int g, int32_t want) {
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                if (seen(x, y, g) != want) return false;
        return true;
    };
    // Line of sight as far as the map reaches: a near radius of 40 hexes covers this map; from
    // ring 21 on some hexes own no angular part and stay unseen whatever the range.
    reg_see_area(9, x0, y0, 60, -1, true);
    auto like_far_sight = [&](int g) {
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                if (seen(x, y, g) != seen(x, y, 9)) return false;
        return true;
    };
    reg_see_area(3, x0, y0, INT32_MAX, 5, false); // timed: every hex within r
    reg_see_area(4, x0, y0, INT32_MAX, -1, true);
    reg_see_area(5, x0, y0, INT32_MIN, -1, true); // radar: every hex
    human(x0, y0, 6, INT32_MAX);
    human(x0, y0 + 1, 7, INT32_MIN);
    EXPECT_TRUE(all(3, 256));
    EXPECT_TRUE(like_far_sight(4));
    EXPECT_TRUE(all(5, 256));
    EXPECT_TRUE(like_far_sight(6));
    EXPECT_TRUE(all(7, 256));
    reg_see_area(8, INT32_MAX, INT32_MIN, INT32_MAX, 5, false); // a centre far off the map
    EXPECT_TRUE(all(8, 0));
    for (int t = 0; t < 5; ++t)
        see_tick();
    EXPECT_TRUE(all(3, 0));
    unreg_see_area(-1, x0, y0);
    remove_unit(units[0].get(), true);
    remove_unit(units[1].get(), true);
    for (int g = 3; g <= 9; ++g)
        EXPECT_TRUE(all(g, 0)) << g;
}

// The unit state reaches sight and the see areas through its hooks,
// which hold the fog's own procedures from the start.
TEST_F(FogSight, TheUnitStateHooksReachSightAndSeeAreas) {
    const int y0 = 20, x0 = cx(y0);
    TQVHuman* h = add<TQVHuman>(x0, y0, 3, 2, jednclovek);
    h->placed = true;
    place_unit(h, false);
    ASSERT_EQ(seen(x0 + 1, y0, 3), 0);
    UnitStateHooks.rozhledni_se_correctly(*h, true);
    EXPECT_EQ(seen(x0 + 1, y0, 3), 256);
    UnitStateHooks.rozhledni_se_correctly(*h, false);
    EXPECT_EQ(seen(x0 + 1, y0, 3), 0);

    // The unit being destroyed counts as not placed: the rebuild gives it no sight.
    UnitStateHooks.reset_LOS(h);
    EXPECT_EQ(seen(x0 + 1, y0, 3), 0);
    UnitStateHooks.reset_LOS(nullptr);
    EXPECT_EQ(seen(x0 + 1, y0, 3), 256);

    // Every side's areas at the hex go.
    reg_see_area(3, x0 + 10, y0, 2, -1, true);
    reg_see_area(4, x0 + 10, y0, 2, -1, true);
    EXPECT_EQ(seen(x0 + 10, y0, 4), 256);
    UnitStateHooks.unreg_see_area(x0 + 10, y0);
    EXPECT_EQ(seen(x0 + 10, y0, 3), 0);
    EXPECT_EQ(seen(x0 + 10, y0, 4), 0);
    EXPECT_EQ(seeing, nullptr);

    // A camera that follows the upgrade takes the side's hidden-camera range when research
    // ends, and is withdrawn and re-applied around a changing obstacle.
    const tdefupgrade upgrade = defupgrades[upgr_HiddenCameraRange];
    defupgrades[upgr_HiddenCameraRange].values = {5, 5, 5, 5};
    tsee* camera = reg_see_area(3, x0 + 10, y0, 2, -1, false);
    EXPECT_EQ(seen(x0 + 14, y0, 3), 0);
    UnitStateHooks.Update_HiddenCameras();
    EXPECT_EQ(camera->r, 5);
    EXPECT_EQ(seen(x0 + 14, y0, 3), 256); // rv 344 within the near radius (2 * 5 + 2) div 3 = 4
    UnitStateHooks.hidden_cameras_look(x0 + 12, y0, 15, false);
    EXPECT_EQ(seen(x0 + 10, y0, 3), 0);
    UnitStateHooks.hidden_cameras_look(x0 + 12, y0, 15, true);
    EXPECT_EQ(seen(x0 + 10, y0, 3), 256);
    defupgrades[upgr_HiddenCameraRange] = upgrade;

    TQVUnit crate;
    crate.FTyp = jednbedny;
    crate.xs = x0 - 10, crate.ys = y0;
    fogobj_bedna_upadla_do_fogu(crate);
    EXPECT_TRUE(fogobj_je_videt_na_hexu_bedna(x0 - 10, y0));
    EXPECT_FALSE(fogobj_je_videt_na_hexu_bedna(x0 - 9, y0));
    fogobj_reset_all();
}

// An enemy coming into the viewer's sight is announced by the viewer's nearest human that sees
// it; a unit of a side that is not an enemy is not. The fog asks the unit state's own answers.
TEST_F(FogSight, AnEnemyComingIntoSightIsAnnouncedByTheNearestHuman) {
    const int y0 = 20, x0 = cx(y0);
    const auto saved = attitudes;
    attitudes[3][4] = att_enemy;
    attitudes[3][5] = att_neutral; // whatever an earlier test left
    struct Said {
        int32_t kind;
        TQVUnit* by;
        int32_t what;
    };
    std::vector<Said> said;
    ProcessExclamationHook = [&](int32_t kind, TQVUnit* by, int32_t what) {
        said.push_back({kind, by, what});
    };
    // Both humans of the viewer's side have the hexes within their range; the nearer speaks.
    auto unit = [&](int x, int side, int sight) {
        TQVHuman* u = add<TQVHuman>(x, y0, side, sight, jednclovek);
        u->placed = true;
        u->health = 1000; // fit, so ready
        place_unit(u, false);
        return u;
    };
    unit(x0 - 8, 3, 12);
    TQVHuman* near = unit(x0, 3, 6);
    TQVHuman* enemy = unit(x0 + 4, 4, 2);
    TQVHuman* neutral = unit(x0 + 3, 5, 2);
    rozhledni_se(near, true);
    EXPECT_EQ(enemy->kdokolikvidi[3], 1);
    EXPECT_EQ(neutral->kdokolikvidi[3], 1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].kind, at_discovery);
    EXPECT_EQ(said[0].by, near);
    EXPECT_EQ(said[0].what, ex_enemy);
    attitudes = saved;
}

// A step's end takes a unit's sight out at the hex it stays on and puts it back: with a
// TSightRepeat the adding applies the removal's walk. Everything the fog shows and says must come
// out as a second walk makes it: the counts, the explored bits, the display codes, the units'
// counts of who sees them, the discoveries and the announcements, in their order. The world has
// heights, a tree in ring 3, a sight-blocking building, two deposits for a scientist and an enemy
// only this observer sees (it drops out of sight and comes back).
struct SightRepeat : FogSight {
    struct Said {
        int32_t kind;
        int32_t by; // the speaker's number: the two worlds' units lie elsewhere
        int32_t what;
        bool operator==(const Said&) const = default;
    };
    std::vector<Said> said;
    decltype(attitudes) attitudes_saved{};
    bool obstacle_saved = false;

    void SetUp() override {
        FogSight::SetUp();
        attitudes_saved = attitudes;
        defbuildings.buildings.resize(std::max<size_t>(defbuildings.buildings.size(), 3));
        obstacle_saved = defbuildings.buildings[2].obstacle;
    }
    void TearDown() override {
        attitudes = attitudes_saved;
        defbuildings.buildings[2].obstacle = obstacle_saved;
        FogSight::TearDown();
        units.clear();
        obstacles.clear();
        said.clear();
    }

    // The world around an observer at (x0, y0); returns the observer, placed with its sight.
    TQVHuman* build(int x0, int y0) {
        attitudes[3][4] = att_enemy;
        defbuildings.buildings[2].obstacle = true;
        for (int dy = -2; dy <= 2; ++dy)
            hexes[y0 + dy][x0 + 4].vyska2 = 30;
        hexes[y0 - 2][x0 - 1].hladina = 12;
        sight_inputs_changed();
        tree(x0 - 3, y0 + 1);
        TQVBuilding* b = add<TQVBuilding>(x0 + 2, y0 - 2, 5, -1, jednbudova);
        b->druh = 2;
        stand(b);
        specs[1] = {x0 - 2, y0, spec_oil, {}, 0};
        specs[2] = {x0 + 1, y0 + 2, spec_oil, {}, 0};
        nspecs = 2;
        hexes[y0][x0 - 2].spec = 1;
        hexes[y0 + 2][x0 + 1].spec = 2;
        TQVHuman* enemy = add<TQVHuman>(x0 - 3, y0 - 1, 4, 2, jednclovek);
        enemy->placed = true;
        enemy->health = 1000;
        place_unit(enemy, false);
        ProcessExclamationHook = [this](int32_t kind, TQVUnit* by, int32_t what) {
            said.push_back({kind, by ? by->cislo : 0, what});
        };
        TQVHuman* s = add<TQVHuman>(x0, y0, 3, 7, jednclovek);
        s->povolani = cl_scientist;
        s->health = 1000;
        s->placed = true;
        place_unit(s, true);
        return s;
    }

    // What the fog holds around (x0, y0) and what it said.
    struct TSnapshot {
        std::vector<int32_t> counts;
        std::vector<int32_t> marks; // explored bits and display codes
        std::vector<int32_t> last_seen;
        std::vector<int32_t> seen_by;
        std::vector<bool> found;
        std::vector<Said> said;
    };
    TSnapshot snapshot(int x0, int y0) const {
        TSnapshot t;
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -12; dx <= 12; ++dx) {
                const thex& h = hexes[y0 + dy][x0 + dx];
                t.counts.push_back(jakvidet(x0 + dx, y0 + dy, 3));
                t.marks.push_back(h.fog * 256 + h.draw_fog);
                t.last_seen.push_back(bylovidet(x0 + dx, y0 + dy, 3));
            }
        for (const auto& u : units)
            t.seen_by.push_back(u->kdokolikvidi[3]);
        t.found = {specs[1].videt[3], specs[2].videt[3]};
        t.said = said;
        return t;
    }

    // A human's step end as the units' code makes it, with or without the repeat: its sight off
    // the map and back at the same hex, the deposits forgotten in between so that the adding
    // discovers them again, and whatever between does then. The fog is read once the repeat has
    // ended.
    TSnapshot step_end(TQVHuman* s, bool repeat, const std::function<void()>& between = {}) {
        said.clear();
        std::optional<TSightRepeat> r;
        if (repeat) r.emplace(*s, s->xs, s->ys);
        remove_unit(s, true);
        specs[1].videt = {};
        specs[2].videt = {};
        if (between) between();
        place_unit(s, true);
        r.reset();
        return snapshot(s->xs, s->ys);
    }

    static void expect_same(const TSnapshot& repeated, const TSnapshot& walked, const char* what) {
        EXPECT_EQ(repeated.counts, walked.counts) << what;
        EXPECT_EQ(repeated.marks, walked.marks) << what;
        EXPECT_EQ(repeated.last_seen, walked.last_seen) << what;
        EXPECT_EQ(repeated.seen_by, walked.seen_by) << what;
        EXPECT_EQ(repeated.found, walked.found) << what;
        EXPECT_TRUE(repeated.said == walked.said) << what;
    }
};

TEST_F(SightRepeat, TheRepeatedAddingDoesWhatASecondWalkDoes) {
    const int y0 = 20, x0 = cx(y0);
    const TSnapshot walked = step_end(build(x0, y0), false);
    TearDown();
    SetUp();
    const TSnapshot repeated = step_end(build(x0, y0), true);
    // The case shows something: the enemy came back into sight and both deposits were found.
    EXPECT_TRUE(walked.found[0] && walked.found[1]);
    EXPECT_GE(walked.said.size(), 3u);
    EXPECT_EQ(walked.seen_by[1], 1); // the enemy
    expect_same(repeated, walked, "a step under no other sight");
}

// Walks kept for reuse from the observer's hex with other radii (another group's sight, put on
// and taken off between the removal and the adding) take the place where the removal's walk was
// kept. The adding must still do what a second walk does.
TEST_F(SightRepeat, TheRepeatOutlivesWalksFromItsHexWithOtherRadii) {
    const int y0 = 20, x0 = cx(y0);
    const auto play = [&](bool repeat) {
        TearDown();
        SetUp();
        return step_end(build(x0, y0), repeat, [&] {
            for (const int range : {3, 4, 5, 6, 8})
                for (const int sign : {1, -1})
                    spocti_dohled(nullptr, x0, y0, (range + 1) * 2 / 3, range, 5, sign, 256 * sign,
                                  0);
        });
    };
    const TSnapshot walked = play(false);
    const TSnapshot repeated = play(true);
    EXPECT_TRUE(walked.found[0] && walked.found[1]);
    expect_same(repeated, walked, "walks with other radii between");
}

// Where the group's other sight keeps every hex of the walk seen through the removal, the
// removal and the adding can undo each other without a change on the way; where it covers only
// part, some hexes fall out of sight in between. Either way the step's end must leave the fog as
// two walks leave it, the discoveries and what the group last saw on each hex included.
TEST_F(SightRepeat, TheRepeatUnderOtherSightDoesWhatTwoWalksDo) {
    const int y0 = 20, x0 = cx(y0);
    struct Case {
        const char* what;
        int dx;      // the see area's hex, from the observer's
        int r, time; // its range and time (> 0: timed, a disc without line of sight)
    };
    const Case cases[] = {
        {"a wider see area on its hex", 0, 20, 0},
        {"a timed area's disc around it", 0, 15, 100},
        {"a wider see area beside it", 1, 20, 0},
        {"a small timed disc off centre", 3, 4, 100},
    };
    for (const Case& c : cases) {
        // A fresh world with the see area, whose deposits are forgotten again before the step.
        const auto under_area = [&] {
            TearDown();
            SetUp();
            TQVHuman* s = build(x0, y0);
            reg_see_area(3, x0 + c.dx, y0, c.r, c.time, false);
            specs[1].videt = {};
            specs[2].videt = {};
            return s;
        };
        const TSnapshot walked = step_end(under_area(), false);
        const TSnapshot repeated = step_end(under_area(), true);
        EXPECT_TRUE(walked.found[0] && walked.found[1]) << c.what;
        expect_same(repeated, walked, c.what);
    }
}

// Under a crowd's sight every count a step changes stays far above the marks, and kept walks
// replay row by row. A walker's steps (out of a hex and onto the next, then out and back at
// the hex it stays on) must leave the fog as walks that read the map afresh at every look do:
// the counts, the marks, what the group last saw and who sees the enemy standing in sight.
TEST_F(SightRepeat, StepsUnderACrowdsSightChangeTheFogAsFreshWalksDo) {
    const int y0 = 20, x0 = cx(y0);
    const auto play = [&](bool fresh_walks) {
        TearDown();
        SetUp();
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                hexes[y][x].vyska2 = static_cast<uint8_t>((x * 37 + y * 91) % 7 * 2);
        tree(x0 + 5, y0 - 2);
        tree(x0 - 4, y0 + 3);
        for (const int dx : {-2, -1, 1, 2})
            for (int i = 0; i < 2; ++i)
                human(x0 + dx, y0 + (i == 0 ? -1 : 1), 3, 12);
        TQVHuman* enemy = add<TQVHuman>(x0 + 3, y0 + 2, 4, 2, jednclovek);
        enemy->placed = true;
        enemy->health = 1000;
        place_unit(enemy, false);
        TQVHuman* w = human(x0, y0, 3, 5);
        EXPECT_GE(jakvidet(x0, y0 - 3, 3), 1024); // the crowd's near sight, four times over
        const auto look = [&] {
            if (fresh_walks) sight_inputs_changed();
        };
        TQVHuman* quiet = add<TQVHuman>(x0 - 2, y0 - 3, 4, -1, jednclovek);
        const int steps[] = {1, 1, -1, -1, -1, 1};
        for (const int& dx : steps) {
            look();
            remove_unit(w, true);
            w->xs += dx;
            look();
            place_unit(w, true);
            // A unit comes to stand in sight unnoted before the last step's end, which notes
            // it as what the group saw last there.
            if (&dx == &steps[std::size(steps) - 1]) stand(quiet);
            TSightRepeat r(*w, w->xs, w->ys);
            look();
            remove_unit(w, true);
            place_unit(w, true);
        }
        return snapshot(x0, y0);
    };
    const TSnapshot walked = play(true);
    const TSnapshot replayed = play(false);
    expect_same(replayed, walked, "steps under a crowd's sight");
}

// The kept walk serves only an adding of the same unit at the same hex with the same range and
// group, right after its removal; any other adding walks, and so sees what is there now.
TEST_F(SightRepeat, OnlyTheMatchingAddingRepeatsTheWalk) {
    const int y0 = 20, x0 = cx(y0);
    struct Case {
        const char* what;
        int armed_dx;                           // the repeat's hex, from the observer's
        std::function<void(TQVHuman&)> between; // after the removal, before the adding
        bool repeats;
    };
    const Case cases[] = {
        {"same hex, range and group", 0, [](TQVHuman&) {}, true},
        {"a longer range", 0, [](TQVHuman& s) { s.dohled = 9; }, false},
        {"another hex", 0, [](TQVHuman& s) { s.xs += 1; }, false},
        {"another fog group", 0, [](TQVHuman&) { side_fog[3] = 4; }, false},
        {"a repeat for another hex", 1, [](TQVHuman&) {}, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        TQVHuman* s = build(x0, y0);
        {
            TSightRepeat r(*s, s->xs + c.armed_dx, s->ys);
            remove_unit(s, true);
            c.between(*s);
            // A tree beside the observer, put there against the repeat's terms, shows which
            // adding ran: a kept walk does not know it, a new walk is blocked by it.
            tree(s->xs + 3, s->ys);
            place_unit(s, true);
        }
        const bool blocked = jakvidet(s->xs + 4, s->ys, side_fog[3]) == 0;
        EXPECT_EQ(blocked, !c.repeats) << c.what;
        side_fog[3] = 3;
    }
}

} // namespace
} // namespace kelm
