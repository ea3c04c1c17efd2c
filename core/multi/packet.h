// The multiplayer datagram and its framing.
//
// A datagram is an 8-byte header and a body:
//   offset 0  _CRC32       unsigned 32-bit, CRC-32 of the _Length + 4 bytes from offset 4
//   offset 4  _Length      signed 16-bit, number of body bytes
//   offset 6  _SubVersion  always 1
//   offset 7  Mode         the message kind
//   offset 8  the body     at most 660 bytes are ever sent
// All numbers are little-endian. A sender starts from a zeroed record, writes the kind and the
// body, points AutoTerm just past the body, and SetPacketSize fills the header. A receiver trusts
// nothing: ValidPacket checks the received size against the header, the version and the CRC
// before any body byte is read.
#pragma once

#include "core/multi/msg_kind.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelm {

// The packet record: 669 bytes of datagram space in the sent form; received datagrams are taken
// up to the record's full 673 bytes.
constexpr size_t PacketSpace = 669;
constexpr size_t PacketRecordSize = 673;
constexpr size_t PacketHeaderSize = 8;
// 660 bytes: SetPacketSize needs the end of the body strictly inside the datagram space.
constexpr size_t MaxPacketBody = PacketSpace - PacketHeaderSize - 1;
constexpr uint8_t PacketSubVersion = 1;

struct TPacket {
    // Zero beyond what was written or received, so a field read past the received length is 0.
    std::array<uint8_t, PacketRecordSize> Raw{};
    // The first byte after the body written so far; not part of the datagram.
    uint8_t* AutoTerm = nullptr;

    TPacket() = default;
    // A copy's cursor points into the copy, at the same offset.
    TPacket(const TPacket& other) { *this = other; }
    TPacket& operator=(const TPacket& other);

    uint32_t _CRC32() const;
    int16_t _Length() const;
    uint8_t _SubVersion() const { return Raw[6]; }
    TMsgKind Mode() const { return TMsgKind(Raw[7]); }
    void SetMode(TMsgKind mode) { Raw[7] = uint8_t(mode); }
    uint8_t* Body() { return Raw.data() + PacketHeaderSize; }
    const uint8_t* Body() const { return Raw.data() + PacketHeaderSize; }
    // The bytes to send once SetPacketSize has run.
    size_t WireSize() const;
};

// Sets all bytes to 0 and forgets the write cursor.
void ZeroPacket(TPacket& packet);
// Fills _Length, _SubVersion and _CRC32 from AutoTerm. A cursor that is unset, not past the
// header start or beyond the datagram space is a program error (an assertion failure).
void SetPacketSize(TPacket& packet);
// Whether received bytes form a whole datagram: at least a header, at most 673 bytes, a
// non-negative _Length that matches the size, version 1 and a matching CRC.
bool ValidPacket(const uint8_t* bytes, size_t receivedSize);
bool ValidPacket(const TPacket& packet, size_t receivedSize);

} // namespace kelm
