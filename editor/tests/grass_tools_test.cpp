// The grass brush, the grass tools and the ".egf" grass filters: the height and brush formulas,
// the brush list's percentages and draws, the brush on a small map, the filter file written,
// read back and refused when damaged, and a filter applied around an environment object.
#include "editor/grass_tools.h"
#include "editor/ground_view.h"
#include "editor/undo_store.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/rect_manager.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/world_rules.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace kelm {
namespace {

// The height is eight times the low four bits of trava1 plus the low three bits of trava2: 0x35
// and 0xFB give 5 * 8 + 3 = 43, and the largest value is 15 * 8 + 7 = 127. The case 0xF0, 0xF8
// sets every other bit and must still give 0.
TEST(GrassFormulas, HeightIsTheHighNibbleInEighthsPlusTheLowBits) {
    const struct {
        uint8_t trava1, trava2;
        int32_t height;
    } cases[] = {{0x00, 0x00, 0}, {0x35, 0xFB, 43}, {0x0F, 0x07, 127},
                 {0xF0, 0xF8, 0}, {0xC1, 0x00, 8},  {0x02, 0x05, 21}};
    for (const auto& c : cases) {
        tnode n;
        n.trava1 = c.trava1;
        n.trava2 = c.trava2;
        EXPECT_EQ(grass_height(n), c.height) << int(c.trava1) << "," << int(c.trava2);
    }
}

// The third setting bends the falloff. At 10 the amount drops linearly, so strength 16 at three
// quarters of the radius leaves 4; at 20 it follows the square root of the remaining fraction,
// which keeps more grass near the rim.
TEST(GrassFormulas, BrushFallsOffFromTheStrengthToNothingAtTheRadius) {
    const struct {
        int32_t s, r, h;
        double distance;
        double amount;
    } cases[] = {
        {16, 20, 20, 10, 16 * std::sqrt(0.5)}, // the square root profile: 11.3
        {16, 20, 10, 10, 8},                   // linear
        {16, 20, 10, 15, 4},
        {16, 20, 20, 0, 16},
        {16, 20, 20, 20, 0}, // at the radius
        {16, 20, 20, 25, 0}, // beyond it
        {30, 1, 20, 0, 30},
    };
    // grass_brush_amount takes the squared distance, so a distance of 10 is passed as 100.
    for (const auto& c : cases) {
        const TGrassSettings s{c.s, c.r, c.h, 1};
        EXPECT_NEAR(grass_brush_amount(s, c.distance * c.distance), c.amount, 1e-9)
            << c.s << " " << c.r << " " << c.h << " at " << c.distance;
    }
    // Rounded to a whole height, the 11.31 of the first case becomes 11.
    EXPECT_EQ(std::nearbyint(grass_brush_amount({16, 20, 20, 1}, 100)), 11);
}

// The excess over 100 is taken from the other entries in list order, each down to 0 at the lowest.
// With 70, 30, 60 and entry 0 selected the excess is 60: entry 1 gives its 30 and entry 2 the
// other 30. The selected entry is cut only when the others have nothing left, as 150, 0 shows. A
// selection of -1 spares no entry.
TEST(GrassBrushList, PercentagesAreCutToAHundredSparingTheSelectedEntry) {
    const struct {
        std::vector<int32_t> before;
        int32_t selected;
        std::vector<int32_t> after;
    } cases[] = {
        {{60, 50}, 1, {50, 50}}, {{70, 30, 60}, 0, {70, 0, 30}},    {{150, 0}, 0, {100, 0}},
        {{20, 30}, 0, {20, 30}}, {{100, 100, 100}, 2, {0, 0, 100}}, {{80, 40}, -1, {60, 40}},
    };
    for (const auto& c : cases) {
        std::vector<TGrassBrushEntry> brush;
        brush.reserve(c.before.size());
        for (size_t i = 0; i < c.before.size(); ++i)
            brush.push_back({int32_t(i) + 2, c.before[i]});
        // The refresh works in place and keeps the order, so the result can be compared position
        // by position.
        grass_brush_refresh(brush, c.selected);
        std::vector<int32_t> got(brush.size());
        std::transform(brush.begin(), brush.end(), got.begin(),
                       [](const TGrassBrushEntry& e) { return e.percent; });
        EXPECT_EQ(got, c.after) << "selected " << c.selected;
    }
}

// With 40 and 20 percent the running sums are 40 and 60. A draw below 40 takes the first entry,
// one from 40 to 59 the second, and the unassigned rest from 60 up falls to kind 1.
TEST(GrassBrushList, DrawsPickTheEntryWhoseRunningSumPassesAndKindOneAfterThem) {
    std::vector<TGrassBrushEntry> brush;
    ASSERT_TRUE(grass_brush_add(brush, 3));
    ASSERT_TRUE(grass_brush_add(brush, 5));
    // A kind that is already listed is refused and the list keeps its size.
    EXPECT_FALSE(grass_brush_add(brush, 3));
    ASSERT_EQ(brush.size(), 2u);
    brush[0].percent = 40;
    brush[1].percent = 20;
    const std::pair<int32_t, int32_t> draws[] = {{0, 3},  {39, 3}, {40, 5},
                                                 {59, 5}, {60, 1}, {99, 1}};
    for (const auto& [r, kind] : draws)
        EXPECT_EQ(grass_brush_kind(brush, r), kind) << r;
    // Consecutive kinds from 6 up cannot collide with 3 and 5, so each add must succeed until the
    // list holds grass_brush_max entries; the add after that is refused.
    for (int32_t k = 6; brush.size() < grass_brush_max; ++k)
        ASSERT_TRUE(grass_brush_add(brush, k));
    EXPECT_FALSE(grass_brush_add(brush, 1000));
}

// Splits at CR LF only. The text after the last break is always added as a line, so a text ending
// in a break yields an empty last element and a text without any break yields one line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", at)) {
        out.push_back(text.substr(at, end - at));
        // Skips both characters of the break, so that the next search starts at the following
        // line.
        at = end + 2;
    }
    out.push_back(text.substr(at));
    return out;
}

