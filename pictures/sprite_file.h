// The sprite set container, its frame-link file and the palette file: the one place where their
// byte layouts live. The game reads them (TPicSet, picset.h) and the sprite tools write them,
// both through the routines below.
//
// Sprite set file (".gmx", ".gmz", ".gms", ".gma", ".gmq", ".gmt"; the type letter inside decides
// the coding), little-endian:
//   0      1   0xFF (written; ignored when read)
//   1      1   "G", or "g" for a small version
//   2      1   "." when depth data is stored converted (type Z), else "M"
//   3      1   type letter (written; not read)
//   4      u16 L, length of a text block (written as 0)
//   6      L   text block, skipped
//   6+L    1   type letter, read upper-cased
//   7+L    u16 count of pictures, numbered 1..count, one after another:
//     u16 S, extra data length; S bytes of extra data: i16 ox, i16 oy (the drawing offset), then
//         the attachment points of the object kind as i16 pairs or triples
//     u16 dx, u16 dy; i32 size (0 when dx or dy is 0); size bytes of packed pixels
//
// Frame-link file (".fst"): i16 n, then n i16 entries; entry i (1..n) non-zero names the picture
// whose data picture i reuses. Length exactly 2n + 2.
//
// Palette file (".p16"): 256 colours as u16 hicolor 565 (512 bytes; longer files fill the second
// half of the palette record up to 1024 bytes).
//
// Nothing read is trusted: every length, count and size is checked against the bytes really
// there, and a file that does not hold what it claims is refused with an error naming it.
#pragma once

#include "core/text/errors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr size_t SpriteHeaderFixedSize = 6; // up to and including L

struct TSpriteFileInfo {
    bool smallVersion = false;     // byte 1 is "g"
    bool zbufferConverted = false; // byte 2 is "."
    uint8_t typ = 0;               // upper-cased type letter
    uint16_t count = 0;
};

// One picture record as it lies in the file.
struct TSpriteRecord {
    const uint8_t* extra = nullptr;
    uint16_t extraSize = 0;
    uint16_t dx = 0;
    uint16_t dy = 0;
    int32_t size = 0; // as stored; forced to 0 when dx or dy is 0
    const uint8_t* data = nullptr;
};

// The container's fields as they lie in the file, for readers that keep them as stored (the
// sprite tools keep a set's first four bytes and its type letter as they are).
struct TSpriteFileHeader {
    uint8_t lead[4] = {0xFF, 'G', 'M', 0}; // bytes 0-3
    uint16_t textLength = 0;
    uint8_t typeLetter = 0; // as stored after the text block
    uint16_t count = 0;
    size_t firstPicture = 0; // offset of the first picture record
};

// False when the bytes are too few for the header, the text block, the type letter and the count.
bool ParseSpriteHeader(const uint8_t* bytes, size_t size, TSpriteFileHeader& header);

// Why a picture record could not be read.
enum class TSpriteRecordFault {
    None,
    LengthCutShort, // no room for the extra data length
    ExtraCutShort,  // the extra data runs past the end
    SizesCutShort,  // no room for dx, dy and size
    NegativeSize,
    DataPastEnd,
};

// Reads the record at pos and, when it is whole, moves pos past it. size is kept as stored;
// when dx, dy or size is 0 no packed bytes belong to the record and data stays null.
TSpriteRecordFault ParseSpriteRecord(const uint8_t* bytes, size_t size, size_t& pos,
                                     TSpriteRecord& record);

// Appends the header with an empty text block.
void PutSpriteHeader(std::vector<uint8_t>& out, const uint8_t lead[4], uint8_t typeLetter,
                     uint16_t count);
// Appends one record; the packed bytes only when dx, dy and size are all non-zero.
void PutSpriteRecord(std::vector<uint8_t>& out, const uint8_t* extra, uint16_t extraSize,
                     uint16_t dx, uint16_t dy, const uint8_t* data, int32_t size);

// Walks a sprite set file in memory.
class TSpriteFileReader {
public:
    // Reads the header; EPicException when the file is too short for it.
    TSpriteFileReader(const uint8_t* bytes, size_t size, std::string name);

    const TSpriteFileInfo& Info() const { return info_; }
    // The next picture record; EPicException when it runs past the end of the file.
    TSpriteRecord Next();
    // Error text naming the file.
    [[noreturn]] void Fail(const std::string& what) const;

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t pos_;
    std::string name_;
    int32_t record_ = 0; // number of the picture being read, from 1
    TSpriteFileInfo info_;
};

// A picture to be written.
struct TSpritePicture {
    std::vector<uint8_t> extra; // empty, or ox, oy and the attachment points
    uint16_t dx = 0;
    uint16_t dy = 0;
    std::vector<uint8_t> data;
};

// The whole file image of a set (text block empty).
std::vector<uint8_t> WriteSpriteFile(uint8_t typ, bool smallVersion,
                                     const std::vector<TSpritePicture>& pictures);
// Extra data holding only a drawing offset.
std::vector<uint8_t> SpriteOffsetBlock(int16_t ox, int16_t oy);

// Frame links: entries 1..n at positions 1..n (position 0 unused). False when the length is not
// 2n + 2.
bool ParseFrameLinks(const uint8_t* bytes, size_t size, std::vector<int16_t>& links);
std::vector<uint8_t> WriteFrameLinks(const std::vector<int16_t>& entries);

// Palette file image of up to 512 colours.
std::vector<uint8_t> WritePaletteFile(const std::vector<uint16_t>& colours);

} // namespace kelm
