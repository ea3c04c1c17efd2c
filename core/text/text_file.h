// The text-file handle under the token reader: for reading it is bound to bytes already in
// memory (an archive entry's decoded body or a disk file read whole); for writing it is a disk
// file written under a temporary name and moved into place when closed, so that a failed write
// never leaves a half-written file behind.
#pragma once

#include "platform/atomic_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

class TTextFile {
public:
    TTextFile() = default;
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Binds the file for reading to the given bytes; release runs when the file is closed or
    // bound anew (the archive layer frees its entry there). Any previous binding is closed.
    void AssignMemory(std::string name, std::vector<uint8_t> bytes,
                      std::function<void()> release = nullptr);
    bool IsAssigned() const { return assigned_; }
    const std::string& Name() const { return name_; }

    // Opens a bound file for reading; EInOutError when nothing is bound.
    void Reset();
    bool IsOpen() const { return reading_ || writing_; }
    bool Eof() const { return pos_ >= data_.size(); }
    // The next byte; callers test Eof first.
    uint8_t ReadChar() { return data_[pos_++]; }
    size_t Position() const { return pos_; }

    // Creates the file for writing (missing folders are made); EInOutError when it cannot.
    void Rewrite(const std::string& path);
    // A write the disk refuses gives the file up (EInOutError); the old file stays.
    void Write(std::string_view text);
    // Writes what is buffered to the temporary file (EInOutError when the disk refuses it).
    void Flush();

    // Reading: frees the bytes. Writing: flushes and moves the file into place. Closing a file
    // that is not open does nothing.
    void Close();
    // Gives up a file being written: the temporary file is removed, the old file stays.
    void Abandon();

private:
    void Unbind();

    std::string name_;
    std::vector<uint8_t> data_;
    size_t pos_ = 0;
    std::function<void()> release_;
    bool assigned_ = false;
    bool reading_ = false;

    bool writing_ = false;
    platform::AtomicFile file_;
    std::string out_;
};

} // namespace kelm
