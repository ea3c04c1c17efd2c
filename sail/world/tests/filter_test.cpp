// The unit filter language and the four filter built-ins on a small world.
#include "map/map_areas.h"
#include "rules/unit_table.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

// Runs filter expressions over three humans and compares the unit numbers they select, in order,
// with lists built in C++. SetUp creates the units after the base fixture has its world, and each
// test pastes their numbers into script text. Tests that need an area fill the global area table
// themselves and clear it again before checking results.
class FilterTest : public WorldScriptTest {
protected:
    int32_t a = 0, b = 0, c = 0; // side 1 soldier, side 2 soldier, side 1 engineer
    void SetUp() override {
        WorldScriptTest::SetUp();
        // The last two arguments are side and class, so a and b differ in side, and a and c in
        // class.
        a = world->AddHuman(world->cx(), world->cy(), 1, 1)->cislo;
        b = world->AddHuman(world->cx() + 2, world->cy(), 2, 1)->cislo;
        c = world->AddHuman(world->cx() + 4, world->cy(), 1, 2)->cislo;
    }
    // Writes numbers the way the script log prints a list, with commas and no spaces; the length
    // test leaves out the comma before the first number.
    std::string L(std::initializer_list<int32_t> v) {
        std::string s = "[";
        for (int32_t x : v)
            s += (s.size() > 1 ? "," : "") + std::to_string(x);
        return s + "]";
    }
};

TEST_F(FilterTest, TheLanguagesEdgeCases) {
    const std::string all = L({a, b, c});
    // Two f_not cancel out, and a plain list of conditions means that all must hold. With no
    // conditions f_or selects nobody, while f_and and the empty filter select everyone.
    const Log out = Eval({
        "FilterAllUnits([f_not, [f_side, 1]])",
        "FilterAllUnits([f_not, f_not, [f_side, 1]])",
        "FilterAllUnits([[f_side, 1], [f_class, 2]])",
        "FilterAllUnits([f_or])",
        "FilterAllUnits([f_and])",
        "FilterAllUnits([])",
        "FilterAllUnits([f_or, [f_side, 2], [f_class, 2]])",
        "UnitFilter(" + L({c, a, c, 9999}) + ", [f_side, 1])",
        "FilterAllUnits([f_distxy, " + std::to_string(world->cx()) + ", " +
            std::to_string(world->cy()) + ", 2])",
        "FilterAllUnits([f_type, unit_vehicle])",
    });
    // UnitFilter keeps the order and the repeats of the list it is given and drops the unused
    // number 9999, giving c, a, c. The distance limit is inclusive: b, exactly 2 hexes away, is
    // selected.
    EXPECT_EQ(out, (Log{L({b}), L({a, c}), L({c}), "[]", all, all, L({b, c}), L({c, a, c}),
                        L({a, b}), "[]"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilterTest, ErrorsMakeTheFilterFalseAndAreReported) {
    // An error falsifies only the condition it occurs in. In the f_or case the broken f_side is
    // false, but the second one still selects b, and the script goes on to log 7.
    const Log out = Eval({"FilterAllUnits([f_side, 1, 2])", "FilterAllUnits([f_side])",
                          "FilterAllUnits([f_and, 5])", "FilterAllUnits([f_ok, 1])",
                          "FilterAllUnits([f_or, [f_side], [f_side, 2]])", "7"});
    EXPECT_EQ(out, (Log{"[]", "[]", "[]", "[]", L({b}), "7"}));
    const std::vector<std::string> want = {
        "Filter error: too many parameters in f_side  Result set to false",
        "Filter error: parameters missing in f_side  Result set to false",
        "Filter error: list or 'not' expected  Result set to false",
        "Filter error: too many parameters in f_ok  Result set to false",
        "Filter error: parameters missing in f_side  Result set to false"};
    // A place in the code reports its error once, however many units it tests.
    ASSERT_EQ(errors.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NE(errors[k].find(want[k]), std::string::npos) << errors[k];
}

TEST_F(FilterTest, AreasSelectByTheirMask) {
    auto area = std::make_unique<tarea>();
    area->name = "west";
    area->sel = std::make_unique<tselection>();
    area->sel->x0 = world->cx() - 1;
    area->sel->y0 = world->cy();
    area->sel->dx = 4;
    area->sel->dy = 1;
    area->sel->data = {0, 1, 0, 1}; // a's hex and b's hex; c stands outside
    areas[1] = std::move(area);
    nareas = 1;
    // With an empty filter the two area built-ins split the units by mask alone. Area 2 lies above
    // nareas and area 0 below the first, and both select nobody.
    const Log out = Eval({"FilterUnitsInArea(1, [])", "FilterUnitsExceptArea(1, [])",
                          "FilterAllUnits([f_inarea, 1])", "FilterAllUnits([f_exceptarea, 1])",
                          "FilterUnitsInArea(2, [])", "FilterAllUnits([f_inarea, 0])",
                          "IsInArea(" + std::to_string(c) + ", 1)"});
    areas[1].reset();
    nareas = 0;
    EXPECT_EQ(out, (Log{L({a, b}), L({c}), L({a, b}), L({c}), "[]", "[]", "0"}));
}

TEST_F(FilterTest, AHumanInAVehicleStandsAtTheVehicleExceptOutsideAnArea) {
    const int32_t vx = world->cx() + 8, vy = world->cy() + 6;
    const std::string at = std::to_string(vx) + ", " + std::to_string(vy);
    // The vehicle is placed before the human enters it, and both calls must answer 1 for the
    // positions used below to hold.
    const Log made = Eval({"v", "h", "PlaceUnitXY(v, " + at + ", false)", "PlaceHumanInUnit(h, v)"},
                          "  InitUc;\n  InitHc;\n  InitVc;\n  vc_control := control_manual;\n"
                          "  v := CreateVehicle;\n  h := CreateHuman;\n");
    ASSERT_EQ(made.size(), 4u);
    ASSERT_EQ(made[2] + made[3], "11");
    const int32_t v = std::stoi(made[0]), h = std::stoi(made[1]);
    // The human's own stored position lies away from the vehicle, outside the area.
    TQVUnit* human = unit_by_number(h);
    ASSERT_NE(human, nullptr);
    // Gives the human a stored position that contradicts the vehicle's, so each answer shows which
    // of the two was used.
    human->xs = world->cx() - 6;
    human->ys = world->cy() + 6;
    auto area = std::make_unique<tarea>();
    area->sel = std::make_unique<tselection>();
    area->sel->x0 = vx;
    area->sel->y0 = vy;
    area->sel->dx = area->sel->dy = 1;
    area->sel->data = {1};
    areas[1] = std::move(area);
    nareas = 1;
    const std::string H = std::to_string(h);
    const Log out = Eval(
        {"FilterAllUnits([f_inarea, 1])", "IsInArea(" + H + ", 1)", "FilterUnitsInArea(1, [])",
         "FilterUnitsExceptArea(1, [f_type, unit_human])",
         "FilterAllUnits([f_or, [f_driving], [f_occupied]])",
         "FilterAllUnits([f_dist, " + H + ", 0])", "FilterAllUnits([f_distxy, " + at + ", 0])"});
    areas[1].reset();
    nareas = 0;
    // The conditions f_inarea, f_dist and f_distxy, and IsInArea, place the human at the vehicle.
    // FilterUnitsInArea and FilterUnitsExceptArea do not: the first returns only the vehicle, and
    // the second lists the human among those outside.
    EXPECT_EQ(out, (Log{L({v, h}), "1", L({v}), L({a, b, c, h}), L({v, h}), L({v, h}), L({v, h})}));
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace kelm::test
