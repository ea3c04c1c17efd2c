/*
 * Raises exceptions of several kinds and checks what the diagnostics keep of them in process-wide
 * variables: the last message and stack, the recent errors, and the report files in the test's
 * temporary folder. The fixture connects the raise hook to the recorder, so a plain throw is
 * enough to fill those variables, and the catch blocks are often empty. Where the process is
 * expected to end, the body runs in a child process and the parent then reads the report from the
 * folder both share. Since the state is global, each value must be copied before the next raise
 * replaces it, and hooks or slots that refer to locals must be removed before those locals go.
 */
#include "core/diag/assertion.h"
#include "core/diag/crash_report.h"
#include "core/diag/error_system.h"
#include "core/diag/thread_errors.h"
#include "diag_test_util.h"
#include "platform/process.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace kelm {

// Outside the anonymous namespace so that the stack lines can name it.
[[gnu::noinline]] void RecurseToThrow(int depth);
class EDeepTest : public Exception {
    using Exception::Exception;
};
// A start depth of 40 puts 41 frames of this function on the stack, well over the 17 lines that
// are kept, so the cut falls inside the recursion and not in the test runner's frames.
void RecurseToThrow(int depth) {
    if (depth == 0) throw EDeepTest("deep");
    RecurseToThrow(depth - 1);
    asm volatile(""); // keep the frames: no tail call
}
// A caller whose last instruction is the call to a function that never returns: its return
// address is the first byte after it, which belongs to no function or to the next one.
[[noreturn, gnu::noinline]] void ThrowFromHere();
[[gnu::noinline]] void EndsInCallThatNeverReturns();
void ThrowFromHere() {
    throw EDeepTest("never returns");
}
void EndsInCallThatNeverReturns() {
    ThrowFromHere();
}

