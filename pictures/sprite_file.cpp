// Sprite set container, frame links and palette files; see sprite_file.h.
#include "pictures/sprite_file.h"

#include "core/text/ascii_text.h"
#include "core/text/little_endian.h"

#include <algorithm>

namespace kelm {

// Reads and writes sprite sets, frame links and palettes as little-endian bytes in memory.
// ParseSpriteHeader finds the first record and ParseSpriteRecord steps from record to record
// through the caller's position, both reporting failure by their result; TSpriteFileReader drives
// the two and turns failures into EPicException. The Put routines append the same fields in the
// same order, so a change of layout has to be made on both sides. Parsed records point into the
// caller's bytes, which must therefore outlive them.
bool ParseSpriteHeader(const uint8_t* bytes, size_t size, TSpriteFileHeader& header) {
    if (size < SpriteHeaderFixedSize) return false;
    std::copy(bytes, bytes + 4, header.lead);
    header.textLength = Get16(bytes + 4);
    const size_t letterPos = SpriteHeaderFixedSize + header.textLength;
    // On this failure lead and textLength are already filled in, so header counts only when true
    // is returned. With an empty text block the letter is at 6, the count at 7 and the first
    // record at 9.
    if (letterPos + 3 > size) return false;
    header.typeLetter = bytes[letterPos];
    header.count = Get16(bytes + letterPos + 1);
    header.firstPicture = letterPos + 3;
    return true;
}

TSpriteRecordFault ParseSpriteRecord(const uint8_t* bytes, size_t size, size_t& pos,
                                     TSpriteRecord& r) {
    r = TSpriteRecord{};
    // Reading goes on in a local position; pos is set only at the end, so after a fault it still
    // names the start of the bad record.
    size_t at = pos;
    // The remaining room is found by subtraction, which cannot overflow as an addition could; at >
    // size has to be tested first or size - at would wrap.
    if (at > size || size - at < 2) return TSpriteRecordFault::LengthCutShort;
    r.extraSize = Get16(bytes + at);
    at += 2;
    if (size - at < r.extraSize) return TSpriteRecordFault::ExtraCutShort;
    r.extra = r.extraSize ? bytes + at : nullptr;
    at += r.extraSize;
    if (size - at < 8) return TSpriteRecordFault::SizesCutShort;
    r.dx = Get16(bytes + at);
    r.dy = Get16(bytes + at + 2);
    r.size = int32_t(Get32(bytes + at + 4));
    at += 8;
    // A record with dx or dy 0 keeps whatever size was stored, even a negative one, and the next
    // record is taken to follow at once.
    if (r.dx != 0 && r.dy != 0 && r.size != 0) {
        if (r.size < 0) return TSpriteRecordFault::NegativeSize;
        if (size_t(r.size) > size - at) return TSpriteRecordFault::DataPastEnd;
        r.data = bytes + at;
        at += size_t(r.size);
    }
    pos = at;
    return TSpriteRecordFault::None;
}

void PutSpriteHeader(std::vector<uint8_t>& out, const uint8_t lead[4], uint8_t typeLetter,
                     uint16_t count) {
    uint8_t bytes[SpriteHeaderFixedSize + 3];
    std::copy(lead, lead + 4, bytes);
    Put16(bytes + 4, 0); // no text block is ever written
    bytes[6] = typeLetter;
    Put16(bytes + 7, count);
    out.insert(out.end(), bytes, bytes + sizeof bytes);
}

void PutSpriteRecord(std::vector<uint8_t>& out, const uint8_t* extra, uint16_t extraSize,
                     uint16_t dx, uint16_t dy, const uint8_t* data, int32_t size) {
    uint8_t word[4];
    Put16(word, extraSize);
    out.insert(out.end(), word, word + 2);
    if (extraSize > 0) out.insert(out.end(), extra, extra + extraSize);
    Put16(word, dx);
    Put16(word + 2, dy);
    out.insert(out.end(), word, word + 4);
    Put32(word, uint32_t(size));
    out.insert(out.end(), word, word + 4);
    // The size field above is written as given, but the bytes are left out for an empty picture,
    // just as ParseSpriteRecord expects none there.
    if (dx != 0 && dy != 0 && size > 0) out.insert(out.end(), data, data + size);
}

TSpriteFileReader::TSpriteFileReader(const uint8_t* bytes, size_t size, std::string name)
    : bytes_(bytes), size_(size), pos_(0), name_(std::move(name)) {
    TSpriteFileHeader header;
    // record_ is still 0 here, so the error text carries no picture number.
    if (!ParseSpriteHeader(bytes_, size_, header)) Fail("header cut short");
    info_.smallVersion = header.lead[1] == 'g';
    info_.zbufferConverted = header.lead[2] == '.';
    info_.typ = uint8_t(AsciiUpperChar(char(header.typeLetter)));
    info_.count = header.count;
    pos_ = header.firstPicture;
}

void TSpriteFileReader::Fail(const std::string& what) const {
    std::string where = record_ > 0 ? " (picture " + std::to_string(record_) + ")" : "";
    throw EPicException("TPicSet.load_picfile corrupted file - " + name_ + ": " + what + where);
}

// info_.count is not consulted: the caller has to stop after that many calls.
TSpriteRecord TSpriteFileReader::Next() {
    TSpriteRecord r;
    ++record_;
    const TSpriteRecordFault fault = ParseSpriteRecord(bytes_, size_, pos_, r);
    if (fault == TSpriteRecordFault::LengthCutShort || fault == TSpriteRecordFault::ExtraCutShort ||
        fault == TSpriteRecordFault::SizesCutShort)
        Fail("picture record cut short");
    // An offset block too short to hold the offset would make its readers run into the sizes.
    if (r.extraSize > 0 && r.extraSize < 4) Fail("offset block shorter than an offset");
    if (fault == TSpriteRecordFault::NegativeSize) Fail("negative data size");
    if (fault == TSpriteRecordFault::DataPastEnd)
        Fail("picture data runs past the end of the file");
    // Cleared only after the fault checks. Any record left without data thus has size 0, and its
    // pointer, set below, may be one past the end of the file.
    if (r.dx == 0 || r.dy == 0) r.size = 0;
    // A record without packed bytes points at where they would be.
    if (!r.data) r.data = bytes_ + pos_;
    return r;
}

// Negative offsets are stored in two's complement: ox = -4 becomes the bytes FC FF.
std::vector<uint8_t> SpriteOffsetBlock(int16_t ox, int16_t oy) {
    std::vector<uint8_t> b(4);
    Put16(b.data(), uint16_t(ox));
    Put16(b.data() + 2, uint16_t(oy));
    return b;
}

std::vector<uint8_t> WriteSpriteFile(uint8_t typ, bool smallVersion,
                                     const std::vector<TSpritePicture>& pictures) {
    std::vector<uint8_t> out;
    // TSpriteFileReader takes smallVersion from the second byte and zbufferConverted from the
    // third, so both come back as written here.
    const uint8_t lead[4] = {0xFF, uint8_t(smallVersion ? 'g' : 'G'),
                             uint8_t(typ == 'Z' ? '.' : 'M'), typ};
    PutSpriteHeader(out, lead, typ, uint16_t(pictures.size()));
    for (const TSpritePicture& p : pictures) {
        const bool empty = p.dx == 0 || p.dy == 0;
        PutSpriteRecord(out, p.extra.data(), uint16_t(p.extra.size()), p.dx, p.dy, p.data.data(),
                        empty ? 0 : int32_t(p.data.size()));
    }
    return out;
}

bool ParseFrameLinks(const uint8_t* bytes, size_t size, std::vector<int16_t>& links) {
    links.clear();
    if (size < 2) return false;
    // Read as signed, so a stored count of 0x8000 or more turns negative and is refused below.
    int32_t n = int16_t(Get16(bytes));
    if (n < 0 || size != size_t(2 * n + 2)) return false;
    // n takes the first two bytes, so entry i lies at byte 2 * i. With n = 3 the file is 8 bytes
    // long and links gets 4 elements, links[0] staying 0.
    links.resize(size_t(n) + 1);
    for (int32_t i = 1; i <= n; ++i)
        links[i] = int16_t(Get16(bytes + 2 * i));
    return true;
}

// Entries count from 0 here, entries[0] belonging to picture 1. A list from ParseFrameLinks has
// its unused element in front and would come out shifted by one if passed as it is.
std::vector<uint8_t> WriteFrameLinks(const std::vector<int16_t>& entries) {
    std::vector<uint8_t> out(2 * entries.size() + 2);
    Put16(out.data(), uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        Put16(out.data() + 2 + 2 * i, uint16_t(entries[i]));
    return out;
}

std::vector<uint8_t> WritePaletteFile(const std::vector<uint16_t>& colours) {
    // Given 600 colours, the first 512 are written as 1024 bytes and the other 88 are dropped.
    std::vector<uint8_t> out(2 * std::min<size_t>(colours.size(), 512));
    for (size_t i = 0; i < out.size() / 2; ++i)
        Put16(out.data() + 2 * i, colours[i]);
    return out;
}

} // namespace kelm
