/*
 * Tests the end of the program: the shutdown watchdog, the last frames of a static screen and the
 * quit signals. The watchdog, the frame procedure and the folders are process-wide, so the fixture
 * sets them up and clears them around each test. Cases that must end the process run in a
 * death-test child, and the parent checks its exit code. The longest one drives KelmInit with
 * replaced steps until the watchdog fires, then reads the report which the child left in the
 * temporary folder.
 */
#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "platform/tests/support/temp_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

class AppExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsGlobals();
        dir = folder_.Str();
        ExeDir = WritableFolder = dir;
    }
    // The watchdog is stopped first, because one left running would end the whole test program a
    // few seconds later.
    void TearDown() override {
        AbortAutoShutdown();
        UIDrawTickProc = nullptr;
        ExeDir.clear();
        WritableFolder.clear();
    }
    test::TempFolder folder_;
    std::string dir;
};

TEST_F(AppExitTest, OneWatchdogAtMostAndAShutdownInTimeStopsIt) {
    EXPECT_FALSE(AutoShutdownRunning());
    BeginAutoShutdown();
    // The second start must not add another watchdog: the single abort below has to leave none
    // running.
    BeginAutoShutdown();
    EXPECT_TRUE(AutoShutdownRunning());
    // A shutdown that finishes in time stops the watchdog; the process goes on.
    AbortAutoShutdown();
    EXPECT_FALSE(AutoShutdownRunning());
    // Aborting with no watchdog running must do nothing.
    AbortAutoShutdown();
}

TEST_F(AppExitTest, AStaticScreenDrawsFourFrames) {
    UpdateStaticScreen(); // no frame procedure: nothing to draw
    int frames = 0;
    // The counter is a local captured by reference, so TearDown has to clear the procedure before
    // another test can call it.
    UIDrawTickProc = [&] { return ++frames > 0; };
    UpdateStaticScreen();
    EXPECT_EQ(frames, 4);
}

TEST_F(AppExitTest, QuitSignalsAreKeptForTheMessageLoop) {
    InstallQuitSignals();
    // Taking a signal also clears it, so of the two calls after SIGTERM the first gives true and
    // the second false.
    EXPECT_FALSE(TakeQuitSignal());
    std::raise(SIGTERM);
    EXPECT_TRUE(TakeQuitSignal());
    EXPECT_FALSE(TakeQuitSignal());
    std::raise(SIGINT);
    EXPECT_TRUE(TakeQuitSignal());
}

TEST_F(AppExitTest, SecondQuitSignalBeforeTheLoopTookTheFirstEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // The exit with 0 is reached only if the second signal failed to end the process, and then the
    // expected code does not match.
    auto twice = [] {
        InstallQuitSignals();
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        std::_Exit(0);
    };
    // The code follows the shell's convention of 128 plus the signal number, here 128 + 15 = 143.
    EXPECT_EXIT(twice(), ::testing::ExitedWithCode(128 + SIGTERM), "");
}

using AppExitDeathTest = AppExitTest;

// The hang of six seconds must outlast the watchdog's five. A shorter sleep would let KelmInit
// return and the child exit with 0 instead of 3.
TEST_F(AppExitDeathTest, HangingShutdownEndsWithACrashReportAfterFiveSeconds) {
    GTEST_FLAG_SET(death_test_style, "fast");
    auto hang = [this] {
        setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
        SetParams({"kelmfull", "SKIP"});
        PDebugInit({"kelmfull"});
        TKelmInitSteps steps = DefaultKelmInitSteps();
        // No game data here: the archives have tests of their own.
        steps.GlobalInitialization = [] {};
        steps.CauseWait = [](uint32_t) {};
        steps.InitDirectDraw = [] {};
        // The player quits (the front end's quit starts the watchdog and the loop ends).
        steps.MsgLoop = [] { BeginAutoShutdown(); };
        // A worker thread that does not stop holds the engine's close for six seconds.
        steps.CloseGameEngine = [] {
            LastShutdownThread = "Sound";
            std::this_thread::sleep_for(std::chrono::seconds(6));
        };
        KelmInit(steps);
        std::_Exit(0);
    };
    EXPECT_EXIT(hang(), ::testing::ExitedWithCode(3), "");
    // The child wrote this file to the shared temporary folder, so the parent can read it after
    // the child has ended.
    std::ifstream f(dir + "Error_Logs/ErrorLog0000.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_NE(ss.str().find(
                  "AutoShutdown: Kelmfront has taken too long to shutdown. Last thread was Sound"),
              std::string::npos)
        << ss.str();
}

} // namespace
} // namespace kelm
