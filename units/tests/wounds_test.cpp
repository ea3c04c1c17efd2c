// Wounds beyond the plain loss against armour: the driver hurt through the hull, neutral sides
// turned into enemies, heavy hits spilling what a unit holds, the crate's items and its oil, the
// friendly-fire debt, the remark of a human going down, running away, and the Tau field.
#include "map/bases.h"
#include "map/unit_creators.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/rule_blocks.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_calls.h"
#include "units/unit_sim_hooks.h"
#include "units/wounds.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::THookCall;
using test::TSimWorld;

// Runs the wound code on units set up in a simulated world: a test builds its targets, applies
// hits and reads back unit fields and global tables. vyhodnot_zraneni takes raw damage and works
// out the loss from armour, in the plain cases raw x 10 / armour, while ubliz takes off a loss
// already worked out. The last two tests call nebezpecnost on bare objects that are never placed.
// Attitudes, attacks, hooks, techs and definition tables are global, so the fixture or the test
// puts them back, and looped cases clear away the units they placed.
class TWounds : public ::testing::Test {
protected:
    // The attack list, CombatHooks and the attitude matrix outlive a test, so they are reset
    // before use as well as after. autoenemy is only remembered here, not set: a test that depends
    // on it has to choose the value itself.
    void SetUp() override {
        ResetAttacks();
        CombatHooks = {};
        init_attitudes();
        saved_autoenemy = autoenemy;
    }
    void TearDown() override {
        ResetAttacks();
        CombatHooks = {};
        init_attitudes();
        autoenemy = saved_autoenemy;
        // The Tau field test replaces this hook and leaves it so; without this line its fixed
        // upgrade values would reach the tests that run next.
        UnitSimHooks.get_upgrade_value = unit_sim_default::get_upgrade_value;
    }
    // Health and armour are written after creation, so a loss follows from the numbers in the test
    // and not from the class tables: raw 10 over armour 10 costs 10 x 10 / 10 = 10 points.
    TQVHuman* human(int32_t dx, int32_t side, int32_t armour, int32_t health = 1000) {
        TQVHuman* h = w.AddHuman(w.cx() + dx, w.cy(), side, 1, 1);
        EXPECT_NE(h, nullptr);
        h->health = health;
        h->obrana = armour;
        return h;
    }
    TQVVehicle* vehicle(int32_t dx, int32_t dy, int32_t side, int32_t armour) {
        tvehiclecreate r;
        r.unitcr.x = w.cx() + dx;
        r.unitcr.y = w.cy() + dy;
        r.unitcr.nplaced = true;
        r.unitcr.side = side;
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.chas = 1;
        r.eng = r.con = r.weap = 1;
        r.nfuel = 10000;
        TQVVehicle* v = create_vehicle(r);
        EXPECT_NE(v, nullptr);
        // EXPECT_NE records a failure but does not return, so the null check keeps the helper from
        // crashing and leaves the caller a null to assert on.
        if (v) {
            v->health = 1000;
            v->obrana = armour;
        }
        return v;
    }
    TQVUnit* crate(int32_t dx, uint8_t type, int32_t items) {
        tcratecreate r;
        r.unitcr.ncislo = -1;
        r.unitcr.nplaced = true;
        r.unitcr.x = w.cx() + dx;
        r.unitcr.y = w.cy() - 6;
        r.unitcr.nhp = 100;
        // The creator is asked for one item at least. A case with no items gets its crate this way
        // and is then emptied through stav1 below.
        r.nkolik = std::max(items, 1);
        r.nCrateType = type;
        TQVUnit* c = create_crates(r);
        EXPECT_NE(c, nullptr);
        if (c) {
            c->health = c->maxhealth = 100;
            c->stav1 = items;
            c->obrana = 1;
            c->utok = {0, 400, 300, 300};
        }
        return c;
    }
    // w.calls holds the calls of other hooks too, and those made while units were being set up.
    // Clear it just before the hit, or earlier remarks are counted as well.
    std::vector<THookCall> remarks() const {
        std::vector<THookCall> out;
        for (const THookCall& c : w.calls)
            if (c.hook == "ProcessExclamation") out.push_back(c);
        return out;
    }
    TSimWorld w;
    bool saved_autoenemy = false;
};

