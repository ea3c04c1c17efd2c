// The crash report a player can send in: "Error_Logs/ErrorLogNNNN.txt" in the writable folder,
// every line but the section titles formatted "%-22s : %s". Reached through DoGenerateErrorLog
// (strict mode, fatal signals), from the start-up when the main loop was left by an exception,
// and from the shutdown watchdog.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// The command line as given to the program (argument 0 is the program).
extern std::vector<std::string> CrashReportArgs;
// Put before the report files' names: "" for the game, "DEDI_" for the dedicated server.
extern std::string CrashReportPrefix;
// Gets the report's error lines (error type, error text, stack) as they stand in the report,
// once it is written: the dedicated server's console log. Unset, nothing else gets them.
extern std::function<void(const std::string& line)> CrashReportLogHook;
// Where the last report was written (empty before the first).
extern std::string LastErrorLogName;

std::string IDToStr(int n);
// The first free "Error_Logs/<prefix>ErrorLogNNNN.txt" (the folder is created when missing).
std::string GetLogName();
// The command line upper-cased, joined by blanks; a "/J" join address is masked.
std::string BuildParams(const std::vector<std::string>& args);
// One value line: "%-22s : %s".
std::string DisplayLine(const std::string& title, const std::string& text);
// Writes the report; with showMessage tells the user where it is.
void GenerateErrorLog(const std::string& message, bool showMessage);
// What the game tells the report of its state; the areas that own the values fill them.
struct TCrashGameInfo {
    // The multiplayer game (set by the multiplayer layer).
    int32_t GameState = 0; // index into the state names
    bool ChatConnLost = false;
    bool IAMServer = false;
    bool Joined = false;
    bool Loaded = false;
    int32_t MapVersion = 0;
    bool OffLine = false;
    bool OnLine = false;
    bool ServerLost = false;
    std::string StatusText;
    std::string MapName;
    // The mission and the session (set by the session).
    int32_t mission_number = 0;
    int32_t mission_campaign = 0;
    std::vector<std::string> camp_names;    // the campaigns' names, from 0
    std::vector<std::string> mission_names; // the missions' names, from 0
    int32_t game_difficulty = 0;
    bool ingame_video = false;
    bool stop_talking = false;
    bool stop_action = false;
    bool end_of_mission = false;
    bool end_the_mission_allowed = false;
    bool dialogue_skipped = false;
    int32_t last_title_ident = 0;
    int32_t last_title_unit = 0;
    bool last_title_radio = false;
    std::string last_title;
    std::string lastSail;
    int32_t tick = 0;
    bool GodMode = false;
};
// Each fills what its area knows; run in order on the failing thread, without locks.
extern std::vector<std::function<void(TCrashGameInfo&)>> CrashGameInfoHooks;
// What the start-up knows of the program, the mod and the play mode, as the report prints it.
struct TCrashStartupInfo {
    std::string AppTitle;
    std::string Version;
    std::string ModName;
    std::string ModDir;
    std::string ModVer; // the mod's version text and its value, as the report's line shows them
    bool Multiplayer = false;
    bool DeveloperMode = false;
    bool ModCBMode = false;
    bool OfficialMod = false;
    int32_t InterfSide = 0;
    bool MultiCore = false;
};
// Set by the start-up, which sits above the diagnostics; asked when a report is written, so the
// values are those of that moment. A plain function pointer, so that it can be set while static
// objects are still being built. Unset, the fields keep their defaults.
using TCrashStartupInfoHook = void (*)(TCrashStartupInfo&);
extern TCrashStartupInfoHook CrashStartupInfoHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_DIAG_CRASH_REPORT_SINGLE_HOOKS(X)                                                \
    X(kelm, CrashReportLogHook)                                                                    \
    X(kelm, CrashStartupInfoHook)
// In a multiplayer game the report's error goes to the online services (league and statistics):
// (error type, error text). Failures there are the hook's own.
extern std::function<void(const std::string& errorType, const std::string& errorText)>
    CrashReportOnlineHook;
// Milliseconds each of the two processor clock measurements takes (tests shorten it).
extern uint32_t CPUSpdSampleMs;

// A value as one line of plain text: line breaks, tabs and other control characters become
// visible escapes, so no value (a command line, a player's name) can break the layout.
std::string PlainValue(const std::string& text);
// Installs GenerateErrorLog as DoGenerateErrorLog.
void CrashReportInit(const std::vector<std::string>& args);

} // namespace kelm
