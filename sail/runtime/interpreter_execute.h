// The interpreter's dispatch and the stack, frame and address helpers its handlers share. The
// dispatch is one function per kind of run (one instruction, a run, a run within the tick's
// budget), each compiled in a file of its own so that no one file holds all three.
#pragma once

#include "core/diag/error_system.h"
#include "sail/builtins/dispatcher.h"
#include "sail/runtime/code.h"
#include "sail/runtime/decoded_code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/qv_variables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kelm::interp_detail {

// A fault of the interpreter's own ends the thread's step with this marker rather than an
// Exception: the step catches it and reports it at once, so no stack is walked and the error
// system is not woken, however many handlers a stranger's code makes fault in one tick. It never
// leaves the step.
struct TThreadFault {
    std::string text;
};

// (Out of line and cold, as every fault below: the dispatch holds dozens of places that fault,
// and a throw with its message made in place at each would swell it.)
[[noreturn, gnu::noinline, gnu::cold]] inline void fault(const std::string& text) {
    throw TThreadFault{text};
}

[[noreturn, gnu::noinline, gnu::cold]] inline void fault(const char* text) {
    throw TThreadFault{text};
}

// A number in the middle of a fault's text: before, the number, after.
[[noreturn, gnu::noinline, gnu::cold]] inline void fault(const char* before, int32_t number,
                                                         const char* after) {
    fault(before + std::to_string(number) + after);
}

[[noreturn, gnu::noinline, gnu::cold]] inline void unexpected_qv_address_load() {
    throw ESailError("Unexpected instruction LD_FROM_QVVAR");
}

[[noreturn, gnu::noinline, gnu::cold]] inline void ran_too_long() {
    fault("script ran too long without waiting");
}

// A run-time error the script goes on after (runtime_error), its text made out of the way.
[[gnu::noinline, gnu::cold]] inline void script_error(const tmythread& t, const char* text) {
    runtime_error(&t, text);
}

[[gnu::noinline, gnu::cold]] inline void unknown_instruction(const tmythread& t, int32_t code) {
    runtime_error(&t, "unknown instruction code " + std::to_string(code) + ", instruction ignored");
}

[[noreturn, gnu::noinline, gnu::cold]] inline void outside_code(int32_t counter) {
    fault("code index ", counter, " outside the code");
}

// The faults of the frame look-ups, kept out of the paths every variable use takes.
[[noreturn, gnu::noinline, gnu::cold]] inline void bad_frame_level(int32_t d) {
    fault("frame level ", d, " outside the call frames");
}

[[noreturn, gnu::noinline, gnu::cold]] inline void bad_frame_variable(int32_t n) {
    fault("frame variable ", n, " outside the parameter stack");
}

// The stacks make their entries as they rise; only a push past the last made entry takes the
// slow way, which makes the next chunk or faults at the stack's end.
inline void push(tmythread& t, tvalue& v) {
    if (t.esp >= t.estack.made() && !t.estack.reach(t.esp + 1)) [[unlikely]]
        fault("expression stack overflow");
    tvalue& slot = t.estack[static_cast<size_t>(t.esp++)];
    if (owns_nothing(v) && owns_nothing(slot)) {
        copy_plain(slot, v);
        v.typ = value_undef;
    } else {
        slot = std::move(v);
    }
}

inline tvalue& top(tmythread& t) {
    if (t.esp <= 0) fault("expression stack empty");
    return t.estack[static_cast<size_t>(t.esp - 1)];
}

// Removes the top entry; the caller releases it (the slot keeps it until overwritten).
inline tvalue& pop(tmythread& t) {
    if (t.esp <= 0) fault("expression stack empty");
    return t.estack[static_cast<size_t>(--t.esp)];
}

inline void ppush(tmythread& t, const tvalue& v) {
    if (t.psp >= t.pstack.made() && !t.pstack.reach(t.psp + 1)) [[unlikely]]
        fault("parameter stack overflow");
    copy_value(t.pstack[static_cast<size_t>(t.psp++)], v);
}

inline void cpush(tmythread& t, int32_t v) {
    if (t.csp >= t.cstack.made() && !t.cstack.reach(t.csp + 1)) [[unlikely]]
        fault("control stack overflow (recursion too deep)");
    t.cstack[static_cast<size_t>(t.csp++)] = v;
}

inline int32_t cpop(tmythread& t) {
    if (t.csp <= 0) fault("control stack empty");
    return t.cstack[static_cast<size_t>(--t.csp)];
}

// (Every return takes down its frame here. An entry above the top is written before anything
// reads it again, except by code that reads a frame variable it never set, which must find it
// undefined: a number or an address is left undefined by its kind alone.)
inline void ppop(tmythread& t, int32_t n) {
    for (int32_t i = 0; i < n && t.psp > 0; ++i) {
        tvalue& v = t.pstack[static_cast<size_t>(--t.psp)];
        if (owns_nothing(v))
            v.typ = value_undef;
        else
            finalize_owned(v);
    }
}

// The frame base of static level d counted outwards from the current frame.
inline int32_t frame_base(const tmythread& t, int32_t d) {
    if (t.csp == 0) return 0;
    const int32_t pos = t.csp - d - 2;
    if (d < 0 || pos < 0) [[unlikely]]
        bad_frame_level(d);
    return t.cstack[static_cast<size_t>(pos)];
}

inline tvalue& frame_slot(tmythread& t, int32_t base, int32_t n) {
    const int64_t index = int64_t{base} + n - 1;
    // A frame variable may lie above the entries made so far: it is made on first use and reads
    // as undefined, as on a stack made whole.
    if (static_cast<uint64_t>(index) >= t.pstack.made_unsigned() &&
        (index < 0 || !t.pstack.reach(index + 1))) [[unlikely]]
        bad_frame_variable(n);
    return t.pstack[static_cast<size_t>(index)];
}

[[noreturn, gnu::noinline, gnu::cold]] inline void outside_area(int8_t kind, int32_t n) {
    fault("address " + address_label(kind) + ": " + std::to_string(n) + " outside its area");
}

inline tvalue& area_slot(std::vector<tvalue>& area, int32_t n, int8_t kind) {
    if (n < 1 || n > static_cast<int32_t>(area.size())) [[unlikely]]
        outside_area(kind, n);
    return area[static_cast<size_t>(n - 1)];
}

// The storage an address names; null for a built-in variable.
[[gnu::always_inline]] inline tvalue* address_target(tmythread& t, const tvalue& a) {
    switch (a.addrtype) {
    case addr_qvvar:
        if (a.intval < 1 || a.intval > kSailVariables) outside_area(addr_qvvar, a.intval);
        return nullptr;
    case addr_global:
        return &area_slot(globvars, a.intval, a.addrtype);
    case addr_export:
        return &area_slot(expvars, a.intval, a.addrtype);
    case addr_module:
        return &area_slot(locvars, a.intval, a.addrtype);
    default:
        if (a.addrtype < 0) fault("address kind ", a.addrtype, " unknown");
        return &frame_slot(t, a.addrbase >= 0 ? a.addrbase : frame_base(t, a.addrtype), a.intval);
    }
}

[[gnu::always_inline]] inline tvalue& variable_of(tmythread& t, int32_t op, int32_t d, int32_t n) {
    switch (op) {
    case LD_GLOB:
    case LD_FROM_GLOB:
        return area_slot(globvars, n, addr_global);
    case LD_EXP:
    case LD_FROM_EXP:
        return area_slot(expvars, n, addr_export);
    case LD_LOC:
    case LD_FROM_LOC:
        return area_slot(locvars, n, addr_module);
    default:
        return frame_slot(t, frame_base(t, d), n);
    }
}

inline int32_t int_at_address(tmythread& t, const tvalue& a) {
    if (tvalue* v = address_target(t, a)) return to_int(*v);
    tvalue tmp;
    read_sail_variable(a.intval, tmp);
    return to_int(tmp);
}

inline void int_to_address(tmythread& t, const tvalue& a, int32_t value) {
    tvalue tmp;
    set_int(tmp, value);
    set_to_address(t, a, tmp);
}

