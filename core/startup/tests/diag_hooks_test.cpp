// The logs and crash reports learn the writable folder and the start-up's state through the
// start-up's functions, bound to the diagnostics' hooks as the programs' wiring binds them (for
// this test program by diag_environment.cpp).
#include "core/archive/pak_globals.h"
#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/diag/diag_folder.h"
#include "core/diag/error_system.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace kelm {
namespace {

// Both tests depend on the hooks bound by the test environment. The fixture leaves WritableFolder
// empty, so that the first question for the log folder has to choose it.
class DiagHooks : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsGlobals();
        ErrorSystemReset();
        dir = folder_.Str();
        ExeDir = dir;
        WritableFolder.clear();
        // Shortened from 500, the value that TearDown puts back.
        CPUSpdSampleMs = 5;
    }
    void TearDown() override {
        ResetSettingsGlobals();
        ErrorSystemReset();
        // These are put back one by one, in addition to the two reset functions. The online hook
        // must go because it refers to a local variable of its test.
        Multiplayer = false;
        InterfSide = 0;
        CrashReportOnlineHook = nullptr;
        CPUSpdSampleMs = 500;
        ExeDir.clear();
        WritableFolder.clear();
    }
    test::TempFolder folder_;
    std::string dir;
};

TEST_F(DiagHooks, LogsAndReportsGoToTheWritableFolderChosenOnFirstUse) {
    // This call must come first: it makes the choice which the next line then finds stored in
    // WritableFolder.
    EXPECT_EQ(DiagFolder(), dir);
    EXPECT_EQ(WritableFolder, dir);
    EXPECT_EQ(LogFolder(), dir + "debug/");
    EXPECT_EQ(GetLogName(), dir + "Error_Logs/ErrorLog0000.txt");
}

TEST_F(DiagHooks, TheReportShowsTheStartUpStateOfTheMomentItIsWritten) {
    ModName = "Odd";
    ModDir = "mods/Odd/";
    // The text and the number disagree on purpose. The expected "1.1a (1.5)" shows that the report
    // takes each from its own variable.
    ModVerS = "1.1a";
    ModVersion = 1.5f;
    DeveloperMode = true;
    OfficialMod = true;
    ModCBMode = false;
    MultiCore = false;
    // The values are set after SetUp and straight before the report, so a copy taken earlier could
    // not pass.
    InterfSide = 3;
    Multiplayer = true;
    std::pair<std::string, std::string> online;
    CrashReportOnlineHook = [&](const std::string& type, const std::string& text) {
        online = {type, text};
    };
    GenerateErrorLog("the end", false);
    EXPECT_EQ(LastErrorLogName, dir + "Error_Logs/ErrorLog0000.txt");
    const std::string report = test::ReadFile(LastErrorLogName);
    // Comparing with the line end included makes sure that a value is complete: "3" would not
    // match a line that continues with more digits.
    for (const std::string& line :
         {DisplayLine("Application", AppTitle), DisplayLine("Version", QV_VER),
          DisplayLine("ModName", "Odd"), DisplayLine("ModDir", "mods/Odd/"),
          DisplayLine("ModVer", "1.1a (1.5)"), DisplayLine("Multiplayer", "True"),
          DisplayLine("DeveloperMode", "True"), DisplayLine("ModCBMode", "False"),
          DisplayLine("OfficialMod", "True"), DisplayLine("InterfSide", "3"),
          DisplayLine("MultiCore", "False")})
        EXPECT_NE(report.find(line + "\r\n"), std::string::npos) << line << "\n" << report;
    EXPECT_EQ(AppTitle, "Kelmfront");
    // The online hook receives the error type and the bare text, not the formatted report.
    EXPECT_EQ(online, std::make_pair(std::string("Unknown"), std::string("the end")));
}

} // namespace
} // namespace kelm
