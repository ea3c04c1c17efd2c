// Temporary folders and small files for the packer tests.
#pragma once

#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace kelm::test {

namespace fs = std::filesystem;

// Parent folders are made first, since an ofstream does not create them and would fail to open the
// file.
inline void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteText(const fs::path& p, const std::string& text) {
    WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The standard fixes the sequence of mt19937, so one seed gives the same bytes on each run; a byte
// is the low eight bits of one draw.
inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 r(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(r());
    return v;
}

inline std::string Compressible(size_t n) {
    std::string s;
    while (s.size() < n)
        s += "KEYWORD value " + std::to_string(s.size() % 97) + "\n";
    // The loop adds whole lines and may overshoot n; the cut makes the length exact, even in the
    // middle of a line.
    s.resize(n);
    return s;
}

} // namespace kelm::test
