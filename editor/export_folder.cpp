// The export folder and the prefix of the export files.
#include "editor/export_folder.h"

#include "core/text/errors.h"
#include "editor/editor_state.h"
#include "editor/mission_writer.h"
#include "platform/path.h"

#include <algorithm>

namespace kelm {

namespace {

// Builds the path prefix for export files from the chosen folder and the mission's name,
// remembering the folder and creating the mission's group folder on the way.
std::string slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace

std::string export_prefix(const std::string& folder, const std::string& mission) {
    write_export_folder(folder);
    std::string base = slashes(folder);
    // Trailing slashes go first, so "out//" and "out" both become "out/".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    base += '/';
    std::string group, rest;
    split_mission_name(mission, group, rest);
    const std::string made = base + slashes(group);
    // A failed creation is accepted when the folder already exists.
    if (!platform::CreateDirectories(made) && !platform::DirectoryExists(made))
        throw EInOutError("Cannot create the folder " + made);
    return base + slashes(mission);
}

} // namespace kelm
