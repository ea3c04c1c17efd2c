// The wire codec: every kind's payload against its layout written out by hand, round trips,
// which side takes which kind, and payloads that lie about their counts or carry values out of
// range.
#include "core/archive/pak_format.h"
#include "net/tests/wire_layout.h"
#include "net/wire_codec.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::Lay;

// Checks the codec in both directions against payload bytes laid out by hand in a Lay. Datagram
// puts a header in front of such a payload; ExpectLayout compares the result with what
// FrameMessage makes of a message, then decodes the hand-made bytes on the side Receiver picks and
// expects the same message back. Tests of refusals, old hosts and short payloads skip ExpectLayout
// and look at Decode's error or at single fields. The CRC goes in last because it covers what
// follows its own four bytes, so length, version, kind and payload must already stand.
std::vector<uint8_t> Datagram(uint8_t kind, const std::vector<uint8_t>& payload) {
    Lay l;
    l.u32(0).i16(int16_t(payload.size())).u8(1).u8(kind);
    l.b.insert(l.b.end(), payload.begin(), payload.end());
    const uint32_t crc = ComputeCrc(l.b.data() + 4, l.b.size() - 4);
    // The CRC goes low byte first into the four zero bytes kept for it: 0x385FEE5D becomes 5d ee
    // 5f 38, the start of the bare header spelled out further down.
    for (int i = 0; i < 4; ++i)
        l.b[size_t(i)] = uint8_t(crc >> (8 * i));
    return l.b;
}

// A kind that is not ToHost is decoded as a client, which also suits the ping that both sides
// take. The table entry is used unchecked, so the kind must be one the table knows.
TPeerRole Receiver(TMsgKind kind) {
    return MsgKindInfo(uint8_t(kind))->direction == TMsgDirection::ToHost ? TPeerRole::Host
                                                                          : TPeerRole::Client;
}

TDecodeError Decode(const std::vector<uint8_t>& datagram, TPeerRole receiver, TMessage& out) {
    return DecodeDatagram(datagram.data(), datagram.size(), receiver, out);
}

// The message encodes to exactly the payload, and the payload decodes back to the message.
void ExpectLayout(const TMessage& msg, const Lay& payload) {
    const uint8_t kind = uint8_t(msg.Kind);
    SCOPED_TRACE(MsgKindInfo(kind)->name);
    // Whole datagrams are compared, so a wrong length, version, kind or CRC fails here as well as
    // a wrong payload.
    const auto expected = Datagram(kind, payload.b);
    EXPECT_EQ(FrameMessage(msg), expected);
    const int32_t documented = MsgKindInfo(kind)->payloadLength;
    // A negative table length gives no size to compare with; such a kind is held to the bytes
    // alone.
    if (documented >= 0) {
        EXPECT_EQ(payload.size(), size_t(documented));
    }
    TMessage back;
    // The hand-made bytes are decoded, not the encoder's output, so a mistake made alike in both
    // directions cannot cancel itself out. ASSERT leaves only this function: the calling test goes
    // on with its next message.
    ASSERT_EQ(Decode(expected, Receiver(msg.Kind), back), TDecodeError::None);
    EXPECT_TRUE(back == msg);
}

TNetAddr Addr(uint8_t last, uint16_t port) {
    return MakeNetAddr(192, 168, 1, last, port);
}

TEST(WireCodec, KindsWithoutPayloadAreBareHeaders) {
    for (auto kind : {TMsgKind::AskGenericStatus, TMsgKind::AskServerInfo, TMsgKind::AskPlayerList,
                      TMsgKind::AskMapParams, TMsgKind::ReplyServerQuit, TMsgKind::AskLeave,
                      TMsgKind::AskPlayerListUID, TMsgKind::AskPlayerListAvatar})
        ExpectLayout(TMessage(kind), Lay());
    // Kinds this system never sends have no layout: they travel bare and carry nothing.
    for (auto kind : {TMsgKind::MyNewMapProp, TMsgKind::AskMigrateFinish,
                      TMsgKind::ReplyMigrateFinish, TMsgKind::ReplyServerLost})
        ExpectLayout(TMessage(kind), Lay());
    // A header with its CRC as plain numbers, so the framing is also pinned without the ComputeCrc
    // call that Datagram relies on. After the CRC come length 0, version 1 and kind 0.
    EXPECT_EQ(FrameMessage(TMessage(TMsgKind::AskGenericStatus)),
              (std::vector<uint8_t>{0x5d, 0xee, 0x5f, 0x38, 0x00, 0x00, 0x01, 0x00}));
}

