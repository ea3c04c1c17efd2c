// The skirmish computer player's settings as scripts give them, and the vehicles leaving a
// factory that join the nearest skirmish macro of their side.
#include "ai/macros.h"
#include "map/unit_creators.h"
#include "rules/unit_lookups.h"
#include "sail/runtime/values.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

// A script value built from nested initialiser lists of integers.
struct V {
    bool is_list = false;
    int32_t n = 0;
    std::vector<V> items;
    V(int32_t value) : n(value) {}
    V(std::initializer_list<V> list) : is_list(true), items(list) {}
    tvalue make() const {
        tvalue v;
        if (!is_list) {
            set_int(v, n);
            return v;
        }
        empty_list(v);
        for (const V& i : items)
            add_item_at_end(v, i.make());
        return v;
    }
};

class SkirmishSettingsTest : public ::testing::Test {
protected:
    std::unique_ptr<TSimWorld> world = std::make_unique<TSimWorld>(40, 40, 9);
    void SetUp() override { init_mc(); }
    void TearDown() override { init_mc(); }

    static int32_t Open(int32_t side) {
        const int32_t id = get_new_mc_id();
        tmc& m = mc[static_cast<size_t>(mc_slot(id))];
        m.id = id;
        m.typ = mc_skirmish;
        StartMcSkirmish(mc_slot(id));
        m.ski->side = static_cast<int16_t>(side);
        return mc_slot(id);
    }
    static TMcSkirmish& Ski(int32_t slot) { return *mc[static_cast<size_t>(slot)].ski; }
    TQVVehicle* Vehicle(int32_t x, int32_t y, int32_t side) {
        tvehiclecreate r;
        r.unitcr.x = x;
        r.unitcr.y = y;
        r.unitcr.nplaced = true;
        r.unitcr.side = static_cast<uint8_t>(side);
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.chas = r.eng = r.weap = 1;
        r.con = 1;
        return create_vehicle(r);
    }
    // A group taking the vehicle parts of Vehicle(): chassis, engine, weapon 1 and control 1.
    static int32_t Group(int32_t slot, int32_t number, int32_t weapon = 1) {
        const tvalue one = V{1}.make(), w = V{weapon}.make();
        return McSkirmishVehGroup(slot, number, &one, 4, &w, &one, &one);
    }
};

TEST_F(SkirmishSettingsTest, PositionListsKeepFifteenAndStopAtABadEntry) {
    const int32_t s = Open(1);
    V depot{1};
    for (int32_t i = 1; i <= 16; ++i)
        depot.items.push_back(V{i, i + 1, i % 6});
    const tvalue list = V{depot, V{5, V{7, 8, 2}}, V{13, V{1, 1, 1}}, V{6, V{9, 9, 9}}}.make();
    McSkirmishPosList(s, &list);
    const TMcSkirmish& k = Ski(s);
    EXPECT_EQ(k.defb[0][15].x, 15);
    EXPECT_EQ(k.defb[0][15].y, 16);
    EXPECT_EQ(k.defb[4][1].x, 7);
    EXPECT_EQ(k.defb[4][1].s, 2);
    // The name 13 ends the reading: group 6 stays empty.
    EXPECT_TRUE(k.defb[5][1].empty());
    // A position missing its direction ends it as well; the new list cleared the old one.
    const tvalue second = V{V{2, V{3, 3, 1}, V{4, 4}, V{5, 5, 5}}, V{12, V{1, 2, 3}}}.make();
    McSkirmishPosList(s, &second);
    EXPECT_TRUE(Ski(s).defb[0][1].empty());
    EXPECT_EQ(Ski(s).defb[1][1].x, 3);
    EXPECT_TRUE(Ski(s).defb[1][2].empty());
    EXPECT_TRUE(Ski(s).defb[11][1].empty());
}