namespace {

using testing_util::ReadFile;
namespace fs = std::filesystem;

class EReadTest : public Exception {
    using Exception::Exception;
};

// The path is cut through the folder named "current", whatever its case, and the separator after
// it stays: "/src/current/map/hex.cpp" becomes "/map/hex.cpp". The whole folder name must match,
// so "currently" leaves the path uncut. An empty text is replaced by "Assertion failed".
TEST(Assertion, MessageNamesTextFileFromCurrentFolderAndLine) {
    struct Case {
        const char* text;
        const char* file;
        int line;
        const char* expected;
    } cases[] = {
        {"Assertion failure", "D:\\build\\Current\\prg\\engine", 12,
         "Assertion failure (\\prg\\engine, line 12)"},
        {"Assertion failure", "/src/current/map/hex.cpp", 7,
         "Assertion failure (/map/hex.cpp, line 7)"},
        {"", "engine.pas", 3, "Assertion failed (engine.pas, line 3)"},
        {"x", "D:\\currently\\a.pas", 1, "x (D:\\currently\\a.pas, line 1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssertionMessage(c.text, c.file, c.line), c.expected);
}

// This test does not use the fixture below, so it has to clear the error state and turn strict
// mode off itself before it raises anything.
TEST(Assertion, MacroRaisesOnlyWhenFalse) {
    ErrorSystemReset();
    StrictErrorSystem = false;
    EXPECT_NO_THROW(KELM_ASSERT(1 + 1 == 2));
    try {
        KELM_ASSERT(1 + 1 == 3);
        FAIL();
    } catch (const EAssertionFailed& e) {
        // A reverse search limited to position 0 is a "starts with" test. The file path and line
        // number are not compared, as they depend on where the sources are built.
        EXPECT_EQ(std::string(e.what()).rfind("Assertion failure (", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(", line "), std::string::npos);
    }
}

class ErrorSystemTest : public testing_util::TempFolderTest {
protected:
    // The base goes first: it resets the error state and points the diagnostics at the temporary
    // folder, and only then is the raise hook connected, so nothing can be recorded against the
    // earlier folder.
    void SetUp() override {
        TempFolderTest::SetUp();
        OnExceptionRaised = ExceptionRaised;
        StrictErrorSystem = false;
    }
    // Mirrors SetUp in reverse: the hooks are taken off before the base resets the state and
    // removes the folder they could still write to.
    void TearDown() override {
        OnExceptionRaised = nullptr;
        DoGenerateErrorLog = nullptr;
        TempFolderTest::TearDown();
    }
};

TEST_F(ErrorSystemTest, StackIsCutAfterSixteenCallers) {
    try {
        RecurseToThrow(40);
    } catch (const EDeepTest& e) {
        // One line for the raise point plus sixteen callers.
        EXPECT_EQ(e.Stack().size(), 17u);
    }
    ASSERT_EQ(SErrorStackTrace.size(), 17u);
    EXPECT_EQ(SErrorMessage, "deep");
    // The raise point (or the derived class's constructor just above it) comes first.
    EXPECT_TRUE(SErrorStackTrace[0].find("RecurseToThrow") != std::string::npos ||
                SErrorStackTrace[1].find("RecurseToThrow") != std::string::npos)
        << LastStackTraceStr;
    // The frame of the base class's constructor, where the stack is taken, must not appear as the
    // raise point.
    EXPECT_EQ(SErrorStackTrace[0].find("kelm::Exception::Exception"), std::string::npos);
    EXPECT_NE(SErrorStackTrace[16].find("RecurseToThrow"), std::string::npos);
    // The return characters stand between the lines, not after each one, so 17 lines give 16 of
    // them.
    EXPECT_EQ(std::count(LastStackTraceStr.begin(), LastStackTraceStr.end(), '\r'), 16);
}

TEST_F(ErrorSystemTest, CallerThatNeverGetsControlBackIsNamedInTheStack) {
    try {
        EndsInCallThatNeverReturns();
    } catch (const EDeepTest&) {
    }
    // Three lines are the least this needs: the raise point may sit at index 1, and its caller is
    // then at index 2.
    ASSERT_GE(SErrorStackTrace.size(), 3u);
    // The raise point, then its caller: each line names its own function, not the next one.
    auto named = [](const std::string& line, const char* name) {
        // The namespace in front and the brackets behind make this match the whole function name,
        // so a longer name that merely contains it does not count.
        return line.find(std::string("kelm::") + name + "()") != std::string::npos;
    };
    const size_t at = named(SErrorStackTrace[0], "ThrowFromHere") ? 0 : 1;
    EXPECT_TRUE(named(SErrorStackTrace[at], "ThrowFromHere")) << LastStackTraceStr;
    EXPECT_TRUE(named(SErrorStackTrace[at + 1], "EndsInCallThatNeverReturns")) << LastStackTraceStr;
}

TEST_F(ErrorSystemTest, EarlierErrorsAreKeptForTenSeconds) {
    try {
        throw EReadTest("first");
    } catch (const Exception&) {
    }
    // Copied, because the next raise moves this stack to the past ones and puts its own in its
    // place.
    const auto firstStack = SErrorStackTrace;
    try {
        throw EReadTest("second");
    } catch (const Exception&) {
    }
    EXPECT_EQ(SErrorMessage, "second");
    // An earlier error takes two entries, a separator of 35 dashes and then its message. Its stack
    // is kept the same way, which is why the past stack is one line longer than the first one and
    // its lines start at index 1.
    ASSERT_EQ(SPastErrors.size(), 2u);
    EXPECT_EQ(SPastErrors[0], std::string(35, '-'));
    EXPECT_EQ(SPastErrors[1], "first\r");
    ASSERT_EQ(SPastStackTrace.size(), firstStack.size() + 1);
    EXPECT_EQ(SPastStackTrace[1], firstStack[0]);
    // Fifteen seconds later the first is forgotten.
    SPastErrorsTime -= 15000;
    // Messages and stack lines have separate clocks, so both are moved back. Shifting them by
    // 15000 milliseconds passes the ten-second limit without making the test wait.
    SPastStackTime -= 15000;
    try {
        throw EReadTest("third");
    } catch (const Exception&) {
    }
    // Two entries again: had "first" still been kept, its separator and message would make it
    // four.
    ASSERT_EQ(SPastErrors.size(), 2u);
    EXPECT_EQ(SPastErrors[1], "second\r");
}

TEST_F(ErrorSystemTest, RaisingAgainWithANewMessageKeepsTheFirstStack) {
    try {
        throw EReadTest("fault");
    } catch (const Exception&) {
    }
    const auto stack = SErrorStackTrace;
    // The flag covers one raise only. The message is replaced, the stack stays that of the
    // original fault, and the raise clears the flag, so the following error records its own stack
    // again.
    IgnoreNextErrorStack = true;
    try {
        throw EReadTest("builtin failed: fault");
    } catch (const Exception&) {
    }
    EXPECT_EQ(SErrorStackTrace, stack);
    EXPECT_EQ(SErrorMessage, "builtin failed: fault");
    EXPECT_FALSE(IgnoreNextErrorStack);
}

// A worker thread's error is raised on the main thread with its slot's prefix, the first slot
// in order first; the report keeps no stack of the main thread for it.
TEST_F(ErrorSystemTest, AWorkerThreadsErrorIsRaisedWithoutTheMainThreadsStack) {
    // This raise only leaves a known stack behind, against which the worker errors are compared
    // afterwards.
    try {
        throw EReadTest("earlier fault");
    } catch (const Exception&) {
    }
    const auto stack = SErrorStackTrace;
    TThreadErrorText window, sound;
    RegisterThreadErrorSlot("WndProc", "WndProc: ", &window);
    RegisterThreadErrorSlot("Sound thread", "Sound thread error:  ", &sound);
    // The sound error is set first although the window slot was registered first, so the check
    // below proves that the order of registration decides, not the order of the errors.
    sound.Set("no device");
    window.Set("bad click");
    std::string raised;
    try {
        RaisePendingThreadErrors();
    } catch (const Exception& e) {
        raised = e.Message();
    }
    EXPECT_EQ(raised, "WndProc: bad click");
    EXPECT_EQ(SErrorStackTrace, stack);
    EXPECT_FALSE(IgnoreNextErrorStack);
    // The first call emptied only the window's slot, so the second call finds the sound error
    // still waiting.
    raised.clear();
    try {
        RaisePendingThreadErrors();
    } catch (const Exception& e) {
        raised = e.Message();
    }
    EXPECT_EQ(raised, "Sound thread error:  no device");
    EXPECT_EQ(SErrorStackTrace, stack);
    // The slots hold the addresses of the two locals, which end with this body, before TearDown
    // runs.
    ThreadErrorSlots().clear();
}

using ErrorSystemDeathTest = ErrorSystemTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is the reason for
// the second name of the same fixture.
TEST_F(ErrorSystemDeathTest, StrictModeWritesACrashReportAndEnds) {
    // The fast style forks the child at this point, so it inherits the folder SetUp made. The
    // threadsafe style would run the test again from its start in the child, with a folder of its
    // own, and the parent would find no report in "dir".
    GTEST_FLAG_SET(death_test_style, "fast");
    auto body = [] {
        CrashReportInit({"kelm", "SKIP"});
        StrictErrorSystem = true;
        // In strict mode the process ends while the exception is being raised, before the handler
        // is reached. Otherwise the handler would swallow it and the exit code would be 0, which
        // fails the check.
        try {
            throw EReadTest("broken start");
        } catch (...) {
        }
        std::_Exit(0); // never reached
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(platform::kExitCrash), "");
    std::string report = ReadFile(dir + "Error_Logs/ErrorLog0000.txt");
    EXPECT_NE(report.find(DisplayLine("ErrorText", "broken start")), std::string::npos) << report;
    EXPECT_NE(report.find("Stack                  : "), std::string::npos) << report;
    EXPECT_NE(report.find(DisplayLine("Params", "SKIP")), std::string::npos);
}

TEST_F(ErrorSystemDeathTest, ForcedStrictModeAppliesInsideTheLoopButIgnoreErrorsWins) {
    GTEST_FLAG_SET(death_test_style, "fast");
    auto body = [](bool ignore) {
        CrashReportInit({"kelm"});
        // StrictErrorSystem is still false from SetUp, so only this argument can make the raise
        // below end the process.
        CheckForceStrictErrorSystem({"kelm", "ForceStrictErrorSystem"});
        IgnoreErrors = ignore;
        try {
            throw EReadTest("menu handler failed");
        } catch (...) {
        }
        std::_Exit(0);
    };
    // Each check forks its own child, so the flags set in one run reach neither the other run nor
    // the parent.
    EXPECT_EXIT(body(true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(body(false), ::testing::ExitedWithCode(platform::kExitCrash), "");
}

// A std::runtime_error is not built through the Exception class, so the raise hook does not see
// it; the report has to come from the handling of std::terminate.
TEST_F(ErrorSystemDeathTest, UncaughtForeignExceptionIsReported) {
    GTEST_FLAG_SET(death_test_style, "fast");
    auto body = [] {
        ErrorSystemInit({"kelm"});
        CrashReportInit({"kelm"});
        // Escaping a thread's function goes straight to std::terminate.
        std::thread([] { throw std::runtime_error("library failure"); }).join();
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(platform::kExitCrash), "");
    std::string report = ReadFile(dir + "Error_Logs/ErrorLog0000.txt");
    EXPECT_NE(report.find("library failure"), std::string::npos) << report;
    EXPECT_NE(report.find("Stack "), std::string::npos) << report;
}

TEST_F(ErrorSystemDeathTest, FatalSignalWritesACrashReport) {
    GTEST_FLAG_SET(death_test_style, "fast");
    auto body = [] {
        ErrorSystemInit({"kelm"});
        CrashReportInit({"kelm"});
        std::raise(SIGSEGV);
    };
    // The child must exit with the crash code after handling the signal; a process killed by the
    // signal itself would not match. The last argument is a pattern that the child's error output
    // has to contain.
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(platform::kExitCrash), "SIGSEGV");
    std::string report = ReadFile(dir + "Error_Logs/ErrorLog0000.txt");
    EXPECT_NE(report.find("Fatal signal SIGSEGV"), std::string::npos) << report;
}

TEST_F(ErrorSystemTest, CrashReportNamesCountUpAndHideTheJoinAddress) {
    // Numbers are padded to four digits, and longer ones are not cut.
    EXPECT_EQ(IDToStr(7), "0007");
    EXPECT_EQ(IDToStr(12345), "12345");
    fs::create_directories(dir + "Error_Logs");
    // Takes the numbers 0000 to 0009, so the next free name is 0010.
    for (int i = 0; i < 10; ++i)
        std::ofstream(dir + "Error_Logs/ErrorLog" + IDToStr(i) + ".txt") << "";
    EXPECT_EQ(GetLogName(), dir + "Error_Logs/ErrorLog0010.txt");
    // The program's name is left out, switches are put in lower case and other words in upper
    // case, and numbers are masked, including each part of a network address.
    EXPECT_EQ(BuildParams({"kelm", "/J", "1234", "10.0.0.5", "skip"}), "/j X X.X.X.X SKIP");
    // Short names are padded to a common column; a name longer than that gets just one space
    // before the colon.
    EXPECT_EQ(DisplayLine("Stack", "x"), "Stack                  : x");
    EXPECT_EQ(DisplayLine("camp_names[mission_campaign]", "1"), "camp_names[mission_campaign] : 1");
}

TEST_F(ErrorSystemTest, ServerReportsCarryThePrefixAndReachTheLog) {
    std::vector<std::string> logged;
    CrashReportPrefix = "DEDI_";
    CrashReportLogHook = [&logged](const std::string& line) { logged.push_back(line); };
    fs::create_directories(dir + "Error_Logs");
    // Number 0000 is taken both with and without the prefix. Each series counts on its own, so
    // each has 0001 as its next name.
    std::ofstream(dir + "Error_Logs/ErrorLog0000.txt") << "";
    std::ofstream(dir + "Error_Logs/DEDI_ErrorLog0000.txt") << "";
    GenerateErrorLog("no map\r\nat all", false);
    // Both are reset before any check: the hook refers to a local of this test, and the last check
    // needs the names without the prefix.
    CrashReportPrefix.clear();
    CrashReportLogHook = nullptr;
    EXPECT_EQ(LastErrorLogName, dir + "Error_Logs/DEDI_ErrorLog0001.txt");
    const std::string report = ReadFile(LastErrorLogName);
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[0], DisplayLine("ErrorType", "Unknown"));
    // Each line as the report holds it: a line break in the text cannot split a log line.
    EXPECT_EQ(logged[1].find_first_of("\r\n"), std::string::npos) << logged[1];
    for (const std::string& line : logged)
        EXPECT_NE(report.find(line + "\r\n"), std::string::npos) << line;
    EXPECT_EQ(GetLogName(), dir + "Error_Logs/ErrorLog0001.txt") << "the game's names unchanged";
}

// The message recorded at the raise and the text passed to the report are joined with " | " unless
// they are equal. The line break right after "disk full" shows that nothing was added to it.
TEST_F(ErrorSystemTest, SameMessageFromBothSourcesIsShownOnce) {
    RecordErrorMessage("disk full");
    GenerateErrorLog("disk full", false);
    std::string report = ReadFile(LastErrorLogName);
    EXPECT_NE(report.find(DisplayLine("ErrorText", "disk full") + "\r\n"), std::string::npos)
        << report;
    RecordErrorMessage("inner");
    GenerateErrorLog("outer", false);
    report = ReadFile(LastErrorLogName);
    EXPECT_NE(report.find(DisplayLine("ErrorText", "outer | inner")), std::string::npos) << report;
}

TEST_F(ErrorSystemTest, PendingWorkerThreadErrorNamesTheSource) {
    TThreadErrorText sound;
    RegisterThreadErrorSlot("Sound thread", "Sound thread error:  ", &sound);
    sound.Set("no device");
    RecordErrorMessage("Sound thread error:  no device");
    // The slot still holds its text, so its name becomes the error type and its text takes the
    // place of "outer" at the front. The recorded message carries the prefix and therefore
    // differs, so it is shown as well.
    GenerateErrorLog("outer", false);
    ThreadErrorSlots().clear();
    std::string report = ReadFile(LastErrorLogName);
    EXPECT_NE(report.find(DisplayLine("ErrorType", "Sound thread")), std::string::npos) << report;
    EXPECT_NE(report.find(DisplayLine("ErrorText", "no device | Sound thread error:  no device")),
              std::string::npos)
        << report;
    // The report only looks at the slot: the error stays pending and can still be raised.
    EXPECT_EQ(sound.Peek(), "no device");
}

} // namespace
} // namespace kelm
