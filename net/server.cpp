// The multiplayer host; see server.h.
#include "net/server.h"

#include "net/order_check.h"
#include "net/wire_codec.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "session/multi_def.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelm {

// Hosts one multiplayer game: it keeps the room's players, map settings and chat, then gathers
// players' orders into numbered ticks and releases them to the clients. Datagrams enter through
// OnValidPacket or Deliver and are dispatched by Handle, while OnTimeout runs Period for the timed
// work of the current GameState. Both paths hold Lock, which the internal methods rely on; the
// public readers take it themselves, so calling one from under it would deadlock. NMVersion and
// MapVersion count changes to the player list and the map settings, and a game starts only when
// every client has reported the current ones.
std::unique_ptr<TServer> ServerThread;
// Join calls this while the server's Lock is held, so the callback must not call a method that
// takes the lock, such as FindPlayer or ClientsCopy.
std::function<void(uint16_t PLID)> ServerClientAdded;
TNetAddr _ServerAddr;

namespace {

std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

// The 52-byte restriction strings start as 400 (low byte first) and 50 bytes of 255.
std::string InitialRestrictions() {
    std::string s(52, char(255));
    s[0] = char(144);
    s[1] = char(1);
    return s;
}

// Values outside a signed byte are pinned, not wrapped: 200 becomes 127, where a plain cast would
// give -56.
int8_t ClampByte(int32_t v) {
    return int8_t(std::clamp(v, -128, 127));
}

} // namespace

TServer::TServer(int32_t Port, TServerSetup ASetup, int32_t AHistory)
    : TPacketThread(true, InitialServerDelay, false, Port),
      Now([] { return platform::GetTickCount(); }), Setup(std::move(ASetup)),
      History(std::max(AHistory, 1)) {
    CustomInit();
}

// ShutDown is called here and not left to the base destructor, because by then the members and
// overrides of TServer no longer exist.
TServer::~TServer() {
    ShutDown();
}

// Runs from the constructor. Initialised turns any later call into a no-op, so a room that already
// has members is not wiped.
void TServer::CustomInit() {
    std::lock_guard<std::mutex> guard(Lock);
    if (Initialised) return;
    Initialised = true;
    Clients.clear();
    Computers.clear();
    Ticks = std::make_unique<TSTickList>(History);
    LastTick = 0;
    // A negative seed in the setup asks for one from the performance counter; the mask keeps 31
    // bits, so the drawn seed is never negative.
    MapRandSeed = Setup.RandSeed >= 0
                      ? Setup.RandSeed
                      : int32_t(uint32_t(platform::QueryPerformanceCounter()) & 0x7FFFFFFF);
    MapVersion = 1;
    MapGameType = 1;
    GameState = TGameState::ChatRoom;
    BudRestrictions = TechRestrictions = InitialRestrictions();
    DediServerHostID = -1;
    ClanbaseUsed = Setup.ClanbaseUsed;
    PingStarted = false;
    QLenWarningChances = 0;
}

// Repeats the refusal in up to four rounds, 100 ms apart, since a datagram may be lost. Lock is
// taken anew for each round and is free during the sleep, and the rounds stop as soon as the state
// is no longer the chat room.
void TServer::CustomDone() {
    // Room members learn at once that the room is gone.
    for (int i = 0; i < 4; ++i) {
        {
            std::lock_guard<std::mutex> guard(Lock);
            if (GameState != TGameState::ChatRoom) break;
            for (const auto& c : Clients)
                Refuse(c.Addr);
        }
        if (i < 3) platform::Sleep(100);
    }
}

void TServer::OnValidPacket(const TNetAddr& FromAddr, const TPacket& P, int32_t PacketLen) {
    std::lock_guard<std::mutex> guard(Lock);
    Handle(FromAddr, P, PacketLen);
}

void TServer::OnTimeout() {
    Period();
}

// Takes a datagram straight from memory and gives it the same handling as one from the socket. The
// size test comes first because it bounds the copy into the fixed packet record.
void TServer::Deliver(const TNetAddr& From, const uint8_t* Bytes, size_t Size) {
    if (Size > PacketRecordSize || !ValidPacket(Bytes, Size)) return;
    TPacket p;
    std::memcpy(p.Raw.data(), Bytes, Size);
    std::lock_guard<std::mutex> guard(Lock);
    Handle(From, p, int32_t(Size));
}

// A message to an address that is not UDP, or one that cannot be encoded, is dropped silently.
// When Wire is set it receives the bytes in place of the socket.
void TServer::Send(const TNetAddr& To, const TMessage& M) {
    if (!JeToUDP(To)) return;
    TPacket p;
    if (!EncodeMessage(M, p)) return;
    if (Wire) {
        SetPacketSize(p);
        Wire(To, p.Raw.data(), p.WireSize());
        return;
    }
    SendPacket(To, p);
}

void TServer::SendAll(const TMessage& M) {
    for (const auto& c : Clients)
        Send(c.Addr, M);
}

void TServer::Refuse(const TNetAddr& To) {
    // Not joined, and every other field zero: the table's entries too.
    TReplyConnStatus r;
    r.rTab.fill({0, 0, 0, 0});
    Send(To, TMessage(r));
}

// Answers a sender who is not in the room, but only up to a fixed number of times a second over
// all addresses together; beyond that the datagram is ignored until the next window.
void TServer::RefuseStranger(const TNetAddr& To) {
    const uint32_t now = Now();
    // The unsigned difference stays right when the millisecond counter wraps to zero, so the
    // window still ends after 1000 ms. The other time tests on Now() rely on the same arithmetic.
    if (now - StrangerSecond >= 1000) {
        StrangerSecond = now;
        StrangerRefusals = 0;
    }
    if (StrangerRefusals >= MaxStrangerRefusalsPerSecond) return;
    ++StrangerRefusals;
    Refuse(To);
}

// Decides whether one more status request is answered. Two limits apply within a window of one
// second: a total for all askers, and a smaller share counted per address in StatusAsked, so one
// address alone is stopped by its own count.
bool TServer::StatusBudget(const TNetAddr& To) {
    const uint32_t now = Now();
    if (now - StatusSecond >= 1000) {
        StatusSecond = now;
        StatusAnswers = 0;
        // Emptying the list with each window also bounds it: an entry is added only below the
        // total limit.
        StatusAsked.clear();
    }
    if (StatusAnswers >= MaxStatusAnswersPerSecond) return false;
    auto it = std::find_if(StatusAsked.begin(), StatusAsked.end(),
                           [&](const auto& e) { return e.first == To; });
    if (it == StatusAsked.end()) it = StatusAsked.insert(StatusAsked.end(), {To, 0});
    if (it->second >= MaxStatusAnswersPerAddressPerSecond) return false;
    ++it->second;
    ++StatusAnswers;
    return true;
}

// ---- Datagrams ----

