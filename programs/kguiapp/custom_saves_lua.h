// The host's custom save functions for the scripts (CUSTOMSAVE_*): small save files of numbered
// variables in the game's custom save format, kept in a save folder below the program folder
// ("saves\" at start). Names from scripts lose every ".", "\" and "/", and folders every ".",
// so no file lies outside the save folder; handles are decimal texts that only read back while
// they name an open save.
#pragma once

#include <string>

struct lua_State;

namespace kelm {

// The save folder text, "saves\" at start.
extern std::string CustomSaveFolder;
// The file a save name stands for; empty when nothing is left of the name.
std::string HostSaveFileName(const std::string& name);
// Sets the save folder as CUSTOMSAVE_SETDIR does (without creating it).
void SetCustomSaveFolder(const std::string& folder);

void RegisterCustomSaveLua(lua_State* L);
// Frees every open save and resets the folder (at shutdown).
void ResetCustomSaves();

} // namespace kelm
