// Byte streams of the class library: the abstract stream, a stream over memory and a stream over
// a disk file. File loaders hand them out; line readers and bitmap loaders read from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

enum class TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    // Reads at most count bytes; returns the number read (0 at the end).
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Writes count bytes; returns the number written.
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Returns the new position; -1 when the stream cannot move there.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    int64_t Size();
    // Reads exactly count bytes or raises EReadException.
    void ReadBuffer(void* buffer, int32_t count);
    // Writes exactly count bytes or raises EInOutError.
    void WriteBuffer(const void* buffer, int32_t count);
};

// The bytes from the stream's position to its end, read piece by piece (a stream need not know
// its size). At most `limit` bytes are taken: a stream that never ends is cut there.
std::string ReadToEnd(TStream& stream, size_t limit = SIZE_MAX);
// The same as bytes, for the loaders that parse a buffer.
inline std::vector<uint8_t> ReadBytesToEnd(TStream& stream) {
    const std::string bytes = ReadToEnd(stream);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    const std::vector<uint8_t>& Memory() const { return data_; }
    std::vector<uint8_t>& Memory() { return data_; }
    void Clear();

private:
    std::vector<uint8_t> data_;
    size_t pos_ = 0;
};

enum class TFileMode { fmOpenRead, fmCreate };

// Raises EInOutError when the file cannot be opened or created.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& path, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    int Handle() const { return fd_; }
    const std::string& FileName() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace kelm
