// A file handle over the operating system's files, with the operations the archive code and the
// writers need: positioned reads that leave the handle's position alone (so that many entries of
// one archive can be read without seeking back and forth), sizes, truncation, and the DOS date
// and time stamps the archive format stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace kelm::platform {

class File {
public:
    enum class Mode {
        Read,      // read only; others may read and write
        ReadWrite, // an existing file, read and write
        Create,    // created empty (or cut to 0), read and write
        CreateNew, // created, read and write; fails when the name is taken
    };

    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    File& operator=(File&& other) noexcept;

    // Opens the file named in the game's form (either separator, resolved case-blind). A file
    // that is created gets `permissions` less the umask. On failure errno says why.
    bool Open(const std::string& path, Mode mode, unsigned permissions = 0666);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The system's handle, for the game's handle-based write helpers; -1 when closed.
    int Handle() const { return fd_; }

    // Bytes read at the current position / at an offset; never more than asked, 0 at the end,
    // -1 on an error.
    int64_t Read(void* buffer, size_t count);
    int64_t ReadAt(int64_t offset, void* buffer, size_t count) const;
    // Reads exactly count bytes at offset; false when fewer were there.
    bool ReadExactAt(int64_t offset, void* buffer, size_t count) const;
    int64_t Write(const void* buffer, size_t count);
    // origin 0 from the start, 1 from the position, 2 from the end; -1 on an error.
    int64_t Seek(int64_t offset, int origin);
    int64_t Position() const;
    int64_t Size() const;
    bool Truncate(int64_t size);
    bool Flush();

private:
    int fd_ = -1;
};

// DOS date and time (high 16 bits the date, low 16 bits the time, local time, 2-second steps).
uint32_t DosTimeFromUnix(std::time_t t);
std::time_t UnixFromDosTime(uint32_t dos);
// The modification time of a file as a DOS stamp; false when there is no such file.
bool GetFileDosTime(const std::string& path, uint32_t& dos);
bool SetFileDosTime(const std::string& path, uint32_t dos);
// The size of a plain file, -1 when there is none.
int64_t GetFileSize(const std::string& path);
// The whole content of the file at `path` (as given: not resolved case-blind); nullopt when it
// cannot be opened or read, and then `why`, when given, receives the system's reason.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* why = nullptr);

} // namespace kelm::platform
