// The fight: wounds against armour, crawling, battle flags and the sleep dart; the burst rhythm
// of hand weapons; charges; the order of attacks due on one tick; corpses; dying; and the faults
// of the fight's own state reported without a crash.
#include "map/bases.h"
#include "map/double_lasers.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/rule_blocks.h"
#include "rules/unit_create.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/dying.h"
#include "units/firing.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_calls.h"
#include "units/unit_sim_hooks.h"
#include "units/weapons.h"
#include "units/wounds.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimWorld;

// Collects the fight's assertion reports instead of the log.
class TFight : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAttacks();
        CombatHooks = {};
        CombatHooks.assertion_report = [this](const std::string& m) { reports.push_back(m); };
    }
    void TearDown() override {
        ResetAttacks();
        CombatHooks = {};
    }
    bool reported(const std::string& text) const {
        for (const std::string& r : reports)
            if (r.rfind(text + " (", 0) == 0) return true;
        return false;
    }
    std::vector<std::string> reports;
};

TQVHuman* fresh(TSimWorld& w, int32_t x, int32_t y, int32_t side, int32_t armour) {
    TQVHuman* h = w.AddHuman(x, y, side, 1, 1);
    h->health = 1000;
    h->obrana = armour;
    return h;
}

TEST_F(TFight, DamageIsTheRawHitTimesTenOverTheArmour) {
    TSimWorld w;
    struct TCase {
        int32_t raw;
        double koef;
        int32_t armour;
        bool crawling;
        int32_t loss;
    };
    // A laser's third of 30 against armour 10; a crawling human takes 1.5 times the armour; a
    // scratch is at least one point.
    for (const TCase& c : {TCase{30, 1.0 / 3.0, 10, false, 10}, TCase{30, 1.0, 10, true, 20},
                           TCase{30, 1.0, 10, false, 30}, TCase{1, 0.01, 10, false, 1},
                           TCase{45, 1.0, 20, false, 22}}) {
        TQVHuman* h = fresh(w, w.cx(), w.cy(), 1, c.armour);
        h->plizi = c.crawling;
        vyhodnot_zraneni(tdamage{0, c.raw, 99, 99}, h, -1, c.koef, nullptr, 1.0);
        EXPECT_EQ(1000 - h->health, c.loss) << c.raw << " " << c.koef << " " << c.armour;
        EXPECT_EQ(h->stav1, 250);
        sim::destroy(*h);
    }
}

TEST_F(TFight, ABattleFlagShieldsItsSide) {
    TSimWorld w;
    const int32_t saved = nbflags;
    nbflags = 1;
    bflags[1] = tBflag{};
    bflags[1].x = w.cx();
    bflags[1].y = w.cy();
    bflags[1].side = 1;
    bflags[1].prot = {0, 50, 100, 100};
    bflags[1].range = 4;
    // Raw 10 is 100 points: half inside the range, 75 % at 1.5 times the range, all beyond twice.
    for (const auto& [dx, loss] : {std::pair{3, 50}, std::pair{6, 75}, std::pair{9, 100}}) {
        TQVHuman* h = fresh(w, w.cx() + dx, w.cy(), 1, 1);
        vyhodnot_zraneni(tdamage{0, 10, 0, 0}, h, -1, 1.0, nullptr, 1.0);
        EXPECT_EQ(1000 - h->health, loss) << dx;
        sim::destroy(*h);
    }
    // Another side's unit beside the flag is not shielded.
    TQVHuman* other = fresh(w, w.cx() + 1, w.cy(), 2, 1);
    vyhodnot_zraneni(tdamage{0, 10, 0, 0}, other, -1, 1.0, nullptr, 1.0);
    EXPECT_EQ(other->health, 900);
    nbflags = saved;
}

TEST_F(TFight, ASleepDartPutsToSleepByItsShareOfTheRemainingHealth) {
    // Health 1000 less the threshold 250 leaves 750: a dart of 375 puts to sleep when
    // 1 - (1 - 375/750)^2 = 0.75 of 1000 is at least the draw, 751 draws of 0..999.
    int32_t asleep = 0;
    for (int32_t r = 0; r < 1000; ++r)
        asleep += sleep_dart_sleeps(1000, 375, 250, r);
    EXPECT_EQ(asleep, 751);
    // A dart of at least the remaining health always does, whatever the draw.
    EXPECT_TRUE(sleep_dart_sleeps(1000, 750, 250, 999));
    EXPECT_TRUE(sleep_dart_sleeps(200, 0, 250, 999));

    TSimWorld w;
    // Asleep for upgrade 47 of the shooter's side x 35 ticks, and no health taken.
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t n) { return n == 47 ? 100 : 0; };
    TQVHuman* h = fresh(w, w.cx(), w.cy(), 1, 1);
    ubliz(*h, 750, 2, true);
    EXPECT_EQ(h->health, 1000);
    EXPECT_EQ(h->Slept, 3500);
    UnitSimHooks.get_upgrade_value = unit_sim_default::get_upgrade_value;
}

TEST_F(TFight, ArmourBelowOneIsReportedAndHurtsNobody) {
    TSimWorld w;
    TQVHuman* attacker = fresh(w, w.cx() + 1, w.cy(), 2, 10);
    TQVHuman* h = fresh(w, w.cx(), w.cy(), 1, 0);
    vyhodnot_zraneni(tdamage{0, 50, 50, 50}, h, 2, 1.0, attacker, 1.0);
    EXPECT_EQ(h->health, 1000);
    EXPECT_EQ(h->kdo_postrelil, attacker->cislo); // the last attacker is still noted
    EXPECT_TRUE(reported("vyhodnot_zraneni"));
}

