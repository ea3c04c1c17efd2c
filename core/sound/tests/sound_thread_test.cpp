// The mixer on a thread of its own, and the mixed output of a fixed sequence of requests.
#include "core/sound/tests/sound_fixture.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace kelm {
namespace {

using test::FlatWav;
using test::SoundTest;

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SoundThreadTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Sound->ManualCycles = false;
    }
    // Waits for the thread to have started every queued sound.
    void WaitForChannels(size_t n) {
        const auto start = Clock::now();
        for (;;) {
            {
                std::lock_guard lock(Sound->KanalyMutex);
                if (Pripravovane.empty() && Kanaly.size() >= n) return;
            }
            ASSERT_LT(MsSince(start), 5000) << "the mixer thread never started the sounds";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(SoundThreadTest, StopAllEndsEveryChannelWithinASecond) {
    Start();
    WriteSound("Effects\\hum.wav", FlatWav(8820, 22050, 1000));
    WriteSound("Hudba\\long.wav", FlatWav(SFX_BUF_SIZE * 2, 22050, 1000));
    std::vector<int32_t> ids;
    ids.reserve(8);
    for (int i = 0; i < 8; ++i)
        ids.push_back(Sound->Play(i % 2 ? "Effects\\hum.wav" : "Hudba\\long.wav", i % 2, 0, false));
    WaitForChannels(ids.size());
    const auto start = Clock::now();
    Sound->StopAll();
    EXPECT_LT(MsSince(start), 1200);
    EXPECT_FALSE(Sound->HasSounds());
    for (int32_t id : ids)
        EXPECT_FALSE(Sound->Playing(id));
}

TEST_F(SoundThreadTest, OneThreadPerSwitchAndTheSwitchOffStopsItsChannels) {
    Start();
    TSfxThread* first = Sound->SThr.get();
    Sound->SetSfxEnabled(true);
    EXPECT_EQ(Sound->SThr.get(), first);
    WriteSound("Effects\\hum.wav", FlatWav(8820, 22050, 1000));
    Sound->Play("Effects\\hum.wav", true, 0, false);
    WaitForChannels(1);
    Sound->SetSfxEnabled(false);
    EXPECT_FALSE(Sound->SThr);
    EXPECT_TRUE(Kanaly.empty());
    EXPECT_EQ(device_->Mixer().BufferCount(), 0u);
    Sound->SetSfxEnabled(false);
    // While it is off nothing is queued.
    EXPECT_EQ(Sound->Play("Effects\\hum.wav", true, 0, false), 0);
    Sound->SetSfxEnabled(true);
    const int32_t id = Sound->Play("Effects\\hum.wav", true, 0, false);
    WaitForChannels(1);
    EXPECT_TRUE(Sound->Playing(id));
}

TEST_F(SoundThreadTest, WaitsForADeadThreadEnd) {
    WriteSound("Effects\\z.wav", FlatWav(1000));
    WriteSound("Effects\\hum.wav", FlatWav(8820, 22050, 1000));
    // A read error while the mixer opens the second sound.
    Sound->OpenProbe = [](const std::string& name) {
        if (name == "Effects\\z.wav") throw std::runtime_error("Read error in " + name);
    };
    Start();
    const int32_t hum = Sound->Play("Effects\\hum.wav", true, 0, false);
    WaitForChannels(1);
    Sound->Play("Effects\\z.wav", false, 0, false);
    const auto died = Clock::now();
    while (!Sound->ThreadDied() && MsSince(died) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Sound->ThreadDied());
    EXPECT_TRUE(Sound->Playing(hum)) << "its channels stay";

    auto start = Clock::now();
    Sound->StopAll();
    EXPECT_LT(MsSince(start), 1500);
    start = Clock::now();
    EXPECT_FALSE(Sound->ClearAllNow(200));
    EXPECT_LT(MsSince(start), 200) << "no wait for a thread that has died";
    EXPECT_TRUE(Kanaly.empty()) << "the dead thread's channels are freed with its archives";
    start = Clock::now();
    Sound->SetSfxEnabled(false);
    EXPECT_LT(MsSince(start), 200);
}

// A mod switch while the mixer runs and sounds are asked for: no channel goes on reading the
// replaced mod's archive, and what is asked for afterwards comes from the new mod. (A sound asked
// for at the switch itself is either dropped with the old channels or started from the new mod.)
TEST_F(SoundThreadTest, AfterAModSwitchOnlyTheNewModsSoundsPlay) {
    // Ring streams, which go on reading their archive while they play; the sizes tell them apart.
    const int oldSize = SFX_BUF_SIZE * 2;
    const int newSize = SFX_BUF_SIZE * 2 + 800;
    WriteSound("../mods/Old/sound/Hudba/long.wav", FlatWav(oldSize, 22050, 1000));
    WriteSound("../mods/New/sound/Hudba/long.wav", FlatWav(newSize, 22050, 1000));
    UseMod = true;
    ModDir = "Old";
    ReplaceModSoundPaks();
    Start();
    for (int round = 0; round < 20; ++round) {
        const bool toNew = round % 2 == 0;
        Sound->Play("Hudba\\long.wav", false, 0, false);
        WaitForChannels(1);
        ModDir = toNew ? "New" : "Old";
        // As the mod loader does: the channels go, then the stacks are replaced.
        EXPECT_TRUE(Sound->ClearAllNow());
        Sound->Play("Hudba\\long.wav", false, 0, false);
        ReplaceModSoundPaks();
        const int32_t after = Sound->Play("Hudba\\long.wav", false, 0, false);
        WaitForChannels(1);
        {
            std::lock_guard lock(Sound->KanalyMutex);
            bool afterPlays = false;
            for (const auto& k : Kanaly) {
                EXPECT_EQ(k->DataSize, toNew ? newSize : oldSize) << "round " << round;
                afterPlays = afterPlays || k->ID == after;
            }
            EXPECT_TRUE(afterPlays) << "round " << round;
        }
        Sound->StopAll();
    }
    Sound->SetSfxEnabled(false);
    UseMod = false;
    ModDir.clear();
}

// FNV-1a over the recorded samples.
uint64_t Checksum(const std::vector<int16_t>& samples) {
    uint64_t h = 1469598103934665603ull;
    for (int16_t s : samples) {
        for (int i = 0; i < 2; ++i) {
            h ^= uint8_t(uint16_t(s) >> (8 * i));
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST_F(SoundTest, TheMixOfAKnownSequenceOfRequestsIsAlwaysTheSame) {
    WriteSound("Effects\\tone.wav", FlatWav(8820, 22050));                      // 0.2 s
    WriteSound("Effects\\stereo.wav", FlatWav(17640, 44100, 0, 2));             // 0.1 s
    WriteSound("Hudba\\stream.wav", FlatWav(SFX_BUF_SIZE + 20000, 22050));      // a ring stream
    WriteSound("Effects\\loop.wav", FlatWav(30000, 11025, 0, 1, {2000, 9000})); // marker loop
    Start();
    PlochaStredX = 0;
    PlochaStredY = 0;
    const int32_t stream = Sound->Play("Hudba\\stream.wav", false, -600, true);
    Sound->SetFadeOutFactor(stream, 200);
    const int32_t loop = Sound->PlayXY("Effects\\loop.wav", 12, -5, true, -300, false);
    size_t peak = 0;
    for (int round = 0; round < 120; ++round) {
        if (round == 3) Sound->Play("Effects\\tone.wav", false, 0, false);
        if (round == 10) Sound->PlayXY("Effects\\stereo.wav", -30, 40, false, -100, false);
        if (round == 20) Sound->ZmenaPoz(loop, -8, 3);
        if (round == 40) Sound->Pause(stream);
        if (round == 45) Sound->Pause(stream);
        if (round == 60) Sound->StopLoop(loop);
        if (round == 90) Sound->StopLoop(stream);
        Cycle();
        device_->Render(2205);
        peak = std::max(peak, Kanaly.size());
    }
    const auto& out = device_->Recorded();
    ASSERT_EQ(out.size(), size_t(120 * 2205 * 2));
    int32_t loudest = 0;
    for (int16_t s : out)
        loudest = std::max<int32_t>(loudest, std::abs(int32_t(s)));
    EXPECT_GT(loudest, 3000) << "something was heard";
    EXPECT_EQ(peak, 3u);
    EXPECT_FALSE(Sound->Playing(stream));
    EXPECT_EQ(Checksum(out), 0x1FBAE1F6E4560A10ull) << std::hex << Checksum(out);
}

} // namespace
} // namespace kelm
