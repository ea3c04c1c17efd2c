// The sound output over SDL2 audio; see sdl_audio.h.
#include "platform/media/sdl_audio.h"

#include <SDL.h>

namespace kelm::platform {

namespace {

// Runs the inherited mixer from SDL's audio thread: Open starts a stereo 16-bit device whose
// callback asks the mixer for samples until Close. The destructor closes the device first, since a
// late callback would reach a mixer already destroyed.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() : AudioDevice(kDefaultOutputRate) {}
    ~SdlAudioDevice() override {
        Close();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Start() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystem_ = true;
        return Open(kDefaultOutputRate);
    }

private:
    static void Callback(void* self, Uint8* stream, int len) {
        auto* device = static_cast<SdlAudioDevice*>(self);
        // A stereo frame of 16-bit samples takes 4 bytes, so a 4096-byte stream asks for 1024
        // frames.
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
        // The rate alone does not settle it: with device_ at 0 nothing is playing, and the same
        // rate must be opened again.
        if (mixer_->OutputRate() == rate && device_ != 0) return true;
        Close();
        if (Open(rate)) return true;
        // The old device is already closed, so the mixer's present rate is reopened; the caller is
        // still told the change failed.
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

} // namespace kelm::platform
