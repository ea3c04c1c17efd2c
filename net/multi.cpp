// The multiplayer client; see multi.h.
#include "net/multi.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/text/wide_string.h"
#include "net/master_server.h"
#include "net/online_services.h"
#include "net/order_check.h"
#include "net/steam.h"
#include "net/wire_codec.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "rules/game_data.h"
#include "session/multi_def.h"

#include <algorithm>
#include <cstring>

namespace kelm {

// Runs the client's end of a multiplayer game: it joins a host, keeps copies of the room's
// players, map and chat, and collects the host's ticks for the game loop. The main thread asks,
// sends and reads; the socket thread enters through OnPacket and OnTimeout. Each group of fields
// has its own mutex, and packets are sent with none held, as Send takes StateMutex itself. An own
// order waits in MyCommands and is sent again until it returns inside a tick, which TakeOrder puts
// into Commands for MoveTickCommands. Where locks nest, CommandsMutex comes before PlayersMutex or
// StateMutex.
std::unique_ptr<TMulti> Multi;

namespace {

using Guard = std::lock_guard<std::mutex>;

// Ticks further ahead than this many of the last taken one are not kept aside: no honest host
// runs that far ahead of a client that asks for resends
// (a resend request names at most 255 ticks), so a host cannot make the store grow without end.
constexpr int32_t EarlyTickWindow = 255;
// Games kept on the LAN list at most.
constexpr size_t MaxLanServers = 256;
// Leaving: the requests sent at most, their spacing, and the step of the wait for the answer.
constexpr int LeaveRequests = 10;
// Together with LeaveRequests this bounds a leave: ten times 100 ms, about a second of Idle.
constexpr uint32_t LeaveRequestSpacingMs = 100;
constexpr uint32_t LeaveWaitSliceMs = 1;

} // namespace

int32_t JoinResultText(TMultiJoinRes Res) {
    switch (Res) {
    case TMultiJoinRes::JoinFull:
        return 879;
    case TMultiJoinRes::JoinLocked:
        return 880;
    case TMultiJoinRes::JoinGameRunning:
        return 881;
    case TMultiJoinRes::JoinNoResponse:
        return 883;
    case TMultiJoinRes::JoinDiffVersion:
        return 884;
    case TMultiJoinRes::JoinDiffMod:
    case TMultiJoinRes::JoinDiffModVersion:
        return 1021;
    case TMultiJoinRes::JoinDiffModCRC:
        return 1023;
    case TMultiJoinRes::JoinDiffPassword:
        return 1039;
    // No text number: the caller's status then shows none. A differing PCRC ends here too, but
    // FinishJoin gives it a text of its own beforehand.
    default:
        return -1;
    }
}

std::string ConnectingText(const TNetAddr& Server) {
    // A room code can name any family; the dialog shows its address bytes all the same (nothing
    // is sent to a family that is not IPv4, and the join ends without an answer).
    TNetAddr shown = Server;
    if (!shown.IsZero()) shown.family = AF_INET_FAMILY;
    const std::string dotted = NetAddrToString(shown, false);
    return "Connecting to: " + dotted.substr(0, dotted.rfind('.') + 1) + "***";
}

bool JoinableMod(const std::string& mod) {
    // No name means that the host plays without a mod, which needs nothing installed.
    if (mod.empty()) return true;
    // The name comes from the host and becomes part of a path, so separators, a drive colon and
    // dot names are refused before the disk is looked at.
    if (mod.size() > kMaxModNameLength || mod.find_first_of("/\\:") != std::string::npos ||
        !platform::IsContainedRelativeName(mod) || mod == "." || mod == "..")
        return false;
    return platform::FileExists(platform::ResolvePath(ExeDir + "mods\\" + mod + ".ini"));
}

// Without a mod the name is empty and the numbers are 0, so stale values of a mod that is switched
// off never reach the host. PCRC is sent in either case.
void SetActiveMod(TJoinSetup& Join) {
    Join.ModDir = UseMod ? ModDir : std::string();
    Join.ModVersion = UseMod ? ModVersion : 0;
    Join.ModCRC = UseMod ? ModCRC : 0;
    Join.PCRC = PCRC;
}

void SetActiveMod(TServerSetup& Host) {
    TJoinSetup mod;
    // Filled through the joining side's version, so a host compares with the same values its own
    // client presents.
    SetActiveMod(mod);
    Host.ModDir = mod.ModDir;
    // Here the version is the text; the number goes into ModVersionNumber.
    Host.ModVersion = UseMod ? ModVerS : std::string();
    Host.ModVersionNumber = mod.ModVersion;
    Host.ModCRC = mod.ModCRC;
    Host.PCRC = mod.PCRC;
}

// ---- The socket thread ----

TClient::TClient(TMulti& AOwner) : TPacketThread(false, 100, false, 0), Owner(AOwner) {}

TClient::~TClient() {
    // Called here, while the overrides that the socket thread calls are still in place.
    ShutDown();
}

void TClient::OnValidPacket(const TNetAddr& FromAddr, const TPacket& P, int32_t PacketLen) {
    Owner.OnPacket(FromAddr, P, PacketLen);
}

void TClient::OnTimeout() {
    Owner.OnTimeout();
}

// ---- Main thread ----

TMulti::TMulti() : Now([] { return platform::GetTickCount(); }) {}

TMulti::~TMulti() {
    // The socket thread works on this object's tables and mutexes, so it goes before any of them
    // is destroyed.
    Client.reset();
}

bool TMulti::InitMulti() {
    {
        Guard g(StateMutex);
        LostPackets = TickRequests = 0;
        ForceDisJoin = false;
    }
    {
        Guard g(MsgsMutex);
        MsgsFromServer.clear();
        MsgsToServer.clear();
    }
    // With Wire set, packets travel through that hook and no socket is opened. A client from an
    // earlier call is kept.
    if (!Client && !Wire) {
        auto client = std::make_unique<TClient>(*this);
        client->Start();
        // The failed client is destroyed on return, and Client stays empty.
        if (client->ErrNoProto) return false;
        Client = std::move(client);
    }
    Guard g(StateMutex);
    // Opens BeginJoin and CreateServer, which refuse while the client is offline.
    OffLine = false;
    GameState = TGameState::NotConnected;
    return true;
}

void TMulti::DoneMulti() {
    // Leaving comes first, because its requests still need the socket that is closed below.
    LeaveServer([](uint32_t ms) { platform::Sleep(ms); });
    {
        Guard g(MsgsMutex);
        MsgsFromServer.clear();
        MsgsToServer.clear();
    }
    // From here on no packet can change the state, so what is cleared below stays cleared.
    Client.reset();
    {
        Guard g(ServersMutex);
        Servers.clear();
    }
    // Ends the membership here even when the host never answered the leave requests.
    LeaveJoined();
    Guard g(StateMutex);
    OffLine = true;
    LostPackets = TickRequests = 0;
}

bool TMulti::CreateServer(const TServerSetup& Setup, int32_t Port,
                          const std::function<void(uint32_t ms)>& Idle) {
    {
        Guard g(StateMutex);
        if (OffLine) return false;
    }
    if (!ServerStart(Setup, Port)) {
        SetStatus(-1, "Unable to create server");
        return false;
    }
    {
        Guard g(StateMutex);
        // Set before the join, so that LeaveServer stops the new host if joining it fails.
        OwnsServer = true;
    }
    const bool joined = JoinServer(_ServerAddr, true, JoinSendsOwnHost, Idle);
    if (!joined) LeaveServer(Idle);
    return joined;
}

bool TMulti::BeginJoin(const TNetAddr& Server, bool IAMSERVER, int32_t Sends) {
    {
        Guard g(StateMutex);
        _IAMServer = IAMSERVER;
        if (OffLine || FJoined) return false;
    }
    TAskJoin j;
    j.myVersion = ProtocolVersion;
    // Texts are cut to the room their fields have in the packet.
    j.myName = MyName.substr(0, PlayerNameCapacity);
    j.myYourAddr = Server;
    j.myIAMServer = IAMSERVER;
    j.myCurrentMod = JoinSetup.ModDir.substr(0, 20);
    j.myModVersion = JoinSetup.ModVersion;
    j.myModCRC = JoinSetup.ModCRC;
    j.myPCRC = JoinSetup.PCRC;
    j.myPassword = JoinSetup.Password.substr(0, 25);
    j.myIsDEV = false;
    {
        Guard g(JoinMutex);
        JoinPacket = j;
        JoinThisServer = Server;
        // Opens OnReplyJoin, which ignores answers while no join is running.
        JoinEnabled = true;
        // "No answer" doubles as the sign that the join is still waiting; JoinStep ends on any
        // other value.
        JoinRes = TMultiJoinRes::JoinNoResponse;
        JoinRetriesLeft = Sends;
        // Lets the first request go at once, whatever time an earlier join left in
        // LastJoinReqTime.
        JoinFirstSend = true;
    }
    // The status after the join's lock is let go: the socket thread takes the state's lock first
    // and the join's under it (EnterJoined reads the clock, whose hook may ask for the result).
    SetStatus(883, {});
    return true;
}

// One poll of a running join; true means it is over, not that it succeeded. FinishJoin tells
// which.
bool TMulti::JoinStep() {
    TNetAddr to;
    TAskJoin packet;
    bool send = false;
    {
        Guard g(JoinMutex);
        if (JoinRes != TMultiJoinRes::JoinNoResponse) return true;
        const uint32_t now = Now();
        if (JoinFirstSend || now - LastJoinReqTime > JoinResendMs) {
            // Tested only when another request is due, so the last one also gets its full time.
            // With three sends they go at 0, 1 and 2 times JoinResendMs, and the join gives up
            // after the third interval.
            if (JoinRetriesLeft <= 0) return true;
            --JoinRetriesLeft;
            JoinFirstSend = false;
            LastJoinReqTime = now;
            send = true;
            to = JoinThisServer;
            packet = JoinPacket;
        }
    }
    if (Joined()) return true;
    if (send) SendTo(to, TMessage(packet));
    return false;
}

bool TMulti::FinishJoin() {
    TMultiJoinRes res;
    {
        Guard g(JoinMutex);
        // An answer that arrives after this is ignored by OnReplyJoin and cannot start a
        // membership behind the caller's back.
        JoinEnabled = false;
        res = JoinRes;
    }
    // The membership decides, not the stored result.
    if (Joined()) {
        {
            Guard g(StateMutex);
            LostPackets = TickRequests = 0;
        }
        SetStatus(-1, {});
        SendSteamID();
        return true;
    }
    if (res == TMultiJoinRes::JoinDiffPCRC) {
        SetStatus(-1, "Error: kelm dll different");
        return false;
    }
    // The host's mod name was stored with its answer. When that mod is installed the program
    // switches to it and joins again; otherwise the text for a different mod is shown.
    if (res == TMultiJoinRes::JoinDiffMod) {
        std::string mod;
        TNetAddr server;
        {
            Guard g(JoinMutex);
            mod = JoinServerMod;
            server = JoinThisServer;
        }
        // The host names the folder: only a mod installed here, by a plain name, is switched to.
        if (JoinableMod(mod)) {
            SetStatus(-1, {});
            if (RunLua) RunLua("FROMQV_MULTIPLAYER_MODCHANGE();");
            // Keeps the host's address for the join that follows the switch. This join still
            // reports false.
            GameZoneHostIP = server;
            if (SwitchModAndJoin) SwitchModAndJoin(mod);
            return false;
        }
    }
    SetStatus(JoinResultText(res), {});
    return false;
}

bool TMulti::JoinServer(const TNetAddr& Server, bool IAMSERVER, int32_t Sends,
                        const std::function<void(uint32_t ms)>& Idle) {
    if (!BeginJoin(Server, IAMSERVER, Sends)) return false;
    if (JoinDialog) {
        // Cancel leaves the result at "no answer".
        JoinDialog(ConnectingText(Server), [this] {
            if (!JoinStep()) return false;
            if (RunLua) RunLua("FROMQV_HIDE_GAMEDIALOG();");
            return true;
        });
    } else {
        while (!JoinStep())
            Idle(10);
    }
    return FinishJoin();
}

void TMulti::LeaveServer(const std::function<void(uint32_t ms)>& Idle) {
    bool own, givenUp;
    {
        Guard g(StateMutex);
        _IAMServer = false;
        own = OwnsServer;
        // Cleared as it is read, so a second leave does not stop the host again.
        OwnsServer = false;
        // Still joined with the flag set: the previous leave ran through its requests in vain, and
        // asking again would only cost the same time.
        givenUp = FJoined && ForceDisJoin;
    }
    if (own && ServerThread) {
        // Stopping says goodbye to the room; the membership was in that host, and no one is left
        // to answer a leave request.
        ServerStop();
        givenUp = Joined();
    }
    // An earlier leave already asked a host that never answered.
    if (givenUp) {
        LeaveJoined();
        return;
    }
    // The host's refusal ends the membership: it is awaited in short slices, so that leaving
    // ends as soon as it comes, while the requests keep their spacing.
    for (int i = 0; i < LeaveRequests && Joined(); ++i) {
        // The answer is a status with rJoined false; OnConnStatus then ends the membership, and
        // Joined turns false.
        Send(TMessage(TMsgKind::AskLeave));
        for (uint32_t waited = 0; waited < LeaveRequestSpacingMs && Joined();
             waited += LeaveWaitSliceMs)
            Idle(LeaveWaitSliceMs);
    }
    if (Joined()) {
        Guard g(StateMutex);
        // Left to the socket thread: its next OnTimeout drops the membership without the host.
        ForceDisJoin = true;
    }
}

void TMulti::StartGame(bool PseudoGame) {
    {
        Guard g(StateMutex);
        // Only the joined hosting program may start the game; any other call does nothing.
        if (!(FJoined && _IAMServer)) return;
        RequestedGameStart = true;
        RequestedGameStartPS = PseudoGame;
        // Makes the status request due now, so that it goes out in the period forced below.
        NextAskConnStatus = Now();
    }
    if (Client) Client->ForceTimeout();
}

// Queues an own order under a fresh number. False means that nothing was queued: the text is
// empty, longer than 255 characters or not readable as an order.
bool TMulti::SendGameString(const std::string& S) {
    if (S.empty() || S.size() > 255 || !OrderTextReadable(S)) return false;
    {
        Guard g(CommandsMutex);
        ++LastAddedCmd;
        TTickListItem item;
        // The host decides the tick, so none is set here.
        item.Tick = 0;
        // The prefix is the own position plus one, as OnPlayerList set it: at position 2 the
        // orders carry prefix 3, and their counter starts at 1.
        item.ID = MakeOrderID(ClPrefix >> 28, LastAddedCmd);
        item.Time = Now();
        item.SetText(S);
        MyCommands.Add(item);
    }
    if (Client) Client->ForceTimeout();
    return true;
}

void TMulti::ChangeGameSpeed(int32_t Speed) {
    // The packet's field is a signed byte, so 300 goes out as 127.
    Send(TMessage(TMySpeedChange{int8_t(std::clamp(Speed, -128, 127))}));
}

void TMulti::ChangeParam(TCPParam Type, int32_t V1, int32_t V2, int32_t V3, int32_t V4,
                         const std::string& S) {
    {
        Guard g(ParamsMutex);
        ++LastParamID;
        // Stays queued and is sent again in each chat-room period until the host's status names
        // this number or a later one.
        ParamsQ.push_back({Type, LastParamID, V1, V2, V3, V4, S.substr(0, 255)});
    }
    if (Client) Client->ForceTimeout();
}

void TMulti::SendSteamID() {
    const uint64_t id = Steam_GetSteamID();
    // The 64-bit id travels as two halves, low one first: 0x0000000200000005 gives 5 and 2.
    ChangeParam(TCPParam::CPSTEAMID, int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)), 0, 0, "");
}

