// Checks of a picture's packed pixels against its coding, made once when a sprite file is loaded
// so that the blitters can decode without a bounds test per code: every code a decoder may read
// for the picture's dx x dy pixels must lie inside the data, every row-table offset must point
// into it, and every index of a 'T' picture must address a pixel of the area behind it.
//
// Codings ('X', 'S', 'A' one stream over all pixels, runs crossing row ends; 'E' one byte per
// pixel; 'Z' and 'T' a table of dy u32 row offsets, then codes per row):
//   X: 0x00..0x7F transparent run of b; 0x80..0xBF repeat run of b & 0x3F, one index follows;
//      0xC0..0xFF literal run of b & 0x3F, that many indices follow.
//   S: bit 7 clear transparent run of b & 0x7F; set shadow run of b & 0x7F.
//   A: 0x01..0x7F transparent run of b; 0x80..0x88 one pixel of level b & 0x0F, a 16-bit
//      premultiplied colour follows.
//   E: dx x dy bytes; 0 transparent, else palette entry b with coverage (b >> 5) + 1 eighths.
//   Z: row offsets counted from the end of the table; pairs (b0, b1): b0 = 0 transparent run of
//      b1 pixels, else one pixel of index b0 and relative depth b1.
//   T: row offsets counted from the start of the data; u16 codes: 0xFF00..0xFFFF skip (v & 0xFF)
//      pixels, else the pixel takes pixel v of the area backed up behind the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelm {

// Letters of the codings the game draws.
bool IsKnownCoding(uint8_t typ);
// Empty when the data is sound for the coding; otherwise what is wrong. Letters without a coding
// of their own are not checked (they cannot be drawn).
std::string CheckPictureData(uint8_t typ, uint16_t dx, uint16_t dy, const uint8_t* data,
                             size_t size);

} // namespace kelm
