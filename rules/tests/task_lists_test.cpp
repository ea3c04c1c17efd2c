/*
 * Checks how task chains, targets and help requests change when tasks are removed or units are
 * replaced or freed. Units are mostly built on the stack, given chained tasks, passed to the rules
 * and read back as a string of task letters. Replacing a unit reaches its users through the global
 * unit table, so those users need a number first. The table then holds addresses of locals, and
 * the fixture empties it after the test body.
 */
#include "rules/env_rules.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

// A task kind is a character code, so a chain reads as text: ukolutok followed by ukoljed gives
// "AM", and an empty chain gives an empty string.
std::string kinds(const TQVUnit& u) {
    std::string s;
    for (const tukol* t = u.ukol.get(); t; t = t->dalsi.get())
        s += static_cast<char>(t->druh);
    return s;
}

tukol* push(TQVUnit& u, ttaskkind kind, TQVUnit* target = nullptr, bool patrol = false) {
    auto t = new_task();
    t->druh = kind;
    t->cilobj = target;
    t->patrol = patrol;
    // Holding the address of the link, not of the task, lets an empty chain and a long one end in
    // the same assignment.
    std::shared_ptr<tukol>* link = &u.ukol;
    while (*link)
        link = &(*link)->dalsi;
    *link = t;
    return t.get();
}

struct TaskLists : ::testing::Test {
    void TearDown() override {
        jednotky.clear();
        njednotek = 0;
        // The test's lambda refers to its locals, which are gone by now, so it must not stay
        // installed.
        AIReassignEnemy = nullptr;
    }
    void number(TQVUnit& u, int32_t n) {
        u.cislo = static_cast<int16_t>(n);
        jednotky[n] = &u;
        if (n > njednotek) njednotek = n;
    }
};

TEST_F(TaskLists, NewTaskDefaults) {
    auto t = new_task();
    EXPECT_EQ(t->druh, ' ');
    EXPECT_EQ(t->cilobj, nullptr);
    EXPECT_FALSE(t->patrol);
    EXPECT_EQ(t->dalsi, nullptr);
}

// A patrol task is not dropped but goes to the end of the chain: "MA" becomes "AM". The attack now
// in front is no patrol, so the next call removes it for good. Passing true drops even a patrol
// task, and an empty chain is accepted.
TEST_F(TaskLists, RemovingTheFirstTask) {
    defml.nerv_base = 17;
    TQVVehicle v;
    v.Full_search = true;
    push(v, ukoljed, nullptr, true);
    remove_first_task(&v, false);
    EXPECT_EQ(kinds(v), "M"); // a lone patrol task stays
    EXPECT_EQ(v.nervozita, 17);
    EXPECT_EQ(v.lastnahrx, -1);
    EXPECT_FALSE(v.Full_search);
    push(v, ukolutok);
    remove_first_task(&v, false);
    EXPECT_EQ(kinds(v), "AM");
    remove_first_task(&v, false);
    EXPECT_EQ(kinds(v), "M");
    remove_first_task(&v, true);
    EXPECT_EQ(kinds(v), "");
    remove_first_task(&v, false);
    // The patrol flag does not save this kind of task: it is removed instead of moving behind the
    // attack.
    push(v, ukolhledejcile, nullptr, true);
    push(v, ukolutok);
    remove_first_task(&v, false);
    EXPECT_EQ(kinds(v), "A");
    defml.nerv_base = 0;
}

TEST_F(TaskLists, DestroyingTasks) {
    TQVUnit u, a;
    push(u, ukolutok, &a);
    tukol* mid = push(u, ukoljed);
    push(u, ukolheal, &a);
    destroy_task(&u, mid);
    EXPECT_EQ(kinds(u), "Al");
    TQVUnit other;
    destroy_task(&u, push(other, ukoljed)); // not in this list: left alone
    EXPECT_EQ(kinds(u), "Al");
    Remove_unit_task(&u, &a, ukolheal);
    EXPECT_EQ(kinds(u), "A");
    Remove_unit_task(&u, &a, ukolheal);
    EXPECT_EQ(kinds(u), "A");
    // A copy shares the list; destroying the unit's tasks leaves the copy's reference valid.
    auto copy = u.Duplicate();
    destroy_unit_tasks(&u);
    EXPECT_EQ(u.ukol, nullptr);
    EXPECT_EQ(kinds(*copy), "A");
    destroy_unit_tasks(nullptr);
}