void TMulti::SendChatTo(const std::vector<int32_t>& Positions, const std::string& Msg) {
    std::string text;
    // A position is one character from '0' on, so 10 becomes ':' and 11 becomes ';'. Positions 0,
    // 2 and 10 give "02:" before the separator.
    for (int32_t p : Positions)
        if (p >= 0 && p < MaxPlayers) text += char('0' + p);
    text += char(OrderSeparator);
    text += Msg;
    // The recipients and the separator count towards the 255 characters as well.
    QueueChat(text.substr(0, 255));
}

void TMulti::QueueChat(const std::string& Text) {
    int32_t number;
    {
        Guard g(MsgsMutex);
        MsgsToServer.push_back(Text);
        // The number is the place in MsgsToServer. Nothing is taken out of that list during a
        // membership, so the number stays valid for sending again.
        number = int32_t(MsgsToServer.size() - 1);
    }
    // Sent once right away; if it is lost, OnTimeout repeats it until the host counts it as
    // received.
    Send(TMessage(TMyNewChatMsg{number, Text.substr(0, ChatTextCapacity)}));
}

std::vector<int32_t> TMulti::ColourRecipients(bool Spectators) const {
    std::vector<int32_t> out;
    Guard g(PlayersMutex);
    // Colours, counts and positions are small signed numbers, not characters.
    const auto own =
        static_cast<int32_t>(PlayerTab[size_t(MyPos)].Color); // NOLINT(bugprone-signed-char-misuse)
    for (int32_t colour = 1; colour <= maxsides; ++colour) {
        // The own colour is always included, whatever is chosen.
        if (!(ChatRecipients[size_t(colour)] || colour == own)) continue;
        for (int32_t i = 0; i < PlayerCount_; ++i)
            if (PlayerTab[size_t(i)].Color == colour && !PlayerTab[size_t(i)].IsSpec)
                out.push_back(i);
    }
    // The colour loop skips spectators, so none is listed twice.
    if (Spectators)
        for (int32_t i = 0; i < PlayerCount_; ++i)
            if (PlayerTab[size_t(i)].IsSpec) out.push_back(i);
    return out;
}

