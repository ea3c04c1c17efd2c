// Wild animals: an apeman alone keeps calm while its taming fades, the tiger's fear by distance,
// taming that wins an apeman for the tamer's side and a tiger for its noble, fleeing from what
// is feared, the animal a taming human may tame, and the reactions' ten-tick rhythm.
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"
#include "units/wild_animals.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

using test::THookCall;
using test::TSimWorld;

struct TWildWorld {
    TSimWorld w;
    TWildWorld() {
        UnitSimHooks.get_upgrade_value = [](int32_t, int32_t) { return 100; };
    }
    TQVHuman* animal(int32_t cls, int32_t dx = 0, int32_t dy = 0) {
        TQVHuman* a = w.AddHuman(w.cx() + dx, w.cy() + dy, 0, cls);
        a->narod = 0;
        return a;
    }
    // The tick on which the unit's reaction runs next.
    static void rhythm_of(const TQVUnit& u) {
        int32_t t = 10;
        while ((t + u.cislo) % 10 != 0)
            ++t;
        tick = t;
    }
    bool called(const std::string& hook, int32_t unit, int32_t a) const {
        return std::any_of(w.calls.begin(), w.calls.end(), [&](const THookCall& c) {
            return c.hook == hook && c.unit == unit && c.a == a;
        });
    }
};

TEST(WildAnimals, ALoneApemanStaysCalmAndItsTamingFades200AnEvaluation) {
    TWildWorld ww;
    TQVHuman* a = ww.animal(cl_apeman);
    a->agresivita = 20;
    a->Ochoceni = 1000;
    TWildWorld::rhythm_of(*a);
    Process_reaction_of_apeman(*a);
    TAnimalView v;
    EXPECT_FALSE(Eval_apeman_fear_and_trust(*a, v));
    EXPECT_EQ(v.fear, 0);
    EXPECT_EQ(a->chovani, chovani_nic);
    EXPECT_EQ(a->Ochoceni, 800);
    EXPECT_FALSE(a->ukol);
    // Off the rhythm nothing is evaluated.
    ++tick;
    Process_reaction_of_apeman(*a);
    EXPECT_EQ(a->Ochoceni, 800);
    tick += 9;
    Process_reaction_of_apeman(*a);
    EXPECT_EQ(a->Ochoceni, 600);
}

TEST(WildAnimals, ATigersFearOfASoldierFallsWithDistance) {
    struct Case {
        int32_t d, fear;
    };
    // 150 div (90 div (10 - d)).
    for (const Case& c :
         {Case{1, 15}, Case{2, 13}, Case{3, 12}, Case{5, 8}, Case{9, 1}, Case{10, 0}}) {
        SCOPED_TRACE(c.d);
        TWildWorld ww;
        TQVHuman* t = ww.animal(cl_tiger);
        ww.w.AddHuman(t->xs, t->ys + c.d, 1, cl_soldier);
        TAnimalView v;
        const bool counted = Eval_tiger_fear_and_trust(*t, v);
        EXPECT_EQ(v.fear, c.fear);
        EXPECT_EQ(counted, c.d <= 9);
    }
}

TEST(WildAnimals, AnApemanTamedPastTheLimitJoinsTheTamersSide) {
    TWildWorld ww;
    TQVHuman* a = ww.animal(cl_apeman);
    TQVHuman* sci = ww.w.AddHuman(a->xs, a->ys + 3, 1, cl_scientist);
    TSimWorld::Order(sci, ukolochoc, a->xs, a->ys, a);
    sci->SetActivity(act_tame);
    sci->cilcinnosti = a;
    a->agresivita = 0;
    a->OldDuvera = 50;
    a->Ochoceni = maxtame - 100;
    a->dulezitost = 7;
    a->SortNumber = -1;
    TWildWorld::rhythm_of(*a);
    Process_reaction_of_apeman(*a);
    EXPECT_EQ(a->SortNumber, tick - 7) << "sorted anew: the tick less its importance";
    EXPECT_EQ(a->chovani, chovani_duveruje);
    EXPECT_EQ(a->strana, 1);
    EXPECT_EQ(a->Tamer, sci);
    EXPECT_EQ(a->domovx, -1);
    EXPECT_EQ(a->domovy, sci->cislo);
    EXPECT_TRUE(a->freemode);
    EXPECT_TRUE(ww.called("SetInterfaceHint", 1, 461));
    EXPECT_TRUE(ww.called("sail_event", a->cislo, 17));
    EXPECT_EQ(a->Nevhodnost_cile[3], -1);
}

