// IMA ADPCM coder and decoder of the sound entries. Samples are signed 16-bit, codes 4 bits, two
// to a byte with the earlier sample in the high nibble. A block carries the coder state of both
// channels after it, so a stream can be decoded block by block from its start.
#pragma once

#include <cstdint>

namespace kelm {

// One channel's coder state, stored in 3 bytes: predictor then step index.
struct TDecoderState {
    int16_t valprev = 0;
    uint8_t index = 0;
};

constexpr int DECODER_STATE_BYTES = 3;

// One channel: n samples read from (or written to) every `stride`-th 16-bit value.
void Encoder2(const int16_t* input, uint8_t* output, int n, TDecoderState& state, int stride);
void Decoder2(const uint8_t* input, int16_t* output, int n, TDecoderState& state, int stride);

// A block of n 16-bit values. Mono codes them into n/2 bytes with Stav1. Stereo codes the left
// (even) values with Stav1 into the first n/4 bytes and the right ones with Stav2 into the next
// n/4; n must then be a multiple of 4 so that both halves are whole bytes.
void CallEncoder(const int16_t* source, uint8_t* dest, int n, TDecoderState& Stav1,
                 TDecoderState& Stav2, bool Stereo);
void CallDecoder(const uint8_t* source, int16_t* dest, int n, TDecoderState& Stav1,
                 TDecoderState& Stav2, bool Stereo);

} // namespace kelm
