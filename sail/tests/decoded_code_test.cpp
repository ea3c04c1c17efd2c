// A run goes through the decoded records (combined instructions, jump targets resolved at
// load); one_step reads the code words one instruction at a time. Both must give the same
// script log, run-time errors, counters and stacks for every program, including code that
// jumps into operand words, runs off its end or ends inside an instruction.
#include "core/diag/exception.h"
#include "sail/runtime/decoded_code.h"
#include "sail_fixture.h"

namespace kelm::test {
namespace {

struct Outcome {
    Log log;
    Log errors;
    std::string thrown;
    int32_t counter = 0;
    int32_t last = 0;
    int32_t esp = 0, psp = 0, csp = 0;
    std::string a;
    std::string variables;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "log:";
    for (const auto& l : o.log)
        out << " " << l;
    out << " errors:";
    for (const auto& e : o.errors)
        out << " " << e;
    return out << " thrown: " << o.thrown << " counter " << o.counter << " last " << o.last
               << " esp " << o.esp << " psp " << o.psp << " csp " << o.csp << " A " << o.a
               << " vars " << o.variables;
}

// for i := first to count do body (downto: from count down to first), with i and the result in
// frame slots 1 and 2 (set by init).
Asm CountedLoop(int32_t count, const Asm& init, const Asm& body, bool down = false,
                int32_t first = 1) {
    Asm a;
    a.op(LD_INT, 0).op(PPUSH).op(PPUSH);
    a.frame(LD_ADDR_VAR, 0, 2).op(PUSH);
    a.w.insert(a.w.end(), init.w.begin(), init.w.end());
    a.op(ST_TO_ADDR);
    a.frame(LD_ADDR_VAR, 0, 1).op(PUSH).op(DOUBLE).op(LD_INT, down ? count : first);
    a.op(down ? INC : DEC).op(ST_TO_ADDR).op(LD_INT, down ? first : count).op(PUSH);
    const int32_t top = a.here();
    a.op(down ? FOR_DOWNTO : FOR_TO).op(IFFALSE, -1);
    const size_t exit = a.w.size() - 1;
    a.w.insert(a.w.end(), body.w.begin(), body.w.end());
    a.op(GO, top);
    a.w[exit] = a.here();
    a.op(POP).op(POP);
    a.frame(LD_VAR, 0, 2).log();
    return a;
}

class DecodedCodeTest : public SailTest {
protected:
    // Runs the starting block with the interpreter's run, or one instruction at a time; with a
    // jump limit, the stepping counts the jumps and calls as a run does.
    Outcome Execute(const Asm& code, bool stepwise, int32_t limit = 0) {
        SetUp();
        SailStepLimit = stepwise ? 0 : limit;
        Load(code, 2, {"ab"});
        started = true;
        tmythread* t = new_thread();
        run_thread(*t, *startingblock);
        Outcome o;
        try {
            if (stepwise) {
                // The budget counts the jumps and the work of value operations together.
                int64_t jumps = 0;
                SailWork = 0;
                for (int32_t n = 0; n < 100000 && t->running && t->waiting.typ == no_event; ++n) {
                    const bool counted = t->counter >= 0 && t->counter < addrp &&
                                         (prg[static_cast<size_t>(t->counter)] == IFFALSE ||
                                          prg[static_cast<size_t>(t->counter)] == IFTRUE ||
                                          prg[static_cast<size_t>(t->counter)] == GO ||
                                          prg[static_cast<size_t>(t->counter)] == CALL);
                    one_step(*t);
                    if (counted && t->running && limit > 0 && ++jumps + SailWork > limit) {
                        runtime_error(t, "script ran too long without waiting");
                        t->running = false;
                    }
                }
            } else {
                run_steps(*t);
            }
        } catch (const Exception& e) {
            o.thrown = e.Message();
        }
        o.log = log;
        o.errors = errors;
        o.counter = t->counter;
        o.last = lastSail;
        o.esp = t->esp;
        o.psp = t->psp;
        o.csp = t->csp;
        o.a = to_string(t->A);
        for (int32_t i = 0; i < t->psp; ++i)
            o.variables += to_string(t->pstack[static_cast<size_t>(i)]) + ";";
        for (const auto& g : globvars)
            o.variables += to_string(g) + ";";
        return o;
    }
    Outcome ExpectSame(const char* what, const Asm& code, int32_t limit = 0) {
        const Outcome whole = Execute(code, false, limit);
        const Outcome stepped = Execute(code, true, limit);
        EXPECT_EQ(whole, stepped) << what;
        return whole;
    }
};

// A function of the outermost level calls one nested in it, which changes the caller's
// variable through the display; back in the caller (a return that takes down a nested frame),
// the combined records find the caller's own variables again, as the single instructions do.
TEST_F(DecodedCodeTest, FrameVariablesAfterANestedCallReturns) {
    // f(n): r := 0; g(n); r := r + n; result r.  g(m), nested in f: f's r := m * 10 + f's n.
    Asm a;
    a.op(LD_INT, 5).op(PPUSH);
    const size_t fCall = a.w.size() + 1;
    a.call(-1, 0, 1).log().op(END);
    const int32_t f = a.here();
    a.op(LD_INT, 0).op(PPUSH);
    a.frame(LD_VAR, 0, 1).op(PPUSH);
    const size_t gCall = a.w.size() + 1;
    a.call(-1, 1, 1);
    a.frame(LD_ADDR_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 1);
    a.op(PLUS).op(ST_TO_ADDR);
    a.frame(LD_VAR, 0, 2).op(RET);
    const int32_t g = a.here();
    a.frame(LD_ADDR_VAR, 1, 2).op(PUSH).frame(LD_VAR, 0, 1).op(PUSH).op(LD_INT, 10).op(MUL);
    a.op(PUSH).frame(LD_VAR, 1, 1).op(PLUS).op(ST_TO_ADDR);
    a.frame(LD_VAR, 0, 1).op(RET);
    a.w[fCall] = f;
    a.w[gCall] = g;
    // g leaves r = 5 * 10 + 5; f adds n.
    EXPECT_EQ(ExpectSame("nested", a).log, Log{"60"});
    // Runs cut by the budget at each of the calls and returns.
    for (int32_t limit : {1, 2, 3, 4})
        ExpectSame("nested, cut", a, limit);
}

TEST_F(DecodedCodeTest, CombinedInstructionsActAsTheSingleOnes) {
    const Asm i = Asm().frame(LD_VAR, 0, 1);
    const Asm sum = Asm().frame(LD_VAR, 0, 2);
    auto body = [&](const Asm& value, std::initializer_list<int32_t> tail) {
        Asm b = Asm().frame(LD_ADDR_VAR, 0, 2).op(PUSH);
        b.w.insert(b.w.end(), value.w.begin(), value.w.end());
        b.w.insert(b.w.end(), tail.begin(), tail.end());
        return b;
    };
    // sum := sum + i * 3 mod 7, with sum an integer, a real, a string and a list
    const Asm intBody = body(
        sum, {PUSH, LD_VAR, 0, 1, 0, PUSH, LD_INT, 3, MUL, PUSH, LD_INT, 7, MOD, PLUS, ST_TO_ADDR});
    EXPECT_EQ(ExpectSame("integers", CountedLoop(20, Asm().op(LD_INT, 0), intBody)).log, Log{"63"});
    EXPECT_EQ(ExpectSame("real sum", CountedLoop(5, Asm().real(0.5), intBody)).log, Log{"17.5"});
    ExpectSame("string sum", CountedLoop(3, Asm().op(LD_STRING, 1), intBody));
    ExpectSame("list sum", CountedLoop(3, Asm().op(EMPTY), intBody));
    // sum := sum - i, sum * i, every comparison with a constant, div and mod by 0, -1 and 3
    ExpectSame("minus", CountedLoop(4, Asm().op(LD_INT, 100),
                                    body(sum, {PUSH, LD_VAR, 0, 1, 0, MINUS, ST_TO_ADDR})));
    ExpectSame("times", CountedLoop(4, Asm().op(LD_INT, 1),
                                    body(sum, {PUSH, LD_VAR, 0, 1, 0, MUL, ST_TO_ADDR})));
    for (int32_t op : {EQUAL, LESS, LESSEQUAL, GREATER, GREATEREQUAL, NONEQUAL, DIV, MOD})
        for (int32_t k : {0, -1, 2}) {
            Asm b = body(i, {PUSH, LD_INT, k, op, PUSH});
            b.frame(LD_VAR, 0, 2).op(PUSH);
            b.op(LD_INT, k).op(op).op(PLUS).op(ST_TO_ADDR);
            ExpectSame(instrstrings[op], CountedLoop(4, Asm().op(LD_INT, 0), b));
        }
    // Two constant operations after a variable, every pair.
    for (int32_t op1 : {PLUS, MINUS, MUL, DIV, MOD})
        for (int32_t op2 : {PLUS, MINUS, MUL, DIV, MOD})
            for (int32_t k : {-1, 3}) {
                Asm b = body(sum, {PUSH, LD_VAR, 0, 1, 0, PUSH, LD_INT, 7, op1, PUSH, LD_INT, k,
                                   op2, PLUS, ST_TO_ADDR});
                ExpectSame(instrstrings[op2], CountedLoop(5, Asm().op(LD_INT, -9), b));
            }
    // The loop counter itself assigned in the body.
    Asm skip = Asm().frame(LD_ADDR_VAR, 0, 1).op(PUSH).frame(LD_VAR, 0, 1).op(PUSH);
    skip.op(LD_INT, 1).op(PLUS).op(ST_TO_ADDR).frame(LD_VAR, 0, 1).log();
    EXPECT_EQ(ExpectSame("counter assigned", CountedLoop(6, Asm().op(LD_INT, 0), skip)).log,
              (Log{"2", "4", "6", "0"}));
    // Counting down; the bound a string (its length).
    ExpectSame("counting down", CountedLoop(4, Asm().op(LD_INT, 0), body(i, {ST_TO_ADDR}), true));
    Asm stringBound = CountedLoop(3, Asm().op(LD_INT, 0), body(i, {ST_TO_ADDR}));
    stringBound.w[22] = LD_STRING;
    stringBound.w[23] = 1;
    ExpectSame("string bound", stringBound);
    // l := l ^ [i]: the stored list moves, later reads see it whole.
    const Asm listBody = body(sum, {PUSH, LD_VAR, 0, 1, 0, PUSH, EMPTY, LIST, ADD, ST_TO_ADDR});
    EXPECT_EQ(ExpectSame("lists", CountedLoop(4, Asm().op(EMPTY), listBody)).log, Log{"[1,2,3,4]"});
    // v ^ [x] onto what is not a list, with lists and strings for x, with the list shared by a
    // global between the appends, and with budgets running out inside the loop (a join is
    // charged the elements it copies).
    ExpectSame("onto a number", CountedLoop(3, Asm().op(LD_INT, 5), listBody));
    ExpectSame("onto undefined", CountedLoop(3, Asm().var(LD_GLOB, 2), listBody));
    EXPECT_EQ(ExpectSame("nested", CountedLoop(3, Asm().op(EMPTY),
                                               body(sum, {PUSH, LD_VAR, 0, 1, 0, PUSH, EMPTY, LIST,
                                                          PUSH, EMPTY, LIST, ADD, ST_TO_ADDR})))
                  .log,
              Log{"[[1],[2],[3]]"});
    EXPECT_EQ(ExpectSame("strings", CountedLoop(2, Asm().op(EMPTY),
                                                body(sum, {PUSH, LD_STRING, 1, PUSH, EMPTY, LIST,
                                                           ADD, ST_TO_ADDR})))
                  .log,
              Log{"[\"ab\",\"ab\"]"});
    Asm shared = listBody;
    shared.var(LD_ADDR_GLOB, 1).op(PUSH).frame(LD_VAR, 0, 2).op(ST_TO_ADDR);
    shared.var(LD_ADDR_GLOB, 1).op(PUSH).var(LD_GLOB, 1).op(PUSH).op(LD_INT, 0).op(PUSH);
    shared.op(EMPTY).op(LIST).op(ADD).op(ST_TO_ADDR);
    const Outcome sharing = ExpectSame("shared", CountedLoop(3, Asm().op(EMPTY), shared));
    EXPECT_EQ(sharing.log, Log{"[1,2,3]"});
    EXPECT_NE(sharing.variables.find("[1,2,3,0]"), std::string::npos) << sharing;
    // result := g[i] and result := result + g[i] for i from -1 past the end, with g a global
    // holding lists, a number, a string or nothing, and read at a real index.
    struct Read {
        const char* what;
        Asm global;
        Asm index;
    };
    const Asm list3 = Asm().op(LD_INT, 10).op(PUSH).op(LD_INT, 20).op(PUSH).op(LD_INT, 30);
    for (const Read& read :
         {Read{"list", Asm(list3).op(PUSH).op(EMPTY).op(LIST).op(LIST).op(LIST), i},
          Read{"nested", Asm(list3).op(PUSH).op(EMPTY).op(LIST).op(PUSH).op(EMPTY).op(LIST), i},
          Read{"number", Asm().op(LD_INT, 7), i}, Read{"string", Asm().op(LD_STRING, 1), i},
          Read{"nothing", Asm().var(LD_GLOB, 2), i},
          Read{"real index", Asm(list3).op(PUSH).op(EMPTY).op(LIST).op(LIST).op(LIST),
               Asm().var(LD_GLOB, 2)}}) {
        Asm init = Asm().var(LD_ADDR_GLOB, 1).op(PUSH);
        init.w.insert(init.w.end(), read.global.w.begin(), read.global.w.end());
        init.op(ST_TO_ADDR).var(LD_ADDR_GLOB, 2).op(PUSH).real(2.5).op(ST_TO_ADDR);
        init.op(LD_INT, 0);
        for (bool add : {false, true}) {
            Asm b = Asm().frame(LD_ADDR_VAR, 0, 2).op(PUSH);
            if (add) b.frame(LD_VAR, 0, 2).op(PUSH);
            b.var(LD_GLOB, 1).op(PUSH);
            b.w.insert(b.w.end(), read.index.w.begin(), read.index.w.end());
            b.op(ARRAY);
            if (add) b.op(PLUS);
            b.op(ST_TO_ADDR).frame(LD_VAR, 0, 2).log();
            const Outcome o = ExpectSame(read.what, CountedLoop(5, init, b, false, -1));
            // Below 1 the first element, past the end 0.
            if (std::string(read.what) == "list") {
                EXPECT_EQ(o.log, add ? (Log{"10", "20", "30", "50", "80", "80", "80", "80"})
                                     : (Log{"10", "10", "10", "20", "30", "0", "0", "0"}));
            }
        }
    }
    // (A run that stops there leaves the accumulator a store moved out of, which the next
    // instruction would have overwritten: it is not compared.)
    for (int32_t limit : {3, 9, 14, 20, 40}) {
        Outcome whole = Execute(CountedLoop(6, Asm().op(EMPTY), listBody), false, limit);
        Outcome stepped = Execute(CountedLoop(6, Asm().op(EMPTY), listBody), true, limit);
        whole.a = stepped.a = "";
        EXPECT_EQ(whole, stepped) << limit;
    }
    // A store the accumulator is read after keeps its value there.
    Asm keep = Asm().var(LD_ADDR_GLOB, 1).op(PUSH);
    keep.w.insert(keep.w.end(), {LD_INT, 1, PUSH, LD_INT, 2, PUSH, EMPTY, LIST, LIST, ST_TO_ADDR});
    keep.log().var(LD_GLOB, 1).log().op(END);
    EXPECT_EQ(ExpectSame("kept", keep).log, (Log{"[1,2]", "[1,2]"}));
}

// fib(arg) as the compiler lays a function out (its locals set up, a test of the parameter
// guarding the branches, an argument pushed and the call, the result returned), with the test's
// comparison op against 2 and the argument set by arg.
Asm Recursion(const Asm& arg, int32_t op) {
    Asm a;
    a.op(LD_INT, 0).op(PPUSH);
    a.frame(LD_ADDR_VAR, 0, 1).op(PUSH);
    a.w.insert(a.w.end(), arg.w.begin(), arg.w.end());
    a.op(PPUSH);
    const int32_t firstCall = a.here();
    a.call(-1, 0, 1).op(ST_TO_ADDR);
    a.frame(LD_VAR, 0, 1).log().op(END);
    const int32_t fib = a.here();
    a.op(LD_INT, 0).op(PPUSH);
    a.frame(LD_VAR, 0, 1).op(PUSH).op(LD_INT, 2).op(op).op(IFFALSE, -1);
    const int32_t elseJump = a.here() - 1;
    a.frame(LD_ADDR_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 1).op(ST_TO_ADDR).op(GO, -1);
    const int32_t endJump = a.here() - 1;
    a.w[static_cast<size_t>(elseJump)] = a.here();
    a.frame(LD_ADDR_VAR, 0, 2).op(PUSH);
    a.frame(LD_VAR, 0, 1).op(PUSH).op(LD_INT, 1).op(MINUS).op(PPUSH).call(fib, 0, 1);
    a.op(PUSH).frame(LD_VAR, 0, 1).op(PUSH).op(LD_INT, 2).op(MINUS).op(PPUSH).call(fib, 0, 1);
    a.op(PLUS).op(ST_TO_ADDR);
    a.w[static_cast<size_t>(endJump)] = a.here();
    a.frame(LD_VAR, 0, 2).op(RET);
    a.w[static_cast<size_t>(firstCall) + 1] = fib;
    return a;
}

// Calls, returns, tests of a parameter and assignments of one variable to another run as the
// single instructions do, whatever the values (the combined records' fast paths take only
// integers and values that own nothing), with and without a budget that runs out midway.
TEST_F(DecodedCodeTest, CallsReturnsAndTestsActAsTheSingleOnes) {
    EXPECT_EQ(ExpectSame("fib(10)", Recursion(Asm().op(LD_INT, 10), LESS)).log, Log{"55"});
    for (int32_t limit = 1; limit <= 30; ++limit)
        EXPECT_EQ(ExpectSame(("fib(10), budget " + std::to_string(limit)).c_str(),
                             Recursion(Asm().op(LD_INT, 10), LESS), limit)
                      .log,
                  Log{});
    struct Arg {
        const char* what;
        Asm value;
    };
    for (const Arg& arg : {Arg{"real", Asm().real(6.5)}, Arg{"string", Asm().op(LD_STRING, 1)},
                           Arg{"list", Asm().op(LD_INT, 4).op(PUSH).op(EMPTY).op(LIST)},
                           Arg{"undefined", Asm().frame(LD_VAR, 0, 5)}})
        for (int32_t op : {EQUAL, LESS, LESSEQUAL, GREATER, GREATEREQUAL, NONEQUAL})
            ExpectSame((std::string(arg.what) + " " + instrstrings[op]).c_str(),
                       Recursion(arg.value, op), 3000);
    for (int32_t op : {EQUAL, LESSEQUAL, GREATER, GREATEREQUAL, NONEQUAL})
        ExpectSame(instrstrings[op], Recursion(Asm().op(LD_INT, 7), op), 3000);
}

// The combined records over variables of an area, as module code uses them: global x (number
// x, set by init) and the loop counter, global 2:
//   for g2 := 1 to 6 do begin x := (x + g2) mod 5 + g2 div 2; if x > 1 then x := g2; end;
Asm AreaLoop(int32_t x, const Asm& init) {
    Asm a;
    a.var(LD_ADDR_GLOB, x).op(PUSH);
    a.w.insert(a.w.end(), init.w.begin(), init.w.end());
    a.op(ST_TO_ADDR);
    a.var(LD_ADDR_GLOB, 2).op(PUSH).op(DOUBLE).op(LD_INT, 1).op(DEC).op(ST_TO_ADDR);
    a.op(LD_INT, 6).op(PUSH);
    const int32_t top = a.here();
    a.op(FOR_TO).op(IFFALSE, -1);
    const int32_t exitJump = a.here() - 1;
    a.var(LD_ADDR_GLOB, x).op(PUSH).var(LD_GLOB, x).op(PUSH).var(LD_GLOB, 2).op(PLUS);
    a.op(PUSH).op(LD_INT, 5).op(MOD).op(PUSH).var(LD_GLOB, 2).op(PUSH).op(LD_INT, 2).op(DIV);
    a.op(PLUS).op(ST_TO_ADDR);
    a.var(LD_GLOB, x).op(PUSH).op(LD_INT, 1).op(GREATER).op(IFFALSE, -1);
    const int32_t skipJump = a.here() - 1;
    a.var(LD_ADDR_GLOB, x).op(PUSH).var(LD_GLOB, 2).op(ST_TO_ADDR);
    a.w[static_cast<size_t>(skipJump)] = a.here();
    a.op(GO, top);
    a.w[static_cast<size_t>(exitJump)] = a.here();
    a.op(POP).op(POP).var(LD_GLOB, x).log().op(END);
    return a;
}

TEST_F(DecodedCodeTest, AreaVariablesActAsTheSingleOnes) {
    // x after each pass: 1, 2 (4 > 1), 1, 4 (2 > 1), 5 (6 > 1), 6 (4 > 1).
    EXPECT_EQ(ExpectSame("integers", AreaLoop(1, Asm().op(LD_INT, 0))).log, Log{"6"});
    // A budget running out at each jump in turn.
    for (int32_t limit = 1; limit <= 16; ++limit)
        ExpectSame(("budget " + std::to_string(limit)).c_str(), AreaLoop(1, Asm().op(LD_INT, 0)),
                   limit);
    ExpectSame("real", AreaLoop(1, Asm().real(0.5)));
    ExpectSame("string", AreaLoop(1, Asm().op(LD_STRING, 1)));
    ExpectSame("list", AreaLoop(1, Asm().op(EMPTY)));
    // Global 3 does not exist: the first use faults as the single instruction does.
    EXPECT_FALSE(ExpectSame("outside the area", AreaLoop(3, Asm().op(LD_INT, 0))).errors.empty());
}

// Lists written out ([a, b, c]: the elements pushed, EMPTY and a LIST for each), elements read
// at a constant index (l[3]), loops over a list's elements, variables passed as arguments and
// v := Replace(v, i, x) (built-in 1) run as the single instructions do: the elements in their
// order, lists and strings among them, nesting up to its bound and one beyond it, work charged
// against budgets that run out midway, reads of what is not a list or outside it, and Replace of a
// list another variable shares or at an index outside the list.
TEST_F(DecodedCodeTest, ListsWrittenOutAndReplacedActAsTheSingleOnes) {
    const Asm i = Asm().frame(LD_VAR, 0, 1);
    // (The accumulator of a run stopped after a store that moved out of it is not compared.)
    const auto sameWithin = [&](const char* what, const Asm& code, int32_t limit) {
        Outcome whole = Execute(code, false, limit);
        Outcome stepped = Execute(code, true, limit);
        whole.a = stepped.a = "";
        EXPECT_EQ(whole, stepped) << what << " " << limit;
    };
    // sum := sum ^ [[i, i * 2, 'ab']]
    Asm triples = Asm().frame(LD_ADDR_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 2).op(PUSH);
    triples.frame(LD_VAR, 0, 1).op(PUSH).frame(LD_VAR, 0, 1).op(PUSH).op(LD_INT, 2).op(MUL);
    triples.op(PUSH).op(LD_STRING, 1).op(PUSH).op(EMPTY).op(LIST).op(LIST).op(LIST);
    triples.op(PUSH).op(EMPTY).op(LIST).op(ADD).op(ST_TO_ADDR);
    EXPECT_EQ(ExpectSame("triples", CountedLoop(2, Asm().op(EMPTY), triples)).log,
              Log{"[[1,2,\"ab\"],[2,4,\"ab\"]]"});
    for (int32_t limit : {5, 12, 30})
        sameWithin("triples within a budget", CountedLoop(6, Asm().op(EMPTY), triples), limit);
    // sum := [sum] and sum := [i, sum]: 399 times nests the list 400 deep, the bound; once
    // more is an error at the same place.
    Asm wrap = Asm().frame(LD_ADDR_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 2).op(PUSH);
    wrap.op(EMPTY).op(LIST).op(ST_TO_ADDR);
    Asm pair = Asm().frame(LD_ADDR_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 1).op(PUSH);
    pair.frame(LD_VAR, 0, 2).op(PUSH).op(EMPTY).op(LIST).op(LIST).op(ST_TO_ADDR);
    for (const Asm* body : {&wrap, &pair}) {
        const Outcome deepest = ExpectSame("deepest", CountedLoop(399, Asm().op(EMPTY), *body));
        const Outcome deeper = ExpectSame("too deep", CountedLoop(400, Asm().op(EMPTY), *body));
        const auto tooDeep = [](const Outcome& o) {
            std::string all = o.thrown;
            for (const std::string& e : o.errors)
                all += e;
            return all.find("nested too deep") != std::string::npos;
        };
        EXPECT_FALSE(tooDeep(deepest)) << deepest;
        EXPECT_TRUE(tooDeep(deeper)) << deeper;
    }
    // sum := g1[k] for constants k below 1, inside and past the end of g1, a list, a number, a
    // string or nothing (below 1 the first element, past the end 0 after the question).
    for (int32_t k : {-1, 0, 2, 3, 4}) {
        struct Held {
            const char* what;
            Asm value;
            const char* read;
        };
        const Asm list = Asm().op(LD_INT, 10).op(PUSH).op(LD_INT, 20).op(PUSH).op(LD_INT, 30);
        for (const Held& held :
             {Held{"list", Asm(list).op(PUSH).op(EMPTY).op(LIST).op(LIST).op(LIST),
                   k < 1    ? "10"
                   : k == 2 ? "20"
                   : k == 3 ? "30"
                            : "0"},
              Held{"number", Asm().op(LD_INT, 7), nullptr},
              Held{"string", Asm().op(LD_STRING, 1), nullptr},
              Held{"nothing", Asm().var(LD_GLOB, 2), nullptr}}) {
            Asm code = Asm().var(LD_ADDR_GLOB, 1).op(PUSH);
            code.w.insert(code.w.end(), held.value.w.begin(), held.value.w.end());
            code.op(ST_TO_ADDR).var(LD_GLOB, 1).op(PUSH).op(LD_INT, k).op(ARRAY).log().op(END);
            const Outcome o = ExpectSame(held.what, code);
            if (held.read) {
                EXPECT_EQ(o.log, Log{held.read}) << held.what << " " << k;
            }
        }
    }
    // for x in l do sum := sum + x, with x a frame variable or a global, over a list, an empty
    // list, a number and a list of lists, also within budgets.
    struct Over {
        const char* what;
        Asm list;
        const char* sum;
    };
    const Asm three = Asm().op(LD_INT, 10).op(PUSH).op(LD_INT, 20).op(PUSH).op(LD_INT, 30);
    for (bool global : {false, true})
        for (const Over& over :
             {Over{"list", Asm(three).op(PUSH).op(EMPTY).op(LIST).op(LIST).op(LIST), "60"},
              Over{"empty", Asm().op(EMPTY), "0"}, Over{"number", Asm().op(LD_INT, 5), "5"},
              Over{"lists", Asm(three).op(PUSH).op(EMPTY).op(LIST).op(PUSH).op(EMPTY).op(LIST),
                   nullptr}}) {
            Asm a = Asm().op(LD_INT, 0).op(PPUSH).op(PPUSH);
            const auto x = [&](bool address) {
                Asm v;
                if (global) return v.var(address ? LD_ADDR_GLOB : LD_GLOB, 1);
                return v.frame(address ? LD_ADDR_VAR : LD_VAR, 0, 1);
            };
            const Asm xAddress = x(true), xValue = x(false);
            a.w.insert(a.w.end(), xAddress.w.begin(), xAddress.w.end());
            a.op(PUSH);
            a.w.insert(a.w.end(), over.list.w.begin(), over.list.w.end());
            a.op(PUSH);
            const int32_t top = a.here();
            a.op(FOR_IN).op(IFFALSE, -1);
            const size_t exit = a.w.size() - 1;
            a.frame(LD_ADDR_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 2).op(PUSH);
            a.w.insert(a.w.end(), xValue.w.begin(), xValue.w.end());
            a.op(PLUS).op(ST_TO_ADDR).op(GO, top);
            a.w[exit] = a.here();
            a.op(POP).op(POP).frame(LD_VAR, 0, 2).log().op(END);
            const Outcome o = ExpectSame(over.what, a);
            if (over.sum) {
                EXPECT_EQ(o.log, Log{over.sum}) << over.what << " " << global;
            }
            for (int32_t limit : {2, 5})
                sameWithin(over.what, a, limit);
        }
    // g1 := Replace(g1, i, i * i) over g1 = [0, 0, 0], then sum := g1; again with g2 sharing
    // g1's list, and at indexes past its end.
    Asm replace = Asm().var(LD_ADDR_GLOB, 1).op(PUSH).var(LD_GLOB, 1).op(PPUSH);
    replace.w.insert(replace.w.end(), i.w.begin(), i.w.end());
    replace.op(PPUSH).frame(LD_VAR, 0, 1).op(PUSH).frame(LD_VAR, 0, 1).op(MUL).op(PPUSH);
    replace.qv(1).op(ST_TO_ADDR);
    replace.frame(LD_ADDR_VAR, 0, 2).op(PUSH).var(LD_GLOB, 1).op(ST_TO_ADDR);
    Asm zeros = Asm().var(LD_ADDR_GLOB, 1).op(PUSH).op(LD_INT, 0).op(PUSH).op(LD_INT, 0);
    zeros.op(PUSH).op(LD_INT, 0).op(PUSH).op(EMPTY).op(LIST).op(LIST).op(LIST).op(ST_TO_ADDR);
    const Asm replaced = CountedLoop(3, Asm(zeros).op(LD_INT, 0), replace);
    EXPECT_EQ(ExpectSame("replaced", replaced).log, Log{"[1,4,9]"});
    for (int32_t limit : {4, 10, 25})
        sameWithin("replaced within a budget", replaced, limit);
    Asm share = zeros;
    share.var(LD_ADDR_GLOB, 2).op(PUSH).var(LD_GLOB, 1).op(ST_TO_ADDR).op(LD_INT, 0);
    const Outcome shared = ExpectSame("shared", CountedLoop(3, share, replace));
    EXPECT_EQ(shared.log, Log{"[1,4,9]"});
    EXPECT_NE(shared.variables.find("[0,0,0]"), std::string::npos) << shared;
    ExpectSame("past the end", CountedLoop(5, Asm(zeros).op(LD_INT, 0), replace));
}

// Random programs over the instructions the combined records are made of, with jumps to
// anywhere (also into operands and outside the code).
// A loop ends at its bound at either end of the integer range instead of wrapping round, in the
// combined records (the loop test alone and with the body's last assignment) and stepped.
TEST_F(DecodedCodeTest, LoopsEndAtBoundsAtTheEndsOfTheRange) {
    constexpr int32_t kMax = 2147483647, kMin = -kMax - 1;
    const Asm count = Asm()
                          .frame(LD_ADDR_VAR, 0, 2)
                          .op(PUSH)
                          .frame(LD_VAR, 0, 2)
                          .op(PUSH)
                          .op(LD_INT, 1)
                          .op(PLUS)
                          .op(ST_TO_ADDR);
    Asm logged = Asm().frame(LD_VAR, 0, 1).log();
    logged.w.insert(logged.w.end(), count.w.begin(), count.w.end());
    struct Case {
        const char* what;
        int32_t first, last;
        bool down;
    };
    for (const Case& c : {Case{"up to the largest", kMax - 2, kMax, false},
                          Case{"down to the smallest", kMin, kMin + 2, true},
                          Case{"up from the smallest", kMin, kMin + 1, false},
                          Case{"one pass at the largest", kMax, kMax, false},
                          Case{"empty past the largest", kMax, kMax - 1, false}}) {
        const int32_t passes = c.first <= c.last ? c.last - c.first + 1 : 0;
        Outcome o = ExpectSame(
            c.what, CountedLoop(c.last, Asm().op(LD_INT, 0), count, c.down, c.first), 1000);
        EXPECT_EQ(o.log, Log{std::to_string(passes)}) << c.what;
        o = ExpectSame(c.what, CountedLoop(c.last, Asm().op(LD_INT, 0), logged, c.down, c.first),
                       1000);
        ASSERT_EQ(o.log.size(), static_cast<size_t>(passes) + 1) << c.what;
        if (passes > 0) {
            EXPECT_EQ(o.log.front(), std::to_string(c.down ? c.last : c.first)) << c.what;
        }
    }
}

TEST_F(DecodedCodeTest, RandomProgramsRunAsTheyStep) {
    uint32_t state = 12345;
    auto next = [&](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    const int32_t constants[] = {0, -1, 1, 2, 3, 7, -7, INT32_MAX, INT32_MIN};
    const int32_t binary[] = {PLUS, MINUS, MUL, DIV, MOD, EQUAL, LESS, GREATER, NONEQUAL};
    for (int32_t program = 0; program < 400; ++program) {
        Asm a;
        a.op(LD_INT, 2).op(PPUSH).op(PPUSH).op(PPUSH);
        const int32_t length = 8 + static_cast<int32_t>(next(40));
        std::vector<size_t> jumps;
        while (a.here() < length) {
            switch (next(16)) {
            case 0:
            case 1:
                a.frame(LD_VAR, 0, 1 + static_cast<int32_t>(next(3)));
                break;
            case 2:
                a.frame(LD_ADDR_VAR, 0, 1 + static_cast<int32_t>(next(3)));
                break;
            case 3:
            case 4:
                a.op(PUSH);
                break;
            case 5:
            case 6:
                a.op(LD_INT, constants[next(9)]);
                break;
            case 7:
            case 8:
                a.op(binary[next(9)]);
                break;
            case 9:
                a.op(ST_TO_ADDR);
                break;
            case 10:
                a.op(next(2) ? FOR_TO : FOR_DOWNTO);
                break;
            case 11:
                a.op(next(3) == 0 ? GO : IFFALSE, 0);
                jumps.push_back(a.w.size() - 1);
                break;
            case 12:
                a.op(next(2) ? EMPTY : LIST);
                break;
            case 13:
                a.op(next(2) ? POP : DOUBLE);
                break;
            case 14:
                a.log();
                break;
            default:
                a.w.push_back(static_cast<int32_t>(next(90)) - 5);
                break;
            }
        }
        for (size_t j : jumps)
            a.w[j] = static_cast<int32_t>(next(static_cast<uint32_t>(a.here() + 2))) - 1;
        if (next(2)) a.op(END);
        ExpectSame(("program " + std::to_string(program)).c_str(), a, 50);
    }
}

TEST_F(DecodedCodeTest, RunawayLoopsStopAtTheSameJump) {
    const Asm loop = CountedLoop(1000, Asm().op(LD_INT, 0),
                                 Asm()
                                     .frame(LD_ADDR_VAR, 0, 2)
                                     .op(PUSH)
                                     .frame(LD_VAR, 0, 2)
                                     .op(PUSH)
                                     .frame(LD_VAR, 0, 1)
                                     .op(PLUS)
                                     .op(ST_TO_ADDR));
    int32_t top = 0;
    while (loop.w[static_cast<size_t>(top)] != FOR_TO)
        top += instruction_length(loop.w[static_cast<size_t>(top)]);
    // Each turn jumps twice: back to the test (GO), and on into the body (IFFALSE).
    for (int32_t limit : {1, 7, 8, 9}) {
        SetUp();
        SailStepLimit = limit;
        Load(loop);
        RunTicks(0);
        const int32_t at = limit % 2 == 1 ? top : top + 3;
        EXPECT_EQ(errors, Log{"Runtime error at " + std::to_string(at) +
                              ": script ran too long without waiting!"})
            << limit;
    }
}

TEST_F(DecodedCodeTest, DivisionByConstantsTruncatesLikeDivisionByValues) {
    const int32_t values[] = {0,   1,  -1, 2,   -2,      3,         7,         -7,
                              100, 99, 98, -98, 1 << 30, INT32_MAX, INT32_MIN, INT32_MIN + 1};
    for (int32_t op : {DIV, MOD}) {
        Asm a;
        Log expected;
        for (int32_t n : values)
            for (int32_t k : values) {
                a.op(LD_INT, n).op(PUSH).op(LD_INT, k).op(op).log();
                const int64_t q = k == 0 ? 0 : k == -1 ? -int64_t{n} : int64_t{n} / k;
                const int64_t r = k == 0 || k == -1 ? 0 : int64_t{n} % k;
                expected.push_back(
                    std::to_string(static_cast<int32_t>(static_cast<uint32_t>(op == DIV ? q : r))));
            }
        a.op(END);
        EXPECT_EQ(ExpectSame(instrstrings[op], a).log, expected);
    }
}

TEST_F(DecodedCodeTest, FramesAndAddressesInsideCalls) {
    // function f(x, var y): y := x * 5 + 1; the caller's frame variables and a global.
    Asm a;
    a.op(LD_INT, 4).op(PPUSH).op(PPUSH); // slots 1 and 2
    a.op(LD_INT, 6).op(PPUSH).frame(LD_ADDR_VAR, 0, 2).op(PPUSH).call(-1, 1, 2);
    const size_t callTarget = a.w.size() - 3;
    a.frame(LD_VAR, 0, 2).log();
    a.op(LD_INT, 7).op(PPUSH).var(LD_ADDR_GLOB, 1).op(PPUSH).call(-1, 1, 2);
    const size_t callTarget2 = a.w.size() - 3;
    a.var(LD_GLOB, 1).log().op(END);
    const int32_t f = a.here();
    a.w[callTarget] = a.w[callTarget2] = f;
    a.frame(LD_FROM_VAR, 0, 2).log();
    a.frame(LD_VAR, 0, 2).op(PUSH).frame(LD_VAR, 0, 1).op(PUSH).op(LD_INT, 5).op(MUL);
    a.op(PUSH).op(LD_INT, 1).op(PLUS).op(ST_TO_ADDR).op(RET);
    const Log got = ExpectSame("calls", a).log;
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "4");
    EXPECT_EQ(got[1], "31");
    EXPECT_EQ(got[3], "36");
}

TEST_F(DecodedCodeTest, ForgedCodeFaultsAsTheWordsSay) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        std::string error;
    };
    const std::vector<Case> cases = {
        // GO 3 lands on the operand of LD_INT at 2, which is itself LD_INT 7.
        {"jump into operands", {GO, 3, LD_INT, LD_INT, 7, PPUSH, CALL_QV, 359, 0, 0, END}, ""},
        {"off the end", {LD_INT, 1}, "Runtime error at 2: code index 2 outside the code!"},
        {"jump outside", {LD_INT, 0, IFFALSE, -5}, "Runtime error at -5: code index -5 outside"},
        {"branch not taken", {LD_INT, 1, IFFALSE, 99, END}, ""},
        {"call outside", {CALL, 1 << 30, 0, 0}, "code index 1073741824 outside the code!"},
        {"return outside", {RET}, "control stack empty"},
        {"global cut", {LD_INT, 1, LD_GLOB, 1, 0}, "Runtime error at 4: code index 5 outside"},
        {"global cut short", {LD_GLOB}, "Runtime error at 1: code index 1 outside the code!"},
        {"frame variable cut", {LD_VAR, 0, 1}, "Runtime error at 3: code index 3 outside"},
        {"call cut", {CALL, 0, 0}, "Runtime error at 3: code index 3 outside the code!"},
        {"real cut", {LD_REAL, 0}, "Runtime error at 2: code index 2 outside the code!"},
        {"nop cut", {NOP4, 0, 0}, "Runtime error at 1: code index 3 outside the code!"},
        {"jump cut", {LD_INT, 0, GO}, "Runtime error at 3: code index 3 outside the code!"},
        {"builtin cut", {CALL_QV, 359}, "Runtime error at 2: code index 2 outside the code!"},
        {"qv load cut", {LD_FROM_QVVAR}, ""},
        {"unknown then end", {TICKTEST, 1234, END}, "unknown instruction code 1234"},
    };
    for (const auto& c : cases) {
        Asm a;
        a.w = c.words;
        const Outcome o = ExpectSame(c.what, a);
        if (c.error.empty()) {
            EXPECT_TRUE(o.errors.empty()) << c.what;
        } else {
            ASSERT_FALSE(o.errors.empty()) << c.what;
            EXPECT_NE(o.errors.back().find(c.error), std::string::npos)
                << c.what << ": " << o.errors.back();
        }
    }
}

