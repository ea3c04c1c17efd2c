// The demo films' pictures; see demo_pictures.h.
#include "video/demo_pictures.h"

#include "video/ascii_video.h"

#include <cstdlib>
#include <string>

namespace kelm {

namespace {

// Makes a short synthetic film in memory and turns it into the forms other code reads: packed
// colour bytes, character cells and subtitle text. DrawDemoFilm is the source, the two conversions
// read just the film and font handed to them, and the subtitle text counts on the same 25 frames.
// It is integer arithmetic throughout, so repeated runs give identical bytes.
constexpr uint16_t kWidth = 160;
constexpr uint16_t kHeight = 120;
constexpr int kFrames = 25;

} // namespace

TDemoFilm DrawDemoFilm() {
    TDemoFilm film;
    film.width = kWidth;
    film.height = kHeight;
    // 0..127 sky blues, 128..191 hill greens, 192..255 sun yellows to oranges.
    for (int i = 0; i < 128; ++i)
        film.palette[size_t(i)] = {uint8_t(20 + i / 2), uint8_t(60 + i), uint8_t(140 + i * 7 / 8)};
    // The ramps stay inside a byte: the last sky entry (i = 127) is 83, 187, 251 and the last
    // green (i = 63) is 93, 216, 61.
    for (int i = 0; i < 64; ++i)
        film.palette[128 + size_t(i)] = {uint8_t(30 + i), uint8_t(90 + 2 * i), uint8_t(30 + i / 2)};
    for (int i = 0; i < 64; ++i)
        film.palette[192 + size_t(i)] = {255, uint8_t(250 - 2 * i), uint8_t(120 - i)};
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint8_t> pic(size_t(kWidth) * kHeight);
        const int sunX = 20 + f * 5, sunY = 40 - f;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t c = uint8_t(y * 127 / (kHeight - 1));
                // A parabola with its top at row 80 in column 80. At column 0 it gives 120, one
                // past the last row, so no hill shows there.
                const int hill = 80 + ((x - 80) * (x - 80)) / 160;
                if (y >= hill) c = uint8_t(128 + (y - hill) * 63 / kHeight);
                const int dx = x - sunX, dy = y - sunY, d2 = dx * dx + dy * dy;
                // The sun is a disc of radius 12, hidden where the hill starts. The largest d2,
                // 143, gives 192 + 62 = 254, still inside the sun's entries.
                if (d2 < 144 && y < hill) c = uint8_t(192 + d2 * 63 / 144);
                pic[size_t(y) * kWidth + size_t(x)] = c;
            }
        film.pictures.push_back(std::move(pic));
    }
    return film;
}

std::vector<uint8_t> DemoFilmRGB(const TDemoFilm& film) {
    std::vector<uint8_t> out;
    out.reserve(film.pictures.size() * film.width * film.height * 3);
    for (const auto& pic : film.pictures)
        for (uint8_t index : pic) {
            const auto& c = film.palette[index];
            out.insert(out.end(), c.begin(), c.end());
        }
    return out;
}

std::vector<std::vector<uint8_t>> DemoFilmCells(const TDemoFilm& film, const TASCIIFont& font) {
    // Mean brightness of each glyph over its 7 x 14 grid.
    std::vector<int32_t> glyphMean(font.Brightness.size(), 0);
    for (size_t g = 0; g < font.Brightness.size(); ++g) {
        int32_t sum = 0;
        for (const auto& column : font.Brightness[g])
            for (int32_t v : column)
                sum += v;
        glyphMean[g] = sum / 98;
    }
    const int32_t cols = film.width / 8, rows = film.height / 15;
    std::vector<std::vector<uint8_t>> out;
    for (const auto& pic : film.pictures) {
        std::vector<uint8_t> cells(size_t(cols) * size_t(rows), 0);
        for (int32_t cy = 0; cy < rows; ++cy)
            for (int32_t cx = 0; cx < cols; ++cx) {
                int32_t sum = 0;
                for (int32_t y = 0; y < 15; ++y)
                    for (int32_t x = 0; x < 8; ++x) {
                        const auto& c = film.palette[pic[size_t(cy * 15 + y) * film.width +
                                                         size_t(cx * 8 + x)]];
                        sum += (c[0] + c[1] + c[2]) / 3;
                    }
                // The glyphs' brightness is about 0.8 of a pixel's per cell; the cell's mean
                // is scaled the same way and darkened so the sky stays sparse.
                const int32_t want = sum / 120 * 98 / 120 / 3;
                // Ties keep the lowest index, and a font without grids gives 0. The value stored
                // is an index into Brightness, that is, the character code minus 32.
                size_t best = 0;
                for (size_t g = 0; g < glyphMean.size(); ++g)
                    if (std::abs(glyphMean[g] - want) < std::abs(glyphMean[best] - want)) best = g;
                cells[size_t(cy) * size_t(cols) + size_t(cx)] = uint8_t(best);
            }
        out.push_back(std::move(cells));
    }
    return out;
}

std::vector<uint8_t> DemoSubtitles() {
    // FrameEnd is exclusive, so frame 12 belongs to the second line alone and the two leave no
    // gap.
    const std::u16string text = u"0,12:The sun rises over the hill\r\n12,25:Kelmfront\r";
    std::vector<uint8_t> out = {0xFF, 0xFE};
    for (char16_t c : text) {
        out.push_back(uint8_t(c & 0xFF));
        out.push_back(uint8_t(c >> 8));
    }
    return out;
}

} // namespace kelm
