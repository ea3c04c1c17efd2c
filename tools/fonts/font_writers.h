// The game's two font formats for our font generator: QVFONT2 bitmap fonts (built here, written by
// the picture subsystem's WriteQVFont) and distance-field fonts (DFF, version 3, whose layout is
// the reader's in render/dff_font.h; this only ever writes what that reads).
#pragma once

#include "pictures/qvfont2.h"

#include <cstdint>
#include <vector>

namespace kelm::tools {

// One glyph: its character code, size and W x H bytes, rows from the top.
struct TGlyphImage {
    uint16_t id = 0;
    uint16_t w = 0;
    uint16_t h = 0;
    std::vector<uint8_t> pixels;
};

// The bitmap font of the glyphs: each its own pixels (Link = ID); MaxW and MaxH the largest sizes.
TQVFont BuildQVFont(const std::vector<TGlyphImage>& glyphs);

struct TDFFGlyph {
    uint16_t id = 0;
    uint16_t cell = 0;
    uint16_t w = 0;
    uint16_t h = 0;
};

struct TDFFImage {
    uint16_t maxW = 0;
    uint16_t maxH = 0;
    uint32_t padding = 0;
    uint16_t row = 0;
    uint16_t col = 0;
    std::vector<std::vector<uint8_t>> pages; // 512 x 512 bytes each
    std::vector<TDFFGlyph> glyphs;
    bool hasScale = true;
    uint16_t spaceWidth = 0;
};

std::vector<uint8_t> WriteDFF(const TDFFImage& font);

} // namespace kelm::tools
