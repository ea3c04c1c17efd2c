// The payload records of the wire protocol, one per message kind that carries one. Field names
// and order follow the payload layouts; wire_fields.h gives each record's layout once, and both
// the encoder and the decoder walk it. Kinds without a payload (0, 6, 8, 10, 17, 18, 35, 37)
// and the kinds this system never sends carry no record.
#pragma once

#include "net/address.h"
#include "net/tick_data.h"
#include "net/wire_protocol.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kelm {

// Kind 1: a host's public status, answering a LAN discovery.
struct TReplyGenericStatus {
    static constexpr TMsgKind Kind = TMsgKind::ReplyGenericStatus;
    int32_t rGameVer = 0;
    uint8_t rNumPl = 0;
    uint8_t rMaxPl = 0;
    std::string rServerName; // TPlayerName
    int32_t rUniqueID = 0;
    bool rHasPassword = false;
    bool rIsDedi = false;
    std::string rModDir; // at most 20 characters on the wire
    std::string rModVer; // at most 10 characters on the wire
    int32_t rPort = 0;
    std::string rMapName;     // at most 40 characters on the wire; read from version 104
    std::string rUsername;    // TPlayerName; read from version 104
    std::string rVer;         // at most 20 characters on the wire; read from version 118
    bool rIsClanbase = false; // read from version 174

    bool operator==(const TReplyGenericStatus&) const = default;
};

// Kind 39: the same status for the server-list query, with the query's time echoed.
struct TReplyGenericStatusMS {
    static constexpr TMsgKind Kind = TMsgKind::ReplyGenericStatusMS;
    int32_t rGameVer = 0;
    uint8_t rNumPl = 0;
    uint8_t rMaxPl = 0;
    std::string rServerName;
    int32_t rUniqueID = 0;
    bool rHasPassword = false;
    bool rIsDedi = false;
    std::string rModDir;
    std::string rModVer;
    std::string rMapName;
    std::string rUsername;
    uint32_t rSendTime = 0;
    std::string rVer;
    bool rIsClanbase = false;

    bool operator==(const TReplyGenericStatusMS&) const = default;
};

struct TAskConnStatus {
    static constexpr TMsgKind Kind = TMsgKind::AskConnStatus;
    int32_t myNM = 0;
    int32_t myMap = 0;
    int32_t myLastOkTeam = 0;
    bool myLoaded = false;
    bool myTeamReady = false;
    bool myOkToServQuit = false;
    int32_t myQLen = 0;

    bool operator==(const TAskConnStatus&) const = default;
};

struct TConnStatusEntry {
    int32_t PLID = -1;
    int32_t NMVersion = 0;
    int32_t MapVersion = 0;
    int32_t LastOKTeam = 0;

    bool operator==(const TConnStatusEntry&) const = default;
};

struct TReplyConnStatus {
    static constexpr TMsgKind Kind = TMsgKind::ReplyConnStatus;
    bool rJoined = false;
    TGameState rGameState = TGameState::Undef;
    int32_t rNMVersion = 0;
    int32_t rMapVersion = 0;
    int32_t rTickLength = 0;
    uint16_t rAliveMask = 0;
    int32_t rLastParamID = 0;
    int32_t rMsgsOnServer = 0;
    int32_t rMsgsFromClientCount = 0;
    bool rPaused = false;
    uint32_t rQVSMatchID = 0;
    uint32_t rQVNMatchID = 0;
    std::array<TConnStatusEntry, MaxPlayers> rTab{};

    bool operator==(const TReplyConnStatus&) const = default;
};

struct TAskJoin {
    static constexpr TMsgKind Kind = TMsgKind::AskJoin;
    int32_t myVersion = 0;
    std::string myName;
    TNetAddr myYourAddr;
    bool myIAMServer = false;
    std::string myCurrentMod; // at most 20 characters on the wire
    float myModVersion = 0;
    int32_t myModCRC = 0;
    int32_t myPCRC = 0;
    std::string myPassword; // at most 25 characters on the wire
    bool myIsDEV = false;

    bool operator==(const TAskJoin&) const = default;
};

struct TReplyJoin {
    static constexpr TMsgKind Kind = TMsgKind::ReplyJoin;
    TMultiJoinRes rResult = TMultiJoinRes::JoinOk;
    std::string ServerMod; // at most 20 characters on the wire

    bool operator==(const TReplyJoin&) const = default;
};

struct TReplyServerInfo {
    static constexpr TMsgKind Kind = TMsgKind::ReplyServerInfo;
    std::string rDetails; // at most 255 characters on the wire

    bool operator==(const TReplyServerInfo&) const = default;
};

