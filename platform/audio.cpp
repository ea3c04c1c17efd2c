// The sound output devices; see audio.h.
#include "platform/audio.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace kelm::platform {

namespace {

// Guards installedFactory, which one thread may replace while another opens a device.
std::mutex factoryMutex;
AudioDeviceFactory installedFactory;

} // namespace

AudioDevice::AudioDevice(uint32_t rate) : mixer_(std::make_shared<AudioMixer>(rate)) {}

std::unique_ptr<AudioPrimaryBuffer> AudioDevice::CreatePrimaryBuffer() {
    // The primary buffer holds a reference to this device, so the device must outlive it.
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
    // The device is asked first: if it refuses the rate, the mixer and format_ stay as they were.
    // Otherwise the mixer must follow, or its buffers would play at the wrong speed.
    if (!device_.SetOutputRate(format.SamplesPerSec)) return AudioResult::BadFormat;
    device_.Mixer().SetOutputRate(format.SamplesPerSec);
    format_ = format;
    return AudioResult::Ok;
}

// NullAudioDevice

NullAudioDevice::NullAudioDevice() : AudioDevice(kDefaultOutputRate) {}

void NullAudioDevice::Render(size_t frames) {
    const size_t start = recorded_.size();
    // Two samples per frame. The data pointer is taken only after the resize, which may move the
    // vector.
    recorded_.resize(start + frames * 2);
    mixer_->Mix(recorded_.data() + start, frames);
}

bool NullAudioDevice::SetOutputRate(uint32_t rate) {
    rate_ = rate;
    return true;
}

void SetAudioDeviceFactory(AudioDeviceFactory factory) {
    std::lock_guard lock(factoryMutex);
    installedFactory = std::move(factory);
}

std::unique_ptr<AudioDevice> OpenAudioDevice() {
    // The factory is copied under the lock and called outside it, so a factory that itself calls
    // SetAudioDeviceFactory does not deadlock. With none installed the result is null.
    AudioDeviceFactory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = installedFactory;
    }
    return factory ? factory() : nullptr;
}

void Beep() {
    // When stderr goes to a file or a pipe, no control character is written into it.
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

} // namespace kelm::platform
