// Fuzzes the global data file: any bytes read without a crash or a hang, and whatever reads
// without an error is written, read back and written again byte for byte the same.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "sail/world/global_data.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the loader on the input through replaced file hooks: the name fuzz.txt is served from this
// buffer and other names from disk, so the later load reads what the first save wrote. That save,
// the load and a second save must then give equal files.
std::vector<uint8_t> g_text;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        // The process id keeps parallel fuzz processes out of each other's files.
        const auto p = std::filesystem::temp_directory_path() /
                       ("kelm_global_data_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    const std::string first = folder + "/a.txt", second = folder + "/b.txt";
    g_text.assign(data, data + size);
    kelm::GameFileHooks.Exists = [](const std::string&) { return true; };
    kelm::GameFileHooks.AssignTextFile = [](kelm::TTextFile& txt, const std::string& name) {
        if (name == "fuzz.txt")
            txt.AssignMemory(name, g_text);
        else
            txt.AssignMemory(name, [&] {
                const std::string s = slurp(name);
                return std::vector<uint8_t>(s.begin(), s.end());
            }());
    };
    try {
        kelm::load_global_data("fuzz.txt", 0);
    } catch (const std::exception&) {
        // Rejected input is a normal outcome; only a load that succeeds goes on to the comparison.
        return 0;
    }
    kelm::save_global_data(first, 0, false);
    // Outside the try, so an exception while reading back a saved file ends the run as a failure.
    kelm::load_global_data(first, 1);
    kelm::save_global_data(second, 1, false);
    if (slurp(first) != slurp(second)) __builtin_trap();
    return 0;
}
