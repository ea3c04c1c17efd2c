// The game screen's side of the sound system: "NOSOUND", the volumes handed to the music
// system, the listener and ambient volumes of the sound step, and the mod switch's sound part.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/sound/sfx_thread.h"
#include "core/sound/sound_paks.h"
#include "core/sound/sound_system.h"
#include "core/startup/command_line.h"
#include "core/startup/globals.h"
#include "core/startup/reg_tree.h"
#include "front/game_sound.h"
#include "front/menu_lua.h"
#include "platform/audio.h"
#include "platform/tests/support/temp_folder.h"
#include "sound/game_music.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Runs the game screen's sound functions on a null audio device and checks the globals, stored
// options and requests they leave behind. SetUp gives each test a fresh sound system, four paks
// and an option tree. A test then calls Inicializace for the device and InicializaceSfx for the
// effects thread, in that order, because without a device no thread starts. Results are read back
// from the request queue SfxFronta and from gains caught by OALUpdateVolumeHook. Nearly all of
// this state is global, so TearDown shuts the sound system down and resets what the next test
// would otherwise inherit.
class GameSoundTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "sound");
        SetExeDir(dir_.string() + "/");
        platform::SetAudioDeviceFactory(
            [] { return std::unique_ptr<platform::AudioDevice>(new platform::NullAudioDevice); });
        SoundPak = std::make_unique<TPak>("SoundPak", "sound\\", "");
        SoundPak2 = std::make_unique<TPak>("SoundPak", "sound\\", "");
        SoundPak_Dir = std::make_unique<TPak>("SoundPak", "sound\\", "");
        SoundPak_Dir2 = std::make_unique<TPak>("SoundPak", "sound\\", "");
        Sound = std::make_unique<TSoundSystem>();
        nosound = false;
        SetParams(std::vector<std::string>{"kelmfull"});
        InitRegTree(GameOpt, u"Kelmfront\\Test");
    }
    void TearDown() override {
        PSndSysDone();
        platform::SetAudioDeviceFactory(nullptr);
        ResetParams();
        // The tests' hooks capture locals of the test body by reference, and those are gone once
        // the body has returned, so no hook may outlive its test.
        SoundViewHook = nullptr;
        GetAreaDistHook = nullptr;
        OALUpdateVolumeHook = nullptr;
        AmbientSounds.clear();
        nosound = false;
    }
    test::TempFolder temp_;
    fs::path dir_ = temp_.Path();
};

TEST_F(GameSoundTest, NosoundKeepsTheDeviceClosedInAnyCase) {
    // Written in mixed case to show that the match ignores case. SetUp left nosound false, so the
    // true below comes from Inicializace reading this parameter.
    SetParams(std::vector<std::string>{"kelmfull", "NoSound"});
    Inicializace(nullptr);
    EXPECT_TRUE(nosound);
    EXPECT_FALSE(Sound->IDS);
    InicializaceSfx();
    EXPECT_FALSE(Sound->SThr) << "no device, no thread";
    StartModSounds(); // nothing to wait for
}

TEST_F(GameSoundTest, TheEffectsStartAndTheStoredVolumesReachTheMusicSystem) {
    Inicializace(nullptr);
    ASSERT_TRUE(Sound->IDS);
    // Stored before InicializaceSfx, which is what reads the options. Effects and speech are left
    // unwritten so that their defaults show.
    GameOpt->WriteInt("VolumeMusic", -2500);
    std::vector<std::pair<int32_t, float>> gains;
    OALUpdateVolumeHook = [&](int32_t channel, float gain) { gains.emplace_back(channel, gain); };
    InicializaceSfx();
    EXPECT_TRUE(Sound->SThr);
    EXPECT_EQ(VolumeMusic, -2500);
    EXPECT_EQ(VolumeEffects, -500) << "default";
    EXPECT_EQ(VolumeSpeech, -100);
    // Each gain is 1 + volume / 5000: -2500 gives 0.5, -500 gives 0.9 and -100 gives 0.98.
    const std::vector<std::pair<int32_t, float>> expected = {{0, 0.5f}, {1, 0.9f}, {2, 0.98f}};
    EXPECT_EQ(gains, expected);
}

