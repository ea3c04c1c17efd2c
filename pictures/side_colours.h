// Side colours: colour ramps of 24 palette entries filled from one 24-bit colour (a side's
// colour, a skin, hair), the palette copies and brightness changes the unit palettes are built
// with, the head colour list of a human's colour code, and the 7 x 7 grid of darker and lighter
// grass palettes.
//
// Colours are colour references: red in bits 0..7, green 8..15, blue 16..23.
#pragma once

#include "pictures/palette.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

constexpr uint32_t cursor_color_none = 0x7F7F7F;
constexpr uint32_t cursor_color_friend = 0x70CF70;
constexpr uint32_t cursor_color_enemy = 0x7070CF;
constexpr uint32_t cursor_color_neutral = 0x00FFFF;
constexpr uint32_t c_barva_kuze_tygra = 0x3D8BC8;
constexpr uint32_t c_barva_kuze_mastodonta = 0x405870;
constexpr double c_zesvetleni_vyznamne_jednotky = 0.7;
// First entries of the 24-entry ramps.
constexpr std::array<int32_t, 7> RampSlots = {1, 25, 49, 73, 97, 121, 145};
constexpr int32_t RampLength = 24;

// The components of entry i of a ramp of col (before packing).
std::array<int32_t, 3> ramp_components(uint32_t col, int32_t i, int32_t len, double koef);
void prepare_color(tpal* pal, int32_t from, int32_t len, double koef, uint32_t col);

PPal copy_palette(const tpal* pal, const std::string& name);
void copy_palette2(tpal* dest, const tpal* src);
void disp_palette(PPal& pal);
uint32_t neaktivni_barva(uint32_t col);
void brighter_palette(tpal* pal, double r);
void change_brightness(tpal* dest, const tpal* src, int32_t koef);

// The head colour list of a human: L[0] := first, the rest the skin, then the letters of the
// colour code from its second character: B/b, Y/y, M/m, C/c, O/o set slots 2..6 to the hair.
std::array<uint32_t, 7> head_colour_list(uint32_t first, uint32_t skin, uint32_t hair,
                                         const std::string& colorkod);
// Fills the seven ramps of a palette from a colour list.
void fill_ramps(tpal* pal, const std::array<uint32_t, 7>& colours);

// The grass grid of one variant: G[row][column], rows and columns 1..7 (index 0 unused); the
// centre G[4][4] is the variant's palette. Rebuilds every cell from the centre.
using TGrassGrid = std::array<std::array<tpal*, 8>, 8>;
void rebuild_grass_palette(const TGrassGrid& g);

} // namespace kelm
