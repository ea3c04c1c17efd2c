// The kelm_sail tool: command line, loading and the tick loop.
#include "tools/sail/sail_tool.h"

#include "core/diag/debug_log.h"
#include "core/text/ascii_text.h"
#include "platform/file.h"
#include "platform/path.h"
#include "rules/random_streams.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/compiler/output.h"
#include "sail/runtime/code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace kelm {

// Both hooks start empty. run() tests load_world once before the script is loaded and take_orders
// after each tick, so a program that sets neither can still run scripts without --world.
TSailToolHooks SailToolHooks;

namespace {

constexpr const char* kUsage =
    "usage: kelm_sail run [--ticks N] [--seed S] [--max-steps M] [--world MISSION [--game F]] "
    "FILE...\n"
    "       kelm_sail compile --dir MISSION --sources \"+main,-old\" [--libs a,b] [--libdir DIR]\n"
    "       kelm_sail [run|compile] --help\n";

constexpr const char* kRunHelp =
    "usage: kelm_sail run [--ticks N] [--seed S] [--max-steps M] [--world MISSION [--game F]] "
    "FILE...\n"
    "Runs a compiled code.bin, or compiles SAIL sources (FILE.src, the modules of one mission in\n"
    "one folder, writing nothing) and runs them: the starting block at game tick 0, then N game\n"
    "ticks. Each line the script writes to its log goes to standard output; run-time errors go\n"
    "to standard error with the code index and, where known, the module and line.\n"
    "  --ticks N      game ticks to run after tick 0 (default 0)\n"
    "  --seed S       seed of the random streams (default: from the clock)\n"
    "  --max-steps M  jumps and calls the script may make in one tick (default 100000000;\n"
    "                 0: no limit)\n"
    "  --world MISSION  load the mission's map and units first (from the game folder's\n"
    "                 archives); the script's world built-ins act on them, and each order\n"
    "                 message the script gives is written as \"order: <message>\"\n"
    "  --game F       the game folder for --world (default: $KELM_HOME)\n"
    "Exit codes: 0 ran without errors, 1 the script failed to load or compile or reported a\n"
    "run-time error, 2 bad command line or unreadable file.\n";

constexpr const char* kCompileHelp =
    "usage: kelm_sail compile --dir MISSION --sources \"+main,-old\" [--libs a,b] [--libdir DIR]\n"
    "Compiles a mission's sources and libraries and writes code.bin, crc.bin, output.txt (the\n"
    "listing) and output.txt_lines.txt (its line map) into the mission folder, each file\n"
    "replaced whole.\n"
    "  --dir MISSION  the mission folder, which holds <name>.src for each source\n"
    "  --sources L    the mission's source list: names separated by commas, \"+name\" compiled,\n"
    "                 \"-name\" left out (a bare name is compiled)\n"
    "  --libs L       library names, separated by commas\n"
    "  --libdir DIR   the folder of the libraries (else SAIL/Libraries beside the program)\n"
    "Source and library names are plain names: no folders, no \"..\".\n"
    "Exit codes: 0 compiled and written, 1 compile or link error or nothing to compile, 2 bad\n"
    "command line, missing folder or refused name.\n";

// The size test comes first so that substr never starts before the name, and it also means that a
// bare ".src" does not count as a source. Case is ignored: "MAIN.SRC" is a source.
bool is_source(const std::string& file) {
    return file.size() > 4 && AsciiLower(file.substr(file.size() - 4)) == ".src";
}

// Cuts at commas, trims blanks and drops empty items, so callers may read item[0] without a test.
// " a,,b, " gives "a" and "b"; an empty text gives an empty list.
std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test is <= because a trailing comma leaves start equal to the size: "a," finds its comma
    // at 1, goes round again with start 2, reads an empty item there and stops.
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

// The whole text must be one decimal number that fits 64 bits. "12x" is refused because parsing
// stops at the x, before end, and "+5" because from_chars takes no plus sign.
bool parse_number(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

struct TRunOptions {
    int64_t ticks = 0;
    // Kept apart from seed because 0 is a seed like any other: "--seed 0" must give a repeatable
    // run, while no --seed at all takes the clock.
    bool seeded = false;
    int64_t seed = 0;
    int64_t maxSteps = 100000000;
    std::string world, game;
    std::vector<std::string> files;
};

// Fills o from the words after the command, args[0]. On false, error holds the reason without the
// program's name, which RunSailTool puts in front together with the usage text. An option given
// twice keeps its last value, since each one simply overwrites its field. No file is touched here;
// names are judged only by their ending.
bool parse_run(const std::vector<std::string>& args, TRunOptions& o, std::string& error) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--world" || a == "--game") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            (a == "--world" ? o.world : o.game) = args[++i];
        } else if (a == "--ticks" || a == "--seed" || a == "--max-steps") {
            int64_t v = 0;
            if (i + 1 >= args.size() || !parse_number(args[i + 1], v)) {
                error = a + " needs a number";
                return false;
            }
            ++i;
            if (a == "--ticks") {
                // run() copies its loop counter into the 32-bit tick, so the last tick must fit an
                // int32_t.
                if (v < 0 || v > INT32_MAX) {
                    error = "--ticks must be 0 to 2147483647";
                    return false;
                }
                o.ticks = v;
            } else if (a == "--seed") {
                // The range spans both the signed and the unsigned reading of 32 bits, -2147483648
                // to 4294967295. run() reduces both to the same bits, so -1 and 4294967295 are the
                // same seed.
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
            // A lone "-" and an empty argument land here too and are taken as file names, not as
            // options.
            o.files.push_back(a);
        }
    }
    if (o.files.empty()) {
        error = "no file given";
        return false;
    }
    // The first file decides the kind for the whole list. "a.src b.src" passes; "a.src b.bin"
    // fails because the kinds differ, and "a.bin b.bin" because only one code file can be run.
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
    // Folders are compared as they are written, without asking the disk, so "a/x.src" and
    // "./a/y.src" count as two folders.
    const fs::path folder = fs::path(files[0]).parent_path();
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
    for (const auto& f : files) {
        if (fs::path(f).parent_path() != folder) {
            err << "kelm_sail: the sources must lie in one folder\n";
            return false;
        }
        // The compiler's list wants a sign and a plain module name: "maps/main.src" becomes
        // "+main". The modules keep the order of the command line.
        mission_source_codes.push_back("+" + fs::path(f).stem().string());
    }
    TSailCompileSetup setup;
    // A bare file name such as "main.src" has an empty parent path; the current folder stands in
    // for it.
    setup.missionFolder = folder.empty() ? "." : folder.string();
    setup.fallbackLibraryFolder = platform::ExecutableDir() + "SAIL/Libraries";
    setup.writeFiles = false;
    try {
        // False without an exception means that there was nothing to compile, so the message has
        // to come from here. A compile or link error arrives as an Exception that carries its own
        // text.
        if (compile_and_link_mission(setup)) return true;
        err << "kelm_sail: nothing compiled\n";
    } catch (const Exception& e) {
        err << e.Message() << "\n";
    }
    return false;
}

