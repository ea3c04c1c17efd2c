// The socket thread over loopback: binding, framed exchange, dropped datagrams, the time-out
// period under traffic, forced time-outs, broadcasts and errors on the thread.
#include "core/diag/exception.h"
#include "core/diag/thread_errors.h"
#include "core/multi/packet.h"
#include "net/sock_thread.h"
#include "net/wire_codec.h"
#include "platform/clock.h"
#include "platform/net.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace kelm {
namespace {

using platform::GetTickCount;
using platform::Sleep;

// Records what reaches it; the lock guards the records against the test's reads.
class Recorder : public TPacketThread {
public:
    Recorder(uint32_t period = 1000, bool fixed = false, int32_t port = 0)
        : TPacketThread(fixed, int32_t(period), false, port) {
        Start();
    }
    ~Recorder() override { ShutDown(); }

    std::vector<std::vector<uint8_t>> Packets() {
        std::lock_guard lock(m);
        return packets;
    }
    std::vector<TNetAddr> Senders() {
        std::lock_guard lock(m);
        return senders;
    }
    std::vector<uint32_t> PacketTicks() {
        std::lock_guard lock(m);
        return packetTicks;
    }
    std::vector<uint32_t> Timeouts() {
        std::lock_guard lock(m);
        return timeouts;
    }
    TNetAddr Loopback() const { return MakeNetAddr(127, 0, 0, 1, FinalPortUDP); }

