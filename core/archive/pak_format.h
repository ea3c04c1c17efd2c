// The ".QVP" archive format: the 152-byte entry record, the 20-byte footer, the "QVP2" and
// "QVP3" trailers, the four storage kinds of an entry body, the zlib prefix scramble, the
// key-stream XOR and the CRC-32 helpers. The archive object (pak.h), the writer and the archive
// tools all read and write archives through these routines, so every fixed choice of the format
// (key-stream seed, marker bit) is made here once.
//
// Layout of an archive, from its first byte: the stored bodies, the zlib-compressed directory
// (Num records of 152 bytes), the footer {CompSize, NormSize, Vers = 5, Num, Zero = 0}, then no
// trailer, a 13-byte "QVP2" trailer, or a "QVP3" header with its extra-info block. All numbers
// are little-endian. Nothing read from an archive is trusted: every count, size and offset is
// checked against the real size of the file before anything is allocated or read.
#pragma once

#include "core/diag/exception.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

namespace platform {
class File;
}

class TPak;

// Errors of archive reading: a corrupt directory, a body that does not decode.
class EPakException : public Exception {
    using Exception::Exception;
};

constexpr uint16_t PI_SIGN = 0x0A0D;
constexpr int32_t PakVersion = 5;
constexpr size_t PakItemSize = 152;
constexpr size_t PakFooterSize = 20;
constexpr size_t QVP2TrailerSize = 13;
constexpr size_t QVP3HeaderSize = 6;
constexpr size_t QVP3MaxExtraInfo = 50;
constexpr uint16_t QVP3VERSION = 1;
constexpr size_t PakMaxNameLen = 127;
constexpr size_t XorSeqLen = 5789;
// Deflate cannot shrink data by more than about 1032:1; a zlib body that claims more is forged.
constexpr int64_t MaxZlibRatio = 1032;
// The most entries one archive may hold. Real archives hold tens of thousands; a directory of
// empty records compresses about 1000:1, so without a bound a few megabytes of directory could
// ask for gigabytes of entry lists and many seconds of sorting.
constexpr int64_t PakMaxEntries = 1000000;

// The largest entry read whole into memory, decoded (bytes). A setting: a program that really
// needs bigger entries raises it. An entry above it is refused with an error that says so.
extern int64_t PakMaxInMemoryRead;
// Raises EPakException when `bytes` are more than PakMaxInMemoryRead.
void CheckInMemorySize(int64_t bytes, const std::string& name);

// Storage kinds of an entry body: one byte in the directory. A byte read from a file may name
// none of them; the body decoder refuses such an entry.
enum class TCompType : uint8_t { CT_None = 0, CT_ADPCM = 1, CT_ZLIB = 2, CT_XOR = 3 };
using enum TCompType;

// The bit of the official byte of a block-version "3" trailer that marks an official archive
// (bit 0, as the packer writes it); the other bits are random.
constexpr uint8_t QVP3OfficialMarker = 0x01;

// One entry of an archive directory (152 bytes in the file). In memory PakFile names the linked
// archive that holds the body (nullptr for the object's own archive file or a loose file).
struct TPakItem {
    uint16_t Sign = 0;
    TCompType CompType = CT_None;
    uint8_t Reserved = 0;
    uint32_t Time = 0; // DOS date (high 16 bits) and time (low 16 bits)
    int32_t Size = 0;
    int32_t OrigSize = 0;
    int32_t Pos = 0;
    TPak* PakFile = nullptr;
    std::string FileName; // at most 127 bytes
    // In memory only: the disk path of a loose file's record (Sign 0).
    std::string DiskPath;
};

// The 152 bytes of a record; the name is cut to 127 bytes and zero-filled after it; the
// PakFile field is written as 0.
void EncodePakItem(const TPakItem& item, uint8_t* out);
// Reads a record; false when its name length byte is above 127.
bool DecodePakItem(const uint8_t* in, TPakItem& item);

