// Writers of the game's two font formats for our font generator: QVFONT2 bitmap fonts and
// distance-field fonts (DFF, version 3). The layouts are the readers' (render/dff_font.h and the
// picture subsystem's QVFONT2 reader); these only ever write what those read.
#pragma once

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

// "QVFONT2", 57 unused bytes, Count, MaxW, MaxH, then per glyph ID, W, H, Link (= ID) and, for a
// glyph with pixels, an int32 size and the zlib-packed W x H bytes.
std::vector<uint8_t> WriteQVFont2(const std::vector<TGlyphImage>& glyphs);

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
