// The file handle and time stamps of platform/file.h over POSIX calls.
#include "platform/file.h"

#include "platform/path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace kelm::platform {

// Owns a POSIX file descriptor through a movable object and converts between Unix times and packed
// DOS stamps. A descriptor of -1 means closed; moving leaves -1 in the source, so only one object
// closes the file. Open and the stamp and size functions that take a path send it through
// ResolvePath, while ReadWholeFile opens its path as given. The read and write loops retry
// interrupted calls and continue after short transfers.
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// Closes the current file first, so after a failure the object is closed, not still on the old
// file. The permissions matter only to the modes that may create a file.
bool File::Open(const std::string& path, Mode mode, unsigned permissions) {
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::Create:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case Mode::CreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    }
    std::string native = ResolvePath(path);
    if (native.empty()) {
        // No system call has failed here, so errno is set by hand for the caller.
        errno = ENOENT;
        return false;
    }
    do {
        fd_ = ::open(native.c_str(), flags, mode_t(permissions));
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;
    struct stat st;
    // open accepts a directory for reading, so it is turned away here. errno is set after Close,
    // which could overwrite it.
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        Close();
        errno = EISDIR;
        return false;
    }
    return true;
}

void File::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Less than count means end of file or an error after some data: if 60 of 100 bytes arrive before
// an error, the result is 60. -1 means nothing was read.
int64_t File::Read(void* buffer, size_t count) {
    if (fd_ < 0) return -1;
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? int64_t(done) : -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return int64_t(done);
}

// pread leaves the file position alone, so this doesn't disturb a sequence of Read, Write and Seek
// calls.
int64_t File::ReadAt(int64_t offset, void* buffer, size_t count) const {
    if (fd_ < 0 || offset < 0) return -1;
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, count - done,
                            off_t(offset + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? int64_t(done) : -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return int64_t(done);
}

bool File::ReadExactAt(int64_t offset, void* buffer, size_t count) const {
    return ReadAt(offset, buffer, count) == int64_t(count);
}

int64_t File::Write(const void* buffer, size_t count) {
    if (fd_ < 0) return -1;
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 also ends the loop, which would otherwise spin without progress.
        if (n <= 0) return done ? int64_t(done) : -1;
        done += size_t(n);
    }
    return int64_t(done);
}

int64_t File::Seek(int64_t offset, int origin) {
    if (fd_ < 0) return -1;
    // Origins 0, 1 and 2 are start, current position and end; others are refused.
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    if (whence < 0) return -1;
    off_t r = ::lseek(fd_, off_t(offset), whence);
    return r < 0 ? -1 : int64_t(r);
}

int64_t File::Position() const {
    if (fd_ < 0) return -1;
    off_t r = ::lseek(fd_, 0, SEEK_CUR);
    return r < 0 ? -1 : int64_t(r);
}

int64_t File::Size() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return int64_t(st.st_size);
}

bool File::Truncate(int64_t size) {
    return fd_ >= 0 && ::ftruncate(fd_, off_t(size)) == 0;
}

bool File::Flush() {
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

// The date fills the high 16 bits and the time the low 16, with seconds halved to fit 5 bits.
// Local time 2024-03-15 10:30:45 gives date 0x586F and time 0x53D6, so 0x586F53D6.
uint32_t DosTimeFromUnix(std::time_t t) {
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return 0;
    int year = tm.tm_year + 1900;
    if (year < 1980)
        return (1u << 21) | (1u << 16); // 1980-01-01 00:00, the earliest stamp there is
    // The year has 7 bits, so 1980 + 127 is the last one that fits.
    if (year > 2107) year = 2107;
    uint32_t date = uint32_t(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    uint32_t time = uint32_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return (date << 16) | time;
}

std::time_t UnixFromDosTime(uint32_t dos) {
    std::tm tm{};
    uint32_t date = dos >> 16, time = dos & 0xFFFF;
    // tm_year counts from 1900, so a stored year of 44 becomes 124, meaning 2024.
    tm.tm_year = int((date >> 9) & 0x7F) + 80;
    tm.tm_mon = int((date >> 5) & 0x0F) - 1;
    tm.tm_mday = int(date & 0x1F);
    tm.tm_hour = int((time >> 11) & 0x1F);
    tm.tm_min = int((time >> 5) & 0x3F);
    tm.tm_sec = int(time & 0x1F) * 2;
    // Lets mktime work out whether daylight saving applied on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

bool GetFileDosTime(const std::string& path, uint32_t& dos) {
    struct stat st;
    if (::stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    dos = DosTimeFromUnix(st.st_mtime);
    return true;
}

bool SetFileDosTime(const std::string& path, uint32_t dos) {
    struct timeval tv[2];
    // Sets both the access and the modification time.
    tv[0].tv_sec = tv[1].tv_sec = UnixFromDosTime(dos);
    tv[0].tv_usec = tv[1].tv_usec = 0;
    return ::utimes(ResolvePath(path).c_str(), tv) == 0;
}

int64_t GetFileSize(const std::string& path) {
    struct stat st;
    if (::stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

// An empty file gives an empty string; nullopt means failure, and only then is why written, if it
// isn't null.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    struct stat st {};
    // The size is a hint only: files of /proc say 0, and a file may grow while it is read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(size_t(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The error text is taken before close, which could change errno.
            if (why) *why = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(chunk, size_t(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace kelm::platform
