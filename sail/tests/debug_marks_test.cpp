// The debugger's break marks: where a breakpoint line lands, the scheduler stopping a thread
// before a marked instruction and running it on, and the steps by instruction and by source line.
#include "compiler_fixture.h"
#include "sail/compiler/output.h"
#include "sail/runtime/debug_marks.h"

namespace kelm::test {
namespace {

// Lines 4, 6, 7 and 8 hold code; line 5 is a comment. An instruction's line is the lexer's line
// when it is made, so the last instructions of a statement carry the line of the token after it.
// The code: 0 LD_ADDR_LOC (line 4), 5 LD_INT 1 (5), 8 LD_ADDR_LOC (6) .. 18 LD_INT 1 (7) ..
// 32 LD_INT 2 (8) .. 41 CALL_QV DebugLog (9), 45 END (10).
const char* const kMarkedScript = "var a;\n"
                                  "starting\n"
                                  "begin\n"
                                  "  a := 1;\n"
                                  "  // a remark\n"
                                  "  a := a + 1;\n"
                                  "  a := a + 2;\n"
                                  "  DebugLog(a);\n"
                                  "end;\n";

class DebugMarks : public CompilerTest {
protected:
    void SetUp() override {
        CompilerTest::SetUp();
        SailMarkedRunner = run_to_mark;
    }
    void TearDown() override {
        SailMarkedRunner = nullptr;
        CompilerTest::TearDown();
    }
    static int32_t first_cell_of_line(int32_t module, int32_t line) {
        for (int32_t k = 0; k < addrp; ++k)
            if (cell_module(k) == module && cell_line(k) == line) return k;
        return -1;
    }
    static std::vector<int32_t> marked_cells() {
        std::vector<int32_t> cells;
        for (int32_t k = 0; k < addrp; ++k)
            if (mark_at(k) != mark_none) cells.push_back(k);
        return cells;
    }
    static int32_t variable_a() { return to_int(locvars.at(0)); }
    tmythread& stopped() {
        EXPECT_NE(breaked, nullptr);
        return *breaked;
    }
};

TEST_F(DebugMarks, ABreakpointLineMarksTheFirstInstructionFromThatLineOn) {
    ASSERT_TRUE(Compile({{"-off", ""}, {"+m", kMarkedScript}}));
    struct Case {
        int32_t module, line;
        int32_t marked_cell; // -1: nothing is marked
    };
    for (const Case c : {Case{1, 4, 0}, Case{1, 1, 0}, Case{1, 6, 8}, Case{1, 7, 18},
                         Case{1, 10, 45}, Case{1, 11, -1}, Case{0, 4, -1}, Case{257, 4, -1}}) {
        clear_breakpoints();
        const bool set = set_breakpoint_at_line(c.module, c.line, mark_breakpoint);
        EXPECT_EQ(set, c.marked_cell >= 0) << c.module << ":" << c.line;
        const std::vector<int32_t> expected =
            c.marked_cell >= 0 ? std::vector<int32_t>{c.marked_cell} : std::vector<int32_t>{};
        EXPECT_EQ(marked_cells(), expected) << c.module << ":" << c.line;
    }
}

TEST_F(DebugMarks, AModuleNumberPast255IsNotTakenForItsLowByte) {
    std::vector<std::pair<std::string, std::string>> sources(256, {"-off", ""});
    sources.emplace_back("+m", kMarkedScript);
    ASSERT_TRUE(Compile(sources));
    EXPECT_FALSE(set_breakpoint_at_line(0, 4, mark_breakpoint));
    EXPECT_TRUE(marked_cells().empty());
    ASSERT_TRUE(set_breakpoint_at_line(256, 4, mark_breakpoint));
    EXPECT_EQ(marked_cells(), std::vector<int32_t>{first_cell_of_line(256, 4)});
}

TEST_F(DebugMarks, TheSchedulerStopsBeforeAMarkAndRunsOnThroughIt) {
    ASSERT_TRUE(Compile({{"+m", kMarkedScript}}));
    ASSERT_TRUE(set_breakpoint_at_line(0, 6, mark_breakpoint));
    RunTicks(0);
    // Stopped before line 6: line 4 has run, nothing was logged.
    ASSERT_NE(breaked, nullptr);
    EXPECT_EQ(stopped().counter, 8);
    EXPECT_EQ(variable_a(), 1);
    EXPECT_TRUE(log.empty());
    // Another tick while it stands there runs it on, through the marked instruction.
    tick = 1;
    SAIL_tick();
    EXPECT_EQ(breaked, nullptr);
    EXPECT_EQ(log, (Log{"4"}));
    // Without the editor's runner the marks are ignored.
    SetUp();
    SailMarkedRunner = nullptr;
    ASSERT_TRUE(Compile({{"+m", kMarkedScript}}));
    ASSERT_TRUE(set_breakpoint_at_line(0, 6, mark_breakpoint));
    RunTicks(0);
    EXPECT_EQ(breaked, nullptr);
    EXPECT_EQ(log, (Log{"4"}));
}

TEST_F(DebugMarks, TraceStepsAnInstructionOrASourceLine) {
    ASSERT_TRUE(Compile({{"+m", kMarkedScript}}));
    ASSERT_TRUE(set_breakpoint_at_line(0, 6, mark_breakpoint));
    RunTicks(0);
    ASSERT_NE(breaked, nullptr);
    ASSERT_EQ(stopped().counter, 8);
    // One instruction, through the breakpoint it stands at.
    EXPECT_TRUE(trace_step(false));
    EXPECT_EQ(stopped().counter, 12);
    // A one-shot mark on the same line ends the step there and is removed.
    set_mark(13, mark_temporary);
    EXPECT_TRUE(trace_step(true));
    EXPECT_EQ(stopped().counter, 13);
    EXPECT_EQ(mark_at(13), mark_none);
    // Source lines: each step runs to the first instruction of another line.
    struct Step {
        int32_t counter, a;
        Log log;
    };
    for (const Step& s : {Step{18, 1, {}}, Step{32, 2, {}}, Step{41, 4, {}}, Step{45, 4, {"4"}}}) {
        EXPECT_TRUE(trace_step(true));
        EXPECT_EQ(stopped().counter, s.counter);
        EXPECT_EQ(variable_a(), s.a) << s.counter;
        EXPECT_EQ(log, s.log) << s.counter;
    }
    // The last step ends the thread; a further one does nothing.
    EXPECT_FALSE(trace_step(true));
    EXPECT_FALSE(trace_step(false));
}

TEST_F(DebugMarks, AOneShotMarkStopsOnceAndARunawayLoopEndsInItsTick) {
    ASSERT_TRUE(Compile({{"+m", kMarkedScript}}));
    set_mark(first_cell_of_line(0, 7), mark_temporary);
    RunTicks(0);
    ASSERT_NE(breaked, nullptr);
    EXPECT_EQ(cell_line(stopped().counter), 7);
    EXPECT_TRUE(marked_cells().empty());
    tick = 1;
    SAIL_tick();
    EXPECT_EQ(log, (Log{"4"}));

    SetUp();
    ASSERT_TRUE(Compile({{"+m", "starting\nbegin\n  while true do ;\nend;\n"}}));
    SailStepLimit = 5000;
    RunTicks(0);
    EXPECT_EQ(breaked, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("script ran too long without waiting"), std::string::npos);
}

} // namespace
} // namespace kelm::test
