// The interface scripts' own files and small services: custom save files (QV_CUSTOMSAVE_*, in the
// current profile's "CustomSaves" folder), text lists written as text files (QV_TXT_*), the
// mineral name switch (QV_KELM2OSTR, QV_USE_OSTRITE), the community and update links
// (QV_DISCORD_CLICKED, QV_SOS_CLICKED, QV_UPDATE_*), vehicle parts' rules tables, a film's
// export as pictures (ExportAsciiFilm), and the calls that go through ScriptFilesHooks as the
// programs bind them (that export, the command panel's button press, the updater's state).
//
// Names from the scripts are confined: a save name loses every "." and "\" and must then be one
// plain file name; a text file's name loses every "." and each of its "\"- or "/"-separated parts
// must be a plain name, so every file stays inside its folder. Handles are accepted only while
// they name an open save or list. Files are replaced whole through a temporary file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    // Whether the installation is up to date, and the latest version's text. Unset: up to date.
    std::function<bool()> WeAreUpdated;
    std::function<std::string()> LatestVersion;
    // Hides the main window before the updater starts.
    std::function<void()> QuitForUpdater;
};
extern TScriptFilesHooks ScriptFilesHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_SCRIPT_FILES_HOOKS_FIELDS(X)                                                          \
    X(TScriptFilesHooks, AsciiExport)                                                              \
    X(TScriptFilesHooks, CommButtonPress)                                                          \
    X(TScriptFilesHooks, WeAreUpdated)                                                             \
    X(TScriptFilesHooks, LatestVersion)                                                            \
    X(TScriptFilesHooks, QuitForUpdater)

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
// The folder a script's name names below the writable game folder, by the same rules; empty when
// the name would leave it.
std::string ScriptFolderName(const std::string& Name);
// The character-cell film in the game's files exported frame by frame as pictures into the
// folder a script names (ScriptFolderName); false when the film is missing. A folder that would
// leave the game's, or pictures that cannot be written, are logged and answer true.
bool ExportAsciiFilm(const std::string& File, const std::string& Folder, bool Glow);

void BindScriptFilesLua();

} // namespace kelm