TReplyGenericStatus Status() {
    TReplyGenericStatus m;
    m.rGameVer = ProtocolVersion;
    m.rNumPl = 3;
    m.rMaxPl = 12;
    m.rServerName = "Host of the Hills";
    m.rUniqueID = -123456;
    m.rHasPassword = true;
    m.rModDir = "kelmmod";
    m.rModVer = "1.2";
    m.rPort = -1;
    m.rMapName = "Two Rivers";
    m.rUsername = "Marta";
    m.rVer = "1.12.8";
    m.rIsClanbase = true;
    return m;
}

TEST(WireCodec, StatusRepliesOfBothKinds) {
    const TReplyGenericStatus m = Status();
    Lay head;
    // The version is the number 180 and not ProtocolVersion, so raising the constant without a
    // look at the layout fails here.
    head.i32(180).u8(3).u8(12).str("Host of the Hills", 20).i32(-123456).b1(true).b1(false);
    head.str("kelmmod", 20).str("1.2", 10);
    // 4 + 1 + 1 + 21 + 4 + 1 + 1 + 21 + 11 = 65: a short string takes one length byte on top of
    // its capacity.
    ASSERT_EQ(head.size(), 65u);
    // Both replies share these 65 bytes and then part: this one goes on with the port, the other
    // has no port but a send time between user and version. Each adds 88 bytes and ends at 153, so
    // the length alone would not show the two layouts being mixed up.
    Lay one = head;
    one.i32(-1).str("Two Rivers", 40).str("Marta", 20).str("1.12.8", 20).b1(true);
    ExpectLayout(m, one);

    TReplyGenericStatusMS ms;
    ms.rGameVer = m.rGameVer;
    ms.rNumPl = m.rNumPl;
    ms.rMaxPl = m.rMaxPl;
    ms.rServerName = m.rServerName;
    ms.rUniqueID = m.rUniqueID;
    ms.rHasPassword = m.rHasPassword;
    ms.rModDir = m.rModDir;
    ms.rModVer = m.rModVer;
    ms.rMapName = m.rMapName;
    ms.rUsername = m.rUsername;
    ms.rSendTime = 0xDEADBEEF;
    ms.rVer = m.rVer;
    ms.rIsClanbase = true;
    Lay ms39 = head;
    ms39.str("Two Rivers", 40).str("Marta", 20).u32(0xDEADBEEF).str("1.12.8", 20).b1(true);
    ExpectLayout(ms, ms39);
}

TEST(WireCodec, OlderHostsStatusFieldsAreReadAsEmpty) {
    // A version-103 host sent no map name, user, version or league flag; whatever bytes stand
    // there are not read.
    struct Case {
        int32_t version;
        bool map, ver, clan;
    } cases[] = {{103, false, false, false},
                 {104, true, false, false},
                 {118, true, true, false},
                 {174, true, true, true}};
    // The message sent has all its fields filled; those the version did not have yet must come
    // back empty. Map name and user arrive together with 104, the version text is there at 118 and
    // the league flag at 174. The port is expected in all four rows.
    for (const auto& c : cases) {
        TReplyGenericStatus sent = Status();
        sent.rGameVer = c.version;
        TMessage back;
        ASSERT_EQ(Decode(FrameMessage(sent), TPeerRole::Client, back), TDecodeError::None);
        const auto* r = back.As<TReplyGenericStatus>();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->rMapName, c.map ? "Two Rivers" : "") << c.version;
        EXPECT_EQ(r->rUsername, c.map ? "Marta" : "") << c.version;
        EXPECT_EQ(r->rVer, c.ver ? "1.12.8" : "") << c.version;
        EXPECT_EQ(r->rIsClanbase, c.clan) << c.version;
        EXPECT_EQ(r->rPort, -1);
    }
    // An old, short reply: only the fields it holds.
    Lay shortReply;
    // 33 bytes, ending right after the two flags, so the mod directory lies past the end and reads
    // as empty.
    shortReply.i32(100).u8(2).u8(12).str("Old", 20).i32(7).b1(false).b1(false);
    TMessage back;
    ASSERT_EQ(Decode(Datagram(1, shortReply.b), TPeerRole::Client, back), TDecodeError::None);
    EXPECT_EQ(back.As<TReplyGenericStatus>()->rServerName, "Old");
    EXPECT_EQ(back.As<TReplyGenericStatus>()->rModDir, "");
    // Garbage where an old host's reply has no fields is not a reason to refuse it.
    Lay junk;
    junk.i32(100).u8(2).u8(12).str("Old", 20).i32(7).b1(false).b1(false).str("", 20).str("", 10);
    // The 200 stands where a newer reply has the length of its map name, a field of 40 characters.
    // Read as such it would be out of range, but version 100 has no map name. With 65 + 4 + 1 + 83
    // = 153 bytes the reply has its full length, so nothing is excused by being short.
    junk.i32(0).u8(200).zeros(83);
    EXPECT_EQ(Decode(Datagram(1, junk.b), TPeerRole::Client, back), TDecodeError::None);
}

