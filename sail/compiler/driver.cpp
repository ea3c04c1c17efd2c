// The compile driver and the writers of the compiled mission.
#include "sail/compiler/driver.h"

#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/path.h"
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/idents.h"
#include "sail/compiler/lexer.h"
#include "sail/compiler/output.h"
#include "sail/compiler/parser.h"
#include "sail/ide/script_log.h"
#include "sail/runtime/code.h"
#include "sail/runtime/threads.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace kelm {

std::string mission_name;

namespace {

namespace fs = std::filesystem;

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Whether the file exists and was written after the moment t (whole seconds, as the file
// dates of the editor compare); a missing file is never later.
bool later_than(const std::string& path, std::filesystem::file_time_type t) {
    const std::string p = platform::ResolvePath(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return false;
    const auto mine = fs::last_write_time(p, ec);
    if (ec) return false;
    using std::chrono::floor;
    using std::chrono::seconds;
    return floor<seconds>(mine) > floor<seconds>(t);
}

// Writes the whole file under a temporary name and renames it, so no reader ever sees half of
// it. Only the code file, which the game loads whenever it is newer than the sources, waits for
// the disk; the listings and the control file are for people and are made again by the next
// compile, so they do not (after a power cut they may be lost or incomplete).
void write_file(const std::string& path, const std::string& bytes,
                platform::AtomicFile::Sync sync = platform::AtomicFile::Sync::NoWait) {
    try {
        platform::WriteFileAtomically(path, bytes, 0666, sync);
    } catch (const platform::FileWriteError&) {
        throw ESailCompileError("Cannot write " + path);
    }
}

std::string source_path(const TSailCompileSetup& setup, const std::string& name) {
    return join(setup.missionFolder, name + ".src");
}

void check_readable(const std::string& name, const std::string& path) {
    if (!plain_source_name(name) || (!platform::FileExists(path) && !DoesGamePakFileExist(path)))
        throw ESailCompileError("Error Loading <" + name + ">");
}

// Frees what a compilation leaves behind, also when it was interrupted by an error.
void drop_compilation() {
    destroy_references();
    destroy_usings();
    destroy_modules();
    strlst.clear();
}

std::string date_time_text(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The real in scientific notation, 23 characters: sign or blank, one digit, 14 decimals, "E",
// the exponent's sign and four digits.
std::string listing_real(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14E", d);
    std::string s = buf;
    const size_t e = s.find('E');
    if (e == std::string::npos) return s; // inf, nan
    const char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() < 4)
        digits.insert(digits.begin(), '0');
    std::string mant = s.substr(0, e);
    if (mant[0] != '-') mant.insert(mant.begin(), ' ');
    return mant + "E" + sign + digits;
}

// "module:line" for every code word, the line of the remark the word falls under.
void save_line_map(const std::string& path) {
    std::string out;
    out.reserve(static_cast<size_t>(std::max(addrp, 0)) * 8);
    std::string last;
    size_t lastLine = 0; // where the line of word a - 1 starts in out
    int32_t a = 0;
    for (const auto& r : remarks) {
        if (r->adr < 0) continue;
        for (; a < r->adr; ++a) {
            lastLine = out.size();
            out.append(last).append("\r\n");
        }
        last = std::to_string(r->module) + ":" + std::to_string(r->line);
        // Several remarks at one word: the last one names it.
        if (a > r->adr) out.resize(lastLine);
        lastLine = out.size();
        out.append(last).append("\r\n");
        a = r->adr + 1;
    }
    write_file(path, out);
}

} // namespace

std::string library_path(const TSailCompileSetup& setup, const std::string& name) {
    const std::string file = name + ".src";
    if (setup.librariesFromArchives) {
        // The mod's or community maps' own library (its disk path for a folder archive, its
        // entry name for a packed one, which the source reader finds in the archives).
        const std::string entry = "Libraries\\" + file;
        if (DoesGamePakFileExist(entry, true))
            return platform::ToNativeSeparators(GamePakGetAbsoluteName(entry));
    }
    if (!setup.libraryFolder.empty() && platform::FileExists(join(setup.libraryFolder, file)))
        return join(setup.libraryFolder, file);
    return join(setup.fallbackLibraryFolder, file);
}

TSailCompileSetup game_compile_setup() {
    TSailCompileSetup s;
    // The stacks hold files, not folders: the mission's folder is where the stack that holds
    // its description has it (a mod's folder, wherever the program was started from).
    const std::string folder = "Missions\\" + mission_name;
    const std::string description = folder + "\\description.txt";
    const std::string found = GamePakGetAbsoluteName(description);
    s.missionFolder = platform::ToNativeSeparators(
        found != description
            ? found.substr(0, found.size() - std::string("\\description.txt").size())
            : GamePakGetAbsoluteName(folder));
    s.librariesFromArchives = true;
    s.fallbackLibraryFolder = platform::ExecutableDir() + "SAIL/Libraries";
    return s;
}

void InitSAIL() {
    CloseSAIL();
    drop_compilation();
    destroy_ranges();
    destroy_remarks();
}

void InitCompiler() {
    if (compiled) {
        reset_vars();
        free_vars();
    }
    kill_threads();
    drop_compilation();
    init_ranges();
    clear_code();
    destroy_remarks();
    prepare_output();
    compiled = false;
    started = false;
}

bool compile(const std::string& path, const std::string& moduleName) {
    open_file(path);
    code_remark.clear();
    const bool ok = module(false, moduleName);
    close_file();
    return ok;
}

bool link() {
    return link_usings();
}

void CloseCompiler() {
    assign_references();
    index_strings();
}

void CloseLinker() {
    drop_compilation();
}

void count_vars() {
    nglob = global_range ? global_range->nvars : 0;
    nexp = export_range ? export_range->nvars : 0;
    nloc = local_range ? local_range->nvars : 0;
    loaded_names[0] = range_var_names(global_range);
    loaded_names[1] = range_var_names(export_range);
    loaded_names[2] = range_var_names(local_range);
}

void PrepareToRun() {
    if (started || !compiled) return;
    SAIL_prepare_script();
    InitSailFunctions();
}

// Source and library names are plain names: nothing that climbs out of a folder.
bool plain_source_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == 0) return false;
    return true;
}

