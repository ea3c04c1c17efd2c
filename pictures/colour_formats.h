// Colour formats of the pictures: 16-bit "hicolor" in one of two layouts (565 or 555, chosen once
// for the whole program by PixForm565), Windows colour references (red in the low byte), 32-bit
// and 24-bit pixels in blue, green, red order, HSV, and the optional software gamma.
//
// Every 16-bit colour of layers, palettes and pictures is in the layout current when it was made;
// operations that work "in the current format" read PixForm565 at each call.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// True: red 11..15, green 5..10, blue 0..4. False: red 10..14, green 5..9, blue 0..4, bit 15 zero.
// Starts false; the display set-up makes it true before any layer or picture is made.
extern bool PixForm565;

// Software gamma: registry "Software gamma" (default 100) and its tables, built on first use.
extern int32_t SoftGamma;
extern bool SoftGammaLoaded;
extern uint8_t SoftGammaTab[256];
extern uint16_t SoftGammaTabW[65536];

uint16_t rgb_to_hicolor(uint8_t r, uint8_t g, uint8_t b);
// Channels clamped to 0..255 (anything not >= 0, NaN included, becomes 0), rounded half to even.
uint16_t rgb_to_hicolor_round(double r, double g, double b);
void hicolor_to_rgb(uint16_t c, uint8_t& r, uint8_t& g, uint8_t& b);
uint16_t color_to_hicolor(uint32_t color);
uint32_t hicolor_to_color(uint16_t c);
uint32_t rgb_to_color(uint8_t r, uint8_t g, uint8_t b);
// Red from bits 0..7, green 8..15, blue from bit 16 on, saturated to 255.
void color_to_rgb(uint32_t color, uint8_t& r, uint8_t& g, uint8_t& b);
uint8_t WordToByte(uint16_t w);
uint8_t IntToByte(int32_t i);

// The same packings in one fixed layout, whatever PixForm565 says (the face generator's).
uint16_t rgb_to_hicolor_555(uint8_t r, uint8_t g, uint8_t b);
uint16_t rgb_to_hicolor_565(uint8_t r, uint8_t g, uint8_t b);
void hicolor_to_rgb_555(uint16_t c, uint8_t& r, uint8_t& g, uint8_t& b);
void hicolor_to_rgb_565(uint16_t c, uint8_t& r, uint8_t& g, uint8_t& b);

// The colour arithmetic's rounding: half to even. ClampRound also clamps to 0..255 (anything
// not >= 0, NaN included, becomes 0).
int32_t RoundEven(double v);
uint8_t ClampRound(double v);

// Hue 0..359, saturation and value 0..100.
void rgb_to_hsv(uint8_t r, uint8_t g, uint8_t b, uint16_t& h, uint16_t& s, uint16_t& v);
void hsv_to_rgb(uint16_t h, uint16_t s, uint16_t v, uint8_t& r, uint8_t& g, uint8_t& b);

// x to the power y as exp(y * ln x); 0 when x is 0.
double mocnina(double x, double y);

// Builds the gamma tables on first use; with SoftGamma non-zero the colour goes through them.
void modify_hicolor_gamma(uint16_t& colour);
void modify_hicolor_gamma_LoadSoftGamma();
// Forgets the gamma tables so that the next use reads the registry again (tests, restarts).
void ResetSoftGamma();

// Whole-buffer conversions: exactly count pixels, no range checks (callers own both buffers).
void Copy15to32(const uint16_t* src, uint8_t* dst, int32_t count);
void Copy16to32(const uint16_t* src, uint8_t* dst, int32_t count);
void Copy32to15(const uint8_t* src, uint16_t* dst, int32_t count);
void Copy32to16(const uint8_t* src, uint16_t* dst, int32_t count);
void Copy32to15GenMask(const uint8_t* src, uint16_t* dst, int32_t count, uint8_t* mask);
void Copy32to16GenMask(const uint8_t* src, uint16_t* dst, int32_t count, uint8_t* mask);
void Copy24to15(const uint8_t* src, uint16_t* dst, int32_t count);
void Copy24to16(const uint8_t* src, uint16_t* dst, int32_t count);
void Copy8to15pal24(const uint8_t* src, uint16_t* dst, const uint8_t* pal, int32_t count);
void Copy8to16pal24(const uint8_t* src, uint16_t* dst, const uint8_t* pal, int32_t count);
// 555 to 565 over a length in bytes (two per pixel).
void Convert15To16(const uint16_t* src, uint16_t* dst, int32_t bytes);

// A folder text with "\" appended unless it already ends in one.
std::string DirAddSlash(const std::string& folder);

} // namespace kelm
