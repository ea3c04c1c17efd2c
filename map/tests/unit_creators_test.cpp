/*
 * Tests the creators that turn a filled-in record into a live unit: humans, vehicles, behemoths,
 * buildings, crates and environment objects. A test builds a record with a helper such as human_at
 * or building_at, changes the fields of interest, calls the creator and compares the resulting
 * unit, the map hexes and sometimes the record itself, since creators and checks write back into
 * it. Records with nplaced false give a unit that stays off the map, so many of them can share one
 * position. Callbacks put into global hooks record what the creators ask of other modules. Rules,
 * the tick, the mission number and the random streams are globals too, so the order of statements
 * within a test matters.
 */
#include "core/startup/global_init.h"
#include "core/text/errors.h"
#include "map/tests/creation_fixture.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/random_streams.h"
#include "rules/unit_lookups.h"
#include "rules/world_rules.h"

#include <set>
#include <string>

namespace kelm {
namespace {

using test::CreationTest;

// Supplies one map position for the tests. The column is counted from the left edge of row 15, the
// same row as cy, so the two must be changed together.
struct UnitCreators : CreationTest {
    int cx() const { return map->hminx[15] + 14; }
    static constexpr int cy = 15;
};

TEST_F(UnitCreators, HumanRecordDefaults) {
    struct Case {
        int32_t agres, expected_agres;
        int32_t base, add;
        bool nolimit;
        int expected_skill;
    };
    // Aggression is clamped to -50..50, so 70 gives 50 and -70 gives -50. Skill 1 is base plus
    // addition, capped at 10 unless noskilllimit is set: 9 + 3 gives 10 in the first case and 12
    // in the second, while 2 + 3 stays 5.
    for (const Case& c : {Case{70, 50, 9, 3, false, 10}, Case{-70, -50, 9, 3, true, 12},
                          Case{12, 12, 2, 3, false, 5}, Case{50, 50, 10, 0, false, 10}}) {
        thumancreate r = human_at(0, 0, cl_soldier);
        r.unitcr.nplaced = false;
        r.nagres = c.agres;
        // Skill 2 has the same base but no addition, so it shows that the addition of one skill
        // does not leak into the next. Entry 4 is copied into bskills.
        r.nbsk = {0, c.base, c.base, 0, 1};
        r.nzad = {0, c.add, 0, 0, 0};
        r.noskilllimit = c.nolimit;
        TQVHuman* h = create_human(r, false);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->agresivita, c.expected_agres);
        EXPECT_EQ(h->skills[1], c.expected_skill);
        EXPECT_EQ(h->skills[2], c.base);
        EXPECT_EQ(h->bskills[4], 1);
        EXPECT_EQ(h->velikost, velikost1);
        EXPECT_EQ(h->maxhealth, 1000);
        EXPECT_EQ(h->anim_telo, 1);
        EXPECT_TRUE(h->leva_noha);
        EXPECT_EQ(h->AktivniUtok, 1);
        EXPECT_FALSE(DisableExclamations) << "exclamations back on after creation";
    }
    // An aggression of -99 asks for a random value and is not clamped like -70 above. The draw
    // lies in -50..49, so 50 itself cannot come up; the set proves that the 200 results are not
    // one constant.
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        thumancreate r = human_at(0, 0);
        r.unitcr.nplaced = false;
        r.nagres = -99;
        const int32_t a = create_human(r, false)->agresivita;
        EXPECT_GE(a, -50);
        EXPECT_LE(a, 49);
        seen.insert(a);
    }
    EXPECT_GT(seen.size(), 20u) << "a random value";

    // Experiences given: the skill levels come from them, not from base + addition.
    int updated = 0;
    // The experience must already be in the human when this hook runs, because the levels are
    // worked out from it here. The 4000 travels in nzad, the array that otherwise holds skill
    // additions; setexp switches its meaning.
    CreationHooks.update_skills = [&](TQVHuman& h) {
        ++updated;
        EXPECT_EQ(h.experiences[3], 4000);
    };
    thumancreate r = human_at(0, 0);
    r.unitcr.nplaced = false;
    r.setexp = true;
    r.nzad = {0, 0, 0, 4000, 0};
    create_human(r, false);
    EXPECT_EQ(updated, 1);

