// The sound output devices; see audio.h.
#include "platform/audio.h"

#include <SDL.h>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace kelm::platform {

namespace {

constexpr uint32_t kDefaultRate = 44100;

std::mutex factoryMutex;
AudioDeviceFactory installedFactory;

} // namespace

AudioDevice::AudioDevice(uint32_t rate) : mixer_(std::make_shared<AudioMixer>(rate)) {}

std::unique_ptr<AudioPrimaryBuffer> AudioDevice::CreatePrimaryBuffer() {
    return std::unique_ptr<AudioPrimaryBuffer>(new AudioPrimaryBuffer(*this));
}

AudioResult AudioDevice::CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags,
                                      std::unique_ptr<AudioBuffer>& buffer) {
    // Pan and volume controls are always there; focus is the only thing a window could change
    // and there is no other program to take it from.
    (void)flags;
    return mixer_->CreateBuffer(format, bytes, buffer);
}

AudioPrimaryBuffer::AudioPrimaryBuffer(AudioDevice& device) : device_(device) {
    format_.SamplesPerSec = device.Mixer().OutputRate();
}

AudioResult AudioPrimaryBuffer::SetFormat(const PcmFormat& format) {
    if (format.FormatTag != 1 || format.Channels != 2 || format.BitsPerSample != 16 ||
        format.SamplesPerSec < 1000 || format.SamplesPerSec > 192000)
        return AudioResult::BadFormat;
    if (!device_.SetOutputRate(format.SamplesPerSec)) return AudioResult::BadFormat;
    device_.Mixer().SetOutputRate(format.SamplesPerSec);
    format_ = format;
    return AudioResult::Ok;
}

// NullAudioDevice

NullAudioDevice::NullAudioDevice() : AudioDevice(kDefaultRate) {}

void NullAudioDevice::Render(size_t frames) {
    const size_t start = recorded_.size();
    recorded_.resize(start + frames * 2);
    mixer_->Mix(recorded_.data() + start, frames);
}

bool NullAudioDevice::SetOutputRate(uint32_t rate) {
    rate_ = rate;
    return true;
}

// The SDL device

namespace {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() : AudioDevice(kDefaultRate) {}
    ~SdlAudioDevice() override {
        Close();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Start() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystem_ = true;
        return Open(kDefaultRate);
    }

private:
    static void Callback(void* self, Uint8* stream, int len) {
        auto* device = static_cast<SdlAudioDevice*>(self);
        device->mixer_->Mix(reinterpret_cast<int16_t*>(stream), size_t(len) / 4);
    }

    bool Open(uint32_t rate) {
        SDL_AudioSpec want{};
        want.freq = int(rate);
        want.format = AUDIO_S16LSB;
        want.channels = 2;
        want.samples = 1024;
        want.callback = Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    bool SetOutputRate(uint32_t rate) override {
        if (mixer_->OutputRate() == rate && device_ != 0) return true;
        Close();
        if (Open(rate)) return true;
        Open(mixer_->OutputRate());
        return false;
    }

    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->Start()) return nullptr;
    return device;
}

void SetAudioDeviceFactory(AudioDeviceFactory factory) {
    std::lock_guard lock(factoryMutex);
    installedFactory = std::move(factory);
}

std::unique_ptr<AudioDevice> OpenAudioDevice() {
    AudioDeviceFactory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = installedFactory;
    }
    return factory ? factory() : OpenSdlAudioDevice();
}

void Beep() {
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

} // namespace kelm::platform