void TServer::Handle(const TNetAddr& From, const TPacket& P, int32_t Len) {
    // Runs before decoding, so a steady flow of datagrams cannot hold up the ping rounds. It also
    // means that an answer arriving after its round is over meets an already raised PingID and is
    // not counted.
    PingStep();
    TMessage m;
    if (DecodePacket(P, size_t(Len), TPeerRole::Host, m) != TDecodeError::None) return;
    // The pointer aims into Clients and is good for this datagram only; an insertion or erasure
    // may move the entries, so nothing is carried over from the previous sender.
    PCI = nullptr;
    PCIIndex = -1;
    switch (m.Kind) {
    case TMsgKind::AskGenericStatus:
    case TMsgKind::AskGenericStatusMS:
    case TMsgKind::AskServerInfo:
        if (!StatusBudget(From)) return;
        break;
    default:
        break;
    }
    // These requests are answered before the sender is looked up, since they come from programs
    // that have not joined.
    switch (m.Kind) {
    case TMsgKind::AskGenericStatus:
        return AnswerStatus(From, false, 0);
    case TMsgKind::AskGenericStatusMS:
        return AnswerStatus(From, true, m.As<TAskGenericStatusMS>()->SendTime);
    case TMsgKind::AskServerInfo:
        return AnswerServerInfo(From);
    case TMsgKind::AskJoin:
        return Join(From, *m.As<TAskJoin>());
    default:
        break;
    }
    // A client is known by its address alone. Drop blanks the address of a dropped player, so that
    // player's later datagrams find no entry and are treated as a stranger's.
    for (size_t i = 0; i < Clients.size(); ++i)
        if (Clients[i].Addr == From && JeToUDP(From)) {
            PCI = &Clients[i];
            PCIIndex = int32_t(i);
            break;
        }
    if (!PCI) return RefuseStranger(From);
    // Any decoded message counts as a sign of life. RoomCheck, GameCheck and DropReq measure
    // silence from this time, with limits of 5000, 3000 and 10000 ms.
    PCI->LastTime = Now();

    if (m.Kind == TMsgKind::SendPing) {
        const auto& ping = *m.As<TSendPing>();
        // PingStep raises PingID after sending, so the answer to the latest ping carries one less.
        // The cast keeps this true at the wrap, where an answer of 65535 matches a PingID of 0.
        if (uint16_t(ping.PingID + 1) == PCI->PingID) {
            // All pings of a round share PingStart. The time is capped at 65534 because PingStep
            // uses 65535 for a client that did not answer.
            PCI->Ping = uint16_t(std::min<uint32_t>(Now() - PingStart, 65534));
            PCI->PingRecieved = true;
        }
        return;
    }
    // A message handled for the current state returns at once. One that belongs to another state
    // falls through, finds no case in the common switch below and is ignored.
    switch (GameState) {
    case TGameState::ChatRoom:
        switch (m.Kind) {
        case TMsgKind::AskPlayerList:
            return SendPlayerList();
        case TMsgKind::AskMapParams:
            return SendMapParams();
        case TMsgKind::AskStartGame:
            return StartGame(*m.As<TAskStartGame>());
        case TMsgKind::MyNewParam:
            return NewParam(*m.As<TMyNewParam>());
        case TMsgKind::AskPlayerListUID:
            return SendPlayerListUID();
        case TMsgKind::AskPlayerListAvatar:
            return SendPlayerListAvatar();
        default:
            break;
        }
        break;
    case TGameState::Game:
        switch (m.Kind) {
        case TMsgKind::AskTicks:
            return AskTicks(*m.As<TAskTicks>());
        case TMsgKind::MyNewCmd:
            return NewCmd(*m.As<TMyNewCmd>());
        case TMsgKind::MySpeedChange:
            return SpeedChange(*m.As<TMySpeedChange>());
        default:
            break;
        }
        break;
    default:
        break;
    }
    switch (m.Kind) {
    case TMsgKind::AskConnStatus:
        return ConnStatus(*m.As<TAskConnStatus>());
    case TMsgKind::AskChatMsg:
        return AskChat(*m.As<TAskChatMsg>());
    case TMsgKind::AskLeave:
        return Leave();
    case TMsgKind::AskDropReq:
        return DropReq(*m.As<TAskDropReq>());
    case TMsgKind::MyNewChatMsg:
        return NewChat(*m.As<TMyNewChatMsg>());
    default:
        break;
    }
}

// In the chat room this reports the taken places out of MaxPlayers. Afterwards it reports the
// living out of those who took part: with three clients and one computer, one client dropped, the
// answer is 3 of 4.
void TServer::AnswerStatus(const TNetAddr& To, bool MS, uint32_t SendTime) {
    int32_t players = int32_t(PlayerCount()), max = MaxPlayers;
    if (GameState != TGameState::ChatRoom) {
        players = 0;
        for (const auto& c : Clients)
            players += c.Alive ? 1 : 0;
        for (const auto& c : Computers)
            players += c.Alive ? 1 : 0;
        max = int32_t(PlayerCount());
    }
    std::string name = Setup.ServerName;
    // An unnamed server goes by the name of its first client.
    if (name.empty() && !Clients.empty()) name = Clients.front().Name;
    auto fill = [&](auto& r) {
        r.rGameVer = ProtocolVersion;
        r.rNumPl = uint8_t(players);
        r.rMaxPl = uint8_t(max);
        r.rServerName = Cut(name, PlayerNameCapacity);
        r.rUniqueID = MapRandSeed;
        r.rHasPassword = !Setup.Password.empty();
        r.rIsDedi = false;
        r.rModDir = Setup.ModDir;
        r.rModVer = Setup.ModVersion;
        r.rMapName = MapName;
        r.rUsername = Setup.HostUser;
        r.rVer = Setup.VersionText;
        r.rIsClanbase = ClanbaseUsed;
    };
    if (MS) {
        TReplyGenericStatusMS r;
        fill(r);
        r.rSendTime = SendTime;
        Send(To, TMessage(r));
    } else {
        TReplyGenericStatus r;
        fill(r);
        r.rPort = Setup.Port;
        Send(To, TMessage(r));
    }
}

void TServer::AnswerServerInfo(const TNetAddr& To) {
    TReplyServerInfo r;
    for (const auto& c : Clients)
        r.rDetails += c.Name + '\r';
    // Each name ends with a carriage return; the cut at 255 bytes may fall inside the last name.
    r.rDetails = Cut(r.rDetails, 255);
    Send(To, TMessage(r));
}

// The order of the tests decides which reason the player is given, since the first failure is
// returned. A full room therefore answers JoinFull even when the password is wrong too, and the
// password is compared last.
TMultiJoinRes TServer::JoinCheck(const TAskJoin& M) const {
    using R = TMultiJoinRes;
    if (M.myVersion != ProtocolVersion || M.myIsDEV) return R::JoinDiffVersion;
    if (M.myPCRC != Setup.PCRC) return R::JoinDiffPCRC;
    if (platform::AsciiLower(M.myCurrentMod) != platform::AsciiLower(Setup.ModDir))
        return R::JoinDiffMod;
    // Exact: both sides hold the version as the same 32-bit float.
    if (!(M.myModVersion == Setup.ModVersionNumber)) return R::JoinDiffModVersion;
    if (M.myModCRC != Setup.ModCRC) return R::JoinDiffModCRC;
    if (GameState != TGameState::ChatRoom) return R::JoinGameRunning;
    if (PlayerCount() >= size_t(MaxPlayers)) return R::JoinFull;
    if (ServerLocked) return R::JoinLocked;
    if (M.myPassword != Setup.Password) return R::JoinDiffPassword;
    return R::JoinOk;
}

