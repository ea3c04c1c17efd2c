// Datagram framing; see packet.h.
#include "core/multi/packet.h"

#include "core/diag/assertion.h"
#include "core/text/little_endian.h"

#include <string>
#include <zlib.h>

namespace kelm {

namespace {

// Writes and checks the header in front of a datagram's body. SetPacketSize turns the distance
// from the packet's start to AutoTerm into the length, stores length and version, and computes the
// CRC last because it covers both. ValidPacket goes the other way and compares size, length and
// version before it spends time on the CRC. Both use FrameCrc, so sender and receiver agree on the
// covered bytes.
std::string AddressText(const void* p) {
    return std::to_string(reinterpret_cast<uintptr_t>(p));
}

// The standard CRC-32 (zlib's) of the _Length + 4 bytes from offset 4.
uint32_t FrameCrc(const uint8_t* bytes, int16_t length) {
    // A 10-byte body gives 14 covered bytes. Callers rule out a negative length first, as the cast
    // would make it huge.
    return uint32_t(crc32_z(0, bytes + 4, size_t(length) + 4));
}

} // namespace

TPacket& TPacket::operator=(const TPacket& other) {
    if (this == &other) return *this;
    Raw = other.Raw;
    // Copying the pointer itself would leave the copy's cursor in the other packet's bytes.
    AutoTerm = other.AutoTerm ? Raw.data() + (other.AutoTerm - other.Raw.data()) : nullptr;
    return *this;
}

uint32_t TPacket::_CRC32() const {
    return Get32(Raw.data());
}

int16_t TPacket::_Length() const {
    return int16_t(Get16(Raw.data() + 4));
}

size_t TPacket::WireSize() const {
    const int16_t length = _Length();
    // A negative length counts as no body, so it is not cast to a huge size.
    return length < 0 ? PacketHeaderSize : size_t(length) + PacketHeaderSize;
}

void ZeroPacket(TPacket& packet) {
    packet.Raw.fill(0);
    packet.AutoTerm = nullptr;
}

void SetPacketSize(TPacket& packet) {
    uint8_t* const start = packet.Raw.data();
    const uint8_t* const end = packet.AutoTerm;
    if (!end) AssertionFailure("SetPacketSize - AutoTerm = Nil", __FILE__, __LINE__);
    // Pointers are compared as numbers: a cursor into another object is as wrong as one here.
    const auto endAt = reinterpret_cast<uintptr_t>(end);
    const auto startAt = reinterpret_cast<uintptr_t>(start);
    if (!(endAt > startAt))
        AssertionFailure("SetPacketSize - " + AddressText(end) + ">" + AddressText(start), __FILE__,
                         __LINE__);
    // The end must stay below offset 669: 668 passes and gives the longest body, 660 bytes.
    if (!(endAt < startAt + PacketSpace))
        AssertionFailure("SetPacketSize - " + AddressText(end) + "<" +
                             AddressText(start + PacketSpace),
                         __FILE__, __LINE__);
    // A cursor inside the header would give a negative length; no writer does that.
    KELM_ASSERT(endAt >= startAt + PacketHeaderSize);
    const auto length = int16_t(endAt - startAt - PacketHeaderSize);
    Put16(start + 4, uint16_t(length));
    start[6] = PacketSubVersion;
    Put32(start, FrameCrc(start, length));
}

bool ValidPacket(const uint8_t* bytes, size_t receivedSize) {
    if (receivedSize < PacketHeaderSize || receivedSize > PacketRecordSize) return false;
    const auto length = int16_t(Get16(bytes + 4));
    // This match also bounds the CRC's reading to the received bytes: length 10 needs exactly 18.
    if (length < 0 || size_t(length) + PacketHeaderSize != receivedSize) return false;
    if (bytes[6] != PacketSubVersion) return false;
    return FrameCrc(bytes, length) == Get32(bytes);
}

bool ValidPacket(const TPacket& packet, size_t receivedSize) {
    return ValidPacket(packet.Raw.data(), receivedSize);
}

} // namespace kelm