// The ticks of a burst on which the shooter's target is hit.
std::vector<int32_t> hit_ticks(TSimWorld& w, uint8_t type, int32_t firing_time, int32_t ticks) {
    TQVHuman* shooter = fresh(w, w.cx(), w.cy(), 1, 10);
    TQVHuman* target = fresh(w, w.cx() + 2, w.cy(), 2, 1);
    tdefattack& a = defhumans.classes[shooter->povolani].attack[1];
    const tdefattack saved = a;
    a.firing_time = firing_time;
    a.aiming_time = 100;
    shooter->AktivniUtok = 1;
    shooter->typ_utoku = type;
    shooter->max_dosah_utoku = 8;
    shooter->utok = {0, 1, 1, 1};
    shooter->smer =
        static_cast<uint8_t>(urci_smer(shooter->xs, shooter->ys, target->xs, target->ys));
    std::vector<int32_t> hits;
    for (int32_t t = 1; t <= ticks; ++t) {
        const int32_t before = target->health;
        shooter->AttackTarget = target;
        zpracuj_cinnost_pistole(*shooter);
        if (target->health != before) hits.push_back(t);
    }
    a = saved;
    sim::destroy(*shooter);
    sim::destroy(*target);
    return hits;
}

TEST_F(TFight, HandWeaponsFireOnTheirTypesRhythm) {
    TSimWorld w;
    // Type 1, a burst of 8: burst ticks 1 and 5.
    EXPECT_EQ(hit_ticks(w, typutoku_kulomet, 8, 8), (std::vector<int32_t>{1, 5}));
    // Type 3, a burst of 40: the tenth tick only; a burst of 30 or less never fires.
    EXPECT_EQ(hit_ticks(w, typutoku_puska, 40, 40), (std::vector<int32_t>{10}));
    EXPECT_TRUE(hit_ticks(w, typutoku_puska, 30, 40).empty());
    // Type 5 (pistol), a burst of 15: the fifth tick.
    EXPECT_EQ(hit_ticks(w, typutoku_pistole, 15, 15), (std::vector<int32_t>{5}));
}

TEST_F(TFight, AUnitWithoutATargetSearchesOneTickInEightStaggeredByItsNumber) {
    TSimWorld w;
    init_side_fog();
    TQVHuman* shooter = fresh(w, w.cx(), w.cy(), 1, 10);
    TQVHuman* enemy = fresh(w, w.cx() + 3, w.cy(), 2, 10);
    shooter->smer = 1;
    shooter->max_dosah_utoku = 6;
    shooter->typ_utoku = typutoku_kulomet;
    enemy->kdokolikvidi[static_cast<size_t>(side_fog[1] % 10)] = 1;
    const int32_t saved_tick = tick;
    int32_t found = -1;
    for (int32_t t = 1000; t < 1016 && found < 0; ++t) {
        tick = t;
        vyber_cil_utoku(*shooter, false);
        if (shooter->AttackTarget) found = t;
    }
    EXPECT_EQ((shooter->cislo + found) % 8, 0);
    EXPECT_EQ(shooter->AttackTargetID, enemy->cislo);
    // The target stays on the ticks between searches while it stays in range and in sight.
    for (int32_t t = found + 1; t < found + 12; ++t) {
        tick = t;
        vyber_cil_utoku(*shooter, false);
        EXPECT_EQ(shooter->AttackTarget, enemy) << t;
    }
    // Out of sight it is dropped, and a forced choice searches at once.
    enemy->kdokolikvidi.fill(0);
    const uint8_t saved_fog = druh_fogu;
    const int32_t saved_player = ktery_hrac;
    druh_fogu = 0;
    ktery_hrac = 1;
    vyber_cil_utoku(*shooter, true);
    EXPECT_EQ(shooter->AttackTarget, nullptr);
    enemy->kdokolikvidi[static_cast<size_t>(side_fog[1] % 10)] = 1;
    vyber_cil_utoku(*shooter, true);
    EXPECT_EQ(shooter->AttackTarget, enemy);
    tick = saved_tick;
    druh_fogu = saved_fog;
    ktery_hrac = saved_player;
}

TEST_F(TFight, TheFirstTaskChoosesTheTargetAndTheAttackMode) {
    TSimWorld w;
    init_side_fog();
    struct TCase {
        ttaskkind kind;
        bool at_unit; // the task names the enemy; else its hex
        uint8_t attack_type;
        bool unit_target, place_target;
        uint8_t mode; // UseAttack
    };
    for (const TCase& c : {TCase{ukolutok, true, typutoku_kulomet, true, false, 1},
                           TCase{ukolutoknamisto, false, typutoku_minomet, false, true, 1},
                           TCase{ukolSpaceShifting, false, typutoku_bazuka, false, true, 2},
                           TCase{ukolTimeShifting, true, typutoku_bazuka, false, true, 3},
                           TCase{ukolSoporific, true, typutoku_puska, true, false, 2}}) {
        TQVHuman* shooter = fresh(w, w.cx(), w.cy(), 1, 10);
        TQVHuman* enemy = fresh(w, w.cx() + 3, w.cy(), 2, 10);
        enemy->kdokolikvidi[static_cast<size_t>(side_fog[1] % 10)] = 1;
        shooter->smer =
            static_cast<uint8_t>(urci_smer(shooter->xs, shooter->ys, enemy->xs, enemy->ys));
        shooter->typ_utoku = c.attack_type;
        shooter->min_dosah_utoku = 0;
        shooter->max_dosah_utoku = 6;
        shooter->cilcinnosti = enemy;
        TSimWorld::Order(shooter, c.kind, enemy->xs, enemy->ys, c.at_unit ? enemy : nullptr);
        vyber_cil_utoku(*shooter, false);
        EXPECT_EQ(shooter->AttackTarget, c.unit_target ? enemy : nullptr) << c.kind;
        EXPECT_EQ(shooter->MistoUtokuX, c.place_target ? enemy->xs : 0) << c.kind;
        EXPECT_EQ(shooter->MistoUtokuY, c.place_target ? enemy->ys : 0) << c.kind;
        EXPECT_EQ(shooter->UseAttack, c.mode) << c.kind;
        EXPECT_EQ(shooter->AttackTargetID, c.unit_target ? enemy->cislo : 0) << c.kind;
        sim::destroy(*shooter);
        sim::destroy(*enemy);
    }
}

