// The online services the start-up, the game and the client call: the update check and the
// result reports to the statistics and league services. The web posting reaches the services
// through hooks; without them nothing is sent and a league result counts as not delivered.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelm {

// True while a competition-league game was started and its result not yet sent (set by the
// client's thread when the start is asked for).
extern std::atomic<bool> ClanbaseStarted;
// The statistics state of the current game: 0 none to report, 1 a client learned the match ids
// from its host, 2 the game started with match ids and its result report is due. Written by the
// client's thread and read on the main thread.
extern std::atomic<uint8_t> StatsGameLaunched;

// A form post: name and value pairs in order, encoded by the posting service.
using TFormData = std::vector<std::pair<std::string, std::string>>;

// The web services these calls reach, each set by its owner; unset, a call does what it does
// when its service is unavailable (nothing is sent, and a league result is not delivered).
struct TOnlineServiceHooks {
    // Queues a form post to master server 0 or 1 (the statistics service answers there too);
    // the reply is not read.
    std::function<void(int32_t server, const TFormData& form)> PostToMasterServer;
    // The league service's result post, with its retries: the reply text ("OK" when taken).
    std::function<std::string(int32_t resultKind, bool trainer, bool syncError,
                              const std::string& errorText)>
        ClanbaseResult;
    // The local side's debriefing figures and events texts for the result report.
    std::function<std::string(int32_t side)> DebriefText;
    std::function<std::string(int32_t side)> EventsText;
    // The call-stack text of the last error report, and the script position the mission script
    // ran last (-1 for none).
    std::function<std::string()> LastErrorStack;
    std::function<int32_t()> LastSail;
    // The texts of the game report that the map's descriptor gives: the 60 setting names (each
    // followed by ";"), the map's description and rules without their headings, and its display
    // name ("map\\game type" as the players read it), all UTF-8.
    std::function<std::array<std::string, 4>(const std::string& mapName, bool league)>
        MapReportTexts;
    // Queues a Lua statement into the game's Lua instance while it exists and is open (never
    // run on the calling thread); unset, the interface scripts are not told.
    std::function<void(const std::string& statement)> QueueLua;
};
extern TOnlineServiceHooks OnlineServiceHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_ONLINE_SERVICE_HOOKS_FIELDS(X)                                                        \
    X(TOnlineServiceHooks, PostToMasterServer)                                                     \
    X(TOnlineServiceHooks, ClanbaseResult)                                                         \
    X(TOnlineServiceHooks, DebriefText)                                                            \
    X(TOnlineServiceHooks, EventsText)                                                             \
    X(TOnlineServiceHooks, LastErrorStack)                                                         \
    X(TOnlineServiceHooks, LastSail)                                                               \
    X(TOnlineServiceHooks, MapReportTexts)                                                         \
    X(TOnlineServiceHooks, QueueLua)

// Sends the league result; true when the answer is "OK". ClanbaseStarted ends with it.
bool ClanbaseSendWinLoose_KeepTrying(int32_t resultKind, bool trainer, bool syncError,
                                     std::string& answer, const std::string& errorText);
// The result report to the statistics service (1 victory, 2 defeat, 3 the program failed with
// errorText, 4 the player quit or the program closes), posted once per game: only while the
// game's report is due (StatsGameLaunched 2) and a match id is set; the state and both ids are
// then cleared. A lost synchronisation reports -1 whatever the result.
void SendWinLose(int32_t resultKind, bool syncLoss, const std::string& errorText);
// Appends the game report (who plays, in which colours, teams and nations, on which map with
// which settings) to a listing form; the result report is then due (StatsGameLaunched 2).
void AddGameData(std::string& Data);
// The helpers of the reports: Value without a final Q; the part of Text before (trailing blanks
// removed) or after (leading blanks removed) the first Sep, the whole Text without one.
std::string StripLast(char Q, const std::string& Value);
std::string SplitBefore(const std::string& Text, char Sep);
std::string SplitAfter(const std::string& Text, char Sep);
// The lowest colour 1..8 whose players hold the position; 0 when none.
int32_t FindPlayerColour(int32_t Position);
// The result report's fields, as SendWinLose posts them.
TFormData WinLoseForm(int32_t resultKind, bool syncLoss, const std::string& errorText);

} // namespace kelm
