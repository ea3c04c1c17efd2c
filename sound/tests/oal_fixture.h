// The OpenAL sound system over OpenAL Soft's loopback device, rendered by the test: sounds play
// exactly as far as the test renders them, so ends, loops and refills come at known points with
// no waiting. Callbacks are collected instead of run in Lua. WAV files are made in memory.
#pragma once

#include "core/text/little_endian.h"
#include "platform/tests/support/test_paths.h"
#include "sound/oal_sound_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kelm::test {

// A PCM WAV file: `frames` frames of a square wave.
inline std::vector<uint8_t> MakeWav(int32_t frames, int32_t rate = 22050, int channels = 1,
                                    int bits = 16) {
    // A frame is one sample for every channel. With the defaults it takes 1 * 16 / 8 = 2 bytes, so
    // MakeWav(100) holds 200 data bytes behind a 44-byte header.
    const uint32_t frameBytes = uint32_t(channels * bits / 8);
    const uint32_t dataBytes = uint32_t(frames) * frameBytes;
    std::vector<uint8_t> v(44 + dataBytes);
    auto tag = [&](size_t at, const char* t) { std::copy(t, t + 4, v.begin() + long(at)); };
    tag(0, "RIFF");
    // The RIFF size leaves out the eight bytes of the tag and of itself, hence 36 instead of 44.
    kelm::Put32(&v[4], 36 + dataBytes);
    tag(8, "WAVE");
    tag(12, "fmt ");
    kelm::Put32(&v[16], 16);
    kelm::Put16(&v[20], 1);
    kelm::Put16(&v[22], uint16_t(channels));
    kelm::Put32(&v[24], uint32_t(rate));
    kelm::Put32(&v[28], uint32_t(rate) * frameBytes);
    kelm::Put16(&v[32], uint16_t(frameBytes));
    kelm::Put16(&v[34], uint16_t(bits));
    tag(36, "data");
    kelm::Put32(&v[40], dataBytes);
    // The level changes every 64 bytes, whatever the format. In 16-bit mono that is 32 samples of
    // 0xD0D0 (-12080), then 32 of 0x3030 (12336).
    for (uint32_t i = 0; i < dataBytes; ++i)
        v[44 + i] = ((i / 64) % 2) ? 0x30 : 0xD0;
    return v;
}

// A file that cannot be opened gives an empty vector and no failure here, so a wrong name shows
// only when the load that uses it is refused.
inline std::vector<uint8_t> ReadTestFile(const std::string& name) {
    std::ifstream f(kelm::test::TestDataDir() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class OALTest : public testing::Test {
protected:
    static constexpr int kRate = 44100;

    void SetUp() override {
        // The loopback calls belong to an extension and are looked up at run time. This one is
        // asked for without a device, because it is the one that makes the device.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        ASSERT_NE(open, nullptr) << "OpenAL Soft's loopback device";
        ALCdevice* device = open(nullptr);
        ASSERT_NE(device, nullptr);
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(device, "alcRenderSamplesSOFT"));
        // Run depends on this format: its buffer holds two 16-bit samples for each frame at kRate.
        // A change here needs the same change there.
        const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                  ALC_STEREO_SOFT,
                                  ALC_FORMAT_TYPE_SOFT,
                                  ALC_SHORT_SOFT,
                                  ALC_FREQUENCY,
                                  kRate,
                                  0};
        ASSERT_TRUE(OALStartOnDevice(device, attributes));
        device_ = device;
        ASSERT_TRUE(OALSoundSystem);
        // The hook captures this fixture, so TearDown has to clear it before the object goes away.
        OALRunLua = [this](const std::string& statement) { callbacks.push_back(statement); };
    }
    void TearDown() override {
        OALFinalization();
        OALRunLua = nullptr;
    }

    // Plays `ms` milliseconds of output, the system's Tick after every 10 ms (a frame).
    void Run(int ms, bool tick = true) {
        // One step is 441 frames, 882 samples. Times are rounded up to whole steps: Run(15)
        // renders 20 ms. With `tick` false the output moves on but the system is not told.
        std::vector<int16_t> out(size_t(kRate / 100) * 2);
        for (int t = 0; t < ms; t += 10) {
            render_(device_, out.data(), kRate / 100);
            if (tick) OALSoundSystem->Tick();
        }
    }
    int32_t LoadWav(int32_t frames, bool loop = false, int32_t channel = 0,
                    const std::string& callback = "") {
        TMemoryStream stream(MakeWav(frames));
        return OALSoundSystem->LoadWavStream(stream, loop, channel, callback);
    }
    int32_t LoadOgg(const std::string& file, bool loop, bool streamed,
                    const std::string& callback = "", int32_t channel = 0) {
        // The pointer is passed as a variable because a streamed load takes the stream over, while
        // a whole load leaves it to be freed here on return.
        std::unique_ptr<TStream> stream = std::make_unique<TMemoryStream>(ReadTestFile(file));
        return OALSoundSystem->LoadOGGStream(stream, loop, channel, callback, streamed);
    }
    // Gives -1, which no source can have as its gain, for an unknown id or a sound that holds no
    // source.
    float SourceGain(int32_t id) {
        TOAL_SoundItem* item = OALSoundSystem->GetSound(id);
        float gain = -1;
        if (item && item->SourceID >= 0)
            alGetSourcef(OALSoundSystem->GetSource(item->SourceID), AL_GAIN, &gain);
        return gain;
    }
    // Tells an unknown id (-2) from a sound that holds no source at the moment (-1).
    int32_t SourceOf(int32_t id) {
        TOAL_SoundItem* item = OALSoundSystem->GetSound(id);
        return item ? item->SourceID : -2;
    }

    std::vector<std::string> callbacks;
    ALCdevice* device_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
};

} // namespace kelm::test
