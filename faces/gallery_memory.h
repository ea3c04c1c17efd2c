// The memory the loaded face galleries' portrait pictures hold, apart from the gallery header
// (whose names clash with the start-up settings' for the drawing's users).
#pragma once

#include <cstdint>

namespace kelm {

// Every loaded gallery's portraits: width x height, doubled for 16-bit pixels.
int64_t galleries_picture_bytes();

} // namespace kelm
