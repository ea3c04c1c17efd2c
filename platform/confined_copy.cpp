// Confined copies; see confined_copy.h.
#include "platform/confined_copy.h"

#include "platform/ascii_text.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelm::platform {

namespace {

// A descriptor closed when it leaves the scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // The moved-from object is left at -1, so its destructor closes nothing.
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    // The swap hands the old descriptor to the other object, which closes it when destroyed.
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool Ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// O_NOFOLLOW makes an open fail on a link in the last component, the only one there is, as names
// are passed one at a time.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A slash would let one open cross several folders, with O_NOFOLLOW guarding only the last. A NUL
// would end c_str() early, so the name opened would differ from the one checked.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool SameCaseBlind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
    return true;
}

// The name in the folder that equals `name` case-blind: the exact one when it is there, else the
// first in byte order, else `name` itself.
std::string MatchInFolder(int dirFd, const std::string& name) {
    // With AT_SYMLINK_NOFOLLOW a link counts as an exact match even when it points nowhere, and is
    // left for the caller to deal with.
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
    // fdopendir takes over the descriptor and closedir closes it, so the folder is opened anew
    // through "." and dirFd stays open for the caller, its read position untouched.
    const int copy = ::openat(dirFd, ".", kDirFlags);
    if (copy < 0) return name;
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return name;
    }
    std::string found;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        // readdir gives no fixed order, so the smallest name is kept: asked for "data" with "Data"
        // and "DATA" present, "DATA" wins, as 'A' sorts before 'a'.
        if (SameCaseBlind(entry, name) && (found.empty() || entry < found)) found = entry;
    }
    ::closedir(d);
    return found.empty() ? name : found;
}

std::string Reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// Opens the folder below `at` without following a link; creates it when asked and missing.
Fd OpenSubfolder(int at, const std::string& name, bool create, std::string& why,
                 ConfinedCopyResult& result) {
    // Without create, as for the source tree, the name must match exactly.
    const std::string actual = create ? MatchInFolder(at, name) : name;
    Fd fd(::openat(at, actual.c_str(), kDirFlags));
    if (!fd.Ok() && errno == ENOENT && create) {
        // EEXIST means something took the name since the first open; the second open applies the
        // same flags to it, so a link there still fails.
        if (::mkdirat(at, actual.c_str(), 0777) != 0 && errno != EEXIST) {
            why = Reason(actual, errno);
            result = ConfinedCopyResult::Failed;
            return Fd();
        }
        fd = Fd(::openat(at, actual.c_str(), kDirFlags));
    }
    if (!fd.Ok()) {
        // Saved first, because building the reason may change errno before the result is chosen
        // from it.
        const int error = errno;
        why = Reason(actual, error);
        result = error == ELOOP || error == ENOTDIR ? ConfinedCopyResult::Refused
                                                    : ConfinedCopyResult::Failed;
    }
    return fd;
}

// The folder holding the last component of `path`, below the root.
Fd OpenParent(const std::string& root, const std::vector<std::string>& path, bool create,
              std::string& why, ConfinedCopyResult& result) {
    Fd dir(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Ok()) {
        why = Reason(root, errno);
        result = ConfinedCopyResult::Failed;
        return Fd();
    }
    // Stops before the last component: {"a", "b", "f.txt"} opens a, then b inside it, while a
    // single name yields the root itself.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // The parent stays open until the child has been opened relative to it; only the
        // assignment lets it be closed.
        dir = OpenSubfolder(dir.Get(), path[i], create, why, result);
        if (!dir.Ok()) return Fd();
    }
    return dir;
}

// write may take fewer bytes than asked, so the rest is offered again. A result of zero ends the
// loop as a failure instead of repeating forever.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

// Names are checked before the file system is touched, and the source is opened before any target
// folder is made, so a bad name or missing source leaves the destination unchanged.
ConfinedCopyResult CopyFileConfined(const std::string& sourceRoot,
                                    const std::vector<std::string>& source,
                                    const std::string& destRoot,
                                    const std::vector<std::string>& target, std::string* why) {
    std::string reason;
    ConfinedCopyResult result = ConfinedCopyResult::Copied;
    const auto fail = [&](ConfinedCopyResult r, const std::string& text) {
        if (why) *why = text;
        return r;
    };
    for (const auto* path : {&source, &target})
        for (const std::string& name : *path)
            if (!PlainName(name)) return fail(ConfinedCopyResult::Refused, "bad name: " + name);
    if (source.empty() || target.empty()) return fail(ConfinedCopyResult::Refused, "no file named");

    const Fd from = OpenParent(sourceRoot, source, false, reason, result);
    if (!from.Ok()) return fail(result, reason);
    const Fd in(::openat(from.Get(), source.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!in.Ok()) {
        const int error = errno;
        return fail(error == ELOOP ? ConfinedCopyResult::Refused : ConfinedCopyResult::Failed,
                    Reason(source.back(), error));
    }
    // Tested on the open descriptor, not by name, so the file judged is the very one read below.
    if (::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(ConfinedCopyResult::Refused, source.back() + ": not a plain file");

    const Fd to = OpenParent(destRoot, target, true, reason, result);
    if (!to.Ok()) return fail(result, reason);
    // An existing file keeps its spelling: a target "readme.txt" replaces "README.TXT" when no
    // exact match exists.
    const std::string name = MatchInFolder(to.Get(), target.back());
    struct stat existing;
    // A link to a folder is not S_ISDIR here, since the link itself is examined; it goes on to be
    // replaced by the rename.
    if (::fstatat(to.Get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(existing.st_mode))
        return fail(ConfinedCopyResult::Refused, name + ": a folder is in the file's place");

    // Being in the target's folder lets the rename replace the target in one step. With process id
    // 812, "a.txt" is written as "a.txt.part812"; a leftover of that name is removed first, as
    // O_EXCL would fail on it.
    const std::string temp = name + ".part" + std::to_string(::getpid());
    ::unlinkat(to.Get(), temp.c_str(), 0);
    const Fd out(::openat(to.Get(), temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.Ok()) return fail(ConfinedCopyResult::Failed, Reason(temp, errno));
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = Reason(source.back(), errno);
            ok = false;
        } else if (n > 0 && !WriteAll(out.Get(), buffer, size_t(n))) {
            reason = Reason(temp, errno);
            ok = false;
        }
        // Zero from read is the end of the file and leaves ok true, so an empty source gives an
        // empty copy.
        if (n <= 0 || !ok) break;
    }
    // Flushed before the rename, so that the target's name is not given to data the disk has yet
    // to accept.
    if (ok && ::fsync(out.Get()) != 0) {
        reason = Reason(temp, errno);
        ok = false;
    }
    if (ok && ::renameat(to.Get(), temp.c_str(), to.Get(), name.c_str()) != 0) {
        reason = Reason(name, errno);
        ok = false;
    }
    // The reason was recorded at the failing step, so removing the temporary file cannot alter the
    // error reported.
    if (!ok) {
        ::unlinkat(to.Get(), temp.c_str(), 0);
        return fail(ConfinedCopyResult::Failed, reason);
    }
    return ConfinedCopyResult::Copied;
}

} // namespace kelm::platform