// Adds a client or tells why not. The new entry is complete before it goes into the list, so
// FindFreeTeamPos does not see it and cannot count its unset place as held.
void TServer::Join(const TNetAddr& From, const TAskJoin& M) {
    if (!JeToUDP(From)) return;
    // The first member must be the hosting player's own client.
    if (Clients.empty() && !M.myIAMServer) return;
    TReplyJoin reply;
    // A repeated request from an address already in the room revives its entry and gets JoinOk
    // again, with no second entry and no second announcement. Once the game has left the chat
    // room, a repeat goes through JoinCheck and is refused.
    if (GameState == TGameState::ChatRoom)
        for (auto& c : Clients)
            if (c.Addr == From) {
                c.Alive = true;
                c.Dead = false;
                c.LastTime = Now();
                ++NMVersion;
                reply.rResult = TMultiJoinRes::JoinOk;
                return Send(From, TMessage(reply));
            }
    reply.rResult = JoinCheck(M);
    // The host's mod folder is named in the reply for this one refusal.
    if (reply.rResult == TMultiJoinRes::JoinDiffMod) reply.ServerMod = Setup.ModDir;
    if (reply.rResult == TMultiJoinRes::JoinOk) {
        TClientInfo c;
        ++LastPLID;
        c.TxtAddr = NetAddrToString(From, false);
        c.Addr = c.AddrNew = From;
        c.LastTime = Now();
        c.Name = Cut(M.myName, PlayerNameCapacity);
        c.TeamPos = FindFreeTeamPos(0);
        c.Alive = true;
        c.PLID = uint16_t(LastPLID);
        Clients.push_back(std::move(c));
        // The newcomer tells at which address it reached the host. That address, without the port,
        // becomes the first client's AddrNew, which is what SendPlayerList gives out; replies to
        // the first client still go to its own Addr.
        if (Clients.size() > 1 && JeToUDP(M.myYourAddr))
            std::copy(std::begin(M.myYourAddr.address), std::end(M.myYourAddr.address),
                      Clients.front().AddrNew.address);
        // Sent after the insertion, so the newcomer is among the recipients and the message is
        // number 0 in its list.
        NewMsg(TMultiMsgType::MMT_PlayerJoined, Clients.back().Name, 0, 0);
        ++NMVersion;
        if (Clients.size() == 1) ServerOwner = From;
        if (ServerClientAdded) ServerClientAdded(Clients.back().PLID);
    }
    Send(From, TMessage(reply));
}

// Returns the lowest slot of the team that neither a client nor a computer holds: with 0 and 2
// taken it gives 1. The value 127 means that all slots from 0 to 126 are held.
int8_t TServer::FindFreeTeamPos(int32_t Team) const {
    for (int8_t pos = 0; pos < 127; ++pos) {
        bool held = false;
        for (const auto* list : {&Clients, &Computers})
            for (const auto& c : *list)
                held = held || (c.Team == Team && c.TeamPos == pos);
        if (!held) return pos;
    }
    return 127;
}

// Stores what the client reports about itself and answers with the host's state. The stored
// versions matter later, because StartGame compares them, LoadCheck reads Loaded and GameCheck
// reads QLen.
void TServer::ConnStatus(const TAskConnStatus& M) {
    TClientInfo& c = *PCI;
    c.LastNM = M.myNM;
    c.LastMap = M.myMap;
    c.LastOkTeam = M.myLastOkTeam;
    c.Loaded = M.myLoaded;
    c.TeamReady = M.myTeamReady;
    c.QLen = M.myQLen;
    if (M.myOkToServQuit) {
        c.OkToServerQuit = true;
        AllPlayersReadyToServerQuit = std::all_of(Clients.begin(), Clients.end(),
                                                  [](const auto& e) { return e.OkToServerQuit; });
    }
    TReplyConnStatus r;
    r.rJoined = true;
    r.rGameState = GameState;
    r.rNMVersion = NMVersion;
    r.rMapVersion = MapVersion;
    r.rTickLength = int32_t(NextTimeout / 5);
    // Bits follow the order of the player list, clients first and computers after them. With three
    // clients, the second dropped, and one computer, bits 0, 2 and 3 are set and the mask is 13.
    int bit = 0;
    for (const auto* list : {&Clients, &Computers})
        for (const auto& e : *list) {
            if (e.Alive && bit < 16) r.rAliveMask = uint16_t(r.rAliveMask | (1u << bit));
            ++bit;
        }
    r.rLastParamID = c.LastParamID;
    r.rMsgsOnServer = int32_t(c.MsgsToClient.size());
    r.rMsgsFromClientCount = c.MsgsFromClientCount;
    r.rPaused = ServPaused;
    // The statistics service's match ids of this game, as the hosting program learned them.
    r.rQVSMatchID = Def->QVSGameID;
    r.rQVNMatchID = Def->QVNGameID;
    // Every client is shown how far the others have got, by the same version numbers that
    // StartGame tests.
    for (size_t i = 0; i < Clients.size() && i < r.rTab.size(); ++i)
        r.rTab[i] = {Clients[i].PLID, Clients[i].LastNM, Clients[i].LastMap, Clients[i].LastOkTeam};
    Send(c.Addr, TMessage(r));
}

// ---- Lists ----

void TServer::SendPlayerList() {
    TReplyPlayerList r;
    r.rVersion = NMVersion;
    r.rCount = int8_t(std::min<size_t>(PlayerCount(), MaxPlayers));
    r.rYourPos = int8_t(PCIIndex);
    size_t n = 0;
    for (const auto* list : {&Clients, &Computers})
        for (const auto& c : *list) {
            if (n >= r.rTab.size()) break;
            auto& e = r.rTab[n++];
            const bool comp = list == &Computers;
            e.Addr = comp ? TNetAddr{} : c.AddrNew;
            e.Name = c.Name;
            e.PLID = c.PLID;
            e.Nation = c.Nation;
            e.Team = c.Team;
            e.TeamPos = c.TeamPos;
            e.Side = c.Side;
            e.Color = c.Color;
            e.Handicap = c.Handicap;
            e.Locked = c.Locked;
            e.Ready = comp || c.Ready;
            e.IsComp = comp;
            e.Settings = c.Settings;
            // The index n was raised when the entry was taken, hence n - 1. DediServerHostID is a
            // position in Clients, so a computer never matches it.
            e.IsDediHost = !comp && int32_t(n - 1) == DediServerHostID;
        }
    Send(PCI->Addr, TMessage(r));
}

void TServer::SendPlayerListUID() {
    TReplyPlayerListUID r;
    r.rVersion = NMVersion;
    size_t n = 0;
    for (const auto* list : {&Clients, &Computers})
        for (const auto& c : *list)
            if (n < r.rTab.size()) r.rTab[n++] = {c.SID, c.UID};
    Send(PCI->Addr, TMessage(r));
}

void TServer::SendPlayerListAvatar() {
    TReplyPlayerListAvatar r;
    r.rVersion = NMVersion;
    size_t n = 0;
    for (const auto* list : {&Clients, &Computers})
        for (const auto& c : *list)
            if (n < r.rTab.size()) r.rTab[n++] = {c.Avatar, c.AvatarSex, c.IsSpec, c.IsDedi};
    Send(PCI->Addr, TMessage(r));
}

