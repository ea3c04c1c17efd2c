// The Internet game list and the master servers; see master_server.h.
#include "net/master_server.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/globals.h"
#include "core/startup/settings_files.h"
#include "core/text/string_list.h"
#include "net/http_handler.h"
#include "net/league.h"
#include "net/multi.h"
#include "net/online_services.h"
#include "net/wire_protocol.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "session/multi_def.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <stdexcept>

namespace kelm {

// Fetches game listings from two master servers, asks the listed games for their status and keeps
// those that answer; it also lists and unlists the game hosted here. GetListMode wakes the thread,
// whose loop in Execute first fetches a listing into Results and then asks one game per pass until
// none is left. The answers come in on the client's thread through ReplyGenericStatusMS, which
// accepts a sender only when Results names it. ModeLock covers the mode, stage and close flag,
// ResultsLock the listing; neither is held during a request, so a stop can be asked meanwhile.
std::unique_ptr<TMasterServerThread> MSThread;
bool GotCBList = false;

std::function<std::string(const std::string& Url, const std::string& Data)> MasterServerRequest =
    POSTData_Reply;

std::function<int32_t(int32_t Low, int32_t High)> MasterServerRandom = [](int32_t Low,
                                                                          int32_t High) {
    // The generator is shared by the calling threads and std::mt19937 does no locking of its own.
    // Both bounds can come out.
    static std::mutex lock;
    static std::mt19937 random{std::random_device{}()};
    std::lock_guard g(lock);
    return std::uniform_int_distribution<int32_t>(Low, High)(random);
};

namespace {

// The configured port, or the default one.
int32_t ListedPort() {
    return GlobalMyPort == -1 ? int32_t(DEFAULT_GAME_PORT) : GlobalMyPort;
}

// Any index other than 1 means the first server.
const std::string& MasterUrl(int32_t Index) {
    return MasterServer[Index == 1 ? 1 : 0];
}

// Ids are held one higher than the service counts them, so that 0 can mean "none": a held 42 is
// sent as "41". Callers must rule out 0, which would wrap to 4294967295.
std::string IdText(uint32_t Held) {
    return std::to_string(Held - 1);
}

// A whole decimal number; Fallback when it is none.
int64_t NumberOr(const std::string& Text, int64_t Fallback) {
    int64_t v = 0;
    const char* first = Text.data();
    const char* last = first + Text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, v);
    // The number has to fill the whole text: "12x", an empty text and a value beyond 64 bits all
    // give Fallback.
    return ec == std::errc() && end == last && first != last ? v : Fallback;
}

} // namespace

// The reply is scrambled with Seed, so the caller must pass the same number to DecodeListReply.
std::string GetListForm(int32_t Seed, int32_t KeepAlive) {
    std::string data;
    POSTData_AddParam(data, "ACTION", "GETLIST");
    POSTData_AddParam(data, "PVER", kMasterProtocolVersion);
    POSTData_AddParam(data, "VER", QV_VER_SHORT);
    POSTData_AddParam(data, "GETTYPE", "LIST");
    POSTData_AddParam(data, "SEED", std::to_string(Seed));
    POSTData_AddParam(data, "KEEPALIVE", std::to_string(KeepAlive));
    if (GlobalMyPort != -1) POSTData_AddParam(data, "PORT", std::to_string(GlobalMyPort));
    return data;
}

std::optional<std::vector<std::string>> DecodeListReply(const std::string& Reply, int32_t Seed) {
    // No value means refused or failed, which TakeList treats like an empty listing; the three
    // characters of "OK:" are not part of the scrambled text.
    if (!Reply.starts_with("OK:")) return std::nullopt;
    return SplitTextLines(ConvertText(Reply.substr(3), Seed, 1));
}

std::optional<std::vector<std::string>> FetchListFromMS() {
    GetClanbaseList();
    const int32_t seed = MasterServerRandom(4, 13);
    const std::string data = GetListForm(seed, MasterServerRandom(0, 99999));
    const std::string& url = MasterUrl(CurrMasterServer);
    // The turn passes before the request is made, so a server that fails is not the one asked next
    // time.
    CurrMasterServer = CurrMasterServer == 0 ? 1 : 0;
    return DecodeListReply(MasterServerRequest(url, data), seed);
}