TEST_F(GameSoundTest, TheScriptsVolumesAreStoredAsAttenuationsAndReachThePlayingMusic) {
    Inicializace(nullptr);
    // Set before the thread starts, because the test reads requests out of SfxFronta and needs
    // them to stay there.
    Sound->ManualCycles = true;
    InicializaceSfx();
    ASSERT_TRUE(Sound->SThr);
    const int32_t savedMusicID = MusicID;
    // Stands for a playing track; the lambda below picks out the volume requests addressed to this
    // number.
    MusicID = 7;
    std::vector<std::pair<int32_t, float>> gains;
    OALUpdateVolumeHook = [&](int32_t channel, float gain) { gains.emplace_back(channel, gain); };
    auto musicVolumeRequests = [&] {
        std::vector<int32_t> out;
        for (const auto& r : Sound->SfxFronta)
            if (r->Akce == SFX_VOLUME && r->ID == 7) out.push_back(r->Hlasitost);
        return out;
    };
    // Channel, volume given, the channel's stored attenuation, the OpenAL gain.
    const struct {
        // The given volume is clamped to 0..5000 and stored minus 5000: 6000 becomes 0, -7 becomes
        // -5000 and 1000 becomes -4000. The gain is the clamped volume / 5000. Channels 3 and 9
        // have no stored volume, so GetVolume hands back the channel number itself, yet the gain
        // is still set.
        int32_t channel, volume, stored;
        float gain;
    } cases[] = {{0, 6000, 0, 1.0f},     {1, -7, -5000, 0.0f}, {0, 2500, -2500, 0.5f},
                 {2, 1000, -4000, 0.2f}, {3, 5000, 3, 1.0f},   {9, 2500, 9, 0.5f}};
    for (const auto& c : cases) {
        gains.clear();
        SetVolume(c.channel, c.volume);
        EXPECT_EQ(GetVolume(c.channel), c.stored) << c.channel << " " << c.volume;
        ASSERT_EQ(gains.size(), 1u);
        EXPECT_EQ(gains[0].first, c.channel);
        EXPECT_FLOAT_EQ(gains[0].second, c.gain);
    }
    // The fallback 1 can't be a stored attenuation, which is at most 0, so a missing option would
    // show. Channel 0 was set twice and its last value stays.
    EXPECT_EQ(GameOpt->ReadInt("VolumeMusic", 1), -2500);
    EXPECT_EQ(GameOpt->ReadInt("VolumeEffects", 1), -5000);
    EXPECT_EQ(GameOpt->ReadInt("VolumeSpeech", 1), -4000);
    // Two requests for six calls: only channel 0 concerns the track.
    const std::vector<int32_t> playing = {0, -2500};
    EXPECT_EQ(musicVolumeRequests(), playing) << "the playing track takes each new volume";

    // The same volume again: the stored option and the track are left alone, the gain is set.
    GameOpt->WriteInt("VolumeMusic", 1);
    gains.clear();
    SetVolume(0, 2500);
    // The 1 planted above is still there, so SetVolume did not write the option again.
    EXPECT_EQ(GameOpt->ReadInt("VolumeMusic", 0), 1);
    EXPECT_EQ(musicVolumeRequests(), playing);
    EXPECT_EQ(gains.size(), 1u);
    MusicID = savedMusicID;
}

TEST_F(GameSoundTest, TheListenerFollowsTheViewAndAmbientSoundsTheirAreas) {
    Inicializace(nullptr);
    Sound->ManualCycles = true;
    InicializaceSfx();
    TSoundView view{1000, 2000, 805, 601, false};
    // The hook reads the view by reference, so setting paused later takes effect at the next
    // sound_tick without installing it again.
    SoundViewHook = [&] { return std::optional<TSoundView>(view); };
    sound_tick();
    EXPECT_EQ(PlochaStredX, 140) << "(1000 + 402) / 10";
    EXPECT_EQ(PlochaStredY, 230) << "(2000 + 300) / 10";
    view.paused = true;
    sound_tick();
    EXPECT_EQ(PlochaStredX, NO_LISTENER);
    EXPECT_EQ(PlochaStredY, NO_LISTENER);

    AmbientSounds = {{7, 1}, {9, 2}};
    GetAreaDistHook = [](int32_t area) { return area * 3; };
    sound_tick();
    ASSERT_EQ(Sound->SfxFronta.size(), 2u);
    EXPECT_EQ(Sound->SfxFronta[0]->Akce, SFX_VOLUME);
    EXPECT_EQ(Sound->SfxFronta[0]->ID, 7);
    // Each step of distance takes 100 off the effects volume: area 1 lies at distance 3 and loses
    // 300, area 2 at 6 and loses 600. The view is still paused, so ambient volumes go out even
    // without a listener.
    EXPECT_EQ(Sound->SfxFronta[0]->Hlasitost, VolumeEffects - 300);
    EXPECT_EQ(Sound->SfxFronta[1]->Hlasitost, VolumeEffects - 600);
}

TEST_F(GameSoundTest, AModSwitchDoesNotWaitForAMixerThatCannotAnswer) {
    // A device but no effects thread: nobody would clear the request.
    Inicializace(nullptr);
    const auto start = std::chrono::steady_clock::now();
    StartModSounds();
    // Not waited for at all: well under the 2 s the mixer is given to answer, a bound that a
    // loaded machine still keeps for a call that does not wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    // No request may be left pending, or a thread started later would find it.
    EXPECT_FALSE(Sound->ClearSoundNow);
    EXPECT_TRUE(SoundPak_Dir && SoundPak_Dir2) << "replaced";
    // A running thread answers.
    InicializaceSfx();
    StartModSounds();
    EXPECT_FALSE(Sound->ClearSoundNow);
    // Tells an answered request from a wait that ended because the thread had died.
    EXPECT_FALSE(Sound->ThreadDied());
}

} // namespace
} // namespace kelm
