// The character-cell films' font picture: the 224 characters from code 32 of a monospaced font,
// drawn by FreeType into cells of 8 x 15 pixels, 16 to a row, light grey on black.
#include "programs/kelm_mkvideos/ascii_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cstring>
#include <png.h>

namespace kelm {

// Renders a font into one fixed sheet and saves such a sheet as PNG. The two functions share only
// the buffer's layout: three bytes a pixel, rows without padding. The size set by the drawing must
// go with the buffer to the writer.
bool DrawAsciiFont(const std::string& fontFile, std::vector<uint8_t>& rgb, int32_t& w, int32_t& h) {
    w = 16 * 8;
    h = 14 * 15;
    rgb.assign(size_t(w) * size_t(h) * 3, 0);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, 12) != 0) {
        // Ending the library also frees a face it opened, so a refused pixel size leaks nothing.
        FT_Done_FreeType(library);
        return false;
    }
    constexpr int kBaseline = 11;
    for (int g = 0; g < 224; ++g) {
        if (FT_Load_Char(face, FT_ULong(g) + 32, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int left = std::max(0, int(face->glyph->bitmap_left));
        // bitmap_top counts upwards from the baseline: a glyph with 9 starts on row 11 - 9 = 2 of
        // its cell.
        const int top = kBaseline - face->glyph->bitmap_top;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                const int cx = left + int(x), cy = top + int(y);
                // Clips what overhangs, which would otherwise land in a neighbouring cell or
                // outside the buffer.
                if (cx < 0 || cx >= 8 || cy < 0 || cy >= 15) continue;
                const uint8_t v = bm.buffer[ptrdiff_t(y) * bm.pitch + ptrdiff_t(x)];
                // Code 65 is g = 33, so row 2, column 1: its cell starts at x 8, y 30.
                const size_t at =
                    (size_t((g / 16) * 15 + cy) * size_t(w) + size_t((g % 16) * 8 + cx)) * 3;
                // Full coverage 255 becomes 223.
                rgb[at] = rgb[at + 1] = rgb[at + 2] = uint8_t(v * 7 / 8);
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgb, int32_t w, int32_t h) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), w * 3, nullptr) != 0;
}

} // namespace kelm
