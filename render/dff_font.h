// Distance-field fonts (".dff"): pre-rendered 512 x 512 one-byte atlas pages and a character
// table. Several font objects of one file at different scales share one TDistanceFieldFont by
// reference count.
//
// Layout (little-endian): "DFF", a version byte (1, 2 or 3; any other: nothing more is read),
// uint16 Count, int16 MaxW, uint16 MaxH (the atlas cell), uint32 Padding (the distance margin
// around each glyph), uint16 Row (cells across a page), uint16 Col (cell rows per page), uint16
// DCount (pages); then each page as an int32 size and that many bytes of zlib data inflating to
// exactly 512 x 512 bytes; then Count records: uint16 ID, int16 Link and, when Link = ID, uint16
// Cell, W, H. Version 2 and 3 add a HasScale byte (version 1 fonts are scalable), version 3 the
// uint16 width of the space. Cell n lies on page n div (Row x Col) at column (m mod Row) and row
// (m div Row) of cells, m = n mod (Row x Col).
//
// Nothing read is trusted: a wrong magic or version, or a file that is short, inflates wrongly
// or places a glyph outside its pages, gives an empty font (every character measures 1 plus the
// gap and nothing is drawn). Only the pages up to the last one a glyph uses are inflated, and a
// font whose glyphs use more than DFF_MAX_PAGES pages (64 MiB of atlas) is refused the same way.
#pragma once

#include "render/renderer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TStream;

constexpr const char* DFF_STR = "DFF";
constexpr uint8_t DFF_VER = 3;
constexpr int32_t DFF_PAGE = 512;
constexpr uint64_t DFF_MAX_PAGES = 256;

struct TDFFChar {
    int16_t Link = 0;
    uint16_t W = 0;
    uint16_t H = 0;
    uint16_t Cell = 0;
};

struct TOGL_FontTexInfo {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t TexIndex = 0;
    uint32_t TexID = 0;
};

class TDistanceFieldFont : public TReferenceClass {
public:
    TDistanceFieldFont();
    ~TDistanceFieldFont() override;

    // False when the stream held no usable font; the font is then empty.
    bool LoadFromStream(TStream& stream);
    void CreateOGLTextures();
    const TDFFChar& GetChar(int32_t index) const {
        return FCharacters[static_cast<uint16_t>(index)];
    }
    // The characters the file lists, in its order (each once), without the space.
    const std::vector<uint16_t>& Listed() const { return FListed; }
    uint32_t GetTexID(int32_t index) const;
    // The page and pixel position of a cell.
    TOGL_FontTexInfo CellInfo(int32_t cell) const;

    int32_t DCount() const { return FDCount; }
    const std::vector<uint8_t>& Page(int32_t i) const { return FData[static_cast<size_t>(i)]; }
    uint32_t Padding() const { return FDistanceField_Padding; }
    int16_t MaxW() const { return FMaxW; }
    uint16_t MaxH() const { return FMaxH; }
    bool HasScale() const { return FHasScale; }

private:
    void ClearFont();

    std::vector<uint32_t> FTexIDs;
    std::vector<std::vector<uint8_t>> FData;
    int32_t FDCount = 0;
    std::vector<TDFFChar> FCharacters;
    std::vector<uint16_t> FListed;
    uint32_t FDistanceField_Padding = 8;
    int16_t FMaxW = 0;
    uint16_t FMaxH = 0;
    uint16_t FRow = 0;
    uint16_t FCol = 0;
    uint32_t FCharPerTex = 0;
    bool FHasScale = true;
};

} // namespace kelm
