// The interface scripts' own files and small services: custom save files (QV_CUSTOMSAVE_*, in the
// current profile's "CustomSaves" folder), text lists written as text files (QV_TXT_*), the
// mineral name switch (QV_KELM2OSTR, QV_USE_OSTRITE), the community and update links
// (QV_DISCORD_CLICKED, QV_SOS_CLICKED, QV_UPDATE_*), and the calls that reach subsystems above
// the front end through ScriptFilesHooks (the character-cell video export, the command panel's
// button press, vehicle parts' rules tables).
//
// Names from the scripts are confined: a save name loses every "." and "\" and must then be one
// plain file name; a text file's name loses every "." and each of its "\"- or "/"-separated parts
// must be a plain name, so every file stays inside its folder. Handles are accepted only while
// they name an open save or list. Files are replaced whole through a temporary file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct lua_State;

namespace kelm {

struct TScriptFilesHooks {
    // Exports the character-cell video file as pictures into the folder; false when the file is
    // missing. Unset: false.
    std::function<bool(const std::string& file, const std::string& folder, bool glow)> AsciiExport;
    // Presses command panel button B (0xBB00 + B as the game's key) with the command text, the
    // six values and the flag; the game's answer. Unset: false.
    std::function<bool(int32_t button, const std::string& command, const int32_t (&values)[6],
                       bool flag)>
        CommButtonPress;
    // Fills the table on top of the stack with the rules data of a vehicle part (kind 0..3).
    // Unset: the table stays empty.
    std::function<void(lua_State* L, int32_t kind, int32_t number)> VehiclePartInfo;
    // Whether the installation is up to date, and the latest version's text. Unset: up to date.
    std::function<bool()> WeAreUpdated;
    std::function<std::string()> LatestVersion;
    // Hides the main window before the updater starts.
    std::function<void()> QuitForUpdater;
};
extern TScriptFilesHooks ScriptFilesHooks;

// The addresses the links open.
extern const char* const kCommunityChatAddress;
extern const char* const kCommunitySiteAddress;
extern const char* const kPatchSiteAddress;
extern const char* const kUpdateSiteAddress;

// The file a save name from a script names: "<profile>/CustomSaves/<name>.csav" with every "."
// and "\" taken out of the name; EInOutError when what is left is not one plain file name.
std::string ScriptSaveFileName(const std::string& Name);
// The text file a script's name names below the writable game folder (with ".txt"); empty when
// the name would leave it.
std::string ScriptTextFileName(const std::string& Name);

void BindScriptFilesLua();

} // namespace kelm
