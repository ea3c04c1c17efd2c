// The attitudes grid's keys, the diagonal, the mirror, the reset table and the reading back.
#include "editor/attitude_grid.h"
#include "rules/game_data.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using C = TAttitudeCell;
using K = TAttitudeKey;

// Checks the attitude grid as plain values and texts, without a window. A key turns one cell value
// into the next, set_attitude_cell writes the text and optionally its mirror, and the conversions
// carry the whole grid to a 10 x 10 byte table and back. The first index is the side and the
// second the other side, and the two directions may differ.
TEST(AttitudeGrid, KeysGiveTheirValuesAndTheDiagonalIsAlwaysFriend) {
    struct Case {
        C now;
        K key;
        int32_t side, other;
        C after;
    };
    const Case cases[] = {
        {C::friend_, K::step, 2, 3, C::neutral},
        {C::neutral, K::step, 2, 3, C::enemy},
        {C::enemy, K::step, 2, 3, C::friend_},
        {C::enemy, K::friend_, 1, 0, C::friend_},
        {C::enemy, K::neutral, 1, 0, C::neutral},
        {C::friend_, K::enemy, 0, 9, C::enemy},
        {C::enemy, K::other, 4, 5, C::enemy},
        {C::neutral, K::other, 4, 5, C::neutral},
        // A side to itself.
        {C::friend_, K::step, 3, 3, C::friend_},
        {C::friend_, K::enemy, 7, 7, C::friend_},
        {C::friend_, K::neutral, 0, 0, C::friend_},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attitude_after_key(c.now, c.key, c.side, c.other), c.after)
            << int(c.now) << " " << int(c.key) << " " << c.side << "," << c.other;
    // Three steps come back to the start.
    C v = C::neutral;
    // The step key cycles neutral, enemy, friend, neutral, so three steps close the circle.
    for (int i = 0; i < 3; ++i)
        v = attitude_after_key(v, K::step, 1, 2);
    EXPECT_EQ(v, C::neutral);
}

TEST(AttitudeGrid, TheMirrorFollowsOnlyWhenSymmetrical) {
    TAttitudeTexts grid = reset_attitude_texts();
    set_attitude_cell(grid, 2, 3, C::friend_, false);
    EXPECT_EQ(grid[2][3], " friend");
    // The mirror cell still holds the reset value, since the last argument was false.
    EXPECT_EQ(grid[3][2], " enemy");
    set_attitude_cell(grid, 4, 5, C::neutral, true);
    EXPECT_EQ(grid[4][5], " neutral");
    EXPECT_EQ(grid[5][4], " neutral");
}

TEST(AttitudeGrid, ResetAndTheStoredTableRoundTrip) {
    const TAttitudeTexts grid = reset_attitude_texts();
    for (size_t s = 0; s < 10; ++s)
        for (size_t o = 0; o < 10; ++o) {
            // The diagonal is tested first, so side 0 is a friend to itself although the rest of
            // its row and column is neutral.
            const char* want = s == o ? " friend" : s == 0 || o == 0 ? " neutral" : " enemy";
            EXPECT_EQ(grid[s][o], want) << s << "," << o;
        }
    std::array<std::array<uint8_t, 10>, 10> table{};
    attitude_texts_to(grid, table);
    EXPECT_EQ(table[0][0], att_friend);
    EXPECT_EQ(table[0][4], att_neutral);
    EXPECT_EQ(table[6][0], att_neutral);
    EXPECT_EQ(table[6][2], att_enemy);
    // The pair is made unequal on purpose: a conversion that mirrored cells or swapped the indices
    // would fail below.
    table[3][8] = att_friend;
    table[8][3] = att_neutral;
    const TAttitudeTexts back = attitude_texts_from(table);
    EXPECT_EQ(back[3][8], " friend");
    EXPECT_EQ(back[8][3], " neutral");
    std::array<std::array<uint8_t, 10>, 10> again{};
    attitude_texts_to(back, again);
    EXPECT_EQ(again, table);
    // Texts are read by their second character.
    EXPECT_EQ(attitude_cell_value(" enemy"), C::enemy);
    EXPECT_EQ(attitude_cell_value(" f"), C::friend_);
    // A text too short to have a second character counts as neutral.
    EXPECT_EQ(attitude_cell_value(""), C::neutral);
}

} // namespace
} // namespace kelm