TEST(WildAnimals, ATigerTamedPastTheLimitFollowsItsNobleAndKeepsItsSide) {
    TWildWorld ww;
    TQVHuman* t = ww.animal(cl_tiger);
    TQVHuman* noble = ww.w.AddHuman(t->xs, t->ys + 3, 1, cl_noble);
    noble->SetActivity(act_tame);
    noble->cilcinnosti = t;
    t->agresivita = 200;
    t->Ochoceni = maxtame - 10;
    TWildWorld::rhythm_of(*t);
    Process_reaction_of_tiger(*t);
    EXPECT_EQ(t->Tamer, noble);
    EXPECT_EQ(t->strana, 0);
    EXPECT_EQ(t->Ochoceni, 0);
    EXPECT_TRUE(ww.called("SetInterfaceHint", 1, 461));
    EXPECT_TRUE(ww.called("sail_event", t->cislo, 19));
    // From now on it follows its noble into the noble's fight.
    TQVHuman* enemy = ww.w.AddHuman(t->xs + 4, t->ys, 2, cl_soldier);
    TSimWorld::Order(noble, ukolutok, enemy->xs, enemy->ys, enemy);
    tick += 10;
    Process_reaction_of_tiger(*t);
    ASSERT_TRUE(t->ukol);
    EXPECT_EQ(t->ukol->druh, ukolutok);
    EXPECT_EQ(t->ukol->cilobj, enemy);
    EXPECT_EQ(t->domovy, noble->cislo);
}

// A tamed tiger far from its noble in a fight of its own drops it and follows the noble with a
// move of its own (not the player's, whatever its last attack was), which it gives up once next to
// the noble.
TEST(WildAnimals, ATamedTigerFollowsItsNobleWithAMoveOfItsOwn) {
    TWildWorld ww;
    TQVHuman* t = ww.animal(cl_tiger);
    TQVHuman* noble = ww.w.AddHuman(t->xs + 14, t->ys, 1, cl_noble);
    TQVHuman* enemy = ww.w.AddHuman(t->xs - 3, t->ys, 2, cl_soldier);
    ASSERT_TRUE(t && noble && enemy);
    t->Tamer = noble;
    TSimWorld::Order(t, ukolutok, enemy->xs, enemy->ys, enemy, false, true);
    Process_tiger_following_noble(*t);
    ASSERT_TRUE(t->ukol);
    EXPECT_EQ(t->ukol->druh, ukoljed);
    EXPECT_EQ(t->ukol->cilobj, noble);
    EXPECT_FALSE(t->ukol->dalsi);
    EXPECT_FALSE(t->odhrace);
    EXPECT_EQ(t->domovx, -1);
    EXPECT_EQ(t->domovy, noble->cislo);
    remove_unit(noble, false);
    noble->xs = t->xs + 1;
    place_unit(noble, false);
    Process_tiger_following_noble(*t);
    EXPECT_FALSE(t->ukol) << "next to its noble it stops following";
}

TEST(WildAnimals, AFrightenedApemanRunsAwayFromTheSoldiers) {
    TWildWorld ww;
    TQVHuman* a = ww.animal(cl_apeman);
    for (int32_t k = 0; k < 3; ++k)
        ww.w.AddHuman(a->xs + 2, a->ys - 1 + k, 1, cl_soldier);
    a->agresivita = 10;
    a->OldStrach = 70;
    TWildWorld::rhythm_of(*a);
    Process_reaction_of_apeman(*a);
    EXPECT_EQ(a->chovani, chovani_utika);
    ASSERT_TRUE(a->ukol);
    EXPECT_EQ(a->ukol->druh, ukoljed);
    EXPECT_LT(a->ukol->cilxs, a->xs) << "away from the soldiers to the east";
    EXPECT_EQ(a->domovx, a->ukol->cilxs);
}

