// A folder of the fuzz run's own under $TMPDIR (else /tmp), made once and removed when the run
// ends, for harnesses whose reader takes a file name.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kelm::fuzz {

class TRunFolder {
public:
    TRunFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelm_fuzz_XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TRunFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TRunFolder(const TRunFolder&) = delete;
    TRunFolder& operator=(const TRunFolder&) = delete;
    // Empty when no folder could be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline const TRunFolder& RunFolder() {
    static const TRunFolder folder;
    return folder;
}

} // namespace kelm::fuzz
