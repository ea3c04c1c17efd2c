// Test films served to the video objects through the game's file loader hook.
#pragma once

#include "core/text/file_hooks.h"
#include "core/text/stream.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelm::testing_videos {

// One map for the whole program, made on first use. Keys must match the name the loader is asked
// for exactly, backslashes included.
inline std::map<std::string, std::vector<uint8_t>>& Files() {
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

// Unknown names give null, which stands for a file that is not there.
inline std::unique_ptr<TStream> Loader(const std::string& name, bool) {
    auto found = Files().find(name);
    if (found == Files().end()) return nullptr;
    return std::make_unique<TMemoryStream>(found->second);
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> ReadDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Installs the loader for the test's life.
class TScopedFiles {
public:
    // The old hook is saved before the body replaces it.
    TScopedFiles() : saved_(CustomFileLoader) { CustomFileLoader = Loader; }
    ~TScopedFiles() {
        CustomFileLoader = saved_;
        Files().clear();
    }
    // A copy would restore the hook and empty the map too early.
    TScopedFiles(const TScopedFiles&) = delete;
    TScopedFiles& operator=(const TScopedFiles&) = delete;

private:
    TCustomFileLoader saved_;
};

} // namespace kelm::testing_videos
