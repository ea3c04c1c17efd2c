// Data packed onto the end of a program file; see exe_pack.h.
#include "core/archive/exe_pack.h"

#include "core/archive/pak_format.h"

#include <cstring>

namespace kelm {

namespace {

// Each byte is widened to uint32_t before it is shifted: a plain p[3] would be promoted to int,
// and a top byte of 0x80 or more shifted by 24 would not fit there. The bytes 10 27 00 00 (hex)
// give 0x2710, which is 10000.
int32_t GetI32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

// Starts at the last byte, the most significant one, and shifts the sum up by 8 before each
// further byte. The work is done unsigned, so only the final cast can yield a negative number,
// which the callers must test for.
int64_t GetI64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return static_cast<int64_t>(v);
}

// Shifts an unsigned copy, so a negative value is written as its two's complement bytes and GetI32
// reads it back unchanged.
void PutI32(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutI64(std::vector<uint8_t>& out, int64_t value) {
    const auto v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

constexpr const char* kDamaged = "The program's packed data is damaged: ";

} // namespace

// Ends in one of three states: packed data found, none found with an empty error, or a damaged
// directory with the error kept. The source is held only in the first, because Extract reads the
// bodies from it later.
bool TEXEFileSystem::Open(std::unique_ptr<TExeSource> source) {
    Close();
    if (!source) return false;
    FSource = std::move(source);
    // Our own trailer (address map, stamp) may follow the packed data.
    const uint64_t end = SizeWithoutTrailer(*FSource);
    uint8_t footer[EXEPACK_FOOTER_SIZE];
    // The size test must come first: `end` is unsigned, so subtracting 17 from a smaller value
    // would wrap round to a huge offset.
    if (end < EXEPACK_FOOTER_SIZE ||
        !FSource->ReadAt(end - EXEPACK_FOOTER_SIZE, footer, sizeof footer) || footer[0] != 8 ||
        std::memcmp(footer + 1, EXEPACK_MARKER, 8) != 0) {
        FSource.reset();
        return false;
    }
    // ReadDirectory may fail with its lists half filled, so they are emptied here. FError is left
    // alone, since it is what tells a damaged directory from an absent one.
    if (!ReadDirectory(end - EXEPACK_FOOTER_SIZE)) {
        FEntries.clear();
        FNames.clear();
        FSource.reset();
        return false;
    }
    FPacked = true;
    return true;
}

bool TEXEFileSystem::ReadDirectory(uint64_t footerPos) {
    uint8_t footer[EXEPACK_FOOTER_SIZE];
    FSource->ReadAt(footerPos, footer, sizeof footer);
    const int64_t dir = GetI64(footer + 9);
    // The directory and every body lie before the footer.
    const auto limit = static_cast<int64_t>(footerPos);
    uint8_t word[4];
    // Written as `limit - 4` rather than `dir + 4` so that an offset near the top of the 64-bit
    // range cannot overflow the comparison.
    if (dir < 0 || dir > limit - 4 || !FSource->ReadAt(uint64_t(dir), word, 4)) {
        FError = std::string(kDamaged) + "the directory lies outside the file";
        return false;
    }
    const int32_t count = GetI32(word);
    int64_t pos = dir + 4;
    // The product is taken in 64 bits, as a large count times 16 overflows 32. The last 4 bytes
    // are kept for the length word of the name block. With the directory at 1008 and the footer at
    // 1053, 1053 - 1012 - 4 = 37 bytes remain: two entries (32) fit, three (48) do not.
    if (count < 0 || int64_t(count) * int64_t(EXEPACK_ENTRY_SIZE) > limit - pos - 4) {
        FError = std::string(kDamaged) + "its entry count " + std::to_string(count) +
                 " does not fit the file";
        return false;
    }
    std::vector<uint8_t> table(size_t(count) * EXEPACK_ENTRY_SIZE);
    if (!table.empty() && !FSource->ReadAt(uint64_t(pos), table.data(), table.size())) {
        FError = std::string(kDamaged) + "its entries cannot be read";
        return false;
    }
    pos += int64_t(table.size());
    FEntries.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = table.data() + size_t(i) * EXEPACK_ENTRY_SIZE;
        TEXEPackEntry& e = FEntries[size_t(i)];
        e.StoredSize = GetI32(p);
        e.UnpackedSize = GetI32(p + 4);
        e.DataOffset = GetI64(p + 8);
        // The stored size is subtracted from the limit instead of added to the offset, which again
        // avoids overflow. Extract depends on this check and does not repeat it.
        const bool stored =
            e.StoredSize >= 0 && e.DataOffset >= 0 && e.DataOffset <= limit - int64_t(e.StoredSize);
        // The ratio bounds the claimed size by the bytes really present, so a tiny body cannot
        // make Extract ask for a huge buffer. Size 0 passes because it marks a stored body.
        const bool unpacked = e.UnpackedSize >= 0 && e.UnpackedSize <= EXEPACK_MAX_UNPACKED &&
                              (e.UnpackedSize == 0 ||
                               int64_t(e.UnpackedSize) <= int64_t(e.StoredSize) * MaxZlibRatio);
        if (!stored || !unpacked) {
            FError = std::string(kDamaged) + "entry " + std::to_string(i) +
                     " lies outside the file or claims an impossible size";
            return false;
        }
    }
    if (!FSource->ReadAt(uint64_t(pos), word, 4)) {
        FError = std::string(kDamaged) + "its name block cannot be read";
        return false;
    }
    const int32_t length = GetI32(word);
    pos += 4;
    if (length < 0 || int64_t(length) > limit - pos) {
        FError = std::string(kDamaged) + "its name block of " + std::to_string(length) +
                 " bytes does not fit the file";
        return false;
    }
    std::string block(size_t(length), '\0');
    if (length > 0 && !FSource->ReadAt(uint64_t(pos), block.data(), block.size())) {
        FError = std::string(kDamaged) + "its name block cannot be read";
        return false;
    }
    // The list gets exactly one name for each entry, so an index into FNames is also valid for
    // FEntries. Entries for which the block has no name keep an empty one, and Find passes over
    // those.
    FNames.assign(size_t(count), std::string());
    size_t k = 0, start = 0;
    // Only a zero byte completes a name: text after the last zero is dropped. The block "a\0bc\0"
    // gives "a" from 0 to 1 and "bc" from 2 to 4.
    for (size_t i = 0; i < block.size() && k < FNames.size(); ++i) {
        if (block[i] != '\0') continue;
        FNames[k++] = block.substr(start, i - start);
        start = i + 1;
    }
    return true;
}

bool TEXEFileSystem::OpenProgram(const std::vector<std::string>& arguments) {
    // arguments[0] is the program itself.
    const std::string file =
        arguments.size() >= 3 && arguments[1] == "-debugexe" ? arguments[2] : "/proc/self/exe";
    return Open(OpenExeSource(file));
}

void TEXEFileSystem::Close() {
    FEntries.clear();
    FNames.clear();
    FPacked = false;
    FSource.reset();
    FError.clear();
}

// A null result means the name is unknown. An entry that is listed but does not read or inflate
// still gives a stream, an empty one, because Extract reports failure that way. Of equal names the
// first listed wins.
std::unique_ptr<TMemoryStream> TEXEFileSystem::Find(const std::string& rawName) const {
    if (!FPacked || rawName.empty()) return nullptr;
    const std::string name = rawName[0] == '\\' ? rawName.substr(1) : rawName;
    for (size_t i = 0; i < FNames.size(); ++i)
        if (!FNames[i].empty() && FNames[i] == name) return Extract(static_cast<int32_t>(i));
    return nullptr;
}

std::unique_ptr<TMemoryStream> TEXEFileSystem::Extract(int32_t index) const {
    auto stream = std::make_unique<TMemoryStream>();
    if (!FSource || index < 0 || index >= Count()) return stream;
    const TEXEPackEntry& e = FEntries[size_t(index)];
    std::vector<uint8_t> stored(size_t(e.StoredSize));
    if (!stored.empty() && !FSource->ReadAt(uint64_t(e.DataOffset), stored.data(), stored.size()))
        return stream;
    if (e.UnpackedSize == 0) {
        stream->Memory() = std::move(stored);
        return stream;
    }
    std::vector<uint8_t> out;
    // The stream takes the bytes only after the whole body has inflated to the announced size, so
    // a partial result is never handed out.
    if (InflateExact(stored.data(), stored.size(), size_t(e.UnpackedSize), out))
        stream->Memory() = std::move(out);
    return stream;
}

// Constructed at the first call and shared by all callers afterwards.
TEXEFileSystem& EXEFileSystem() {
    static TEXEFileSystem instance;
    return instance;
}

std::vector<uint8_t> BuildExePack(uint64_t fileSize, const std::vector<TEXEPackFile>& files,
                                  bool deflate) {
    std::vector<uint8_t> out;
    std::vector<TEXEPackEntry> entries;
    for (const TEXEPackFile& f : files) {
        TEXEPackEntry e;
        // Taken before the body is appended: offsets count from the start of the file the pack
        // will follow. With fileSize 1000 and stored bodies of 3 and 5 bytes, the entries get 1000
        // and 1003, and the directory starts at 1008.
        e.DataOffset = static_cast<int64_t>(fileSize + out.size());
        // An unpacked size of 0 means stored bytes, so an empty file is stored as it is.
        if (deflate && !f.Bytes.empty()) {
            const std::vector<uint8_t> packed = DeflateZlib(f.Bytes.data(), f.Bytes.size());
            e.StoredSize = static_cast<int32_t>(packed.size());
            e.UnpackedSize = static_cast<int32_t>(f.Bytes.size());
            out.insert(out.end(), packed.begin(), packed.end());
        } else {
            e.StoredSize = static_cast<int32_t>(f.Bytes.size());
            out.insert(out.end(), f.Bytes.begin(), f.Bytes.end());
        }
        entries.push_back(e);
    }
    // Must be computed before the entry count is written, since `out` grows with every Put call.
    // The footer repeats this value as its last field.
    const auto dir = static_cast<int64_t>(fileSize + out.size());
    PutI32(out, static_cast<int32_t>(entries.size()));
    for (const TEXEPackEntry& e : entries) {
        PutI32(out, e.StoredSize);
        PutI32(out, e.UnpackedSize);
        PutI64(out, e.DataOffset);
    }
    std::string names;
    for (const TEXEPackFile& f : files)
        names += f.Name + '\0';
    PutI32(out, static_cast<int32_t>(names.size()));
    out.insert(out.end(), names.begin(), names.end());
    out.push_back(8);
    out.insert(out.end(), EXEPACK_MARKER, EXEPACK_MARKER + 8);
    PutI64(out, dir);
    return out;
}

} // namespace kelm