TEST_F(TWounds, TheDriverIsHurtThroughTheHull) {
    struct TCase {
        const char* what;
        // How the vehicle is steered: by the case names 1 is a driver, 4 a rider and 2 remote
        // control. With 2 the hull still takes its loss but the linked human takes none.
        uint8_t controler;
        uint8_t attack_type;   // the attacker's; 0 for no attacker
        int32_t driver_armour; // 0: no armour, no loss
        int32_t loss;
    };
    // Raw 30 against living targets on a hull of armour 10: a driver of armour 5 loses
    // 30 / 10 x 150 / 3 / 5 = 30; a sniper's bullet goes through as 30 x 10 / 5 / 4 = 15.
    for (const TCase& c :
         {TCase{"machine gun", 1, typutoku_kulomet, 5, 30}, TCase{"no attacker", 1, 0, 5, 30},
          TCase{"rider", 4, typutoku_kulomet, 5, 30}, TCase{"sniper", 1, typutoku_puska, 5, 15},
          TCase{"laser rifle", 1, typutoku_puskalaser, 5, 15},
          TCase{"unarmoured driver", 1, typutoku_kulomet, 0, 0},
          TCase{"remote control", 2, typutoku_kulomet, 5, 0}}) {
        TQVVehicle* v = vehicle(0, 0, 1, 10);
        // The driver is placed on the map as a unit of his own and tied to the vehicle only by
        // v->driver, so a loss of his must have come through that link.
        TQVHuman* driver = human(6, 1, c.driver_armour);
        ASSERT_TRUE(v && driver);
        v->controler = c.controler;
        v->driver = driver;
        TQVHuman* attacker = c.attack_type ? human(-4, 2, 10) : nullptr;
        if (attacker) {
            attacker->typ_utoku = c.attack_type;
            attacker->AktivniUtok = 1;
        }
        // tdamage carries a raw value for each sort of target: the second counts against the
        // living, the third against vehicles, the fourth against buildings and crates. One hit
        // therefore uses 20 for the hull and 30 for the driver. Side -1 stands for no attacking
        // side.
        vyhodnot_zraneni(tdamage{0, 30, 20, 0}, v, attacker ? 2 : -1, 1.0, attacker, 1.0);
        EXPECT_EQ(v->health, 1000 - 20) << c.what; // the hull: 20 x 10 / 10
        EXPECT_EQ(1000 - driver->health, c.loss) << c.what;
        // The link is cut before either unit goes, so that destroying the vehicle cannot reach the
        // driver, who is destroyed separately two lines on.
        v->driver = nullptr;
        sim::destroy(*v);
        sim::destroy(*driver);
        if (attacker) sim::destroy(*attacker);
    }
}