void TServer::SendMapParams() {
    TReplyMapParams r;
    r.rMapVersion = MapVersion;
    r.rMapName = Cut(MapName, 128);
    r.rRndSeed = MapRandSeed;
    r.rGameType = MapGameType;
    r.rPeopleNum = MapPeopleNum;
    r.rServerLocked = ServerLocked;
    for (size_t i = 0; i < r.rMapParams.size(); ++i)
        r.rMapParams[i] = int8_t(MapParams[i]); // cut to signed bytes
    for (size_t i = 1; i < TeamPositions.size(); ++i)
        r.rTeamPositions[i] = TeamPositions[i];
    r.rClanbaseUsed = ClanbaseUsed;
    r.rBudRestrictions = BudRestrictions;
    r.rTechRestrictions = TechRestrictions;
    Send(PCI->Addr, TMessage(r));
}

// ---- Parameter changes ----

void TServer::NewParam(const TMyNewParam& M) {
    TClientInfo& sender = *PCI;
    // Changes are taken strictly in sequence: after number 4 only 5 is accepted, while a repeated
    // 4 or an early 6 is dropped. ConnStatus reports the last number taken.
    if (M.myParamID != sender.LastParamID + 1) return;
    // Advanced before the rights and range tests, so a change that is refused still uses up its
    // number and does not block the ones after it.
    sender.LastParamID = M.myParamID;
    const auto type = uint8_t(M.myParamType);
    // The first client may send every type; the others are held to this list of type numbers. A
    // new parameter type is closed to them until it is added here.
    if (PCIIndex != 0) {
        const bool allowed =
            type <= 3 || (type >= 5 && type <= 9) || type == 15 || (type >= 17 && type <= 22);
        if (!allowed) return;
    }
    const int32_t P1 = M.myParam1, P2 = M.myParam2, P3 = M.myParam3, P4 = M.myParam4;
    const std::string& S = M.myParamStr;
    // The room's set-up (teams, restrictions, other players' slots) belongs to the hosting
    // player and to the player a dedicated server chose to lead; a member changes only himself.
    const bool leads = PCIIndex == 0 || PCIIndex == DediServerHostID;
    if (!leads &&
        (M.myParamType == TCPParam::CpTeams || M.myParamType == TCPParam::CpBuildingRestrictions ||
         M.myParamType == TCPParam::CpTechRestrictions))
        return;
    TClientInfo* target = &sender;
    // These types change a computer player, named by its PLID in the third parameter. The list
    // above does not admit them from other members, so only the first client gets here.
    if (type >= 24 && type <= 27) {
        target = nullptr;
        for (auto& c : Computers)
            if (c.PLID == P3) target = &c;
        if (!target) return;
    }
    // The versions are kept so that the end of the method can tell which replies are due,
    // whichever case did the change.
    const int32_t nmBefore = NMVersion, mapBefore = MapVersion;
    // Sets a field and counts a player-list change when it really changed.
    auto setN = [&](auto& field, auto value) {
        if (field != value) {
            field = value;
            ++NMVersion;
        }
    };
    // Decides who gives way when a slot is shared: set, the moving player takes over the slot's
    // values; clear, the others in the slot follow the changed player.
    bool teamSlotMove = false;
    using P = TCPParam;
    switch (M.myParamType) {
    case P::CpMyName:
        setN(target->Name, Cut(S, PlayerNameCapacity));
        break;
    case P::CpMyNation:
        setN(target->Nation, ClampByte(P1));
        break;
    case P::CpMySide:
        if (P1 >= 0 && P1 <= maxsides) setN(target->Side, int8_t(P1));
        break;
    case P::CpMyTeamAndPos: {
        // A third parameter of 0 or -1 means the sender himself. Any other value is the PLID of a
        // client, and moving someone else needs the right to lead.
        if (P3 != 0 && P3 != -1) {
            target = nullptr;
            for (auto& c : Clients)
                if (c.PLID == P3) target = &c;
            if (!target || (target != &sender && !leads)) return;
        }
        // A position outside the team's slots is kept as given: the dedicated server parks
        // its own spectator entry at 99, where no player's slot can share it.
        if (P1 < 0 || P1 > maxsides || P2 < -1 || P2 > INT8_MAX) return;
        // A position of -1 asks for the first free slot of the team; a given position is taken
        // even if held, which is how two players come to share a slot.
        const int8_t pos = P2 == -1 ? FindFreeTeamPos(P1) : int8_t(P2);
        if (target->Team != P1 || target->TeamPos != pos) {
            target->Team = int8_t(P1);
            target->TeamPos = pos;
            ++NMVersion;
        }
        teamSlotMove = P3 == -1;
        break;
    }
    case P::CpMyTeamName:
    case P::CpDediHostID:
        break;
    case P::CpMyColor:
        if (P1 < 0 || P1 > maxsides) return;
        // Spectators and dedicated entries stay at colour 9 whatever they ask for.
        setN(target->Color, int8_t(target->IsSpec || target->IsDedi ? 9 : P1));
        break;
    case P::CpMyHandicap:
        setN(target->Handicap, ClampByte(P1));
        break;
    case P::CpMyLocked:
        setN(target->Locked, P1 != 0);
        break;
    case P::CpMyReady:
        setN(target->Ready, P1 != 0);
        break;
    case P::CpTeams:
        if (P1 >= 1 && P1 <= 9) {
            // A new position for the team voids the choices tied to the old one, so its clients go
            // back to side 0 and nation 0. Both versions move, because the player list and the map
            // settings have both changed.
            TeamPositions[size_t(P1)] = uint8_t(P2);
            for (auto& c : Clients)
                if (c.Team == P1) c.Side = c.Nation = 0;
            ++NMVersion;
            ++MapVersion;
        }
        break;
    case P::CpMap:
        // Naming the current map again changes nothing, so the teams survive it. A different map
        // clears them and removes the computers through TeamReset.
        if (S != MapName) {
            TeamReset();
            MapName = S;
            ++MapVersion;
        }
        break;
    case P::CpMapParam:
        if (P1 >= 0 && P1 < MaxMapParams) {
            if (MapParams[size_t(P1)] != P2) {
                MapParams[size_t(P1)] = P2;
                ++MapVersion;
                // These two parameters also count as a player-list change, so the player lists are
                // sent along with the map settings.
                if (P1 == 57 || P1 == 58) ++NMVersion;
            }
        }
        break;
    case P::CpServerLocked:
        if (ServerLocked != (P1 != 0)) {
            ServerLocked = P1 != 0;
            ++MapVersion;
        }
        break;
    case P::CpKickPlayer:
        KickPlayer(P1);
        break;
    case P::CpAddComputer:
        AddComputer(P1, P2, S, P3, P4);
        break;
    case P::CPSID:
        if (S != target->SID || P1 < 0 || uint32_t(P1) != target->UID) {
            target->SID = Cut(S, 32);
            target->UID = uint32_t(P1);
            ++NMVersion;
        }
        break;
    case P::CpClanbaseUsed:
        if (ClanbaseUsed != (P1 != 0)) {
            ClanbaseUsed = P1 != 0;
            ++MapVersion;
        }
        break;
    case P::CPAVATAR: {
        target->Avatar.fill(0);
        // Reads numbers separated by semicolons. "12;300;7" gives 12, 0 and 7, as 300 is out of
        // range, and the places not named keep the zero set above. Stepping past the end of the
        // text ends the loop after the last number.
        size_t i = 0, at = 0;
        while (i < target->Avatar.size() && at <= S.size()) {
            const size_t end = std::min(S.find(';', at), S.size());
            const auto v = WholeNumber(std::string_view(S).substr(at, end - at), 0, 255);
            target->Avatar[i++] = v ? uint8_t(*v) : 0;
            at = end + 1;
        }
        target->AvatarSex = uint8_t(std::clamp(P1, 0, 255));
        ++NMVersion;
        break;
    }
    case P::CpMyIsSpec:
        if (target->IsSpec != (P1 != 0) || target->IsDedi != (P2 != 0)) {
            target->IsSpec = P1 != 0;
            target->IsDedi = P2 != 0;
            // Watching and playing exclude each other: the switch to watching takes colour 9 and
            // gives up the side, and the switch back starts again with colour 0.
            if (target->IsSpec || target->IsDedi) {
                target->Color = 9;
                target->Side = 0;
            } else {
                target->Color = 0;
            }
            ++NMVersion;
        }
        break;
    case P::CPSTEAMID:
        // The 64-bit number arrives as two signed halves, the low one first. The casts to 32 bits
        // unsigned stop a negative low half from filling the upper half with ones.
        target->SteamID = uint64_t(uint32_t(P1)) | uint64_t(uint32_t(P2)) << 32;
        break;
    case P::CpSettings: {
        // The fourth setting travels as text, since only three numbers are used for the others.
        // All four must lie in 0..255, or none is stored.
        const auto v4 = WholeNumber(S, 0, 255);
        for (int32_t v : {P1, P2, P3})
            if (v < 0 || v > 255) return;
        if (!v4) return;
        target->Settings = {uint8_t(P1), uint8_t(P2), uint8_t(P3), uint8_t(*v4)};
        ++NMVersion;
        break;
    }
    case P::CpBuildingRestrictions:
        // Longer text is cut to the 52 bytes of the restriction field, two for the count and fifty
        // of bits.
        BudRestrictions = Cut(S, 52);
        ++MapVersion;
        break;
    case P::CpTechRestrictions:
        TechRestrictions = Cut(S, 52);
        ++MapVersion;
        break;
    case P::CpCompName:
        setN(target->Name, Cut(S, PlayerNameCapacity));
        break;
    case P::CpCompNation:
        setN(target->Nation, ClampByte(P1));
        break;
    case P::CpCompSide:
        if (P1 >= 0 && P1 <= maxsides) setN(target->Side, int8_t(P1));
        break;
    case P::CpCompColour:
        if (P1 >= 0 && P1 <= maxsides) setN(target->Color, int8_t(P1));
        break;
    }
    // Only the sender is answered directly. The other clients find the raised version in their
    // next status reply and can ask for the list themselves.
    if (MapVersion != mapBefore) SendMapParams();
    if (NMVersion != nmBefore) {
        // Players in the same team slot share the slot's nation, side, colour and handicap. A
        // kick or a new computer changed the lists themselves, and the entry may have moved.
        const bool listsChanged = M.myParamType == P::CpKickPlayer ||
                                  M.myParamType == P::CpAddComputer || M.myParamType == P::CpMap;
        // After these three changes target may point at an erased or moved entry, so it must not
        // be read.
        if (!listsChanged)
            for (auto& c : Clients) {
                if (&c == target || c.Team != target->Team || c.TeamPos != target->TeamPos)
                    continue;
                // Take a player who moves into a slot whose holder has colour 3: with the flag set
                // he becomes colour 3 as well. Without it, a player who changes to colour 5 turns
                // the others in his slot to 5.
                if (teamSlotMove) {
                    target->Nation = c.Nation;
                    target->Side = c.Side;
                    target->Color = c.Color;
                    target->Handicap = c.Handicap;
                } else {
                    c.Nation = target->Nation;
                    c.Side = target->Side;
                    c.Color = target->Color;
                    c.Handicap = target->Handicap;
                }
            }
        // PCI is null when the sender has just kicked himself; there is then nobody to answer.
        if (PCI) {
            SendPlayerList();
            SendPlayerListUID();
            SendPlayerListAvatar();
        }
    }
}

