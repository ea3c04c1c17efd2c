// Address record print forms and the join code.
#include "net/address.h"

#include <cstdio>
#include <random>

namespace kelm {

TNetAddr GameZoneHostIP;

bool TNetAddr::IsZero() const {
    return *this == TNetAddr{};
}

std::string NetAddrToString(const TNetAddr& addr, bool withPort) {
    if (addr.IsZero()) return std::string();
    std::string s = std::to_string(addr.address[0]) + "." + std::to_string(addr.address[1]) + "." +
                    std::to_string(addr.address[2]) + "." + std::to_string(addr.address[3]);
    if (withPort) s += ":" + std::to_string(addr.Port());
    return s;
}

std::string GetWSAID(const TNetAddr& addr, const std::function<uint8_t()>& randomByte) {
    const unsigned portField = addr.port[0] | addr.port[1] << 8;
    const unsigned long addressField = static_cast<unsigned long>(addr.address[0]) |
                                       static_cast<unsigned long>(addr.address[1]) << 8 |
                                       static_cast<unsigned long>(addr.address[2]) << 16 |
                                       static_cast<unsigned long>(addr.address[3]) << 24;
    char buf[32];
    const unsigned r1 = randomByte();
    const unsigned r2 = randomByte();
    std::snprintf(buf, sizeof(buf), "%04X%02X%08lX%02X%04X", portField, r1 & 0xFF, addressField,
                  r2 & 0xFF, static_cast<unsigned>(addr.family));
    return buf;
}

std::string GetWSAID(const TNetAddr& addr) {
    // Not the simulation's stream: the join code's filler digits must not move game randomness.
    static thread_local std::mt19937 engine{std::random_device{}()};
    return GetWSAID(addr, [] { return static_cast<uint8_t>(engine() & 0xFF); });
}

} // namespace kelm
