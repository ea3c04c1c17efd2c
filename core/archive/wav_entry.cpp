// Sound entries: header layout, source parsing, loop markers, block coding and decoding.
#include "core/archive/wav_entry.h"

#include "core/text/ascii_text.h"
#include "core/text/little_endian.h"

#include <algorithm>
#include <cstring>

namespace kelm {

// Reads 16 bytes at fixed offsets without a length check, so the caller must have made sure they
// are there.
TWaveFormat ReadWaveFormat(const uint8_t* p) {
    TWaveFormat f;
    f.wFormatTag = Get16(p);
    f.nChannels = Get16(p + 2);
    f.nSamplesPerSec = Get32(p + 4);
    f.nAvgBytesPerSec = Get32(p + 8);
    f.nBlockAlign = Get16(p + 12);
    f.wBitsPerSample = Get16(p + 14);
    return f;
}

namespace {

void WriteFormat(uint8_t* p, const TWaveFormat& f) {
    Put16(p, f.wFormatTag);
    Put16(p + 2, f.nChannels);
    Put32(p + 4, f.nSamplesPerSec);
    Put32(p + 8, f.nAvgBytesPerSec);
    Put16(p + 12, f.nBlockAlign);
    Put16(p + 14, f.wBitsPerSample);
}

// Each channel takes three bytes, a 16-bit predictor and a step index, left at 0 and right at 3.
// The cast brings back the sign: 0xFFFF is -1. Both states are present in mono blocks too.
void LoadState(const uint8_t* p, TDecoderState state[2]) {
    for (int c = 0; c < 2; ++c) {
        state[c].valprev = static_cast<int16_t>(Get16(p + 3 * c));
        state[c].index = p[3 * c + 2];
    }
}

void StoreState(uint8_t* p, const TDecoderState state[2]) {
    for (int c = 0; c < 2; ++c) {
        Put16(p + 3 * c, static_cast<uint16_t>(state[c].valprev));
        p[3 * c + 2] = state[c].index;
    }
}

} // namespace

// Reads the 58-byte stored header. Its first 44 bytes lie as in a plain WAV header; the fields
// after them are packed, so the markers sit at odd offsets and are read byte by byte instead of
// through a struct. Neither length nor contents are checked here.
TWavHdr TWavHdr::Read(const uint8_t* p) {
    TWavHdr h;
    h.RIFF = Get32(p);
    h.SomeSize = Get32(p + 4);
    h.WaveFmt1 = Get32(p + 8);
    h.WaveFmt2 = Get32(p + 12);
    h.SomeSize2 = Get32(p + 16);
    h.WF = ReadWaveFormat(p + 20);
    h.DtSign = Get32(p + 36);
    h.DtSize = static_cast<int32_t>(Get32(p + 40));
    h.IsComp = p[44];
    h.NewMarker1 = static_cast<int32_t>(Get32(p + 45));
    h.NewMarker2 = static_cast<int32_t>(Get32(p + 49));
    h.NewOneMarker = p[53];
    h.CompDtSize = Get32(p + 54);
    return h;
}

// Must keep the same offsets as Read, and needs 58 writable bytes at p.
void TWavHdr::Write(uint8_t* p) const {
    Put32(p, RIFF);
    Put32(p + 4, SomeSize);
    Put32(p + 8, WaveFmt1);
    Put32(p + 12, WaveFmt2);
    Put32(p + 16, SomeSize2);
    WriteFormat(p + 20, WF);
    Put32(p + 36, DtSign);
    Put32(p + 40, static_cast<uint32_t>(DtSize));
    p[44] = IsComp;
    Put32(p + 45, static_cast<uint32_t>(NewMarker1));
    Put32(p + 49, static_cast<uint32_t>(NewMarker2));
    p[53] = NewOneMarker;
    Put32(p + 54, CompDtSize);
}

// Starts the cue search just behind the sample data. The sum is made in 64 bits so that a large
// data size cannot wrap, and a negative size counts as zero.
void ReadChunks(const uint8_t* data, size_t size, size_t dataStart, TWavHdr& hdr, bool stopAtCue) {
    ReadCueMarkers(data, size, uint64_t(dataStart) + uint32_t(std::max(hdr.DtSize, 0)), hdr,
                   stopAtCue);
}

// Expects both markers to be -1 on entry, since that is how it tells afterwards which ones were
// found. The markers it leaves are either both -1 or both set in rising order.
void ReadCueMarkers(const uint8_t* data, size_t size, uint64_t pos, TWavHdr& hdr, bool stopAtCue) {
    // Bytes per frame, taken from the two rates: 176400 / 44100 = 4. A zero sample rate gives 0
    // instead of a division by zero.
    const uint32_t factor =
        hdr.WF.nSamplesPerSec ? hdr.WF.nAvgBytesPerSec / hdr.WF.nSamplesPerSec : 0;
    while (pos + 8 <= size) {
        const uint32_t tag = Get32(data + pos);
        const uint32_t chunkSize = Get32(data + pos + 4);
        if (tag == WavTag("cue ") && pos + 12 <= size) {
            const uint32_t count = Get32(data + pos + 8);
            // Only the points actually present in the file are read.
            const uint64_t available = (size - (pos + 12)) / 24;
            const uint64_t n = std::min<uint64_t>(count, available);
            for (uint64_t i = 0; i < n && i < 2; ++i) {
                // Skips the chunk header and count (12 bytes), the earlier points, and the 4-byte
                // id of this one.
                const uint32_t position = Get32(data + pos + 12 + 24 * i + 4);
                const int32_t marker = static_cast<int32_t>(position * factor);
                if (i == 0)
                    hdr.NewMarker1 = marker;
                else
                    hdr.NewMarker2 = marker;
            }
            // Without the stop, a later cue chunk overwrites the markers of an earlier one.
            if (stopAtCue) break;
        }
        // Even an empty chunk moves the position by 8, so the loop comes to an end.
        pos += 8 + uint64_t(chunkSize);
    }
    if (hdr.NewMarker1 == -1) {
        hdr.NewMarker2 = -1;
    } else if (hdr.NewMarker2 == -1) {
        // A single point marks a loop that runs to the end of the samples; the flag records that
        // the second marker was filled in.
        hdr.NewMarker2 = hdr.DtSize;
        hdr.NewOneMarker = 1;
    } else if (hdr.NewMarker2 < hdr.NewMarker1) {
        std::swap(hdr.NewMarker1, hdr.NewMarker2);
    }
}

// Each refusal returns with Valid still unset, and the header may then be partly filled, so
// callers must test Valid first. The source must outlive the result's use, because only the offset
// of the samples is kept.
TWavInfo ParseWav(const uint8_t* data, size_t size, WavRules rules) {
    TWavInfo info;
    // 36 bytes reach the end of the 16 format bytes, the furthest that is read before the chunk
    // search.
    if (size < 36) return info;
    TWavHdr& h = info.Hdr;
    h.RIFF = Get32(data);
    h.SomeSize = Get32(data + 4);
    h.WaveFmt1 = Get32(data + 8);
    h.WaveFmt2 = Get32(data + 12);
    const uint32_t fmtSize = Get32(data + 16);
    h.WF = ReadWaveFormat(data + 20);
    if (h.RIFF != WavTag("RIFF") || h.WaveFmt1 != WavTag("WAVE") || h.WaveFmt2 != WavTag("fmt "))
        return info;
    if (rules == WavRules::Game) {
        if (fmtSize != 16 && fmtSize != 18) return info;
        h.SomeSize2 = fmtSize;
    } else {
        if (fmtSize < 16) return info;
        h.SomeSize2 = 16;
    }
    // Uses the chunk's real length, not the 16 that Packer rules record, or the search would start
    // inside the fmt chunk.
    uint64_t pos = 20 + uint64_t(fmtSize);
    bool found = false;
    uint32_t dataSize = 0;
    while (pos + 8 <= size) {
        const uint32_t tag = Get32(data + pos);
        const uint32_t chunkSize = Get32(data + pos + 4);
        pos += 8;
        if (tag == WavTag("data")) {
            found = true;
            dataSize = chunkSize;
            break;
        }
        // The position has 64 bits, so a huge chunk size carries it past the end and stops the
        // loop instead of wrapping back.
        pos += chunkSize;
    }
    // DtSize is signed, hence the upper limit. The whole data chunk must be present, as encoding
    // copies from it without a further check.
    if (!found || dataSize == 0 || dataSize > 0x7FFFFFFFu || pos + dataSize > size) return info;
    h.DtSign = WavTag("data");
    h.DtSize = static_cast<int32_t>(dataSize);
    h.IsComp = 0;
    h.CompDtSize = dataSize;
    // Must come before ReadChunks, which takes -1 to mean that no marker was found.
    h.NewMarker1 = h.NewMarker2 = -1;
    h.NewOneMarker = 0;
    info.DataStart = static_cast<size_t>(pos);
    info.Valid = true;
    ReadChunks(data, size, info.DataStart, h, rules == WavRules::Packer);
    return info;
}

// Only 16-bit sound without markers is coded. Game rules want a folder named exactly "Effects"
// with a separator on both sides, so a path that begins with it does not match; Packer rules
// ignore case and what stands before the name.
bool WavShouldCompress(const TWavHdr& hdr, const std::string& path, WavRules rules) {
    if (hdr.WF.wBitsPerSample != 16 || hdr.NewMarker1 != -1 || hdr.NewMarker2 != -1) return false;
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    if (rules == WavRules::Game) return p.find("\\Effects\\") == std::string::npos;
    return AsciiLower(p).find("effects\\") == std::string::npos;
}

// Four sample bytes become one code byte, and each block begun adds its state: 5000 gives 1250 + 3
// * 6 = 1268. The size should already be trimmed to whole code bytes, since the division rounds
// down.
uint32_t AdpcmStoredSize(int32_t dtSize) {
    const uint32_t n = static_cast<uint32_t>(std::max(dtSize, 0));
    const uint32_t blocks = (n + ADPCM_BLOCK_PCM - 1) / ADPCM_BLOCK_PCM;
    return n / 4 + ADPCM_STATE_BYTES * blocks;
}

// The output must have room for AdpcmStoredSize(dtSize) bytes. The state runs on from block to
// block, so blocks must be coded in order.
void EncodeWavBlocks(const uint8_t* pcm, int32_t dtSize, bool stereo, uint8_t* out) {
    TDecoderState state[2];
    std::vector<int16_t> samples(ADPCM_BLOCK_PCM / 2);
    for (int32_t done = 0, k = 0; done < dtSize; done += ADPCM_BLOCK_PCM, ++k) {
        const int n = std::min<int32_t>(ADPCM_BLOCK_PCM, dtSize - done);
        for (int i = 0; i < n / 2; ++i)
            samples[i] = static_cast<int16_t>(Get16(pcm + done + 2 * i));
        // Only the last block can be short, so each one starts at a multiple of the full stored
        // size.
        uint8_t* block = out + size_t(k) * ADPCM_BLOCK_STORED;
        CallEncoder(samples.data(), block, n / 2, state[0], state[1], stereo);
        // The state goes directly behind the codes, so in a short block it comes earlier than in a
        // full one.
        StoreState(block + n / 4, state);
    }
}

// Needs a valid info that was parsed from this same source. The header is copied, so the caller's
// keeps its untrimmed size.
std::vector<uint8_t> EncodeWavEntry(const TWavInfo& info, const uint8_t* source, bool compress) {
    TWavHdr h = info.Hdr;
    const uint8_t* pcm = source + info.DataStart;
    std::vector<uint8_t> body;
    if (compress) {
        // The smallest unit that gives whole code bytes: two mono samples fill one byte, two
        // stereo frames fill one for each channel. Up to 7 bytes at the end of the sound are
        // dropped.
        const int32_t frame = h.WF.nChannels == 1 ? 4 : 8;
        h.DtSize -= h.DtSize % frame;
        h.IsComp = 1;
        h.CompDtSize = AdpcmStoredSize(h.DtSize);
        body.assign(WAV_HDR_SIZE + size_t(h.CompDtSize), 0);
        EncodeWavBlocks(pcm, h.DtSize, h.WF.nChannels == 2, body.data() + WAV_HDR_SIZE);
    } else {
        h.IsComp = 0;
        h.CompDtSize = static_cast<uint32_t>(h.DtSize);
        body.assign(WAV_HDR_SIZE + size_t(h.CompDtSize), 0);
        std::memcpy(body.data() + WAV_HDR_SIZE, pcm, size_t(h.DtSize));
    }
    // Comes after both branches because they set the sizes it stores and create the buffer it
    // writes to.
    h.Write(body.data());
    return body;
}

// Writes four bytes to out for each code byte, so a full block needs 2048. The state is that of
// the previous block on entry and of this one on return; when the result is false, neither it nor
// out has been touched.
bool DecodeWavBlock(const uint8_t* block, size_t length, bool stereo, TDecoderState state[2],
                    uint8_t* out) {
    if (length <= ADPCM_STATE_BYTES) return false;
    const size_t codeBytes = length - ADPCM_STATE_BYTES;
    if (stereo && codeBytes % 2 != 0) return false;
    const int n = static_cast<int>(codeBytes * 2);
    std::vector<int16_t> samples(size_t(n), 0);
    CallDecoder(block, samples.data(), n, state[0], state[1], stereo);
    for (int i = 0; i < n; ++i)
        Put16(out + 2 * i, static_cast<uint16_t>(samples[i]));
    // Takes the stored state in place of the decoder's own, so the next block starts from exactly
    // what the encoder had. It must follow the decoding, which needs the earlier state.
    LoadState(block + codeBytes, state);
    return true;
}

std::string InvalidWavMessage(const std::string& name) {
    return "File " + name +
           " is invalid, run MAKE_SOUND. (Napred nezapomen najit a smazat ten QVP soubor ve "
           "kterem se nachazi)";
}

// The most sample bytes a stored body of this many bytes can hold: itself when raw; when coded,
// every block gives four bytes for each byte after its decoder state.
static size_t DecodedCapacity(size_t available, bool coded) {
    if (!coded) return available;
    const size_t full = available / ADPCM_BLOCK_STORED;
    const size_t rest = available % ADPCM_BLOCK_STORED;
    size_t capacity = full * size_t(ADPCM_BLOCK_STORED - ADPCM_STATE_BYTES) * 4;
    // A remainder of 6 bytes or fewer is all state and adds nothing; 244 bytes add 238 * 4 = 952.
    if (rest > size_t(ADPCM_STATE_BYTES)) capacity += (rest - ADPCM_STATE_BYTES) * 4;
    return capacity;
}

// Gives a complete image or throws EWavException with the entry's name; a partly decoded sound is
// not returned.
std::vector<uint8_t> UncompressWAV(const uint8_t* stored, size_t storedSize,
                                   const std::string& name) {
    if (storedSize < WAV_HDR_SIZE) throw EWavException(InvalidWavMessage(name));
    const TWavHdr h = TWavHdr::Read(stored);
    if (h.DtSize < 0) throw EWavException(InvalidWavMessage(name));
    const size_t dtSize = size_t(h.DtSize);
    // Neither the header's claim nor the buffer's length is enough alone: the smaller one keeps
    // reading inside both.
    const size_t available = std::min<size_t>(h.CompDtSize, storedSize - WAV_HDR_SIZE);
    // The header's size comes from the file: refuse one the stored body cannot fill before
    // allocating for it, so a lying entry costs no memory.
    if (dtSize > DecodedCapacity(available, h.IsComp)) throw EWavException(InvalidWavMessage(name));
    std::vector<uint8_t> image(WAV_STD_HDR_SIZE + dtSize, 0);
    // The first 44 stored bytes already have the WAV layout, with the data size in place, so only
    // two size fields need changing.
    std::memcpy(image.data(), stored, WAV_STD_HDR_SIZE);
    // The image is a standard WAV file: its fmt chunk is the 16 bytes kept and its RIFF chunk
    // holds exactly the header and the data, whatever other chunks the source had.
    Put32(image.data() + 4, static_cast<uint32_t>(36 + dtSize));
    Put32(image.data() + 16, 16);
    const uint8_t* src = stored + WAV_HDR_SIZE;
    uint8_t* dst = image.data() + WAV_STD_HDR_SIZE;
    if (!h.IsComp) {
        if (available < dtSize) throw EWavException(InvalidWavMessage(name));
        std::memcpy(dst, src, dtSize);
        return image;
    }
    TDecoderState state[2];
    std::vector<uint8_t> pcm(ADPCM_BLOCK_PCM * 2);
    size_t made = 0, used = 0;
    const bool stereo = h.WF.nChannels == 2;
    while (made < dtSize && used < available) {
        const size_t length = std::min<size_t>(ADPCM_BLOCK_STORED, available - used);
        // A block that cannot be decoded ends the loop, and the shortfall is then reported below.
        if (!DecodeWavBlock(src + used, length, stereo, state, pcm.data())) break;
        used += length;
        // Copies no more than the image still has room for, as a block may give more bytes than
        // the header's size leaves.
        const size_t n = std::min((length - ADPCM_STATE_BYTES) * 4, dtSize - made);
        std::memcpy(dst + made, pcm.data(), n);
        made += n;
    }
    if (made < dtSize) throw EWavException(InvalidWavMessage(name));
    return image;
}

} // namespace kelm