// Puts all clients into team 0, each at its own index, so the slots are distinct. Nation and
// colour are kept, and the computers are removed.
void TServer::TeamReset() {
    for (size_t i = 0; i < Clients.size(); ++i) {
        Clients[i].Team = 0;
        Clients[i].TeamPos = int8_t(i);
        Clients[i].Side = 0;
    }
    Computers.clear();
    ++NMVersion;
}

// Does nothing when the room is full or when the team, side or colour is out of range. NMVersion
// then stays as it was, so NewParam sends no lists.
void TServer::AddComputer(int32_t Team, int32_t Nation, const std::string& Name, int32_t Side,
                          int32_t Colour) {
    if (PlayerCount() >= size_t(MaxPlayers)) return;
    if (Team < 0 || Team > maxsides || Side < 0 || Side > maxsides || Colour < 0 ||
        Colour > maxsides)
        return;
    // Clients and computers draw their PLID from the same counter, which lets KickPlayer and
    // FindPlayer search both lists with one number.
    ++LastPLID;
    TClientInfo c;
    c.Alive = true;
    // An unnamed computer is numbered by how many there are already, so the first is "COMP0".
    c.Name =
        Name.empty() ? "COMP" + std::to_string(Computers.size()) : Cut(Name, PlayerNameCapacity);
    c.PLID = uint16_t(LastPLID);
    c.Nation = ClampByte(Nation);
    c.Team = int8_t(Team);
    c.Side = int8_t(Side);
    c.Color = int8_t(Colour);
    c.TeamPos = FindFreeTeamPos(Team);
    c.Locked = true;
    Computers.push_back(std::move(c));
    ++NMVersion;
}

// Removes the client or computer with this PLID; zero and negative numbers match nobody. Computers
// are removed without an announcement.
void TServer::KickPlayer(int32_t PLID) {
    for (size_t i = 0; i < Clients.size(); ++i)
        if (Clients[i].PLID == PLID && PLID > 0) {
            // Announced first: the kicked player hears of it with the others.
            NewMsg(TMultiMsgType::MMT_PlayerKick, Clients[i].Name, 0, 0);
            const bool self = PCIIndex == int32_t(i);
            Clients.erase(Clients.begin() + std::ptrdiff_t(i));
            // The entry of the sender may have moved or gone.
            PCI = nullptr;
            // Erasing an entry shifts those behind it down by one: when the client at index 2
            // removes the one at index 0, it is itself at index 1 from then on, and PCI must be
            // taken again from there.
            if (!self && PCIIndex > int32_t(i)) --PCIIndex;
            if (!self && PCIIndex >= 0) PCI = &Clients[size_t(PCIIndex)];
            if (self) PCIIndex = -1;
            ++NMVersion;
            return;
        }
    for (size_t i = 0; i < Computers.size(); ++i)
        if (Computers[i].PLID == PLID && PLID > 0) {
            Computers.erase(Computers.begin() + std::ptrdiff_t(i));
            ++NMVersion;
            return;
        }
}

