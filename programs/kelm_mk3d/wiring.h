// What kelm_mk3d connects: every hook it sets, in programs/kelm_mk3d/wiring.cpp.
#pragma once

namespace kelm {

// Sets every hook the 3D content maker uses, before anything else runs.
void WireKelmMk3d();

} // namespace kelm
