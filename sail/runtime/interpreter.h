// The interpreter: one_step executes one instruction of one script thread. It is a stack
// machine with an accumulator: an instruction takes its right operand from the accumulator A,
// its left operand from the expression stack, and leaves its result in A. Parameters, function
// locals, event parameters and the variables of trigger bodies live on the parameter stack;
// call frames on the control stack, from the bottom: the return address, the display (one
// frame base per static level of the callee, the outermost first), the frame base, the level.
//
// Frame variable (d, n) is parameter-stack entry base + n - 1, where base is control-stack
// entry csp - d - 2 (0 outside any function). An address taken of a frame variable keeps the
// base it was taken in, so a by-reference argument reaches the caller's variable whatever
// frame uses it.
#pragma once

#include "core/diag/exception.h"
#include "sail/runtime/threads.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

// An error that ends the game tick: raised by the interpreter ("Unexpected instruction
// LD_FROM_QVVAR") or around a built-in that failed ("SAIL function ...").
class ESailError : public Exception {
public:
    using Exception::Exception;
};

// The thread being stepped, and the code index just after the last opcode fetched.
extern tmythread* this_thread;
extern int32_t lastSail;

void one_step(tmythread& t);
// Whether a script thread is being stepped (so an event raised now is raised by a script).
bool script_running();
// Steps the thread while it runs and does not wait; a fault that ends the thread is reported
// as a run-time error.
void run_steps(tmythread& t);

// "Runtime error at <counter>" for the thread, followed by " (<module> line <n>)" when
// SailSourceLineHook knows the source line of that code index.
std::string GetModuleAndLine(const tmythread* t);
// Reports "Runtime error at <counter>: <text>!" through SailRuntimeErrorHook; the caller goes
// on with its fallback. An error at a code index already reported in this tick is not reported
// again (a script that faults in a loop gives one line per place and tick).
void runtime_error(const tmythread* t, const std::string& text);
// The same for an error at the code index place that belongs to no thread.
void report_runtime_error(int32_t place, const std::string& text);
// Forgets the places reported so far (each new script tick).
void forget_reported_errors();
// Asks "<place>: <text>!" (the place as runtime_error gives it) through SailRuntimeQuestionHook;
// true for Yes. Without the hook, or at a place already reported in this tick, the answer is No
// and nothing is asked.
bool runtime_error_ask(const tmythread* t, const std::string& text);
// A read of item `index` of a list of `count` items that lies past its end (the read gives 0):
// the question "reading beyond end of list: <index> of <count>, result set to 0, ignore further
// errors?", whose Yes keeps every further such read quiet until ask_about_list_ends_again.
void read_past_list_end(const tmythread& t, int32_t index, int32_t count);
// Reads past a list's end are asked about again (each game start in the editor).
void ask_about_list_ends_again();
// Gets the text of a run-time question and gives the answer (true for Yes); the editor asks the
// mission author in a box with Yes and No, the game has no one to ask.
extern std::function<bool(const std::string&)> SailRuntimeQuestionHook;
// Gives the source of a code index as "<module> line <n>", or an empty text when unknown; set
// by whoever holds the line map (the compiler's caller or the tool).
extern std::function<std::string(int32_t)> SailSourceLineHook;
// Gives the whole place text of an error at a code index in place of "Runtime error at <n>" and
// its source (the editor names the module and line from the mission's line map).
extern std::function<std::string(int32_t)> SailErrorPlaceHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SAIL_RUNTIME_INTERPRETER_SINGLE_HOOKS(X)                                              \
    X(kelm, SailSourceLineHook)                                                                    \
    X(kelm, SailErrorPlaceHook)                                                                    \
    X(kelm, SailRuntimeQuestionHook)

// Reads the variable an address names into out (a copy), or writes a copy of source there.
void get_from_address(tmythread& t, const tvalue& address, tvalue& out);
void set_to_address(tmythread& t, const tvalue& address, const tvalue& source);

} // namespace kelm
