// The palette record of the pictures: 512 16-bit colours in the current format. Entries 0..255
// are the picture colours, 256..511 a second colour per index that the users fill (the fog tint,
// or the placement tint of placement pictures); side colour ramps rewrite ranges of 0..255.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace kelm {

using tpal = std::array<uint16_t, 512>;
using PPal = std::unique_ptr<tpal>;

// The fogged half of a palette (entries 256..511).
inline uint16_t* asfog(tpal* pal) {
    return pal ? pal->data() + 256 : nullptr;
}

} // namespace kelm
