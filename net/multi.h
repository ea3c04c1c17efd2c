// The multiplayer client: every program that plays multiplayer, the hosting one included, has one
// (the global Multi) with its UDP socket thread. It joins a host, keeps the room data in step with
// it, forwards the player's parameter changes, orders and chat, and collects the host's ticks in
// order for the game loop.
//
// Two threads use it: the socket thread runs OnPacket and OnTimeout (every 100 ms); the main
// thread calls the rest. Each mutex guards its own data and they are taken one at a time, except
// that entering the joined state takes the messages, commands and parameters mutexes together,
// and the tick intake, holding the commands mutex, takes the players mutex (each order's sender)
// and the state mutex (the lost-packet count). Nothing takes the commands mutex while holding
// another, so these orders cannot cross. No hook (Lua queue, the room's player array) is ever
// called with a mutex held, so a hook that takes the players' lock itself cannot deadlock.
//
// The host is a stranger too: datagrams from any other address are ignored while joined, every
// datagram is decoded strictly, and positions, counts and order prefixes are range-checked.
#pragma once

#include "core/multi/tick_list.h"
#include "net/server.h"
#include "net/server_list.h"
#include "net/sock_thread.h"
#include "net/tick_lists.h"
#include "net/wire_messages.h"
#include "session/multi_def.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelm {

class TMulti;

// The client's socket thread: any port, a period of 100 ms.
class TClient : public TPacketThread {
public:
    explicit TClient(TMulti& Owner);
    ~TClient() override;

protected:
    void OnValidPacket(const TNetAddr& FromAddr, const TPacket& P, int32_t PacketLen) override;
    void OnTimeout() override;

private:
    TMulti& Owner;
};

// One entry of the player list as the client holds it.
struct TMultiPlayer {
    TNetAddr Addr;
    std::string Name;
    uint16_t PLID = 0;
    int8_t Nation = 0, Team = 0, TeamPos = 0, Side = 0, Color = 0, Handicap = 0;
    bool Ready = false, Locked = false, IsComp = false, IsDediHost = false;
    std::array<uint8_t, 4> Settings{};
    bool Loaded = false, TeamReady = false, NoResponse = false, Alive = false;
    int32_t LastOkTeam = 0, LastNM = 0, LastMap = 0;
    std::string SID;
    uint32_t UID = 0;
    std::array<uint8_t, 14> Avatar{};
    uint8_t AvatarSex = 0;
    bool IsSpec = false, IsDedi = false;
    uint16_t Ping = 65535;
    uint32_t LastCmd = 0;
};

// What the client sends when it joins.
struct TJoinSetup {
    std::string ModDir;
    float ModVersion = 0;
    int32_t ModCRC = 0;
    int32_t PCRC = 0;
    std::string Password;
};

// Join sends allowed: the own host waits for ever in effect, a command-line join is patient.
constexpr int32_t JoinSendsOwnHost = 1000000;
constexpr int32_t JoinSendsCommandLine = 150;
constexpr int32_t JoinSendsNormal = 20;
constexpr uint32_t JoinResendMs = 200;

// Status text numbers of the join results.
int32_t JoinResultText(TMultiJoinRes Res);
// The join dialog's text: "Connecting to: " and the host's address with its last number hidden
// ("10.1.2.***").
std::string ConnectingText(const TNetAddr& Server);
// Whether a host's mod folder name may be switched to: a plain folder name (no path, nothing
// that leaves the mods folder) of a mod whose description mods/<name>.ini is beside the
// program; the empty name (no mod) always may.
bool JoinableMod(const std::string& mod);
// The running mod (UseMod, ModDir, ModVersion, ModCRC and PCRC of the start-up) as a client joins
// with it and a host announces and checks it; no mod: empty and 0.
void SetActiveMod(TJoinSetup& Join);
void SetActiveMod(TServerSetup& Host);

class TMulti {
public:
    TMulti();
    ~TMulti();
    TMulti(const TMulti&) = delete;
    TMulti& operator=(const TMulti&) = delete;

