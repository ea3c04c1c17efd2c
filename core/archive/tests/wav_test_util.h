// Builds small RIFF WAVE files in memory for the sound entry tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelm::test {

// Describes a test file. The constructor lets tests write a shape as a short brace list in which
// trailing values may be left out.
struct WavShape {
    int channels = 1;
    int bits = 16;
    int rate = 22050;
    // Counts bytes, not samples: 5000 is 2500 samples in 16-bit mono.
    int dataBytes = 5000;
    // Bytes beyond the first 16 are written as zeros.
    int fmtSize = 16;
    std::vector<uint32_t> cuePoints; // sample positions
    bool emptyCue = false;           // a "cue " chunk without points
    bool listBeforeData = false;     // a LIST chunk between fmt and data

    WavShape(int ch = 1, int b = 16, int r = 22050, int bytes = 5000, int fmt = 16,
             std::vector<uint32_t> cues = {}, bool noPoints = false, bool list = false)
        : channels(ch), bits(b), rate(r), dataBytes(bytes), fmtSize(fmt),
          cuePoints(std::move(cues)), emptyCue(noPoints), listBeforeData(list) {}
};

// Appends the low byte first, as RIFF stores its numbers, whatever the byte order of the machine.
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void PutTag(std::vector<uint8_t>& v, const char* t) {
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(t[i]));
}

// A smooth two-tone signal, so that ADPCM can follow it closely.
inline int16_t Sample(int i, int channel) {
    // Time is reckoned at 22050 Hz whatever rate the shape names. The peaks add up to at most
    // 12000, so the value fits 16 bits, and the channel number shifts the phase so that left and
    // right differ.
    const double t = double(i) / 22050.0;
    return int16_t(9000.0 * std::sin(2 * M_PI * 440.0 * t + channel) +
                   3000.0 * std::sin(2 * M_PI * 97.0 * t));
}

// Writes the chunks in the order RIFF, fmt, LIST, data, cue. Cue points come after the samples,
// where the parser looks for them.
inline std::vector<uint8_t> MakeWav(const WavShape& s) {
    std::vector<uint8_t> v;
    PutTag(v, "RIFF");
    Put32(v, 0); // patched below
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, uint32_t(s.fmtSize));
    const int align = s.channels * s.bits / 8;
    Put16(v, 1);
    Put16(v, uint16_t(s.channels));
    Put32(v, uint32_t(s.rate));
    Put32(v, uint32_t(s.rate * align));
    Put16(v, uint16_t(align));
    Put16(v, uint16_t(s.bits));
    for (int i = 16; i < s.fmtSize; ++i)
        v.push_back(0);
    if (s.listBeforeData) {
        PutTag(v, "LIST");
        Put32(v, 6);
        PutTag(v, "INFO");
        Put16(v, 0);
    }
    PutTag(v, "data");
    Put32(v, uint32_t(s.dataBytes));
    if (s.bits == 16) {
        // Samples alternate between channels: in stereo, value 5 is frame 2 of channel 1.
        for (int i = 0; i < s.dataBytes / 2; ++i)
            Put16(v, uint16_t(Sample(i / s.channels, i % s.channels)));
        // The loop writes whole samples only, so an odd size needs one more byte to match the
        // chunk's declared length.
        if (s.dataBytes % 2) v.push_back(0);
    } else {
        for (int i = 0; i < s.dataBytes; ++i)
            v.push_back(uint8_t(128 + Sample(i, 0) / 256));
    }
    if (!s.cuePoints.empty() || s.emptyCue) {
        PutTag(v, "cue ");
        // The body is a 4-byte count and 24 bytes for each point, so an empty cue chunk has size
        // 4.
        Put32(v, uint32_t(4 + 24 * s.cuePoints.size()));
        Put32(v, uint32_t(s.cuePoints.size()));
        for (size_t i = 0; i < s.cuePoints.size(); ++i) {
            Put32(v, uint32_t(i + 1));
            Put32(v, s.cuePoints[i]);
            PutTag(v, "data");
            Put32(v, 0);
            Put32(v, 0);
            Put32(v, s.cuePoints[i]);
        }
    }
    // The size is known only now; it leaves out the tag and the size field themselves.
    const uint32_t riff = uint32_t(v.size() - 8);
    for (int i = 0; i < 4; ++i)
        v[4 + i] = uint8_t(riff >> (8 * i));
    return v;
}

} // namespace kelm::test
