// The folder of the whole-map exports: the folder the user chose is remembered, the mission's
// group folder is made inside it, and the exports' file names start with the folder and the
// mission's name.
#pragma once

#include <string>

namespace kelm {

// Remembers `folder` as the last export folder (in the editor's settings too), makes
// folder/<group> for the open mission (group "default" when its name has none) and gives the
// prefix of the export files: folder/<mission name>, the name's "\" turned into "/". Raises
// EInOutError when the folder cannot be made.
std::string export_prefix(const std::string& folder, const std::string& mission);

} // namespace kelm