TEST(WireCodec, ConnectionStatusQuestionAndAnswer) {
    TAskConnStatus ask{4, 5, 3, true, false, true, 17};
    ExpectLayout(ask, Lay().i32(4).i32(5).i32(3).b1(true).b1(false).b1(true).i32(17));

    TReplyConnStatus r;
    r.rJoined = true;
    r.rGameState = TGameState::Game;
    r.rNMVersion = 9;
    r.rMapVersion = 8;
    r.rTickLength = 100;
    r.rAliveMask = 0x0A05;
    r.rLastParamID = 33;
    r.rMsgsOnServer = 12;
    r.rMsgsFromClientCount = 6;
    r.rPaused = true;
    r.rQVSMatchID = 0x11223344;
    r.rQVNMatchID = 0x55667788;
    r.rTab[0] = {1, 9, 8, 9};
    r.rTab[1] = {2, 7, 8, 6};
    Lay l;
    l.b1(true).u8(4).i32(9).i32(8).i32(100).u16(0x0A05).i32(33).i32(12).i32(6).b1(true);
    l.u32(0x11223344).u32(0x55667788);
    ASSERT_EQ(l.size(), 37u);
    l.i32(1).i32(9).i32(8).i32(9).i32(2).i32(7).i32(8).i32(6);
    // Entries left alone keep their default, PLID -1 and zeros, and all twelve travel.
    for (int i = 2; i < 12; ++i)
        l.i32(-1).i32(0).i32(0).i32(0);
    ExpectLayout(r, l);
}

TEST(WireCodec, JoinQuestionAndAnswer) {
    TAskJoin j;
    j.myVersion = 180;
    j.myName = "Marta";
    j.myYourAddr = Addr(7, 27963);
    j.myIAMServer = true;
    j.myCurrentMod = "kelmmod";
    j.myModVersion = 1.5f;
    j.myModCRC = -2;
    j.myPCRC = 0;
    j.myPassword = "secret";
    j.myIsDEV = false;
    Lay l;
    l.i32(180).str("Marta", 20);
    // The address is spelled out here instead of going through Lay's addr, so its mixed byte order
    // is checked against plain numbers: family low byte first, port high byte first.
    l.u16(2).u8(0x6D).u8(0x3B).u8(192).u8(168).u8(1).u8(7).zeros(8); // port 27963 = 0x6D3B
    // The float travels as its IEEE bits, low byte first: 1.5 is 0x3FC00000, so 00 00 C0 3F.
    l.b1(true).str("kelmmod", 20).f32(1.5f).i32(-2).i32(0).str("secret", 25).b1(false);
    ExpectLayout(j, l);

    ExpectLayout(TReplyJoin{TMultiJoinRes::JoinDiffMod, "othermod"},
                 Lay().u8(6).str("othermod", 20));
    ExpectLayout(TReplyServerInfo{"Marta\rOto\r"}, Lay().str("Marta\rOto\r", 255));
}

