// The bitmap font builder; see font_writers.h.
#include "tools/fonts/font_writers.h"

#include <algorithm>

namespace kelm::tools {

TQVFont BuildQVFont(const std::vector<TGlyphImage>& glyphs) {
    TQVFont font;
    for (const TGlyphImage& g : glyphs) {
        font.FMaxW = std::max(font.FMaxW, g.w);
        font.FMaxH = std::max(font.FMaxH, g.h);
        TQVFontChar& c = font.FChars[g.id];
        c.W = g.w;
        c.H = g.h;
        c.Link = static_cast<int16_t>(g.id); // its own pixels
        c.Data = g.pixels;
    }
    return font;
}

} // namespace kelm::tools
