// Fuzzes the saved game's objectives section: any bytes after its keyword are read without a
// crash or a hang; what reads without an error is written and read back the same.
#include "core/text/keyword_stream.h"
#include "sail/world/objectives.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Writes the keyword and the input bytes to a temporary file and loads it with the stream reader.
// Input that loads is saved to a second file and loaded again, and the two results must agree in
// count, typ and ident. The stream is global, so one file is closed before the next is opened.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("kelm_objectives_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    const std::string in = folder + "/in.txt", out = folder + "/out.txt";
    {
        // The inner block closes the file, so its bytes are written out before openrd.
        std::ofstream f(in, std::ios::binary);
        f << "MISSION_OBJECTIVES_FULL ";
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kelm::bin = false;
    try {
        kelm::openrd(in);
        if (kelm::rdc() != kelm::C_MISSION_OBJECTIVES_FULL) __builtin_trap();
        kelm::load_mission_objectives_full();
        kelm::closerd();
    } catch (const std::exception&) {
        try {
            // The reader must not stay open for the next input; a second error while closing is
            // ignored.
            kelm::closerd();
        } catch (const std::exception&) {
        }
        return 0;
    }
    // A copy, since the second load fills the same global again.
    const auto first = kelm::MissionObjectivesSource;
    kelm::openwr(out);
    kelm::save_mission_objectives();
    kelm::closewr();
    kelm::openrd(out);
    kelm::rdc();
    kelm::load_mission_objectives_full();
    kelm::closerd();
    if (kelm::MissionObjectivesSource.size() != first.size()) __builtin_trap();
    for (size_t i = 0; i < first.size(); ++i)
        if (kelm::MissionObjectivesSource[i].typ != first[i].typ ||
            kelm::MissionObjectivesSource[i].ident != first[i].ident)
            __builtin_trap();
    return 0;
}
