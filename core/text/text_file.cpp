// Text-file handle: memory-bound reading, temp-and-rename writing.
#include "core/text/text_file.h"

#include "core/text/errors.h"
#include "core/text/file_helpers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm {

namespace {
// Large enough that a 50 MB map save is a few hundred writes, small enough for any machine.
constexpr size_t kWriteBufferSize = 256 * 1024;
} // namespace

TTextFile::~TTextFile() {
    if (writing_) Abandon();
    Unbind();
}

void TTextFile::Unbind() {
    data_.clear();
    data_.shrink_to_fit();
    pos_ = 0;
    reading_ = false;
    assigned_ = false;
    if (release_) {
        auto release = std::move(release_);
        release_ = nullptr;
        release();
    }
}

void TTextFile::AssignMemory(std::string name, std::vector<uint8_t> bytes,
                             std::function<void()> release) {
    if (writing_) Abandon();
    Unbind();
    name_ = std::move(name);
    data_ = std::move(bytes);
    release_ = std::move(release);
    assigned_ = true;
}

void TTextFile::Reset() {
    if (!assigned_) throw EInOutError("File not found: \"" + name_ + "\"");
    pos_ = 0;
    reading_ = true;
}

void TTextFile::Rewrite(const std::string& path) {
    if (writing_) Abandon();
    Unbind();
    name_ = path;
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    tempPath_ = path + ".XXXXXX";
    fd_ = ::mkostemp(tempPath_.data(), O_CLOEXEC);
    if (fd_ < 0) throw EInOutError("Cannot create file \"" + path + "\". " + std::strerror(errno));
    // A saved file is an ordinary file, not the private one mkostemp makes.
    ::fchmod(fd_, 0644);
    writing_ = true;
    out_.clear();
}

void TTextFile::Write(std::string_view text) {
    if (!writing_) throw EInOutError("File not open for output: \"" + name_ + "\"");
    out_.append(text);
    if (out_.size() < kWriteBufferSize) return;
    try {
        Flush();
    } catch (...) {
        // Part of the buffer may already be on disk: the file is given up here, so that a later
        // close cannot move a half-written file into place.
        Abandon();
        throw;
    }
}

void TTextFile::Flush() {
    if (!writing_ || out_.empty()) return;
    FileWriteEx(fd_, out_.data(), static_cast<int32_t>(out_.size()));
    out_.clear();
}

void TTextFile::Close() {
    if (writing_) {
        try {
            Flush();
        } catch (...) {
            Abandon();
            throw;
        }
        bool synced = ::fsync(fd_) == 0 || errno == EINVAL;
        int err = errno;
        bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!synced || !closed) {
            ::unlink(tempPath_.c_str());
            writing_ = false;
            throw EInOutError("Cannot write to file \"" + name_ + "\". " +
                              std::strerror(synced ? errno : err));
        }
        if (std::rename(tempPath_.c_str(), name_.c_str()) != 0) {
            err = errno;
            ::unlink(tempPath_.c_str());
            writing_ = false;
            throw EInOutError("Cannot write to file \"" + name_ + "\". " + std::strerror(err));
        }
        writing_ = false;
        return;
    }
    if (reading_ || assigned_) Unbind();
}

void TTextFile::Abandon() {
    if (!writing_) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(tempPath_.c_str());
    out_.clear();
    writing_ = false;
}

} // namespace kelm
