// Crash reports of a real dying program (a null write, an uncaught exception, our own error in
// strict mode, an abort, the watchdog): the first free file number, every section, stack lines
// naming our sources and lines, exit code 3; and the parts of a report written here: the plain
// values, the module list and the stamp line.
#include "core/diag/crash_report.h"
#include "core/diag/error_system.h"
#include "core/diag/exe_map.h"
#include "core/diag/module_info.h"
#include "core/diag/tests/diag_test_util.h"
#include "core/diag/thread_errors.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelm {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CrashProgram : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        home_ = fs::path(testing::TempDir()) /
                ("kelm-crash-" + std::string(GetParam()) + "-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_ / "Error_Logs");
    }
    void TearDown() override { fs::remove_all(home_); }

    // Runs the crasher; its exit code (or 128 + the signal that ended it).
    int Run(const std::vector<std::string>& words) {
        std::vector<std::string> args = {KELM_CRASHER};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"KELM_HOME=" + home_.string() + "/", "KELM_NO_DIALOGS=1",
                                        "CI=1", "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    fs::path home_;
};

TEST_P(CrashProgram, WritesTheNextFreeReportWithEverySectionAndEndsWithThree) {
    for (const char* taken : {"ErrorLog0000.txt", "ErrorLog0001.txt"})
        std::ofstream(home_ / "Error_Logs" / taken) << "taken";
    const std::string how = GetParam();
    EXPECT_EQ(Run({how, "/J", "1234", "10.0.0.5", "SKIP", "name\r\nStack : forged"}), 3);
    const fs::path report = home_ / "Error_Logs" / "ErrorLog0002.txt";
    ASSERT_TRUE(fs::exists(report));
    const std::string text = ReadText(report);
    for (const char* line : {"General Info\r\n------------\r\n",
                             "Application            : ",
                             "TestBuild              : TEST BUILD - ",
                             "ModVer                 : ",
                             "ErrorType              : ",
                             "ErrorText              : ",
                             "Module                 : ",
                             "/j X X.X.X.X SKIP NAME\\r\\nSTACK : FORGED\r\n",
                             "ParamCount             : 6\r\n",
                             "Game Info\r\n---------\r\n",
                             "Multi.GameState        : Undef",
                             "MultiDef.MapName       : ",
                             "mission_number         : 0",
                             "end_the_mission_allowed : False",
                             "tick                   : 0",
                             "Random Stuff\r\n------------\r\n",
                             "MultiCore              : ",
                             "Windows Info\r\n------------\r\n",
                             "Product                : ",
                             "Win32MajorVersion      : ",
                             "ServicePackMinor       : 0",
                             "Physical Memory        : ",
                             "CPU Name               : ",
                             "CPU Clock              : ",
                             "Current CPU Clock      : "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    std::string upper = how;
    for (char& c : upper)
        c = char(std::toupper(c));
    EXPECT_NE(text.find("Params                 : " + upper + " /j X X.X.X.X"), std::string::npos);
    EXPECT_EQ(text.find("\r\nSTACK : FORGED"), std::string::npos) << "a value stays one line";
    EXPECT_EQ(text.find("10.0.0.5"), std::string::npos);
    if (how != "watchdog") {
        EXPECT_NE(text.find("core/diag/tests/crasher/crasher.cpp ("), std::string::npos)
            << "a stack line names the source and line\n"
            << text;
    }
    if (how == "raise") {
        EXPECT_NE(text.find("ErrorText              : Crasher raised its own error"),
                  std::string::npos);
    }
    if (how == "watchdog") {
        EXPECT_NE(text.find("AutoShutdown: Kelmfront has taken too long to shutdown."),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, CrashProgram,
                         testing::Values("null", "throw", "raise", "abort", "watchdog"));

class CrashReportHere : public testing_util::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        OnExceptionRaised = ExceptionRaised;
        StrictErrorSystem = false;
        CPUSpdSampleMs = 5;
    }
    void TearDown() override {
        OnExceptionRaised = nullptr;
        CrashGameInfoHooks.clear();
        CPUSpdSampleMs = 500;
        TempFolderTest::TearDown();
    }
    std::string Report() {
        GenerateErrorLog("the end", false);
        return testing_util::ReadFile(LastErrorLogName);
    }
};

TEST_F(CrashReportHere, ErrorsFiveSecondsApartAreListedAndFifteenApartForgotten) {
    const auto raise = [](const char* text) {
        try {
            throw Exception(text);
        } catch (const Exception&) {
        }
    };
    raise("first error");
    SPastErrorsTime -= 5000;
    raise("second error");
    std::string text = Report();
    EXPECT_NE(text.find("Past Errors            : first error\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Past Stack             : "), std::string::npos);
    EXPECT_NE(text.find("ErrorText              : the end | second error\r\n"), std::string::npos);

    // An error fifteen seconds after the list was last extended forgets what it held.
    raise("third error");
    raise("fourth error");
    SPastErrorsTime -= 15000;
    SPastStackTime -= 15000;
    raise("fifth error");
    text = Report();
    EXPECT_EQ(text.find("third error"), std::string::npos) << text;
    EXPECT_NE(text.find("Past Errors            : fourth error\r\n"), std::string::npos);
}

TEST_F(CrashReportHere, TheGameStateComesFromItsOwnersAndTheLastThreadErrorWins) {
    CrashGameInfoHooks.push_back([](TCrashGameInfo& g) {
        g.GameState = 4;
        g.StatusText = "line one\r\nErrorType : forged";
        g.mission_number = 2;
        g.mission_campaign = 1;
        g.camp_names = {"Home", "Away"};
        g.mission_names = {"First", "Second"};
    });
    TThreadErrorText mouse, sound;
    RegisterThreadErrorSlot("Sound thread", "Sound thread error:  ", &sound);
    RegisterThreadErrorSlot("Mouse thread", "Mouse thread error: ", &mouse);
    mouse.Set("mouse gone");
    sound.Set("ERROR CODE: 340 : broken");
    const std::string text = Report();
    EXPECT_NE(text.find(DisplayLine("ErrorType", "Sound thread")), std::string::npos)
        << "the sound thread comes after the mouse";
    EXPECT_NE(text.find(DisplayLine("Multi.GameState", "Game")), std::string::npos);
    EXPECT_NE(text.find(DisplayLine("Multi.StatusText", "line one\\r\\nErrorType : forged")),
              std::string::npos);
    EXPECT_NE(text.find("camp_names[mission_campaign] : Away\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("mission_names[mission_number] : Second\r\n"), std::string::npos);
    mouse.Take();
    sound.Take();
}

TEST(CrashReportValues, ControlCharactersBecomeVisibleEscapes) {
    EXPECT_EQ(PlainValue("a\r\nb\tc\x01"), "a\\r\\nb\\tc\\x01");
    EXPECT_EQ(PlainValue("Name With Spaces"), "Name With Spaces");
}

TEST(CrashReportModules, TheProgramsModulesAreListedByAddress) {
    GetModuleInfo();
    ASSERT_FALSE(LoadedModuleInfo.empty());
    for (size_t i = 1; i < LoadedModuleInfo.size(); ++i)
        EXPECT_LT(LoadedModuleInfo[i - 1].BaseAddress, LoadedModuleInfo[i].BaseAddress);
    const auto self = reinterpret_cast<uintptr_t>(&GetModuleInfo);
    EXPECT_NE(GetModuleAddrInfo(self).find(" core_diag_tests"), std::string::npos);
    EXPECT_EQ(GetModuleAddrInfo(1), "");
    const std::string line = GetModuleInfoAsString(0);
    EXPECT_NE(line.find(" - "), std::string::npos);
}

} // namespace
} // namespace kelm