TEST_F(TFight, ANonEnemyIsATargetOnlyByItsOwnCachedUnsuitability) {
    TSimWorld w;
    init_side_fog();
    init_attitudes();
    struct TCase {
        const char* what;
        int16_t candidates; // the candidate's cached unsuitability for the searcher's side
        int16_t searchers;  // the searcher's own for the candidate's side
        bool chosen;
    };
    for (const TCase& c :
         {TCase{"cached for the searcher", 50, -1, true}, TCase{"not cached", -1, 50, false},
          TCase{"never a target", -2, 50, false}}) {
        TQVHuman* shooter = fresh(w, w.cx(), w.cy(), 1, 10);
        TQVHuman* other = fresh(w, w.cx() + 3, w.cy(), 3, 10);
        attitudes[1][3] = attitudes[3][1] = 0; // neutral
        other->kdokolikvidi[static_cast<size_t>(side_fog[1] % 10)] = 1;
        shooter->smer =
            static_cast<uint8_t>(urci_smer(shooter->xs, shooter->ys, other->xs, other->ys));
        shooter->typ_utoku = typutoku_kulomet;
        shooter->min_dosah_utoku = 0;
        shooter->max_dosah_utoku = 6;
        other->Nevhodnost_cile[1] = c.candidates;
        shooter->Nevhodnost_cile[3] = c.searchers;
        EXPECT_EQ(zkus_nekam_utocit(*shooter), c.chosen ? other : nullptr) << c.what;
        sim::destroy(*shooter);
        sim::destroy(*other);
    }
    init_attitudes();
}

TEST_F(TFight, ChargesWaitCountAndExplodeAsMinesTheNextTick) {
    TSimWorld w;
    nspecs = 3;
    specs[1] = tspec{w.cx(), w.cy(), static_cast<int8_t>(155), {}, 0};
    specs[2] = tspec{w.cx() + 2, w.cy(), static_cast<int8_t>(200), {}, 0};
    specs[3] = tspec{w.cx() + 4, w.cy(), static_cast<int8_t>(255), {}, 0};
    zpracuj_miny();
    EXPECT_EQ(static_cast<uint8_t>(specs[1].typ), 155);
    EXPECT_EQ(static_cast<uint8_t>(specs[2].typ), 201);
    EXPECT_EQ(specs[3].typ, 0);
    EXPECT_TRUE(utoky.empty());
    const int32_t now = tick;
    zpracuj_miny();
    ASSERT_EQ(nspecs, 2);
    ASSERT_EQ(utoky.size(), 1u);
    EXPECT_EQ(utoky.front().typ, typutoku_mina);
    EXPECT_EQ(utoky.front().cas, now + 1);
    EXPECT_EQ(utoky.front().xh, w.cx() + 4);
    EXPECT_EQ(utoky.front().sm, 6);
    // A charge state outside 0 and 155..255 is a fault: reported, nothing explodes.
    specs[1].typ = static_cast<int8_t>(130);
    zpracuj_miny();
    EXPECT_TRUE(reported("Charge: error."));
    EXPECT_EQ(utoky.size(), 1u);
    nspecs = 0;
}

TEST_F(TFight, AttacksDueOnOneTickResolveNewestFirst) {
    TSimWorld w;
    std::vector<int32_t> order;
    CombatHooks.vybuch_generuj = [&](int32_t x, int32_t, int32_t, int32_t kind, int32_t, bool) {
        if (kind == 2) order.push_back(x);
    };
    registruj_utok(1, typutoku_delo, nullptr, tdamage{}, w.cx(), w.cy(), 0);
    registruj_utok(1, typutoku_delo, nullptr, tdamage{}, w.cx() + 3, w.cy(), 0);
    ++tick;
    zpracuj_utoky();
    EXPECT_EQ(order, (std::vector<int32_t>{w.cx() + 3, w.cx()}));
    EXPECT_TRUE(utoky.empty());
    // A record whose tick has passed unresolved leaves the queue unresolved.
    AddAttack(tick - 5, typutoku_delo, nullptr, tdamage{}, w.cx(), w.cy(), 0, -1, -1);
    order.clear();
    zpracuj_utoky();
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(utoky.empty());
}

TEST_F(TFight, ShellsWeighTheirHexes) {
    TSimWorld w;
    // A rocket on an empty hex still hurts its rings, 67 and 33 per cent of the hit.
    TQVHuman* ring1 = fresh(w, w.cx() + 1, w.cy(), 1, 1);
    TQVHuman* ring2 = fresh(w, w.cx() + 2, w.cy(), 1, 1);
    registruj_utok(1, typutoku_raketomet, nullptr, tdamage{0, 30, 0, 0}, w.cx(), w.cy(), 0);
    ++tick;
    zpracuj_utoky();
    EXPECT_EQ(1000 - ring1->health, 201); // round(300 x 0.67)
    EXPECT_EQ(1000 - ring2->health, 99);  // round(300 x 0.33)
    // A mortar shell's centre: a human on one of its seven hexes takes a sixth.
    TQVHuman* centre = fresh(w, w.cx() - 5, w.cy() - 5, 1, 1);
    registruj_utok(1, typutoku_minomet, nullptr, tdamage{0, 60, 0, 0}, centre->xs, centre->ys, 6);
    ++tick;
    zpracuj_utoky();
    EXPECT_EQ(1000 - centre->health, 100);
    // A mine weighs its hex and its first ring fully, then 67 and 33, its damage scaled by the
    // side's explosives upgrade.
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t n) { return n == 16 ? 50 : 100; };
    std::vector<TQVHuman*> around;
    for (int32_t d = 0; d <= 3; ++d)
        around.push_back(fresh(w, w.cx() + 6 + d, w.cy() + 6, 1, 1));
    registruj_utok(1, typutoku_mina, nullptr, tdamage{0, 60, 0, 0}, w.cx() + 6, w.cy() + 6, 6);
    ++tick;
    zpracuj_utoky();
    const std::vector<int32_t> losses{300, 300, 201, 99};
    for (size_t i = 0; i < around.size(); ++i)
        EXPECT_EQ(1000 - around[i]->health, losses[i]) << i;
    UnitSimHooks.get_upgrade_value = unit_sim_default::get_upgrade_value;
}