inline int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// The test of FOR_TO (up) and FOR_DOWNTO after the loop variable went from was to v: a loop
// that has reached its bound ends there, so a bound at the end of the integer range does not
// wrap the variable round into another pass. (The variable starts one step before the first
// value, so the first pass of a loop from the range's end starts from the wrapped value.)
inline bool loop_goes_on(bool up, int32_t was, int32_t v, int32_t bound) {
    return was != bound && (up ? bound >= v : bound <= v);
}

inline void arithmetic(tmythread& t, int32_t op) {
    tvalue& L = pop(t);
    tvalue& A = t.A;
    if (L.typ == value_real || A.typ == value_real) {
        const double l = to_real(L), r = to_real(A);
        set_real(A, op == PLUS ? l + r : op == MINUS ? l - r : l * r);
    } else {
        const int64_t l = to_int(L), r = to_int(A);
        set_int(A, wrap(op == PLUS ? l + r : op == MINUS ? l - r : l * r));
    }
    finalize_var(L);
}

inline void compare(tmythread& t, int32_t op) {
    tvalue& L = pop(t);
    int32_t r;
    if (L.typ == value_int && t.A.typ == value_int)
        r = L.intval < t.A.intval ? -1 : (L.intval > t.A.intval ? 1 : 0);
    else if (comparable_types(L.typ, t.A.typ))
        r = less_equal_greater(L, t.A);
    else {
        const int32_t l = to_int(L), a = to_int(t.A);
        r = l < a ? -1 : (l > a ? 1 : 0);
    }
    bool b;
    switch (op) {
    case EQUAL:
        b = r == 0;
        break;
    case LESS:
        b = r < 0;
        break;
    case LESSEQUAL:
        b = r <= 0;
        break;
    case GREATER:
        b = r > 0;
        break;
    case GREATEREQUAL:
        b = r >= 0;
        break;
    default:
        b = r != 0;
        break;
    }
    set_bool(t.A, b);
    finalize_var(L);
}

// Reads the base of the innermost frame again after the control stack changed (threads.h).
inline void frame_changed(tmythread& t) {
    t.fbase = t.csp == 0 ? 0 : t.csp >= 2 ? t.cstack[static_cast<size_t>(t.csp - 2)] : -1;
}

// Pushes a call frame for a callee at static level `level` with n parameters on the parameter
// stack; the return address is the thread's counter.
[[gnu::noinline]] inline void call_nested(tmythread& t, int32_t level, int32_t n) {
    if (level < 0 || level >= kSailStackSize) fault("bad call level ", level, "");
    if (n < 0 || n > t.psp) fault("call with ", n, " parameters not pushed");
    // The callee's display comes from the caller's chain: the callee's level-k frame is the
    // caller's frame at distance (caller level - level + k), whatever the two levels are.
    const int32_t callerCsp = t.csp;
    const int32_t callerLevel = callerCsp > 0 ? t.cstack[static_cast<size_t>(callerCsp - 1)] : 0;
    cpush(t, t.counter);
    for (int32_t k = level; k >= 1; --k) {
        const int32_t distance = callerLevel - level + k;
        int32_t base = 0;
        if (callerCsp > 0) {
            const int32_t pos = callerCsp - 2 - distance;
            if (distance < 0 || pos < 0)
                fault("call of level ", level, " outside the caller's frames");
            base = t.cstack[static_cast<size_t>(pos)];
        }
        cpush(t, base);
    }
    cpush(t, t.psp - n);
    cpush(t, level);
    frame_changed(t);
}

// A callee at the outermost level has no display: its frame is the return address, the frame
// base and the level, written at once when the control stack has room for them.
[[gnu::always_inline]] inline void call(tmythread& t, int32_t level, int32_t n) {
    if (level == 0 && n >= 0 && n <= t.psp && t.csp + 3 <= t.cstack.made()) [[likely]] {
        int32_t* frame = &t.cstack[static_cast<size_t>(t.csp)];
        frame[0] = t.counter;
        frame[1] = t.psp - n;
        frame[2] = 0;
        t.csp += 3;
        t.fbase = t.psp - n;
        return;
    }
    call_nested(t, level, n);
}

[[gnu::noinline]] inline void ret_checked(tmythread& t) {
    const int32_t level = cpop(t);
    const int32_t base = cpop(t);
    if (base < 0 || base > t.psp) fault("bad frame base ", base, "");
    ppop(t, t.psp - base);
    if (level < 0 || level > t.csp) fault("bad call level ", level, "");
    t.csp -= level;
    t.counter = cpop(t);
    frame_changed(t);
}

// The usual frame, of a callee at the outermost level (the return address, the frame base and
// level 0 on top of the control stack), is taken down at once; any other goes the checked way.
[[gnu::always_inline]] inline void ret(tmythread& t) {
    if (t.csp >= 3) [[likely]] {
        const int32_t* frame = &t.cstack[static_cast<size_t>(t.csp - 3)];
        const int32_t base = frame[1];
        if (frame[2] == 0 && base >= 0 && base <= t.psp) [[likely]] {
            ppop(t, t.psp - base);
            t.counter = frame[0];
            t.csp -= 3;
            frame_changed(t);
            return;
        }
    }
    ret_checked(t);
}

[[noreturn, gnu::noinline, gnu::cold]] inline void builtin_failed(int32_t n,
                                                                  const std::exception& e) {
    IgnoreNextErrorStack = true;
    throw ESailError("SAIL function \"" + std::string(sail_function(n).name) + "\" : " + e.what());
}

inline void call_qv(tmythread& t, int32_t n) {
    finalize_var(t.A);
    try {
        call_sail_fce(n, t.A, t);
    } catch (const ESailThreadError&) {
        throw;
    } catch (const ESailMissingFunction&) {
        throw;
    } catch (const std::exception& e) {
        builtin_failed(n, e);
    }
    ppop(t, sfce_arity(n));
}

// The frame variable (d, n), or null where reading it would fault or its entry is not made yet
// (the single instruction then makes it).
inline tvalue* frame_var_or_null(tmythread& t, int32_t d, int32_t n) {
    int32_t base = 0;
    if (d == 0) [[likely]] {
        base = t.fbase;
        if (base < 0) return nullptr;
    } else if (t.csp != 0) {
        const int32_t pos = t.csp - d - 2;
        if (d < 0 || pos < 0) return nullptr;
        base = t.cstack[static_cast<size_t>(pos)];
    }
    const int64_t index = int64_t{base} + n - 1;
    if (static_cast<uint64_t>(index) >= t.pstack.made_unsigned()) return nullptr;
    return &t.pstack[static_cast<size_t>(index)];
}

// Variable n of a variable area, or null where reading it would fault.
[[gnu::always_inline]] inline tvalue* area_var_or_null(std::vector<tvalue>& area, int32_t n) {
    const uint64_t index = static_cast<uint64_t>(int64_t{n} - 1);
    return index < area.size() ? &area[static_cast<size_t>(index)] : nullptr;
}

// A combined record's variable (decoded_code.h): frame variable (d, n) or variable n of an area.
[[gnu::always_inline]] inline tvalue* var_or_null(tmythread& t, uint8_t area, int32_t d,
                                                  int32_t n) {
    if (area == var_frame) [[likely]]
        return frame_var_or_null(t, d, n);
    switch (area) {
    case var_module:
        return area_var_or_null(locvars, n);
    case var_global:
        return area_var_or_null(globvars, n);
    default:
        return area_var_or_null(expvars, n);
    }
}

// The address kind and frame base a combined record's address load gives its first variable;
// false where the load would fault.
[[gnu::always_inline]] inline bool record_address(const tmythread& t, const tinst& r, int8_t& kind,
                                                  int32_t& base) {
    if (r.area == var_frame) [[likely]] {
        kind = static_cast<int8_t>(r.a);
        base = 0;
        if (r.a == 0) [[likely]] {
            base = t.fbase;
            if (base < 0) return false;
        } else if (t.csp != 0) {
            const int32_t pos = t.csp - r.a - 2;
            if (pos < 0) return false;
            base = t.cstack[static_cast<size_t>(pos)];
        }
        return true;
    }
    switch (r.area) {
    case var_module:
        kind = addr_module;
        break;
    case var_global:
        kind = addr_global;
        break;
    default:
        kind = addr_export;
        break;
    }
    base = -1;
    return true;
}

