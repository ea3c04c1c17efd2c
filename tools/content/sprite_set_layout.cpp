// Reading and writing the sprite set container.
#include "tools/content/sprite_set_layout.h"

#include "core/text/errors.h"
#include "pictures/sprite_file.h"

namespace kelm::content {

namespace {

// Adapts the picture subsystem's parser and writer to the tools' own types, and turns its parse
// failures into exceptions. Reading starts with the header, whose FirstPicture seeds the position
// that ReadPictureRecord then takes, each good call leaving it at the next record. Writing appends
// to one byte vector in the same order, header before records, and the header holds the count, so
// the caller must know it before the first picture is written.
[[noreturn]] void Damaged(const std::string& what) {
    throw EReadException("Sprite set file is damaged: " + what);
}

} // namespace

TGMSetHeader ReadSpriteSetHeader(const uint8_t* data, size_t size) {
    TSpriteFileHeader stored;
    if (!ParseSpriteHeader(data, size, stored)) {
        // Five bytes blame the header; six or more mean that what follows the header did not fit.
        Damaged(size < GMHeaderSize ? "the header runs past the end of the file"
                                    : "the text block runs past the end of the file");
    }
    // The lead bytes are matched by position, so in a default header 'G' lands in Small and 'M' in
    // ZBufConverted.
    TGMSetHeader h;
    h.Header.Unknown = stored.lead[0];
    h.Header.Small = stored.lead[1];
    h.Header.ZBufConverted = stored.lead[2];
    h.Header.Typ = stored.lead[3];
    h.Header.Skip = stored.textLength;
    h.TypeLetter = stored.typeLetter;
    h.Count = stored.count;
    h.FirstPicture = stored.firstPicture;
    return h;
}

TGMPictureView ReadPictureRecord(const uint8_t* data, size_t size, size_t& pos, uint32_t number) {
    const std::string name = "picture " + std::to_string(number);
    TSpriteRecord r;
    // Damaged does not return, so the failing cases need no break and the view below is filled
    // from a good record only.
    switch (ParseSpriteRecord(data, size, pos, r)) {
    case TSpriteRecordFault::None:
        break;
    case TSpriteRecordFault::LengthCutShort:
    case TSpriteRecordFault::SizesCutShort:
        Damaged(name + " runs past the end of the file");
    case TSpriteRecordFault::ExtraCutShort:
        Damaged(name + "'s extra data runs past the end of the file");
    case TSpriteRecordFault::NegativeSize:
        Damaged(name + " has a negative packed size");
    case TSpriteRecordFault::DataPastEnd:
        Damaged(name + "'s pixels runs past the end of the file");
    }
    TGMPictureView v;
    v.Extra = r.extra;
    v.ExtraSize = r.extraSize;
    v.Width = r.dx;
    v.Height = r.dy;
    v.Size = r.size;
    v.Data = r.data;
    return v;
}

void WriteSpriteSetHeader(std::vector<uint8_t>& out, const TGM_Header& header, uint8_t typeLetter,
                          uint16_t count) {
    const uint8_t lead[4] = {header.Unknown, header.Small, header.ZBufConverted, header.Typ};
    PutSpriteHeader(out, lead, typeLetter, count);
}

void WritePictureRecord(std::vector<uint8_t>& out, const uint8_t* extra, uint16_t extraSize,
                        uint16_t width, uint16_t height, const uint8_t* packed, int32_t size) {
    PutSpriteRecord(out, extra, extraSize, width, height, packed, size);
}

} // namespace kelm::content
