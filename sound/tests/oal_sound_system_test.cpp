// The OpenAL sound system: ids, the pool of 31 sources, volume channels, pause and restart,
// end and loop callbacks of whole and streamed sounds, the WAV reader's refusals, the device
// lists, and the start on the null output and without any device.
#include "platform/dialog.h"
#include "sound/tests/oal_fixture.h"

#include <cstdlib>

namespace kelm {
namespace {

using test::MakeWav;
using test::OALTest;

// Drives the sound system directly and compares what it reports with the state of the OpenAL
// sources and the callbacks collected. Tests on the fixture start with an empty system, so their
// first load gets id 0, and they move time only through Run, which renders output and ticks. The
// order is load, play, render, then check: a sound gets its source at its first play, and a
// sound's end is seen only after rendering and a tick. The plain tests either need no device or
// start and shut down the system themselves.
TEST(OALDeviceList, NamesEndAtZeroBytesAndTwoZeroBytesEndTheList) {
    // The lengths are given because a string made from a bare literal would stop at its first zero
    // byte. "One", "Two" and their zeros make 3 + 1 + 3 + 1 + 1 = 9 bytes.
    struct Case {
        std::string bytes;
        std::vector<std::string> names;
    } cases[] = {
        {std::string("One\0Two\0\0", 9), {"One", "Two"}},
        {std::string("\0\0", 2), {}},
        {std::string("Only\0\0Hidden\0\0", 14), {"Only"}},
    };
    // Only a pointer is passed, so the function has to find the end by itself. It must stop at the
    // empty name, and so never reaches "Hidden".
    for (const Case& c : cases)
        EXPECT_EQ(BuildDeviceList(c.bytes.c_str()), c.names) << c.bytes;
}

TEST(OALCallback, DataIsReplacedInAnyCaseAndABlankTextRunsNothing) {
    std::vector<std::string> ran;
    OALRunLua = [&](const std::string& s) { ran.push_back(s); };
    // The placeholder is replaced inside a quoted Lua text as well, and as often as it occurs.
    DoCallback("Done(%data); Log(\"%DATA\", %Data)", "OAL_SSLOOP");
    DoCallback("   ", "OAL_SSSTOP");
    DoCallback("", "OAL_SSSTOP");
    DoCallback("f(%dat)", "OAL_SSSTOP");
    // The hook refers to the local `ran` and has to be cleared before that goes out of scope.
    OALRunLua = nullptr;
    EXPECT_EQ(ran, (std::vector<std::string>{"Done(OAL_SSLOOP); Log(\"OAL_SSLOOP\", OAL_SSLOOP)",
                                             "f(%dat)"}));
}

TEST_F(OALTest, IdsAreOneAboveTheHighestAndWholeSoundsCutTheirCallback) {
    EXPECT_EQ(LoadWav(100), 0);
    EXPECT_EQ(LoadWav(100), 1);
    EXPECT_EQ(LoadWav(100), 2);
    // The next id is the highest one in use plus one. With 2 freed the highest is 1, so 2 comes
    // again; with 0 freed it is still 2, so 3 follows.
    OALSoundSystem->FreeSound(2);
    EXPECT_EQ(LoadWav(100), 2) << "the highest id freed is used again";
    OALSoundSystem->FreeSound(0);
    EXPECT_EQ(LoadWav(100), 3) << "a lower id freed leaves a gap";
    EXPECT_EQ(OALSoundSystem->GetSound(0), nullptr);

    // 250 characters are longer than the 200 that a whole sound keeps of its callback; a streamed
    // sound keeps them all.
    const std::string longText(250, 'x');
    const int32_t whole = LoadWav(100, false, 0, longText);
    const int32_t streamed = LoadOgg("long_stereo.ogg", false, true, longText);
    EXPECT_EQ(OALSoundSystem->GetSound(whole)->Callback.size(), 200u);
    EXPECT_EQ(OALSoundSystem->GetSound(streamed)->Callback.size(), 250u);
}

// 33 sounds are loaded for 31 sources. Loading alone takes no source, so the first 31 plays
// receive the indices 0 to 30 in order.
TEST_F(OALTest, ThirtyOneSourcesAndTheLowestStoppedOneIsTakenFromItsHolder) {
    std::vector<int32_t> ids;
    ids.reserve(31);
    for (int i = 0; i < 31; ++i)
        ids.push_back(LoadWav(22050 * 5, true)); // 5 s, looping: stays busy
    const int32_t shortOne = LoadWav(2205);      // 0.1 s
    // One second, long enough to be still playing when the last part of the test looks for a free
    // source.
    const int32_t extra = LoadWav(22050);
    for (int32_t id : ids)
        OALSoundSystem->PlaySound(id, 0, 0, 0);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(SourceOf(ids[size_t(i)]), i);
    OALSoundSystem->PlaySound(extra, 0, 0, 0);
    EXPECT_EQ(SourceOf(extra), -1) << "all 31 sources busy: nothing plays";
    EXPECT_FALSE(OALSoundSystem->SoundPlaying(extra));

    // Sources 7 and 12 stop; the next sounds take 7, then 12, from their holders.
    OALSoundSystem->StopSound(ids[12]);
    // Stopped after 12 but taken first: the lowest index counts, not the order of stopping.
    OALSoundSystem->StopSound(ids[7]);
    OALSoundSystem->PlaySound(shortOne, 0, 0, 0);
    EXPECT_EQ(SourceOf(shortOne), 7);
    // The holder is told of its loss: its SourceID goes back to -1, so it can no longer act on a
    // source that now plays another sound.
    EXPECT_EQ(SourceOf(ids[7]), -1);
    OALSoundSystem->PlaySound(extra, 0, 0, 0);
    EXPECT_EQ(SourceOf(extra), 12);
    EXPECT_EQ(SourceOf(ids[12]), -1);
    EXPECT_TRUE(OALSoundSystem->SoundPlaying(shortOne));

    // The short sound ends; its source is free again for the sound that lost one.
    Run(200);
    EXPECT_FALSE(OALSoundSystem->SoundPlaying(shortOne));
    EXPECT_EQ(SourceOf(shortOne), 7) << "a sound keeps its source until another takes it";
    // Source 12 is still busy with `extra`, so 7 is the only one that can be taken.
    OALSoundSystem->PlaySound(ids[7], 0, 0, 0);
    EXPECT_EQ(SourceOf(ids[7]), 7);
    EXPECT_EQ(SourceOf(shortOne), -1);
}

TEST_F(OALTest, ChannelGainsApplyToTheirSoundsAndOutsideChannelsAreRefused) {
    const int32_t music = LoadWav(22050, true, VOLUME_MUSIC);
    const int32_t effect = LoadWav(22050, true, VOLUME_EFFECTS);
    const int32_t later = LoadWav(22050, true, VOLUME_MUSIC);
    // Set before anything plays, so the gain has to be kept by the channel and applied at the
    // play.
    OALSoundSystem->UpdateVolume(VOLUME_MUSIC, 0.25f);
    OALSoundSystem->PlaySound(music, 0, 0, 0);
    OALSoundSystem->PlaySound(effect, 0, 0, 0);
    EXPECT_FLOAT_EQ(SourceGain(music), 0.25f) << "a play takes its channel's gain";
    EXPECT_FLOAT_EQ(SourceGain(effect), 1.0f);

    OALSoundSystem->PauseSound(music);
    OALSoundSystem->UpdateVolume(VOLUME_MUSIC, 0.5f);
    EXPECT_FLOAT_EQ(SourceGain(music), 0.5f) << "also a paused sound that holds a source";
    EXPECT_FLOAT_EQ(SourceGain(effect), 1.0f);
    // It was never played and so holds no source the new gain could be written to.
    EXPECT_EQ(SourceOf(later), -1);
    OALSoundSystem->PlaySound(later, 0, 0, 0);
    EXPECT_FLOAT_EQ(SourceGain(later), 0.5f) << "a sound without a source at its next play";

    // Channels run from 0 to 50. For others UpdateVolume returns false and Volume reads 0.
    for (int32_t channel : {-1, 51, 1000}) {
        EXPECT_FALSE(OALSoundSystem->UpdateVolume(channel, 0.1f)) << channel;
        EXPECT_EQ(OALSoundSystem->Volume(channel), 0.0f);
    }
    // The load itself accepts any channel here; the refusal comes at the play, which gives the
    // sound no source.
    const int32_t outside = LoadWav(22050, false, 77);
    OALSoundSystem->PlaySound(outside, 0, 0, 0);
    EXPECT_EQ(SourceOf(outside), -1) << "a sound of channel 77 is not played";
    EXPECT_FALSE(OALSoundSystem->SoundPlaying(outside));
    // Source indices run from 0 to 30. Just outside them the state and the source both read as 0.
    EXPECT_EQ(OALSoundSystem->GetSoundState(31), 0);
    EXPECT_EQ(OALSoundSystem->GetSource(-1), 0u);
}

TEST_F(OALTest, PauseTogglesAndPlayResumesAPausedSoundOrRestartsAPlayingOne) {
    const int32_t id = LoadWav(22050); // 1 s
    OALSoundSystem->PlaySound(id, 0, 0, 0);
    Run(300);
    // Looks the source up at every call, so it stays right should a play move the sound to another
    // source.
    auto offset = [&] {
        ALfloat seconds = 0;
        alGetSourcef(OALSoundSystem->GetSource(SourceOf(id)), AL_SEC_OFFSET, &seconds);
        return seconds;
    };
    OALSoundSystem->PauseSound(id);
    const ALfloat paused = offset();
    // 300 ms were rendered; the limit of 0.25 s leaves some room.
    EXPECT_GT(paused, 0.25f);
    Run(300);
    // Exact equality is meant: the offset of a paused source must not change at all, however much
    // is rendered.
    EXPECT_EQ(offset(), paused) << "a paused sound does not move";
    EXPECT_TRUE(OALSoundSystem->SoundPlaying(id)) << "paused counts as playing";
    OALSoundSystem->PauseSound(id);
    EXPECT_EQ(OALSoundSystem->GetSound(id)->State, TOAL_SoundState::ssPlay)
        << "a second pause resumes";
    OALSoundSystem->PauseSound(id);
    // What a play does depends on the state: paused goes on from the old offset, even with another
    // position given, while playing goes back to the start.
    OALSoundSystem->PlaySound(id, 5, 5, 5);
    EXPECT_EQ(offset(), paused) << "play resumes a paused sound where it was";
    Run(100);
    // The sound is at about 0.4 s here, so an offset below 0.05 s can only come from a restart.
    OALSoundSystem->PlaySound(id, 0, 0, 0);
    EXPECT_LT(offset(), 0.05f) << "play on a playing sound starts it again";
}

TEST_F(OALTest, AWholeSoundsCallbackRunsOnceAfterItEnds) {
    const int32_t ended = LoadWav(2205, false, 0, "Ended(%data)");
    const int32_t stopped = LoadWav(22050, false, 0, "Stopped(%data)");
    // Never played, so it must stay silent in the list: being idle is not the same as having
    // ended.
    const int32_t neverPlayed = LoadWav(2205, false, 0, "Never(%data)");
    const int32_t looping = LoadWav(2205, true, 0, "Loop(%data)");
    OALSoundSystem->PlaySound(ended, 0, 0, 0);
    OALSoundSystem->PlaySound(stopped, 0, 0, 0);
    OALSoundSystem->PlaySound(looping, 0, 0, 0);
    Run(50);
    EXPECT_TRUE(callbacks.empty());
    OALSoundSystem->StopSound(stopped);
    Run(200);
    // The stop at 50 ms comes before the end at 100 ms, which fixes the order. A whole sound gets
    // its callback when stopped by the program too, while a looping one gets none at its restarts.
    EXPECT_EQ(callbacks, (std::vector<std::string>{"Stopped(OAL_SSSTOP)", "Ended(OAL_SSSTOP)"}));
    callbacks.clear();
    // The text is used up by its first run, so a second play to the end brings no callback.
    OALSoundSystem->PlaySound(ended, 0, 0, 0);
    Run(300);
    EXPECT_TRUE(callbacks.empty()) << "the text ran once for this load";
    EXPECT_TRUE(OALSoundSystem->SoundPlaying(looping));
    (void)neverPlayed;
}

TEST_F(OALTest, ALoopingStreamCallsBackAtEveryRestartAndAnEndedOneOnce) {
    const int32_t loop = LoadOgg("short_mono.ogg", true, true, "L(%data)");
    const int32_t once = LoadOgg("short_mono.ogg", false, true, "O(%data)");
    const int32_t stopped = LoadOgg("long_stereo.ogg", false, true, "S(%data)");
    ASSERT_GE(loop, 0);
    ASSERT_GE(once, 0);
    ASSERT_GE(stopped, 0);
    for (int32_t id : {loop, once, stopped})
        OALSoundSystem->PlaySound(id, 0, 0, 0);
    // Starts at -1, which is neither AL_TRUE nor AL_FALSE, so a query that fails cannot pass for
    // an answer.
    ALint looping = -1;
    alGetSourcei(OALSoundSystem->GetSource(SourceOf(loop)), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE) << "the system loops a stream, not OpenAL";
    Run(100);
    OALSoundSystem->StopSound(stopped);
    Run(1000); // the 0.25 s stream loops three or four times
    // Restarts and ends of different streams mix in one list, so they are counted by text and not
    // compared in order.
    size_t loops = 0, ends = 0;
    for (const std::string& c : callbacks) {
        loops += c == "L(OAL_SSLOOP)";
        ends += c == "O(OAL_SSSTOP)";
        EXPECT_NE(c, "L(OAL_SSSTOP)");
        EXPECT_NE(c.substr(0, 2), "S(") << "a stream stopped by the program gets no callback";
    }
    // 1100 ms hold about four lengths of 0.25 s; three is the lower limit that leaves room for the
    // ticks.
    EXPECT_GE(loops, 3u);
    EXPECT_EQ(ends, 1u);
    EXPECT_TRUE(OALSoundSystem->SoundPlaying(loop));
    EXPECT_FALSE(OALSoundSystem->SoundPlaying(once));
}

TEST_F(OALTest, ALongStreamIsRefilledToItsEnd) {
    // 2.5 s of stereo at 22050 Hz is more than one block of about 100 KB.
    const int32_t id = LoadOgg("long_stereo.ogg", false, true, "E(%data)");
    // 2.5 s * 22050 frames * 4 bytes are 220500 bytes, so the sound reaches its end only if later
    // blocks are refilled while it plays.
    OALSoundSystem->PlaySound(id, 0, 0, 0);
    Run(2000);
    EXPECT_TRUE(OALSoundSystem->SoundPlaying(id));
    EXPECT_TRUE(callbacks.empty());
    // Brings the total to 3 s, past the end at 2.5 s.
    Run(1000);
    EXPECT_FALSE(OALSoundSystem->SoundPlaying(id));
    EXPECT_EQ(callbacks, std::vector<std::string>{"E(OAL_SSSTOP)"});
    // A second play rewinds the reader.
    callbacks.clear();
    OALSoundSystem->PlaySound(id, 0, 0, 0);
    Run(2000);
    // Still playing after 2 s, which a reader left at the end of the file could not manage.
    EXPECT_TRUE(OALSoundSystem->SoundPlaying(id));
}

TEST_F(OALTest, TheReadersRefuseWhatIsNoSoundAndReadOnlyWhatAFileHolds) {
    // Works on a copy, so `good` stays whole for the next case. The offsets used below are those
    // of MakeWav's header: 20 format, 22 channels, 34 bits, 40 data size.
    auto withData = [](std::vector<uint8_t> v, size_t at, std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), v.begin() + long(at));
        return v;
    };
    const std::vector<uint8_t> good = MakeWav(1000);
    std::vector<uint8_t> noData = good;
    // 36 bytes are the 12 of the RIFF header and the 24 of the format chunk, so the file ends
    // where the data chunk would begin.
    noData.resize(36);
    std::vector<uint8_t> cut = good;
    cut.resize(44 + 100); // the data chunk claims 2000 bytes
    // A data size larger than the file is no reason to refuse it: the reader takes the bytes that
    // are there. Formats it cannot play are refused.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"a good file", good, true},
        {"no data chunk", noData, false},
        {"not RIFF", withData(good, 0, {'R', 'I', 'F', 'X'}), false},
        {"compressed", withData(good, 20, {2, 0}), false},
        {"24 bits", withData(good, 34, {24, 0}), false},
        {"six channels", withData(good, 22, {6, 0}), false},
        {"a data chunk that claims 4 GB", withData(good, 40, {0xFF, 0xFF, 0xFF, 0xFF}), true},
        {"a cut data chunk", cut, true},
        {"empty", {}, false},
    };
    for (Case& c : cases) {
        TMemoryStream stream(c.bytes);
        EXPECT_EQ(OALSoundSystem->LoadWavStream(stream, false, 0, "") >= 0, c.loads) << c.what;
    }
    // A WAV file is offered to the Ogg reader. The two ways differ in ownership: after a failed
    // whole load the caller still has its stream, after a failed streamed load the pointer is
    // null.
    for (bool streamed : {false, true}) {
        std::unique_ptr<TStream> wav = std::make_unique<TMemoryStream>(good);
        EXPECT_EQ(OALSoundSystem->LoadOGGStream(wav, false, 0, "", streamed), -1);
        EXPECT_EQ(wav == nullptr, streamed) << "a failed streamed load frees the stream";
    }
    EXPECT_GE(LoadOgg("short_mono.ogg", false, false), 0) << "an Ogg file decoded whole";
}