// The variable an address names: a frame variable with a known frame or a variable of an area;
// null for any other address and where the store would fault.
inline tvalue* address_or_null(tmythread& t, const tvalue& a) {
    if (a.typ != value_addr) return nullptr;
    if (a.addrtype >= 0) [[likely]] {
        if (a.addrbase < 0) return nullptr;
        const int64_t index = int64_t{a.addrbase} + a.intval - 1;
        if (static_cast<uint64_t>(index) >= t.pstack.made_unsigned()) return nullptr;
        return &t.pstack[static_cast<size_t>(index)];
    }
    switch (a.addrtype) {
    case addr_module:
        return area_var_or_null(locvars, a.intval);
    case addr_global:
        return area_var_or_null(globvars, a.intval);
    case addr_export:
        return area_var_or_null(expvars, a.intval);
    default:
        return nullptr;
    }
}

// LD_VAR's load of a variable into the accumulator.
[[gnu::always_inline]] inline void load_variable(tvalue& A, const tvalue& v) {
    if (v.typ == value_int && A.typ <= value_real) {
        A.typ = value_int;
        A.intval = v.intval;
    } else {
        copy_value(A, v);
    }
}

// A binary operation on two integers as the single instructions compute it (for DIV and MOD
// the right operand is neither 0 nor -1).
inline int32_t int_op(int32_t op, int32_t l, int32_t r) {
    switch (op) {
    case PLUS:
        return wrap(int64_t{l} + r);
    case MINUS:
        return wrap(int64_t{l} - r);
    case MUL:
        return wrap(int64_t{l} * r);
    case DIV:
        return l / r;
    case MOD:
        return l % r;
    case EQUAL:
        return l == r;
    case LESS:
        return l < r;
    case LESSEQUAL:
        return l <= r;
    case GREATER:
        return l > r;
    case GREATEREQUAL:
        return l >= r;
    default:
        return l != r;
    }
}

// Before `v := v ^ ...`: when the left operand's list is shared only with the variable the
// next instruction stores the result into, the variable lets go of it now (the store overwrites
// it anyway), so the join appends in place instead of copying the whole list. Only a join that
// cannot fail takes this way: a failed one leaves the variable as it was.
// (The right operand is a list of rightCount elements and rightBytes bytes.)
inline void release_stored_over(tmythread& t, const tvalue& left, int64_t rightCount,
                                int64_t rightBytes, const tinst& next) {
    if (next.op != ST_TO_ADDR || left.typ != value_list || !left.payload.listval ||
        left.payload.listval->refs != 2 || t.esp < 1 ||
        int64_t{left.intval} + rightCount > kMaxListCount ||
        int64_t{left.listbytes} + rightBytes > kMaxListBytes)
        return;
    const tvalue& a = t.estack[static_cast<size_t>(t.esp - 1)];
    if (a.typ != value_addr) return;
    tvalue* var = nullptr;
    switch (a.addrtype) {
    case addr_global:
    case addr_export:
    case addr_module: {
        std::vector<tvalue>& area = a.addrtype == addr_global   ? globvars
                                    : a.addrtype == addr_export ? expvars
                                                                : locvars;
        if (a.intval >= 1 && a.intval <= static_cast<int32_t>(area.size()))
            var = &area[static_cast<size_t>(a.intval - 1)];
        break;
    }
    default:
        var = address_or_null(t, a);
        break;
    }
    if (var && var->typ == value_list && var->payload.listval == left.payload.listval)
        finalize_var(*var);
}

// Before `v := Replace(v, index, item)` (built-in 1): as before a join, the variable the next
// instruction stores the result into lets go of the list now when it shares it only with the
// argument and the replacement cannot fail, so that Replace changes the list in place instead of
// copying it whole.
inline void release_replaced_list(tmythread& t, const tinst& next) {
    if (t.psp < 3) return;
    const tvalue& list = t.pstack[static_cast<size_t>(t.psp - 3)];
    const tvalue& index = t.pstack[static_cast<size_t>(t.psp - 2)];
    const tvalue& item = t.pstack[static_cast<size_t>(t.psp - 1)];
    if (index.typ == value_int && can_replace_item(list, index.intval, item))
        release_stored_over(t, list, 0, 0, next);
}

// Replace(list, index, item) (built-in 1) as the built-in runs it on a list no other value
// holds, with the element changed in place, without the dispatch of a built-in call: the
// result in the accumulator, the arguments taken off the parameter stack. False, with nothing
// changed, for every other call, which the built-in itself runs.
inline bool replace_in_place(tmythread& t) {
    if (t.psp < 3) return false;
    tvalue* const args = &t.pstack[static_cast<size_t>(t.psp - 3)];
    tvalue& list = args[0];
    const tvalue& index = args[1];
    tvalue& item = args[2];
    // (Storage that holds just the list's elements: changing them in place allocates nothing.)
    if (list.typ != value_list || index.typ != value_int || !owns_list_storage(list) ||
        list.listfirst != 0 ||
        list.payload.listval->items.size() != static_cast<size_t>(list.intval) ||
        !can_replace_item(list, index.intval, item))
        return false;
    akt_thread = &t;
    finalize_var(t.A);
    t.A = std::move(list);
    // (The argument's slot is released next: the item moves instead of being copied.)
    replace_item_moved(t.A, index.intval, item);
    ppop(t, 3);
    return true;
}

// A combined record's read of element i of a variable's list into the accumulator, as LD_VAR;
// PUSH; an index load; ARRAY would read it; false, with nothing changed, where the record's first
// instruction is to run alone (no list, or the push would take the slow way).
inline bool read_item_in_place(tmythread& t, const tinst& r, const tvalue& list, int32_t i) {
    if (list.typ != value_list || !owns_nothing(t.A) || t.esp >= t.estack.made()) return false;
    tvalue& slot = t.estack[static_cast<size_t>(t.esp)];
    if (!owns_nothing(slot)) return false;
    // (The push and the pop leave the slot released.)
    clear_plain(slot);
    // The place of a question about the read is the indexing's own.
    t.counter = r.fnext;
    lastSail = r.flast;
    // An index below 1 reads the first element.
    if (list.intval > 0 && i <= list.intval) {
        copy_value(t.A, list_items(list)[static_cast<size_t>(std::max(i, 1) - 1)]);
    } else {
        read_past_list_end(t, i, list.intval);
        set_int(t.A, 0);
    }
    return true;
}

// The record where the thread's counter points; a counter outside the code faults as reading
// the opcode there would.
inline const tinst* record_at(const tinst* code, int32_t size, const tmythread& t) {
    if (static_cast<uint32_t>(t.counter) < static_cast<uint32_t>(size)) return code + t.counter;
    outside_code(t.counter);
}