bool AskableGameAddress(const TNetAddr& Addr) {
    // Port 0 is refused because a query needs a port to go to.
    if (!JeToUDP(Addr) || Addr.Port() == 0) return false;
    const uint8_t first = Addr.address[0];
    const bool broadcast = Addr.address[0] == 255 && Addr.address[1] == 255 &&
                           Addr.address[2] == 255 && Addr.address[3] == 255;
    // 0.x.x.x names no host; 224..239 are multicast groups and 240 up are reserved.
    return first != 0 && first < 224 && !broadcast;
}

std::string GetMyIP() {
    if (DisableMaster) return "ERROR";
    std::string data;
    POSTData_AddParam(data, "ACTION", "GETMYIP");
    POSTData_AddParam(data, "VER", QV_VER_SHORT);
    // This question goes to the second server and leaves the turn in CurrMasterServer alone.
    const std::string reply = MasterServerRequest(MasterUrl(1), data);
    if (!reply.starts_with("OK:")) return "ERROR";
    // Only a dotted address is taken: the text goes on to other programs.
    const std::string ip = reply.substr(3);
    return ParseIP(ip).IsZero() ? "ERROR" : ip;
}

void GetClanbaseList() {
    if (GotCBList) return;
    std::string data;
    POSTData_AddParam(data, "ACTION", "MAPS");
    POSTData_AddParam(data, "PVER", kMasterProtocolVersion);
    POSTData_AddParam(data, "VER", QV_VER_SHORT);
    POSTData_AddParam(data, "MOD", ModDir);
    POSTData_AddParam(data, "KEEPALIVE", std::to_string(MasterServerRandom(0, 99999)));
    const std::string reply = MasterServerRequest(ClanbaseURL, data);
    // GotCBList stays false after a failure, so the next listing fetch tries again; after a
    // success the early return above saves the request.
    if (!reply.starts_with("OK:")) return;
    if (!AllowList_CB) AllowList_CB = std::make_unique<TStringList>();
    AllowList_CB->SetText(reply.substr(3));
    GotCBList = true;
}

std::string GameToMasterForm(bool Delete, bool Launched, bool ForceSend) {
    std::string data;
    if (Delete) {
        POSTData_AddParam(data, "ACTION", "DELETEGAME");
        POSTData_AddParam(data, "LAUNCH", Launched ? "1" : "0");
        POSTData_AddParam(data, "MSNOLISTING", MSNoListing ? "-1" : "0");
    } else {
        // Building the form has a side effect: an empty ServerName takes the player's name and
        // keeps it.
        if (ServerName.empty() && Multi) ServerName = Multi->MyName;
        POSTData_AddParam(data, "ACTION", "ADDGAME");
        POSTData_AddParam(data, "USER", ServerName);
        POSTData_AddParam(data, "PVER", kMasterProtocolVersion);
        POSTData_AddParam(data, "PW", MyPassword.empty() ? "0" : "1");
        POSTData_AddParam(data, "DEDI", "0");
        POSTData_AddParam(data, "LANG", platform::AsciiLower(LangSignature));
        POSTData_AddParam(data, "MATCHID", "1");
    }
    // Before a master server has given an id, neither ids nor game data are sent, even with
    // ForceSend.
    if (MultiDef.QVSGameID != 0 || MultiDef.QVNGameID != 0) {
        if (MultiDef.QVSGameID != 0)
            POSTData_AddParam(data, "QVSMATCHID", IdText(MultiDef.QVSGameID));
        if (MultiDef.QVNGameID != 0)
            POSTData_AddParam(data, "QVNMATCHID", IdText(MultiDef.QVNGameID));
        const bool host = Multi && Multi->IAMHost();
        // The game data goes along when the host's game starts, or when the caller forces it; a
        // room that merely closes sends the ids alone.
        if ((Delete && Launched && host) || ForceSend) AddGameData(data);
    }
    POSTData_AddParam(data, "VER", QV_VER_SHORT);
    if (UseMod) {
        POSTData_AddParam(data, "MODDIR", ModDir);
        POSTData_AddParam(data, "MODNAME", ModName);
        POSTData_AddParam(data, "MODVER", ModVerS);
    } else {
        POSTData_AddParam(data, "MODDIR", "<NONE>");
        POSTData_AddParam(data, "MODNAME", "<NONE>");
    }
    // The port is named even when none is configured, unlike in GetListForm, which then leaves the
    // field out.
    POSTData_AddParam(data, "PORT", std::to_string(ListedPort()));
    POSTData_AddParam(data, "3PS", "0");
    return data;
}

