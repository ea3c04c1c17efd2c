// Colours of the game definitions; see game_colours.h.
#include "session/game_colours.h"

namespace kelm {

uint16_t barva_vody = 0;

} // namespace kelm