// The terminating zero of a literal is not part of the string and so does not reach the filter
// reader.
std::vector<uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(GrassFilterFile, TheDefaultFilterIsTwentyThreeLinesForTwoGroundsAndOneEnvironment) {
    // The last two arguments are the numbers of ground types and environment types. They decide
    // how many rows follow MIN, MAX and FLOWERS and how many OBJECT_LIMIT_ENV sections are
    // written.
    const std::string text = grass_filter_text(default_grass_filter(), 2, 1);
    // The text ends with the keyword itself, without a line break after it.
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    const std::vector<std::string> expected = {
        "FILTER_NAME Default",
        "  GENERATOR",
        "  GROUNDS 2",
        "  MIN",
        "    10 9 8 0 0 0 0",
        "    10 9 8 0 0 0 0",
        "  MAX",
        "    12 11 10 1 0 0 0",
        "    12 11 10 1 0 0 0",
        "  FLOWERS",
        "    0 0 0 0 0 0 0",
        "    0 0 0 0 0 0 0",
        "  CONVEX 20",
        "  CONCAVE 20",
        "  OBJECT_LIMIT_DEFAULT",
        "    LIMITS 0 5 10 10 10 10",
        "  OBJECT_LIMIT_BUILDINGS",
        "    USE_DEFAULTS",
        "    LIMITS 0 5 10 10 10 10",
        "  OBJECT_LIMIT_ENV 1",
        "    USE_DEFAULTS",
        "    LIMITS 0 5 10 10 10 10",
        "END_OF_FILTER",
    };
    EXPECT_EQ(lines_of(text), expected);

    // Read back into a filter of other values, it is the same filter.
    TGrassFilter back;
    // Set to values that differ from the default's 10, 12, 0, so the comparison below fails if the
    // reader leaves this entry alone.
    back.Grounds[1][0] = {1, 2, 3};
    // The reader returns the reason for a refusal; an empty string means the filter was read.
    ASSERT_EQ(grass_filter_read(bytes_of(text), "Default.egf", back, 2, 1), "");
    EXPECT_EQ(grass_filter_text(back, 2, 1), text);
    EXPECT_TRUE(back.Generator);
    // Ground types count from 1 and the seven columns from 0, so this is the second number in the
    // second MAX row.
    EXPECT_EQ(back.Grounds[2][1].Max, 11);
}

