// The count of changes to what a sight walk reads: the map's heights and water, the obstacles and
// buildings standing on it, and the rules that say which of these block. Every writer of those
// calls sight_inputs_changed(); sight reuses a walk made while the count stood still.
#pragma once

#include <cstdint>

namespace kelm {

namespace sight_inputs_detail {
// Written by sight_inputs_changed() alone.
extern uint64_t generation;
} // namespace sight_inputs_detail

// Starts at 1 and only grows, so 0 never names a current state. Inline: a sight walk reads it at
// each of its rings.
inline uint64_t sight_inputs_generation() {
    return sight_inputs_detail::generation;
}
void sight_inputs_changed();

} // namespace kelm