// Runs the thread's instructions; with single set, exactly one, read straight from the code
// words. A run goes through the decoded records instead (decoded_code.h). Each handler ends
// with its own dispatch of the next (threaded code: one indirect jump per handler, which the
// processor predicts far better than one shared jump). Labels as values are a GNU extension
// that both g++ and clang provide. With limited set, the run takes its jumps and calls from the
// tick's budget (SailStepsLeft) and ends the thread when it runs out.
template <bool single, bool limited> void execute(tmythread& t) {
#define KELM_BINARY_INT_OPS(prefix)                                                                \
    &&prefix##PLUS, &&prefix##MINUS, &&L_unknown, &&prefix##MUL, &&prefix##DIV, &&prefix##MOD,     \
        &&L_unknown, &&L_unknown, &&L_unknown, &&prefix##EQUAL, &&prefix##LESS,                    \
        &&prefix##LESSEQUAL, &&prefix##GREATER, &&prefix##GREATEREQUAL, &&prefix##NONEQUAL
#define KELM_ARITH_PAIRS(first)                                                                    \
    &&L_var_int_##first##_PLUS, &&L_var_int_##first##_MINUS, &&L_var_int_##first##_MUL,            \
        &&L_var_int_##first##_DIV, &&L_var_int_##first##_MOD
    static void* const dispatch[kSailHandlers] = {&&L_unknown,
                                                  &&L_IFFALSE,
                                                  &&L_IFTRUE,
                                                  &&L_GO,
                                                  &&L_unknown,
                                                  &&L_ENABLE,
                                                  &&L_DISABLE,
                                                  &&L_ENABLE_MARKED,
                                                  &&L_DISABLE_MARKED,
                                                  &&L_MARK,
                                                  &&L_SYNC,
                                                  &&L_ASYNC,
                                                  &&L_PLUS,
                                                  &&L_MINUS,
                                                  &&L_NEG,
                                                  &&L_MUL,
                                                  &&L_DIV,
                                                  &&L_MOD,
                                                  &&L_DIVREAL,
                                                  &&L_INC,
                                                  &&L_DEC,
                                                  &&L_EQUAL,
                                                  &&L_LESS,
                                                  &&L_LESSEQUAL,
                                                  &&L_GREATER,
                                                  &&L_GREATEREQUAL,
                                                  &&L_NONEQUAL,
                                                  &&L_AND,
                                                  &&L_OR,
                                                  &&L_XOR,
                                                  &&L_NOT,
                                                  &&L_unknown,
                                                  &&L_unknown,
                                                  &&L_unknown,
                                                  &&L_unknown,
                                                  &&L_EMPTY,
                                                  &&L_LIST,
                                                  &&L_ADD,
                                                  &&L_STR,
                                                  &&L_ARRAY,
                                                  &&L_unknown,
                                                  &&L_IN,
                                                  &&L_UNION,
                                                  &&L_ISECT,
                                                  &&L_DIFF,
                                                  &&L_DOUBLE,
                                                  &&L_PUSH,
                                                  &&L_POP,
                                                  &&L_FOR_IN,
                                                  &&L_FOR_TO,
                                                  &&L_FOR_DOWNTO,
                                                  &&L_PPUSH,
                                                  &&L_PPOPN,
                                                  &&L_LD_GLOB,
                                                  &&L_LD_EXP,
                                                  &&L_LD_LOC,
                                                  &&L_LD_QVVAR,
                                                  &&L_LD_VAR,
                                                  &&L_LD_FROM_GLOB,
                                                  &&L_LD_FROM_EXP,
                                                  &&L_LD_FROM_LOC,
                                                  &&L_LD_FROM_QVVAR,
                                                  &&L_LD_FROM_VAR,
                                                  &&L_LD_ADDR_GLOB,
                                                  &&L_LD_ADDR_EXP,
                                                  &&L_LD_ADDR_LOC,
                                                  &&L_LD_ADDR_QVVAR,
                                                  &&L_LD_ADDR_VAR,
                                                  &&L_ST_TO_ADDR,
                                                  &&L_LD_INT,
                                                  &&L_LD_REAL,
                                                  &&L_LD_STRING,
                                                  &&L_CALL_QV,
                                                  &&L_CALL,
                                                  &&L_RET,
                                                  &&L_END,
                                                  &&L_NOP,
                                                  &&L_NOP2,
                                                  &&L_NOP3,
                                                  &&L_NOP4,
                                                  &&L_NOP5,
                                                  &&L_NOP6,
                                                  &&L_outside,
                                                  &&L_truncated,
                                                  &&L_push_var,
                                                  &&L_push_addr_var,
                                                  &&L_push_addr_var_var,
                                                  KELM_BINARY_INT_OPS(L_push_int_),
                                                  KELM_BINARY_INT_OPS(L_var_int_),
                                                  &&L_store_PLUS,
                                                  &&L_store_MINUS,
                                                  &&L_unknown,
                                                  &&L_store_MUL,
                                                  &&L_store_go_PLUS,
                                                  &&L_store_go_MINUS,
                                                  &&L_unknown,
                                                  &&L_store_go_MUL,
                                                  &&L_store_for_PLUS,
                                                  &&L_store_for_MINUS,
                                                  &&L_unknown,
                                                  &&L_store_for_MUL,
                                                  KELM_ARITH_PAIRS(PLUS),
                                                  KELM_ARITH_PAIRS(MINUS),
                                                  KELM_ARITH_PAIRS(MUL),
                                                  KELM_ARITH_PAIRS(DIV),
                                                  KELM_ARITH_PAIRS(MOD),
                                                  &&L_for_to_jump,
                                                  &&L_for_downto_jump,
                                                  &&L_ppush_call,
                                                  &&L_var_ret,
                                                  &&L_var_int_test_EQUAL,
                                                  &&L_var_int_test_LESS,
                                                  &&L_var_int_test_LESSEQUAL,
                                                  &&L_var_int_test_GREATER,
                                                  &&L_var_int_test_GREATEREQUAL,
                                                  &&L_var_int_test_NONEQUAL,
                                                  &&L_int_ppush,
                                                  &&L_assign_var_var,
                                                  &&L_assign_var_var_go,
                                                  &&L_append_one,
                                                  &&L_var_index,
                                                  &&L_list_literal,
                                                  &&L_var_const_index,
                                                  &&L_var_ppush,
                                                  &&L_for_in_jump};
#undef KELM_BINARY_INT_OPS
#undef KELM_ARITH_PAIRS
    // Jumps and calls left before the run counts as runaway.
    // (Without a limit the count is left out altogether: a counter kept in memory would chain
    // every loop turn to the one before.)
    // The work of value operations (SailWork) counts against the budget too: a jump checks the
    // budget against the work done since the run began.
    int64_t budget = limited ? SailStepsLeft - SailWork : 0;
    if (limited) SailWork = 0;
    // What is left goes back to the tick's budget however the run ends.
    struct KeepBudget {
        const int64_t& left;
        ~KeepBudget() {
            if (limited) {
                SailStepsLeft = left - SailWork;
                SailWork = 0;
            }
        }
    } keep{budget};
    tvalue& A = t.A;
    const tinst* code = nullptr;
    // The positions of the code (a return address outside them faults).
    int32_t codeSize = 0;
    const tinst* ip;
    tinst one;
    this_thread = &t;
    if constexpr (single) {
        const int32_t size = std::clamp(addrp, 0, static_cast<int32_t>(prg.size()));
        if (t.counter < 0 || t.counter >= size) outside_code(t.counter);
        decode_instruction(prg.data(), size, t.counter, one);
        ip = &one;
    } else {
        code = decoded_code();
        codeSize = std::clamp(addrp, 0, static_cast<int32_t>(prg.size()));
        ip = record_at(code, codeSize, t);
    }
// Every handler of a single instruction starts here: the counter is past its operands, the
// last opcode read is its own.
#define ENTER                                                                                      \
    do {                                                                                           \
        t.counter = ip->next;                                                                      \
        lastSail = ip->pos + 1;                                                                    \
    } while (false)
// A combined record whose fast path does not apply runs its first instruction alone.
#define ALONE_IF(failed)                                                                           \
    if (__builtin_expect(static_cast<bool>(failed), 0)) goto* dispatch[ip->op]
// After an instruction that cannot end the thread nor make it wait.
#define NEXT                                                                                       \
    do {                                                                                           \
        if constexpr (single) return;                                                              \
        ip = ip->to_next;                                                                          \
        goto* dispatch[ip->handler];                                                               \
    } while (false)
#define NEXT_COMBINED                                                                              \
    do {                                                                                           \
        ip = ip->to_fnext;                                                                         \
        goto* dispatch[ip->handler];                                                               \
    } while (false)
// Goes on at record `to` after the combined record `from`, whose last instruction jumps there: a
// runaway loop passes here.
#define JUMP_COMBINED(from, to)                                                                    \
    do {                                                                                           \
        const tinst* const target_ = (to);                                                         \
        if (limited && --budget < SailWork) {                                                      \
            lastSail = (from)->flast;                                                              \
            t.counter = target_->pos;                                                              \
            ran_too_long();                                                                        \
        }                                                                                          \
        ip = target_;                                                                              \
        goto* dispatch[ip->handler];                                                               \
    } while (false)
// A combined record that ends with a jump.
#define NEXT_COMBINED_COUNTED JUMP_COMBINED(ip, ip->to_fnext)
// After a built-in call or END, which can; the built-in may have run other threads.
#define NEXT_CHECKED                                                                               \
    do {                                                                                           \
        this_thread = &t;                                                                          \
        if (single || !t.running || t.waiting.typ != no_event) return;                             \
        code = decoded_code();                                                                     \
        codeSize = std::clamp(addrp, 0, static_cast<int32_t>(prg.size()));                         \
        ip = record_at(code, codeSize, t);                                                         \
        goto* dispatch[ip->handler];                                                               \
    } while (false)
// Goes on at a record after a jump or a call: a runaway loop or recursion passes here.
#define NEXT_COUNTED(record)                                                                       \
    do {                                                                                           \
        ip = (record);                                                                             \
        if (limited && --budget < SailWork) {                                                      \
            t.counter = ip->pos;                                                                   \
            ran_too_long();                                                                        \
        }                                                                                          \
        goto* dispatch[ip->handler];                                                               \
    } while (false)
    goto* dispatch[ip->handler];

L_IFFALSE:
    ENTER;
    if constexpr (single) {
        if ((A.typ == value_int ? A.intval : to_int(A)) == 0) t.counter = ip->a;
        return;
    }
    NEXT_COUNTED((A.typ == value_int ? A.intval : to_int(A)) == 0 ? ip->to_jump : ip->to_next);
L_IFTRUE:
    ENTER;
    if constexpr (single) {
        if ((A.typ == value_int ? A.intval : to_int(A)) != 0) t.counter = ip->a;
        return;
    }
    NEXT_COUNTED((A.typ == value_int ? A.intval : to_int(A)) != 0 ? ip->to_jump : ip->to_next);
L_GO:
    ENTER;
    if constexpr (single) {
        t.counter = ip->a;
        return;
    }
    NEXT_COUNTED(ip->to_jump);
L_ENABLE:
L_DISABLE:
    ENTER;
    if (t.trigger) t.trigger->enabled = ip->op == ENABLE;
    NEXT;
L_ENABLE_MARKED:
L_DISABLE_MARKED : {
    ENTER;
    const int32_t m = to_int(A);
    for (auto& tr : triggers)
        if (tr->mark == m) tr->enabled = ip->op == ENABLE_MARKED;
    for (int32_t i = 1; i <= kSailEvents; ++i)
        if (event_triggers[i] && event_triggers[i]->mark == m)
            event_triggers[i]->enabled = ip->op == ENABLE_MARKED;
    NEXT;
}
L_MARK:
    ENTER;
    if (t.trigger) t.trigger->mark = to_int(A);
    NEXT;
L_SYNC:
    ENTER;
    t.sync = true;
    NEXT;
L_ASYNC:
    ENTER;
    t.sync = false;
    NEXT;
L_PLUS:
L_MINUS:
L_MUL : {
    ENTER;
    tvalue& L = top(t);
    if (L.typ == value_int && A.typ == value_int) {
        A.intval = int_op(ip->op, L.intval, A.intval);
        --t.esp;
    } else {
        arithmetic(t, ip->op);
    }
    NEXT;
}
L_NEG:
    ENTER;
    set_int(A, wrap(-int64_t{to_int(A)}));
    NEXT;
L_DIV:
L_MOD : {
    ENTER;
    const int32_t op = ip->op;
    tvalue& L = pop(t);
    if (L.typ == value_int && A.typ == value_int && A.intval != 0 && A.intval != -1) {
        A.intval = op == DIV ? L.intval / A.intval : L.intval % A.intval;
        NEXT;
    }
    const int32_t d = to_int(A);
    const int32_t l = to_int(L);
    finalize_var(L);
    if (d == 0) {
        script_error(t, op == DIV ? "division by zero (div), result counts as 0"
                                  : "division by zero (mod), result counts as 0");
        set_int(A, 0);
    } else if (d == -1) {
        // Avoids the one overflowing case; the quotient wraps like every other result.
        set_int(A, op == DIV ? wrap(-int64_t{l}) : 0);
    } else {
        set_int(A, op == DIV ? l / d : l % d);
    }
    NEXT;
}
L_DIVREAL : {
    ENTER;
    tvalue& L = pop(t);
    const double r = to_real(A);
    const double l = to_real(L);
    finalize_var(L);
    if (r == 0.0) {
        script_error(t, "division by zero (/), result counts as 0.0");
        set_real(A, 0.0);
    } else {
        set_real(A, l / r);
    }
    NEXT;
}
L_INC:
    ENTER;
    set_int(A, wrap(int64_t{to_int(A)} + 1));
    NEXT;
L_DEC:
    ENTER;
    set_int(A, wrap(int64_t{to_int(A)} - 1));
    NEXT;
L_EQUAL:
L_LESS:
L_LESSEQUAL:
L_GREATER:
L_GREATEREQUAL:
L_NONEQUAL:
    ENTER;
    compare(t, ip->op);
    NEXT;
L_AND:
L_OR:
L_XOR : {
    ENTER;
    tvalue& L = pop(t);
    const bool l = to_bool(L), r = to_bool(A);
    finalize_var(L);
    set_bool(A, ip->op == AND ? (l && r) : ip->op == OR ? (l || r) : (l != r));
    NEXT;
}
L_NOT:
    ENTER;
    set_bool(A, !to_bool(A));
    NEXT;
L_EMPTY:
    ENTER;
    empty_list(A);
    NEXT;
L_LIST : {
    ENTER;
    tvalue& L = pop(t);
    add_item_at_begin(A, L);
    finalize_var(L);
    NEXT;
}
L_ADD : {
    ENTER;
    tvalue& L = pop(t);
    if (!single && A.typ == value_list)
        release_stored_over(t, L, A.intval, A.listbytes, *ip->to_next);
    join_lists(A, L);
    finalize_var(L);
    NEXT;
}
L_STR:
    ENTER;
    {
        // (Locals with destructors end before the dispatch: an indirect jump may not leave
        // their scope.)
        tvalue& L = pop(t);
        std::string text;
        // Room for both parts at once: appending would copy the left part a second time.
        text.reserve(static_cast<size_t>(value_bytes(L) + value_bytes(A)) + 16);
        append_value_text(L, text, ValueText::plain);
        append_value_text(A, text, ValueText::plain);
        finalize_var(L);
        set_string(A, std::move(text));
    }
    NEXT;
L_ARRAY : {
    ENTER;
    tvalue& L = pop(t);
    const int32_t i = to_int(A);
    to_list(L);
    // An index below 1 reads the first element.
    if (L.intval > 0 && i <= L.intval) {
        copy_value(A, list_items(L)[static_cast<size_t>(std::max(i, 1) - 1)]);
    } else {
        read_past_list_end(t, i, L.intval);
        set_int(A, 0);
    }
    finalize_var(L);
    NEXT;
}
L_IN : {
    ENTER;
    tvalue& L = pop(t);
    const bool in = is_in_list(L, A);
    finalize_var(L);
    set_bool(A, in);
    NEXT;
}
L_UNION:
L_ISECT:
L_DIFF : {
    ENTER;
    tvalue& L = pop(t);
    if (ip->op == UNION)
        list_union(L, A);
    else if (ip->op == ISECT)
        list_isect(L, A);
    else
        list_diff(L, A);
    finalize_var(L);
    NEXT;
}
L_DOUBLE:
    ENTER;
    {
        tvalue copy;
        copy_value(copy, top(t));
        push(t, copy);
    }
    NEXT;
L_PUSH:
    ENTER;
    push(t, A);
    NEXT;
L_POP : {
    ENTER;
    tvalue& L = pop(t);
    if (owns_nothing(L) && owns_nothing(A)) {
        copy_plain(A, L);
        L.typ = value_undef;
    } else {
        A = std::move(L);
    }
    NEXT;
}
L_FOR_IN : {
    ENTER;
    if (t.esp < 2) fault("expression stack empty");
    tvalue& list = t.estack[static_cast<size_t>(t.esp - 1)];
    const tvalue& address = t.estack[static_cast<size_t>(t.esp - 2)];
    to_list(list);
    if (list.intval <= 0) {
        set_int(A, 0);
    } else {
        // The loop's own copy of the list moves past its first element; the storage stays
        // whole for the other values that share it.
        const tvalue& first = list_items(list).front();
        list.listbytes -= static_cast<uint32_t>(
            std::min<int64_t>(list.listbytes, kListElementBytes + value_bytes(first)));
        if (address.typ == value_addr)
            set_to_address(t, address, first);
        else
            script_error(t, "cannot read address, instruction ignored");
        ++list.listfirst;
        --list.intval;
        set_int(A, 1);
    }
    NEXT;
}
L_FOR_TO:
L_FOR_DOWNTO : {
    ENTER;
    const bool up = ip->op == FOR_TO;
    if (t.esp < 2) fault("expression stack empty");
    const int32_t bound = to_int(t.estack[static_cast<size_t>(t.esp - 1)]);
    const tvalue& address = t.estack[static_cast<size_t>(t.esp - 2)];
    if (address.typ != value_addr) {
        script_error(t, "cannot read address, instruction ignored");
        set_int(A, 0);
        NEXT;
    }
    int32_t was, v;
    tvalue* var = address_target(t, address);
    if (var && owns_nothing(*var)) {
        was = to_int(*var);
        v = wrap(int64_t{was} + (up ? 1 : -1));
        var->typ = value_int;
        var->intval = v;
    } else {
        was = int_at_address(t, address);
        v = wrap(int64_t{was} + (up ? 1 : -1));
        int_to_address(t, address, v);
    }
    set_bool(A, loop_goes_on(up, was, v, bound));
    NEXT;
}
L_PPUSH:
    ENTER;
    if (!single && (ip->flags & inst_a_dead) && t.psp < t.pstack.made())
        move_value(t.pstack[static_cast<size_t>(t.psp++)], A); // A is overwritten next
    else
        ppush(t, A);
    NEXT;
L_PPOPN:
    ENTER;
    ppop(t, ip->a);
    NEXT;
L_LD_GLOB:
L_LD_EXP:
L_LD_LOC:
L_LD_VAR : {
    ENTER;
    load_variable(A, variable_of(t, ip->op, ip->a, ip->op == LD_VAR ? ip->b : ip->a));
    NEXT;
}
L_LD_QVVAR:
    ENTER;
    {
        tvalue v;
        read_sail_variable(ip->a, v);
        A = std::move(v);
    }
    NEXT;
L_LD_FROM_GLOB:
L_LD_FROM_EXP:
L_LD_FROM_LOC:
L_LD_FROM_VAR : {
    ENTER;
    const bool framed = ip->op == LD_FROM_VAR;
    const tvalue& holder = variable_of(t, ip->op, framed ? ip->a : 0, framed ? ip->b : ip->a);
    if (holder.typ == value_addr) {
        tvalue v;
        get_from_address(t, holder, v);
        A = std::move(v);
    } else {
        script_error(t, "cannot use address, result set to 0");
        set_int(A, 0);
    }
    NEXT;
}
L_LD_FROM_QVVAR:
    // Raised before the operands are read.
    t.counter = ip->pos + 1;
    lastSail = ip->pos + 1;
    unexpected_qv_address_load();
L_LD_ADDR_GLOB:
L_LD_ADDR_EXP:
L_LD_ADDR_LOC:
L_LD_ADDR_QVVAR : {
    ENTER;
    const int32_t op = ip->op;
    const int8_t kind = op == LD_ADDR_GLOB  ? addr_global
                        : op == LD_ADDR_EXP ? addr_export
                        : op == LD_ADDR_LOC ? addr_module
                                            : addr_qvvar;
    set_address(A, kind, ip->a);
    NEXT;
}
L_LD_ADDR_VAR : {
    ENTER;
    const int32_t d = ip->a;
    if (d < 0 || d > 127) bad_frame_level(d);
    set_address(A, static_cast<int8_t>(d), ip->b, frame_base(t, d));
    NEXT;
}
L_ST_TO_ADDR : {
    ENTER;
    tvalue& a = pop(t);
    if (a.typ == value_addr) {
        tvalue* var = address_target(t, a);
        if (var && owns_nothing(*var) && owns_nothing(A))
            copy_plain(*var, A);
        else if (var && (ip->flags & inst_a_dead))
            move_value(*var, A); // the next instruction overwrites A: no copy needed
        else
            set_to_address(t, a, A);
    } else {
        script_error(t, "cannot read address, instruction ignored");
    }
    finalize_var(a);
    NEXT;
}
L_LD_INT:
    ENTER;
    if (A.typ > value_real) finalize_var(A);
    A.typ = value_int;
    A.intval = ip->a;
    NEXT;
L_LD_REAL : {
    ENTER;
    const uint64_t bits =
        uint64_t{static_cast<uint32_t>(ip->a)} | (uint64_t{static_cast<uint32_t>(ip->b)} << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    set_real(A, d);
    NEXT;
}
L_LD_STRING : {
    ENTER;
    const int32_t s = ip->a;
    if (s < 1 || s > static_cast<int32_t>(strings.size()))
        fault("string ", s, " outside the string table");
    set_string(A, std::make_unique<tmystring>(*strings[static_cast<size_t>(s - 1)]));
    NEXT;
}
L_CALL_QV:
    ENTER;
    if (!single && ip->a == 1) {
        release_replaced_list(t, *ip->to_next);
        if (replace_in_place(t)) NEXT;
    }
    if constexpr (limited) {
        // Handlers of events the built-in raises take their steps from the same budget.
        SailStepsLeft = budget - SailWork;
        SailWork = 0;
        call_qv(t, ip->a);
        budget = SailStepsLeft - SailWork;
        SailWork = 0;
    } else {
        call_qv(t, ip->a);
    }
    NEXT_CHECKED;
L_CALL:
    ENTER;
    call(t, ip->b, ip->c);
    if constexpr (single) {
        t.counter = ip->a;
        return;
    }
    NEXT_COUNTED(ip->to_jump);
L_RET:
    ENTER;
    ret(t);
    if constexpr (single) return;
    ip = record_at(code, codeSize, t);
    goto* dispatch[ip->handler];
L_END:
    ENTER;
    t.running = false;
    NEXT_CHECKED;
L_NOP:
L_NOP2:
L_NOP3:
L_NOP4:
L_NOP5:
L_NOP6:
    ENTER;
    NEXT;
L_unknown:
    ENTER;
    unknown_instruction(t, ip->a);
    NEXT;
L_outside:
    t.counter = ip->pos;
    outside_code(ip->pos);
L_truncated:
    t.counter = ip->a;
    lastSail = ip->pos + 1;
    outside_code(ip->b);

L_push_var : {
    tvalue* v = var_or_null(t, ip->area, ip->a, ip->vn);
    ALONE_IF(!v || !owns_nothing(*v) || !owns_nothing(A) || t.esp >= t.estack.made());
    tvalue& slot = t.estack[static_cast<size_t>(t.esp)];
    ALONE_IF(!owns_nothing(slot));
    copy_plain(slot, *v);
    ++t.esp;
    A.typ = value_undef;
    NEXT_COMBINED;
}
L_push_addr_var : {
    int8_t kind;
    int32_t base;
    ALONE_IF(!record_address(t, *ip, kind, base));
    ALONE_IF(!owns_nothing(A) || t.esp >= t.estack.made());
    tvalue& slot = t.estack[static_cast<size_t>(t.esp)];
    ALONE_IF(!owns_nothing(slot));
    slot.typ = value_addr;
    slot.addrtype = kind;
    slot.intval = ip->vn;
    slot.addrbase = base;
    ++t.esp;
    A.typ = value_undef;
    NEXT_COMBINED;
}
L_push_addr_var_var : {
    int8_t kind;
    int32_t base;
    ALONE_IF(!record_address(t, *ip, kind, base));
    const tvalue* v = var_or_null(t, ip->area2, ip->d2, ip->c);
    ALONE_IF(!v || !owns_nothing(*v) || !owns_nothing(A) || t.esp >= t.estack.made() - 1);
    tvalue& slot = t.estack[static_cast<size_t>(t.esp)];
    tvalue& slot2 = t.estack[static_cast<size_t>(t.esp) + 1];
    ALONE_IF(!owns_nothing(slot) || !owns_nothing(slot2));
    slot.typ = value_addr;
    slot.addrtype = kind;
    slot.intval = ip->vn;
    slot.addrbase = base;
    copy_plain(slot2, *v);
    t.esp += 2;
    A.typ = value_undef;
    NEXT_COMBINED;
}
// PUSH; LD_INT k; DIV or MOD, k neither 0 nor -1
#define KELM_PUSH_INT_DIVIDE(OP)                                                                   \
    L_push_int_##OP : {                                                                            \
        ALONE_IF(A.typ != value_int || t.esp >= kSailStackSize);                                   \
        A.intval = divide_by_constant(OP, A.intval, ip->c, *ip);                                   \
        NEXT_COMBINED;                                                                             \
    }
    KELM_PUSH_INT_DIVIDE(DIV)
    KELM_PUSH_INT_DIVIDE(MOD)
#undef KELM_PUSH_INT_DIVIDE
// PUSH; LD_INT k; op
#define KELM_PUSH_INT_OP(OP)                                                                       \
    L_push_int_##OP : ALONE_IF(A.typ != value_int || t.esp >= kSailStackSize);                     \
    A.intval = int_op(OP, A.intval, ip->c);                                                        \
    NEXT_COMBINED;
// LD_VAR d n; PUSH; LD_INT k; op
#define KELM_VAR_INT_OP(OP)                                                                        \
    L_var_int_##OP : {                                                                             \
        const tvalue* v = var_or_null(t, ip->area, ip->a, ip->vn);                                 \
        ALONE_IF(!v || v->typ != value_int || !owns_nothing(A) || t.esp >= kSailStackSize);        \
        A.typ = value_int;                                                                         \
        A.intval = int_op(OP, v->intval, ip->c);                                                   \
        NEXT_COMBINED;                                                                             \
    }
    KELM_PUSH_INT_OP(PLUS)
    KELM_PUSH_INT_OP(MINUS)
    KELM_PUSH_INT_OP(MUL)
    KELM_PUSH_INT_OP(EQUAL)
    KELM_PUSH_INT_OP(LESS)
    KELM_PUSH_INT_OP(LESSEQUAL)
    KELM_PUSH_INT_OP(GREATER)
    KELM_PUSH_INT_OP(GREATEREQUAL)
    KELM_PUSH_INT_OP(NONEQUAL)
    KELM_VAR_INT_OP(PLUS)
    KELM_VAR_INT_OP(MINUS)
    KELM_VAR_INT_OP(MUL)
    KELM_VAR_INT_OP(DIV)
    KELM_VAR_INT_OP(MOD)
    KELM_VAR_INT_OP(EQUAL)
    KELM_VAR_INT_OP(LESS)
    KELM_VAR_INT_OP(LESSEQUAL)
    KELM_VAR_INT_OP(GREATER)
    KELM_VAR_INT_OP(GREATEREQUAL)
    KELM_VAR_INT_OP(NONEQUAL)
