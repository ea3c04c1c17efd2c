// Shrinking a 32-bit image by area averaging (screenshot thumbnails), and the scratch depth
// layer of the vehicle images.
#pragma once

#include "pictures/layer.h"

#include <cstdint>

namespace kelm {

// Pitches in bytes. False when a buffer is missing or a destination size is 0.
bool StretchImage(uint8_t* dest, int32_t destWidth, int32_t destHeight, int32_t destPitch,
                  const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                  int32_t sourcePitch);

extern PLayer vehicle_image_layer;
// A depth layer of 200 x 150 named "tmp veh"; freed by the close.
void init_vehicle_image_generator();
void close_vehicle_image_generator();

} // namespace kelm
