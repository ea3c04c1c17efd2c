// The editor's reader of sprite sheets for its previews: a whole sheet of the game's sprite
// format read into plain pixel buffers, one per frame, and single frames rendered as 24-bit
// pictures (blue, green, red) around the sheet's shared centre with a transparency mask. The
// ".p16" palettes it draws with are read by `read_palette565` (editor/water_editor.h).
#pragma once

#include <cstdint>
#include <vector>

namespace kelm {

// The largest frame and the largest common picture the reader unpacks (pixels); a sheet asking
// for more is refused as damaged.
constexpr int64_t sprite_sheet_max_pixels = int64_t{4096} * 4096;

struct TGM_Frame {
    std::vector<uint8_t> RGB;     // A, E: w x h x 3 (blue, green, red); others palette indices
    std::vector<uint8_t> ZBuffer; // type Z: w x h depths
    std::vector<uint8_t> Alpha;   // types A, E: w x h
    std::vector<uint8_t> ExtraData;
    int16_t OffsetX = 0, OffsetY = 0; // position relative to the sheet's centre
    uint16_t Width = 0, Height = 0;
};

class TGM_File {
public:
    explicit TGM_File(char type = 'Z') : FType(type) {}

    // Reads a whole sheet and works out the common picture size. A sheet that does not hold
    // what it claims raises EPicException with the reason, and leaves the object empty.
    void LoadFromStream(const std::vector<uint8_t>& bytes);
    int32_t GetFrameCount() const { return int32_t(FFrames.size()); }
    // Frame n (0-based) on an FW x FH picture of palette entry 0: 3 bytes per pixel. The
    // palette holds 256 entries of 3 bytes in the picture's order. Empty for a frame not there.
    std::vector<uint8_t> GetFrameRGB(int32_t n, const std::vector<uint8_t>& palette) const;
    // FW x FH bytes: 0 where frame n has no pixel, else its alpha (A, E), 127 (S) or 255.
    std::vector<uint8_t> GetFrameTrans(int32_t n) const;
    void Clear();

    std::vector<TGM_Frame> FFrames;
    char FType = 'Z';
    int32_t FW = 0, FH = 0;
    bool FLoadOneFrame = false;

private:
    void WorkOutDimentions();
};

} // namespace kelm