// A panicking baggie steps away from the soldiers (a ring of them open to the west outweighs the
// random part of the scores) and passes its panic on, halved, to a calmer baggie near it; a calm
// one stays.
TEST(WildAnimals, APanickingBaggieFleesAndFrightensTheBaggiesAroundIt) {
    TWildWorld ww;
    TQVHuman* b = ww.animal(cl_baggie);
    TQVHuman* other = ww.animal(cl_baggie, -3, 0);
    // The ring of radius 3 around it, but for the five hexes nearest to its west.
    std::vector<std::pair<int32_t, int32_t>> ring, soldiers;
    for (int32_t dx = -3; dx <= 3; ++dx)
        for (int32_t dy = -3; dy <= 3; ++dy)
            if (vzdalenost(0, 0, dx, dy) == 3) ring.emplace_back(dx, dy);
    std::stable_sort(ring.begin(), ring.end(), [](const auto& p, const auto& q) {
        return vzdalenost(p.first, p.second, -3, 0) < vzdalenost(q.first, q.second, -3, 0);
    });
    for (size_t i = 5; i < ring.size(); ++i) {
        ww.w.AddHuman(b->xs + ring[i].first, b->ys + ring[i].second, 1, cl_soldier);
        soldiers.emplace_back(b->xs + ring[i].first, b->ys + ring[i].second);
    }
    // How far each step would take it from all of them together.
    std::array<int32_t, 6> away{};
    for (size_t j = 0; j < 6; ++j)
        for (const auto& [x, y] : soldiers)
            away[j] += vzdalenost(x, y, b->xs + dxh[j], b->ys + dyh[j]);
    std::array<int32_t, 6> sorted = away;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_GE(sorted[5] - sorted[4], 3) << "the best way out stands out";
    vyres_vakomysi_zalezitosti(*b);
    EXPECT_EQ(b->FActivity, act_none) << "calm: nothing";
    b->stav1 = 40;
    other->stav1 = 5;
    vyres_vakomysi_zalezitosti(*b);
    ASSERT_TRUE(is_step_activity(b->FActivity)) << b->FActivity;
    int32_t to = 0;
    for (const auto& [x, y] : soldiers)
        to += vzdalenost(x, y, b->dalsix, b->dalsiy);
    EXPECT_EQ(to, sorted[5]) << "the step leads to " << b->dalsix - b->xs << " "
                             << b->dalsiy - b->ys;
    EXPECT_EQ(other->stav1, 20);
}

TEST(WildAnimals, AFishOutOfTheWaterDropsTo250) {
    TWildWorld ww;
    TQVHuman* f = ww.animal(cl_fish);
    hexes[f->ys][f->xs].teren = 1;
    f->health = 1000;
    Delej_rybi_blbosti(*f);
    EXPECT_EQ(f->health, 250);
    EXPECT_EQ(f->dluh, -1000);
    // In the water it keeps its health.
    hexes[f->ys][f->xs].teren = 4;
    f->health = 900;
    for (int32_t x = -1; x <= 1; ++x)
        for (int32_t y = -1; y <= 1; ++y)
            hexes[f->ys + y][f->xs + x].teren = 4;
    make_idle(f);
    Delej_rybi_blbosti(*f);
    EXPECT_EQ(f->health, 900);
}

TEST(WildAnimals, AScientistMayTameWildApemenAndANobleTigersInSight) {
    TWildWorld ww;
    TQVHuman* a1 = ww.animal(cl_apeman, 3, 0);
    TQVHuman* a2 = ww.animal(cl_apeman, 5, 0);
    TQVHuman* tiger = ww.animal(cl_tiger, -3, 0);
    TQVHuman* sci = ww.w.AddHuman(ww.w.cx(), ww.w.cy(), 1, cl_scientist);
    sci->dohled = 12;
    EXPECT_EQ(GetUnitCanTame(*sci, nullptr), a1) << "the nearest";
    EXPECT_EQ(GetUnitCanTame(*sci, a2), a2) << "the wanted one in reach";
    EXPECT_EQ(GetUnitCanTame(*sci, tiger), a1) << "a scientist tames no tiger";
    TQVHuman* noble = ww.w.AddHuman(ww.w.cx(), ww.w.cy() + 1, 1, cl_noble);
    EXPECT_EQ(GetUnitCanTame(*noble, nullptr), tiger);
    tiger->Tamer = noble;
    EXPECT_EQ(GetUnitCanTame(*noble, nullptr), nullptr) << "a tamed tiger is no one's to tame";
    TQVHuman* soldier = ww.w.AddHuman(ww.w.cx(), ww.w.cy() + 2, 1, cl_soldier);
    EXPECT_EQ(GetUnitCanTame(*soldier, a1), nullptr);
}