    std::atomic<bool> throwOnPacket{false};

protected:
    void OnValidPacket(const TNetAddr& from, const TPacket& p, int32_t len) override {
        if (throwOnPacket) throw Exception("broken handler");
        std::lock_guard lock(m);
        packets.emplace_back(p.Raw.begin(), p.Raw.begin() + len);
        senders.push_back(from);
        packetTicks.push_back(GetTickCount());
    }
    void OnTimeout() override {
        std::lock_guard lock(m);
        timeouts.push_back(GetTickCount());
    }

private:
    std::mutex m;
    std::vector<std::vector<uint8_t>> packets;
    std::vector<TNetAddr> senders;
    std::vector<uint32_t> packetTicks;
    std::vector<uint32_t> timeouts;
};

template <class F> bool WaitUntil(F done, uint32_t ms = 3000) {
    const uint32_t t0 = GetTickCount();
    while (!done()) {
        if (GetTickCount() - t0 > ms) return false;
        Sleep(1);
    }
    return true;
}

TPacket Packet(uint8_t mode, std::vector<uint8_t> body) {
    TPacket p;
    ZeroPacket(p);
    p.SetMode(TMsgKind(mode));
    std::copy(body.begin(), body.end(), p.Body());
    p.AutoTerm = p.Body() + body.size();
    return p;
}

std::vector<uint8_t> Wire(TPacket p) {
    SetPacketSize(p);
    return {p.Raw.begin(), p.Raw.begin() + ptrdiff_t(p.WireSize())};
}

TEST(SockThread, AnyPortIsChosenByTheSystemAndTheLoopbackKeepsPortZero) {
    Recorder r;
    ASSERT_TRUE(r.InitComplete);
    EXPECT_FALSE(r.ErrNoProto);
    EXPECT_NE(r.FinalPortUDP, 0);
    EXPECT_EQ(r.NetPort, 0);
    EXPECT_EQ(r.LoopbackAddr, MakeNetAddr(127, 0, 0, 1, 0));
    EXPECT_EQ(r.RecvAddrUDP, MakeNetAddr(0, 0, 0, 0, 0));
    EXPECT_EQ(r.NumOfInterfaces, 0);
    EXPECT_EQ(r.StatPacketsRecv, 0);
}

TEST(SockThread, TwoEndpointsExchangeFramedDatagrams) {
    Recorder a, b;
    TPacket p = Packet(5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    a.SendPacket(b.Loopback(), p);
    ASSERT_TRUE(WaitUntil([&] { return b.Packets().size() == 1; }));
    EXPECT_EQ(b.Packets()[0], (std::vector<uint8_t>{0x41, 0xFC, 0x98, 0x4F, 0x0A, 0x00, 0x01, 0x05,
                                                    0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(b.Senders()[0], a.Loopback());
    EXPECT_EQ(a.StatPacketsSend, 1);
    EXPECT_EQ(a.StatBytesSend, 18);
    EXPECT_EQ(b.StatPacketsRecv, 1);
    EXPECT_EQ(b.StatBytesRecv, 18);

    TPacket answer = Packet(0, {});
    b.SendPacket(b.Senders()[0], answer);
    ASSERT_TRUE(WaitUntil([&] { return a.Packets().size() == 1; }));
    EXPECT_EQ(a.Packets()[0],
              (std::vector<uint8_t>{0x5d, 0xee, 0x5f, 0x38, 0x00, 0x00, 0x01, 0x00}));
}

TEST(SockThread, EncodedMessagesArriveWholeAndAHostsKindFromAClientIsRefused) {
    Recorder host, client;
    TAskJoin join;
    join.myVersion = ProtocolVersion;
    join.myName = "Marta";
    join.myYourAddr = host.Loopback();
    TPacket p;
    ASSERT_TRUE(EncodeMessage(join, p));
    client.SendPacket(host.Loopback(), p);
    TPacket forged; // a kind only a host sends, from a client
    ASSERT_TRUE(EncodeMessage(TReplyPaused{true, 5}, forged));
    client.SendPacket(host.Loopback(), forged);
    ASSERT_TRUE(WaitUntil([&] { return host.Packets().size() == 2; }));
    const auto packets = host.Packets();
    TMessage msg;
    ASSERT_EQ(DecodeDatagram(packets[0].data(), packets[0].size(), TPeerRole::Host, msg),
              TDecodeError::None);
    ASSERT_TRUE(msg.As<TAskJoin>());
    EXPECT_EQ(*msg.As<TAskJoin>(), join);
    EXPECT_EQ(DecodeDatagram(packets[1].data(), packets[1].size(), TPeerRole::Host, msg),
              TDecodeError::NotForThisSide);
}

TEST(SockThread, DatagramsThatAreNotWholePacketsAreDroppedAndCounted) {
    Recorder r;
    auto sender = platform::UdpSocket::Open();
    ASSERT_TRUE(sender && sender->Bind({}));
    const platform::Ipv4Endpoint to{{127, 0, 0, 1}, r.FinalPortUDP};
    auto send = [&](const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(sender->SendTo(to, bytes.data(), bytes.size()));
    };
    const std::vector<uint8_t> good = Wire(Packet(2, std::vector<uint8_t>(19, 3)));

    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({good.begin(), good.end() - 1}); // a byte short
    auto longer = good;
    longer.push_back(0);
    bad.push_back(longer); // a byte too many
    auto version = good;
    version[6] = 2;
    bad.push_back(version);
    auto crc = good;
    crc[7] ^= 1; // the kind is covered by the CRC
    bad.push_back(crc);
    bad.push_back({1, 2, 3});                     // shorter than a header
    bad.push_back(std::vector<uint8_t>(674, 0));  // longer than a packet record
    bad.push_back(std::vector<uint8_t>(2500, 0)); // longer than the receive buffer
    for (const auto& b : bad)
        send(b);
    send(good);
    ASSERT_TRUE(WaitUntil([&] { return r.Packets().size() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return r.StatPacketsDropped == int64_t(bad.size()); }));
    EXPECT_EQ(r.Packets()[0], good);
    Sleep(20);
    EXPECT_EQ(r.Packets().size(), 1u);
}

// The bounds below hold however slowly a loaded machine runs the threads: they compare what the
// thread did with what it would have done under the wrong rule, with room of a period or more.
TEST(SockThread, TheTimeoutKeepsItsPeriodUnderASteadyStream) {
    const uint32_t start = GetTickCount();
    Recorder r(40);
    auto sender = platform::UdpSocket::Open();
    ASSERT_TRUE(sender && sender->Bind({}));
    const auto wire = Wire(Packet(0, {}));
    // A datagram every 2 ms: were a datagram to restart the period, no time-out would come.
    while (r.Timeouts().size() < 5 && GetTickCount() - start < 20000) {
        sender->SendTo({{127, 0, 0, 1}, r.FinalPortUDP}, wire.data(), wire.size());
        Sleep(2);
    }
    const uint32_t elapsed = GetTickCount() - start;
    const auto timeouts = r.Timeouts();
    const auto packets = r.PacketTicks();
    ASSERT_GE(timeouts.size(), 5u);
    // The stream went on between the time-outs.
    for (size_t i = 0; i + 1 < 5; ++i)
        EXPECT_TRUE(std::any_of(packets.begin(), packets.end(),
                                [&](uint32_t t) {
                                    return int32_t(t - timeouts[i]) >= 0 &&
                                           int32_t(timeouts[i + 1] - t) >= 0;
                                }))
            << "no datagram between time-outs " << i << " and " << i + 1;
    // Nor do datagrams bring time-outs on early: at most one a period.
    EXPECT_LE(timeouts.size(), elapsed / 40 + 1);
}

TEST(SockThread, AForcedTimeoutRunsAtOnceAndStartsANewPeriod) {
    const uint32_t start = GetTickCount();
    Recorder r(1000);
    Sleep(400);
    r.ForceTimeout();
    ASSERT_TRUE(WaitUntil([&] { return r.Timeouts().size() == 1; }, 5000));
    const uint32_t forced = r.Timeouts()[0];
    // Before the first period ended, so it was the forced one.
    EXPECT_LT(forced - start, 1000u);
    ASSERT_TRUE(WaitUntil([&] { return r.Timeouts().size() == 2; }, 5000));
    // A new period from the forced time-out (1000 ms); the old one would have ended within
    // 600 ms of it.
    EXPECT_GE(r.Timeouts()[1] - forced, 800u);
}

TEST(SockThread, AShorterPeriodTakesEffectAtTheNextWait) {
    Recorder r(500);
    ASSERT_TRUE(WaitUntil([&] { return r.Timeouts().size() == 1; }, 5000));
    r.NextTimeout = 20;
    ASSERT_TRUE(WaitUntil([&] { return r.Timeouts().size() >= 6; }, 10000));
    const auto t = r.Timeouts();
    // Three periods of 20 ms take less than one of the old period.
    EXPECT_LT(t[5] - t[2], 500u) << "three periods of 20 ms";
}

TEST(SockThread, ATakenFixedPortFailsWithoutStartingTheLoop) {
    Recorder first;
    Recorder second(1000, true, first.FinalPortUDP);
    EXPECT_TRUE(second.ErrNoProto);
    EXPECT_FALSE(second.InitComplete);
    second.ShutDown(); // ends that thread too
    TPacket p = Packet(0, {});
    second.SendPacket(first.Loopback(), p); // counted, but there is no socket to send with
    EXPECT_EQ(second.StatPacketsSend, 1);
}

TEST(SockThread, BroadcastsGoToTheBroadcastAddressWhateverTheOwnPort) {
    Recorder listener;
    const TNetAddr saved = LanBroadcastAddr;
    EXPECT_EQ(saved, MakeNetAddr(255, 255, 255, 255, 27963));
    LanBroadcastAddr = listener.Loopback();
    {
        Recorder sender;
        EXPECT_EQ(sender.UDPBroadcast, listener.Loopback());
        TPacket p = Packet(0, {});
        sender.BroadcastPacket(p);
        ASSERT_TRUE(WaitUntil([&] { return listener.Packets().size() == 1; }));
    }
    LanBroadcastAddr = saved;
}

TEST(SockThread, ADisabledEndpointCallsNoHandlersAndOtherFamiliesAreNotSent) {
    class Quiet : public TPacketThread {
    public:
        Quiet() : TPacketThread(false, 10, true, 0) { Start(); }
        ~Quiet() override { ShutDown(); }
        std::atomic<int> calls{0};

    protected:
        void OnValidPacket(const TNetAddr&, const TPacket&, int32_t) override { ++calls; }
        void OnTimeout() override { ++calls; }
    } quiet;
    Recorder r;
    TPacket p = Packet(0, {});
    r.SendPacket(MakeNetAddr(127, 0, 0, 1, quiet.FinalPortUDP), p);
    ASSERT_TRUE(WaitUntil([&] { return quiet.StatPacketsRecv == 1; }));
    Sleep(40);
    EXPECT_EQ(quiet.calls, 0);

    TNetAddr empty;
    r.SendData(empty, 3, p.Raw.data());
    EXPECT_EQ(r.StatPacketsSend, 2);
    EXPECT_EQ(r.StatBytesSend, 8 + 3);
}

TEST(SockThread, AnErrorOnTheThreadIsLeftForTheMainLoop) {
    PSockException.Take();
    Recorder r;
    r.throwOnPacket = true;
    Recorder sender;
    TPacket p = Packet(0, {});
    sender.SendPacket(r.Loopback(), p);
    ASSERT_TRUE(WaitUntil([&] { return PSockException.Peek().has_value(); }));
    EXPECT_EQ(*PSockException.Peek(), "broken handler");
    try {
        RaisePendingThreadErrors();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Multiplayer fatal error:  broken handler");
    }
    // The crash report names the source by its slot.
    const auto& slots = ThreadErrorSlots();
    const auto slot = std::find_if(slots.begin(), slots.end(), [](const TThreadErrorSlot& s) {
        return s.slot == &PSockException;
    });
    ASSERT_NE(slot, slots.end());
    EXPECT_EQ(slot->name, "Multiplayer");
}

} // namespace
} // namespace kelm
