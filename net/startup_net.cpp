// The multiplayer layer's start-up bindings; see startup_net.h.
#include "net/startup_net.h"

#include "core/diag/crash_report.h"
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

bool ParseZoneIP(const std::string& text) {
    GameZoneHostIP = TNetAddr{};
    if (text.empty()) return false;
    GameZoneHostIP = ParseIP(text);
    if (GameZoneHostIP.IsZero()) platform::FatalAppExit(text + " is not valid IP address");
    return true;
}

void BindJoinHooks() {
    TJoinHooks& h = JoinHooks();
    h.ParseZoneIP = [](const std::string& text) { return ParseZoneIP(text); };
    h.SetMasterServerGameIds = [](uint32_t onServer0, uint32_t onServer1) {
        MultiDef.QVNGameID = onServer0;
        MultiDef.QVSGameID = onServer1;
    };
    h.MasterServerGameIds = [] { return std::pair{MultiDef.QVNGameID, MultiDef.QVSGameID}; };
    h.ZoneHostJoinCode = [] { return GetWSAID(GameZoneHostIP); };
}

void BindNetSteps(TKelmInitSteps& s) {
    BindJoinHooks();
    s.CreateConnLostForm = [] { ConnLostForm = std::make_unique<TWaitFor>(); };
    s.CheckForUpdates = [] { CheckForUpdates(); };
    s.Steam_Init = [] { Steam_Init(); };
    s.GetIPFromMS = [](int32_t, uint32_t id) {
        if (!MSThread) MSThread = std::make_unique<TMasterServerThread>();
        return MSThread->GetIPFromMS(id);
    };
    s.SendClanbaseClosing = [] {
        if (ClanbaseStarted) {
            std::string answer;
            ClanbaseSendWinLoose_KeepTrying(kResultClosing, false, false, answer, "QV CLOSING");
        }
    };
    s.SendStatisticsClosing = [] { SendWinLose(kResultClosing, false, "QV CLOSING"); };
    s.DoneMulti = [] {
        if (Multi) Multi->DoneMulti();
    };
}

void NetModuleInitialization() {
    BindNetSteps(KelmInitSteps());
    // Attitude and diplomacy orders reach the diplomacy matrix when they run.
    BindDiplomacyHooks();
    // The client lives as long as the program; its socket thread starts when multiplayer does.
    // Its Lua statements wait in the interface's queue, as it runs on its own thread.
    if (!Multi) Multi = std::make_unique<TMulti>();
    Multi->ToLuaQueue = [](const std::string& statement) {
        if (LockstepHooks.QueueLua) LockstepHooks.QueueLua(statement);
    };
    Multi->RunLua = [](const std::string& statement) {
        if (LockstepHooks.RunLua) LockstepHooks.RunLua(statement);
    };
    // The crash report shows whether this program had joined a multiplayer game.
    CrashGameInfoHooks.push_back([](TCrashGameInfo& g) {
        if (Multi) g.Joined = Multi->Joined();
    });
}

} // namespace kelm
