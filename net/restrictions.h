// The building and technology restriction strings of a room: a 16-bit little-endian count n,
// then n div 8 + 1 bytes of bits, entry i at byte i div 8, bit i mod 8 (bit 0 the lowest); a set
// bit allows the entry. The room's host stores what it is sent into a 52-byte field, so a
// string never holds more than 50 bytes of bits (400 entries); the empty string holds none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr size_t RestrictionFieldSize = 52;

// The string the host is sent for count entries (cut to 16 bits): every entry allowed, then the
// entry i whose flag character i + 1 is "0" cleared (a missing character leaves it allowed).
std::string MakeRestrictionString(int32_t count, const std::string& flags);

// What a stored restriction string says: the entry count and one flag per entry. A count that
// names more bits than the string holds reads the missing ones as allowed, so a short string
// from a peer never reads past its end.
struct TRestrictions {
    int32_t Count = 0;
    std::vector<bool> Allowed;
};
TRestrictions ReadRestrictions(const std::string& stored);

} // namespace kelm
