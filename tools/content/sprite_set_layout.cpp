// Reading and writing the sprite set container.
#include "tools/content/sprite_set_layout.h"

#include "core/text/errors.h"
#include "core/text/little_endian.h"

namespace kelm::content {

namespace {

[[noreturn]] void Damaged(const std::string& what) {
    throw EReadException("Sprite set file is damaged: " + what);
}

void Need(size_t size, size_t pos, size_t count, const std::string& what) {
    if (pos > size || size - pos < count) Damaged(what + " runs past the end of the file");
}

} // namespace

TGMSetHeader ReadSpriteSetHeader(const uint8_t* data, size_t size) {
    TGMSetHeader h;
    Need(size, 0, GMHeaderSize, "the header");
    h.Header.Unknown = data[0];
    h.Header.Small = data[1];
    h.Header.ZBufConverted = data[2];
    h.Header.Typ = data[3];
    h.Header.Skip = Get16(data + 4);
    size_t pos = GMHeaderSize + h.Header.Skip;
    Need(size, pos > size ? size + 1 : pos, 3, "the text block");
    h.TypeLetter = data[pos];
    h.Count = Get16(data + pos + 1);
    h.FirstPicture = pos + 3;
    return h;
}

TGMPictureView ReadPictureRecord(const uint8_t* data, size_t size, size_t& pos, uint32_t number) {
    const std::string name = "picture " + std::to_string(number);
    TGMPictureView v;
    Need(size, pos, 2, name);
    v.ExtraSize = Get16(data + pos);
    pos += 2;
    Need(size, pos, v.ExtraSize, name + "'s extra data");
    if (v.ExtraSize > 0) v.Extra = data + pos;
    pos += v.ExtraSize;
    Need(size, pos, 8, name);
    v.Width = Get16(data + pos);
    v.Height = Get16(data + pos + 2);
    v.Size = int32_t(Get32(data + pos + 4));
    pos += 8;
    if (v.Width == 0 || v.Height == 0 || v.Size == 0) return v;
    if (v.Size < 0) Damaged(name + " has a negative packed size");
    Need(size, pos, size_t(v.Size), name + "'s pixels");
    v.Data = data + pos;
    pos += size_t(v.Size);
    return v;
}

void WriteSpriteSetHeader(std::vector<uint8_t>& out, const TGM_Header& header, uint8_t typeLetter,
                          uint16_t count) {
    uint8_t bytes[GMHeaderSize + 3];
    bytes[0] = header.Unknown;
    bytes[1] = header.Small;
    bytes[2] = header.ZBufConverted;
    bytes[3] = header.Typ;
    // The writer never stores a text block.
    Put16(bytes + 4, 0);
    bytes[6] = typeLetter;
    Put16(bytes + 7, count);
    out.insert(out.end(), bytes, bytes + sizeof bytes);
}

void WritePictureRecord(std::vector<uint8_t>& out, const uint8_t* extra, uint16_t extraSize,
                        uint16_t width, uint16_t height, const uint8_t* packed, int32_t size) {
    uint8_t word[4];
    Put16(word, extraSize);
    out.insert(out.end(), word, word + 2);
    if (extraSize > 0) out.insert(out.end(), extra, extra + extraSize);
    Put16(word, width);
    Put16(word + 2, height);
    out.insert(out.end(), word, word + 4);
    Put32(word, uint32_t(size));
    out.insert(out.end(), word, word + 4);
    if (width != 0 && height != 0 && size > 0) out.insert(out.end(), packed, packed + size);
}

} // namespace kelm::content
