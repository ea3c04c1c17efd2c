// The multiplayer host: the authority of one game. It keeps the joined players and the computer
// players, the map and its parameters, the room messages, and during the game the numbered ticks
// with their orders. It is a UDP socket thread; all of its work runs on that thread, in the
// datagram handler and once per period. The hosting program joins its own host as an ordinary
// client over loopback, so the host draws nothing and knows nothing of the interface: the
// dedicated server runs the same class.
//
// Peers are strangers: every datagram is decoded strictly (net/wire_codec.h), kinds that need
// membership are taken only from the address of a joined client, every position, count, side and
// parameter is range-checked before it is used, and orders must pass the order codec before they
// enter a tick.
#pragma once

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

constexpr int32_t MaxClients = 12;
constexpr int32_t PackageSize = 5;          // ticks released per period
constexpr int32_t InitialServerDelay = 150; // ms period before the first speed request
constexpr int32_t ServerTickHistory = 10000;
// Refusals sent to non-members in one second; more are dropped unanswered.
constexpr int32_t MaxStrangerRefusalsPerSecond = 20;
// Status answers (kinds 0, 6 and 38) to one address in one second, and to all addresses
// together; more are dropped unanswered. A game list asks each game about once a second.
constexpr int32_t MaxStatusAnswersPerAddressPerSecond = 4;
constexpr int32_t MaxStatusAnswersPerSecond = 100;

// One joined client or computer player (computer entries use only the player fields).
struct TClientInfo {
    bool Alive = false;
    bool Dead = false; // left or dropped during the game; the entry keeps its position
    std::string TxtAddr;
    TNetAddr Addr;    // where the host sends to; cleared when the player is dropped
    TNetAddr AddrNew; // the address the other players see
    uint32_t LastTime = 0;
    std::string Name;
    uint16_t PLID = 0;
    int8_t Nation = 0, Team = 0, TeamPos = 0, Side = 0, Color = 0, Handicap = 0;
    int32_t LastNM = 0, LastMap = 0, LastOkTeam = 0;
    bool Ready = false, Locked = false, Loaded = false, TeamReady = false;
    int32_t LastCmdID = 0;
    int32_t LastParamID = 0;
    std::vector<TChatMsg> MsgsToClient;
    int32_t MsgsFromClientCount = 0;
    bool OkToServerQuit = false, PlayerSeeMe = false, PlayerWantMe = false;
    int32_t QLen = 0;
    std::string SID;
    uint32_t UID = 0;
    std::array<uint8_t, 14> Avatar{};
    uint8_t AvatarSex = 0;
    bool IsSpec = false, IsDedi = false;
    uint64_t SteamID = 0;
    std::array<uint8_t, 4> Settings{};
    uint16_t Ping = 65535;
    uint16_t PingID = 0;
    bool PingRecieved = false;
};

// What the host tells joiners and checks them against.
struct TServerSetup {
    std::string Password;   // the game password; empty for none
    std::string ModDir;     // the active mod's folder; empty without mod
    std::string ModVersion; // its version text (status replies)
    float ModVersionNumber = 0;
    int32_t ModCRC = 0;
    int32_t PCRC = 0;
    std::string ServerName; // at most 20 characters
    std::string HostUser;   // the hosting user's name
    std::string VersionText;
    int32_t Port = -1; // the ServerPort setting; -1 for the default
    int32_t AskTicksLimit = 40;
    bool ClanbaseUsed = false;
    // The game's random seed (MapRandSeed); negative: drawn from the clock at start. A runner
    // that hosts gives its own, so a game can be played again.
    int32_t RandSeed = -1;
};

class TServer : public TPacketThread {
public:
    // Binds Port (fixed); the thread starts with Start(). The tick history holds twice
    // History ticks (tests and fuzzing use a short one).
    TServer(int32_t Port, TServerSetup Setup, int32_t History = ServerTickHistory);
    ~TServer() override;

    // The 32-bit millisecond clock every timer reads; the platform's unless a test sets its own
    // before Start.
    std::function<uint32_t()> Now;
    // The hosting program's game definition, whose match ids the status replies carry: the
    // program's MultiDef; a loopback test points it at its hosting client's.
    const TMultiDef* Def = &MultiDef;
    // Where datagrams go; the socket unless set (tests run endpoints without sockets).
    std::function<void(const TNetAddr& to, const uint8_t* bytes, size_t size)> Wire;

    // One received datagram, as the thread hands it over (also for tests and fuzzing, on an
    // endpoint that was not started).
    void Deliver(const TNetAddr& From, const uint8_t* Bytes, size_t Size);
    // One period, as the thread runs it.
    void Period();
    // The quit handshake of a host closing during a game: the hosting player's entry agrees,
    // and every other client gets the closing notice every 100 ms, up to 20 times, until all
    // agree. Runs on the caller's thread beside the host thread.
    void QuitHandshake(const std::function<void(uint32_t ms)>& Wait);