    // The millisecond clock of every timer; the platform's unless a test sets its own.
    std::function<uint32_t()> Now;
    // The game definition this client fills from the room: the program's MultiDef; each client
    // of a loopback test in one process keeps its own.
    TMultiDef* Def = &MultiDef;
    // Where datagrams go; the socket thread's unless set (tests run without sockets).
    std::function<void(const TNetAddr& to, const uint8_t* bytes, size_t size)> Wire;
    // Queues a Lua statement into the game's Lua instance (never run on the client thread).
    std::function<void(const std::string& statement)> ToLuaQueue;
    // The room's Lua array of players for the status update; called with no mutex held.
    std::function<std::string()> PlayerLuaArray;
    // Runs a Lua statement at once (main thread only).
    std::function<void(const std::string& statement)> RunLua;
    // The join's game dialog: shows the text with a Cancel answer modally, calls Step at every
    // idle pass and closes when Step returns true; false when the player cancelled. Without it
    // a join waits without a dialog.
    std::function<bool(const std::string& text, const std::function<bool()>& Step)> JoinDialog;
    // Restarts the program's data into the host's mod (empty: no mod) and joins the game at
    // GameZoneHostIP after the restart.
    std::function<void(const std::string& modDir)> SwitchModAndJoin;

    // ---- Main thread ----
    // Starts the socket thread (any port, 100 ms) unless it runs; false when it cannot bind.
    bool InitMulti();
    void DoneMulti();
    // Hosts a game on the port and joins it.
    bool CreateServer(const TServerSetup& Setup, int32_t Port,
                      const std::function<void(uint32_t ms)>& Idle);
    // A join in three steps, as the modal join dialog runs it: prepare, one idle pass (true when
    // the dialog closes: an answer came, the client joined, or the sends ran out), and the end,
    // true when joined.
    bool BeginJoin(const TNetAddr& Server, bool IAMSERVER, int32_t Sends);
    bool JoinStep();
    bool FinishJoin();
    // The three steps in the join dialog (JoinDialog), else with an idle wait between passes.
    // A host that runs another mod the player has makes the program switch to it and join again.
    bool JoinServer(const TNetAddr& Server, bool IAMSERVER, int32_t Sends,
                    const std::function<void(uint32_t ms)>& Idle);
    // Leaves the host: the leave request up to 10 times, 100 ms apart, returning as soon as the
    // host's refusal ends the membership; else the next period leaves. A program that hosts stops
    // its host (which says goodbye to the room) and leaves at once, as does a second call after
    // a host that never answered.
    void LeaveServer(const std::function<void(uint32_t ms)>& Idle);
    void StartGame(bool PseudoGame);
    // Queues one order text; false for an empty text or one the order codec refuses.
    bool SendGameString(const std::string& S);
    void ChangeGameSpeed(int32_t Speed);
    void ChangeParam(TCPParam Type, int32_t V1, int32_t V2, int32_t V3, int32_t V4,
                     const std::string& S);
    // Tells the host the player's Steam ID (0 without Steam), low half first; a join does it.
    void SendSteamID();
    // Chat to the given player positions; the text is cut to fit.
    void SendChatTo(const std::vector<int32_t>& Positions, const std::string& Msg);
    // A player's chat line: "[" name "#0]  " and the text, to the players of the marked colours
    // and the own colour and to the spectators (to everybody from a spectator or side 9). A
    // player who is out of the game may chat only as a spectator or on side 9; false when
    // nothing was sent.
    bool SendChatMsg(const std::string& Msg);
    // Lines of more than 90 bytes go as several of at most 90 characters, cut at the last
    // blank; the first ends in "...".
    void SendChatMsgSplit(const std::string& Msg);
    // A mission script's message: to the marked colours and the own colour, without a name.
    void SendChatMsg2(const std::string& Msg);
    // Whether the players of a colour 1..9 receive the own chat.
    void SetChatRecipient(int32_t Colour, bool On);
    void SendAllChatMsg(const std::string& Msg);
    void SendPause();
    void SendUnPause();
    // Asks the host to drop the players it waits for; in a league game the game is first
    // reported lost by lost synchronisation.
    void SendDropReq(TGameState State);
    // The host's map parameters mark the game as a league game.
    bool LeagueGame() const;
    // Asks the LAN for its games (a broadcast status query); the answers fill LanServers.
    void RefreshServerList();
    // Asks a host for the names of its players; the answer is read with TakeServerInfo.
    void QueryServerInfo(const TNetAddr& Addr);
    // Asks a listed Internet game for its status (the answer goes to MSThread's list).
    void QueryServerInfoMS(const TNetAddr& Addr);
    // The games found on the LAN, each answered within the last 2 s.
    std::vector<TServerItem> LanServers() const;
    // The last answer to QueryServerInfo: its sender and the names, each followed by a carriage
    // return. True when it came since the last call.
    bool TakeServerInfo(std::string& Details, TNetAddr& From);
    // The game has loaded the map (reported with the next status request).
    void SetLoaded(bool On);
    // The player confirmed the team set-up of the player list held now.
    void ConfirmTeams();
    // The player confirmed the team set-up resolved from the player list of version NM (see
    // Players(NM)); a list that has changed since stays unconfirmed until it is resolved too.
    void ConfirmTeams(int32_t NM);
    // The versions of the room data held now: the player list's, the map's, and the player list
    // the player last confirmed.
    void RoomVersions(int32_t& NM, int32_t& MapV, int32_t& OkTeam) const;
    // Leaves the host at the next period (the room's forced leave).
    void ForceLeave();

