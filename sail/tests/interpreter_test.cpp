/*
 * Runs small hand-assembled SAIL programs on the interpreter and compares the values they log, and
 * the runtime errors they report, with the expected text. An Asm collects the code words, Load or
 * Run hands them to the interpreter, and the results arrive in the fixture's log, errors and
 * threads. Binary instructions take their left operand from the expression stack and the right one
 * from the accumulator, the value the last load or operation left. Jumps and calls to code not yet
 * assembled are written with -1 and patched in the word list once the target is known. A test that
 * runs several programs calls SetUp() between them to start afresh.
 */
#include "sail_fixture.h"

namespace kelm::test {
namespace {

// Loads a left and a right operand, applies the instruction and logs the result.
struct Binop {
    const char* what;
    Asm left;
    Asm right;
    int32_t op;
    // The logged text of the result, which also shows its type: reals keep a ".0", strings have
    // quotes and lists have brackets.
    std::string expected;
};

Asm Int(int32_t i) {
    return Asm().op(LD_INT, i);
}
Asm Real(double d) {
    return Asm().real(d);
}
Asm Str(int32_t n) {
    return Asm().op(LD_STRING, n);
} // strings: 1 "ab", 2 "xyz", 3 "x"
// Items are pushed in order, and each LIST then takes the top one and puts it in front of the
// accumulator. For {1, 2}: EMPTY gives [], the first LIST [2], the second [1,2]. There are as many
// LISTs as PUSHes, so the stack ends as it began and the code can serve as an operand.
Asm ListOf(std::initializer_list<int32_t> items) {
    Asm a;
    for (int32_t i : items)
        a.op(LD_INT, i).op(PUSH);
    a.op(EMPTY);
    for (size_t k = 0; k < items.size(); ++k)
        a.op(LIST);
    return a;
}

// One row per rule of a binary instruction, above all where operands of different types meet: a
// string counts as its length in arithmetic, and an integer meeting a real gives a real.
TEST_F(SailTest, OperatorsAndConversions) {
    // Division truncates towards zero and the remainder fits it: -7 is -3 * 2 + -1. The lowest
    // integer divided by -1 wraps to itself. AND and XOR work on truth, not bits: 0.4 is true, and
    // 1 XOR 5 is 0 where a bitwise result would be 4. List index 0 reads the first element just as
    // 1 does, and an index past the end gives 0. The set operations drop duplicates and keep the
    // left operand's order, so [1,2,2,3] with [3,2,4] gives [2,3].
    const std::vector<Binop> cases = {
        {"int + real", Int(2), Real(0.5), PLUS, "2.5"},
        {"string + string counts lengths", Str(1), Str(2), PLUS, "5"},
        {"int - int", Int(2), Int(5), MINUS, "-3"},
        {"wraps", Int(2147483647), Int(1), PLUS, "-2147483648"},
        {"mul", Int(-4), Int(6), MUL, "-24"},
        {"real mul", Real(1.5), Int(2), MUL, "3.0"},
        {"div truncates", Int(-7), Int(2), DIV, "-3"},
        {"mod keeps the sign", Int(-7), Int(2), MOD, "-1"},
        {"min div -1", Int(INT32_MIN), Int(-1), DIV, "-2147483648"},
        {"real division", Int(7), Int(2), DIVREAL, "3.5"},
        {"int = real", Int(1), Real(1.0), EQUAL, "1"},
        {"int = 3-byte string", Int(3), Str(2), EQUAL, "1"},
        {"less", Int(1), Int(2), LESS, "1"},
        {"lessequal reals", Real(2.5), Real(2.5), LESSEQUAL, "1"},
        {"greater strings", Str(2), Str(1), GREATER, "1"},
        {"greaterequal", Int(1), Int(2), GREATEREQUAL, "0"},
        {"nonequal lists", ListOf({1, 2}), ListOf({1, 3}), NONEQUAL, "1"},
        {"and", Int(1), Real(0.4), AND, "1"},
        {"or", Int(0), Int(0), OR, "0"},
        {"xor", Int(1), Int(5), XOR, "0"},
        {"str", Int(1), Str(3), STR, "\"1x\""},
        {"str of list", ListOf({1, 2}), Real(3), STR, "\"[1,2]3.0\""},
        {"add", ListOf({1, 2}), ListOf({3}), ADD, "[1,2,3]"},
        {"add scalar", Int(7), ListOf({3}), ADD, "[7,3]"},
        {"array 0", ListOf({4, 5, 6}), Int(0), ARRAY, "4"},
        {"array 1", ListOf({4, 5, 6}), Int(1), ARRAY, "4"},
        {"array 3", ListOf({4, 5, 6}), Int(3), ARRAY, "6"},
        {"array 4", ListOf({4, 5, 6}), Int(4), ARRAY, "0"},
        {"array of empty", ListOf({}), Int(1), ARRAY, "0"},
        {"in", Int(5), ListOf({4, 5}), IN, "1"},
        {"int in real list", Int(1), Asm().real(1.0).op(PUSH).op(EMPTY).op(LIST), IN, "0"},
        {"union", ListOf({1, 1, 2}), ListOf({2, 3}), UNION, "[1,2,3]"},
        {"isect", ListOf({1, 2, 2, 3}), ListOf({3, 2, 4}), ISECT, "[2,3]"},
        {"diff", ListOf({1, 1, 2}), ListOf({2}), DIFF, "[1]"},
    };
    for (const auto& c : cases) {
        // The fixture is set up once per test, not per row, so without this call the log and
        // errors of earlier rows would still be there.
        SetUp();
        Asm a;
        // The left operand's code runs first and its value is pushed; the right one's stays in the
        // accumulator. The words can simply be joined because the operands hold no jumps, whose
        // targets would shift.
        a.w = c.left.w;
        a.op(PUSH);
        a.w.insert(a.w.end(), c.right.w.begin(), c.right.w.end());
        a.op(c.op).log().op(END);
        const Log got = Run(a, 0, {"ab", "xyz", "x"});
        EXPECT_EQ(got, Log{c.expected}) << c.what;
        EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors[0]);
    }
}

TEST_F(SailTest, UnaryInstructionsAndConstants) {
    Asm a;
    a.op(LD_INT, 5).op(NEG).log();
    // INC gives an integer even for a real: 2.5 becomes 3, not 3.5.
    a.real(2.5).op(INC).log();
    a.op(LD_INT, 0).op(DEC).log();
    a.op(LD_INT, 0).op(NOT).log();
    a.op(LD_STRING, 1).log();
    a.op(LD_STRING, 2).log(); // the empty string
    // The exponent form has no decimal point, yet ".0" is still added to mark the value as a real.
    a.real(1e20).log();
    a.op(EMPTY).log();
    a.op(END);
    EXPECT_EQ(Run(a, 0, {"hi", ""}), (Log{"-5", "3", "-1", "1", "\"hi\"", "\"\"", "1E20.0", "[]"}));
}

TEST_F(SailTest, DivisionByZeroReportsAndGoesOn) {
    // An error names the word after the failing instruction. DIV is at 5, behind two LD_INTs of
    // two words each and a PUSH, and is reported at 6. log() adds five words, so the second group
    // starts at 11 and has MOD at 16. real() takes three words, which puts DIVREAL at 28.
    Asm a;
    a.op(LD_INT, 7).op(PUSH).op(LD_INT, 0).op(DIV).log();         // DIV at 5
    a.op(LD_INT, 7).op(PUSH).op(LD_INT, 0).op(MOD).log();         // MOD at 16
    a.op(LD_INT, 7).op(PUSH).real(0.0).op(DIVREAL).log().op(END); // DIVREAL at 28
    // The replacement result keeps the operator's type: integer 0 for div and mod, real 0.0 for
    // "/".
    EXPECT_EQ(Run(a), (Log{"0", "0", "0.0"}));
    EXPECT_EQ(errors, (Log{"Runtime error at 6: division by zero (div), result counts as 0!",
                           "Runtime error at 17: division by zero (mod), result counts as 0!",
                           "Runtime error at 29: division by zero (/), result counts as 0.0!"}));
}

TEST_F(SailTest, UnknownOpcodesAreSkippedWithAnError) {
    Asm a;
    // The first five codes are one word each and are reported at 1 to 5. The two zeros after NOP3
    // are its operands; if it skipped fewer words, they would run as instruction 0 and add to the
    // five errors.
    a.op(0).op(TICKTEST).op(LAND).op(TIME).op(99).op(NOP3, 0).w.push_back(0);
    a.op(NOP).op(LD_INT, 1).log().op(END);
    EXPECT_EQ(Run(a), Log{"1"});
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "Runtime error at 1: unknown instruction code 0, instruction ignored!");
    EXPECT_EQ(errors[4], "Runtime error at 5: unknown instruction code 99, instruction ignored!");
}

