// ".frm", the game's own character-cell film: each frame a grid of run-length coded character
// codes drawn with a 224-glyph bitmap font of 8 x 15 pixels onto a black 24-bit picture, at
// double size with in-between characters chosen by brightness when ASCII_DOUBLE is set, and
// softened by a green glow. 25 frames per second, no sound. Two file layouts: the current one
// behind the 21-byte header "0SFRM0", and an older headerless one that ends with 5678.
#pragma once

#include "core/text/stream.h"
#include "video/mirel_video.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t ASCII_Font_CharCount = 224;
constexpr int32_t kAsciiCellW = 8;
constexpr int32_t kAsciiCellH = 15;
constexpr int32_t kFrmHeaderSize = 21;
constexpr int32_t kFrmOldEndMark = 5678;
constexpr const char* FRM_HEADER_ID = "0SFRM0";
constexpr const char* kAsciiFontFile = "\\interface\\KGUI\\ascii.png";
constexpr const char* kAsciiBrightFile = "\\interface\\KGUI\\ascii.bright";

// Draw at double size with in-between characters; read at opening and at every draw.
extern bool ASCII_DOUBLE;

// The font's files through the game's loader (not localized); tests replace it.
extern std::function<std::unique_ptr<TStream>(const std::string& name)> AsciiFileLoader;

struct TASCIIFont {
    bool Loaded = false;
    // Glyph g: 15 rows (row 0 the bottom line of the cell) of 8 pixels of blue, green, red.
    std::vector<std::array<uint8_t, kAsciiCellW * kAsciiCellH * 3>> Glyphs;
    // Brightness of code 32..255 on a 7 x 14 grid, [code - 32][x][y].
    std::vector<std::array<std::array<int32_t, 14>, 7>> Brightness;
    // The code (32..255) matching the mix of a pair of codes, [P - 32][N - 32].
    std::vector<uint8_t> BT;
};

// The font, loaded at the first opening that finds its picture.
const TASCIIFont& ASCIIFont();
bool LoadASCIIFont();
// Forgets the font (the next opening loads it again).
void ResetASCIIFont();
// Takes a font made elsewhere (its table computed when it has none).
void InstallASCIIFont(TASCIIFont font);
// Glyphs and brightness grids of a 128 x 210 font picture (blue, green, red, alpha, bottom row
// first, as the PNG reader gives it).
void ReadASCIIGlyphs(TASCIIFont& font, const uint8_t* bgra, int32_t w, int32_t h);
// The brightness-match table from the grids, without its file.
void MakeASCIIBrightnessTable(TASCIIFont& font);
// The blur radii of three box passes approximating a Gaussian of deviation R.
std::array<int32_t, 3> BoxRadiiForGauss(double R);
// The glow: the green channel blurred and added back over a darkened green.
void AddGlow(uint8_t* picture, int32_t W, int32_t H, double R);

struct TASCII_Frame {
    int16_t Width = 0;
    int16_t Height = 0;
    std::vector<uint8_t> Data;
};

class TASCII : public TMirelVideo {
public:
    explicit TASCII(TStream& stream);

    void DrawFrame(int32_t FrameID) override;
    const uint8_t* GetRGB() const override { return FFrameBuf.data(); }
    bool Idle(double FrameTime) override;
    int32_t FrameCount() const override { return static_cast<int32_t>(FFrames.size()); }

    void DrawChar(int32_t CX, int32_t CY, int32_t glyph);
    // Writes every frame as a 24-bit PNG "output<number, at least four digits>.png" into the
    // folder (made with its parents), with the glow when asked; false when a file cannot be
    // written.
    bool DoExport(const std::string& Directory, bool DoGlow);
    const std::vector<std::optional<TASCII_Frame>>& Frames() const { return FFrames; }
    const std::string& Error() const { return FError; }

private:
    bool ReadCurrent(const std::string& bytes);
    bool ReadOlder(const std::string& bytes);
    void AddEmptyFrame(int32_t Count);
    // The frame's cell codes, row by row from the top, runs undone: the first keepCols columns
    // of its first keepRows rows.
    std::vector<uint8_t> Cells(const TASCII_Frame& frame, int32_t keepCols, int32_t keepRows) const;

    std::vector<std::optional<TASCII_Frame>> FFrames;
    std::vector<uint8_t> FFrameBuf;
    std::string FError;
};

// Writes ".frm" files in the current layout (the demo film and the tests).
std::vector<uint8_t> WriteFrm(uint32_t columns, uint32_t rows,
                              const std::vector<std::vector<uint8_t>>& frames);
// The run-length form of a frame's cell codes.
std::vector<uint8_t> PackFrmCells(const std::vector<uint8_t>& cells);

std::unique_ptr<class TOGL_Video> VideoHandler_FRM(const std::string& EXT,
                                                   const std::string& Filename,
                                                   const std::string& LUACallback, bool Loop,
                                                   int32_t VOLUME_ID);

} // namespace kelm