// LD_VAR d n; PUSH; LD_INT k; op1; PUSH; LD_INT k2; op2
#define KELM_VAR_INT_OP2(OP1, OP2)                                                                 \
    L_var_int_##OP1##_##OP2 : {                                                                    \
        const tvalue* v = var_or_null(t, ip->area, ip->a, ip->vn);                                 \
        ALONE_IF(!v || v->typ != value_int || !owns_nothing(A) || t.esp >= kSailStackSize);        \
        A.typ = value_int;                                                                         \
        const int32_t first = int_op(OP1, v->intval, ip->c);                                       \
        A.intval = OP2 == DIV || OP2 == MOD ? divide_by_constant(OP2, first, ip->k2, *ip)          \
                                            : int_op(OP2, first, ip->k2);                          \
        NEXT_COMBINED;                                                                             \
    }
#define KELM_VAR_INT_OP2_ALL(OP1)                                                                  \
    KELM_VAR_INT_OP2(OP1, PLUS)                                                                    \
    KELM_VAR_INT_OP2(OP1, MINUS)                                                                   \
    KELM_VAR_INT_OP2(OP1, MUL)                                                                     \
    KELM_VAR_INT_OP2(OP1, DIV)                                                                     \
    KELM_VAR_INT_OP2(OP1, MOD)
    KELM_VAR_INT_OP2_ALL(PLUS)
    KELM_VAR_INT_OP2_ALL(MINUS)
    KELM_VAR_INT_OP2_ALL(MUL)
    KELM_VAR_INT_OP2_ALL(DIV)
    KELM_VAR_INT_OP2_ALL(MOD)
