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

[[noreturn, gnu::noinline, gnu::cold]] void outside_code(int32_t counter) {
    fault("code index " + std::to_string(counter) + " outside the code");
}

inline int32_t fetch(tmythread& t) {
    // One unsigned comparison covers both ends.
    if (static_cast<uint32_t>(t.counter) >= static_cast<uint32_t>(addrp)) outside_code(t.counter);
    return prg.data()[t.counter++];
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
[[gnu::always_inline]] inline tvalue* address_target(tmythread& t, const tvalue& a) {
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

// Runs the thread's instructions; with single set, exactly one. Each instruction ends with its
// own dispatch of the next (threaded code: one indirect jump per handler, which the processor
// predicts far better than one shared jump). Labels as values are a GNU extension that both
// g++ and clang provide.
void execute(tmythread& t, bool single) {
    static void* const dispatch[kSailOpcodes + 1] = {&&L_unknown,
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
                                                     &&L_NOP6};
    const int64_t limit = single ? 0 : SailStepLimit;
    int64_t steps = 0;
    int32_t op;
    tvalue& A = t.A;
// After an instruction that cannot end the thread nor make it wait.
#define NEXT                                                                                       \
    do {                                                                                           \
        if (single) return;                                                                        \
        goto next_instruction;                                                                     \
    } while (false)
// After a built-in call or END, which can.
#define NEXT_CHECKED                                                                               \
    do {                                                                                           \
        this_thread = &t;                                                                          \
        if (single || !t.running || t.waiting.typ != no_event) return;                             \
        goto next_instruction;                                                                     \
    } while (false)
// After a jump or a call: a runaway loop or recursion passes here.
#define NEXT_COUNTED                                                                               \
    do {                                                                                           \
        if (single) return;                                                                        \
        if (limit > 0 && ++steps > limit) fault("script ran too long without waiting");            \
        goto next_instruction;                                                                     \
    } while (false)
    this_thread = &t;
next_instruction:
    op = fetch(t);
    lastSail = t.counter;
    goto* dispatch[static_cast<uint32_t>(op) <= static_cast<uint32_t>(kSailOpcodes) ? op : 0];

L_IFFALSE : {
    const int32_t target = fetch(t);
    if ((A.typ == value_int ? A.intval : to_int(A)) == 0) t.counter = target;
    NEXT_COUNTED;
}
L_IFTRUE : {
    const int32_t target = fetch(t);
    if ((A.typ == value_int ? A.intval : to_int(A)) != 0) t.counter = target;
    NEXT_COUNTED;
}
L_GO:
    t.counter = fetch(t);
    NEXT_COUNTED;
L_ENABLE:
L_DISABLE:
    if (t.trigger) t.trigger->enabled = op == ENABLE;
    NEXT;
L_ENABLE_MARKED:
L_DISABLE_MARKED : {
    const int32_t m = to_int(A);
    for (auto& tr : triggers)
        if (tr->mark == m) tr->enabled = op == ENABLE_MARKED;
    for (int32_t i = 1; i <= kSailEvents; ++i)
        if (event_triggers[i] && event_triggers[i]->mark == m)
            event_triggers[i]->enabled = op == ENABLE_MARKED;
    NEXT;
}
L_MARK:
    if (t.trigger) t.trigger->mark = to_int(A);
    NEXT;
L_SYNC:
    t.sync = true;
    NEXT;
L_ASYNC:
    t.sync = false;
    NEXT;
L_PLUS:
L_MINUS:
L_MUL : {
    tvalue& L = top(t);
    if (L.typ == value_int && A.typ == value_int) {
        const int64_t l = L.intval, r = A.intval;
        A.intval = wrap(op == PLUS ? l + r : op == MINUS ? l - r : l * r);
        --t.esp;
    } else {
        arithmetic(t, op);
    }
    NEXT;
}
L_NEG:
    set_int(A, wrap(-int64_t{to_int(A)}));
    NEXT;
L_DIV:
L_MOD : {
    tvalue& L = pop(t);
    if (L.typ == value_int && A.typ == value_int && A.intval != 0 && A.intval != -1) {
        A.intval = op == DIV ? L.intval / A.intval : L.intval % A.intval;
        NEXT;
    }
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
    NEXT;
}
L_DIVREAL : {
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
    NEXT;
}
L_INC:
    set_int(A, wrap(int64_t{to_int(A)} + 1));
    NEXT;
L_DEC:
    set_int(A, wrap(int64_t{to_int(A)} - 1));
    NEXT;
L_EQUAL:
L_LESS:
L_LESSEQUAL:
L_GREATER:
L_GREATEREQUAL:
L_NONEQUAL:
    compare(t, op);
    NEXT;
L_AND:
L_OR:
L_XOR : {
    tvalue& L = pop(t);
    const bool l = to_bool(L), r = to_bool(A);
    finalize_var(L);
    set_bool(A, op == AND ? (l && r) : op == OR ? (l || r) : (l != r));
    NEXT;
}
L_NOT:
    set_bool(A, !to_bool(A));
    NEXT;
L_EMPTY:
    empty_list(A);
    NEXT;
L_LIST : {
    tvalue& L = pop(t);
    add_item_at_begin(A, L);
    finalize_var(L);
    NEXT;
}
L_ADD : {
    tvalue& L = pop(t);
    join_lists(A, L);
    finalize_var(L);
    NEXT;
}
L_STR : {
    tvalue& L = pop(t);
    std::string text = to_string(L);
    text += to_string(A);
    finalize_var(L);
    set_string(A, text);
    NEXT;
}
L_ARRAY : {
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
    NEXT;
}
L_IN : {
    tvalue& L = pop(t);
    const bool in = is_in_list(L, A);
    finalize_var(L);
    set_bool(A, in);
    NEXT;
}
L_UNION:
L_ISECT:
L_DIFF : {
    tvalue& L = pop(t);
    if (op == UNION)
        list_union(L, A);
    else if (op == ISECT)
        list_isect(L, A);
    else
        list_diff(L, A);
    finalize_var(L);
    NEXT;
}
L_DOUBLE : {
    tvalue copy;
    copy_value(copy, top(t));
    push(t, copy);
    NEXT;
}
L_PUSH:
    push(t, A);
    NEXT;
L_POP : {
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
    NEXT;
}
L_FOR_TO:
L_FOR_DOWNTO : {
    if (t.esp < 2) fault("expression stack empty");
    const int32_t bound = to_int(t.estack[static_cast<size_t>(t.esp - 1)]);
    const tvalue& address = t.estack[static_cast<size_t>(t.esp - 2)];
    if (address.typ != value_addr) {
        runtime_error(&t, "cannot read address, instruction ignored");
        set_int(A, 0);
        NEXT;
    }
    int32_t v;
    tvalue* var = address_target(t, address);
    if (var && owns_nothing(*var)) {
        v = wrap(int64_t{to_int(*var)} + (op == FOR_TO ? 1 : -1));
        var->typ = value_int;
        var->intval = v;
    } else {
        v = wrap(int64_t{int_at_address(t, address)} + (op == FOR_TO ? 1 : -1));
        int_to_address(t, address, v);
    }
    set_bool(A, op == FOR_TO ? bound >= v : bound <= v);
    NEXT;
}
L_PPUSH:
    ppush(t, A);
    NEXT;
L_PPOPN:
    ppop(t, fetch(t));
    NEXT;
L_LD_GLOB:
L_LD_EXP:
L_LD_LOC : {
    const int32_t n = fetch(t);
    skip(t, 2);
    const tvalue& v = variable_of(t, op, 0, n);
    if (v.typ == value_int && A.typ <= value_real) {
        A.typ = value_int;
        A.intval = v.intval;
    } else {
        copy_value(A, v);
    }
    NEXT;
}
L_LD_VAR : {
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
    NEXT;
}
L_LD_QVVAR : {
    const int32_t n = fetch(t);
    skip(t, 2);
    tvalue v;
    read_sail_variable(n, v);
    A = std::move(v);
    NEXT;
}
L_LD_FROM_GLOB:
L_LD_FROM_EXP:
L_LD_FROM_LOC:
L_LD_FROM_VAR : {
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
    NEXT;
}
L_LD_FROM_QVVAR:
    throw ESailError("Unexpected instruction LD_FROM_QVVAR");
L_LD_ADDR_GLOB:
L_LD_ADDR_EXP:
L_LD_ADDR_LOC:
L_LD_ADDR_QVVAR : {
    const int32_t n = fetch(t);
    skip(t, 2);
    const int8_t kind = op == LD_ADDR_GLOB  ? addr_global
                        : op == LD_ADDR_EXP ? addr_export
                        : op == LD_ADDR_LOC ? addr_module
                                            : addr_qvvar;
    set_address(A, kind, n);
    NEXT;
}
L_LD_ADDR_VAR : {
    const int32_t d = fetch(t);
    const int32_t n = fetch(t);
    skip(t, 1);
    if (d < 0 || d > 127) fault("frame level " + std::to_string(d) + " outside the call frames");
    set_address(A, static_cast<int8_t>(d), n, frame_base(t, d));
    NEXT;
}
L_ST_TO_ADDR : {
    tvalue& a = pop(t);
    if (a.typ == value_addr) {
        tvalue* var = address_target(t, a);
        if (var && owns_nothing(*var) && owns_nothing(A))
            copy_plain(*var, A);
        else
            set_to_address(t, a, A);
    } else {
        runtime_error(&t, "cannot read address, instruction ignored");
    }
    finalize_var(a);
    NEXT;
}
L_LD_INT : {
    const int32_t k = fetch(t);
    if (A.typ > value_real) finalize_var(A);
    A.typ = value_int;
    A.intval = k;
    NEXT;
}
L_LD_REAL:
    set_real(A, fetch_real(t));
    NEXT;
L_LD_STRING : {
    const int32_t s = fetch(t);
    if (s < 1 || s > static_cast<int32_t>(strings.size()))
        fault("string " + std::to_string(s) + " outside the string table");
    set_string(A, std::make_unique<tmystring>(*strings[static_cast<size_t>(s - 1)]));
    NEXT;
}
L_CALL_QV:
    call_qv(t);
    NEXT_CHECKED;
L_CALL:
    call(t);
    NEXT_COUNTED;
L_RET:
    ret(t);
    NEXT;
L_END:
    t.running = false;
    NEXT_CHECKED;
L_NOP:
    NEXT;
L_NOP2:
L_NOP3:
L_NOP4:
L_NOP5:
L_NOP6:
    skip(t, op - NOP);
    NEXT;
L_unknown:
    runtime_error(&t, "unknown instruction code " + std::to_string(op) + ", instruction ignored");
    NEXT;
#undef NEXT
#undef NEXT_CHECKED
#undef NEXT_COUNTED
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
        execute(t, true);
    } catch (const ESailThreadError& e) {
        runtime_error(&t, e.Message());
        t.running = false;
    }
}

void run_steps(tmythread& t) {
    try {
        if (t.running && t.waiting.typ == no_event) execute(t, false);
    } catch (const ESailThreadError& e) {
        runtime_error(&t, e.Message());
        t.running = false;
    }
}

} // namespace kelm
