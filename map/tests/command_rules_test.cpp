// Command availability per unit kind and state, and the default command of a click, on the demo
// rules and a small map.
#include "map/command_rules.h"
#include "map/fog_objects.h"
#include "map/tests/creation_fixture.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"

#include <memory>

namespace kelm::test {
namespace {

// Checks the command rules with units that stand in the unit table but not on the hexes. SetUp
// empties the hooks and the artefact states; add and the helpers built on it make units, whose
// fields a test changes before it asks UnitCanProcessCommand or GetDefaultCommand. Unit targets go
// through tables of rules, hex targets through the overload with coordinates, and FogTargets puts
// remembered objects on the same base. The unit table, the hooks and the artefact states are
// globals, so TearDown has to put them back before another test runs.
class CommandRules : public CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        init_techs();
        // Emptied after the base SetUp, so that anything bound until then is dropped as well and
        // the rules run on default-constructed hooks.
        UnitStateHooks = {};
        ktery_hrac = 1;
        ArtefactIcon = 1;
        for (auto& side : artifact_use)
            for (auto& a : side)
                a = tartuse{};
    }
    void TearDown() override {
        // The table holds raw pointers to units that units_ owns, so it is emptied before units_
        // destroys them. The count returns to 0 together with it, because add derives the next
        // number from it.
        jednotky.clear();
        njednotek = 0;
        units_.clear();
        // saved_hooks_ was copied when the fixture object was constructed, before SetUp emptied
        // the hooks. They are put back before the base TearDown, which therefore runs with them
        // bound.
        UnitStateHooks = saved_hooks_;
        for (auto& side : artifact_use)
            for (auto& a : side)
                a = tartuse{};
        CreationTest::TearDown();
    }
    // Placed units made by hand (not written on the hexes: the unit rules never read them).
    template <class T> T* add(int32_t side = 1) {
        auto u = std::make_unique<T>();
        // The raw pointer stays valid after the move into units_, because the move hands over
        // ownership and leaves the unit where it is.
        T* p = u.get();
        // The count is raised before it is used: from a count of 0 the first unit gets number 1,
        // the second 2.
        p->cislo = static_cast<int16_t>(++njednotek);
        p->strana = static_cast<uint8_t>(side);
        // Units start undamaged, 1000 of 1000. A test marks damage by lowering health alone, as
        // with 600 for a patient or 900 for a car to repair.
        p->health = 1000;
        p->maxhealth = 1000;
        p->placed = true;
        jednotky[p->cislo] = p;
        units_.push_back(std::move(u));
        return p;
    }
    TQVHuman* human(int32_t cls, int32_t side = 1) {
        TQVHuman* h = add<TQVHuman>(side);
        h->povolani = static_cast<uint8_t>(cls);
        h->narod = 1;
        return h;
    }
    // Only the controller, side and weapon vary; engine, chassis and vehicle type are fixed. The
    // tests pass weapon 12 for the truck that takes crates and cargo, and leave the default 1
    // elsewhere.
    TQVVehicle* vehicle(int32_t control, int32_t side = 1, int32_t weapon = 1) {
        TQVVehicle* v = add<TQVVehicle>(side);
        v->controler = static_cast<uint8_t>(control);
        v->zbran = static_cast<uint8_t>(weapon);
        v->motor = motor_spalovaci;
        v->podvozek = 1;
        v->typ_vozidla = typvozidla_kombinovane;
        return v;
    }
    // Demo building types: 1 depot (kind 0, takes 6 people), 2 laboratory, 4 factory (kind 3),
    // 7 bunker (kind 32).
    TQVBuilding* building(int32_t type, int32_t side = 1) {
        TQVBuilding* b = add<TQVBuilding>(side);
        b->druh = static_cast<uint8_t>(type);
        return b;
    }
    // Puts a human into a building or, for any other host, into a vehicle as its driver. Both
    // directions are linked, the human's jeuvnitr and the host's own record. The human's placed
    // flag is left as it was, so a test that wants it off the map clears it itself.
    static void board(TQVHuman* h, TQVUnit* host) {
        h->jeuvnitr = host;
        if (host->FTyp == jednbudova) {
            auto* b = static_cast<TQVBuilding*>(host);
            // The list of people starts at index 1: with nobody inside, the count goes from 0 to 1
            // and the human lands in uvnitr[1]. There is no capacity check here.
            b->uvnitr[++b->nuvnitr] = h;
        } else {
            static_cast<TQVVehicle*>(host)->driver = h;
        }
    }

