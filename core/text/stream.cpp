// Byte streams over memory and over disk files.
#include "core/text/stream.h"

#include "core/text/errors.h"
#include "core/text/file_helpers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kelm {

std::string ReadToEnd(TStream& stream, size_t limit) {
    std::string bytes;
    char piece[65536];
    // A short read does not end the loop, since a stream may deliver fewer bytes than requested;
    // only a count of zero or less, or the limit, does.
    while (bytes.size() < limit) {
        const size_t want = std::min(sizeof piece, limit - bytes.size());
        const int32_t n = stream.Read(piece, int32_t(want));
        if (n <= 0) break;
        bytes.append(piece, size_t(n));
    }
    return bytes;
}

// Works by moving to the end and back, so it needs a stream that can seek; the position is
// restored.
int64_t TStream::Size() {
    int64_t pos = Position();
    int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int32_t count) {
    // A short read raises only after the bytes that were there have been taken, so the position
    // may have moved.
    if (count < 0 || Read(buffer, count) != count) throw EReadException("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
    if (count < 0 || Write(buffer, count) != count) throw EInOutError("Stream write error");
}

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
    // Seek may leave the position beyond the end. Without this test the subtraction below would
    // wrap to a huge count.
    if (count <= 0 || pos_ >= data_.size()) return 0;
    size_t n = std::min(static_cast<size_t>(count), data_.size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<int32_t>(n);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    // Writing inside the data overwrites it and keeps what follows. Beyond the end, resize fills
    // the gap with zeros: with 4 bytes and position 6, writing 2 gives 8 bytes, of which bytes 4
    // and 5 are zero.
    if (pos_ + count > data_.size()) data_.resize(pos_ + count);
    std::memcpy(data_.data() + pos_, buffer, count);
    pos_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == TSeekOrigin::soBeginning ? 0
                   : origin == TSeekOrigin::soCurrent ? static_cast<int64_t>(pos_)
                                                      : static_cast<int64_t>(data_.size());
    int64_t to = base + offset;
    // A target before the start leaves the position alone; one past the end is accepted, and the
    // data grows only when something is written there.
    if (to < 0) return -1;
    pos_ = static_cast<size_t>(to);
    return to;
}

void TMemoryStream::Clear() {
    data_.clear();
    pos_ = 0;
}

TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
    // Create mode empties an existing file and also opens it for reading, so what was written can
    // be read back through the same stream.
    if (mode == TFileMode::fmOpenRead)
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    else
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw EInOutError("Cannot open file \"" + path + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
    if (count <= 0) return 0;
    int32_t total = 0;
    while (total < count) {
        ssize_t n = ::read(fd_, static_cast<char*>(buffer) + total, count - total);
        // A signal interrupted the call before any byte came; this is not an end of file, so the
        // read is repeated.
        if (n < 0 && errno == EINTR) continue;
        // At the end or on an error the bytes gathered so far are still reported; ReadBuffer turns
        // the short count into an exception.
        if (n <= 0) break;
        total += static_cast<int32_t>(n);
    }
    return total;
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    return FileWriteEx(fd_, buffer, count);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                 : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                    : SEEK_END;
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

} // namespace kelm