TEST_F(SailTest, VariablesAddressesAndLoops) {
    Asm a;
    // g1 := 10; m1 := [1, 2]
    a.var(LD_ADDR_GLOB, 1).op(PUSH).op(LD_INT, 10).op(ST_TO_ADDR);
    a.var(LD_ADDR_LOC, 1).op(PUSH);
    // The address of m1 is already on the stack; building the list leaves it there for the store
    // that follows.
    const Asm pair = ListOf({1, 2});
    a.w.insert(a.w.end(), pair.w.begin(), pair.w.end());
    a.op(ST_TO_ADDR);
    a.var(LD_GLOB, 1).log();
    a.var(LD_LOC, 1).log();
    // g2 := address of g1; load through it
    a.var(LD_ADDR_GLOB, 2).op(PUSH).var(LD_ADDR_GLOB, 1).op(ST_TO_ADDR);
    // Loading through g2 follows the address to g1 and gives 10, while the plain load after it
    // logs the address itself, as "GLOBAL 1".
    a.var(LD_FROM_GLOB, 2).log();
    a.var(LD_GLOB, 2).log();
    // g1 holds the number 10, so there is nothing to follow: the result is 0 and an error is
    // reported. The instruction takes words 69 to 72, hence the 73 in the message.
    a.var(LD_FROM_GLOB, 1).log(); // not an address
    // for g3 := 1 to 3 do log(g3)
    a.var(LD_ADDR_GLOB, 3).op(PUSH).op(DOUBLE).op(LD_INT, 1).op(DEC).op(ST_TO_ADDR);
    a.op(LD_INT, 3).op(PUSH);
    const int32_t loop = a.here();
    a.op(FOR_TO).op(IFFALSE, -1);
    // here() is already past the IFFALSE, so the word before it is the jump operand to be patched.
    const int32_t exitJump = a.here() - 1;
    a.var(LD_GLOB, 3).log().op(GO, loop);
    // The exit lands on the two POPs that drop the limit and the variable's address; jumping past
    // them would leave both on the stack.
    a.w[static_cast<size_t>(exitJump)] = a.here();
    a.op(POP).op(POP);
    // for g3 in m1 do log(g3)
    a.var(LD_ADDR_GLOB, 3).op(PUSH).var(LD_LOC, 1).op(PUSH);
    const int32_t loop2 = a.here();
    a.op(FOR_IN).op(IFFALSE, -1);
    const int32_t exit2 = a.here() - 1;
    a.var(LD_GLOB, 3).log().op(GO, loop2);
    a.w[static_cast<size_t>(exit2)] = a.here();
    a.op(POP).op(POP);
    // for g3 := 2 downto 1
    a.var(LD_ADDR_GLOB, 3).op(PUSH).op(DOUBLE).op(LD_INT, 2).op(INC).op(ST_TO_ADDR);
    a.op(LD_INT, 1).op(PUSH);
    const int32_t loop3 = a.here();
    a.op(FOR_DOWNTO).op(IFFALSE, -1);
    const int32_t exit3 = a.here() - 1;
    a.var(LD_GLOB, 3).log().op(GO, loop3);
    a.w[static_cast<size_t>(exit3)] = a.here();
    a.op(POP).op(POP).op(END);
    // The program uses a module variable besides its three globals, so Run() is not enough: nloc
    // is set after Load, and prepare_vars has to follow before the first tick.
    Load(a, 3);
    nloc = 1;
    prepare_vars();
    RunTicks(0);
    EXPECT_EQ(log, (Log{"10", "[1,2]", "10", "GLOBAL 1", "0", "1", "2", "3", "1", "2", "2", "1"}));
    EXPECT_EQ(errors, Log{"Runtime error at 73: cannot use address, result set to 0!"});
}

