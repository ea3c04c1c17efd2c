// Case-blind path resolution and the disk queries of platform/path.h.
#include "platform/path.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm::platform {

namespace {

// Equal length is checked first, so the loop can index b with a's positions. Comparison is byte by
// byte, each byte passed through AsciiLowerChar on both sides.
bool SameCaseBlind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
    return true;
}

// Follows links, so a link whose target is gone counts as missing. Files, folders and devices all
// count as existing.
bool Exists(const std::string& native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals component without regard to case.
bool FindCaseBlind(const std::string& dir, const std::string& component, std::string& found) {
    // The folder is empty while ResolvePath works on the first component of a relative path, which
    // means the current folder.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (!SameCaseBlind(name, component)) continue;
        // readdir gives entries in no fixed order, so the smallest name in byte order is kept.
        // With "data" and "Data" on disk and "DATA" asked for, "Data" wins on every run. Until the
        // first match, whatever the caller left in found is ignored.
        if (!any || name < found) found = name;
        any = true;
    }
    ::closedir(d);
    return any;
}

// Empty components are skipped, so "/a/b/" gives {"a", "b"}. The leading and final "/" are lost
// here, and ResolvePath has to remember both itself.
std::vector<std::string> SplitComponents(const std::string& native) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos) end = native.size();
        if (end > start) parts.push_back(native.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

std::string ToNativeSeparators(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (IsPathSeparator(c)) {
            // Looks at the output rather than the input, so a mixed run such as "a\/b" also
            // collapses, to "a/b".
            if (!out.empty() && out.back() == '/') continue;
            out.push_back('/');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Walks down from the root or the current folder, fixing one component at a time against the
// folder resolved so far. With only "data/gameinit" on disk, "Data\GameInit\New.txt" becomes
// "data/gameinit/New.txt": the first two are matched by listing, and the last matches nothing and
// stays as written.
std::string ResolvePath(const std::string& path) {
    std::string native = ToNativeSeparators(path);
    // A path that exists exactly as given needs no folder listing. Past this line native is not
    // empty, which the native[0] below relies on.
    if (native.empty() || Exists(native)) return native;
    const bool absolute = native[0] == '/';
    const bool trailing = native.size() > 1 && native.back() == '/';
    std::string result = absolute ? "/" : "";
    bool resolving = true;
    for (const std::string& part : SplitComponents(native)) {
        std::string next = result;
        // No separator is added to an empty result or after the root "/", so a relative path stays
        // relative and an absolute one does not start with "//".
        if (!next.empty() && next.back() != '/') next += '/';
        // "." and ".." are copied as they stand and are not looked up by name.
        if (resolving && part != "." && part != "..") {
            std::string probe = next + part;
            std::string found;
            // The exact spelling is tried before the folder is listed, so it wins over other names
            // that differ only in case.
            if (Exists(probe)) {
                next = probe;
            } else if (FindCaseBlind(result, part, found)) {
                next += found;
            } else {
                // Nothing further down can exist: keep the rest as written.
                next = probe;
                // Stops the disk lookups for the remaining components, since their parent folder
                // was not found.
                resolving = false;
            }
        } else {
            next += part;
        }
        result = next;
    }
    // Puts back the final "/" that SplitComponents dropped, so "Mods/" can become "mods/".
    if (trailing && (result.empty() || result.back() != '/')) result += '/';
    return result;
}

bool IsAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool HasParentReference(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        // Only a component of exactly two dots counts: "a/../b" is caught, while "..." and "a..b"
        // are ordinary names.
        if (end - start == 2 && path[start] == '.' && path[start + 1] == '.') return true;
        start = end + 1;
    }
    return false;
}

namespace {

// Where the extension of the name's last component starts, or npos.
size_t ExtensionStart(const std::string& name) {
    // The last dot counts only when no separator follows it: "x.tar.gz" gives the position of
    // ".gz", but in "v1.2/readme" the dot belongs to the folder and the result is npos.
    const size_t dot = name.find_last_of('.');
    const size_t sep = name.find_last_of("\\/:");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return std::string::npos;
    return dot;
}

} // namespace

std::string FileExtension(const std::string& name) {
    const size_t dot = ExtensionStart(name);
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExtension(const std::string& name, const std::string& ext) {
    // Without an extension ExtensionStart gives npos, and substr then takes the whole name, so
    // "v1.2/readme" with ".txt" becomes "v1.2/readme.txt".
    return name.substr(0, ExtensionStart(name)) + ext;
}

bool IsContainedRelativeName(const std::string& name) {
    if (IsAbsolutePath(name) || HasParentReference(name)) return false;
    // "C:\x" or "\\server\x" forms from old data name places outside the game folder too.
    if (name.size() >= 2 && name[1] == ':') return false;
    // IsAbsolutePath looks only for a leading "/", so a pair that begins with a backslash has to
    // be caught here.
    if (name.size() >= 2 && IsPathSeparator(name[0]) && IsPathSeparator(name[1])) return false;
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st;
    std::string native = ResolvePath(path);
    // stat follows links, so a link to a plain file passes, while folders, pipes and devices do
    // not.
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    std::string native = ResolvePath(path);
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates each missing folder from the top down, after ResolvePath has mapped the existing part to
// its spelling on disk. This way "Mods/New" goes into an existing "mods" instead of making a
// second folder beside it.
bool CreateDirectories(const std::string& path) {
    std::string native = ResolvePath(path);
    if (native.empty()) return false;
    std::string partial;
    for (size_t i = 0; i <= native.size(); ++i) {
        // At each "/" and at the end, partial holds the path up to but not including that
        // separator. For "a/b" the folders tried are "a" and then "a/b".
        if (i == native.size() || native[i] == '/') {
            if (!partial.empty() && partial != "/" && !Exists(partial)) {
                // EEXIST is accepted because something else may create the folder between the
                // Exists test and mkdir.
                if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
            }
        }
        if (i < native.size()) partial.push_back(native[i]);
    }
    // The name may exist without being a folder, for example as a plain file, so the final answer
    // comes from the disk.
    return DirectoryExists(native);
}

bool DeleteFile(const std::string& path) {
    // The name is resolved case-blind first, so the file removed may be spelled differently from
    // the one given. unlink does not remove folders.
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    // The target is resolved too: if a file of that name exists in another case, it is the one
    // replaced, and no second spelling appears beside it.
    return ::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

std::vector<DirEntry> ListDirectory(const std::string& path) {
    std::vector<DirEntry> entries;
    std::string native = ResolvePath(path);
    // An empty path lists the current folder.
    if (native.empty()) native.push_back('.');
    DIR* d = ::opendir(native.c_str());
    if (!d) return entries;
    std::string base = native.back() == '/' ? native : native + "/";
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // Entries that cannot be examined, such as links to nothing, are left out of the listing.
        // The type and size recorded are those of a link's target.
        if (::stat((base + name).c_str(), &st) != 0) continue;
        DirEntry entry;
        entry.Name = name;
        entry.IsDirectory = S_ISDIR(st.st_mode);
        entry.IsRegularFile = S_ISREG(st.st_mode);
        entry.Size = entry.IsDirectory ? 0 : int64_t(st.st_size);
        entry.ModTime = int64_t(st.st_mtime);
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.Name < b.Name; });
    return entries;
}

bool GetFileIdentity(const std::string& path, FileIdentity& identity) {
    struct stat st;
    // On failure identity keeps its earlier contents, so callers must test the result before using
    // it.
    if (::stat(ResolvePath(path).c_str(), &st) != 0) return false;
    identity.Device = uint64_t(st.st_dev);
    identity.Node = uint64_t(st.st_ino);
    return true;
}

std::string ExecutableDir() {
    char buf[PATH_MAX + 1];
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return "./";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string exe(buf, size_t(n));
    size_t slash = exe.rfind('/');
    // The final "/" is kept, so "/opt/kelm/game" gives "/opt/kelm/" and a file name can be
    // appended directly.
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

std::string DefaultGameDir() {
    if (const char* home = std::getenv("KELM_HOME"); home && *home) return home;
    return ExecutableDir();
}

} // namespace kelm::platform