// ---- Start, room, loading and game ----

void TServer::StartGame(const TAskStartGame& M) {
    // Cleared first, because LoadCheck would otherwise take a flag left from before and end the
    // loading at once.
    for (auto& c : Clients)
        c.Loaded = false;
    const bool allSeen = std::all_of(Clients.begin(), Clients.end(), [&](const auto& c) {
        return c.LastNM == NMVersion && c.LastOkTeam == NMVersion && c.LastMap == MapVersion;
    });
    if (!allSeen) return;
    // A pseudo start skips the loading state and its wait.
    GameState = M.myPseudo ? TGameState::Game : TGameState::Load;
    GameSpeed = 35;
}

void TServer::Period() {
    std::lock_guard<std::mutex> guard(Lock);
    PingStep();
    // No datagram is being handled here, so there is no sender; the reset keeps the steps below
    // from using the last one.
    PCI = nullptr;
    PCIIndex = -1;
    switch (GameState) {
    case TGameState::ChatRoom:
        return RoomCheck();
    case TGameState::Load:
        return LoadCheck();
    case TGameState::Game:
        return GameCheck();
    default:
        return;
    }
}

// Removes clients that have been silent for more than 5000 ms. The announcement goes out before
// the erasure, while the name still exists, so it is sent to the silent client too.
void TServer::RoomCheck() {
    const uint32_t now = Now();
    for (size_t i = 0; i < Clients.size();) {
        if (now - Clients[i].LastTime > 5000) {
            NewMsg(TMultiMsgType::MMT_PlayerTimeout, Clients[i].Name, 0, 0);
            Clients.erase(Clients.begin() + std::ptrdiff_t(i));
            ++NMVersion;
        } else {
            // The index moves on only when nothing was erased, since an erasure brings the next
            // client to the same index.
            ++i;
        }
    }
}

void TServer::LoadCheck() {
    TReplyWaitingFor r;
    r.rState = TGameState::Load;
    bool all = true;
    for (size_t i = 0; i < Clients.size() && i < r.rTab.size(); ++i) {
        // A dropped player counts as loaded; otherwise the remaining players would wait for him
        // forever.
        r.rTab[i] = Clients[i].Loaded || Clients[i].Dead;
        all = all && r.rTab[i];
    }
    // Sent before the state changes, so the clients also receive the final table in which
    // everybody is ready.
    SendAll(TMessage(r));
    if (all) GameState = TGameState::Game;
}

// Releases the next ticks unless someone is silent or has fallen too far behind. Silence stops the
// ticks for all players at once, while a long queue is tolerated for a few periods and then leads
// to a pause.
void TServer::GameCheck() {
    const uint32_t now = Now();
    TReplyWaitingFor wait;
    wait.rState = TGameState::Game;
    bool quiet = false, lagging = false;
    std::string names;
    for (size_t i = 0; i < Clients.size(); ++i) {
        const TClientInfo& c = Clients[i];
        const bool q = !c.Dead && now - c.LastTime >= 3000;
        if (i < wait.rTab.size()) wait.rTab[i] = q;
        quiet = quiet || q;
        // The queue is too long at twice the game speed: at speed 35 that is 70 or more. The
        // 64-bit product cannot overflow on large values.
        if (!c.Dead && int64_t(c.QLen) >= 2 * int64_t(GameSpeed)) {
            lagging = true;
            names += c.Name + "(" + std::to_string(c.QLen) + ") ";
        }
    }
    // After the silence ends, the table is sent once more with nobody marked, so the clients learn
    // that the wait is over.
    if (quiet || LastNoResponse) SendAll(TMessage(wait));
    LastNoResponse = quiet;
    if (quiet) return;
    // Three lagging periods pass with ticks still going out, and the fourth does so too but starts
    // the sync pause below. From the fifth on, ticks are held back until the queues shrink.
    if ((!lagging || QLenWarningChances < 4) && !ServPaused) SendTicks();
    // A period without lag resets the count, except after a pause, when it climbs from below zero
    // up to 0 in any case.
    if (lagging || QLenWarningChances < 0)
        ++QLenWarningChances;
    else
        QLenWarningChances = 0;
    if (SyncPauseTime > 0) {
        // The pause is measured in real time, not in periods, so its length does not depend on the
        // game speed.
        SyncPauseTime -= int32_t(now - LastSyncPauseTicks);
        LastSyncPauseTicks = now;
        if (SyncPauseTime <= 0) {
            SyncPauseTime = 0;
            // Starting at -2 gives the players a longer respite: it then takes six lagging
            // periods, not four, to reach the next pause.
            QLenWarningChances = -2;
        }
    } else if (lagging && QLenWarningChances > 3 && !ServPaused) {
        SyncPauseTime = 2000;
        LastSyncPauseTicks = now;
        ChatMsgAll("SYNC PAUSE - " + names);
    }
}

// Releases one package to every client that still has an address, then moves LastTick past it.
// LastTick is thus the first tick not yet released, and the other methods use it as that border.
void TServer::SendTicks() {
    // Ticks without orders are added until the package is complete, because game time must advance
    // even when nobody gives an order.
    while (Ticks->Start() + Ticks->Count() <= LastTick + PackageSize - 1)
        Ticks->Add(Ticks->Start() + Ticks->Count(), 0, 0, {});
    for (const auto& c : Clients)
        if (JeToUDP(c.Addr)) SendPackage(c, LastTick, false, LastTick + PackageSize - 1);
    LastTick += PackageSize;
}

// Sends the ticks First to Last to one client, in as many datagrams as needed. It stops early at a
// tick that the history does not hold.
void TServer::SendPackage(const TClientInfo& C, int32_t First, bool Resend, int32_t Last) {
    int32_t tick_number = First;
    bool resend = Resend;
    while (tick_number <= Last && Ticks->Holds(tick_number)) {
        TReplyTicks r;
        r.rFirstTick = tick_number;
        r.rIsResend = resend;
        size_t bytes = 0;
        while (tick_number <= Last && Ticks->Holds(tick_number)) {
            TSTickListItem& item = Ticks->GetItems(tick_number);
            // An empty tick takes 2 bytes. One with orders takes 2 more than its text plus 8 for
            // the first order's id and time, so 20 bytes of text count as 30.
            const size_t size = item.MsgCount > 0 ? 2 + size_t(item.MsgCount) + 8 : 2;
            // The test for earlier bytes lets a tick that is too large by itself go out alone;
            // without it the outer loop would make no progress.
            if (bytes + size > size_t(packet_maxcmd) && bytes > 0) break;
            TTickRecord rec;
            // If the stored text cannot be split into orders, the tick is sent empty, so its
            // number is still filled.
            if (item.MsgCount > 0 && !SplitOrderData(item.Data(), item.ID, item.Time, rec.Orders))
                rec.Orders.clear();
            r.rTicks.push_back(std::move(rec));
            bytes += size;
            // From now on NewCmd must leave this tick alone, since a client that has it would miss
            // an order added later.
            item.Sent = true;
            ++tick_number;
        }
        if (r.rTicks.empty()) return;
        Send(C.Addr, TMessage(r));
        // Only the first datagram of an answer carries the resend mark.
        resend = false;
    }
}

