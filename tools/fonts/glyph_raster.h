// Glyphs of an outline font rendered through FreeType for our font generator: every glyph gets
// the line's full height (ascender to descender) and its own advance as width, with the outline
// placed on the common baseline, so glyphs line up when drawn cell by cell.
#pragma once

#include "tools/fonts/font_writers.h"

#include <string>
#include <vector>

namespace kelm::tools {

// The pixel sizes the generator makes: a glyph and its distance margin must fit an atlas cell of
// a 512-pixel page.
constexpr int MinPixelSize = 4, MaxPixelSize = 200;

// The pixel size a command-line word gives: a whole number from MinPixelSize to MaxPixelSize;
// raises std::invalid_argument saying what is wrong otherwise.
int ParsePixelSize(const std::string& word);

// Coverage glyphs (0 = empty, 255 = inside) of the given characters at a pixel size; raises
// std::runtime_error when the font cannot be read, std::invalid_argument for a size out of range.
std::vector<TGlyphImage> RenderGlyphs(const std::string& fontFile, int pixelSize,
                                      const std::vector<uint16_t>& characters);

// A distance-field atlas of the glyphs: each glyph's image grows by padding on every side and
// holds 128 on the outline, more inside, less outside (padding pixels from the outline reach 0
// or 255). Cells are stored with their rows bottom first, as the quad renderer samples them.
// Raises std::invalid_argument when a padded glyph is larger than a page.
TDFFImage BuildDistanceField(const std::vector<TGlyphImage>& glyphs, uint32_t padding);

} // namespace kelm::tools
