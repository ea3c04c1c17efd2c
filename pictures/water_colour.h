// The water colour of the map: one 16-bit colour in the current format (565 or 555), which the
// water-aware depth blitters mix into what shows below water, reading it at every call.
//
// The game definitions of a mission or saved game set it when they are loaded and save it with
// them; it lives here, beside the blitters that read it, so that the picture core depends on
// nothing above it.
#pragma once

#include <cstdint>

namespace kelm {

extern uint16_t barva_vody;

} // namespace kelm
