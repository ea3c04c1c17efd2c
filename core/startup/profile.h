// User profiles: one folder per player under "UserProfiles\" of the writable folder, grouped by
// the running mod ("normal\" for the game itself), with numeric folder names ("00000".."09999")
// and the player's chosen name in the NAME entry of the folder's "profile.dat", so that any name
// in any alphabet can be used. Each profile also has its own registry tree (GameOpt).
//
// profile.dat: 8-bit text, one "KEY=VALUE" line per entry ended by CR LF, values in UTF-8.
// Known keys: NAME (the display name) and AVATAR (the avatar number); the interface scripts
// add their own.
//
// A display name never becomes a path or a registry key by itself: only a plain folder name
// (no separators, not "." or "..") is taken as a folder; any other text is looked up, or
// created, as a display name.
#pragma once

#include "core/archive/active_folders.h"
#include "core/diag/exception.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelm {

class EProfileException : public Exception {
    using Exception::Exception;
};

// Display name of the current profile. Its folder name (RealProfile), the group and the path
// below "UserProfiles\" (ProfileModDir, Profile) are in core/archive/active_folders.h, as the
// file loader follows them.
extern std::u16string RealProfileName;

// Makes a profile current: S is a folder name or a display name, Name the display name (empty:
// read from the folder). Hands the interface scripts the switch through ProfileSwitchedHook.
void SwitchProfile(const std::u16string& S, const std::u16string& Name);
// The switch done at start and when a mod starts or the GUI restarts: to the profile remembered
// in the registry (CommonOpt, value group + "profile"), by default the language's default name.
void SwitchToStoredProfile();

std::u16string Profile2();
std::u16string GetProfileName();

// The NAME entry of the folder's profile.dat, else the folder name.
std::u16string GetRealProfileName(const std::u16string& Folder);
// Writes a new profile.dat for the folder (creating it): NAME = the folder name, and AVATAR from
// the folder's customsettings.ini when there is one.
void MakeProfileData(const std::u16string& Folder);
// The entries of the folder's profile.dat in file order (keys and values as UTF-8), writing it
// first when nothing stands in its place; none when it cannot be read.
std::vector<std::pair<std::string, std::string>> ReadProfileData(const std::u16string& Folder);
// Replaces the folder's profile.dat. A key loses "=" and control characters and a value its line
// breaks, so every entry stays one line; written aside and moved into place.
void WriteProfileData(const std::u16string& Folder,
                      const std::vector<std::pair<std::string, std::string>>& Entries);

// Longest profile.dat read; a longer file counts as damaged: it gives no entries and is never
// rewritten, so nothing in it is lost.
constexpr uintmax_t ProfileDataMaxBytes = 1u << 20;
// The entries of a profile.dat text in file order: each line trimmed of blanks and control
// characters at both ends, the key before the first "=", the value after it; lines without "="
// are skipped.
std::vector<std::pair<std::string, std::string>> ParseProfileData(std::string_view Text);
// The profile.dat text with one entry set: the first line whose trimmed text holds "=" with
// exactly Key before the first "=" becomes Key=Value, else Key=Value is appended. Every other
// line stays as it was; the text ends with CR LF. Key and Value must already be one line.
std::string SetProfileDataEntry(std::string_view Text, std::string_view Key,
                                std::string_view Value);
// Sets one entry of the folder's profile.dat, making the folder and the file when missing. The
// key loses "=" and control characters, the value its line breaks. EInOutError when an existing
// file cannot be read (or is over ProfileDataMaxBytes) or the new one cannot be written; the
// file on disk is then unchanged.
void SetProfileData(const std::u16string& Folder, const std::string& Key, const std::string& Value);
// The profile folders of the current group whose names can be used as folder names and texts,
// sorted by name.
std::vector<std::u16string> ListProfileFolders();
// Removes the folder with everything in it, depth first, never following a link out of it.
// Entries that cannot be removed are left; false when anything was left.
bool RemoveProfileFolder(const std::u16string& Folder);

// Finds the folder whose display name is RealProfile, or creates one for it.
void MakeNewProfile();
// Moves folders whose names cannot be used as texts (not UTF-8, or holding a backslash or a
// control character) to new numeric names, keeping the old name as display name.
void FixNonEnglishProfileDirs();
void FixNonEnglishProfileDir(const std::string& FolderBytes);
// Moves a file or folder; false on failure.
bool WideRenameFile(const std::string& OldPath, const std::string& NewPath);
// A folder name not yet taken in the group; EProfileException when all 10,000 are taken.
std::u16string GetRandomProfileNumber();

// Whether a text can be used as a profile folder name as it is.
bool IsProfileFolderName(const std::u16string& S);
// Disk paths (with "/" and a trailing "/"): UserProfiles/ of the writable folder, and the group.
std::string ProfilesRootFolder();
std::string ProfileGroupFolder();

// How a new folder number is drawn (0..9999); tests replace it.
extern std::function<int32_t()> ProfileRandom;
// Called at the end of every switch with the folder name and display name; the Lua layer hands
// them to the interface scripts.
using ProfileSwitchedProc = void (*)(const std::u16string& Dir, const std::u16string& Name);
extern ProfileSwitchedProc ProfileSwitchedHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_STARTUP_PROFILE_SINGLE_HOOKS(X)                                                  \
    X(kelm, ProfileRandom)                                                                         \
    X(kelm, ProfileSwitchedHook)

} // namespace kelm