// Takes a client's orders strictly by their counter and places them in a tick that has not been
// released. An order seen before, or one that comes too early, is skipped.
void TServer::NewCmd(const TMyNewCmd& M) {
    TClientInfo& c = *PCI;
    for (const TOrderRecord& o : M.orders) {
        if (int64_t(OrderIDCounter(o.ID)) != int64_t(c.LastCmdID) + 1) continue;
        // The order is the sender's own: its prefix names the sender's position.
        if (OrderIDPrefix(o.ID) != uint32_t(PCIIndex + 1)) continue;
        // The counter moves on before the text is tested, so an unreadable order is used up and
        // those after it can still be accepted.
        ++c.LastCmdID;
        if (!ValidOrderText(o.Text) || !OrderTextReadable(o.Text)) continue;
        const int32_t newest = Ticks->Start() + Ticks->Count() - 1;
        // Ticks below LastTick are already released, so an order may join the newest tick only if
        // that one lies at or beyond the border.
        if (Ticks->Count() > 0 && newest >= LastTick) {
            TSTickListItem& item = Ticks->GetItems(newest);
            // A further order costs its text plus 9 bytes: the separator, four of id and four of
            // time. With 580 bytes stored, a text of 10 makes 599 and no longer fits.
            if (!item.Sent && item.MsgCount + 9 + int32_t(o.Text.size()) < 599) {
                // The first order keeps its id and time in the tick's own fields and only its text
                // in the buffer. Later orders carry both in front of their text, low byte first,
                // which is the form SplitOrderData is given.
                if (item.MsgCount == 0) {
                    item.ID = o.ID;
                    item.Time = o.Time;
                    Ticks->AddToMsg(item, o.Text, int32_t(o.Text.size()));
                    return;
                }
                std::string rec(1, char(OrderSeparator));
                for (uint32_t v : {o.ID, o.Time})
                    for (int b = 0; b < 4; ++b)
                        rec += char((v >> (8 * b)) & 0xFF);
                rec += o.Text;
                Ticks->AddToMsg(item, rec, int32_t(rec.size()));
                return;
            }
        }
        // With no open tick to join, the order begins a new one behind the newest, which may lie
        // ahead of the next package.
        Ticks->Add(Ticks->Start() + Ticks->Count(), o.ID, o.Time, o.Text);
    }
}

// Sends ticks again to a client that missed some, starting after the last one it has. A request
// that starts outside the kept and released range gets no answer.
void TServer::AskTicks(const TAskTicks& M) {
    if (Ticks->Count() == 0) return;
    const int64_t first = int64_t(M.myLastTick) + 1;
    if (first < Ticks->Start() || first > int64_t(LastTick) - 1) return;
    // Only ticks already released: an unsent tick still takes orders.
    const int64_t last = std::min<int64_t>(first + M.myCount - 1, int64_t(LastTick) - 1);
    SendPackage(*PCI, int32_t(first), true, int32_t(last));
    if (M.myCount > Setup.AskTicksLimit && !ServPaused)
        ChatMsgAll(PCI->Name + " requested " + std::to_string(M.myCount) + " Ticks");
}

// The speed is held between 10 and 1000, which also rules out a division by zero. Speed 35 gives a
// period of 5000 / 35 = 142.9, rounded to 143, and ConnStatus then reports 143 / 5 = 28 as the
// tick length.
void TServer::SpeedChange(const TMySpeedChange& M) {
    GameSpeed = std::clamp<int32_t>(M.myReqSpeed, 10, 1000);
    NextTimeout = uint32_t(std::nearbyint(5000.0 / double(GameSpeed)));
}

// ---- Room messages ----

void TServer::NewMsg(TMultiMsgType Type, const std::string& Text, int32_t Param2, int32_t Param1) {
    std::string text = Text, recipients;
    bool all = true;
    // Only user messages may begin with a list of recipients. Other types carry player names,
    // which are passed on whole even if they contain the separator.
    if (Type == TMultiMsgType::MMT_UserMsg) {
        // The part before the first separator holds one character per recipient, '0' plus the
        // position, so "02" in front reaches clients 0 and 2. Text without a separator goes to
        // everyone.
        const size_t sep = text.find(char(OrderSeparator));
        if (sep != std::string::npos) {
            recipients = text.substr(0, sep);
            text = text.substr(sep + 1);
            all = false;
        }
    }
    TChatMsg msg{Type, Param1, Param2, Cut(text, ChatTextCapacity)};
    for (size_t i = 0; i < Clients.size(); ++i) {
        if (!all && recipients.find(char('0' + i)) == std::string::npos) continue;
        TClientInfo& c = Clients[i];
        c.MsgsToClient.push_back(msg);
        Send(c.Addr, TMessage(TReplyChatMsg{int32_t(c.MsgsToClient.size() - 1), msg}));
    }
}

// Names every client explicitly as a recipient. Text may hold a separator of its own, in a
// player's name for example, and NewMsg would otherwise take what stands before it for the list.
void TServer::ChatMsgAll(const std::string& Text) {
    std::string all;
    for (size_t i = 0; i < Clients.size(); ++i)
        all += char('0' + i);
    NewMsg(TMultiMsgType::MMT_UserMsg, all + char(OrderSeparator) + Text, 0, 0);
}

// Tells the clients only when the state really changes, with the first tick that is held back.
// GameCheck releases no ticks while the pause is on.
void TServer::SetPause(bool On) {
    if (ServPaused == On) return;
    ServPaused = On;
    SendAll(TMessage(TReplyPaused{ServPaused, LastTick}));
}

void TServer::NewChat(const TMyNewChatMsg& M) {
    TClientInfo& c = *PCI;
    // Messages are numbered from 0 and taken in order, so one that is sent again after a lost
    // answer does not appear twice. ConnStatus reports the count reached.
    if (M.myID != c.MsgsFromClientCount) return;
    ++c.MsgsFromClientCount;
    // The two pause words are commands: they use up a message number but are not shown as chat.
    if (M.myMsg == "#PAUSE#") return SetPause(true);
    if (M.myMsg == "#UNPAUSE#") return SetPause(false);
    NewMsg(TMultiMsgType::MMT_UserMsg, M.myMsg, 0, PCIIndex);
}

void TServer::AskChat(const TAskChatMsg& M) {
    const TClientInfo& c = *PCI;
    // Sends everything from the number of messages the client already has; a negative number is
    // read as none.
    for (int64_t i = std::max(0, M.MyMsgCount); i < int64_t(c.MsgsToClient.size()); ++i)
        Send(c.Addr, TMessage(TReplyChatMsg{int32_t(i), c.MsgsToClient[size_t(i)]}));
}

// ---- Leaving and dropping ----

void TServer::Leave() {
    // Copied first, because both branches below destroy the address: one erases the entry and the
    // other blanks it.
    const TNetAddr from = PCI->Addr;
    if (GameState == TGameState::ChatRoom) {
        NewMsg(TMultiMsgType::MMT_PlayerLeft, PCI->Name, 0, PCI->PLID);
        Clients.erase(Clients.begin() + PCIIndex);
        PCI = nullptr;
        PCIIndex = -1;
        ++NMVersion;
    } else if (GameState == TGameState::Game) {
        Drop(size_t(PCIIndex), TMultiMsgType::MMT_PlayerLeft);
    }
    Refuse(from);
}

