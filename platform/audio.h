// The sound output device: one output in 16-bit stereo at the rate of its primary buffer, and
// the secondary buffers (platform/audio_mixer.h) the sound system writes its sounds into. The
// speakers' device plays through SDL2 audio (platform/media/sdl_audio.h). The recording null
// device mixes only when asked and keeps what it mixed, so tests see exactly what would have been
// heard; tests install it with SetAudioDeviceFactory.
#pragma once

#include "platform/audio_mixer.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelm::platform {

class AudioPrimaryBuffer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // The primary buffer: through it the output format is set.
    std::unique_ptr<AudioPrimaryBuffer> CreatePrimaryBuffer();
    AudioResult CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags,
                             std::unique_ptr<AudioBuffer>& buffer);
    AudioMixer& Mixer() { return *mixer_; }

protected:
    explicit AudioDevice(uint32_t rate);
    friend class AudioPrimaryBuffer;
    // Makes the output run at the rate; false when the output refuses it.
    virtual bool SetOutputRate(uint32_t rate) = 0;
    std::shared_ptr<AudioMixer> mixer_;
};

class AudioPrimaryBuffer {
public:
    // Only 16-bit stereo PCM is taken; anything else is refused with BadFormat.
    AudioResult SetFormat(const PcmFormat& format);
    PcmFormat Format() const { return format_; }

private:
    friend class AudioDevice;
    explicit AudioPrimaryBuffer(AudioDevice& device);
    AudioDevice& device_;
    PcmFormat format_;
};

// Mixes only in Render and records every frame it mixed.
class NullAudioDevice : public AudioDevice {
public:
    NullAudioDevice();
    void Render(size_t frames);
    // Interleaved left/right samples of everything rendered so far.
    const std::vector<int16_t>& Recorded() const { return recorded_; }
    void ClearRecorded() { recorded_.clear(); }
    uint32_t Rate() const { return rate_; }

private:
    bool SetOutputRate(uint32_t rate) override;
    uint32_t rate_ = 44100;
    std::vector<int16_t> recorded_;
};

// The rate a device's output runs at until its primary buffer's format says otherwise.
constexpr uint32_t kDefaultOutputRate = 44100;

// The device the sound system opens: the installed factory's, else none (the sound system then
// stays silent). A program that plays sound installs the SDL2 output
// (platform/media/sdl_audio.h) in its wiring; tests install the null device.
using AudioDeviceFactory = std::function<std::unique_ptr<AudioDevice>()>;
void SetAudioDeviceFactory(AudioDeviceFactory factory);
std::unique_ptr<AudioDevice> OpenAudioDevice();

// The short signal a finished maker run gives: the terminal's bell, when there is a terminal.
void Beep();

} // namespace kelm::platform
