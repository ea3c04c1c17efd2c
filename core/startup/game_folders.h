// The folder that receives writable files (logs, crash reports, profiles, saves): the game folder
// (ExeDir, where the program and its data live) unless that is read-only; then the user's data
// folder, with the same relative paths. It ends with "/" and is a plain global so that tests can
// point it at a temporary folder.
#pragma once

#include <string>

namespace kelm {

extern std::string WritableFolder;

// The game folder: ExeDir, which is set from $KELM_HOME or the program's folder when still
// empty.
std::string GameDir();
// $XDG_DATA_HOME/kelmfront/ (or ~/.local/share/kelmfront/).
std::string UserDataFolder();
// True when a file can be created and written in the folder; the file is removed again. It is
// named `probeName`, or when that is empty a name of this process's own.
bool FolderIsWritable(const std::string& folder, const std::string& probeName = {});
// Picks WritableFolder: the game folder when writable, else the user's data folder when that can
// be made writable, else empty.
void ChooseWritableFolder();

} // namespace kelm