struct TPlayerListEntry {
    TNetAddr Addr;
    std::string Name;
    uint16_t PLID = 0;
    int8_t Nation = 0;
    int8_t Team = 0;
    int8_t TeamPos = 0;
    int8_t Side = 0;
    int8_t Color = 0;
    int8_t Handicap = 0;
    bool Locked = false;
    bool Ready = false;
    bool IsComp = false;
    std::array<uint8_t, 4> Settings{};
    bool IsDediHost = false;

    bool operator==(const TPlayerListEntry&) const = default;
};

struct TReplyPlayerList {
    static constexpr TMsgKind Kind = TMsgKind::ReplyPlayerList;
    int32_t rVersion = 0;
    int8_t rCount = 0;   // 0..12
    int8_t rYourPos = 0; // -1..11
    std::array<TPlayerListEntry, MaxPlayers> rTab{};

    bool operator==(const TReplyPlayerList&) const = default;
};

struct TReplyMapParams {
    static constexpr TMsgKind Kind = TMsgKind::ReplyMapParams;
    int32_t rMapVersion = 0;
    std::string rMapName; // at most 128 characters on the wire
    int32_t rRndSeed = 0;
    int32_t rGameType = 0;
    int32_t rPeopleNum = 0;
    bool rServerLocked = false;
    int8_t rMapParamsCount = 0; // 0..60
    std::array<int8_t, MaxMapParams> rMapParams{};
    std::array<uint8_t, 10> rTeamPositions{};
    bool rClanbaseUsed = false;
    std::string rBudRestrictions;  // at most 52 characters on the wire
    std::string rTechRestrictions; // at most 52 characters on the wire

    bool operator==(const TReplyMapParams&) const = default;
};

struct TAskTicks {
    static constexpr TMsgKind Kind = TMsgKind::AskTicks;
    int32_t myLastTick = 0;
    uint8_t myCount = 0;

    bool operator==(const TAskTicks&) const = default;
};

// Kind 13: rNumCmd ticks from rFirstTick; rNumCmd is the number of records in rTicks.
struct TReplyTicks {
    static constexpr TMsgKind Kind = TMsgKind::ReplyTicks;
    int32_t rFirstTick = 0;
    bool rIsResend = false;
    std::vector<TTickRecord> rTicks;

    bool operator==(const TReplyTicks&) const = default;
};

struct TAskChatMsg {
    static constexpr TMsgKind Kind = TMsgKind::AskChatMsg;
    int32_t MyMsgCount = 0;

    bool operator==(const TAskChatMsg&) const = default;
};

// A room message (140 bytes): chat or a notice.
struct TChatMsg {
    TMultiMsgType cType = TMultiMsgType::MMT_UserMsg;
    int32_t cParam1 = 0;
    int32_t cParam2 = 0;
    std::string cMsg; // 127, UTF-8

    bool operator==(const TChatMsg&) const = default;
};

struct TReplyChatMsg {
    static constexpr TMsgKind Kind = TMsgKind::ReplyChatMsg;
    int32_t rID = 0;
    TChatMsg rMsg;

    bool operator==(const TReplyChatMsg&) const = default;
};

struct TReplyWaitingFor {
    static constexpr TMsgKind Kind = TMsgKind::ReplyWaitingFor;
    TGameState rState = TGameState::Undef;
    std::array<bool, MaxPlayers> rTab{};

    bool operator==(const TReplyWaitingFor&) const = default;
};

struct TAskStartGame {
    static constexpr TMsgKind Kind = TMsgKind::AskStartGame;
    bool myPseudo = false;

    bool operator==(const TAskStartGame&) const = default;
};

struct TAskDropReq {
    static constexpr TMsgKind Kind = TMsgKind::AskDropReq;
    TGameState myGameState = TGameState::Undef;

    bool operator==(const TAskDropReq&) const = default;
};

struct TMyNewParams {
    static constexpr TMsgKind Kind = TMsgKind::MyNewParams;
    int32_t myParamsID = 0;
    int8_t mySide = 0;
    int8_t myTeam = 0;
    int8_t myTeamPos = 0;
    int8_t myNation = 0;
    bool myPlayerReady = false;
    std::string myPlayerName;

    bool operator==(const TMyNewParams&) const = default;
};

// Kind 22: the datagram ends after the last character of myParamStr.
struct TMyNewParam {
    static constexpr TMsgKind Kind = TMsgKind::MyNewParam;
    TCPParam myParamType = TCPParam::CpMyName;
    int32_t myParamID = 0;
    int32_t myParam1 = 0;
    int32_t myParam2 = 0;
    int32_t myParam3 = 0;
    int32_t myParam4 = 0;
    std::string myParamStr; // up to 255

    bool operator==(const TMyNewParam&) const = default;
};

struct TMyNewChatMsg {
    static constexpr TMsgKind Kind = TMsgKind::MyNewChatMsg;
    int32_t myID = 0;
    std::string myMsg; // 127: recipients, byte 1, text

    bool operator==(const TMyNewChatMsg&) const = default;
};

