// The sound archives and the sound system's start. Sounds are read from archive stacks of their
// own, and every stack exists twice: the main thread reads SoundPak and SoundPak_Dir (the
// lengths of silent speech), the mixer thread SoundPak2 and SoundPak_Dir2, each pair owned by its
// thread. Every sub-archive is linked into both stacks of a pair alike, with the same filter, so
// both always list the same entries.
//
//   SoundPak / SoundPak2          "Data2", then the community maps' sounds (filter 4), "data5"
//                                 (all), every present language archive "Lang<code>" (all),
//                                 the official "patch", "patch1".."patch9" (filter 6)
//   SoundPak_Dir / SoundPak_Dir2  the mod's "mod.qvp", else its "sound.qvp", else its loose
//                                 "sound\" folder; without a mod the game's "sound\" folder
//
// The order of linking decides which copy of a sound wins. The start also holds the two makers
// run from the command line: "make_sound" writes "Data2.qvp" from the sound sources, and
// "lang<code>" writes the language's sound archive "Lang<code>.qvp".
#pragma once

#include "core/archive/pak.h"
#include "core/startup/global_init.h"

#include <array>
#include <string>

namespace kelm {

extern const std::array<std::string, 10> SoundLangs;

// The exit code of a "make_sound" run that built its archive.
constexpr int MakeSoundExitCode = 1;

// The sound system's start, called once by the global initialisation with the command line's
// words and the profile's output quality.
void PSndSysInit(const TSoundStartSettings& settings);
// The sound unit's end: the sound system (its thread first), then the four stacks and the lists.
void PSndSysDone();

// Links (DoAdd) or unlinks the archive in both SoundPak and SoundPak2, with the mixer thread off
// meanwhile: every playing sound stops.
void AddRemoveSoundPak(const std::string& FName, bool DoAdd, TAddRule AddRule);
// The mod's sound stacks (SoundPak_Dir, SoundPak_Dir2) made again for the current mod, each
// keeping the owner thread of the one it replaces; the mixer thread is off meanwhile, so every
// playing sound stops.
void ReplaceModSoundPaks();

// The makers.
void BuildSoundPak();
void BuildLangQVP(const std::string& Name);

// The sound unit's own forms of the start-up's archive helpers: both link into the two sound
// stacks.
namespace sound {
// Every "*.qvp" of the folder (created when missing), sorted, with filter 4.
void AddCommunityMaps(const std::string& Directory);
// The official patch archive program folder + Name + ".qvp", with filter 6.
void AddPatchQVP(const std::string& Name);
} // namespace sound

} // namespace kelm