    // A tiger and a crawling human cover two hexes; a tiger is always male.
    thumancreate t = human_at(cx(), cy, cl_tiger, 0);
    t.unitcr.nnat = 0;
    // Asks for a female on purpose: the creator has to override the record and return sex 1.
    t.npoh = 2;
    TQVHuman* tiger = create_human(t, false);
    EXPECT_EQ(tiger->velikost, velikost2);
    EXPECT_EQ(tiger->pohlavi, 1);
    EXPECT_EQ(count_jedn(tiger), 2);
}

TEST_F(UnitCreators, VehicleRecordDefaults) {
    struct Case {
        int32_t chassis, engine, fuel;
        int32_t podvozek, maxfuel, expected_fuel;
    };
    // Positive fuel is a percentage of the tank, so 50 of 100000 gives 50000 and 50 of 10000 gives
    // 5000. Negative fuel is an absolute amount with its sign dropped: -1234 gives 1234. A vehicle
    // with maxfuel 0 gets fuel 1, which keeps out_of_fuel false; a record with fuel 0 does start
    // out of fuel.
    for (const Case& c : {Case{1, 1, 50, 1, 100000, 50000}, Case{1, 1, -1234, 1, 100000, 1234},
                          Case{2, 2, 50, 2, 10000, 5000}, Case{1, 3, 40, 1, 0, 1},
                          Case{15, 1, 50, 31, 0, 1}, Case{1, 1, 0, 1, 100000, 0}}) {
        tvehiclecreate r = vehicle_at(0, 0, c.chassis);
        r.unitcr.nplaced = false;
        r.unitcr.sm = 2;
        r.eng = c.engine;
        r.nfuel = c.fuel;
        TQVVehicle* v = create_vehicle(r);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->podvozek, c.podvozek);
        EXPECT_EQ(v->maxfuel, c.maxfuel);
        EXPECT_EQ(v->fuel, c.expected_fuel);
        EXPECT_EQ(v->out_of_fuel, c.expected_fuel == 0);
        EXPECT_EQ(v->zbran_rychlost, -1);
        EXPECT_EQ(v->obrazek, 1);
    }
    // Chassis 15 is the old number of the mastodont: an animal with its own parts.
    tvehiclecreate old = vehicle_at(0, 0, 15);
    old.unitcr.nplaced = false;
    TQVVehicle* m = create_vehicle(old);
    EXPECT_EQ(m->typ_vozidla, typvozidla_zvire);
    EXPECT_EQ(m->narod, nat_nature);
    EXPECT_EQ(m->controler, controler_desertrider);
    EXPECT_EQ(m->zbran, 61);
    EXPECT_EQ(m->fazi_otaceni, 24) << "legs";
    EXPECT_EQ(m->zbran_smer, 0) << "a head turns on its own";

    // Weapon direction is counted in 36 steps per full turn, six to each hex facing, so facing 3
    // gives 18. The target direction starts equal to it, which leaves the gun with no turn to
    // make.
    tvehiclecreate free_gun = vehicle_at(0, 0, 1);
    free_gun.unitcr.nplaced = false;
    free_gun.unitcr.sm = 3;
    TQVVehicle* g = create_vehicle(free_gun);
    EXPECT_EQ(g->zbran_smer, 18);
    EXPECT_EQ(g->zbran_cilsmer, 18);
    EXPECT_EQ(g->fazi_otaceni, 16);

    // Chassis numbers start at 1. Both 0 and a number past the table yield null rather than a
    // unit, so callers have to test the result.
    tvehiclecreate none = vehicle_at(0, 0, 0);
    EXPECT_EQ(create_vehicle(none), nullptr);
    tvehiclecreate beyond = vehicle_at(0, 0, 250);
    EXPECT_EQ(create_vehicle(beyond), nullptr) << "a chassis beyond the table";
}