    // The game loop's side of the lockstep: moves the orders of tick Tick out of the taken
    // ticks. True when the tick has arrived (its orders, possibly none, are in Orders).
    bool TakeTick(int32_t Tick, std::vector<std::string>& Orders);
    // The game screen's side of the lockstep: moves the commands of game tick Tick (at tick 1
    // also those of tick 0) from the taken ticks into Cmds, drops older ones and stops at the
    // next tick. A command further ahead breaks the protocol: its tick is returned, else -1.
    int32_t MoveTickCommands(int32_t Tick, TTickList& Cmds);
    // Taken commands not yet moved, and the number of distinct ticks they belong to.
    int32_t QueuedCommands() const;
    int32_t QueuedTicks() const;
    // The host's pause: whether it is on, and the tick it starts at.
    bool HostPauseTick(int32_t& Tick) const;

    // ---- Socket thread ----
    void OnPacket(const TNetAddr& From, const TPacket& P, int32_t Len);
    void OnTimeout();
    // A raw datagram, checked as the socket thread checks it (tests and fuzzing).
    void Deliver(const TNetAddr& From, const uint8_t* Bytes, size_t Size);

    // ---- State (each read under its own mutex) ----
    bool Joined() const;
    TGameState State() const;
    TMultiJoinRes JoinResult() const;
    int32_t StatusID() const;
    std::string StatusText() const;
    int32_t LastTaken() const;
    int32_t OwnPending() const;
    bool WaitingForPlayers() const;
    bool HostLost() const;
    bool PausedByHost() const;
    std::vector<TMultiPlayer> Players() const;
    // The player list with its version, read together.
    std::vector<TMultiPlayer> Players(int32_t& NM) const;
    int32_t MyPosition() const;
    // The hosting player's own client, joined to its host.
    bool IAMServer() const;
    // The hosting player, or the player the dedicated server chose to lead its room.
    bool IAMHost() const;
    std::vector<TChatMsg> RoomMessages() const;
    TReplyMapParams MapParams() const;
    int32_t TickLength() const;
    int32_t LostPacketCount() const;
    int32_t TickRequestCount() const;
    TNetAddr ServerAddress() const;

    std::string MyName = "asdf";
    TJoinSetup JoinSetup;
    bool UseErrorDialog = true;
    std::unique_ptr<TClient> Client;

private:
    void Send(const TMessage& M);
    void SendTo(const TNetAddr& To, const TMessage& M);
    void EnterJoined();
    void LeaveJoined();
    void SetStatus(int32_t ID, const std::string& Text);
    void QueueLua(const std::string& Statement);
    std::vector<int32_t> ColourRecipients(bool Spectators) const;
    // Numbers a chat text, keeps it until the host has taken it, and sends it.
    void QueueChat(const std::string& Text);

