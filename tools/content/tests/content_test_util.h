// Temporary folders and small fixtures for the content format tests.
#pragma once

#include "platform/tests/support/temp_folder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelm::test {

namespace fs = std::filesystem;

// Gives a test a folder named after its tag and moves whole files in and out as untranslated
// bytes.
inline fs::path ContentDir(const std::string& tag) {
    return FreshFolder("kelm_content_" + tag);
}

// Replaces an existing file; the parent folder must already exist, because a stream creates none.
inline void PutBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened yields an empty vector.
inline std::vector<uint8_t> GetBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

} // namespace kelm::test
