// The interpreter's step and run, its error reports and its address reads and writes.
#include "sail/runtime/interpreter.h"

#include "sail/runtime/interpreter_execute.h"

#include <set>
#include <string>

namespace kelm {

tmythread* this_thread = nullptr;
int32_t lastSail = -1;

std::function<std::string(int32_t)> SailSourceLineHook;
std::function<std::string(int32_t)> SailErrorPlaceHook;
std::function<bool(const std::string&)> SailRuntimeQuestionHook;

namespace {

// Code indexes reported in this tick (at most one per code word).
std::set<int32_t> reported_places;
// The author answered Yes to a read past a list's end: such reads stay quiet.
bool list_end_reads_quiet = false;

std::string place_text(int32_t place) {
    if (SailErrorPlaceHook) return SailErrorPlaceHook(place);
    std::string text = "Runtime error at " + std::to_string(place);
    if (SailSourceLineHook) {
        const std::string source = SailSourceLineHook(place);
        if (!source.empty()) text += " (" + source + ")";
    }
    return text;
}

} // namespace

std::string GetModuleAndLine(const tmythread* t) {
    return place_text(t ? t->counter : lastSail);
}

void report_runtime_error(int32_t place, const std::string& text) {
    if (!SailRuntimeErrorHook) return;
    if (!reported_places.insert(place).second) return;
    SailRuntimeErrorHook(place_text(place) + ": " + text + "!");
}

void runtime_error(const tmythread* t, const std::string& text) {
    report_runtime_error(t ? t->counter : lastSail, text);
}

void forget_reported_errors() {
    reported_places.clear();
}

bool runtime_error_ask(const tmythread* t, const std::string& text) {
    const int32_t place = t ? t->counter : lastSail;
    if (!SailRuntimeQuestionHook || !reported_places.insert(place).second) return false;
    return SailRuntimeQuestionHook(place_text(place) + ": " + text + "!");
}

void read_past_list_end(const tmythread& t, int32_t index, int32_t count) {
    if (list_end_reads_quiet || !SailRuntimeQuestionHook) return;
    list_end_reads_quiet = runtime_error_ask(
        &t, "reading beyond end of list: " + std::to_string(index) + " of " +
                std::to_string(count) + ", result set to 0, ignore further errors?");
}

void ask_about_list_ends_again() {
    list_end_reads_quiet = false;
}

void get_from_address(tmythread& t, const tvalue& address, tvalue& out) {
    if (const tvalue* v = interp_detail::address_target(t, address))
        copy_value(out, *v);
    else
        read_sail_variable(address.intval, out);
}

void set_to_address(tmythread& t, const tvalue& address, const tvalue& source) {
    if (tvalue* v = interp_detail::address_target(t, address))
        copy_value(*v, source);
    else
        write_sail_variable(address.intval, source);
}

namespace {

// Script threads being stepped, nested through events their built-ins raise.
int32_t stepping = 0;

struct Stepping {
    Stepping() { ++stepping; }
    ~Stepping() { --stepping; }
};

} // namespace

bool script_running() {
    return stepping > 0;
}

void one_step(tmythread& t) {
    const Stepping mark;
    try {
        interp_detail::execute<true, false>(t);
    } catch (const interp_detail::TThreadFault& f) {
        runtime_error(&t, f.text);
        t.running = false;
    } catch (const ESailThreadError& e) {
        runtime_error(&t, e.Message());
        t.running = false;
    }
}

void run_steps(tmythread& t) {
    const Stepping mark;
    try {
        if (t.running && t.waiting.typ == no_event) {
            if (SailStepLimit > 0)
                interp_detail::execute<false, true>(t);
            else
                interp_detail::execute<false, false>(t);
        }
    } catch (const interp_detail::TThreadFault& f) {
        runtime_error(&t, f.text);
        t.running = false;
    } catch (const ESailThreadError& e) {
        runtime_error(&t, e.Message());
        t.running = false;
    }
}

} // namespace kelm