TEST(WireCodec, PlayerListForThreeClientsAndTwoComputers) {
    TReplyPlayerList m;
    m.rVersion = 14;
    m.rCount = 5;
    m.rYourPos = 1;
    for (int i = 0; i < 5; ++i) {
        auto& e = m.rTab[size_t(i)];
        const bool comp = i >= 3;
        // Computers keep the default address; the layout below takes it from the same entry.
        if (!comp) e.Addr = Addr(uint8_t(10 + i), uint16_t(27963 + i));
        e.Name = comp ? "Computer" : "Player" + std::to_string(i);
        e.PLID = uint16_t(i + 1);
        e.Nation = int8_t(i % 3);
        e.Team = int8_t(i % 2 + 1);
        e.TeamPos = int8_t(i / 2);
        e.Side = int8_t(i);
        e.Color = i == 2 ? 9 : int8_t(i);
        // Negative values show that the signed bytes survive: -4 travels as 0xFC and must not come
        // back as 252.
        e.Handicap = int8_t(-i);
        e.Locked = i == 0;
        e.Ready = comp || i == 1;
        e.IsComp = comp;
        e.Settings = {uint8_t(i), 2, 3, 255};
    }
    Lay l;
    l.i32(14).i8(5).i8(1);
    for (int i = 0; i < 12; ++i) {
        if (i >= 5) {
            // One entry is 16 (address) + 21 (name) + 2 (PLID) + 6 signed bytes + 3 flags + 4
            // settings + 1 last flag = 53 bytes. With the 6 bytes in front the payload is 6 + 12 *
            // 53 = 642, however many players there are.
            l.zeros(53); // entries past the count are zero
            continue;
        }
        const auto& e = m.rTab[size_t(i)];
        l.addr(e.Addr).str(e.Name, 20).u16(e.PLID).i8(e.Nation).i8(e.Team).i8(e.TeamPos);
        l.i8(e.Side).i8(e.Color).i8(e.Handicap).b1(e.Locked).b1(e.Ready).b1(e.IsComp);
        l.u8(e.Settings[0]).u8(e.Settings[1]).u8(e.Settings[2]).u8(e.Settings[3]).b1(false);
    }
    ExpectLayout(m, l);
}

TEST(WireCodec, MapParameters) {
    TReplyMapParams m;
    m.rMapVersion = 3;
    m.rMapName = "maps\\Two Rivers";
    m.rRndSeed = 987654;
    m.rGameType = 2;
    m.rPeopleNum = 4;
    m.rServerLocked = true;
    for (int i = 0; i < 60; ++i)
        m.rMapParams[size_t(i)] = int8_t(i - 30);
    for (int i = 1; i < 10; ++i)
        m.rTeamPositions[size_t(i)] = uint8_t(10 - i);
    m.rClanbaseUsed = true;
    m.rBudRestrictions = "B1;B7";
    m.rTechRestrictions = "T3";
    Lay l;
    l.i32(3).str("maps\\Two Rivers", 128);
    ASSERT_EQ(l.size(), 133u);
    // The last byte here is the parameter count. It stays 0 although 60 parameters are set, and
    // all 60 are still expected: this count does not shorten or blank the table.
    l.i32(987654).i32(2).i32(4).b1(true).i8(0);
    for (int i = 0; i < 60; ++i)
        l.i8(int8_t(i - 30));
    ASSERT_EQ(l.size(), 207u);
    for (int i = 0; i < 10; ++i)
        l.u8(i == 0 ? 0 : uint8_t(10 - i));
    l.b1(true).str("B1;B7", 52).str("T3", 52);
    ExpectLayout(m, l);
}

TEST(WireCodec, SmallFixedPayloads) {
    ExpectLayout(TAskTicks{-1, 5}, Lay().i32(-1).u8(5));
    ExpectLayout(TAskChatMsg{41}, Lay().i32(41));
    // Three zero bytes after the type put the next 32-bit value at offset 8, a multiple of four.
    // They belong to the layout, and dropping them would shift the rest.
    ExpectLayout(TReplyChatMsg{7, {TMultiMsgType::MMT_PlayerLeft, 3, -4, "Oto left"}},
                 Lay().i32(7).u8(2).zeros(3).i32(3).i32(-4).str("Oto left", 127));
    TReplyWaitingFor w;
    w.rState = TGameState::Load;
    w.rTab[0] = true;
    w.rTab[11] = true;
    ExpectLayout(w, Lay().u8(3).b1(true).zeros(10).b1(true));
    ExpectLayout(TAskStartGame{true}, Lay().b1(true));
    ExpectLayout(TAskDropReq{TGameState::Game}, Lay().u8(4));
    ExpectLayout(TMyNewParams{5, 1, 2, 3, -1, true, "Marta"},
                 Lay().i32(5).i8(1).i8(2).i8(3).i8(-1).b1(true).str("Marta", 20));
    // Byte 1 is allowed in chat text, unlike in an order text, where it separates orders.
    ExpectLayout(TMyNewChatMsg{2, "01\x01hello"}, Lay().i32(2).str("01\x01hello", 127));
    ExpectLayout(TMySpeedChange{-3}, Lay().i8(-3));
    ExpectLayout(TMyMigrateStatus{1, 2, 3}, Lay().i32(1).i32(2).i32(3));
    ExpectLayout(TServerMigrateParam{4, 5, 6}, Lay().i32(4).i32(5).i32(6));
    ExpectLayout(TMyMigrateVote{-7}, Lay().i32(-7));
    ExpectLayout(TReplyPaused{true, 1234}, Lay().b1(true).i32(1234));
    ExpectLayout(TAskGenericStatusMS{0xCAFEBABE}, Lay().u32(0xCAFEBABE));
}