TEST_F(TWounds, AHitTurnsANeutralSideIntoAnEnemyBothWays) {
    struct TCase {
        const char* what;
        int32_t attacking_side, target_side;
        bool autoenemy;
        uint8_t attitude; // of both sides to each other before the hit
        bool enemies;
    };
    // Attitude 0 is neutral, 1 friendly and 2 hostile. The change needs autoenemy on, two
    // different sides, both within 1 to 9, and neutrality beforehand; each of the other rows
    // breaks one of these conditions.
    for (const TCase& c :
         {TCase{"neutral", 3, 2, true, 0, true}, TCase{"setting off", 3, 2, false, 0, false},
          TCase{"by side 0", 0, 2, true, 0, false}, TCase{"friends stay", 3, 2, true, 1, false},
          TCase{"own side", 2, 2, true, 0, false},
          TCase{"a side beyond 9", 12, 2, true, 0, false}}) {
        init_attitudes();
        for (int32_t a = 0; a <= 9; ++a)
            for (int32_t b = 0; b <= 9; ++b)
                attitudes[a][b] = a == b ? 1 : 0;
        // Set after the loop, which has just made all pairs of different sides neutral. Both
        // directions get the same value, as the hit is expected to change both.
        attitudes[2][3] = attitudes[3][2] = c.attitude;
        autoenemy = c.autoenemy;
        // A copy of the whole matrix, so that a case without new enemies also fails when some
        // unrelated pair has changed. That matters for side 12, which has no row among sides 0 to
        // 9.
        const auto before = attitudes;
        TQVHuman* h = human(0, c.target_side, 10);
        // No attacking unit is passed: the side number alone must be enough to change the
        // attitudes.
        vyhodnot_zraneni(tdamage{0, 10, 0, 0}, h, c.attacking_side, 1.0, nullptr, 1.0);
        EXPECT_EQ(h->health, 990) << c.what;
        if (c.enemies) {
            EXPECT_EQ(attitudes[2][3], 2) << c.what;
            EXPECT_EQ(attitudes[3][2], 2) << c.what;
        } else {
            EXPECT_EQ(attitudes, before) << c.what;
        }
        sim::destroy(*h);
    }
}

TEST_F(TWounds, AHitOfMoreThanAThousandSpillsWhatTheUnitHolds) {
    // A human drops what he carries, but never an artefact; only above 1000 after armour.
    struct TCase {
        int32_t raw;
        uint8_t carried;
        uint8_t after;
    };
    // With armour 1 a raw 101 makes 1010 points and spills, while 100 makes exactly 1000 and does
    // not. The third row takes the same 1010 points carrying kind 4, the artefact, and keeps it.
    for (const TCase& c : {TCase{101, 2, 0}, TCase{100, 2, 2}, TCase{101, 4, 4}}) {
        TQVHuman* h = human(0, 1, 1, 1000);
        h->health = 30000; // survives the hit
        h->conese = c.carried;
        vyhodnot_zraneni(tdamage{0, c.raw, 0, 0}, h, -1, 1.0, nullptr, 1.0);
        EXPECT_EQ(h->conese, c.after) << c.raw << " " << int{c.carried};
        sim::destroy(*h);
    }
    // A vehicle loses its whole cargo.
    TQVVehicle* v = vehicle(0, 4, 1, 1);
    ASSERT_NE(v, nullptr);
    v->health = 30000;
    // Element 0 is the total, 10 + 20 + 30 = 60, and the materials follow from 1. The hit of 200 x
    // 10 / 1 = 2000 is well past the limit, and health of 30000 keeps the vehicle alive to be
    // looked at.
    v->Kolik_ceho_veze = {60, 10, 20, 30, 0};
    vyhodnot_zraneni(tdamage{0, 0, 200, 0}, v, -1, 1.0, nullptr, 1.0);
    for (int32_t m = 1; m <= 4; ++m)
        EXPECT_EQ(v->Kolik_ceho_veze[m], 0) << m;
    // A depot linked to a base empties the base's three stores.
    clear_bases();
    TQVBuilding* depot = w.AddBuilding(1, w.cx() - 6, w.cy() + 6);
    ASSERT_NE(depot, nullptr);
    ASSERT_GE(depot->base, 1);
    tpool* pool = bases[depot->base]->pool;
    ASSERT_NE(pool, nullptr);
    pool->mats = {0, 50, 40, 30};
    depot->health = 30000;
    depot->obrana = 2;
    vyhodnot_zraneni(tdamage{0, 0, 0, 200}, depot, -1, 1.0, nullptr, 1.0); // 2000 / 2: not above
    EXPECT_EQ(pool->mats, (std::array<int32_t, 4>{0, 50, 40, 30}));
    // Armour 2 halves the points: 201 x 10 / 2 = 1005, just past the limit that the hit before met
    // exactly. The limit is thus compared with the loss after armour, not with the raw damage.
    vyhodnot_zraneni(tdamage{0, 0, 0, 201}, depot, -1, 1.0, nullptr, 1.0);
    // An emptied store holds MatDiff, not 0, so code that reads a pool must not take zero as its
    // sign of emptiness. Element 0 is no store and stays as it was.
    EXPECT_EQ(pool->mats, (std::array<int32_t, 4>{0, MatDiff, MatDiff, MatDiff}));
    clear_bases();
}

