// The two folders the start-up hands to everything that touches files: the game folder (where the
// program and its data live) and the writable folder (logs, crash reports, profiles, saves). They
// are the same unless the game folder is read-only; then writable files go to the user's data
// folder with the same relative paths. Both end with "/" and are plain globals so that tests can
// point them at a temporary folder.
#pragma once

#include <string>

namespace kelm {

extern std::string GameFolder;
extern std::string WritableFolder;

// The program's own folder, or $KELM_HOME when set.
std::string DefaultGameFolder();
// $XDG_DATA_HOME/kelmfront/ (or ~/.local/share/kelmfront/).
std::string UserDataFolder();
// True when a file can be created (and removed again) in the folder.
bool FolderIsWritable(const std::string& folder);
// Sets GameFolder from DefaultGameFolder() when it is empty, then picks WritableFolder: the game
// folder when writable, else the user's data folder when that can be made writable, else empty.
void ChooseWritableFolder();

} // namespace kelm
