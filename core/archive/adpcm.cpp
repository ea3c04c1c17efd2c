// IMA ADPCM with the published step and index tables, integer arithmetic only.
#include "core/archive/adpcm.h"

#include "core/diag/assertion.h"

#include <algorithm>

namespace kelm {

namespace {

// The sign bit, 8, does not matter here, so both halves are equal: sizes 0 to 3 shrink the step, 4
// to 7 enlarge it.
constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Applies one code to the predictor and step index; shared by both directions so that the
// coder's prediction always matches what the decoder will compute.
inline void Step(int code, int& valpred, int& index) {
    // Each shift is cut on its own, so one multiplication would round differently and break
    // existing data. With step 16 and code 5 the change is 2 + 16 + 4 = 22, and the index rises
    // from 8 to 12.
    const int step = kStepTable[index];
    int vpdiff = step >> 3;
    if (code & 4) vpdiff += step;
    if (code & 2) vpdiff += step >> 1;
    if (code & 1) vpdiff += step >> 2;
    valpred = (code & 8) ? valpred - vpdiff : valpred + vpdiff;
    valpred = std::clamp(valpred, -32768, 32767);
    index = std::clamp(index + kIndexTable[code], 0, 88);
}

} // namespace

void Encoder2(const int16_t* input, uint8_t* output, int n, TDecoderState& state, int stride) {
    int valpred = state.valprev;
    int index = std::clamp<int>(state.index, 0, 88);
    for (int i = 0; i < n; ++i) {
        // The difference is taken from the decoder's prediction, not the previous sample, so
        // coding errors do not pile up.
        int diff = input[i * stride] - valpred;
        int code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        // From predictor 0 and index 0, sample 20 meets steps 7, 3 and 1 and sets all three bits:
        // code 7. Step then moves the predictor to 11 and the index to 8.
        int step = kStepTable[index];
        if (diff >= step) {
            code |= 4;
            diff -= step;
        }
        step >>= 1;
        if (diff >= step) {
            code |= 2;
            diff -= step;
        }
        step >>= 1;
        if (diff >= step) code |= 1;
        Step(code, valpred, index);
        // The first code of a pair is assigned to the high half and clears the low one, so the
        // output needs no zeroing and an odd count leaves the last low half 0.
        if (i % 2 == 0)
            output[i / 2] = static_cast<uint8_t>(code << 4);
        else
            output[i / 2] |= static_cast<uint8_t>(code);
    }
    // Handing the state back lets the next block carry on from here.
    state.valprev = static_cast<int16_t>(valpred);
    state.index = static_cast<uint8_t>(index);
}

void Decoder2(const uint8_t* input, int16_t* output, int n, TDecoderState& state, int stride) {
    int valpred = state.valprev;
    // A state read from a damaged block may hold any index; keep the table look-up in range.
    int index = std::clamp<int>(state.index, 0, 88);
    for (int i = 0; i < n; ++i) {
        // High half first, the order in which Encoder2 packs.
        const int code = (i % 2 == 0) ? (input[i / 2] >> 4) : (input[i / 2] & 0x0F);
        Step(code, valpred, index);
        output[i * stride] = static_cast<int16_t>(valpred);
    }
    state.valprev = static_cast<int16_t>(valpred);
    state.index = static_cast<uint8_t>(index);
}

void CallEncoder(const int16_t* source, uint8_t* dest, int n, TDecoderState& Stav1,
                 TDecoderState& Stav2, bool Stereo) {
    if (!Stereo) {
        Encoder2(source, dest, n, Stav1, 1);
        return;
    }
    // `n` counts the samples of both channels. Each channel must fill n / 4 whole bytes: 8 samples
    // give bytes 0 and 1 to the first, 2 and 3 to the second. With 6, the two would share a byte.
    KELM_ASSERT(n % 4 == 0);
    Encoder2(source, dest, n / 2, Stav1, 2);
    Encoder2(source + 1, dest + n / 4, n / 2, Stav2, 2);
}

void CallDecoder(const uint8_t* source, int16_t* dest, int n, TDecoderState& Stav1,
                 TDecoderState& Stav2, bool Stereo) {
    if (!Stereo) {
        Decoder2(source, dest, n, Stav1, 1);
        return;
    }
    KELM_ASSERT(n % 4 == 0);
    Decoder2(source, dest, n / 2, Stav1, 2);
    // The second half of the bytes goes to the odd output positions, which interleaves the
    // channels again.
    Decoder2(source + n / 4, dest + 1, n / 2, Stav2, 2);
}

} // namespace kelm
