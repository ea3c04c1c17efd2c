// The two start-up passes over the command line, with supplied parameter vectors.
#include "core/diag/debug_log.h"
#include "core/startup/command_line.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/startup/tests/command_line_fixture.h"
#include "platform/float_control.h"
#include "platform/process.h"

#include <fenv.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelm {
namespace {

// Index 0 is the program name, which Params puts in front and ParamCount leaves out. Three words
// therefore give a count of 3 and valid indexes 0 to 3.
TEST_F(CommandLine, ParamStrAndCountOverASuppliedVector) {
    Params({"WINDOW", "core", "2"});
    EXPECT_EQ(ParamCount(), 3);
    EXPECT_EQ(ParamStr(0), "kelmfull");
    EXPECT_EQ(ParamStr(3), "2");
    // Indexes past the end and below zero read as empty text, which is how a missing argument
    // after a word appears to the passes.
    EXPECT_EQ(ParamStr(4), "");
    EXPECT_EQ(ParamStr(-1), "");
    // Both searches ignore the case of the supplied words: "Core" finds "core" and "window" finds
    // "WINDOW".
    EXPECT_TRUE(FindParamLower("Core"));
    EXPECT_TRUE(FindParamUpper("window"));
    EXPECT_FALSE(FindParamUpper("/H"));
    ResetParams(); // the process's own parameters: this test program
    EXPECT_NE(ParamStr(0).find("core_startup_tests"), std::string::npos);
}

// Each row gives the words, then the expected MultiCore and SingleCore_Core. The core defaults to
// 1, and a value that is missing or not a number gives 1 as well. Where words contradict each
// other the later one wins: "core 0 core 3" ends at 3.
TEST_F(CommandLine, FirstPassTable) {
    struct Case {
        std::vector<std::string> words;
        bool multiCore;
        int32_t core;
    };
    const Case cases[] = {
        {{}, true, 1},
        {{"singlecore"}, false, 1},
        {{"SingleCore", "core", "2"}, false, 2},
        {{"core", "2"}, true, 2}, // alone it pins nothing
        {{"singlecore", "multicore"}, true, 1},
        {{"multicore", "singlecore"}, false, 1},
        {{"core", "x"}, true, 1},
        {{"core"}, true, 1},               // missing value reads as empty: 1
        {{"core", "singlecore"}, true, 1}, // the value is skipped, not a word
        {{"core", "0", "core", "3"}, true, 3},
    };
    for (const Case& c : cases) {
        // The pass changes just what its words name, so without the reset a row would inherit the
        // result of the row before.
        ResetSettingsGlobals();
        Params(c.words);
        ScanFirstPass();
        EXPECT_EQ(MultiCore, c.multiCore) << testing::PrintToString(c.words);
        EXPECT_EQ(SingleCore_Core, c.core) << testing::PrintToString(c.words);
    }
}

// The core number counts the set bits of the available mask from 0. It is not a bit position.
TEST_F(CommandLine, SingleCoreOrdinalPicksTheAvailableCore) {
    Params({"singlecore", "core", "2"});
    ScanFirstPass();
    EXPECT_EQ(SingleCoreMask(SingleCore_Core, 0b1111), 0b0100u); // the third available core
    // Available are bits 4 to 7, so number 2 is bit 6, which is 0b01000000.
    EXPECT_EQ(SingleCoreMask(SingleCore_Core, 0b11110000), 0b01000000u);
    ResetSettingsGlobals();
    Params({"singlecore"});
    ScanFirstPass();
    // With no "core" word the number is 1. The set bits of 0b1010 are 1 and 3, so the result is
    // bit 3.
    EXPECT_EQ(SingleCoreMask(SingleCore_Core, 0b1010), 0b1000u); // the second available core
}

TEST_F(CommandLine, SecondPassSwitchTable) {
    // The mixed case of these words shows that the second pass ignores case.
    Second({"LOG", "ticklog", "Skip", "BORDER", "TIMEDEMO", "DEVMODE", "NOLISTING", "CBTEST",
            "TXTBINTOTXT", "CENTERWINDOW", "LIMITMOUSE", "ENABLEFPSCOUNTER", "DISABLEVSYNC",
            "COMMPANELFORCESHORTCUTS"});
    EXPECT_TRUE(UseLogsInFinal);
    EXPECT_TRUE(UseTickLog);
    EXPECT_TRUE(SkipLogo);
    EXPECT_TRUE(WindowBorder);
    EXPECT_TRUE(Timedemo);
    EXPECT_TRUE(DeveloperMode);
    EXPECT_TRUE(MSNoListing);
    EXPECT_TRUE(CBTESTMODE);
    EXPECT_TRUE(TXTBINTOWRI);
    EXPECT_TRUE(CenterWindow);
    // Plain LIMITMOUSE sets a variable of its own and leaves LimitMouse2 off. LIMITMOUSE2 and
    // LIMITMOUSE3 are the words that turn that one on.
    EXPECT_TRUE(LimitMouse);
    EXPECT_FALSE(LimitMouse2);
    EXPECT_TRUE(EnableFPSCounter);
    EXPECT_TRUE(EnableNOVSYNC);
    EXPECT_TRUE(CommPanelForceShortcuts);
    EXPECT_EQ(width, 1920); // untouched without CUSTOMRES
    EXPECT_FALSE(GameZoneDoHost);

    // There is no reset before this call on purpose. The frame counter and EnableNOVSYNC are still
    // on from the first call, so the two opposite words are seen to switch them off.
    Second({"/H", "LIMITMOUSE3", "DISABLEFPSCOUNTER", "ENABLEVSYNC"});
    EXPECT_TRUE(GameZoneDoHost);
    EXPECT_TRUE(ExternalHost);
    EXPECT_TRUE(LimitMouse2);
    EXPECT_TRUE(LimitWithClipRect);
    EXPECT_FALSE(EnableFPSCounter);
    EXPECT_FALSE(EnableNOVSYNC);
    // LIMITMOUSE3 has just set LimitWithClipRect. The reset keeps that from carrying over into the
    // check that LIMITMOUSE2 leaves it off.
    ResetSettingsGlobals();
    Second({"LIMITMOUSE2"});
    EXPECT_TRUE(LimitMouse2);
    EXPECT_FALSE(LimitWithClipRect);
}

// The three results are the window flag, full-screen and border. WINDOW clears full-screen,
// WINDOWFULL after it sets it again, and WINDOWEX is WINDOW with a border.
TEST_F(CommandLine, WindowWordsTable) {
    struct Case {
        std::vector<std::string> words;
        bool vOkne, fullScreen, border;
    };
    const Case cases[] = {
        {{}, true, true, false},
        {{"WINDOW"}, true, false, false},
        {{"WINDOWFULL"}, true, true, false},
        {{"WINDOWEX"}, true, false, true},
        {{"WINDOW", "WINDOWFULL"}, true, true, false},
        {{"window"}, true, false, false},
    };
    for (const Case& c : cases) {
        ResetSettingsGlobals();
        // Starting from false proves that the words themselves turn the flag on. The row without
        // words has nothing to set it, so it starts from the expected true.
        VOkne = false; // the words set it, whatever it was
        if (c.words.empty()) VOkne = true;
        Second(c.words);
        EXPECT_EQ(VOkne, c.vOkne) << testing::PrintToString(c.words);
        EXPECT_EQ(WindowFullScreen, c.fullScreen) << testing::PrintToString(c.words);
        EXPECT_EQ(WindowBorder, c.border) << testing::PrintToString(c.words);
    }
}

// CUSTOMRES takes two arguments, and the scan must go on behind them, or WINDOW would be missed.
TEST_F(CommandLine, CustomResWithWindowGivesThatWindow) {
    Second({"CUSTOMRES", "800", "600", "WINDOW"});
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(VOkne);
    EXPECT_FALSE(WindowFullScreen);
}

TEST_F(CommandLine, ValuesAndSkips) {
    Second({"FORCEINSTLANG", "ger", "FORCEDUBBINGLANG", "cze", "MULTISAMPLE", "4", "CLANBASEURL",
            "http://league.test/", "CODEPAGE", "1250"});
    // Language codes are turned to upper case, while the address of CLANBASEURL is kept as typed.
    EXPECT_EQ(ForceInstLang, "GER");
    EXPECT_EQ(ForceDubbingLang, "CZE");
    EXPECT_EQ(QV_MultiSample, 4);
    EXPECT_EQ(ClanbaseURL, "http://league.test/");
    EXPECT_EQ(ForceCodePage, 1250);

    // A skipped argument is never a word; a CODEPAGE value is examined again.
    Second({"FORCEINSTLANG", "LOG", "CODEPAGE", "SKIP"});
    EXPECT_EQ(ForceInstLang, "LOG");
    EXPECT_FALSE(UseLogsInFinal);
    // "SKIP" is no number, so the code page becomes -1, and the same word then works as the switch
    // SKIP.
    EXPECT_EQ(ForceCodePage, -1);
    EXPECT_TRUE(SkipLogo);

    // 0 and 255 are the accepted ends of the range; the next test has -1 and 256 refused.
    Second({"MULTISAMPLE", "0"});
    EXPECT_EQ(QV_MultiSample, 0);
    Second({"MULTISAMPLE", "255"});
    EXPECT_EQ(QV_MultiSample, 255);
    // The empty value also replaces "LOG", which the call before had stored.
    Second({"FORCEINSTLANG"}); // missing argument reads as empty
    EXPECT_EQ(ForceInstLang, "");
}

// Each row must reach the process-end hook, which the fixture turns into an Ended exception. "6OO"
// is written with two letters O, and 639 and 16385 lie one step outside the permitted widths.
TEST_F(CommandLine, BadValuesEndTheStartUpWithNoBoxButTheReasonOnStandardError) {
    const std::vector<std::vector<std::string>> bad = {
        {"CUSTOMRES", "800"},
        {"CUSTOMRES", "wide", "600"},
        {"CUSTOMRES", "800", "6OO"},
        {"MULTISAMPLE", "four"},
        {"MULTISAMPLE", "256"},
        {"MULTISAMPLE", "-1"},
        {"MULTISAMPLE"},
        // Sizes no screen has: the game would run with no picture and no word.
        {"CUSTOMRES", "-1", "-1"},
        {"CUSTOMRES", "0", "0"},
        {"CUSTOMRES", "100000", "100000"},
        {"CUSTOMRES", "639", "480"},
        {"CUSTOMRES", "16385", "600"},
        // A join with no address to join.
        {"/J", "x"},
        {"/J"},
    };
    for (const auto& words : bad) {
        // Each capture has to be closed by GetCapturedStderr before the next one starts, so the
        // loop captures row by row.
        testing::internal::CaptureStderr();
        try {
            Second(words);
            ADD_FAILURE() << testing::PrintToString(words) << " did not end the start-up";
        } catch (const Ended& e) {
            // An empty hook message means that no box is shown. The reason goes to standard error
            // instead, as checked below.
            EXPECT_EQ(e.code, platform::kExitFatal);
            EXPECT_EQ(e.message, ""); // no box
        }
        // rfind with position 0 tests for a prefix: the message must begin with this text and name
        // the row's first word.
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("Bad start-up value: " + words[0] + " needs ", 0), 0u) << said;
    }
    testing::internal::CaptureStderr();
    // The missing height reads as empty text, so the expected message ends with an empty pair of
    // quotes.
    EXPECT_THROW(Second({"CUSTOMRES", "800"}), Ended);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Bad start-up value: CUSTOMRES needs a width and a height as whole numbers "
              "(CUSTOMRES 1280 720), not \"800\" \"\"\n");
    testing::internal::CaptureStderr();
    EXPECT_THROW(Second({"MULTISAMPLE", "300"}), Ended);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Bad start-up value: MULTISAMPLE needs a whole number from 0 to 255, not \"300\"\n");
}

