// UDP sockets and wake events over loopback only.
#include "platform/clock.h"
#include "platform/net.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace kelm::platform {
namespace {

// Sends datagrams between sockets of this process and waits on sockets and wake events through the
// same WaitForAny, which gives the index of a ready handle or -1 on timeout. Bound makes
// non-blocking sockets on port 0, so the system picks a free port and parallel runs don't collide.
// Loopback reads that port back to make an address the other socket can send to.
const Ipv4Endpoint AnyPort{{0, 0, 0, 0}, 0};

std::unique_ptr<UdpSocket> Bound() {
    auto s = UdpSocket::Open();
    EXPECT_TRUE(s && s->Bind(AnyPort) && s->SetNonBlocking());
    return s;
}

Ipv4Endpoint Loopback(const UdpSocket& s) {
    return {{127, 0, 0, 1}, s.LocalEndpoint()->port};
}

TEST(PlatformNet, DatagramsTravelOverLoopbackWithTheirSender) {
    auto a = Bound();
    auto b = Bound();
    ASSERT_NE(a->LocalEndpoint()->port, 0);
    const std::vector<uint8_t> data{1, 2, 3, 4, 5};
    ASSERT_TRUE(a->SendTo(Loopback(*b), data.data(), data.size()));
    const int handles[] = {b->Handle()};
    // The socket doesn't block, so a receive without this wait could come back empty before the
    // datagram is there.
    ASSERT_EQ(WaitForAny(handles, 1, 2000), 0);
    uint8_t buffer[16];
    auto got = b->ReceiveFrom(buffer, sizeof buffer);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + got->size), data);
    EXPECT_FALSE(got->truncated);
    EXPECT_EQ(got->from, Loopback(*a));
    EXPECT_FALSE(b->ReceiveFrom(buffer, sizeof buffer)) << "nothing more waits";
}

TEST(PlatformNet, AnOversizedDatagramIsKnownAsTruncated) {
    auto a = Bound();
    auto b = Bound();
    std::vector<uint8_t> big(3000, 7);
    ASSERT_TRUE(a->SendTo(Loopback(*b), big.data(), big.size()));
    const int handles[] = {b->Handle()};
    ASSERT_EQ(WaitForAny(handles, 1, 2000), 0);
    std::vector<uint8_t> buffer(2000);
    auto got = b->ReceiveFrom(buffer.data(), buffer.size());
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->truncated);
    // The size counts the bytes stored in the buffer, not the 3000 sent.
    EXPECT_EQ(got->size, 2000u);
}

TEST(PlatformNet, APortAlreadyBoundCannotBeBoundAgain) {
    auto a = Bound();
    auto b = UdpSocket::Open();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->SetBroadcast(true));
    EXPECT_FALSE(b->Bind({{0, 0, 0, 0}, a->LocalEndpoint()->port}));
}

TEST(PlatformNet, WaitReturnsTheLowestSignalledEventOrTimesOut) {
    auto e0 = WakeEvent::Create();
    auto e1 = WakeEvent::Create();
    const int handles[] = {e0->Handle(), e1->Handle()};
    const uint32_t t0 = GetTickCount();
    EXPECT_EQ(WaitForAny(handles, 2, 30), -1);
    // Leaves slack of 5 for a coarse clock; the unsigned difference stays right if the counter
    // wraps.
    EXPECT_GE(GetTickCount() - t0, 25u);
    e1->Signal();
    EXPECT_EQ(WaitForAny(handles, 2, 1000), 1);
    e0->Signal();
    EXPECT_EQ(WaitForAny(handles, 2, 1000), 0);
    EXPECT_TRUE(e0->Reset());
    EXPECT_FALSE(e0->Reset()) << "auto-reset: one signal, one wake";
    // Waiting doesn't clear an event: e1 is still set from its first Signal, though an earlier
    // wait returned it.
    EXPECT_EQ(WaitForAny(handles, 2, 1000), 1);
    EXPECT_TRUE(e1->Reset());
    // Both events are clear by now, so the wait below can return 1 only through this thread's
    // signal.
    std::thread later([&] {
        Sleep(20);
        e1->Signal();
    });
    EXPECT_EQ(WaitForAny(handles, 2, 5000), 1);
    later.join();
}

TEST(PlatformNet, DottedAddressesResolveToThemselves) {
    auto e = ResolveIPv4("127.0.0.1", 27963);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, (Ipv4Endpoint{{127, 0, 0, 1}, 27963}));
}

} // namespace
} // namespace kelm::platform