// One unit of every human class, vehicle chassis and building type of the demo rules, placed on
// the map through its check and creator, then taken off again: the map is as before.
TEST_F(UnitCreators, EveryKindOfTheDemoRulesIsPlacedAndRemoved) {
    ignore_linking = true; // an extension needs no factory here
    const Snapshot before = snap();
    const int x = cx(), y = cy;
    int kinds = 0;
    // Checks one placed unit, discards it and compares the whole map state with the snapshot taken
    // before the loops. An ASSERT inside a lambda leaves just the lambda, so a null unit is not
    // counted in kinds and the total at the end fails as well. Passing 0 hexes skips the footprint
    // count.
    auto round_trip = [&](TQVUnit* u, const std::string& what, int hexes_expected) {
        ASSERT_NE(u, nullptr) << what;
        EXPECT_EQ(hexes[u->ys][u->xs].jedn, u) << what;
        if (hexes_expected > 0) {
            EXPECT_EQ(count_jedn(u), hexes_expected) << what;
        }
        EXPECT_EQ(u->Testovaci, 1) << what;
        discard(u);
        EXPECT_TRUE(snap() == before) << what;
        ++kinds;
    };
    for (int32_t c = 1; c <= nclasses; ++c) {
        // Unnamed slots in the class table are undefined and are skipped; the chassis loop below
        // does the same.
        if (defhumans.classes[c].name.empty()) continue;
        for (uint8_t s = 0; s < 6; ++s) {
            thumancreate r = human_at(x, y, static_cast<uint8_t>(c));
            r.unitcr.sm = s;
            // A negative nation in the rules means that the class is not tied to one, so nation 1
            // is used. Casting the negative number to uint8_t would give a large, meaningless
            // nation.
            r.unitcr.nnat = defhumans.classes[c].nation >= 0
                                ? static_cast<uint8_t>(defhumans.classes[c].nation)
                                : 1;
            ASSERT_TRUE(can_create_human(r)) << errormesg;
            TQVHuman* h = create_human(r, false);
            // The size of a human equals the number of hexes it covers. The argument is evaluated
            // before round_trip can test for null, hence the conditional.
            round_trip(h, "class " + defhumans.classes[c].name, h ? h->velikost : 0);
        }
    }
    // Hexes covered, indexed by unit_size: size 3 covers 7 hexes and size 5 covers 19.
    const int by_size[] = {0, 1, 2, 7, 10, 19};
    for (int32_t c = 1; c <= nchassis; ++c) {
        const tdefchassis& ch = defvehicles.chassis[c];
        if (ch.name.empty()) continue;
        for (uint8_t s = 0; s < 6; ++s) {
            tvehiclecreate r = vehicle_at(x, y, c);
            r.unitcr.sm = s;
            ASSERT_TRUE(can_create_vehicle(r)) << ch.name << ": " << errormesg;
            TQVVehicle* v = create_vehicle(r);
            ASSERT_NE(v, nullptr);
            // Behemoth weapons are separate units with their own numbers in jednotky, yet they
            // stand on no hex. They are taken out of the table and freed here, before the body
            // goes through round_trip; the slot is cleared first because the number is read from
            // the object about to be freed.
            for (TQVVehicle* w : v->BehemothWeapons)
                if (w && w != v) {
                    EXPECT_EQ(count_jedn(w), 0);
                    jednotky[w->cislo] = nullptr;
                    free_unit_object(w);
                }
            round_trip(v, "chassis " + ch.name, by_size[ch.unit_size]);
        }
    }
    for (int32_t t = 1; t <= nbuildings; ++t) {
        const tdefbuilding& type = defbuildings.buildings[t];
        for (uint8_t s = 0; s < 6; ++s) {
            tbuildingcreate r = building_at(x, y, t);
            r.unitcr.sm = s;
            int32_t code = 0;
            // The check runs before each creator and leaves its reason in errormesg, which is
            // printed on failure.
            ASSERT_TRUE(can_create_building(r, false, code, false))
                << type.NAME << ": " << errormesg;
            TQVBuilding* b = create_building(r);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->druh, t);
            EXPECT_EQ(b->tvar->count, type.shape.count);
            round_trip(b, "building " + type.NAME, type.shape.count);
        }
    }
    // Six facings for each of 7 named classes, 7 named chassis and every building type. This fixed
    // total catches a loop that silently skipped entries, for example because the rules were not
    // loaded.
    EXPECT_EQ(kinds, 6 * (7 + 7 + nbuildings)) << "the demo rules' classes and chassis";
}

