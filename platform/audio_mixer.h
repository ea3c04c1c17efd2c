// Our mixer: the sound buffers the game writes to and the sum of the playing ones in the output
// format. A buffer holds PCM bytes of its own format (8-bit unsigned or 16-bit signed, mono or
// stereo, any rate), a play cursor, a looping flag, a volume in hundredths of a decibel (0 full,
// -10000 silent, nothing above 0) and a pan from -10000 (left only) to 10000 (right only), the
// way the game's sound code was written to expect them.
//
// Mixing is integer arithmetic throughout (gains in Q15, positions in 16.16 fixed point, linear
// interpolation between source frames), so the same buffers and calls give the same output bytes
// on every machine; the sound tests compare checksums of it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kelm::platform {

struct PcmFormat {
    uint16_t FormatTag = 1; // 1: PCM, the only kind mixed
    uint16_t Channels = 2;
    uint32_t SamplesPerSec = 44100;
    uint16_t BitsPerSample = 16;

    uint16_t BlockAlign() const { return uint16_t(Channels * (BitsPerSample / 8)); }
    uint32_t AvgBytesPerSec() const { return SamplesPerSec * BlockAlign(); }
    bool Mixable() const;
};

enum class AudioResult { Ok, InvalidParam, BadFormat, OutOfMemory };

// Capabilities asked for when a buffer is made.
constexpr uint32_t BUFFER_CTRL_PAN = 0x40;
constexpr uint32_t BUFFER_CTRL_VOLUME = 0x80;
constexpr uint32_t BUFFER_GLOBAL_FOCUS = 0x8000;
// Status bits.
constexpr uint32_t BUFFER_PLAYING = 1;
constexpr uint32_t BUFFER_LOOPING = 4;
// Limits of a buffer's size in bytes.
constexpr uint32_t BUFFER_SIZE_MIN = 4;
constexpr uint32_t BUFFER_SIZE_MAX = 0x0FFFFFFF;
constexpr int32_t VOLUME_MIN = -10000;
constexpr int32_t PAN_LEFT = -10000;
constexpr int32_t PAN_RIGHT = 10000;

struct MixerVoice;
class AudioMixer;

class AudioBuffer {
public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    // A region to write: the second part is there when the region wraps past the buffer's end.
    // The bytes reach the buffer at Unlock; what was there before is not shown.
    struct Region {
        uint8_t* Ptr1 = nullptr;
        uint32_t Len1 = 0;
        uint8_t* Ptr2 = nullptr;
        uint32_t Len2 = 0;
    };
    AudioResult Lock(uint32_t offset, uint32_t bytes, Region& region);
    AudioResult Unlock(const Region& region);
    AudioResult Play(bool looping);
    AudioResult Stop();
    AudioResult GetCurrentPosition(uint32_t& play, uint32_t& write) const;
    AudioResult SetCurrentPosition(uint32_t play);
    uint32_t GetStatus() const;
    AudioResult SetVolume(int32_t volume);
    AudioResult SetPan(int32_t pan);
    int32_t GetVolume() const;
    int32_t GetPan() const;
    uint32_t Size() const { return size_; }
    const PcmFormat& Format() const { return format_; }

private:
    friend class AudioMixer;
    AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<MixerVoice> voice,
                const PcmFormat& format, uint32_t size);
    std::shared_ptr<AudioMixer> mixer_;
    std::shared_ptr<MixerVoice> voice_;
    PcmFormat format_;
    uint32_t size_;
    uint32_t lockOffset_ = 0;
    std::vector<uint8_t> lockBytes_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    explicit AudioMixer(uint32_t outputRate);

    // A new stopped, silent-filled buffer at full volume, centred.
    AudioResult CreateBuffer(const PcmFormat& format, uint32_t bytes,
                             std::unique_ptr<AudioBuffer>& buffer);
    void SetOutputRate(uint32_t rate);
    uint32_t OutputRate() const;
    // Mixes `frames` stereo 16-bit frames of the playing buffers into `out` (overwritten) and
    // moves their play cursors on.
    void Mix(int16_t* out, size_t frames);
    // Buffers alive (playing or not).
    size_t BufferCount() const;

private:
    friend class AudioBuffer;
    void Remove(const MixerVoice* voice);

    mutable std::mutex mutex_;
    uint32_t outputRate_;
    std::vector<std::shared_ptr<MixerVoice>> voices_;
    std::vector<int32_t> accumulator_;
};

// 10^(hundredths of a decibel / 2000) in Q15 (32768 is full volume); 0 at -10000 and below.
int32_t AttenuationToGain(int32_t hundredthsDb);

} // namespace kelm::platform