TEST(WireCodec, PlayerIdentitiesAvatarsAndPings) {
    TReplyPlayerListUID u;
    u.rVersion = 6;
    u.rTab[0] = {"S-1-5-21-abc", 0x01020304};
    // 32 characters fill the field to the end, so no zeros follow the text.
    u.rTab[3] = {std::string(32, 'x'), 0xFFFFFFFF};
    Lay ul;
    // The count byte is 0 while entries 0 and 3 are filled; as with the map parameters, the
    // entries travel whatever it says.
    ul.i32(6).i8(0).str("S-1-5-21-abc", 32).u32(0x01020304);
    // An entry is 1 + 32 + 4 = 37 bytes. Entries 1 and 2 are blank, and eight more follow entry 3
    // to make twelve.
    ul.zeros(37).zeros(37).str(std::string(32, 'x'), 32).u32(0xFFFFFFFF).zeros(37 * 8);
    ExpectLayout(u, ul);

    TReplyPlayerListAvatar a;
    a.rVersion = 2;
    a.rTab[1] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 1, true, false};
    Lay al;
    al.i32(2).i8(0).zeros(17);
    for (uint8_t i = 1; i <= 14; ++i)
        al.u8(i);
    al.u8(1).b1(true).b1(false).zeros(17 * 10);
    ExpectLayout(a, al);

    TSendPing p;
    p.PingID = 77;
    p.Clients[0] = {35, 1};
    p.Clients[1] = {65535, 2};
    Lay pl;
    pl.u16(77).u16(35).u16(1).u16(65535).u16(2);
    // Unused ping entries are 65535 and 0, not plain zeros as in the two tables above.
    for (int i = 2; i < 12; ++i)
        pl.u16(65535).u16(0);
    ExpectLayout(p, pl);
}

TEST(WireCodec, AParameterChangeEndsWithItsText) {
    ExpectLayout(TMyNewParam{TCPParam::CpMyName, 3, 1, 2, 3, 4, "Marta"},
                 Lay().u8(0).i32(3).i32(1).i32(2).i32(3).i32(4).str("Marta", 5));
    TMyNewParam empty{TCPParam::CpCompColour, 9, 0, 0, 0, 0, ""};
    const auto d = FrameMessage(empty);
    // The header's 8 bytes, then type (1), five 32-bit values (20) and the length byte (1). The
    // text field has no fixed capacity, so an empty text adds no padding.
    EXPECT_EQ(d.size(), 8u + 22u);
    ExpectLayout(empty, Lay().u8(27).i32(9).zeros(16).u8(0));
}