TQVUnit* crate(int32_t x, int32_t y, uint8_t type, int32_t items) {
    tcratecreate r;
    r.unitcr.ncislo = -1;
    r.unitcr.nplaced = true;
    r.unitcr.x = x;
    r.unitcr.y = y;
    r.unitcr.nhp = 100;
    r.nkolik = items;
    r.nCrateType = type;
    TQVUnit* c = create_crates(r);
    if (c) {
        c->health = c->maxhealth = 100;
        c->stav1 = items;
        c->obrana = 1;
        c->utok = {0, 400, 300, 300};
    }
    return c;
}

TEST_F(TFight, CratesBreakItemByItemAndOilExplodesFourTicksLater) {
    TSimWorld w;
    // A can crate of 3 items of 100 hit for 250 loses two items and 50 of the third.
    TQVUnit* cans = crate(w.cx(), w.cy(), 1, 3);
    ASSERT_NE(cans, nullptr);
    vyhodnot_zraneni(tdamage{0, 0, 0, 25}, cans, -1, 1.0, nullptr, 1.0);
    EXPECT_EQ(cans->stav1, 1);
    EXPECT_EQ(cans->health, 50);
    // An oil crate of 3 barrels goes off: its triple times the barrels, due in 4 ticks at its hex.
    TQVUnit* oil = crate(w.cx() + 3, w.cy(), 2, 3);
    ASSERT_NE(oil, nullptr);
    vyhodnot_zraneni(tdamage{0, 0, 0, 25}, oil, -1, 1.0, nullptr, 1.0);
    ASSERT_EQ(utoky.size(), 1u);
    const tutok& r = utoky.front();
    EXPECT_EQ(r.typ, typutoku_OilBarrel);
    EXPECT_EQ(r.cas, tick + 4);
    EXPECT_EQ(r.sila, (tdamage{0, 1200, 900, 900}));
    EXPECT_EQ(oil->umira, -1);
    // A crate already going off takes no more.
    vyhodnot_zraneni(tdamage{0, 0, 0, 25}, oil, -1, 1.0, nullptr, 1.0);
    EXPECT_EQ(utoky.size(), 1u);
}

TEST_F(TFight, ACrateInTheUnitTableKeepsItsAmountThroughTheDyingPass) {
    TSimWorld w;
    tcratecreate r;
    r.unitcr.nplaced = true;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.unitcr.nhp = 100;
    r.nkolik = 3;
    r.nCrateType = 1;
    TQVUnit* c = create_crates(r);
    ASSERT_NE(c, nullptr);
    ASSERT_GE(c->cislo, 1);
    ASSERT_EQ(jednotky[c->cislo], c);
    c->stav1 = 3;
    for (int32_t t = 0; t < 5; ++t)
        zpracuj_umirani();
    EXPECT_EQ(c->stav1, 3);
}

TEST_F(TFight, CorpsesAreRemovedAtTheirAgeOfElevenThousandOneATick) {
    TSimWorld w;
    TQVHuman* h = fresh(w, w.cx(), w.cy(), 1, 1);
    create_coldmeat_human(*h);
    create_coldmeat_human(*h);
    const auto count = [] {
        int32_t n = 0;
        for (const tmrtvoly* c = seznam_mrtvol; c; c = c->next)
            n += c->meat != nullptr;
        return n;
    };
    for (tmrtvoly* c = seznam_mrtvol; c; c = c->next)
        c->meat->stari = kCorpseLifetime - 2;
    zpracuj_mrtvoly();
    EXPECT_EQ(count(), 2);
    zpracuj_mrtvoly(); // the first reaches 11000 and goes; the second does not age this tick
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(seznam_mrtvol->meat->stari, kCorpseLifetime - 1);
    zpracuj_mrtvoly();
    EXPECT_EQ(count(), 0);
}

TEST_F(TFight, AHumanLyingWithoutHealthDiesAfterTheThirtySixthTick) {
    TSimWorld w;
    TQVHuman* h = fresh(w, w.cx(), w.cy(), 1, 1);
    h->attr[1] = 5; // every tenth tick of lying counts
    h->health = 100;
    zpracuj_umirani();
    EXPECT_EQ(h->umira, 1);
    h->health = 0;
    int32_t died = 0;
    for (int32_t t = 2; t <= 60 && !died; ++t) {
        zpracuj_umirani();
        if (h->umira == -1) died = t;
    }
    EXPECT_EQ(died, 40);
    // The game tick removes the dead; a lying human at 100 loses 2 every 10 ticks.
    TQVHuman* g = fresh(w, w.cx() + 3, w.cy(), 1, 1);
    g->attr[1] = 5;
    g->health = 100;
    for (int32_t t = 1; t <= 30; ++t)
        zpracuj_umirani();
    EXPECT_EQ(g->health, 94);
}

TEST_F(TFight, ASleeperLiesDownAndGetsUpWhenHisSleepRunsOut) {
    TSimWorld w;
    const auto said = [&](int32_t event, int32_t unit) {
        return std::count_if(w.calls.begin(), w.calls.end(), [&](const test::THookCall& c) {
            return c.hook == "sail_event" && c.a == event && c.unit == unit;
        });
    };
    struct TCase {
        const char* what;
        int32_t health, slept;
        int32_t event; // raised as he goes down
    };
    for (const TCase& c : {TCase{"asleep", 900, 3, SE_UnitGoesToSleep},
                           TCase{"wounded", 200, 0, SE_UnitGoesToRed}}) {
        w.calls.clear();
        TQVHuman* h = fresh(w, w.cx(), w.cy(), 1, 1);
        h->health = c.health;
        h->Slept = c.slept;
        zpracuj_umirani();
        EXPECT_EQ(h->umira, 1) << c.what;
        EXPECT_EQ(said(c.event, h->cislo), 1) << c.what;
        for (int32_t t = 0; t < 3; ++t)
            zpracuj_umirani();
        EXPECT_EQ(h->umira, 4) << c.what; // still lying
        // Sleep over (or healed): up again, with the event.
        h->Slept = 0;
        h->health = 900;
        zpracuj_umirani();
        EXPECT_EQ(h->umira, 0) << c.what;
        EXPECT_EQ(said(SE_UnitGoesFromRed, h->cislo), 1) << c.what;
        sim::destroy(*h);
    }
}