#undef KELM_VAR_INT_OP2_ALL
#undef KELM_VAR_INT_OP2
#undef KELM_PUSH_INT_OP
#undef KELM_VAR_INT_OP
// op; ST_TO_ADDR with both operands integers and a frame variable to store into
#define KELM_OP_STORE(OP, name, next)                                                              \
    L_##name##OP : {                                                                               \
        ALONE_IF(t.esp < 2 || A.typ != value_int);                                                 \
        const tvalue& L = t.estack[static_cast<size_t>(t.esp - 1)];                                \
        ALONE_IF(L.typ != value_int);                                                              \
        tvalue& a = t.estack[static_cast<size_t>(t.esp - 2)];                                      \
        tvalue* var = address_or_null(t, a);                                                       \
        ALONE_IF(!var || !owns_nothing(*var));                                                     \
        A.intval = int_op(OP, L.intval, A.intval);                                                 \
        copy_plain(*var, A);                                                                       \
        t.esp -= 2;                                                                                \
        next;                                                                                      \
    }
    KELM_OP_STORE(PLUS, store_, NEXT_COMBINED)
    KELM_OP_STORE(MINUS, store_, NEXT_COMBINED)
    KELM_OP_STORE(MUL, store_, NEXT_COMBINED)
    KELM_OP_STORE(PLUS, store_go_, NEXT_COMBINED_COUNTED)
    KELM_OP_STORE(MINUS, store_go_, NEXT_COMBINED_COUNTED)
    KELM_OP_STORE(MUL, store_go_, NEXT_COMBINED_COUNTED)
