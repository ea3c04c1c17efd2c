// The kelm_sail tool: command line, loading and the tick loop.
#include "tools/sail/sail_tool.h"

#include "core/diag/debug_log.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"
#include "sail/random.h"
#include "sail/runtime/code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace kelm {

namespace {

constexpr const char* kUsage = "usage: kelm_sail run [--ticks N] [--seed S] [--max-steps M] FILE";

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
    std::string file;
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
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            error = "more than one file given";
            return false;
        }
    }
    if (o.file.empty()) {
        error = "no file given";
        return false;
    }
    return true;
}

int run(const TRunOptions& o, std::ostream& out, std::ostream& err) {
    std::ifstream in(o.file, std::ios::binary);
    if (!in) {
        err << "kelm_sail: cannot read " << o.file << "\n";
        return 2;
    }
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    CloseSAIL();
    try {
        SAIL_load_bin_image(image.data(), image.size());
    } catch (const Exception& e) {
        err << o.file << ": " << e.Message() << "\n";
        return 1;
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
    err << "kelm_sail: unknown command " << args[0] << "\n" << kUsage << "\n";
    return 2;
}

} // namespace kelm
