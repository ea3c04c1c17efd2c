// The water image file (".wi", little-endian): width in 16-bit pixels, height in rows and bytes
// per row (the width rounded up to even, times 2), each a signed 32-bit field, then the rows top
// first, then the water flow block (count, then per stream its start x and y, its length and
// kind, 32-bit each, and its length in step bytes). Written by the editor, read by the editor and
// the ground sector tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm {

struct TWaterImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint16_t> Pixels; // Width x Height, rows top first
    std::vector<uint8_t> Flow;    // the water block: count, then the items
};

// Bytes per row of a water image of the width: even(width) x 2.
size_t water_image_row_bytes(int32_t width);
// A water image file; EPicException names what is wrong ("prilis mnoho vlnek!!" for a flow
// block of more than 256 streams).
TWaterImage ReadWaterImage(const uint8_t* data, size_t size);
// The file's bytes: the header, the rows (an odd width padded by one zero pixel) and the flow
// block as given.
std::vector<uint8_t> WriteWaterImage(const TWaterImage& image);

} // namespace kelm