void TMulti::SetChatRecipient(int32_t Colour, bool On) {
    // Keeps the index inside the array; an unknown colour is ignored.
    if (Colour < 1 || Colour > maxsides) return;
    Guard g(PlayersMutex);
    ChatRecipients[size_t(Colour)] = On;
}

bool TMulti::SendChatMsg(const std::string& Msg) {
    const std::string text = platform::TrimBlanks(Msg);
    if (text.empty()) return false;
    bool alive, spectator;
    std::string name;
    std::vector<int32_t> all;
    {
        Guard g(PlayersMutex);
        const TMultiPlayer& me = PlayerTab[size_t(MyPos)];
        alive = me.Alive;
        spectator = me.IsSpec;
        // Carriage returns in the name are left out of the chat line.
        for (char ch : me.Name)
            if (ch != '\r') name += ch;
        for (int32_t i = 0; i < PlayerCount_; ++i)
            all.push_back(i);
    }
    const bool side9 = ktery_hrac == 9;
    // A player who is out of the game cannot chat, unless spectating or playing as side 9.
    if (!alive && !spectator && !side9) return false;
    // PlayersMutex is free again here, as ColourRecipients takes it itself and it cannot be taken
    // twice. Spectators and side 9 write to everyone, others to the chosen colours and the
    // spectators.
    SendChatTo(spectator || side9 ? all : ColourRecipients(true), "[" + name + "#0]  " + text);
    return true;
}

void TMulti::SendChatMsgSplit(const std::string& Msg) {
    // This limit counts bytes, while the splitting below counts UTF-16 units, so a multi-byte
    // UTF-8 sequence is not cut in the middle.
    if (Msg.size() <= 90) {
        SendChatMsg(Msg);
        return;
    }
    std::u16string rest = Utf8ToUtf16(Msg);
    bool first = true;
    while (!rest.empty()) {
        size_t cut = rest.size();
        if (rest.size() > 90) {
            // Looks for the last blank among the first 90 units. With 120 units and that blank at
            // 84, the first line takes units 0 to 83, the blank is dropped and 35 units remain.
            // Without a blank the line is cut at 90.
            const size_t blank = rest.find_last_of(u' ', 89);
            cut = blank == std::u16string::npos ? 90 : blank;
        }
        std::string line = platform::TrimBlanks(Utf16ToUtf8(rest.substr(0, cut)));
        // A blank at the cut goes too, so even a cut at 0 shortens the rest and the loop ends.
        rest.erase(0, cut < rest.size() && rest[cut] == u' ' ? cut + 1 : cut);
        if (line.empty()) continue;
        // Only the first line sent is marked as continued.
        if (first) line += "...";
        first = false;
        SendChatMsg(line);
    }
}

void TMulti::SendChatMsg2(const std::string& Msg) {
    // Goes out as given, without the sender's name, the check for being alive or the spectators.
    SendChatTo(ColourRecipients(false), Msg);
}

void TMulti::SendAllChatMsg(const std::string& Msg) {
    std::vector<int32_t> all;
    {
        Guard g(PlayersMutex);
        for (int32_t i = 0; i < PlayerCount_; ++i)
            all.push_back(i);
    }
    SendChatTo(all, Msg);
}

void TMulti::SendPause() {
    // Travels as a chat message, without a recipient list, and so is numbered and repeated like
    // one until the host has it.
    QueueChat("#PAUSE#");
}

void TMulti::SendUnPause() {
    QueueChat("#UNPAUSE#");
}

void TMulti::SendDropReq(TGameState State) {
    if (LeagueGame()) {
        // Dropping out of a league game counts as a loss by lost synchronisation.
        std::string reply;
        // The report is made before the drop request goes out, and its reply is not looked at
        // here.
        ClanbaseSendWinLoose_KeepTrying(2, false, true, reply, "");
    }
    Send(TMessage(TAskDropReq{State}));
}

bool TMulti::LeagueGame() const {
    Guard g(PlayersMutex);
    return Map.rClanbaseUsed;
}

void TMulti::RefreshServerList() {
    // Needs a real socket, as Wire has no broadcast. Answers come in through OnGenericStatus.
    if (Client && !Wire) {
        TPacket p;
        if (EncodeMessage(TMessage(TMsgKind::AskGenericStatus), p)) Client->BroadcastPacket(p);
    }
}

bool TMulti::TakeTick(int32_t Tick, std::vector<std::string>& Orders) {
    Orders.clear();
    Guard g(CommandsMutex);
    // False means the tick has not arrived. True with no Orders means that it arrived and nobody
    // gave one.
    if (LastAddedTick < Tick) return false;
    while (Commands.Count() > 0) {
        const TTickListItem& item = *Commands.GetItem(0);
        // Later ticks stay queued, and anything older than Tick is thrown away on the way.
        if (item.Tick > Tick) break;
        if (item.Tick == Tick && item.MsgLen > 0) Orders.emplace_back(item.Text());
        Commands.Delete(0);
    }
    return true;
}

int32_t TMulti::MoveTickCommands(int32_t Tick, TTickList& Cmds) {
    Guard g(CommandsMutex);
    while (Commands.Count() > 0) {
        const TTickListItem& item = *Commands.GetItem(0);
        // At tick 7 a queue of 6, 7, 7, 8 loses the 6, moves both 7s and stops at the 8 with -1.
        // If 9 came in place of 8, the result would be 9, which makes the caller throw.
        if (item.Tick == Tick + 1) break;
        // Commands of tick 0 are run together with those of tick 1.
        if (item.Tick == Tick || (item.Tick == 0 && Tick == 1))
            Cmds.Add(item);
        else if (item.Tick > Tick)
            return item.Tick;
        Commands.Delete(0);
    }
    return -1;
}

int32_t TMulti::QueuedCommands() const {
    Guard g(CommandsMutex);
    return Commands.Count();
}