TEST_F(UnitCreators, BehemothsAndTheirWeapons) {
    const int x = cx(), y = cy;
    // The arguments are position, facing 1 and side 3. Facing 1 gives weapon direction 6, one
    // sixth of the 36 steps, and the weapons take over both the side and that direction.
    TQVVehicle* b = CreateBehemoth(x, y, 1, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->podvozek, behemoth_chassis);
    EXPECT_EQ(b->typ_vozidla, typvozidla_behemoth);
    EXPECT_EQ(b->zbran, behemoth_weapon0);
    EXPECT_EQ(b->fazi_otaceni, 36);
    EXPECT_EQ(b->zbran_smer, 6);
    EXPECT_EQ(count_jedn(b), 19);
    const int weapons[] = {56, 56, 56, 56, 57, 57, 58, 58, 58};
    for (int i = 1; i <= 9; ++i) {
        TQVVehicle* w = b->BehemothWeapons[i];
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->zbran, weapons[i - 1]);
        // A weapon uses slot 1 of its own BehemothWeapons as the link back to the body, whereas in
        // the body slot 1 holds the first weapon. Code that walks this array must know which of
        // the two it has.
        EXPECT_EQ(w->BehemothWeapons[1], b);
        EXPECT_FALSE(w->placed);
        EXPECT_EQ(w->strana, 3);
        EXPECT_EQ(w->zbran_cilsmer, 6);
    }
    // (1, -1) turned to facing 1 is (2, 1).
    EXPECT_EQ(b->BehemothWeapons[1]->xs, x + 2);
    EXPECT_EQ(b->BehemothWeapons[1]->ys, y + 1);
    EXPECT_EQ(b->BehemothWeapons[2]->WeaponDirection, 14);
    EXPECT_EQ(b->BehemothWeapons[5]->WeaponDX, 2);

    // While loading, the creator makes the body alone and leaves the nine weapon slots null.
    loading = true;
    tvehiclecreate r = vehicle_at(0, 0, behemoth_chassis);
    r.unitcr.nplaced = false;
    TQVVehicle* loaded = create_vehicle(r);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(loaded->BehemothWeapons[i], nullptr);
    // The 19 hexes are a centre with rings of 6 and 12, so the body reaches two rows up. Centred
    // in row 1 it would need row -1, and the result is null.
    EXPECT_EQ(CreateBehemoth(map->hminx[1] + 3, 1, 0, 3), nullptr) << "off the map";
}

