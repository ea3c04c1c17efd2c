// The pixel codings of the sprite set types, as the sprite tools pack and unpack them. Pixels run
// row by row over a picture's rectangle; skipped pixels stay zero (transparent). Unpacking writes
// only inside the rectangle: a run that would pass its end is cut there, and unpacking stops when
// the packed bytes are used up.
//
//   X  byte b < 0x80: skip b pixels; 0x80..0xBF: (b & 0x3F) pixels of the next byte's value;
//      >= 0xC0: (b & 0x3F) literal pixel values follow.
//   Z  a row table of one u32 per row (offsets from the first byte after the table), then pairs:
//      index c > 0 and its depth byte, or 0x00 n: skip n pixels.
//   S  bit 7 set: (b & 0x7F) shadow pixels; clear: b clear pixels.
//   A  bit 7 set: alpha level (b & 0x0F) and a u16 5-6-5 colour pre-multiplied by level / 8;
//      clear: skip (b & 0x7F) pixels, 0 meaning 128.
//   E  one byte per pixel, 0 transparent.
//   Q  the pixels unpacked, one byte each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm::content {

// Alpha of a stored level: (level x 32 - 4) mod 256; level 0 (coded but unseen) reads as 1, which
// packs to level 0 again.
uint8_t AlphaOfLevel(int level);
// A 5-6-5 colour scaled by level / 8 with each channel kept apart.
uint16_t ScaleHicolor(uint16_t c, int level);

void UnpackX(const uint8_t* src, size_t size, uint8_t* pixels, size_t total);
void UnpackZ(const uint8_t* src, size_t size, uint32_t height, uint8_t* pixels, uint8_t* depth,
             size_t total);
void UnpackS(const uint8_t* src, size_t size, uint8_t* pixels, size_t total);
// rgb: 3 bytes per pixel (blue, green, red), stored un-pre-multiplied; each channel is the one
// nearest the unfaded colour that packs back to the stored colour.
void UnpackA(const uint8_t* src, size_t size, uint8_t* rgb, uint8_t* alpha, size_t total);
void UnpackE(const uint8_t* src, size_t size, uint8_t* rgb, uint8_t* alpha, size_t total);

std::vector<uint8_t> PackX(const uint8_t* pixels, size_t total);
std::vector<uint8_t> PackZ(const uint8_t* pixels, const uint8_t* depth, uint32_t width,
                           uint32_t height);
std::vector<uint8_t> PackS(const uint8_t* pixels, size_t total);
std::vector<uint8_t> PackA(const uint8_t* rgb, const uint8_t* alpha, size_t total);
std::vector<uint8_t> PackE(const uint8_t* rgb, const uint8_t* alpha, size_t total);

} // namespace kelm::content
