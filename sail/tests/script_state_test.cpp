// The script state file: the value lines, a run saved and loaded in the middle going on exactly
// as one that never stopped, variables matched by name, the threads dropped with the message
// when the instructions changed, and damaged files refused.
#include "compiler_fixture.h"
#include "sail/runtime/script_state.h"
#include "sail/runtime/tags.h"
#include "sail/runtime/threads.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

class ScriptState : public CompilerTest {
protected:
    // Runs ticks from..to (inclusive).
    void Ticks(int32_t from, int32_t to) {
        for (int32_t t = from; t <= to; ++t) {
            tick = t;
            SAIL_tick();
        }
    }
    // Applies a state file as loading a saved game does: the script is then marked started.
    TSailStateLoad Apply(const std::string& text) {
        const TSailStateLoad r = SAIL_load_state_text(text);
        started = true;
        return r;
    }
    // Compiles one module afresh, as loading a saved game compiles the mission's script.
    bool Script(const std::string& text) {
        CloseSAIL();
        mission_source_codes.clear();
        return Compile({{"+m", text}});
    }
    // Saves the state, compiles the script again and applies the state, as a saved game's
    // load does.
    void SaveAndLoad(const std::string& script) {
        const std::string saved = SAIL_state_text();
        EXPECT_TRUE(Script(script));
        EXPECT_TRUE(Apply(saved).threads_restored);
    }
    // The log of a run of the script over ticks 0..last, saved and loaded after tick 1 when
    // load is set.
    Log RunLoadingAfterTickOne(const std::string& script, bool load, int32_t last) {
        log.clear();
        EXPECT_TRUE(Script(script));
        Ticks(0, 1);
        if (load) SaveAndLoad(script);
        Ticks(2, last);
        return log;
    }
};

// A script with a function frame, a loop, waits, a list, a real and a string in its variables,
// a timed trigger and tags.
const char* const kStateScript =
    "var total, items, ratio, word;\n"
    "function step(n);\n"
    "var k;\n"
    "begin\n"
    "  for k := 1 to n do\n"
    "  begin\n"
    "    total := total + k;\n"
    "    Wait(1);\n"
    "  end;\n"
    "  result := total;\n"
    "end;\n"
    "starting\n"
    "begin\n"
    "  total := 0; items := [1, [2, 3], 'x']; ratio := 1.5; word := 'ab';\n"
    "  SetTag(-4, 7);\n"
    "  DebugLog(step(6));\n"
    "  DebugLog(step(3));\n"
    "end;\n"
    "every 4 do begin ratio := ratio * 2; DebugLog(ratio); end;\n";

TEST_F(ScriptState, ALoadedRunGoesOnAsTheRunThatNeverStopped) {
    ASSERT_TRUE(Script(kStateScript));
    Ticks(0, 5);
    const std::string at5 = SAIL_state_text();
    Ticks(6, 30);
    const Log straight = log;

    log.clear();
    ASSERT_TRUE(Script(kStateScript));
    Ticks(0, 4);
    const std::string saved = SAIL_state_text();
    const Log before = log;

    ResetTags();
    ASSERT_TRUE(Script(kStateScript));
    const TSailStateLoad loaded = Apply(saved);
    EXPECT_TRUE(loaded.threads_restored);
    EXPECT_EQ(loaded.notice, "");
    EXPECT_EQ(GetTag(-4), 7);
    // Saving again at once gives the same file.
    EXPECT_EQ(SAIL_state_text(), saved);
    log = before;
    Ticks(5, 5);
    EXPECT_EQ(SAIL_state_text(), at5);
    Ticks(6, 30);
    EXPECT_EQ(log, straight);
}

// A function that waits while it holds the address of a variable of its caller's frame writes
// that variable after a load as it would have in the run that never stopped.
TEST_F(ScriptState, AnArgumentByReferenceNamesTheCallersVariableAfterALoad) {
    const char* const script = "function bump(var x);\n"
                               "begin Wait(2); x := x + 1; end;\n"
                               "starting\n"
                               "var a, b;\n"
                               "begin a := 5; b := 7; bump(b); DebugLog([a, b]); end;\n";
    ASSERT_TRUE(Script(script));
    Ticks(0, 1);
    const std::string saved = SAIL_state_text();
    ASSERT_TRUE(Script(script));
    ASSERT_TRUE(Apply(saved).threads_restored);
    Ticks(2, 4);
    EXPECT_EQ(log, Log{"[5,8]"});
}

