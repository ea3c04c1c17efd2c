// What kelm_mkvideos connects: every hook it sets, in programs/kelm_mkvideos/wiring.cpp.
#pragma once

namespace kelm {

// Sets every hook the demo films' maker uses, before anything else runs.
void WireKelmMkvideos();

} // namespace kelm