int32_t TMulti::QueuedTicks() const {
    Guard g(CommandsMutex);
    // Commands hold their ticks in rising order, so each new tick starts a run.
    int32_t n = 0;
    // Ticks 5, 5, 6, 8, 8 make three runs.
    for (int32_t i = 0; i < Commands.Count(); ++i)
        if (i == 0 || Commands.GetItem(i)->Tick != Commands.GetItem(i - 1)->Tick) ++n;
    return n;
}

bool TMulti::HostPauseTick(int32_t& Tick) const {
    Guard g(StateMutex);
    // Flag and tick are read under one lock, so the caller never pairs an old tick with a new
    // flag.
    Tick = PausedTick;
    return HostPaused;
}

// ---- The game lists ----

void TMulti::QueryServerInfo(const TNetAddr& Addr) {
    if (Client || Wire) SendTo(Addr, TMessage(TMsgKind::AskServerInfo));
}

void TMulti::QueryServerInfoMS(const TNetAddr& Addr) {
    if (Client || Wire) SendTo(Addr, TMessage(TAskGenericStatusMS{Now()}));
}

std::vector<TServerItem> TMulti::LanServers() const {
    Guard g(ServersMutex);
    return Servers;
}

bool TMulti::TakeServerInfo(std::string& Details, TNetAddr& From) {
    Guard g(ServersMutex);
    // Both are filled in even when nothing new has come; the result is true once per answer.
    Details = LastServerInfo;
    From = LastServerInfoAddr;
    const bool fresh = LastServerInfoFresh;
    LastServerInfoFresh = false;
    return fresh;
}

void TMulti::OnGenericStatus(const TNetAddr& From, const TReplyGenericStatus& M) {
    Guard g(ServersMutex);
    auto it = std::find_if(Servers.begin(), Servers.end(),
                           [&](const TServerItem& s) { return s.Addr == From; });
    if (it == Servers.end()) {
        // A LAN holds few games; a flood of forged answers must not grow the list without end.
        if (Servers.size() >= MaxLanServers) return;
        it = Servers.insert(Servers.end(), TServerItem{});
    }
    TServerItem& item = *it;
    FillServerItem(item, M);
    item.Addr = From;
    item.ReplyTime = item.SentTime = 0;
    // A repeated answer from the same address refreshes its entry, and this puts off the expiry in
    // KeepGameLists.
    item.ExpireTime = Now() + LanEntryLifeMs;
}

void TMulti::OnServerInfo(const TNetAddr& From, const TReplyServerInfo& M) {
    Guard g(ServersMutex);
    // Only the latest answer is kept, whichever game was asked.
    LastServerInfo = M.rDetails;
    LastServerInfoAddr = From;
    LastServerInfoFresh = true;
}

void TMulti::KeepGameLists(uint32_t now) {
    std::vector<TNetAddr> ask;
    {
        Guard g(ServersMutex);
        // The signed difference stays right when the 32-bit clock wraps: now 5 and expiry
        // 4294967291 differ by 10, so the entry has expired.
        std::erase_if(Servers,
                      [&](const TServerItem& s) { return int32_t(now - s.ExpireTime) > 0; });
        bool internetEmpty = true;
        if (MSThread)
            MSThread->Servers.Edit([&](std::vector<TServerItem>& list) {
                // An Internet entry goes only if it was asked again and stayed silent until the
                // grace time after its expiry had passed.
                std::erase_if(list, [&](const TServerItem& s) {
                    return s.SentTime != 0 &&
                           int32_t(now - s.ExpireTime) > int32_t(InternetEntryGraceMs);
                });
                // An expired entry is asked once: the time noted in SentTime keeps it from being
                // asked in each period, and an answer sets it back to 0.
                for (TServerItem& s : list)
                    if (s.SentTime == 0 && int32_t(now - s.ExpireTime) > 0) {
                        s.SentTime = now;
                        ask.push_back(s.Addr);
                    }
                internetEmpty = list.empty();
            });
        if (Servers.empty() && internetEmpty) {
            LastServerInfo.clear();
            LastServerInfoFresh = false;
        }
    }
    // The queries wait until both lists are unlocked.
    for (const TNetAddr& a : ask)
        QueryServerInfoMS(a);
}

// ---- Sending ----

void TMulti::SendTo(const TNetAddr& To, const TMessage& M) {
    TPacket p;
    // A message that cannot be encoded is dropped without notice.
    if (!EncodeMessage(M, p)) return;
    SetPacketSize(p);
    if (Wire) {
        // As the socket does: a destination that is not IPv4 gets nothing.
        if (JeToUDP(To)) Wire(To, p.Raw.data(), p.WireSize());
        return;
    }
    if (Client) Client->SendData(To, int32_t(p.WireSize()), p.Raw.data());
}

void TMulti::Send(const TMessage& M) {
    TNetAddr to;
    {
        Guard g(StateMutex);
        // Without a membership nothing is sent, so callers need not check first. The address is
        // copied so that sending happens outside the lock.
        if (!FJoined) return;
        to = ServerAddr;
    }
    SendTo(to, M);
}

void TMulti::SetStatus(int32_t ID, const std::string& Text) {
    Guard g(StateMutex);
    StatusID_ = ID;
    StatusText_ = Text;
}

void TMulti::QueueLua(const std::string& Statement) {
    if (ToLuaQueue) ToLuaQueue(Statement);
}

void TMulti::EnterJoined() {
    {
        // std::scoped_lock takes the three without the risk of a deadlock, whatever order other
        // code uses.
        std::scoped_lock lock(MsgsMutex, CommandsMutex, ParamsMutex);
        // The tick expected next is always this plus one, so a new game begins with tick 0.
        LastAddedTick = -1;
        LastAddedCmd = 0;
        LastParamID = 0;
        Commands.Clear();
        ClientTickList.Clear();
        MyCommands.Clear();
        ParamsQ.clear();
        MsgsFromServer.clear();
        MsgsToServer.clear();
    }
    {
        Guard g(PlayersMutex);
        // Version 0 and no players make the first status of the host ask for every list.
        NMVersion = MapVersion = 0;
        PlayerCount_ = 0;
        PlayerTab = {};
        Map = TReplyMapParams{};
    }
    Guard g(StateMutex);
    // Set after the tables are emptied, so a thread that sees the membership does not find the
    // previous room's data.
    FJoined = true;
    ServerLocked = false;
    GameState = TGameState::ChatRoom;
    Loaded = TeamReady = RequestedGameStart = false;
    LastMsgsFromClientCount = 0;
    ChatWaitForServer = ChatConnLost = ForceDisJoin = ServerLost = WaitNoResponse = false;
    HostPaused = false;
    LastServerResponse = Now();
}

void TMulti::LeaveJoined() {
    {
        Guard g(PlayersMutex);
        // The player and map tables are left as they are, so the finished game can still be read,
        // for example by LeagueGame, until the next EnterJoined.
        Def->RndSeed = 0;
    }
    Guard g(StateMutex);
    FJoined = false;
    GameState = TGameState::NotConnected;
    ServerAddr = TNetAddr{};
}

// ---- Socket thread ----

void TMulti::Deliver(const TNetAddr& From, const uint8_t* Bytes, size_t Size) {
    // The size is checked before the copy, which must not run past the packet's record.
    if (Size > PacketRecordSize || !ValidPacket(Bytes, Size)) return;
    TPacket p;
    std::memcpy(p.Raw.data(), Bytes, Size);
    OnPacket(From, p, int32_t(Size));
}

