// The online services as seen from the game; see online_services.h.
#include "net/online_services.h"

#include "core/archive/pak_globals.h"
#include "core/startup/globals.h"
#include "net/steam.h"
#include "platform/ascii_text.h"
#include "rules/game_data.h"
#include "session/game_clock.h"
#include "session/multi_def.h"

namespace kelm {

// Reports a finished game to two services through OnlineServiceHooks. The league result is sent on
// its own and its reply decides success, while the statistics result is built as a form by
// WinLoseForm and posted to both master servers without a reply. SendWinLose guards the second
// path: it needs a due report and a match id, and clears both, so a second call for the same game
// sends nothing.
std::atomic<bool> ClanbaseStarted = false;
std::atomic<uint8_t> StatsGameLaunched = 0;
TOnlineServiceHooks OnlineServiceHooks;

namespace {

// Ids are held as the service's number plus 1.
std::string MatchId(uint32_t held) {
    // Zero means no match, so callers test for it before calling: a held 1 gives "0", but a held 0
    // would wrap to 4294967295.
    return std::to_string(held - 1);
}

} // namespace

bool ClanbaseSendWinLoose_KeepTrying(int32_t resultKind, bool trainer, bool syncError,
                                     std::string& answer, const std::string& errorText) {
    answer.clear();
    if (OnlineServiceHooks.ClanbaseResult)
        answer = OnlineServiceHooks.ClanbaseResult(resultKind, trainer, syncError, errorText);
    // Ends the league game even when the hook is unset or the reply is not "OK"; a caller that
    // wants to try again must rely on the return value.
    ClanbaseStarted = false;
    return answer == "OK";
}

TFormData WinLoseForm(int32_t resultKind, bool syncLoss, const std::string& errorText) {
    TFormData f;
    const size_t me =
        size_t(MultiDef.PlayersMyPos) < MultiDef.Players.size() ? size_t(MultiDef.PlayersMyPos) : 0;
    f.emplace_back("ACTION", "FINISHGAME");
    f.emplace_back("STATS_PLID", std::to_string(MultiDef.Players[me].PLID));
    f.emplace_back("STATS_ISSTEAM", IsSteamInitialized ? "-1" : "0");
    if (MultiDef.QVSGameID != 0) f.emplace_back("QVSMATCHID", MatchId(MultiDef.QVSGameID));
    if (MultiDef.QVNGameID != 0) f.emplace_back("QVNMATCHID", MatchId(MultiDef.QVNGameID));
    f.emplace_back("STATS_QV_VER", QV_VER);
    f.emplace_back("LANG", platform::AsciiLower(LangSignature));
    // A lost synchronisation overrides the result: resultKind 1 with syncLoss set is still sent as
    // -1.
    f.emplace_back("STATS_WINLOSS", syncLoss ? "-1" : std::to_string(resultKind));
    if (!errorText.empty()) {
        f.emplace_back("STATS_ERROR", errorText);
        std::string stack =
            OnlineServiceHooks.LastErrorStack ? OnlineServiceHooks.LastErrorStack() : std::string();
        // One trailing separator is dropped, so "a;b;" is sent as "a;b".
        if (!stack.empty() && stack.back() == ';') stack.pop_back();
        f.emplace_back("STATS_ERROR_STACKTRACE", stack);
        f.emplace_back(
            "STATS_ERROR_LASTSAIL",
            std::to_string(OnlineServiceHooks.LastSail ? OnlineServiceHooks.LastSail() : -1));
    }
    if (ktery_hrac < 9) {
        const std::string debrief =
            OnlineServiceHooks.DebriefText ? OnlineServiceHooks.DebriefText(ktery_hrac) : "";
        if (!debrief.empty()) f.emplace_back("STATS_DEBRIEF", debrief);
    }
    // Without a debriefing log the side has no events: fourteen empty groups.
    f.emplace_back("STATS_EVENTS", OnlineServiceHooks.EventsText
                                       ? OnlineServiceHooks.EventsText(ktery_hrac)
                                       : std::string(13, '/'));
    f.emplace_back("STATS_TICK", std::to_string(tick));
    f.emplace_back("STATS_STEAMID", std::to_string(int64_t(Steam_GetSteamID())));
    return f;
}

void SendWinLose(int32_t resultKind, bool syncLoss, const std::string& errorText) {
    if (StatsGameLaunched != 2 || (MultiDef.QVSGameID == 0 && MultiDef.QVNGameID == 0)) return;
    StatsGameLaunched = 0;
    // The form must be built before the ids are cleared below, because WinLoseForm reads both of
    // them.
    const TFormData form = WinLoseForm(resultKind, syncLoss, errorText);
    if (OnlineServiceHooks.PostToMasterServer)
        for (int32_t server : {0, 1})
            OnlineServiceHooks.PostToMasterServer(server, form);
    MultiDef.QVSGameID = MultiDef.QVNGameID = 0;
}

} // namespace kelm
