// The game's two font formats for our font generator: QVFONT2 bitmap fonts (built here, written by
// the picture subsystem's WriteQVFont) and distance-field fonts (written by the renderer's
// WriteDFF, beside its reader).
#pragma once

#include "pictures/qvfont2.h"
#include "render/dff_writer.h"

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

} // namespace kelm::tools
