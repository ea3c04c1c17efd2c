// The ground sector file of a map made from one picture of its whole ground: the picture is cut
// into sectors of 56 x 48 pixels (left to right, then top to bottom, in sector space: global map
// pixels shifted by (+56, +96)), its colours become the ground palette, every sector is stored in
// full resolution and a sector equal to an earlier one as a copy of it.
#pragma once

#include "tools/content/png_image.h"

#include <cstdint>
#include <vector>

namespace kelm::content {

// The bytes of a full ground sector file. EPicException when the picture is not a whole number
// of sectors, holds more than 256 colours or more sectors than a copy can name.
std::vector<uint8_t> BuildGroundFile(const TPngImage& picture);

} // namespace kelm::content
