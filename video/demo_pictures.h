// The demo films' pictures, drawn by the program: a sun that crosses a striped sky over a hill,
// in 256 palette colours. The film maker writes them as the game's films, and the tests compare
// what the decoders give back with them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kelm {

struct TDemoFilm {
    uint16_t width = 0;
    uint16_t height = 0;
    // Red, green, blue.
    std::array<std::array<uint8_t, 3>, 256> palette{};
    // width x height palette indexes each, top row first.
    std::vector<std::vector<uint8_t>> pictures;
};

TDemoFilm DrawDemoFilm();
// All pictures as red, green, blue bytes, top row first, one after the other.
std::vector<uint8_t> DemoFilmRGB(const TDemoFilm& film);
struct TASCIIFont;
// The film as character cells of 8 x 15 pixels (20 x 8 per picture): each cell the glyph whose
// mean brightness is nearest the cell's.
std::vector<std::vector<uint8_t>> DemoFilmCells(const TDemoFilm& film, const TASCIIFont& font);
// The film's subtitles as a ".wri" file (UTF-16 little-endian with its byte-order mark).
std::vector<uint8_t> DemoSubtitles();

} // namespace kelm