std::string module_file_name(int32_t n) {
    const int32_t nsrc = static_cast<int32_t>(mission_source_codes.size());
    if (n >= 0 && n < nsrc) return mission_source_codes[static_cast<size_t>(n)].substr(1) + ".src";
    const int32_t k = n - nsrc;
    if (n >= 0 && k < static_cast<int32_t>(mission_libary_source_codes.size()))
        return mission_libary_source_codes[static_cast<size_t>(k)] + ".src";
    return "";
}

bool compile_and_link_mission(const TSailCompileSetup& setup) {
    // The script log starts again with each compile, logging off.
    SAILLogClear();
    if (mission_source_codes.empty()) {
        compiled = false;
        return false;
    }
    InitCompiler();
    // A saved game's list stays: its names may be of units gone since the script began.
    if (!unit_identifiers_exist()) prepare_unit_identifiers();
    TSailCompileProgress none;
    TSailCompileProgress& progress = setup.progress ? *setup.progress : none;
    SailLexerLineReached = [&progress](int32_t n) { progress.SetLine(n); };
    struct TUnhook {
        ~TUnhook() { SailLexerLineReached = nullptr; }
    } unhook;
    bool link_page = false;
    try {
        progress.StartCompile();
        const int32_t nsrc = static_cast<int32_t>(mission_source_codes.size());
        for (const auto& entry : mission_source_codes)
            if (!entry.empty() && entry[0] == '+') {
                const std::string name = entry.substr(1);
                check_readable(name, source_path(setup, name));
                progress.AddModule(name, source_path(setup, name));
            }
        for (const auto& name : mission_libary_source_codes) {
            check_readable(name, library_path(setup, name));
            progress.AddModule(name, library_path(setup, name));
        }
        // Each module between BeginModule and EndModule, also when it fails.
        auto compile_one = [&progress](const std::string& path, const std::string& name) {
            progress.BeginModule(name);
            try {
                const bool done = compile(path, name);
                progress.EndModule();
                return done;
            } catch (...) {
                progress.EndModule();
                throw;
            }
        };
        bool ok = true;
        for (int32_t i = 0; i < nsrc && ok; ++i) {
            const std::string& entry = mission_source_codes[static_cast<size_t>(i)];
            if (entry.empty() || entry[0] != '+') continue;
            module_number = i;
            const std::string name = entry.substr(1);
            ok = compile_one(source_path(setup, name), name);
        }
        for (size_t k = 0; k < mission_libary_source_codes.size() && ok; ++k) {
            const std::string& name = mission_libary_source_codes[k];
            module_number = nsrc + static_cast<int32_t>(k);
            ok = compile_one(library_path(setup, name), name);
        }
        CloseCompiler();
        // A cancelled compile has closed its window; a failed one stays on the linker page.
        if (progress.Cancelled())
            ok = false;
        else
            progress.StartLink();
        link_page = true;
        bool linked = false;
        if (ok) {
            try {
                linked = link();
            } catch (...) {
                // A link error still leaves the listing and closes the window.
                if (setup.writeFiles) save_listing(join(setup.missionFolder, "output.txt"));
                progress.Finish();
                throw;
            }
            if (setup.writeFiles) save_listing(join(setup.missionFolder, "output.txt"));
            if (progress.Cancelled()) linked = false;
            progress.Finish();
        }
        CloseLinker();
        compiled = ok && linked;
    } catch (...) {
        // A module that failed to compile leaves the window on its linker page too.
        if (!link_page && !progress.Cancelled()) progress.StartLink();
        drop_compilation();
        compiled = false;
        throw;
    }
    if (compiled) {
        count_vars();
        PrepareToRun();
        if (setup.writeFiles) {
            SAIL_save_bin(join(setup.missionFolder, "code.bin"));
            SAIL_save_ControlCode(join(setup.missionFolder, "crc.bin"));
        }
    }
    return compiled;
}

