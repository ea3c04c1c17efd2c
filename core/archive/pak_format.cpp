// Records, footer, trailers, directory reading and the body codecs of the ".QVP" format.
#include "core/archive/pak_format.h"

#include "core/archive/crc32.h"
#include "core/archive/pak_cipher.h"
#include "core/archive/wav_entry.h"
#include "core/text/little_endian.h"
#include "platform/file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <zlib.h>

namespace kelm {

namespace {

bool IsPasswordChar(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The program's generator for the key stream: a 32-bit linear congruential generator
// (multiplier 134775813, increment 1); Random(256) takes the high byte of the product.
class KeyStreamRandom {
public:
    explicit KeyStreamRandom(uint32_t seed) : seed_(seed) {}
    uint8_t NextByte() {
        seed_ = seed_ * 134775813u + 1u;
        return uint8_t((uint64_t(seed_) * 256u) >> 32);
    }

private:
    uint32_t seed_;
};

constexpr uint32_t XorSeqSeed = 0x4B454C4Du; // "KELM"

std::array<uint8_t, XorSeqLen> MakeXorSeq() {
    std::array<uint8_t, XorSeqLen> table{};
    KeyStreamRandom random(XorSeqSeed);
    for (auto& b : table)
        b = random.NextByte();
    return table;
}

// The extra-info block right after a "QVP3" header at distance start (<= 0) from the end.
struct ExtraBlock {
    bool Valid = false;
    char Version = 0;
    uint8_t Num1 = 0, Num2 = 0;
    std::string Enciphered;
    bool HasOfficialByte = false;
    uint8_t Official = 0;
};

ExtraBlock ReadExtraBlock(const PakSource& src, int start) {
    ExtraBlock block;
    const int64_t size = src.Size();
    const int64_t blockStart = size + start; // right after the 6-byte header
    const int64_t blockLen = -int64_t(start);
    if (blockLen < 4 || blockStart < 0 || blockLen > int64_t(QVP3MaxExtraInfo)) return block;
    uint8_t bytes[QVP3MaxExtraInfo];
    if (!src.ReadAt(blockStart, bytes, size_t(blockLen))) return block;
    if (std::memcmp(bytes, "EIH", 3) != 0) return block;
    block.Version = char(bytes[3]);
    if (block.Version != '1' && block.Version != '2' && block.Version != '3') return block;
    if (blockLen < 8) return block;
    block.Num1 = bytes[4];
    block.Num2 = bytes[5];
    const int64_t len = Get16(bytes + 6);
    if (8 + len > blockLen) return block;
    block.Enciphered.assign(reinterpret_cast<const char*>(bytes + 8), size_t(len));
    if (block.Version != '1') {
        if (8 + len + 1 > blockLen) return block;
        block.HasOfficialByte = true;
        block.Official = bytes[8 + len];
    }
    block.Valid = true;
    return block;
}

bool OfficialFromBlock(const ExtraBlock& block) {
    if (!block.Valid || !block.HasOfficialByte) return false;
    if (block.Version == '2') return block.Official != 0;
    return (block.Official & QVP3OfficialMarker) != 0;
}

[[noreturn]] void CorruptHeader(const std::string& name) {
    throw EPakException("File " + name + " has corrupted header.");
}

} // namespace

void EncodePakItem(const TPakItem& item, uint8_t* out) {
    std::memset(out, 0, PakItemSize);
    Put16(out + 0, item.Sign);
    out[2] = uint8_t(item.CompType);
    out[3] = 0;
    Put32(out + 4, item.Time);
    Put32(out + 8, uint32_t(item.Size));
    Put32(out + 12, uint32_t(item.OrigSize));
    Put32(out + 16, uint32_t(item.Pos));
    Put32(out + 20, 0);
    size_t len = std::min(item.FileName.size(), PakMaxNameLen);
    out[24] = uint8_t(len);
    std::memcpy(out + 25, item.FileName.data(), len);
}

bool DecodePakItem(const uint8_t* in, TPakItem& item) {
    item.Sign = Get16(in + 0);
    item.CompType = TCompType(in[2]);
    item.Reserved = in[3];
    item.Time = Get32(in + 4);
    item.Size = int32_t(Get32(in + 8));
    item.OrigSize = int32_t(Get32(in + 12));
    item.Pos = int32_t(Get32(in + 16));
    item.PakFile = nullptr;
    const size_t len = in[24];
    if (len > PakMaxNameLen) return false;
    item.FileName.assign(reinterpret_cast<const char*>(in + 25), len);
    return true;
}

void EncodePakFooter(const TPakFooter& footer, uint8_t* out) {
    Put32(out + 0, uint32_t(footer.CompSize));
    Put32(out + 4, uint32_t(footer.NormSize));
    Put32(out + 8, uint32_t(footer.Vers));
    Put32(out + 12, uint32_t(footer.Num));
    Put32(out + 16, uint32_t(footer.Zero));
}

TPakFooter DecodePakFooter(const uint8_t* in) {
    TPakFooter f;
    f.CompSize = int32_t(Get32(in + 0));
    f.NormSize = int32_t(Get32(in + 4));
    f.Vers = int32_t(Get32(in + 8));
    f.Num = int32_t(Get32(in + 12));
    f.Zero = int32_t(Get32(in + 16));
    return f;
}

bool MemoryPakSource::ReadAt(int64_t offset, void* buffer, size_t count) const {
    if (offset < 0 || uint64_t(offset) > size_ || count > size_ - size_t(offset)) return false;
    if (count) std::memcpy(buffer, data_ + offset, count);
    return true;
}

FilePakSource::FilePakSource(const platform::File& file) : file_(file), size_(file.Size()) {}

bool FilePakSource::ReadAt(int64_t offset, void* buffer, size_t count) const {
    return file_.ReadExactAt(offset, buffer, count);
}

bool ReadQVP2(const PakSource& src, TExtraInfo& info, uint8_t* rawHeader13) {
    const int64_t size = src.Size();
    uint8_t bytes[QVP2TrailerSize];
    if (size < int64_t(QVP2TrailerSize) ||
        !src.ReadAt(size - int64_t(QVP2TrailerSize), bytes, QVP2TrailerSize))
        return false;
    if (std::memcmp(bytes, "QVP2", 4) != 0) return false;
    if (rawHeader13) std::memcpy(rawHeader13, bytes, QVP2TrailerSize);
    std::string password;
    for (size_t i = 4; i < QVP2TrailerSize && IsPasswordChar(bytes[i]); ++i)
        password.push_back(char(bytes[i]));
    info.Password = password;
    info.UsesPassword = !password.empty();
    return true;
}

int FindQVP3(const PakSource& src, uint8_t* rawHeader6) {
    const int64_t size = src.Size();
    for (int j = 0; j <= int(QVP3MaxExtraInfo); ++j) {
        const int64_t at = size - (j + int64_t(QVP3HeaderSize));
        if (at < 0) break;
        uint8_t header[QVP3HeaderSize];
        if (!src.ReadAt(at, header, QVP3HeaderSize)) break;
        if (std::memcmp(header, "QVP3", 4) == 0) {
            if (rawHeader6) std::memcpy(rawHeader6, header, QVP3HeaderSize);
            // A header at the very end (j = 0) is reported as 0 too, which reads as "none":
            // a trailer without its extra-info block carries nothing.
            return -j;
        }
    }
    return 0;
}

int ReadQVP3Data(const PakSource& src, int start, TExtraInfo& info) {
    ExtraBlock block = ReadExtraBlock(src, start);
    if (block.Valid) {
        info.IsOfficial = false;
        info.Password = DecryptWithBrenn(block.Enciphered, block.Num1, block.Num2);
        info.UsesPassword = !info.Password.empty();
        if (block.Version == '2' || block.Version == '3')
            info.IsOfficial = OfficialFromBlock(block);
    }
    return -start + int(QVP3HeaderSize);
}

bool ReadQVP3Official(const PakSource& src, int start) {
    return OfficialFromBlock(ReadExtraBlock(src, start));
}

void ReadPakTail(const PakSource& src, const std::string& name, PakDirectory& out) {
    out = PakDirectory{};
    const int64_t size = src.Size();
    if (size < 0) CorruptHeader(name);

    int64_t ho = 0;
    if (ReadQVP2(src, out.ExtraInfo, out.SPakHeader.data())) {
        out.HasQVP2 = true;
        ho = int64_t(QVP2TrailerSize);
    } else if (int j = FindQVP3(src, out.SPakHeaderv2.data()); j != 0) {
        out.HasQVP3 = true;
        ho = ReadQVP3Data(src, j, out.ExtraInfo);
    }
    out.TrailerSize = int32_t(ho);

    uint8_t footerBytes[PakFooterSize];
    if (size < ho + int64_t(PakFooterSize) ||
        !src.ReadAt(size - ho - int64_t(PakFooterSize), footerBytes, PakFooterSize))
        CorruptHeader(name);
    out.Footer = DecodePakFooter(footerBytes);
}

void ReadPakRecords(const PakSource& src, const std::string& name, PakDirectory& out,
                    const std::function<void(TPakItem&&)>& take) {
    ReadPakTail(src, name, out);
    const int64_t size = src.Size();
    const int64_t ho = out.TrailerSize;
    TPakFooter& f = out.Footer;
    int64_t num = f.Num;
    if (f.Vers != PakVersion || f.Zero != 0)
        num = 1; // an older directory: only its first record is trusted

    const int64_t available = size - ho - int64_t(PakFooterSize);
    if (f.CompSize < 0 || f.NormSize < 0 || num < 0 || int64_t(f.CompSize) > available)
        CorruptHeader(name);
    if (int64_t(f.NormSize) > int64_t(f.CompSize) * MaxZlibRatio + 64) CorruptHeader(name);
    if (num * int64_t(PakItemSize) > int64_t(f.NormSize)) CorruptHeader(name);
    if (num > PakMaxEntries)
        throw EPakException("File " + name + " has " + std::to_string(num) +
                            " entries, more than an archive may hold (" +
                            std::to_string(PakMaxEntries) + ")");
    out.LastHeaderStart = available - f.CompSize;
    out.Count = num;
    if (f.CompSize == 0 && f.NormSize == 0) {
        if (num > 0) CorruptHeader(name);
        return;
    }

    std::vector<uint8_t> compressed;
    try {
        compressed.resize(size_t(f.CompSize));
    } catch (const std::bad_alloc&) {
        CorruptHeader(name);
    }
    if (!src.ReadAt(out.LastHeaderStart, compressed.data(), compressed.size())) CorruptHeader(name);

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) CorruptHeader(name);
    struct End {
        z_stream& zs;
        ~End() { inflateEnd(&zs); }
    } end{zs};
    zs.next_in = compressed.data();
    zs.avail_in = uInt(compressed.size());
    // One piece of the directory: whole records are taken from its front, a cut record waits
    // for the rest of its bytes.
    constexpr size_t PieceRecords = 512;
    std::vector<uint8_t> piece(PieceRecords * PakItemSize);
    const uint64_t expected = uint64_t(f.NormSize);
    size_t filled = 0;
    int64_t taken = 0;
    for (;;) {
        // Never more than NormSize in all; one byte past it shows a stream that goes on.
        const uint64_t left = expected - zs.total_out;
        const size_t room = piece.size() - filled;
        uint8_t probe = 0;
        const bool full = left == 0;
        zs.next_out = full ? &probe : piece.data() + filled;
        zs.avail_out = full ? 1u : uInt(std::min<uint64_t>(room, left));
        const uLong before = zs.total_out;
        const uInt inBefore = zs.avail_in;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        if (full) {
            if (rc != Z_STREAM_END || zs.total_out != expected) CorruptHeader(name);
            break;
        }
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) CorruptHeader(name);
        filled += size_t(zs.total_out - before);
        size_t at = 0;
        for (; filled - at >= PakItemSize; at += PakItemSize) {
            if (taken >= num) continue; // bytes past the trusted records are only counted
            TPakItem item;
            if (!DecodePakItem(piece.data() + at, item)) CorruptHeader(name);
            // Bodies lie before the directory; a record that points elsewhere is forged.
            if (item.Size < 0 || item.OrigSize < 0 || item.Pos < 0 ||
                int64_t(item.Pos) + int64_t(item.Size) > out.LastHeaderStart)
                CorruptHeader(name);
            if (item.CompType == CT_ZLIB &&
                int64_t(item.OrigSize) > int64_t(item.Size) * MaxZlibRatio + 64)
                CorruptHeader(name);
            ++taken;
            take(std::move(item));
        }
        std::memmove(piece.data(), piece.data() + at, filled - at);
        filled -= at;
        if (rc == Z_STREAM_END) {
            if (zs.total_out != expected) CorruptHeader(name);
            break;
        }
        if (zs.total_out == before && (zs.avail_in == 0 || zs.avail_in == inBefore))
            CorruptHeader(name); // the stream ends early, or makes no progress
    }
    if (taken != num) CorruptHeader(name);
}

