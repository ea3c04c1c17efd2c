// The open mission's script modules and libraries in the SAIL editor's pages.
#pragma once

#include <QString>
#include <functional>

namespace kelm {

class TFHEdit;

// Opens every module of the open mission (a page named after its entry, mark and all) and every
// library (a page named "*<library>*"), the first module's page active. A module is read from
// the mission's folder on disk, or from the archives when the disk has no copy (the page then
// saves into the folder); a library from the mod's library folder, else the program's. Each file
// that cannot be read is reported through `error` and the others are still opened. Without an
// open mission nothing is opened.
void load_mission_sources(TFHEdit& edit, const std::function<void(const QString& text)>& error);

} // namespace kelm