// A quote inside a quoted name is written with an ampersand before it, and reading removes the
// ampersand again, so the name survives the round trip unchanged.
TEST(GrassFilterFile, ANameWithABlankIsQuotedAndSavedUnderItself) {
    TGrassFilter f = default_grass_filter();
    f.Name = "My \"wet\" meadow";
    const std::string text = grass_filter_text(f, 1, 0);
    EXPECT_EQ(lines_of(text)[0], "FILTER_NAME \"My &\"wet&\" meadow\"");
    TGrassFilter back;
    ASSERT_EQ(grass_filter_read(bytes_of(text), "x.egf", back, 1, 0), "");
    EXPECT_EQ(back.Name, f.Name);
    EXPECT_EQ(grass_filter_file("My meadow"), "editor\\GrassFilters\\My meadow.egf");
    // An empty name, a leading pair of dots, a backslash and a colon each yield no file name at
    // all.
    for (const char* bad : {"", "..", "../up", "a\\b", "c:d"})
        EXPECT_EQ(grass_filter_file(bad), "") << bad;
}

TEST(GrassFilterFile, FewerGroundTypesLeaveTheOthersAndExtraTypesAreDropped) {
    TGrassFilter three = default_grass_filter();
    three.Generator = false;
    for (int32_t t = 1; t <= 3; ++t)
        three.Grounds[size_t(t)][0] = {t, t + 1, t + 2};
    // Limits and UseDefaults share one index: 0 is the default section, 1 the buildings, and
    // environment type n sits at n + 1. Index 3 is therefore environment type 2.
    three.UseDefaults[3] = false;
    three.Limits[3] = {1, 2, 3, 4, 5, 6};
    const std::string text = grass_filter_text(three, 3, 2);

    // This filter gets recognisable values in grounds 4 and 5, which the file with three types
    // does not mention, so that kept entries can be told from reset ones.
    TGrassFilter five = default_grass_filter();
    five.Grounds[4][0] = {7, 7, 7};
    five.Grounds[5][6] = {8, 8, 8};
    five.Limits[2] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(grass_filter_read(bytes_of(text), "three.egf", five, 5, 1), "");
    EXPECT_FALSE(five.Generator);
    // Ground 3 was written as 3, 4, 5 for minimum, maximum and flowers.
    EXPECT_EQ(five.Grounds[3][0].Max, 4);
    // Grounds beyond the file's count keep what the filter held before the read; they are not
    // reset.
    EXPECT_EQ(five.Grounds[4][0].Min, 7);
    EXPECT_EQ(five.Grounds[5][6].Flowers, 8);
    EXPECT_TRUE(five.UseDefaults[2]); // environment type 1 was on the defaults
    // Environment type 2 is not the editor's: its limits go nowhere.
    EXPECT_EQ(five.Limits[3], (std::array<uint8_t, 6>{0, 5, 10, 10, 10, 10}));
    EXPECT_EQ(five.Convex, 20);

    // Into fewer types: ground 3 dropped, ground 1 read.
    TGrassFilter one;
    // The same file read with one ground type and no environment type succeeds: the surplus rows
    // are consumed and discarded, and the sections after them are still understood.
    ASSERT_EQ(grass_filter_read(bytes_of(text), "three.egf", one, 1, 0), "");
    EXPECT_EQ(one.Grounds[1][0].Min, 1);
    // The slot for ground 3 exists in the filter whatever the editor's number of types is, and it
    // stays at its initial 0.
    EXPECT_EQ(one.Grounds[3][0].Min, 0);
}

// Limits are stored as bytes, so 256 becomes 0, 257 becomes 1 and -1 becomes 255. Line breaks have
// no meaning to the reader here: the whole filter stands on one line separated by blanks.
TEST(GrassFilterFile, LimitsKeepTheirLowByteAndAFileWithoutANameKeepsTheResetFilter) {
    TGrassFilter f = default_grass_filter();
    ASSERT_EQ(grass_filter_read(bytes_of("FILTER_NAME x OBJECT_LIMIT_DEFAULT LIMITS 256 257 -1 "
                                         "10 10 10 END_OF_FILTER"),
                                "x.egf", f, 1, 1),
              "");
    EXPECT_EQ(f.Limits[0], (std::array<uint8_t, 6>{0, 1, 255, 10, 10, 10}));
    // The default filter had 0 5 10 10 10 10 and USE_DEFAULTS for buildings. The file has no such
    // section, so the tens and the cleared flag come from the reset that precedes reading.
    EXPECT_EQ(f.Limits[1], (std::array<uint8_t, 6>{10, 10, 10, 10, 10, 10}));
    EXPECT_FALSE(f.UseDefaults[1]);

    TGrassFilter empty = default_grass_filter();
    ASSERT_EQ(grass_filter_read(bytes_of("just some words"), "e.egf", empty, 1, 1), "");
    // The default filter generates, so a cleared flag shows that the reset took place although no
    // keyword was found.
    EXPECT_FALSE(empty.Generator);
    EXPECT_EQ(empty.Name, "Default");
}

