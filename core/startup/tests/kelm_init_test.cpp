/*
 * Runs the start-up sequence with recording steps and compares the calls it made, in order, with
 * the list wanted for a given command line, set of globals or failure. Run returns that list, and
 * Expected builds the list of an undisturbed start, which a test edits where its case differs.
 * Failures are thrown from a step or from the message loop, so the crash branch, the clean-up and
 * the way the process ends appear as the last entries. Settings and flags are process-wide
 * globals, so a value left by one run can reach the next unless it is reset.
 */
#include "core/archive/pak_globals.h"
#include "core/archive/pak_writer.h"
#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/diag/serr.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/startup/tests/kelm_init_fixture.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the carriage returns that the log comparisons spell out. A file that cannot be
// opened gives an empty string, so a missing log fails its comparison instead of throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Carries an exit out of the code under test. It does not derive from std::exception, so a handler
// for that type lets it pass.
struct ProcessEnded {
    int code;
    std::string message;
};

// Throwing keeps control from returning to the code that asked for the end, while the test process
// lives on.
void ThrowOnProcessEnd(int code, const std::string& message) {
    throw ProcessEnded{code, message};
}

TEST_F(KelmInitTest, PlainStartShowsTheLogosAfterASecond) {
    // Without SKIP the one-second wait is followed by the Lua call for the logos; with SKIP, as
    // the other tests expect, only the wait remains.
    EXPECT_EQ(Run({}), Expected({"CauseWait 1000", "Lua FROMQV_DOLOGOS()"}));
    // Strict mode is off while the message loop runs (the crash test sees strict=0 there), so it
    // has to be on again by the time the run returns.
    EXPECT_TRUE(StrictErrorSystem);
    EXPECT_EQ(InterfSide, 1);
    EXPECT_TRUE(VOkne);
    EXPECT_TRUE(WindowFullScreen);
}

// The game drops the reports of its Lua functions from the writable-folder test on; the Lua
// developer build's step, run right after, keeps them.
TEST_F(KelmInitTest, TheScriptErrorChannelIsOffUnlessTheBuildSwitchesItOn) {
    // Set first, so that finding it false afterwards can only come from the run itself.
    SError_Allowed = true;
    Run({});
    EXPECT_FALSE(SError_Allowed);
    // Logs its name as well as setting the flag, so that its place in the order can be checked.
    steps.ScriptErrorChannel = [this] {
        log.push_back("ScriptErrorChannel");
        SError_Allowed = true;
    };
    const std::vector<std::string> run = Run({});
    EXPECT_TRUE(SError_Allowed);
    // Stops the test before entries 1 and 2 are read from a list that is too short.
    ASSERT_GE(run.size(), 3u);
    EXPECT_EQ(run[1], "WritableTest");
    EXPECT_EQ(run[2], "ScriptErrorChannel");
    // The flag is a global, so it is left on even if the run above did not switch it on.
    SError_Allowed = true;
}

TEST_F(KelmInitTest, FirstActionFollowsTheCommandLine) {
    struct Case {
        std::vector<std::string> params;
        std::vector<std::string> action;
    } cases[] = {
        {{"/H"}, {"Lua FROMQV_MULTIPLAYER_HOSTGAME();"}},
        {{"QVLINK", "77"}, {"Lua FROMQV_MULTIPLAYER_OPEN();"}},
        {{"SKIP"}, {"CauseWait 1000"}},
        // The host wins over everything after it.
        {{"QVLINK", "1", "/H"}, {"Lua FROMQV_MULTIPLAYER_HOSTGAME();"}},
    };
    for (const auto& c : cases) {
        // The settings outlive a run; without the reset a row could inherit the choice of the row
        // before it.
        ResetSettingsGlobals();
        // The first parameter labels a failure, so each row needs at least one.
        EXPECT_EQ(Run(c.params), Expected(c.action)) << c.params[0];
    }
}

