// The fog's viewer counts stay what a full rebuild of every unit's sight gives them, tick by tick,
// while units walk, fight, fall and get up: sight taken out of the fog must be the sight that
// was put in.
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sight.h"
#include "map/unit_placement.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/dying.h"
#include "units/firing.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_tick.h"
#include "units/weapons.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimWorld;

std::vector<int32_t> counts() {
    std::vector<int32_t> c;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            for (size_t g = 0; g < 10; ++g)
                c.push_back(jakvidet(x, y, g));
    return c;
}

// The first count that differs from a rebuild, or "" when none does; the rebuild stays.
std::string imbalance() {
    const std::vector<int32_t> before = counts();
    reset_LOS();
    const std::vector<int32_t> after = counts();
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            return "entry " + std::to_string(i) + ": " + std::to_string(before[i]) + " against " +
                   std::to_string(after[i]);
    return "";
}

TEST(SightBalance, AWalkingHumanKeepsTheCountsOfARebuild) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx() - 5, w.cy(), 1, 1, 3);
    h->dohled = 4;
    reset_LOS();
    TSimWorld::Order(h, ukoljed, w.cx() + 5, w.cy());
    for (int32_t t = 0; t < 200; ++t) {
        w.Run(1);
        const std::string d = imbalance();
        ASSERT_EQ(d, "") << "tick " << t << " activity " << h->FActivity << " nadvou " << h->nadvou;
    }
    EXPECT_EQ(h->xs, w.cx() + 5);
}

// Two lines of riflemen walk into each other's range and fight until some lie down; the sight of
// a human lying without health is none, so every fall and every rise changes the radius in
// between a removal and a placing.
TEST(SightBalance, FightersWalkingFallingAndRisingKeepTheCountsOfARebuild) {
    TSimWorld w(40, 30);
    UnitSimHooks.weapons_pass = weapons_tick;
    UnitSimHooks.jednotka_v_dostrelu = jednotka_v_dostrelu_hook;
    UnitSimHooks.vystreli_na_misto = vystreli_na_misto;
    UnitStateHooks.update_unit_parameters = [](TQVUnit& u) { u.dohled = u.health <= 250 ? -1 : 5; };
    CombatHooks = {};
    ResetAttacks();
    std::vector<TQVHuman*> side1, side2;
    for (int32_t i = 0; i < 4; ++i) {
        side1.push_back(w.AddHuman(w.cx() - 8, w.cy() - 3 + 2 * i, 1, 1, 3));
        side2.push_back(w.AddHuman(w.cx() + 8, w.cy() - 3 + 2 * i, 2, 1, 0));
    }
    for (TQVHuman* h : side1)
        for (TQVHuman* g : side2) {
            for (TQVHuman* u : {h, g}) {
                u->dohled = 5;
                u->max_dosah_utoku = 4;
                u->typ_utoku = typutoku_kulomet;
                u->utok = {0, 400, 5, 2};
                u->obrana = 10;
            }
        }
    for (size_t i = 0; i < side1.size(); ++i) {
        TSimWorld::Order(side1[i], ukolutok, side2[i]->xs, side2[i]->ys, side2[i]);
        TSimWorld::Order(side2[i], ukolutok, side1[i]->xs, side1[i]->ys, side1[i]);
    }
    reset_LOS();
    w.step = [] {
        zpracuj_nove_prikazy();
        ++tick;
        zpracuj_cinnosti();
        zpracuj_utoky();
        zpracuj_umirani();
    };
    for (int32_t t = 0; t < 400; ++t) {
        w.Run(1);
        const std::vector<int32_t> c = counts();
        ASSERT_TRUE(std::all_of(c.begin(), c.end(), [](int32_t n) { return n >= 0; }))
            << "tick " << t;
    }
    int32_t fallen = 0;
    for (TQVHuman* h : side1)
        fallen += h->umira != 0;
    for (TQVHuman* h : side2)
        fallen += h->umira != 0;
    // Skills rose and wounds struck while the sight stood; taking every unit off the map and
    // the shots' short sight of their shooters away takes out exactly what is in.
    for (int32_t i = 1; i <= njednotek; ++i)
        if (TQVUnit* u = jednotky[i]; u && u->placed) remove_unit_correctly(u, true);
    for (const tsee* a = seeing.get(); a; a = a->next.get())
        unsee_area(*a);
    const std::vector<int32_t> left = counts();
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](int32_t n) { return n == 0; }));
    EXPECT_GT(fallen, 0);
    ResetAttacks();
    CombatHooks = {};
    UnitStateHooks.update_unit_parameters = nullptr;
}

} // namespace
} // namespace kelm
