// Builds expected payload bytes field by field, written out from the protocol's tables (and not
// from the codec's own layouts), so the tests compare the codec against the documented offsets.
#pragma once

#include "net/address.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kelm::test {

class Lay {
public:
    Lay& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Lay& i8(int8_t v) { return u8(uint8_t(v)); }
    Lay& b1(bool v) { return u8(v ? 1 : 0); }
    Lay& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Lay& i16(int16_t v) { return u16(uint16_t(v)); }
    Lay& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Lay& i32(int32_t v) { return u32(uint32_t(v)); }
    Lay& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // A short string in a field of the given capacity: length, characters, zeros.
    Lay& str(const std::string& s, size_t capacity) {
        u8(uint8_t(s.size()));
        for (char c : s)
            u8(uint8_t(c));
        return zeros(capacity - s.size());
    }
    // A socket address: family little-endian, then port and address in network order.
    Lay& addr(const TNetAddr& a) {
        u16(a.family).u8(a.port[0]).u8(a.port[1]);
        for (uint8_t x : a.address)
            u8(x);
        return zeros(8);
    }
    Lay& zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    Lay& raw(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    size_t size() const { return b.size(); }

    std::vector<uint8_t> b;
};

} // namespace kelm::test
