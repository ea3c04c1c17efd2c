// Fuzzes the reader of a mission's "colors_profile_names.txt": any bytes give slot names or a
// reason, and names of plain words are written and read back unchanged.
#include "core/diag/exception.h"
#include "editor/colour_profile_edit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TProfileNames names;
    try {
        names = kelm::read_profile_names(std::vector<uint8_t>(data, data + size));
    } catch (const kelm::Exception&) {
        return 0;
    }
    if (!names[0].empty()) __builtin_trap();
    for (const std::string& n : names)
        for (const char c : n)
            if (static_cast<unsigned char>(c) < 32 || c == '&' || c == '"' || c == '{') return 0;
    const std::string file = "/tmp/profile_names_fuzz_" + std::to_string(getpid()) + ".txt";
    kelm::write_profile_names(file, names);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    std::remove(file.c_str());
    if (kelm::read_profile_names(bytes) != names) __builtin_trap();
    return 0;
}
