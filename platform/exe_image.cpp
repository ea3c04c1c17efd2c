// ELF section lookup: header, section header table, section-name string table.
#include "platform/exe_image.h"

#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace kelm::platform {

namespace {

// Finds a named section by following offsets: the file header locates the section header table,
// one entry of that table locates the section names, and the matching entry locates the bytes. The
// Get functions build little-endian numbers byte by byte, so the host's byte order and alignment
// don't matter. They check no bounds, so ReadElfSection uses them only on buffers whose size it
// has already established.
uint16_t Get16(const std::string& d, uint64_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(d[at]) |
                                 static_cast<unsigned char>(d[at + 1]) << 8);
}
uint32_t Get32(const std::string& d, uint64_t at) {
    return static_cast<uint32_t>(Get16(d, at)) | static_cast<uint32_t>(Get16(d, at + 2)) << 16;
}
uint64_t Get64(const std::string& d, uint64_t at) {
    return static_cast<uint64_t>(Get32(d, at)) | static_cast<uint64_t>(Get32(d, at + 4)) << 32;
}

// Subtracts rather than adds, so a huge offset plus size cannot wrap around: with total 100,
// offset 90 and size 20 fail because 20 > 10.
bool Fits(uint64_t offset, uint64_t size, uint64_t total) {
    return offset <= total && size <= total - offset;
}

constexpr uint64_t kHeaderSize = 64;
constexpr uint64_t kSectionHeaderSize = 64;
constexpr uint32_t kSectionNoBits = 8; // SHT_NOBITS: no bytes in the file

} // namespace

std::string ExePath() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating zero, so the length has to come from its result.
    return std::string(buffer.data(), static_cast<size_t>(n));
}

bool ReadElfSection(const std::string& fileName, const std::string& sectionName,
                    std::string& contents) {
    contents.clear();
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so this position is the file's size.
    const std::streamoff end = in.tellg();
    if (end < 0) return false;
    const uint64_t total = static_cast<uint64_t>(end);
    // Reads only the parts it needs: the program file may be large.
    auto read = [&](uint64_t offset, uint64_t size, std::string& out) {
        if (!Fits(offset, size, total)) return false;
        out.assign(static_cast<size_t>(size), '\0');
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(size)));
    };
    std::string h;
    // ELF magic, 64-bit class, little-endian data.
    if (!read(0, kHeaderSize, h) ||
        std::memcmp(h.data(),
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        h[4] != 2 || h[5] != 1)
        return false;
    const uint64_t shoff = Get64(h, 0x28);
    const uint16_t shentsize = Get16(h, 0x3A);
    const uint16_t shnum = Get16(h, 0x3C);
    const uint16_t shstrndx = Get16(h, 0x3E);
    // Entries may be larger than the 64 bytes used here, so the table is stepped through by
    // shentsize.
    if (shentsize < kSectionHeaderSize || shnum == 0 || shstrndx >= shnum) return false;
    std::string table;
    if (!read(shoff, static_cast<uint64_t>(shentsize) * shnum, table)) return false;
    auto header = [&](uint16_t i) { return static_cast<uint64_t>(i) * shentsize; };
    std::string names;
    if (!read(Get64(table, header(shstrndx) + 0x18), Get64(table, header(shstrndx) + 0x20), names))
        return false;
    for (uint16_t i = 0; i < shnum; ++i) {
        const uint64_t at = header(i);
        const uint32_t nameAt = Get32(table, at);
        if (nameAt >= names.size()) continue;
        const size_t nul = names.find('\0', nameAt);
        // Compares up to the terminating zero, so ".text" doesn't match ".text.hot". An offset may
        // point inside a longer name: ".rela.text" from its sixth character reads ".text".
        if (nul == std::string::npos || names.compare(nameAt, nul - nameAt, sectionName) != 0)
            continue;
        // Such a section has a size but nothing stored to read.
        if (Get32(table, at + 4) == kSectionNoBits) return false;
        return read(Get64(table, at + 0x18), Get64(table, at + 0x20), contents);
    }
    return false;
}

} // namespace kelm::platform
