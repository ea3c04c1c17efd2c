// The count of changes to what sight reads; see sight_inputs.h.
#include "rules/sight_inputs.h"

namespace kelm {

namespace sight_inputs_detail {
uint64_t generation = 1;
} // namespace sight_inputs_detail

void sight_inputs_changed() {
    ++sight_inputs_detail::generation;
}

} // namespace kelm
