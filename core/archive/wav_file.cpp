// The streaming sound reader and the decoding of a whole ADPCM entry for the archive object.
#include "core/archive/wav_file.h"

#include "core/archive/pak.h"
#include "core/archive/pak_vfs.h"
#include "core/diag/assertion.h"
#include "core/text/little_endian.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace kelm {

namespace {

// Opens a sound by name as a stream and hands out its PCM bytes in order. OpenWavIn reads one of
// two header layouts, copies the facts into a TWavFile and leaves the handle on the first sound
// byte. GetData continues from there, either straight from the handle or, for ADPCM, through one
// stored and one decoded block kept in the object. The stream holds a plain pointer to its TPak
// and closes its handle through it, so the TPak must outlive the stream.
bool ReadAll(TPakVFS& vfs, int32_t fh, uint8_t* buffer, int32_t count) {
    return vfs.FileRead(fh, buffer, count) == count;
}

} // namespace

std::unique_ptr<TWavFile> TPak::OpenWav(const std::string& name, bool ReadMarkers) {
    return OpenWavIn(*this, name, ReadMarkers);
}

std::unique_ptr<TWavFile> OpenWavIn(TPak& pak, const std::string& name, bool ReadMarkers) {
    TPakVFS& vfs = *pak.VFS;
    const int32_t fh = vfs.FileOpen(name, 0);
    if (fh < 0) return nullptr;
    std::unique_ptr<TWavFile> w(new TWavFile());
    // Once FH and PakObj are set the stream owns the handle: every early return below destroys w,
    // and its destructor closes the file.
    w->FH = fh;
    w->PakObj = &pak;
    w->WavName = name;
    TWavHdr h;
    // Only names inside a read-only archive carry the 58-byte header; absolute names and other
    // objects take the standard WAV path.
    if (pak.ReadOnly && !IsAbsoluteName(name)) {
        uint8_t raw[WAV_HDR_SIZE];
        if (!ReadAll(vfs, fh, raw, WAV_HDR_SIZE)) return nullptr;
        h = TWavHdr::Read(raw);
        w->DataStart = WAV_HDR_SIZE;
        w->IsComp = h.IsComp != 0;
        w->CompDataSize = int32_t(h.CompDtSize);
        w->NewOneMarker = h.NewOneMarker != 0 && ReadMarkers;
    } else {
        // 12 bytes of RIFF and WAVE, 8 of fmt chunk header and the 16 format bytes.
        uint8_t head[36];
        if (!ReadAll(vfs, fh, head, 36)) return nullptr;
        const uint32_t fmtSize = Get32(head + 16);
        if (Get32(head) != WavTag("RIFF") || Get32(head + 8) != WavTag("WAVE") ||
            Get32(head + 12) != WavTag("fmt ") || (fmtSize != 16 && fmtSize != 18 && fmtSize != 30))
            return nullptr;
        h.WF = ReadWaveFormat(head + 20);
        // The fmt body starts at 20, so a size of 18 puts the next chunk header at 38.
        int64_t pos = 20 + int64_t(fmtSize);
        const int64_t fileSize = vfs.GetFileSize(fh);
        bool found = false;
        uint32_t dataSize = 0;
        while (pos + 8 <= fileSize) {
            uint8_t chunk[8];
            if (vfs.FileSeek(fh, pos, 0) != pos || !ReadAll(vfs, fh, chunk, 8)) break;
            pos += 8;
            if (Get32(chunk) == WavTag("data")) {
                found = true;
                dataSize = Get32(chunk + 4);
                break;
            }
            pos += Get32(chunk + 4);
        }
        // The upper limit keeps the size within the signed DtSize.
        if (!found || dataSize < 1 || dataSize > 0x7FFFFFFFu) return nullptr;
        h.DtSize = int32_t(dataSize);
        h.NewMarker1 = h.NewMarker2 = -1;
        h.NewOneMarker = 0;
        w->DataStart = int32_t(pos);
        if (ReadMarkers) {
            const int64_t after = pos + dataSize;
            if (after < fileSize) {
                // The tail starts right behind the data, so the chunk walk begins at its offset 0.
                std::vector<uint8_t> tail(size_t(fileSize - after));
                if (vfs.FileSeek(fh, after, 0) == after &&
                    ReadAll(vfs, fh, tail.data(), int32_t(tail.size())))
                    ReadCueMarkers(tail.data(), tail.size(), 0, h, false);
            }
            w->NewOneMarker = h.NewOneMarker != 0;
        }
    }
    w->WF = h.WF;
    w->cbSize = 18;
    w->DataSize = h.DtSize;
    w->NewMarker1 = h.NewMarker1;
    w->NewMarker2 = h.NewMarker2;
    // With no markers both are -1, and -1 < -1 leaves this false.
    w->ValidMarkers = ReadMarkers && h.NewMarker1 < h.NewMarker2;
    if (w->IsComp) {
        w->SBuf.assign(ADPCM_BLOCK_STORED, 0);
        w->DBuf.assign(ADPCM_BLOCK_PCM, 0);
    }
    // The header and marker reads moved the handle, and GetCompressed reads on without seeking.
    vfs.FileSeek(fh, w->DataStart, 0);
    return w;
}

