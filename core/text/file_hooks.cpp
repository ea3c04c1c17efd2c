// Default file hooks: everything read and written beside the program.
#include "core/text/file_hooks.h"

#include "platform/path.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm {

namespace {

// Finds, opens and reads files on disk for the text layer and installs these routines as the
// default hooks. Names pass through GetAbsolute first, and the resulting path must be a regular
// file, so folders and devices count as absent. ReadDiskFile expects a path that is already
// resolved; the hook functions resolve it for them. They do so on each call, so a later change of
// EXEDir applies to hooks already installed.
bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// Taken from the environment, not from the archives' ExeDir, so that it is right in static
// initialisers and in programs without archives.
std::string EXEDir = [] {
    std::string folder = platform::DefaultGameDir();
    // GetAbsolute joins by plain concatenation: without the slash "/game" and "a.txt" would give
    // "/gamea.txt".
    if (folder.back() != '/') folder += '/';
    return folder;
}();

TCustomFileLoader CustomFileLoader = FileLoader;
TCustomSystemFileExists CustomSystemFileExists = SystemFileExists;
TGameFileHooks GameFileHooks = DiskGameFileHooks();

// A drive name needs a letter, a colon and a backslash, as in "C:\maps"; it has its separators
// changed and is not put below EXEDir.
std::string GetAbsolute(const std::string& name) {
    bool drive = name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) &&
                 name[1] == ':' && name[2] == '\\';
    if (drive) return platform::ToNativeSeparators(name);
    if (platform::IsAbsolutePath(name)) return platform::ResolvePath(name);
    return platform::ResolvePath(EXEDir + name);
}

std::unique_ptr<TStream> FileLoader(const std::string& name, bool /*localise*/) {
    std::string path = GetAbsolute(name);
    if (!IsRegularFile(path)) return nullptr;
    // The file can vanish or refuse opening after the check above, so a failed open also becomes a
    // null result.
    try {
        return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool SystemFileExists(std::string& name, bool /*localise*/) {
    // The caller's name is replaced even when the answer is false.
    name = GetAbsolute(name);
    return IsRegularFile(name);
}

bool ReadDiskFile(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Asks the open descriptor, not the path, so type and size belong to the very file being read.
    // The size is fixed here: bytes added to the file later are not read.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // A file that shrank while being read gives what was there.
    out.resize(got);
    return true;
}

TGameFileHooks DiskGameFileHooks() {
    TGameFileHooks hooks;
    hooks.Exists = [](const std::string& name) { return IsRegularFile(GetAbsolute(name)); };
    auto assign = [](TTextFile& txt, const std::string& name) {
        std::vector<uint8_t> bytes;
        // When the read fails txt is not touched. On success it is bound under the name as given,
        // not the resolved path.
        if (ReadDiskFile(GetAbsolute(name), bytes)) txt.AssignMemory(name, std::move(bytes));
    };
    hooks.AssignTextFile = assign;
    hooks.FaceAssignTextFile = assign;
    // The unnamed flag has no effect here, as there are no archives to choose between.
    hooks.ReadFile = [](const std::string& name, bool, std::vector<uint8_t>& out) {
        return ReadDiskFile(GetAbsolute(name), out);
    };
    hooks.AbsoluteName = [](const std::string& name) { return GetAbsolute(name); };
    return hooks;
}

void ResetGameFileHooks() {
    GameFileHooks = DiskGameFileHooks();
}

} // namespace kelm
