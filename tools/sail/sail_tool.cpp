// The kelm_sail tool: command line, loading and the tick loop.
#include "tools/sail/sail_tool.h"

#include "core/diag/debug_log.h"
#include "core/text/ascii_text.h"
#include "platform/path.h"
#include "rules/random_streams.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelm {

namespace {

constexpr const char* kUsage =
    "usage: kelm_sail run [--ticks N] [--seed S] [--max-steps M] FILE...\n"
    "       kelm_sail compile --dir MISSION --sources \"+main,-old\" [--libs a,b] [--libdir DIR]";

bool is_source(const std::string& file) {
    return file.size() > 4 && AsciiLower(file.substr(file.size() - 4)) == ".src";
}

std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = TrimBlanks(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

bool parse_number(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

struct TRunOptions {
    int64_t ticks = 0;
    bool seeded = false;
    int64_t seed = 0;
    int64_t maxSteps = 100000000;
    std::vector<std::string> files;
};

bool parse_run(const std::vector<std::string>& args, TRunOptions& o, std::string& error) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--ticks" || a == "--seed" || a == "--max-steps") {
            int64_t v = 0;
            if (i + 1 >= args.size() || !parse_number(args[i + 1], v)) {
                error = a + " needs a number";
                return false;
            }
            ++i;
            if (a == "--ticks") {
                if (v < 0 || v > INT32_MAX) {
                    error = "--ticks must be 0 to 2147483647";
                    return false;
                }
                o.ticks = v;
            } else if (a == "--seed") {
                if (v < INT32_MIN || v > UINT32_MAX) {
                    error = "--seed must be a 32-bit number";
                    return false;
                }
                o.seeded = true;
                o.seed = v;
            } else {
                if (v < 0) {
                    error = "--max-steps must not be negative";
                    return false;
                }
                o.maxSteps = v;
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            error = "unknown option " + a;
            return false;
        } else {
            o.files.push_back(a);
        }
    }
    if (o.files.empty()) {
        error = "no file given";
        return false;
    }
    const bool sources = is_source(o.files[0]);
    for (const auto& f : o.files)
        if (is_source(f) != sources || (!sources && o.files.size() > 1)) {
            error = "give one code file, or SAIL source files (.src) of one folder";
            return false;
        }
    return true;
}

// Compiles the sources as the modules of one mission in their folder; nothing is written.
bool compile_sources(const std::vector<std::string>& files, std::ostream& err) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(files[0]).parent_path();
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
    for (const auto& f : files) {
        if (fs::path(f).parent_path() != folder) {
            err << "kelm_sail: the sources must lie in one folder\n";
            return false;
        }
        mission_source_codes.push_back("+" + fs::path(f).stem().string());
    }
    TSailCompileSetup setup;
    setup.missionFolder = folder.empty() ? "." : folder.string();
    setup.fallbackLibraryFolder = platform::ExecutableDir() + "SAIL/Libraries";
    setup.writeFiles = false;
    try {
        if (compile_and_link_mission(setup)) return true;
        err << "kelm_sail: nothing compiled\n";
    } catch (const Exception& e) {
        err << e.Message() << "\n";
    }
    return false;
}

bool load_code(const std::string& file, std::ostream& err, int& code) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "kelm_sail: cannot read " << file << "\n";
        code = 2;
        return false;
    }
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    CloseSAIL();
    try {
        SAIL_load_bin_image(image.data(), image.size());
    } catch (const Exception& e) {
        err << file << ": " << e.Message() << "\n";
        code = 1;
        return false;
    }
    return true;
}

int run(const TRunOptions& o, std::ostream& out, std::ostream& err) {
    if (is_source(o.files[0])) {
        for (const auto& f : o.files)
            if (!platform::FileExists(f)) {
                err << "kelm_sail: cannot read " << f << "\n";
                return 2;
            }
        CloseSAIL();
        if (!compile_sources(o.files, err)) return 1;
    } else {
        int code = 0;
        if (!load_code(o.files[0], err, code)) return code;
    }
    bool failed = false;
    SailRuntimeErrorHook = [&](const std::string& text) {
        err << text << "\n";
        failed = true;
    };
    SailLogLine = [&](const std::string& line) { out << line << "\n"; };
    SailStepLimit = o.maxSteps;
    if (o.seeded) {
        init_rand(static_cast<int32_t>(static_cast<uint32_t>(o.seed)));
    } else {
        Randomize();
        init_rand(RandSeed);
    }
    ResetGameClock();
    compiled = true;
    started = false;
    SAIL_prepare_script();
    InitSailFunctions();
    int code = 0;
    try {
        for (int64_t t = 0; t <= o.ticks; ++t) {
            tick = static_cast<int32_t>(t);
            SAIL_tick();
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        code = 1;
    }
    out.flush();
    CloseSAIL();
    SailRuntimeErrorHook = nullptr;
    SailLogLine = [](const std::string& line) { DebugLog(LOG_SAIL, line, false); };
    if (failed) code = 1;
    return code;
}

int compile_command(const std::vector<std::string>& args, std::ostream& err) {
    std::string dir, sources, libs, libdir;
    bool haveSources = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--dir" || a == "--sources" || a == "--libs" || a == "--libdir") &&
            i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--dir") dir = v;
            if (a == "--sources") {
                sources = v;
                haveSources = true;
            }
            if (a == "--libs") libs = v;
            if (a == "--libdir") libdir = v;
        } else {
            err << "kelm_sail: unexpected " << a << "\n" << kUsage << "\n";
            return 2;
        }
    }
    if (dir.empty() || !haveSources) {
        err << "kelm_sail: compile needs --dir and --sources\n" << kUsage << "\n";
        return 2;
    }
    if (!platform::DirectoryExists(dir)) {
        err << "kelm_sail: no folder " << dir << "\n";
        return 2;
    }
    mission_source_codes.clear();
    for (const auto& s : split_list(sources))
        mission_source_codes.push_back(s[0] == '+' || s[0] == '-' ? s : "+" + s);
    mission_libary_source_codes = split_list(libs);
    TSailCompileSetup setup;
    setup.missionFolder = dir;
    setup.libraryFolder = libdir;
    setup.fallbackLibraryFolder = platform::ExecutableDir() + "SAIL/Libraries";
    int code = 0;
    try {
        if (!compile_and_link_mission(setup)) {
            err << "kelm_sail: no enabled source to compile\n";
            code = 1;
        }
    } catch (const Exception& e) {
        err << e.Message() << "\n";
        code = 1;
    }
    CloseSAIL();
    return code;
}

} // namespace

int RunSailTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << kUsage << "\n";
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "run") {
        TRunOptions o;
        std::string error;
        if (!parse_run(args, o, error)) {
            err << "kelm_sail: " << error << "\n" << kUsage << "\n";
            return 2;
        }
        return run(o, out, err);
    }
    if (args[0] == "compile") return compile_command(args, err);
    err << "kelm_sail: unknown command " << args[0] << "\n" << kUsage << "\n";
    return 2;
}

} // namespace kelm
