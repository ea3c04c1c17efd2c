// The dedicated server: hosts one multiplayer room without a player at it. Its own client sits in
// slot 0 as the spectator "SERVER"; it rotates through the game list, counts down and starts a
// game when enough players are present, warns and kicks players that do not get ready, drops
// players that stop responding, returns to the room after every game, answers administration
// commands typed into the room chat, writes its console log and keeps the shared status that the
// status screen and the manager reports read.
//
// Everything runs on the caller's thread (the program's main loop) through Tick(), which takes
// the seconds elapsed from the clock it was given, so a test can drive hours of server time in a
// moment. The status screen thread reads the shared status under StatusLock() and writes only
// the console request.
#pragma once

#include "dedicated/dedi_net.h"
#include "dedicated/event_timer.h"
#include "dedicated/game_list.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelm {

// The settings file's [Main] section.
struct TDediSettings {
    std::string ServerName = "DEDICATED SERVER";
    uint32_t AutoKickTime = 5; // minutes; 0: no ready-up kick
    std::string LastLoadedGames;
    bool PauseAllowed = true;
    int32_t LastLogID = 0;
    bool RelaunchOnError = true;
    bool StartOnLaunch = true;
    std::string ServerPassword; // at most 20 characters
    std::string WelcomeMsg = "Welcome to <SERVERNAME> <USERNAME>";
    bool KeepRunning = true;
    std::string AdminPassword;
    int32_t Port = 27963;
    bool AllowClientHost = false;
};

// Reads the settings file; a missing file or key gives the default.
TDediSettings LoadServerSettings(const std::string& path);

// The path of the settings file: the program folder and the CUSTOMINI name ("Dedicated.ini"
// when none), which may begin with a separator and hold folders.
std::string SettingsPath(const std::string& programFolder, const std::string& customIni);
// The console log beside it: "consolelog" + the settings file's own name + ".txt" in the
// program folder.
std::string ConsoleLogPath(const std::string& programFolder, const std::string& customIni);

// A number in decimal with leading zeros to `width` digits.
std::string ZeroPadded(int32_t value, int width);
// The part of a path after its last separator ("\\" or "/").
std::string FileNamePart(const std::string& path);

// Drops colour codes ("#" with the digits and "C<digit>" runs after it, and braces) from a text
// holding a "#"; other texts are returned unchanged.
std::string StripColourCodes(const std::string& text);
// Where the command of an admin chat line starts: after the first "]" that blanks and a "+"
// follow; npos for any other line.
size_t AdminCommandStart(const std::string& text);
// Every "<MAP>" and "<GAME>" (any case) replaced by the game's map and type; no game: unchanged.
std::string DisplayName(const std::string& nameTemplate, const TQVGame* game);
// A console line cut into the pieces the scroll area shows: 49 characters while at least 50
// remain, then the rest.
std::vector<std::string> ScrollPieces(const std::string& line);

// The player rows of the status screen: a 3-digit colour attribute code, the name and marks.
std::string PlayerRowText(const TDediPlayer& p, bool clientHosting);
// The console attribute of a player colour 1..8 (0 for others).
int32_t ColourAttribute(int32_t colour);

// Requests of the status screen (keys F1 and F3, the start/stop button).
enum class TConsoleRequest : uint8_t { None = 0, StartStop = 1, NextGame = 2 };

constexpr int32_t DediSlots = 12;
constexpr int32_t DediScrollLines = 12;

// What the status screen and the manager reports read, under the status lock.
struct TDediStatus {
    bool HasGame = false;
    TQVGame Game;
    int32_t GameIndex = 0;
    std::string DisplayName;
    std::string RoomText;
    std::string StatusLine;
    std::array<std::string, DediSlots> PlayerRows;
    std::array<std::string, DediScrollLines> Scroll;
    TGameState State = TGameState::NotConnected;
    bool Running = false;
    int32_t PlayerCount = 0;
    uint32_t FrameMs = 0;
};