void TMulti::OnPacket(const TNetAddr& From, const TPacket& P, int32_t Len) {
    TMessage m;
    if (DecodePacket(P, size_t(Len), TPeerRole::Client, m) != TDecodeError::None) return;
    // Handled before the membership test below, since this answer is what creates the membership.
    if (m.Kind == TMsgKind::ReplyJoin) return OnReplyJoin(From, *m.As<TReplyJoin>());
    // The game lists' answers come from any host, joined or not.
    if (m.Kind == TMsgKind::ReplyGenericStatus)
        return OnGenericStatus(From, *m.As<TReplyGenericStatus>());
    if (m.Kind == TMsgKind::ReplyServerInfo) return OnServerInfo(From, *m.As<TReplyServerInfo>());
    if (m.Kind == TMsgKind::ReplyGenericStatusMS) {
        if (MSThread) MSThread->ReplyGenericStatusMS(From, *m.As<TReplyGenericStatusMS>(), Now());
        return;
    }
    bool lost;
    {
        Guard g(StateMutex);
        if (!FJoined || !(From == ServerAddr)) return;
        // Any readable packet from the host counts as a sign of life, not only a status.
        LastServerResponse = Now();
        lost = ServerLost;
    }
    if (m.Kind == TMsgKind::ReplyServerLost) return OnServerQuit();
    // Once the host has gone, nothing but its farewell is listened to; ticks and lists arriving
    // late change nothing.
    if (lost) {
        if (m.Kind == TMsgKind::ReplyServerQuit) OnServerQuit();
        return;
    }
    switch (m.Kind) {
    case TMsgKind::ReplyConnStatus:
        return OnConnStatus(*m.As<TReplyConnStatus>());
    case TMsgKind::ReplyPlayerList:
        return OnPlayerList(*m.As<TReplyPlayerList>());
    case TMsgKind::ReplyMapParams:
        return OnMapParams(*m.As<TReplyMapParams>());
    case TMsgKind::ReplyTicks:
        return OnTicks(*m.As<TReplyTicks>());
    case TMsgKind::ReplyChatMsg:
        return OnChat(*m.As<TReplyChatMsg>());
    case TMsgKind::ReplyWaitingFor:
        return OnWaiting(*m.As<TReplyWaitingFor>());
    case TMsgKind::ReplyServerQuit:
        return OnServerQuit();
    case TMsgKind::ReplyPaused:
        return OnPaused(*m.As<TReplyPaused>());
    case TMsgKind::ReplyPlayerListUID:
        return OnPlayerListUID(*m.As<TReplyPlayerListUID>());
    case TMsgKind::ReplyPlayerListAvatar:
        return OnPlayerListAvatar(*m.As<TReplyPlayerListAvatar>());
    case TMsgKind::SendPing:
        return OnPing(*m.As<TSendPing>());
    default:
        return;
    }
}

void TMulti::OnReplyJoin(const TNetAddr& From, const TReplyJoin& M) {
    bool enter = false;
    {
        Guard g(JoinMutex);
        if (!JoinEnabled) return;
        // Only the host asked: another program's answer is no answer.
        if (!(From == JoinThisServer)) return;
        enter = M.rResult == TMultiJoinRes::JoinOk;
    }
    if (enter) {
        bool already;
        {
            Guard g(StateMutex);
            already = FJoined;
        }
        // Several requests may each be accepted. Only the first acceptance clears the room; a
        // later one must not wipe what has arrived since.
        if (!already) EnterJoined();
    }
    bool own;
    {
        Guard g(StateMutex);
        if (enter) ServerAddr = From;
        // Starts the chat room's timeout afresh, before the first status has come.
        LastReplyConnStatus = Now();
        own = _IAMServer;
    }
    // Another program's game: the match ids of a game hosted here earlier do not belong to it.
    if (enter && !own) {
        StatsGameLaunched = 0;
        Guard g(PlayersMutex);
        Def->QVSGameID = Def->QVNGameID = 0;
    }
    // The result last: the joining thread ends its wait on it, and an accepted join must then
    // find the membership in place (on a loaded machine this thread may pause in between, and
    // the join was taken for refused).
    Guard g(JoinMutex);
    JoinRes = M.rResult;
    JoinServerMod = M.ServerMod;
}

void TMulti::OnConnStatus(const TReplyConnStatus& M) {
    // The value climbs from 0 to 1 when match ids are known and to 2 when the game loads or runs.
    // From 2 on the ids are no longer overwritten.
    if (StatsGameLaunched < 2) {
        bool own;
        {
            Guard g(StateMutex);
            own = _IAMServer;
        }
        // The hosting program's own host reads its ids from MultiDef on its thread: they are
        // the ids the reply carries, and its own client leaves them as they are.
        if (!own) {
            Guard g(PlayersMutex);
            Def->QVSGameID = M.rQVSMatchID;
            Def->QVNGameID = M.rQVNMatchID;
        }
        if (StatsGameLaunched == 0 && (M.rQVSMatchID != 0 || M.rQVNMatchID != 0))
            StatsGameLaunched = 1;
    }
    if (StatsGameLaunched == 1 &&
        (M.rGameState == TGameState::Load || M.rGameState == TGameState::Game))
        StatsGameLaunched = 2;
    // The host no longer counts this client as a member: either the answer to a leave request or a
    // removal from the room.
    if (!M.rJoined) {
        {
            Guard g(StateMutex);
            LastReplyConnStatus = 0;
        }
        LeaveJoined();
        QueueLua("FROMQV_MULTIROOM_CONNSTATUS_NOTJOINED();");
        return;
    }
    bool askPlayers, askMap;
    {
        Guard g(PlayersMutex);
        for (const auto& e : M.rTab) {
            // A negative PLID ends the table. Players are matched by PLID, as their positions here
            // may differ from the host's.
            if (e.PLID < 0) break;
            for (int32_t i = 0; i < PlayerCount_; ++i)
                if (PlayerTab[size_t(i)].PLID == e.PLID) {
                    PlayerTab[size_t(i)].LastOkTeam = e.LastOKTeam;
                    PlayerTab[size_t(i)].LastNM = e.NMVersion;
                    PlayerTab[size_t(i)].LastMap = e.MapVersion;
                }
        }
        // Held version 4 against the host's 5 asks for the lists again; an empty room asks in any
        // case.
        askPlayers = NMVersion < M.rNMVersion || PlayerCount_ == 0;
        askMap = MapVersion < M.rMapVersion || PlayerCount_ == 0;
    }
    // The room's player array may take the players' lock itself: no lock is held here.
    QueueLua("FROMQV_MULTIROOM_CONSTATUS_UPDATE(" + (PlayerLuaArray ? PlayerLuaArray() : "{}") +
             ");");
    if (askPlayers) {
        Send(TMessage(TMsgKind::AskPlayerList));
        Send(TMessage(TMsgKind::AskPlayerListUID));
        Send(TMessage(TMsgKind::AskPlayerListAvatar));
    }
    if (askMap) Send(TMessage(TMsgKind::AskMapParams));
    int32_t held;
    {
        Guard g(MsgsMutex);
        held = int32_t(MsgsFromServer.size());
    }
    // The count held is also the number of the first missing message: with 12 held and 15 on the
    // host, messages from 12 on are asked for.
    if (held < M.rMsgsOnServer) Send(TMessage(TAskChatMsg{held}));
    bool started = false;
    {
        Guard g(StateMutex);
        LastReplyConnStatus = Now();
        // How many own chat messages the host has; OnTimeout repeats those from this number on.
        LastMsgsFromClientCount = M.rMsgsFromClientCount;
        HostPaused = M.rPaused;
        const auto playing = [](TGameState s) {
            return s == TGameState::Load || s == TGameState::Game;
        };
        // A pseudo start goes from the room straight into the game.
        started = !playing(GameState) && playing(M.rGameState);
        GameState = M.rGameState;
        TickLength_ = M.rTickLength;
    }
    // The game starts: a running search of the Internet list stops, and a league game's result
    // is owed from now on.
    if (started) {
        if (MSThread) MSThread->StopMode();
        if (LeagueGame()) ClanbaseStarted = true;
    }
    {
        Guard g(PlayersMutex);
        // Bit i stands for position i: a mask of 5 leaves players 0 and 2 alive.
        for (size_t i = 0; i < PlayerTab.size(); ++i)
            PlayerTab[i].Alive = (M.rAliveMask >> i) & 1;
        for (size_t i = 0; i < Def->Players.size(); ++i)
            Def->Players[i].Alive = PlayerTab[i].Alive;
    }
    Guard g(ParamsMutex);
    // Numbers rise along the queue, so testing the front is enough to drop all that the host has
    // taken.
    while (!ParamsQ.empty() && ParamsQ.front().myParamID <= M.rLastParamID)
        ParamsQ.erase(ParamsQ.begin());
}

