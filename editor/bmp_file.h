// Windows bitmap files as the editor's exports write them, field by field: 24-bit pictures,
// 16-bit pictures (5-6-5 with its three colour masks, 5-5-5 plain) and 8-bit pictures with their
// palette. Rows are stored bottom first, each padded to a multiple of 4 bytes. Files are replaced
// through a temporary file, so a failed export leaves no half-written picture.
#pragma once

#include "editor/layer_windows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// A 24-bit picture, rows top first, three bytes (blue, green, red) per pixel.
struct TBmp24 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;

    TBmp24() = default;
    TBmp24(int32_t w, int32_t h);
    uint8_t* pixel(int32_t x, int32_t y) {
        return bgr.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
    }
};

// The 16-bit picture widened to 24 bits, each channel's bits moved to the top of its byte (so
// the canvas colours whose low bits are clear come back unchanged).
TBmp24 bmp24_from_16(const TEdBitmap& bitmap);
// A line in (r, g, b), the end pixel excluded, pixels outside the picture skipped.
void bmp24_line(TBmp24& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r,
                uint8_t g, uint8_t b);
// The red registration marks of the exports: a cross centred at (20, 20); with corners, an L
// from the top-left and one from the bottom-right corner as well.
void draw_registration_marks(TBmp24& picture, bool corners);

std::string encode_bmp24(const TBmp24& picture);
std::string encode_bmp16(const TEdBitmap& bitmap);

// An 8-bit picture with its palette, rows top first.
struct TBmp8 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> index;       // width x height
    std::vector<uint8_t> palette_bgr; // 3 bytes (blue, green, red) an entry, at most 256
};
// The 24-bit picture reduced to 8 bits: its colours in the order they first appear, top row
// first; a picture of more than 256 colours takes the 3-3-2 palette instead (red and green in
// 8 steps, blue in 4, each colour to the nearest step).
TBmp8 bmp8_reduce(const TBmp24& picture);
std::string encode_bmp8(const TBmp8& picture);

void save_bmp24(const std::string& path, const TBmp24& picture);
void save_bmp8(const std::string& path, const TBmp8& picture);
void save_bmp16(const std::string& path, const TEdBitmap& bitmap);

} // namespace kelm
