// Fresh temporary folders for the test programs (temp_folder.h).
#include "platform/tests/support/temp_folder.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace kelm::test {

namespace fs = std::filesystem;

namespace {

// Makes folder names from a cleaned tag, the process id and a serial, creates the folders and
// removes them when their object goes. FreshFolder does this with objects kept in a static list,
// so its folders last until static destruction. DefaultTag takes the tag from the running test and
// falls back to "test" when none is running.
std::string DefaultTag() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "test";
    return std::string(info->test_suite_name()) + "_" + info->name();
}

// Parameterised tests have "/" in their names; a folder name must not.
std::string Sanitised(std::string tag) {
    for (char& c : tag)
        if (c == '/' || c == '\\' || c == ' ') c = '_';
    return tag;
}

} // namespace

TempFolder::TempFolder(const std::string& tag) : owner_(int(::getpid())) {
    static std::atomic<int> serial{0};
    path_ = fs::path(testing::TempDir()) /
            ("kelm_" + Sanitised(tag.empty() ? DefaultTag() : tag) + "_" +
             std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::error_code ec;
    // Clears what an earlier process with the same id may have left; failure here is ignored,
    // while create_directories throws.
    fs::remove_all(path_, ec);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    if (int(::getpid()) != owner_) return;
    // The error_code form keeps a file system error from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::Put(const std::string& name, std::string_view bytes) const {
    const std::string path = *this / name;
    WriteFile(path, bytes);
    return path;
}

fs::path FreshFolder(const std::string& tag) {
    static std::mutex mutex;
    // TempFolder can be neither copied nor moved, so the growing vector holds pointers.
    static std::vector<std::unique_ptr<TempFolder>> kept;
    std::lock_guard lock(mutex);
    kept.push_back(std::make_unique<TempFolder>(tag));
    return kept.back()->Path();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    // A bare file name has no parent, and create_directories would get an empty path.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace kelm::test
