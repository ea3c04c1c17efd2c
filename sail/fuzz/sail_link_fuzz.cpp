// Fuzzes compiling and linking a mission of several modules through the compile driver: the
// input's parts (split at zero bytes) become up to three mission sources and a library, written
// as files; any bytes give a compile or link error or code, never a crash or a hang, and code
// that links runs for a few ticks with a step limit.
#include "core/diag/exception.h"
#include "platform/fuzz/fuzz_temp.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/idents.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    const std::string& run = fuzz::RunFolder().Path();
    if (run.empty()) return 0;
    const std::filesystem::path mission = std::filesystem::path(run) / "mission";
    std::error_code ec;
    std::filesystem::remove_all(mission, ec);
    std::filesystem::create_directories(mission / "libs", ec);

    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 4)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
    const char* names[] = {"a", "b", "c"};
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool library = i == 3;
        const std::string name = library ? "lib" : names[i];
        const auto path = library ? mission / "libs" / (name + ".src") : mission / (name + ".src");
        if (!WriteText(path, parts[i])) return 0;
        if (library)
            mission_libary_source_codes.push_back(name);
        else
            mission_source_codes.push_back("+" + name);
    }
    TSailCompileSetup setup;
    setup.missionFolder = mission.string();
    setup.fallbackLibraryFolder = (mission / "libs").string();
    setup.writeFiles = false;
    bool ok = false;
    try {
        ok = compile_and_link_mission(setup);
    } catch (const Exception&) {
        // Every error the library raises is an error report, whatever its class.
        ok = false;
    }
    if (ok) {
        SailStepLimit = 20000;
        for (tick = 0; tick < 4; ++tick) {
            try {
                SAIL_tick();
            } catch (const Exception&) {
            }
        }
    }
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
    InitSAIL();
    return 0;
}
