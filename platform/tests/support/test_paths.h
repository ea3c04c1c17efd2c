// Where a test program (or a fuzz target, or a benchmark of the simulation) finds the files it
// reads outside its own code: its area's tests/data folder in the source tree and the game folder
// a build of the tree packed. The build names both in a file beside the program,
// "<program>.paths" (kelm_test_paths in cmake/KelmHelpers.cmake), instead of in its compile
// options: so no compile depends on where the checkout or the build folder lies, and a clone
// elsewhere finds its test sources in the compiler cache. Header only, because the simulation's
// test world that the benchmarks share reads it too, and they link no test support.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace kelm::test {

namespace paths_detail {

// The value of `key` in the running program's paths file; a program without one (or without the
// key) was not made by this tree's build, and stops with a message that says so.
inline std::string Lookup(std::string_view key) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string file = program.string() + ".paths";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            line[key.size()] == '=') {
            return line.substr(key.size() + 1);
        }
    }
    std::fprintf(stderr,
                 "%s: no %.*s folder named; the build writes this file beside the program\n",
                 file.c_str(), static_cast<int>(key.size()), key.data());
    std::abort();
}

} // namespace paths_detail

// The running program's tests/data folder in the source tree, without a final "/".
inline const std::string& TestDataDir() {
    static const std::string dir = paths_detail::Lookup("data");
    return dir;
}

// The game folder the build packed (or the one KELM_PREBUILT_GAME_DIR names), ending with "/".
inline const std::string& BuiltGameDir() {
    static const std::string dir = paths_detail::Lookup("game");
    return dir;
}

} // namespace kelm::test