TEST_F(UnitCreators, BuildingsLabsWallsAndRebuilding) {
    const int x = cx(), y = cy;
    tbuildingcreate r = building_at(x, y, 2); // laboratory
    r.nlevel = 6;
    r.unitcr.sm = 2;
    TQVBuilding* lab = create_building(r);
    ASSERT_NE(lab, nullptr);
    EXPECT_TRUE(lab->multi);
    EXPECT_EQ(lab->druh1, find_building(bud_lbasic, 1));
    // The two modules sit on opposite sides: facing 2 puts one at direction 5, which is 2 + 3, and
    // the other at 2.
    EXPECT_EQ(lab->smer1, 5);
    EXPECT_EQ(lab->smer2, 2);
    // Facing 2: the modules stand at d(3) + d(4) and d(0) + d(1).
    EXPECT_EQ(lab->xs1 * 100 + lab->ys1, (x - 1) * 100 + (y + 1));
    EXPECT_EQ(lab->xs2 * 100 + lab->ys2, (x + 1) * 100 + (y - 1));
    // A building's weapon direction starts half a turn from its facing: 2 x 6 + 18 = 30. The fog
    // copy further down follows the same rule, with facing 1 giving 24.
    EXPECT_EQ(lab->zbran_smer, 30);
    EXPECT_FALSE(lab->freemode);
    EXPECT_EQ(lab->DismantleLife, 1000);
    EXPECT_EQ(lab->okoli->count, 6);

    // Upgrade to the advanced laboratory: defence by level, halves to even.
    // (the creator's own arithmetic: the statistics' refresh would replace it)
    CreationHooks.update_unit_parameters = nullptr;
    // The odd value makes the level factor produce a half, so truncation to 901 would show up.
    // Level 6 multiplies by 1.5 and level 16, used below, by 2.5, which fits a tenth more for each
    // level above the first.
    defbuildings.buildings[3].defend = 601;
    int released = 0;
    // Counts releases of this lab's faces alone; other unit numbers add 0.
    DestroyFaceList_hook = [&](int32_t n) { released += n == lab->cislo; };
    upgrade_building(*lab, bud_lbasic);
    EXPECT_EQ(lab->druh, 3);
    EXPECT_EQ(lab->obrana, 902); // 1.5 x 601 = 901.5
    EXPECT_EQ(lab->druh2, find_building(bud_lbasic, 1));
    EXPECT_EQ(lab->Activity(), act_building_change);
    EXPECT_EQ(released, 1);
    // The upgrade changes the building in place: the same object must still own its hex
    // afterwards, so pointers to it stay valid.
    EXPECT_EQ(hexes[y][x].jedn, lab);
    lab->level = 16;
    // Rebuilding also keeps the object and takes the defence from the new type, scaled by the
    // level the building already has.
    Rebuild_building(*lab, 7); // a bunker
    EXPECT_EQ(lab->druh, 7);
    EXPECT_EQ(lab->obrana, 3000); // 2.5 x 1200
    EXPECT_EQ(lab->zbran, 0);
    EXPECT_EQ(hexes[y][x].jedn, lab);
    defbuildings.buildings[3].defend = 0;

    // A wall between two walls has two joints and each neighbour the opposite one.
    TQVBuilding* left =
        create_building(*std::make_unique<tbuildingcreate>(building_at(x - 1, y + 5, 9)));
    TQVBuilding* right =
        create_building(*std::make_unique<tbuildingcreate>(building_at(x + 1, y + 5, 9)));
    TQVBuilding* mid =
        create_building(*std::make_unique<tbuildingcreate>(building_at(x, y + 5, 9)));
    // Each bit of wallframe is a direction with a wall next to it. Bit 1 points to x + 1 and bit 4
    // to x - 1, so left has bit 1 and right has bit 4. Opposite directions differ by 3.
    EXPECT_EQ(mid->wallframe, (1 << 1) | (1 << 4));
    EXPECT_EQ(left->wallframe, 1 << 1);
    EXPECT_EQ(right->wallframe, 1 << 4);
    // Removing the middle wall has to clear the matching bit in both neighbours, or they would
    // keep a joint to an empty hex.
    RemoveWall(x, y + 5);
    EXPECT_EQ(left->wallframe, 0);
    EXPECT_EQ(right->wallframe, 0);

    // Units under a new building are destroyed first.
    std::vector<TQVUnit*> destroyed;
    // The hook replaces the real destruction, so it must take the unit off the map itself to free
    // the hex for the building.
    CreationHooks.destroy_unit = [&](TQVUnit& u) {
        destroyed.push_back(&u);
        remove_unit(&u, false);
    };
    tcratecreate c;
    // The crate lies one hex beside the building's centre, so the test also shows that the whole
    // footprint is cleared and not just the middle.
    c.unitcr = at(x + 1, y - 6);
    c.nkolik = 7;
    c.nCrateType = 1;
    TQVUnit* crate = create_crates(c);
    const std::array<int32_t, 5> mat = GetMaterialFromBuildingCreate(building_at(x, y - 6, 4));
    EXPECT_EQ(mat[1], 70);
    EXPECT_EQ(mat[0] + mat[2] + mat[3] + mat[4], 0);
    create_building(*std::make_unique<tbuildingcreate>(building_at(x, y - 6, 4)));
    EXPECT_EQ(destroyed, std::vector<TQVUnit*>{crate});

    // A base number beyond the bases table is not used; an unplaced building has none.
    tbuildingcreate far = building_at(x + 5, y + 10, 1);
    far.nbase = 77;
    EXPECT_EQ(create_building(far)->base, 0);
    tbuildingcreate off = building_at(x, y, 1);
    off.unitcr.nplaced = false;
    off.nbase = 3;
    EXPECT_EQ(create_building(off)->base, 0);

    // The remembered copy under fog: not numbered, not placed, no shapes.
    tbuildingcreate f = building_at(x, y + 10, 1, 12);
    f.unitcr.sm = 1;
    // The unit count is taken before the fog copy is made, to show that the copy does not enter
    // the unit table.
    const int before = njednotek;
    auto fog = create_fogbuilding(f);
    EXPECT_EQ(fog->cislo, 0);
    EXPECT_EQ(fog->strana, 12);
    EXPECT_EQ(fog->zbran_smer, 24);
    EXPECT_EQ(fog->tvar, nullptr);
    EXPECT_EQ(njednotek, before);
    EXPECT_EQ(hexes[y + 10][x].jedn, nullptr);
}