// Kind 25: the sender's order records.
struct TMyNewCmd {
    static constexpr TMsgKind Kind = TMsgKind::MyNewCmd;
    std::vector<TOrderRecord> orders;

    bool operator==(const TMyNewCmd&) const = default;
};

struct TMySpeedChange {
    static constexpr TMsgKind Kind = TMsgKind::MySpeedChange;
    int8_t myReqSpeed = 0;

    bool operator==(const TMySpeedChange&) const = default;
};

struct TMyMigrateStatus {
    static constexpr TMsgKind Kind = TMsgKind::MyMigrateStatus;
    int32_t myLastAddedTick = 0;
    int32_t myLastMsgsFromClientCount = 0;
    int32_t myMsgsToClientCount = 0;

    bool operator==(const TMyMigrateStatus&) const = default;
};

struct TServerMigrateParam {
    static constexpr TMsgKind Kind = TMsgKind::ServerMigrateParam;
    int32_t rPos = 0;
    int32_t rSeeCount = 0;
    int32_t rTickCount = 0;

    bool operator==(const TServerMigrateParam&) const = default;
};

struct TMyMigrateVote {
    static constexpr TMsgKind Kind = TMsgKind::MyMigrateVote;
    int32_t myVote = 0;

    bool operator==(const TMyMigrateVote&) const = default;
};

struct TReplyPaused {
    static constexpr TMsgKind Kind = TMsgKind::ReplyPaused;
    bool rPaused = false;
    int32_t rTick = 0;

    bool operator==(const TReplyPaused&) const = default;
};

struct TPlayerUIDEntry {
    std::string SID; // at most 32 characters on the wire
    uint32_t UID = 0;

    bool operator==(const TPlayerUIDEntry&) const = default;
};

struct TReplyPlayerListUID {
    static constexpr TMsgKind Kind = TMsgKind::ReplyPlayerListUID;
    int32_t rVersion = 0;
    int8_t rCount = 0;
    std::array<TPlayerUIDEntry, MaxPlayers> rTab{};

    bool operator==(const TReplyPlayerListUID&) const = default;
};

struct TPlayerAvatarEntry {
    std::array<uint8_t, 14> Avatar{};
    uint8_t AvatarSex = 0;
    bool IsSpec = false;
    bool IsDedi = false;

    bool operator==(const TPlayerAvatarEntry&) const = default;
};

struct TReplyPlayerListAvatar {
    static constexpr TMsgKind Kind = TMsgKind::ReplyPlayerListAvatar;
    int32_t rVersion = 0;
    int8_t rCount = 0;
    std::array<TPlayerAvatarEntry, MaxPlayers> rTab{};

    bool operator==(const TReplyPlayerListAvatar&) const = default;
};

struct TAskGenericStatusMS {
    static constexpr TMsgKind Kind = TMsgKind::AskGenericStatusMS;
    uint32_t SendTime = 0;

    bool operator==(const TAskGenericStatusMS&) const = default;
};

struct TPingEntry {
    uint16_t Ping = 65535; // ms; 65535 when not measured
    uint16_t PLID = 0;

    bool operator==(const TPingEntry&) const = default;
};

struct TSendPing {
    static constexpr TMsgKind Kind = TMsgKind::SendPing;
    uint16_t PingID = 0;
    std::array<TPingEntry, MaxPlayers> Clients{};

    bool operator==(const TSendPing&) const = default;
};

using TMessageBody =
    std::variant<std::monostate, TReplyGenericStatus, TAskConnStatus, TReplyConnStatus, TAskJoin,
                 TReplyJoin, TReplyServerInfo, TReplyPlayerList, TReplyMapParams, TAskTicks,
                 TReplyTicks, TAskChatMsg, TReplyChatMsg, TReplyWaitingFor, TAskStartGame,
                 TAskDropReq, TMyNewParams, TMyNewParam, TMyNewChatMsg, TMyNewCmd, TMySpeedChange,
                 TMyMigrateStatus, TServerMigrateParam, TMyMigrateVote, TReplyPaused,
                 TReplyPlayerListUID, TReplyPlayerListAvatar, TAskGenericStatusMS,
                 TReplyGenericStatusMS, TSendPing>;

// One message: its kind, and its record (none for the kinds without a payload).
struct TMessage {
    TMsgKind Kind = TMsgKind::AskGenericStatus;
    TMessageBody Body;

    TMessage() = default;
    explicit TMessage(TMsgKind kind) : Kind(kind) {}
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, TMessage> &&
             !std::is_same_v<std::decay_t<T>, TMsgKind>) TMessage(T&& record)
        : Kind(std::decay_t<T>::Kind), Body(std::forward<T>(record)) {}

    template <class T> const T* As() const { return std::get_if<T>(&Body); }
    bool operator==(const TMessage&) const = default;
};

} // namespace kelm
