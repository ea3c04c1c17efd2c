// The kind table of the wire protocol; see wire_protocol.h.
#include "net/wire_protocol.h"

namespace kelm {

namespace {

using enum TMsgDirection;

// Answers what a kind number stands for: its name, who sends it and how long its payload is. The
// row position is the kind number, so rows must stay in TMsgKind order; leaving one out shifts the
// later rows and zeroes the last entry without a compile error. KindAcceptedBy looks kinds up
// through MsgKindInfo, so both share one range check.
constexpr TMsgKindInfo Kinds[MsgKindCount] = {
    {"AskGenericStatus", ToHost, 0},
    {"ReplyGenericStatus", ToClient, 153},
    {"AskConnStatus", ToHost, 19},
    {"ReplyConnStatus", ToClient, 229},
    {"AskJoin", ToHost, 102},
    {"ReplyJoin", ToClient, 22},
    {"AskServerInfo", ToHost, 0},
    {"ReplyServerInfo", ToClient, 256},
    {"AskPlayerList", ToHost, 0},
    {"ReplyPlayerList", ToClient, 642},
    {"AskMapParams", ToHost, 0},
    {"ReplyMapParams", ToClient, 324},
    {"AskTicks", ToHost, 5},
    {"ReplyTicks", ToClient, -1},
    {"AskChatMsg", ToHost, 4},
    {"ReplyChatMsg", ToClient, 144},
    {"ReplyWaitingFor", ToClient, 13},
    {"ReplyServerQuit", ToClient, 0},
    {"AskLeave", ToHost, 0},
    {"AskStartGame", ToHost, 1},
    {"AskDropReq", ToHost, 1},
    {"MyNewParams", ToHost, 30},
    {"MyNewParam", ToHost, -1},
    {"MyNewMapProp", ToHost, -1},
    {"MyNewChatMsg", ToHost, 132},
    {"MyNewCmd", ToHost, -1},
    {"MySpeedChange", ToHost, 1},
    {"MyMigrateStatus", ToHost, 12},
    {"ServerMigrateParam", ToClient, 12},
    {"MyMigrateVote", ToHost, 4},
    {"AskMigrateFinish", ToHost, -1},
    {"ReplyMigrateFinish", ToClient, -1},
    {"ReplyServerLost", ToClient, -1},
    {"ReplyPaused", ToClient, 5},
    {"ReplyPlayerListUID", ToClient, 449},
    {"AskPlayerListUID", ToHost, 0},
    {"ReplyPlayerListAvatar", ToClient, 209},
    {"AskPlayerListAvatar", ToHost, 0},
    {"AskGenericStatusMS", ToHost, 4},
    {"ReplyGenericStatusMS", ToClient, 153},
    {"SendPing", Both, 50},
    {"DTP", Nobody, -1},
};

} // namespace

// The parameter is unsigned, so an upper bound is enough: 41 gives the last row, 42 gives null.
// The pointer refers to static storage and is not the caller's to free.
const TMsgKindInfo* MsgKindInfo(uint8_t kind) {
    return kind < MsgKindCount ? &Kinds[kind] : nullptr;
}

// For example, kind 12 passes for a host only, kind 40 for either role and kind 41 for neither.
bool KindAcceptedBy(uint8_t kind, TPeerRole receiver) {
    const TMsgKindInfo* info = MsgKindInfo(kind);
    if (!info) return false;
    switch (info->direction) {
    case ToHost:
        return receiver == TPeerRole::Host;
    case ToClient:
        return receiver == TPeerRole::Client;
    case Both:
        return true;
    case Nobody:
        return false;
    }
    // Reached only if direction holds a value outside the enumerators, which is refused like an
    // unknown kind.
    return false;
}

} // namespace kelm
