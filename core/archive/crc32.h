// CRC-32 of the zlib polynomial (reflected EDB88320), as zlib's crc32_z computes it, and faster
// where the processor multiplies without carries: an archive's every zlib body is checksummed
// before it can be inflated, so its speed is part of the speed of reading an archive.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelm {

// The same value as zlib's crc32_z(crc, data, length): `crc` is a previous result (0 to start).
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t length);

// Crc32 without the carry-less multiplication: zlib's own routine, to compare against.
uint32_t Crc32Portable(uint32_t crc, const uint8_t* data, size_t length);

} // namespace kelm
