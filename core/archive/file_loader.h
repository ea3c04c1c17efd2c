// The file loader through which the GUI library and the Lua scripts open files by name. Names may
// use either separator and the path tokens "%qv%\" (the game's root in the stacks), "%profile%"
// (the current profile's folder under UserProfiles) and "%missions%"; a name is looked up in the
// game stacks, then the sound stacks, then as a loose file in the game folder. Loose files are
// only read inside the game folder: names that are absolute or climb out with ".." reach nothing.
#pragma once

#include "core/text/stream.h"

#include <memory>
#include <string>

namespace kelm {

std::unique_ptr<TStream> QV_FileLoader(const std::string& name, bool localise);
std::unique_ptr<TStream> QV_FileLoader_Internal(const std::string& name, bool localise,
                                                bool onlyVanilla, bool noLocalise);
bool QV_CustomSystemFileExists(std::string& name, bool localise);
// The file read through the game stacks into a memory stream at position 0, or nullptr.
std::unique_ptr<TMemoryStream> GetFileData(const std::string& name);

// The name after separator clean-up, token replacement and removal of one leading "\".
std::string ExpandLoaderName(const std::string& name);

} // namespace kelm
