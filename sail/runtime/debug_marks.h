// The debugger's break marks and steps. The editor's runner stops a script thread before an
// instruction whose cell carries a mark (code_breakpoint), and a stopped thread is stepped by one
// instruction or by one source line. The game's scheduler never looks at the marks: only a
// program that sets SailMarkedRunner (the editor) runs its threads this way.
#pragma once

#include "sail/runtime/threads.h"

#include <cstdint>
#include <functional>

namespace kelm {

enum : uint8_t {
    mark_none = 0,
    mark_breakpoint = 1,
    mark_temporary = 2, // a one-shot stop, removed when a thread stops there
};

// The mark of a code cell (none outside the code).
uint8_t mark_at(int32_t cell);
void set_mark(int32_t cell, uint8_t mark);
void clear_breakpoints();
// The source of an instruction cell: its whole module number and its line (0 outside the code or
// in operand cells).
int32_t cell_module(int32_t cell);
int32_t cell_line(int32_t cell);
// The first instruction cell of the module at or after the line gets the mark; false when the
// module has no code from that line on.
bool set_breakpoint_at_line(int32_t module, int32_t line_number, uint8_t mark);

// Runs the thread until it ends, waits or stands before a marked cell; a thread that is the one
// stopped (breaked) first executes the marked instruction it stands at. A one-shot mark where it
// stops is removed. True when it stands at a mark. Every instruction counts against the tick's
// budget of steps, as the game's runner counts its jumps.
bool run_to_mark(tmythread& t);
// Steps the stopped thread (breaked): one instruction, or with by_source_line until the
// instruction of another source line, a mark, a wait or the end. True when it then runs and does
// not wait.
bool trace_step(bool by_source_line);

// The scheduler's runner of one thread when the program debugs scripts; true when the thread
// stands at a mark (it becomes breaked and no further thread runs in this tick). Unset, the
// scheduler runs threads at full speed and ignores the marks.
extern std::function<bool(tmythread&)> SailMarkedRunner;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SAIL_RUNTIME_DEBUG_MARKS_SINGLE_HOOKS(X) X(kelm, SailMarkedRunner)

} // namespace kelm