    void OnReplyJoin(const TNetAddr& From, const TReplyJoin& M);
    void OnConnStatus(const TReplyConnStatus& M);
    void OnPlayerList(const TReplyPlayerList& M);
    // Under PlayersMutex.
    void TakePlayerList(const TReplyPlayerList& M);
    void OnPlayerListUID(const TReplyPlayerListUID& M);
    void OnPlayerListAvatar(const TReplyPlayerListAvatar& M);
    void OnMapParams(const TReplyMapParams& M);
    void OnChat(const TReplyChatMsg& M);
    void OnWaiting(const TReplyWaitingFor& M);
    void OnPaused(const TReplyPaused& M);
    void OnPing(const TSendPing& M);
    void OnServerQuit();
    void OnTicks(const TReplyTicks& M);
    // One order of a taken tick: bookkeeping, into Commands, own orders confirmed. Under
    // CommandsMutex.
    void TakeOrder(int32_t Tick, const TOrderRecord& O);
    bool TakeEarlyTicks();
    void SendStatusRequest();
    void SendOwnOrders();
    void OnGenericStatus(const TNetAddr& From, const TReplyGenericStatus& M);
    void OnServerInfo(const TNetAddr& From, const TReplyServerInfo& M);
    // Drops the LAN games that stopped answering and asks the Internet games again.
    void KeepGameLists(uint32_t now);

    mutable std::mutex JoinMutex, PlayersMutex, ParamsMutex, MsgsMutex, CommandsMutex, StateMutex;
    mutable std::mutex ServersMutex;

    // Under ServersMutex: the LAN games and the last player-names answer.
    std::vector<TServerItem> Servers;
    std::string LastServerInfo;
    TNetAddr LastServerInfoAddr;
    bool LastServerInfoFresh = false;

    // Under StateMutex: the membership and what the host reported.
    bool _IAMServer = false;
    bool OwnsServer = false; // this client started the program's host
    bool FJoined = false;
    bool OffLine = true;
    TNetAddr ServerAddr;
    TGameState GameState = TGameState::NotConnected;
    bool ServerLocked = false;
    bool ChatWaitForServer = false, ChatConnLost = false, ForceDisJoin = false;
    bool Loaded = false, TeamReady = false, WaitNoResponse = false;
    bool ServerLost = false;
    uint32_t ServerLostTime = 0;
    bool RequestedGameStart = false, RequestedGameStartPS = false;
    uint32_t NextAskConnStatus = 0, LastReplyConnStatus = 0, LastServerResponse = 0;
    int32_t StatusID_ = -1;
    std::string StatusText_;
    int32_t TickLength_ = 0;
    bool HostPaused = false;
    int32_t PausedTick = 0;
    int32_t LostPackets = 0, TickRequests = 0;
    int32_t LastMsgsFromClientCount = 0;

    // Under JoinMutex.
    bool JoinEnabled = false;
    TMultiJoinRes JoinRes = TMultiJoinRes::JoinNoResponse;
    std::string JoinServerMod;
    TNetAddr JoinThisServer;
    TAskJoin JoinPacket;
    int32_t JoinRetriesLeft = 0;
    uint32_t LastJoinReqTime = 0;
    bool JoinFirstSend = true;

    // Under PlayersMutex.
    std::array<TMultiPlayer, MaxPlayers> PlayerTab{};
    int32_t PlayerCount_ = 0;
    int32_t MyPos = 0;
    int32_t NMVersion = 0, MapVersion = 0, LastOkTeam = 0;
    TReplyMapParams Map;
    std::array<bool, 10> ChatRecipients{};

    // Under ParamsMutex.
    std::vector<TMyNewParam> ParamsQ;
    int32_t LastParamID = 0;

    // Under MsgsMutex.
    std::vector<TChatMsg> MsgsFromServer;
    std::vector<std::string> MsgsToServer;

    // Under CommandsMutex.
    TTickList Commands{"Commands", 200};
    TSClientTickList ClientTickList;
    TTickList MyCommands{"MyCommands", 200};
    int32_t LastAddedTick = -1;
    uint32_t LastAddedCmd = 0;
    uint32_t ClPrefix = 1u << 28;
};

// Made when the program starts; null while no multiplayer object exists.
extern std::unique_ptr<TMulti> Multi;

} // namespace kelm