TEST_F(KelmInitTest, SettingsAndSwitchesShapeTheStart) {
    QVResolution = "800 600";
    // A forced language makes the run reload the texts after the second command line pass, before
    // TXTBINTOTXT has them dumped.
    ForceInstLang = "GER";
    auto calls = Run({"singlecore", "TXTBINTOTXT", "SKIP"});
    auto e = Expected({"CauseWait 1000"}, "ExtractQVResolution", "800x600");
    // Position 3 counts from zero, so a step added at the very start of the expected list shifts
    // it.
    e.insert(e.begin() + 3, "ForceSingleCore");
    auto second = std::find(e.begin(), e.end(), "CommandLineSecondPass");
    // Inserting can move the vector's storage, so the returned iterator replaces the old one. The
    // result reads CommandLineSecondPass, ReloadForcedLanguage, BuildTextBinWri.
    second = e.insert(second + 1, "ReloadForcedLanguage");
    e.insert(second + 1, "BuildTextBinWri");
    EXPECT_EQ(calls, e);
    // CUSTOMRES overrides the settings file; a windowed kelm.ini gives a window.
    ResetSettingsGlobals();
    INIWindowed = true;
    QVResolution = "800 600";
    // CUSTOMRES takes the next two parameters as width and height, and SKIP behind them is still
    // recognised.
    calls = Run({"CUSTOMRES", "640", "480", "SKIP"});
    EXPECT_EQ(calls, Expected({"CauseWait 1000"}, "ExtractQVResolution", "640x480"));
    EXPECT_FALSE(WindowFullScreen);
    EXPECT_EQ(ScrWidth, 640);
}

TEST_F(KelmInitTest, ExceptionInTheLoopTakesTheCrashBranchAndEndsWithTheCrashCode) {
    PDebugInit({"kelm"});
    // The crash log is written for real here, since the text of its file is compared below.
    useRealCrashLog = true;
    loopFailure = [] { throw Exception("boom in loop"); };
    platform::ScopedDialogScript boxes;
    auto calls = Run({"SKIP"});
    // The failure is logged before any clean-up step, and Terminate comes last. Uklid receives
    // false here but true after a normal end.
    const std::vector<std::string> expectedTail = {"MsgLoop strict=0", "CrashLog boom in loop",
                                                   "Uklid false",      "FreeGameScreen",
                                                   "CloseGameEngine",  "KGUIClose",
                                                   "CloseMainLua",     "FreeCustomTextures",
                                                   "KillWindow",       "FlushLog",
                                                   "SetBPPEnd",        "AbortAutoShutdown",
                                                   "Terminate 3"};
    // 13 is the length of expectedTail; the two must change together.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 13, calls.end()), expectedTail);
    EXPECT_TRUE(StrictErrorSystem);
    EXPECT_EQ(ReadFile(dir + "debug/LOG_" + ComputerName + "_Crash.txt"),
              "Crash:\r\n-> boom in loop\r\nEntering CleanUp sequence.\r\n");
    std::string report = ReadFile(dir + "Error_Logs/ErrorLog0000.txt");
    EXPECT_NE(report.find("boom in loop"), std::string::npos) << report;
    // Exactly one box: the error must not be shown again on its way through the handlers.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error Report");
}

TEST_F(KelmInitTest, ForeignExceptionBeforeTheDisplayIsACrashNotASilentEnd) {
    // Only the project's exceptions pass the error system's hook; anything else thrown during
    // the start-up (strict mode) must still be reported and end the process as a crash.
    struct Case {
        // The second row throws an int, which carries no text, so the report has to fall back on a
        // fixed message.
        std::function<void()> fail;
        const char* message;
    } cases[] = {
        {[] { throw std::runtime_error("settings folder vanished"); }, "settings folder vanished"},
        {[] { throw 42; }, "Unknown Error"},
    };
    // Reports are numbered on and not overwritten: the first row reads ErrorLog0000.txt, the
    // second ErrorLog0001.txt.
    int n = 0;
    for (const auto& c : cases) {
        ErrorSystemReset();
        PDebugInit({"kelm"});
        CrashReportInit({"kelmfull"});
        // The step logs its name before it fails, so the tail below shows where the start broke
        // off.
        steps.CommandLineSecondPass = [&](int32_t&, int32_t&) {
            log.push_back("CommandLineSecondPass");
            c.fail();
        };
        platform::ScopedDialogScript boxes;
        auto got = Run({"SKIP"});
        const std::vector<std::string> tail = {"CommandLineSecondPass", "Terminate 3"};
        // Terminate follows the failing step directly; before the display no clean-up step is
        // expected between them.
        EXPECT_EQ(std::vector<std::string>(got.end() - 2, got.end()), tail) << c.message;
        std::string report =
            ReadFile(dir + "Error_Logs/ErrorLog000" + std::to_string(n++) + ".txt");
        // The padding after the label is part of the report's layout and must match space for
        // space.
        EXPECT_NE(report.find(std::string("ErrorText              : ") + c.message),
                  std::string::npos)
            << report;
        EXPECT_NE(ReadFile(dir + "debug/LOG_" + ComputerName + "_Crash.txt").find(c.message),
                  std::string::npos);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, "Error Report");
        DebugLogReset();
    }
}