// A thread waiting for a macro to end, or in a dialogue pause, waits on after a load as long as
// it would have in the run that never stopped.
TEST_F(ScriptState, WaitsForAMacroAndDialoguePausesGoOnAfterALoad) {
    // Macro 300 exists up to tick 6.
    SailMacroExists = [](int32_t id) { return id == 300 && tick <= 6; };
    const char* const script = "starting begin DWait(5); DebugLog(['paused', tick]); end;\n"
                               "every 1 do begin Wait(100); DebugLog(['macro', tick]); end;\n";
    const auto run = [&](bool load) {
        log.clear();
        EXPECT_TRUE(Script(script));
        Ticks(0, 1);
        // The trigger's thread waits for macro 300 instead (as WaitForMc makes it).
        EXPECT_EQ(threads.size(), 2u);
        if (threads.size() == 2) threads[1]->waiting = tevent{event_mc_finish, 0, 300};
        Ticks(2, 2);
        if (load) SaveAndLoad(script);
        Ticks(3, 10);
        return log;
    };
    const Log straight = run(false);
    EXPECT_EQ(straight, (Log{"[\"paused\",5]", "[\"macro\",7]"}));
    EXPECT_EQ(run(true), straight);
    SailMacroExists = nullptr;
}

// A handler's thread that disables its handler after a wait does so also after a load.
TEST_F(ScriptState, AHandlersThreadKeepsItsHandlerAfterALoad) {
    const char* const script =
        "starting begin RaiseSailEvent(1); Wait(5); RaiseSailEvent(2); end;\n"
        "on SailEvent(id) do begin DebugLog(['event', id, tick]); Wait(2); disable; end;\n";
    const Log straight = RunLoadingAfterTickOne(script, false, 8);
    EXPECT_EQ(straight, Log{"[\"event\",1,0]"});
    EXPECT_EQ(RunLoadingAfterTickOne(script, true, 8), straight);
}

// A thread that holds exclusive control keeps it after a load: no trigger starts until it gives
// control back.
TEST_F(ScriptState, ExclusiveControlHoldsAfterALoad) {
    const char* const script =
        "starting begin ExclusiveOn; Wait(3); DebugLog(['alone', tick]); ExclusiveOff; end;\n"
        "every 1 do begin DebugLog(['trigger', tick]); enable; end;\n";
    const Log straight = RunLoadingAfterTickOne(script, false, 5);
    EXPECT_EQ(straight, (Log{"[\"alone\",3]", "[\"trigger\",4]", "[\"trigger\",5]"}));
    EXPECT_EQ(RunLoadingAfterTickOne(script, true, 5), straight);
}

TEST_F(ScriptState, ValuesAreWrittenAsTheirLines) {
    ASSERT_TRUE(
        Script("var a, b, c, d; starting begin a := [[1], [2], 'ab']; "
               "b := 2.0; c := 100000.0; c := c * c * c * c; SetTag(3, 0); SetTag(-2, 5); end;"));
    Ticks(0, 0);
    const std::string text = SAIL_state_text();
    EXPECT_NE(
        text.find("LOCAL\r\n4\r\n$m:a\r\nl3\r\nl1\r\ni1\r\n]\r\nl1\r\ni2\r\n]\r\n\"ab\r\n]\r\n"
                  "$m:b\r\nr2.0\r\n$m:c\r\nr1E20\r\n$m:d\r\n-\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nTAGS\r\n5\r\n-2\r\n0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nTHREADS\r\nEND_OF_THREADS\r\n"), std::string::npos);
}

// A string holding line breaks (and the backslash that marks them) comes back whole, and the
// variables after it keep their own values.
TEST_F(ScriptState, StringsWithLineBreaksReadBackWhole) {
    const char* const script =
        "var text, list, after;\n"
        "starting begin\n"
        "  text := 'a' & Char(10) & 'b' & Char(13) & Char(10) & 'c\\n' & Char(13);\n"
        "  list := [Char(10), 'x'];\n"
        "  after := 7;\n"
        "end;\n"
        "every 1 do DebugLog([text = 'a' & Char(10) & 'b' & Char(13) & Char(10) & 'c\\n' &\n"
        "  Char(13), list = [Char(10), 'x'], after]);\n";
    ASSERT_TRUE(Script(script));
    Ticks(0, 0);
    const std::string saved = SAIL_state_text();
    ASSERT_TRUE(Script(script));
    ASSERT_NO_THROW(Apply(saved));
    Ticks(1, 1);
    EXPECT_EQ(log, Log{"[1,1,7]"});
    // A plain string keeps its quoted line.
    EXPECT_NE(saved.find("\r\n\"x\r\n"), std::string::npos) << saved;
}

