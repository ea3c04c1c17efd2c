// The demo sound archive as the build packed it: every sound decodes in full to a format the
// mixer takes (effects raw, speech and music ADPCM), and every one plays to its end through the
// sound system on SDL's dummy audio driver. A failure names the source under data/Data2.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/wav_file.h"
#include "core/sound/sfx_thread.h"
#include "core/sound/sound_paks.h"
#include "core/sound/sound_system.h"
#include "platform/audio.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace kelm {
namespace {

std::vector<std::string> SoundNames(TPak& pak) {
    std::vector<std::string> names;
    for (const auto& e : pak.Files)
        if (LowerCase(e.Name()).ends_with(".wav")) names.push_back(e.Name());
    return names;
}

std::string Source(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return "data/Data2/" + name;
}

class DemoSounds : public testing::Test {
protected:
    void SetUp() override { SetExeDir(KELM_GAME_DIR); }
    void TearDown() override { PSndSysDone(); }
};

TEST_F(DemoSounds, EverySoundDecodesInFull) {
    TPak pak("SoundPak", "", "Data2");
    const auto names = SoundNames(pak);
    ASSERT_GE(names.size(), 5u);
    for (const std::string& name : names) {
        SCOPED_TRACE(Source(name));
        auto wav = pak.OpenWav(name, false);
        ASSERT_TRUE(wav);
        platform::PcmFormat f;
        f.FormatTag = wav->WF.wFormatTag;
        f.Channels = wav->WF.nChannels;
        f.SamplesPerSec = wav->WF.nSamplesPerSec;
        f.BitsPerSample = wav->WF.wBitsPerSample;
        EXPECT_TRUE(f.Mixable());
        EXPECT_EQ(wav->IsComp, LowerCase(name).find("effects\\") == std::string::npos)
            << "effects raw, speech and music ADPCM";
        std::vector<uint8_t> data(size_t(wav->DataSize));
        EXPECT_EQ(wav->GetData(data.data(), wav->DataSize), wav->DataSize);
        int loudest = 0;
        for (size_t i = 0; i + 1 < data.size(); i += 2)
            loudest = std::max(loudest, std::abs(int(int16_t(data[i] | data[i + 1] << 8))));
        EXPECT_GT(loudest, 1000) << "not silent";
    }
}

TEST_F(DemoSounds, EverySoundPlaysToItsEndOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundPak = std::make_unique<TPak>("SoundPak", "", "Data2");
    SoundPak2 = std::make_unique<TPak>("SoundPak", "", "Data2");
    SfxBufSize = SFX_BUF_SIZE;
    FadeDiff = 1000;
    Sound = std::make_unique<TSoundSystem>();
    Sound->Init();
    ASSERT_TRUE(Sound->IDS) << "no output on the dummy driver";
    Sound->SetSfxEnabled(true);
    std::vector<std::pair<std::string, int32_t>> ids;
    for (const std::string& name : SoundNames(*SoundPak))
        ids.emplace_back(name, Sound->Play(name, false, 0, false));
    // Each gets a channel once the thread has taken the requests, and each channel ends; the
    // channels are watched until the last has gone (the longest is the tune of a few seconds,
    // and the dummy driver plays in real time).
    const auto start = std::chrono::steady_clock::now();
    std::set<int32_t> seen;
    for (;;) {
        {
            std::lock_guard lock(Sound->KanalyMutex);
            for (const auto& k : Kanaly)
                seen.insert(k->ID);
            if (Pripravovane.empty() && Kanaly.empty()) break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(15)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& [name, id] : ids)
        EXPECT_TRUE(seen.count(id)) << Source(name) << " did not start";
    for (const auto& [name, id] : ids)
        EXPECT_FALSE(Sound->Playing(id)) << Source(name) << " never ended";
    EXPECT_FALSE(ExtrnExceptionSound.Peek());
}

} // namespace
} // namespace kelm
