// The package of named, zlib-compressed files appended to the updater's own program file.
//
// Layout at the end of the file (integers little-endian):
//   entry data   one zlib stream per entry, one after another
//   directory    n entries of 117 bytes, at file size - 11 - 117 n:
//                  name length (1 byte, at most 100), name (100 bytes, the rest undefined),
//                  stored size (signed 64-bit, the compressed length),
//                  data offset (signed 64-bit, from the start of the file)
//   trailer      11 bytes at file size - 11: 4, "UPAK", 1, n (signed 32-bit), 0
// Nothing read is trusted: the count must fit in the file, every entry's data must lie before
// its directory, and an entry inflates to at most kMaxEntryBytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kelm::updater {

constexpr size_t kUpakTrailerSize = 11;
constexpr size_t kUpakEntrySize = 117;
constexpr size_t kUpakNameSize = 100;
constexpr size_t kMaxEntryBytes = size_t(256) << 20;

struct TUpdatePakEntry {
    std::string Name;
    int64_t StoredSize = 0;
    int64_t DataOffset = 0;
};

class TUpdatePak {
public:
    // Opens the file (read-only) and reads its directory; a file that cannot be opened or has no
    // valid package holds no entries.
    explicit TUpdatePak(const std::string& fileName);

    const std::vector<TUpdatePakEntry>& Entries() const { return entries_; }
    // The inflated contents of the first entry of exactly this name (case-sensitive); none when
    // there is no such entry or its data is damaged.
    std::optional<std::string> Extract(const std::string& name);

private:
    std::ifstream file_;
    uint64_t fileSize_ = 0;
    std::vector<TUpdatePakEntry> entries_;
};

// The directory of a package from `tail`, the last bytes (directory and trailer) of a file of
// `fileSize` bytes; empty when there is none. The file reader and the fuzz target share it.
std::vector<TUpdatePakEntry> ReadUpakDirectory(const std::string& tail, uint64_t fileSize);

// One zlib stream from the start of `data` (the end of the stream ends it); none when it is
// damaged, cut short or would inflate beyond kMaxEntryBytes.
std::optional<std::string> InflateUpakEntry(const std::string& data);

// Appends a package holding the given (name, contents) pairs to a file; false when a name is
// longer than 100 bytes or the file cannot be written.
bool AppendUpdatePak(const std::string& fileName,
                     const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace kelm::updater
