#include "core/archive/pak_globals.h"
#include "core/archive/pak_writer.h"
#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "net/address.h"
#include "net/multi_def.h"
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

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct ProcessEnded {
    int code;
    std::string message;
};

void ThrowOnProcessEnd(int code, const std::string& message) {
    throw ProcessEnded{code, message};
}

class KelmInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsGlobals();
        DebugLogReset();
        ErrorSystemReset();
        dir = folder_.Str();
        ExeDir = WritableFolder = dir;
        // The registry lives in the user's config folder: keep it inside the test's folder.
        setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
        steps = Recording();
    }
    void TearDown() override {
        DoGenerateErrorLog = nullptr;
        ResetParams();
        DebugLogReset();
        ErrorSystemReset();
        ExeDir.clear();
        WritableFolder.clear();
    }

    // Every step records its name (with its arguments); the command-line passes also run.
    TKelmInitSteps Recording() {
        TKelmInitSteps s = DefaultKelmInitSteps();
        auto rec = [this](const char* name) { return [this, name] { log.push_back(name); }; };
        s.GlobalInitialization = rec("GlobalInitialization");
        s.WritableTest = rec("WritableTest");
        s.CommandLineFirstPass = [this] {
            log.push_back("CommandLineFirstPass");
            ScanFirstPass();
        };
        s.ForceSingleCore = rec("ForceSingleCore");
        s.LoadForcedInstLang = rec("LoadForcedInstLang");
        s.ExtractQVResolution = [this](int32_t& w, int32_t& h) {
            log.push_back("ExtractQVResolution");
            w = 800;
            h = 600;
        };
        s.PrimaryScreenSize = [this](int32_t& w, int32_t& h) {
            log.push_back("PrimaryScreenSize");
            w = 1920;
            h = 1080;
        };
        s.CommandLineSecondPass = [this](int32_t& w, int32_t& h) {
            log.push_back("CommandLineSecondPass");
            CommandLineSecondPass(w, h);
        };
        s.ReloadForcedLanguage = rec("ReloadForcedLanguage");
        s.BuildTextBinWri = rec("BuildTextBinWri");
        s.ReadCommonOptions = rec("ReadCommonOptions");
        s.DisableMenuMusic = rec("DisableMenuMusic");
        s.InitDirectDraw = [this] {
            log.push_back("InitDirectDraw " + std::to_string(ScrWidth) + "x" +
                          std::to_string(ScrHeight));
        };
        s.HideSystemCursor = rec("HideSystemCursor");
        s.CreateConnLostForm = rec("CreateConnLostForm");
        s.AllowMenuMusicAndMouse = rec("AllowMenuMusicAndMouse");
        s.LoadCustomSettings = [this](bool notify) {
            log.push_back(std::string("LoadCustomSettings ") + (notify ? "true" : "false"));
        };
        s.KGUIStart = [this](int32_t w, int32_t h, bool) {
            log.push_back("KGUIStart " + std::to_string(w) + "x" + std::to_string(h));
        };
        s.TESTBUILD_KGUI = rec("TESTBUILD_KGUI");
        s.CheckForUpdates = rec("CheckForUpdates");
        s.Steam_Init = rec("Steam_Init");
        s.RefreshFrameTimers = rec("RefreshFrameTimers");
        s.CreateGameScreen = [this](int32_t w, int32_t h) {
            log.push_back("CreateGameScreen " + std::to_string(w) + "x" + std::to_string(h));
        };
        s.RunLua = [this](const std::string& statement) { log.push_back("Lua " + statement); };
        s.GetIPFromMS = [this](int32_t server, uint32_t id) {
            log.push_back("GetIPFromMS " + std::to_string(server) + " " + std::to_string(id));
            return server == 0 ? msAnswer0 : msAnswer1;
        };
        s.CauseWait = [this](uint32_t ms) { log.push_back("CauseWait " + std::to_string(ms)); };
        s.MsgLoop = [this] {
            log.push_back(std::string("MsgLoop strict=") + (StrictErrorSystem ? "1" : "0"));
            if (loopFailure) loopFailure();
        };
        s.HideActiveForm = [this] {
            log.push_back("HideActiveForm");
            return false;
        };
        s.ForgetActiveForm = rec("ForgetActiveForm");
        s.SendClanbaseClosing = rec("SendClanbaseClosing");
        s.SendStatisticsClosing = rec("SendStatisticsClosing");
        realCrashLog = s.CrashLog;
        s.CrashLog = [this](const std::string& message, const std::string& x) {
            log.push_back("CrashLog " + message);
            if (useRealCrashLog) realCrashLog(message, x);
        };
        s.DoneMulti = rec("DoneMulti");
        s.Uklid = [this](bool normal) {
            log.push_back(std::string("Uklid ") + (normal ? "true" : "false"));
        };
        s.FreeGameScreen = rec("FreeGameScreen");
        s.CloseGameEngine = rec("CloseGameEngine");
        s.KGUIClose = [this] {
            log.push_back("KGUIClose");
            if (cleanupFails) throw std::runtime_error("GUI refused to close");
        };
        s.CloseMainLua = rec("CloseMainLua");
        s.FreeCustomTextures = rec("FreeCustomTextures");
        s.KillWindow = rec("KillWindow");
        s.FlushLog = rec("FlushLog");
        s.SetBPPEnd = rec("SetBPPEnd");
        s.AbortAutoShutdown = rec("AbortAutoShutdown");
        s.fogobj_reset_all = rec("fogobj_reset_all");
        s.FatalExit = [this](const std::string& text) { log.push_back("FatalExit " + text); };
        s.Terminate = [this](int code) { log.push_back("Terminate " + std::to_string(code)); };
        return s;
    }

    std::vector<std::string> Run(std::vector<std::string> params) {
        params.insert(params.begin(), "kelmfull");
        SetParams(params);
        log.clear();
        KelmInit(steps);
        return log;
    }

    // The calls around the first action, which every normal run shares.
    std::vector<std::string> Expected(const std::vector<std::string>& firstAction,
                                      const std::string& resolution = "PrimaryScreenSize",
                                      const std::string& size = "1920x1080") {
        std::vector<std::string> e = {
            "GlobalInitialization",     "WritableTest",       "CommandLineFirstPass",
            "LoadForcedInstLang",       resolution,           "CommandLineSecondPass",
            "ReadCommonOptions",        "DisableMenuMusic",   "InitDirectDraw " + size,
            "HideSystemCursor",         "CreateConnLostForm", "AllowMenuMusicAndMouse",
            "LoadCustomSettings false", "KGUIStart " + size,  "TESTBUILD_KGUI",
            "CheckForUpdates",          "Steam_Init",         "RefreshFrameTimers",
            "CreateGameScreen " + size};
        e.insert(e.end(), firstAction.begin(), firstAction.end());
        for (const char* s :
             {"MsgLoop strict=0", "HideActiveForm", "SendClanbaseClosing", "SendStatisticsClosing",
              "Uklid true", "FreeGameScreen", "CloseGameEngine", "KGUIClose", "CloseMainLua",
              "FreeCustomTextures", "KillWindow", "FlushLog", "SetBPPEnd", "AbortAutoShutdown",
              "fogobj_reset_all"})
            e.push_back(s);
        return e;
    }

    test::TempFolder folder_;

    std::string dir;
    TKelmInitSteps steps;
    std::vector<std::string> log;
    std::function<void()> loopFailure;
    bool cleanupFails = false;
    bool useRealCrashLog = false;
    std::function<void(const std::string&, const std::string&)> realCrashLog;
    std::string msAnswer0 = "ERROR";
    std::string msAnswer1 = "ERROR";
};

