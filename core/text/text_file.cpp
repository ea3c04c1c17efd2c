// Text-file handle: memory-bound reading, temp-and-rename writing.
#include "core/text/text_file.h"

#include "core/text/errors.h"
#include "core/text/file_helpers.h"

#include <filesystem>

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
    try {
        file_.Open(path, 0666);
    } catch (const platform::FileWriteError& e) {
        throw EInOutError("Cannot create file \"" + path + "\". " + e.Reason());
    }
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
    FileWriteEx(file_.Out().Handle(), out_.data(), static_cast<int32_t>(out_.size()));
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
        writing_ = false;
        try {
            file_.Commit();
        } catch (const platform::FileWriteError& e) {
            throw EInOutError("Cannot write to file \"" + name_ + "\". " + e.Reason());
        }
        return;
    }
    if (reading_ || assigned_) Unbind();
}

void TTextFile::Abandon() {
    if (!writing_) return;
    file_.Discard();
    out_.clear();
    writing_ = false;
}

} // namespace kelm
