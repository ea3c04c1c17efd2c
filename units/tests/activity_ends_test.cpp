// Where an activity begins and ends: fixed by the simulation itself, so a program that draws and
// one that does not give a moving unit the same begin and end hexes, and so the same aim at it.
#include "rules/unit_predicates.h"
#include "units/activity_codes.h"
#include "units/activity_ends.h"
#include "units/attacks.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>
#include <tuple>

namespace kelm {
namespace {

using test::TSimWorld;

std::tuple<int32_t, int32_t, int32_t> step_from(int32_t x, int32_t y, int32_t dir) {
    hex_step(x, y, dir);
    return {x, y, dir};
}

// A human facing direction 2 at (10, 10): each activity's begin and end, as hex and direction.
TEST(ActivityEnds, AHumansActivitiesBeginAndEndWhereItsStepGoes) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(10, 10, 1, 1, 2);
    h->smerpoh = 4;
    struct Case {
        int32_t activity;
        std::tuple<int32_t, int32_t, int32_t> begin, end;
    };
    const Case cases[] = {
        {act_none, {10, 10, 2}, {10, 10, 2}},
        {act_forward, {10, 10, 2}, step_from(10, 10, 2)},
        {act_push_vehicle, {10, 10, 2}, step_from(10, 10, 2)},
        {act_forward_left, {10, 10, 2}, step_from(10, 10, 1)},
        {act_forward_right, {10, 10, 2}, step_from(10, 10, 3)},
        {act_back, {10, 10, 2}, step_from(10, 10, 5)},
        {act_left, {10, 10, 2}, {10, 10, 1}},
        {act_attack_right, {10, 10, 2}, {10, 10, 3}},
        {act_up,
         {10, 10, 2},
         std::tuple(std::get<0>(step_from(10, 10, 4)), std::get<1>(step_from(10, 10, 4)), 2)},
        {act_down,
         std::tuple(std::get<0>(step_from(10, 10, 1)), std::get<1>(step_from(10, 10, 1)), 2),
         {10, 10, 2}},
        {act_heal, {10, 10, 2}, {10, 10, 2}},
    };
    for (const Case& c : cases) {
        h->FActivity = c.activity;
        const TActivityEnds e = activity_ends(*h);
        EXPECT_TRUE(e.known) << c.activity;
        EXPECT_EQ(std::tuple(e.bx, e.by, e.bs), c.begin) << c.activity;
        EXPECT_EQ(std::tuple(e.ex, e.ey, e.es), c.end) << c.activity;
    }
    h->FActivity = 999;
    EXPECT_FALSE(activity_ends(*h).known);
}

// A vehicle's move ends on its next hex; leaving a factory keeps the begin hex it was given.
TEST(ActivityEnds, AVehicleMovesToItsNextHexAndLeavesAFactoryFromItsGivenHex) {
    TSimWorld w;
    TQVVehicle v;
    v.xs = 12;
    v.ys = 9;
    v.smer = 5;
    v.dalsix = 13;
    v.dalsiy = 9;
    v.dalsismer = 0;
    v.FActivity = act_forward;
    TActivityEnds e = activity_ends(v);
    EXPECT_EQ(std::tuple(e.bx, e.by, e.bs, e.ex, e.ey, e.es), std::tuple(12, 9, 5, 13, 9, 0));
    v.FActivity = act_right;
    e = activity_ends(v);
    EXPECT_EQ(std::tuple(e.ex, e.ey, e.es), std::tuple(12, 9, 0));
    v.FActivity = act_factory_leave;
    v.b_hx = 11;
    v.b_hy = 10;
    e = activity_ends(v);
    EXPECT_EQ(std::tuple(e.bx, e.by, e.ex, e.ey), std::tuple(11, 10, 12, 9));
    v.b_hx = 0;
    e = activity_ends(v);
    EXPECT_EQ(std::tuple(e.bx, e.by), std::tuple(12, 9));
}

// The tick's step stores the ends of every placed human whose activity is new, and of no other.
TEST(ActivityEnds, TheTickStoresTheEndsOfNewActivitiesWithoutAnyDrawing) {
    TSimWorld w;
    TQVHuman* walker = w.AddHuman(w.cx(), w.cy(), 1, 1, 0);
    TQVHuman* old = w.AddHuman(w.cx() + 4, w.cy(), 1, 1, 0);
    for (TQVHuman* h : {walker, old}) {
        h->FActivity = act_forward;
        h->b_hx = h->e_hx = h->b_hy = h->e_hy = 0;
    }
    walker->novacinnost = true;
    old->novacinnost = false;
    fix_new_activity_ends();
    const auto [ex, ey, es] = step_from(w.cx(), w.cy(), 0);
    EXPECT_EQ(std::tuple(walker->b_hx, walker->b_hy, walker->e_hx, walker->e_hy, walker->e_s),
              std::tuple(int16_t(w.cx()), int16_t(w.cy()), int16_t(ex), int16_t(ey), uint8_t(es)));
    EXPECT_EQ(std::tuple(old->b_hx, old->e_hx), std::tuple(int16_t(0), int16_t(0)));
    // Asked again, the answer is the same: the step only reads what the tick left.
    fix_new_activity_ends();
    EXPECT_EQ(std::tuple(walker->b_hx, walker->e_hx), std::tuple(int16_t(w.cx()), int16_t(ex)));
}

} // namespace
} // namespace kelm
