// What one script may take: handler threads per tick, the size of strings and lists, jumps per
// tick, and one report per place and tick for an error that repeats.
#include "compiler_fixture.h"

#include <algorithm>

namespace kelm::test {
namespace {

class ScriptLimitsTest : public CompilerTest {
protected:
    // Ends the mission run so far, for another one in the same test.
    void Fresh() {
        CloseSAIL();
        mission_source_codes.clear();
        log.clear();
        errors.clear();
    }
};

bool Has(const Log& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(ScriptLimitsTest, EventFanOutEndsAtTheBoundPerTick) {
    // Every handler raises two more: 2^25 threads without a bound.
    ASSERT_TRUE(Compile({{"+m", "var n;\n"
                                "on SailEvent(id) do\nbegin\n  n := n + 1;\n"
                                "  if id < 24 then\n  begin\n"
                                "    RaiseSailEvent(id + 1);\n    RaiseSailEvent(id + 1);\n"
                                "  end;\nend;\n"
                                "starting\nbegin\n  RaiseSailEvent(0);\nend;\n"
                                "every 0$1 do DebugLog(n);\n"}}));
    RunTicks(0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Has(errors, "more than 16384 event handlers started in one tick!")) << errors[0];
    // Finished handlers are not kept to the end of the tick.
    EXPECT_LT(threads.size(), 100u);
    // The handlers that ran were counted; the bound holds the next tick as well.
    tvalue n;
    copy_value(n, locvars[0]);
    EXPECT_EQ(to_int(n), kMaxEventThreadsPerTick);
    errors.clear();
    tick = 1;
    SAIL_tick();
    SAIL_event1(23, 23);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(to_int(locvars[0]), kMaxEventThreadsPerTick + 3);
}

TEST_F(ScriptLimitsTest, StringsAndListsStopAtTheirSizeLimit) {
    // s doubles from one byte: 2^24 bytes is the most a string holds.
    Log out = RunText("var s, i;\nstarting\nbegin\n"
                      "  s := 'x';\n  for i := 1 to 40 do\n  begin\n    s := s & s;\n"
                      "    DebugLog(i);\n  end;\nend;\n");
    EXPECT_EQ(out.size(), 24u);
    EXPECT_EQ(out.back(), "24");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(": string longer than 16777216 bytes!"), std::string::npos);
    EXPECT_EQ(to_int(locvars[0]), 1 << 24); // its length, never negative

    // A list of 1 MiB strings doubles until it would hold more than 64 MiB.
    Fresh();
    out = RunText("var s, l, i;\nstarting\nbegin\n"
                  "  s := 'x';\n  for i := 1 to 20 do s := s & s;\n  l := [s];\n"
                  "  for i := 1 to 10 do\n  begin\n    l := l ^ l;\n    DebugLog(i);\n"
                  "  end;\nend;\n");
    EXPECT_EQ(out, (Log{"1", "2", "3", "4", "5"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(": list larger than 67108864 bytes!"), std::string::npos);
    EXPECT_EQ(to_int(locvars[1]), 32);
}

TEST_F(ScriptLimitsTest, JumpsPerTickAreBoundedForAllThreadsTogether) {
    SailStepLimit = 1000;
    // An endless loop ends with the error; the next tick's trigger runs again.
    Log out = RunText("starting\nbegin\n  while true do ;\nend;\n"
                      "every 0$0.1 do\nbegin\n  DebugLog(tick);\nend;\n",
                      8);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("script ran too long without waiting!"), std::string::npos);
    EXPECT_EQ(out.size(), 1u);
    // Three threads of 400 passes each in one tick: each alone stays within the limit, together
    // they do not; once the budget is spent, every thread that jumps again in the tick ends.
    Fresh();
    out = RunText("var i, j, k;\n"
                  "every 1 do\nbegin\n  for i := 1 to 400 do ;\n  DebugLog(1);\nend;\n"
                  "every 1 do\nbegin\n  for j := 1 to 400 do ;\n  DebugLog(2);\nend;\n"
                  "every 1 do\nbegin\n  for k := 1 to 400 do ;\n  DebugLog(3);\nend;\n",
                  1);
    EXPECT_EQ(out, Log{"1"});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("script ran too long without waiting!"), std::string::npos);
    EXPECT_NE(errors[1].find("script ran too long without waiting!"), std::string::npos);
}

TEST_F(ScriptLimitsTest, ListsABuiltInBuildsCountAgainstTheBudget) {
    // Each call makes a list of half a million elements and keeps none of it: without the
    // elements counted, 200 such calls would take 200 jumps of a budget of a million.
    SailStepLimit = 1000000;
    const Log out = RunText("var i;\nstarting\nbegin\n  for i := 1 to 200 do\n"
                            "    if Replace([], 500000, i) then DebugLog(i);\nend;\n");
    EXPECT_LE(out.size(), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("script ran too long without waiting!"), std::string::npos);
}

TEST_F(ScriptLimitsTest, ARepeatedErrorIsReportedOncePerPlaceAndTick) {
    const Log ticks = RunText("var i, x;\nevery 1 do\nbegin\n  DebugLog(tick);\n"
                              "  for i := 1 to 1000 do\n    x := x div 0;\n  x := x mod 0;\n"
                              "  enable;\nend;\n",
                              4);
    // Per tick: the division in the loop once, the one after it once.
    ASSERT_GE(ticks.size(), 3u);
    ASSERT_EQ(errors.size(), 2 * ticks.size());
    EXPECT_NE(errors[0].find("division by zero (div)"), std::string::npos);
    EXPECT_NE(errors[1].find("division by zero (mod)"), std::string::npos);
    EXPECT_EQ(errors[0], errors[2]);
    EXPECT_EQ(errors[1], errors[5]);
}

} // namespace
} // namespace kelm::test

