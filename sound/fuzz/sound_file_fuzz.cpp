// The sound readers over outside bytes: the WAV reader and the Ogg Vorbis reader (decoded whole
// and streamed), on a loopback OpenAL device that is never rendered.
#include "sound/oal_sound_system.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Drives the sound loaders with arbitrary bytes through one device that Start opens on the first
// input and all later inputs reuse. If the loopback extension or the sound system is missing, each
// input returns at once.
bool Start() {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return false;
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_SHORT_SOFT,
                              ALC_FREQUENCY,
                              44100,
                              0};
    return kelm::OALStartOnDevice(open(nullptr), attributes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    if (!started || !kelm::OALSoundSystem) return 0;
    const std::vector<uint8_t> bytes(data, data + size);
    kelm::TMemoryStream wav(bytes);
    kelm::OALSoundSystem->LoadWavStream(wav, false, 0, "");
    for (bool streamed : {false, true}) {
        // The loader takes the stream's owning pointer by name, so each pass builds a fresh one
        // over the same bytes.
        std::unique_ptr<kelm::TStream> ogg = std::make_unique<kelm::TMemoryStream>(bytes);
        const int32_t id = kelm::OALSoundSystem->LoadOGGStream(ogg, true, 0, "", streamed);
        // A negative id means the data was refused; anything accepted is played and ticked once to
        // exercise decoding beyond the load.
        if (id >= 0) {
            kelm::OALSoundSystem->PlaySound(id, 0, 0, 0);
            kelm::OALSoundSystem->Tick();
        }
    }
    // Emptying the system keeps sounds of one input from piling up into the next.
    kelm::OALSoundSystem->Clear();
    return 0;
}
