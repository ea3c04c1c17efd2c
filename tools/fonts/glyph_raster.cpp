// Glyph rendering and distance fields; see glyph_raster.h.
#include "tools/fonts/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace kelm::tools {

// Turns characters of a font file into grey images of one common height, then packs such images
// into 512 x 512 pages of distance values. The list RenderGlyphs returns is the input of
// BuildDistanceField, with rows from the top; the pages are stored with each cell's rows bottom
// first. Sizes outside MinPixelSize to MaxPixelSize are refused both when parsed and when
// rendering, with std::invalid_argument.
int ParsePixelSize(const std::string& word) {
    int size = 0;
    const auto end = word.data() + word.size();
    const auto r = std::from_chars(word.data(), end, size);
    const std::string range = std::to_string(MinPixelSize) + " to " + std::to_string(MaxPixelSize);
    // from_chars stops at the first character that does not fit, so "12px" fails the end test. A
    // number too large for int sets the error code and gets this message too, while "-5" parses
    // and fails the range test below.
    if (word.empty() || r.ec != std::errc() || r.ptr != end)
        throw std::invalid_argument("the pixel size must be a whole number from " + range +
                                    ", not \"" + word + "\"");
    if (size < MinPixelSize || size > MaxPixelSize)
        throw std::invalid_argument("the pixel size must be from " + range + ", not " + word);
    return size;
}

std::vector<TGlyphImage> RenderGlyphs(const std::string& fontFile, int pixelSize,
                                      const std::vector<uint16_t>& characters) {
    if (pixelSize < MinPixelSize || pixelSize > MaxPixelSize)
        throw std::invalid_argument("pixel size " + std::to_string(pixelSize) + " out of range");
    FT_Library library;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType cannot start");
    FT_Face face;
    // FreeType returns nonzero on failure. The library is a plain handle, so it must be released
    // by hand before the throw.
    if (FT_New_Face(library, fontFile.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        throw std::runtime_error("Cannot read font " + fontFile);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // Metrics are in 64ths of a pixel, and adding 63 rounds up: 800 (12.5 pixels) gives 863 >> 6 =
    // 13. The descender is negative below the baseline, hence the minus sign.
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    const int lineHeight = ascender + descender;
    std::vector<TGlyphImage> glyphs;
    for (uint16_t ch : characters) {
        // A character that fails to load is skipped, so results must be matched by id and not by
        // position.
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot slot = face->glyph;
        TGlyphImage g;
        g.id = ch;
        // At least one column, so a character with no advance still has an image.
        g.w = static_cast<uint16_t>(std::max<long>(1, (slot->advance.x + 63) >> 6));
        g.h = static_cast<uint16_t>(lineHeight);
        g.pixels.assign(size_t{g.w} * g.h, 0);
        const FT_Bitmap& bm = slot->bitmap;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                const int px = slot->bitmap_left + static_cast<int>(x);
                // The baseline lies ascender rows down: with ascender 13 and a bitmap top of 10,
                // the first row is 3.
                const int py = ascender - slot->bitmap_top + static_cast<int>(y);
                // Ink that reaches outside the advance box is cut off.
                if (px < 0 || py < 0 || px >= g.w || py >= g.h) continue;
                g.pixels[size_t(py) * g.w + size_t(px)] = bm.buffer[y * bm.pitch + x];
            }
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return glyphs;
}

TDFFImage BuildDistanceField(const std::vector<TGlyphImage>& glyphs, uint32_t padding) {
    TDFFImage font;
    font.padding = padding;
    uint16_t maxW = 0, maxH = 0;
    for (const TGlyphImage& g : glyphs) {
        if (g.id == 32) font.spaceWidth = g.w;
        maxW = std::max(maxW, g.w);
        maxH = std::max(maxH, g.h);
    }
    // Summed in 64 bits, so a huge padding cannot wrap round and pass.
    if (uint64_t(maxW) + 2ull * padding > 512 || uint64_t(maxH) + 2ull * padding > 512)
        throw std::invalid_argument("a glyph with its margin is larger than a 512 x 512 page");
    const int pad = static_cast<int>(padding);
    font.maxW = static_cast<uint16_t>(maxW + 2 * pad);
    font.maxH = static_cast<uint16_t>(maxH + 2 * pad);
    // Despite their names, row is the number of cells across and col the number down. Cells of 28
    // x 38 give 18 and 13, so 234 a page; cell 20 then sits at x 56, y 38.
    font.row = static_cast<uint16_t>(512 / font.maxW);
    font.col = static_cast<uint16_t>(512 / font.maxH);
    const int perPage = font.row * font.col;
    // Cell 0 is never drawn: glyphs start at cell 1.
    int cell = 1;
    for (const TGlyphImage& g : glyphs) {
        if (g.id == 32) continue;
        const int page = cell / perPage;
        while (static_cast<int>(font.pages.size()) <= page)
            font.pages.emplace_back(512 * 512, 0);
        const int m = cell % perPage;
        const int cx = (m % font.row) * font.maxW, cy = (m / font.row) * font.maxH;
        const int iw = g.w + 2 * pad, ih = g.h + 2 * pad;
        auto inside = [&](int x, int y) {
            x -= pad;
            y -= pad;
            return x >= 0 && y >= 0 && x < g.w && y < g.h && g.pixels[size_t(y) * g.w + x] >= 128;
        };
        std::vector<uint8_t>& target = font.pages[static_cast<size_t>(page)];
        for (int y = 0; y < ih; ++y)
            for (int x = 0; x < iw; ++x) {
                const bool in = inside(x, y);
                // Distances are capped at the padding, which is also how far the search reaches.
                double best = pad;
                for (int dy = -pad; dy <= pad; ++dy)
                    for (int dx = -pad; dx <= pad; ++dx)
                        if (inside(x + dx, y + dy) != in)
                            best = std::min(best, std::sqrt(double(dx * dx + dy * dy)));
                const double signedDist = in ? best : -best;
                // The outline lies at 0.5. With a padding of 4, a distance of 1 inside gives
                // 0.625, stored as 159; 4 or more outside gives 0.
                const double v = std::clamp(0.5 + signedDist / (2.0 * pad), 0.0, 1.0);
                // Rows bottom first within the cell.
                target[size_t(cy + (ih - 1 - y)) * 512 + size_t(cx + x)] =
                    static_cast<uint8_t>(std::lround(v * 255));
            }
        font.glyphs.push_back({g.id, static_cast<uint16_t>(cell), g.w, g.h});
        ++cell;
    }
    // A font with nothing to draw, such as a space alone, still gets one blank page.
    if (font.pages.empty()) font.pages.emplace_back(512 * 512, 0);
    return font;
}

} // namespace kelm::tools
