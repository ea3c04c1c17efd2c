// The parser and code generator.
#include "sail/compiler/parser.h"

#include "sail/compiler/idents.h"
#include "sail/compiler/lexer.h"
#include "sail/compiler/output.h"
#include "sail/runtime/code.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/triggers.h"

#include <array>
#include <memory>

namespace kelm {

using sailc::error;

// Turns one module's tokens directly into stack-machine code, with no syntax tree in between.
// module() looks at the current token and picks block(), task(), event_handler() or definition();
// these parse their headers and hand bodies to command(), which calls expression() for values. The
// functions share the lexer's current token, addrp as the place of the next instruction, and
// akt_module. An operand's result is pushed before the next operand is parsed, so the order of
// calls here is the order of execution. A name leaves a placeholder plus a tuse record, and a
// forward jump leaves a label reference, both filled in later.
int32_t npriorities = 0;

namespace {

// One operator at one priority. The same token may stand in both tables, as minus does, because
// lookups match token and priority together.
struct TOp {
    int32_t token;
    int32_t priority;
    int32_t instruction;
};

// A higher priority binds tighter. Each distinct number becomes one recursion level of
// expression(), so a new number adds a level without any change to the parsing code.
const TOp binops[] = {
    {tk_amp, 720, STR},         {tk_star, 620, MUL},      {kw_div, 620, DIV},
    {kw_mod, 620, MOD},         {tk_slash, 620, DIVREAL}, {tk_plus, 600, PLUS},
    {tk_minus, 600, MINUS},     {tk_caret, 550, ADD},     {tk_eq, 500, EQUAL},
    {tk_lt, 500, LESS},         {tk_le, 500, LESSEQUAL},  {tk_gt, 500, GREATER},
    {tk_ge, 500, GREATEREQUAL}, {tk_ne, 500, NONEQUAL},   {kw_in, 440, IN},
    {kw_isect, 460, ISECT},     {kw_union, 450, UNION},   {kw_diff, 450, DIFF},
    {kw_and, 420, AND},         {kw_or, 400, OR},         {kw_xor, 400, XOR},
};
// Unary minus at 800 is above every binary operator, so -a * b negates a first. 'not' shares 440
// with 'in', so it covers a whole membership test but ends before 'and'.
const TOp unops[] = {{kw_not, 440, NOT}, {tk_minus, 800, NEG}};

// Maps a level to its priority, counted from 1; entry 0 stays unused. Priorities must stay below
// 1000, since they also index the marking array below.
std::array<int32_t, 1000> priorities{};

// Runs during static initialisation and gives each priority in use a consecutive level, lowest
// first. With these tables 400 becomes level 1, 420 level 2 and 800 level 11. Until it has run
// npriorities is 0 and expression() would go straight to primary(), so nothing may parse from
// another file's static initialiser.
const bool levels_ready = [] {
    std::array<bool, 1000> marked{};
    for (const auto& o : binops)
        marked[static_cast<size_t>(o.priority)] = true;
    for (const auto& o : unops)
        marked[static_cast<size_t>(o.priority)] = true;
    for (int32_t p = 1; p < 1000; ++p)
        if (marked[static_cast<size_t>(p)]) priorities[static_cast<size_t>(++npriorities)] = p;
    return true;
}();

// A null result is what ends the operator loop in expression(): the token then belongs to another
// level or closes the expression.
const TOp* find_binop(int32_t token, int32_t priority) {
    for (const auto& o : binops)
        if (o.token == token && o.priority == priority) return &o;
    return nullptr;
}

const TOp* find_unop(int32_t token, int32_t priority) {
    for (const auto& o : unops)
        if (o.token == token && o.priority == priority) return &o;
    return nullptr;
}

bool campaign_module = false;

// Sources come from strangers: nesting deeper than this is an error, not a stack overflow.
constexpr int32_t kMaxNesting = 400;
// Shared by expressions, commands and function definitions, so mixed nesting adds up towards the
// one limit.
int32_t nesting = 0;

// Counts one recursion step for as long as the object lives. Each recursive path through the
// grammar has to hold one, or input could recurse past the limit on that path.
class TNesting {
public:
    TNesting() {
        if (++nesting > kMaxNesting) {
            // error() leaves by exception, and an object whose constructor throws gets no
            // destructor call, so the count is cleared here. The guards further out then find 0
            // while unwinding, and the test in the destructor keeps them from taking it below
            // zero.
            nesting = 0;
            error("program nested too deeply");
        }
    }
    ~TNesting() {
        if (nesting > 0) --nesting;
    }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;
};
// Points into modules_list, which owns the record. It is copied into each block and trigger record
// made while the module is parsed.
tmodule* akt_module = nullptr;
std::vector<std::unique_ptr<tmodule>> modules_list;

std::string text(int32_t t) {
    return keystrings(t);
}

[[noreturn]] void found_error(const std::string& wanted) {
    error(wanted + " expected but '" + next_word + "' found");
}

// The value is copied before read_key(), which replaces next_int with the data of the following
// token.
int32_t integer_constant(const char* message) {
    if (next_key != tok_integer) error(message);
    const int32_t v = next_int;
    read_key();
    return v;
}

// A placeholder for the linker.
void placeholder(tuse* u) {
    u->addr1 = addrp;
    nop(NOP4);
}

void arguments(trange* range, tuse* u);

// Parses one operand and leaves its value as the current result, not pushed. lvalue reports
// whether the operand could be passed by reference. nparam and fce tell which argument of which
// call this is (0 and null outside a call) and are stored in the use record, so that the name can
// be tied to the called function's parameter kinds.
void primary(trange* range, bool& lvalue, int32_t nparam, tuse* fce) {
    const TNesting guard;
    lvalue = false;
    switch (next_key) {
    case tok_string: {
        const std::string value = next_string;
        read_key();
        out1s(LD_STRING, value);
        return;
    }
    case tok_integer: {
        const int32_t value = next_int;
        read_key();
        out1i(LD_INT, value);
        return;
    }
    case tok_real: {
        const double value = next_real;
        read_key();
        out1r(LD_REAL, value);
        return;
    }
    case kw_true:
    case kw_false:
        // read_key() returns the token it has just consumed, not the new one, so it both advances
        // and tells which of the two words stood here.
        out1i(LD_INT, read_key() == kw_true ? 1 : 0);
        return;
    case tk_lparen:
        read_key();
        // The argument data and lvalue pass through the parentheses, so f((x)) treats x just as
        // f(x) does.
        expression(1, range, lvalue, nparam, fce);
        expected(tk_rparen);
        return;
    case tk_lbracket: {
        read_key();
        int32_t count = 0;
        while (next_key != tk_rbracket) {
            bool lv = false;
            expression(1, range, lv, 0, nullptr);
            out0(PUSH);
            ++count;
            // After a comma the loop test runs again, so a trailing comma as in [4, 7,] is
            // accepted. The expected2 call below is reached only on a mismatch and so serves just
            // to raise the error.
            if (next_is(tk_comma)) continue;
            if (next_key != tk_rbracket) expected2(tk_comma, tk_rbracket);
        }
        read_key();
        // The elements already lie on the stack, pushed from left to right. [4, 7] gives LD_INT 4,
        // PUSH, LD_INT 7, PUSH, EMPTY, LIST, LIST, while [] gives EMPTY alone.
        out0(EMPTY);
        for (int32_t k = 0; k < count; ++k)
            out0(LIST);
        return;
    }
    case tok_qv_variable: {
        const int32_t n = next_int;
        lvalue = !svar_readonly[n];
        tuse* u = new_using(range, "@" + std::to_string(n), use_value, line);
        u->function_use = fce;
        u->param_number = nparam;
        read_key();
        placeholder(u);
        return;
    }
    case tok_qv_function: {
        const int32_t n = next_int;
        tuse* u = new_using(range, "@" + std::to_string(n), use_qv_call, line);
        u->function_use = fce;
        u->param_number = nparam;
        read_key();
        if (next_is(tk_lparen)) arguments(range, u);
        // Placed after the arguments' code, so that the call runs once they have been pushed.
        // Parentheses are optional for a call without arguments.
        placeholder(u);
        return;
    }
    case tok_identifier: {
        const std::string name = next_word;
        // The line is saved before read_key(), since the next token may stand on a later line and
        // errors about the name should point at the name.
        const int32_t useLine = line;
        read_key();
        if (next_key == tk_lparen) {
            tuse* u = new_using(range, name, use_call, useLine);
            u->function_use = fce;
            u->param_number = nparam;
            read_key();
            arguments(range, u);
            placeholder(u);
        } else {
            // Without parentheses a name inside an expression is a plain value use, whereas at the
            // start of a command assignment_or_call() takes the bare name as a call.
            lvalue = true;
            tuse* u = new_using(range, name, use_value, useLine);
            u->function_use = fce;
            u->param_number = nparam;
            placeholder(u);
        }
        return;
    }
    default:
        error("Expression expected");
    }
}

void arguments(trange* range, tuse* u) {
    // "(" already read: [ e {"," e} ] ")"; a "," may come before ")".
    while (next_key != tk_rparen) {
        // Checked before the increment, so arity ends at kMaxParams at most and the write to
        // paramtypes below stays in range. Arguments count from 1.
        if (u->arity >= kMaxParams) error("too many arguments (more than 256)");
        ++u->arity;
        bool lv = false;
        expression(1, range, lv, u->arity, u);
        // Known only after the argument is parsed: x gives true, x + 1 gives false because the
        // operator clears lvalue.
        u->paramtypes[static_cast<size_t>(u->arity)] = lv;
        out0(PPUSH);
        if (next_is(tk_comma)) continue;
        if (next_key != tk_rparen) expected2(tk_rparen, tk_comma);
    }
    read_key();
}

// Where 'continue', 'break' and 'exit' jump from the current command. It is passed by const
// reference and a loop builds a new one for its body, so the outer targets return by themselves
// when the loop ends. cont and brk are null outside a loop.
struct TLoop {
    tlab* cont = nullptr;
    tlab* brk = nullptr;
    tlab* ex = nullptr;
    // The number of stack entries held by the enclosing 'for' loops inside the current body: 2 for
    // one loop, 4 for two nested ones.
    int32_t ex_pops = 0;
};

void command(const TLoop& ctx, trange* range);

// An assignment target or a plain call, after the identifier was read.
void assignment_or_call(const std::string& name, int32_t useLine, trange* range) {
    // Both signs assign here. A command cannot start with a comparison, so '=' after the name is
    // unambiguous.
    if (next_key == tk_assign || next_key == tk_eq) {
        tuse* u = new_using(range, name, use_target, useLine);
        placeholder(u);
        // The target's address has to be on the stack before the value is computed, because
        // ST_TO_ADDR takes the address from there and the value from the current result.
        out0(PUSH);
        read_key();
        bool lv = false;
        expression(1, range, lv, 0, nullptr);
        out0(ST_TO_ADDR);
        return;
    }
    tuse* u = new_using(range, name, use_call, useLine);
    if (next_is(tk_lparen)) arguments(range, u);
    placeholder(u);
}

// Keeps two entries on the stack while the loop runs: the variable's address and, above it, the
// limit or the list. Both are computed once, before the begin label, so changing the limit's
// operands in the body has no effect on the loop.
void for_command(const TLoop& ctx, trange* range) {
    if (next_key != tok_identifier) expected(tok_identifier);
    tuse* v = new_using(range, next_word, use_target, line);
    read_key();
    placeholder(v);
    out0(PUSH);
    int32_t step;
    if (next_is(kw_in)) {
        step = FOR_IN;
    } else {
        if (next_key != tk_assign && next_key != tk_eq) expected3(kw_in, tk_eq, tk_assign);
        read_key();
        // The store below uses up one copy of the address; the other stays for the step
        // instruction.
        out0(DOUBLE);
        bool lv = false;
        expression(1, range, lv, 0, nullptr);
        if (next_key != kw_to && next_key != kw_downto) expected2(kw_to, kw_downto);
        const bool up = read_key() == kw_to;
        // The step instruction runs before the first pass too, so the start value is moved back by
        // one. For i := 3 to 5 stores 2, and the first FOR_TO makes it 3.
        out0(up ? DEC : INC);
        out0(ST_TO_ADDR);
        step = up ? FOR_TO : FOR_DOWNTO;
    }
    bool lv = false;
    expression(1, range, lv, 0, nullptr);
    out0(PUSH);
    tlab* begin = new_label();
    tlab* end = new_label();
    set_label(begin, addrp);
    out0(step);
    jump(IFFALSE, end);
    expected(kw_do);
    // 'continue' goes to the step instruction and 'break' to the two POPs below, so both leave the
    // stack balanced. 'exit' jumps past those POPs and must remove the two entries itself, hence
    // the + 2.
    command({begin, end, ctx.ex, ctx.ex_pops + 2}, range);
    jump(GO, begin);
    set_label(end, addrp);
    out0(POP);
    out0(POP);
}

// The selector stays on the stack while labels are tested, and each way out removes it exactly
// once: before a matched branch, before 'else', or at the end when nothing matched. Branch bodies
// thus run without it, which is why ctx is passed on unchanged and 'exit' or 'break' needs no
// extra POP.
void case_command(const TLoop& ctx, trange* range) {
    bool lv = false;
    expression(1, range, lv, 0, nullptr);
    out0(PUSH);
    expected(kw_of);
    tlab* end = new_label();
    tlab* failure = nullptr; // the pending failure label, not yet placed
    bool elseSeen = false;
    while (next_key != kw_end) {
        if (elseSeen) error("'else' used twice in case command");
        if (next_is(kw_else)) {
            // The last failed test lands here. Clearing failure afterwards keeps the code at the
            // end from placing the label again and popping a selector that is already gone.
            if (failure) set_label(failure, addrp);
            failure = nullptr;
            out0(POP);
            command(ctx, range);
            expected(tk_semicolon);
            elseSeen = true;
            continue;
        }
        if (failure) set_label(failure, addrp);
        failure = new_label();
        tlab* match = new_label();
        for (;;) {
            expression(1, range, lv, 0, nullptr);
            // Each comparison uses up a copy, so the selector remains for the next label.
            out0(DOUBLE);
            if (next_is(tk_dotdot)) {
                // For 3..5 a selector of 2 fails the lower test and jumps to skip, passing over
                // the upper test to the next label in the list. A selector of 4 passes both and
                // jumps to match.
                tlab* skip = new_label();
                out0(GREATEREQUAL);
                jump(IFFALSE, skip);
                expression(1, range, lv, 0, nullptr);
                out0(DOUBLE);
                out0(LESSEQUAL);
                jump(IFTRUE, match);
                set_label(skip, addrp);
            } else {
                out0(EQUAL);
                jump(IFTRUE, match);
            }
            if (next_is(tk_comma)) continue;
            expected(tk_colon);
            break;
        }
        // Reached when no label in this list matched. The target is placed at the start of the
        // next branch, at 'else' or at the end of the command.
        jump(GO, failure);
        set_label(match, addrp);
        out0(POP);
        command(ctx, range);
        expected(tk_semicolon);
        jump(GO, end);
    }
    read_key();
    if (failure) {
        set_label(failure, addrp);
        out0(POP);
    } else if (!elseSeen) {
        // No branch at all: the selector still has to go.
        out0(POP);
    }
    set_label(end, addrp);
}

// Parses one command and stops at the token after it, leaving separators to the caller. ctx
// describes the surrounding loops and body; range is where names are looked up.
void command(const TLoop& ctx, trange* range) {
    const TNesting guard;
    new_remark();
    switch (next_key) {
    case kw_begin:
        read_key();
        command(ctx, range);
        while (next_is(tk_semicolon))
            command(ctx, range);
        if (next_key != kw_end) expected_string(kw_end, "command");
        read_key();
        return;
    case kw_if: {
        read_key();
        bool lv = false;
        expression(1, range, lv, 0, nullptr);
        expected(kw_then);
        tlab* elseLabel = new_label();
        // The reference is emitted before the label has an address; set_label() gives it one as
        // soon as the end of the branch is known.
        jump(IFFALSE, elseLabel);
        command(ctx, range);
        if (next_is(kw_else)) {
            tlab* end = new_label();
            jump(GO, end);
            set_label(elseLabel, addrp);
            command(ctx, range);
            set_label(end, addrp);
        } else {
            set_label(elseLabel, addrp);
        }
        return;
    }
    case kw_while: {
        read_key();
        tlab* begin = new_label();
        tlab* end = new_label();
        set_label(begin, addrp);
        bool lv = false;
        expression(1, range, lv, 0, nullptr);
        expected(kw_do);
        jump(IFFALSE, end);
        // A 'while' loop leaves nothing on the stack, so ex_pops passes through unchanged, unlike
        // in a 'for' loop.
        command({begin, end, ctx.ex, ctx.ex_pops}, range);
        jump(GO, begin);
        set_label(end, addrp);
        return;
    }
    case kw_repeat: {
        read_key();
        tlab* begin = new_label();
        tlab* end = new_label();
        set_label(begin, addrp);
        const TLoop inner{begin, end, ctx.ex, ctx.ex_pops};
        command(inner, range);
        while (next_is(tk_semicolon))
            command(inner, range);
        if (next_key != kw_until) expected_string(kw_until, "command");
        read_key();
        bool lv = false;
        expression(1, range, lv, 0, nullptr);
        jump(IFFALSE, begin);
        set_label(end, addrp);
        return;
    }
    case kw_for:
        read_key();
        for_command(ctx, range);
        return;
    case kw_case:
        read_key();
        case_command(ctx, range);
        return;
    case kw_continue:
    case kw_break: {
        const bool cont = read_key() == kw_continue;
        tlab* target = cont ? ctx.cont : ctx.brk;
        if (!target)
            error(cont ? "command 'continue' outside of loop" : "command 'break' outside of loop");
        jump(GO, target);
        return;
    }
    case kw_exit:
        read_key();
        if (!ctx.ex) error("command 'exit' outside of program block");
        // Drops what the enclosing 'for' loops still hold, since the jump skips their own POPs.
        for (int32_t k = 0; k < ctx.ex_pops; ++k)
            out0(POP);
        jump(GO, ctx.ex);
        return;
    case kw_sync:
    case kw_async:
        out0(read_key() == kw_sync ? SYNC : ASYNC);
        return;
    case kw_enable:
    case kw_disable: {
        const bool enable = read_key() == kw_enable;
        if (next_is(tk_lparen)) {
            bool lv = false;
            expression(1, range, lv, 0, nullptr);
            expected(tk_rparen);
            out0(enable ? ENABLE_MARKED : DISABLE_MARKED);
        } else {
            out0(enable ? ENABLE : DISABLE);
        }
        return;
    }
    case kw_mark: {
        read_key();
        bool lv = false;
        expression(1, range, lv, 0, nullptr);
        out0(MARK);
        return;
    }
    case tok_qv_variable: {
        const int32_t n = next_int;
        read_key();
        if (next_key != tk_eq && next_key != tk_assign) expected2(tk_eq, tk_assign);
        read_key();
        out4i(LD_ADDR_QVVAR, n);
        out0(PUSH);
        bool lv = false;
        expression(1, range, lv, 0, nullptr);
        out0(ST_TO_ADDR);
        return;
    }
    case tok_qv_function: {
        bool lv = false;
        // Shares the call parsing with expressions; the result is simply left unused.
        primary(range, lv, 0, nullptr);
        return;
    }
    case tok_identifier: {
        const std::string name = next_word;
        const int32_t useLine = line;
        read_key();
        assignment_or_call(name, useLine, range);
        return;
    }
    default:
        // No token is consumed, so 'begin end' and a semicolon before 'end' are valid. An unknown
        // token is reported by the caller, which finds it where it expects a separator or a
        // closing word.
        return; // an empty command
    }
}

void definition(trange* range);

void definition_block(trange* range) {
    while (next_key == kw_function || next_key == kw_var || next_key == kw_export ||
           next_key == kw_global)
        definition(range);
}

void variable_names(trange* range) {
    do {
        if (next_key != tok_identifier) expected(tok_identifier);
        define_ident(next_word, id_var, range);
        read_key();
    } while (next_is(tk_comma));
    expected(tk_semicolon);
}

// range becomes the parent scope of the body, while nameRange receives the function's name. They
// differ only for an exported function, whose name is visible outside but whose body still sees
// the module's own names.
void function_definition(trange* range, trange* nameRange) {
    const TNesting guard;
    if (next_key != tok_identifier) expected(tok_identifier);
    tident* f = define_ident(next_word, id_fce, nameRange);
    read_key();
    trange* local = new_range(range_local, range);
    int32_t arity = 0;
    if (next_is(tk_semicolon)) {
        // no parameters
    } else {
        if (next_key != tk_lparen) expected2(tk_semicolon, tk_lparen);
        read_key();
        for (;;) {
            if (next_key != tok_identifier && next_key != kw_var) expected2(tok_identifier, kw_var);
            const bool byRef = next_is(kw_var);
            if (next_key != tok_identifier) expected(tok_identifier);
            if (arity >= kMaxParams) error("too many parameters (more than 256)");
            ++arity;
            f->paramtypes[static_cast<size_t>(arity)] = byRef;
            define_ident(next_word, byRef ? id_var_var : id_var, local);
            read_key();
            if (next_is(tk_comma)) continue;
            if (next_key != tk_rparen) expected2(tk_comma, tk_rparen);
            read_key();
            break;
        }
        expected(tk_semicolon);
    }
    f->arity = arity;
    // Defined after the parameters, so that these keep the first places, in the order the caller
    // pushes them.
    tident* result = define_ident("result", id_var, local);
    // Nested functions emit their code here, before addr is taken below, so calling this function
    // enters after them and no jump over them is needed.
    definition_block(local);
    if (next_key != kw_begin) expected_string(kw_begin, "definition");
    new_remark();
    f->addr = addrp;
    // Parameters are pushed by the caller; the rest start at zero, 'result' among them, so a
    // function that does not assign it returns 0. With two parameters and one declared variable
    // nvars is 4, which gives LD_INT 0 and two PPUSH.
    if (local->nvars > arity) {
        out1i(LD_INT, 0);
        for (int32_t k = arity; k < local->nvars; ++k)
            out0(PPUSH);
    }
    tlab* end = new_label();
    command({nullptr, nullptr, end, 0}, local);
    expected(tk_semicolon);
    // 'exit' lands before the result is loaded, so it returns whatever 'result' holds at that
    // moment.
    set_label(end, addrp);
    out3ii(LD_VAR, 0, result->addr);
    out0(RET);
}

void definition(trange* range) {
    switch (next_key) {
    case kw_function:
        read_key();
        function_definition(range, range);
        return;
    case kw_var:
        read_key();
        variable_names(range);
        return;
    case kw_export:
        // Bodies pass their own local range, so this comparison tells module level from the inside
        // of a block.
        if (range != local_range) error("'export' definition inside program block");
        read_key();
        if (next_is(kw_function))
            function_definition(range, export_range);
        else
            variable_names(export_range);
        return;
    default: // kw_global
        if (range == local_range) error("'global' definition in mission module");
        error("'global' definition inside program block");
    }
}

// The definitions of a block, task or handler, jumped over so that their functions' code is
// never run by falling into it; then one zero pushed per variable beyond the first `given`.
void body_definitions(trange* local, bool alwaysJump) {
    tlab* body = new_label();
    jump(GO, body);
    const int32_t after = addrp;
    definition_block(local);
    if (!alwaysJump && addrp == after) {
        // Nothing to jump over: the jump goes again.
        body->ref.pop_back();
        // A jump is two cells, the instruction and its address operand. Definitions that contain
        // only variables emit no code, so their jump is withdrawn as well.
        addrp -= 2;
        prg[static_cast<size_t>(addrp)] = prg[static_cast<size_t>(addrp) + 1] = 0;
        code_module[static_cast<size_t>(addrp)] = 0;
        code_line[static_cast<size_t>(addrp)] = 0;
    }
    set_label(body, addrp);
}

// Must follow body_definitions(), which adds the variables counted in nvars. A handler with two
// event parameters and three variables has nvars 5 and given 2, hence LD_INT 0 and three PPUSH.
// The value is loaded once, as PPUSH leaves it in place.
void push_variables(trange* local, int32_t given) {
    if (local->nvars > given) {
        out1i(LD_INT, 0);
        for (int32_t k = given; k < local->nvars; ++k)
            out0(PPUSH);
    }
}

// Removes every variable of the body, including event parameters that were pushed from outside. It
// comes after the end label so that 'exit' passes through it too.
void finish_body(trange* local) {
    if (local->nvars > 0) out1i(PPOPN, local->nvars);
    out0(END);
}

// Must be called before the body emits anything, because start is the current code address.
std::unique_ptr<ttrigger> new_block_record() {
    auto t = std::make_unique<ttrigger>();
    t->start = addrp;
    t->modnum = module_number;
    t->linenum = line;
    t->module = akt_module;
    return t;
}

void block() {
    const int32_t kind = read_key();
    // module() calls this for three keywords only, so the last case is the campaign block. The
    // slots are global, which makes a second block of the same kind an error even when it stands
    // in another module.
    std::unique_ptr<ttrigger>& slot =
        kind == kw_starting ? startingblock : (kind == kw_final ? finalblock : campaignblock);
    if (slot) error("'" + text(kind) + "' block redefined");
    slot = new_block_record();
    trange* local = new_range(range_local, local_range);
    body_definitions(local, false);
    push_variables(local, 0);
    tlab* end = new_label();
    command({nullptr, nullptr, end, 0}, local);
    expected(tk_semicolon);
    set_label(end, addrp);
    finish_body(local);
}

// Header parts are optional but come in a fixed order: 'every', 'trigger', 'marked', then 'do'.
// The current token is still the first of them, as module() does not consume it. Without 'every'
// the period is 1 and the offset 0.
void task() {
    ttrigger* t = new_trigger(akt_module, addrp);
    t->periode = 1;
    t->offset = 0;
    t->mark = 0;
    t->modnum = module_number;
    t->linenum = line;
    tlab* end = new_label();
    if (next_is(kw_every)) {
        t->periode = integer_constant("integer constant expected after EVERY");
        if (next_is(tk_plus))
            t->offset = integer_constant("integer constant expected in offset after EVERY");
    }
    if (next_is(kw_trigger)) {
        bool lv = false;
        // Parsed in the module's range, because the task's own range does not exist yet; the
        // condition cannot use variables declared in the body.
        expression(1, local_range, lv, 0, nullptr);
        jump(IFFALSE, end);
    }
    if (next_is(kw_marked)) t->mark = integer_constant("integer constant expected after MARKED");
    if (next_key != kw_do) expected_string(kw_do, "command");
    read_key();
    trange* local = new_range(range_local, local_range);
    body_definitions(local, true);
    // The same instruction as a bare 'disable' command, placed after the condition and before the
    // body. An 'enable' in the body therefore runs later and is not undone by it.
    out0(DISABLE);
    push_variables(local, 0);
    command({nullptr, nullptr, end, 0}, local);
    expected(tk_semicolon);
    set_label(end, addrp);
    finish_body(local);
}

void event_handler() {
    const int32_t handlerLine = line;
    read_key(); // "on"
    if (next_key != tok_qv_event) expected(tok_qv_event);
    const int32_t n = next_int;
    if (event_triggers[static_cast<size_t>(n)])
        error(std::string("Event '") + sail_events[n].name + "' redeclared");
    read_key();
    auto h = new_block_record();
    // The record took the line of the token after the event name; the handler is reported at its
    // 'on' instead.
    h->linenum = handlerLine;
    trange* local = new_range(range_local, local_range);
    // The event table fixes the number of parameters. The names are free, but exactly that many
    // must be given, and an event without parameters takes no parentheses.
    const int32_t declared = sail_events[n].declared;
    if (declared > 0) {
        expected(tk_lparen);
        for (int32_t k = 0; k < declared; ++k) {
            if (k > 0) expected(tk_comma);
            if (next_key != tok_identifier) expected(tok_identifier);
            define_ident(next_word, id_var, local);
            read_key();
        }
        expected(tk_rparen);
    }
    if (next_is(kw_marked)) h->mark = integer_constant("integer constant expected after MARKED");
    if (next_key != kw_do) expected_string(kw_do, "command");
    read_key();
    // h is empty after this move, so everything in the record has to be set before it.
    event_triggers[static_cast<size_t>(n)] = std::move(h);
    body_definitions(local, false);
    // The event's parameters are the first variables and arrive with values, so only those after
    // them are zeroed.
    push_variables(local, declared);
    tlab* end = new_label();
    command({nullptr, nullptr, end, 0}, local);
    expected(tk_semicolon);
    set_label(end, addrp);
    finish_body(local);
}

} // namespace

// Precedence climbing: each level parses its operands one level higher, so a + b * c emits a,
// PUSH, b, PUSH, c, MUL, PLUS. Callers start at level 1; above npriorities only an operand with
// its indexes is left.
void expression(int32_t level, trange* range, bool& lvalue, int32_t nparam, tuse* fce) {
    if (level > npriorities) {
        primary(range, lvalue, nparam, fce);
        // Loops so that a[1][2] indexes the result of a[1]. An indexed value cannot be passed by
        // reference, so lvalue is cleared.
        while (next_is(tk_lbracket)) {
            out0(PUSH);
            bool lv = false;
            expression(1, range, lv, 0, nullptr);
            expected(tk_rbracket);
            out0(ARRAY);
            lvalue = false;
        }
        return;
    }
    const int32_t p = priorities[static_cast<size_t>(level)];
    if (const TOp* u = find_unop(next_key, p)) {
        const TNesting guard;
        read_key();
        // Stays on the same level, so repeated prefixes work and 'not a in b' means not (a in b):
        // a, PUSH, b, IN, NOT.
        expression(level, range, lvalue, 0, nullptr);
        out0(u->instruction);
        lvalue = false;
        return;
    }
    expression(level + 1, range, lvalue, nparam, fce);
    // The right operand is parsed one level up and the loop takes the next operator, which makes
    // equal priorities group from the left: 9 - 4 - 2 is (9 - 4) - 2.
    while (const TOp* b = find_binop(next_key, p)) {
        out0(PUSH);
        read_key();
        bool lv = false;
        expression(level + 1, range, lv, 0, nullptr);
        out0(b->instruction);
        lvalue = false;
    }
}

// Returns only on success; a mismatch leaves through error(). Several callers test next_key first
// and call this just for its message.
bool expected(int32_t t) {
    if (next_key != t) found_error("'" + text(t) + "'");
    read_key();
    return true;
}

bool expected2(int32_t t1, int32_t t2) {
    if (next_key != t1 && next_key != t2) found_error("'" + text(t1) + "' or '" + text(t2) + "'");
    read_key();
    return true;
}

bool expected3(int32_t t1, int32_t t2, int32_t t3) {
    if (next_key != t1 && next_key != t2 && next_key != t3)
        found_error("'" + text(t1) + "', '" + text(t2) + "' or '" + text(t3) + "'");
    read_key();
    return true;
}

bool expected_string(int32_t t, const std::string& s) {
    if (next_key != t) found_error("'" + text(t) + "' or " + s);
    read_key();
    return true;
}

// Consumes the token only when it matches, so after false the caller can try another alternative.
bool next_is(int32_t t) {
    if (next_key != t) return false;
    read_key();
    return true;
}

// The source must be open with its first token already in next_key. Returns true at the end of the
// file; any failure leaves by exception, with the records made so far still in the global lists.
bool module(bool in_campaign, const std::string& name) {
    (void)levels_ready;
    nesting = 0;
    campaign_module = in_campaign;
    akt_module_prefix = "$" + name + ":";
    modules_list.push_back(std::make_unique<tmodule>());
    akt_module = modules_list.back().get();
    akt_module->number = module_number;
    for (;;) {
        // Keywords are only looked at here and stay unread, because block(), definition() and the
        // others use the current token to tell their cases apart.
        switch (next_key) {
        case kw_starting:
        case kw_final:
            if (in_campaign) error("'starting' or 'final' block in campaign module");
            new_remark();
            block();
            break;
        case kw_campaign:
            if (!in_campaign) error("'campaign' block in mission module");
            new_remark();
            block();
            break;
        case kw_trigger:
        case kw_every:
        case kw_do:
            new_remark();
            task();
            break;
        case kw_on:
            new_remark();
            event_handler();
            break;
        case kw_function:
        case kw_var:
        case kw_export:
            new_remark();
            definition(local_range);
            break;
        case kw_global:
            error("'global' definition in mission module");
        case tok_end_of_file:
            return true;
        default:
            error("definition or trigger expected but '" + next_word + "' found");
        }
    }
}

// Trigger and block records keep plain pointers to these modules, so they must not be followed
// after this call.
void destroy_modules() {
    modules_list.clear();
    akt_module = nullptr;
}

} // namespace kelm