TEST_F(TWounds, ACrateLosesItsItemsFromTheTop) {
    struct TCase {
        const char* what;
        uint8_t type;
        int32_t items;
        bool bulldozer;
        int32_t raw;          // against crates; x 10 over armour 1
        int32_t items_after;  // -1: the crate is gone
        int32_t health_after; // of the top item
        bool explodes;
    };
    // Health belongs to the top item, 100 apiece. Raw 25 is 250 points: two items go and the third
    // keeps 50. Raw 31 is 310, more than the 300 of all three, so the crate goes. An artefact
    // ignores even 3000 points. Oil answers with an explosion and keeps its items, unless the
    // attacker is a bulldozer, when it wears down like cans.
    for (const TCase& c : {TCase{"cans, a scratch", 1, 3, false, 3, 3, 70, false},
                           TCase{"cans, two and a half", 1, 3, false, 25, 1, 50, false},
                           TCase{"cans, all of them", 1, 3, false, 31, -1, 0, false},
                           TCase{"no items left", 1, 0, false, 1, -1, 0, false},
                           TCase{"an artefact", 4, 3, false, 300, 3, 100, false},
                           TCase{"oil", 2, 3, false, 25, 3, 100, true},
                           TCase{"oil under a blade", 2, 3, true, 25, 1, 50, false}}) {
        // The explosion of the oil case would otherwise still be in utoky and be counted against
        // the next row.
        ResetAttacks();
        TQVUnit* cr = crate(0, c.type, c.items);
        ASSERT_NE(cr, nullptr);
        TQVVehicle* dozer = c.bulldozer ? vehicle(-5, 0, 2, 10) : nullptr;
        if (dozer) dozer->typ_utoku = typutoku_bulldozer;
        vyhodnot_zraneni(tdamage{0, 0, 0, c.raw}, cr, dozer ? 2 : -1, 1.0, dozer, 1.0);
        bool listed = false;
        // A crate that lost its last item may be gone already, so cr is only compared as an
        // address here. Its fields are read below only once the list has shown that it still
        // exists.
        for (const tjednabedna* b = seznam_beden; b; b = b->next)
            listed = listed || b->obj == cr;
        if (c.items_after < 0) {
            EXPECT_FALSE(listed) << c.what;
        } else {
            ASSERT_TRUE(listed) << c.what;
            EXPECT_EQ(cr->stav1, c.items_after) << c.what;
            EXPECT_EQ(cr->health, c.health_after) << c.what;
        }
        EXPECT_EQ(utoky.size(), c.explodes ? 1u : 0u) << c.what;
        if (listed) sim::destroy(*cr);
        if (dozer) sim::destroy(*dozer);
    }
}