#undef KELM_OP_STORE
// FOR_TO or FOR_DOWNTO; IFFALSE with an integer bound and an integer frame variable
#define KELM_FOR_JUMP(name, step, up)                                                              \
    L_##name : {                                                                                   \
        ALONE_IF(t.esp < 2 || !owns_nothing(A));                                                   \
        const tvalue& bound = t.estack[static_cast<size_t>(t.esp - 1)];                            \
        ALONE_IF(bound.typ != value_int);                                                          \
        tvalue* var = address_or_null(t, t.estack[static_cast<size_t>(t.esp - 2)]);                \
        ALONE_IF(!var || var->typ != value_int);                                                   \
        const int32_t was = var->intval;                                                           \
        const int32_t v = wrap(int64_t{was} + (step));                                             \
        var->intval = v;                                                                           \
        const bool again = loop_goes_on(up, was, v, bound.intval);                                 \
        A.typ = value_int;                                                                         \
        A.intval = again;                                                                          \
        JUMP_COMBINED(ip, again ? ip->to_fnext : ip->to_jump);                                     \
    }
    KELM_FOR_JUMP(for_to_jump, 1, true)
    KELM_FOR_JUMP(for_downto_jump, -1, false)
// op; ST_TO_ADDR; GO back to FOR_TO; IFFALSE: a loop body's last assignment and the loop's
// next test. Once the assignment is done, the test runs alone when its own fast path fails.
#define KELM_OP_STORE_FOR(OP)                                                                      \
    L_store_for_##OP : {                                                                           \
        ALONE_IF(t.esp < 4 || A.typ != value_int);                                                 \
        tvalue* const top = &t.estack[static_cast<size_t>(t.esp - 1)];                             \
        ALONE_IF(top->typ != value_int);                                                           \
        tvalue* var = address_or_null(t, top[-1]);                                                 \
        ALONE_IF(!var || !owns_nothing(*var));                                                     \
        A.intval = int_op(OP, top->intval, A.intval);                                              \
        copy_plain(*var, A);                                                                       \
        t.esp -= 2;                                                                                \
        const tinst* const test = ip->to_fnext;                                                    \
        if (limited && --budget < SailWork) {                                                      \
            lastSail = ip->flast;                                                                  \
            t.counter = test->pos;                                                                 \
            ran_too_long();                                                                        \
        }                                                                                          \
        ip = test;                                                                                 \
        const tvalue& bound = top[-2];                                                             \
        tvalue* counter = address_or_null(t, top[-3]);                                             \
        ALONE_IF(bound.typ != value_int || !counter || counter->typ != value_int);                 \
        const int32_t was = counter->intval;                                                       \
        const int32_t v = wrap(int64_t{was} + 1);                                                  \
        counter->intval = v;                                                                       \
        const bool again = loop_goes_on(true, was, v, bound.intval);                               \
        A.intval = again;                                                                          \
        JUMP_COMBINED(test, again ? test->to_fnext : test->to_jump);                               \
    }
    KELM_OP_STORE_FOR(PLUS)
    KELM_OP_STORE_FOR(MINUS)
    KELM_OP_STORE_FOR(MUL)
