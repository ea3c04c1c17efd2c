// The water image and the wave strokes of the wave editor: the strokes kept per mission in
// "waves.dat" (a 16-bit count, then 20-byte strokes x1, y1, x2, y2, number, little-endian), the
// water bitmap (8-bit: 0 no water, 1 water, 2..9 a wave start of kind value - 2, 15 depth filled
// once, 16..31 a wave path of speed value - 16) turned into the water image layer and the map's
// flowing-water wave table, and the wave table written as the wave list block of a ".wi" file.
#pragma once

#include "editor/bmp_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct twavedef {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t number = 0;
};

// The strokes of the file; a missing file gives none, a short one zeros past its end.
std::vector<twavedef> load_waves_file(const std::string& path);
// The same from the file's bytes.
std::vector<twavedef> waves_from_bytes(const std::vector<uint8_t>& bytes);
void save_waves_file(const std::string& path, const std::vector<twavedef>& waves);
// The highest stroke number (0 for none).
int32_t highest_wave_number(const std::vector<twavedef>& waves);
// "waves.dat" of the mission: ExeDir + "mods\" + ModDir + "\Missions\" + mission + "\waves.dat".
std::string waves_file_path(const std::string& mission);

struct TRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TRgb&) const = default;
};
// The colour of a stroke's direction (its unit vector rounded, halves to even).
TRgb wave_direction_colour(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The end of a stroke dragged from (x1, y1) to (x, y): horizontal, vertical or diagonal,
// trunc(distance) pixels along each axis it moves on.
void wave_snap_end(int32_t x1, int32_t y1, int32_t x, int32_t y, int32_t& ex, int32_t& ey);

// The wave table built from a water bitmap (its start and path pixels become plain water).
// More than 256 wave starts raise "prilis mnoho vlnek!!" (the waves made so far stay); a kind
// outside 0..7 raises "Assertion failure".
void water_make_waves(TBmp8& bitmap);
void water_make_wave(TBmp8& bitmap, int32_t x, int32_t y, int32_t kind);
// The water bitmap made the water image (half its width by its height, cleared, then bit 7 for
// water and bit 6 for depth filled once) with its waves; another value raises "Assertion
// failure" with the layer holding what was written before.
void water_load_image(TBmp8& bitmap);
// The wave table as a wave list block.
std::vector<uint8_t> water_save_waves();

// The picture "Save" reduces: the water mask with a red line per stroke and its start pixel in
// its direction colour, in the water picture's pixels (map pixel + (56, 96)).
TBmp24 water_strokes_picture(const TBmp24& mask, const std::vector<twavedef>& waves);
// A picture reduced to the colour table's nearest entries (256 entries of blue, green, red,
// reserved); the palette is the table's.
TBmp8 water_reduce(const TBmp24& picture, const std::vector<uint8_t>& colortable);
// The colour table "Save" reduces with ("water.colortable" in the program's folder, 1024
// bytes); a file that cannot be read raises EFOpenError.
std::vector<uint8_t> water_colortable_load(const std::string& path);

// Colour helpers, also of the sprite sheet reader: a 5-6-5 colour as blue, green, red (each
// field times 8, 4, 8), a real clamped to 0..255 and rounded (halves to even), a colour
// premultiplied by its alpha taken back (alpha 0 leaves it), and a ".p16" palette (256 colours
// 5-6-5) as 256 x 3 bytes blue, green, red (entries the bytes do not reach stay black).
void hicolor565_to_triple(uint16_t c, uint8_t out[3]);
uint8_t clamp_round_byte(double v);
void unpremultiply_rgb(uint8_t& r, uint8_t& g, uint8_t& b, uint8_t alpha);
std::vector<uint8_t> read_palette565(const std::vector<uint8_t>& bytes);

} // namespace kelm
