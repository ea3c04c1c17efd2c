// The streaming reader of sound files: archive entries in their stored form (58-byte header,
// raw PCM or ADPCM blocks) and standard WAV files (loose files of a folder object, or absolute
// names). The sound mixer reads PCM through it block by block, so that a long sound is never
// decoded whole: a compressed stream decodes one stored block of at most 518 bytes at a time.
// A TWavFile keeps its entry in use in the archive object until it is destroyed; it belongs to
// the thread that owns that object.
#pragma once

#include "core/archive/wav_entry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TPak;

class TWavFile {
public:
    ~TWavFile();
    TWavFile(const TWavFile&) = delete;
    TWavFile& operator=(const TWavFile&) = delete;

    // Up to `count` PCM bytes into `buffer`; fewer only at the end of the data. A damaged
    // compressed stream raises its error through the exception hook and returns what was copied.
    int32_t GetData(uint8_t* buffer, int32_t count);
    // A byte offset within the PCM data; raw streams only.
    void Seek(int32_t position);

    int32_t FH = -1;
    TPak* PakObj = nullptr;
    int32_t SPos = 0;
    int32_t DPos = 0;
    int32_t DBufZbyva = 0;
    std::vector<uint8_t> SBuf; // one stored block (compressed streams only)
    std::vector<uint8_t> DBuf; // one decoded block (compressed streams only)
    TDecoderState DecoderState[2];
    TWaveFormat WF;
    uint16_t cbSize = 18;
    int32_t NewMarker1 = -1;
    int32_t NewMarker2 = -1;
    bool NewOneMarker = false;
    bool ValidMarkers = false;
    int32_t DataSize = 0;
    int32_t CompDataSize = 0;
    bool IsComp = false;
    std::string WavName;
    int32_t DataStart = 0;

private:
    friend std::unique_ptr<TWavFile> OpenWavIn(TPak& pak, const std::string& name,
                                               bool ReadMarkers);
    TWavFile() = default;
    int32_t GetCompressed(uint8_t* buffer, int32_t count);
    int32_t dbufLen_ = 0; // decoded bytes of the current block
};

// TPak::OpenWav: a new stream over the name in the object's handle layer, or nullptr when the
// name is not found or a loose file is not a WAV file of the accepted kind.
std::unique_ptr<TWavFile> OpenWavIn(TPak& pak, const std::string& name, bool ReadMarkers);

} // namespace kelm