    static constexpr int32_t cy = 14;
    // Rows begin at different columns, so the column is counted from the first one of row cy. The
    // tests use hexes from 6 columns west of it to 8 east, all of which must lie on the map.
    static int32_t cx() { return map->hminx[cy] + 14; }

    // Owns the units made by add and keeps them alive until TearDown; the pointers in the tests
    // and in jednotky only borrow them.
    std::vector<std::unique_ptr<TQVUnit>> units_;
    // The hooks the map itself set (sight, see areas, terrain), restored for later tests.
    TUnitStateHooks saved_hooks_ = UnitStateHooks;
};

// One question to the command rules and its answer: obj gets the order, target is the unit it is
// aimed at, and either may be null. With test_att false the side test is skipped, so a scientist
// may even heal an enemy; add true lets a human inside a building be attacked.
struct Rule {
    const char* what;
    const TQVUnit* obj;
    const TQVUnit* target;
    int32_t command;
    bool test_att;
    bool add;
    bool expected;
};

// Uses the overload without coordinates. A failed row is reported by its text and the remaining
// rows still run. Rows hold pointers, so the units are judged by their state at the time of this
// call, not when the row was written.
void check(const std::vector<Rule>& rules) {
    for (const Rule& r : rules)
        EXPECT_EQ(UnitCanProcessCommand(r.obj, r.target, r.command, r.test_att, r.add), r.expected)
            << r.what;
}

// The conditions that come before any rule of a particular command. The tower is empty here, which
// is why the link without a unit is refused; RemoteLinks has the accepted counterpart with a
// mechanic inside.
TEST_F(CommandRules, TheGeneralGate) {
    TQVHuman* soldier = human(cl_soldier);
    TQVHuman* off_map = human(cl_soldier);
    off_map->placed = false;
    TQVHuman* other = human(cl_soldier);
    TQVBuilding* tower = building(1);
    check({
        {"scripted commands need no unit", nullptr, nullptr, com_TargetableSAIL, true, false, true},
        {"nor does the no-unit form", nullptr, nullptr, com_TargetableSAIL_NOUNIT, true, false,
         true},
        {"no unit", nullptr, other, com_move, true, false, false},
        {"a unit off the map", off_map, other, com_move, true, false, false},
        {"a target off the map", soldier, off_map, com_move, true, false, false},
        {"a unit on itself", soldier, soldier, com_move, true, false, false},
        {"a link with no free driver", nullptr, tower, com_link, true, false, false},
        {"a command missing from the tables", soldier, other, com_CenterOnUnit, true, false, false},
    });
}