void ReadPakDirectory(const PakSource& src, const std::string& name, PakDirectory& out) {
    std::vector<TPakItem> items;
    ReadPakRecords(src, name, out, [&](TPakItem&& item) {
        if (items.empty()) items.reserve(size_t(out.Count));
        items.push_back(std::move(item));
    });
    out.Items = std::move(items);
}

std::vector<uint8_t> BuildPakDirectory(const std::vector<TPakItem>& items, int level) {
    std::vector<uint8_t> records(items.size() * PakItemSize);
    for (size_t i = 0; i < items.size(); ++i)
        EncodePakItem(items[i], records.data() + i * PakItemSize);
    std::vector<uint8_t> out = DeflateZlib(records.data(), records.size(), level);
    TPakFooter footer;
    footer.CompSize = int32_t(out.size());
    footer.NormSize = int32_t(records.size());
    footer.Vers = PakVersion;
    footer.Num = int32_t(items.size());
    footer.Zero = 0;
    uint8_t bytes[PakFooterSize];
    EncodePakFooter(footer, bytes);
    out.insert(out.end(), bytes, bytes + PakFooterSize);
    return out;
}

std::vector<uint8_t> BuildQVP3Trailer(const TExtraInfo& info) {
    // Cipher parameters and the official byte's spare bits only need to differ between
    // archives; they are not a secret.
    std::mt19937 trailerNoise(
        uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> param(2, 6), byte(0, 255);
    const uint8_t num1 = uint8_t(param(trailerNoise));
    const uint8_t num2 = uint8_t(param(trailerNoise));
    return BuildQVP3Trailer(info, QVP3VERSION, num1, num2, uint8_t(byte(trailerNoise)));
}

std::vector<uint8_t> BuildQVP3Trailer(const TExtraInfo& info, uint16_t version, uint8_t num1,
                                      uint8_t num2, uint8_t official) {
    std::string password = info.Password.substr(0, QVP3MaxExtraInfo - 9);
    std::string enciphered = EncryptWithBrenn(password, num1, num2);

    std::vector<uint8_t> out{'Q', 'V', 'P', '3'};
    out.push_back(uint8_t(version));
    out.push_back(uint8_t(version >> 8));
    for (const char c : {'E', 'I', 'H', '3'})
        out.push_back(uint8_t(c));
    out.push_back(num1);
    out.push_back(num2);
    out.push_back(uint8_t(enciphered.size()));
    out.push_back(uint8_t(enciphered.size() >> 8));
    out.insert(out.end(), enciphered.begin(), enciphered.end());
    if (info.IsOfficial)
        official |= QVP3OfficialMarker;
    else
        official &= uint8_t(~QVP3OfficialMarker);
    out.push_back(official);
    return out;
}

bool WriteQVP3(platform::File& file, const TExtraInfo& info) {
    std::vector<uint8_t> trailer = BuildQVP3Trailer(info);
    return file.Write(trailer.data(), trailer.size()) != int64_t(trailer.size());
}

bool WriteString(platform::File& file, const std::string& text) {
    const size_t len = std::min<size_t>(text.size(), 0xFFFF);
    uint8_t head[2];
    Put16(head, uint16_t(len));
    return file.Write(head, 2) == 2 && file.Write(text.data(), len) == int64_t(len);
}

bool ReadString(platform::File& file, std::string& text) {
    uint8_t head[2];
    if (file.Read(head, 2) != 2) return false;
    text.resize(Get16(head));
    return file.Read(text.data(), text.size()) == int64_t(text.size());
}

bool IsQVPOfficial(const platform::File& file, int start) {
    FilePakSource src(file);
    return ReadQVP3Official(src, start);
}

bool IsQVPOfficial(const std::string& fileName) {
    platform::File file;
    if (!file.Open(fileName, platform::File::Mode::Read)) return false;
    FilePakSource src(file);
    int j = FindQVP3(src);
    return j != 0 && ReadQVP3Official(src, j);
}

void EncryptZLIB(uint8_t* buffer, size_t length) {
    if (length < 5) return;
    const uint32_t crc = ComputeCrc(buffer + 4, length - 4);
    Put32(buffer, Get32(buffer) ^ crc);
}

const std::array<uint8_t, XorSeqLen>& XorSeq() {
    static const std::array<uint8_t, XorSeqLen> table = MakeXorSeq();
    return table;
}

void InitXOR() {
    (void)XorSeq();
}

void XorBuf(const uint8_t* source, uint8_t* destination, const uint8_t* table, size_t n) {
    for (size_t i = 0; i < n; ++i)
        destination[i] = source[i] ^ table[i];
}

void DoXorBuf(const uint8_t* source, uint8_t* destination, size_t length) {
    const uint8_t* table = XorSeq().data();
    for (size_t done = 0; done < length; done += XorSeqLen)
        XorBuf(source + done, destination + done, table, std::min(XorSeqLen, length - done));
}

uint32_t ComputeCrc(const uint8_t* buffer, size_t length) {
    return Crc32(0, buffer, length);
}

uint32_t UpdateCRC32(uint32_t start, const uint8_t* buffer, size_t length) {
    // zlib inverts on the way in and out; the running register is the uninverted value.
    return ~Crc32(~start, buffer, length);
}

bool FileCRC32(const std::string& fileName, uint32_t& crc) {
    platform::File file;
    if (!file.Open(fileName, platform::File::Mode::Read)) return false;
    std::vector<uint8_t> buffer(1 << 16);
    uint32_t value = 0;
    for (;;) {
        int64_t n = file.Read(buffer.data(), buffer.size());
        if (n < 0) return false;
        if (n == 0) break;
        value = Crc32(value, buffer.data(), size_t(n));
    }
    crc = value;
    return true;
}

std::vector<uint8_t> DeflateZlib(const uint8_t* data, size_t length, int level) {
    z_stream zs{};
    if (deflateInit(&zs, level) != Z_OK) throw EPakException("zlib: deflateInit failed");
    std::vector<uint8_t> out(deflateBound(&zs, uLong(length)));
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(length);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw EPakException("zlib: deflate failed");
    return out;
}

int64_t PakMaxInMemoryRead = int64_t(1) << 30;

void CheckInMemorySize(int64_t bytes, const std::string& name) {
    if (bytes > PakMaxInMemoryRead)
        throw EPakException("Entry " + name + " is too large to be read into memory (" +
                            std::to_string(bytes) + " bytes, at most " +
                            std::to_string(PakMaxInMemoryRead) + ")");
}

bool InflateExact(const uint8_t* data, size_t length, size_t expected, std::vector<uint8_t>& out) {
    out.clear();
    if (length > std::numeric_limits<uInt>::max()) return false;
    // The size is known: one allocation of exactly that much. Growing by doubling would need up
    // to three times the size at once, and the callers have already bounded `expected` by what
    // deflate can reach from `length` bytes and by the in-memory limit.
    try {
        out.resize(expected);
    } catch (const std::bad_alloc&) {
        return false;
    }
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(length);
    bool ok = false;
    for (;;) {
        if (zs.total_out == expected) {
            // Full: the stream must end here without another byte.
            uint8_t probe;
            zs.next_out = &probe;
            zs.avail_out = 1;
            const int rc = inflate(&zs, Z_NO_FLUSH);
            ok = rc == Z_STREAM_END && zs.total_out == expected;
            break;
        }
        zs.next_out = out.data() + zs.total_out;
        zs.avail_out = uInt(std::min<size_t>(expected - zs.total_out, 1u << 30));
        const uLong before = zs.total_out;
        const uInt inBefore = zs.avail_in;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            ok = zs.total_out == expected;
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;
        if (zs.total_out == before && (zs.avail_in == 0 || zs.avail_in == inBefore))
            break; // the stream ends early, or makes no progress
    }
    inflateEnd(&zs);
    if (!ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return ok;
}

bool InflateBounded(const uint8_t* data, size_t length, size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    if (length > std::numeric_limits<uInt>::max()) return false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(length);
    bool ok = false;
    std::vector<uint8_t> chunk(1 << 16);
    for (;;) {
        zs.next_out = chunk.data();
        zs.avail_out = uInt(chunk.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const size_t got = chunk.size() - zs.avail_out;
        if (out.size() + got > limit) break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        if (rc == Z_STREAM_END) {
            ok = zs.avail_in == 0;
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;
        if (got == 0) break; // the stream ends early, or makes no progress
    }
    inflateEnd(&zs);
    if (!ok) out.clear();
    return ok;
}

std::vector<uint8_t> InflatePakBody(uint8_t* stored, size_t size, const TPakItem& item,
                                    const std::string& name) {
    CheckInMemorySize(item.OrigSize, name);
    EncryptZLIB(stored, size);
    std::vector<uint8_t> out;
    if (item.OrigSize < 0 || !InflateExact(stored, size, size_t(item.OrigSize), out))
        throw EPakException("Error decompressing " + name);
    return out;
}

void DecodePakBody(std::vector<uint8_t>& data, TPakItem& item, const std::string& name) {
    switch (item.CompType) {
    case CT_ZLIB: {
        std::vector<uint8_t> out = InflatePakBody(data.data(), data.size(), item, name);
        data.swap(out);
        break;
    }
    case CT_XOR:
        DoXorBuf(data.data(), data.data(), data.size());
        break;
    case CT_ADPCM: {
        CheckInMemorySize(item.OrigSize, name);
        // The sample count in the stored header comes from outside: it may not claim more than
        // the source file held.
        if (data.size() >= size_t(WAV_HDR_SIZE)) {
            const TWavHdr hdr = TWavHdr::Read(data.data());
            // ADPCM makes 4 bytes of samples of every code byte, raw samples are stored as
            // they are: nothing stored can claim more than four times its size.
            const int64_t bound = (int64_t(data.size()) - WAV_HDR_SIZE) * 4;
            if (hdr.DtSize < 0 || int64_t(hdr.DtSize) > int64_t(item.OrigSize) ||
                int64_t(hdr.DtSize) > bound)
                throw EWavException(InvalidWavMessage(name));
        }
        std::vector<uint8_t> image = UncompressWAV(data.data(), data.size(), name);
        data.swap(image);
        item.Size = int32_t(data.size());
        item.OrigSize = int32_t(data.size());
        break;
    }
    case CT_None:
        break;
    default: // a byte from the file that names no storage kind
        throw EPakException("Unknown storage kind " + std::to_string(int(item.CompType)) + " of " +
                            name);
    }
}

} // namespace kelm