TEST(GrassFilterFile, ADamagedFileIsRefusedWithItsReasonAndChangesNothing) {
    // The reasons are fragments looked for in the full message. In the first case MIN expects
    // seven numbers and meets the end keyword after three. The huge ground count is not refused as
    // such; the read stops when the numbers run out.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"FILTER_NAME a GROUNDS 1 MIN 1 2 3 END_OF_FILTER", "'END_OF_FILTER' is not a valid"},
        {"FILTER_NAME a GENERATOR", "ends without END_OF_FILTER"},
        {"FILTER_NAME a\r\n  SOMETHING 3 END_OF_FILTER",
         "Unknown keyword 'SOMETHING' in \"bad.egf\" "
         "at line 2"},
        {"FILTER_NAME a CONVEX", "ends too early"},
        {"FILTER_NAME a GROUNDS -5 END_OF_FILTER", "Bad number of ground types -5"},
        {"FILTER_NAME", "ends too early"},
        {"FILTER_NAME a GROUNDS 99999999 MIN 1", "ends too early"},
    };
    for (const auto& c : cases) {
        TGrassFilter f = default_grass_filter();
        // The filter's text serves as a snapshot: if a refused read altered any value written for
        // two grounds and one environment type, the two texts would differ.
        const std::string before = grass_filter_text(f, 2, 1);
        const std::string why = grass_filter_read(bytes_of(c.text), "bad.egf", f, 2, 1);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " gave: " << why;
        EXPECT_EQ(grass_filter_text(f, 2, 1), before) << c.text;
    }
}

// The grass tools work on globals: the map with its hexes and nodes, the settings, the brush list,
// the undo store and the number of ground types. Each test gets a fresh 20 by 20 map without
// grass, and TearDown puts the globals back so that no test sees another's state.
class GrassMap : public ::testing::Test {
protected:
    void SetUp() override {
        map_create(20, 20);
        undo_reset();
        grass_settings = {};
        grass_brush.clear();
        // The number of ground types belongs to the game data, so it is saved here and restored in
        // TearDown.
        saved_grounds_ = ngrounds;
        ngrounds = 2;
        // Bare ground: no grass at all.
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
                nodes[ny][nx].trava1 = 0;
                nodes[ny][nx].trava2 = 0;
            }
    }
    void TearDown() override {
        ngrounds = saved_grounds_;
        grass_brush.clear();
        grass_settings = {};
        undo_reset();
        map_kill(map);
        // hexes and nodes are cleared along with map, so that nothing later in the process reaches
        // into the killed map through them.
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
    }
    // Returns the node column first, then the row.
    static std::pair<int32_t, int32_t> centre_node(int32_t hx, int32_t hy) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(hx, hy, 6, nx, ny);
        return {nx, ny};
    }
    // The brush takes a position in map pixels, so the node is converted first. The stroke is then
    // centred exactly on the node, which receives the full strength.
    static void brush_at(std::pair<int32_t, int32_t> n, TShiftKeys keys, TGrassChange what) {
        int32_t px = 0, py = 0;
        node_coordinates(n.first, n.second, px, py);
        grass_brush_map(px, py, keys, what);
    }
    // The pair holds column and row while the array is indexed row first, hence the swap.
    static tnode& node(std::pair<int32_t, int32_t> n) { return nodes[n.second][n.first]; }
    // The grass kind of a node (bit 0 is the redraw marker, which the fog copy consumes).
    static int32_t kind_of(std::pair<int32_t, int32_t> n) { return node(n).objektek >> 1; }
    int32_t saved_grounds_ = 0;
};

// The flags are shift, alt and ctrl in that order. In these tests shift raises a value and alt
// lowers it.
constexpr TShiftKeys shift{true, false, false}, alt{false, true, false}, ctrl{false, false, true};