void TMulti::OnPlayerList(const TReplyPlayerList& M) {
    {
        Guard g(PlayersMutex);
        // A repeated or older list is ignored, unless no players are held yet.
        if (!(M.rVersion > NMVersion || PlayerCount_ == 0)) return;
        TakePlayerList(M);
    }
    // The own position names the prefix of the own orders. The commands' lock is taken after
    // the players' lock is released: the tick intake takes them the other way round.
    const int32_t pos = MyPosition();
    {
        Guard c(CommandsMutex);
        // Position 0 gives prefix 1 and position 2 gives 3, so prefix 0 never belongs to a player.
        // TakeOrder uses it to recognise own orders.
        ClPrefix = uint32_t(pos + 1) << 28;
    }
    Guard s(StateMutex);
    WaitNoResponse = false;
}

// The caller holds PlayersMutex. Rows behind the player count are overwritten too, so nobody who
// left remains in them.
void TMulti::TakePlayerList(const TReplyPlayerList& M) {
    // The decoder holds the count to 0..12 and the position to -1..11.
    PlayerCount_ = static_cast<int32_t>(M.rCount); // NOLINT(bugprone-signed-char-misuse)
    // A position of -1 becomes 0, because MyPos is used as an index without a check.
    MyPos = std::max<int32_t>(M.rYourPos, 0);
    for (size_t i = 0; i < PlayerTab.size(); ++i) {
        const auto& e = M.rTab[i];
        TMultiPlayer& p = PlayerTab[i];
        p.IsComp = e.IsComp;
        p.Name = e.Name;
        p.PLID = e.PLID;
        p.Nation = e.Nation;
        p.Team = e.Team;
        p.TeamPos = e.TeamPos;
        p.Side = e.Side;
        p.Color = e.Color;
        p.Handicap = e.Handicap;
        p.Ready = e.Ready;
        p.Addr = e.Addr;
        p.Locked = e.Locked;
        p.Settings = e.Settings;
        p.IsDediHost = e.IsDediHost;
        // A new list starts the loading, team and response flags over; the host's later messages
        // set them again.
        p.Loaded = p.TeamReady = p.NoResponse = false;
        p.Alive = true;
        auto& d = Def->Players[i];
        d.Name = e.Name;
        d.IsComp = e.IsComp;
        d.PLID = e.PLID;
        d.Color = static_cast<int32_t>(e.Color); // NOLINT(bugprone-signed-char-misuse)
        d.Settings = e.Settings;
        d.Alive = true;
        d.Nation = e.Nation;
        d.Team = e.Team;
        d.HasIpv4 = JeToUDP(e.Addr);
        for (size_t k = 0; k < d.Ipv4.size(); ++k)
            d.Ipv4[k] = d.HasIpv4 ? e.Addr.address[k] : uint8_t(0);
    }
    Def->PlayerCount = PlayerCount_;
    Def->PlayersMyPos = MyPos;
    // With no players the version is -1, lower than any the host can name from 0 on.
    NMVersion = PlayerCount_ == 0 ? -1 : M.rVersion;
}

void TMulti::OnPlayerListUID(const TReplyPlayerListUID& M) {
    Guard g(PlayersMutex);
    // An equal version has to pass: the player list of the same version normally comes first and
    // has already raised NMVersion.
    if (M.rVersion < NMVersion) return;
    for (int32_t i = 0; i < PlayerCount_; ++i) {
        PlayerTab[size_t(i)].SID = M.rTab[size_t(i)].SID;
        PlayerTab[size_t(i)].UID = M.rTab[size_t(i)].UID;
        Def->Players[size_t(i)].SID = M.rTab[size_t(i)].SID;
        Def->Players[size_t(i)].UID = M.rTab[size_t(i)].UID;
    }
    NMVersion = M.rVersion;
}

void TMulti::OnPlayerListAvatar(const TReplyPlayerListAvatar& M) {
    Guard g(PlayersMutex);
    // As with the UIDs, only an older version is refused.
    if (M.rVersion < NMVersion) return;
    for (int32_t i = 0; i < PlayerCount_; ++i) {
        auto& p = PlayerTab[size_t(i)];
        const auto& e = M.rTab[size_t(i)];
        p.Avatar = e.Avatar;
        p.AvatarSex = e.AvatarSex;
        p.IsSpec = e.IsSpec;
        p.IsDedi = e.IsDedi;
        Def->Players[size_t(i)].AvatarSex = e.AvatarSex;
        Def->Players[size_t(i)].IsDedi = e.IsDedi;
        Def->Players[size_t(i)].IsSpec = e.IsSpec;
        Def->Players[size_t(i)].Avatar = e.Avatar;
    }
    NMVersion = M.rVersion;
}

void TMulti::OnMapParams(const TReplyMapParams& M) {
    Guard g(PlayersMutex);
    // Repeated and older parameters are ignored, so the tables change only with a higher version.
    if (M.rMapVersion <= MapVersion) return;
    MapVersion = M.rMapVersion;
    Map = M;
    Def->MapName = M.rMapName;
    // Widened through the unsigned type, so a seed of -1 becomes 4294967295 and not a 64-bit value
    // with all bits set.
    Def->RndSeed = uint64_t(uint32_t(M.rRndSeed));
    Def->PeopleNum = M.rPeopleNum;
    Def->BudRestrictions = M.rBudRestrictions.substr(0, 52);
    Def->TechRestrictions = M.rTechRestrictions.substr(0, 52);
    // All 60: the host leaves their count unfilled (0).
    for (size_t i = 0; i < Def->MapParams.size(); ++i)
        Def->MapParams[i] = M.rMapParams[i];
    Def->TeamPositions = M.rTeamPositions;
    Def->ClanbaseUsed = M.rClanbaseUsed;
}

void TMulti::OnChat(const TReplyChatMsg& M) {
    Guard g(MsgsMutex);
    // Only the next message in line is taken. With 12 held, number 13 is dropped, and the next
    // status has the gap asked for again.
    if (M.rID != int32_t(MsgsFromServer.size())) return;
    MsgsFromServer.push_back(M.rMsg);
}

void TMulti::OnWaiting(const TReplyWaitingFor& M) {
    bool any = false;
    {
        Guard g(PlayersMutex);
        for (size_t i = 0; i < PlayerTab.size(); ++i) {
            // The same table means something else in each state: loaded, team ready, or not
            // responding.
            if (M.rState == TGameState::Load) PlayerTab[i].Loaded = M.rTab[i];
            if (M.rState == TGameState::PeopleRoom) PlayerTab[i].TeamReady = M.rTab[i];
            if (M.rState == TGameState::Game) {
                PlayerTab[i].NoResponse = M.rTab[i];
                any = any || M.rTab[i];
            }
        }
    }
    if (M.rState != TGameState::Game) return;
    Guard g(StateMutex);
    // While set, MultiWaitForTick refuses to run a tick; arriving ticks clear it.
    WaitNoResponse = any;
}

void TMulti::OnPaused(const TReplyPaused& M) {
    Guard g(StateMutex);
    HostPaused = M.rPaused;
    PausedTick = M.rPaused ? M.rTick : 0;
}

void TMulti::OnPing(const TSendPing& M) {
    std::string entries;
    {
        Guard g(PlayersMutex);
        for (int32_t i = 0; i < PlayerCount_ && i < MaxPlayers; ++i) {
            const auto& c = M.Clients[size_t(i)];
            // Entries are counted from 1, as Lua tables are, in the order of the packet.
            entries += "[" + std::to_string(i + 1) + "]={PLID=" + std::to_string(c.PLID) +
                       ",PING=" + std::to_string(c.Ping) + "},";
            for (int32_t j = 0; j < PlayerCount_; ++j)
                if (PlayerTab[size_t(j)].PLID == c.PLID) {
                    PlayerTab[size_t(j)].Ping = c.Ping;
                    Def->Players[size_t(j)].Ping = c.Ping;
                }
        }
    }
    QueueLua("FROMQV_MULTI_PINGED({" + entries + "})");
    // The message goes back unchanged, after the lock is released.
    Send(TMessage(M));
}

