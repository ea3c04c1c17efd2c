// Paths as the game writes them ("data\gameinit\rules.txt", either separator, any letter case)
// turned into paths the Linux file system can open: separators are mapped and every component
// of a path to a loose file is matched case-blind against what is really on disk, so data made
// on a case-blind system keeps working. Also the small queries the archive code makes of the
// disk (exists, listing, folder creation) and the checks that keep names from outside inside
// the game folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm::platform {

inline bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

// Both separators become "/", runs of separators collapse to one.
std::string ToNativeSeparators(const std::string& path);

// The native path with each component matched case-blind against the disk. Components that
// match nothing are kept as given (so a file about to be created keeps its name). When several
// names differ only in case, an exact match wins, else the first in byte order.
std::string ResolvePath(const std::string& path);

// An absolute path on this system (a leading separator of either kind is only absolute when it
// is "/": the game writes "\mods\x" meaning a path below its own folder).
bool IsAbsolutePath(const std::string& path);

// True when some component of the path is ".." (either separator): such a name could climb out
// of the folder it is meant to stay inside.
bool HasParentReference(const std::string& path);

// A relative name that stays below its base folder: not absolute, no "..", no drive form.
bool IsContainedRelativeName(const std::string& name);

// The extension of the name's last component with its dot, as written (".Wav"), or "" when it
// has none; "\\", "/" and a drive's ":" end components. Compare it through AsciiLower.
std::string FileExtension(const std::string& name);
// The name with its extension replaced by `ext` (given with its dot; "" removes it), or with
// `ext` appended when it has none.
std::string ChangeFileExtension(const std::string& name, const std::string& ext);

bool FileExists(const std::string& path);      // a plain file (after case-blind resolution)
bool DirectoryExists(const std::string& path); // a folder (after case-blind resolution)
bool CreateDirectories(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);

struct DirEntry {
    std::string Name;
    bool IsDirectory = false;
    // A plain file: not a folder, and none of the things a file name can stand for on this
    // system that are not files to be read whole (pipes, devices, sockets).
    bool IsRegularFile = false;
    int64_t Size = 0;
    int64_t ModTime = 0; // seconds since 1970 (UTC)
};

// The folder's entries without "." and "..", sorted by name bytes so that listings are the
// same on every machine. Empty when the folder cannot be read.
std::vector<DirEntry> ListDirectory(const std::string& path);

// What a path names on disk, whatever the path (links followed): two paths with equal
// identities are one file or folder. A walk down a folder tree keeps the identities of the
// folders it is inside, so that a link back up the tree is not walked again and again.
struct FileIdentity {
    uint64_t Device = 0;
    uint64_t Node = 0;
    bool operator==(const FileIdentity&) const = default;
};
// False when the path cannot be looked at.
bool GetFileIdentity(const std::string& path, FileIdentity& identity);

// The folder that holds the running program, with a trailing "/".
std::string ExecutableDir();
// The game folder as the environment names it: $KELM_HOME when set and not empty, else
// ExecutableDir(). Never empty; $KELM_HOME is taken as it is, with or without a final separator.
std::string DefaultGameDir();

} // namespace kelm::platform