struct TDediHooks {
    // Local time as hours and minutes for the console line prefix.
    std::function<void(int32_t& hours, int32_t& minutes)> LocalTime;
    // The language text of a room event (885 joined, 886 left, 888 kicked, 889 timed out).
    std::function<std::string(int32_t id)> LangText;
    // Every scroll piece, for the manager (called under the status lock).
    std::function<void(const std::string& piece)> LogLine;
    // Once per server step, after the status is updated: the manager report.
    std::function<void()> StepReport;
    // Loading the room's game once the host starts it: the session loads the map and runs its
    // start tick before the server reports the map loaded.
    std::function<void()> LoadGame;
    // The running game's step, every pass in the Game state: runs the ticks whose commands have
    // arrived and answers how many ran. Unset, the arrived ticks are taken and only counted.
    std::function<int32_t()> GameStep;
    // Closes the session of a loaded game when the game ends or the server stops it.
    std::function<void()> CloseGame;
    // Lists the room on the master servers, or unlists it (remove; launched: the game started).
    // The server posts through the online services' hooks unless a test sets its own.
    std::function<void(bool remove, bool launched)> MasterListing;
    // The results of a game that ended (league and statistics), and a league's lost game by lost
    // synchronisation for a player dropped as silent: the league's reply, "OK" or "" (none) when
    // nothing is wrong. The server posts through the online services' hooks unless a test sets
    // its own.
    std::function<std::string()> GameResults;
    std::function<std::string()> SyncOutResult;
    // At every start of the room, first: the game's GUI closed and started again for a 1024 x 768
    // desktop, "ISDEDICATEDSERVER = true" run in the game's Lua and the command panel's Lua
    // instance made afresh. The drawing-free server build has neither GUI nor Lua and leaves it
    // empty.
    std::function<void()> RestartInterface;
    // Whether a game's map description marks a team map.
    std::function<bool(const TQVGame& game)> MapHasTeams;
    // A game's map description's game type, which the mission's scripts read on the server as on
    // every player's game.
    std::function<int32_t(const TQVGame& game)> MapGameType;
    // Pauses, as long as the game sleeps; tests leave it empty.
    std::function<void(uint32_t ms)> Sleep;
};

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_DEDI_HOOKS_FIELDS(X)                                                                  \
    X(TDediHooks, LocalTime)                                                                       \
    X(TDediHooks, LangText)                                                                        \
    X(TDediHooks, LogLine)                                                                         \
    X(TDediHooks, StepReport)                                                                      \
    X(TDediHooks, LoadGame)                                                                        \
    X(TDediHooks, GameStep)                                                                        \
    X(TDediHooks, CloseGame)                                                                       \
    X(TDediHooks, MasterListing)                                                                   \
    X(TDediHooks, GameResults)                                                                     \
    X(TDediHooks, SyncOutResult)                                                                   \
    X(TDediHooks, RestartInterface)                                                                \
    X(TDediHooks, MapHasTeams)                                                                     \
    X(TDediHooks, MapGameType)                                                                     \
    X(TDediHooks, Sleep)

class TDedicatedServer {
public:
    // `net` is the multiplayer layer; `maps` the multiplayer maps of the archives; `logPath` the
    // console log file ("" writes none); `managed` switches the watchdog on.
    TDedicatedServer(std::unique_ptr<TDediNet> net, TDediSettings settings, std::string logPath,
                     bool managed, bool listing);
    ~TDedicatedServer();
    TDedicatedServer(const TDedicatedServer&) = delete;
    TDedicatedServer& operator=(const TDedicatedServer&) = delete;

    TDediHooks Hooks;

    // Builds the game list: the default game of the first map, replaced by the list file when it
    // exists. No map at all is an assertion failure.
    void InitDedicated(const std::vector<std::string>& maps, const std::string& programFolder,
                       bool league);
    // One pass of the main loop with the seconds since the previous one (the first only starts).
    void Tick(double dt);
    // True when the watchdog ends the program.
    bool WatchdogExpired() const { return watchdogExpired_; }

    void StartServer();
    void StopServer();
    void SelectGame(uint16_t index);
    void NextGame();
    void HandleSessionMessage(const TChatMsg& message);
    void AddConsoleLine(const std::string& text);
    // Takes the administration rights of the player with that ID back (the host added a client
    // with it).
    void ClearAdminFlag(uint16_t plid);