#undef KELM_OP_STORE_FOR
// PPUSH; CALL: the argument (a value that owns nothing) goes onto the parameter stack as the
// single PPUSH copies it, then the call as CALL makes it.
L_ppush_call:
    ALONE_IF(!owns_nothing(A) || t.psp >= t.pstack.made());
    copy_value(t.pstack[static_cast<size_t>(t.psp)], A);
    ++t.psp;
    t.counter = ip->fnext;
    lastSail = ip->flast;
    call(t, ip->b, ip->k2);
    NEXT_COUNTED(ip->to_jump);
// LD_VAR d n; RET with a frame variable that owns nothing.
L_var_ret : {
    const tvalue* v = frame_var_or_null(t, ip->a, ip->b);
    ALONE_IF(!v || !owns_nothing(*v));
    load_variable(A, *v);
    t.counter = ip->fnext;
    lastSail = ip->flast;
    ret(t);
    ip = record_at(code, codeSize, t);
    goto* dispatch[ip->handler];
}
// LD_VAR d n; PUSH; LD_INT k; comparison; IFFALSE t with an integer variable.
#define KELM_VAR_INT_TEST(OP)                                                                      \
    L_var_int_test_##OP : {                                                                        \
        const tvalue* v = var_or_null(t, ip->area, ip->a, ip->vn);                                 \
        ALONE_IF(!v || v->typ != value_int || !owns_nothing(A) || t.esp >= kSailStackSize);        \
        const bool holds = int_op(OP, v->intval, ip->c) != 0;                                      \
        A.typ = value_int;                                                                         \
        A.intval = holds;                                                                          \
        JUMP_COMBINED(ip, holds ? ip->to_fnext : ip->to_jump);                                     \
    }
    KELM_VAR_INT_TEST(EQUAL)
    KELM_VAR_INT_TEST(LESS)
    KELM_VAR_INT_TEST(LESSEQUAL)
    KELM_VAR_INT_TEST(GREATER)
    KELM_VAR_INT_TEST(GREATEREQUAL)
    KELM_VAR_INT_TEST(NONEQUAL)
#undef KELM_VAR_INT_TEST
// LD_INT k; PPUSH
L_int_ppush:
    ALONE_IF(t.psp >= t.pstack.made());
    if (A.typ > value_real) finalize_var(A);
    A.typ = value_int;
    A.intval = ip->a;
    copy_value(t.pstack[static_cast<size_t>(t.psp)], A);
    ++t.psp;
    NEXT_COMBINED;
// LD_ADDR_VAR d n; PUSH; LD_VAR d2 c; ST_TO_ADDR with both variables made and owning nothing
// (the expression stack is left as the push and the pop would leave it: its top entry then
// owns nothing either).
// (With GO t after it, the jump is taken along and counted as the single GO counts it.)
#define KELM_ASSIGN_VAR_VAR(name, next)                                                            \
    L_##name : {                                                                                   \
        tvalue* target = var_or_null(t, ip->area, ip->a, ip->vn);                                  \
        const tvalue* source = var_or_null(t, ip->area2, ip->d2, ip->c);                           \
        ALONE_IF(!target || !source || !owns_nothing(*target) || !owns_nothing(*source) ||         \
                 !owns_nothing(A) || t.esp >= t.estack.made());                                    \
        ALONE_IF(!owns_nothing(t.estack[static_cast<size_t>(t.esp)]));                             \
        load_variable(A, *source);                                                                 \
        copy_plain(*target, A);                                                                    \
        next;                                                                                      \
    }
    KELM_ASSIGN_VAR_VAR(assign_var_var, NEXT_COMBINED)
    KELM_ASSIGN_VAR_VAR(assign_var_var_go, NEXT_COMBINED_COUNTED)
#undef KELM_ASSIGN_VAR_VAR
// EMPTY; LIST; ADD with a list under the element and a result within the bounds: the element
// moves onto the end of the list, with no one-element list made and joined.
L_append_one : {
    ALONE_IF(t.esp < 2);
    tvalue& item = t.estack[static_cast<size_t>(t.esp - 1)];
    tvalue& list = t.estack[static_cast<size_t>(t.esp - 2)];
    ALONE_IF(!can_append_item(list, item));
    finalize_var(A);
    t.esp -= 2;
    release_stored_over(t, list, 1, kListElementBytes + value_bytes(item), *ip->to_fnext);
    append_item_moved(list, item);
    A = std::move(list);
    t.counter = ip->fnext;
    lastSail = ip->flast;
    NEXT_COMBINED;
}
// LD_VAR d n; PUSH; LD_VAR d2 c; ARRAY with a list and an integer index: the element is read
// in place, without the list copied onto the stack and released again.
L_var_index : {
    const tvalue* list = var_or_null(t, ip->area, ip->a, ip->vn);
    const tvalue* index = var_or_null(t, ip->area2, ip->d2, ip->c);
    ALONE_IF(!list || !index || index->typ != value_int ||
             !read_item_in_place(t, *ip, *list, index->intval));
    NEXT_COMBINED;
}
// EMPTY; LIST n times with the n elements on the stack and a list within the bounds: the list
// is made at its length at once, the elements moved in.
L_list_literal : {
    const int32_t n = ip->c;
    ALONE_IF(t.esp < n);
    ALONE_IF(!make_list_moved(A, &t.estack[static_cast<size_t>(t.esp - n)], n));
    t.esp -= n;
    t.counter = ip->fnext;
    lastSail = ip->flast;
    NEXT_COMBINED;
}
// LD_VAR d n; PUSH; LD_INT k; ARRAY with a list: the element is read in place.
L_var_const_index : {
    const tvalue* list = var_or_null(t, ip->area, ip->a, ip->vn);
    ALONE_IF(!list || !read_item_in_place(t, *ip, *list, ip->c));
    NEXT_COMBINED;
}
// LD_VAR d n; PPUSH: the variable's value goes onto the parameter stack, and into the
// accumulator too unless that is overwritten next.
L_var_ppush : {
    const tvalue* v = var_or_null(t, ip->area, ip->a, ip->vn);
    ALONE_IF(!v || t.psp >= t.pstack.made());
    copy_value(t.pstack[static_cast<size_t>(t.psp)], *v);
    ++t.psp;
    if (ip->flags & inst_a_dead)
        finalize_var(A);
    else
        load_variable(A, *v);
    NEXT_COMBINED;
}
// FOR_IN; IFFALSE with a list and a variable to take its elements: the next element is copied
// into the variable, and the loop goes on or ends.
L_for_in_jump : {
    ALONE_IF(t.esp < 2);
    tvalue& list = t.estack[static_cast<size_t>(t.esp - 1)];
    tvalue* var = address_or_null(t, t.estack[static_cast<size_t>(t.esp - 2)]);
    ALONE_IF(list.typ != value_list || !var);
    finalize_var(A);
    A.typ = value_int;
    A.intval = list.intval > 0;
    if (list.intval > 0) {
        // The loop's own copy of the list moves past its first element (as FOR_IN alone).
        const tvalue& first = list_items(list).front();
        list.listbytes -= static_cast<uint32_t>(
            std::min<int64_t>(list.listbytes, kListElementBytes + value_bytes(first)));
        copy_value(*var, first);
        ++list.listfirst;
        --list.intval;
    }
    JUMP_COMBINED(ip, A.intval ? ip->to_fnext : ip->to_jump);
}
#undef KELM_FOR_JUMP
#undef ENTER
#undef ALONE_IF
#undef NEXT
#undef NEXT_COMBINED
#undef NEXT_COMBINED_COUNTED
#undef JUMP_COMBINED
#undef NEXT_CHECKED
#undef NEXT_COUNTED
}

extern template void execute<true, false>(tmythread& t);
extern template void execute<false, false>(tmythread& t);
extern template void execute<false, true>(tmythread& t);

} // namespace kelm::interp_detail
