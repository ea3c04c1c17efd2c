// Checkerboard tiles.
#include "tools/content/checker.h"

#include <algorithm>
#include <cstring>

namespace kelm::content {

namespace {

// The first grey sits at the top-left square.
TBitmap24 MakeChecker(int32_t size, int32_t square, uint8_t first, uint8_t second) {
    // Value-initialised bytes start the tile at black, and the loops below then set all of them.
    TBitmap24 tile{size, size, std::vector<uint8_t>(size_t(size) * size * 3)};
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // Squares are numbered from 0 in both directions and an even sum takes the first grey.
            // With 2-pixel squares, x = 2, y = 1 gives 1 + 0, so `second`; x = 2, y = 2 gives 1 +
            // 1, so `first`.
            uint8_t grey = ((x / square + y / square) % 2 == 0) ? first : second;
            std::memset(&tile.Pixels[(size_t(y) * size + x) * 3], grey, 3);
        }
    return tile;
}

} // namespace

const TBitmap24& CheckerTile(TCheckerTile which) {
    // The first call builds all four tiles, whichever is asked for; later calls return references
    // to the same objects.
    static const TBitmap24 light2 = MakeChecker(2, 1, 200, 250);
    static const TBitmap24 light4 = MakeChecker(4, 2, 200, 250);
    static const TBitmap24 light16 = MakeChecker(16, 8, 200, 250);
    static const TBitmap24 dark12 = MakeChecker(12, 6, 25, 62);
    switch (which) {
    case TCheckerTile::Light2:
        return light2;
    case TCheckerTile::Light4:
        return light4;
    case TCheckerTile::Light16:
        return light16;
    case TCheckerTile::Dark12:
        break;
    }
    return dark12;
}

TBitmap24 TileImage(int32_t width, int32_t height, const TBitmap24& tile) {
    TBitmap24 out;
    out.Width = std::max(width, 0);
    out.Height = std::max(height, 0);
    out.Pixels.assign(size_t(out.Width) * out.Height * 3, 0);
    // An empty tile would divide by zero below, so the result stays black at the requested size.
    if (tile.Width <= 0 || tile.Height <= 0) return out;
    // The division drops the remainder, which the extra columns cover: width 10 with a 4-pixel
    // tile gives 4 columns, the third filling pixels 8 and 9 and the fourth clipped away.
    int32_t cols = out.Width / tile.Width + 2, rows = out.Height / tile.Height + 2;
    for (int32_t ty = 0; ty < rows; ++ty)
        for (int32_t tx = 0; tx < cols; ++tx)
            for (int32_t y = 0; y < tile.Height; ++y) {
                int32_t dy = ty * tile.Height + y;
                if (dy >= out.Height) break;
                for (int32_t x = 0; x < tile.Width; ++x) {
                    int32_t dx = tx * tile.Width + x;
                    if (dx >= out.Width) break;
                    std::memcpy(&out.Pixels[(size_t(dy) * out.Width + dx) * 3],
                                &tile.Pixels[(size_t(y) * tile.Width + x) * 3], 3);
                }
            }
    return out;
}

} // namespace kelm::content