// A forged code file can make each of thousands of handlers fault every tick: a fault is
// reported without raising an Exception, so no stack is walked and the error system sleeps.
TEST_F(DecodedCodeTest, AFaultIsReportedWithoutRaisingAnException) {
    static int raised = 0;
    raised = 0;
    const ExceptionRaisedHook saved = OnExceptionRaised;
    OnExceptionRaised = [](const Exception&) { ++raised; };
    const std::vector<std::vector<int32_t>> faulting = {
        {RET}, {LD_INT, 1}, {CALL, 1 << 30, 0, 0}, {LD_VAR, 0, 1}};
    for (const auto& words : faulting) {
        Asm a;
        a.w = words;
        const Outcome o = ExpectSame("fault", a);
        EXPECT_FALSE(o.errors.empty()) << words.front();
    }
    OnExceptionRaised = saved;
    EXPECT_EQ(raised, 0);
}

TEST_F(DecodedCodeTest, NewCodeOfTheSameSizeRunsAsWritten) {
    Asm a = Asm().op(LD_INT, 1).log().op(END);
    EXPECT_EQ(Run(a), Log{"1"});
    // Written in place: the loader, the compiler and SAIL_prepare_script mark it changed.
    prg[1] = 2;
    SAIL_prepare_script();
    log.clear();
    RunTicks(0);
    EXPECT_EQ(log, Log{"2"});
    prg[1] = 3;
    SAIL_code_changed();
    kill_threads();
    started = false;
    log.clear();
    RunTicks(0);
    EXPECT_EQ(log, Log{"3"});
}

} // namespace
} // namespace kelm::test