void TMulti::OnServerQuit() {
    bool wasLost, host;
    {
        Guard g(StateMutex);
        wasLost = ServerLost;
        host = _IAMServer;
    }
    // The host repeats its farewell until it is answered, so a repeat only needs another status.
    if (wasLost) return SendStatusRequest();
    // The host was this program's own, so there is nobody left to answer.
    if (host) return LeaveJoined();
    {
        Guard g(PlayersMutex);
        // Position 0 is taken for the host's player here.
        PlayerTab[0].Alive = false;
        PlayerTab[0].Addr = TNetAddr{};
    }
    {
        Guard g(StateMutex);
        ServerLostTime = Now();
        // Set before the status request, which passes it on as the consent to the host's quitting.
        ServerLost = true;
    }
    SendStatusRequest();
}

// ---- Ticks ----

void TMulti::TakeOrder(int32_t Tick, const TOrderRecord& O) {
    // The caller holds CommandsMutex, and PlayersMutex is taken under it. Orders must come tick by
    // tick, since LastAddedTick follows the one given here.
    if (O.ID != 0) {
        const uint32_t prefix = OrderIDPrefix(O.ID);
        // The prefix comes from the network and becomes an index: 3 means PlayerTab[2], and 0 or
        // anything above MaxPlayers is passed over.
        if (prefix >= 1 && prefix <= uint32_t(MaxPlayers)) {
            Guard g(PlayersMutex);
            PlayerTab[prefix - 1].LastCmd = OrderIDCounter(O.ID);
        }
    }
    LastAddedTick = Tick;
    TTickListItem item;
    item.Tick = Tick;
    item.ID = O.ID;
    item.Time = O.Time;
    item.SetText(O.Text);
    // A tick without orders adds an empty item as well; without it the game loop could not tell
    // that the tick has arrived.
    Commands.Add(item);
    // An own order has come back with its tick, so it stops being repeated by SendOwnOrders.
    if (!O.Text.empty() && OrderIDPrefix(O.ID) == (ClPrefix >> 28))
        for (int32_t i = 0; i < MyCommands.Count(); ++i)
            if (MyCommands.GetItem(i)->ID == O.ID) {
                MyCommands.Delete(i);
                break;
            }
}

bool TMulti::TakeEarlyTicks() {
    // Tick by tick: every stored order of the next tick, in the order they were stored (one
    // tick's orders take rising slots), then the tick after it. Scanning the slots once in slot
    // order could take a later tick from a high slot before an order of it in a low slot.
    bool took = false;
    for (;;) {
        // With 10 taken last and 12, 11, 12 stored, the 11 is taken first and then both 12s, in
        // their stored order.
        const int32_t next = LastAddedTick + 1;
        bool any = false;
        for (int32_t slot = 0; slot <= ClientTickList.Highest(); ++slot) {
            const TSClientTickListItem item = ClientTickList.GetItem(slot);
            if (!item.Used || item.Tick != next) continue;
            TakeOrder(item.Tick, {item.ID, item.Time, std::string(item.Text())});
            ClientTickList.SoftDelete(slot);
            any = true;
        }
        if (!any) break;
        took = true;
    }
    // Stored ticks that arrived by another way in the meantime are dropped.
    for (int32_t slot = 0; slot <= ClientTickList.Highest(); ++slot)
        if (const auto item = ClientTickList.GetItem(slot); item.Used && item.Tick <= LastAddedTick)
            ClientTickList.SoftDelete(slot);
    ClientTickList.CheckDeleted();
    return took;
}

void TMulti::OnTicks(const TReplyTicks& M) {
    const int64_t count = int64_t(M.rTicks.size());
    bool ask = false;
    TAskTicks request;
    {
        Guard g(CommandsMutex);
        // Done before the gap is judged, since the stored ticks may close it.
        if (ClientTickList.Highest() >= 0) TakeEarlyTicks();
        // Computed in 64 bits, so the sum cannot overflow. With 10 taken last, a packet beginning
        // at 13 leaves 11 and 12 missing; the request then names 10 and a count of 3.
        if (int64_t(M.rFirstTick) > int64_t(LastAddedTick) + 1) {
            if (UseTickLog)
                TickLogAdd("FAIL - Expected: " + std::to_string(int64_t(LastAddedTick) + 1) +
                           " Recieved: " + std::to_string(M.rFirstTick));
            // Ticks are missing: keep these aside (within a window) and ask for the gap.
            for (int64_t k = 0; k < count; ++k) {
                const int64_t t = int64_t(M.rFirstTick) + k;
                if (t > int64_t(LastAddedTick) + EarlyTickWindow) break;
                // A tick already stored is not stored twice, or its orders would run twice.
                if (ClientTickList.HasTick(int32_t(t))) continue;
                const auto& orders = M.rTicks[size_t(k)].Orders;
                // An empty tick is stored as a marker, so that it can later be taken in its turn.
                if (orders.empty()) ClientTickList.Add(int32_t(t), 0, 0, {});
                for (const auto& o : orders)
                    ClientTickList.Add(int32_t(t), o.ID, o.Time, o.Text);
            }
            // A gap wider than one request asks for its first 255 ticks, not for the low byte.
            request = {LastAddedTick,
                       uint8_t(std::min<int64_t>(int64_t(M.rFirstTick) - LastAddedTick, 255))};
            ask = true;
        } else {
            if (UseTickLog)
                TickLogAdd("Tick: " + std::to_string(M.rFirstTick) + " to " +
                           std::to_string(int64_t(M.rFirstTick) + count - 1) +
                           " Last:" + std::to_string(LastAddedTick));
            bool counted = false;
            for (int64_t k = 0; k < count; ++k) {
                const int64_t t = int64_t(M.rFirstTick) + k;
                // Packets may overlap: with 10 taken last, one for ticks 9 to 12 adds only 11 and
                // 12.
                if (t <= LastAddedTick) continue;
                if (t > INT32_MAX) break;
                // A resent packet counts once, and only if it brings a tick that was still
                // missing.
                if (M.rIsResend && !counted) {
                    counted = true;
                    Guard s(StateMutex);
                    ++LostPackets;
                }
                const auto& orders = M.rTicks[size_t(k)].Orders;
                if (orders.empty()) TakeOrder(int32_t(t), {});
                for (const auto& o : orders)
                    TakeOrder(int32_t(t), o);
            }
        }
    }
    if (ask) {
        // Sent after CommandsMutex is released.
        Send(TMessage(request));
        Guard s(StateMutex);
        ++TickRequests;
    }
    {
        Guard g(PlayersMutex);
        // The host sends ticks again, so nobody is being waited for any more.
        for (auto& p : PlayerTab)
            p.NoResponse = false;
    }
    Guard s(StateMutex);
    WaitNoResponse = false;
}

// ---- Periods ----

void TMulti::SendStatusRequest() {
    TAskConnStatus r;
    {
        Guard g(PlayersMutex);
        r.myNM = NMVersion;
        r.myMap = MapVersion;
        r.myLastOkTeam = LastOkTeam;
    }
    {
        Guard g(StateMutex);
        r.myLoaded = Loaded;
        r.myTeamReady = TeamReady;
        // Tells a quitting host that its farewell was received.
        r.myOkToServQuit = ServerLost;
        // The next regular request is due in a second; StartGame can bring it forward.
        NextAskConnStatus = Now() + 1000;
    }
    {
        Guard g(CommandsMutex);
        r.myQLen = Commands.Count();
    }
    Send(TMessage(r));
}

