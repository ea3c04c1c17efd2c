// CRC-32 (crc32.h). On x86-64 processors with PCLMULQDQ, runs of 16-byte blocks are folded four
// at a time with carry-less multiplications and reduced by Barrett's method (Gopal, Ozturk et
// al., "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ Instruction", Intel 2009);
// the constants are the paper's for the bit-reflected polynomial. The rest goes through zlib.
#include "core/archive/crc32.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelm {

uint32_t Crc32Portable(uint32_t crc, const uint8_t* data, size_t length) {
    return uint32_t(crc32_z(crc, data, length));
}

#if defined(__x86_64__)

namespace {

// The folding needs four blocks to start with.
constexpr size_t FoldMinimum = 64;

#define KELM_CLMUL __attribute__((target("pclmul,sse4.1")))

KELM_CLMUL inline __m128i Load(const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The block `x` moved forward by the constant's distance and added to `next`.
KELM_CLMUL inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// The CRC register (not inverted) after `length` bytes, a multiple of 16 of at least 64.
KELM_CLMUL uint32_t FoldBlocks(const uint8_t* p, size_t length, uint32_t reg) {
    // x^(4*128+64) mod P, x^(4*128) mod P: the distance of a four-block fold.
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    // x^(128+64) mod P, x^128 mod P: the distance of a one-block fold.
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    // x^64 mod P.
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    // P and the Barrett constant floor(x^64 / P), both reflected.
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(int(reg)));
    __m128i x2 = Load(p + 16);
    __m128i x3 = Load(p + 32);
    __m128i x4 = Load(p + 48);
    p += 64;
    length -= 64;
    for (; length >= 64; p += 64, length -= 64) {
        x1 = Fold(x1, k1k2, Load(p));
        x2 = Fold(x2, k1k2, Load(p + 16));
        x3 = Fold(x3, k1k2, Load(p + 32));
        x4 = Fold(x4, k1k2, Load(p + 48));
    }
    x1 = Fold(x1, k3k4, x2);
    x1 = Fold(x1, k3k4, x3);
    x1 = Fold(x1, k3k4, x4);
    for (; length >= 16; p += 16, length -= 16)
        x1 = Fold(x1, k3k4, Load(p));

    // 128 bits to 64, then to 32 by Barrett reduction.
    __m128i x2r = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2r);
    x2r = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, low32);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k5, 0x00), x2r);
    x2r = _mm_and_si128(x1, low32);
    x2r = _mm_clmulepi64_si128(x2r, poly, 0x10);
    x2r = _mm_and_si128(x2r, low32);
    x2r = _mm_clmulepi64_si128(x2r, poly, 0x00);
    x1 = _mm_xor_si128(x1, x2r);
    return uint32_t(_mm_extract_epi32(x1, 1));
}

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

} // namespace

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t length) {
    if (length >= FoldMinimum && HasCarrylessMultiply()) {
        const size_t blocks = length & ~size_t(15);
        crc = ~FoldBlocks(data, blocks, ~crc);
        data += blocks;
        length -= blocks;
    }
    return length ? Crc32Portable(crc, data, length) : crc;
}

#else

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t length) {
    return Crc32Portable(crc, data, length);
}

#endif

} // namespace kelm