// The source of a code index of the mission compiled in this process.
std::string compiled_source_line(int32_t place) {
    // The index is used on both tables, so it is checked against the size of each. A line number
    // of 0 or less means that the word has no known source line, and the caller gets an empty
    // text.
    if (place < 0 || static_cast<size_t>(place) >= code_line.size() ||
        static_cast<size_t>(place) >= code_module.size() ||
        code_line[static_cast<size_t>(place)] <= 0)
        return "";
    return module_name_of(code_module[static_cast<size_t>(place)]) + " line " +
           std::to_string(code_line[static_cast<size_t>(place)]);
}

// The source of a code index from the line map written beside a code file
// (output.txt_lines.txt: "module:line" for each code word); nothing when there is none.
std::function<std::string(int32_t)> line_map_reader(const std::string& codeFile) {
    const std::filesystem::path map =
        std::filesystem::path(codeFile).parent_path() / "output.txt_lines.txt";
    std::ifstream in(map, std::ios::binary);
    // The map is optional. Without one the returned function is empty, run() installs that as the
    // hook, and errors then carry only the code index.
    if (!in) return nullptr;
    // Shared ownership keeps the table alive after this function returns: the lambda holds it, and
    // so does each copy of the std::function.
    auto lines = std::make_shared<std::vector<std::pair<int32_t, int32_t>>>();
    for (std::string l; std::getline(in, l);) {
        // These defaults mark a word without a source. A line with no colon or no digits is still
        // stored, because the position in the table is the code index and a skipped line would
        // shift all later ones.
        int32_t m = -1, n = 0;
        const size_t colon = l.find(':');
        if (colon != std::string::npos) {
            const char* end = l.data() + l.size();
            std::from_chars(l.data(), l.data() + colon, m);
            std::from_chars(l.data() + colon + 1, end, n);
        }
        lines->emplace_back(m, n);
    }
    return [lines](int32_t place) -> std::string {
        if (place < 0 || static_cast<size_t>(place) >= lines->size()) return "";
        const auto [m, n] = (*lines)[static_cast<size_t>(place)];
        // Module numbers start at 0 and line numbers at 1, hence the two different tests.
        if (m < 0 || n <= 0) return "";
        return "module " + std::to_string(m) + " line " + std::to_string(n);
    };
}

