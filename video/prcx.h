// ".prx", the game's own silent palette film: 256-colour frames, each a set of changes to the
// picture left by the frame before, played at 25 frames per second. The whole file is read when
// it is opened; the picture is kept as palette indexes and converted to 24 bits per shown frame.
//
// File (little-endian): FrameCount int32; 256 palette entries of red, green, blue and one unused
// byte; FrameCount chunks; the end mark 12345678 (int32). A chunk: ChunkSize int32 (bytes after
// it), 4 unused bytes, Width, Height, Mode (uint16 each), 2 unused bytes, RawDiffCount int32,
// Size int32, Size bytes of changes, padding to ChunkSize.
#pragma once

#include "core/text/stream.h"
#include "video/mirel_video.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t kPrxEndMark = 12345678;
// The largest picture a file may ask for: the game shows films of at most 4096 x 4096 pixels.
constexpr int64_t kPrxMaxPixels = 4096 * 4096;

enum class TPrcXMode : uint16_t {
    CM_nocomp = 0,
    CM_rle = 1,
    CM_pixel = 2,
    CM_4pixel = 3,
    CM_16pixel = 4,
    CM_64pixel = 5,
    CM_floatrect = 8,
    CM_lines = 9,
};

struct TPrcXFrame {
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint16_t Mode = 0;
    int32_t RawDiffCount = 0;
    std::vector<uint8_t> Data;
};

class TPrcX : public TMirelVideo {
public:
    // Reads the whole file; the stream stays the caller's. A damaged file leaves the decoder not
    // ready with no pictures.
    explicit TPrcX(TStream& stream);

    void DrawFrame(int32_t FrameID) override;
    const uint8_t* GetRGB() const override { return FFBuffer24.data(); }
    bool Idle(double FrameTime) override;
    int32_t FrameCount() const override { return static_cast<int32_t>(FFrames.size()); }

    const std::vector<uint8_t>& Picture8() const { return FFBuffer8; }
    // Blue, green, red per entry.
    const std::array<std::array<uint8_t, 3>, 256>& Palette() const { return FPalette; }
    const std::vector<TPrcXFrame>& Frames() const { return FFrames; }
    // Why the file did not open; empty when it did.
    const std::string& Error() const { return FError; }

private:
    void Read(TStream& stream);
    void ApplyFrame(const TPrcXFrame& frame);

    std::vector<TPrcXFrame> FFrames;
    std::array<std::array<uint8_t, 3>, 256> FPalette{};
    std::vector<uint8_t> FFBuffer8;
    std::vector<uint8_t> FFBuffer24;
    std::string FError;
};

// Builds ".prx" files: the palette, then chunks as given (the test fixtures and the demo films).
class TPrxWriter {
public:
    // Red, green, blue per entry.
    explicit TPrxWriter(const std::array<std::array<uint8_t, 3>, 256>& palette)
        : palette_(palette) {}
    void AddChunk(uint16_t width, uint16_t height, TPrcXMode mode, int32_t rawDiffCount,
                  const std::vector<uint8_t>& data);
    // A film of whole pictures (width x height palette indexes each): the first as a full
    // picture, each further one as the 4 x 4 blocks (or, where blocks cannot reach, the row
    // runs) that changed.
    void AddPictures(uint16_t width, uint16_t height,
                     const std::vector<std::vector<uint8_t>>& pics);
    std::vector<uint8_t> Bytes() const;

private:
    std::array<std::array<uint8_t, 3>, 256> palette_;
    std::vector<uint8_t> chunks_;
    int32_t count_ = 0;
};

} // namespace kelm