TEST_F(TWounds, FriendlyFireRunsUpADebtThatOthersWearDown) {
    struct TCase {
        const char* what;
        uint8_t attitude; // of the attacking side 2 to the target's side 1
        int32_t debt, after;
    };
    // Each hit takes 50 points.
    for (const TCase& c :
         {TCase{"friend", 1, 0, -50}, TCase{"friend again", 1, -30, -80},
          TCase{"enemy wears it down", 2, 70, 20}, TCase{"not below zero", 0, 30, 0},
          TCase{"no debt stays", 2, -40, -40}}) {
        // The attacker's view of the target decides: attitudes[2][1], not the reverse. A friend's
        // hit lowers dluh by the loss, 0 to -50. Other hits bring a positive dluh towards zero and
        // stop there, 30 - 50 giving 0, and leave a negative one alone.
        attitudes[2][1] = c.attitude;
        TQVHuman* h = human(0, 1, 1);
        h->dluh = c.debt;
        ubliz(*h, 50, 2, false);
        EXPECT_EQ(h->dluh, c.after) << c.what;
        EXPECT_EQ(h->health, 950) << c.what;
        sim::destroy(*h);
    }
    // A hit without an attacking side leaves the debt.
    TQVHuman* h = human(0, 1, 1);
    h->dluh = 70;
    // Side 0 means nobody to hold to account: 70 stays, where the same loss from hostile side 2
    // made it 20.
    ubliz(*h, 50, 0, false);
    EXPECT_EQ(h->dluh, 70);
}

TEST_F(TWounds, AHumanGoingIntoTheRedSaysSoAndNothingElse) {
    // From 260 to 240: the forced remark of a hit at 75 per cent, once.
    TQVHuman* h = human(0, 1, 1, 260);
    w.calls.clear();
    ubliz(*h, 20, 2, false);
    EXPECT_EQ(h->health, 240);
    const std::vector<THookCall> said = remarks();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].a, at_under_attack);
    // The recorded value packs two things: the remark's number doubled, plus 1 when it was forced.
    EXPECT_EQ(said[0].b, ex_hit75 * 2 + 1);
    // A scratch below 10 points says nothing.
    TQVHuman* g = human(3, 1, 1, 900);
    w.calls.clear();
    // Twenty hits take 180 points together, yet each is judged by itself, so small losses do not
    // add up to a remark.
    for (int32_t i = 0; i < 20; ++i)
        ubliz(*g, 9, 2, false);
    EXPECT_TRUE(remarks().empty());
}

TEST_F(TWounds, AWoundedSoldierGivesUpAnAttackOnly) {
    const uint8_t saved_mode = RunAwayWoundedMode[1];
    const int32_t saved_player = ktery_hrac;
    // Running away is set per side, and side 1 is also made the local player. Neither global is
    // covered by the fixture, so both are put back at the end.
    RunAwayWoundedMode[1] = 1;
    ktery_hrac = 1;
    struct TCase {
        const char* what;
        int32_t health, loss;
        std::string tasks; // kinds, first first
        std::string after;
    };
    // The hit must carry health from above 500 to below it: 600 - 150 = 450 does, 500 - 100 starts
    // too low and 700 - 150 = 550 stays above. Then only the first task is dropped, so "|A|"
    // leaves "A|", and an attack with a move queued behind it is kept.
    for (const TCase& c :
         {TCase{"attack", 600, 150, "A", ""}, TCase{"attacks on the spot", 600, 150, "|A|", "A|"},
          TCase{"attack then a move", 600, 150, "AM", "AM"}, TCase{"a move", 600, 150, "M", "M"},
          TCase{"already down to 500", 500, 100, "A", "A"},
          TCase{"still above 500", 700, 150, "A", "A"}}) {
        TQVHuman* enemy = human(5, 2, 1);
        TQVHuman* h = human(0, 1, 1, c.health);
        for (char k : c.tasks)
            TSimWorld::Order(h, static_cast<ttaskkind>(k), enemy->xs, enemy->ys, enemy);
        // ubliz is told only the attacking side, so who fired, when and for whom is written into
        // the soldier beforehand, as a shot in this very tick.
        h->kdo_postrelil = enemy->cislo;
        h->kdy_postrelil = tick;
        h->strana_postrelila = 2;
        ubliz(*h, c.loss, 2, false);
        std::string left;
        for (const tukol* t = h->ukol.get(); t; t = t->dalsi.get())
            left += static_cast<char>(t->druh);
        EXPECT_EQ(left, c.after) << c.what;
        sim::destroy(*h);
        sim::destroy(*enemy);
    }
    RunAwayWoundedMode[1] = saved_mode;
    ktery_hrac = saved_player;
}