TEST_F(UnitCreators, CratesDriftMaterialiseAndRaiseTheirEvent) {
    // With a dispersal of 3 the drift in the middle of the map lies in -3..0 on both axes. It is
    // random, so 40 crates are tried.
    Prediction_Dispersal = 3;
    for (int i = 0; i < 40; ++i) {
        tcratecreate r;
        r.unitcr = at(cx(), cy);
        r.unitcr.ncislo = -1;
        TQVUnit* c = create_crates(r);
        EXPECT_GE(c->CrateDX, -3);
        EXPECT_LE(c->CrateDX, 0);
        EXPECT_GE(c->CrateDY, -3);
        EXPECT_LE(c->CrateDY, 0);
        EXPECT_EQ(c->stav2, -1);
        // Frees the hex, since the next round puts its crate on the same one.
        remove_unit(c, false);
    }
    // At the map's top-left corner the drift turns inwards.
    bool turned = false;
    // In row 0 a negative CrateDY would lead off the map, so it must be 0 or more. The flag makes
    // sure that some crate really drifts downwards and that the drift is not merely cut to 0.
    for (int i = 0; i < 40; ++i) {
        tcratecreate r;
        r.unitcr = at(map->hminx[0], 0);
        r.unitcr.ncislo = -1;
        TQVUnit* c = create_crates(r);
        EXPECT_GE(c->CrateDY, 0);
        turned |= c->CrateDY > 0;
        remove_unit(c, false);
    }
    EXPECT_TRUE(turned);
    Prediction_Dispersal = 0;

    // A fixed tick makes the deadlines in stav2 exact, since they are stored as absolute ticks:
    // the current tick plus a duration.
    tick = 500;
    tcratecreate barrel;
    barrel.unitcr = at(cx(), cy);
    barrel.nCrateType = 2;
    barrel.nkolik = 3;
    barrel.nmater = true;
    barrel.nPrediction = true;
    TQVUnit* b = create_crates(barrel);
    EXPECT_FALSE(b->placed);
    EXPECT_EQ(b->stav2, 500 + Prediction_Duration);
    EXPECT_EQ(hexes[cy][cx()].jedn, nullptr);
    EXPECT_EQ(b->utok[1], OilBarrel_Damage[1]);
    EXPECT_EQ(b->health, 200);
    EXPECT_EQ(b->obrana, 5);
    EXPECT_EQ(b->CrateDX, 0);
    // The predicted barrel never occupied the hex, so the same record can be used again at the
    // same place. Without the prediction flag the barrel is placed at once and gets the
    // materialisation deadline instead.
    barrel.nPrediction = false;
    b = create_crates(barrel);
    EXPECT_TRUE(b->placed);
    EXPECT_EQ(b->stav2, 500 + Materialization_Delay + 5);
    EXPECT_EQ(hexes[cy][cx()].jedn, b);
}