TEST_F(CommandRules, UnitTargetsPerKindAndState) {
    TQVHuman* soldier = human(cl_soldier);
    TQVHuman* engineer = human(cl_engineer);
    TQVHuman* mechanic = human(cl_mechanic);
    TQVHuman* scientist = human(cl_scientist);
    TQVHuman* hurt = human(cl_soldier);
    hurt->health = 600;
    TQVHuman* hurt_enemy = human(cl_soldier, 2);
    hurt_enemy->health = 600;
    TQVBuilding* depot = building(1);
    TQVBuilding* enemy_depot = building(1, 2);
    TQVBuilding* full_enemy = building(1, 2);
    // This enemy depot and enemy_depot below both hold a person, but only sheltered is kept in a
    // variable, since that one is later taken out again.
    board(human(cl_soldier, 2), full_enemy);
    TQVBuilding* lab = building(2);
    TQVHuman* sheltered = human(cl_soldier, 2);
    board(sheltered, enemy_depot);
    TQVVehicle* empty_car = vehicle(controler_human);
    TQVVehicle* damaged_car = vehicle(controler_computer);
    damaged_car->health = 900;
    TQVVehicle* dry_car = vehicle(controler_computer);
    dry_car->out_of_fuel = true;
    // A tank size is set as well as the flag, so this car has a tank to fill and not just the mark
    // of being out of fuel.
    dry_car->maxfuel = 10000;
    TQVVehicle* truck = vehicle(controler_computer, 1, 12);
    TQVVehicle* thirsty = vehicle(controler_computer);
    thirsty->maxfuel = 10000;
    // Leaves 6667 of 10000, so 3333 is missing, just under a third of the tank. That is the last
    // amount refused; one unit less fuel, set after the table, tips the answer.
    thirsty->fuel = 10000 - 3333;
    TQVUnit* crate = add<TQVUnit>(0);
    crate->CrateType = 2;
    TQVUnit* artefact = add<TQVUnit>(0);
    artefact->CrateType = 4;
    // With stav1 at 2 the human is refused and the truck accepted, so the same crate shows both
    // sides of the rule. Both crates belong to side 0.
    artefact->stav1 = 2;
    TQVBuilding* factory = building(4);
    TQVBuilding* site = building(1);
    // The activity alone tells this depot from the finished one: the engineer may help to build
    // here, while the same order at depot is refused.
    site->SetActivity(act_build);
    check({
        {"attack a human inside a building only with Add", soldier, sheltered, com_attack, true,
         false, false},
        {"with Add", soldier, sheltered, com_attack, true, true, true},
        {"a scientist heals a friend", scientist, hurt, com_heal, true, false, true},
        {"not an enemy", scientist, hurt_enemy, com_heal, true, false, false},
        {"nor a healthy friend", scientist, soldier, com_heal, true, false, false},
        {"unless the side test is off", scientist, hurt_enemy, com_heal, false, false, true},
        {"a mechanic repairs a vehicle", mechanic, damaged_car, com_repair, true, false, true},
        {"a soldier does not", soldier, damaged_car, com_repair, true, false, false},
        {"a human enters an empty car", soldier, empty_car, com_enter, true, false, true},
        {"an apeman cannot", human(cl_apeman), empty_car, com_enter, true, false, false},
        {"a mechanic pushes a car out of fuel", mechanic, dry_car, com_push, true, false, true},
        {"an engineer takes a crate", engineer, crate, com_take, true, false, true},
        {"a soldier cannot carry", soldier, crate, com_take, true, false, false},
        {"a human takes an artefact crate only while it holds 1", engineer, artefact, com_take,
         true, false, false},
        {"a truck takes it whatever it holds", truck, artefact, com_take, true, false, true},
        {"enter a depot", soldier, depot, com_enter_building, true, false, true},
        {"a lab takes people too", soldier, lab, com_enter_building, true, false, true},
        {"an enemy depot with a human inside cannot be entered", soldier, enemy_depot,
         com_enter_building, true, false, false},
        {"an enemy depot with people cannot", soldier, full_enemy, com_enter_building, true, false,
         false},
        {"a vehicle enters no building", truck, depot, com_enter_building, true, false, false},
        {"an engineer helps build", engineer, site, com_pomstav, true, false, true},
        {"a finished building needs no help", engineer, depot, com_pomstav, true, false, false},
        {"missing 3333 fuel is not worth a trip", thirsty, depot, com_refuelling, true, false,
         false},
        {"a vehicle recycles at a factory", truck, factory, com_Recycle, true, false, true},
        {"an engineer dismantles", engineer, depot, com_Dismantle, true, false, true},
        {"nor captured", engineer, enemy_depot, com_capture_building, true, false, false},
        {"unlink is never a unit command", truck, depot, com_unlink, true, false, false},
    });
    // Now 6666 of 10000 is left and 3334 missing, which exceeds a third of the tank.
    thirsty->fuel -= 1;
    EXPECT_TRUE(UnitCanProcessCommand(thirsty, depot, com_refuelling, true, false))
        << "missing 3334 it is";
    // Empties the depot by hand, undoing both links that board made. Side and health stay the
    // same, so the capture and the entry refused in the table are now allowed because nobody is
    // inside.
    enemy_depot->nuvnitr = 0;
    sheltered->jeuvnitr = nullptr;
    EXPECT_TRUE(UnitCanProcessCommand(engineer, enemy_depot, com_capture_building, true, false));
    EXPECT_TRUE(UnitCanProcessCommand(soldier, enemy_depot, com_enter_building, true, false));
}