struct TPakFooter {
    int32_t CompSize = 0;
    int32_t NormSize = 0;
    int32_t Vers = PakVersion;
    int32_t Num = 0;
    int32_t Zero = 0;
};
void EncodePakFooter(const TPakFooter& footer, uint8_t* out);
TPakFooter DecodePakFooter(const uint8_t* in);

// Password and official mark of an archive, from its trailer.
struct TExtraInfo {
    bool UsesPassword = false;
    bool IsOfficial = false;
    std::string Password;
};

// Random access to the bytes of an archive: a file on disk or bytes in memory (tests, fuzzing).
class PakSource {
public:
    virtual ~PakSource() = default;
    virtual int64_t Size() const = 0;
    // Exactly count bytes at offset, or false.
    virtual bool ReadAt(int64_t offset, void* buffer, size_t count) const = 0;
};

class MemoryPakSource : public PakSource {
public:
    MemoryPakSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int64_t Size() const override { return int64_t(size_); }
    bool ReadAt(int64_t offset, void* buffer, size_t count) const override;

private:
    const uint8_t* data_;
    size_t size_;
};

class FilePakSource : public PakSource {
public:
    explicit FilePakSource(const platform::File& file);
    int64_t Size() const override { return size_; }
    bool ReadAt(int64_t offset, void* buffer, size_t count) const override;

private:
    const platform::File& file_;
    int64_t size_;
};

// Trailers. ReadQVP2: true when the last 13 bytes begin "QVP2"; fills the password (the leading
// run of 0-9, A-Z, a-z of the 9 password bytes) and the raw trailer.
bool ReadQVP2(const PakSource& src, TExtraInfo& info, uint8_t* rawHeader13 = nullptr);
// The "QVP3" header searched 6, 7, ... 56 bytes from the end: -j for the first hit at
// end - (j + 6), 0 when there is none.
int FindQVP3(const PakSource& src, uint8_t* rawHeader6 = nullptr);
// Reads the extra-info block right after a "QVP3" header found at distance `start` (as returned
// by FindQVP3) into info; returns the trailer's whole size |start| + 6.
int ReadQVP3Data(const PakSource& src, int start, TExtraInfo& info);
// The official mark of a trailer found by FindQVP3 (block version "2": any non-zero byte,
// "3": the marker bit, anything else: false).
bool ReadQVP3Official(const PakSource& src, int start);

// Everything read from the tail of an archive.
struct PakDirectory {
    TExtraInfo ExtraInfo;
    bool HasQVP2 = false;
    std::array<uint8_t, QVP2TrailerSize> SPakHeader{};
    bool HasQVP3 = false;
    std::array<uint8_t, QVP3HeaderSize> SPakHeaderv2{};
    int32_t TrailerSize = 0;
    TPakFooter Footer;
    int64_t LastHeaderStart = 0; // offset of the compressed directory
    int64_t Count = 0;           // the records the directory holds (known before the first)
    std::vector<TPakItem> Items; // filled by ReadPakDirectory only
};

// Reads the trailer and the footer only (the numbers are not checked: a footer of another
// version is for the caller to judge); an archive too short for a footer raises
// "File <name> has corrupted header.".
void ReadPakTail(const PakSource& src, const std::string& name, PakDirectory& out);
// Reads trailer, footer and directory. A directory that cannot be read whole, does not inflate
// to NormSize bytes or holds records that point outside the file raises
// "File <name> has corrupted header.".
void ReadPakDirectory(const PakSource& src, const std::string& name, PakDirectory& out);
// The same, handing each checked record to `take` in directory order as the directory inflates,
// a few hundred records at a time, instead of collecting them: the reader then holds no more
// than the compressed directory and one piece of it. The directory's size is checked at its end,
// so `take` may have seen records of a directory that is refused after all.
void ReadPakRecords(const PakSource& src, const std::string& name, PakDirectory& out,
                    const std::function<void(TPakItem&&)>& take);

