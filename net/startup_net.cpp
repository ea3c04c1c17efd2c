// The multiplayer layer's start-up bindings; see startup_net.h.
#include "net/startup_net.h"

#include "core/diag/crash_report.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/startup/join_hooks.h"
#include "net/address.h"
#include "net/diplomacy.h"
#include "net/lockstep.h"
#include "net/master_server.h"
#include "net/multi.h"
#include "net/online_services.h"
#include "net/steam.h"
#include "net/wait_for.h"
#include "platform/process.h"
#include "session/multi_def.h"

#include <memory>
#include <utility>

namespace kelm {

namespace {

// The result kind of a program that is closing, for the league and the statistics.
constexpr int32_t kResultClosing = 4;

} // namespace

// Binds the start-up steps to the multiplayer globals: the zone host address, the master-server
// ids, the client object and the master-server thread. The two objects are created on first need
// and tested for null elsewhere, so closing or reporting works even if multiplayer was never
// started.
bool ParseZoneIP(const std::string& text) {
    GameZoneHostIP = TNetAddr{};
    if (text.empty()) return false;
    GameZoneHostIP = ParseIP(text);
    if (GameZoneHostIP.IsZero()) platform::FatalAppExit(text + " is not valid IP address");
    return true;
}

void SetMasterServerGameIds(uint32_t onServer0, uint32_t onServer1) {
    MultiDef.QVNGameID = onServer0;
    MultiDef.QVSGameID = onServer1;
}

std::pair<uint32_t, uint32_t> MasterServerGameIds() {
    return {MultiDef.QVNGameID, MultiDef.QVSGameID};
}

std::string ZoneHostJoinCode() {
    return GetWSAID(GameZoneHostIP);
}

void CreateConnLostForm() {
    ConnLostForm = std::make_unique<TWaitFor>();
}

// Creates the thread object when missing but does not start it. Any server value other than 1
// selects server 0, so 2 asks server 0.
std::string GetIPFromMasterServer(int32_t server, uint32_t id) {
    if (!MSThread) MSThread = std::make_unique<TMasterServerThread>();
    // Each master server numbers its games itself: the id is asked of the server that gave it.
    CurrMasterServer = server == 1 ? 1 : 0;
    return MSThread->GetIPFromMS(id);
}

void SendClanbaseClosing() {
    if (!ClanbaseStarted) return;
    std::string answer;
    ClanbaseSendWinLoose_KeepTrying(kResultClosing, false, false, answer, "QV CLOSING");
}

void SendStatisticsClosing() {
    SendWinLose(kResultClosing, false, "QV CLOSING");
}

void DoneMultiplayer() {
    // Both objects are closed here but not destroyed, so the pointers stay set afterwards.
    if (MSThread) MSThread->Close();
    if (Multi) Multi->DoneMulti();
}

void StartMasterServerThread(std::function<void(const std::string&)> OnError) {
    if (!MSThread) MSThread = std::make_unique<TMasterServerThread>();
    // Set before Start, so that an error early in the thread already finds its handler.
    MSThread->OnThreadError = std::move(OnError);
    MSThread->Start();
}

void CreateMultiClient() {
    if (!Multi) Multi = std::make_unique<TMulti>();
    // LockstepHooks is looked up at each call, not captured, so the hooks may be bound after the
    // client is created; until then a statement is discarded.
    Multi->ToLuaQueue = [](const std::string& statement) {
        if (LockstepHooks.QueueLua) LockstepHooks.QueueLua(statement);
    };
    Multi->RunLua = [](const std::string& statement) {
        if (LockstepHooks.RunLua) LockstepHooks.RunLua(statement);
    };
}

void ReportJoinedGame(TCrashGameInfo& info) {
    // Without a client, info keeps the value its caller gave it.
    if (Multi) info.Joined = Multi->Joined();
}

} // namespace kelm