// Nobody has shot at a new animal (its shooter mark is -1), nor at one hit without an attacker:
// a prakun that was not shot at does not get the shot one's extra chance, and a phororhacos that
// fears what it sees but was not shot at flees only by its draw.
TEST(WildAnimals, OnlyAShooterOnTheMarkCountsAsShotAt) {
    struct Case {
        int32_t mark;
        bool shot;
    };
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.mark);
        TWildWorld ww;
        TQVHuman* soldier = ww.w.AddHuman(ww.w.cx() + 2, ww.w.cy(), 1, cl_soldier);
        const int32_t mark = c.mark > 0 ? soldier->cislo : c.mark;
        TQVHuman* prakun = ww.animal(cl_prakun, 0, -4);
        ASSERT_TRUE(prakun);
        int32_t acted = 0;
        for (int32_t i = 0; i < 20; ++i) {
            prakun->kdo_postrelil = mark;
            if (Delej_prakun_blbosti(*prakun, 0, false)) ++acted;
            make_idle(prakun);
        }
        if (c.shot) {
            EXPECT_GT(acted, 0) << "the shot one acts on 40 of 100";
        } else {
            EXPECT_EQ(acted, 0) << "a chance of 0 never acts";
        }
        // Its fear (20 for the soldier) is above an aggressiveness of -100, whose flight draw
        // (below -490 of 3000) never wins: only being shot at makes it flee.
        TQVHuman* bird = ww.animal(cl_phororhacos);
        ASSERT_TRUE(bird);
        bird->agresivita = -100;
        for (int32_t i = 0; i < 5; ++i) {
            bird->kdo_postrelil = mark;
            TWildWorld::rhythm_of(*bird);
            tick += 10 * i;
            Process_reaction_of_phororhacos(*bird);
            EXPECT_EQ(bird->ukol != nullptr, c.shot) << i;
            destroy_unit_tasks(bird);
        }
    }
}

// A prakun walking on (R 20) into rock ahead and on both front sides backs away, with the doubled
// phases of a side step; with a human ahead it is startled instead (animation 26).
TEST(WildAnimals, APrakunBlockedAheadAndAtBothSidesBacksAway) {
    int32_t x = 0, y = 0;
    {
        // One world at a time: a world owns the map while it lives.
        TWildWorld ww;
        x = ww.w.cx();
        y = ww.w.cy();
        TQVHuman* p = ww.w.AddHuman(x, y, 0, cl_prakun, 1);
        ASSERT_TRUE(p);
        p->narod = 0;
        for (int32_t d : {0, 1, 2})
            ww.w.Block(x + dxh[static_cast<size_t>(d)], y + dyh[static_cast<size_t>(d)]);
        ASSERT_TRUE(Delej_prakun_blbosti(*p, 100, true));
        EXPECT_EQ(p->FActivity, (1 + 3) % 6 + 1) << "a step in direction 4, backwards";
        EXPECT_EQ(p->nfazi, 60);
    }

    TWildWorld ww2;
    TQVHuman* q = ww2.w.AddHuman(x, y, 0, cl_prakun, 1);
    ASSERT_TRUE(q);
    ww2.w.AddHuman(x + dxh[1], y + dyh[1], 1, cl_soldier);
    ASSERT_TRUE(Delej_prakun_blbosti(*q, 100, true));
    EXPECT_EQ(q->FActivity, act_animate);
    EXPECT_EQ(q->typanim, 26);
}

// The mastodon's tamer is the first human in range taming this mastodon: a noble before it in the
// register who tames a tiger is passed over.
TEST(WildAnimals, AMastodonsTamerIsTheNobleTamingIt) {
    TWildWorld ww;
    const int32_t x = ww.w.cx(), y = ww.w.cy();
    TQVHuman* tiger = ww.animal(cl_tiger, -4, 0);
    TQVHuman* other = ww.w.AddHuman(x - 3, y, 1, cl_noble);
    TQVHuman* tamer = ww.w.AddHuman(x + 2, y, 1, cl_noble);
    tvehiclecreate r;
    r.unitcr.x = x;
    r.unitcr.y = y;
    r.unitcr.nplaced = true;
    r.unitcr.side = 0;
    r.unitcr.nnat = 0;
    r.unitcr.nhp = 1000;
    r.chas = 1;
    r.eng = r.con = r.weap = 1;
    r.nfuel = 10000;
    TQVVehicle* m = create_vehicle(r);
    ASSERT_TRUE(tiger && other && tamer && m);
    m->podvozek = chassis_mastodont;
    ASSERT_LT(other->cislo, tamer->cislo);
    other->FActivity = act_tame;
    other->cilcinnosti = tiger;
    tamer->FActivity = act_tame;
    tamer->cilcinnosti = m;
    TAnimalView v;
    EXPECT_TRUE(Eval_mastodont_fear(*m, v));
    EXPECT_EQ(v.tamer, tamer);
    // With nobody taming it, it has no tamer.
    tamer->cilcinnosti = tiger;
    Eval_mastodont_fear(*m, v);
    EXPECT_EQ(v.tamer, nullptr);
}

} // namespace
} // namespace kelm
