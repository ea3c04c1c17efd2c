// The stone editor's work on the environment kinds of the rules: the hex nearest to a pixel
// offset, adding and removing hexes of a picture's shape, and the "env_shapes.txt" it writes
// for the game's rules loader (the kinds' four flags, each picture's shape and picture offset).
#pragma once

#include <cstdint>
#include <string>

namespace kelm::rock {

struct THexOffset {
    int32_t dx = 0, dy = 0;
    bool operator==(const THexOffset&) const = default;
};

// The centre of the hex at (dx, dy) from the object's hex, in pixels from the object's centre:
// hexes 28 pixels apart along a row, rows 18 apart, each row down shifted 14 to the left.
void hex_centre(int32_t dx, int32_t dy, int32_t& x, int32_t& y);
// The hex of -100..100 x -100..100 whose centre lies nearest; on a tie the smaller dx, then dy.
THexOffset find_hex(int32_t x, int32_t y);
// Adds the hex to picture j's shape of kind k, or removes it (the last hex taking its place).
// Nothing happens outside kinds 1..100 and pictures 1..400.
void click_shape(int32_t dx, int32_t dy, int32_t j, int32_t k);
// The text of "env_shapes.txt" for kinds 1..nenviroments.
std::string env_shapes_text();
// Writes it as "data/gameinit/env_shapes.txt" in the program folder (its folders made first).
void save_env_shapes(const std::string& programFolder);

} // namespace kelm::rock
