// What kelm_sail connects: every hook the SAIL tool sets, in programs/kelm_sail/wiring.cpp.
#pragma once

namespace kelm::sailtool {

// Sets every hook the tool uses: the headless world of --world runs, as the game loads it.
void WireKelmSail();

} // namespace kelm::sailtool