TEST_F(TFight, AWreckedVehicleBurnsByItsChassisDefenceAndThenCountsDown) {
    TSimWorld w;
    tvehiclecreate r;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.unitcr.nplaced = true;
    r.unitcr.side = 1;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.chas = 1;
    r.eng = r.con = 1;
    r.weap = 2;
    r.nfuel = 10000;
    TQVVehicle* v = create_vehicle(r);
    ASSERT_NE(v, nullptr);
    v->controler = 3; // no crew to get out
    const int32_t saved_defend = defvehicles.chassis[1].defend;
    defvehicles.chassis[1].defend = 10; // burns every 10 div 2 + 1 = 6th tick
    v->health = 20;
    w.calls.clear();
    zpracuj_umirani();
    EXPECT_EQ(v->umira, 1);
    EXPECT_EQ(std::count_if(w.calls.begin(), w.calls.end(),
                            [&](const test::THookCall& c) {
                                return c.hook == "sail_event" && c.a == SE_UnitGoesToRed &&
                                       c.unit == v->cislo;
                            }),
              1);
    // From 20, 3 points on burning ticks 6, 12, ..., 36 leave 2; on tick 42 that is 3 or less
    // and becomes 0: dead.
    std::vector<int32_t> losses;
    int32_t last = v->health;
    for (int32_t t = 2; t <= 60 && v->umira > 0; ++t) {
        zpracuj_umirani();
        if (v->health != last) losses.push_back(t);
        last = v->health;
    }
    EXPECT_EQ(losses, (std::vector<int32_t>{6, 12, 18, 24, 30, 36, 42}));
    EXPECT_EQ(v->health, 0);
    EXPECT_EQ(v->umira, -1);
    zpracuj_umirani();
    zpracuj_umirani();
    EXPECT_EQ(v->umira, -3); // dead: counting down towards its removal
    defvehicles.chassis[1].defend = saved_defend;
}

TEST_F(TFight, TheTauFieldSlowsTheBleedingOfItsLyingNations) {
    TSimWorld w;
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t n) { return n == 36 ? 50 : 100; };
    struct TCase {
        const char* what;
        int32_t side;
        uint8_t nation;
        bool researched;
        int32_t loss; // over the first 40 ticks of lying
    };
    // Stamina 5: every 10th tick of lying takes 2; the field at 50 per cent only every 2nd time.
    for (const TCase& c :
         {TCase{"nation 3", 1, 3, true, 4}, TCase{"nation 0", 2, 0, true, 4},
          TCase{"nation 1", 1, 1, true, 8}, TCase{"not researched", 1, 3, false, 8},
          TCase{"nature's side", 0, 3, true, 8}}) {
        init_techs();
        techs[30][static_cast<size_t>(c.side)].res = c.researched;
        TQVHuman* h = fresh(w, w.cx(), w.cy(), c.side, 1);
        h->narod = c.nation;
        h->attr[1] = 5;
        h->health = 100;
        for (int32_t t = 1; t <= 40; ++t)
            zpracuj_umirani();
        EXPECT_EQ(h->umira, 40) << c.what;
        EXPECT_EQ(100 - h->health, c.loss) << c.what;
        sim::destroy(*h);
    }
    init_techs();
    UnitSimHooks.get_upgrade_value = unit_sim_default::get_upgrade_value;
}

TEST_F(TFight, ABurningBuildingLosesFourEverySixthTickAtArmourTenUntilRepaired) {
    TSimWorld w;
    tbuildingcreate r;
    r.unitcr.nplaced = true;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.unitcr.side = 1;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.ntyp = 6; // a laboratory of the demo rules
    r.nlevel = 1;
    TQVBuilding* b = create_building(r);
    ASSERT_NE(b, nullptr);
    b->obrana = 10;
    b->health = 200;
    zpracuj_umirani();
    EXPECT_EQ(b->umira, 2); // it starts burning and counts its first tick at once
    EXPECT_EQ(b->FActivity, act_suspended);
    int32_t losses = 0, last = b->health;
    for (int32_t t = 0; t < 60; ++t) {
        zpracuj_umirani();
        losses += last != b->health;
        last = b->health;
    }
    EXPECT_EQ(losses, 10); // every sixth tick of burning
    EXPECT_EQ(b->health, 200 - 4 * losses);
    // Repaired above 250 it is fit again and returns to its saved activity.
    b->health = 600;
    zpracuj_umirani();
    EXPECT_EQ(b->umira, 0);
    EXPECT_NE(b->FActivity, act_suspended);
}

