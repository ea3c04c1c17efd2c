// The game's music on the mixer over the recording null device: the battle, home and field
// classes with their thresholds in music ticks, tracks demanded by scripts, mute, pause, the
// menu track and its restart, the clock's gate and the playlist's draw.
#include "core/sound/tests/sound_fixture.h"
#include "rules/contacts.h"
#include "rules/game_data.h"
#include "rules/media_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/tick/game_tick.h"
#include "sound/game_music.h"

#include <set>

namespace kelm {
namespace {

using test::FlatWav;

// Gives nation 1 one track in each class from 1 to 5, with file names that tell the class, so a
// test can see from the playing file which class was chosen.
class GameMusicTest : public test::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Start();
        reset_media_rules();
        // One track of each class for nation 1, and a second battle track of nation 2.
        const std::pair<int, const char*> tracks[] = {
            {1, "battle1"}, {2, "home1"}, {3, "field1"}, {4, "once1"}, {5, "loop1"}};
        for (const auto& [cl, name] : tracks)
            AddTrack(1, cl, name);
        // With one battle track each for nations 1 and 2, the draw test can tell a nation's own
        // tracks from the whole list.
        AddTrack(2, 1, "battle2");
        nsides = 3;
        ktery_hrac = 1;
        battle = {};
        loading = false;
        edit_mode = false;
        music_mute = 0;
        ActiveUnit = nullptr;
        // Keeps the menu's track out of the tests of the game's classes; the menu test turns it on
        // itself.
        DisableMenuMusic = true;
        UseMod = false;
        MusicID = 0;
        LastTrack.clear();
        PauseMusic = LastPaused = false;
        ResetGameMusic();
        // Set after ResetGameMusic, so the draws come from nation 1 whatever the reset leaves
        // here.
        music_nat = 1;
        set_randseed(TRandStream::sound, 12345);
    }
    void TearDown() override {
        // The clock test installs a lambda that refers to its local variable, which is gone by
        // now; left in place it would read a dead variable.
        MusicClock = nullptr;
        battle = {};
        reset_media_rules();
        SoundTest::TearDown();
    }
    void AddTrack(int nat, int cl, const std::string& name) {
        // Counted up before use, so the first track is entry 1. The count by nation and class must
        // grow with the list: the two battle tracks add one to [1][1] and one to [2][1].
        ++nmusic;
        defmusic[size_t(nmusic)] = {int8_t(nat), int8_t(cl), name};
        ++defmusiccount[size_t(nat)][size_t(cl)];
        // Ten seconds: a track does not end by itself unless the test makes it short.
        WriteSound("hudba\\" + name + ".wav", FlatWav(441000, 22050, 100));
    }
    // The file the music channel plays, after the mixer took the request; a short sound, held
    // whole without its file, by its length.
    std::string Playing() {
        Cycle();
        TKanal* k = Channel(MusicID);
        // No channel for MusicID gives an empty name, so a test that expects a track fails instead
        // of reading through null.
        if (!k) return "";
        return k->WavFile ? k->WavFile->WavName : std::to_string(k->DataSize) + " bytes";
    }
    // Music ticks until the playing class becomes `cl`; the number of ticks it took.
    int TicksUntilClass(int cl, int limit) {
        for (int n = 1; n <= limit; ++n) {
            // Forced, because unforced ticks this close together would be dropped by the 100 ms
            // gate and not be counted.
            MusicTick(true);
            Cycle();
            if (music_class_play == cl) return n;
        }
        // The class never came within the limit; -1 matches no expected number of ticks.
        return -1;
    }
    void EndTrack() {
        // Ends the sound in the mixer without touching MusicID, as when a track runs out;
        // StopMusic would set MusicID to 0. The cycles let the mixer finish the stop before the
        // next music tick.
        Sound->Stop(MusicID);
        Cycles(3);
    }
};

TEST_F(GameMusicTest, BattleMusicStartsOnTheSixteenthTickOfBattleAndLeavesAfterFortySix) {
    MusicTick(true);
    EXPECT_EQ(music_class_play, 3) << "field music by default";
    EXPECT_EQ(Playing(), "hudba\\field1.wav");
    // Side 1 is the local player's, ktery_hrac, so its battle with side 2 is one that the music
    // follows.
    battle[1][2] = true;
    EXPECT_EQ(TicksUntilClass(1, 100), 16);
    EXPECT_EQ(Playing(), "hudba\\battle1.wav");
    battle[1][2] = false;
    EXPECT_EQ(TicksUntilClass(3, 100), 46);
    EXPECT_EQ(Playing(), "hudba\\field1.wav");
}

TEST_F(GameMusicTest, ScriptsDemandClassesThatSwitchAtOnce) {
    MusicTick(true);
    // A demanded class plays on the very next tick, without the sixteen that a battle needs.
    music_class = 5;
    MusicTick(true);
    EXPECT_EQ(music_class_play, 5);
    Cycle();
    ASSERT_TRUE(Channel(MusicID));
    EXPECT_TRUE(Channel(MusicID)->PlayLooping) << "a class-5 track loops";

    // Replaces the ten-second file with a short one, which the mixer holds in memory; Playing then
    // reports its 2000 bytes and not a name.
    WriteSound("hudba\\once1.wav", FlatWav(2000, 22050, 100));
    music_class = 4;
    MusicTick(true);
    EXPECT_EQ(Playing(), "2000 bytes") << "once1.wav";
    EndTrack();
    MusicTick(true);
    // The demand itself was changed from 4 to 2, so the finished track is not started a second
    // time.
    EXPECT_EQ(music_class, 2) << "a class-4 track plays once, then home music";
    EXPECT_EQ(music_class_play, 2);
    EXPECT_EQ(Playing(), "hudba\\home1.wav");

    // A class outside the six counts as automatic music.
    music_class = 9;
    MusicTick(true);
    EXPECT_EQ(music_class_play, 2);
}

