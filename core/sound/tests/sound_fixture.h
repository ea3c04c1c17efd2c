// A sound system over the recording null device with its cycles run by the test, and sound
// stacks over a loose "sound" folder in a fresh game folder: each test writes the WAV files it
// needs, posts requests, runs cycles and renders output, all in a fixed order.
#pragma once

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/tests/pak_test_util.h"
#include "core/archive/tests/wav_test_util.h"
#include "core/sound/sfx_thread.h"
#include "core/sound/sound_paks.h"
#include "core/sound/sound_system.h"
#include "core/startup/globals.h"
#include "platform/audio.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm::test {

// A mono 16-bit WAV of `bytes` sample bytes at `rate`, every sample `value` (or a tone when 0).
inline std::vector<uint8_t> FlatWav(int bytes, int rate = 22050, int16_t value = 0,
                                    int channels = 1, std::vector<uint32_t> cues = {}) {
    std::vector<uint8_t> v = MakeWav(WavShape(channels, 16, rate, bytes, 16, std::move(cues)));
    if (value != 0) {
        for (size_t i = 44; i + 1 < 44 + size_t(bytes); i += 2) {
            v[i] = uint8_t(value);
            v[i + 1] = uint8_t(uint16_t(value) >> 8);
        }
    }
    return v;
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        game_ = test::FreshFolder().string() + "/";
        SetExeDir(game_);
        UseMod = false;
        std::filesystem::create_directories(game_ + "sound");
        platform::SetAudioDeviceFactory([this] {
            auto device = std::make_unique<platform::NullAudioDevice>();
            device_ = device.get();
            return std::unique_ptr<platform::AudioDevice>(std::move(device));
        });
        SoundPak = std::make_unique<TPak>("SoundPak", "sound\\", "");
        SoundPak2 = std::make_unique<TPak>("SoundPak", "sound\\", "");
        SfxBufSize = SFX_BUF_SIZE;
        FadeDiff = 1000;
        PoslID = 0;
        PlochaStredX = 0;
        PlochaStredY = 0;
        ExtrnExceptionSound.Take();
        Sound = std::make_unique<TSoundSystem>();
        Sound->ManualCycles = true;
    }
    void TearDown() override {
        PSndSysDone();
        platform::SetAudioDeviceFactory(nullptr);
        ExtrnExceptionSound.Take();
    }

    // Opens the device and starts the mixer, cycles run by the test.
    void Start() {
        Sound->Init();
        ASSERT_TRUE(Sound->IDS);
        Sound->SetSfxEnabled(true);
    }
    void WriteSound(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::string path = game_ + "sound/" + rel;
        for (char& c : path)
            if (c == '\\') c = '/';
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, bytes);
    }
    bool Cycle() { return Sound->SThr->Cycle(0); }
    void Cycles(int n) {
        for (int i = 0; i < n; ++i)
            Cycle();
    }
    TKanal* Channel(int32_t id) {
        for (auto& k : Kanaly)
            if (k->ID == id) return k.get();
        return nullptr;
    }

    std::string game_;
    platform::NullAudioDevice* device_ = nullptr;
};

} // namespace kelm::test
