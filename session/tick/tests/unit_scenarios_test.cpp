// Units walking, patrolling, blocked and stepping aside, driven by the whole game tick on the
// headless world; and the determinism of the simulation digest.
#include "map/hex_map.h"
#include "rules/env_rules.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/tick/game_tick.h"
#include "session/tick/testing/game_world.h"
#include "units/activity_codes.h"
#include "units/state_digest.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

using test::StepPhases;
using test::TGameWorld;

int count_calls(const TGameWorld& w, const std::string& hook, int32_t unit) {
    return static_cast<int>(std::count_if(w.calls.begin(), w.calls.end(), [&](const auto& c) {
        return c.hook == hook && c.unit == unit;
    }));
}

// Rock down the whole column x but for the hex (x, gap): every way east passes the gap.
void wall_but_one_gap(TGameWorld& w, int32_t x, int32_t gap) {
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        if (y != gap && x >= map->hminx[y] && x <= map->hmaxx[y]) w.Block(x, y);
}

TEST(UnitScenarios, AMoveTaskTakesTheTicksItsStepPhasesAddUpTo) {
    TGameWorld w;
    const int32_t x = w.cx(), y = w.cy();
    // Facing direction 1 (east), the three steps east are all straight ahead.
    TQVHuman* h = w.AddHuman(x, y, 1, 1, 1);
    ASSERT_NE(h, nullptr);
    ASSERT_GT(h->rychlost, 0);
    const int32_t n = StepPhases(h->rychlost, test::kFlatCost);
    TGameWorld::Order(h, ukoljed, x + 3, y);

    w.Run(1);
    EXPECT_EQ(h->FActivity, act_forward) << "direction 1 while facing 1 is straight ahead";
    EXPECT_EQ(h->nfazi, n);
    EXPECT_EQ(h->faze, 1);
    EXPECT_EQ(h->zavazeni, zavazijede);
    EXPECT_TRUE(h->nadvou) << "registered on the next hex while stepping";
    EXPECT_EQ(hexes[y][x + 1].jedn, h);

    w.Run(3 * n - 1);
    EXPECT_EQ(h->xs, x + 3);
    EXPECT_EQ(h->ys, y);
    EXPECT_EQ(h->faze, h->nfazi) << "the last step ends exactly at tick 3n";
    ASSERT_NE(h->ukol, nullptr);
    EXPECT_EQ(hexes[y][x].jedn, nullptr);

    w.Run(1);
    EXPECT_EQ(h->ukol, nullptr) << "arrival removes the move";
    EXPECT_EQ(h->FActivity, act_none);
    const test::THookCall done{"ProcessExclamation", h->cislo, at_Order_completed,
                               ex_MovementCompleted * 2};
    EXPECT_NE(std::find(w.calls.begin(), w.calls.end(), done), w.calls.end());
    EXPECT_EQ(tick, 3 * n + 1);
}

TEST(UnitScenarios, ATwoPointPatrolGoesBackAndForth) {
    TGameWorld w;
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* h = w.AddHuman(x, y, 1, 1, 1);
    TGameWorld::Order(h, ukoljed, x + 2, y, nullptr, true);
    TGameWorld::Order(h, ukoljed, x, y, nullptr, true);
    const int32_t n = StepPhases(h->rychlost, test::kFlatCost);
    std::vector<int32_t> ends; // the column at each arrival
    int32_t last_kind_x = h->ukol->cilxs;
    for (int32_t t = 0; t < 12 * n + 40; ++t) {
        w.Run(1);
        ASSERT_NE(h->ukol, nullptr) << "patrol tasks go to the end of the list";
        if (h->ukol->cilxs != last_kind_x) {
            ends.push_back(h->xs);
            last_kind_x = h->ukol->cilxs;
        }
    }
    ASSERT_GE(ends.size(), 4u);
    EXPECT_EQ(ends[0], x + 2);
    EXPECT_EQ(ends[1], x);
    EXPECT_EQ(ends[2], x + 2);
    EXPECT_EQ(ends[3], x);
}

