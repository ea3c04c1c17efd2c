// Hand-built archives for the tools' tests: stored bodies at chosen places, with junk between
// them where a test needs wasted space, and the real directory, footer and trailer writers (a
// trailer that carries a password and the official mark when a test asks for them).
#pragma once

#include "core/archive/pak_format.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelm::test {

struct TBody {
    std::string Name;
    std::string Data;
    size_t JunkBefore = 0; // stale bytes written before the body
};

// Writes the archive and returns its bytes: 4 zero bytes, then each body (stored as it is), then
// the directory with its footer and a "QVP3" trailer.
inline std::string WriteArchive(const std::filesystem::path& path, const std::vector<TBody>& bodies,
                                const TExtraInfo& info = {}) {
    std::string bytes(4, '\0');
    std::vector<TPakItem> items;
    for (const TBody& body : bodies) {
        bytes.append(body.JunkBefore, '#');
        TPakItem item;
        item.Sign = PI_SIGN;
        item.CompType = CT_None;
        item.Time = 0x5A214C00;
        item.Size = int32_t(body.Data.size());
        item.OrigSize = item.Size;
        item.Pos = int32_t(bytes.size());
        item.FileName = body.Name;
        bytes += body.Data;
        items.push_back(item);
    }
    const std::vector<uint8_t> directory = BuildPakDirectory(items);
    bytes.append(directory.begin(), directory.end());
    const std::vector<uint8_t> trailer = BuildQVP3Trailer(info);
    bytes.append(trailer.begin(), trailer.end());
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace kelm::test