TEST_F(TaskLists, ReassigningToAnotherUnit) {
    TQVHuman a, b, worker;
    number(a, 1);
    number(b, 2);
    number(worker, 3);
    worker.AttackTarget = &a;
    worker.cilcinnosti = &a;
    worker.je_cilem = &a;
    push(worker, ukolutok, &a);
    push(worker, ukolheal, &a);
    std::vector<int> sides;
    AIReassignEnemy = [&](int32_t side, TQVUnit* o, TQVUnit* n) {
        EXPECT_EQ(o, &a);
        EXPECT_EQ(n, &b);
        sides.push_back(side);
    };
    reassign_tasks(&a, &b, {});
    EXPECT_EQ(worker.AttackTarget, &b);
    EXPECT_EQ(worker.cilcinnosti, &b);
    EXPECT_EQ(worker.je_cilem, nullptr);
    EXPECT_EQ(worker.ukol->cilobj, &b);
    EXPECT_EQ(worker.ukol->dalsi->cilobj, &a); // heal keeps its target
    EXPECT_EQ(sides, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(TaskLists, ReassigningToNobody) {
    TQVHuman a, worker, tiger;
    number(a, 1);
    number(worker, 2);
    number(tiger, 3);
    worker.AttackTarget = &a;
    push(worker, ukolutok, &a);
    push(worker, ukoljed);
    push(worker, ukolheal, &a);
    tiger.Tamer = &a;
    tiger.domovx = -1;
    tiger.domovy = 1;
    tiger.xs = 7;
    tiger.ys = 8;
    a.health = 0;
    int recoloured = 0;
    RecolourToSideHook = [&](TQVHuman& h) {
        EXPECT_EQ(&h, &tiger);
        ++recoloured;
    };
    reassign_tasks(&a, nullptr, {});
    EXPECT_EQ(worker.AttackTarget, nullptr);
    EXPECT_EQ(kinds(worker), "M");
    EXPECT_EQ(tiger.Tamer, nullptr);
    EXPECT_EQ(recoloured, 1);
    // Without a tamer the animal's home becomes the place it stands on, (7, 8), instead of (-1,
    // 1).
    EXPECT_EQ(tiger.domovx, 7);
    EXPECT_EQ(tiger.domovy, 8);
    RecolourToSideHook = nullptr;
    reassign_tasks(nullptr, &a, {});
}

// The class decides, not the variable's name: the unit of class cl_tiger goes to the replacement,
// while the other goes to the mastodont's living driver.
TEST_F(TaskLists, TamersFollowTheMastodonsDriver) {
    TQVVehicle mastodon;
    TQVHuman rider, tiger, cat;
    number(mastodon, 1);
    number(tiger, 2);
    number(cat, 3);
    mastodon.podvozek = chassis_mastodont;
    mastodon.health = 500;
    mastodon.driver = &rider;
    rider.health = 100;
    tiger.Tamer = &mastodon;
    cat.Tamer = &mastodon;
    cat.povolani = cl_tiger;
    TQVHuman next;
    reassign_tasks(&mastodon, &next, {});
    EXPECT_EQ(cat.Tamer, &next);
    EXPECT_EQ(tiger.Tamer, &rider);
}

TEST_F(TaskLists, BehemothWeaponsAreRetargeted) {
    TQVVehicle behemoth, weapon;
    TQVUnit a, b;
    number(behemoth, 1);
    behemoth.typ_vozidla = typvozidla_behemoth;
    // The weapon has no number, so it can be found only through this slot of the numbered
    // behemoth.
    behemoth.BehemothWeapons[4] = &weapon;
    weapon.AttackTarget = &a;
    reassign_tasks(&a, &b, {});
    EXPECT_EQ(weapon.AttackTarget, &b);
}

// New requests go to the front of the requester's list. akceptovana counts the units serving a
// request and is set by hand here: from 2, the first server to finish leaves 1 and the request
// stays, the second leaves 0 and it is unlinked.
TEST_F(TaskLists, Requests) {
    TQVUnit blocked, s1, s2;
    tzadost* z = nova_zadost(&blocked);
    tzadost* z2 = nova_zadost(&blocked);
    EXPECT_EQ(blocked.zadosti, z2);
    EXPECT_EQ(z2->next, z);
    z->akceptovana = 2;
    s1.plnena_zadost = z;
    s2.plnena_zadost = z;
    vyhoveno_zadosti(&s1);
    EXPECT_EQ(s1.plnena_zadost, nullptr);
    EXPECT_EQ(blocked.zadosti->next, z); // still there
    vyhoveno_zadosti(&s2);
    EXPECT_EQ(blocked.zadosti, z2);
    EXPECT_EQ(z2->next, nullptr);
    vyhoveno_zadosti(&s2); // serves none
    // False unlinks the request and clears ci but keeps the record readable; after the call with
    // true the pointer is not used again.
    zrus_zadost(z2, false);
    EXPECT_EQ(blocked.zadosti, nullptr);
    EXPECT_EQ(z2->ci, nullptr);
    zrus_zadost(z2, true);

    // The requester dies while one unit serves its request: the server frees it later.
    tzadost* z3 = nova_zadost(&blocked);
    z3->akceptovana = 1;
    s1.plnena_zadost = z3;
    nova_zadost(&blocked); // nobody serves this one: freed at once
    zrus_podane_i_plnene_zadosti(&blocked);
    EXPECT_EQ(blocked.zadosti, nullptr);
    EXPECT_EQ(z3->ci, nullptr);
    vyhoveno_zadosti(&s1);
    EXPECT_EQ(s1.plnena_zadost, nullptr);

    // A unit that never serves (a crate asked off a factory's exit lane) is freed: the request
    // goes with it and leaves the requester's list.
    tzadost* z4 = nova_zadost(&blocked);
    z4->akceptovana = 1;
    auto* crate = new TQVUnit;
    crate->FTyp = jednbedny;
    crate->plnena_zadost = z4;
    free_unit_object(crate);
    EXPECT_EQ(blocked.zadosti, nullptr);
}

} // namespace
} // namespace kelm
