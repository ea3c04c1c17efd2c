// ".p16" palette files and the 5-6-5 colour conversions every sprite tool uses.
//
// A ".p16" file is exactly 512 bytes: 256 colours in 5-6-5 form (red in bits 11-15, green in
// bits 5-10, blue in bits 0-4), each little-endian, entry 0 first, no header. Expanding a 5-6-5
// colour shifts each channel up and leaves the low bits 0 (0xFFFF is (248, 252, 248)).
#pragma once

#include "tools/content/colour_types.h"

#include <string>

namespace kelm {
class TStream;
}

namespace kelm::content {

constexpr size_t QVPaletteFileSize = 512;

TRGBTriple hicolor_to_color(uint16_t c);
TColor hicolor_to_tcolor(uint16_t c);
uint16_t color_to_hicolor(TColor c);
// The same from a triple (red in bits 16-23 when taken as an integer).
uint16_t color_to_hicolor(const TRGBTriple& c);
uint16_t rgb2w565(uint8_t red, uint8_t green, uint8_t blue);
void w5652rgb(uint16_t c, uint8_t& red, uint8_t& green, uint8_t& blue);

// Undoes pre-multiplication by alpha (alpha must be above 0); each channel clamped and rounded
// as ClampRound (pictures/colour_formats.h) does.
void unfadergba(uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t alpha);

// Reads the first 512 bytes of the file over the palette. A file that does not exist leaves the
// palette as it was (callers pre-fill a fallback); a shorter file raises EReadException and
// leaves the palette as it was too.
void LoadQVPalette16(const std::string& fileName, TGM16_Palette& pal);
// Reads 512 bytes from the stream's position (EReadException when fewer are there).
void LoadQVPalette16(TStream& stream, TGM16_Palette& pal);
// Replaces the file (a temporary file renamed over it, so a failed write keeps the old one).
void SaveQVPalette16(const std::string& fileName, const TGM16_Palette& pal);
// The 16-bit palette expanded entry by entry; a missing file gives an all-black palette.
void LoadQVPalette(const std::string& fileName, TGM_Palette& pal);
void SaveQVPalette(const std::string& fileName, const TGM_Palette& pal);

// The 512 bytes of a ".p16" file for a palette, and back.
std::array<uint8_t, QVPaletteFileSize> PaletteFileBytes(const TGM16_Palette& pal);
TGM16_Palette PaletteFromBytes(const uint8_t* bytes);

} // namespace kelm::content