TEST_F(TWounds, TheTauFieldShieldsTheDyingOfItsNations) {
    // The hook takes the side first and the upgrade second. Only upgrade 36 gives 40; 100 for the
    // rest leaves other percentages without effect.
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t n) { return n == 36 ? 40 : 100; };
    struct TCase {
        const char* what;
        int32_t side;
        uint8_t nation;
        int32_t dying;
        bool researched;
        int32_t loss;
    };
    // Raw 25 against armour 1 is 250 points; the field lets 40 per cent of them through.
    for (const TCase& c :
         {TCase{"nation 3, dying", 1, 3, 5, true, 100}, TCase{"nature's side", 0, 0, 5, true, 100},
          TCase{"nation 1", 1, 1, 5, true, 250}, TCase{"not dying", 1, 3, 0, true, 250},
          TCase{"not researched", 1, 3, 5, false, 250}}) {
        // Clears the research of the row before; otherwise side 1 would still have the field in
        // the "not researched" case.
        init_techs();
        techs[30][static_cast<size_t>(c.side)].res = c.researched;
        TQVHuman* h = human(0, c.side, 1);
        h->narod = c.nation;
        h->umira = c.dying;
        vyhodnot_zraneni(tdamage{0, 25, 0, 0}, h, -1, 1.0, nullptr, 1.0);
        EXPECT_EQ(1000 - h->health, c.loss) << c.what;
        sim::destroy(*h);
    }
    init_techs();
}

TEST_F(TWounds, HowDangerousABuildingIsByItsKind) {
    struct TCase {
        int32_t kind;
        bool powered;
        int32_t base;   // 0: linked to no base
        int32_t inside; // occupants
        int32_t range;  // its attack range
        int32_t weapon_base;
        double factor;
    };
    // Barracks and breastworks fit 1.0 plus 0.1 per occupant: 3 inside give 1.3. A bunker needs
    // both power and an occupant for its 1.0, a turret with a range needs no occupant, and one
    // without range is rated by its weapon, 0.8 or 0.4. Occupants of a fort change nothing.
    const std::vector<TCase> cases{
        {bud_depot, true, 1, 0, 0, 0, 0.8},    {bud_warehouse, false, 1, 0, 0, 0, 0.8},
        {bud_workshop, true, 1, 0, 0, 0, 0.5}, {bud_factory, false, 1, 0, 0, 0, 0.3},
        {bud_armoury, true, 1, 0, 0, 0, 0.7},  {bud_barracks, true, 1, 3, 0, 0, 1.3},
        {bud_breast, true, 1, 1, 0, 0, 1.1},   {bud_lab, true, 1, 0, 0, 0, 0.6},
        {bud_lab2, false, 1, 0, 0, 0, 0.6},    {bud_etrack, true, 1, 0, 0, 0, 0.4},
        {bud_elaser, false, 1, 0, 0, 0, 0.3},  {bud_ppoil, true, 1, 0, 0, 0, 0.5},
        {bud_ppsolar, true, 0, 0, 0, 0, 0.3},  {bud_moil, true, 1, 0, 0, 0, 0.3},
        {bud_mkelmium, true, 1, 0, 0, 0, 0.3}, {bud_bunker, true, 1, 0, 6, 0, 0.4},
        {bud_bunker, true, 1, 1, 6, 0, 1.0},   {bud_bunker, false, 1, 1, 6, 0, 0.4},
        {bud_turret, true, 1, 0, 6, 0, 1.0},   {bud_turret, true, 1, 0, 0, 10, 0.8},
        {bud_turret, true, 1, 0, 0, 49, 0.8},  {bud_turret, true, 1, 0, 0, 7, 0.4},
        {bud_teleport, true, 1, 0, 0, 0, 0.2}, {bud_ct, true, 1, 1, 0, 0, 0.7},
        {bud_ct, false, 1, 1, 0, 0, 0.3},      {bud_ct, true, 1, 0, 0, 0, 0.3},
        {bud_lbasic, true, 1, 0, 0, 0, 0.2},   {bud_fort, true, 1, 2, 0, 0, 0.2},
        {bud_behemoth, true, 1, 0, 0, 0, 0.2}};
    const int32_t saved_kind = defbuildings.buildings[1].kind;
    const int32_t saved_weapon_base = defvehicles.weapons[1].base_weapon;
    bool powered = true;
    const auto saved_power = UnitSimHooks.base_has_power;
    // The lambda holds a reference to the local variable, so each row switches the power by
    // assignment alone. The hook must be put back before this function ends, or it would refer to
    // a dead variable.
    UnitSimHooks.base_has_power = [&](int32_t) { return powered; };
    for (const TCase& c : cases) {
        defbuildings.buildings[1].kind = c.kind;
        defvehicles.weapons[1].base_weapon = c.weapon_base;
        powered = c.powered;
        TQVBuilding b;
        // Kind and weapon are looked up through entry 1 of the definition tables, which is why the
        // loop rewrites those entries instead of setting the kind on the building.
        b.druh = 1;
        b.base = static_cast<int16_t>(c.base);
        b.nuvnitr = static_cast<uint8_t>(c.inside);
        b.max_dosah_utoku = static_cast<uint8_t>(c.range);
        b.zbran = 1;
        EXPECT_DOUBLE_EQ(nebezpecnost(b), c.factor) << c.kind << " " << c.powered;
    }
    defbuildings.buildings[1].kind = saved_kind;
    defvehicles.weapons[1].base_weapon = saved_weapon_base;
    UnitSimHooks.base_has_power = saved_power;
}

