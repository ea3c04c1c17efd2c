// Temporary folders and small fixtures for the content format tests.
#pragma once

#include "core/archive/tests/sweep_at_exit.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelm::test {

namespace fs = std::filesystem;

inline fs::path ContentDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    fs::path p =
        fs::path(testing::TempDir()) /
        ("kelm_content_" + tag + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    SweepAtExit(p);
    return p;
}

inline void PutBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> GetBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

} // namespace kelm::test