TEST_F(KelmInitTest, PlainStartShowsTheLogosAfterASecond) {
    EXPECT_EQ(Run({}), Expected({"CauseWait 1000", "Lua FROMQV_DOLOGOS()"}));
    EXPECT_TRUE(StrictErrorSystem);
    EXPECT_EQ(InterfSide, 1);
    EXPECT_TRUE(VOkne);
    EXPECT_TRUE(WindowFullScreen);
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
        ResetSettingsGlobals();
        EXPECT_EQ(Run(c.params), Expected(c.action)) << c.params[0];
    }
}

TEST_F(KelmInitTest, JoinRunsTheJoinStatementWithTheQuotedCodeAndPassword) {
    MyPassword = "se]=====cret";
    auto log = Run({"/J", "x", "10.0.0.5:2000"});
    auto e = Expected({"JOIN"});
    ASSERT_EQ(log.size(), e.size());
    const size_t at = std::find(e.begin(), e.end(), "JOIN") - e.begin();
    // Port 2000 (07D0), two random digits, 10.0.0.5, two random digits, family 2.
    const std::regex join(R"(Lua FROMQV_MULTIPLAYER_DOJOINROOM\(\[=====\[([0-9A-F]{20})\]=====\],)"
                          R"(\[=====\[se\]====cret\]=====\]\);)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(log[at], m, join)) << log[at];
    EXPECT_EQ(m[1].str(), GetWSAID(GameZoneHostIP).substr(0, 4) + m[1].str().substr(4, 2) +
                              GetWSAID(GameZoneHostIP).substr(6, 8) + m[1].str().substr(14, 2) +
                              GetWSAID(GameZoneHostIP).substr(16, 4));
    e[at] = log[at];
    EXPECT_EQ(log, e);
}

TEST_F(KelmInitTest, MasterServerJoinAsksBothServersAndDropsTheJoinWithoutAnAddress) {
    auto log = Run({"MPJOIN", "12-34"});
    EXPECT_EQ(log, Expected({"GetIPFromMS 0 12", "GetIPFromMS 1 34"}));
    ResetSettingsGlobals();
    msAnswer0 = "not an address";
    msAnswer1 = "10.1.2.3";
    log = Run({"MPJOIN", "12-34"});
    auto e = Expected({"GetIPFromMS 0 12", "GetIPFromMS 1 34", "JOIN"});
    ASSERT_EQ(log.size(), e.size());
    const size_t at = std::find(e.begin(), e.end(), "JOIN") - e.begin();
    EXPECT_EQ(log[at].rfind("Lua FROMQV_MULTIPLAYER_DOJOINROOM([=====[", 0), 0u) << log[at];
    EXPECT_EQ(NetAddrToString(GameZoneHostIP, true), "10.1.2.3:27963");
}

TEST_F(KelmInitTest, SettingsAndSwitchesShapeTheStart) {
    QVResolution = "800 600";
    ForceInstLang = "GER";
    auto log = Run({"singlecore", "TXTBINTOTXT", "SKIP"});
    auto e = Expected({"CauseWait 1000"}, "ExtractQVResolution", "800x600");
    e.insert(e.begin() + 3, "ForceSingleCore");
    auto second = std::find(e.begin(), e.end(), "CommandLineSecondPass");
    second = e.insert(second + 1, "ReloadForcedLanguage");
    e.insert(second + 1, "BuildTextBinWri");
    EXPECT_EQ(log, e);
    // CUSTOMRES overrides the settings file; a windowed kelm.ini gives a window.
    ResetSettingsGlobals();
    INIWindowed = true;
    QVResolution = "800 600";
    log = Run({"CUSTOMRES", "640", "480", "SKIP"});
    EXPECT_EQ(log, Expected({"CauseWait 1000"}, "ExtractQVResolution", "640x480"));
    EXPECT_FALSE(WindowFullScreen);
    EXPECT_EQ(ScrWidth, 640);
}

TEST_F(KelmInitTest, ExceptionInTheLoopTakesTheCrashBranchAndEndsWithTheCrashCode) {
    PDebugInit({"kelm"});
    useRealCrashLog = true;
    loopFailure = [] { throw Exception("boom in loop"); };
    platform::ScopedDialogScript boxes;
    auto log = Run({"SKIP"});
    const std::vector<std::string> expectedTail = {"MsgLoop strict=0", "CrashLog boom in loop",
                                                   "Uklid false",      "FreeGameScreen",
                                                   "CloseGameEngine",  "KGUIClose",
                                                   "CloseMainLua",     "FreeCustomTextures",
                                                   "KillWindow",       "FlushLog",
                                                   "SetBPPEnd",        "AbortAutoShutdown",
                                                   "Terminate 3"};
    EXPECT_EQ(std::vector<std::string>(log.end() - 13, log.end()), expectedTail);
    EXPECT_TRUE(StrictErrorSystem);
    EXPECT_EQ(ReadFile(dir + "debug/LOG_" + ComputerName + "_Crash.txt"),
              "Crash:\r\n-> boom in loop\r\nEntering CleanUp sequence.\r\n");
    std::string report = ReadFile(dir + "Error_Logs/ErrorLog0000.txt");
    EXPECT_NE(report.find("boom in loop"), std::string::npos) << report;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error Report");
}

TEST_F(KelmInitTest, ForeignExceptionBeforeTheDisplayIsACrashNotASilentEnd) {
    // Only the project's exceptions pass the error system's hook; anything else thrown during
    // the start-up (strict mode) must still be reported and end the process as a crash.
    struct Case {
        std::function<void()> fail;
        const char* message;
    } cases[] = {
        {[] { throw std::runtime_error("settings folder vanished"); }, "settings folder vanished"},
        {[] { throw 42; }, "Unknown Error"},
    };
    int n = 0;
    for (const auto& c : cases) {
        ErrorSystemReset();
        PDebugInit({"kelm"});
        CrashReportInit({"kelmfull"});
        steps.CommandLineSecondPass = [&](int32_t&, int32_t&) {
            log.push_back("CommandLineSecondPass");
            c.fail();
        };
        platform::ScopedDialogScript boxes;
        auto got = Run({"SKIP"});
        const std::vector<std::string> tail = {"CommandLineSecondPass", "Terminate 3"};
        EXPECT_EQ(std::vector<std::string>(got.end() - 2, got.end()), tail) << c.message;
        std::string report =
            ReadFile(dir + "Error_Logs/ErrorLog000" + std::to_string(n++) + ".txt");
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
        std::function<bool()> hide;
        std::vector<std::string> afterLoop;
    } cases[] = {
        {"stays", [] { return true; }, {}},
        {"fails", []() -> bool { throw std::runtime_error("hide failed"); }, {"HideActiveForm"}},
    };
    cases[0].afterLoop.assign(1000, "HideActiveForm");
    cases[0].afterLoop.push_back("ForgetActiveForm");
    for (auto& c : cases) {
        steps.HideActiveForm = [&] {
            log.push_back("HideActiveForm");
            return c.hide();
        };
        auto got = Run({"SKIP"});
        auto e = Expected({"CauseWait 1000"});
        auto hide = std::find(e.begin(), e.end(), "HideActiveForm");
        hide = e.erase(hide);
        e.insert(hide, c.afterLoop.begin(), c.afterLoop.end());
        EXPECT_EQ(got, e) << c.name;
        EXPECT_TRUE(StrictErrorSystem) << c.name;
    }
}

TEST_F(KelmInitTest, FailingCleanupAfterACrashEndsWithTheFatalBox) {
    loopFailure = [] { throw std::runtime_error("boom"); };
    cleanupFails = true;
    auto log = Run({"SKIP"});
    const std::vector<std::string> expectedTail = {
        "CrashLog boom", "Uklid false", "FreeGameScreen",    "CloseGameEngine",
        "KGUIClose",     "SetBPPEnd",   "AbortAutoShutdown", "FatalExit [!] "};
    EXPECT_EQ(std::vector<std::string>(log.end() - 8, log.end()), expectedTail);
}

TEST_F(KelmInitTest, FailingCleanupAfterANormalEndIsIgnored) {
    cleanupFails = true;
    multi_running = true;
    auto log = Run({"SKIP"});
    const std::vector<std::string> expectedTail = {
        "SendClanbaseClosing", "SendStatisticsClosing", "DoneMulti", "Uklid true",
        "FreeGameScreen",      "CloseGameEngine",       "KGUIClose", "SetBPPEnd",
        "AbortAutoShutdown",   "fogobj_reset_all"};
    EXPECT_EQ(std::vector<std::string>(log.end() - 10, log.end()), expectedTail);
    EXPECT_FALSE(multi_running);
}

TEST_F(KelmInitTest, ReadOnlyGameFolderMovesWritableFilesToTheUserDataFolder) {
    std::ofstream(dir + "file") << "x";
    ExeDir = dir + "file/"; // not a folder: nothing can be created below it
    setenv("XDG_DATA_HOME", (dir + "data").c_str(), 1);
    WritableTest();
    EXPECT_EQ(WritableFolder, dir + "data/kelmfront/");
    EXPECT_FALSE(fs::exists(WritableFolder + "testlog.txt"));
    unsetenv("XDG_DATA_HOME");
}

TEST_F(KelmInitTest, NothingWritableShowsTheBoxAndEnds) {
    std::ofstream(dir + "file") << "x";
    ExeDir = dir + "file/";
    setenv("XDG_DATA_HOME", (dir + "file/data").c_str(), 1);
    platform::ScopedDialogScript boxes;
    auto previous = platform::SetProcessEndHook(ThrowOnProcessEnd);
    try {
        WritableTest();
        ADD_FAILURE() << "the process should end";
    } catch (const ProcessEnded& e) {
        EXPECT_NE(e.code, 0);
    }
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

} // namespace
} // namespace kelm