TEST_F(TWounds, HowDangerousAPersonOrAVehicleIs) {
    const TClassType saved_type = defhumans.classes[1].class_type;
    // The default class type and the tiger share the plain 1.0; the other types move up or down
    // from it.
    for (const auto& [type, factor] :
         {std::pair{TClassType{}, 1.0}, std::pair{clt_tiger, 1.0}, std::pair{clt_soldier, 1.1},
          std::pair{clt_noble, 1.1}, std::pair{clt_apeman, 0.9}, std::pair{clt_critter, 0.2}}) {
        defhumans.classes[1].class_type = type;
        TQVHuman h;
        h.povolani = 1;
        EXPECT_DOUBLE_EQ(nebezpecnost(h), factor) << static_cast<int>(type);
    }
    defhumans.classes[1].class_type = saved_type;
    struct TCase {
        uint8_t vehicle_type;
        int32_t range, weapon_base;
        double factor;
    };
    const int32_t saved_weapon_base = defvehicles.weapons[1].base_weapon;
    // Any range gives 1.0 before the weapon is looked at. Without range, base weapons 10, 31 and
    // 49 give 0.8 and weapon 7 gives 0.4, but an animal stays at 1.0 even with weapon 7.
    for (const TCase& c :
         {TCase{1, 5, 0, 1.0}, TCase{1, 0, 10, 0.8}, TCase{1, 0, 31, 0.8}, TCase{1, 0, 49, 0.8},
          TCase{1, 0, 7, 0.4}, TCase{typvozidla_zvire, 0, 7, 1.0}}) {
        defvehicles.weapons[1].base_weapon = c.weapon_base;
        TQVVehicle v;
        v.typ_vozidla = c.vehicle_type;
        v.max_dosah_utoku = static_cast<uint8_t>(c.range);
        v.zbran = 1;
        EXPECT_DOUBLE_EQ(nebezpecnost(v), c.factor) << c.range << " " << c.weapon_base;
    }
    defvehicles.weapons[1].base_weapon = saved_weapon_base;
}

} // namespace
} // namespace kelm