// Loads a compiled image into the SAIL runtime. On false, code holds the exit code: 2 when the
// file can't be read at all, 1 when it was read but is no valid image. On true, code is left
// alone. The read comes before CloseSAIL, so an unreadable file leaves the runtime as it was.
bool load_code(const std::string& file, std::ostream& err, int& code) {
    if (std::filesystem::is_directory(file)) {
        err << "kelm_sail: " << file << " is a folder; give a code file or SAIL sources\n";
        code = 2;
        return false;
    }
    const std::optional<std::string> read = platform::ReadWholeFile(file);
    if (!read) {
        err << "kelm_sail: cannot read " << file << "\n";
        code = 2;
        return false;
    }
    const std::vector<uint8_t> image(read->begin(), read->end());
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

// Runs one script from load to exit code. The order matters: the world is loaded first, then the
// script, and only then are the hooks, the step limit, the random streams and the clock set up for
// the tick loop. The early returns all lie before the error and log hooks are set, so the cleanup
// at the end is needed only once the loop has been reached.
int run(const TRunOptions& o, std::ostream& out, std::ostream& err) {
    if (!o.world.empty()) {
        if (!SailToolHooks.load_world) {
            err << "kelm_sail: this build has no world for --world\n";
            return 2;
        }
        std::string game = o.game;
        // --game wins over the environment. With neither, load_world gets an empty folder name and
        // has to judge it.
        if (game.empty() && std::getenv("KELM_HOME")) game = std::getenv("KELM_HOME");
        std::string error;
        // Without --seed the world gets the fixed seed 1, although the script's random streams are
        // then seeded from the clock further down.
        if (!SailToolHooks.load_world(game, o.world, o.seeded ? static_cast<int32_t>(o.seed) : 1,
                                      error)) {
            err << "kelm_sail: " << error << "\n";
            return 2;
        }
    }
    if (is_source(o.files[0])) {
        for (const auto& f : o.files) {
            // A folder may be called "x.src" and so pass is_source, which looks only at the name.
            if (std::filesystem::is_directory(f)) {
                err << "kelm_sail: " << f << " is a folder; give SAIL source files\n";
                return 2;
            }
            if (!platform::FileExists(f)) {
                err << "kelm_sail: cannot read " << f << "\n";
                return 2;
            }
        }
        CloseSAIL();
        if (!compile_sources(o.files, err)) return 1;
        // Which hook fits depends on how the code came in: the compiler's tables in memory know
        // module names, while the map beside a code file gives only module numbers.
        SailSourceLineHook = compiled_source_line;
    } else {
        int code = 0;
        if (!load_code(o.files[0], err, code)) return code;
        SailSourceLineHook = line_map_reader(o.files[0]);
    }
    bool failed = false;
    // Reporting an error only prints it and sets failed; the hook itself does not end the run. The
    // lambda refers to locals of this function and must be taken out again before run() returns.
    SailRuntimeErrorHook = [&](const std::string& text) {
        err << text << "\n";
        failed = true;
    };
    SailLogLine = [&](const std::string& line) { out << line << "\n"; };
    SailStepLimit = o.maxSteps;
    if (o.seeded) {
        // Going through uint32_t keeps the low 32 bits: 4294967295 becomes 0xFFFFFFFF and then -1.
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
        // The end is included because tick 0 is extra: --ticks 5 calls SAIL_tick six times, for
        // ticks 0 to 5. The counter has 64 bits, so it can pass the largest allowed value and end
        // the loop.
        for (int64_t t = 0; t <= o.ticks; ++t) {
            tick = static_cast<int32_t>(t);
            SAIL_tick();
            // Orders are fetched after each tick, so they are written behind the lines logged
            // during that tick and ahead of those of the next one.
            if (!o.world.empty() && SailToolHooks.take_orders)
                for (const std::string& m : SailToolHooks.take_orders())
                    out << "order: " << m << "\n";
        }
    } catch (const std::exception& e) {
        // An exception leaves the loop, so the remaining ticks are not run; the cleanup below
        // still is.
        err << e.what() << "\n";
        code = 1;
    }
    out.flush();
    CloseSAIL();
    // The error and log lambdas hold references to failed, out and err. Left in place, they would
    // dangle as soon as this function returns.
    SailRuntimeErrorHook = nullptr;
    SailSourceLineHook = nullptr;
    SailLogLine = [](const std::string& line) { DebugLog(LOG_SAIL, line, false); };
    if (failed) code = 1;
    return code;
}

// Handles the whole compile command: options, then names, then the compiler. Everything wrong with
// the command line, the folder or a name ends with 2 before the compiler is called; 1 is left for
// what the compiler reports.
int compile_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string dir, sources, libs, libdir;
    bool haveSources = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kCompileHelp;
            return 0;
        }
        // An option that is the last word has no value, fails this test and is reported as
        // unexpected, just like an unknown one.
        if ((a == "--dir" || a == "--sources" || a == "--libs" || a == "--libdir") &&
            i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--dir") dir = v;
            if (a == "--sources") {
                sources = v;
                // Remembers that the option was given, since its value may be empty. --sources ""
                // passes the check below and is answered as nothing to compile, not as a bad
                // command line.
                haveSources = true;
            }
            if (a == "--libs") libs = v;
            if (a == "--libdir") libdir = v;
        } else {
            err << "kelm_sail: unexpected " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (dir.empty() || !haveSources) {
        err << "kelm_sail: compile needs --dir and --sources\n" << kUsage;
        return 2;
    }
    if (!platform::DirectoryExists(dir)) {
        err << "kelm_sail: no folder " << dir << "\n";
        return 2;
    }
    mission_source_codes.clear();
    // After this loop each entry starts with a sign, which the substr(1) calls and the count of
    // '+' entries below rely on. "main,-old" becomes "+main" and "-old".
    for (const auto& s : split_list(sources))
        mission_source_codes.push_back(s[0] == '+' || s[0] == '-' ? s : "+" + s);
    mission_libary_source_codes = split_list(libs);
    // Names that are left out with "-" are checked as well, so a bad name is refused whether or
    // not it would be compiled.
    for (const auto& entry : mission_source_codes)
        if (!plain_source_name(entry.substr(1))) {
            err << "kelm_sail: source name \"" << entry.substr(1)
                << "\" refused: a source is a plain name in the mission folder (no /, \\ or :, "
                   "not . or ..)\n";
            return 2;
        }
    for (const auto& name : mission_libary_source_codes)
        if (!plain_source_name(name)) {
            err << "kelm_sail: library name \"" << name
                << "\" refused: a library is a plain name in the library folder (no /, \\ or "
                   ":, not . or ..)\n";
            return 2;
        }
    TSailCompileSetup setup;
    setup.missionFolder = dir;
    setup.libraryFolder = libdir;
    setup.fallbackLibraryFolder = platform::ExecutableDir() + "SAIL/Libraries";
    int code = 0;
    try {
        if (!compile_and_link_mission(setup)) {
            err << "kelm_sail: no enabled source to compile\n";
            code = 1;
        } else {
            const std::filesystem::path folder(dir);
            // Only entries with '+' are counted: "+main,-old" reports 1 source. The word count
            // addrp is read here, ahead of the CloseSAIL below.
            out << "kelm_sail: compiled "
                << std::count_if(mission_source_codes.begin(), mission_source_codes.end(),
                                 [](const std::string& e) { return e[0] == '+'; })
                << " source(s) and " << mission_libary_source_codes.size() << " library(ies) into "
                << addrp << " code words; wrote " << (folder / "code.bin").string() << ", "
                << (folder / "crc.bin").string() << ", " << (folder / "output.txt").string()
                << " and " << (folder / "output.txt_lines.txt").string() << "\n";
        }
    } catch (const Exception& e) {
        err << e.Message() << "\n";
        code = 1;
    }
    CloseSAIL();
    return code;
}

} // namespace

// Usage that was asked for goes to out with 0; usage shown because the command is missing goes to
// err with 2. A script calling the tool can so tell the two apart.
int RunSailTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "run") {
        // Help is looked for in all arguments before any is parsed, so "run --bogus --help" still
        // prints the help. compile_command reads from left to right instead and would stop at
        // --bogus.
        for (size_t i = 1; i < args.size(); ++i)
            if (args[i] == "--help" || args[i] == "-h") {
                out << kRunHelp;
                return 0;
            }
        TRunOptions o;
        std::string error;
        if (!parse_run(args, o, error)) {
            err << "kelm_sail: " << error << "\n" << kUsage;
            return 2;
        }
        return run(o, out, err);
    }
    if (args[0] == "compile") return compile_command(args, out, err);
    err << "kelm_sail: unknown command " << args[0] << "\n" << kUsage;
    return 2;
}

} // namespace kelm