TEST_F(ScriptState, VariablesAreMatchedByName) {
    ASSERT_TRUE(Script("var kept, old, other; starting begin kept := 1; old := 2; "
                       "other := 3; end;"));
    Ticks(0, 0);
    const std::string saved = SAIL_state_text();
    // Reordered, one renamed, one new.
    ASSERT_TRUE(Script("var fresh, OTHER, renamed, kept; starting DebugLog([fresh, "
                       "OTHER, renamed, kept]);\n"
                       "every 1 do DebugLog([fresh, OTHER, renamed, kept]);"));
    Apply(saved);
    Ticks(1, 1);
    // The starting block does not run again; the trigger sees the values kept by name.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "[---,3,---,1]") << log[0];
}

TEST_F(ScriptState, AChangedScriptKeepsItsVariablesButNotItsThreads) {
    ASSERT_TRUE(Script("var v; starting begin v := 5; Wait(10); DebugLog(v); end;"));
    Ticks(0, 2);
    const std::string saved = SAIL_state_text();
    // A changed constant changes operand words only: the threads come back.
    ASSERT_TRUE(Script("var v; starting begin v := 6; Wait(10); DebugLog(v); end;"));
    EXPECT_TRUE(Apply(saved).threads_restored);
    EXPECT_EQ(threads.size(), 1u);
    // An inserted instruction does not.
    ASSERT_TRUE(Script("var v; starting begin v := 5; v := v + 1; Wait(10); DebugLog(v); end;"));
    const TSailStateLoad loaded = Apply(saved);
    EXPECT_FALSE(loaded.threads_restored);
    EXPECT_EQ(loaded.notice,
              "Saved game will load, but mission script will NOT RUN. Reason: this version of the "
              "game contains different mission script, incompatible with your saved game.");
    EXPECT_TRUE(threads.empty());
    Ticks(3, 20);
    EXPECT_TRUE(log.empty());
}

TEST_F(ScriptState, DamagedFilesAreRefusedWithTheLine) {
    ASSERT_TRUE(Script("var v; starting begin v := [1]; Wait(10); end;"));
    Ticks(0, 1);
    const std::string good = SAIL_state_text();
    const auto damaged = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        return s;
    };
    const std::vector<std::string> bad = {
        good.substr(0, good.size() / 2),                            // cut short
        damaged("LOCAL\r\n1", "LOCAL\r\n99999"),                    // a count beyond the file
        damaged("l1\r\n", "l2000000000\r\n"),                       // a list count beyond any list
        damaged("l1\r\ni1", "l1\r\nq1"),                            // no value
        damaged("REG\r\n", "REG\r\n-\r\n999999999 0 0 0\r\nX\r\n"), // outside the code
        damaged("END_OF_THREADS", "THREAD\r\nREG\r\n-\r\n0 5000 0 0"), // a stack too deep
        damaged("TAGS\r\n", "TAGS\r\n7\r\n"),                          // a tag without index
    };
    for (const std::string& text : bad) {
        ASSERT_TRUE(Script("var v; starting begin v := [1]; Wait(10); end;"));
        EXPECT_THROW(SAIL_load_state_text(text), ESailStateError) << text;
    }
    ASSERT_TRUE(Script("var v; starting begin v := [1]; Wait(10); end;"));
    // A thread whose stack sections leave out the entries its sizes count gets them empty, and
    // runs into a run-time error at worst.
    ASSERT_TRUE(Script("var v; starting begin v := [1]; Wait(10); end;"));
    EXPECT_NO_THROW(
        Apply(damaged("END_OF_THREADS", "THREAD\r\nREG\r\n-\r\n1 7 9 5\r\nEND_OF_THREADS")));
    EXPECT_NO_THROW(Ticks(2, 15));
    ASSERT_TRUE(Script("var v; starting begin v := [1]; Wait(10); end;"));
    EXPECT_NO_THROW(SAIL_load_state_text("NOT_COMPILED\r\n"));
    EXPECT_FALSE(compiled);
}

} // namespace
} // namespace kelm::test