TEST_F(CommandRules, CargoTransfersAndArtefacts) {
    TQVHuman* engineer = human(cl_engineer);
    // Cargo is given by two fields together, what is carried and how much. The unload, transfer
    // and transport rows all depend on it.
    engineer->conese = 1;
    engineer->koliknese = 10;
    TQVBuilding* depot = building(1);
    TQVVehicle* truck = vehicle(controler_computer, 1, 12);
    TQVHuman* mate = human(cl_engineer);
    check({
        {"unload at a depot", engineer, depot, com_unload, true, false, true},
        {"transfer into a truck", engineer, truck, com_Transfer, true, false, true},
        {"not to a human of the own side", engineer, mate, com_Transfer, true, false, false},
        {"transport to a store", engineer, depot, com_transport_cans, true, false, true},
        {"artefacts need a state", engineer, mate, com_UseArtefact, true, false, false},
    });
    // SetUp left this entry default-constructed, and the last row of the table was refused for
    // that reason. The state also decides the kind of target: art_human accepts the other engineer
    // but not the truck.
    artifact_use[1][1].state = art_human;
    EXPECT_TRUE(UnitCanProcessCommand(engineer, mate, com_UseArtefact, true, false));
    EXPECT_FALSE(UnitCanProcessCommand(engineer, truck, com_UseArtefact, true, false));
    // With art_place the target is a hex, so the call passes no unit and gives coordinates through
    // the other overload.
    artifact_use[1][1].state = art_place;
    EXPECT_TRUE(UnitCanProcessCommand(engineer, nullptr, cx(), cy, com_UseArtefact, true, false));
}

TEST_F(CommandRules, RemoteLinks) {
    TQVBuilding* tower = add<TQVBuilding>();
    tower->druh = 1;
    // A control tower kind for the test: the demo rules have none, so give type 1 the kind.
    const int32_t saved_kind = defbuildings.buildings[1].kind;
    // Changes the shared building rules, not just this tower: until the kind is restored, each
    // building of type 1 counts as a control tower.
    defbuildings.buildings[1].kind = bud_ct;
    TQVHuman* mech = human(cl_mechanic);
    mech->skills[3] = 2;
    // Gives the tower its free driver, which makes the link without an ordering unit valid.
    board(mech, tower);
    // board leaves the flag set, but a human inside the tower does not stand on the map.
    mech->placed = false;
    TQVVehicle* remote = vehicle(controler_radar);
    TQVVehicle* other_side = vehicle(controler_radar, 2);
    TQVVehicle* linker = vehicle(controler_computer);
    check({
        {"link from no unit when the tower has a free driver", nullptr, tower, com_link, true,
         false, true},
        {"a vehicle links to a friendly tower", linker, tower, com_link, true, false, true},
        {"a human does not", human(cl_soldier), tower, com_link, true, false, false},
        {"the tower links a remote vehicle", tower, remote, com_ct_link, true, false, true},
        {"not another side's", tower, other_side, com_ct_link, true, false, false},
        {"nothing to unlink yet", tower, remote, com_ct_unlink, true, false, false},
    });
    // The link is made by hand on the vehicle only, after the table has shown that unlinking is
    // refused without it. It can then be cut from either end: the tower names the vehicle as
    // target, the vehicle needs no target.
    remote->Remote_driver = mech;
    EXPECT_TRUE(UnitCanProcessCommand(tower, remote, com_ct_unlink, true, false));
    EXPECT_TRUE(UnitCanProcessCommand(remote, nullptr, cx(), cy, com_unlink, true, false));
    // TearDown of this fixture does not put the kind back. The checks above are therefore EXPECTs,
    // which carry on after a failure; a fatal ASSERT would leave the test before this line.
    defbuildings.buildings[1].kind = saved_kind;
}

