// What kelm_mkbldanim connects: every hook it sets, in programs/kelm_mkbldanim/wiring.cpp.
#pragma once

namespace kelm {

// Sets every hook the building animation file builder uses, before anything else runs.
void WireKelmMkbldanim();

} // namespace kelm