TEST(WireCodec, TicksWithTheirOrders) {
    TReplyTicks m;
    m.rFirstTick = 40;
    m.rIsResend = true;
    m.rTicks.push_back({});                                          // no orders
    m.rTicks.push_back({{{MakeOrderID(2, 1), 5000, "0123456789"}}}); // one order
    m.rTicks.push_back({{{0x10000101, 6000, "abcde"},                // two orders; the second
                         {0x20000001, 0x01010101, "fghijkl"}}});     // ID and time hold byte 1
    Lay l;
    l.i16(3).i32(40).b1(true);
    l.u16(0);                                                     // 2 bytes
    l.u16(10).raw("0123456789").u32(MakeOrderID(2, 1)).u32(5000); // 20 bytes
    // 5 bytes of text, the separator, 8 bytes of ID and Time and 7 of text make 21. The second ID
    // travels as 01 00 00 20 and its Time as four bytes of 01, so a split that looked for
    // separators inside those 8 bytes would cut the order apart. The first order's ID and Time
    // come after all the text.
    l.u16(21).raw("abcde").u8(1).u32(0x20000001).u32(0x01010101).raw("fghijkl");
    l.u32(0x10000101).u32(6000); // 31 bytes
    // One byte closes the payload after the tick data. The 8 in the sum below is this byte plus
    // the 7 of tick count, first tick and resend flag.
    l.u8(0);
    EXPECT_EQ(l.size(), 8u + 2 + 20 + 31);
    ExpectLayout(m, l);

    std::vector<uint8_t> one;
    ASSERT_TRUE(AppendTickRecord(m.rTicks[2], one));
    EXPECT_EQ(one.size(), 31u);
    EXPECT_EQ(JoinOrderData(m.rTicks[2].Orders).size(), 21u);
    EXPECT_EQ(OrderIDPrefix(MakeOrderID(2, 1)), 2u);
    // A counter with all 28 low bits set must come back whole beside prefix 12.
    EXPECT_EQ(OrderIDCounter(MakeOrderID(12, 0x0FFFFFFF)), 0x0FFFFFFFu);
}

TEST(WireCodec, OrdersOfAClient) {
    TMyNewCmd m;
    m.orders = {{MakeOrderID(1, 7), 100, "MOVE 1 2"}, {MakeOrderID(1, 8), 101, "STOP"}};
    Lay l;
    // The leading number counts bytes, not orders: each record has 9 bytes (length, ID, Time)
    // before its text, so 17 + 13 = 30. The closing byte is not counted.
    l.i32(9 + 8 + 9 + 4).u8(8).u32(MakeOrderID(1, 7)).u32(100).raw("MOVE 1 2");
    l.u8(4).u32(MakeOrderID(1, 8)).u32(101).raw("STOP").u8(0);
    ExpectLayout(m, l);
    ExpectLayout(TMyNewCmd{}, Lay().i32(0).u8(0));
}

TEST(WireCodec, MessagesThatCannotTravelAreRefusedByTheEncoder) {
    TPacket p;
    EXPECT_FALSE(EncodeMessage(TMyNewCmd{{{1, 1, "bad\x01text"}}}, p));
    EXPECT_FALSE(EncodeMessage(TMyNewCmd{{{1, 1, ""}}}, p));
    TMyNewCmd big;
    // Each record is 9 + 200 = 209 bytes and its text is valid by itself, so it is the total that
    // gets refused.
    for (int i = 0; i < 3; ++i)
        big.orders.push_back({1, 1, std::string(200, 'x')}); // 627 bytes of records
    EXPECT_FALSE(EncodeMessage(big, p));
    TReplyTicks many;
    for (int i = 0; i < 321; ++i)
        many.rTicks.push_back({}); // 642 bytes of tick data
    EXPECT_FALSE(EncodeMessage(many, p));
    // One tick less makes 320 * 2 = 640 bytes, which still travels: the limit itself is allowed.
    many.rTicks.pop_back();
    EXPECT_TRUE(EncodeMessage(many, p));
    TMessage mismatched(TMsgKind::AskJoin);
    EXPECT_FALSE(EncodeMessage(mismatched, p)) << "kind 4 needs its record";
    // Texts longer than their field are cut.
    TMessage back;
    // Unlike an order, which is refused, a chat text that is too long is still sent, cut to the
    // 127 characters of its field.
    ASSERT_EQ(Decode(FrameMessage(TMyNewChatMsg{0, std::string(200, 'y')}), TPeerRole::Host, back),
              TDecodeError::None);
    EXPECT_EQ(back.As<TMyNewChatMsg>()->myMsg, std::string(127, 'y'));
}

