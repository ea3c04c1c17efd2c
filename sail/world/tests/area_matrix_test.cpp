// The area matrix: graphs of hand-made areas, and routes through hand-made graphs.
#include "map/map_areas.h"
#include "rules/random_streams.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

class AreaMatrixTest : public WorldScriptTest {
protected:
    void TearDown() override {
        for (auto& a : areas)
            a.reset();
        nareas = 0;
        WorldScriptTest::TearDown();
    }
    // Area n from rows of '#' (in the area) and '.' (not), origin (x0, y0).
    static void MakeArea(int32_t n, int32_t x0, int32_t y0, const std::vector<std::string>& rows) {
        auto area = std::make_unique<tarea>();
        area->sel = std::make_unique<tselection>();
        area->sel->x0 = x0;
        area->sel->y0 = y0;
        area->sel->dx = static_cast<int32_t>(rows[0].size());
        area->sel->dy = static_cast<int32_t>(rows.size());
        for (const std::string& r : rows)
            for (char c : r)
                area->sel->data.push_back(c == '#' ? 1 : 0);
        areas[static_cast<size_t>(n)] = std::move(area);
        nareas = std::max(nareas, n);
    }
};

TEST_F(AreaMatrixTest, AreasBecomeGraphs) {
    // One centre with its six neighbours.
    MakeArea(1, 10, 10, {"###", "###", "###"});
    // Two blocks joined by a corridor of free area hexes.
    MakeArea(2, 0, 20, {"###.....###", "###########", "###.....###"});
    // A dead end and, three hexes further, the rest of the corridor: the gap is jumped.
    MakeArea(3, 0, 0, {"###......###", "#####...####", "###......###"});
    // A gap of four is not.
    MakeArea(4, 0, 4, {"###.......###", "#####....####", "###.......###"});
    const Log out = Eval({"AreaToMatrix(1)", "AreaToMatrix(2)", "AreaToMatrix(3)",
                          "AreaToMatrix(4)", "AreaToMatrix(5)", "AreaToMatrix(0)"});
    EXPECT_EQ(out, (Log{"[[[11,11]],[]]", "[[[1,21],[9,21]],[[1]]]", "[[[1,1],[10,1]],[[1]]]",
                        "[[[1,5],[11,5]],[[0]]]", "[]", "[]"}));
    // The scratch marks are gone: the masks read 0 and 1 as before.
    EXPECT_EQ(areas[2]->sel->data[static_cast<size_t>(11 + 5)], 1);
    for (int32_t a = 1; a <= 4; ++a)
        for (uint8_t b : areas[static_cast<size_t>(a)]->sel->data)
            EXPECT_LE(b, 1);
}

TEST_F(AreaMatrixTest, WaypointsFollowTheShortestRoute) {
    // A chain 1-2-3-4 and point 5 on its own; point 3 lies in area 1.
    MakeArea(1, 29, 9, {"###", "###", "###"});
    const std::string g =
        "[[[10,10],[20,10],[30,10],[40,10],[50,50]],[[1],[0,1],[0,0,1],[0,0,0,0]]]";
    const int32_t seed = randomseed(TRandStream::sail);
    const Log plain =
        Eval({"WaypointsFromMatrix(" + g + ", [[10, 10], [40, 10]])",
              "WaypointsFromMatrix(" + g + ", [[11, 10], [11, 10]])",
              "WaypointsFromMatrix(" + g + ", [[10, 10], [50, 50], [20, 10]])",
              "WaypointsFromMatrix(" + g + ", [[39, 10, 0], [1]])",
              "WaypointsFromMatrix(" + g + ", [])", "WaypointsFromMatrix([[[1, 1]]], [[1, 1]])"});
    // No target drew: the nearest point needs no draw.
    EXPECT_EQ(randomseed(TRandStream::sail), seed);
    EXPECT_EQ(plain, (Log{"[[10,10],[20,10],[30,10],[40,10]]", "[[10,10]]", "[[10,10],[20,10]]",
                          "[[40,10]]", "[]", "[]"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(": Wrong area in WaypointsFromMatrix!"), std::string::npos);

    // An area target and a radius draw from the script stream; the only candidate is taken.
    const Log drawn = Eval({"WaypointsFromMatrix(" + g + ", [1, [10, 10, 5]])",
                            "WaypointsFromMatrix(" + g + ", [2, [20, 10, 100]])"});
    EXPECT_EQ(drawn[0], "[[30,10],[20,10],[10,10]]");
    EXPECT_NE(randomseed(TRandStream::sail), seed);
}

TEST_F(AreaMatrixTest, MalformedGraphsAreRefused) {
    const Log out = Eval({"WaypointsFromMatrix([[[1, 1], [2]], [[1]]], [[1, 1]])",
                          "WaypointsFromMatrix([[[1, 1], [2, 2]], []], [[1, 1]])",
                          "WaypointsFromMatrix([[[1, 1], [5, 5]], [[1]]], [[1, 1], [5, 5]])"});
    EXPECT_EQ(out, (Log{"[]", "[]", "[[1,1],[5,5]]"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("WaypointsFromMatrix: the graph is not a result of AreaToMatrix!"),
              std::string::npos);
}

} // namespace
} // namespace kelm::test
