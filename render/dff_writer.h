// The writer of distance-field fonts (".dff"), beside their reader (render/dff_font.h), whose
// layout it writes: version 3, every glyph its own pixels (Link = ID), the pages packed with zlib.
// Our font generator writes the demo fonts with it, and the reader's tests build their fonts
// with it.
#pragma once

#include <cstdint>
#include <vector>

namespace kelm {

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

} // namespace kelm
