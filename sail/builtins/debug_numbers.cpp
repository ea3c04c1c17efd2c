// The script log, the real-to-integer conversions and the old music commands (built-ins 359,
// 574, 575, 367..371). The old music commands answer with a run-time error whatever the program
// links, the playlist being the game's own.
#include "core/diag/debug_log.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/qv_variables.h"

#include <cmath>

namespace kelm {

std::function<void(const std::string&)> SailLogLine = [](const std::string& line) {
    DebugLog(LOG_SAIL, line, false);
};

bool enable_addtolog = false;
std::function<void(const tmythread&, const std::string&)> SailAddToLog;

namespace {

void impl_AddToLog(tvalue&, tmythread& thread, TSailArg* a) {
    if (enable_addtolog && SailAddToLog) SailAddToLog(thread, a[0].s);
}

void read_enable_addtolog(tvalue& out) {
    set_bool(out, enable_addtolog);
}
void write_enable_addtolog(const tvalue& v) {
    enable_addtolog = to_bool(v);
}

void impl_DebugLog(tvalue&, tmythread&, TSailArg* a) {
    std::string line;
    append_value_text(*a[0].v, line, ValueText::debug);
    if (SailLogLine) SailLogLine(line);
}

// A real whose rounded or truncated value lies beyond the 32-bit range has no result: a
// run-time error, and 0. The test is on the whole number the conversion gives, so that
// 2147483647.7 (which rounds to 2^31) is refused and -2147483648.4 is not.
void to_whole(tvalue& result, tmythread& thread, double whole, const char* name) {
    if (whole >= -2147483648.0 && whole <= 2147483647.0)
        return set_int(result, static_cast<int32_t>(whole));
    runtime_error(&thread, std::string(name) + ": value out of the integer range");
    set_int(result, 0);
}

void impl_Round(tvalue& result, tmythread& thread, TSailArg* a) {
    // nearbyint in the default rounding mode takes halves to the even neighbour.
    to_whole(result, thread, std::nearbyint(a[0].r), "Round");
}

void impl_Trunc(tvalue& result, tmythread& thread, TSailArg* a) {
    to_whole(result, thread, std::trunc(a[0].r), "Trunc");
}

template <const char* Name> void impl_Obsolete(tvalue&, tmythread& thread, TSailArg*) {
    runtime_error(&thread, std::string(Name) + ": obsolete SAIL function not supported.");
}

constexpr char kStopMusic[] = "StopMusic";
constexpr char kPlayMusic[] = "PlayMusic";
constexpr char kPlayMusicNoLoop[] = "PlayMusicNoLoop";
constexpr char kAddMusic[] = "AddMusic";
constexpr char kInsertMusic[] = "InsertMusic";

} // namespace

void register_debug_numbers() {
    register_sail_fce(359, impl_DebugLog);
    register_sail_fce(561, impl_AddToLog);
    register_sail_variable(81, read_enable_addtolog, write_enable_addtolog);
    register_sail_fce(574, impl_Round);
    register_sail_fce(575, impl_Trunc);
    register_sail_fce(367, impl_Obsolete<kStopMusic>);
    register_sail_fce(368, impl_Obsolete<kPlayMusic>);
    register_sail_fce(369, impl_Obsolete<kPlayMusicNoLoop>);
    register_sail_fce(370, impl_Obsolete<kAddMusic>);
    register_sail_fce(371, impl_Obsolete<kInsertMusic>);
}

} // namespace kelm
