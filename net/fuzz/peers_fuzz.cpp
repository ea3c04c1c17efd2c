// Fuzzes the host's and the client's handling of what a peer sends: a host with its own client
// joined, then the input as a script of datagrams, each given a true length and CRC so that the
// handlers (not only the frame check) see it, sent to the host as from the joined client or from
// one of two other programs (which may join, or stay strangers), or to the client as from the
// host or from another program, with the periods of both run between them. Nothing a peer sends
// may crash, hang or read outside its datagram.
#include "core/multi/packet.h"
#include "net/multi.h"
#include "net/server.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace {

using namespace kelm;

struct TInFlight {
    TNetAddr from, to;
    std::vector<uint8_t> bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t now = 5000;
    std::deque<TInFlight> wire;
    const TNetAddr hostAddr = MakeNetAddr(10, 0, 0, 1, 27963);
    const TNetAddr clientAddr = MakeNetAddr(10, 0, 0, 2, 40000);
    TServer host(27963, {}, 64); // a short history: it drops its older half often
    host.Now = [&] { return now; };
    host.Wire = [&](const TNetAddr& to, const uint8_t* b, size_t n) {
        if (wire.size() < 256) wire.push_back({hostAddr, to, {b, b + n}});
    };
    TMulti client;
    client.Now = [&] { return now; };
    client.Wire = [&](const TNetAddr& to, const uint8_t* b, size_t n) {
        if (wire.size() < 256) wire.push_back({clientAddr, to, {b, b + n}});
    };
    client.InitMulti();
    auto pump = [&] {
        for (int i = 0; i < 64 && !wire.empty(); ++i) {
            const TInFlight d = std::move(wire.front());
            wire.pop_front();
            if (d.to == hostAddr) host.Deliver(d.from, d.bytes.data(), d.bytes.size());
            if (d.to == clientAddr) client.Deliver(d.from, d.bytes.data(), d.bytes.size());
        }
        wire.clear();
    };
    client.BeginJoin(hostAddr, true, 3);
    while (!client.JoinStep()) {
        pump();
        now += 50;
    }
    client.FinishJoin();

    // Records: a target byte, a length (one byte, or two little-endian ones), then the kind and
    // the payload. Target bit 0: the host (0) or the client (1). Bits 1 and 2: the sender (0 the
    // joined client or the host; 1 and 2 other programs; 3 the other one of the pair). Bit 3: a
    // two-byte length, so that whole payloads of every size (tick packets, player lists) arrive.
    const TNetAddr others[] = {MakeNetAddr(10, 0, 0, 3, 40001), MakeNetAddr(192, 168, 7, 9, 27963)};
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t target = data[at];
        const bool toHost = (target & 1) == 0;
        const unsigned sender = (target >> 1) & 3;
        const bool wide = (target & 8) != 0 && at + 3 <= size;
        size_t n = wide ? size_t(data[at + 1] | data[at + 2] << 8) : size_t(data[at + 1]);
        at += wide ? 3 : 2;
        n = std::min({n, size - at, MaxPacketBody + 1});
        TPacket p;
        p.SetMode(TMsgKind(n > 0 ? data[at] : 0));
        if (n > 1) std::copy(data + at + 1, data + at + n, p.Body());
        p.AutoTerm = p.Body() + (n > 0 ? n - 1 : 0);
        at += n;
        SetPacketSize(p);
        // An exact-size copy: a read past the datagram is a sanitizer error.
        const std::vector<uint8_t> dgram(p.Raw.begin(),
                                         p.Raw.begin() + std::ptrdiff_t(p.WireSize()));
        const TNetAddr& peer = toHost ? clientAddr : hostAddr;
        const TNetAddr& from = sender == 0   ? peer
                               : sender == 3 ? (toHost ? hostAddr : clientAddr)
                                             : others[sender - 1];
        if (toHost)
            host.Deliver(from, dgram.data(), dgram.size());
        else
            client.Deliver(from, dgram.data(), dgram.size());
        pump();
        now += 37;
        host.Period();
        client.OnTimeout();
        std::vector<std::string> orders;
        client.TakeTick(client.LastTaken(), orders);
        pump();
    }
    return 0;
}
