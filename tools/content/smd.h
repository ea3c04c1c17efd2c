// The sprite editor's working document: a sprite set held as full-canvas frames, each with a
// stack of 5-6-5 colour layers with per-pixel opacity, an optional side-colour mask, an optional
// depth buffer and the frame's attachment points; saved in its own ".smd" file.
//
// Layer 0 of a frame is the composite of its edited layers 1 .. Count and is stale whenever the
// frame is marked `Edited`; every read of it goes through GetLayer, which recomposes it first.
//
// ".smd" layout, little-endian:
//   0   4      "SMD" and a zero byte (any other id loads as an empty document)
//   4   u16    canvas width W;  6 u16 canvas height H;  8 u16 frame count F;  10 2 padding
//   12  u32    layer count L over all frames, each frame's layer 0 included (sum of Count + 1)
//   16  byte   side-colour masks present;  17 byte depth buffers present;  18 2 padding
//   20  8 x F  per frame: byte Count, byte Selected, 2 padding, u32 index of its layer 0
//       1 x L  per layer, frame by frame and layer 0 first: visible
//       W x H x F      masks (only when present), then W x H x F depth buffers (likewise)
//       W x H x 2 x L  every layer's colours, then W x H x L every layer's opacities
//   and, only when some frame has attachment points: 2 x F sizes, an i32 total, the blocks.
// Every table is checked against the bytes of the file before anything is allocated for it.
#pragma once

#include "tools/content/colour_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm {
class TStream;
}

namespace kelm::content {

class TPngImage;

struct TSMDLayer {
    std::optional<std::vector<uint16_t>> RGB16; // 5-6-5 colour per canvas pixel
    std::optional<std::vector<uint8_t>> Trans;  // opacity per canvas pixel, 0 .. 255
    bool Vis = false;
};

struct TSMDFrame {
    std::vector<TSMDLayer> Layers; // Count + 1 entries
    uint8_t Count = 1;
    bool Edited = false;
    uint8_t Selected = 1;
    std::optional<std::vector<uint8_t>> SideCol; // non-zero: takes the player's side colour
    std::optional<std::vector<uint8_t>> ZBuff;
    std::vector<uint8_t> ExtraData; // attachment points, 6 bytes each: i16 x, y, z
    uint16_t ExtraDataSize = 0;
};

class TSMD {
public:
    TSMD(uint16_t width, uint16_t height);
    // An empty 0 x 0 document that then loads the file (keeping only the first frame's layer 0
    // when oneFrame is set).
    TSMD(const std::string& fileName, bool oneFrame);

    void Clear();
    TSMDFrame* Frame(int32_t index) { return frames_.at(size_t(index)).get(); }
    TSMDFrame* GetFrame(int32_t index) { return Frame(index); }
    int32_t FrameCount() const { return int32_t(frames_.size()); }
    int32_t GetFrameCount() const { return FrameCount(); }
    uint16_t Width() const { return FW_; }
    uint16_t Height() const { return FH_; }
    const std::string& Filename() const { return FFilename_; }
    void SetFilename(const std::string& name) { FFilename_ = name; }
    bool OneFrame() const { return FOneFrame_; }
    void SetOneFrame(bool value) { FOneFrame_ = value; }

    // EInOutError when the file cannot be opened; EReadException when it is damaged.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream);
    void LoadFromBytes(const uint8_t* data, size_t size);
    std::vector<uint8_t> SaveToBytes();

    std::unique_ptr<TSMDFrame> MakeBlankFrame() const;
    void AddFrame(int32_t count);
    // Layers are numbered from 0 (the composite); the caller marks the frame edited.
    void AddLayer(int32_t frame, int32_t count);
    void InsertLayer(int32_t frame, int32_t index, int32_t count);
    void DeleteLayer(int32_t frame, int32_t index);
    TSMDLayer& GetLayer(int32_t frame, int32_t index);

    void SetupLayer(TSMDLayer& layer) const;
    void CopyLayer(TSMDLayer& dest, const uint16_t* colours, const uint8_t* opacities) const;
    void CopyLayerFromLayer(TSMDLayer& dest, TSMDLayer& source) const;
    void AddLayerToLayer(TSMDLayer& dest, TSMDLayer& source) const;
    void UpdateLayer0(TSMDFrame& frame) const;

    // Margins added on each side (negative values crop).
    void Resize(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Renderings for views and previews, with alpha = layer 0's opacity (the layer's own for
    // LayerToPNG).
    void LayerToPNG(int32_t frame, TPngImage& png, int32_t layer);
    void FrameToPNG(int32_t frame, TPngImage& png) { LayerToPNG(frame, png, 0); }
    void SideColToPNG(int32_t frame, TPngImage& png);
    void SideColToPNG_Actual(int32_t frame, TPngImage& png);
    void ZBuffToPNG(int32_t frame, TPngImage& png);

    // Layer 0 as 3 bytes per canvas pixel (blue, green, red).
    std::vector<uint8_t> GetFrameRGB(int32_t frame);

    // The export's palette (smd_export.h): reserved entries and the document's colours brought
    // down to what is left of 256 entries.
    TGM_Palette MakePalette(bool UseSideCols, bool IsUnit, bool HasHair, bool IsMammoth);
    // One palette index per canvas pixel of the frame's layer 0.
    std::vector<uint8_t> GetFrameWithPalette(int32_t frame, const TGM_Palette& pal,
                                             bool UseSideCols);

    size_t PlaneSize() const { return size_t(FW_) * FH_; }

private:
    std::string FFilename_ = "Untitled";
    std::vector<std::unique_ptr<TSMDFrame>> frames_;
    uint16_t FW_ = 0;
    uint16_t FH_ = 0;
    bool FOneFrame_ = false;
};

// Opens a ".smd" document, or reads any other file as a sprite set (with the ".p16" palette of
// the same name when there is one; indices show as greys without it).
// A document made from other files holds every frame at the full canvas size, some 8 bytes a
// pixel over its layers, mask and depth: one canvas may hold at most 2^26 pixels (and 65535 a
// side), all frames together at most MaxDocumentPixels. EReadException naming `what` beyond.
constexpr int64_t MaxDocumentCanvas = int64_t(1) << 26;
constexpr int64_t MaxDocumentPixels = int64_t(1) << 27;
void CheckDocumentSize(const std::string& what, int64_t width, int64_t height, int64_t frames);

std::unique_ptr<TSMD> LoadGM(const std::string& fileName, bool oneFrame);
std::unique_ptr<TSMD> LoadGMZXS(const std::string& fileName, bool oneFrame);

} // namespace kelm::content
