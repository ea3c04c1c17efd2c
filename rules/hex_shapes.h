// Hex shapes: lists of hex offsets that buildings, environment objects and the rules' templates
// cover, always stored for facing 0 and turned when used. Every operation that makes a shape
// gives a new one owned by the caller.
//
// Turning an offset (x, y) to facing d is (rotx[d][1]x + rotx[d][2]y, roty[d][1]x + roty[d][2]y):
// the same as applying (x, y) -> (x - y, x) d times, which turns hex direction k into k + d.
#pragma once

#include "rules/rule_blocks.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kelm {

// [facing 0..5][1..2]; entry 0 of the inner arrays is unused.
extern const std::array<std::array<int8_t, 3>, 6> rotx;
extern const std::array<std::array<int8_t, 3>, 6> roty;

// The largest count in_shape accepts.
constexpr int32_t max_in_shape_count = 1000;

// n points, all (0, 0).
std::unique_ptr<thexshape> create_blank_shape(int32_t n);
// A copy turned to the facing; a facing above 5 raises ERangeError.
std::unique_ptr<thexshape> create_shape(const thexshape& shape, int32_t direction);
// A copy shifted by (dx, dy); none for none.
std::unique_ptr<thexshape> duplicate_shape(const thexshape* shape, int32_t dx, int32_t dy);
// A shape with the same count, its points for the caller to fill.
std::unique_ptr<thexshape> create_shape2(const thexshape& shape);
// The points of a in order, then each point of b that a does not hold.
std::unique_ptr<thexshape> union_shape(const thexshape& a, const thexshape& b);
// The ring around a shape: for each point in order and each direction 0..5, the neighbour when
// it is neither in the shape nor already in the ring.
std::unique_ptr<thexshape> near_shape(const thexshape& shape);
// Whether the hex is a point of the shape; a count outside 1..1000 raises "Shape error
// (in_shape)".
bool in_shape(tshortpoint hex, const thexshape& shape);
// Frees the shape and empties the reference.
void destroy_shape(std::unique_ptr<thexshape>& shape);
void destroy_shape(std::shared_ptr<thexshape>& shape);

// One offset turned to the facing (0..5; others are taken modulo 6).
tshortpoint turn_point(tshortpoint p, int32_t direction);

} // namespace kelm