namespace kelm::test {
namespace {

// Script-level aliasing: whatever shares storage underneath, each variable keeps its value.
TEST_F(ScriptLimitsTest, AssignedStringsAndListsStayApart) {
    const Log out =
        RunText("var s, t, l, m;\nfunction change(var x); begin x := x & '!'; end;\n"
                "function keep(x); begin x := x & '?'; result := x; end;\n"
                "starting\nbegin\n  s := 'ab';\n  t := s;\n  s := s & 'c';\n  DebugLog(s);\n"
                "  DebugLog(t);\n  l := [s, t];\n  m := l;\n  m := Replace(m, 1, 'x');\n"
                "  DebugLog(l);\n  DebugLog(m);\n  change(t);\n  DebugLog(t);\n  DebugLog(l);\n"
                "  DebugLog(keep(s));\n  DebugLog(s);\nend;\n");
    EXPECT_EQ(out, (Log{"\"abc\"", "\"ab\"", "[\"abc\",\"ab\"]", "[\"x\",\"ab\"]", "\"ab!\"",
                        "[\"abc\",\"ab\"]", "\"abc?\"", "\"abc\""}));
}

} // namespace
} // namespace kelm::test

namespace kelm::test {
namespace {

// Lists share their elements until one holder changes them: every way a list reaches a second
// holder (assignment, a loop over it, a parameter, a global read in a function, an element of
// itself) leaves each holder its own value, whichever side grows afterwards.
TEST_F(ScriptLimitsTest, SharedListsKeepValueSemantics) {
    struct Case {
        const char* body;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"a := [1, 2]; b := a; b := b ^ [3]; DebugLog(a); DebugLog(b);", {"[1,2]", "[1,2,3]"}},
        {"a := [1]; a := a ^ [2]; b := a; a := a ^ [3]; DebugLog(a); DebugLog(b);",
         {"[1,2,3]", "[1,2]"}},
        {"a := [1, 2, 3]; for x in a do begin a := a ^ [x * 10]; DebugLog(x); end; DebugLog(a);",
         {"1", "2", "3", "[1,2,3,10,20,30]"}},
        {"a := [1, 2]; for x in a do b := x; DebugLog(a); DebugLog(b);", {"[1,2]", "2"}},
        {"a := [1]; DebugLog(grow(a)); DebugLog(a);", {"[1]", "[1,9]"}},
        {"a := [1]; b := a; append(a); DebugLog(a); DebugLog(b);", {"[1,5]", "[1]"}},
        {"a := [1, 2]; a := a ^ a; DebugLog(a);", {"[1,2,1,2]"}},
        {"a := [1]; a := a ^ [a]; DebugLog(a);", {"[1,[1]]"}},
        {"a := [[1], [2]]; b := a; b := b ^ [[3]]; x := b[1]; x := x ^ [4]; DebugLog(a); "
         "DebugLog(b); DebugLog(x);",
         {"[[1],[2]]", "[[1],[2],[3]]", "[1,4]"}},
        {"a := [1, 2, 3]; b := Delete(a, 2); c := Insert(b, 1, 0); DebugLog(a); DebugLog(b); "
         "DebugLog(c);",
         {"[1,2,3]", "[1,3]", "[0,1,3]"}},
        {"a := []; for x := 1 to 5 do a := a ^ [x]; b := a; DebugLog(b[5]); DebugLog(a[0]); "
         "DebugLog(a[6]);",
         {"5", "1", "0"}},
        // Storage that grows many times over, holding strings and lists, while another
        // variable shares what it held halfway; and lists put in front of shared ones.
        {"for x := 1 to 300 do begin a := a ^ [[x, 'n' & x]]; if x = 150 then b := a; end; "
         "c := b[150]; c := c ^ [0]; DebugLog(a[300]); DebugLog(b[150]); DebugLog(c); "
         "DebugLog(a[1]); DebugLog(b[151]);",
         {"[300,\"n300\"]", "[150,\"n150\"]", "[150,\"n150\",0]", "[1,\"n1\"]", "0"}},
        {"a := [2, 3]; b := a; a := [1] ^ a; b := [0] ^ b; c := [a, b]; DebugLog(a); "
         "DebugLog(b); DebugLog(c);",
         {"[1,2,3]", "[0,2,3]", "[[1,2,3],[0,2,3]]"}},
        // One variable takes string, list, real and integer in turn while others share what
        // it held before; an element changes kind inside a shared list.
        {"a := 'abc'; b := a; a := [a, 1]; c := a; a := 2.5; DebugLog(a); DebugLog(b); "
         "DebugLog(c); a := c[1]; c := Replace(c, 1, 7); x := c; c := 'z' & a; DebugLog(a); "
         "DebugLog(x); DebugLog(c); a := x; x := 0; DebugLog(a); DebugLog(x);",
         {"2.5", "\"abc\"", "[\"abc\",1]", "\"abc\"", "[7,1]", "\"zabc\"", "[7,1]", "0"}},
        // Replace of a variable's own list into itself changes the list in place: a holder
        // that shares it, an element holding the list, a call among the arguments that changes
        // the variable, and the indexes Replace does not change in place each keep their values.
        {"a := [1, 2, 3]; b := a; a := Replace(a, 2, 9); DebugLog(a); DebugLog(b);",
         {"[1,9,3]", "[1,2,3]"}},
        {"for x := 1 to 5 do a := a ^ [0]; for x := 1 to 5 do a := Replace(a, x, x * x); "
         "b := a; a := Replace(a, 1, 'n'); c := Replace(a, 2, [a]); DebugLog(a); DebugLog(b); "
         "DebugLog(c);",
         {"[\"n\",4,9,16,25]", "[1,4,9,16,25]", "[\"n\",[[\"n\",4,9,16,25]],9,16,25]"}},
        {"a := [1, 2]; a := Replace(a, 1, grow(3)); DebugLog(a);", {"[3,2]"}},
        // The item moves into the list changed in place; the variable it came from keeps it.
        {"b := [7]; a := [1, 2]; a := Replace(a, 1, b); b := Replace(b, 1, 8); a := Replace(a, "
         "2, a[1]); DebugLog(a); DebugLog(b);",
         {"[[7],[7]]", "[8]"}},
        {"a := [[[1]], 2]; a := Replace(a, 1, 5); a := Replace(a, 0, 8); b := a; "
         "a := Replace(a, 3, 7); DebugLog(a[3]); DebugLog(b);",
         {"7", "[5,2]"}},
    };
    for (const Case& c : cases) {
        Fresh();
        const std::string text =
            std::string("var a, b, c, x;\nfunction grow(p); begin a := a ^ [9]; result := p; "
                        "end;\nfunction append(var p); begin p := p ^ [5]; end;\n"
                        "starting\nbegin\n  ") +
            c.body + "\nend;\n";
        EXPECT_EQ(RunText(text), c.expected) << c.body;
        EXPECT_TRUE(errors.empty()) << c.body;
    }
}

} // namespace
} // namespace kelm::test
