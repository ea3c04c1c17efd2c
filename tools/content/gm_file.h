// The sprite set object of the sprite tools: reads a sprite set file, unpacks every picture (a
// frame) into plain per-frame buffers, converts frames to full-canvas buffers and back, packs
// every frame again in the coding of its type letter and writes the file. It is the only writer
// of sprite set files; the container layout is in sprite_set_layout.h, the codings in
// gm_codings.h.
//
// A frame's rectangle lies at `Offset` from the canvas centre (Width / 2, Height / 2): its pixel
// (x, y) is canvas pixel (Width / 2 + Offset.X + x, Height / 2 + Offset.Y + y).
#pragma once

#include "tools/content/colour_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {
class TStream;
}

namespace kelm::content {

constexpr uint8_t GM_Type_X = 'X';
constexpr uint8_t GM_Type_S = 'S';
constexpr uint8_t GM_Type_Z = 'Z';
constexpr uint8_t GM_Type_A = 'A';
constexpr uint8_t GM_Type_E = 'E';
constexpr uint8_t GM_Type_Q = 'Q';
constexpr uint8_t GM_G = 'G';
constexpr uint8_t GM_Dot = '.';
constexpr uint8_t GM_M = 'M';

// Side-colour entries of a palette: indices 1 to 24 take the owning player's colour.
constexpr uint8_t FirstSideColour = 1;
constexpr uint8_t LastSideColour = 24;

struct TGMOffset {
    int16_t X = 0;
    int16_t Y = 0;
};
struct TGMSize {
    uint16_t Width = 0;
    uint16_t Height = 0;
};

// One picture. Buffers that a frame does not have are empty.
struct TGM_Frame {
    std::vector<uint8_t> RawData; // packed pixels, only between reading and unpacking
    int32_t RawDataSize = 0;
    // X, Z, S, Q: one byte per pixel (0 transparent); A, E: blue, green, red per pixel.
    std::vector<uint8_t> RGB;
    std::vector<uint8_t> ZBuffer; // type Z: one depth byte per pixel
    std::vector<uint8_t> Alpha;   // types A and E
    // First 4 bytes: the offset (filled when written); then attachment points of 6 bytes.
    std::vector<uint8_t> ExtraData;
    uint16_t ExtraDataSize = 0;
    TGMOffset Offset;
    TGMSize Size;

    size_t PixelCount() const { return size_t(Size.Width) * Size.Height; }
};

// The largest canvas the full-canvas conversions make (8192 x 8192 pixels, each side at most
// 65535): the canvas follows the pictures' offsets, which a file may set to anything.
constexpr size_t MaxCanvasPixels = size_t(1) << 26;

class TGM_File {
public:
    explicit TGM_File(uint8_t type);

    void Clear();
    void AddFrames(int32_t count);

    // Raises EInOutError when the file cannot be opened and EReadException when it is damaged.
    void LoadFromFile(const std::string& fileName);
    // Replaces the file whole (missing folders are made); the old file stays on failure.
    void SaveToFile(const std::string& fileName);
    // Reads from the stream's position to its end.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream);
    void LoadFromBytes(const uint8_t* data, size_t size);
    std::vector<uint8_t> SaveToBytes();

    TGM_Frame* Frame(int32_t index) { return &frames_.at(size_t(index)); }
    const TGM_Frame* Frame(int32_t index) const { return &frames_.at(size_t(index)); }
    TGM_Frame* GetFrame(int32_t index) { return Frame(index); }
    int32_t FrameCount() const { return int32_t(frames_.size()); }
    int32_t GetFrameCount() const { return FrameCount(); }
    int32_t Width() const { return FW_; }
    int32_t Height() const { return FH_; }
    uint8_t GM_Type() const { return FType_; }
    bool LoadOneFrame() const { return FLoadOneFrame_; }
    void SetLoadOneFrame(bool value) { FLoadOneFrame_ = value; }
    // The canvas size of a set being made for export.
    void SetSize(int32_t width, int32_t height) {
        FW_ = width;
        FH_ = height;
    }

    // EReadException when the canvas is larger than MaxCanvasPixels or a side than 65535, so
    // that a caller can refuse a set before it asks for its frames' canvases.
    void CheckCanvas() const;
    bool CanvasFits() const;
    // Full-canvas buffers (Width x Height pixels, row by row); each checks the canvas first.
    // 3 bytes per pixel in the palette's order; the canvas shows entry 0 where no frame pixel is.
    std::vector<uint8_t> GetFrameRGB(int32_t index, const TGM_Palette& pal) const;
    std::vector<uint16_t> GetFrameRGB16(int32_t index, const TGM16_Palette& pal) const;
    // 0 outside the frame; inside: the alpha (A, E), else 0 for a clear pixel, 127 for a
    // shadow (S) and 255 otherwise.
    std::vector<uint8_t> GetFrameTrans(int32_t index) const;
    std::vector<uint8_t> GetFrameZBuffer(int32_t index) const;
    // 255 where the stored index is a side-colour entry.
    std::vector<uint8_t> GetFrameSideCol(int32_t index) const;

    // Take full-canvas indices and depths (or colours and alphas) into a frame, cropped to the
    // bounding box of the non-zero indices (alphas); the whole canvas when there are none.
    void SetFrameRGB8(int32_t index, const uint8_t* indices, const uint8_t* depths);
    void SetFrameRGB(int32_t index, const uint8_t* colours, const uint8_t* alphas);

    // The canvas again from the frames' sizes and offsets (each side even), after offsets
    // changed.
    void WorkOutDimentions();

private:
    struct Box {
        int32_t Left, Top, Right, Bottom;
    };
    Box MinMaxRGB(const uint8_t* buffer) const;
    void ReadFrame(TGM_Frame& frame, const uint8_t* data, size_t size, size_t& pos,
                   uint32_t number);
    void Unpack(TGM_Frame& frame);
    void MakeRawData(TGM_Frame& frame);
    void WriteFrame(TGM_Frame& frame, std::vector<uint8_t>& out);
    bool IsColourType() const { return FType_ == GM_Type_A || FType_ == GM_Type_E; }
    template <typename Fn> void ForEachCanvasPixel(const TGM_Frame& f, Fn fn) const;

    std::vector<TGM_Frame> frames_;
    uint8_t FType_;
    int32_t FW_ = 0;
    int32_t FH_ = 0;
    bool FLoadOneFrame_ = false;
};

} // namespace kelm::content