TEST_F(SkirmishSettingsTest, StrategyItemsAndTheirMissingValues) {
    const int32_t s = Open(1);
    const tvalue list = V{V{1, 0, 2}, V{3, 48}, V{4, 2, 5}, V{5, 1, 3}, V{6, 1, 4},
                          V{7, 20},   V{8, 3},  V{8},       V{2, 4},    V{1, 9, 9}}
                            .make();
    McSkirmishStrategy(s, &list);
    const auto& l = Ski(s).mainlist;
    // The upgrade lacking its position is kept, and ends the reading.
    ASSERT_EQ(l.size(), 9u);
    struct {
        titemtype type;
        int32_t kind, posb, deft, post;
    } expected[] = {
        {titemtype::i_building, 0, 2, 0, 0},   {titemtype::i_research, 0, 48, 0, 0},
        {titemtype::i_vehicle, 0, 0, 2, 5},    {titemtype::i_turret, 0, 0, 1, 3},
        {titemtype::i_turret_upg, 0, 0, 1, 4}, {titemtype::i_material, 0, 0, 20, 0},
        {titemtype::i_blank, 0, 0, 2, 0},      {titemtype::i_blank, 0, 0, 0, 0},
        {titemtype::i_building, 4, 0, 0, 0},
    };
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].itemtype, expected[i].type) << i;
        EXPECT_EQ(std::vector<int32_t>({l[i].kind, l[i].posb, l[i].deft, l[i].post}),
                  std::vector<int32_t>(
                      {expected[i].kind, expected[i].posb, expected[i].deft, expected[i].post}))
            << i;
    }
}

TEST_F(SkirmishSettingsTest, VehicleGroupsAndFortificationRecipes) {
    const int32_t s = Open(1);
    for (int32_t g = 1; g <= maxvehgroup; ++g)
        EXPECT_EQ(Group(s, 0), g);
    // All enabled: a new group is refused and nothing changes.
    EXPECT_EQ(Group(s, 0, 9), 0);
    EXPECT_EQ(Ski(s).vehgroup[1].weapon, (tplist{1}));
    EXPECT_EQ(Ski(s).vehgroup[3].parking.ar, 4);
    EXPECT_EQ(Group(s, 21), 0);
    // A missing weapon list disables the group; its lists stay.
    const tvalue one = V{1}.make();
    EXPECT_EQ(McSkirmishVehGroup(s, 3, &one, 4, nullptr, &one, &one), 0);
    EXPECT_FALSE(Ski(s).vehgroup[3].enabled);
    EXPECT_EQ(Ski(s).vehgroup[3].chassis, (tplist{1}));
    EXPECT_EQ(Group(s, 0), 3);
    const tvalue kinds = V{32, 33}.make(), weapons = V{2}.make();
    EXPECT_EQ(McSkirmishFortification(s, 0, &kinds, &weapons), 1);
    EXPECT_EQ(McSkirmishFortification(s, 0, &kinds, &weapons), 2);
    EXPECT_EQ(McSkirmishFortification(s, 11, &kinds, &weapons), 0);
    EXPECT_EQ(Ski(s).deftur[2].kind, (tplist{32, 33}));
}

TEST_F(SkirmishSettingsTest, ANewVehicleJoinsTheNearerMacroAndAFittingGroup) {
    const TQVBuilding* near_depot = world->AddBuilding(find_building(0, 1), 10, 10, 1);
    const TQVBuilding* far_depot = world->AddBuilding(find_building(0, 1), 32, 32, 1);
    const int32_t far = Open(1), near = Open(1), other_side = Open(2);
    Ski(far).depot = far_depot->cislo;
    Ski(near).depot = near_depot->cislo;
    for (int32_t s : {far, near, other_side}) {
        Group(s, 1, 7);
        Group(s, 2);
        Group(s, 3);
    }
    // The strategy asks for one vehicle of group 3 before anything goes to group 2.
    const tvalue strategy = V{V{4, 3, 1}, V{3, 48}}.make();
    McSkirmishStrategy(near, &strategy);
    TQVVehicle* first = Vehicle(12, 12, 1);
    TQVVehicle* second = Vehicle(12, 13, 1);
    ASSERT_TRUE(first && second);
    McSkirmish_zaeviduj_vozidlo(*first);
    McSkirmish_zaeviduj_vozidlo(*second);
    EXPECT_EQ(Ski(near).vehgroup[3].vehnumbers.n, 1);
    EXPECT_EQ(Ski(near).vehgroup[3].vehnumbers.items[1], first->cislo);
    EXPECT_EQ(Ski(near).vehgroup[2].vehnumbers.items[1], second->cislo);
    EXPECT_EQ(Ski(near).park.n, 2);
    EXPECT_EQ(Ski(far).park.n, 0);
    EXPECT_EQ(Ski(other_side).park.n, 0);
    // A vehicle that fits no group stays out of the park.
    Ski(near).vehgroup[2].enabled = Ski(near).vehgroup[3].enabled = false;
    TQVVehicle* third = Vehicle(12, 14, 1);
    McSkirmish_zaeviduj_vozidlo(*third);
    EXPECT_EQ(Ski(near).park.n, 2);
    McSkirmishParking(near, first->cislo, false);
    EXPECT_FALSE(is_in_sezn(first->cislo, Ski(near).park));
}

} // namespace
} // namespace kelm::test
