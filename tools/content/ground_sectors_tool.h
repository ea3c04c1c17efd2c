// The ground sector tool's model: a 256-colour ground image cut into sectors of 56 x 48 pixels
// (with an optional 16-bit water image of half the width cut into 28 x 48 masks), each sector
// kept in full, at half or quarter resolution or as a reference to another sector; the two
// packing searches that find sectors which may be stored as references; and the writer of the
// ground sector file (".gbi", or the thin ".gbip") that the game's ground reader loads.
//
// Pictures and water images come from strangers: the readers check every size and count before
// they allocate, and the writer builds the whole file in memory before it replaces anything.
#pragma once

#include "pictures/water_image_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm::content {

constexpr int32_t GsSectorW = 56;
constexpr int32_t GsSectorH = 48;
constexpr int32_t GsWaterW = 28;
// The sector table holds 201 x 201 sectors.
constexpr int32_t GsMaxSectors = 201;
constexpr int32_t GsMaxCandidates = 100;

enum class TSecMode : int32_t { None = 0, Full = 1, Half = 2, Quarter = 3, Dupl = 4 };

// An 8-bit picture with its palette as 16-bit 5-6-5 colours.
struct TGround256 {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Pixels; // rows top first
    std::array<uint16_t, 256> Palette{};
};

// The water image file (".wi"), read with the pictures area's reader.
using kelm::ReadWaterImage;
using kelm::TWaterImage;

// A BMP file of 8 bits per pixel (uncompressed, bottom-up or top-down). EPicException "not 8
// bits bmp!" for any other depth, and a named reason for damaged files.
TGround256 ReadBmp8(const uint8_t* data, size_t size);
TGround256 LoadBmp8(const std::string& fileName);
// The bits per pixel a BMP file's header gives; 0 when the bytes are not a BMP header.
int32_t BmpBitsPerPixel(const std::string& fileName);
// The same picture as an 8-bit BMP (bottom-up).
std::vector<uint8_t> WriteBmp8(const TGround256& picture);

struct TCandidate {
    int32_t Col = 0;
    int32_t Row = 0;
    int32_t Distance = 0;
};

struct TGroundSector {
    TSecMode Mode = TSecMode::None;
    std::vector<uint8_t> Full;    // 56 x 48
    std::vector<uint8_t> Reduced; // 56 x 48 after a mode 2 or 3 reduction, or empty
    std::vector<uint16_t> Water;  // 28 x 48, or empty when every value is 0
    int32_t DuplCol = 0;
    int32_t DuplRow = 0;
    uint8_t IsSource = 0;
    std::vector<TCandidate> Candidates;
    int32_t Threshold = 10000;
    int32_t Hits = 0;
};

class TGroundSectorTool {
public:
    // A caption text for each step of a long search ("12/3", "autopack PT, phase 2, ...").
    using TProgress = std::function<void(const std::string&)>;

    // Takes a ground image and cuts it (padding it with index 0 to whole sectors). EPicException
    // when it has more than 201 sector columns or rows.
    void NewGB(TGround256 ground);
    // Takes a water image (scaled to half the ground's width and its height) and cuts it;
    // EPicException "load ground first!" without a ground image.
    void NewWI(const TWaterImage& water);
    void DropWater();

    bool HasGround() const { return columns_ > 0; }
    bool HasWater() const { return hasWater_; }
    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    const TGround256& Ground() const { return ground_; }
    TGroundSector& Sec(int32_t col, int32_t row) { return sectors_[Index(col, row)]; }
    const TGroundSector& Sec(int32_t col, int32_t row) const { return sectors_[Index(col, row)]; }

    void InitSec(int32_t col, int32_t row);
    void InitWiSec(int32_t col, int32_t row);
    void ClearSec(int32_t col, int32_t row);
    void ChangeMode(int32_t col, int32_t row);
    // Makes (col, row) a reference to (srcCol, srcRow) and recomputes it.
    void MakeReference(int32_t col, int32_t row, int32_t srcCol, int32_t srcRow);

    // Colour helpers over the ground palette (lowest green bit cleared).
    uint16_t PaletteColour(int32_t index) const;
    static int32_t ColourDistance(uint16_t a, uint16_t b);
    static uint16_t AverageColour(uint16_t a, uint16_t b);
    uint8_t NearestPaletteIndex(uint16_t colour) const;
    void BuildDistanceTable();
    int32_t TableDistance(uint8_t a, uint8_t b) const { return distance_[size_t(a) * 256 + b]; }

    bool SectorsSimilar(const TGroundSector& t, const TGroundSector& s, int32_t limit) const;
    int32_t SectorDistance(const TGroundSector& t, const TGroundSector& s, int32_t limit) const;

    // The packing searches; `progress` gets the caption of every step.
    void Autopack(int32_t limit, const TProgress& progress);
    void AutopackPTPhase1(const TProgress& progress);
    void AutopackPTPhases23(int32_t limit, const TProgress& progress);

    // The bytes of the ground sector file: the normal form, or with `thin` the form without a
    // palette and sectors; `png` (when not empty) is embedded as it stands.
    std::vector<uint8_t> BuildFile(const std::vector<uint8_t>& png, bool thin) const;
    // The status summary: "ground: A/Bkb   water: W/Ekb   total: ...kb   ".
    std::string SizeSummary() const;
    // The stored bytes of one sector's picture by its mode (0 for references).
    static int32_t StoredBytes(TSecMode mode);

private:
    size_t Index(int32_t col, int32_t row) const;
    void MakeMode2(TGroundSector& s) const;
    void MakeMode3(TGroundSector& s) const;

    TGround256 ground_;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::vector<TGroundSector> sectors_; // column-major: index = col x rows + row
    bool hasWater_ = false;
    TWaterImage water_;
    std::vector<uint8_t> distance_;
};

// The ground picture a PNG input stands for: its size, filled with RGB (72, 36, 0).
TGround256 FlatGround(int32_t width, int32_t height);

} // namespace kelm::content
