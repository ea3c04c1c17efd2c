// The payload layouts, each written once as the order of its fields. The encoder and the decoder
// (wire_codec.cpp) both walk these, so the two can never disagree about an offset. An IO object
// provides Num (little-endian integers and floats of the field's own size), Bool, Enum (one byte
// with its highest valid value), Str (a short string of a capacity), Addr (a 16-byte socket
// address), Bytes and Pad.
#pragma once

#include "net/wire_messages.h"

namespace kelm::wire {

// Expresses each payload layout as a sequence of calls on an IO object, so one function body
// serves both writing and reading. The record type selects the overload, and records are taken by
// non-const reference because a reading IO stores into them. Widths come from the declared field
// types and the capacities passed here, so retyping a member in wire_messages.h shifts the bytes
// after it. Tables are walked over their full array size; apart from TMyNewParam, lengths
// therefore do not depend on the values and must agree with payloadLength in wire_protocol.cpp.
inline constexpr uint8_t ShortStringFull = 255;

// Kinds 1 and 39 share their first 65 bytes.
template <class IO, class M> void StatusHead(IO& io, M& m) {
    // M is deduced, so both status records must keep these members under the same names. The sum
    // is 4 + 1 + 1 + 21 + 4 + 1 + 1 + 21 + 11 = 65, a text costing its capacity plus the length
    // byte.
    io.Num(m.rGameVer);
    io.Num(m.rNumPl);
    io.Num(m.rMaxPl);
    io.Str(m.rServerName, PlayerNameCapacity);
    io.Num(m.rUniqueID);
    io.Bool(m.rHasPassword);
    io.Bool(m.rIsDedi);
    io.Str(m.rModDir, 20);
    io.Str(m.rModVer, 10);
}

template <class IO> void Fields(IO& io, TReplyGenericStatus& m) {
    StatusHead(io, m);
    io.Num(m.rPort);
    io.Str(m.rMapName, 40);
    io.Str(m.rUsername, PlayerNameCapacity);
    io.Str(m.rVer, 20);
    io.Bool(m.rIsClanbase);
}

// Not interchangeable with kind 1 although both total 153 bytes: without rPort the map name starts
// at offset 65 instead of 69, and the four bytes of rSendTime bring rVer back to offset 131 in
// both.
template <class IO> void Fields(IO& io, TReplyGenericStatusMS& m) {
    StatusHead(io, m);
    io.Str(m.rMapName, 40);
    io.Str(m.rUsername, PlayerNameCapacity);
    io.Num(m.rSendTime);
    io.Str(m.rVer, 20);
    io.Bool(m.rIsClanbase);
}

template <class IO> void Fields(IO& io, TAskConnStatus& m) {
    io.Num(m.myNM);
    io.Num(m.myMap);
    io.Num(m.myLastOkTeam);
    io.Bool(m.myLoaded);
    io.Bool(m.myTeamReady);
    io.Bool(m.myOkToServQuit);
    io.Num(m.myQLen);
}

template <class IO> void Fields(IO& io, TReplyConnStatus& m) {
    io.Bool(m.rJoined);
    io.Enum(m.rGameState, TGameStateLast);
    io.Num(m.rNMVersion);
    io.Num(m.rMapVersion);
    io.Num(m.rTickLength);
    io.Num(m.rAliveMask);
    io.Num(m.rLastParamID);
    io.Num(m.rMsgsOnServer);
    io.Num(m.rMsgsFromClientCount);
    io.Bool(m.rPaused);
    io.Num(m.rQVSMatchID);
    io.Num(m.rQVNMatchID);
    // The table starts at offset 37 and has 12 entries of 16 bytes, 37 + 192 = 229 in all. Unused
    // entries take their place too.
    for (auto& e : m.rTab) {
        io.Num(e.PLID);
        io.Num(e.NMVersion);
        io.Num(e.MapVersion);
        io.Num(e.LastOKTeam);
    }
}

template <class IO> void Fields(IO& io, TAskJoin& m) {
    io.Num(m.myVersion);
    io.Str(m.myName, PlayerNameCapacity);
    io.Addr(m.myYourAddr);
    io.Bool(m.myIAMServer);
    io.Str(m.myCurrentMod, 20);
    // A float in the record, so Num moves four bytes here, as it does for the int32_t fields that
    // follow.
    io.Num(m.myModVersion);
    io.Num(m.myModCRC);
    io.Num(m.myPCRC);
    io.Str(m.myPassword, 25);
    io.Bool(m.myIsDEV);
}

template <class IO> void Fields(IO& io, TReplyJoin& m) {
    io.Enum(m.rResult, TMultiJoinResLast);
    io.Str(m.ServerMod, 20);
}

template <class IO> void Fields(IO& io, TReplyServerInfo& m) {
    // The largest capacity a one-byte length can express; the field takes 1 + 255 = 256 bytes.
    io.Str(m.rDetails, ShortStringFull);
}

template <class IO> void Fields(IO& io, TReplyPlayerList& m) {
    io.Num(m.rVersion);
    io.Count(m.rCount, 0, MaxPlayers);
    // -1 is a legal position, so the lower bound differs from that of rCount; the upper one is 11,
    // the last index of rTab.
    io.Count(m.rYourPos, -1, MaxPlayers - 1);
    // Runs over all 12 entries whatever rCount holds, at 53 bytes each: 6 + 12 * 53 = 642.
    for (auto& e : m.rTab) {
        io.Addr(e.Addr);
        io.Str(e.Name, PlayerNameCapacity);
        io.Num(e.PLID);
        io.Num(e.Nation);
        io.Num(e.Team);
        io.Num(e.TeamPos);
        io.Num(e.Side);
        io.Num(e.Color);
        io.Num(e.Handicap);
        io.Bool(e.Locked);
        io.Bool(e.Ready);
        io.Bool(e.IsComp);
        io.Bytes(e.Settings.data(), e.Settings.size());
        io.Bool(e.IsDediHost);
    }
}

template <class IO> void Fields(IO& io, TReplyMapParams& m) {
    io.Num(m.rMapVersion);
    io.Str(m.rMapName, 128);
    io.Num(m.rRndSeed);
    io.Num(m.rGameType);
    io.Num(m.rPeopleNum);
    io.Bool(m.rServerLocked);
    io.Count(m.rMapParamsCount, 0, MaxMapParams);
    // All 60 parameter bytes travel even when rMapParamsCount is smaller, which keeps
    // rTeamPositions at offset 207.
    for (auto& p : m.rMapParams)
        io.Num(p);
    io.Bytes(m.rTeamPositions.data(), m.rTeamPositions.size());
    io.Bool(m.rClanbaseUsed);
    io.Str(m.rBudRestrictions, 52);
    io.Str(m.rTechRestrictions, 52);
}

template <class IO> void Fields(IO& io, TAskTicks& m) {
    io.Num(m.myLastTick);
    io.Num(m.myCount);
}

template <class IO> void Fields(IO& io, TAskChatMsg& m) {
    io.Num(m.MyMsgCount);
}

template <class IO> void Fields(IO& io, TReplyChatMsg& m) {
    io.Num(m.rID);
    io.Enum(m.rMsg.cType, TMultiMsgTypeLast);
    // Widens the one-byte type to four, so that the room message takes 4 + 4 + 4 + 128 = 140 bytes
    // and the payload 144.
    io.Pad(3);
    io.Num(m.rMsg.cParam1);
    io.Num(m.rMsg.cParam2);
    io.Str(m.rMsg.cMsg, ChatTextCapacity);
}

template <class IO> void Fields(IO& io, TReplyWaitingFor& m) {
    io.Enum(m.rState, TGameStateLast);
    for (auto& b : m.rTab)
        io.Bool(b);
}

template <class IO> void Fields(IO& io, TAskStartGame& m) {
    io.Bool(m.myPseudo);
}

template <class IO> void Fields(IO& io, TAskDropReq& m) {
    io.Enum(m.myGameState, TGameStateLast);
}

template <class IO> void Fields(IO& io, TMyNewParams& m) {
    io.Num(m.myParamsID);
    io.Num(m.mySide);
    io.Num(m.myTeam);
    io.Num(m.myTeamPos);
    io.Num(m.myNation);
    io.Bool(m.myPlayerReady);
    io.Str(m.myPlayerName, PlayerNameCapacity);
}

// The text is the payload's variable end: the datagram ends after its last character.
template <class IO> void Fields(IO& io, TMyNewParam& m) {
    io.Enum(m.myParamType, TCPParamLast);
    io.Num(m.myParamID);
    io.Num(m.myParam1);
    io.Num(m.myParam2);
    io.Num(m.myParam3);
    io.Num(m.myParam4);
    // Has to stay the last call: the 21 bytes before it are fixed, but a field placed after the
    // text would have no fixed offset.
    io.TailStr(m.myParamStr);
}

template <class IO> void Fields(IO& io, TMyNewChatMsg& m) {
    io.Num(m.myID);
    io.Str(m.myMsg, ChatTextCapacity);
}

template <class IO> void Fields(IO& io, TMySpeedChange& m) {
    io.Num(m.myReqSpeed);
}

template <class IO> void Fields(IO& io, TMyMigrateStatus& m) {
    io.Num(m.myLastAddedTick);
    io.Num(m.myLastMsgsFromClientCount);
    io.Num(m.myMsgsToClientCount);
}

template <class IO> void Fields(IO& io, TServerMigrateParam& m) {
    io.Num(m.rPos);
    io.Num(m.rSeeCount);
    io.Num(m.rTickCount);
}

template <class IO> void Fields(IO& io, TMyMigrateVote& m) {
    io.Num(m.myVote);
}

template <class IO> void Fields(IO& io, TReplyPaused& m) {
    io.Bool(m.rPaused);
    io.Num(m.rTick);
}

template <class IO> void Fields(IO& io, TReplyPlayerListUID& m) {
    io.Num(m.rVersion);
    io.Count(m.rCount, 0, MaxPlayers);
    // Each entry takes 33 + 4 = 37 bytes and all 12 are present: 5 + 444 = 449.
    for (auto& e : m.rTab) {
        io.Str(e.SID, 32);
        io.Num(e.UID);
    }
}

template <class IO> void Fields(IO& io, TReplyPlayerListAvatar& m) {
    io.Num(m.rVersion);
    io.Count(m.rCount, 0, MaxPlayers);
    for (auto& e : m.rTab) {
        io.Bytes(e.Avatar.data(), e.Avatar.size());
        io.Num(e.AvatarSex);
        io.Bool(e.IsSpec);
        io.Bool(e.IsDedi);
    }
}

template <class IO> void Fields(IO& io, TAskGenericStatusMS& m) {
    io.Num(m.SendTime);
}

template <class IO> void Fields(IO& io, TSendPing& m) {
    io.Num(m.PingID);
    // Slots without a measurement are walked as well, carrying their default of 65535; 2 + 12 * 4
    // = 50 bytes.
    for (auto& c : m.Clients) {
        io.Num(c.Ping);
        io.Num(c.PLID);
    }
}

} // namespace kelm::wire
