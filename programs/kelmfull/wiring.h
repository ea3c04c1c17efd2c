// What the game (kelmfull, kelm_debug) connects: every hook it sets, in
// programs/kelmfull/wiring.cpp.
#pragma once

namespace kelm {

// Sets every hook the game uses; its main block calls it after the core module's start and
// before KelmInit.
void WireKelmfull();

} // namespace kelm
