/*
 * Writes units and obstacles into the hex grid, takes them out again and compares what the hexes
 * hold before, between and after. The hexes keep plain pointers to objects that live on each
 * test's stack, so the fixture builds a new map for every test and clears the global obstacle
 * table on both sides of it. The unit tests read the occupant, the six direction bits that a unit
 * leaves on the hexes around it and the drawing flags; the obstacle test reads the blocking values
 * and the numbering of the table. Hooks stand in for movement, sight and time fields where a test
 * needs to count calls or fix an answer.
 */
#include "core/diag/assertion.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace kelm {
namespace {

struct Placement : ::testing::Test {
    // The obstacle count and table are global and outlive a map, so they are emptied before the
    // test as well as after it.
    void SetUp() override {
        map_create(30, 30);
        init_side_fog();
        nprekazek = 0;
        prekazky.fill(nullptr);
    }
    // The table may still point at obstacles of the finished test's stack, and the hook may be
    // that test's stub; neither may reach the next test.
    void TearDown() override {
        map_kill(map);
        map = nullptr;
        nprekazek = 0;
        prekazky.fill(nullptr);
        zkus_jet1_hook = nullptr;
    }
    // The three fields of every hex in row order. The defaulted comparison goes element by
    // element, so a single hex that differs in one field makes two snapshots unequal.
    struct Snapshot {
        std::vector<TQVUnit*> jedn;
        std::vector<uint8_t> okolni, kreslit;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snap() const {
        Snapshot s;
        for (int y = 0; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                s.jedn.push_back(hexes[y][x].jedn);
                s.okolni.push_back(hexes[y][x].okolni);
                s.kreslit.push_back(hexes[y][x].kreslit);
            }
        return s;
    }
    // Counts the hexes that name u as their occupant; a unit's footprint size when it lies wholly
    // on the map, 0 once it is removed.
    int count_jedn(const TQVUnit* u) const {
        int n = 0;
        for (int y = 0; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                n += hexes[y][x].jedn == u;
        return n;
    }
    // Counts set direction bits, not hexes: a hex holding 2 | 16 adds two. The mask 63 keeps the
    // six direction bits and leaves out bit 64, which a test sets on purpose.
    int count_bits() const {
        int n = 0;
        for (int y = 0; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                n += std::popcount(static_cast<unsigned>(hexes[y][x].okolni & 63));
        return n;
    }
};

TEST_F(Placement, EverySizeAndFacingIsUndoneExactly) {
    struct Case {
        uint8_t size;
        int hexes;
        int ring;
    };
    // Offsets from the unit's own hex, which is the point (0, 0); count has to agree with the
    // number of points.
    auto custom = std::make_shared<thexshape>();
    custom->points = {{0, 0}, {1, 0}, {1, 1}, {0, -1}, {2, 1}};
    custom->count = 5;
    // Bit 64 lies outside the six direction bits. With it set everywhere, a removal that zeroed
    // the whole byte instead of its own bits would show up in the snapshot.
    for (int y = 0; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            hexes[y][x].okolni = 64;
    // The ring numbers are those of the hexes around the footprint, one bit each: a block of 7 has
    // 12 around it, a block of 19 has 18. The custom shape's -1 skips the ring check.
    for (const Case& c :
         {Case{velikost1, 1, 6}, Case{velikost2, 2, 8}, Case{velikost7, 7, 12},
          Case{velikost10, 10, 14}, Case{velikost19, 19, 18}, Case{velikostcustom, 5, -1}})
        for (uint8_t s = 0; s < 6; ++s) {
            // A new vehicle for every facing, so its placement and sight counts start afresh.
            TQVVehicle v;
            v.velikost = c.size;
            v.smer = s;
            // Far enough from the edges that even the 19-hex size loses no hex.
            v.xs = 16;
            v.ys = 14;
            v.strana = 2;
            if (c.size == velikostcustom) v.tvar = custom;
            const Snapshot before = snap();
            place_unit(&v, false);
            EXPECT_EQ(hexes[14][16].jedn, &v);
            EXPECT_EQ(hexes[14][16].kreslit & 3, 3);
            EXPECT_EQ(count_jedn(&v), c.hexes) << int(c.size) << " facing " << int(s);
            if (c.ring >= 0) {
                EXPECT_EQ(count_bits(), c.ring) << int(c.size) << " facing " << int(s);
            }
            EXPECT_EQ(v.Testovaci, 1);
            EXPECT_EQ(v.kdokolikvidi[2], 1); // its own group
            remove_unit(&v, false);
            EXPECT_EQ(v.Testovaci, 0);
            EXPECT_TRUE(snap() == before) << int(c.size) << " facing " << int(s);
        }
}

// A unit of a fixed size facing d covers its facing-0 footprint turned d times by
// (x, y) -> (x - y, x), and marks each ring hex turned the same way with its direction bit
// turned from k to k + d.
TEST_F(Placement, EveryFacingTurnsTheFootprintAndItsRing) {
    // The window spans four hexes each way: the 19-hex block reaches two from its centre and its
    // ring three, so nothing the unit marks falls outside.
    constexpr int32_t x0 = 16, y0 = 14, reach = 4;
    struct Mark {
        int32_t dx, dy;
        bool covered;
        uint8_t ring;
        // The order has no meaning of its own. It lets two lists be sorted alike before they are
        // compared, since turned marks no longer come in scanning order.
        bool operator<(const Mark& o) const {
            return std::tie(dx, dy, covered, ring) < std::tie(o.dx, o.dy, o.covered, o.ring);
        }
        bool operator==(const Mark&) const = default;
    };
    // Collects the hexes around (x0, y0) that the unit covers or marks, as offsets, and drops the
    // untouched ones.
    const auto marks_of = [&](const TQVUnit* u) {
        std::vector<Mark> m;
        for (int32_t dy = -reach; dy <= reach; ++dy)
            for (int32_t dx = -reach; dx <= reach; ++dx) {
                const thex& h = hexes[y0 + dy][x0 + dx];
                const bool covered = h.jedn == u;
                const auto ring = static_cast<uint8_t>(h.okolni & 63);
                if (covered || ring) m.push_back({dx, dy, covered, ring});
            }
        std::sort(m.begin(), m.end());
        return m;
    };
    for (const uint8_t size : {velikost1, velikost2, velikost7, velikost10, velikost19}) {
        std::vector<Mark> facing0;
        for (uint8_t d = 0; d < 6; ++d) {
            TQVVehicle v;
            v.velikost = size;
            v.smer = d;
            v.xs = x0;
            v.ys = y0;
            place_unit(&v, false);
            const std::vector<Mark> got = marks_of(&v);
            remove_unit(&v, false);
            // Facing 0 is the reference for the other five. It must not be empty, or later facings
            // could match by having no marks either.
            if (d == 0) {
                facing0 = got;
                ASSERT_FALSE(facing0.empty());
                continue;
            }
            std::vector<Mark> want;
            for (Mark m : facing0) {
                // Six turns bring an offset back: (1, 0) goes to (1, 1), (0, 1), (-1, 0), (-1,
                // -1), (0, -1) and (1, 0) again.
                for (uint8_t t = 0; t < d; ++t)
                    m = {m.dx - m.dy, m.dx, m.covered, m.ring};
                // A rotation within six bits: bits pushed past bit 5 come back in at the bottom.
                // For d = 3, bit 4 (16) shifts out on the left and returns as 16 >> 3 = 2, bit 1.
                m.ring = static_cast<uint8_t>(((m.ring << d) | (m.ring >> (6 - d))) & 63);
                want.push_back(m);
            }
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want) << "size " << int{size} << " facing " << int{d};
        }
    }
}

TEST_F(Placement, TwoHexUnitFacingOneAndWhatGroupsSee) {
    TQVHuman h;
    h.velikost = velikost2;
    h.smer = 1;
    h.xs = 10;
    h.ys = 10;
    h.strana = 3;
    // Group 1 sees both hexes the unit will cover, (10, 10) and (9, 10). Group 4 sees (11, 10),
    // which a unit with facing 1 does not cover, so its count must stay 0.
    jakvidet(10, 10, 1) = 1;
    jakvidet(9, 10, 1) = 1;
    jakvidet(11, 10, 4) = 1;
    place_unit(&h, false);
    EXPECT_EQ(hexes[10][9].jedn, &h);
    EXPECT_EQ(count_jedn(&h), 2);
    EXPECT_EQ(h.kdokolikvidi[1], 2);
    EXPECT_EQ(h.kdokolikvidi[4], 0);
    EXPECT_EQ(h.kdokolikvidi[3], 1);
    h.viditelnost = 1; // observer count must be greater than it
    // The sight counts are worked out while placing, so the unit is lifted and set down again for
    // the new viditelnost to show: one observer is not more than 1, and group 1 drops from 2 to 0.
    remove_unit(&h, false);
    place_unit(&h, false);
    EXPECT_EQ(h.kdokolikvidi[1], 0);
    remove_unit(&h, false);
}

TEST_F(Placement, EdgesOverlapsAndUnplacedUnits) {
    TQVVehicle big;
    big.velikost = velikost19;
    big.xs = 1;
    big.ys = 1;
    place_unit(&big, false);
    EXPECT_EQ(count_jedn(&big), 11); // the hexes beyond the edge are skipped
    remove_unit(&big, false);
    EXPECT_EQ(count_jedn(&big), 0);

    TQVHuman a, b;
    a.velikost = b.velikost = velikost1;
    // One hex lies between a and b and belongs to both rings, so each removal must clear its own
    // bit and leave the other's.
    a.xs = 10, a.ys = 10;
    b.xs = 12, b.ys = 10;
    place_unit(&a, false);
    place_unit(&b, false);
    // (11, 10) lies right of a (bit 4) and left of b (bit 1).
    EXPECT_EQ(hexes[10][11].okolni, 2 | 16);
    remove_unit(&a, false);
    EXPECT_EQ(hexes[10][11].okolni, 2);
    remove_unit(&b, false);
    EXPECT_EQ(hexes[10][11].okolni, 0);

    TQVVehicle seven;
    seven.velikost = velikost7;
    seven.xs = 10, seven.ys = 10;
    place_unit(&seven, false);
    // Puts a on a hex the seven-hex vehicle already covers, so that the hex names a when the
    // vehicle is removed.
    a.xs = 11, a.ys = 10;
    place_unit(&a, false);
    remove_unit(&seven, false);
    EXPECT_EQ(hexes[10][11].jedn, nullptr); // cleared whatever it held

    TQVHuman unplaced;
    unplaced.velikost = velikost1;
    unplaced.xs = 5, unplaced.ys = 5;
    // A unit with this activity is passed over when placing: no hex names it and its placement
    // count stays 0.
    unplaced.SetActivity(act_unplaced);
    place_unit(&unplaced, false);
    EXPECT_EQ(hexes[5][5].jedn, nullptr);
    EXPECT_EQ(unplaced.Testovaci, 0);
}

TEST_F(Placement, TheUnitAcrossTwoHexesAndSightHooks) {
    int adds = 0, removes = 0;
    const auto sight = rozhledni_se_hook;
    // The replacement refers to this test's two counters, so the saved hook must be back before
    // they go out of scope.
    rozhledni_se_hook = [&](TQVUnit&, bool add) { (add ? adds : removes)++; };
    TQVHuman h;
    h.velikost = velikost1;
    h.xs = 10, h.ys = 10;
    // The unit stands on its own hex and on (dalsix, dalsiy) at once. It is placed and removed
    // once for each, which gives two sight calls either way and a Testovaci of 2, while xs ends
    // where it was.
    h.nadvou = true;
    h.dalsix = 11, h.dalsiy = 10, h.dalsismer = 1;
    place_unit_correctly(&h, true);
    EXPECT_EQ(hexes[10][10].jedn, &h);
    EXPECT_EQ(hexes[10][11].jedn, &h);
    EXPECT_EQ(h.xs, 10);
    EXPECT_EQ(h.Testovaci, 2);
    remove_unit_correctly(&h, true);
    EXPECT_EQ(count_jedn(&h), 0);
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(removes, 2);
    rozhledni_se_hook = sight;
}

// Placing a time lapser, a vehicle or a building whose base weapon is the lapser, puts its
// field down unless one is already placed; no other unit has a field.
TEST_F(Placement, TimeLapsersPutTheirFieldDownWhenPlaced) {
    constexpr int32_t lapser = 49, improved = 60, laser = 9;
    std::vector<int32_t> saved;
    for (const int32_t w : {lapser, improved, laser})
        saved.push_back(defvehicles.weapons[w].base_weapon);
    // Fixes the relations whatever the rules say: 49 counts by its own number, 60 through its base
    // weapon 49, and 9 has no link to the lapser.
    defvehicles.weapons[lapser].base_weapon = 0;
    defvehicles.weapons[improved].base_weapon = lapser;
    defvehicles.weapons[laser].base_weapon = 0;
    const auto saved_hook = Place_TimeLapser_hook;
    int fields = 0;
    Place_TimeLapser_hook = [&](TQVUnit&) { ++fields; };
    TQVVehicle vehicle;
    TQVBuilding building;
    TQVHuman human;
    const struct {
        TQVUnit* unit;
        int32_t weapon;
        int16_t placed_x; // column of a field already down, 0 for none
        int expected;
    } cases[] = {
        {&vehicle, lapser, 0, 1},  {&vehicle, improved, 0, 1}, {&vehicle, laser, 0, 0},
        {&vehicle, lapser, 12, 0}, {&building, lapser, 0, 1},  {&building, improved, 0, 1},
        {&building, laser, 0, 0},  {&building, lapser, 12, 0}, {&human, 0, 0, 0},
    };
    for (const auto& c : cases) {
        c.unit->velikost = velikost1;
        c.unit->xs = 10, c.unit->ys = 10;
        // Column 0 means that no field is down, whatever the row; 12 marks one as already placed
        // and must keep the count at 0.
        c.unit->LapserPlaced = {c.placed_x, 10};
        vehicle.zbran = building.zbran = static_cast<uint8_t>(c.weapon);
        fields = 0;
        place_unit(c.unit, false);
        EXPECT_EQ(fields, c.expected) << "kind " << int{c.unit->FTyp} << ", weapon " << c.weapon;
        remove_unit(c.unit, false);
    }
    Place_TimeLapser_hook = saved_hook;
    // Walks the weapons in the order they were saved, so index i finds the matching value.
    for (size_t i = 0; const int32_t w : {lapser, improved, laser})
        defvehicles.weapons[w].base_weapon = saved[i++];
}

TEST_F(Placement, PlacementTestsAndCrates) {
    // Every hex passes the movement test, which leaves occupancy to decide in the checks on the
    // crate.
    zkus_jet1_hook = [](int32_t, int32_t, int32_t) { return 1; };
    TQVUnit crate;
    crate.velikost = velikost1;
    crate.xs = 10, crate.ys = 10;
    EXPECT_TRUE(can_place_unit(&crate));
    TQVHuman blocker;
    blocker.velikost = velikost1;
    blocker.xs = 10, blocker.ys = 10;
    place_unit(&blocker, false);
    EXPECT_FALSE(can_place_unit(&crate));
    // With 0 the occupied hex makes the call fail and the crate keeps its position; with 2 it
    // finds another hex.
    EXPECT_FALSE(Place_crate(&crate, 0));
    EXPECT_EQ(crate.xs, 10);
    // Sets the old hex as the step's target, so that a target left unchanged by the move would be
    // noticed.
    crate.dalsix = crate.dalsiy = 10;
    ASSERT_TRUE(Place_crate(&crate, 2));
    EXPECT_TRUE(crate.placed);
    // Packs column and row into one number, 1010 for (10, 10). On a map this small no other hex
    // gives the same value.
    EXPECT_NE(crate.xs * 100 + crate.ys, 1010);
    EXPECT_EQ(hexes[crate.ys][crate.xs].jedn, &crate);
    // Set down on another hex, its step ends there too (a save loaded makes it so): no trace of
    // the hex it was meant for.
    EXPECT_EQ(crate.dalsix, crate.xs);
    EXPECT_EQ(crate.dalsiy, crate.ys);
    hexes[3][3].typ = hexhranicni;
    EXPECT_FALSE(HexIsFree(3, 3));
    EXPECT_FALSE(HexIsFree(-1, 3));
    TQVVehicle v;
    v.velikost = velikost7;
    EXPECT_FALSE(can_place_unit(&v)); // no drive test yet: never
}

TEST_F(Placement, Obstacles) {
    // Sized at once and never grown, since the table keeps the obstacles' addresses.
    std::vector<tprekazka> obs(5);
    for (int i = 0; i < 5; ++i) {
        obs[i].xs = 5 + 4 * i;
        obs[i].ys = 5;
        obs[i].velikost = 1;
        place_env(&obs[i]);
    }
    EXPECT_EQ(nprekazek, 5);
    EXPECT_EQ(hexes[5][5].blokovano, 10);
    EXPECT_EQ(hexes[5][6].blokovano, 2);
    EXPECT_EQ(hexes[5][5].kreslit, 12);
    // The table runs from 1 without gaps. Removing number 3 moves the last obstacle into its slot:
    // obs[4] goes from 5 to 3, and slot 5 is emptied.
    remove_env(&obs[2]);
    EXPECT_EQ(nprekazek, 4);
    EXPECT_EQ(prekazky[3], &obs[4]);
    EXPECT_EQ(obs[4].cislo, 3);
    EXPECT_EQ(prekazky[5], nullptr);
    EXPECT_EQ(hexes[5][13].prek, nullptr);
    EXPECT_EQ(hexes[5][13].blokovano, 10); // blocking is recomputed by the caller
    tprekazka stranger;
    // Claims number 1, a slot that belongs to obs[0]; the mismatch has to throw and not remove the
    // wrong obstacle.
    stranger.xs = 2, stranger.ys = 2, stranger.cislo = 1;
    EXPECT_THROW(remove_env(&stranger), EAssertionFailed);

    tprekazka big;
    big.xs = 15, big.ys = 15, big.velikost = 3;
    place_env_to_map(&big);
    // An obstacle of size 3 covers its hex and the six neighbours, 7 in all. The neighbours
    // themselves get no blocking value, but all 12 hexes at distance 2 do.
    int prek = 0, ring2 = 0;
    for (int y = 0; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            prek += hexes[y][x].prek == &big;
            const int d = vzdalenost(x, y, 15, 15);
            if (d == 1) {
                EXPECT_EQ(hexes[y][x].blokovano, 0);
            }
            if (d == 2) ring2 += hexes[y][x].blokovano == 2;
        }
    EXPECT_EQ(prek, 7);
    EXPECT_EQ(ring2, 12);
    remove_env_from_map(&big);
    EXPECT_EQ(hexes[15][16].prek, nullptr);
}

} // namespace
} // namespace kelm
