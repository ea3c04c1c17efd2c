// The launcher library's Lua functions for the interface scripts (KELM_*), registered into the
// host's state by the library's registration list, and the library's start as a whole.
#pragma once

#include <string>
#include <vector>

namespace kelm {

// The support web site KELM_OPEN_WEBSITE opens.
extern std::string LauncherSupportSite;

// The mod list text: FROMDLL_MODLIST({MODS={[k]={DIR=...,NAME=...,},...},COUNT=n});
std::string ModListText(const std::string& launcherDir);

// Whether the name is one the mod list gives: a plain folder name (no separator, no "." or "..",
// no control character) with its folder and its description file in "mods". The mod to launch
// is only ever such a name, as it reaches the game's command line.
bool IsListedMod(const std::string& launcherDir, const std::string& name);

// What the library does when the host loads it: the launcher folder, the registration list
// (in the order the scripts rely on) and the settings with the language file.
void LauncherLibraryStart(const std::string& launcherDir);
void LauncherLibraryStop();

} // namespace kelm
