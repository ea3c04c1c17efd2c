// Image shrink and the vehicle image scratch layer; see shrink.h.
#include "pictures/shrink.h"

#include <algorithm>

namespace kelm {

// Holds the vehicle images' scratch layer between its init and close calls, and separately shrinks
// 32-bit images by weighted averaging. StretchImage uses none of that layer and keeps no state
// between calls.
PLayer vehicle_image_layer;

void init_vehicle_image_generator() {
    vehicle_image_layer = create_zlayer(200, 150, "tmp veh");
}

void close_vehicle_image_generator() {
    kill_layer(vehicle_image_layer);
}

bool StretchImage(uint8_t* dest, int32_t destWidth, int32_t destHeight, int32_t destPitch,
                  const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                  int32_t sourcePitch) {
    if (!dest || !source || destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 ||
        sourceHeight <= 0)
        return false;
    // Fixed point: 1024 units per source pixel.
    int64_t sx = int64_t(sourceWidth) * 1024 / destWidth;
    int64_t sy = int64_t(sourceHeight) * 1024 / destHeight;
    // The weight of a full destination pixel. Shrinking 1024 x 1024 to 256 x 256 gives sx = sy =
    // 4096 and an area of 16384, that is 16 source pixels of 1024. The lower bound of 1 prevents a
    // division by zero.
    int64_t area = std::max<int64_t>(1, sx * sy / 1024);
    // Pixels at the edges count by the part covered. From 3 columns to 2, sx is 1536: the second
    // destination pixel starts at 1536, so source column 1 weighs 1024 - 512 = 512.
    auto weight = [](int64_t pos, int64_t first, int64_t last, int64_t start, int64_t end) {
        if (pos == first) return 1024 - (start % 1024);
        if (pos == last) return ((end - 1) % 1024);
        return int64_t(1024);
    };
    for (int32_t j = 0; j < destHeight; ++j) {
        int64_t y0 = j * sy, y1 = (j + 1) * sy;
        int64_t firstRow = y0 / 1024,
                lastRow = std::min<int64_t>((y1 - 1) / 1024, sourceHeight - 1);
        uint8_t* out = dest + int64_t(j) * destPitch;
        for (int32_t i = 0; i < destWidth; ++i) {
            int64_t x0 = i * sx, x1 = (i + 1) * sx;
            int64_t firstCol = x0 / 1024,
                    lastCol = std::min<int64_t>((x1 - 1) / 1024, sourceWidth - 1);
            int64_t sum[3] = {0, 0, 0};
            uint8_t top = 0;
            for (int64_t r = firstRow; r <= lastRow; ++r) {
                int64_t wy = weight(r, firstRow, lastRow, y0, y1);
                const uint8_t* row = source + r * sourcePitch;
                for (int64_t c = firstCol; c <= lastCol; ++c) {
                    int64_t w = weight(c, firstCol, lastCol, x0, x1) * wy / 1024;
                    const uint8_t* px = row + 4 * c;
                    for (int k = 0; k < 3; ++k)
                        sum[k] += px[k] * w;
                    // Alpha is not averaged: the last source pixel visited supplies it, so its
                    // bits arrive unmixed.
                    top = px[3];
                }
            }
            uint8_t* px = out + 4 * i;
            for (int k = 0; k < 3; ++k)
                px[k] = uint8_t(std::min<int64_t>(255, sum[k] / area));
            px[3] = top;
        }
    }
    return true;
}

} // namespace kelm