    // The host Steam ID list: DEDIVALIDSTEAMIDHOSTS.txt in the program folder, one decimal id a
    // line (lines that are not a number or are 0 are left out), each kept as its text cut to 20
    // characters. A missing file leaves the list empty.
    void LoadHostSteamIDs(const std::string& programFolder);
    // Whether the id, written in decimal and cut to 20 characters, is on the list.
    bool IsValidHostSteamID(uint64_t steamID) const;
    // Whether the client in that position is present with a Steam ID on the list.
    bool IsClientValidHost(int32_t position) const;

    // The status screen's request, read and cleared by the next step.
    void Request(TConsoleRequest r) { request_ = uint8_t(r); }

    std::mutex& StatusLock() { return statusLock_; }
    // Under StatusLock().
    const TDediStatus& Status() const { return status_; }
    // A copy taken under the lock.
    TDediStatus StatusCopy();

    TQVGameManager& Games() { return games_; }
    const TDediSettings& Settings() const { return settings_; }
    TDediNet& Net() { return *net_; }
    bool Running() const { return running_; }
    bool Listing() const { return listing_; }
    bool GameStarting() const { return gameStarting_; }
    uint16_t CurrentGame() const { return currentGame_; }
    const TQVGame* CurrentGameRecord() const;
    std::string ServerDisplayName() const;
    // A stored error of a timer callback, taken by the main loop, which raises it.
    std::string TakePendingError();

private:
    void ServerStep();
    void ChooseClientHost();
    bool IsAdmin(int32_t position, const std::vector<TDediPlayer>& players) const;
    void KickWarningStep(double dt);
    void SessionStateStep();
    void EmptyGameCheck();
    void GameEnd();
    void Countdown();
    void Welcome();
    void MasterRefresh();
    void SendMapParams();
    void UpdateStatus();
    bool HandleAdminCommand(const TChatMsg& message, const std::string& text);
    void LogSessionMessage(const TChatMsg& message, const std::string& text);
    void PushScrollLine(const std::string& line);
    int32_t PlayerCount() const;
    void Pause(uint32_t ms);

    std::unique_ptr<TDediNet> net_;
    TDediSettings settings_;
    std::string logPath_;
    bool logStarted_ = false;
    bool managed_;
    bool listing_;
    TQVGameManager games_;

    TEventTimerSystem timers_;
    TEventTimer welcomeTimer_;
    TEventTimer chatNoticeTimer_;
    TEventTimer countdownTimer_;
    TEventTimer masterRefreshTimer_;
    TEventTimer keepRunningTimer_;
    TEventTimer startOnLaunchTimer_;
    TEventTimer mapParamsTimer_;
    TEventTimer emptyGameTimer_;

    bool firstTick_ = true;
    uint16_t currentGame_ = 0;
    bool running_ = false;
    bool gameStarting_ = false;
    bool busy_ = false;
    uint8_t countdown_ = 0;
    uint64_t countdownPlayers_ = 0, countdownMap_ = 0;
    std::atomic<uint8_t> request_{0};
    struct TKickRecord {
        uint16_t PLID = 0;
        double Elapsed = 0; // ms
        bool Warned = false;
    };
    std::array<TKickRecord, DediSlots> kicks_{};
    // Per player slot the player ID logged in as administrator there (0: none), so the rights
    // never pass to whoever takes the slot next.
    std::array<uint16_t, DediSlots> admin_{};
    std::vector<std::string> hostSteamIDs_;
    std::deque<std::string> joinedNames_;
    double stepAccumulator_ = 0, kickAccumulator_ = 0;
    double stateTime_ = 0;
    TGameState lastState_ = TGameState::Undef;
    bool watchdogExpired_ = false;
    int32_t gameTicks_ = 0;
    double tpsTime_ = 0;
    int32_t tpsCount_ = 0, tps_ = 0;
    bool loading_ = false;
    bool unpauseSent_ = false;
    double lastDt_ = 0;
    std::string pendingError_;

    std::mutex statusLock_;
    TDediStatus status_;
};

} // namespace kelm