void SendGameToMaster2(bool Delete, bool Launched, bool ForceSend) {
    // An unlisted game is not announced, but its removal is still sent.
    if (MSNoListing && !Delete) return;
    const std::string data = GameToMasterForm(Delete, Launched, ForceSend);
    // Both servers get the same form, and each reply runs through ListingCallback on its own.
    for (int32_t server : {0, 1})
        POSTData(MasterUrl(server), data, ListingCallback);
}

void ListingCallback(const std::string& Reply) {
    if (!Reply.starts_with("OK:")) return;
    const std::vector<std::string> lines = SplitTextLines(Reply.substr(3));
    if (lines.size() < 2) return;
    // A reply "OK:QVS" with "41" on its second line gives id 41, held as 42. An unreadable number
    // becomes -1 and is held as 0, "none".
    int64_t id = NumberOr(lines[1], -1);
    // The largest id that fits is 4294967294; one more would wrap to 0 when 1 is added.
    if (id < -1 || id >= int64_t(UINT32_MAX)) id = -1; // an id the held form cannot carry
    const auto held = uint32_t(id + 1);
    if (lines[0] == "QVS") MultiDef.QVSGameID = held;
    if (lines[0] == "QVN") MultiDef.QVNGameID = held;
}

// ---- The thread ----

TMasterServerThread::~TMasterServerThread() {
    // Destroying a std::thread that is still joinable ends the program, so it is joined first.
    Close();
}

void TMasterServerThread::Start() {
    // A thread that ended by itself, through DisableMaster or an error, is still joinable: Close
    // has to come before another Start.
    if (Thread.joinable()) return;
    {
        std::lock_guard g(ModeLock);
        MSClose = false;
    }
    Thread = std::thread([this] { Execute(); });
}

void TMasterServerThread::GetListMode() {
    if (DisableMaster) return;
    std::lock_guard g(ModeLock);
    FMode = TMSMode::msGetList;
    // Going back to the fetch stage also restarts a request that is already asking its games.
    // During a fetch nothing changes, and that fetch serves the new request.
    FStage = TMSStage::msGet;
    Wake.notify_all();
}

void TMasterServerThread::StopMode() {
    if (DisableMaster) return;
    std::lock_guard g(ModeLock);
    // An idle thread stays idle; msStop is turned into msNone by the thread itself on its next
    // pass.
    if (FMode == TMSMode::msGetList) FMode = TMSMode::msStop;
}

void TMasterServerThread::Close() {
    {
        std::lock_guard g(ModeLock);
        // Set under the lock, so the thread cannot miss it between testing its condition and going
        // to sleep.
        MSClose = true;
        Wake.notify_all();
    }
    // Joined with ModeLock released, because Execute needs it to see the flag. A request under way
    // is finished first, and the thread must not call this itself.
    if (Thread.joinable()) Thread.join();
}

TMSMode TMasterServerThread::Mode() const {
    std::lock_guard g(ModeLock);
    return FMode;
}

void TMasterServerThread::Execute() {
    if (DisableMaster) return;
    const auto ask = [this](const TNetAddr& a) {
        if (Ask)
            Ask(a);
        else if (Multi && multi_running)
            Multi->QueryServerInfoMS(a);
    };
    try {
        for (;;) {
            TMSMode mode;
            TMSStage stage;
            {
                std::unique_lock g(ModeLock);
                // The condition also covers wake-ups without cause and a mode set before the wait
                // began.
                Wake.wait(g, [this] { return MSClose || FMode != TMSMode::msNone; });
                if (MSClose) return;
                mode = FMode;
                stage = FStage;
                if (mode == TMSMode::msStop) FMode = TMSMode::msNone;
            }
            if (mode == TMSMode::msGetList) {
                bool more;
                if (stage == TMSStage::msProcess)
                    more = ProcessListFromMS(ask);
                else
                    more = GetListFromMS(platform::GetTickCount());
                std::lock_guard g(ModeLock);
                // A stop asked meanwhile holds; otherwise the list's end stops the request.
                if (FMode == TMSMode::msGetList && FStage == stage) {
                    if (!more)
                        FMode = TMSMode::msStop;
                    else
                        FStage = TMSStage::msProcess;
                }
            }
            // One game is asked per pass, so this pause also spaces the queries.
            platform::Sleep(1);
        }
    } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the program. The loop is over after
        // this report.
        if (OnThreadError) OnThreadError(e.what());
    }
}