bool compile_and_link_mission() {
    return compile_and_link_mission(game_compile_setup());
}

bool actual_bin_code_exists(const TSailCompileSetup& setup) {
    const std::string bin = platform::ResolvePath(join(setup.missionFolder, "code.bin"));
    std::error_code ec;
    if (!fs::is_regular_file(bin, ec)) return false;
    const auto t = fs::last_write_time(bin, ec);
    if (ec) return false;
    for (int32_t i = 0; i < static_cast<int32_t>(mission_source_codes.size()); ++i) {
        const std::string name = mission_source_codes[static_cast<size_t>(i)].substr(1);
        if (!plain_source_name(name)) continue;
        if (later_than(join(setup.missionFolder, module_file_name(i)), t)) return false;
    }
    return !later_than(join(setup.missionFolder, "map.txt"), t);
}

bool actual_bin_code_exists() {
    return actual_bin_code_exists(game_compile_setup());
}

bool read_compiled_mission_code(const TSailCompileSetup& setup) {
    // A mission or saved game loaded starts a new script log, logging off.
    SAILLogClear();
    if (!actual_bin_code_exists(setup)) return false;
    // An unreadable file loads as an empty image, which the loader refuses.
    const std::string image =
        platform::ReadWholeFile(platform::ResolvePath(join(setup.missionFolder, "code.bin")))
            .value_or(std::string());
    CloseSAIL();
    SAIL_load_bin_image(reinterpret_cast<const uint8_t*>(image.data()), image.size());
    compiled = true;
    PrepareToRun();
    return true;
}

bool read_compiled_mission_code() {
    return read_compiled_mission_code(game_compile_setup());
}

void SAIL_save_bin(const std::string& path) {
    const std::vector<uint8_t> image = SAIL_write_bin_image();
    write_file(path, std::string(image.begin(), image.end()), platform::AtomicFile::Sync::Lasting);
}

void SAIL_save_ControlCode(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    const uint32_t stamp = platform::DosTimeFromUnix(now);
    std::string out = "\xB6\x8E\x8C\x2A";
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((stamp >> (8 * i)) & 0xFF);
    out += "\r\nCreateDate = " + date_time_text(platform::UnixFromDosTime(0x2A8C8EB6u));
    out += "\r\nCompileDate = " + date_time_text(now);
    write_file(path, out);
}

std::string list_instruction(int32_t& a) {
    const int32_t op = prg[static_cast<size_t>(a)];
    char head[32];
    std::snprintf(head, sizeof head, "%4" PRId32 ": ", a);
    std::string s = head;
    const char form = op >= 1 && op <= kSailOpcodes ? instrparam[op] : ' ';
    if (op >= 1 && op <= kSailOpcodes) s += instrstrings[op];
    auto word = [&](int32_t k) {
        const int64_t i = int64_t{a} + k;
        return i < addrp ? prg[static_cast<size_t>(i)] : 0;
    };
    switch (form) {
    case 'i':
        s += " " + std::to_string(word(1));
        break;
    case 'r': {
        const uint64_t bits =
            static_cast<uint32_t>(word(1)) | (uint64_t{static_cast<uint32_t>(word(2))} << 32);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        s += " " + listing_real(d);
        break;
    }
    case 's': {
        const int32_t n = word(1);
        s += " ";
        if (n >= 1 && n <= static_cast<int32_t>(strings.size()))
            s += strings[static_cast<size_t>(n - 1)]->chars;
        break;
    }
    case '#':
        s += " " + std::to_string(word(1));
        break;
    case '$':
        s += " " + std::to_string(word(1)) + " " + std::to_string(word(2));
        break;
    case '%':
        s += " " + std::to_string(word(1)) + " " + std::to_string(word(2)) + " " +
             std::to_string(word(3));
        break;
    default:
        break;
    }
    a += instruction_length(op);
    return s;
}

void save_listing(const std::string& path) {
    if (!remarks.empty()) {
        remarks.back()->s = code_remark;
    }
    save_line_map(path + "_lines.txt");
    std::string out;
    out.reserve(static_cast<size_t>(std::max(addrp, 0)) * 24);
    size_t next = 0;
    for (int32_t a = 0; a < addrp;) {
        bool any = false;
        while (next < remarks.size() && remarks[next]->adr <= a) {
            if (!any) out += "//";
            out.append(" ").append(remarks[next]->s);
            any = true;
            ++next;
        }
        if (any) out += "\r\n";
        out.append(list_instruction(a)).append("\r\n");
    }
    write_file(path, out);
}

} // namespace kelm
