// What kelm_headless connects: every hook the runner sets, in programs/kelm_headless/wiring.cpp.
#pragma once

#include <ostream>

namespace kelm::headless {

struct TWiring {
    // A multiplayer game: the orders go through the host and each tick takes the host's.
    bool multiplayer = false;
    // Where a multiplayer runner writes the orders as each tick carried them out (none: no log).
    std::ostream* order_log = nullptr;
};

// Sets every hook kelm_headless uses; the first thing its main block does.
void WireKelmHeadless(const TWiring& wiring);

} // namespace kelm::headless