TEST_F(CommandLine, ScreenSizesOutsideTheRangeEndTheStartUp) {
    testing::internal::CaptureStderr();
    // These values are valid numbers, so the range message applies, and it shows them without the
    // quotes used for unreadable ones.
    EXPECT_THROW(Second({"CUSTOMRES", "100000", "100000"}), Ended);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Bad start-up value: CUSTOMRES needs a width and a height from 640 x 480 to 16384 x "
              "16384, not 100000 x 100000\n");
    // The largest width together with the smallest height shows that both bounds are inclusive.
    Second({"CUSTOMRES", "16384", "480"});
    EXPECT_EQ(width, 16384);
    // The same bound for the settings' resolution.
    QVResolution = "65536x65536";
    // The settings path reports through the same hook but names the Resolution key and repeats its
    // text instead of naming CUSTOMRES.
    int32_t w = 0, h = 0;
    testing::internal::CaptureStderr();
    EXPECT_THROW(ExtractQVResolution(w, h), Ended);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Bad start-up value: Resolution=65536x65536 in the settings needs a size from 640 x "
              "480 to 16384 x 16384\n");
    QVResolution.clear();
}

TEST_F(CommandLine, MaskExceptionsMasksAllSix) {
    // Two exceptions are unmasked first, and the check below confirms it. Otherwise the test would
    // also pass on a process where they had been masked from the start.
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    EXPECT_FALSE(platform::FloatingPointExceptionsMasked());
    Second({"MASKEXCEPTIONS"});
    EXPECT_TRUE(platform::FloatingPointExceptionsMasked());
}

