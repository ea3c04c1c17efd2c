// Colours the session keeps with its game definitions: set when a mission or saved game is
// loaded, saved with it, and read by the drawing at every call.
#pragma once

#include <cstdint>

namespace kelm {

// The water colour in the current 16-bit format (565 or 555); the water-aware depth drawing mixes
// it into what shows below water.
extern uint16_t barva_vody;

} // namespace kelm
