// The count of changes to what sight reads; see sight_inputs.h.
#include "rules/sight_inputs.h"

namespace kelm {

namespace {
uint64_t generation = 1;
} // namespace

uint64_t sight_inputs_generation() {
    return generation;
}

void sight_inputs_changed() {
    ++generation;
}

} // namespace kelm