// Here the targets are real objects on the hexes, unlike the units made by add. Three spots are
// used in row cy: a tree at cx + 3, a crate at cx - 3 and the free hex cx between them.
TEST_F(CommandRules, HexTargets) {
    TQVHuman* soldier = human(cl_soldier);
    TQVHuman* scientist = human(cl_scientist);
    TQVHuman* engineer = human(cl_engineer);
    tenviromentcreate e;
    e.x = cx() + 3;
    e.y = cy;
    e.nsada = 1;
    e.ncislo = 1;
    // Fatal, because the rows about the tree would mean nothing without it; a refusal prints the
    // reason in errormesg.
    ASSERT_TRUE(can_create_enviroment(e)) << errormesg;
    create_enviroment(e);
    tcratecreate c;
    c.unitcr = at(cx() - 3, cy);
    c.unitcr.ncislo = -1;
    // Type 2 is what the oil transport accepts and the cans transport refuses in the rows below;
    // the order for any crate takes it too.
    c.nCrateType = 2;
    create_crates(c);
    struct HexRule {
        // Like Rule but with a position instead of a target unit; the loop passes null as target,
        // with the side test on and add off.
        const char* what;
        const TQVUnit* obj;
        int32_t x, y, command;
        bool expected;
    };
    const HexRule rules[] = {
        {"move to a free hex", soldier, cx(), cy, com_move, true},
        {"not onto a tree", soldier, cx() + 3, cy, com_move, false},
        {"not off the map", soldier, -5, cy, com_move, false},
        {"attack a tree", soldier, cx() + 3, cy, com_attack, true},
        {"not an empty hex", soldier, cx(), cy, com_attack, false},
        {"an engineer takes oil", engineer, cx() - 3, cy, com_transport_oil, true},
        {"not as cans", engineer, cx() - 3, cy, com_transport_cans, false},
        {"any crate", engineer, cx() - 3, cy, com_transport_multi, true},
        {"a soldier carries nothing", soldier, cx() - 3, cy, com_transport_multi, false},
        {"a scientist places a teleport exit", scientist, cx(), cy, com_PlaceTeleportExit, true},
        {"a soldier does not", soldier, cx(), cy, com_PlaceTeleportExit, false},
        {"shifting anywhere", soldier, -5, -5, com_TimeShifting, true},
        {"ground attack where the side's group has a count", soldier, cx(), cy, com_AttackGround,
         true},
        {"no fog objects without their owner", soldier, cx(), cy, com_AttackFogBuilding, false},
    };
    for (const HexRule& r : rules)
        EXPECT_EQ(UnitCanProcessCommand(r.obj, nullptr, r.x, r.y, r.command, true, false),
                  r.expected)
            << r.what;
    // The same order at the same hex was accepted in the table. Only this count has changed, so it
    // alone causes the refusal.
    jakvidet(cx(), cy, 1) = -1;
    EXPECT_FALSE(UnitCanProcessCommand(soldier, nullptr, cx(), cy, com_AttackGround, true, false))
        << "a negative count";
}

// A click can fit several commands, so the rows show which one wins as well as which are possible.
// Damage is set only where it matters for that choice.
TEST_F(CommandRules, DefaultCommandOfAClick) {
    TQVHuman* soldier = human(cl_soldier);
    TQVHuman* engineer = human(cl_engineer);
    TQVHuman* mechanic = human(cl_mechanic);
    TQVHuman* enemy = human(cl_soldier, 2);
    TQVBuilding* depot = building(1);
    TQVBuilding* own_empty = building(1);
    TQVVehicle* empty_car = vehicle(controler_human);
    TQVVehicle* enemy_car = vehicle(controler_human, 2);
    // Damaged, so that a mechanic could repair it as well as board it; boarding wins. locked_car
    // is damaged equally and differs in its boarding time, which leaves repair as the choice.
    enemy_car->health = 900;
    TQVVehicle* locked_car = vehicle(controler_human, 2);
    locked_car->health = 900;
    locked_car->nastup_vystup = 1000000; // just left: nobody may board yet
    TQVUnit* crate = add<TQVUnit>(0);
    crate->CrateType = 1;
    TQVHuman* invisible = human(cl_soldier, 2);
    // An enemy in this state gets a forced move where a visible one gets an attack, so the click
    // is not treated as a click on an enemy.
    invisible->SetActivity(act_invisible);
    invisible->cincilx = 1;
    struct Click {
        const char* what;
        const TQVUnit* obj;
        const TQVUnit* target;
        uint8_t expected;
    };
    const Click clicks[] = {
        {"no unit", nullptr, depot, com_none},
        {"a hex", soldier, nullptr, com_move},
        {"a building without people clicking a hex", own_empty, nullptr, com_none},
        {"the unit itself", soldier, soldier, com_none},
        {"an invisible enemy", soldier, invisible, com_force_move},
        {"an empty car", soldier, empty_car, com_enter},
        {"a crate for an engineer", engineer, crate, com_take},
        {"a depot", soldier, depot, com_enter_building},
        {"an enemy", soldier, enemy, com_attack},
        {"a depot cannot fire", own_empty, enemy, com_none},
        {"an enemy's empty car is boarded", mechanic, enemy_car, com_enter},
        {"one that may not be boarded yet is repaired", mechanic, locked_car, com_repair},
    };
    for (const Click& c : clicks)
        EXPECT_EQ(GetDefaultCommand(c.obj, c.target, cx(), cy, false), c.expected) << c.what;

    TQVHuman* builder = human(cl_engineer);
    // The depot was at full health during the loop above. At 200 of 1000 repair comes before
    // entering, and at 300 it no longer does, so the switch lies above 200 and no higher than 300.
    depot->health = 200;
    EXPECT_EQ(GetDefaultCommand(builder, depot, false), com_repair_building)
        << "a badly damaged depot is repaired first";
    depot->health = 300;
    EXPECT_EQ(GetDefaultCommand(builder, depot, false), com_enter_building) << "at 300 entering";
}

