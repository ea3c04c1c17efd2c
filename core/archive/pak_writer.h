// The archive writer's module state: the explicit source lists of a rebuild over the folder
// marker "A:\" and the progress report. TPak::RebuildPak, TPak::SavePak and TPak::Report are
// members of the archive object (pak.h) and are defined in pak_writer.cpp.
//
// Every write goes to a temporary file beside the archive and is renamed into place only when
// the whole archive (bodies, directory, footer, trailer) is written: a failed or interrupted
// write leaves an existing archive as it was.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelm {

// Folders to walk and, for each, the base path stripped from its entry names; single files to
// add and, for each, the base path stripped from its name. Filled by the callers before a
// rebuild over "A:\".
extern std::vector<std::string> ExplicitDirs;
extern std::vector<std::string> ExplicitDirs2;
extern std::vector<std::string> ExplicitFiles;
extern std::vector<std::string> ExplicitFiles2;

// Where the writer's progress texts ("Processing directory: ...", "Adding: ...") go: the
// console or the log sets it. Unset, they go to the used-files debug log.
using PakProgressProc = std::function<void(const std::string& text)>;
extern PakProgressProc PakProgress;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_ARCHIVE_PAK_WRITER_SINGLE_HOOKS(X) X(kelm, PakProgress)

// Raised when the archive file cannot be created and the user answers Abort: the program is to
// end normally (exit code 0), as the user asked, without a crash report. Not a kelm::Exception,
// so the error system's strict mode does not report it as a failure.
class EPakWriteAborted : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where nobody can answer the Abort/Retry/Ignore box (no display, no terminal, CI) its default
// answer Retry is taken this many times, then the write is given up as with Ignore.
constexpr int kUnattendedRetries = 3;

// Packs every file below the folder (a disk path), named relative to it, into the archive (a
// disk path ending in ".qvp"). The archive takes the place of an older one only when written
// whole, so a failed pack leaves the old archive as it was; the failure is raised.
void PackFolder(const std::string& folder, const std::string& archive);

// The source-folder marker of a rebuild over the explicit lists.
bool IsExplicitSourceMarker(const std::string& pakDir);

} // namespace kelm
