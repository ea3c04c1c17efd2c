// Sound entries of the archives. A ".WAV" source is stored as a 58-byte TWavHdr (a standard
// 44-byte WAV header extended by a compression flag, two loop markers and the stored size) and
// then either raw PCM or IMA ADPCM blocks: every 2048 PCM bytes become 512 code bytes and the 6
// bytes of coder state after them (518 bytes a block). Both writers (the game's archive writer
// and the console packer) build the entry here; the readers decode it back here.
#pragma once

#include "core/archive/adpcm.h"
#include "core/diag/exception.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class EWavException : public Exception {
    using Exception::Exception;
};

constexpr int WAV_HDR_SIZE = 58;        // TWavHdr as stored
constexpr int WAV_STD_HDR_SIZE = 44;    // its leading standard WAV header
constexpr int ADPCM_BLOCK_PCM = 2048;   // PCM bytes coded into one block
constexpr int ADPCM_BLOCK_STORED = 518; // a full block as stored
constexpr int ADPCM_STATE_BYTES = 6;    // two TDecoderState, left (or only) channel first

// The 16-byte PCM format of a fmt chunk.
struct TWaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
};

// The 16 format bytes at `p`.
TWaveFormat ReadWaveFormat(const uint8_t* p);

struct TWavHdr {
    uint32_t RIFF = 0;
    uint32_t SomeSize = 0;
    uint32_t WaveFmt1 = 0;
    uint32_t WaveFmt2 = 0;
    uint32_t SomeSize2 = 0;
    TWaveFormat WF;
    uint32_t DtSign = 0;
    int32_t DtSize = 0;
    uint8_t IsComp = 0;
    int32_t NewMarker1 = -1;
    int32_t NewMarker2 = -1;
    uint8_t NewOneMarker = 0;
    uint32_t CompDtSize = 0;

    // `p` holds at least WAV_HDR_SIZE bytes.
    static TWavHdr Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// The four-character tag as the little-endian word it is stored as ("RIFF", "data", ...).
constexpr uint32_t WavTag(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// The two writers read sources slightly differently: the game's writer accepts fmt chunks of 16
// or 18 bytes and copies the fmt size, the packer accepts any fmt chunk of at least 16 bytes and
// records 16; the game walks past a "cue " chunk, the packer stops at it.
enum class WavRules { Game, Packer };

// What the writer learnt about a source ".WAV" file (SWAV's record).
struct TWavInfo {
    TWavHdr Hdr;
    size_t DataStart = 0; // offset of the PCM data in the source bytes
    bool Valid = false;   // a WAV file the writer understands; only then is the rest filled
};

// Reads the RIFF, WAVE and fmt headers, finds the data chunk and reads the loop markers from a
// "cue " chunk after it. A data chunk that runs past the end of the bytes makes the file
// invalid: its samples are not all there.
TWavInfo ParseWav(const uint8_t* data, size_t size, WavRules rules);

// Takes the loop markers from a "cue " chunk found after the data chunk (which starts at
// `dataStart` and holds hdr.DtSize bytes) into the header's markers.
void ReadChunks(const uint8_t* data, size_t size, size_t dataStart, TWavHdr& hdr, bool stopAtCue);
// The same walk over the chunks from `pos` on (the first chunk after the data).
void ReadCueMarkers(const uint8_t* data, size_t size, uint64_t pos, TWavHdr& hdr, bool stopAtCue);

// Whether a parsed source is ADPCM-coded: 16-bit samples, no loop markers and not a sound
// effect. `path` is the game writer's source path (either separator) or the packer's entry name.
bool WavShouldCompress(const TWavHdr& hdr, const std::string& path, WavRules rules);

// Stored size of `dtSize` PCM bytes as ADPCM blocks.
uint32_t AdpcmStoredSize(int32_t dtSize);

// Builds the stored entry (header and sound data) of a valid source. With `compress` the PCM
// data is rounded down to whole sample frames and coded; otherwise it is copied.
std::vector<uint8_t> EncodeWavEntry(const TWavInfo& info, const uint8_t* source, bool compress);

// Codes `dtSize` PCM bytes into `out` (AdpcmStoredSize(dtSize) bytes), block by block.
void EncodeWavBlocks(const uint8_t* pcm, int32_t dtSize, bool stereo, uint8_t* out);

// The standard WAV image (44-byte header, then DtSize PCM bytes) of a stored sound entry.
// Raises EWavException, naming `name`, when the stored bytes are too short for their header.
std::vector<uint8_t> UncompressWAV(const uint8_t* stored, size_t storedSize,
                                   const std::string& name);

// Decodes one stored block (code bytes then 6 state bytes) into `out`, which takes
// (length - 6) * 4 bytes; the state is then taken from the block. False for a block that cannot
// be one (too short, or a stereo block whose halves are not whole).
bool DecodeWavBlock(const uint8_t* block, size_t length, bool stereo, TDecoderState state[2],
                    uint8_t* out);

// The message of a damaged sound entry.
std::string InvalidWavMessage(const std::string& name);

} // namespace kelm
