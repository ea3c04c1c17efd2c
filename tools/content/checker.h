// The checkerboard tiles the sprite editor shows behind transparent pixels, and the tiling of a
// picture-sized background from one of them. Pictures here are 24-bit rows of blue, green, red.
#pragma once

#include <cstdint>
#include <vector>

namespace kelm::content {

struct TBitmap24 {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Pixels; // Width x Height x 3, row by row, blue, green, red
};

enum class TCheckerTile {
    Light2,  // 2 x 2, 1-pixel squares of grey 200 and 250
    Light4,  // 4 x 4, 2-pixel squares
    Light16, // 16 x 16, 8-pixel squares
    Dark12,  // 12 x 12, 6-pixel squares of grey 25 and 62
};

// The tile, made on first use and kept for the program's life.
const TBitmap24& CheckerTile(TCheckerTile which);

// A background of the given size covered with the tile from the top-left corner, drawn in
// (width div tile width + 2) columns by (height div tile height + 2) rows and clipped.
TBitmap24 TileImage(int32_t width, int32_t height, const TBitmap24& tile);

} // namespace kelm::content
