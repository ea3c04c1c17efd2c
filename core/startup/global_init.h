// The global initialisation: the first step of the game's start. It reads the settings files,
// builds the archive stacks through which every data file is read, links the official patches,
// the community maps and the selected mod, chooses the languages and loads the texts, switches
// to the user's profile and starts the sound system and the small start objects of the front end.
// The order of the steps is part of the behaviour: later steps look files up through the stacks
// built by earlier ones, and the order of linking decides which copy of a file wins.
//
// Stacks (the archive layer's globals GamePak, FacePak, CommunityMapPak, GamePak_Dir):
//   GamePak_Dir      the active mod: "mods\<mod>\mod.qvp", else the folder "mods\<mod>\"
//   CommunityMapPak  the first "CommunityMaps\*.qvp" by name, the others linked (filter 3)
//   GamePak          "Data1", linked: "data5" (all), official "patch", "patch1".."patch9" (no .wav)
//   FacePak          "Data3", linked: the official patches' face entries
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TPak;
class TStringList;

extern std::string GameDataDir;  // = ExeDir
extern std::string ProfilesPath; // ExeDir + "UserProfiles\"
// The game being started or played is a multiplayer game.
extern bool Multiplayer;
// Gamma and brightness corrections of the profile.
extern int32_t OptGamma;
extern int32_t OptBrightness;

// Announces a loading phase (a language text number); the rules start sets a procedure that does
// nothing, the loading screen its own.
using SetLoadingPhaseProc = void (*)(int32_t textId);
extern SetLoadingPhaseProc SetLoadingPhase;

// Steps that later areas (front end, sound, command panel) fill in; each does nothing until its
// area installs it.
using ModQVPsProc = void (*)(const std::string& modDir);
using PlainProc = void (*)();
// What the start-up hands the sound system's start: the command line's words (after the
// program), the current profile's output quality ("SoundQuality", 1..4: the output rate is
// 44100 Hz divided by it) and whether the mixer thread sleeps a little more when it has waited
// in vain (UseAdditionalSleep).
struct TSoundStartSettings {
    std::vector<std::string> Words;
    int32_t Quality = 1;
    bool AdditionalSleep = false;
};
using SoundInitProc = void (*)(const TSoundStartSettings& settings);
extern ModQVPsProc AddModQVPsHook;      // the mod's extra archives into GamePak_Dir
extern PlainProc UnloadModQVPsHook;     // and out of it again
extern PlainProc InitDialogsHook;       // the dialogs' standard answer lists
extern SoundInitProc PSndSysInitHook;   // the sound system's start
extern PlainProc PSndSysDoneHook;       // the sound unit's end, first in CoreModuleFinalization
extern PlainProc CommPanelInitHook;     // the command panel model
extern PlainProc CustomParticleLuaHook; // the particle effects' Lua state, created and opened
extern PlainProc FreeStartObjectsHook;  // the front end's start objects freed at the end

void GlobalInitialization();
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_STARTUP_GLOBAL_INIT_SINGLE_HOOKS(X)                                              \
    X(kelm, SetLoadingPhase)                                                                       \
    X(kelm, AddModQVPsHook)                                                                        \
    X(kelm, UnloadModQVPsHook)                                                                     \
    X(kelm, InitDialogsHook)                                                                       \
    X(kelm, PSndSysInitHook)                                                                       \
    X(kelm, PSndSysDoneHook)                                                                       \
    X(kelm, CommPanelInitHook)                                                                     \
    X(kelm, CustomParticleLuaHook)                                                                 \
    X(kelm, FreeStartObjectsHook)
// The global module's end: frees the front end's start objects, the stacks, the memory-status
// object and the editor's tree.
void GlobalFinalization();

// The mod named on the command line ("mod <name>"), or none. A name longer than
// kMaxModNameLength, one that leaves the game folder, or one without its folder under "mods"
// ends the start-up as a bad start-up value (exit code 2) saying why.
constexpr size_t kMaxModNameLength = 64;
void SetModDir();
// A base archive of the game folder (ExeDir + file + ".qvp") as the stack `varName`; a missing
// or unreadable one ends the program as a fatal error naming the file (exit code 2).
std::unique_ptr<TPak> OpenBaseArchive(const std::string& varName, const std::string& file);
// Links an official patch archive (ExeDir + name + ".qvp") into GamePak and FacePak.
void AddPatchQVP(const std::string& name);
// Builds CommunityMapPak from the folder's "*.qvp" files; a damaged one is skipped with a line
// on standard error and in the used-files log.
void AddCommunityMaps(const std::string& folder);
// "CommunityMaps\" + each "*.qvp" name of the folder without its extension, sorted.
std::vector<std::string> GetCommunityMapQVPs(const std::string& folder);
// The lines of a text file of the stacks (else of the mod's folder), or no list.
void LoadToStringList(const std::string& fileName, std::unique_ptr<TStringList>& list);
// ModCRC: the CRC-32 of "mods\<ModDir>\mod.qvp" while a mod runs and has one, else 0.
void BuildModCRC();
// The four map filter lists (allowlist.txt, disallowlist.txt, allowlist_CB.txt,
// disallowlist_CB.txt) from the stacks, else (while a mod runs) the mod's folder.
void LoadModFilterLists();
// The current mod's game stack made afresh (GamePak_Dir: "mods\<ModDir>\mod.qvp", else the
// folder; none without a mod), with its extra archives, ModCRC, OfficialMod, ModCBMode and the
// filter lists. The previous stack's extra archives are unlinked and the stack freed first.
void OpenModGameStack();
// ValidOfficialQVP: the file exists and carries the official mark.
bool ValidOfficialQVP(const std::string& fileName);

void PGlobalInit();
// The start-up's missing-archive report: language text 492, "Information", OK and Cancel;
// Cancel ends the program naming the archive, with exit code 1. Reports made before the texts
// are loaded are shown as soon as they are.
constexpr int NotFoundCancelExitCode = 1;
void _NotFoundDialog(const std::string& name);
void ShowPendingNotFoundDialogs();

} // namespace kelm
