// The one way the game and its tools replace a file: everything is written to a temporary file
// beside the target ("<target>.part<process id>"), flushed to the disk, and only then renamed over
// the target. A reader therefore sees the old file or the whole new one, never a half-written
// one, whatever happens in between (an exception, a full disk, a kill, a power cut). A writer of
// outputs made again from their sources may commit without waiting for the disk (Sync::NoWait),
// which keeps this only as far as a crash of the program.
//
// The temporary file is removed on every path that does not end in Commit: a failed write, an
// exception that leaves the scope, Discard. Failures raise FileWriteError, which carries the
// path and the system's reason; nothing here ends the program.
#pragma once

#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelm::platform {

class FileWriteError : public std::runtime_error {
public:
    // Where it failed: making the temporary file, writing it (or reading what was copied into
    // it), or putting it in the target's place.
    enum class Step { Create, Write, Replace };

    // `what` is the whole message; `error` the errno value behind it (0 when there is none).
    FileWriteError(const std::string& what, std::string path, int error, Step step);
    const std::string& Path() const { return path_; }
    Step FailedStep() const { return step_; }
    int Errno() const { return errno_; }
    // The system's words for Errno(), empty when there is none.
    std::string Reason() const;

private:
    std::string path_;
    int errno_;
    Step step_;
};

class AtomicFile {
public:
    AtomicFile() = default;
    // Opens the temporary file for `target` (a path in the game's form: either separator,
    // resolved case-blind). A new file gets `mode` (less the umask); a file that is replaced
    // keeps its permissions. Raises FileWriteError when the temporary file cannot be made.
    explicit AtomicFile(const std::string& target, unsigned mode = 0666);
    ~AtomicFile() { Discard(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;

    void Open(const std::string& target, unsigned mode = 0666);
    bool IsOpen() const { return out_.IsOpen(); }

    // The open temporary file, for writers that seek or read back what they wrote.
    File& Out() { return out_; }
    const std::string& TempPath() const { return temp_; }
    const std::string& TargetPath() const { return target_; }

    // Appends; raises FileWriteError (and gives the file up) when not everything was written.
    void Write(const void* data, size_t size);
    void Write(std::string_view text) { Write(text.data(), text.size()); }
    // Starts the temporary file as a copy of the first `size` bytes of `source`, positioned at
    // its end: for writers that bring an existing file up to date.
    void CopyPrefix(const std::string& source, int64_t size);

    // How far Commit waits for the disk.
    enum class Sync {
        // The data before the rename, then the folder's entry: once Commit returns, the new file
        // is there even after a power cut, which never leaves a half-written one.
        Lasting,
        // Neither: the rename is atomic for every reader and after a crash of the program, but a
        // power cut (or a crash of the system) may bring the old file back or, on file systems
        // that do not write a renamed file's data first, leave it empty or partly written. Only
        // for outputs that are made again from their sources and that nothing loads unchecked
        // (listings), where waiting for the disk would cost more than the work itself.
        NoWait,
    };
    // Renames the temporary file over the target, waiting for the disk as sync says. On failure
    // the temporary file is removed and FileWriteError raised; the target is then as it was.
    void Commit(Sync sync = Sync::Lasting);
    // Closes and removes the temporary file; the target stays as it was. Never fails.
    void Discard() noexcept;

private:
    [[noreturn]] void Fail(const std::string& what, int error, FileWriteError::Step step);

    File out_;
    std::string target_; // resolved
    std::string temp_;
};

// The whole of `data` as the new contents of `target`, through an AtomicFile.
void WriteFileAtomically(const std::string& target, std::string_view data, unsigned mode = 0666,
                         AtomicFile::Sync sync = AtomicFile::Sync::Lasting);

// Whether `name` (a file name without folder) is the temporary file of an interrupted write of
// `targetName`: "<targetName>.part" followed by a process id (and a sequence number when one
// process wrote the same file twice at once). Such files are debris, never data to pick up.
bool IsAtomicFileTemp(const std::string& name, const std::string& targetName);

} // namespace kelm::platform
