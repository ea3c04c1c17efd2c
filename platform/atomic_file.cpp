// Replacing a file through a temporary one beside it (platform/atomic_file.h).
#include "platform/atomic_file.h"

#include "platform/path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelm::platform {

namespace {

// The temporary names this process has open, so that two writes of one file at once get two
// names, while a name left by an earlier process of the same id is taken over.
std::mutex gTempsMutex;
std::set<std::string> gTemps;

std::string ParentOf(const std::string& native) {
    const size_t slash = native.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

// A rename is only lasting once the folder's entry is on the disk too. Best effort: some file
// systems cannot sync a folder, and the data itself is already safe.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int ErrnoOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

} // namespace

FileWriteError::FileWriteError(const std::string& what, std::string path, int error, Step step)
    : std::runtime_error(what), path_(std::move(path)), errno_(error), step_(step) {}

std::string FileWriteError::Reason() const {
    return errno_ != 0 ? std::string(std::strerror(errno_)) : std::string();
}

AtomicFile::AtomicFile(const std::string& target, unsigned mode) {
    Open(target, mode);
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : out_(std::move(other.out_)), target_(std::move(other.target_)),
      temp_(std::move(other.temp_)) {
    other.target_.clear();
    other.temp_.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        Discard();
        out_ = std::move(other.out_);
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        other.target_.clear();
        other.temp_.clear();
    }
    return *this;
}

void AtomicFile::Open(const std::string& target, unsigned mode) {
    Discard();
    target_ = ResolvePath(target);
    if (target_.empty() || target_.back() == '/')
        throw FileWriteError("Cannot create file \"" + target + "\": no file name", target, 0,
                             FileWriteError::Step::Create);
    const std::string base = target_ + ".part" + std::to_string(::getpid());
    for (int sequence = 0;; ++sequence) {
        std::string candidate = sequence == 0 ? base : base + "-" + std::to_string(sequence);
        std::lock_guard lock(gTempsMutex);
        // Another write of this process has that name open at the moment.
        if (gTemps.count(candidate)) continue;
        bool opened = out_.Open(candidate, File::Mode::CreateNew, mode);
        int error = opened ? 0 : errno;
        // A file of that name was left by an earlier process that had this process id and died
        // mid-write: it is debris and is taken over. Anything else in the way is an error.
        if (!opened && error == EEXIST) {
            opened = ::unlink(candidate.c_str()) == 0 &&
                     out_.Open(candidate, File::Mode::CreateNew, mode);
            if (!opened) error = errno == ENOENT ? EEXIST : errno;
        }
        if (!opened) {
            const std::string shown = target;
            target_.clear();
            throw FileWriteError("Cannot create file \"" + shown + "\": " + std::strerror(error),
                                 shown, error, FileWriteError::Step::Create);
        }
        gTemps.insert(candidate);
        temp_ = std::move(candidate);
        break;
    }
    // A replaced file keeps its permissions (a private file stays private).
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(temp_.c_str(), st.st_mode & 07777);
}

void AtomicFile::Fail(const std::string& what, int error, FileWriteError::Step step) {
    const std::string target = target_;
    Discard();
    throw FileWriteError(what + " \"" + target + "\"" +
                             (error != 0 ? std::string(": ") + std::strerror(error) : ""),
                         target, error, step);
}

void AtomicFile::Write(const void* data, size_t size) {
    if (!IsOpen())
        throw FileWriteError("Cannot write a file that is not open", target_, EBADF,
                             FileWriteError::Step::Write);
    if (size == 0) return;
    errno = 0;
    if (out_.Write(data, size) != int64_t(size))
        Fail("Cannot write file", ErrnoOr(EIO), FileWriteError::Step::Write);
}

void AtomicFile::CopyPrefix(const std::string& source, int64_t size) {
    if (!IsOpen())
        throw FileWriteError("Cannot write a file that is not open", target_, EBADF,
                             FileWriteError::Step::Write);
    File in;
    if (!in.Open(source, File::Mode::Read))
        Fail("Cannot read file", ErrnoOr(ENOENT), FileWriteError::Step::Write);
    const int64_t have = in.Size();
    if (size < 0 || have < size) Fail("Cannot read file", EIO, FileWriteError::Step::Write);
    std::vector<uint8_t> buffer(size_t(std::min<int64_t>(size, 1 << 20)));
    for (int64_t at = 0; at < size;) {
        const size_t n = size_t(std::min<int64_t>(size - at, int64_t(buffer.size())));
        errno = 0;
        if (!in.ReadExactAt(at, buffer.data(), n))
            Fail("Cannot read file", ErrnoOr(EIO), FileWriteError::Step::Write);
        Write(buffer.data(), n);
        at += int64_t(n);
    }
}

void AtomicFile::Commit(Sync sync) {
    if (!IsOpen())
        throw FileWriteError("Cannot write a file that is not open", target_, EBADF,
                             FileWriteError::Step::Write);
    // EINVAL: a file system that has nothing to sync (a pipe, some special ones).
    errno = 0;
    if (sync == Sync::Lasting && !out_.Flush() && errno != EINVAL)
        Fail("Cannot write file", ErrnoOr(EIO), FileWriteError::Step::Write);
    out_.Close();
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        Fail("Cannot replace file", ErrnoOr(EIO), FileWriteError::Step::Replace);
    {
        std::lock_guard lock(gTempsMutex);
        gTemps.erase(temp_);
    }
    if (sync == Sync::Lasting) SyncFolder(ParentOf(target_));
    temp_.clear();
    target_.clear();
}

void AtomicFile::Discard() noexcept {
    out_.Close();
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        std::lock_guard lock(gTempsMutex);
        gTemps.erase(temp_);
    }
    temp_.clear();
}

void WriteFileAtomically(const std::string& target, std::string_view data, unsigned mode,
                         AtomicFile::Sync sync) {
    AtomicFile file(target, mode);
    file.Write(data);
    file.Commit(sync);
}

bool IsAtomicFileTemp(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + ".part";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const auto digits = [](char c) { return c >= '0' && c <= '9'; };
    if (!digits(name[prefix.size()])) return false;
    return std::all_of(name.begin() + long(prefix.size()), name.end(),
                       [&](char c) { return digits(c) || c == '-'; });
}

} // namespace kelm::platform
