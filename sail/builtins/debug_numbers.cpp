// The script log and the real-to-integer conversions (built-ins 359, 574, 575).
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

// Reals beyond the 32-bit range have no result: a run-time error, and 0.
bool in_range(tmythread& thread, double r, const char* name) {
    if (std::fabs(r) < 2147483648.0) return true;
    runtime_error(&thread, std::string(name) + ": value out of the integer range");
    return false;
}

void impl_Round(tvalue& result, tmythread& thread, TSailArg* a) {
    set_int(result, in_range(thread, a[0].r, "Round") ? round_real(a[0].r) : 0);
}

void impl_Trunc(tvalue& result, tmythread& thread, TSailArg* a) {
    set_int(result, in_range(thread, a[0].r, "Trunc") ? trunc_real(a[0].r) : 0);
}

} // namespace

void register_debug_numbers() {
    register_sail_fce(359, impl_DebugLog);
    register_sail_fce(561, impl_AddToLog);
    register_sail_variable(81, read_enable_addtolog, write_enable_addtolog);
    register_sail_fce(574, impl_Round);
    register_sail_fce(575, impl_Trunc);
}

} // namespace kelm