TEST(WireCodec, EachSideTakesOnlyThePeersKinds) {
    int hostOnly = 0, clientOnly = 0;
    for (int kind = 0; kind < MsgKindCount; ++kind) {
        const auto dir = MsgKindInfo(uint8_t(kind))->direction;
        // The payload is empty for all kinds, even those that need one. A side that must not take
        // the kind still has to answer NotForThisSide, so direction is judged before the payload
        // is looked at.
        const auto d = Datagram(uint8_t(kind), {});
        TMessage out;
        const auto atHost = Decode(d, TPeerRole::Host, out);
        const auto atClient = Decode(d, TPeerRole::Client, out);
        SCOPED_TRACE(kind);
        if (dir == TMsgDirection::ToClient) {
            ++hostOnly;
            EXPECT_EQ(atHost, TDecodeError::NotForThisSide);
        }
        if (dir == TMsgDirection::ToHost) {
            ++clientOnly;
            EXPECT_EQ(atClient, TDecodeError::NotForThisSide);
        }
        if (dir == TMsgDirection::Nobody) {
            EXPECT_EQ(atHost, TDecodeError::NotForThisSide);
            EXPECT_EQ(atClient, TDecodeError::NotForThisSide);
        }
    }
    // These totals pin the table: a kind that changes direction moves one of them, which the
    // checks in the loop would not notice, as they follow the table.
    EXPECT_EQ(hostOnly, 17); // kinds only a host sends: refused from a client
    EXPECT_EQ(clientOnly, 23);
    TMessage out;
    EXPECT_EQ(Decode(FrameMessage(TSendPing{}), TPeerRole::Host, out), TDecodeError::None);
    EXPECT_EQ(Decode(FrameMessage(TSendPing{}), TPeerRole::Client, out), TDecodeError::None);
    EXPECT_EQ(Decode(Datagram(42, {}), TPeerRole::Host, out), TDecodeError::UnknownKind);
    EXPECT_EQ(Decode(Datagram(255, {}), TPeerRole::Client, out), TDecodeError::UnknownKind);
    // A kind-0 question of 8 bytes is taken; the same with version 2 is not.
    auto ask = Datagram(0, {});
    EXPECT_EQ(Decode(ask, TPeerRole::Host, out), TDecodeError::None);
    EXPECT_EQ(out.Kind, TMsgKind::AskGenericStatus);
    // Byte 6 is the version, after four bytes of CRC and two of length.
    ask[6] = 2;
    EXPECT_EQ(Decode(ask, TPeerRole::Host, out), TDecodeError::BadFrame);
}

