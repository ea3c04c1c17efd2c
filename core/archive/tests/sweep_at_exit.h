// Test folders made fresh per test are removed when the test program ends, so repeated runs do
// not fill the temporary folder.
#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

namespace kelm::test {

inline void SweepAtExit(const std::filesystem::path& dir) {
    static struct Sweeper {
        std::vector<std::filesystem::path> dirs;
        ~Sweeper() {
            std::error_code ignored;
            for (const auto& d : dirs)
                std::filesystem::remove_all(d, ignored);
        }
    } sweeper;
    sweeper.dirs.push_back(dir);
}

} // namespace kelm::test
