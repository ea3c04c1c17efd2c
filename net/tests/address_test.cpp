// Address print forms and the join code.
#include "core/diag/assertion.h"
#include "net/address.h"

#include <cctype>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Checks how network addresses are printed, encoded as join codes, classified, compared and
// resolved from dotted text. The first tests build addresses field by field with this helper, the
// later ones through MakeNetAddr. Expected values are written out in full, so a change of byte
// order or layout shows up at once.
TNetAddr Make(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port) {
    TNetAddr addr;
    addr.family = AF_INET_FAMILY;
    addr.address[0] = a;
    addr.address[1] = b;
    addr.address[2] = c;
    addr.address[3] = d;
    addr.SetPort(port);
    return addr;
}

TEST(NetAddress, PrintForms) {
    TNetAddr addr = Make(10, 0, 0, 5, 2000);
    EXPECT_EQ(NetAddrToString(addr, false), "10.0.0.5");
    EXPECT_EQ(NetAddrToString(addr, true), "10.0.0.5:2000");
    EXPECT_EQ(NetAddrToString(Make(255, 254, 1, 0, 65535), true), "255.254.1.0:65535");
    // An address left at its defaults prints as empty text, with or without the port, and does not
    // raise an error.
    EXPECT_EQ(NetAddrToString(TNetAddr{}, true), "");
    EXPECT_EQ(NetAddrToString(TNetAddr{}, false), "");
}

TEST(NetAddress, JoinCodeHoldsTheFieldsAsStoredAroundTwoRandomPairs) {
    TNetAddr addr = Make(10, 0, 0, 5, 27963); // port 0x6D3B
    uint8_t next = 0xA1;
    std::string code = GetWSAID(addr, [&] { return next++; });
    EXPECT_EQ(code, "3B6DA10500000AA20002");
    // With real randomness only the filler digits change.
    std::string real = GetWSAID(addr);
    ASSERT_EQ(real.size(), 20u);
    for (char c : real)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << real;
    EXPECT_EQ(real.substr(0, 4), "3B6D");
    EXPECT_EQ(real.substr(6, 8), "0500000A");
    EXPECT_EQ(real.substr(16), "0002");
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST(NetAddress, PrivateAddressesAreLocal) {
    struct Case {
        uint8_t a, b, c, d;
        bool local;
    } cases[] = {
        {10, 0, 0, 1, true},       {10, 255, 255, 255, true}, {172, 16, 0, 0, true},
        {172, 31, 255, 255, true}, {172, 32, 0, 1, false},    {172, 15, 255, 255, false},
        {192, 168, 0, 1, true},    {192, 169, 0, 1, false},   {11, 0, 0, 1, false},
        {127, 0, 0, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLocal(MakeNetAddr(c.a, c.b, c.c, c.d, 1)), c.local)
            << int(c.a) << "." << int(c.b) << "." << int(c.c) << "." << int(c.d);
}

TEST(NetAddress, ComparisonTakesAllSixteenBytesAndOnlyIpv4IsUdp) {
    TNetAddr a = MakeNetAddr(10, 0, 0, 5, 27963);
    TNetAddr b = a;
    EXPECT_TRUE(CompareWSA(a, b));
    // The last of the sixteen bytes, after family, port and address, so a comparison that skipped
    // the padding would fail here.
    b.zero[7] = 1;
    EXPECT_FALSE(CompareWSA(a, b));
    EXPECT_TRUE(JeToUDP(a));
    EXPECT_FALSE(JeToUDP(TNetAddr{}));
    EXPECT_EQ(NetAddrToString(a, true), "10.0.0.5:27963");
    TNetAddr odd = a;
    // A family that is neither unset nor IPv4 is an assertion failure, unlike the empty text of a
    // default address.
    odd.family = 23;
    EXPECT_THROW(NetAddrToString(odd, false), EAssertionFailed);
}

TEST(NetAddress, DottedAddressesResolveToThemselves) {
    TNetAddr addr;
    EXPECT_TRUE(ResolveIP("127.0.0.1", addr, 27963));
    EXPECT_EQ(addr, MakeNetAddr(127, 0, 0, 1, 27963));
    // The all-zero address reports failure, yet the output still receives the address and port.
    EXPECT_FALSE(ResolveIP("0.0.0.0", addr, 5));
    EXPECT_EQ(addr, MakeNetAddr(0, 0, 0, 0, 5));
}

} // namespace
} // namespace kelm
