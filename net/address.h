// The address record of the multiplayer layer (an IPv4 socket address as the Windows socket
// layer stores it), its two print forms and the 20-digit join code that the lobby scripts pass
// around. GameZoneHostIP is the server a join given on the command line goes to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

constexpr uint16_t AF_INET_FAMILY = 2;
constexpr uint16_t DEFAULT_GAME_PORT = 27963;

// Kept field by field in network byte order, as the socket layer holds it: the port's and the
// address's first byte is the most significant one. The whole 16-byte record (with its 8 filler
// bytes) is what the wire carries and what two addresses are compared by. An all-zero record is
// the empty address.
struct TNetAddr {
    uint16_t family = 0;
    uint8_t port[2] = {0, 0}; // network byte order
    uint8_t address[4] = {0, 0, 0, 0};
    uint8_t zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    uint16_t Port() const { return static_cast<uint16_t>(port[0] << 8 | port[1]); }
    void SetPort(uint16_t p) {
        port[0] = static_cast<uint8_t>(p >> 8);
        port[1] = static_cast<uint8_t>(p & 0xFF);
    }
    bool IsZero() const;
    bool operator==(const TNetAddr&) const = default;
};

// The multiplayer layer's name for the same record.
using TWinsockAddr = TNetAddr;

// An IPv4 record with the address written as its four numbers and the port in host order.
TNetAddr MakeNetAddr(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port);

// The server to join, filled by ParseZoneIP.
extern TNetAddr GameZoneHostIP;

// "a.b.c.d", with the flag followed by ":" and the port; empty for the empty family (0). Callers
// pass only IPv4 or empty records; another family is a program error (an assertion failure).
std::string NetAddrToString(const TNetAddr& addr, bool withPort);

// "a.b.c.d" or "a.b.c.d:port" (port 27963 when none follows or it is not a number; a part that
// is not a number reads as 0) as an IPv4 record; the all-zero record when the result does not
// print back as the text in either form (a host name, a part above 255, a bad port).
TNetAddr ParseIP(const std::string& text);

// The family is IPv4.
bool JeToUDP(const TNetAddr& p);
// All 16 bytes equal.
bool CompareWSA(const TNetAddr& a, const TNetAddr& b);
// A private IPv4 address: 10.x.x.x, 172.16.x.x to 172.31.x.x, 192.168.x.x.
bool IsLocal(const TNetAddr& addr);
// Fills addr with IPv4, the port and the first IPv4 address the system resolves the text to (a
// dotted address is itself), else address 0; whether the address is non-zero. Blocks while the
// name is resolved.
bool ResolveIP(const std::string& txtAddr, TNetAddr& addr, uint16_t port);

// The join code: 20 upper-case hexadecimal digits: 4 of the port field as stored, 2 random, 8 of
// the address field as stored, 2 random, 4 of the family field. "As stored" is the field read as
// a little-endian number, as the Windows build read it from memory.
std::string GetWSAID(const TNetAddr& addr);
// The same with the random digits from the given source (values 0..255); for tests.
std::string GetWSAID(const TNetAddr& addr, const std::function<uint8_t()>& randomByte);
// The address a join code stands for: the record zeroed, then the port from digits 1-4, the
// address from digits 7-14 and the family from digits 17-20, each read as hexadecimal; the
// random digits are not read. A code that is not 20 hexadecimal digits raises an Exception
// naming it ("'<code>' is not a valid room code").
TNetAddr WSAIDToWSA(const std::string& code);

} // namespace kelm
