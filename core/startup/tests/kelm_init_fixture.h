// The start-up tests' fixture: a step table whose every step records its name, run over
// supplied command lines in a folder of its own. Shared with the multiplayer layer's tests of the
// join and host starts.
#pragma once

#include "core/archive/pak_globals.h"
#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelm {
namespace {

// Each test runs KelmInit through Run and compares the returned log with a list of entries,
// usually built by Expected. The recorders reach log, the flags and the canned answers through the
// fixture pointer when they are called, so a test may change those members, or replace single
// entries of steps, at any time before Run. For the same reason the table must not be used after
// the fixture is gone.
class KelmInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals belong to the whole process, so values left by an earlier test would
        // otherwise reach this one.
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
        // A callback left set here could still be called by a later test, after this fixture is
        // destroyed.
        DoGenerateErrorLog = nullptr;
        ResetParams();
        DebugLogReset();
        ErrorSystemReset();
        ExeDir.clear();
        WritableFolder.clear();
    }

    // Every step records its name (with its arguments); the command-line passes also run.
    TKelmInitSteps Recording() {
        // Starting from the default table means that a step not replaced below keeps its real
        // action. A step added to the table needs a recorder here too, or the tests will run it
        // for real.
        TKelmInitSteps s = DefaultKelmInitSteps();
        // The inner lambda keeps only the pointer to the name, which is fine for string literals
        // but not for a temporary string's buffer.
        auto rec = [this](const char* name) { return [this, name] { log.push_back(name); }; };
        s.GlobalInitialization = rec("GlobalInitialization");
        s.WritableTest = rec("WritableTest");
        // The real scan runs after the entry is logged, so the parameters given to Run take
        // effect.
        s.CommandLineFirstPass = [this] {
            log.push_back("CommandLineFirstPass");
            ScanFirstPass();
        };
        s.ForceSingleCore = rec("ForceSingleCore");
        s.LoadForcedInstLang = rec("LoadForcedInstLang");
        // This size differs from the 1920x1080 of PrimaryScreenSize, so the sizes logged by later
        // steps show which source was used.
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
        // The inner call is the free function, not this table entry, so it does not recurse. It
        // gets the same references and can change the size chosen before it.
        s.CommandLineSecondPass = [this](int32_t& w, int32_t& h) {
            log.push_back("CommandLineSecondPass");
            CommandLineSecondPass(w, h);
        };
        s.ReloadForcedLanguage = rec("ReloadForcedLanguage");
        s.BuildTextBinWri = rec("BuildTextBinWri");
        s.ReadCommonOptions = rec("ReadCommonOptions");
        s.DisableMenuMusic = rec("DisableMenuMusic");
        // This step takes no size, so the entry shows what the ScrWidth and ScrHeight globals hold
        // at that moment.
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
        // Server 0 answers with msAnswer0 and any other number with msAnswer1. The query is logged
        // before the answer is chosen.
        s.GetIPFromMS = [this](int32_t server, uint32_t id) {
            log.push_back("GetIPFromMS " + std::to_string(server) + " " + std::to_string(id));
            return server == 0 ? msAnswer0 : msAnswer1;
        };
        s.CauseWait = [this](uint32_t ms) { log.push_back("CauseWait " + std::to_string(ms)); };
        // The loop returns at once, which lets Run finish. The entry captures StrictErrorSystem as
        // it stands on entering the loop, and loopFailure, when set, then runs inside it, so an
        // exception it throws comes from the loop.
        s.MsgLoop = [this] {
            log.push_back(std::string("MsgLoop strict=") + (StrictErrorSystem ? "1" : "0"));
            if (loopFailure) loopFailure();
        };
        // The false answer matches Expected, where no ForgetActiveForm follows this entry.
        s.HideActiveForm = [this] {
            log.push_back("HideActiveForm");
            return false;
        };
        s.ForgetActiveForm = rec("ForgetActiveForm");
        s.SendClanbaseClosing = rec("SendClanbaseClosing");
        s.SendStatisticsClosing = rec("SendStatisticsClosing");
        // The default must be saved before the next assignment overwrites it, or useRealCrashLog
        // would have nothing to call.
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
        // Logging comes before the throw, so the entry shows that the step was reached even when
        // it fails.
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
        // FatalExit and Terminate only record here and then return, so the test process lives on
        // and control goes back to the caller.
        s.FatalExit = [this](const std::string& text) { log.push_back("FatalExit " + text); };
        s.Terminate = [this](int code) { log.push_back("Terminate " + std::to_string(code)); };
        return s;
    }

    // The inserted name takes index 0, so Run({"x"}) sets {"kelmfull", "x"}. The log is cleared
    // first, so a second Run in one test returns its own entries only, while steps and flags keep
    // their values.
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
        // The resolution argument names the step that supplied the size, and size must agree with
        // it: a run that uses the recorder for the setting passes "ExtractQVResolution" and
        // "800x600". Order matters, as the lists are compared entry by entry.
        std::vector<std::string> e = {
            "GlobalInitialization",     "WritableTest",       "CommandLineFirstPass",
            "LoadForcedInstLang",       resolution,           "CommandLineSecondPass",
            "ReadCommonOptions",        "DisableMenuMusic",   "InitDirectDraw " + size,
            "HideSystemCursor",         "CreateConnLostForm", "AllowMenuMusicAndMouse",
            "LoadCustomSettings false", "KGUIStart " + size,  "TESTBUILD_KGUI",
            "CheckForUpdates",          "Steam_Init",         "RefreshFrameTimers",
            "CreateGameScreen " + size};
        // The first action falls between creating the game screen and entering the message loop;
        // an empty list means nothing is logged there.
        e.insert(e.end(), firstAction.begin(), firstAction.end());
        // The strict=0 entry is fixed, so a run that enters the loop with StrictErrorSystem set
        // needs a list of its own.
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
    // Empty by default, which the MsgLoop recorder tests before calling it.
    std::function<void()> loopFailure;
    bool cleanupFails = false;
    bool useRealCrashLog = false;
    std::function<void(const std::string&, const std::string&)> realCrashLog;
    // Both servers give the same answer until a test changes one, so setting only msAnswer1 makes
    // the two lookups differ.
    std::string msAnswer0 = "ERROR";
    std::string msAnswer1 = "ERROR";
};

} // namespace
} // namespace kelm
