// The sound system's requests and the mixer thread's cycles, over the recording null device:
// ids and the queued/playing/ended life of a sound, the kinds of channel, fades, pan and
// distance, pause, the clear request, simulated speech, the thread's error text and the mixed
// output itself.
#include "core/diag/thread_errors.h"
#include "core/sound/tests/sound_fixture.h"
#include "platform/clock.h"

#include <chrono>
#include <climits>
#include <stdexcept>
#include <thread>

namespace kelm {
namespace {

using test::FlatWav;
using test::SoundTest;

// Checks the sound system one step at a time: calls such as Play and StopLoop queue requests,
// Cycle() lets the mixer take them, and device_->Render() moves playback on by output frames. A
// test that looks at a channel or a device buffer must therefore run a cycle after its request.
// Results are read from Sound->Playing(), from the shared Kanaly list through Channel(id), and
// from the device's buffers. Without Start() no mixer takes requests, and only simulated speech
// gets an id. The last tests cover the ends of the road: ids running out and a mixer thread that
// dies.
TEST_F(SoundTest, IdsCountUpAndASoundPlaysFromPlayToTheEndOfItsChannel) {
    Start();
    WriteSound("Effects\\beep.wav", FlatWav(4410, 22050, 1000)); // 0.1 s
    const int32_t a = Sound->Play("Effects\\beep.wav", false, 0, false);
    const int32_t b = Sound->Play("Effects\\missing.wav", false, 0, false);
    const int32_t c = Sound->SimulateSound(0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    // Queued: playing before the thread has seen it.
    EXPECT_TRUE(Sound->Playing(a));
    EXPECT_TRUE(Sound->Playing(b));
    Cycle();
    EXPECT_TRUE(Sound->Playing(a)) << "a channel now";
    EXPECT_FALSE(Sound->Playing(b)) << "a missing file starts no channel";
    // 4410 bytes of 16-bit mono are 2205 samples at 22050 Hz, which become 4410 output frames.
    // 4408 leaves one source sample to play, and the two frames rendered later finish it.
    device_->Render(4408); // 44100 Hz output: just short of the end
    Cycle();
    EXPECT_TRUE(Sound->Playing(a));
    device_->Render(2);
    Cycle();
    EXPECT_FALSE(Sound->Playing(a));
    EXPECT_FALSE(Sound->HasSounds());
    // The missing file and the simulated sound used up ids 2 and 3, so the next one is 4.
    EXPECT_EQ(Sound->Play("Effects\\beep.wav", false, 0, false), 4) << "never reused";
}

TEST_F(SoundTest, TheQualityTheStartUpHandsOverDividesTheOutputRate) {
    // Qualities 1, 2 and 4 divide 44100 directly. Values outside that range act as the nearest
    // end: 0 gives the rate of 1, and 9 gives the rate of 4, 44100 / 4 = 11025.
    const struct {
        int32_t quality;
        uint32_t rate;
    } cases[] = {{1, 44100}, {2, 22050}, {4, 11025}, {0, 44100}, {9, 11025}};
    for (const auto& c : cases) {
        // The quality is a constructor argument, so each case needs a new system with its own
        // Init().
        Sound = std::make_unique<TSoundSystem>(c.quality);
        Sound->Init();
        ASSERT_NE(device_, nullptr);
        EXPECT_EQ(device_->Rate(), c.rate) << "quality " << c.quality;
    }
}

TEST_F(SoundTest, PositionsOutsideTheMapAreRefusedAndNothingIsQueuedWithoutAThread) {
    Sound->Init();
    // The limit is 1000 either way on both axes, and one step beyond it is enough for a refusal.
    // -1 means a bad position, while 0 further down means that nothing was queued.
    EXPECT_EQ(Sound->PlayXY("Effects\\a.wav", 1001, 0, false, 0, false), -1);
    EXPECT_EQ(Sound->PlayXY("Effects\\a.wav", 0, -1001, false, 0, false), -1);
    // After Init but before the effects are switched on: not queued, and not speech.
    EXPECT_EQ(Sound->Play("Effects\\a.wav", false, 0, false), 0);
    EXPECT_TRUE(Sound->SfxFronta.empty());
    Sound->SetSfxEnabled(true);
    // The edge values themselves are accepted. The id is 1 because neither the refused calls nor
    // the unqueued one used up an id.
    EXPECT_EQ(Sound->PlayXY("Effects\\a.wav", 1000, -1000, false, 0, false), 1);
}

TEST_F(SoundTest, StopRightAfterPlayStopsItBecauseRequestsKeepTheirOrder) {
    Start();
    WriteSound("Effects\\hum.wav", FlatWav(4410, 22050, 1000));
    // Looped, so that only the stop request can end it. If the stop were taken before the play, it
    // would find no channel and the sound would go on.
    const int32_t id = Sound->Play("Effects\\hum.wav", true, 0, false);
    Sound->Stop(id);
    Cycle();
    EXPECT_FALSE(Sound->Playing(id));
    EXPECT_TRUE(Kanaly.empty());
}

TEST_F(SoundTest, TheKindOfChannelFollowsTheSizeTheLoopAndTheMarkers) {
    Start();
    // Exactly SFX_BUF_SIZE bytes still fit in one whole buffer; the next file is one byte larger
    // and has to be streamed.
    WriteSound("Hudba\\fits.wav", FlatWav(SFX_BUF_SIZE, 44100));
    WriteSound("Hudba\\larger.wav", FlatWav(SFX_BUF_SIZE + 1, 44100));
    // Cue points are sample positions: bytes 2000 and 30000 of 16-bit mono.
    WriteSound("Hudba\\marked.wav", FlatWav(60000, 22050, 0, 1, {1000, 15000}));
    WriteSound("Hudba\\onemark.wav", FlatWav(60000, 22050, 0, 1, {1000}));
    const int32_t fits = Sound->Play("Hudba\\fits.wav", false, 0, false);
    const int32_t larger = Sound->Play("Hudba\\larger.wav", false, 0, false);
    const int32_t marked = Sound->Play("Hudba\\marked.wav", true, 0, false);
    const int32_t loopedWhole = Sound->Play("Hudba\\marked.wav", false, 0, false);
    const int32_t onemark = Sound->Play("Hudba\\onemark.wav", true, 0, false);
    Cycle();
    // The channel pointers below are used without a null check, so the test must end here unless
    // all five sounds started.
    ASSERT_EQ(Kanaly.size(), 5u);

    TKanal* k = Channel(fits);
    // Looped does not repeat the loop argument: it is true here for a sound played once and false
    // for the marked sound that was asked to loop. It goes with a sound held whole in its buffer.
    EXPECT_TRUE(k->Looped);
    EXPECT_FALSE(k->WavFile) << "a whole sound keeps no file";
    EXPECT_EQ(k->BufSize, SFX_BUF_SIZE);
    EXPECT_EQ(k->IDSKanal->GetStatus(), platform::BUFFER_PLAYING) << "played once";

    k = Channel(larger);
    EXPECT_FALSE(k->Looped);
    EXPECT_TRUE(k->WavFile);
    // 22050 or 44100 Hz matters here: 44100 samples x 2 bytes x 2 seconds = 176400.
    EXPECT_EQ(k->BufSize, 176400) << "two seconds";
    EXPECT_EQ(k->PoslH, 1) << "the first refill filled the first half";
    // The ring buffer loops on the device even for a sound played once, because the refills keep
    // putting new data into the half that is not being played.
    EXPECT_EQ(k->IDSKanal->GetStatus(), platform::BUFFER_PLAYING | platform::BUFFER_LOOPING);

    k = Channel(marked);
    EXPECT_FALSE(k->Looped);
    EXPECT_TRUE(k->HasMarkers);
    EXPECT_FALSE(k->OneMarker);
    EXPECT_EQ(k->Marker1, 2000);
    EXPECT_EQ(k->Marker2, 30000);
    // The loop is 30000 - 2000 = 28000 bytes and a second is 22050 x 2 = 44100, so the ring is
    // just under one second instead of two.
    EXPECT_EQ(k->BufSize, 44096) << "the loop's 28000 bytes are less than a second";

    k = Channel(loopedWhole);
    EXPECT_TRUE(k->Looped) << "markers are only read for a loop";
    EXPECT_FALSE(k->HasMarkers);

    k = Channel(onemark);
    EXPECT_TRUE(k->HasMarkers);
    EXPECT_TRUE(k->OneMarker);
    EXPECT_EQ(k->Marker2, 60000) << "the loop runs to the end of the data";
}

// Fades advance one step per cycle, not by the clock, so cycles can be counted exactly. The
// fade-in goes -4000, -3000, -2000, -1000, 0, with the first step taken in the cycle that starts
// the channel.
TEST_F(SoundTest, FadeInTakesFourCyclesFadeOutSixAndFactorTwoHundredTwentySix) {
    Start();
    WriteSound("Effects\\loop.wav", FlatWav(8820, 22050, 1000));
    const int32_t in = Sound->Play("Effects\\loop.wav", true, 0, true);
    Cycle();
    EXPECT_EQ(Channel(in)->Hlasitost2, -3000) << "started at -4000, one step in the same cycle";
    // Two more steps bring the volume to -1000, so the fade is still on; the next cycle reaches 0
    // and clears FadeIn.
    Cycles(2);
    EXPECT_TRUE(Channel(in)->FadeIn);
    Cycle();
    EXPECT_EQ(Channel(in)->Hlasitost2, 0);
    EXPECT_FALSE(Channel(in)->FadeIn);

    // Counts the cycles until the sound has ended. The limit of 100 turns a fade that never ends
    // into a failed comparison instead of a hanging test.
    const auto cyclesToEnd = [&](int32_t id) {
        int n = 0;
        while (Sound->Playing(id) && n < 100) {
            Cycle();
            ++n;
        }
        return n;
    };
    Sound->StopLoop(in); // looped without markers: fades out
    EXPECT_EQ(cyclesToEnd(in), 6);

    const int32_t music = Sound->Play("Effects\\loop.wav", true, 0, false);
    // Asked for before any cycle has started the channel, and it still takes effect. A smaller
    // factor makes a longer fade: 26 cycles with 200 against 6 without it.
    Sound->SetFadeOutFactor(music, 200);
    Cycle();
    Sound->StopLoop(music);
    EXPECT_EQ(cyclesToEnd(music), 26);
}

TEST_F(SoundTest, EndingTheLoopLeavesTheMarkedPartAndPlaysOnToTheEnd) {
    Start();
    // The cue points are samples 1000 and 2000, so the loop covers bytes 2000 to 4000 of the data.
    WriteSound("Effects\\m.wav", FlatWav(50000, 22050, 1000, 1, {1000, 2000}));
    const int32_t id = Sound->Play("Effects\\m.wav", true, 0, false);
    Cycle();
    TKanal* k = Channel(id);
    ASSERT_TRUE(k);
    // The first refill reads half the ring. Its first 4000 bytes reach the second marker, and the
    // rest goes round the 2000-byte loop. With a BufSize of 44096 that is 22048 - 4000 = 18048, a
    // remainder of 48, so DataPos is 2048.
    EXPECT_EQ(k->DataPos, 2000 + (k->BufSize / 2 - 4000) % 2000) << "the loop repeats";
    Sound->StopLoop(id);
    Cycle();
    // Unlike a loop without markers, this one does not fade: dropping the markers is enough to let
    // the reading run past the loop's end.
    EXPECT_FALSE(k->HasMarkers);
    EXPECT_FALSE(k->FadeOut);
    // It plays the rest of the data, then ends on its own.
    int n = 0;
    while (Sound->Playing(id) && n < 100) {
        // 2205 output frames use up 2205 bytes of this file, so the 46000 bytes after the loop
        // take about 21 rounds. That is well above the 3 asked for below and well under the limit
        // of 100.
        device_->Render(2205);
        Cycle();
        ++n;
    }
    EXPECT_FALSE(Sound->Playing(id));
    EXPECT_GT(n, 3);
}

// A sound's place, the listener's place and the volumes that go in, with the pan and volume the
// device buffer must end up with.
struct PanVolumeCase {
    const char* name;
    int32_t px, py, listenerX, listenerY;
    bool mirrored;
    // The sound's own volume and the master volume; both are added to the loss by distance.
    int32_t hlasitost, sfxVolume;
    int32_t pan, volume;
};

TEST_F(SoundTest, PanAndVolumeFollowTheListener) {
    // Pan is 50 per unit to the side, held within 800 either way; volume falls by 20 per unit of
    // distance. For 103,104 heard from 100,100 the pan is 3 x 50 = 150, and the volume is -(5 x
    // 20) - 100 = -200. At 249 units it is -4980, but from 250 on it drops straight to -10000.
    const PanVolumeCase cases[] = {
        {"at the listener", 100, 100, 100, 100, false, 0, 0, 0, 0},
        {"10 to the right", 110, 100, 100, 100, false, 0, 0, 500, -200},
        {"far right clamps", 200, 100, 100, 100, false, 0, 0, 800, -2000},
        {"far left clamps", 0, 100, 100, 100, false, 0, 0, -800, -2000},
        {"mirrored", 110, 100, 100, 100, true, 0, 0, -500, -200},
        {"3-4-5 rounds 20 x 5", 103, 104, 100, 100, false, -100, 0, 150, -200},
        {"2499 pixels still heard", 100, 349, 100, 100, false, 0, 0, 0, -4980},
        {"2500 pixels are silent", 100, 350, 100, 100, false, 0, 0, 0, -10000},
        {"no listener", 100, 100, NO_LISTENER, 0, false, 0, 0, 0, -10000},
        {"master volume adds", 100, 100, 100, 100, false, -300, -200, 0, -500},
    };
    Start();
    WriteSound("Effects\\p.wav", FlatWav(4410, 22050, 1000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlochaStredX = c.listenerX;
        PlochaStredY = c.listenerY;
        Sound->PrehodKanaly = c.mirrored;
        Sound->SfxVolume = c.sfxVolume;
        // Looped, so that the short sound cannot end before its buffer is examined.
        const int32_t id = Sound->PlayXY("Effects\\p.wav", c.px, c.py, true, c.hlasitost, false);
        Cycle();
        TKanal* k = Channel(id);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->IDSKanal->GetPan(), c.pan);
        EXPECT_EQ(k->IDSKanal->GetVolume(), c.volume);
        EXPECT_TRUE(k->IDSKanal->GetStatus() & platform::BUFFER_PLAYING) << "silent, still playing";
        // The channel has to go before the next case, which changes the listener and the master
        // volume for all channels.
        Sound->Stop(id);
        Cycle();
    }
}

TEST_F(SoundTest, MovingAndVolumeRequestsReachTheChannel) {
    Start();
    WriteSound("Effects\\p.wav", FlatWav(4410, 22050, 1000));
    const int32_t id = Sound->PlayXY("Effects\\p.wav", 0, 0, true, 0, false);
    Cycle();
    Sound->ZmenaPoz(id, 10, 0);
    Sound->ZmenaHlasitosti(id, -1000);
    Cycle();
    EXPECT_EQ(Channel(id)->IDSKanal->GetPan(), 500);
    // Ten units away cost 200 and the sound's own volume is -1000, which makes -1200.
    EXPECT_EQ(Channel(id)->IDSKanal->GetVolume(), -1200);
    // A volume above 0 is refused by the device and the last one stays.
    Sound->ZmenaHlasitosti(id, 500);
    Cycle();
    EXPECT_EQ(Channel(id)->IDSKanal->GetVolume(), -1200);
    // A move is not bounded like a start: as far away as 32 bits reach, it is silent at the right.
    PlochaStredX = -2'000'000'000;
    PlochaStredY = 2'000'000'000;
    // The distance on each axis is 4 000 000 000, more than 32 bits with a sign can hold. A
    // wrapped difference would be -294 967 296 and would put the sound at the left.
    Sound->ZmenaPoz(id, 2'000'000'000, -2'000'000'000);
    Cycle();
    EXPECT_EQ(Channel(id)->IDSKanal->GetPan(), 800);
    EXPECT_EQ(Channel(id)->IDSKanal->GetVolume(), -10000);
}

TEST_F(SoundTest, PauseKeepsTheChannelAndResumesWhereItWas) {
    Start();
    WriteSound("Effects\\once.wav", FlatWav(44100, 22050, 1000)); // one second, played once
    const int32_t id = Sound->Play("Effects\\once.wav", false, 0, false);
    Cycle();
    device_->Render(4410);
    // Pause is a toggle: the same request pauses here and resumes further down.
    Sound->Pause(id);
    Cycle();
    TKanal* k = Channel(id);
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->IsPaused);
    // 4410 output frames are 2205 source samples of 2 bytes, so the byte position happens to equal
    // the frame count.
    EXPECT_EQ(k->LastPosR, 4410u);
    EXPECT_TRUE(Sound->Playing(id)) << "a paused sound counts as playing";
    // A full second of output, longer than what is left of the sound. It would end here if the
    // pause did not hold its position.
    device_->Render(44100);
    Cycle();
    EXPECT_TRUE(Sound->Playing(id));
    Sound->Pause(id);
    Cycle();
    EXPECT_EQ(k->IDSKanal->GetStatus(), platform::BUFFER_PLAYING) << "resumed once, not looping";
    device_->Render(44100);
    Cycle();
    EXPECT_FALSE(Sound->Playing(id));
}

TEST_F(SoundTest, StopAllStopsEveryChannelAndANewSoundInTheSameDrainStarts) {
    Start();
    WriteSound("Effects\\l.wav", FlatWav(4410, 22050, 1000));
    const int32_t a = Sound->Play("Effects\\l.wav", true, 0, false);
    const int32_t b = Sound->Play("Effects\\l.wav", true, 0, false);
    Cycle();
    // No cycle follows: when StopAll returns, the channels must already be gone.
    Sound->StopAll();
    EXPECT_FALSE(Sound->Playing(a));
    EXPECT_FALSE(Sound->Playing(b));
    EXPECT_FALSE(Sound->HasSounds());

    // A stop-all request and a new sound taken in one drain: the old ones stop, the new one
    // plays.
    const int32_t c = Sound->Play("Effects\\l.wav", true, 0, false);
    Cycle();
    {
        // The request is put into the queue by hand, under the queue's mutex, because StopAll()
        // would finish its work before a new sound could be queued behind it.
        auto stopAll = std::make_unique<TSfxPozadavek>();
        stopAll->Akce = SFX_STOP_ALL;
        stopAll->ID = -1;
        std::lock_guard lock(Sound->SfxMutex);
        Sound->SfxFronta.push_back(std::move(stopAll));
    }
    const int32_t d = Sound->Play("Effects\\l.wav", true, 0, false);
    Cycle();
    EXPECT_FALSE(Sound->Playing(c));
    EXPECT_TRUE(Sound->Playing(d));
}

TEST_F(SoundTest, TheClearRequestDropsEveryChannelAndIsAnswered) {
    Start();
    WriteSound("Effects\\l.wav", FlatWav(4410, 22050, 1000));
    const int32_t a = Sound->Play("Effects\\l.wav", true, 0, false);
    const int32_t b = Sound->Play("Effects\\l.wav", false, 0, false);
    Cycle();
    ASSERT_EQ(Kanaly.size(), 2u);
    // True means that the mixer answered the request, which also takes the ClearSoundNow flag down
    // again.
    EXPECT_TRUE(Sound->ClearAllNow());
    EXPECT_FALSE(Sound->ClearSoundNow);
    EXPECT_FALSE(Sound->Playing(a));
    EXPECT_FALSE(Sound->Playing(b));
    EXPECT_EQ(device_->Mixer().BufferCount(), 0u) << "buffers released";
    const int32_t c = Sound->Play("Effects\\l.wav", true, 0, false);
    Cycle();
    EXPECT_TRUE(Sound->Playing(c));
}

TEST_F(SoundTest, SpeechWithoutAThreadIsSimulatedForItsTrueLength) {
    WriteSound("Dialogs\\hello.wav", FlatWav(33075, 22050)); // 33075 / 44100 s = 750 ms
    WriteSound("Effects\\boom.wav", FlatWav(1000, 22050));
    const uint32_t before = platform::GetTickCount();
    const int32_t id = Sound->Play("Dialogs\\hello.wav", false, 0, false);
    const uint32_t after = platform::GetTickCount();
    ASSERT_EQ(id, 1);
    // SimulovaneTime holds the tick at which each simulated sound ends, not its length.
    ASSERT_EQ(SimulovaneTime.size(), 1u);
    // The end is 750 ms after the moment the id was made, somewhere between before and after.
    EXPECT_GE(SimulovaneTime[0], before + 750);
    EXPECT_LE(SimulovaneTime[0], after + 750);
    EXPECT_TRUE(Sound->Playing(id));
    EXPECT_EQ(Sound->Play("Effects\\boom.wav", false, 0, false), 0) << "only speech";
    EXPECT_EQ(Sound->Play("Dialogs\\missing.wav", false, 0, false), 0);
    Sound->Stop(id);
    EXPECT_FALSE(Sound->Playing(id));

    // A negative length counts as already over. The id is 2 because the two refused calls before
    // it used none.
    const int32_t short1 = Sound->SimulateSound(-5);
    const int32_t long1 = Sound->SimulateSound(100000);
    EXPECT_EQ(short1, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(Sound->Playing(short1));
    EXPECT_TRUE(Sound->Playing(long1));
    Sound->StopAll();
    EXPECT_FALSE(Sound->Playing(long1));
}

// A stranger's speech file may claim one byte a second for megabytes of data: its silent length
// is the longest the timer holds, not an overflow.
TEST_F(SoundTest, ASpeechFileClaimingAnEndlessLengthWaitsTheLongestTime) {
    std::vector<uint8_t> wav = FlatWav(400, 22050);
    // Overwrites four bytes of the finished file, lowest byte first as WAV headers store numbers.
    // Only the header's claims change; the file still holds 400 bytes of data.
    const auto put32 = [&wav](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(28, 1);         // bytes per second
    put32(40, 3'000'000); // data bytes claimed: 3 000 000 000 ms
    WriteSound("Dialogs\\endless.wav", wav);
    const uint32_t before = platform::GetTickCount();
    const int32_t id = Sound->Play("Dialogs\\endless.wav", false, 0, false);
    const uint32_t after = platform::GetTickCount();
    ASSERT_EQ(SimulovaneTime.size(), 1u);
    // 3 000 000 000 ms is held to INT32_MAX, about 24.8 days. Subtracting the start as an unsigned
    // number keeps the comparison right even when the end tick wraps past zero.
    EXPECT_GE(SimulovaneTime[0] - before, uint32_t(INT32_MAX));
    EXPECT_LE(SimulovaneTime[0] - after, uint32_t(INT32_MAX));
    EXPECT_TRUE(Sound->Playing(id));
    Sound->Stop(id);
}

TEST_F(SoundTest, IdsEndWithAnOverflowError) {
    // The last id has been given out, so the next request must fail; a wrapped counter would hand
    // out negative ids, which callers read as refusals.
    PoslID = INT32_MAX;
    try {
        Sound->SimulateSound(0);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Integer overflow");
    }
}

TEST_F(SoundTest, AnErrorEndsTheThreadWithItsCheckpointAndTheMainLoopRaisesIt) {
    // A read error while the mixer opens the sound.
    WriteSound("Effects\\z.wav", FlatWav(1000));
    // The probe runs when a sound is opened and is given its name; throwing from it takes the
    // place of a real read error.
    Sound->OpenProbe = [](const std::string& name) {
        throw std::runtime_error("Read error in " + name);
    };
    Start();
    const int32_t id = Sound->Play("Effects\\z.wav", false, 0, false);
    EXPECT_FALSE(Cycle());
    EXPECT_TRUE(Sound->ThreadDied());
    // Peek leaves the text pending, so the main loop's check below still has something to raise.
    const auto text = ExtrnExceptionSound.Peek();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "ERROR CODE: 200 : Read error in Effects\\z.wav");
    RegisterSoundThreadError();
    try {
        RaisePendingThreadErrors();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Sound thread error:  " + *text);
    }
    // Requests still queue; waits on the dead thread end.
    EXPECT_GT(Sound->Play("Effects\\z.wav", false, 0, false), id);
    // A dead thread can never answer, so the call must report false rather than wait for it.
    EXPECT_FALSE(Sound->ClearAllNow());
    Sound->StopAll();
}

} // namespace
} // namespace kelm