// The real first pass, in a child process so that this test program keeps all its processors:
// "singlecore core 2" pins to the third available processor, or, where there are fewer, to the
// lowest one.
TEST_F(CommandLine, FirstPassPinsTheRealProcess) {
    // Affinity belongs to the running process and would stay narrowed for the tests that follow,
    // hence the child.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 10 when the mask could not be read, 11 when the
    // pinned mask is not the expected one. It leaves with _exit, so it runs no exit handlers and
    // flushes no buffers copied from the parent.
    if (child == 0) {
        Params({"singlecore", "core", "2"});
        uint64_t process = 0, system = 0;
        if (!platform::GetProcessAffinityMask(process, system)) _exit(10);
        // The available mask was read before this call, because afterwards the process is already
        // pinned. SingleCoreMask then gives the expected bit from that mask.
        CommandLineFirstPass();
        uint64_t after = 0;
        platform::GetProcessAffinityMask(after, system);
        _exit(after == SingleCoreMask(2, static_cast<uint32_t>(system)) ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal must fail
    // here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

using CommandLineDeathTest = CommandLine;

TEST_F(CommandLineDeathTest, RealEndingsUseNonZeroCodes) {
    // Without the hook the real ending runs instead of the exception. TearDown puts the earlier
    // hook back.
    platform::SetProcessEndHook(nullptr);
    setenv("KELM_NO_DIALOGS", "1", 1); // run by hand on a desktop, no box may wait
    EXPECT_EXIT(Second({"CUSTOMRES", "800"}), testing::ExitedWithCode(2),
                "^Bad start-up value: CUSTOMRES needs ");
}

} // namespace
} // namespace kelm
