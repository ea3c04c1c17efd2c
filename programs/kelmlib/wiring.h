// What kelmlib connects: every hook it sets, in programs/kelmlib/wiring.cpp.
#pragma once

namespace kelm {

// Sets every hook the launcher library uses, before anything else runs.
void WireKelmlib();

} // namespace kelm
