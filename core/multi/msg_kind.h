// The kinds of multiplayer message, the byte a datagram's Mode holds. What each kind carries and
// who may send it is the wire protocol's (net/wire_protocol.h); a received byte that names no
// kind still converts, and the decoder refuses it.
#pragma once

#include <cstdint>

namespace kelm {

enum class TMsgKind : uint8_t {
    AskGenericStatus = 0,
    ReplyGenericStatus = 1,
    AskConnStatus = 2,
    ReplyConnStatus = 3,
    AskJoin = 4,
    ReplyJoin = 5,
    AskServerInfo = 6,
    ReplyServerInfo = 7,
    AskPlayerList = 8,
    ReplyPlayerList = 9,
    AskMapParams = 10,
    ReplyMapParams = 11,
    AskTicks = 12,
    ReplyTicks = 13,
    AskChatMsg = 14,
    ReplyChatMsg = 15,
    ReplyWaitingFor = 16,
    ReplyServerQuit = 17,
    AskLeave = 18,
    AskStartGame = 19,
    AskDropReq = 20,
    MyNewParams = 21,
    MyNewParam = 22,
    MyNewMapProp = 23,
    MyNewChatMsg = 24,
    MyNewCmd = 25,
    MySpeedChange = 26,
    MyMigrateStatus = 27,
    ServerMigrateParam = 28,
    MyMigrateVote = 29,
    AskMigrateFinish = 30,
    ReplyMigrateFinish = 31,
    ReplyServerLost = 32,
    ReplyPaused = 33,
    ReplyPlayerListUID = 34,
    AskPlayerListUID = 35,
    ReplyPlayerListAvatar = 36,
    AskPlayerListAvatar = 37,
    AskGenericStatusMS = 38,
    ReplyGenericStatusMS = 39,
    SendPing = 40,
    DTP = 41,
};
constexpr int MsgKindCount = 42;

} // namespace kelm