TEST_F(TFight, AShotTakesItsTypesFlightAndLandingNode) {
    TSimWorld w;
    const int32_t x = w.cx() - 6, y = w.cy();
    TQVHuman* shooter = fresh(w, x, y, 1, 10);
    shooter->smer = 1;
    shooter->utok = {0, 40, 80, 120};
    // Mortars of this side never scatter.
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t n) { return n == 19 ? 1 : 100; };
    constexpr int32_t kCorner = -1; // a random corner 0..5
    struct TCase {
        uint8_t type;
        int32_t d;     // the target hex lies d hexes away in direction 1
        int32_t delay; // -1: hits at once, nothing queued
        int32_t node;
        int32_t at; // the hex hit: 0 the target's, 1 the shooter's own, 2 two ahead of it
        tdamage sila;
    };
    const tdamage own{0, 40, 80, 120};
    for (const TCase& c :
         {TCase{typutoku_kulomet, 4, -1, 0, 0, own}, TCase{typutoku_puska, 4, -1, 0, 0, own},
          TCase{typutoku_pistole, 4, -1, 0, 0, own}, TCase{typutoku_close, 1, -1, 0, 0, own},
          TCase{typutoku_Dismantle, 1, -1, 0, 0, own}, TCase{typutoku_delo, 5, 5, kCorner, 0, own},
          TCase{typutoku_bazuka, 5, 10, kCorner, 0, own},
          TCase{typutoku_raketomet, 4, 8, kCorner, 0, own},
          TCase{typutoku_SpaceShifting, 4, 8, kCorner, 0, own},
          TCase{typutoku_TimeShifting, 4, 8, kCorner, 0, own},
          TCase{typutoku_KelmiteRocket, 4, 8, kCorner, 0, own},
          TCase{typutoku_minomet, 4, 12, 6, 0, own}, TCase{typutoku_laser, 7, 5, 6, 0, own},
          TCase{typutoku_puskalaser, 2, 3, 6, 0, own}, TCase{typutoku_flame, 3, 22, 1, 0, own},
          TCase{typutoku_bulldozer, 5, 1, 1, 2, own},
          TCase{typutoku_DoubleLaser, 4, 10, 6, 0, tdamage{0, 160, 320, 480}},
          TCase{typutoku_DoubleLaser2, 4, 10, 6, 0, tdamage{0, 10, 20, 30}},
          TCase{typutoku_Kamikaze, 4, 1, 6, 1, own}}) {
        ResetAttacks();
        const int32_t tx = x + c.d, ty = y;
        TQVHuman* target = fresh(w, tx, ty, 2, 1000);
        vystreli(*shooter, target, tx, ty, false, c.type);
        if (c.delay < 0) {
            EXPECT_TRUE(utoky.empty()) << int{c.type};
            EXPECT_LT(target->health, 1000) << int{c.type};
        } else {
            ASSERT_EQ(utoky.size(), 1u) << int{c.type};
            const tutok& r = utoky.front();
            EXPECT_EQ(r.typ, c.type);
            EXPECT_EQ(r.cas, tick + c.delay) << int{c.type};
            if (c.node == kCorner)
                EXPECT_LE(r.sm, 5) << int{c.type};
            else
                EXPECT_EQ(r.sm, c.node) << int{c.type};
            const int32_t hx = c.at == 0 ? tx : c.at == 1 ? x : x + 2;
            if (c.type != typutoku_flame) {
                EXPECT_EQ(r.xh, hx) << int{c.type};
                EXPECT_EQ(r.yh, y) << int{c.type};
            }
            EXPECT_EQ(r.sila, c.sila) << int{c.type};
            EXPECT_EQ(r.odkoho, shooter);
        }
        sim::destroy(*target);
    }
    // A flame two hexes away or nearer lands on its target four times in ten, farther three: the
    // scatter table's first entry is the hex itself for a near one, the firing direction else.
    for (const auto& [d, first] : {std::pair{2, 6}, std::pair{3, 1}}) {
        ResetAttacks();
        vystreli(*shooter, nullptr, x + d, y, false, typutoku_flame);
        EXPECT_EQ(plamenomet[0], first) << d;
        ASSERT_EQ(utoky.size(), 1u);
        EXPECT_EQ(utoky.front().sm, 1) << d;
        EXPECT_LE(vzdalenost(utoky.front().xh, utoky.front().yh, x + d, y), 1) << d;
    }
    // Without the accuracy upgrade a mortar shell lands on the target or one of its neighbours.
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t) { return 0; };
    std::vector<std::pair<int32_t, int32_t>> landed;
    for (int32_t i = 0; i < 200; ++i) {
        ResetAttacks();
        vystreli(*shooter, nullptr, x + 4, y, false, typutoku_minomet);
        ASSERT_EQ(utoky.size(), 1u);
        const std::pair at{utoky.front().xh, utoky.front().yh};
        EXPECT_LE(vzdalenost(at.first, at.second, x + 4, y), 1);
        if (std::find(landed.begin(), landed.end(), at) == landed.end()) landed.push_back(at);
    }
    EXPECT_EQ(landed.size(), 7u);
    // The bulldozer's first shot drives its blade forward for the weapon's firing time.
    ResetAttacks();
    vystreli(*shooter, nullptr, x + 2, y, true, typutoku_bulldozer);
    EXPECT_EQ(shooter->FActivity, act_bulldozer_forward);
    EXPECT_EQ(shooter->faze, 1);
    UnitSimHooks.get_upgrade_value = unit_sim_default::get_upgrade_value;
}

// A unit in the beam between two linked double lasers of an enemy side is shot by both, which
// then reload for the double laser's aiming time; a reloading laser, a friend of the lasers or
// a unit beside the beam is not shot.
TEST_F(TFight, AUnitInTheBeamOfTwoLinkedDoubleLasersIsShotByBoth) {
    struct TCase {
        const char* what;
        int32_t side, dy, reload;
        bool shot;
    };
    for (const TCase& c : {TCase{"an enemy in the beam", 2, 0, 0, true},
                           TCase{"a laser still reloading", 2, 0, 3, false},
                           TCase{"a friend in the beam", 1, 0, 0, false},
                           TCase{"an enemy beside the beam", 2, 2, 0, false}}) {
        SCOPED_TRACE(c.what);
        ResetAttacks();
        TSimWorld w;
        // The demo's rules leave the double laser's times open; the test gives it one.
        tdefattack& laser_attack = defvehicles.weapons[size_t(weap_us_DoubleLaser)].attack;
        const int32_t saved_aiming = laser_attack.aiming_time;
        laser_attack.aiming_time = 12;
        const int32_t x = w.cx(), y = w.cy();
        TQVVehicle* l1 = w.AddVehicle(x - 4, y);
        TQVVehicle* l2 = w.AddVehicle(x + 4, y);
        for (TQVVehicle* l : {l1, l2}) {
            l->zbran = uint8_t(weap_us_DoubleLaser);
            l->controler = controler_computer;
        }
        ASSERT_TRUE(Unit_is_DoubleLaser(l1));
        Link_DoubleLaser(l1, l2);
        ASSERT_GT(hexes[y][x].LasersCount, 0);
        l2->nabijeni = uint8_t(c.reload);
        TQVHuman* target = fresh(w, x, y + c.dy, c.side, 10);
        MikroParams[1].DoubleLasersCount = 2;
        MikroParams[1].DoubleLasers[1] = l1;
        MikroParams[1].DoubleLasers[2] = l2;
        GlobalParams.DoubleLaserExist = true;
        UnitStateHooks.UnitPowered = [](const TQVUnit&) { return true; };
        const int32_t health = target->health;
        weapons_tick(*target, false);
        UnitStateHooks.UnitPowered = nullptr;
        GlobalParams.DoubleLaserExist = false;
        MikroParams[1] = {};
        const bool shot = !utoky.empty() || target->health < health;
        EXPECT_EQ(shot, c.shot);
        EXPECT_EQ(l1->nabijeni, c.shot ? 12 : 0);
        EXPECT_EQ(l2->nabijeni, c.shot ? 12 : c.reload);
        laser_attack.aiming_time = saved_aiming;
        Unlink_DoubleLaser(l1, nullptr, false);
    }
}

