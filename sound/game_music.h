// The game's music on the sound system of effects and speech: the menu track, and in a game a
// playlist that follows the situation (battle, home near an own base, field elsewhere) with
// hysteresis, the tracks scripts demand by class or by name, pause and mute, and the player's
// three volumes. All on the main thread; the random choices come from the sound stream, which
// takes no part in the multiplayer-synchronised randomness.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// The player's volumes in hundredths of a decibel (0 full, -10000 silent), stored per profile.
extern int32_t VolumeMusic;
extern int32_t VolumeEffects;
extern int32_t VolumeSpeech;

// Music state.
extern int32_t MusicID;          // sound id of the current track, 0 = none
extern std::string LastTrack;    // the last track a script asked for
extern uint32_t LastMusicTime;   // tick count of the last music tick
extern int16_t music_class;      // the class a script demands, 0 = automatic
extern int16_t music_class_act;  // the class the music should have now
extern int16_t music_class_play; // the class of the playing track (5: also started by name)
extern int16_t music_nat;        // nation of the tracks, 0 = all
extern int32_t music_err_time;   // music ticks in a row with the wanted class not playing
extern bool PauseMusic;
extern bool LastPaused;
extern bool DisableMenuMusic; // false while the front end plays its menu music

// Switching thresholds by class, in music ticks.
constexpr std::array<int32_t, 6> max_err_starting = {100, 15, 1000, 1000, 0, 100};
constexpr std::array<int32_t, 6> max_err_ending = {50, 45, 2000, 2000, 10000, 100};

// The music's clock (milliseconds); the system's tick count unless a test sets its own.
extern std::function<uint32_t()> MusicClock;
// The depot hexes of a side's bases (the bases' table unless a test sets its own).
struct TDepotHex {
    int32_t x = 0, y = 0;
};
extern std::function<std::vector<TDepotHex>(int32_t side)> SideDepotsHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SOUND_GAME_MUSIC_SINGLE_HOOKS(X)                                                      \
    X(kelm, MusicClock)                                                                            \
    X(kelm, SideDepotsHook)

void MusicTick(bool force);
// The class the situation wants: 1 battle, 2 home, 3 field, 0 no change.
int16_t ResolveMusic();
// A track of the class (and nation, 0 all) drawn from the playlist; empty when none.
std::string SelectMusicName(int32_t cl, int32_t nat);
void PlayMusic(const std::string& S);
void AddMusic(const std::string& S);
void InsertMusic(const std::string& S);
void PlayMusicNoloop(const std::string& S);
void StopMusic();
bool MusicIsPlaying();
void SetMusicVolume();
void StopAllSounds();
// The game's start: automatic music again, the running track stopped.
void ResetGameMusic();

} // namespace kelm
