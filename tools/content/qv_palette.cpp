// 5-6-5 colour conversions and ".p16" palette files.
#include "tools/content/qv_palette.h"

#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "core/text/stream.h"
#include "pictures/colour_formats.h"
#include "tools/content/file_write.h"

#include <cerrno>
#include <sys/stat.h>

namespace kelm::content {

TRGBTriple hicolor_to_color(uint16_t c) {
    uint8_t r, g, b;
    w5652rgb(c, r, g, b);
    return MakeTriple(r, g, b);
}

// Red goes into the lowest byte: 0xF800 becomes 0x0000F8.
TColor hicolor_to_tcolor(uint16_t c) {
    uint8_t r, g, b;
    w5652rgb(c, r, g, b);
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// Only the low three bytes are used; the top byte of the colour is dropped.
uint16_t color_to_hicolor(TColor c) {
    return rgb2w565(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
}

uint16_t color_to_hicolor(const TRGBTriple& c) {
    return rgb2w565(c.rgbtRed, c.rgbtGreen, c.rgbtBlue);
}

// Low bits are cut off, not rounded: (255, 128, 7) gives 31, 32 and 0, which is 0xFC00.
uint16_t rgb2w565(uint8_t red, uint8_t green, uint8_t blue) {
    return uint16_t(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// The lost low bits come back as 0, so white 0xFFFF reads as (248, 252, 248). Converting that back
// with rgb2w565 gives the same 16-bit value.
void w5652rgb(uint16_t c, uint8_t& red, uint8_t& green, uint8_t& blue) {
    red = uint8_t((c >> 11) << 3);
    green = uint8_t(((c >> 5) & 0x3F) << 2);
    blue = uint8_t((c & 0x1F) << 3);
}

// Undoes a multiplication by alpha: 40 at alpha 51 becomes 200. A channel larger than its alpha
// goes past 255 (200 at 100 gives 510) before ClampRound. Alpha 0 leaves the colour as it is, as
// there is nothing to divide by.
void unfadergba(uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t alpha) {
    if (alpha == 0) return;
    red = ClampRound(double(red) * 255.0 / alpha);
    green = ClampRound(double(green) * 255.0 / alpha);
    blue = ClampRound(double(blue) * 255.0 / alpha);
}

std::array<uint8_t, QVPaletteFileSize> PaletteFileBytes(const TGM16_Palette& pal) {
    std::array<uint8_t, QVPaletteFileSize> bytes{};
    for (size_t i = 0; i < pal.size(); ++i)
        Put16(bytes.data() + 2 * i, pal[i]);
    return bytes;
}

// No length is passed: the caller must supply two bytes for each palette entry.
TGM16_Palette PaletteFromBytes(const uint8_t* bytes) {
    TGM16_Palette pal{};
    for (size_t i = 0; i < pal.size(); ++i)
        pal[i] = Get16(bytes + 2 * i);
    return pal;
}

void LoadQVPalette16(const std::string& fileName, TGM16_Palette& pal) {
    struct stat st {};
    // A file that does not exist is no error and leaves pal as the caller set it. Other stat
    // failures go on to the read.
    if (::stat(fileName.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
    std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    // Longer files are accepted, and only their first 512 bytes are used.
    if (bytes.size() < QVPaletteFileSize)
        throw EReadException("Palette file \"" + fileName + "\" is too short: " +
                             std::to_string(bytes.size()) + " bytes instead of 512");
    pal = PaletteFromBytes(bytes.data());
}

void LoadQVPalette16(TStream& stream, TGM16_Palette& pal) {
    // Read into a local buffer first, so pal keeps its old colours if the stream throws.
    std::array<uint8_t, QVPaletteFileSize> bytes{};
    stream.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    pal = PaletteFromBytes(bytes.data());
}

void SaveQVPalette16(const std::string& fileName, const TGM16_Palette& pal) {
    auto bytes = PaletteFileBytes(pal);
    WriteFileReplacing(fileName, bytes.data(), bytes.size(), false);
}

void LoadQVPalette(const std::string& fileName, TGM_Palette& pal) {
    // The work palette starts at zero, so a missing file turns every colour of pal black here,
    // while LoadQVPalette16 would leave its argument alone.
    TGM16_Palette work{};
    LoadQVPalette16(fileName, work);
    for (size_t i = 0; i < pal.size(); ++i)
        pal[i] = hicolor_to_color(work[i]);
}

// Saving reduces the colours to 5-6-5, so a red of 255 loads again as 248.
void SaveQVPalette(const std::string& fileName, const TGM_Palette& pal) {
    TGM16_Palette work{};
    for (size_t i = 0; i < pal.size(); ++i)
        work[i] = color_to_hicolor(pal[i]);
    SaveQVPalette16(fileName, work);
}

} // namespace kelm::content
