// The area matrix: a mission area as a graph of cluster centres (at most 30 points) and which
// clusters touch, and routes through such a graph.
#pragma once

#include "sail/runtime/values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kelm {

constexpr size_t kMaxGraphPoints = 30;

struct TAreaGraph {
    std::vector<std::pair<int32_t, int32_t>> points; // hex positions, point n at index n - 1
    std::array<std::array<bool, kMaxGraphPoints>, kMaxGraphPoints> adjacent{};
};

// The graph of area a; false for an area number outside 1..nareas. The area's mask bytes are
// left 0 or 1.
bool create_matrix_from_the_area(int32_t area, TAreaGraph& g);
// The route through the graph to the targets (script values: an area number, [x, y] or
// [x, y, r]); equal choices are drawn from the script stream.
std::vector<std::pair<int32_t, int32_t>> create_waypoints_from_the_matrix(const TAreaGraph& g,
                                                                          const tvalue& targets);

} // namespace kelm
