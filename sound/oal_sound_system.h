// The OpenAL sound system of the interface, the films and the sequences: one device and context
// for the whole run, a fixed pool of 31 sources shared by the loaded sounds, 51 volume channels,
// sounds decoded whole (WAV, Ogg Vorbis) into one buffer, and long Ogg Vorbis files streamed
// through a ring of four queued buffers. A sound may carry a Lua statement that runs in the
// game's Lua instance when it stops or loops ("%data" becomes "OAL_SSSTOP" or "OAL_SSLOOP").
// Everything runs on the main thread; the frame procedure calls Tick once a frame.
//
// Without an OpenAL device the start logs it and OALSoundSystem stays empty: every caller then
// plays nothing, and the game goes on silent.
#pragma once

#include "core/text/stream.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ALCdevice_struct;
using ALCdevice = ALCdevice_struct;

namespace kelm {

constexpr int32_t VOLUME_MUSIC = 0;
constexpr int32_t VOLUME_EFFECTS = 1;
constexpr int32_t VOLUME_DIALOGS = 2;
constexpr int32_t VOLUME_VIDEO = 3;
constexpr int32_t VOLUME_DEFAULT = 50;
constexpr int32_t OAL_VOLUME_COUNT = 51;
constexpr int32_t OAL_SOURCE_COUNT = 31;
// The longest callback text a sound decoded whole keeps.
constexpr size_t OAL_CALLBACK_MAX = 200;

// OpenAL's values as the system passes them.
constexpr int32_t AL_FORMAT_MONO8_VALUE = 4352;
constexpr int32_t AL_FORMAT_MONO16_VALUE = 4353;
constexpr int32_t AL_FORMAT_STEREO8_VALUE = 4354;
constexpr int32_t AL_FORMAT_STEREO16_VALUE = 4355;

// What was last asked of a sound (not what OpenAL reports).
enum class TOAL_SoundState : uint8_t { ssPlay = 0, ssPause = 1, ssStop = 2 };

class TOAL_OGGStream;
class TOALSoundSystem;

struct TOAL_SoundItem {
    int32_t SoundID = 0;
    int32_t SourceID = -1; // 0..30 while the sound holds a source
    int32_t VolumeID = 0;
    std::array<uint32_t, 4> Buffer{}; // element 0 alone for a sound decoded whole
    bool Loop = false;
    std::unique_ptr<TOAL_OGGStream> OGGStream;
    TOAL_SoundState State = TOAL_SoundState::ssPlay;
    std::string Callback;
};

// Runs a callback text: every "%data" (any case) becomes `data`, and the result runs in the
// game's Lua instance; an empty or blank text runs nothing.
void DoCallback(const std::string& callback, const std::string& data);
// Where callbacks run; by default the game's Lua instance (tests put their own).
extern std::function<void(const std::string& statement)> OALRunLua;

// Splits an OpenAL device-name list (names ended by a zero byte, the list by a second one).
std::vector<std::string> BuildDeviceList(const char* names);

// One streamed Ogg Vorbis sound. It owns the byte stream it reads from until the sound is freed.
class TOAL_OGGStream {
public:
    TOAL_OGGStream(TOALSoundSystem& system, std::unique_ptr<TStream> stream, std::string callback);
    ~TOAL_OGGStream();
    TOAL_OGGStream(const TOAL_OGGStream&) = delete;
    TOAL_OGGStream& operator=(const TOAL_OGGStream&) = delete;

    void OpenFile();
    void CloseFile();
    void ReOpenFile();
    // Decodes the next block (at most about 100 KB) into the buffer; false at the end of the data.
    bool FillBuffer(uint32_t buffer);
    bool QueueBuffer(uint32_t buffer);
    void DoCallback(const std::string& data);
    // Refills processed buffers; restarts a looping stream at its end or reports the end.
    void CheckBuffers();
    void Play();
    void Stop();

