// The updater's appended package; see update_pak.h.
#include "tools/updater/update_pak.h"

#include <array>
#include <zlib.h>

namespace kelm::updater {

namespace {

uint32_t Read32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

uint64_t Read64(const std::string& b, size_t at) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

void Put(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::vector<TUpdatePakEntry> ReadUpakDirectory(const std::string& tail, uint64_t fileSize) {
    if (tail.size() < kUpakTrailerSize || fileSize < tail.size()) return {};
    const size_t t = tail.size() - kUpakTrailerSize;
    if (tail[t] != 4 || tail.compare(t + 1, 4, "UPAK") != 0 || tail[t + 10] != 0) return {};
    const auto n = static_cast<int32_t>(Read32(tail, t + 6));
    if (n < 1) return {};
    const uint64_t directorySize = uint64_t(n) * kUpakEntrySize;
    if (directorySize > t) return {};
    const size_t d = t - static_cast<size_t>(directorySize);
    const uint64_t directoryOffset = fileSize - kUpakTrailerSize - directorySize;
    std::vector<TUpdatePakEntry> entries;
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = d + static_cast<size_t>(i) * kUpakEntrySize;
        const auto length = static_cast<unsigned char>(tail[at]);
        if (length > kUpakNameSize) return {};
        TUpdatePakEntry e;
        e.Name = tail.substr(at + 1, length);
        e.StoredSize = static_cast<int64_t>(Read64(tail, at + 1 + kUpakNameSize));
        e.DataOffset = static_cast<int64_t>(Read64(tail, at + 1 + kUpakNameSize + 8));
        // The data lies before the directory.
        if (e.StoredSize < 0 || e.DataOffset < 0 ||
            static_cast<uint64_t>(e.DataOffset) > directoryOffset ||
            static_cast<uint64_t>(e.StoredSize) > directoryOffset - uint64_t(e.DataOffset))
            return {};
        entries.push_back(std::move(e));
    }
    return entries;
}

std::optional<std::string> InflateUpakEntry(const std::string& data) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    std::string out;
    std::array<unsigned char, 32768> block{};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = block.data();
        z.avail_out = static_cast<uInt>(block.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const size_t produced = block.size() - z.avail_out;
        if (produced > kMaxEntryBytes - out.size()) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(reinterpret_cast<const char*>(block.data()), produced);
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) rc = Z_BUF_ERROR; // cut short
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

TUpdatePak::TUpdatePak(const std::string& fileName) : file_(fileName, std::ios::binary) {
    if (!file_) return;
    file_.seekg(0, std::ios::end);
    const std::streamoff size = file_.tellg();
    if (size < static_cast<std::streamoff>(kUpakTrailerSize)) return;
    fileSize_ = static_cast<uint64_t>(size);
    std::string trailer(kUpakTrailerSize, '\0');
    file_.seekg(size - static_cast<std::streamoff>(kUpakTrailerSize));
    if (!file_.read(trailer.data(), static_cast<std::streamsize>(trailer.size()))) return;
    const auto n = static_cast<int32_t>(Read32(trailer, 6));
    if (n < 1) return;
    const uint64_t tailSize = uint64_t(n) * kUpakEntrySize + kUpakTrailerSize;
    if (tailSize > fileSize_) return;
    std::string tail(static_cast<size_t>(tailSize), '\0');
    file_.seekg(static_cast<std::streamoff>(fileSize_ - tailSize));
    if (!file_.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return;
    entries_ = ReadUpakDirectory(tail, fileSize_);
}

std::optional<std::string> TUpdatePak::Extract(const std::string& name) {
    for (const TUpdatePakEntry& e : entries_) {
        if (e.Name != name) continue;
        // The stored size bounds what is read: the stream ends within it.
        if (static_cast<uint64_t>(e.StoredSize) > kMaxEntryBytes) return std::nullopt;
        std::string data(static_cast<size_t>(e.StoredSize), '\0');
        file_.clear();
        file_.seekg(e.DataOffset);
        if (!file_.read(data.data(), static_cast<std::streamsize>(data.size())))
            return std::nullopt;
        return InflateUpakEntry(data);
    }
    return std::nullopt;
}

bool AppendUpdatePak(const std::string& fileName,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
    std::fstream f(fileName, std::ios::binary | std::ios::in | std::ios::out | std::ios::ate);
    if (!f) return false;
    auto offset = static_cast<uint64_t>(f.tellp());
    std::string data, directory;
    for (const auto& [name, contents] : entries) {
        if (name.size() > kUpakNameSize) return false;
        uLongf size = compressBound(static_cast<uLong>(contents.size()));
        std::string packed(size, '\0');
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                      reinterpret_cast<const Bytef*>(contents.data()),
                      static_cast<uLong>(contents.size()), Z_BEST_COMPRESSION) != Z_OK)
            return false;
        packed.resize(size);
        directory += static_cast<char>(name.size());
        directory += name;
        directory.append(kUpakNameSize - name.size(), '\0');
        Put(directory, packed.size(), 8);
        Put(directory, offset, 8);
        offset += packed.size();
        data += packed;
    }
    std::string trailer;
    trailer += '\x04';
    trailer += "UPAK";
    trailer += '\x01';
    Put(trailer, entries.size(), 4);
    trailer += '\0';
    f << data << directory << trailer;
    return static_cast<bool>(f.flush());
}

} // namespace kelm::updater
