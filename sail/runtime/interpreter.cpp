// The interpreter's step and its stack, frame and address helpers.
#include "sail/runtime/interpreter.h"

#include "core/diag/error_system.h"
#include "sail/builtins/dispatcher.h"
#include "sail/runtime/code.h"
#include "sail/runtime/qv_variables.h"

#include <cstring>
#include <utility>

namespace kelm {

tmythread* this_thread = nullptr;
int32_t lastSail = -1;

std::string GetModuleAndLine(const tmythread* t) {
    return "Runtime error at " + std::to_string(t ? t->counter : lastSail);
}

void runtime_error(const tmythread* t, const std::string& text) {
    if (SailRuntimeErrorHook) SailRuntimeErrorHook(GetModuleAndLine(t) + ": " + text + "!");
}

namespace {

[[noreturn]] void fault(const std::string& text) {
    throw ESailThreadError(text);
}

inline int32_t fetch(tmythread& t) {
    if (t.counter < 0 || t.counter >= addrp)
        fault("code index " + std::to_string(t.counter) + " outside the code");
    return prg[static_cast<size_t>(t.counter++)];
}

inline double fetch_real(tmythread& t) {
    const uint64_t lo = static_cast<uint32_t>(fetch(t));
    const uint64_t hi = static_cast<uint32_t>(fetch(t));
    const uint64_t bits = lo | (hi << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline void skip(tmythread& t, int32_t words) {
    if (t.counter > addrp - words)
        fault("code index " + std::to_string(addrp) + " outside the code");
    t.counter += words;
}

inline void push(tmythread& t, tvalue& v) {
    if (t.esp >= kSailStackSize) fault("expression stack overflow");
    t.estack[static_cast<size_t>(t.esp++)] = std::move(v);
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
    if (t.psp >= kSailStackSize) fault("parameter stack overflow");
    copy_value(t.pstack[static_cast<size_t>(t.psp++)], v);
}

inline void cpush(tmythread& t, int32_t v) {
    if (t.csp >= kSailStackSize) fault("control stack overflow (recursion too deep)");
    t.cstack[static_cast<size_t>(t.csp++)] = v;
}

inline int32_t cpop(tmythread& t) {
    if (t.csp <= 0) fault("control stack empty");
    return t.cstack[static_cast<size_t>(--t.csp)];
}

void ppop(tmythread& t, int32_t n) {
    for (int32_t i = 0; i < n && t.psp > 0; ++i)
        finalize_var(t.pstack[static_cast<size_t>(--t.psp)]);
}

// The frame base of static level d counted outwards from the current frame.
inline int32_t frame_base(const tmythread& t, int32_t d) {
    if (t.csp == 0) return 0;
    const int32_t pos = t.csp - d - 2;
    if (d < 0 || pos < 0) fault("frame level " + std::to_string(d) + " outside the call frames");
    return t.cstack[static_cast<size_t>(pos)];
}

inline tvalue& frame_slot(tmythread& t, int32_t base, int32_t n) {
    const int64_t index = int64_t{base} + n - 1;
    if (index < 0 || index >= kSailStackSize)
        fault("frame variable " + std::to_string(n) + " outside the parameter stack");
    return t.pstack[static_cast<size_t>(index)];
}

inline tvalue& area_slot(std::vector<tvalue>& area, int32_t n, int8_t kind) {
    if (n < 1 || n > static_cast<int32_t>(area.size()))
        fault("address " + address_label(kind) + ": " + std::to_string(n) + " outside its area");
    return area[static_cast<size_t>(n - 1)];
}

// The storage an address names; null for a built-in variable.
tvalue* address_target(tmythread& t, const tvalue& a) {
    switch (a.addrtype) {
    case addr_qvvar:
        if (a.intval < 1 || a.intval > kSailVariables)
            fault("address QV: " + std::to_string(a.intval) + " outside its area");
        return nullptr;
    case addr_global:
        return &area_slot(globvars, a.intval, a.addrtype);
    case addr_export:
        return &area_slot(expvars, a.intval, a.addrtype);
    case addr_module:
        return &area_slot(locvars, a.intval, a.addrtype);
    default:
        if (a.addrtype < 0) fault("address kind " + std::to_string(a.addrtype) + " unknown");
        return &frame_slot(t, a.addrbase >= 0 ? a.addrbase : frame_base(t, a.addrtype), a.intval);
    }
}

tvalue& variable_of(tmythread& t, int32_t op, int32_t d, int32_t n) {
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

int32_t int_at_address(tmythread& t, const tvalue& a) {
    if (tvalue* v = address_target(t, a)) return to_int(*v);
    tvalue tmp;
    read_sail_variable(a.intval, tmp);
    return to_int(tmp);
}

void int_to_address(tmythread& t, const tvalue& a, int32_t value) {
    tvalue tmp;
    set_int(tmp, value);
    set_to_address(t, a, tmp);
}

inline int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

void arithmetic(tmythread& t, int32_t op) {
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

void compare(tmythread& t, int32_t op) {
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

void call(tmythread& t) {
    const int32_t target = fetch(t);
    const int32_t level = fetch(t);
    const int32_t n = fetch(t);
    if (level < 0 || level >= kSailStackSize) fault("bad call level " + std::to_string(level));
    if (n < 0 || n > t.psp) fault("call with " + std::to_string(n) + " parameters not pushed");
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
                fault("call of level " + std::to_string(level) + " outside the caller's frames");
            base = t.cstack[static_cast<size_t>(pos)];
        }
        cpush(t, base);
    }
    cpush(t, t.psp - n);
    cpush(t, level);
    t.counter = target;
}

void ret(tmythread& t) {
    const int32_t level = cpop(t);
    const int32_t base = cpop(t);
    if (base < 0 || base > t.psp) fault("bad frame base " + std::to_string(base));
    ppop(t, t.psp - base);
    if (level < 0 || level > t.csp) fault("bad call level " + std::to_string(level));
    t.csp -= level;
    t.counter = cpop(t);
}

void call_qv(tmythread& t) {
    const int32_t n = fetch(t);
    skip(t, 2);
    finalize_var(t.A);
    try {
        call_sail_fce(n, t.A, t);
    } catch (const ESailThreadError&) {
        throw;
    } catch (const ESailMissingFunction&) {
        throw;
    } catch (const std::exception& e) {
        IgnoreNextErrorStack = true;
        throw ESailError("SAIL function \"" + std::string(sfce_names[n - 1]) + "\" : " + e.what());
    }
    ppop(t, sfce_arity(n));
}

void step(tmythread& t) {
    this_thread = &t;
    const int32_t op = fetch(t);
    lastSail = t.counter;
    tvalue& A = t.A;
    switch (op) {
    case IFFALSE: {
        const int32_t target = fetch(t);
        if (to_int(A) == 0) t.counter = target;
        break;
    }
    case IFTRUE: {
        const int32_t target = fetch(t);
        if (to_int(A) != 0) t.counter = target;
        break;
    }
    case GO:
        t.counter = fetch(t);
        break;
    case ENABLE:
    case DISABLE:
        if (t.trigger) t.trigger->enabled = op == ENABLE;
        break;
    case ENABLE_MARKED:
    case DISABLE_MARKED: {
        const int32_t m = to_int(A);
        for (auto& tr : triggers)
            if (tr->mark == m) tr->enabled = op == ENABLE_MARKED;
        for (int32_t i = 1; i <= kSailEvents; ++i)
            if (event_triggers[i] && event_triggers[i]->mark == m)
                event_triggers[i]->enabled = op == ENABLE_MARKED;
        break;
    }
    case MARK:
        if (t.trigger) t.trigger->mark = to_int(A);
        break;
    case SYNC:
        t.sync = true;
        break;
    case ASYNC:
        t.sync = false;
        break;
    case PLUS:
    case MINUS:
    case MUL: {
        tvalue& L = top(t);
        if (L.typ == value_int && A.typ == value_int) {
            const int64_t l = L.intval, r = A.intval;
            A.intval = wrap(op == PLUS ? l + r : op == MINUS ? l - r : l * r);
            --t.esp;
        } else {
            arithmetic(t, op);
        }
        break;
    }
    case NEG:
        set_int(A, wrap(-int64_t{to_int(A)}));
        break;
    case DIV:
    case MOD: {
        tvalue& L = pop(t);
        const int32_t d = to_int(A);
        const int32_t l = to_int(L);
        finalize_var(L);
        if (d == 0) {
            runtime_error(&t, op == DIV ? "division by zero (div), result counts as 0"
                                        : "division by zero (mod), result counts as 0");
            set_int(A, 0);
        } else if (d == -1) {
            // Avoids the one overflowing case; the quotient wraps like every other result.
            set_int(A, op == DIV ? wrap(-int64_t{l}) : 0);
        } else {
            set_int(A, op == DIV ? l / d : l % d);
        }
        break;
    }
    case DIVREAL: {
        tvalue& L = pop(t);
        const double r = to_real(A);
        const double l = to_real(L);
        finalize_var(L);
        if (r == 0.0) {
            runtime_error(&t, "division by zero (/), result counts as 0.0");
            set_real(A, 0.0);
        } else {
            set_real(A, l / r);
        }
        break;
    }
    case INC:
        set_int(A, wrap(int64_t{to_int(A)} + 1));
        break;
    case DEC:
        set_int(A, wrap(int64_t{to_int(A)} - 1));
        break;
    case EQUAL:
    case LESS:
    case LESSEQUAL:
    case GREATER:
    case GREATEREQUAL:
    case NONEQUAL:
        compare(t, op);
        break;
    case AND:
    case OR:
    case XOR: {
        tvalue& L = pop(t);
        const bool l = to_bool(L), r = to_bool(A);
        finalize_var(L);
        set_bool(A, op == AND ? (l && r) : op == OR ? (l || r) : (l != r));
        break;
    }
    case NOT:
        set_bool(A, !to_bool(A));
        break;
    case EMPTY:
        empty_list(A);
        break;
    case LIST: {
        tvalue& L = pop(t);
        add_item_at_begin(A, L);
        finalize_var(L);
        break;
    }
    case ADD: {
        tvalue& L = pop(t);
        join_lists(A, L);
        finalize_var(L);
        break;
    }
    case STR: {
        tvalue& L = pop(t);
        std::string text = to_string(L);
        text += to_string(A);
        finalize_var(L);
        set_string(A, text);
        break;
    }
    case ARRAY: {
        tvalue& L = pop(t);
        int32_t i = to_int(A);
        const tlist* e = to_list(L);
        while (e && i > 1) {
            e = e->next.get();
            --i;
        }
        if (e)
            copy_value(A, e->value);
        else
            set_int(A, 0);
        finalize_var(L);
        break;
    }
    case IN: {
        tvalue& L = pop(t);
        const bool in = is_in_list(L, A);
        finalize_var(L);
        set_bool(A, in);
        break;
    }
    case UNION:
    case ISECT:
    case DIFF: {
        tvalue& L = pop(t);
        if (op == UNION)
            list_union(L, A);
        else if (op == ISECT)
            list_isect(L, A);
        else
            list_diff(L, A);
        finalize_var(L);
        break;
    }
    case DOUBLE: {
        tvalue copy;
        copy_value(copy, top(t));
        push(t, copy);
        break;
    }
    case PUSH:
        push(t, A);
        break;
    case POP: {
        tvalue& L = pop(t);
        A = std::move(L);
        break;
    }
    case FOR_IN: {
        if (t.esp < 2) fault("expression stack empty");
        tvalue& list = t.estack[static_cast<size_t>(t.esp - 1)];
        const tvalue& address = t.estack[static_cast<size_t>(t.esp - 2)];
        to_list(list);
        if (!list.listval) {
            set_int(A, 0);
        } else {
            std::unique_ptr<tlist> first = std::move(list.listval);
            list.listval = std::move(first->next);
            --list.intval;
            if (address.typ == value_addr)
                set_to_address(t, address, first->value);
            else
                runtime_error(&t, "cannot read address, instruction ignored");
            set_int(A, 1);
        }
        break;
    }
    case FOR_TO:
    case FOR_DOWNTO: {
        if (t.esp < 2) fault("expression stack empty");
        const int32_t bound = to_int(t.estack[static_cast<size_t>(t.esp - 1)]);
        const tvalue& address = t.estack[static_cast<size_t>(t.esp - 2)];
        if (address.typ != value_addr) {
            runtime_error(&t, "cannot read address, instruction ignored");
            set_int(A, 0);
            break;
        }
        const int32_t v = wrap(int64_t{int_at_address(t, address)} + (op == FOR_TO ? 1 : -1));
        int_to_address(t, address, v);
        set_bool(A, op == FOR_TO ? bound >= v : bound <= v);
        break;
    }
    case PPUSH:
        ppush(t, A);
        break;
    case PPOPN:
        ppop(t, fetch(t));
        break;
    case LD_GLOB:
    case LD_EXP:
    case LD_LOC: {
        const int32_t n = fetch(t);
        skip(t, 2);
        const tvalue& v = variable_of(t, op, 0, n);
        if (v.typ == value_int && A.typ <= value_real) {
            A.typ = value_int;
            A.intval = v.intval;
        } else {
            copy_value(A, v);
        }
        break;
    }
    case LD_VAR: {
        const int32_t d = fetch(t);
        const int32_t n = fetch(t);
        skip(t, 1);
        const tvalue& v = variable_of(t, op, d, n);
        if (v.typ == value_int && A.typ <= value_real) {
            A.typ = value_int;
            A.intval = v.intval;
        } else {
            copy_value(A, v);
        }
        break;
    }
    case LD_QVVAR: {
        const int32_t n = fetch(t);
        skip(t, 2);
        tvalue v;
        read_sail_variable(n, v);
        A = std::move(v);
        break;
    }
    case LD_FROM_GLOB:
    case LD_FROM_EXP:
    case LD_FROM_LOC:
    case LD_FROM_VAR: {
        int32_t d = 0;
        if (op == LD_FROM_VAR) d = fetch(t);
        const int32_t n = fetch(t);
        skip(t, op == LD_FROM_VAR ? 1 : 2);
        const tvalue& holder = variable_of(t, op, d, n);
        if (holder.typ == value_addr) {
            tvalue v;
            get_from_address(t, holder, v);
            A = std::move(v);
        } else {
            runtime_error(&t, "cannot use address, result set to 0");
            set_int(A, 0);
        }
        break;
    }
    case LD_FROM_QVVAR:
        throw ESailError("Unexpected instruction LD_FROM_QVVAR");
    case LD_ADDR_GLOB:
    case LD_ADDR_EXP:
    case LD_ADDR_LOC:
    case LD_ADDR_QVVAR: {
        const int32_t n = fetch(t);
        skip(t, 2);
        const int8_t kind = op == LD_ADDR_GLOB  ? addr_global
                            : op == LD_ADDR_EXP ? addr_export
                            : op == LD_ADDR_LOC ? addr_module
                                                : addr_qvvar;
        set_address(A, kind, n);
        break;
    }
    case LD_ADDR_VAR: {
        const int32_t d = fetch(t);
        const int32_t n = fetch(t);
        skip(t, 1);
        if (d < 0 || d > 127)
            fault("frame level " + std::to_string(d) + " outside the call frames");
        set_address(A, static_cast<int8_t>(d), n, frame_base(t, d));
        break;
    }
    case ST_TO_ADDR: {
        tvalue& a = pop(t);
        if (a.typ == value_addr)
            set_to_address(t, a, A);
        else
            runtime_error(&t, "cannot read address, instruction ignored");
        finalize_var(a);
        break;
    }
    case LD_INT: {
        const int32_t k = fetch(t);
        if (A.typ > value_real) finalize_var(A);
        A.typ = value_int;
        A.intval = k;
        break;
    }
    case LD_REAL:
        set_real(A, fetch_real(t));
        break;
    case LD_STRING: {
        const int32_t s = fetch(t);
        if (s < 1 || s > static_cast<int32_t>(strings.size()))
            fault("string " + std::to_string(s) + " outside the string table");
        set_string(A, std::make_unique<tmystring>(*strings[static_cast<size_t>(s - 1)]));
        break;
    }
    case CALL_QV:
        call_qv(t);
        break;
    case CALL:
        call(t);
        break;
    case RET:
        ret(t);
        break;
    case END:
        t.running = false;
        break;
    case NOP:
        break;
    case NOP2:
    case NOP3:
    case NOP4:
    case NOP5:
    case NOP6:
        skip(t, op - NOP);
        break;
    default:
        runtime_error(&t,
                      "unknown instruction code " + std::to_string(op) + ", instruction ignored");
        break;
    }
}

} // namespace

void get_from_address(tmythread& t, const tvalue& address, tvalue& out) {
    if (const tvalue* v = address_target(t, address))
        copy_value(out, *v);
    else
        read_sail_variable(address.intval, out);
}

void set_to_address(tmythread& t, const tvalue& address, const tvalue& source) {
    if (tvalue* v = address_target(t, address))
        copy_value(*v, source);
    else
        write_sail_variable(address.intval, source);
}

void one_step(tmythread& t) {
    try {
        step(t);
    } catch (const ESailThreadError& e) {
        runtime_error(&t, e.Message());
        t.running = false;
    }
}

void run_steps(tmythread& t) {
    int64_t steps = 0;
    try {
        while (t.running && t.waiting.typ == no_event) {
            step(t);
            if (SailStepLimit > 0 && ++steps > SailStepLimit)
                fault("script ran too long without waiting");
        }
    } catch (const ESailThreadError& e) {
        runtime_error(&t, e.Message());
        t.running = false;
    }
}

} // namespace kelm