TEST_F(TFight, AVehiclesTurretRestsAfterHalfTheTimeSinceItsLastShot) {
    TSimWorld w;
    tvehiclecreate r;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.unitcr.nplaced = true;
    r.unitcr.side = 1;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.chas = 1;
    r.eng = r.con = 1;
    r.weap = 2; // a machine gun
    r.nfuel = 10000;
    TQVVehicle* v = create_vehicle(r);
    ASSERT_NE(v, nullptr);
    v->controler = 3;
    v->health = 1000;
    ASSERT_TRUE(unit_ready_for_fire(v));
    v->druh_otaceni = static_cast<uint8_t>(rotatetype_free);
    v->max_dosah_utoku = 5;
    v->smer = 0;
    // Idle: the count since the last shot falls by two a tick, and the turret turns back to the
    // hull only once it is 0.
    v->zbran_smer = 12;
    v->kdystrilel = 10;
    std::vector<int32_t> counts, aims;
    for (int32_t t = 1; t <= 7; ++t) {
        v->AttackTarget = nullptr;
        v->MistoUtokuX = v->MistoUtokuY = 0;
        zpracuj_cinnost_zbrane(*v);
        counts.push_back(v->kdystrilel);
        aims.push_back(v->zbran_smer);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{8, 6, 4, 2, 0, 0, 0}));
    EXPECT_EQ(aims, (std::vector<int32_t>{12, 12, 12, 12, 12, 11, 10}));
    // Not yet aimed at its target: the same two a tick.
    TQVHuman* enemy = fresh(w, w.cx() + 3, w.cy(), 2, 10);
    v->zbran_smer = 20;
    v->kdystrilel = 10;
    v->AttackTarget = enemy;
    zpracuj_cinnost_zbrane(*v);
    EXPECT_EQ(v->kdystrilel, 8);
    // A person's count falls by one.
    TQVHuman* h = fresh(w, w.cx() - 3, w.cy(), 1, 10);
    h->kdystrilel = 10;
    h->AttackTarget = nullptr;
    zpracuj_cinnost_pistole(*h);
    EXPECT_EQ(h->kdystrilel, 9);
}

TEST_F(TFight, AVehicleFiresWithinItsWeaponsArc) {
    TSimWorld w;
    init_side_fog();
    tvehiclecreate r;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.unitcr.nplaced = true;
    r.unitcr.side = 1;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.chas = 1;
    r.eng = r.con = 1;
    r.weap = 2; // a machine gun: its first burst tick fires
    r.nfuel = 10000;
    TQVVehicle* v = create_vehicle(r);
    ASSERT_NE(v, nullptr);
    v->controler = 3;
    v->health = 1000;
    v->smer = 1;
    v->typ_utoku = typutoku_kulomet;
    v->min_dosah_utoku = 0;
    v->max_dosah_utoku = 5;
    v->utok = {0, 10, 10, 10};
    // The hexes three away, all round.
    std::vector<std::pair<int32_t, int32_t>> ring;
    walk_ring(v->xs, v->ys, 3, [&](int32_t x, int32_t y) { ring.emplace_back(x, y); });
    ASSERT_EQ(ring.size(), 18u);
    for (const uint8_t rotation :
         {static_cast<uint8_t>(rotatetype_limited), static_cast<uint8_t>(rotatetype_head)}) {
        v->druh_otaceni = rotation;
        int32_t hits = 0;
        for (const auto& [x, y] : ring) {
            TQVHuman* target = fresh(w, x, y, 2, 1);
            target->kdokolikvidi[static_cast<size_t>(side_fog[1] % 10)] = 1;
            v->zbran_smer = 0;
            v->strileni = v->nabijeni = 0;
            v->faze_strelby = 0;
            v->FActivity = act_none;
            v->AttackTarget = target;
            v->MistoUtokuX = v->MistoUtokuY = 0;
            zpracuj_cinnost_zbrane(*v);
            // Limited: only a target in the facing hex direction; head: within 5/36 of a circle
            // either side of the hull.
            const bool in_arc =
                rotation == static_cast<uint8_t>(rotatetype_limited)
                    ? urci_smer(v->xs, v->ys, x, y) == v->smer
                    : std::abs(((urci_smer36(v->xs, v->ys, x, y) - v->smer * 6) % 36 + 54) % 36 -
                               18) < 6;
            EXPECT_EQ(target->health < 1000, in_arc) << int{rotation} << " " << x << "," << y;
            hits += in_arc;
            sim::destroy(*target);
        }
        EXPECT_GT(hits, 0) << int{rotation};
    }
}

TEST_F(TFight, ATurretEndsItsAttackOnTheFirstTickOfItsUpgradedReload) {
    TSimWorld w;
    clear_bases();
    TQVBuilding* depot = w.AddBuilding(1, w.cx() - 4, w.cy());
    TQVBuilding* turret = w.AddBuilding(10, w.cx(), w.cy()); // the demo rules' turret
    ASSERT_TRUE(depot && turret);
    ASSERT_NE(turret->base, 0);
    bases[turret->base]->pool->power = tpower{0, 0, 100, 100, 100};
    // The turret's draw stays the same whether it fires or not, so the power stays as set.
    const int32_t saved_draw = consumption_max;
    consumption_max = consumption_min;
    // A heavy gun bursting 2 ticks and reloading 10, aimed by upgrade 14 at half that: 5.
    tdefweapon& weapon = defvehicles.weapons[turret->zbran];
    const tdefweapon saved = weapon;
    weapon.base_weapon = 6;
    weapon.attack.firing_time = 2;
    weapon.attack.aiming_time = 10;
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t n) { return n == 14 ? 50 : 100; };
    turret->typ_utoku = typutoku_minomet;
    turret->min_dosah_utoku = 0;
    turret->max_dosah_utoku = 8;
    turret->MistoUtokuX = w.cx() + 4;
    turret->MistoUtokuY = w.cy();
    turret->zbran_smer =
        static_cast<int8_t>(urci_smer36(turret->xs, turret->ys, w.cx() + 4, w.cy()));
    turret->SetActivity(act_attack);
    ASSERT_TRUE(unit_ready_for_fire(turret));
    std::vector<int32_t> reload, activity;
    for (int32_t t = 1; t <= 4; ++t) {
        zpracuj_cinnost_zbrane_budovy(*turret);
        reload.push_back(turret->nabijeni);
        activity.push_back(turret->FActivity);
    }
    // Two burst ticks, then the first reload tick at 5 ends the attack.
    EXPECT_EQ(reload, (std::vector<int32_t>{6, 6, 5, 4}));
    EXPECT_EQ(activity, (std::vector<int32_t>{act_attack, act_attack, act_none, act_none}));
    weapon = saved;
    consumption_max = saved_draw;
    UnitSimHooks.get_upgrade_value = unit_sim_default::get_upgrade_value;
    clear_bases();
}

