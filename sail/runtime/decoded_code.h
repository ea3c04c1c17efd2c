// The interpreter's working form of the code: every code position decoded once into a record
// with its handler, its operands already read, and where the next instruction starts, so a run
// neither re-reads nor re-checks code words. Positions are decoded independently (a jump may
// land inside another instruction's operands, and then runs what it finds there, as the words
// say). An instruction whose operands run past the end of the code, and a jump to a position
// outside the code, decode to records that raise the fault the plain reading would have met.
//
// Common instruction sequences the compiler emits (a variable or an address pushed, a binary
// operation with a constant right operand, an assignment of a sum, a counted loop's test, an
// element appended to a list or read at an index, a list written out element by element, a
// variable passed as an argument, a loop over a list)
// decode to one combined record as well. Its handler takes a fast path when the values it
// meets are the plain integers it is made for and leaves everything as the single
// instructions would; otherwise it runs the first instruction alone and goes on from there.
//
// The decoded form is rebuilt when the code changes; code is changed through the loader, the
// compiler or SAIL_prepare_script, and whoever writes prg words directly calls
// SAIL_code_changed before running them.
#pragma once

#include "sail/runtime/code.h"

#include <cstdint>

namespace kelm {

// Handlers beyond the opcodes (1..kSailOpcodes run their own instruction; 0 is an unknown code).
enum : uint8_t {
    h_unknown = 0,
    // A position at or past the end of the code: reaching it ends the thread.
    h_outside = kSailOpcodes + 1,
    // An instruction whose operands run past the end of the code.
    h_truncated,
    // LD_VAR d n; PUSH
    h_push_var,
    // LD_ADDR_VAR d n; PUSH
    h_push_addr_var,
    // LD_ADDR_VAR d n; PUSH; LD_VAR d2 c; PUSH (an assignment whose value starts with a
    // variable)
    h_push_addr_var_var,
    // PUSH; LD_INT k; op for op PLUS..NONEQUAL (h_push_int_op + op - PLUS)
    h_push_int_op,
    // LD_VAR d n; PUSH; LD_INT k; op for op PLUS..NONEQUAL
    h_var_int_op = h_push_int_op + (NONEQUAL - PLUS) + 1,
    // op; ST_TO_ADDR for op PLUS, MINUS, MUL
    h_op_store = h_var_int_op + (NONEQUAL - PLUS) + 1,
    // op; ST_TO_ADDR; GO t for op PLUS, MINUS, MUL
    h_op_store_go = h_op_store + (MUL - PLUS) + 1,
    // op; ST_TO_ADDR; GO t where t is a combined FOR_TO; IFFALSE record
    h_op_store_for = h_op_store_go + (MUL - PLUS) + 1,
    // LD_VAR d n; PUSH; LD_INT c; op1; PUSH; LD_INT k2; op2 for op1 and op2 among PLUS,
    // MINUS, MUL, DIV, MOD (h_var_int_op2 + 5 * arith_index(op1) + arith_index(op2))
    h_var_int_op2 = h_op_store_for + (MUL - PLUS) + 1,
    // FOR_TO; IFFALSE t and FOR_DOWNTO; IFFALSE t
    h_for_to_jump = h_var_int_op2 + 25,
    h_for_downto_jump,
    // PPUSH; CALL t level n: a call's last argument and the call (k2 holds n, c the target)
    h_ppush_call,
    // LD_VAR d n; RET: a function returning its result
    h_var_ret,
    // LD_VAR d n; PUSH; LD_INT k; op; IFFALSE t for op EQUAL..NONEQUAL: a test of a variable
    // against a constant and the jump past what it guards (h_var_int_test + op - EQUAL; k2
    // holds the target)
    h_var_int_test,
    // LD_INT k; PPUSH: a constant argument, or a function's locals set up
    h_int_ppush = h_var_int_test + (NONEQUAL - EQUAL) + 1,
    // LD_ADDR_VAR d n; PUSH; LD_VAR d2 c; ST_TO_ADDR: one frame variable assigned another
    h_assign_var_var,
    // the same followed by GO t (a branch of an if ending with an assignment)
    h_assign_var_var_go,
    // EMPTY; LIST; ADD: a list and one element on the stack joined, the list first (v ^ [x])
    h_append_one,
    // LD_VAR d n; PUSH; LD_VAR d2 c; ARRAY: an element of a variable's list at a variable's
    // index (the index variable's area in area2)
    h_var_index,
    // EMPTY; LIST n times (c holds n): a list of n elements written out, [a, b, c]
    h_list_literal,
    // LD_VAR d n; PUSH; LD_INT k; ARRAY: an element of a variable's list at a constant index
    h_var_const_index,
    // LD_VAR d n; PPUSH: a variable passed as an argument
    h_var_ppush,
    // FOR_IN; IFFALSE t: a loop over a list's elements (c holds the target)
    h_for_in_jump,
    kSailHandlers,
};
static_assert(kSailHandlers <= 256);

// Where the variable of a combined record lives: a frame variable (level d, number n) or one of
// the module's, the globals' or the exports' areas (number n).
enum : uint8_t { var_frame = 0, var_module, var_global, var_export };

// flags: the accumulator is overwritten before it is read again (after ST_TO_ADDR, so the stored
// value may move into the variable instead of being copied; after LD_VAR; PPUSH, so the variable
// need not be loaded into it; after PPUSH with nothing that can fault before, so the pushed value
// may move onto the parameter stack).
constexpr uint8_t inst_a_dead = 1;

struct tinst {
    uint8_t handler = h_unknown; // what a run does here (a combined handler or op)
    uint8_t op = h_unknown;      // the handler of the first instruction alone
    uint8_t flags = 0;
    uint8_t d2 = 0; // a second frame level of a combined record
    // The areas of a combined record's first and second variable, and the first one's number.
    uint8_t area = var_frame, area2 = var_frame;
    int32_t vn = 0;
    // Operands of the first instruction (a jump target, d and n of a frame variable, the
    // number of a variable, string or built-in, the two halves of a real, CALL's three); c
    // also holds a combined record's extra operand (the constant, the jump target).
    int32_t a = 0, b = 0, c = 0;
    int32_t pos = 0;   // the code position (for h_outside: the position reached)
    int32_t next = 0;  // after the first instruction
    int32_t fnext = 0; // after the combined sequence
    int32_t flast = 0; // after the opcode of the combined sequence's last instruction
    int32_t k2 = 0;    // the second constant of a combined record
    // Division by a combined record's constant (the last one) as a multiplication: the
    // multiplier for its absolute value, and the shift (unsigned_divide).
    uint64_t magic = 0;
    uint8_t shift = 0;
    // The records a run goes on to: after the first instruction, after the combined sequence
    // (for a loop test: when the loop goes on), and at the jump target.
    const tinst* to_next = nullptr;
    const tinst* to_fnext = nullptr;
    const tinst* to_jump = nullptr;
};

// The position of PLUS, MINUS, MUL, DIV and MOD among themselves; -1 for other codes.
constexpr int32_t arith_index(int32_t op) {
    return op == PLUS ? 0 : op == MINUS ? 1 : op == MUL ? 2 : op == DIV ? 3 : op == MOD ? 4 : -1;
}

// n div k or n mod k (op), for k neither 0 nor -1, by the record's multiplier for |k|.
inline int32_t divide_by_constant(int32_t op, int32_t n, int32_t k, const tinst& r) {
    const uint32_t un = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    const uint32_t uq =
        static_cast<uint32_t>((static_cast<unsigned __int128>(un) * r.magic) >> r.shift);
    const uint32_t q = (n < 0) != (k < 0) ? 0u - uq : uq;
    return static_cast<int32_t>(
        op == DIV ? q : static_cast<uint32_t>(n) - q * static_cast<uint32_t>(k));
}

// Decodes the single instruction at pos (0 <= pos < size) of the code words; jump targets stay
// as the code gives them.
void decode_instruction(const int32_t* words, int32_t size, int32_t pos, tinst& out);

// The decoded form of prg[0..addrp): addrp records, then a record at addrp and one for every
// jump target outside the code (h_outside); jump targets name record indexes. Built when
// missing or stale.
const tinst* decoded_code();

// Marks the decoded form stale.
void SAIL_code_changed();

} // namespace kelm
