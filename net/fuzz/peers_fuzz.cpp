// Fuzzes the host's and the client's handling of what a peer sends: a host with its own client
// joined, then the input as a script of datagrams, each given a true length and CRC so that the
// handlers (not only the frame check) see it, sent to the host as from the joined client or to
// the client as from the host, with the periods of both run between them. Nothing a peer sends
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

    // Records: a target byte (even: the host, odd: the client), a length byte, then the kind
    // and the payload.
    size_t at = 0;
    while (at + 2 <= size) {
        const bool toHost = (data[at] & 1) == 0;
        const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
        at += 2;
        TPacket p;
        p.SetMode(TMsgKind(n > 0 ? data[at] : 0));
        if (n > 1) std::copy(data + at + 1, data + at + n, p.Body());
        p.AutoTerm = p.Body() + (n > 0 ? n - 1 : 0);
        at += n;
        SetPacketSize(p);
        // An exact-size copy: a read past the datagram is a sanitizer error.
        const std::vector<uint8_t> dgram(p.Raw.begin(),
                                         p.Raw.begin() + std::ptrdiff_t(p.WireSize()));
        if (toHost)
            host.Deliver(clientAddr, dgram.data(), dgram.size());
        else
            client.Deliver(hostAddr, dgram.data(), dgram.size());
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