TEST(UnitScenarios, ABlockedUnitGrowsNervousWaitsAndGivesUp) {
    TGameWorld w;
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* h = w.AddHuman(x, y, 1, 1, 1);
    // An enemy in free mode: the search passes its hex at a price, but nobody asks an enemy to
    // step aside.
    TQVHuman* blocker = w.AddHuman(x + 1, y, 2, 1, 1);
    blocker->freemode = true;
    blocker->zavazeni = zavazivolny;
    blocker->odhrace = false;
    ASSERT_TRUE(unit_is_enemy(h, blocker));
    wall_but_one_gap(w, x + 1, y);
    h->nervozita = defml.nerv_base;
    TGameWorld::Order(h, ukoljed, x + 3, y);
    ASSERT_GT(defml.nerv_incr, 0);

    w.Run(1);
    EXPECT_EQ(h->FActivity, act_wait);
    EXPECT_EQ(h->nfazi, defml.waiting_someone);
    EXPECT_EQ(h->zavazeni, zavaziceka);
    EXPECT_EQ(h->plan, 0);
    EXPECT_EQ(h->nervozita, defml.nerv_base + defml.nerv_incr);
    EXPECT_EQ(h->xs, x);

    // Every attempt searches once and is blocked; the attempt that takes nervousness above 400
    // drops the task and starts again from the resting value.
    const int32_t attempts = (400 - defml.nerv_base) / defml.nerv_incr + 1;
    for (int32_t t = 0; t < attempts * (defml.waiting_someone + 2) && h->ukol; ++t)
        w.Run(1);
    EXPECT_EQ(h->ukol, nullptr);
    EXPECT_EQ(h->nervozita, defml.nerv_base);
    EXPECT_EQ(count_calls(w, "hledej_cestu", h->cislo), attempts);
    EXPECT_EQ(h->xs, x);
    EXPECT_EQ(blocker->xs, x + 1);
}

TEST(UnitScenarios, AFreeUnitOnAnothersPathStepsAside) {
    TGameWorld w;
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* h = w.AddHuman(x, y, 1, 1, 1);
    // In the only gap of a wall next to the mover: the first move of its plan asks it aside.
    TQVHuman* idle = w.AddHuman(x + 1, y, 1, 1, 1);
    idle->freemode = true;
    idle->zavazeni = zavazivolny;
    wall_but_one_gap(w, x + 1, y);
    TGameWorld::Order(h, ukoljed, x + 4, y);
    const int32_t n = StepPhases(h->rychlost, test::kFlatCost);

    w.Run(1);
    ASSERT_NE(idle->plnena_zadost, nullptr) << "asked by the mover's plan";
    EXPECT_EQ(idle->plnena_zadost->ci, h);
    for (int32_t t = 0; t < 8 * n && h->ukol; ++t)
        w.Run(1);
    EXPECT_EQ(h->ukol, nullptr) << "the mover arrived";
    EXPECT_EQ(h->xs, x + 4);
    EXPECT_GE(count_calls(w, "zkousej_uhnout", idle->cislo), 1);
    EXPECT_FALSE(idle->ys == y && idle->xs > x && idle->xs <= x + 4) << "off the path";
}

// The same start and the same orders give the same digest on every tick; the final digest is
// fixed, so every compiler and machine must reach it.
std::vector<uint64_t> scenario_digests(int32_t ticks) {
    TGameWorld w(30, 30, 777);
    const int32_t x = w.cx(), y = w.cy();
    std::vector<TQVHuman*> people;
    for (int32_t i = 0; i < 8; ++i) {
        TQVHuman* h = w.AddHuman(x - 6 + (i % 4) * 3, y - 4 + (i / 4) * 6, 1 + i % 2, 1, i % 6);
        h->freemode = true;
        people.push_back(h);
    }
    TGameWorld::Order(people[0], ukoljed, x + 6, y, nullptr, true);
    TGameWorld::Order(people[0], ukoljed, x - 6, y, nullptr, true);
    TGameWorld::Order(people[3], ukoljed, x, y + 5);
    std::vector<uint64_t> digests;
    for (int32_t t = 0; t < ticks; ++t) {
        w.Run(1);
        digests.push_back(SimulationDigest());
    }
    return digests;
}

TEST(UnitScenarios, TheDigestIsTheSameOnEveryTickOfEveryRun) {
    const std::vector<uint64_t> a = scenario_digests(400);
    const std::vector<uint64_t> b = scenario_digests(400);
    EXPECT_EQ(a, b);
    EXPECT_NE(a[0], a[399]);
    // Reached by the g++ and the clang build alike; it moves only when the simulation's rules or
    // the demo rules change, and then on every compiler at once.
    EXPECT_EQ(a.back(), 0x030a7fcb30e657b4ull);
}

} // namespace
} // namespace kelm