// Sends every order not yet seen in a tick, so a lost packet is made good by the next period.
void TMulti::SendOwnOrders() {
    std::vector<TMyNewCmd> packets(1);
    size_t bytes = 0;
    {
        Guard g(CommandsMutex);
        for (int32_t i = 0; i < MyCommands.Count(); ++i) {
            const TTickListItem& item = *MyCommands.GetItem(i);
            // Each order counts as its text plus 9 bytes. Five orders of 100 characters make 545;
            // a sixth would reach 654, so it opens a new packet.
            if (bytes + 9 + item.MsgLen >= 600) {
                packets.emplace_back();
                bytes = 0;
            }
            packets.back().orders.push_back({item.ID, item.Time, std::string(item.Text())});
            bytes += 9 + item.MsgLen;
        }
    }
    for (const auto& p : packets)
        if (!p.orders.empty()) Send(TMessage(p));
}

void TMulti::OnTimeout() {
    const uint32_t now = Now();
    bool joined, force, lost;
    TGameState state;
    {
        Guard g(StateMutex);
        joined = FJoined;
        force = ForceDisJoin;
        lost = ServerLost;
        state = GameState;
        // The forced leave is used up here, so it cannot strike a later membership.
        if (!joined || force) ForceDisJoin = false;
    }
    // Outside a room only the game lists need care.
    if (!joined) return KeepGameLists(now);
    if (force) return LeaveJoined();
    // With the host gone nothing is sent on a timer; SendStatusRequest answers its farewells as
    // they arrive.
    if (lost) return;
    bool due;
    {
        Guard g(StateMutex);
        due = int32_t(now - NextAskConnStatus) >= 0;
    }
    if (due) SendStatusRequest();
    std::vector<TMyNewChatMsg> chat;
    {
        int32_t from;
        {
            Guard g(StateMutex);
            from = LastMsgsFromClientCount;
        }
        Guard g(MsgsMutex);
        // Repeats the messages the host has not counted yet: with 3 confirmed and 5 written,
        // numbers 3 and 4 go out.
        for (int32_t i = std::max(from, 0); i < int32_t(MsgsToServer.size()); ++i)
            chat.push_back({i, MsgsToServer[size_t(i)].substr(0, ChatTextCapacity)});
    }
    for (const auto& c : chat)
        Send(TMessage(c));
    if (state == TGameState::ChatRoom) {
        bool timedOut, start = false, pseudo = false;
        {
            Guard g(StateMutex);
            // After 4000 ms without a status the room shows as waiting, and after 10000 ms the
            // membership ends.
            timedOut = now - LastReplyConnStatus > 10000;
            if (timedOut) ChatConnLost = true;
            ChatWaitForServer = now - LastReplyConnStatus > 4000;
            if (!timedOut && _IAMServer && RequestedGameStart) {
                start = true;
                pseudo = RequestedGameStartPS;
            }
        }
        if (timedOut) {
            LeaveJoined();
            QueueLua("FROMQV_MULTIROOM_TIMEOUT();");
            return;
        }
        KeepGameLists(now);
        std::vector<TMyNewParam> params;
        {
            // Copied, so the lock is free while the packets are sent. OnConnStatus removes what
            // the host has confirmed.
            Guard g(ParamsMutex);
            params = ParamsQ;
        }
        for (const auto& p : params)
            Send(TMessage(p));
        if (start) {
            // Goes out after the waiting parameters, and again in each period until the host's
            // state leaves the chat room.
            Send(TMessage(TAskStartGame{pseudo}));
            if (MSThread) MSThread->StopMode();
            if (LeagueGame()) ClanbaseStarted = true;
            SendStatusRequest();
        }
    } else if (state == TGameState::Game) {
        bool quiet;
        {
            Guard g(StateMutex);
            // After 3000 ms of silence the host itself, at position 0, is shown as not responding,
            // and the game loop stops waiting for ticks until some arrive.
            quiet = now - LastServerResponse > 3000;
            if (quiet) WaitNoResponse = true;
        }
        if (quiet) {
            Guard g(PlayersMutex);
            PlayerTab[0].NoResponse = true;
        }
        SendOwnOrders();
    }
}

void TMulti::SetLoaded(bool On) {
    Guard g(StateMutex);
    Loaded = On;
}

void TMulti::ConfirmTeams() {
    Guard g(PlayersMutex);
    // Confirms the player list as it stands now, even if it changed a moment ago.
    LastOkTeam = NMVersion;
}

void TMulti::ConfirmTeams(int32_t NM) {
    Guard g(PlayersMutex);
    // Confirms the version the caller looked at, so a list that changed since then stays
    // unconfirmed.
    LastOkTeam = NM;
}

void TMulti::RoomVersions(int32_t& NM, int32_t& MapV, int32_t& OkTeam) const {
    Guard g(PlayersMutex);
    // The three are read under one lock, so they belong to the same moment.
    NM = NMVersion;
    MapV = MapVersion;
    OkTeam = LastOkTeam;
}

void TMulti::ForceLeave() {
    Guard g(StateMutex);
    // Only sets the flag; the next OnTimeout ends the membership without asking the host.
    ForceDisJoin = true;
}

// ---- Reading ----

bool TMulti::Joined() const {
    Guard g(StateMutex);
    return FJoined;
}

TGameState TMulti::State() const {
    Guard g(StateMutex);
    return GameState;
}

TMultiJoinRes TMulti::JoinResult() const {
    Guard g(JoinMutex);
    return JoinRes;
}

int32_t TMulti::StatusID() const {
    Guard g(StateMutex);
    return StatusID_;
}

std::string TMulti::StatusText() const {
    Guard g(StateMutex);
    return StatusText_;
}

int32_t TMulti::LastTaken() const {
    Guard g(CommandsMutex);
    // -1 until the first tick of a membership has been taken.
    return LastAddedTick;
}

int32_t TMulti::OwnPending() const {
    Guard g(CommandsMutex);
    // Orders given here that have not come back in a tick yet.
    return MyCommands.Count();
}

bool TMulti::WaitingForPlayers() const {
    Guard g(StateMutex);
    return WaitNoResponse;
}

bool TMulti::HostLost() const {
    Guard g(StateMutex);
    return ServerLost;
}

bool TMulti::PausedByHost() const {
    Guard g(StateMutex);
    return HostPaused;
}

std::vector<TMultiPlayer> TMulti::Players() const {
    Guard g(PlayersMutex);
    return {PlayerTab.begin(), PlayerTab.begin() + PlayerCount_};
}

std::vector<TMultiPlayer> TMulti::Players(int32_t& NM) const {
    Guard g(PlayersMutex);
    // The version goes with exactly this list, so it can be handed to ConfirmTeams later.
    NM = NMVersion;
    return {PlayerTab.begin(), PlayerTab.begin() + PlayerCount_};
}

int32_t TMulti::MyPosition() const {
    Guard g(PlayersMutex);
    return MyPos;
}

bool TMulti::IAMServer() const {
    Guard g(StateMutex);
    // A hosting program counts only once it is in its own room.
    return FJoined && _IAMServer;
}

bool TMulti::IAMHost() const {
    if (IAMServer()) return true;
    if (!Joined()) return false;
    Guard g(PlayersMutex);
    // A player in someone else's room is the host too when the player list marks that row. The
    // locks are taken one after another, never nested.
    return MyPos >= 0 && MyPos < PlayerCount_ && PlayerTab[size_t(MyPos)].IsDediHost;
}

std::vector<TChatMsg> TMulti::RoomMessages() const {
    Guard g(MsgsMutex);
    return MsgsFromServer;
}

TReplyMapParams TMulti::MapParams() const {
    Guard g(PlayersMutex);
    return Map;
}

int32_t TMulti::TickLength() const {
    Guard g(StateMutex);
    return TickLength_;
}

int32_t TMulti::LostPacketCount() const {
    Guard g(StateMutex);
    // Counts resent packets that brought missing ticks, not every packet lost.
    return LostPackets;
}

int32_t TMulti::TickRequestCount() const {
    Guard g(StateMutex);
    return TickRequests;
}

TNetAddr TMulti::ServerAddress() const {
    Guard g(StateMutex);
    // Zero while there is no membership.
    return ServerAddr;
}

} // namespace kelm
