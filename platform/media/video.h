// Films in the formats of outside codecs (".avi", ".4xm" and whatever else FFmpeg reads): the
// first video stream's rate, scale and length, its frames in order as 24-bit BGR bottom row
// first or as 16-bit 5-6-5 top row first, a way back to the start, and the first sound stream's
// whole PCM data. Sizes from the file are checked before anything is allocated for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm::platform {

enum class VideoPixels : uint8_t {
    // Blue, green, red bytes; the bottom row first.
    Bgr24BottomUp,
    // 5-6-5 red, green, blue in 16 bits, little-endian; the top row first.
    Rgb565TopDown,
};

struct VideoTrack {
    int32_t width = 0;
    int32_t height = 0;
    // Frames per second = rate / scale.
    int64_t rate = 0;
    int64_t scale = 1;
    int64_t frameCount = 0;
};

struct AudioTrack {
    int32_t channels = 0;
    int32_t bitsPerSample = 16;
    int32_t sampleRate = 0;
    // Interleaved little-endian samples.
    std::vector<uint8_t> pcm;
};

// The largest film picture a file may ask for.
constexpr int64_t kMaxVideoPixels = 4096 * 4096;

class VideoFile {
public:
    // A film file on disk; null with the reason in error when it cannot be read.
    static std::unique_ptr<VideoFile> Open(const std::string& path, std::string& error);
    virtual ~VideoFile() = default;

    virtual const VideoTrack& Video() const = 0;
    virtual bool HasAudio() const = 0;
    // The whole sound track as 8- or 16-bit PCM; false (and the reason) when it cannot be read.
    virtual bool ReadAudio(AudioTrack& out, std::string& error) = 0;
    // The next frame in the given layout; false at the end of the film or on a damaged frame.
    virtual bool NextFrame(VideoPixels pixels, std::vector<uint8_t>& out) = 0;
    // The frame of that index (decoding forward, or from the start for an earlier one).
    virtual bool Frame(int64_t index, VideoPixels pixels, std::vector<uint8_t>& out) = 0;
    // Back to the first frame.
    virtual bool Rewind() = 0;
};

} // namespace kelm::platform