TEST_F(GrassMap, TheBrushGrowsWithTheKindLowersAndStopsAtTheRadius) {
    // Strength 16, radius 28, the square root falloff and grass kind 2.
    grass_settings = {16, 28, 20, 2};
    const auto c = centre_node(10, 10);
    // Two node columns right and one row down lies level with the centre, 28 pixels away.
    const std::pair<int32_t, int32_t> edge{c.first + 2, c.second + 1}, near{c.first + 1, c.second};
    // Without a key, or with ctrl alone, a stroke does not raise the grass.
    brush_at(c, {}, TGrassChange::height);
    brush_at(c, ctrl, TGrassChange::height);
    EXPECT_EQ(grass_height(node(c)), 0);

    brush_at(c, shift, TGrassChange::height);
    EXPECT_EQ(grass_height(node(c)), 16);
    EXPECT_EQ(kind_of(c), 2);
    EXPECT_EQ(grass_height(node(edge)), 0);
    EXPECT_GT(grass_height(node(near)), 0);
    EXPECT_LT(grass_height(node(near)), 16);

    // A brush list decides the kind of grass that is new; grown grass keeps its kind.
    grass_brush = {{4, 100}};
    brush_at(edge, shift, TGrassChange::height);
    EXPECT_EQ(kind_of(edge), 4);
    EXPECT_EQ(kind_of(c), 2);

    brush_at(c, alt, TGrassChange::height);
    EXPECT_EQ(grass_height(node(c)), 0);
    // Height 15 * 8 = 120. The next stroke would reach 136 and stops at 127; lowering by 16 then
    // gives 111, which shows that the cut-off part is not remembered.
    node(c).trava1 = 15;
    node(c).trava2 = 0;
    brush_at(c, shift, TGrassChange::height);
    EXPECT_EQ(grass_height(node(c)), 127);
    brush_at(c, alt, TGrassChange::height);
    EXPECT_EQ(grass_height(node(c)), 111);
    // Only the height nibble tells whether a node has grass: destroyed grass (eighths 7 left)
    // takes the kind anew and grows from its 7 eighths.
    node(c).trava1 = 0;
    node(c).trava2 = 255;
    // With an empty list the kind comes from the settings again.
    grass_brush.clear();
    grass_settings.kind = 3;
    brush_at(c, shift, TGrassChange::height);
    // 7 + 16 = 23, stored as 2 in the nibble of trava1 and 7 in the low bits of trava2.
    EXPECT_EQ(grass_height(node(c)), 23);
    EXPECT_EQ(kind_of(c), 3);
    EXPECT_EQ(node(c).trava2 >> 3, 31); // the stand is kept
}

TEST_F(GrassMap, HueStopsAtThreeEitherWayAndOnlySelectedNodesChangeWhileSomeAre) {
    const auto c = centre_node(10, 10);
    // Each stroke moves the hue by one, so eight strokes are more than enough to reach the limit;
    // going from 3 to -3 takes six.
    for (int i = 0; i < 8; ++i)
        brush_at(c, shift, TGrassChange::hue);
    EXPECT_EQ(node(c).odstin, 3);
    for (int i = 0; i < 8; ++i)
        brush_at(c, alt, TGrassChange::hue);
    EXPECT_EQ(node(c).odstin, -3);

    hexes[10][10].selected = 1;
    // The brush looks at the selection of nodes, so the selected hex has to be carried over to its
    // nodes first.
    selection_to_nodes();
    const std::pair<int32_t, int32_t> other{c.first - 1, c.second - 1};
    ASSERT_EQ(node(other).selected, 0);
    // The earlier strokes may have coloured this node, so its present hue is recorded instead of
    // assuming 0.
    const int8_t other_hue = node(other).odstin;
    brush_at(c, shift, TGrassChange::hue);
    EXPECT_EQ(node(c).odstin, -2);
    EXPECT_EQ(node(other).odstin, other_hue);
    // Clearing obeys the selection too: the selected node returns to 0 and its neighbour keeps its
    // hue.
    clear_grass_colours();
    EXPECT_EQ(node(c).odstin, 0);
    EXPECT_EQ(node(other).odstin, other_hue);
}

