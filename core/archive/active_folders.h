// The folders the archive stacks and the file loader follow: the active mod's and the current
// profile's. The start-up chooses them (the global initialisation the mod, the profiles the
// profile; core/startup/profile.h) and sits above the archives, so the values live here.
#pragma once

#include <string>

namespace kelm {

// The active mod: while UseMod, its archive tops the stacks and its loose files in
// "Mods\<ModDir>\" come first. (The start-up's ResetSettingsGlobals clears both.)
extern bool UseMod;
extern std::string ModDir;

// Folder name of the current profile within its group ("00042"); empty before the first switch.
extern std::u16string RealProfile;

// The group: ModDir + "\" while a mod runs, else "normal\".
std::u16string ProfileModDir();
// group + RealProfile: the profile's path below "UserProfiles\" ("normal\00042"), which the file
// loader's "%profile%" stands for.
std::u16string Profile();

} // namespace kelm