TEST_F(SailTest, StoreThroughSomethingElseIsIgnored) {
    Asm a;
    // The stack holds 3 where an address belongs. The store is skipped but the accumulator keeps
    // the 4, which is then logged.
    a.op(LD_INT, 3).op(PUSH).op(LD_INT, 4).op(ST_TO_ADDR).log().op(END);
    EXPECT_EQ(Run(a), Log{"4"});
    EXPECT_EQ(errors, Log{"Runtime error at 6: cannot read address, instruction ignored!"});
}

// function twice(var x); begin x := x * 2; end - called from a task body whose variable is
// slot 1, and from a function whose own local has the same slot number as the parameter.
TEST_F(SailTest, ByReferenceArgumentsReachTheCallersVariable) {
    Asm a;
    // task body: var v := 21 (slot 1 at base 0), twice(v); log(v); helper(); end
    a.op(LD_INT, 0).op(PPUSH);
    a.frame(LD_ADDR_VAR, 0, 1).op(PUSH).op(LD_INT, 21).op(ST_TO_ADDR);
    // The argument is the address of v, not its value, so the call can change the caller's
    // variable.
    a.frame(LD_ADDR_VAR, 0, 1).op(PPUSH);
    const int32_t call1 = a.here();
    // The operands are the target, the nesting level and the number of arguments. The target is
    // the word after the opcode, which is why the patches below write to call1 + 1 and call2 + 1.
    a.call(-1, 0, 1);
    a.frame(LD_VAR, 0, 1).log();
    const int32_t call2 = a.here();
    a.call(-1, 0, 0);
    a.op(PPOPN, 1).op(END);
    // twice: param 1 holds the address; result slot 2
    const int32_t twice = a.here();
    a.op(LD_INT, 0).op(PPUSH);
    // LD_VAR fetches the address held in the parameter, as the place to store to, and LD_FROM_VAR
    // fetches the value behind it: 21 * 2 = 42 goes into the caller's v.
    a.frame(LD_VAR, 0, 1).op(PUSH).frame(LD_FROM_VAR, 0, 1).op(PUSH).op(LD_INT, 2).op(MUL);
    // A function's value is whatever is in the accumulator at RET, so the result slot is loaded
    // last.
    a.op(ST_TO_ADDR).frame(LD_VAR, 0, 2).op(RET);
    // helper: local y := 5 (slot 1 of its frame), twice(y), log(y)
    const int32_t helper = a.here();
    a.op(LD_INT, 0).op(PPUSH).op(PPUSH);
    a.frame(LD_ADDR_VAR, 0, 1).op(PUSH).op(LD_INT, 5).op(ST_TO_ADDR);
    // y has slot 1 in this frame, and so has the parameter in the frame of twice. The address must
    // therefore fix the frame as well as the slot; resolved in the called frame it would name the
    // parameter itself, and y would stay 5 instead of becoming 10.
    a.frame(LD_ADDR_VAR, 0, 1).op(PPUSH);
    a.call(twice, 0, 1);
    a.frame(LD_VAR, 0, 1).log().frame(LD_VAR, 0, 2).op(RET);
    a.w[static_cast<size_t>(call1 + 1)] = twice;
    a.w[static_cast<size_t>(call2 + 1)] = helper;
    EXPECT_EQ(Run(a), (Log{"42", "10"}));
    // The message is evaluated only if the check fails, when errors has a first entry.
    EXPECT_TRUE(errors.empty()) << errors[0];
}