TWavFile::~TWavFile() {
    if (PakObj && FH >= 0) PakObj->VFS->FileClose(FH);
}

int32_t TWavFile::GetData(uint8_t* buffer, int32_t count) {
    if (count <= 0) return 0;
    if (!IsComp) {
        const int32_t n = PakObj->VFS->FileRead(FH, buffer, count);
        return std::max(n, 0);
    }
    return GetCompressed(buffer, count);
}

// SPos counts stored bytes consumed, DPos PCM bytes delivered, and DBufZbyva the decoded bytes
// still waiting, which carry over to the next call.
int32_t TWavFile::GetCompressed(uint8_t* buffer, int32_t count) {
    int32_t copied = 0;
    try {
        if (SPos == 0) DecoderState[0] = DecoderState[1] = TDecoderState{};
        while (copied < count && DPos < DataSize) {
            if (DBufZbyva == 0) {
                // The last block may be short: of 600 stored bytes the first block takes 518 and
                // the second 82, which decode to (82 - 6) * 4 = 304 bytes.
                const int32_t len = std::min(CompDataSize - SPos, ADPCM_BLOCK_STORED);
                // A length of 0 also lands here, when the blocks run out before DataSize bytes
                // were delivered.
                if (len <= ADPCM_STATE_BYTES || PakObj->VFS->FileRead(FH, SBuf.data(), len) != len)
                    throw EWavException(InvalidWavMessage(WavName));
                SPos += len;
                if (!DecodeWavBlock(SBuf.data(), size_t(len), WF.nChannels == 2, DecoderState,
                                    DBuf.data()))
                    throw EWavException(InvalidWavMessage(WavName));
                DBufZbyva = dbufLen_ = (len - ADPCM_STATE_BYTES) * 4;
            }
            // The DataSize term drops decoded bytes beyond the declared length.
            const int32_t n = std::min({count - copied, DBufZbyva, DataSize - DPos});
            std::memcpy(buffer + copied, DBuf.data() + (dbufLen_ - DBufZbyva), size_t(n));
            copied += n;
            DPos += n;
            DBufZbyva -= n;
        }
    } catch (const std::exception&) {
        // Recorded by the exception hook when it was made; the mixer plays what there is.
    }
    return copied;
}

void TWavFile::Seek(int32_t position) {
    // AssertionFailure throws, so a compressed stream never reaches the seek.
    if (IsComp) AssertionFailure("Not implemented", __FILE__, __LINE__);
    PakObj->VFS->FileSeek(FH, int64_t(DataStart) + position, 0);
}

} // namespace kelm
