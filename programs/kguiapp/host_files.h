// The application host's file opener, through which every data file is read: "%app%<name>"
// names a file beside the program; any other name lies in the data folder, looked up first in
// the data packed onto the program file, then on disk below the program folder. Names come
// from scripts: a name with a ".." component or an absolute path opens nothing.
#pragma once

#include "core/text/stream.h"

#include <memory>
#include <string>
#include <vector>

namespace kelm {

std::unique_ptr<TStream> HostOpenFile(const std::string& name);
// Runs "lua\<name>.lua" through HostOpenFile in the host's Lua instance; false when none.
bool HostLuaInclude(const std::string& name);
// The font files of the data folder's "fonts\" (packed, then on disk), each as "fonts\<name>".
std::vector<std::string> HostFontFiles();

} // namespace kelm