    bool Failed() const { return FFailed; }
    int32_t Format() const { return FFormat; }
    int32_t Rate() const { return rate_; }
    TOAL_SoundItem* FSI = nullptr;

private:
    struct Reader;
    TOALSoundSystem& system_;
    std::unique_ptr<Reader> reader_;
    std::unique_ptr<TStream> FStream;
    std::string FCallback;
    std::vector<uint8_t> FLBuffer;
    bool FFailed = true;
    bool FHasPlayedSound = false;
    int32_t FFormat = AL_FORMAT_STEREO16_VALUE;
    int32_t rate_ = 0;
    int32_t channels_ = 0;
};

class TOALSoundSystem {
public:
    // Needs a current OpenAL context.
    TOALSoundSystem();
    ~TOALSoundSystem();
    TOALSoundSystem(const TOALSoundSystem&) = delete;
    TOALSoundSystem& operator=(const TOALSoundSystem&) = delete;

    void Clear();
    // A RIFF WAVE stream of 8- or 16-bit PCM, mono or stereo, decoded whole; -1 without a data
    // chunk or in another format.
    int32_t LoadWavStream(TStream& stream, bool loop, int32_t volumeID,
                          const std::string& callback);
    // An Ogg Vorbis stream: decoded whole (the caller keeps the stream), or streamed (the sound
    // takes the stream; a failed streamed load frees it). -1 when it cannot be read or holds no
    // sound.
    int32_t LoadOGGStream(std::unique_ptr<TStream>& stream, bool loop, int32_t volumeID,
                          const std::string& callback, bool streamData);
    int32_t AddSound(bool loop, int32_t format, const std::string& callback, int32_t volumeID,
                     std::unique_ptr<TOAL_OGGStream> stream, const void* data, int32_t size,
                     int32_t frequency);
    TOAL_SoundItem* GetSound(int32_t id);
    bool SetTSI(int32_t id);
    void PlaySound(int32_t id, float x, float y, float z);
    void StopSound(int32_t id);
    void PauseSound(int32_t id);
    void FreeSound(int32_t id);
    bool SoundPlaying(int32_t id);
    // The OpenAL state of a source (0..30); 0 for any other index.
    int32_t GetSoundState(int32_t source);
    // The OpenAL name of a source (0..30); 0 for any other index.
    uint32_t GetSource(int32_t source) const;
    void GetFreeSource(TOAL_SoundItem& item);
    void RemoveSoundSource(int32_t source);
    void RemoveBuffers(int32_t source);
    // A channel outside 0..50 is refused (false).
    bool UpdateVolume(int32_t volumeID, float gain);
    float Volume(int32_t volumeID) const;
    void Tick();

    const std::vector<std::string>& DeviceList() const { return FDeviceList; }
    const std::vector<std::string>& CaptureDeviceList() const { return FCDeviceList; }
    size_t SoundCount() const { return FSounds.size(); }
    TOAL_SoundItem* FTSI = nullptr;

private:
    std::array<uint32_t, OAL_SOURCE_COUNT> FSources{};
    std::vector<std::unique_ptr<TOAL_SoundItem>> FSounds;
    std::array<float, OAL_VOLUME_COUNT> FVolumes{};
    std::vector<std::string> FDeviceList;
    std::vector<std::string> FCDeviceList;
};

extern std::unique_ptr<TOALSoundSystem> OALSoundSystem;

// Opens the output device of the start; by default OpenAL's default device (tests put their own).
extern std::function<ALCdevice*()> OALOpenDevice;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SOUND_OAL_SOUND_SYSTEM_SINGLE_HOOKS(X)                                                \
    X(kelm, OALRunLua)                                                                             \
    X(kelm, OALOpenDevice)

// The start: opens the default device (without one it logs a line and leaves the system
// empty), makes the context, the listener and the system.
void OALInitialization();
// The same on a device the caller opened (tests open a loopback device); `attributes` are the
// context's (zero-ended) or null. False when no context could be made; the device is then
// closed.
bool OALStartOnDevice(ALCdevice* device, const int* attributes);
// Frees the system, the context and the device.
void OALFinalization();

} // namespace kelm
