// The room's restriction strings; see restrictions.h.
#include "net/restrictions.h"

namespace kelm {

// Packs and unpacks a room's allow flags: MakeRestrictionString starts from all bits set and
// clears one for each '0' flag, and ReadRestrictions turns a stored string back into one flag per
// entry.
std::string MakeRestrictionString(int32_t count, const std::string& flags) {
    const uint32_t n = uint32_t(count) & 0xFFFF;
    std::string s(n / 8 + 3, char(0xFF));
    s[0] = char(n & 0xFF);
    s[1] = char(n >> 8);
    // With count 10, a '0' at flags[9] clears bit 1 of s[3], leaving 0xFD.
    for (uint32_t i = 0; i < n && i < flags.size(); ++i)
        if (flags[i] == '0') s[2 + i / 8] = char(uint8_t(s[2 + i / 8]) & ~(1u << (i % 8)));
    return s;
}

TRestrictions ReadRestrictions(const std::string& stored) {
    TRestrictions r;
    if (stored.size() < 2) return r;
    const int32_t n = int32_t(uint8_t(stored[0]) | uint8_t(stored[1]) << 8);
    r.Count = n;
    r.Allowed.resize(size_t(n), true);
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = 2 + size_t(i) / 8;
        if (at < stored.size()) r.Allowed[size_t(i)] = (uint8_t(stored[at]) >> (i % 8) & 1) != 0;
    }
    return r;
}

} // namespace kelm
