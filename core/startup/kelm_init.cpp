// The start-up spine; see kelm_init.h.
#include "core/startup/kelm_init.h"

#include "core/archive/pak_writer.h"
#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/diag/diag_box.h"
#include "core/diag/error_system.h"
#include "core/diag/exception.h"
#include "core/diag/serr.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/startup/join_hooks.h"
#include "core/startup/lang_load.h"
#include "core/startup/language_choice.h"
#include "core/startup/reg_tree.h"
#include "core/text/lang_texts.h"
#include "core/text/lua_quote.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace kelm {

namespace {

// Only a plain dotted address (with an optional port) is taken from a master server's answer:
// anything else counts as no answer instead of ending the program as a bad command line does.
bool LooksLikeAddress(const std::string& text) {
    if (text.empty() || text.size() > 21) return false;
    int dots = 0;
    bool colon = false;
    for (char c : text) {
        if (c == '.' && !colon)
            ++dots;
        else if (c == ':' && !colon && dots == 3)
            colon = true;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return dots == 3;
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

// The lines of the steps timed before the times log could be written.
std::vector<std::string>& EarlyStepLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Runs a step and gives its line for the times log.
std::string RunTimed(const char* name, const std::function<void()>& f) {
    const int64_t before = platform::QueryPerformanceCounter();
    f();
    const int64_t ticks = platform::QueryPerformanceCounter() - before;
    const int64_t frequency = std::max<int64_t>(1, platform::QueryPerformanceFrequency());
    return std::string("Start-up step ") + name + ": " + std::to_string(ticks * 1000 / frequency) +
           " ms";
}

// A step of the start-up, with its time in the times log, so a slow start shows where it went.
void Timed(const char* name, const std::function<void()>& f) {
    if (!f) return;
    const std::string line = RunTimed(name, f);
    for (const std::string& early : EarlyStepLines())
        DebugLog(LOG_TIMES, early);
    EarlyStepLines().clear();
    DebugLog(LOG_TIMES, line);
}

void ReadCommonOptionsFromRegistry() {
    if (!CommonOpt) InitCommonOpt();
    DisableSounds = CommonOpt->ReadBool("DisableSounds", false);
    DisableFpsCounter = CommonOpt->ReadBool("DisableFpsCounter", true);
    // "ENABLEFPSCOUNTER" or kelm.ini's "EnableFPSCounter".
    if (EnableFPSCounter) DisableFpsCounter = false;
}

void WriteCrashLog(const std::string& message, const std::string&) {
    DebugLog(LOG_CRASH, "Crash:");
    DebugLog(LOG_CRASH, "-> " + message);
    DebugLog(LOG_CRASH, "Entering CleanUp sequence.");
    GenerateErrorLog(message, true);
}

// The first action: host, join from the master servers, open the multiplayer screen, join from
// the command line, or the logos.
void FirstAction(const TKelmInitSteps& s) {
    auto lua = [&](const std::string& statement) {
        if (s.RunLua) s.RunLua(statement);
    };
    if (GameZoneDoHost) {
        lua("FROMQV_MULTIPLAYER_HOSTGAME();");
    } else if (MSMPJOIN) {
        // Ask each master server that has the game for its address until one gives a usable one.
        const TJoinHooks& join = JoinHooks();
        bool found = false;
        const auto [onServer0, onServer1] =
            join.MasterServerGameIds ? join.MasterServerGameIds() : std::pair<uint32_t, uint32_t>{};
        const std::pair<int32_t, uint32_t> asks[] = {{0, onServer0}, {1, onServer1}};
        for (auto [server, id] : asks) {
            if (found || id == 0 || !s.GetIPFromMS) continue;
            CurrMasterServer = server;
            std::string answer = s.GetIPFromMS(server, id);
            if (LooksLikeAddress(answer) && join.ParseZoneIP) found = join.ParseZoneIP(answer);
        }
        if (found) lua(JoinStatement());
    } else if (GameMSDoJoin) {
        lua("FROMQV_MULTIPLAYER_OPEN();");
    } else if (GameZoneDoJoin) {
        lua(JoinStatement());
    } else {
        if (s.CauseWait) s.CauseWait(1000);
        if (!SkipLogo) lua("FROMQV_DOLOGOS()");
    }
}

} // namespace

std::string JoinStatement() {
    const std::string code = JoinHooks().ZoneHostJoinCode ? JoinHooks().ZoneHostJoinCode() : "";
    return "FROMQV_MULTIPLAYER_DOJOINROOM(" + SafeAnsiString(code) + "," +
           SafeAnsiString(MyPassword) + ");";
}

void WritableTest() {
    // The game folder, or when it is read-only the user's data folder (see game_folders.h).
    ChooseWritableFolder();
    if (FolderIsWritable(WritableFolder, "testlog.txt")) return;
    ShowDiagBox("Information",
                "This program cannot be run directly from CD or from read-only network location. "
                "Please copy content of CD to any empty directory on your hard drive and run it "
                "from there.",
                DiagBoxKind::Information);
    platform::TerminateProcess(platform::kExitFatal);
}

TKelmInitSteps DefaultKelmInitSteps() {
    TKelmInitSteps s;
    s.GlobalInitialization = [] { GlobalInitialization(); };
    s.WritableTest = [] { WritableTest(); };
    s.CommandLineFirstPass = [] { ScanFirstPass(); };
    s.ForceSingleCore = [] { ForceSingleCore(); };
    s.LoadForcedInstLang = [] { LoadForcedInstLang(); };
    s.ExtractQVResolution = [](int32_t& w, int32_t& h) { ExtractQVResolution(w, h); };
    s.CommandLineSecondPass = [](int32_t& w, int32_t& h) { CommandLineSecondPass(w, h); };
    s.ReloadForcedLanguage = [] { ReloadLanguage(); };
    s.BuildTextBinWri = [] { BuildTextBinWri(); };
    s.ReadCommonOptions = [] { ReadCommonOptionsFromRegistry(); };
    s.CauseWait = [](uint32_t ms) { CauseWait(ms); };
    s.CrashLog = WriteCrashLog;
    s.FlushLog = [] { FlushLog(); };
    s.SetBPPEnd = [] {
        if (SetBPPEndProc) SetBPPEndProc();
    };
    s.AbortAutoShutdown = [] { AbortAutoShutdown(); };
    s.FatalExit = [](const std::string& text) { ShowFatalErr(text); };
    s.Terminate = [](int code) { platform::TerminateProcess(code); };
    // The rest belongs to the multiplayer layer (the connection-lost form, the update check and the
    // store, the master servers, the closing reports, the end of a multiplayer game: bound by the
    // game's wiring) and to the display, GUI, game screen, Lua, engine and map
    // (BindFrontEndSteps): empty here.
    return s;
}

TKelmInitSteps& KelmInitSteps() {
    static TKelmInitSteps steps = DefaultKelmInitSteps();
    return steps;
}

void KelmInit() {
    KelmInit(KelmInitSteps());
}

void TimeEarlyStartupStep(const char* name, const std::function<void()>& step) {
    if (step) EarlyStepLines().push_back(RunTimed(name, step));
}

void KelmInit(const TKelmInitSteps& s) {
    bool UkoncenoNormalne = false;
    KelmInitErrorMessage.clear();
    bool crashed = false;
    std::optional<std::string> foreignMessage;
    try {
        Timed("GlobalInitialization", s.GlobalInitialization);
        Timed("WritableTest", s.WritableTest);
        SError_Allowed = false;
        Timed("ScriptErrorChannel", s.ScriptErrorChannel);
        MultiCore = true;
        Timed("CommandLineFirstPass", s.CommandLineFirstPass);
        if (!MultiCore) Timed("ForceSingleCore", s.ForceSingleCore);
        UkoncenoNormalne = false;
        CBTESTMODE = false;
        TXTBINTOWRI = false;
        GameMSDoJoin = false;
        MSMPJOIN = false;
        GameZoneDoJoin = false;
        ExternalHost = false;
        MSNoListing = false;
        VOkne = true;
        WindowFullScreen = true;
        Timed("LoadForcedInstLang", s.LoadForcedInstLang);
        if (INIWindowed) {
            VOkne = true;
            WindowFullScreen = false;
        }
        int32_t width = 1024, height = 768;
        if (!QVResolution.empty()) {
            if (s.ExtractQVResolution) s.ExtractQVResolution(width, height);
        } else if (s.PrimaryScreenSize) {
            s.PrimaryScreenSize(width, height);
        }
        if (s.CommandLineSecondPass) s.CommandLineSecondPass(width, height);
        if (!ForceInstLang.empty()) Timed("ReloadForcedLanguage", s.ReloadForcedLanguage);
        ModCBMode = !UseMod || CBTESTMODE || OfficialMod;
        if (TXTBINTOWRI) Timed("BuildTextBinWri", s.BuildTextBinWri);

        try {
            Timed("ReadCommonOptions", s.ReadCommonOptions);
            InterfSide = 1;
            Timed("DisableMenuMusic", s.DisableMenuMusic);
            ScrWidth = width;
            ScrHeight = height;
            Timed("InitDirectDraw", s.InitDirectDraw);
            Timed("HideSystemCursor", s.HideSystemCursor);
            Timed("CreateConnLostForm", s.CreateConnLostForm);
            multidestroyed = false;
            Timed("AllowMenuMusicAndMouse", s.AllowMenuMusicAndMouse);
            if (s.LoadCustomSettings)
                Timed("LoadCustomSettings", [&] { s.LoadCustomSettings(false); });
            if (s.KGUIStart) Timed("KGUIStart", [&] { s.KGUIStart(ScrWidth, ScrHeight, JapMode); });
            Timed("TESTBUILD_KGUI", s.TESTBUILD_KGUI);
            Timed("CheckForUpdates", s.CheckForUpdates);
            Timed("Steam_Init", s.Steam_Init);
            Timed("RefreshFrameTimers", s.RefreshFrameTimers);
            if (s.CreateGameScreen)
                Timed("CreateGameScreen", [&] { s.CreateGameScreen(ScrWidth, ScrHeight); });
            Timed("FirstAction", [&] { FirstAction(s); });

            StrictErrorSystem = false;
            Call(s.MsgLoop);
            try {
                int hidden = 0;
                while (s.HideActiveForm && s.HideActiveForm()) {
                    if (++hidden >= 1000) {
                        Call(s.ForgetActiveForm);
                        break;
                    }
                }
            } catch (...) {
                // Hiding the forms is a courtesy; a failure ends only this step.
            }
            StrictErrorSystem = true;
            UkoncenoNormalne = true;
        } catch (const EPakWriteAborted&) {
            // The user chose to end the program: a normal end, not a crash.
            StrictErrorSystem = true;
            UkoncenoNormalne = true;
        } catch (const std::exception& e) {
            StrictErrorSystem = true;
            crashed = true;
            KelmInitErrorMessage = e.what();
        } catch (...) {
            StrictErrorSystem = true;
            crashed = true;
            KelmInitErrorMessage = "Unknown Error";
        }
    } catch (const EPakWriteAborted&) {
        // The user chose to end the program when an archive could not be written: a normal end
        // through the main block, with nothing to clean up yet.
        StrictErrorSystem = true;
        return;
    } catch (const Exception&) {
        // Before the display the program has nothing to clean up; where strict mode applied the
        // hook has already reported it and ended the process. The process ends through the main
        // block.
        StrictErrorSystem = true;
        return;
    } catch (const std::exception& e) {
        foreignMessage = e.what();
    } catch (...) {
        foreignMessage = "Unknown Error";
    }
    if (foreignMessage) {
        // Not the project's, so no hook saw it: a failed start must not end as a normal one.
        StrictErrorSystem = true;
        bool reported = false;
        try {
            reported = ReportForeignException(*foreignMessage);
        } catch (...) {
        }
        if (reported && s.Terminate) s.Terminate(platform::kExitCrash);
        return;
    }

    // Shutdown.
    if (UkoncenoNormalne) {
        try {
            Call(s.SendClanbaseClosing);
            Call(s.SendStatisticsClosing);
        } catch (...) {
        }
    } else if (crashed) {
        try {
            if (s.CrashLog) s.CrashLog(KelmInitErrorMessage, "");
        } catch (...) {
        }
        KelmInitErrorMessage.clear();
    }
    bool cleanupFailed = false;
    try {
        if (multi_running) {
            multi_running = false;
            Call(s.DoneMulti);
        }
        if (s.Uklid) s.Uklid(UkoncenoNormalne);
        Call(s.FreeGameScreen);
        Call(s.CloseGameEngine);
        Call(s.KGUIClose);
        Call(s.CloseMainLua);
        Call(s.FreeCustomTextures);
        Call(s.KillWindow);
        Call(s.FlushLog);
    } catch (...) {
        cleanupFailed = true;
    }
    try {
        Call(s.SetBPPEnd);
    } catch (...) {
    }
    Call(s.AbortAutoShutdown);
    if (UkoncenoNormalne) {
        Call(s.fogobj_reset_all);
        return;
    }
    if (cleanupFailed && s.FatalExit)
        s.FatalExit("[!] ");
    else if (s.Terminate)
        s.Terminate(platform::kExitCrash);
}

} // namespace kelm