// Marks a player as gone but keeps the entry. Positions must not shift during a game, as order
// prefixes and the alive mask are built on them.
void TServer::Drop(size_t Index, TMultiMsgType Reason) {
    TClientInfo& c = Clients[Index];
    // Announced while the address is still set, so the dropped player is told as well.
    NewMsg(Reason, c.Name, 0, c.PLID);
    c.Alive = false;
    c.Dead = true;
    c.Addr = TNetAddr{};
}

void TServer::PlayerQuit(uint16_t PLID, TMultiMsgType Reason) {
    std::lock_guard<std::mutex> guard(Lock);
    if (GameState != TGameState::Game && GameState != TGameState::Load) return;
    // The test for Dead keeps a second call from announcing the same departure again.
    for (size_t i = 0; i < Clients.size(); ++i)
        if (Clients[i].PLID == PLID && !Clients[i].Dead) Drop(i, Reason);
}

void TServer::DropReq(const TAskDropReq& M) {
    // A request made during loading may arrive when the game already runs; it is ignored then,
    // since the grounds for dropping differ between the two states.
    if (M.myGameState != GameState) return;
    const uint32_t now = Now();
    for (size_t i = 0; i < Clients.size(); ++i) {
        const TClientInfo& c = Clients[i];
        if (c.Dead) continue;
        // While loading, whoever has not finished is dropped; in the game, whoever has been silent
        // for more than 10000 ms.
        if ((GameState == TGameState::Load && !c.Loaded) ||
            (GameState == TGameState::Game && now - c.LastTime > 10000))
            Drop(i, TMultiMsgType::MMT_PlayerDrop);
    }
}

// ---- Pings and the quit handshake ----

void TServer::PingStep() {
    const uint32_t now = Now();
    if (!PingStarted) {
        PingStarted = true;
        PingStart = now;
    }
    if (now - PingStart < 5000) return;
    PingStart = now;
    for (auto& c : Clients) {
        // An answer is valid for one round: the mark is taken back here, and a client without it
        // gets 65535. The times sent below are therefore those of the round just closed.
        if (c.PingRecieved)
            c.PingRecieved = false;
        else
            c.Ping = 65535;
    }
    TSendPing ping;
    // Only the joined clients have entries; the rest of the record stays zero.
    ping.Clients.fill({0, 0});
    for (size_t i = 0; i < Clients.size() && i < ping.Clients.size(); ++i)
        ping.Clients[i] = {Clients[i].Ping, Clients[i].PLID};
    for (auto& c : Clients) {
        ping.PingID = c.PingID;
        Send(c.Addr, TMessage(ping));
        // Raised after sending, which is what Handle allows for when it compares the answer.
        ++c.PingID;
    }
}

// Asks the clients to agree to the end of the game and waits until each has agreed or is dead. The
// first client counts as agreed from the start. After 20 signals it gives up, so a silent client
// cannot block the end.
void TServer::QuitHandshake(const std::function<void(uint32_t ms)>& Wait) {
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (Clients.empty()) return;
        Clients.front().OkToServerQuit = true;
    }
    int signals = 0;
    uint32_t last = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(Lock);
            AllPlayersReadyToServerQuit =
                std::all_of(Clients.begin(), Clients.end(),
                            [](const auto& c) { return c.OkToServerQuit || c.Dead; });
            if (AllPlayersReadyToServerQuit || signals >= 20) return;
            const uint32_t now = Now();
            // The first signal goes out at once, later ones only when more than 100 ms have
            // passed, although the agreement is checked every 50 ms.
            if (signals == 0 || now - last > 100) {
                for (const auto& c : Clients)
                    if (!c.OkToServerQuit) Send(c.Addr, TMessage(TMsgKind::ReplyServerQuit));
                ++signals;
                last = now;
            }
        }
        // The wait must stay outside the lock: the agreement arrives through ConnStatus, which
        // runs under it.
        Wait(50);
    }
}

// ---- Reading ----

TGameState TServer::State() const {
    std::lock_guard<std::mutex> guard(Lock);
    return GameState;
}

int32_t TServer::NextTick() const {
    std::lock_guard<std::mutex> guard(Lock);
    return LastTick;
}

int32_t TServer::Speed() const {
    std::lock_guard<std::mutex> guard(Lock);
    return GameSpeed;
}

bool TServer::Paused() const {
    std::lock_guard<std::mutex> guard(Lock);
    return ServPaused;
}

int32_t TServer::MapSeed() const {
    std::lock_guard<std::mutex> guard(Lock);
    return MapRandSeed;
}

int32_t TServer::DediHost() const {
    std::lock_guard<std::mutex> guard(Lock);
    return DediServerHostID;
}

void TServer::SetDediHost(int32_t Index) {
    std::lock_guard<std::mutex> guard(Lock);
    // An index that names no client becomes -1, which stands for no chosen leader.
    if (Index < -1 || Index >= int32_t(Clients.size())) Index = -1;
    if (Index == DediServerHostID) return;
    DediServerHostID = Index;
    ++NMVersion;
}

// A copy is returned because the entries may change or move as soon as the lock is free.
std::vector<TClientInfo> TServer::ClientsCopy() const {
    std::lock_guard<std::mutex> guard(Lock);
    return Clients;
}

std::vector<TClientInfo> TServer::ComputersCopy() const {
    std::lock_guard<std::mutex> guard(Lock);
    return Computers;
}

bool TServer::FindPlayer(uint16_t PLID, TClientInfo& Found) const {
    std::lock_guard<std::mutex> guard(Lock);
    for (const auto* list : {&Clients, &Computers})
        for (const auto& c : *list)
            if (c.PLID == PLID) {
                Found = c;
                return true;
            }
    return false;
}

// ---- Module ----

bool ServerStart(const TServerSetup& Setup, int32_t Port) {
    if (ServerThread) return true;
    auto server = std::make_unique<TServer>(Port == -1 ? int32_t(SocketNumber) : Port, Setup);
    server->Start();
    if (server->ErrNoProto) {
        server->ShutDown();
        return false;
    }
    // The address can be set only after the start, when the port actually in use is known.
    _ServerAddr = MakeNetAddr(127, 0, 0, 1, server->FinalPortUDP);
    ServerThread = std::move(server);
    return true;
}

// Ends the server, after the quit handshake if a game is running with more than one living client.
// In the chat room the handshake is not needed, as CustomDone sends the refusals there.
void ServerStop() {
    if (!ServerThread) return;
    if (!ServerThread->ErrNoProto && ServerThread->State() == TGameState::Game) {
        const auto clients = ServerThread->ClientsCopy();
        const auto alive =
            std::count_if(clients.begin(), clients.end(), [](const auto& c) { return c.Alive; });
        if (alive > 1) ServerThread->QuitHandshake([](uint32_t ms) { platform::Sleep(ms); });
    }
    ServerThread->ShutDown();
    ServerThread.reset();
}

} // namespace kelm
