// Field-by-field reading and writing of the toolkit's little-endian binary records. The reader
// walks a block whose size the caller has checked for the whole record; the writer appends.
#pragma once

#include "core/text/little_endian.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kelm {

class TRecordReader {
public:
    TRecordReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool Has(size_t n) const { return size_t(end_ - p_) >= n; }
    uint8_t U8() { return *p_++; }
    int8_t I8() { return static_cast<int8_t>(*p_++); }
    uint16_t U16() {
        const uint16_t v = Get16(p_);
        p_ += 2;
        return v;
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        const uint32_t v = Get32(p_);
        p_ += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    void Bytes(void* out, size_t n) {
        std::memcpy(out, p_, n);
        p_ += n;
    }
    void Skip(size_t n) { p_ += n; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

class TRecordWriter {
public:
    std::vector<uint8_t> Data;
    void U8(uint8_t v) { Data.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        Data.insert(Data.end(), b, b + n);
    }
    void Zeros(size_t n) { Data.insert(Data.end(), n, 0); }
    // A short string in a field of capacity characters: length byte, text, zero padding.
    void ShortString(const std::string& s, size_t capacity) {
        const size_t n = s.size() < capacity ? s.size() : capacity;
        U8(uint8_t(n));
        Bytes(s.data(), n);
        Zeros(capacity - n);
    }
};

// A short string read from a field of capacity characters (the length byte capped to it).
inline std::string ReadShortString(TRecordReader& r, size_t capacity) {
    size_t n = r.U8();
    std::string s(capacity, '\0');
    r.Bytes(s.data(), capacity);
    if (n > capacity) n = capacity;
    s.resize(n);
    return s;
}

} // namespace kelm
