// What the game plays besides its music, on the sound system of effects and speech: the four
// sound channels of every unit (engine or work or speech, weapon fire, special sounds, weapon
// selection), special and effect sounds, looping ambient sounds bound to map areas, random
// environment sounds around the view (water, swamp, grass, trees) from the map's environment
// table, the speech of mission characters with the subtitle it shows, and the look-up of sound
// files in the sound archives. Positions are map pixels divided by 10.
#pragma once

#include "rules/display_texts.h"
#include "rules/unit_sound_hooks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

class TQVUnit;
class TPak;
class TStream;

// The subtitle of the speech that plays (last_title and its companions) is the speaker caption's
// of rules/display_texts.h, shared with the exclamations and the subtitle panel.
extern int32_t last_unit_say_sail; // the last speaker of a mission script, 0 none
extern bool stop_talking;          // speech is switched off

// The active building's work sound after its activity changed (aktualizuj_zvuk_budovy unless a
// test sets its own).
extern std::function<void(TQVUnit& building)> BuildingWorkSoundHook;
// A mission character's line for the interface, as the speaker's face says it: the caption text
// (the speaker's name in its side's colour, ":", a line break and the cleaned line; set by the
// front end, which runs FROMQV_XICHT_SAY with it).
extern std::function<void(const TQVUnit& speaker, const std::u16string& line)> SpeechSubtitleHook;

// The activity the active building had when its work sound started.
extern int32_t cinnost_aktivni_budovy;

// Unit channels (a handle is a sound id, -1 none).
void zapni_zvuk_jednotce(const TQVUnit& obj, int32_t& handle, const std::string& s, bool rep,
                         bool FadeIn);
void vypni_zvuk_jednotce(int32_t& handle, bool TotalStop);
void zabij_zvuk_jednotce(int32_t& handle);
void aktualizuj_zvuk_jednotky(const TQVUnit& obj, int32_t czvuku);
void zrus_zvuky_jednotky(TQVUnit& obj);
int32_t balance_x(const TQVUnit& obj);
int32_t balance_y(const TQVUnit& obj);

void Zapni_jednotce_spec_zvuk(TQVUnit& Obj, TUnitSpecZvuk Typ);
void Zapni_spec_zvuk(TSpecSound Typ);
void Zapni_spec_zvuk_xy(const TQVUnit& obj, TSpecSound Typ);
// The nation folder: 1 "am\", 2 "ar\", 3 "ru\", any other "".
std::string dir_narod(int32_t narod);

// Effects.
void PlayEffect(const std::string& s);
int32_t soundeffect_at_pos(int32_t x, int32_t y, const std::string& s, bool Loop);
int32_t prehrej_demo_zvuk(const std::string& s, int32_t x, int32_t y, bool Loop);
void StopSound(int32_t ID);
void zvuk_vybuchu(const std::string& s, int32_t x, int32_t y, bool hasposition);

// Map ambience: every map area named "#SND#<name>" loops "Effects\Nature\<name>", its volume
// falling by 1 dB a hex of distance from the view's centre (the game screen's sound step).
struct TAmbientSound {
    int32_t id = 0;
    int32_t area = 0; // 1-based
};
extern std::vector<TAmbientSound> AmbientSounds;
// The distance in hexes from the view's centre to a map area (GetAreaDist in the game).
extern std::function<int32_t(int32_t area)> GetAreaDistHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SOUND_GAME_SOUNDS_SINGLE_HOOKS(X)                                                     \
    X(kelm, BuildingWorkSoundHook)                                                                 \
    X(kelm, SpeechSubtitleHook)                                                                    \
    X(kelm, GetAreaDistHook)
void init_map_sound();
void Close_Map_Sound();
int32_t GetAreaDist(int32_t Area);
// The sound step's part for the units: the active building's work sound follows its activity,
// and every placed unit's engine and weapon sounds follow it (the game screen's sound step).
void unit_sound_step();

// Environment sounds.
constexpr int32_t kEnvKinds = 4; // 1 WATER, 2 SWAMP, 3 GRASS, 4 TREE
constexpr int32_t kEnvEntries = 20;
struct tenvsound {
    int32_t prob = 0;
    int32_t nsnd = 0;
    int32_t nsndp = 0;
    std::array<std::string, kEnvEntries + 1> snds; // 1..20
    std::array<int32_t, kEnvEntries + 1> sndp{};   // 1..20
};
struct tesounds {
    int32_t per_10_sec = 0;
    std::array<tenvsound, kEnvKinds + 1> envs; // 1..4
};
extern tesounds esounds;
// Reads the section of the map `ident` from an environment table ("data\env_sounds.txt").
void read_env_sounds(TStream& stream, const std::string& ident);
void prepare_env_sounds(const std::string& ident);
void do_env_sounds();
bool env_sound(int32_t& x, int32_t& y, std::string& s);
std::string check_hex_for_env_sounds(int32_t x, int32_t y);
std::string check_sound(int32_t est);

// Speech.
int32_t rekni(TQVUnit& obj, std::string name, const std::u16string& Msg, bool FromSail, bool Face,
              bool UseName);
void vysilacka(std::string name);
void nahrad_zavorky_mezerou(std::u16string& s);

// Sound file look-up in the archives.
bool GetSndExists(TPak* VFS, std::string& Name, const std::string& Start);
bool GetSndExistsEXT(TPak* VFS, std::string& Name, const std::string& Start,
                     const std::string& EXT);
bool GetSndExists2(std::string& Name);
bool GetSndExists3(const std::string& Start, const std::string& Name);
std::string GetWaveName(const std::string& Dir, const std::string& Name, const std::string& Orig);
// name + ".wav" is in the sound archives or the override store.
bool SoundFileExists(const std::string& name);

} // namespace kelm
