// What bldedit connects: every hook it sets, in programs/bldedit/wiring.cpp.
#pragma once

namespace kelm {

// Sets every hook the building graphics editor uses; its main block calls it first.
void WireBldedit();

} // namespace kelm