    // Read under the host's lock.
    TGameState State() const;
    int32_t NextTick() const;
    int32_t Speed() const;
    bool Paused() const;
    int32_t MapSeed() const;
    std::vector<TClientInfo> ClientsCopy() const;
    std::vector<TClientInfo> ComputersCopy() const;
    // The hosting program drops the joined player with that ID from the running game (the
    // dedicated server's silent players and its manager's kicks); nothing when none is in it.
    void PlayerQuit(uint16_t PLID, TMultiMsgType Reason);
    // The client or computer entry with that player ID; false when none.
    bool FindPlayer(uint16_t PLID, TClientInfo& Found) const;
    // The client that acts as the room's host beside the dedicated server: an index into the
    // clients, -1 for none; the player list marks it. Choosing another bumps the player-list
    // version, so the clients see the mark move.
    int32_t DediHost() const;
    void SetDediHost(int32_t Index);

protected:
    void OnValidPacket(const TNetAddr& FromAddr, const TPacket& P, int32_t PacketLen) override;
    void OnTimeout() override;
    void CustomInit() override;
    void CustomDone() override;

private:
    void Handle(const TNetAddr& From, const TPacket& P, int32_t Len);
    void Send(const TNetAddr& To, const TMessage& M);
    void SendAll(const TMessage& M);

    void PingStep();
    void AnswerStatus(const TNetAddr& To, bool MS, uint32_t SendTime);
    void AnswerServerInfo(const TNetAddr& To);
    void Join(const TNetAddr& From, const TAskJoin& M);
    TMultiJoinRes JoinCheck(const TAskJoin& M) const;
    void ConnStatus(const TAskConnStatus& M);
    void Refuse(const TNetAddr& To);
    void RefuseStranger(const TNetAddr& To);
    bool StatusBudget(const TNetAddr& To);
    void SendPlayerList();
    void SendPlayerListUID();
    void SendPlayerListAvatar();
    void SendMapParams();
    void NewParam(const TMyNewParam& M);
    void StartGame(const TAskStartGame& M);
    void RoomCheck();
    void LoadCheck();
    void GameCheck();
    void SendTicks();
    void SendPackage(const TClientInfo& C, int32_t First, bool Resend, int32_t Last);
    void NewCmd(const TMyNewCmd& M);
    void AskTicks(const TAskTicks& M);
    void SpeedChange(const TMySpeedChange& M);
    void NewMsg(TMultiMsgType Type, const std::string& Text, int32_t Param2, int32_t Param1);
    void ChatMsgAll(const std::string& Text);
    void NewChat(const TMyNewChatMsg& M);
    void AskChat(const TAskChatMsg& M);
    void Leave();
    void DropReq(const TAskDropReq& M);
    void Drop(size_t Index, TMultiMsgType Reason);
    void KickPlayer(int32_t PLID);
    void AddComputer(int32_t Team, int32_t Nation, const std::string& Name, int32_t Side,
                     int32_t Colour);
    void TeamReset();
    int8_t FindFreeTeamPos(int32_t Team) const;
    size_t PlayerCount() const { return Clients.size() + Computers.size(); }
    void SetPause(bool On);

    TServerSetup Setup;
    mutable std::mutex Lock; // the handlers and QuitHandshake; never taken twice by one thread

    std::vector<TClientInfo> Clients;
    std::vector<TClientInfo> Computers;
    std::unique_ptr<TSTickList> Ticks;
    int32_t LastTick = 0;
    TGameState GameState = TGameState::ChatRoom;
    bool AllPlayersReadyToServerQuit = false;
    int32_t GameSpeed = 35;
    bool ClanbaseUsed = false;
    std::string BudRestrictions, TechRestrictions;
    int32_t DediServerHostID = -1;
    int32_t NMVersion = 0;
    int32_t MapVersion = 1;
    int32_t QLenWarningChances = 0;
    TNetAddr ServerOwner;
    std::string MapName;
    int32_t MapRandSeed = 0;
    int32_t MapGameType = 1;
    int32_t MapPeopleNum = 0;
    bool ServerLocked = false;
    // The datagram being handled: its sender's entry and position, or none.
    TClientInfo* PCI = nullptr;
    int32_t PCIIndex = -1;
    bool LastNoResponse = false;
    std::array<int32_t, MaxMapParams> MapParams{};
    std::array<uint8_t, 10> TeamPositions{};
    int32_t LastPLID = 0;
    int32_t SyncPauseTime = 0;
    uint32_t LastSyncPauseTicks = 0;
    bool ServPaused = false;
    uint32_t PingStart = 0; // when the running ping cycle began
    // Refusals to addresses that are not members, counted per second: a forged sender address
    // must not turn the host into an amplifier aimed at somebody else.
    uint32_t StrangerSecond = 0;
    int32_t StrangerRefusals = 0;
    // Status answers of the running second, per address (at most MaxStatusAnswersPerSecond
    // addresses, since only answered ones are kept): the answers are many times the size of the
    // question, so they are budgeted like the refusals.
    uint32_t StatusSecond = 0;
    int32_t StatusAnswers = 0;
    std::vector<std::pair<TNetAddr, int32_t>> StatusAsked;
    bool PingStarted = false;
    bool Initialised = false;
    int32_t History = ServerTickHistory;
};

// The running host of this program, or none.
extern std::unique_ptr<TServer> ServerThread;
// Called on the host's thread with the player ID of every client the host adds to its room (the
// dedicated server takes that ID's administration rights back); set before a host starts.
extern std::function<void(uint16_t PLID)> ServerClientAdded;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_NET_SERVER_SINGLE_HOOKS(X) X(kelm, ServerClientAdded)
// The hosting program's own client joins here: 127.0.0.1 with the host's port.
extern TNetAddr _ServerAddr;

// Starts the host on the ServerPort setting's port (27963 when -1): true when one runs.
bool ServerStart(const TServerSetup& Setup, int32_t Port);
// Runs the quit handshake when a game with other clients runs, then stops the host.
void ServerStop();

} // namespace kelm
