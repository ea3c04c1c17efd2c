// Datagram framing: the header SetPacketSize writes, the cursor checks, and what ValidPacket
// takes and refuses.
#include "core/diag/assertion.h"
#include "core/multi/packet.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

// Builds datagrams with SetPacketSize and feeds them, whole or altered, to ValidPacket. Framed
// follows the sender's order: zero the packet, set the kind, copy the body, place the cursor, then
// frame. Wire cuts the record down to the bytes that would be sent, so it is meaningful only after
// framing. The later tests forge headers and misplace the cursor to reach the separate refusals.
std::vector<uint8_t> Wire(const TPacket& p) {
    return {p.Raw.begin(), p.Raw.begin() + ptrdiff_t(p.WireSize())};
}

TPacket Framed(uint8_t mode, const std::vector<uint8_t>& body) {
    TPacket p;
    ZeroPacket(p);
    p.SetMode(TMsgKind(mode));
    std::copy(body.begin(), body.end(), p.Body());
    p.AutoTerm = p.Body() + body.size();
    SetPacketSize(p);
    return p;
}

TEST(Packet, FramesAKnownDatagram) {
    TPacket p = Framed(5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(p._Length(), 10);
    EXPECT_EQ(p._SubVersion(), 1);
    // After the four CRC bytes come the length 10 with its low byte first, the version 1 and the
    // kind 5, then the body.
    EXPECT_EQ(Wire(p), (std::vector<uint8_t>{0x41, 0xFC, 0x98, 0x4F, 0x0A, 0x00, 0x01, 0x05, 0, 1,
                                             2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Wire(Framed(0, {})),
              (std::vector<uint8_t>{0x5d, 0xee, 0x5f, 0x38, 0x00, 0x00, 0x01, 0x00}));
}

TEST(Packet, ACopyKeepsItsCursorInsideItself) {
    TPacket p;
    ZeroPacket(p);
    p.AutoTerm = p.Body() + 3;
    TPacket copy = p;
    EXPECT_EQ(copy.AutoTerm, copy.Body() + 3);
    SetPacketSize(copy);
    EXPECT_EQ(copy._Length(), 3);
    // Framing wrote its header into the copy alone, so the source still has the zero length from
    // ZeroPacket.
    EXPECT_EQ(p._Length(), 0) << "the original is untouched";
}

TEST(Packet, ValidPacketTakesOnlyTheWholeUnchangedDatagram) {
    const TPacket p = Framed(5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::vector<uint8_t> wire = Wire(p);
    ASSERT_EQ(wire.size(), 18u);
    EXPECT_TRUE(ValidPacket(p, 18));
    EXPECT_TRUE(ValidPacket(wire.data(), wire.size()));
    // The header claims 10 + 8 = 18 bytes, so one byte fewer or more is refused.
    EXPECT_FALSE(ValidPacket(p, 17));
    EXPECT_FALSE(ValidPacket(p, 19));
    // The CRC covers the length, the version, the kind and the body.
    for (size_t i = 4; i < wire.size(); ++i) {
        auto bad = wire;
        // One flipped bit in bytes 4 to 6 already fails the length or version check; from byte 7
        // on, only the CRC can notice it.
        bad[i] ^= 0x01;
        EXPECT_FALSE(ValidPacket(bad.data(), bad.size())) << "byte " << i;
    }
    auto badCrc = wire;
    // Here the covered bytes are intact and the stored CRC itself is wrong.
    badCrc[0] ^= 0x80;
    EXPECT_FALSE(ValidPacket(badCrc.data(), badCrc.size()));
}

TEST(Packet, ValidPacketRefusesHeadersThatLie) {
    // Forged header fields, each with a correct CRC so that only the checked field refuses it.
    auto forge = [](int16_t length, uint8_t version, size_t size) {
        // At least 8 bytes, so that the header fields below can be written even for sizes 0 and 7.
        std::vector<uint8_t> b(std::max<size_t>(size, 8), 0);
        b[4] = uint8_t(uint16_t(length));
        b[5] = uint8_t(uint16_t(length) >> 8);
        b[6] = version;
        TPacket p;
        std::copy(b.begin(), b.end(), p.Raw.begin());
        // Recompute the CRC over what the header claims, where it lies inside the record.
        if (length >= 0 && size_t(length) + 8 <= PacketRecordSize) {
            p.AutoTerm = p.Raw.data() + 8 + length;
            // SetPacketSize asserts on an end at or beyond offset 669, so only lengths up to 660
            // are framed here.
            if (size_t(length) + 8 < PacketSpace) {
                SetPacketSize(p);
                // SetPacketSize has just stored version 1, so the row's own version is put back.
                p.Raw[6] = version;
            }
        }
        return std::vector<uint8_t>(p.Raw.begin(), p.Raw.begin() + ptrdiff_t(size));
    };
    struct Case {
        const char* what;
        int16_t length;
        uint8_t version;
        // The size handed to ValidPacket, independent of the claimed length: a claim of 600 needs
        // 608 bytes, but only 100 are given.
        size_t size;
        bool valid;
    } cases[] = {
        {"empty body", 0, 1, 8, true},
        {"version 2", 0, 2, 8, false},
        {"negative length", -8, 1, 0, false},
        {"shorter than a header", 0, 1, 7, false},
        {"length beyond the datagram", 600, 1, 100, false},
        {"longest sent body", 660, 1, 668, true},
    };
    for (const auto& c : cases) {
        auto bytes = forge(c.length, c.version, c.size);
        EXPECT_EQ(ValidPacket(bytes.data(), c.size), c.valid) << c.what;
    }
    // One byte more than the record holds, so the size alone refuses it.
    std::vector<uint8_t> huge(674, 0);
    EXPECT_FALSE(ValidPacket(huge.data(), huge.size()));
}

TEST(Packet, SetPacketSizeRefusesAMissingOrStrayCursor) {
    TPacket p;
    ZeroPacket(p);
    try {
        SetPacketSize(p);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        // rfind from position 0 compares only the start of the message, so the text after the
        // bracket does not matter.
        EXPECT_EQ(e.Message().rfind("SetPacketSize - AutoTerm = Nil (", 0), 0u) << e.Message();
    }
    // Offset 669 is the first one refused, because the upper limit is strict.
    p.AutoTerm = p.Raw.data() + PacketSpace;
    try {
        SetPacketSize(p);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        const std::string expected =
            "SetPacketSize - " + std::to_string(reinterpret_cast<uintptr_t>(p.AutoTerm)) + "<" +
            std::to_string(reinterpret_cast<uintptr_t>(p.Raw.data() + PacketSpace));
        EXPECT_EQ(e.Message().rfind(expected, 0), 0u) << e.Message();
    }
    // A cursor at the packet's very start fails the first comparison, which wants the end strictly
    // greater.
    p.AutoTerm = p.Raw.data();
    try {
        SetPacketSize(p);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        const std::string expected = "SetPacketSize - " +
                                     std::to_string(reinterpret_cast<uintptr_t>(p.AutoTerm)) + ">" +
                                     std::to_string(reinterpret_cast<uintptr_t>(p.Raw.data()));
        EXPECT_EQ(e.Message().rfind(expected, 0), 0u) << e.Message();
    }
    // Offset 4 passes both address comparisons but lies inside the 8-byte header, so the last
    // assertion catches it.
    p.AutoTerm = p.Raw.data() + 4;
    EXPECT_THROW(SetPacketSize(p), EAssertionFailed);
}

} // namespace
} // namespace kelm