std::string TMasterServerThread::GetIPFromMS(uint32_t gameId) {
    if (DisableMaster) return "ERROR";
    const int32_t seed = MasterServerRandom(4, 13);
    std::string data;
    POSTData_AddParam(data, "ACTION", "GETLIST");
    POSTData_AddParam(data, "GETTYPE", "IP");
    POSTData_AddParam(data, "SEED", std::to_string(seed));
    POSTData_AddParam(data, "GID", std::to_string(gameId));
    POSTData_AddParam(data, "VER", QV_VER_SHORT);
    const std::string reply = MasterServerRequest(MasterUrl(CurrMasterServer), data);
    if (!reply.starts_with("OK:")) return "ERROR";
    return ConvertText(reply.substr(3), seed, 1);
}

bool TMasterServerThread::TakeList(const std::optional<std::vector<std::string>>& Lines,
                                   uint32_t Now) {
    // Copied before ResultsLock is taken, so the two locks are never nested; ReplyGenericStatusMS
    // keeps to the same rule.
    const std::vector<TServerItem> known = Servers.Snapshot();
    std::lock_guard g(ResultsLock);
    Results = Lines ? *Lines : std::vector<std::string>{};
    // Noted before known games are added: with an odd count, address and name no longer pair up,
    // and nothing is asked.
    const bool odd = Results.size() % 2 != 0;
    // Three listed games and two known ones, one of them listed already, make four pairs, so
    // ProcessCount becomes 4.
    for (const TServerItem& s : known) {
        const std::string addr = NetAddrToString(s.Addr, true);
        bool listed = false;
        for (size_t i = 0; i + 1 < Results.size() && !listed; i += 2)
            listed = Results[i] == addr;
        if (!listed) {
            Results.push_back(addr);
            Results.push_back(s.ServerName);
        }
    }
    ProcessID = ProcessCount = 0;
    // The limit is what the 16-bit counters can hold.
    if (Results.empty() || odd || Results.size() / 2 > 0xFFFF) return false;
    ProcessCount = uint16_t(Results.size() / 2);
    SentTime = Now;
    return true;
}

bool TMasterServerThread::GetListFromMS(uint32_t Now) {
    // An empty FetchList counts as a failed fetch, which leaves the known games to be asked again.
    return TakeList(FetchList ? FetchList() : std::nullopt, Now);
}

bool TMasterServerThread::ProcessListFromMS(const std::function<void(const TNetAddr&)>& AskGame) {
    TNetAddr addr;
    {
        std::lock_guard g(ResultsLock);
        if (ProcessID >= ProcessCount) return false;
        addr = ParseIP(Results[size_t(ProcessID) * 2]);
        // Moved on before the address is judged, so a bad entry is passed over and not met again.
        ++ProcessID;
    }
    // Asked with ResultsLock released, since AskGame sends and may call a hook.
    if (!addr.IsZero() && AskableGameAddress(addr)) AskGame(addr);
    return true;
}
void TMasterServerThread::ReplyGenericStatusMS(const TNetAddr& From, const TReplyGenericStatusMS& M,
                                               uint32_t Now) {
    // An answer with more players than places, or more places than a game can have, is dropped
    // whole.
    if (M.rMaxPl < M.rNumPl || M.rMaxPl > MaxPlayers) return;
    TServerItem item;
    {
        std::lock_guard g(ResultsLock);
        // A listing may name a game with or without its port; an entry without one matches any
        // port of that host.
        const std::string bare = NetAddrToString(From, false), full = NetAddrToString(From, true);
        size_t found = Results.size();
        for (size_t i = 0; i + 1 < Results.size(); i += 2)
            if (Results[i] == bare || Results[i] == full) {
                found = i;
                break;
            }
        if (found == Results.size()) return;
        FillServerItem(item, M);
        // The name shown is the listed one, not what the answering game calls itself.
        item.ServerName = Results[found + 1];
        item.ReplyTime = Now - SentTime;
    }
    item.Addr = From;
    // A nonzero rSendTime gives the time for this query alone: 50120 less 50080 is 40 ms.
    // Otherwise the time counts from the taking of the listing.
    if (M.rSendTime != 0) item.ReplyTime = Now - M.rSendTime;
    // Zero marks the entry as not being asked; the client's KeepGameLists sets it when the entry
    // expires and it asks again.
    item.SentTime = 0;
    item.ExpireTime = Now + InternetEntryLifeMs;
    Servers.Edit([&](std::vector<TServerItem>& list) {
        // An address is held once: a further answer replaces the whole entry.
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const TServerItem& s) { return s.Addr == From; });
        if (same == list.end())
            list.push_back(item);
        else
            *same = item;
    });
}

} // namespace kelm