TEST_F(UnitCreators, EnvironmentObjects) {
    std::vector<std::string> names;
    // Stands in for the picture loader: it notes the requested name and returns no picture, so the
    // names can be checked without image files.
    UnitPictureHooks.TRegPic_create = [&](const void*, const std::string& n) {
        names.push_back(n);
        return nullptr;
    };
    tenviromentcreate r;
    r.x = cx();
    r.y = cy;
    r.nsada = 1;
    r.ncislo = 1;
    // The check also fills in the record: the type comes from the picture set, and the size is 0
    // when the picture brings its own shape or 1 when the number has no picture in the set.
    ASSERT_TRUE(can_create_enviroment(r)) << errormesg;
    EXPECT_EQ(r.ntyp, env_single_tree);
    EXPECT_EQ(r.nvelikost, 0) << "its picture has a shape";
    r.ncislo = 7; // beyond the set's two pictures
    ASSERT_TRUE(can_create_enviroment(r)) << errormesg;
    EXPECT_EQ(r.nvelikost, 1);
    r.ntyp = 1;
    tprekazka* tree = create_enviroment(r);
    EXPECT_EQ(names, (std::vector<std::string>{"prekazka(Pine)", "prekazka(Pine)"}));
    EXPECT_EQ(tree->typ, 2);
    // Picture number 7 does not exist in the set, and the object ends up with picture 1. Its own
    // number, cislo, is a different thing: the index into prekazky.
    EXPECT_EQ(tree->cislo_v_sade, 1);
    EXPECT_EQ(tree->cislo, 1);
    EXPECT_EQ(prekazky[1], tree);
    EXPECT_EQ(hexes[cy][cx()].prek, tree);

    // Moves four hexes away from the first tree, which still holds its hex.
    r.x += 4;
    r.nsada = 50; // not defined: set 1
    r.ncislo = 2;
    tprekazka* other = create_enviroment(r);
    EXPECT_EQ(other->sada, 1);
    EXPECT_EQ(other->cislo_v_sade, 2);
    EXPECT_EQ(nprekazek, 2);

    // Picture numbers start at 1. Zero is not replaced by a valid picture as 7 was; the check
    // throws.
    tenviromentcreate zero;
    zero.x = cx();
    zero.y = cy + 3;
    zero.nsada = 1;
    zero.ncislo = 0;
    EXPECT_THROW(can_create_enviroment(zero), ERangeError);
}

// A portrait whose generator answers are fixed, recording what the unit model asks of it.
struct FakePortrait : TXichtPortret {
    int generated = 0, animations = 0;
    void GenerujPortret() override { ++generated; }
    void GenerujAnimace() override { ++animations; }
    // The two bases keep skin and hair apart, and adding the shade lets the test read back which
    // shade was asked for: 0x100 + 50 means skin shade 50.
    uint32_t VratBarvuKuze(int32_t shade) const override { return 0x100 + shade; }
    uint32_t VratBarvuVlasu(int32_t shade) const override { return 0x200 + shade; }
    // The expected results come from this string: the leading 3 becomes chlavy, and colorkod is
    // the 3 joined to the next six characters, without the space and the XYZ tail.
    void PripravSignaturu() override { Signatura = "3 ab12cdXYZ"; }
};

