// The attitudes grid's rules without a display: the value a key gives a cell, the texts of the
// cells, the table the game's reset makes, and the reading of the texts back into `attitudes`.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

// A cell's value while the grid is edited (not the stored attitude).
enum class TAttitudeCell : int32_t { friend_ = 1, neutral = 2, enemy = 3 };

// The keys the grid reacts to; every other key leaves a cell as it is.
enum class TAttitudeKey { step, friend_, neutral, enemy, other };

using TAttitudeTexts = std::array<std::array<std::string, 10>, 10>; // [side][other side]

// " friend", " neutral" or " enemy".
const char* attitude_cell_text(TAttitudeCell value);
// The value by the text's second character ('f', 'e', anything else neutral).
TAttitudeCell attitude_cell_value(const std::string& text);
// The stored attitude (att_friend, att_neutral, att_enemy) as a cell, and back.
TAttitudeCell attitude_to_cell(uint8_t attitude);
uint8_t cell_to_attitude(TAttitudeCell value);

// The value after a key on the cell of `side` towards `other`: step goes friend, neutral,
// enemy and back to friend; a side towards itself is always friend.
TAttitudeCell attitude_after_key(TAttitudeCell current, TAttitudeKey key, int32_t side,
                                 int32_t other);
// Sets the cell and, when symmetrical, its mirror.
void set_attitude_cell(TAttitudeTexts& grid, int32_t side, int32_t other, TAttitudeCell value,
                       bool symmetrical);

// The grid of the game's reset: friend on the diagonal, neutral in side 0's row and column,
// enemy elsewhere.
TAttitudeTexts reset_attitude_texts();
// The grid of the stored table, and the table of a grid.
TAttitudeTexts attitude_texts_from(const std::array<std::array<uint8_t, 10>, 10>& table);
void attitude_texts_to(const TAttitudeTexts& grid, std::array<std::array<uint8_t, 10>, 10>& table);

} // namespace kelm
