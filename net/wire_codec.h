// Encoding messages into packets and decoding received datagrams into messages.
//
// Decoding trusts nothing: the frame is checked first (ValidPacket), then the kind must be one
// the receiving side takes from its peers (a host never takes a host's kinds from anyone, a
// client never takes a client's), then every field is read within the received bytes (a fixed
// field beyond them reads as 0, as older peers sent shorter payloads), every count is bounded by
// the bytes that hold it, and every value must lie in its type's range: booleans 0 or 1, the
// enumerations, short-string lengths within their field, socket addresses of the empty or IPv4
// family, player counts within 12, order texts of 1..255 characters without the separator.
#pragma once

#include "core/multi/packet.h"
#include "net/wire_messages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm {

enum class TDecodeError : uint8_t {
    None,
    BadFrame,       // size, version or CRC wrong
    UnknownKind,    // no kind of that number
    NotForThisSide, // a kind this side never takes from its peers
    BadLength,      // a payload too short or too long for its counts
    BadValue,       // a field outside its range
};
const char* DecodeErrorText(TDecodeError error);

// Writes the message into the packet (zeroed first): its kind, its payload, and AutoTerm at the
// payload's end, ready for SetPacketSize (SendPacket does that). Texts longer than their field
// are cut, as a short string holds no more. False, with the packet unusable, when the message
// cannot travel: orders with an empty text or a separator in it, tick data over 640 bytes, order
// records of 600 bytes or more, a record that does not belong to the kind.
bool EncodeMessage(const TMessage& msg, TPacket& packet);
// The whole datagram of a message; empty when it cannot travel.
std::vector<uint8_t> FrameMessage(const TMessage& msg);

// Decodes a received datagram of size bytes for the receiving side.
TDecodeError DecodeDatagram(const uint8_t* data, size_t size, TPeerRole receiver, TMessage& out);
// The same for a packet record whose frame has been checked (its first size bytes).
TDecodeError DecodePacket(const TPacket& packet, size_t size, TPeerRole receiver, TMessage& out);

} // namespace kelm