TEST_F(OALTest, AClearFreesEverySound) {
    LoadWav(100);
    LoadOgg("long_stereo.ogg", true, true);
    // One of the two is a stream in mid-play, so the clear also has to deal with a sound that
    // holds a source.
    OALSoundSystem->PlaySound(1, 0, 0, 0);
    OALSoundSystem->Clear();
    EXPECT_EQ(OALSoundSystem->SoundCount(), 0u);
    // With no sound left the ids start from 0 again.
    EXPECT_EQ(LoadWav(100), 0);
}

// The program's own start: the default device on OpenAL Soft's null output (ALSOFT_DRIVERS=null
// in the tests' environment), or no device at all.
TEST(OALStart, TheDefaultDeviceOpensOnTheNullOutputAndPlays) {
    // Uses the program's own way of opening a device, so nothing is rendered by hand here.
    OALInitialization();
    ASSERT_TRUE(OALSoundSystem) << "ALSOFT_DRIVERS="
                                << (getenv("ALSOFT_DRIVERS") ? getenv("ALSOFT_DRIVERS") : "");
    TMemoryStream stream(MakeWav(22050));
    const int32_t id = OALSoundSystem->LoadWavStream(stream, false, 0, "");
    OALSoundSystem->PlaySound(id, 0, 0, 0);
    // The sound lasts a second and is asked about at once, so the check does not depend on the
    // speed of the output.
    EXPECT_TRUE(OALSoundSystem->SoundPlaying(id));
    OALFinalization();
    EXPECT_FALSE(OALSoundSystem);
}

// A library that opens no device starts the game silent: no box waits for the player.
TEST(OALStart, WithoutADeviceTheStartGoesOnSilently) {
    platform::ScopedDialogScript dialogs;
    // Stands in for the opening of the device and fails. It is reset right after the start, so
    // that it cannot reach later tests.
    OALOpenDevice = [] { return static_cast<ALCdevice*>(nullptr); };
    OALInitialization();
    OALOpenDevice = nullptr;
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_FALSE(OALSoundSystem);
    // Shutting down after a silent start has to work as well, with no system there.
    OALFinalization();
}

} // namespace
} // namespace kelm
