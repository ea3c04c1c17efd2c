// Stat previews on stand-by units and the side strength over the demo rules.
#include "map/bases.h"
#include "map/stat_preview.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_stats.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"

#include <tuple>

namespace kelm {
namespace {

using test::CreationTest;

// Both tests write to rule tables and globals, so bases and techs are reset before and after each
// one; TearDown does this before handing over to the base fixture.
struct StatPreview : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        clear_bases();
        init_techs();
    }
    void TearDown() override {
        clear_bases();
        init_techs();
        CreationTest::TearDown();
    }
    // Rows begin at different columns, so positions are counted from the first column of row 15,
    // where this file puts its units.
    int cx() const { return map->hminx[15] + 10; }
    TQVHuman* soldier(int x, int side = 1) {
        thumancreate r = human_at(x, 15, cl_soldier, side);
        TQVHuman* h = create_human(r, false);
        // Skills are replaced after creation, so the derived parameters must be worked out again
        // before a test reads them.
        h->skills = {0, 3, 0, 2, 0};
        update_human_parameters(*h);
        return h;
    }
};

TEST_F(StatPreview, PreviewsLeaveRealUnitsAlone) {
    EXPECT_EQ(imagine(nullptr, nullptr, 0), TUnitFigures{});
    TQVHuman* h = soldier(cx());
    const TUnitFigures real = get_unit_parameters(h);
    EXPECT_EQ(imagine(nullptr, h, 0), real) << "the human alone as it is";
    EXPECT_GT(real.range, 0);
    EXPECT_EQ(real.eff2, get_human_efficiency(*h, 2));
    // A nonzero class asks for the figures the human would have in that class; 0 above kept its
    // own.
    const TUnitFigures as_mechanic = imagine(nullptr, h, cl_mechanic);
    EXPECT_EQ(h->povolani, cl_soldier) << "the real human keeps its class";
    EXPECT_NE(as_mechanic, real);

    // A computer-driven vehicle takes no human in: the same as alone.
    tvehiclecreate r = vehicle_at(cx() + 3, 15, 1, 3);
    TQVVehicle* v = create_vehicle(r);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(imagine(v, h, 0), imagine(v, nullptr, 0));
    EXPECT_EQ(fict_v->driver, nullptr);
    EXPECT_EQ(fict_v->Remote_driver, nullptr);
    EXPECT_EQ(v->driver, nullptr);
    r = vehicle_at(cx() + 6, 15, 1, 1);
    TQVVehicle* manual = create_vehicle(r);
    imagine(manual, h, 0);
    EXPECT_EQ(fict_v->driver, fict_h);
    EXPECT_EQ(manual->driver, nullptr);
    EXPECT_EQ(h->jeuvnitr, nullptr);

    // An armoury: empty it has no range; with the soldier, the soldier's figures and range.
    const int32_t kind = defbuildings.buildings[9].kind;
    // The kind belongs to the shared building table, so it is set before the building is created
    // and put back at the end.
    defbuildings.buildings[9].kind = bud_armoury;
    tbuildingcreate b = building_at(cx() - 4, 15, 9);
    TQVBuilding* armoury = create_building(b);
    ASSERT_NE(armoury, nullptr);
    const TUnitFigures empty = imagine(armoury, nullptr, 0);
    EXPECT_EQ(empty.range, 0);
    EXPECT_EQ(std::tuple(empty.eff1, empty.eff2, empty.eff3), std::tuple(0, 0, 0));
    const TUnitFigures manned = imagine(armoury, h, 0);
    // The expected values come from fict_h, which still holds the soldier as the preview just
    // above left it.
    EXPECT_EQ(manned.range, fict_h->max_dosah_utoku);
    EXPECT_EQ(manned.eff1, get_human_efficiency(*fict_h, 1));
    EXPECT_EQ(armoury->nuvnitr, 0);
    defbuildings.buildings[9].kind = kind;
}

TEST_F(StatPreview, SideStrength) {
    EXPECT_EQ(side_strength(1), TSideStrength{});
    // One soldier: its share, then divided by 200.
    TQVHuman* h = soldier(cx());
    const int64_t e = get_h_eff_extra(h->povolani, h->skills[1]);
    // Multiplying comes before the truncating division by 256, in 64 bits; the division by 200
    // follows as a second truncation.
    const int64_t people = (h->health - 240) * (int64_t{h->obrana} * e) / 256;
    EXPECT_EQ(side_strength(1).people, people / 200);
    EXPECT_EQ(side_strength(2), TSideStrength{}) << "another side";
    // At 250 the factor health - 240 would still be 10, yet the expected share is zero.
    h->health = 250;
    EXPECT_EQ(side_strength(1).people, 0) << "at the health limit";
    h->health = 1000;

    // A vehicle counts its chassis defence, its strength and health above 240 (230 for a
    // nation-3 vehicle of a side with limited teleport).
    tvehiclecreate r = vehicle_at(cx() + 3, 15, 1, 1);
    TQVVehicle* v = create_vehicle(r);
    ASSERT_NE(v, nullptr);
    const int64_t ev = get_v_eff_extra(*v);
    ASSERT_GT(ev, 0);
    const int64_t defend = defvehicles.chassis[v->podvozek].defend;
    // 760 is health 1000 less 240. With nation 3 and the tech below, the allowance drops to 230,
    // giving 770 with the same ev.
    EXPECT_EQ(side_strength(1).vehicles, defend * ev * 760 / 256 / 260);
    v->narod = 3;
    techs[tech_LimTeleport][1].res = true;
    EXPECT_EQ(side_strength(1).vehicles, defend * ev * 770 / 256 / 260);
    v->out_of_fuel = true;
    EXPECT_EQ(side_strength(1).vehicles, 0);
    v->out_of_fuel = false;
    // The side's only armed vehicle a double laser: nothing.
    const int32_t base = defvehicles.weapons[v->zbran].base_weapon;
    defvehicles.weapons[v->zbran].base_weapon = weap_us_DoubleLaser;
    // The strength is read again because the weapon's table entry changed; if it were not
    // positive, a zero total would prove nothing about the laser rule.
    const int64_t laser_e = get_v_eff_extra(*v);
    if (laser_e > 0) {
        EXPECT_EQ(side_strength(1).vehicles, 0);
    }
    defvehicles.weapons[v->zbran].base_weapon = base;
}

} // namespace
} // namespace kelm
