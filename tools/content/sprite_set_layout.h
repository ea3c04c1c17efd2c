// The sprite tools' view of the sprite set container: its fields as stored and the tools' error
// wording (EReadException). The layout itself is read and written by the picture subsystem's
// pictures/sprite_file.h; the pixel codings inside the records are the sprite set object's
// (gm_codings.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm::content {

constexpr size_t GMHeaderSize = 6;

// The file's first six bytes.
struct TGM_Header {
    uint8_t Unknown = 0xFF;
    uint8_t Small = 'G';
    uint8_t ZBufConverted = 'M';
    uint8_t Typ = 0;
    uint16_t Skip = 0;
};

struct TGMSetHeader {
    TGM_Header Header;
    uint8_t TypeLetter = 0; // as stored after the text block
    uint16_t Count = 0;
    size_t FirstPicture = 0; // offset of the first picture record
};

// One picture record as it lies in the file; the pointers point into the caller's bytes.
struct TGMPictureView {
    const uint8_t* Extra = nullptr;
    uint16_t ExtraSize = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    int32_t Size = 0;
    const uint8_t* Data = nullptr; // set only when width, height and size are all non-zero
};

// Raises EReadException when the bytes are too few for the header, the text block, the type
// letter and the count.
TGMSetHeader ReadSpriteSetHeader(const uint8_t* data, size_t size);
// Reads the record at pos and moves pos past it; number (from 1) names the picture in errors.
// A negative packed size or a record that runs past the end raises EReadException.
TGMPictureView ReadPictureRecord(const uint8_t* data, size_t size, size_t& pos, uint32_t number);

void WriteSpriteSetHeader(std::vector<uint8_t>& out, const TGM_Header& header, uint8_t typeLetter,
                          uint16_t count);
// The packed bytes are written only when width, height and size are all non-zero.
void WritePictureRecord(std::vector<uint8_t>& out, const uint8_t* extra, uint16_t extraSize,
                        uint16_t width, uint16_t height, const uint8_t* packed, int32_t size);

} // namespace kelm::content
