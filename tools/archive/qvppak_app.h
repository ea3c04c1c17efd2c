// The console packer qvppak: its command line, its screens and its three modes (make an
// archive from a folder, report on an archive, extract an archive into a folder beside it).
#pragma once

#include "console/console.h"

#include <functional>
#include <string>
#include <vector>

namespace kelm {

// The packer's modes, numbered as the command line's mode byte.
enum class QvppakMode { Extract = 0, Make = 1, Report = 2 };

struct QvppakOptions {
    std::string ArchiveName;
    std::string SourceFolder;
    QvppakMode Mode = QvppakMode::Report;
    bool WaitForKey = true;
    // -replace: extraction may replace files already in its folder (each is named).
    bool ReplaceFiles = false;
    // What the command line lacks (a value missing, or a switch where a value belongs); the run
    // then ends with this message and exit code 2.
    std::string Error;
};

// Words are matched after lower-casing; a word that takes a value uses the next argument, which
// is then examined as a word itself. `args` excludes the program name.
QvppakOptions ParseQvppakCommandLine(const std::vector<std::string>& args);

// The title: "QVP Pak v" and the program's version.
std::string QvppakTitle();

// Runs one pass on the console. Returns the exit code (0 normal end, 2 when the archive is
// invalid or a write or an extraction failed); `message` then holds what to tell the user.
int RunQvppak(TConsole& con, const QvppakOptions& options, std::string& message);

// Extracts every entry of `archive` into `folder` (created when missing). Names that are absolute
// or climb out with ".." are skipped and listed in `problems`, as are entries that cannot be
// decoded or written (with the reason) and entries whose name differs from an earlier one only in
// letter case (the game reads them as one file); returns the number of files written. `onEntry`
// (done, total, name) reports progress; `replaced`, when given, receives the path of every file
// that was there before and was replaced.
int ExtractQvpArchive(const std::string& archive, const std::string& folder,
                      std::vector<std::string>& problems,
                      const std::function<void(int, int, const std::string&)>& onEntry = {},
                      std::vector<std::string>* replaced = nullptr);
// The paths in `folder` that extracting `archive` would replace.
std::vector<std::string> QvpEntriesPresentIn(const std::string& archive, const std::string& folder);

// The folder an archive is extracted into: its path without the extension ("_extracted"
// appended when it has none).
std::string ExtractFolderFor(const std::string& archive);

} // namespace kelm