TEST(WireCodec, PayloadsThatLieAreRefused) {
    struct Case {
        const char* what;
        uint8_t kind;
        std::vector<uint8_t> payload;
        TDecodeError error;
    };
    // A copy of a normal address in which only the family differs from the usual 2.
    const TNetAddr oddFamily = [] {
        TNetAddr a = Addr(1, 1);
        a.family = 23;
        return a;
    }();
    // The larger fixed payloads keep their full size, such as 4 + 1 + 97 = 102 bytes for the join
    // question, so the bad value is the one thing wrong. Mind which error is expected: order data
    // that does not split is BadLength in ticks (kind 13), while records that do not parse are
    // BadValue in a client's orders (kind 25). One text is written as two literals because a b
    // straight after \x01 would be read as another hex digit.
    std::vector<Case> cases = {
        {"boolean 2", 19, Lay().u8(2).b, TDecodeError::BadValue},
        {"join result 11", 5, Lay().u8(11).str("", 20).b, TDecodeError::BadValue},
        {"game state 8", 20, Lay().u8(8).b, TDecodeError::BadValue},
        {"parameter type 28", 22, Lay().u8(28).zeros(20).u8(0).b, TDecodeError::BadValue},
        {"room message type 8", 15, Lay().i32(0).u8(8).zeros(139).b, TDecodeError::BadValue},
        {"chat text longer than its field", 24, Lay().i32(0).u8(128).zeros(127).b,
         TDecodeError::BadValue},
        {"name longer than its field", 4, Lay().i32(180).u8(21).zeros(97).b,
         TDecodeError::BadValue},
        {"address of another family", 4, Lay().i32(180).str("x", 20).addr(oddFamily).zeros(61).b,
         TDecodeError::BadValue},
        {"13 players", 9, Lay().i32(1).i8(13).i8(0).zeros(636).b, TDecodeError::BadValue},
        {"negative player count", 9, Lay().i32(1).i8(-1).i8(0).zeros(636).b,
         TDecodeError::BadValue},
        {"position 12", 9, Lay().i32(1).i8(2).i8(12).zeros(636).b, TDecodeError::BadValue},
        {"61 map parameters", 11, Lay().i32(1).str("", 128).zeros(13).i8(61).zeros(177).b,
         TDecodeError::BadValue},
        {"identity count 13", 34, Lay().i32(1).i8(13).zeros(444).b, TDecodeError::BadValue},
        {"parameter text past the datagram", 22, Lay().u8(0).zeros(20).u8(10).raw("abc").b,
         TDecodeError::BadLength},
        {"ticks without their trailing byte", 13, Lay().i16(0).i32(0).b1(false).b,
         TDecodeError::BadLength},
        {"more ticks than the data holds", 13, Lay().i16(2).i32(0).b1(false).u16(0).u8(0).b,
         TDecodeError::BadLength},
        {"fewer ticks than the data holds", 13, Lay().i16(1).i32(0).b1(false).u16(0).u16(0).u8(0).b,
         TDecodeError::BadLength},
        {"negative tick count", 13, Lay().i16(-1).i32(0).b1(false).u8(0).b, TDecodeError::BadValue},
        {"a tick's order data past the data", 13,
         Lay().i16(1).i32(0).b1(false).u16(400).raw("abc").u8(0).b, TDecodeError::BadLength},
        {"tick data over 640 bytes", 13, Lay().i16(321).i32(0).b1(false).zeros(642).u8(0).b,
         TDecodeError::BadLength},
        {"a separator without ID and time", 13,
         Lay().i16(1).i32(0).b1(false).u16(4).raw("ab\x01x").u32(1).u32(2).u8(0).b,
         TDecodeError::BadLength},
        {"an empty first order", 13,
         Lay().i16(1).i32(0).b1(false).u16(10).u8(1).u32(5).u32(6).raw("a").u32(1).u32(2).u8(0).b,
         TDecodeError::BadLength},
        {"resend flag 3", 13, Lay().i16(0).i32(0).u8(3).u8(0).b, TDecodeError::BadValue},
        {"negative order bytes", 25, Lay().i32(-1).u8(0).b, TDecodeError::BadLength},
        {"order bytes past the datagram", 25, Lay().i32(50).u8(1).u32(1).u32(1).raw("a").b,
         TDecodeError::BadLength},
        {"600 order bytes", 25, Lay().i32(600).zeros(601).b, TDecodeError::BadLength},
        {"a record longer than the order bytes", 25,
         Lay().i32(10).u8(5).u32(1).u32(1).raw("a").u8(0).b, TDecodeError::BadValue},
        {"an order text with the separator", 25,
         Lay()
             .i32(12)
             .u8(3)
             .u32(1)
             .u32(1)
             .raw("a\x01"
                  "b")
             .u8(0)
             .b,
         TDecodeError::BadValue},
        {"an empty order text", 25, Lay().i32(9).u8(0).u32(1).u32(1).u8(0).b,
         TDecodeError::BadValue},
        {"orders field shorter than its count", 25, Lay().u8(1).u8(0).b, TDecodeError::BadLength},
    };
    for (const auto& c : cases) {
        TMessage out;
        // Length and CRC are made to match the payload, and Receiver picks the side that takes the
        // kind, so the refusal comes from the payload and not from the frame or the direction.
        const auto d = Datagram(c.kind, c.payload);
        EXPECT_EQ(Decode(d, Receiver(TMsgKind(c.kind)), out), c.error) << c.what;
    }
}

TEST(WireCodec, ShortFixedPayloadsReadAsZeros) {
    // The receiver's record is zeroed: fields past the received bytes are 0, never read.
    TMessage out;
    // 6 of 229 bytes (37 + 12 * 16) arrive: a flag, the game state and one 32-bit version.
    ASSERT_EQ(Decode(Datagram(3, Lay().b1(true).u8(1).i32(5).b), TPeerRole::Client, out),
              TDecodeError::None);
    const auto* r = out.As<TReplyConnStatus>();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->rJoined);
    EXPECT_EQ(r->rGameState, TGameState::ChatRoom);
    EXPECT_EQ(r->rNMVersion, 5);
    EXPECT_EQ(r->rMapVersion, 0);
    // 0 and not the -1 of a freshly made record: a short payload reads as zeros, not as the
    // defaults of the struct.
    EXPECT_EQ(r->rTab[11].PLID, 0);
    ASSERT_EQ(Decode(Datagram(38, {}), TPeerRole::Host, out), TDecodeError::None);
    EXPECT_EQ(out.As<TAskGenericStatusMS>()->SendTime, 0u) << "a question without its time";
}

} // namespace
} // namespace kelm