TEST_F(KelmInitTest, AbortWhenAnArchiveCannotBeWrittenEndsNormallyWithoutACrashReport) {
    // Before the display (the archives of the start) and in the loop (a mod's archive).
    for (int inLoop = 0; inLoop < 2; ++inLoop) {
        ErrorSystemReset();
        PDebugInit({"kelm"});
        CrashReportInit({"kelmfull"});
        // This exception type has its own way out: it counts as a normal end, where other
        // exceptions lead to the crash code.
        const auto abort = [] { throw EPakWriteAborted("Unable to create file: Data1.QVP"); };
        if (inLoop)
            loopFailure = abort;
        else
            steps.CommandLineSecondPass = [&](int32_t&, int32_t&) {
                log.push_back("CommandLineSecondPass");
                abort();
            };
        platform::ScopedDialogScript boxes;
        auto got = Run({"SKIP"});
        // The whole list is searched, not just its tail, and by part of the line, because both
        // names are logged with text after them.
        for (const std::string& line : got) {
            EXPECT_EQ(line.find("Terminate"), std::string::npos) << line;
            EXPECT_EQ(line.find("CrashLog"), std::string::npos) << line;
        }
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_FALSE(std::filesystem::exists(dir + "Error_Logs/ErrorLog0000.txt"));
        loopFailure = nullptr;
        DebugLogReset();
    }
}

TEST_F(KelmInitTest, FormsThatWillNotGoAwayDoNotHoldUpANormalEnd) {
    // A form that stays on top after every hide is forgotten after the 1000th; a form whose hide
    // fails ends only that step. Either way the loop counts as ended normally.
    struct Case {
        const char* name;
        // True means the form is still on top, so the loop tries again; a throw leaves the loop at
        // the first try.
        std::function<bool()> hide;
        std::vector<std::string> afterLoop;
    } cases[] = {
        {"stays", [] { return true; }, {}},
        {"fails", []() -> bool { throw std::runtime_error("hide failed"); }, {"HideActiveForm"}},
    };
    // 1000 hides and one forget: the first row expects 1001 entries where a plain start has a
    // single hide.
    cases[0].afterLoop.assign(1000, "HideActiveForm");
    cases[0].afterLoop.push_back("ForgetActiveForm");
    for (auto& c : cases) {
        // Logging comes before the call, so a hide that throws is still counted.
        steps.HideActiveForm = [&] {
            log.push_back("HideActiveForm");
            return c.hide();
        };
        auto got = Run({"SKIP"});
        auto e = Expected({"CauseWait 1000"});
        auto hide = std::find(e.begin(), e.end(), "HideActiveForm");
        // erase returns the place behind the removed entry, which is where the row's own entries
        // go in.
        hide = e.erase(hide);
        e.insert(hide, c.afterLoop.begin(), c.afterLoop.end());
        EXPECT_EQ(got, e) << c.name;
        EXPECT_TRUE(StrictErrorSystem) << c.name;
    }
}

TEST_F(KelmInitTest, FailingCleanupAfterACrashEndsWithTheFatalBox) {
    loopFailure = [] { throw std::runtime_error("boom"); };
    cleanupFails = true;
    auto calls = Run({"SKIP"});
    // Compared with a crash whose clean-up works, CloseMainLua, FreeCustomTextures, KillWindow and
    // FlushLog are missing after KGUIClose. SetBPPEnd and AbortAutoShutdown still run, and
    // FatalExit takes the place of Terminate 3.
    const std::vector<std::string> expectedTail = {
        "CrashLog boom", "Uklid false", "FreeGameScreen",    "CloseGameEngine",
        "KGUIClose",     "SetBPPEnd",   "AbortAutoShutdown", "FatalExit [!] "};
    EXPECT_EQ(std::vector<std::string>(calls.end() - 8, calls.end()), expectedTail);
}

