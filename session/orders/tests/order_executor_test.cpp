// The order executor on the simulation world driven by the game tick: orders through the queue
// walk units, patrol loops close and open, posture changes survive a replacement, missing
// targets abandon an order, and refused messages change nothing.
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/task_list_ops.h"
#include "session/orders/testing/order_hooks.h"
#include "session/tick/testing/game_world.h"
#include "units/activity_codes.h"
#include "units/state_digest.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>

namespace kelm {
namespace {

using test::TGameWorld;

std::string hex_order(const char* head, int32_t x, int32_t y) {
    char text[128];
    std::snprintf(text, sizeof text, "%s to:%04d,%04d ", head, x, y);
    return text;
}

std::vector<std::pair<ttaskkind, bool>> tasks_of(const TQVUnit& u) {
    std::vector<std::pair<ttaskkind, bool>> out;
    for (const tukol* t = u.ukol.get(); t; t = t->dalsi.get())
        out.emplace_back(t->druh, t->patrol);
    return out;
}

class Orders : public ::testing::Test {
protected:
    void SetUp() override {
        kelm::test::SetOrderHooks();
        OrderHooks = {};
        OrderHooks.OrderDropped = [this](const std::string& m, const std::string&) {
            dropped.push_back(m);
        };
        msg_init();
    }
    void TearDown() override {
        OrderHooks = {};
        msg_init();
    }
    int events(int32_t number) const {
        return static_cast<int>(std::count_if(w.calls.begin(), w.calls.end(), [&](const auto& c) {
            return c.hook == "sail_event" && c.a == number;
        }));
    }
    TGameWorld w;
    std::vector<std::string> dropped;
};

TEST_F(Orders, AMoveOrderThroughTheQueueWalksTheUnit) {
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* h = w.AddHuman(x, y, 1, 1, 1);
    ASSERT_NE(h, nullptr);
    TGameWorld::Order(h, ukolhlidat, 0, 0); // replaced by the order
    msg_add(hex_order("000000>M0001:0001", x + 3, y), false);
    w.Run(1);
    ASSERT_EQ(tasks_of(*h), (std::vector<std::pair<ttaskkind, bool>>{{ukoljed, false}}));
    EXPECT_TRUE(h->odhrace);
    EXPECT_EQ(events(48), 1) << "the Command event";
    for (int i = 0; i < 200 && h->ukol; ++i)
        w.Run(1);
    EXPECT_EQ(h->xs, x + 3);
    EXPECT_EQ(h->ys, y);
    EXPECT_EQ(h->ukol, nullptr);
}

TEST_F(Orders, ReplaceAndAppendForTwoUnits) {
    TQVHuman* a = w.AddHuman(5, 5);
    TQVHuman* b = w.AddHuman(6, 6);
    TGameWorld::Order(a, ukolhlidat, 0, 0);
    TGameWorld::Order(b, ukolhlidat, 0, 0);
    zpracuj_novy_prikaz(hex_order("000000+M0002:0001,0002", 9, 9));
    EXPECT_EQ(tasks_of(*a).size(), 2u) << "appended";
    zpracuj_novy_prikaz(hex_order("000000>M0002:0001,0002", 9, 9));
    for (TQVHuman* u : {a, b}) {
        ASSERT_EQ(tasks_of(*u).size(), 1u);
        EXPECT_EQ(u->ukol->druh, ukoljed);
        EXPECT_EQ(u->ukol->cilxs, 9);
    }
}

TEST_F(Orders, APatrolLoopClosesOnAnEarlierWaypointAndOpensWhenRepeated) {
    TQVHuman* h = w.AddHuman(5, 5);
    zpracuj_novy_prikaz(hex_order("000000>M0001:0001", 10, 5));  // A
    zpracuj_novy_prikaz(hex_order("000000+M0001:0001", 10, 10)); // B
    zpracuj_novy_prikaz(hex_order("000000+M0001:0001", 5, 10));  // C
    EXPECT_FALSE(h->ukol->patrol);
    zpracuj_novy_prikaz(hex_order("000000+M0001:0001", 10, 5)); // back to A
    using V = std::vector<std::pair<ttaskkind, bool>>;
    EXPECT_EQ(tasks_of(*h),
              (V{{ukolagrjed, true}, {ukolagrjed, true}, {ukolagrjed, true}, {ukolagrjed, true}}))
        << "the waypoints close into a loop of aggressive moves";
    zpracuj_novy_prikaz(hex_order("000000+M0001:0001", 10, 5)); // A again
    for (const auto& t : tasks_of(*h))
        EXPECT_FALSE(t.second) << "repeating the order switches the loop off";
    zpracuj_novy_prikaz("000000>~0001:0001");
    for (const auto& t : tasks_of(*h))
        EXPECT_TRUE(t.second) << "the patrol toggle sets the loop again";
    // The loop keeps going: patrol tasks go to the end of the list as they are done.
    w.Run(400);
    EXPECT_EQ(tasks_of(*h).size(), 5u);
}

TEST_F(Orders, PostureChangesSurviveAReplacementAndCrawlGoesInFront) {
    TQVHuman* h = w.AddHuman(5, 5);
    TGameWorld::Order(h, ukollehni, 0, 0);
    tukol* fresh = nahrad_ukoly_novym(*h, true);
    ASSERT_EQ(tasks_of(*h).size(), 2u);
    EXPECT_EQ(h->ukol->druh, ukollehni) << "lying down finishes first";
    EXPECT_EQ(h->ukol->dalsi.get(), fresh) << "the second task is the new one";

    TQVHuman* g = w.AddHuman(8, 8);
    TGameWorld::Order(g, ukolhlidat, 0, 0);
    zpracuj_novy_prikaz("000000>C0001:0002");
    using V = std::vector<std::pair<ttaskkind, bool>>;
    EXPECT_EQ(tasks_of(*g), (V{{ukollehni, false}, {ukolhlidat, false}}));
}

TEST_F(Orders, AMissingTargetAbandonsTheOrderWithoutTheCommandEvent) {
    TQVHuman* h = w.AddHuman(5, 5);
    TQVHuman* medic = w.AddHuman(6, 5);
    zpracuj_novy_prikaz("000000>L0001:0002 unit:0005 ");
    EXPECT_EQ(medic->ukol, nullptr);
    EXPECT_EQ(events(48), 0);
    zpracuj_novy_prikaz("000000>L0002:0002,0001 unit:0001 ");
    EXPECT_EQ(h->ukol, nullptr) << "the target itself is skipped";
    ASSERT_NE(medic->ukol, nullptr);
    EXPECT_EQ(medic->ukol->druh, ukolheal);
    EXPECT_EQ(medic->ukol->cilobj, h);
    EXPECT_EQ(events(48), 1);
}

// A building of the demo rules, placed for side 1 (types: 3 advanced laboratory of kind 8,
// 4 factory of kind 3, 6 solar plant of kind 27, 7 bunker of kind 32).
TQVBuilding* add_building(int32_t type, int32_t x, int32_t y) {
    tbuildingcreate r;
    r.unitcr.x = x;
    r.unitcr.y = y;
    r.unitcr.nplaced = true;
    r.unitcr.side = 1;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.ntyp = type;
    r.nlevel = 1;
    r.nbase = -1;
    return create_building(r);
}

// Workshops, factories and labs after the first unit of a list are dropped by their kind, not by
// their type number in the rules.
TEST_F(Orders, CriticalBuildingsAreKnownByTheirKind) {
    struct Case {
        int32_t type;
        bool dropped;
    };
    TQVHuman* a = w.AddHuman(3, 3);
    TQVHuman* z = w.AddHuman(4, 3);
    const Case cases[] = {{4, true}, {3, true}, {6, false}, {7, false}};
    int32_t x = 8;
    for (const Case& c : cases) {
        TQVBuilding* b = add_building(c.type, x, 12);
        x += 6;
        ASSERT_NE(b, nullptr) << c.type;
        char head[64];
        std::snprintf(head, sizeof head, "000000>M0003:%04d,%04d,%04d", a->cislo, b->cislo,
                      z->cislo);
        zpracuj_novy_prikaz(hex_order(head, 9, 20));
        EXPECT_EQ(b->ukol == nullptr, c.dropped) << "type " << c.type;
        EXPECT_NE(a->ukol, nullptr);
        EXPECT_NE(z->ukol, nullptr) << "the unit after the building still takes the order";
        for (TQVUnit* u : std::initializer_list<TQVUnit*>{a, b, z})
            destroy_unit_tasks(u);
    }
}

// From the second unit on, workshops, factories and labs stay in the list for their own
// commands: with "i" the factory after a human researches and both humans wait in a building.
TEST_F(Orders, CriticalBuildingsKeepTheirOwnCommandsAfterTheFirstUnit) {
    TQVHuman* a = w.AddHuman(3, 3);
    TQVHuman* z = w.AddHuman(4, 3);
    TQVBuilding* f = add_building(4, 12, 12);
    ASSERT_NE(f, nullptr);
    char text[96];
    std::snprintf(text, sizeof text, "000000>i0003:%04d,%04d,%04d tech:0007 ", a->cislo, f->cislo,
                  z->cislo);
    zpracuj_novy_prikaz(text);
    EXPECT_TRUE(dropped.empty());
    ASSERT_NE(f->ukol, nullptr);
    EXPECT_EQ(f->ukol->druh, ukolzkoumej);
    EXPECT_EQ(f->ukol->param1, 7);
    for (const TQVHuman* h : {a, z}) {
        ASSERT_NE(h->ukol, nullptr);
        EXPECT_EQ(h->ukol->druh, ukolcekejvbudove);
    }
}

// "Q" gives the recycle task only when the unit's side counts the target's side a friend
// (attitude 1); neutral (0) and enemy (2) give no task.
TEST_F(Orders, RecyclingNeedsAFriendlyAttitudeToTheTargetsSide) {
    struct Case {
        uint8_t attitude;
        bool task;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}};
    TQVHuman* h = w.AddHuman(3, 3, 1);
    TQVHuman* target = w.AddHuman(6, 6, 2);
    const uint8_t saved = attitudes[1][2];
    for (const Case& c : cases) {
        attitudes[1][2] = c.attitude;
        char text[64];
        std::snprintf(text, sizeof text, "000000>Q0001:%04d unit:%04d ", h->cislo, target->cislo);
        zpracuj_novy_prikaz(text);
        EXPECT_EQ(h->ukol != nullptr, c.task) << "attitude " << int(c.attitude);
        if (h->ukol) {
            EXPECT_EQ(h->ukol->druh, ukolRecycle);
            EXPECT_EQ(h->ukol->cilobj, target);
        }
        destroy_unit_tasks(h);
    }
    attitudes[1][2] = saved;
}

// "j" with ">" checks the price at a factory of type 4 (kind 3).
TEST_F(Orders, TheConstructRuleChecksThePriceAtFactoriesByKind) {
    int checked = 0, refused = 0;
    OrderHooks.test_odecti_cenu_vozidla = [&](TQVBuilding&, int32_t, int32_t, int32_t, int32_t) {
        ++checked;
        return false;
    };
    OrderHooks.ConstructRefused = [&](TQVUnit&) { ++refused; };
    ktery_hrac = 1;
    TQVBuilding* f = add_building(4, w.cx(), w.cy());
    ASSERT_NE(f, nullptr);
    char head[64];
    std::snprintf(head, sizeof head, "000000>j0001:%04d", f->cislo);
    zpracuj_novy_prikaz(std::string(head) + " comb:0001 0001 0001 0001 ");
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(f->ukol, nullptr) << "the base cannot pay";
}

// A 0 in the unit list (scripts write one for a number that names no unit), like a number beyond
// the units present, is an empty slot: the other units of the list still take the order.
TEST_F(Orders, AnEmptySlotInTheListIsSkippedAndTheOthersTakeTheOrder) {
    // %04d stands for the unit that should take the order.
    const char* heads[] = {"000000>M0002:0000,%04d", "000000>M0002:%04d,0000",
                           "000000>M0003:0000,%04d,0000", "000000>M0002:%04d,9999",
                           "000000>M0002:9998,%04d"};
    for (const char* head : heads) {
        TQVHuman* h = w.AddHuman(5, 5);
        ASSERT_NE(h, nullptr);
        char text[64];
        std::snprintf(text, sizeof text, head, h->cislo);
        const std::string order = hex_order(text, 9, 7);
        zpracuj_novy_prikaz(order);
        EXPECT_TRUE(dropped.empty()) << order;
        ASSERT_EQ(tasks_of(*h).size(), 1u) << order;
        EXPECT_EQ(h->ukol->druh, ukoljed) << order;
        EXPECT_EQ(h->ukol->cilxs, 9) << order;
        EXPECT_EQ(h->ukol->cilys, 7) << order;
        dropped.clear();
    }
}

// The demo rules hold no behemoth for nation 3: an order to build one is refused with the
// reason, creates no task and raises no Command event, and the tick goes on.
TEST_F(Orders, ABehemothOrderWithoutTheBuildingIsRefusedWithTheReason) {
    TQVHuman* h = w.AddHuman(5, 5);
    ASSERT_EQ(try_find_building(bud_behemoth, 3), 0);
    std::vector<std::string> reasons;
    OrderHooks.OrderDropped = [&](const std::string&, const std::string& why) {
        reasons.push_back(why);
    };
    msg_add(hex_order("000000>X0001:0001", 9, 9) + " par:0001 ", false);
    EXPECT_NO_THROW(w.Run(1));
    EXPECT_EQ(h->ukol, nullptr);
    EXPECT_EQ(reasons, std::vector<std::string>{"Building not found! [37,3]"});
    EXPECT_EQ(events(48), 0);
    EXPECT_EQ(tick, 1);
}

TEST_F(Orders, StopClearsTasksAndSetsHome) {
    TQVHuman* h = w.AddHuman(5, 5);
    TGameWorld::Order(h, ukoljed, 9, 9);
    h->freemode = false;
    zpracuj_novy_prikaz("000000>S0001:0001");
    EXPECT_EQ(h->ukol, nullptr);
    EXPECT_TRUE(h->freemode);
    EXPECT_EQ(h->domovx, 5);
    EXPECT_EQ(h->domovy, 5);
    EXPECT_EQ(h->zavazeni, zavazivolny);
}

TEST_F(Orders, RefusedMessagesChangeNothingAndTheTickGoesOn) {
    TQVHuman* h = w.AddHuman(5, 5);
    TGameWorld::Order(h, ukolhlidat, 0, 0);
    const uint64_t before = SimulationDigest();
    const char* bad[] = {
        "000000>M0001:00x1 to:0009,0009 ", // not all digits
        "000000>M0003:0001 to:0009,0009 ", // a count the text does not hold
        "000000&R1;x;",                    // a bad seed
        "000000>+0012 0001 0001 ",         // side 12
    };
    for (const char* m : bad) {
        zpracuj_novy_prikaz(m);
        EXPECT_EQ(SimulationDigest(), before) << m;
    }
    EXPECT_EQ(dropped.size(), std::size(bad));
    // Through the queue the tick goes on.
    for (const char* m : bad)
        msg_add(m, false);
    w.Run(1);
    EXPECT_EQ(tick, 1);
    EXPECT_EQ(dropped.size(), 2 * std::size(bad));
    EXPECT_EQ(events(48), 0);
}

TEST_F(Orders, TasksMoveAndCopyBetweenUnits) {
    TQVHuman* a = w.AddHuman(5, 5);
    TQVHuman* b = w.AddHuman(7, 7);
    TGameWorld::Order(a, ukoljed, 9, 9, nullptr, true);
    TGameWorld::Order(a, ukolheal, 0, 0, b);
    a->odhrace = false;
    Copy_tasks(a, b, true);
    using V = std::vector<std::pair<ttaskkind, bool>>;
    EXPECT_EQ(tasks_of(*b), (V{{ukoljed, false}, {ukolheal, false}})) << "no patrol flag copied";
    EXPECT_FALSE(b->odhrace) << "the source's by-player mark";
    EXPECT_TRUE(Unit_have_task(b, b, ukolheal));
    Prenes_ukoly(a, b);
    EXPECT_EQ(a->ukol, nullptr);
    EXPECT_EQ(tasks_of(*b).size(), 4u);
    EXPECT_EQ(b->ukol->dalsi->dalsi->cilxs, 9);
}

TEST_F(Orders, ApproachAndFleeTasksGoInFront) {
    TQVHuman* h = w.AddHuman(5, 5);
    TGameWorld::Order(h, ukolhlidat, 7, 5);
    EXPECT_FALSE(Popojed_k_cili(*h)) << "2 hexes away is close enough";
    TGameWorld::Order(h, ukolhlidat, 0, 0);
    nahrad_ukoly_novym(*h, true)->druh = ukolhlidat;
    h->ukol->cilxs = 12;
    h->ukol->cilys = 5;
    ASSERT_TRUE(Popojed_k_cili(*h));
    EXPECT_EQ(h->ukol->druh, ukolpopojed);
    EXPECT_EQ(h->ukol->cilxs, 12);

    TQVHuman* friend_free = w.AddHuman(6, 6);
    TQVHuman* friend_busy = w.AddHuman(4, 5);
    TQVHuman* enemy = w.AddHuman(5, 6, 2);
    friend_free->freemode = true;
    friend_busy->freemode = true;
    TGameWorld::Order(friend_busy, ukoljed, 9, 9);
    enemy->freemode = true;
    // Through the unit simulation's hook, which the order hooks set (a laid mine asks it).
    ASSERT_TRUE(UnitSimHooks.Utec_kdo_muze);
    UnitSimHooks.Utec_kdo_muze(*h, 5, 5, 2);
    EXPECT_EQ(h->ukol->druh, ukolutec);
    EXPECT_EQ(h->ukol->param1, 2);
    ASSERT_NE(friend_free->ukol, nullptr);
    EXPECT_EQ(friend_free->ukol->druh, ukolutec);
    EXPECT_EQ(friend_busy->ukol->druh, ukoljed) << "a unit on the move keeps going";
    EXPECT_EQ(enemy->ukol, nullptr);
}

TEST_F(Orders, TeleportHoldsTheDestinationAndFailsWhereNothingFits) {
    TQVHuman* h = w.AddHuman(5, 5);
    TQVHuman* other = w.AddHuman(9, 9);
    std::vector<int32_t> warps;
    vybuch_warp = [&](int32_t x, int32_t y, int32_t style) {
        warps.insert(warps.end(), {x, y, style});
    };
    EXPECT_FALSE(Teleport_unit(h, 9, 9, 0)) << "the hex is taken and the range is 0";
    EXPECT_EQ(h->xs, 5);
    EXPECT_EQ(hexes[5][5].jedn, h);
    EXPECT_TRUE(warps.empty());
    EXPECT_FALSE(Teleport_unit(h, 0, 7, 5)) << "coordinate 0";

    ASSERT_TRUE(Teleport_unit(h, 12, 7, 0));
    EXPECT_EQ(h->FActivity, act_shift_unit);
    EXPECT_EQ(h->cincilx, 12);
    EXPECT_EQ(h->cincily, 7);
    EXPECT_EQ(h->nfazi, TeleportDelay);
    EXPECT_EQ(h->faze, 1);
    EXPECT_EQ(h->xs, 5) << "on its old hex until the activity moves it";
    EXPECT_EQ(hexes[7][12].jedn, h) << "the destination is held";
    EXPECT_EQ(warps, (std::vector<int32_t>{5, 5, 1, 12, 7, 2}));

    // With a range the attempts spread around a taken hex until one fits.
    ASSERT_TRUE(Teleport_unit(other, 12, 7, 300));
    EXPECT_NE(std::pair(other->cincilx, other->cincily), std::pair(12, 7));
    vybuch_warp = nullptr;
}

} // namespace
} // namespace kelm