TEST_F(GrassMap, OnSelectionNeedsSelectedNodesAndStampsEachOfThem) {
    // The sentinel -1 shows that the progress was never started when no node is selected.
    int32_t started = -1;
    TGrassProgress progress;
    progress.start = [&](int32_t max) { started = max; };
    EXPECT_FALSE(grass_on_selection(TGrassChange::height, progress));
    EXPECT_EQ(started, -1);

    grass_settings = {16, 20, 20, 3};
    hexes[10][10].selected = 1;
    selection_to_nodes();
    ASSERT_TRUE(grass_on_selection(TGrassChange::height, progress));
    EXPECT_EQ(started, 2); // the hex's three nodes
    const auto c = centre_node(10, 10);
    // The hex's other nodes are stamped as well and may lie within the radius, so this node can
    // receive more than its own 16.
    EXPECT_GE(grass_height(node(c)), 16);
    EXPECT_EQ(kind_of(c), 3);
    EXPECT_EQ(grass_height(node({c.first - 1, c.second - 1})), 0);
}

TEST_F(GrassMap, AFilterRegrowsTheSelectionAndAnObjectWithZeroLimitsLeavesNoGrass) {
    TGrassFilter f = default_grass_filter();
    for (auto& l : f.Limits)
        l.fill(10);
    // Minimum and maximum are both 15, which removes chance from the generated height: wherever
    // grass is allowed, the nibble must be 15.
    for (auto& g : f.Grounds)
        g.fill({15, 15, 0});
    // The rows of the map are sheared, so columns are counted from each row's own first hex. The
    // block is five rows by nine columns of ground type 1, and the hex tested below lies in its
    // middle.
    for (int32_t y = 8; y <= 12; ++y)
        for (int32_t x = map->hminx[y] + 4; x <= map->hminx[y] + 12; ++x) {
            hexes[y][x].selected = 1;
            hexes[y][x].teren = 1;
        }
    selection_to_nodes();
    const int32_t hx = map->hminx[10] + 8;
    grass_filter_apply(f);
    const auto c = centre_node(hx, 10);
    EXPECT_EQ(node(c).trava1 & 15, 15);
    // The low three bits of 192 are 0, so a generated height is a whole number of eighths.
    EXPECT_EQ(node(c).trava2, 192);
    EXPECT_EQ(grass_height(node(centre_node(hx, 2))), 0); // not selected

    // An object of environment type 1 with zero limits: no grass on its node or the rings.
    tprekazka tree;
    tree.sada = 1;
    hexes[10][hx].prek = &tree;
    // Index 2 is environment type 1, the type given to the tree. Its own limits count only once it
    // is off the defaults.
    f.UseDefaults[2] = false;
    f.Limits[2].fill(0);
    grass_filter_apply(f);
    // The object is a local of this test, so the hex must let go of it before the map is used
    // further or killed.
    hexes[10][hx].prek = nullptr;
    EXPECT_EQ(node(c).trava1 & 15, 0);
    EXPECT_EQ(node({c.first + 1, c.second + 1}).trava1 & 15, 0);
    // Four columns from the object the grass grows as before.
    EXPECT_EQ(node(centre_node(map->hminx[10] + 4, 10)).trava1 & 15, 15);

    // Not generating, the filter only holds the heights within its range.
    f.Generator = false;
    f.Limits[2].fill(10);
    for (auto& g : f.Grounds)
        g.fill({2, 4, 0});
    // Variant nibble 3 and height 15. Holding the height within 2 to 4 gives 4, and the variant
    // stays, hence 0x34.
    node(c).trava1 = 0x3F;
    grass_filter_apply(f);
    EXPECT_EQ(node(c).trava1, 0x34);
}

