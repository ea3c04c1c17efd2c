// The open mission's script modules and libraries in the SAIL editor's pages.
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace kelm {

class TFHEdit;

// Opens every module of the open mission (a page named after its entry, mark and all) and every
// library (a page named "*<library>*"), the first module's page active. A module is read from
// the mission's folder on disk, or from the archives when the disk has no copy (the page then
// saves into the folder); a library from the mod's library folder, else the program's. Each file
// that cannot be read is reported through `error` and the others are still opened. Without an
// open mission nothing is opened.
void load_mission_sources(TFHEdit& edit, const std::function<void(const QString& text)>& error);

// Writes the open mission's module pages into the target mission's folder as <module>.src: every
// page except one that is unchanged and was loaded from or saved to exactly that file. Pages go on
// naming the file they were written to, except for a copy (`copy`), whose files are written
// without the pages taking note: the editor goes on with the mission it had open. Library pages
// are never written. A file that cannot be written raises "Error Creating File" and the path.
void save_mission_pages(TFHEdit& edit, const std::string& target, bool copy);

} // namespace kelm
