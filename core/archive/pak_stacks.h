// The global archive stacks and the helpers through which every subsystem reads its data files.
// A name is looked up in the active mod (GamePak_Dir, only while UseMod), then the community maps
// (CommunityMapPak, when there is one), then the game's own data (GamePak); faces and sounds have
// stacks of their own. Helpers that go "by existence" ask each stack whether it holds the name
// and use the first that does; helpers that go "by reading" try to read and move on when a stack
// gives nothing, so a file that is empty in the mod is read from the next stack holding it with
// content. The stacks are filled by the global initialisation.
#pragma once

#include "core/archive/pak.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

extern std::unique_ptr<TPak> GamePak_Dir;     // the active mod
extern std::unique_ptr<TPak> CommunityMapPak; // may be absent
extern std::unique_ptr<TPak> GamePak;         // base data, "data5" and the official patches
extern std::unique_ptr<TPak> FacePak;
extern std::unique_ptr<TPak> SoundPak_Dir; // the mod's sounds (main thread)
extern std::unique_ptr<TPak> SoundPak;
extern std::unique_ptr<TPak> SoundPak_Dir2; // the mixer thread's copies
extern std::unique_ptr<TPak> SoundPak2;

// Frees every stack (module end, and between tests).
void FreeGamePaks();

bool DoesGamePakFileExist(const std::string& name, bool OnlyMod = false);
bool DoesSoundPakFileExist(const std::string& name, bool OnlyMod = false);
bool DoesFacePakFileExist(const std::string& name);

std::optional<std::vector<uint8_t>> GamePakGetMemAndReadFile_RS(const std::string& name,
                                                                int32_t& size);
std::optional<std::vector<uint8_t>> GamePakGetMemAndReadFile(const std::string& name);
std::optional<std::vector<uint8_t>> GamePakGetMemAndReadFile_WE(const std::string& name);
std::optional<std::vector<uint8_t>> SoundPakGetMemAndReadFile_RS(const std::string& name,
                                                                 int32_t& size);
std::optional<std::vector<uint8_t>> FacePakGetMemAndReadFile_WE(const std::string& name);

void GamePakAssignTextFile(TTextFile& txt, const std::string& name);
void FacePakAssignTextFile(TTextFile& txt, const std::string& name);
// Loads the bitmap from the first stack holding the name; untouched when none does.
void GamePakLoadBitmap(TBitmap& bitmap, const std::string& name);
std::string GamePakGetAbsoluteName(const std::string& name);
std::string GamePakLocalize(const std::string& name, bool OnlyMod = false);
void GamePakMakeDirList(const std::string& folder, const std::string& fileMask,
                        const std::string& folderMask, const TStringList* disallow,
                        const TStringList* allow, std::unique_ptr<TFileList>& list);

// The text readers' file hooks (GameFileHooks) over the stacks, beside GamePakAssignTextFile and
// FacePakAssignTextFile: whether the stacks hold a file, its whole bytes (the game archive alone
// with onlyGamePak; false when no stack gives it) and the disk path it is written to.
bool GameStackFileExists(const std::string& name);
bool GameStackReadFile(const std::string& name, bool onlyGamePak, std::vector<uint8_t>& out);
std::string GameStackAbsoluteName(const std::string& name);

} // namespace kelm