// Remembered buildings and crates as targets: entries made by hand on a few hexes.
class FogTargets : public CommandRules {
protected:
    void SetUp() override {
        CommandRules::SetUp();
        // The whole table is copied, so that a test may change any pair of sides without restoring
        // it itself.
        saved_attitudes_ = attitudes;
    }
    void TearDown() override {
        attitudes = saved_attitudes_;
        // The entries hold the coordinates of the hexes they marked, so the marks are taken off
        // before each entry is destroyed. Entries start at index 0, unlike the people in a
        // building.
        for (int32_t j = 0; j < nfogobj; ++j) {
            if (const auto& o = fogobjs[static_cast<size_t>(j)]; o && o->shape)
                for (const tshortpoint p : o->shape->points)
                    hexes[p.y][p.x].any_fog_obj = false;
            // Crates have no shape, so the loop over points does not reach their hex; it is
            // cleared through the entry's own position.
            if (const auto& o = fogobjs[static_cast<size_t>(j)])
                hexes[o->y][o->x].any_fog_obj = false;
            fogobjs[static_cast<size_t>(j)].reset();
        }
        nfogobj = 0;
        CommandRules::TearDown();
    }
    // A remembered building of the type and side at (x, y) covering its hex and the next two
    // eastwards.
    void fog_building(int32_t type, int32_t side, int32_t x, int32_t y) {
        // Sets up the three things the lookups work with: the remembered unit with type and side,
        // the shape with its hexes, and the mark on each of those hexes. For x = 20 the points are
        // 20, 21 and 22, the first being the building's own hex.
        auto o = std::make_unique<tfogobj>();
        o->typ = fogobj_building;
        o->x = x;
        o->y = y;
        o->fogobj = std::make_unique<TQVBuilding>();
        o->fogobj->druh = static_cast<uint8_t>(type);
        o->fogobj->strana = static_cast<uint8_t>(side);
        o->shape = std::make_shared<thexshape>();
        for (int32_t i = 0; i < 3; ++i) {
            o->shape->points.push_back({static_cast<int16_t>(x + i), static_cast<int16_t>(y)});
            hexes[y][x + i].any_fog_obj = true;
        }
        o->shape->count = 3;
        fogobjs[static_cast<size_t>(nfogobj++)] = std::move(o);
    }
    // A crate entry has neither a remembered unit nor a shape: no side is recorded, and it covers
    // just its own hex.
    void fog_crate(int32_t x, int32_t y) {
        auto o = std::make_unique<tfogobj>();
        o->typ = fogobj_crate;
        o->x = x;
        o->y = y;
        hexes[y][x].any_fog_obj = true;
        fogobjs[static_cast<size_t>(nfogobj++)] = std::move(o);
    }

    std::array<std::array<uint8_t, 10>, 10> saved_attitudes_{};
};

