// The multiplayer wire protocol: the message kinds both peers speak, who may send each, and the
// shared value types of their payloads.
//
// Every datagram is framed as core/multi/packet.h describes; Mode holds the kind (TMsgKind,
// core/multi/msg_kind.h) and the
// body holds the kind's payload. Integers are little-endian except the port and address inside a
// socket address, which are in network order. Booleans are one byte (0 or 1). Texts are short
// strings: a length byte and the characters, in a field of fixed capacity n that takes n + 1
// bytes. Every payload is decoded field by field from the received bytes; nothing in it is
// trusted (see wire_codec.h).
#pragma once

#include "core/multi/msg_kind.h"
#include "rules/side_count.h"

#include <cstdint>

namespace kelm {

constexpr int32_t ProtocolVersion = 180;
constexpr int32_t MaxPlayers = 12;
constexpr int32_t MaxMapParams = 60;
constexpr int32_t packet_maxcmd = 640; // bytes of tick data per packet

// Who sends a kind: a client (or any program, for the status and join questions) to a host, a
// host to a client (or to whoever asked), both ways, or nobody.
enum class TMsgDirection : uint8_t { ToHost, ToClient, Both, Nobody };
// The side that receives a datagram.
enum class TPeerRole : uint8_t { Host, Client };

struct TMsgKindInfo {
    const char* name;
    TMsgDirection direction;
    // The payload's length as senders write it; -1 for the kinds whose length varies (13, 22,
    // 25) and for those that have no layout.
    int32_t payloadLength;
};
// Name, direction and length of a kind; null for a number outside 0..41.
const TMsgKindInfo* MsgKindInfo(uint8_t kind);
// Whether a receiver in that role takes the kind at all: a host takes what clients send, a
// client what hosts send; kinds without a sender are taken by nobody.
bool KindAcceptedBy(uint8_t kind, TPeerRole receiver);

enum class TGameState : uint8_t {
    Undef = 0,
    ChatRoom = 1,
    PeopleRoom = 2,
    Load = 3,
    Game = 4,
    NotConnected = 5,
    FindServer = 6,
    MasterWait = 7,
};
constexpr uint8_t TGameStateLast = 7;

enum class TMultiJoinRes : uint8_t {
    JoinOk = 0,
    JoinFull = 1,
    JoinLocked = 2,
    JoinGameRunning = 3,
    JoinNoResponse = 4,
    JoinDiffVersion = 5,
    JoinDiffMod = 6,
    JoinDiffModVersion = 7,
    JoinDiffModCRC = 8,
    JoinDiffPCRC = 9,
    JoinDiffPassword = 10,
};
constexpr uint8_t TMultiJoinResLast = 10;

enum class TCPParam : uint8_t {
    CpMyName = 0,
    CpMyNation = 1,
    CpMySide = 2,
    CpMyTeamAndPos = 3,
    CpMyTeamName = 4,
    CpMyColor = 5,
    CpMyHandicap = 6,
    CpMyLocked = 7,
    CpMyReady = 8,
    CpTeams = 9,
    CpMap = 10,
    CpMapParam = 11,
    CpServerLocked = 12,
    CpKickPlayer = 13,
    CpAddComputer = 14,
    CPSID = 15,
    CpClanbaseUsed = 16,
    CPAVATAR = 17,
    CpMyIsSpec = 18,
    CPSTEAMID = 19,
    CpSettings = 20,
    CpBuildingRestrictions = 21,
    CpTechRestrictions = 22,
    CpDediHostID = 23,
    CpCompName = 24,
    CpCompNation = 25,
    CpCompSide = 26,
    CpCompColour = 27,
};
constexpr uint8_t TCPParamLast = 27;

enum class TMultiMsgType : uint8_t {
    MMT_UserMsg = 0,
    MMT_PlayerJoined = 1,
    MMT_PlayerLeft = 2,
    MMT_PlayerKick = 3,
    MMT_PlayerTimeout = 4,
    MMT_PlayerDrop = 5,
    MMT_ServerRelocated = 6,
    MMT_MatchID = 7,
};
constexpr uint8_t TMultiMsgTypeLast = 7;

// Capacities of the short-string fields.
constexpr uint8_t PlayerNameCapacity = 20; // TPlayerName
constexpr uint8_t ChatTextCapacity = 127;

// Order IDs: the top 4 bits are the sender's position in the player list plus 1 (its prefix,
// 1..12), the low 28 bits its order counter from 1. ID 0 marks a tick without orders.
constexpr uint32_t MakeOrderID(uint32_t prefix, uint32_t counter) {
    return (prefix << 28) | (counter & 0x0FFFFFFFu);
}
constexpr uint32_t OrderIDPrefix(uint32_t id) {
    return id >> 28;
}
constexpr uint32_t OrderIDCounter(uint32_t id) {
    return id & 0x0FFFFFFFu;
}

} // namespace kelm