TEST_F(GrassMap, TheHeightStepMovesAboutHalfTheNodesByOneWithinZeroToFifteen) {
    const auto low = centre_node(5, 5), high = centre_node(10, 10), mid = centre_node(8, 12);
    node(high).trava1 = 0x2F; // variant 2, height nibble 15
    node(mid).trava1 = 0x17;
    int32_t nodes_total = 0;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        nodes_total += map->nmaxx[size_t(ny)] - map->nminx[size_t(ny)] + 1;
    // Up at 15 and down at 0 stay put; the variant nibble is never touched.
    for (int i = 0; i < 8; ++i)
        grass_height_step(true);
    EXPECT_EQ(node(high).trava1, 0x2F);
    // Set only now, because the upward steps before would have raised it from 0.
    node(low).trava1 = 0x30;
    for (int i = 0; i < 8; ++i)
        grass_height_step(false);
    EXPECT_EQ(node(low).trava1, 0x30);
    // The height of this node depends on the draws, so only its variant can be checked.
    EXPECT_EQ(node(mid).trava1 & 0xF0, 0x10);
    // One step up: each node moves on a draw of 0 of two, so some but not all of them move.
    int32_t moved = 0;
    // With every trava1 at 0, the sum after one step is the number of nodes that moved.
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx)
            nodes[ny][nx].trava1 = 0;
    grass_height_step(true);
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
            EXPECT_LE(nodes[ny][nx].trava1, 1);
            moved += nodes[ny][nx].trava1;
        }
    // About half the nodes should move; the bounds of a quarter and three quarters leave wide room
    // for chance.
    EXPECT_GT(moved, nodes_total / 4);
    EXPECT_LT(moved, nodes_total * 3 / 4);
}

TEST_F(GrassMap, StampingTheSelectionDrawsTheWaitingGroundBeforeTheListRunsFull) {
    // Every grass change of a node queues a ground rectangle, as the map view's hook does;
    // without a layer the flush drops them.
    rectman_reset();
    // Static, so that the hook's lambda can count without capturing anything. It is set to 0
    // separately because a static is initialised only once, even when the test is repeated.
    static int32_t changes = 0;
    changes = 0;
    FogHooks.ground_grass_change = [](int32_t, int32_t) {
        ++changes;
        rectman_addground(TRect{0, 0, 8, 8});
    };
    const uint8_t fog = druh_fogu;
    druh_fogu = 1;
    // The nodes are marked directly, without going through selected hexes, so that the whole map
    // is stamped.
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx)
            nodes[ny][nx].selected = 1;
    // A radius of 40 makes neighbouring stamps overlap, so a node is changed many times and the
    // number of queued rectangles far exceeds the number of nodes.
    grass_settings = {2, 40, 20, 1};
    EXPECT_NO_THROW(EXPECT_TRUE(grass_on_selection(TGrassChange::height, {})));
    // The hook and the fog setting are globals that the fixture does not restore, so the test does
    // it itself.
    FogHooks.ground_grass_change = nullptr;
    druh_fogu = fog;
    EXPECT_GT(changes, U_rectman::MaxRects); // more than the list holds at once
    EXPECT_LE(U_rectman::gr_count, U_rectman::MaxRects);
    rectman_reset();
}

TEST_F(GrassMap, TheMapViewsGrassHookNeverLetsTheGroundListRunFull) {
    // However many nodes change at once (a trampled selection, a revealed area), each queues
    // its rectangle and the waiting ones are drawn first when the list is crowded.
    rectman_reset();
    const tmapviewrect saved = mvr;
    // A view this large holds the node used below.
    mvr.x = -200;
    mvr.y = -200;
    mvr.idx = 2000;
    mvr.idy = 2000;
    const auto c = centre_node(10, 10);
    // Three times the list's capacity, all from one node.
    for (int32_t i = 0; i < 3 * U_rectman::MaxRects; ++i)
        ASSERT_NO_THROW(editor_ground_grass_change(c.first, c.second)) << i;
    EXPECT_GT(U_rectman::gr_count, 0);
    // The list counts as crowded from 9900 entries. It is drawn before the next rectangle is
    // added, so the count can reach 9900 but not pass it.
    EXPECT_LE(U_rectman::gr_count, 9900);
    mvr = saved;
    rectman_reset();
}

TEST(RectangleManager, TheGroundListIsCrowdedAboveNineThousandEightHundredNinetyNine) {
    rectman_reset();
    for (int32_t i = 0; i < 9899; ++i)
        rectman_addground(TRect{0, 0, 4, 4});
    EXPECT_FALSE(rectman_ground_crowded());
    // The 9900th rectangle is the one that tips the answer.
    rectman_addground(TRect{0, 0, 4, 4});
    EXPECT_TRUE(rectman_ground_crowded());
    TRect r;
    // Takes the rectangles out one by one until none is left; the rectangles themselves do not
    // matter here.
    while (rectman_getground(r)) {
    }
    EXPECT_FALSE(rectman_ground_crowded());
}

} // namespace
} // namespace kelm
