// Data files packed onto the end of a program file, so that an application ships as one
// executable. All numbers little-endian. Layout, read from the end:
//
//   footer, 17 bytes ending where our own trailer (address map, stamp, index) begins, else at
//   the end of the file: u8 8, "EXEPACKD", i64 offset of the directory
//   directory: i32 entry count n, n entries of 16 bytes (i32 stored size, i32 unpacked size,
//   i64 data offset from the start of the file), i32 length L of the name block, L bytes of
//   names, each ended by one zero byte, in entry order (names beyond n are ignored)
//
// An unpacked size of 0 means the bytes are stored as they are; otherwise they are one zlib
// stream that inflates to exactly that many bytes. Names are relative paths with "\"
// separators, for example "qvldata\lua\start.lua", matched exactly (letter case counts).
//
// Nothing read is trusted: every count, offset and size is checked against the file's real
// size before anything is allocated, and a directory that fails a check is refused whole.
#pragma once

#include "core/diag/exe_map.h"
#include "core/text/stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

constexpr size_t EXEPACK_FOOTER_SIZE = 17;
constexpr size_t EXEPACK_ENTRY_SIZE = 16;
constexpr const char* EXEPACK_MARKER = "EXEPACKD";
// The largest file the packed data may inflate to.
constexpr int32_t EXEPACK_MAX_UNPACKED = 256 << 20;

struct TEXEPackEntry {
    int32_t StoredSize = 0;
    int32_t UnpackedSize = 0;
    int64_t DataOffset = 0;
};

class TEXEFileSystem {
public:
    // Reads the footer and the directory. False when the file has no packed data (Error() is
    // then empty) or when its directory is damaged (Error() says so).
    bool Open(std::unique_ptr<TExeSource> source);
    // The running program's file, or with the arguments "-debugexe <file>" that file.
    bool OpenProgram(const std::vector<std::string>& arguments);
    void Close();

    // Whether packed data was found.
    bool Packed() const { return FPacked; }
    const std::string& Error() const { return FError; }
    int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
    const std::vector<TEXEPackEntry>& Entries() const { return FEntries; }
    const std::vector<std::string>& Names() const { return FNames; }

    // The file's bytes by name (one leading "\" dropped), or null when not packed.
    std::unique_ptr<TMemoryStream> Find(const std::string& name) const;
    // The entry's bytes, positioned at 0; empty when they do not read or inflate.
    std::unique_ptr<TMemoryStream> Extract(int32_t index) const;

private:
    bool ReadDirectory(uint64_t footerPos);

    std::vector<TEXEPackEntry> FEntries;
    std::vector<std::string> FNames;
    bool FPacked = false;
    std::unique_ptr<TExeSource> FSource;
    std::string FError;
};

// The one instance of the program, opened by its start.
TEXEFileSystem& EXEFileSystem();

// The layout above for a file of `fileSize` bytes, to be appended to it (the files stored as
// they are, or deflated when `deflate`). For tests and packing tools.
struct TEXEPackFile {
    std::string Name;
    std::vector<uint8_t> Bytes;
};
std::vector<uint8_t> BuildExePack(uint64_t fileSize, const std::vector<TEXEPackFile>& files,
                                  bool deflate);

} // namespace kelm
