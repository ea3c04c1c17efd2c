// The attitudes grid's rules.
#include "editor/attitude_grid.h"

#include "rules/game_data.h"

namespace kelm {

// Converts the editor's attitude cells between three forms: the stored attitude byte, the
// TAttitudeCell value and the text that the grid holds. Loading runs a table through
// attitude_to_cell and attitude_cell_text, and storing runs the texts back through
// attitude_cell_value and cell_to_attitude. A key press is turned into a new value by
// attitude_after_key, which set_attitude_cell can then write as text. No state is kept here; the
// grid belongs to the caller.
const char* attitude_cell_text(TAttitudeCell value) {
    switch (value) {
    case TAttitudeCell::friend_:
        return " friend";
    case TAttitudeCell::enemy:
        return " enemy";
    case TAttitudeCell::neutral:
        break;
    }
    return " neutral";
}

// The texts start with a space, so the telling letter is at index 1: " enemy" gives 'e'. Texts of
// fewer than two characters count as neutral.
TAttitudeCell attitude_cell_value(const std::string& text) {
    const char c = text.size() > 1 ? text[1] : '\0';
    if (c == 'f') return TAttitudeCell::friend_;
    if (c == 'e') return TAttitudeCell::enemy;
    return TAttitudeCell::neutral;
}

TAttitudeCell attitude_to_cell(uint8_t attitude) {
    if (attitude == att_friend) return TAttitudeCell::friend_;
    if (attitude == att_enemy) return TAttitudeCell::enemy;
    return TAttitudeCell::neutral;
}

uint8_t cell_to_attitude(TAttitudeCell value) {
    switch (value) {
    case TAttitudeCell::friend_:
        return att_friend;
    case TAttitudeCell::enemy:
        return att_enemy;
    case TAttitudeCell::neutral:
        break;
    }
    return att_neutral;
}

// The diagonal is tested before the key, so even TAttitudeKey::other on a side's own cell gives
// friend.
TAttitudeCell attitude_after_key(TAttitudeCell current, TAttitudeKey key, int32_t side,
                                 int32_t other) {
    if (side == other) return TAttitudeCell::friend_;
    switch (key) {
    case TAttitudeKey::step:
        // Relies on the values running from 1 to 3: 1 % 3 + 1 = 2, 2 % 3 + 1 = 3, 3 % 3 + 1 = 1.
        return TAttitudeCell(int32_t(current) % 3 + 1);
    case TAttitudeKey::friend_:
        return TAttitudeCell::friend_;
    case TAttitudeKey::neutral:
        return TAttitudeCell::neutral;
    case TAttitudeKey::enemy:
        return TAttitudeCell::enemy;
    case TAttitudeKey::other:
        break;
    }
    return current;
}

// Both sides must be 0 to 9, as the indexes are not checked. The diagonal is not forced to friend
// here; that rule is kept by attitude_after_key.
void set_attitude_cell(TAttitudeTexts& grid, int32_t side, int32_t other, TAttitudeCell value,
                       bool symmetrical) {
    grid[size_t(side)][size_t(other)] = attitude_cell_text(value);
    if (symmetrical) grid[size_t(other)][size_t(side)] = attitude_cell_text(value);
}

TAttitudeTexts reset_attitude_texts() {
    TAttitudeTexts grid;
    // The diagonal is tested first, so cell [0][0] becomes friend and not neutral.
    for (size_t s = 0; s < 10; ++s)
        for (size_t o = 0; o < 10; ++o)
            grid[s][o] = attitude_cell_text(s == o             ? TAttitudeCell::friend_
                                            : s == 0 || o == 0 ? TAttitudeCell::neutral
                                                               : TAttitudeCell::enemy);
    return grid;
}

TAttitudeTexts attitude_texts_from(const std::array<std::array<uint8_t, 10>, 10>& table) {
    TAttitudeTexts grid;
    for (size_t s = 0; s < 10; ++s)
        for (size_t o = 0; o < 10; ++o)
            grid[s][o] = attitude_cell_text(attitude_to_cell(table[s][o]));
    return grid;
}

// Overwrites all 100 entries. A stored byte that is neither att_friend nor att_enemy comes back
// from a round trip as att_neutral.
void attitude_texts_to(const TAttitudeTexts& grid, std::array<std::array<uint8_t, 10>, 10>& table) {
    for (size_t s = 0; s < 10; ++s)
        for (size_t o = 0; o < 10; ++o)
            table[s][o] = cell_to_attitude(attitude_cell_value(grid[s][o]));
}

} // namespace kelm