// The compressed directory and footer for the records, ready to be appended after the bodies
// (the trailer is separate: BuildQVP3Trailer).
// `level` is zlib's compression level (the game's writer uses the default, the packer 9).
std::vector<uint8_t> BuildPakDirectory(const std::vector<TPakItem>& items, int level = -1);
// A "QVP3" trailer with block version "3", fresh random cipher parameters and a random official
// byte whose marker bit carries info.IsOfficial.
std::vector<uint8_t> BuildQVP3Trailer(const TExtraInfo& info);
// The same trailer with the header version, cipher parameters and official byte given (the
// marker bit of `official` is then set or cleared by info.IsOfficial): the game's writer and the
// console packer draw them differently.
std::vector<uint8_t> BuildQVP3Trailer(const TExtraInfo& info, uint16_t version, uint8_t num1,
                                      uint8_t num2, uint8_t official);
// Appends the trailer; true when a write failed.
bool WriteQVP3(platform::File& file, const TExtraInfo& info);
// The 16-bit length and the bytes; the text is cut at 65535 bytes.
bool WriteString(platform::File& file, const std::string& text);
// Reads a text written by WriteString; false on a short read.
bool ReadString(platform::File& file, std::string& text);

// The official mark of an archive file (false when it cannot be opened or has no "QVP3"
// trailer).
bool IsQVPOfficial(const std::string& fileName);
bool IsQVPOfficial(const platform::File& file, int start);

// The zlib prefix scramble, in place: for streams of 5 bytes or more, the first 4 bytes (one
// little-endian word) are XORed with the CRC-32 of the rest. Applying it twice restores the
// stream.
void EncryptZLIB(uint8_t* buffer, size_t length);

// The key-stream table, filled once from a fixed seed.
const std::array<uint8_t, XorSeqLen>& XorSeq();
void InitXOR();
// XOR of a body with the table, restarting the table every 5789 bytes; source and destination
// may be the same buffer.
void DoXorBuf(const uint8_t* source, uint8_t* destination, size_t length);
void XorBuf(const uint8_t* source, uint8_t* destination, const uint8_t* table, size_t n);

// CRC-32 (reflected EDB88320, start all ones, result inverted).
uint32_t ComputeCrc(const uint8_t* buffer, size_t length);
// The running register without the final inversion (start with 0xFFFFFFFF).
uint32_t UpdateCRC32(uint32_t start, const uint8_t* buffer, size_t length);
bool FileCRC32(const std::string& fileName, uint32_t& crc);

// zlib (RFC 1950) at `level` (-1: zlib's default), without the prefix scramble.
std::vector<uint8_t> DeflateZlib(const uint8_t* data, size_t length, int level = -1);
// Inflates a whole zlib stream of unknown size, nothing after it; false (and nothing) when it is
// damaged, cut short or would give more than `limit` bytes.
bool InflateBounded(const uint8_t* data, size_t length, size_t limit, std::vector<uint8_t>& out);
// Inflates a zlib stream that must give exactly `expected` bytes; false otherwise. Never
// produces more than `expected` bytes, whatever the stream says.
bool InflateExact(const uint8_t* data, size_t length, size_t expected, std::vector<uint8_t>& out);

// Decodes a stored body in place by its kind (zlib: unscramble and inflate to OrigSize; XOR:
// the key stream; ADPCM: the standard WAV image, with the record's sizes updated; none:
// nothing). Raises "Error decompressing <name>" for a zlib body of the wrong size.
void DecodePakBody(std::vector<uint8_t>& data, TPakItem& item, const std::string& name);
// The decoded bytes of a zlib body: unscrambles `stored` in place and inflates it to the
// record's OrigSize; "Error decompressing <name>" when it does not give exactly that.
std::vector<uint8_t> InflatePakBody(uint8_t* stored, size_t size, const TPakItem& item,
                                    const std::string& name);

} // namespace kelm
