// Reader of SHP sprite sheets of two outside strategy game families, for the sprite editor's
// import: the older layout (one header, an offset table, frames in the LCW and XOR delta codings)
// and the newer one (a small header, one 24-byte header per frame, raw or zero-run rows). The
// sheet's game and kind are guessed from its shape, a palette file is picked for it, and each
// frame is turned into a sheet-sized colour picture, alpha mask and side-colour mask.
#pragma once

#include "tools/content/colour_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelm::content {

enum class TSHP_FileType { sftNone, sftTD, sftTS };
enum class TSHP_Game { sgTD, sgRA1, sgTS, sgRA2 };
enum class TSHP_Type {
    stAnimation,
    stBuilding,
    stIsoSnoBuilding,
    stIsoTemBuilding,
    stIsoUrbBuilding,
    stCameo,
    stUnit
};
enum class TSHP_PalType {
    sptDefault,
    sptTem,
    sptSno,
    sptUrb,
    sptLun,
    sptDes,
    sptNewurb,
    sptInt,
    sptWin
};

// Game folder names under the palette folder, by game.
extern const std::array<const char*, 4> SHP_GameF_Str;

// The most pixels a sheet's frames may hold together (index buffers of sheet size, one per frame
// with data); a file asking for more is refused before anything is allocated.
constexpr uint64_t SHP_MaxTotalPixels = uint64_t(1) << 26;

struct TSHP_Rect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
};

struct TSHP_Frame {
    TSHP_Rect UsedArea;
    std::optional<std::vector<uint8_t>> PalData; // sheet width x height indices
    std::vector<uint8_t> RGBData;                // blue, green, red per sheet pixel
    std::vector<uint8_t> AData;
    std::vector<uint8_t> SideCol;
    bool NeedUpd = true;
};

// The palette folder beside the program: "palette/" in the executable's folder.
std::string SHP_Palette_Directory();

class TSHP {
public:
    TSHP();

    // Clears, takes the palette kind from the extension, reads the whole file. EInOutError when
    // it cannot be read, EReadException when the sheet is damaged or too large.
    void LoadFromFile(const std::string& fileName);
    // A file of neither layout loads no frames; a truncated frame decodes as far as it goes.
    void LoadFromBytes(const uint8_t* data, size_t size);
    void LoadPaletteFromDir(const std::string& folder);
    // A 768-byte palette file of 6-bit red, green, blue; a missing file leaves the palette.
    void LoadPalette(const std::string& fileName);
    void LoadAPalette(const uint8_t* bytes, size_t size);

    const std::vector<uint8_t>& GetRGBFrame(int32_t index);
    const std::vector<uint8_t>& GetAlphaFrame(int32_t index);
    const std::vector<uint8_t>& GetSideColFrame(int32_t index);
    int32_t GetCount() const { return int32_t(FFrames.size()); }
    void Clear();
    void SetFrameAmount(int32_t count);

    static TSHP_PalType GetPalType(const std::string& fileName);
    static TSHP_FileType GetSHPFileType(const uint8_t* data, size_t size);

    std::string FFilename = "unknown.shp";
    int32_t FW = 0;
    int32_t FH = 0;
    std::vector<TSHP_Frame> FFrames;
    TGM_Palette FPalette{};
    std::optional<TGM_Palette> FPaletteISO;
    TRGBTriple FTransCol = MakeTriple(1, 2, 255);
    TSHP_FileType FSHPFileType = TSHP_FileType::sftNone;
    TSHP_Game FGame = TSHP_Game::sgTD;
    TSHP_Type FType = TSHP_Type::stUnit;
    TSHP_PalType FPalType = TSHP_PalType::sptDefault;
    bool FSHPExtra = false;
    std::string FAutoPalette;
    // Where the isometric palettes of buildings are looked for.
    std::string PaletteDirectory;

private:
    void LoadTDRASHP(const uint8_t* data, size_t size);
    void LoadTSSHP(const uint8_t* data, size_t size);
    void ReadExtra(const uint8_t* data, size_t size);
    void FindSHPType(int32_t count);
    void IsRA2NotTSUnitCheck();
    void CheckSheetSize(uint64_t framesWithData) const;
    void BuildFrameRGB(int32_t index);
    const TGM_Palette& GetPalette(int32_t index);
    void MarkFrames();
};

// The codings, exposed for the tests. Each returns false when it stopped on bad data (a copy
// from before the start, or output past the limit); what was written stays.
bool decode80d(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize);
bool Decode40Tri(const uint8_t* src, size_t srcSize, const uint8_t* ref, uint8_t* out,
                 size_t outSize);

} // namespace kelm::content