TEST_F(UnitCreators, FacesNamesAndVoices) {
    std::vector<TFaceRequest> asked;
    int32_t stream_at_face = 0;
    std::shared_ptr<FakePortrait> last;
    // Reads the face stream at the moment the face is requested, which proves that the seed was
    // set before the generator ran. Keeping the shared pointer lets the test inspect the portrait
    // that the human also holds.
    random_face_hook = [&](const TFaceRequest& q) {
        asked.push_back(q);
        stream_at_face = randomseed(TRandStream::xichty);
        last = std::make_shared<FakePortrait>();
        last->Voice = 4;
        return last;
    };
    std::vector<std::pair<int, int>> tables;
    // Notes the table and the start index on entry; index is a reference, so its value at the call
    // is what counts here.
    BioGetName_hook = [&](int32_t table, int32_t sex, int32_t& index) {
        tables.emplace_back(table, index);
        return std::string(sex == 1 ? "Sam" : "Sue");
    };
    set_randseed(TRandStream::xichty, 4242);
    thumancreate r = human_at(cx(), cy, cl_soldier, 2);
    r.unitcr.nnat = nat_ru;
    r.ntypxichtu = xichtnacist; // a supplied face kind in a record is generated
    // An empty name makes the creator ask the name table; the sex of 2 set below selects "Sue".
    r.njmeno.clear();
    r.npoh = 2;
    TQVHuman* h = create_human(r, false);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].sex, 2);
    EXPECT_EQ(asked[0].nation, nat_ru);
    EXPECT_EQ(asked[0].side_colour, defsides.sides[2].color);
    EXPECT_EQ(stream_at_face, 4242) << "the face is made from the record's seed, here the stream's";
    EXPECT_EQ(r.nrandomseed, 4242) << "written back";
    EXPECT_EQ(randomseed(TRandStream::xichty), 4242) << "the stream goes on as before";
    EXPECT_EQ(h->randomseed, 4242);
    EXPECT_EQ(h->typxichtu, xichtnacist);
    EXPECT_EQ(h->portret, last);
    EXPECT_EQ(last->generated, 1);
    EXPECT_EQ(last->animations, 1);
    EXPECT_EQ(h->barvakuze, 0x100 + 50);
    EXPECT_EQ(h->barvavlasu, 0x200 + 35);
    EXPECT_EQ(h->colorkod, "3ab12cd");
    EXPECT_EQ(h->chlavy, 3);
    EXPECT_EQ(h->Voice, 4) << "the portrait's voice";
    EXPECT_EQ(h->jmeno, "Sue");
    EXPECT_EQ(tables.back(), (std::pair<int, int>{4, 0}));

    // Names by nation and class; an apeman is named from entry 28.
    struct NameCase {
        uint8_t nation, cls;
        int table, index;
    };
    for (const NameCase& c : {NameCase{1, cl_soldier, 1, 0}, NameCase{2, cl_noble, 2, 0},
                              NameCase{2, cl_soldier, 3, 0}, NameCase{0, cl_apeman, 1, 28}}) {
        thumancreate n = human_at(0, 0, c.cls);
        n.unitcr.nplaced = false;
        n.unitcr.nnat = c.nation;
        n.njmeno.clear();
        create_human(n, false);
        EXPECT_EQ(tables.back(), (std::pair<int, int>{c.table, c.index})) << int(c.cls);
    }

    // Voices: 2r + 1 for men, 2r + 2 for women, 10 more for Russians, 255 for apemen.
    TQVHuman v;
    v.pohlavi = 1;
    v.narod = nat_ru;
    v.povolani = cl_soldier;
    Assign_human_voice(v);
    // The random r runs from 0 to 2, so a Russian man gets 2r + 1 + 10: 11, 13 or 15. The American
    // woman below gets 2, 4 or 6.
    EXPECT_TRUE(v.Voice == 11 || v.Voice == 13 || v.Voice == 15) << int(v.Voice);
    TQVHuman w;
    w.pohlavi = 2;
    w.narod = nat_am;
    w.povolani = cl_soldier;
    Assign_human_voice(w);
    EXPECT_TRUE(w.Voice == 2 || w.Voice == 4 || w.Voice == 6) << int(w.Voice);
    TQVHuman ape;
    ape.povolani = cl_apeman;
    // A voice set beforehand must be overwritten for an apeman.
    ape.Voice = 3;
    Assign_human_voice(ape);
    EXPECT_EQ(ape.Voice, 255);

    // Side change and new clothes regenerate the portrait.
    h->strana = 3;
    change_human_side(*h);
    // The mask drops the top byte of the rules' colour, so just the 24 colour bits are compared.
    EXPECT_EQ(static_cast<uint32_t>(last->BarvaStrany.Barva), defsides.sides[3].color & 0xFFFFFF);
    EXPECT_EQ(last->generated, 2);
    change_human_face(*h);
    EXPECT_EQ(last->Vlastnosti[3], 100);
    EXPECT_EQ(last->generated, 3);
}

TEST_F(UnitCreators, ExperienceLimitsFollowTheMissions) {
    std::vector<int32_t> skipped;
    CreationHooks.skip_mission = [&](TQVHuman&, int32_t m) { skipped.push_back(m); };
    mission_number = 5;
    thumancreate r = human_at(0, 0);
    r.unitcr.nplaced = false;
    // The human last served in mission 2 and now is in 5, so the missions strictly between, 3 and
    // 4, are reported as skipped, in rising order. The creator then resets the field in the
    // record.
    r.nlastmission = 2;
    TQVHuman* h = create_human(r, false);
    EXPECT_EQ(skipped, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(r.nlastmission, 0);
    EXPECT_EQ(h->last_mission, 5);
    EXPECT_EQ(h->limits[1], mission_exp_limits[5] * 30);
    // In multiplayer the limit is -1 instead of a value from mission_exp_limits. The flag is read
    // during creation, so it has to be set before the call.
    Multiplayer = true;
    h = create_human(r, false);
    EXPECT_EQ(h->limits[4], -1);
    Multiplayer = false;
    mission_number = 0;
}

} // namespace
} // namespace kelm