TEST_F(FogTargets, EnemyObjectsAtAHex) {
    // The first index is the side that looks, the second the owner of the object. Side 1 thus sees
    // side 2 as an enemy and side 3 as a friend.
    attitudes[1][2] = att_enemy;
    attitudes[1][3] = att_friend;
    const int32_t bx = cx(), fx = cx() + 6, kx = cx() - 6;
    fog_building(1, 2, bx, cy);
    fog_building(1, 3, fx, cy);
    fog_crate(kx, cy);

    // The lookup takes x and y by reference and may move them, so x is set anew before a call that
    // needs another hex.
    int32_t x = bx + 2, y = cy;
    EXPECT_TRUE(ExistEnemyFogObjectAtPos(x, y, fogobj_building, 1)) << "a hex of the building";
    EXPECT_EQ(x, bx) << "the target moves to the building's own hex";
    EXPECT_EQ(y, cy);
    x = fx + 1;
    EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, fogobj_building, 1)) << "a friend's building";
    EXPECT_EQ(x, fx + 1) << "and the target stays";
    x = bx + 1;
    EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, fogobj_building, 2)) << "its own side's building";
    // The building covers bx to bx + 2, so this is the first hex east of it.
    x = bx + 3;
    EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, fogobj_building, 1)) << "a hex beside it";
    x = kx;
    EXPECT_TRUE(ExistEnemyFogObjectAtPos(x, y, fogobj_crate, 1)) << "a crate of any side";
    EXPECT_EQ(x, kx);
    x = bx;
    EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, fogobj_crate, 1)) << "no crate there";
    x = -5;
    EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, fogobj_building, 1)) << "off the map";

    // A shape point more than three hexes from the building's hex does not count.
    fogobjs[0]->shape->points[2] = {static_cast<int16_t>(bx + 4), static_cast<int16_t>(cy)};
    // The moved shape point is marked too, so the hex looks like the others of the building. The
    // refusal then comes from its distance of 4 hexes, not from a missing mark.
    hexes[cy][bx + 4].any_fog_obj = true;
    x = bx + 4;
    EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, fogobj_building, 1));

    // The same finds reached through the command rules: the enemy's building and the crate are
    // accepted, the friend's building is not. The hex bx + 1 still belongs to the shape, since
    // only the third point was moved.
    TQVHuman* soldier = human(cl_soldier);
    EXPECT_TRUE(
        UnitCanProcessCommand(soldier, nullptr, bx + 1, cy, com_AttackFogBuilding, true, false));
    EXPECT_FALSE(
        UnitCanProcessCommand(soldier, nullptr, fx, cy, com_AttackFogBuilding, true, false));
    EXPECT_TRUE(UnitCanProcessCommand(soldier, nullptr, kx, cy, com_AttackFogCrate, true, false));
    EXPECT_EQ(GetDefaultCommand(soldier, nullptr, bx + 1, cy, false), com_AttackFogBuilding);
}

// Capture needs a building of another side whose kind can be captured; this test sets no attitudes
// for it. Each of the three buildings covers three hexes, so with 6 columns between them they do
// not overlap.
TEST_F(FogTargets, BuildingsToCapture) {
    const int32_t depot = cx(), bunker = cx() + 6, own = cx() - 6;
    fog_building(1, 2, depot, cy);
    fog_building(7, 2, bunker, cy);
    fog_building(1, 1, own, cy);
    int32_t x = depot + 1, y = cy;
    EXPECT_TRUE(ExistFogObjectForCaptureAtPos(x, y, 1)) << "another side's depot";
    EXPECT_EQ(x, depot);
    x = bunker + 2;
    EXPECT_FALSE(ExistFogObjectForCaptureAtPos(x, y, 1)) << "a bunker is never captured";
    // This differs from the attack lookup above, where a refused building leaves the target alone.
    // A caller must not take a moved target as a sign of success.
    EXPECT_EQ(x, bunker) << "but the target still moves to it";
    x = own;
    EXPECT_FALSE(ExistFogObjectForCaptureAtPos(x, y, 1)) << "the side's own depot";
    // The last building covering the hex decides.
    fog_building(1, 2, own, cy);
    // Two entries now cover this hex, the side's own depot and, added later, one of side 2. The
    // later one decides, so the answer turns from refused to accepted.
    x = own + 1;
    EXPECT_TRUE(ExistFogObjectForCaptureAtPos(x, y, 1));

    // The lookup knows only the side, so the profession is tested by the command rules: with the
    // same hex the engineer may capture and the soldier may not.
    TQVHuman* engineer = human(cl_engineer);
    TQVHuman* soldier = human(cl_soldier);
    EXPECT_TRUE(UnitCanProcessCommand(engineer, nullptr, depot + 2, cy, com_CaptureFogBuilding,
                                      true, false));
    EXPECT_FALSE(UnitCanProcessCommand(soldier, nullptr, depot + 2, cy, com_CaptureFogBuilding,
                                       true, false));
    EXPECT_EQ(GetDefaultCommand(engineer, nullptr, depot + 2, cy, false), com_CaptureFogBuilding);
}

} // namespace
} // namespace kelm::test
