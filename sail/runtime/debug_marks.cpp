// The debugger's break marks, its runner and its step.
#include "sail/runtime/debug_marks.h"

#include "sail/compiler/output.h"
#include "sail/runtime/code.h"
#include "sail/runtime/interpreter.h"

#include <algorithm>

namespace kelm {

// Runs script threads instruction by instruction so that they can stop before marked cells. Marks
// sit in code_breakpoint, one per code cell, and marked_cells counts them so that run_to_mark can
// skip the per-instruction checks when there are none. The stopped thread is breaked: run_to_mark
// clears it when that thread resumes, and trace_step steps it and leaves it set.
std::function<bool(tmythread&)> SailMarkedRunner;

namespace {

// Cells with a mark, counted by set_mark (at least as many as there are: a new compile clears
// the table without telling). None lets threads run at full speed.
int32_t marked_cells = 0;

// Requires the cell to lie inside both the code and the given table, so a table shorter than the
// code reads as unmarked or sourceless beyond its end.
bool in_table(int32_t cell, size_t size) {
    return cell >= 0 && cell < addrp && static_cast<size_t>(cell) < size;
}

bool runs_freely(const tmythread& t) {
    return t.running && t.waiting.typ == no_event;
}

void drop_temporary_mark(int32_t cell) {
    if (mark_at(cell) == mark_temporary) set_mark(cell, mark_none);
}

} // namespace

uint8_t mark_at(int32_t cell) {
    return in_table(cell, code_breakpoint.size()) ? code_breakpoint[static_cast<size_t>(cell)]
                                                  : uint8_t{mark_none};
}

// The count changes only between marked and unmarked; replacing a breakpoint with a temporary mark
// leaves it alone. Writing to the table directly would bypass the count.
void set_mark(int32_t cell, uint8_t mark) {
    if (!in_table(cell, code_breakpoint.size())) return;
    uint8_t& at = code_breakpoint[static_cast<size_t>(cell)];
    if (at == mark_none && mark != mark_none) ++marked_cells;
    if (at != mark_none && mark == mark_none) --marked_cells;
    at = mark;
}

void clear_breakpoints() {
    std::fill(code_breakpoint.begin(), code_breakpoint.end(), mark_none);
    marked_cells = 0;
}

int32_t cell_module(int32_t cell) {
    return in_table(cell, code_module.size()) ? code_module[static_cast<size_t>(cell)] : 0;
}

int32_t cell_line(int32_t cell) {
    return in_table(cell, code_line.size()) ? code_line[static_cast<size_t>(cell)] : 0;
}

bool set_breakpoint_at_line(int32_t module, int32_t line_number, uint8_t mark) {
    for (int32_t k = 0; k < addrp; ++k) {
        const int32_t at = cell_line(k);
        if (at != 0 && cell_module(k) == module && at >= line_number) {
            set_mark(k, mark);
            return true;
        }
    }
    return false;
}

bool run_to_mark(tmythread& t) {
    if (marked_cells <= 0) {
        if (breaked == &t) breaked = nullptr;
        run_steps(t);
        return false;
    }
    // A thread newly arrived at a mark executes nothing and reports true; once it is breaked, the
    // do loop executes the marked instruction before testing marks again.
    if ((breaked == &t || mark_at(t.counter) == mark_none) && t.waiting.typ == no_event) {
        do {
            breaked = nullptr;
            // A limit of 0 or less switches the budget off, and the counter is then not touched.
            if (SailStepLimit > 0 && --SailStepsLeft < 0) {
                runtime_error(&t, "script ran too long without waiting");
                t.running = false;
                break;
            }
            one_step(t);
        } while (runs_freely(t) && mark_at(t.counter) == mark_none);
    }
    drop_temporary_mark(t.counter);
    return runs_freely(t);
}

bool trace_step(bool by_source_line) {
    tmythread* t = breaked;
    if (!t || !runs_freely(*t)) return false;
    // Module and line are taken before stepping, because the counter moves; both are compared
    // since different modules can share line numbers.
    const int32_t module = cell_module(t->counter);
    const int32_t start_line = cell_line(t->counter);
    // A line that loops on itself ends the step after a tick's worth of instructions.
    int64_t left = kSailStepsPerTick;
    do {
        one_step(*t);
    } while (by_source_line && --left > 0 && runs_freely(*t) && mark_at(t->counter) == mark_none &&
             cell_module(t->counter) == module && cell_line(t->counter) == start_line);
    drop_temporary_mark(t->counter);
    return runs_freely(*t);
}

} // namespace kelm