TEST_F(TFight, ATurretOfAnUnpoweredBaseNeitherReloadsNorTurns) {
    TSimWorld w;
    clear_bases();
    TQVBuilding* depot = w.AddBuilding(1, w.cx() - 4, w.cy());
    TQVBuilding* turret = w.AddBuilding(10, w.cx(), w.cy());
    ASSERT_TRUE(depot && turret);
    ASSERT_NE(turret->base, 0);
    const int32_t saved_draw = consumption_max;
    consumption_max = consumption_min;
    turret->typ_utoku = typutoku_minomet;
    turret->min_dosah_utoku = 0;
    turret->max_dosah_utoku = 8;
    turret->MistoUtokuX = w.cx() + 4;
    turret->MistoUtokuY = w.cy() + 2;
    const int32_t aim = urci_smer36(turret->xs, turret->ys, w.cx() + 4, w.cy() + 2);
    for (const auto& [percent, reloads] : {std::pair{0, false}, std::pair{100, true}}) {
        bases[turret->base]->pool->power = tpower{0, 0, 100, 100, static_cast<uint8_t>(percent)};
        turret->zbran_smer = static_cast<int8_t>((aim + 18) % 36);
        turret->strileni = 0;
        turret->nabijeni = 30;
        for (int32_t t = 0; t < 16; ++t) {
            ++tick;
            zpracuj_cinnost_zbrane_budovy(*turret);
        }
        EXPECT_EQ(turret->nabijeni, reloads ? 14 : 30) << percent;
        EXPECT_EQ(turret->zbran_smer != (aim + 18) % 36, reloads) << percent;
    }
    consumption_max = saved_draw;
    clear_bases();
}

TEST_F(TFight, AVolleySpreadsFiveArrowsAroundTheLineOfFire) {
    TSimWorld w;
    std::vector<std::pair<int32_t, int32_t>> points;
    CombatHooks.find_hex_and_node = [&](int32_t px, int32_t py, int32_t& hx, int32_t& hy,
                                        int32_t& node) {
        points.emplace_back(px, py);
        hx = static_cast<int32_t>(points.size());
        hy = 1;
        node = 6;
        return true;
    };
    const int32_t sx = w.cx() - 4, sy = w.cy(), tx = w.cx() + 4, ty = w.cy();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    hex_coordinates(sx, sy, x1, y1);
    hex_coordinates(tx, ty, x2, y2);
    ASSERT_EQ(y1, y2); // one row: the line of fire points along the x axis
    const double v = x2 - x1;
    for (int32_t volley = 0; volley < 20; ++volley) {
        points.clear();
        spocti_cile_balisty(sx, sy, tx, ty);
        ASSERT_EQ(points.size(), 5u);
        for (int32_t i = 1; i <= 5; ++i) {
            // Arrow i flies (i - 3) x 10 degrees off the line, each scaled by 0.80..1.20, and
            // reaches 0.80..1.20 of the distance; up the screen is a smaller y, squeezed.
            const double dx = points[i - 1].first - x1;
            const double up = (y1 - points[i - 1].second) / 0.7414285714285714;
            const double reach = std::hypot(dx, up);
            EXPECT_GE(reach, 0.8 * v - 2) << i;
            EXPECT_LE(reach, 1.2 * v + 2) << i;
            const double off = std::atan2(-up, dx) * 180.0 / 3.14159265358979323846;
            const double lo = (i - 3) * (i < 3 ? 12.0 : 8.0), hi = (i - 3) * (i < 3 ? 8.0 : 12.0);
            EXPECT_GE(off, lo - 1.0) << i << " " << off;
            EXPECT_LE(off, hi + 1.0) << i << " " << off;
            EXPECT_EQ(cile_balisty[i].xh, i);
        }
    }
}

TEST_F(TFight, FaultsOfTheFightAreReportedNotCrashed) {
    TSimWorld w;
    TQVHuman* h = fresh(w, w.cx(), w.cy(), 1, 10);
    vystreli(*h, nullptr, w.cx() + 1, w.cy(), false, typutoku_crane);
    EXPECT_TRUE(reported("Unknown typutoku"));
    EXPECT_TRUE(utoky.empty());
    // Buildings other than bunkers and turrets have no weapons of their own.
    TQVBuilding b;
    b.druh = 1;
    const int32_t saved = defbuildings.buildings[1].kind;
    for (const auto& [kind, text] : {std::pair{int32_t{bud_armoury}, "Rampart obsolete error!"},
                                     std::pair{int32_t{bud_fort}, "Rampart obsolete error!"},
                                     std::pair{int32_t{bud_lab}, "Fort is not supported!"}}) {
        defbuildings.buildings[1].kind = kind;
        reports.clear();
        b.max_dosah_utoku = 0;
        zpracuj_cinnost_vnitrnich_zbrani(b); // no weapon range: nothing to say
        EXPECT_TRUE(reports.empty());
        b.max_dosah_utoku = 5;
        zpracuj_cinnost_vnitrnich_zbrani(b);
        EXPECT_TRUE(reported(text)) << kind;
    }
    defbuildings.buildings[1].kind = saved;
}

} // namespace
} // namespace kelm