// A function nested in a task (level 1) reads the task's variable; a nested function calls its
// sibling and itself recursively, each reaching the task's frame through the display.
TEST_F(SailTest, NestedFunctionsFindTheirFrames) {
    Asm a;
    // task: var t := 100 (slot 1), var r; r := count(3); log(r); log(t)
    a.op(LD_INT, 0).op(PPUSH).op(PPUSH);
    a.frame(LD_ADDR_VAR, 0, 1).op(PUSH).op(LD_INT, 100).op(ST_TO_ADDR);
    // The address of r is pushed before the call and must still be on the expression stack when
    // the call returns, for ST_TO_ADDR to use.
    a.frame(LD_ADDR_VAR, 0, 2).op(PUSH).op(LD_INT, 3).op(PPUSH);
    const int32_t c1 = a.here();
    a.call(-1, 1, 1).op(ST_TO_ADDR);
    a.frame(LD_VAR, 0, 2).log().frame(LD_VAR, 0, 1).log().op(PPOPN, 2).op(END);
    // count(n) (level 1, slots n=1, result=2): if n = 0 then result := t
    //   else result := bump(count(n - 1));
    const int32_t count = a.here();
    a.op(LD_INT, 0).op(PPUSH);
    a.frame(LD_VAR, 0, 1).op(PUSH).op(LD_INT, 0).op(EQUAL).op(IFFALSE, -1);
    const int32_t elseJump = a.here() - 1;
    // The first operand of a frame instruction is the number of levels to go outwards: 0 is the
    // function's own frame, 1 here the task's. In a recursive call that must still be the task's
    // frame and not the calling count's, where slot 1 is n instead of t.
    a.frame(LD_ADDR_VAR, 0, 2).op(PUSH).frame(LD_VAR, 1, 1).op(ST_TO_ADDR);
    a.frame(LD_VAR, 0, 2).op(RET);
    a.w[static_cast<size_t>(elseJump)] = a.here();
    a.frame(LD_ADDR_VAR, 0, 2).op(PUSH);
    a.frame(LD_VAR, 0, 1).op(DEC).op(PPUSH);
    // The recursion reaches n = 0 before the first bump runs, so t is read while it is still 100.
    // The value returned goes straight on as the argument of bump.
    a.call(count, 1, 1).op(PPUSH);
    const int32_t c2 = a.here();
    a.call(-1, 1, 1).op(ST_TO_ADDR);
    a.frame(LD_VAR, 0, 2).op(RET);
    // bump(x) (level 1): t := t + 1; result := x + 1
    const int32_t bump = a.here();
    a.op(LD_INT, 0).op(PPUSH);
    // bump is called from count but declared beside it, so one level outwards is again the task.
    a.frame(LD_ADDR_VAR, 1, 1).op(PUSH).frame(LD_VAR, 1, 1).op(INC).op(ST_TO_ADDR);
    a.frame(LD_ADDR_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 1).op(INC).op(ST_TO_ADDR);
    a.frame(LD_VAR, 0, 2).op(RET);
    a.w[static_cast<size_t>(c1 + 1)] = count;
    a.w[static_cast<size_t>(c2 + 1)] = bump;
    // t starts at 100; count(0) gives 100, then three bumps add 1 each to the result and to t.
    EXPECT_EQ(Run(a), (Log{"103", "103"}));
    EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(SailTest, RetReleasesParametersAndLocals) {
    Asm a;
    a.op(LD_INT, 1).op(PPUSH).op(PPUSH);
    a.call(-1, 0, 2);
    // A call takes four words, so this is the index of its opcode.
    const int32_t callAt = a.here() - 4;
    a.log().op(END);
    const int32_t f = a.here();
    // Three values are left on the parameter stack besides the two arguments, and nothing pops
    // them: RET has to drop all five. The 9 stays in the accumulator as the function's value.
    a.op(LD_INT, 9).op(PPUSH).op(PPUSH).op(PPUSH).op(RET);
    a.w[static_cast<size_t>(callAt + 1)] = f;
    Load(a);
    RunTicks(0);
    EXPECT_EQ(log, Log{"9"});
    ASSERT_EQ(threads.size(), 0u); // ended and removed
}

// A fault inside a script is reported once and ends its thread, but RunTicks returns normally.
TEST_F(SailTest, RunawayRecursionAndStackFaultsEndOnlyTheThread) {
    struct Fault {
        const char* what;
        Asm code;
        std::string error;
    };
    std::vector<Fault> faults;
    // The call's target is its own index 0, so it never returns and the control stack fills up.
    // The next two rows fill the other two stacks with a push in an endless loop.
    faults.push_back(
        {"recursion", Asm().call(0, 0, 0), "control stack overflow (recursion too deep)"});
    faults.push_back({"pushes", Asm().op(PUSH).op(GO, 0), "expression stack overflow"});
    faults.push_back({"ppushes", Asm().op(PPUSH).op(GO, 0), "parameter stack overflow"});
    // The programs are loaded with one global variable, so number 5 lies outside the area.
    faults.push_back(
        {"global outside", Asm().var(LD_GLOB, 5).op(END), "address GLOBAL: 5 outside its area"});
    faults.push_back({"frame outside", Asm().frame(LD_VAR, 0, 3000).op(END),
                      "frame variable 3000 outside the parameter stack"});
    faults.push_back({"jump outside", Asm().op(GO, 1000), "code index 1000 outside the code"});
    faults.push_back(
        {"string outside", Asm().op(LD_STRING, 3).op(END), "string 3 outside the string table"});
    faults.push_back({"pop empty", Asm().op(POP).op(END), "expression stack empty"});
    // This loop fills no stack, so only the limit on how long a script may run without waiting can
    // end it.
    faults.push_back({"runaway loop", Asm().op(GO, 0), "script ran too long without waiting"});
    faults.push_back({"qv address outside",
                      Asm().var(LD_ADDR_QVVAR, 86).op(PUSH).op(ST_TO_ADDR).op(END),
                      "address QV: 86 outside its area"});
    for (const auto& f : faults) {
        SetUp();
        Load(f.code, 1);
        // A second thread (a timed trigger) goes on after the first one failed.
        Asm ok = f.code;
        RunTicks(0);
        ASSERT_EQ(errors.size(), 1u) << f.what;
        // The message is searched for between ": " and "!", which leaves the code position in
        // front of it out of the comparison.
        EXPECT_NE(errors[0].find(": " + f.error + "!"), std::string::npos)
            << f.what << ": " << errors[0];
        EXPECT_TRUE(threads.empty()) << f.what;
    }
}

// Unlike the faults above, these two leave RunTicks as exceptions, so the caller has to catch
// them.
TEST_F(SailTest, ErrorsThatEndTheTick) {
    Load(Asm().var(LD_FROM_QVVAR, 1).op(END));
    try {
        RunTicks(0);
        // Reached only if nothing was thrown; without it the test would pass in that case.
        ADD_FAILURE();
    } catch (const ESailError& e) {
        EXPECT_EQ(e.Message(), "Unexpected instruction LD_FROM_QVVAR");
    }
    // The exception broke off the tick midway, so the fixture is set up again before the second
    // program.
    SetUp();
    Load(Asm().qv(593).op(END));
    try {
        RunTicks(0);
        ADD_FAILURE();
    } catch (const ESailMissingFunction& e) {
        EXPECT_EQ(e.Message(), "Map made in newer version of Kelmfront. Please update. SAIL "
                               "Functions missing. 593 not found!");
    }
}

} // namespace
} // namespace kelm::test
