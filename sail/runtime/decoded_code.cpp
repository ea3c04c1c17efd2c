// Decoding the code words once into the interpreter's records.
#include "sail/runtime/decoded_code.h"

#include <algorithm>
#include <vector>

namespace kelm {

namespace {

// How an instruction reads its operand words: so many one by one, then so many skipped at once.
struct OperandReads {
    int32_t fetches = 0;
    int32_t skips = 0;
};

OperandReads operand_reads(int32_t op) {
    // LD_FROM_QVVAR raises its error before it reads anything.
    if (op < 1 || op > kSailOpcodes || op == LD_FROM_QVVAR) return {};
    switch (instrparam[op]) {
    case 'i':
    case 's':
        return {1, 0};
    case 'r':
        return {2, 0};
    case '#':
        return {1, 2};
    case '$':
        return {2, 1};
    case '%':
        return {3, 0};
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
        return {0, instrparam[op] - '0'};
    default:
        return {};
    }
}

bool has_handler(int32_t op) {
    switch (op) {
    case TICKTEST:
    case LAND:
    case LOR:
    case LXOR:
    case LNOT:
    case TIME:
        return false;
    default:
        return op >= 1 && op <= kSailOpcodes;
    }
}

bool is_binary_int_op(int32_t op) {
    return op >= PLUS && op <= NONEQUAL && op != NEG && op != DIVREAL && op != INC && op != DEC;
}

bool is_jump(int32_t op) {
    return op == IFFALSE || op == IFTRUE || op == GO || op == CALL;
}

// Instructions that set the accumulator without reading it first.
bool overwrites_a(int32_t op) {
    switch (op) {
    case LD_INT:
    case LD_REAL:
    case LD_STRING:
    case EMPTY:
    case LD_GLOB:
    case LD_EXP:
    case LD_LOC:
    case LD_VAR:
    case LD_QVVAR:
    case LD_FROM_GLOB:
    case LD_FROM_EXP:
    case LD_FROM_LOC:
    case LD_FROM_VAR:
    case LD_ADDR_GLOB:
    case LD_ADDR_EXP:
    case LD_ADDR_LOC:
    case LD_ADDR_QVVAR:
    case LD_ADDR_VAR:
    case FOR_TO:
    case FOR_DOWNTO:
    case FOR_IN:
        return true;
    default:
        return false;
    }
}

// Instructions that set the accumulator before anything can fault (so a thread that a fault ends
// there still holds what the instructions before left it, as when stepped). A built-in call
// releases the accumulator before the built-in writes its result there.
bool overwrites_a_first(int32_t op) {
    switch (op) {
    case LD_INT:
    case LD_REAL:
    case EMPTY:
    case LD_ADDR_GLOB:
    case LD_ADDR_EXP:
    case LD_ADDR_LOC:
    case LD_ADDR_QVVAR:
    case CALL_QV:
        return true;
    default:
        return false;
    }
}

// Division of any 32-bit unsigned n by a constant d > 0 as a multiplication and a shift
// (Granlund and Montgomery): with l = ceil(log2 d), m = floor(2^(32+l) / d) + 1 gives
// floor(n / d) = floor(n * m / 2^(32+l)) exactly.
// Sets the record's multiplier and shift for dividing by |k| (k neither 0 nor -1; other
// constants leave them unused).
void divisor_magic(int32_t k, tinst& r) {
    if (k == 0 || k == -1) return;
    const uint32_t d = k < 0 ? 0u - static_cast<uint32_t>(k) : static_cast<uint32_t>(k);
    int32_t l = 0;
    while ((uint64_t{1} << l) < d)
        ++l;
    r.shift = static_cast<uint8_t>(32 + l);
    r.magic = static_cast<uint64_t>((static_cast<unsigned __int128>(1) << r.shift) / d) + 1;
}

// The variable a load (LD_VAR, LD_LOC, LD_GLOB, LD_EXP) or, with address set, an address load
// names: its area and number; false for other instructions and for frame levels beyond maxLevel.
bool variable_operand(const tinst& r, bool address, int32_t maxLevel, uint8_t& area, int32_t& n) {
    switch (r.op) {
    case LD_VAR:
    case LD_ADDR_VAR:
        if ((r.op == LD_ADDR_VAR) != address || r.a < 0 || r.a > maxLevel) return false;
        area = var_frame;
        n = r.b;
        return true;
    case LD_LOC:
    case LD_ADDR_LOC:
        area = var_module;
        n = r.a;
        return (r.op == LD_ADDR_LOC) == address;
    case LD_GLOB:
    case LD_ADDR_GLOB:
        area = var_global;
        n = r.a;
        return (r.op == LD_ADDR_GLOB) == address;
    case LD_EXP:
    case LD_ADDR_EXP:
        area = var_export;
        n = r.a;
        return (r.op == LD_ADDR_EXP) == address;
    default:
        return false;
    }
}

struct DecodedCache {
    std::vector<tinst> records;
    const int32_t* words = nullptr;
    int32_t size = -1;
    uint64_t generation = 0;
    bool valid = false;
};

DecodedCache cache;
uint64_t code_generation = 0;

void combine(std::vector<tinst>& code, int32_t size) {
    // The record following record r, when it lies inside the code.
    auto after = [&](const tinst& r) -> const tinst* {
        return r.next < size ? &code[static_cast<size_t>(r.next)] : nullptr;
    };
    // Whether a variable load, PUSH, LD_INT k and a binary operation start at record v.
    auto constant_operation_at = [&](const tinst* v) {
        const tinst* push = after(*v);
        const tinst* constant = push && push->op == PUSH ? after(*push) : nullptr;
        const tinst* op = constant && constant->op == LD_INT ? after(*constant) : nullptr;
        return op && is_binary_int_op(op->op);
    };
    for (int32_t p = 0; p < size; ++p) {
        tinst& r = code[static_cast<size_t>(p)];
        const tinst* q = after(r);
        if (!q) continue;
        const tinst* combinedLast = nullptr;
        uint8_t area = var_frame, area2 = var_frame;
        int32_t n = 0, n2 = 0;
        if (r.op == LD_VAR && q->op == RET) {
            r.handler = h_var_ret;
            combinedLast = q;
        } else if (r.op == PPUSH && q->op == CALL) {
            r.handler = h_ppush_call;
            r.c = q->a;
            r.b = q->b;
            r.k2 = q->c;
            combinedLast = q;
        } else if (q->op == PUSH && variable_operand(r, false, 255, area, n)) {
            r.area = area;
            r.vn = n;
            const tinst* s = after(*q);
            const tinst* u = s && s->op == LD_INT ? after(*s) : nullptr;
            if (u && is_binary_int_op(u->op) &&
                !((u->op == DIV || u->op == MOD) && (s->a == 0 || s->a == -1))) {
                r.handler = static_cast<uint8_t>(h_var_int_op + u->op - PLUS);
                r.c = s->a;
                combinedLast = u;
                const tinst* v = after(*u);
                // A comparison guarding a branch or a loop: if x < 2 then
                if (v && v->op == IFFALSE && u->op >= EQUAL && u->op <= NONEQUAL) {
                    r.handler = static_cast<uint8_t>(h_var_int_test + u->op - EQUAL);
                    r.k2 = v->a;
                    combinedLast = v;
                }
                // A second operation with a constant: x * 3 mod 7
                const tinst* w = v && v->op == PUSH ? after(*v) : nullptr;
                const tinst* x = w && w->op == LD_INT ? after(*w) : nullptr;
                if (x && arith_index(u->op) >= 0 && arith_index(x->op) >= 0 &&
                    !((x->op == DIV || x->op == MOD) && (w->a == 0 || w->a == -1))) {
                    r.handler = static_cast<uint8_t>(h_var_int_op2 + 5 * arith_index(u->op) +
                                                     arith_index(x->op));
                    r.k2 = w->a;
                    divisor_magic(w->a, r);
                    combinedLast = x;
                }
            } else if (u && u->op == ARRAY) {
                // An element of a variable's list at a constant index: r[3]
                r.handler = h_var_const_index;
                r.c = s->a;
                combinedLast = u;
            } else if (const tinst* w =
                           s && variable_operand(*s, false, 255, area2, n2) ? after(*s) : nullptr;
                       w && w->op == ARRAY) {
                // An element of a variable's list at a variable's index: l[i]
                r.handler = h_var_index;
                r.area2 = area2;
                r.d2 = static_cast<uint8_t>(area2 == var_frame ? s->a : 0);
                r.c = n2;
                combinedLast = w;
            } else {
                r.handler = h_push_var;
                combinedLast = q;
            }
        } else if (q->op == PUSH && variable_operand(r, true, 127, area, n)) {
            r.area = area;
            r.vn = n;
            const tinst* s = after(*q);
            const tinst* u = s && variable_operand(*s, false, 255, area2, n2) ? after(*s) : nullptr;
            r.area2 = area2;
            if (u && u->op == ST_TO_ADDR) {
                r.handler = h_assign_var_var;
                r.d2 = static_cast<uint8_t>(area2 == var_frame ? s->a : 0);
                r.c = n2;
                combinedLast = u;
            } else if (u && u->op == PUSH && !constant_operation_at(s)) {
                // (A variable with a constant operation after it, x - 1, runs better as the
                // combined record of that operation.)
                r.handler = h_push_addr_var_var;
                r.d2 = static_cast<uint8_t>(area2 == var_frame ? s->a : 0);
                r.c = n2;
                combinedLast = u;
            } else {
                r.handler = h_push_addr_var;
                combinedLast = q;
            }
        } else if (q->op == PPUSH && variable_operand(r, false, 255, area, n)) {
            r.handler = h_var_ppush;
            r.area = area;
            r.vn = n;
            combinedLast = q;
        } else if (r.op == LD_INT && q->op == PPUSH) {
            r.handler = h_int_ppush;
            combinedLast = q;
        } else if (r.op == PUSH && q->op == LD_INT) {
            const tinst* u = after(*q);
            if (u && is_binary_int_op(u->op) &&
                !((u->op == DIV || u->op == MOD) && (q->a == 0 || q->a == -1))) {
                r.handler = static_cast<uint8_t>(h_push_int_op + u->op - PLUS);
                r.c = q->a;
                divisor_magic(q->a, r);
                combinedLast = u;
            }
        } else if ((r.op == PLUS || r.op == MINUS || r.op == MUL) && q->op == ST_TO_ADDR) {
            r.handler = static_cast<uint8_t>(h_op_store + r.op - PLUS);
            combinedLast = q;
        } else if (r.op == EMPTY && q->op == LIST) {
            const tinst* u = after(*q);
            if (u && u->op == ADD) {
                r.handler = h_append_one;
                combinedLast = u;
            } else {
                int32_t count = 1;
                for (combinedLast = q; u && u->op == LIST; u = after(*u)) {
                    combinedLast = u;
                    ++count;
                }
                r.handler = h_list_literal;
                r.c = count;
            }
        } else if ((r.op == FOR_TO || r.op == FOR_DOWNTO) && q->op == IFFALSE) {
            r.handler = r.op == FOR_TO ? h_for_to_jump : h_for_downto_jump;
            r.c = q->a;
            combinedLast = q;
        } else if (r.op == FOR_IN && q->op == IFFALSE) {
            r.handler = h_for_in_jump;
            r.c = q->a;
            combinedLast = q;
        }
        // A combined record leaves setting the counters to the record it goes on to, so it
        // never goes on outside the code.
        // (A return goes on where its frame says, never to the record after it.)
        const bool jumps = r.handler == h_for_to_jump || r.handler == h_for_downto_jump ||
                           r.handler == h_for_in_jump;
        if (combinedLast && (combinedLast->next < size || r.handler == h_var_ret) &&
            (!jumps || (r.c >= 0 && r.c < size))) {
            r.fnext = combinedLast->next;
            r.flast = combinedLast->pos + 1;
        } else {
            r.handler = r.op;
        }
    }
    // An assignment that ends a loop body or a branch takes the jump after it along.
    for (int32_t p = 0; p < size; ++p) {
        tinst& r = code[static_cast<size_t>(p)];
        const bool assign = r.handler == h_assign_var_var;
        if (!assign && (r.handler < h_op_store || r.handler >= h_op_store_go)) continue;
        const tinst& go = code[static_cast<size_t>(r.fnext)];
        if (go.op != GO || go.a >= size) continue;
        if (assign) {
            r.handler = h_assign_var_var_go;
            r.fnext = go.a;
            r.flast = go.pos + 1;
            continue;
        }
        const bool loop = code[static_cast<size_t>(go.a)].handler == h_for_to_jump;
        r.handler =
            static_cast<uint8_t>(r.handler - h_op_store + (loop ? h_op_store_for : h_op_store_go));
        r.fnext = go.a;
        r.flast = go.pos + 1;
    }
}

void mark_dead_accumulators(std::vector<tinst>& code, int32_t size) {
    for (int32_t p = 0; p < size; ++p) {
        tinst& r = code[static_cast<size_t>(p)];
        // (A variable pushed onto the parameter stack is left out of the accumulator when an
        // instruction that overwrites it follows, as a store leaves it; a value pushed from the
        // accumulator moves only where nothing can fault before it is overwritten.)
        if (r.handler == h_var_ppush) {
            if (r.fnext < size && overwrites_a(code[static_cast<size_t>(r.fnext)].op))
                r.flags |= inst_a_dead;
            continue;
        }
        if (r.op == PPUSH) {
            if (r.next < size && overwrites_a_first(code[static_cast<size_t>(r.next)].op))
                r.flags |= inst_a_dead;
            continue;
        }
        if (r.op != ST_TO_ADDR) continue;
        int32_t j = r.next;
        if (j < size && code[static_cast<size_t>(j)].op == GO) j = code[static_cast<size_t>(j)].a;
        if (j < size && overwrites_a(code[static_cast<size_t>(j)].op)) r.flags |= inst_a_dead;
    }
}

void rebuild() {
    const int32_t size = std::clamp(addrp, 0, static_cast<int32_t>(prg.size()));
    std::vector<tinst>& code = cache.records;
    code.assign(static_cast<size_t>(size) + 1, tinst{});
    for (int32_t p = 0; p < size; ++p)
        decode_instruction(prg.data(), size, p, code[static_cast<size_t>(p)]);
    auto outside = [&](int32_t position) {
        tinst r;
        r.handler = r.op = h_outside;
        r.pos = r.next = r.fnext = position;
        r.flast = position;
        return r;
    };
    code[static_cast<size_t>(size)] = outside(size);
    // Jump targets outside the code get a record of their own that raises the fault.
    for (int32_t p = 0; p < size; ++p) {
        tinst& r = code[static_cast<size_t>(p)];
        if (!is_jump(r.op) || (r.a >= 0 && r.a < size)) continue;
        const int32_t index = static_cast<int32_t>(code.size());
        code.push_back(outside(r.a));
        code[static_cast<size_t>(p)].a = index;
    }
    combine(code, size);
    mark_dead_accumulators(code, size);
    const int32_t records = static_cast<int32_t>(code.size());
    auto record = [&](int32_t index) {
        return &code[static_cast<size_t>(index >= 0 && index < records ? index : size)];
    };
    for (auto& r : code) {
        r.to_next = record(r.next);
        r.to_fnext = record(r.fnext);
        if (is_jump(r.op))
            r.to_jump = record(r.a);
        else if (r.handler == h_for_to_jump || r.handler == h_for_downto_jump ||
                 r.handler == h_for_in_jump || r.handler == h_ppush_call)
            r.to_jump = record(r.c);
        else if (r.handler >= h_var_int_test && r.handler < h_int_ppush)
            r.to_jump = record(r.k2);
        else
            r.to_jump = record(size);
    }
    cache.words = prg.data();
    cache.size = size;
    cache.generation = code_generation;
    cache.valid = true;
}

} // namespace

void decode_instruction(const int32_t* words, int32_t size, int32_t pos, tinst& out) {
    out = tinst{};
    const int32_t op = words[pos];
    out.pos = pos;
    out.flast = pos + 1;
    if (!has_handler(op)) {
        out.handler = out.op = h_unknown;
        out.a = op;
        out.next = out.fnext = pos + 1;
        return;
    }
    out.handler = out.op = static_cast<uint8_t>(op);
    const OperandReads reads = operand_reads(op);
    int32_t operands[3] = {0, 0, 0};
    int32_t at = pos + 1;
    for (int32_t k = 0; k < reads.fetches; ++k, ++at) {
        if (at >= size) {
            // The reading stops at the first word outside the code.
            out.handler = out.op = h_truncated;
            out.a = at;
            out.b = at;
            return;
        }
        operands[k] = words[at];
    }
    if (reads.skips > 0 && at > size - reads.skips) {
        out.handler = out.op = h_truncated;
        out.a = at;
        out.b = size;
        return;
    }
    out.a = operands[0];
    out.b = operands[1];
    out.c = operands[2];
    out.next = out.fnext = at + reads.skips;
}

const tinst* decoded_code() {
    if (!cache.valid || cache.words != prg.data() || cache.generation != code_generation ||
        cache.size != std::clamp(addrp, 0, static_cast<int32_t>(prg.size())))
        rebuild();
    return cache.records.data();
}

void SAIL_code_changed() {
    ++code_generation;
}

} // namespace kelm
