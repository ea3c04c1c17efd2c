// The test programs' temporary folders. Every test that touches the disk gets a fresh, empty
// folder of its own under the test temporary folder: ctest runs tests (and other builds run
// their tests) at the same moment, so the name carries the process id, the test's name and a
// serial number. The folder is removed when the fixture goes; folders handed out by FreshFolder
// live until the test program ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kelm::test {

class TempFolder {
public:
    // `tag` names the folder for a reader of the temporary folder; empty: the running test's
    // suite and name.
    explicit TempFolder(const std::string& tag = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as text, ending with "/", ready for names to be appended.
    std::string Str() const { return path_.string() + "/"; }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Writes `bytes` to `name` inside the folder (its folders made as needed); returns its path.
    std::string Put(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
    int owner_; // a forked child that exits must not take its parent's folder with it
};

// A fresh folder kept until the test program ends, for helpers that hand out paths.
std::filesystem::path FreshFolder(const std::string& tag = {});

// Whole files as bytes. WriteFile makes the folders on the way.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace kelm::test
