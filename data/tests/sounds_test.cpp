// The demo sound archive as the build packed it: every sound decodes in full to a format the
// mixer takes (effects raw, speech and music ADPCM), and every one plays to its end through the
// sound system on SDL's dummy audio driver. A failure names the source under data/Data2.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/archive/wav_file.h"
#include "core/sound/sfx_thread.h"
#include "core/sound/sound_paks.h"
#include "core/sound/sound_system.h"
#include "core/text/file_hooks.h"
#include "platform/audio.h"
#include "platform/media/sdl_audio.h"
#include "rules/gameinit.h"
#include "sound/exclamations.h"
#include "sound/oal_sound_system.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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
    void TearDown() override {
        PSndSysDone();
        platform::SetAudioDeviceFactory(nullptr);
    }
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
    // The speakers, as the game's wiring installs them.
    platform::SetAudioDeviceFactory(platform::OpenSdlAudioDevice);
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

// The words of a demo rules file, braces' comments left out.
std::vector<std::string> RulesWords(const std::string& file) {
    std::ifstream in(std::string(KELM_RULES_DIR) + file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    std::istringstream stream(std::regex_replace(text, std::regex("\\{[^}]*\\}"), " "));
    for (std::string w; stream >> w;)
        words.push_back(w);
    return words;
}

// Every track of the playlist, and every recording an exclamation of a demo voice asks for, is
// in the sound archive.
TEST_F(DemoSounds, TheRulesNameOnlySoundsTheArchiveHolds) {
    TPak pak("SoundPak", "", "Data2");
    const std::vector<std::string> music = RulesWords("music.txt");
    int tracks = 0;
    for (size_t i = 0; i + 3 < music.size(); ++i) {
        if (music[i] != "WAV") continue;
        ++tracks;
        for (const std::string& name :
             {"Hudba\\" + music[i + 3] + ".wav", "Music\\" + music[i + 3] + ".ogg"})
            EXPECT_TRUE(pak.VFS->FileExists(name)) << name << " of music.txt";
    }
    EXPECT_GE(tracks, 3);

    std::map<int, std::string> voices;
    const std::vector<std::string> v = RulesWords("voices.txt");
    for (size_t i = 0; i + 2 < v.size(); ++i)
        if (v[i] == "ITEM") voices[std::stoi(v[i + 1])] = v[i + 2];
    const std::vector<std::string> e = RulesWords("exclamations.txt");
    std::string kind;
    int list = 0, recordings = 0;
    for (size_t i = 0; i + 2 < e.size(); ++i) {
        if (e[i] == "NAME") kind = e[i + 1];
        if (e[i] == "PROB") list = std::stoi(e[i + 1]);
        if (e[i] != "ITEM" || e[i + 2] != "0") continue;
        const int hero = std::stoi(e[i + 1]);
        ASSERT_TRUE(voices.count(hero)) << "voice " << hero << " of exclamation " << kind;
        const std::string name = "Dialogs\\Am\\Exclamations\\EX_" + kind + "-" + voices[hero] +
                                 "-" + std::to_string(list) + ".wav";
        EXPECT_TRUE(pak.VFS->FileExists(name)) << name;
        ++recordings;
    }
    EXPECT_GE(recordings, 6);
}

// The exclamation player (the rules read from the demo's Data1) finds, for each of the 53 kinds it
// raises and each demo hero, either a recording the sound archive holds or silence, and most kinds
// speak.
TEST_F(DemoSounds, EveryExclamationKindSpeaksARecordingTheArchiveHolds) {
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    kelm::test::BindGameFileHooks();
    read_gameinit();
    TPak pak("SoundPak", "", "Data2");
    int speaking = 0;
    for (int32_t kind = 1; kind <= 53; ++kind) {
        for (const int32_t hero : {1, 2}) {
            int32_t type = kind;
            const std::string ident = GetExclamationIdent(type, hero, "");
            if (ident.empty()) continue;
            ++speaking;
            EXPECT_TRUE(pak.VFS->FileExists("Dialogs\\Am\\Exclamations\\EX_" + ident + ".wav"))
                << "kind " << kind << ": " << ident;
        }
    }
    EXPECT_GE(speaking, 2 * 40);
    free_gameinit();
    FreeGamePaks();
    ResetGameFileHooks();
}

// Every Ogg track streams and decodes whole through OpenAL Soft's null output.
TEST_F(DemoSounds, EveryOggTrackPlaysThroughOpenALsNullOutput) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    OALInitialization();
    ASSERT_TRUE(OALSoundSystem) << "no OpenAL device on the null output";
    TPak pak("SoundPak", "", "Data2");
    int tracks = 0;
    for (const auto& entry : pak.Files) {
        const std::string& name = entry.Name();
        if (!LowerCase(name).ends_with(".ogg")) continue;
        ++tracks;
        std::optional<std::vector<uint8_t>> bytes = pak.GetMemAndReadFile(name);
        ASSERT_TRUE(bytes) << name;
        for (bool streamed : {false, true}) {
            std::unique_ptr<TStream> stream = std::make_unique<TMemoryStream>(*bytes);
            const int32_t id =
                OALSoundSystem->LoadOGGStream(stream, true, VOLUME_MUSIC, "", streamed);
            ASSERT_GE(id, 0) << name << (streamed ? " streamed" : " whole");
            OALSoundSystem->PlaySound(id, 0, 0, 0);
            OALSoundSystem->Tick();
            EXPECT_TRUE(OALSoundSystem->SoundPlaying(id)) << name;
            OALSoundSystem->FreeSound(id);
        }
    }
    EXPECT_GE(tracks, 3);
    OALFinalization();
}

} // namespace
} // namespace kelm