TEST_F(GameMusicTest, MuteStopsEveryAutomaticSoundButNotATrackStartedByName) {
    MusicTick(true);
    // A ten-second sound outside the music channel: it is still far from its end after these few
    // cycles, so its silence comes from the mute.
    const int32_t effect = Sound->Play("hudba\\home1.wav", true, 0, false);
    Cycle();
    music_mute = 5;
    MusicTick(true);
    Cycles(3);
    EXPECT_EQ(MusicID, 0);
    EXPECT_FALSE(Sound->Playing(effect)) << "every sound of the game stops";

    music_mute = 0;
    // The name is given without its folder; hudba is put in front when the file is opened, while
    // LastTrack keeps the name as given.
    PlayMusic("loop1.wav");
    EXPECT_EQ(Playing(), "hudba\\loop1.wav");
    EXPECT_EQ(LastTrack, "loop1.wav");
    music_mute = 3;
    MusicTick(true);
    Cycle();
    EXPECT_TRUE(Sound->Playing(MusicID)) << "a track started by name keeps playing";
    EXPECT_TRUE(MusicIsPlaying());
}

TEST_F(GameMusicTest, PauseHoldsTheTrackAndResumesIt) {
    MusicTick(true);
    Cycle();
    PauseMusic = true;
    MusicTick(true);
    Cycle();
    // The paused track keeps its channel; without this check the next line could read through
    // null.
    ASSERT_TRUE(Channel(MusicID));
    EXPECT_TRUE(Channel(MusicID)->IsPaused);
    PauseMusic = false;
    MusicTick(true);
    Cycle();
    EXPECT_FALSE(Channel(MusicID)->IsPaused);
}

TEST_F(GameMusicTest, TicksWithinAHundredMillisecondsDoNothingUnlessForced) {
    uint32_t now = 50000;
    // The lambda refers to now, so the test moves the time by changing the variable.
    MusicClock = [&] { return now; };
    MusicTick(false);
    const int32_t first = MusicID;
    EXPECT_NE(first, 0);
    // Sets MusicID back to 0, so a value other than 0 later on means that a tick has started a
    // track.
    StopMusic();
    now += 99;
    MusicTick(false);
    EXPECT_EQ(MusicID, 0) << "99 ms later: nothing";
    MusicTick(true);
    EXPECT_NE(MusicID, 0) << "forced: at once";
    StopMusic();
    // The time is now 50199, which is 100 ms after the forced tick at 50099, the shortest gap that
    // lets a tick through.
    now += 100;
    MusicTick(false);
    EXPECT_NE(MusicID, 0);
}

TEST_F(GameMusicTest, TheMenuPlaysTheModsTrackAndStartsItAgainWhenItEnds) {
    WriteSound("hudba\\Menu.wav", FlatWav(441000, 22050, 100));
    WriteSound("hudba\\ModTheme.wav", FlatWav(2000, 22050, 100));
    DisableMenuMusic = false;
    MusicTick(true);
    EXPECT_EQ(Playing(), "hudba\\Menu.wav");
    StopMusic();
    UseMod = true;
    // The mod's track is named without its extension, which is added for the file ModTheme.wav.
    ModMusic = "ModTheme";
    MusicTick(true);
    EXPECT_EQ(Playing(), "2000 bytes") << "ModTheme.wav";
    const int32_t first = MusicID;
    MusicTick(true);
    EXPECT_EQ(MusicID, first) << "while it plays, nothing changes";
    EndTrack();
    MusicTick(true);
    // The same file plays again under a new sound id, which tells a restart from a track that
    // never ended.
    EXPECT_NE(MusicID, first);
    EXPECT_EQ(Playing(), "2000 bytes") << "ModTheme.wav";
    // SetUp resets UseMod but not this name, so the test clears it itself.
    ModMusic.clear();
}

TEST_F(GameMusicTest, ANationDrawsOnlyItsTracksAndNationZeroDrawsFromAll) {
    std::set<std::string> drawn;
    // The stream is seeded in SetUp, so the forty draws are the same in every run.
    for (int i = 0; i < 40; ++i)
        drawn.insert(SelectMusicName(1, 2));
    EXPECT_EQ(drawn, std::set<std::string>{"battle2"});
    drawn.clear();
    for (int i = 0; i < 40; ++i)
        drawn.insert(SelectMusicName(1, 0));
    EXPECT_EQ(drawn, (std::set<std::string>{"battle1", "battle2"}));
    // Nation 2 has only a battle track. This and the lines below, with a class and a nation out of
    // range, must give an empty name.
    EXPECT_EQ(SelectMusicName(2, 2), "") << "a class without tracks";
    EXPECT_EQ(SelectMusicName(7, 1), "");
    EXPECT_EQ(SelectMusicName(1, -1), "");
}

} // namespace
} // namespace kelm
