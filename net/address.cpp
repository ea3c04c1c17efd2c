// Address record print forms and the join code.
#include "net/address.h"

#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "core/startup/helpers.h"
#include "platform/net.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace kelm {

// Converts IPv4 address records to and from dotted text and the join code, and resolves host
// names. Parsing is lenient at first and then strict, since the record must print back as the
// given text. The join code writes the stored bytes in little-endian order, and WSAIDToWSA undoes
// exactly what GetWSAID did, so the two must change together.
TNetAddr GameZoneHostIP;

bool TNetAddr::IsZero() const {
    return *this == TNetAddr{};
}

TNetAddr MakeNetAddr(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port) {
    TNetAddr addr;
    addr.family = AF_INET_FAMILY;
    addr.address[0] = a;
    addr.address[1] = b;
    addr.address[2] = c;
    addr.address[3] = d;
    addr.SetPort(port);
    return addr;
}

std::string NetAddrToString(const TNetAddr& addr, bool withPort) {
    if (addr.family == 0) return std::string();
    KELM_ASSERT(addr.family == AF_INET_FAMILY);
    std::string s = std::to_string(addr.address[0]) + "." + std::to_string(addr.address[1]) + "." +
                    std::to_string(addr.address[2]) + "." + std::to_string(addr.address[3]);
    if (withPort) s += ":" + std::to_string(addr.Port());
    return s;
}

TNetAddr ParseIP(const std::string& text) {
    TNetAddr addr;
    addr.family = AF_INET_FAMILY;
    int32_t port = DEFAULT_GAME_PORT;
    std::string rest = text;
    std::string parts[4];
    for (int i = 0; i < 3; ++i) {
        const size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            parts[i] = rest;
            rest.clear();
            break;
        }
        parts[i] = rest.substr(0, dot);
        rest.erase(0, dot + 1);
    }
    const size_t colon = rest.find(':');
    parts[3] = rest.substr(0, colon);
    if (colon != std::string::npos) port = IntDef(rest.substr(colon + 1), DEFAULT_GAME_PORT);
    for (int i = 0; i < 4; ++i)
        addr.address[i] = static_cast<uint8_t>(IntDef(parts[i], 0) & 0xFF);
    if (port < 0 || port > 65535) return {};
    addr.SetPort(static_cast<uint16_t>(port));
    if (NetAddrToString(addr, true) != text && NetAddrToString(addr, false) != text) return {};
    return addr;
}

bool JeToUDP(const TNetAddr& p) {
    return p.family == AF_INET_FAMILY;
}

bool CompareWSA(const TNetAddr& a, const TNetAddr& b) {
    return a == b;
}

// Looks at the address bytes only, not the family; loopback (127.x.x.x) does not count.
bool IsLocal(const TNetAddr& addr) {
    const uint8_t* a = addr.address;
    return a[0] == 10 || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168);
}

bool ResolveIP(const std::string& txtAddr, TNetAddr& addr, uint16_t port) {
    // Set before resolving, so after a failure addr still holds the family and port and IsZero is
    // false; callers have to use the returned value.
    addr = TNetAddr{};
    addr.family = AF_INET_FAMILY;
    addr.SetPort(port);
    if (auto e = platform::ResolveIPv4(txtAddr, port))
        std::copy(std::begin(e->address), std::end(e->address), addr.address);
    return addr.address[0] | addr.address[1] | addr.address[2] | addr.address[3];
}

std::string GetWSAID(const TNetAddr& addr, const std::function<uint8_t()>& randomByte) {
    const unsigned portField = addr.port[0] | addr.port[1] << 8;
    const unsigned long addressField = static_cast<unsigned long>(addr.address[0]) |
                                       static_cast<unsigned long>(addr.address[1]) << 8 |
                                       static_cast<unsigned long>(addr.address[2]) << 16 |
                                       static_cast<unsigned long>(addr.address[3]) << 24;
    char buf[32];
    // Two separate statements fix the order of the draws, which would be unspecified among the
    // arguments of one call.
    const unsigned r1 = randomByte();
    const unsigned r2 = randomByte();
    std::snprintf(buf, sizeof(buf), "%04X%02X%08lX%02X%04X", portField, r1 & 0xFF, addressField,
                  r2 & 0xFF, static_cast<unsigned>(addr.family));
    return buf;
}

std::string GetWSAID(const TNetAddr& addr) {
    // Not the simulation's stream: the join code's filler digits must not move game randomness.
    static thread_local std::mt19937 joinCodeFiller{std::random_device{}()};
    return GetWSAID(addr, [] { return static_cast<uint8_t>(joinCodeFiller() & 0xFF); });
}

TNetAddr WSAIDToWSA(const std::string& code) {
    auto digit = [&](size_t i) -> uint32_t {
        const char c = code[i];
        if (c >= '0' && c <= '9') return uint32_t(c - '0');
        if (c >= 'A' && c <= 'F') return uint32_t(c - 'A' + 10);
        if (c >= 'a' && c <= 'f') return uint32_t(c - 'a' + 10);
        throw Exception("'" + code + "' is not a valid room code");
    };
    // The length is tested first because digit indexes the text without a bounds check.
    if (code.size() != 20) throw Exception("'" + code + "' is not a valid room code");
    auto field = [&](size_t first, size_t count) {
        uint32_t v = 0;
        for (size_t i = first; i < first + count; ++i)
            v = v << 4 | digit(i);
        return v;
    };
    // Every digit is checked, the random ones too: a code is a whole word of the lobby.
    for (size_t i = 0; i < code.size(); ++i)
        digit(i);
    TNetAddr addr;
    const uint32_t port = field(0, 4), address = field(6, 8);
    // The low byte goes back to the first place: 3B6D gives port[0] = 6D and port[1] = 3B, which
    // Port() reads as 27963.
    addr.port[0] = uint8_t(port & 0xFF);
    addr.port[1] = uint8_t(port >> 8);
    for (size_t i = 0; i < 4; ++i)
        addr.address[i] = uint8_t(address >> (8 * i) & 0xFF);
    addr.family = uint16_t(field(16, 4));
    return addr;
}

} // namespace kelm
