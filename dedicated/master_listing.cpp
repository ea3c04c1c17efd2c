// The dedicated server on the master servers and its game results; see master_listing.h.
#include "dedicated/master_listing.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/globals.h"
#include "platform/ascii_text.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/tick/game_tick.h"

namespace kelm {

namespace {

// The services hold their match ids plus 1; 0 is none.
void AddMatchIds(TFormData& f) {
    // An id of 42 is sent as 41. StartServer sets both ids to 0 before it lists a new room, so
    // that first form carries neither field.
    if (MultiDef.QVSGameID != 0)
        f.emplace_back("QVSMATCHID", std::to_string(MultiDef.QVSGameID - 1));
    if (MultiDef.QVNGameID != 0)
        f.emplace_back("QVNMATCHID", std::to_string(MultiDef.QVNGameID - 1));
}

} // namespace

TFormData ServerListingForm(const TDediListing& listing, bool remove, bool launched) {
    TFormData f;
    if (remove) {
        f.emplace_back("ACTION", "DELETEGAME");
        // Countdown passes `launched` when the game starts; StopServer passes false when the room
        // closes.
        f.emplace_back("LAUNCH", launched ? "1" : "0");
        // Only the removal form carries this flag, since SendServerToMaster posts no listing under
        // NoListing.
        f.emplace_back("MSNOLISTING", listing.NoListing ? "-1" : "0");
    } else {
        f.emplace_back("ACTION", "ADDGAME");
        f.emplace_back("USER", listing.DisplayName);
        f.emplace_back("PVER", "180");
        f.emplace_back("PW", listing.Password ? "1" : "0");
        f.emplace_back("DEDI", "1");
        f.emplace_back("LANG", platform::AsciiLower(LangSignature));
        f.emplace_back("MATCHID", "1");
    }
    AddMatchIds(f);
    f.emplace_back("VER", QV_VER);
    if (UseMod) {
        f.emplace_back("MODDIR", ModDir);
        f.emplace_back("MODNAME", ModName);
        f.emplace_back("MODVER", ModVerS);
    } else {
        // Without a mod both fields are still present with a placeholder, but MODVER is left out.
        f.emplace_back("MODDIR", "<NONE>");
        f.emplace_back("MODNAME", "<NONE>");
    }
    f.emplace_back("PORT", std::to_string(listing.Port));
    f.emplace_back("3PS", "0");
    return f;
}

void SendServerToMaster(const TDediListing& listing, bool remove, bool launched) {
    if (listing.NoListing && !remove) return;
    if (!OnlineServiceHooks.PostToMasterServer) return;
    const TFormData form = ServerListingForm(listing, remove, launched);
    // The form is built once, so both servers get the same fields.
    for (int32_t server : {0, 1})
        OnlineServiceHooks.PostToMasterServer(server, form);
}

std::string PostServerGameResults() {
    // Every mission result other than 11 is reported as a loss, code 2.
    const bool won = end_of_mission == 11;
    const bool syncLost = chybnymultiplayercrc != nullptr;
    std::string reply;
    // Only the league call fills `reply`; SendWinLose runs in either case. GameEnd writes any
    // reply other than "" and "OK" to the console.
    if (ClanbaseStarted) ClanbaseSendWinLoose_KeepTrying(won ? 1 : 2, false, syncLost, reply, "");
    SendWinLose(won ? 1 : 2, syncLost, "");
    return reply;
}

std::string PostSyncOutResult() {
    std::string reply;
    // The result is fixed at 2, a loss, with the lost synchronisation flag set, whatever the
    // mission result says.
    if (ClanbaseStarted) ClanbaseSendWinLoose_KeepTrying(2, false, true, reply, "");
    return reply;
}

} // namespace kelm
