// The game's music; see game_music.h.
#include "sound/game_music.h"

#include "core/archive/active_folders.h"
#include "core/diag/debug_log.h"
#include "core/sound/sound_system.h"
#include "core/startup/globals.h"
#include "map/bases.h"
#include "platform/clock.h"
#include "rules/contacts.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/media_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_table.h"
#include "session/tick/game_tick.h"

#include <algorithm>
#include <limits>

namespace kelm {

// Chooses and plays the background track. MusicTick compares the class the situation calls for,
// music_class_act, with the class now playing, music_class_play, and changes tracks once they have
// disagreed long enough; a nonzero music_class overrides the automatic choice. The functions that
// play a track by name mark it as class 5 and share MusicID with the tick, where 0 means no track.
int32_t VolumeMusic = -400;
int32_t VolumeEffects = -500;
int32_t VolumeSpeech = -100;

int32_t MusicID = 0;
std::string LastTrack;
uint32_t LastMusicTime = 0;
int16_t music_class = 0;
int16_t music_class_act = 0;
int16_t music_class_play = 0;
int16_t music_nat = 0;
int32_t music_err_time = 0;
bool PauseMusic = false;
bool LastPaused = false;
bool DisableMenuMusic = true;

std::function<uint32_t()> MusicClock;
// The default lists the depots of the side's bases, which are stored from index 1; the hook can be
// replaced.
std::function<std::vector<TDepotHex>(int32_t side)> SideDepotsHook = [](int32_t side) {
    std::vector<TDepotHex> depots;
    const int32_t count = std::clamp<int32_t>(nbases, 0, maxbases);
    for (int32_t i = 1; i <= count; ++i) {
        const tbase* b = bases[size_t(i)].get();
        if (b && b->depot && b->side == side) depots.push_back({b->depot->xs, b->depot->ys});
    }
    return depots;
};

namespace {

constexpr int16_t kClassCount = 6;

bool TrackPlays(int32_t id) {
    return id != 0 && Sound && Sound->Playing(id);
}

// MusicID keeps its old value here, so each caller assigns it afterwards.
void EndTrack() {
    if (Sound && MusicID != 0) Sound->StopLoop(MusicID);
}

// A logging run notes each track that starts and why, as it does the lines spoken: a script's
// music choices are heard nowhere else.
int32_t PlayTrack(const std::string& name, bool loop, const std::string& why) {
    const int32_t id = Sound ? Sound->Play("hudba\\" + name, loop, VolumeMusic, false) : 0;
    if (id != 0) DebugLog(LOG_DX, "Music: " + name + (loop ? " looped" : "") + ", " + why);
    return id;
}

// A class a script set outside 0..5 counts as automatic music.
int16_t ValidClass(int16_t cl) {
    return cl >= 0 && cl < kClassCount ? cl : 0;
}

} // namespace

void PlayMusic(const std::string& S) {
    LastTrack = S;
    EndTrack();
    MusicID = 0;
    PauseMusic = false;
    LastPaused = false;
    if (!S.empty()) MusicID = PlayTrack(S, false, "by name");
    music_class_play = 5;
}

void AddMusic(const std::string& S) {
    LastTrack = S;
}

// Unlike PlayMusic, this leaves LastTrack and the pause flags as they were.
void InsertMusic(const std::string& S) {
    EndTrack();
    MusicID = PlayTrack(S, false, "inserted");
    music_class_play = 5;
}

void PlayMusicNoloop(const std::string& S) {
    LastTrack.clear();
    EndTrack();
    MusicID = PlayTrack(S, false, "once");
    music_class_play = 5;
    PauseMusic = false;
    LastPaused = false;
}

void StopMusic() {
    EndTrack();
    MusicID = 0;
    music_class_play = 0;
    PauseMusic = false;
    LastPaused = false;
}

// A remembered LastTrack counts as playing even before any sound is heard; a MusicTick that runs
// to its end clears it.
bool MusicIsPlaying() {
    return TrackPlays(MusicID) || !LastTrack.empty();
}

void SetMusicVolume() {
    if (Sound && MusicID != 0) Sound->ZmenaHlasitosti(MusicID, VolumeMusic);
}

void StopAllSounds() {
    if (Sound) Sound->StopAll();
}

void ResetGameMusic() {
    music_nat = 0;
    music_class = 0;
    music_class_act = 0;
    if (TrackPlays(MusicID)) StopMusic();
    music_class_play = 0;
    music_err_time = 0;
}

// Gives 1 in battle, 2 near an own depot and 3 elsewhere. Without an active unit it gives 3 after
// battle music, otherwise 0, which MusicTick takes as keeping the previous class.
int16_t ResolveMusic() {
    if (SideInBattle(ktery_hrac)) return 1;
    const int16_t fallback = music_class_act == 1 ? 3 : 0;
    if (!ActiveUnit) return fallback;
    const int32_t limit = max_distance + max_distance_bonus;
    // Starting at the limit makes a side without depots count as far away, as does a depot exactly
    // at the limit.
    int32_t d = limit;
    if (SideDepotsHook)
        for (const TDepotHex& depot : SideDepotsHook(ktery_hrac))
            d = std::min(d, vzdalenost(ActiveUnit->xs, ActiveUnit->ys, depot.x, depot.y));
    return d < limit ? 2 : 3;
}

std::string SelectMusicName(int32_t cl, int32_t nat) {
    if (cl < 0 || cl >= kClassCount || nat < 0 || nat >= kClassCount) return {};
    int32_t n = 0;
    if (nat == 0) {
        for (int32_t i = 0; i < kClassCount; ++i)
            n += defmusiccount[size_t(i)][size_t(cl)];
    } else {
        n = defmusiccount[size_t(nat)][size_t(cl)];
    }
    if (n <= 0) return {};
    // The draw is a position among the matching tracks and counts down at each match: a draw of 2
    // makes r 3 and returns the third match. Nation 0 matches tracks of every nation.
    int32_t r = rand_sound(n) + 1;
    const int32_t count = std::clamp<int32_t>(nmusic, 0, maxmusic);
    for (int32_t i = 1; i <= count; ++i) {
        const tdefmusic& m = defmusic[size_t(i)];
        if (nat != 0 && m.nat != nat) continue;
        if (m.cl != cl) continue;
        if (--r == 0) return m.name;
    }
    // The counts and the list disagree: nothing is chosen rather than reading past the list.
    return {};
}

void MusicTick(bool force) {
    const uint32_t now = MusicClock ? MusicClock() : platform::GetTickCount();
    // The unsigned difference survives the clock wrapping round: from 4294967290 to 50 is 56, so
    // the tick is still skipped.
    if (!force && now - LastMusicTime < 100) return;
    LastMusicTime = now;

    if (!DisableMenuMusic) {
        if (TrackPlays(MusicID)) return;
        if (UseMod && !ModMusic.empty())
            PlayMusic(ModMusic + ".wav");
        else
            PlayMusic("Menu.wav");
    }

    if (loading || edit_mode || music_mute > 0) {
        // A class 5 track plays on through loading, editing and muting; for other classes all
        // sounds are stopped, not just the music.
        if (MusicID != 0 && music_class_play != 5) {
            StopAllSounds();
            MusicID = 0;
            music_class_play = 0;
            music_class_act = 0;
            PauseMusic = false;
        }
        return;
    }

    if (PauseMusic) {
        // LastPaused records the state already acted on, so Sound->Pause is called once on pausing
        // and once on resuming, not on each tick.
        if (!LastPaused && TrackPlays(MusicID) && Sound) {
            Sound->Pause(MusicID);
            DebugLog(LOG_DX, "Music: paused");
        }
        LastPaused = true;
        return;
    }
    if (LastPaused) {
        LastPaused = false;
        if (Sound && MusicID != 0) {
            Sound->Pause(MusicID);
            DebugLog(LOG_DX, "Music: resumed");
        }
    }

    music_class_act = ValidClass(music_class_act);
    music_class_play = ValidClass(music_class_play);
    const int16_t demanded = ValidClass(music_class);
    if (demanded == 0) {
        const int16_t remembered = music_class_act;
        music_class_act = ResolveMusic();
        // A 0 from ResolveMusic means no opinion, so the class from before the call is restored.
        if (music_class_act == 0) music_class_act = remembered;
        if (music_class_act == music_class_play)
            music_err_time = 0;
        else if (music_err_time < std::numeric_limits<int32_t>::max())
            ++music_err_time;
    } else {
        music_class_act = demanded;
        // A demanded class skips the waiting: the largest value exceeds any smaller limit below,
        // so the change comes in this same tick.
        music_err_time =
            music_class_act == music_class_play ? 0 : std::numeric_limits<int32_t>::max();
    }

    // Either limit can end the track, the one for the class wanted or the one for the class
    // playing. With a limit of 20, the 21st disagreeing tick in a row does it.
    if (music_err_time > max_err_starting[size_t(music_class_act)] ||
        music_err_time > max_err_ending[size_t(music_class_play)]) {
        EndTrack();
        music_class_play = 0;
        MusicID = 0;
    }

    if (music_class_play > 0 && !TrackPlays(MusicID)) {
        music_class_play = 0;
        MusicID = 0;
        // A demand for class 4 lasts for one track; when that ends by itself, the demand becomes
        // class 2.
        if (music_class == 4) {
            music_class = 2;
            music_class_act = 2;
        }
    }

    if (music_class_play == 0) {
        if (music_class_act == 0) music_class_act = 3;
        const std::string name = SelectMusicName(music_class_act, music_nat);
        // Only a demanded class 5 loops. If the track fails to start, MusicID is 0 and the next
        // tick finds nothing playing and chooses again.
        MusicID = PlayTrack(name + ".wav", music_class == 5,
                            "class " + std::to_string(music_class_act) + " of nation " +
                                std::to_string(music_nat));
        if (Sound && MusicID != 0) Sound->SetFadeOutFactor(MusicID, 200);
        music_class_play = music_class_act;
        music_err_time = 0;
    }
    LastTrack.clear();
}

} // namespace kelm
