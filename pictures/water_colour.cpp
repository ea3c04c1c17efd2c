// The water colour; see water_colour.h.
#include "pictures/water_colour.h"

namespace kelm {

uint16_t barva_vody = 0;

} // namespace kelm
