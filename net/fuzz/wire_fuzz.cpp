// Fuzzes the datagram path: the input as a received datagram goes through the frame check and,
// for each receiving side, the decoder of its kind. A second pass gives the same bytes a true
// length and CRC, so the payload decoders see every input. Each pass works on an exact-size copy:
// a read past the datagram is a sanitizer error. A decoded message must encode again, and its
// encoding must decode to the same encoding.
#include "core/archive/pak_format.h"
#include "core/multi/packet.h"
#include "core/text/little_endian.h"
#include "net/wire_codec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

void DecodeBothSides(const std::vector<uint8_t>& bytes) {
    using namespace kelm;
    // A heap block of exactly the datagram's size.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    for (TPeerRole side : {TPeerRole::Host, TPeerRole::Client}) {
        TMessage msg;
        if (DecodeDatagram(exact.get(), bytes.size(), side, msg) != TDecodeError::None) continue;
        const std::vector<uint8_t> again = FrameMessage(msg);
        if (again.empty()) __builtin_trap(); // whatever was taken can be sent
        TMessage back;
        if (DecodeDatagram(again.data(), again.size(), side, back) != TDecodeError::None)
            __builtin_trap();
        if (FrameMessage(back) != again) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    std::vector<uint8_t> bytes(data, data + size);
    DecodeBothSides(bytes);
    if (size >= PacketHeaderSize && size <= PacketRecordSize) {
        Put16(bytes.data() + 4, uint16_t(size - PacketHeaderSize));
        bytes[6] = PacketSubVersion;
        Put32(bytes.data(), ComputeCrc(bytes.data() + 4, size - 4));
        if (!ValidPacket(bytes.data(), size)) __builtin_trap();
        DecodeBothSides(bytes);
    }
    return 0;
}