TEST_F(KelmInitTest, FailingCleanupAfterANormalEndIsIgnored) {
    cleanupFails = true;
    // A running network game has to be closed before the clean-up starts, and the flag must be off
    // afterwards even though the clean-up fails.
    multi_running = true;
    auto calls = Run({"SKIP"});
    // The clean-up breaks off after KGUIClose as in the crash case, but the run then goes on to
    // fogobj_reset_all instead of FatalExit.
    const std::vector<std::string> expectedTail = {
        "SendClanbaseClosing", "SendStatisticsClosing", "DoneMulti", "Uklid true",
        "FreeGameScreen",      "CloseGameEngine",       "KGUIClose", "SetBPPEnd",
        "AbortAutoShutdown",   "fogobj_reset_all"};
    EXPECT_EQ(std::vector<std::string>(calls.end() - 10, calls.end()), expectedTail);
    EXPECT_FALSE(multi_running);
}

TEST_F(KelmInitTest, ReadOnlyGameFolderMovesWritableFilesToTheUserDataFolder) {
    std::ofstream(dir + "file") << "x";
    ExeDir = dir + "file/"; // not a folder: nothing can be created below it
    // The last argument, 1, replaces a value the environment may already have. WritableTest adds
    // kelmfront/ to this folder.
    setenv("XDG_DATA_HOME", (dir + "data").c_str(), 1);
    WritableTest();
    EXPECT_EQ(WritableFolder, dir + "data/kelmfront/");
    // The probe file must not stay behind in the folder that was chosen.
    EXPECT_FALSE(fs::exists(WritableFolder + "testlog.txt"));
    unsetenv("XDG_DATA_HOME");
}

TEST_F(KelmInitTest, NothingWritableShowsTheBoxAndEnds) {
    std::ofstream(dir + "file") << "x";
    ExeDir = dir + "file/";
    // Both candidates now lie below a plain file, so neither the game folder nor the user data
    // folder can be created.
    setenv("XDG_DATA_HOME", (dir + "file/data").c_str(), 1);
    platform::ScopedDialogScript boxes;
    auto previous = platform::SetProcessEndHook(ThrowOnProcessEnd);
    try {
        WritableTest();
        // Reached only if WritableTest returns, which it must not do when nothing can be written.
        ADD_FAILURE() << "the process should end";
    } catch (const ProcessEnded& e) {
        EXPECT_NE(e.code, 0);
    }
    // Put back before the first ASSERT, which would leave the test at once and keep the throwing
    // hook installed.
    platform::SetProcessEndHook(previous);
    unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Information");
    EXPECT_EQ(boxes.Boxes()[0].text,
              "This program cannot be run directly from CD or from read-only network location. "
              "Please copy content of CD to any empty directory on your hard drive and run it from "
              "there.");
    EXPECT_NE(boxes.Boxes()[0].flags & platform::MB_ICONINFORMATION, 0u);
}

TEST_F(KelmInitTest, StepsBeforeTheStartGoToTheTimesLogAheadOfItsFirstStep) {
    // The modules' start runs before the logs can be written: its line waits for the first step.
    const bool logs = UseLogsInFinal;
    UseLogsInFinal = true;
    PDebugInit({"kelm"});
    bool ran = false;
    TimeEarlyStartupStep("ModuleInitialization", [&] { ran = true; });
    Run({"SKIP"});
    // Flushed before the file is read, or lines could still be waiting in memory.
    FlushLog();
    EXPECT_TRUE(ran);
    const std::string times = ReadFile(dir + "debug/LOG_" + ComputerName + "_times.txt");
    const size_t early = times.find("Start-up step ModuleInitialization: ");
    const size_t first = times.find("Start-up step GlobalInitialization: ");
    // npos is the largest size_t, so a missing line would distort the comparison of positions;
    // these two checks stop the test first.
    ASSERT_NE(early, std::string::npos) << times;
    ASSERT_NE(first, std::string::npos) << times;
    EXPECT_LT(early, first);
    // Searching from one past the first hit can only find a second copy of the line.
    EXPECT_EQ(times.find("Start-up step ModuleInitialization", early + 1), std::string::npos)
        << "the line is written once";
    UseLogsInFinal = logs;
    DebugLogReset();
}

} // namespace
} // namespace kelm
