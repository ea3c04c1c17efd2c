// The "QVFONT2" reader and writer; see qvfont2.h.
#include "pictures/qvfont2.h"

#include "core/archive/pak_format.h"
#include "core/text/little_endian.h"
#include "core/text/stream.h"

#include <cstring>
#include <utility>

namespace kelm {

// Keeps a bitmap font as a table indexed by 16-bit character code and turns it from and to its
// file image. Loading from a stream copies the remaining bytes into memory and hands them to the
// memory parser, which gathers records aside and then moves them into the table. Glyph lookup and
// the writer both index that table unchecked, so it must keep its 65536 entries. The reader and
// the writer share one layout and must change together.
TQVFont::TQVFont() : FChars(65536) {}

void TQVFont::Clear() {
    // In place, touching only the characters in use: a font is cleared before every load.
    if (FChars.size() != 65536) FChars.assign(65536, TQVFontChar());
    for (TQVFontChar& c : FChars)
        if (c.W || c.H || c.Link || c.CRC || !c.Data.empty()) c = TQVFontChar();
    FMaxW = FMaxH = 0;
}

void TQVFont::LoadFromStream(TStream& stream, bool LoadCharData, const std::string& name) {
    int64_t left = stream.Size() - stream.Position();
    // The 1 GiB cap also keeps the narrowing of the length to int32_t for ReadBuffer lossless.
    if (left < 0 || left > (int64_t(1) << 30))
        throw EFontException("Font " + name + " is damaged: impossible size");
    std::vector<uint8_t> bytes(static_cast<size_t>(left));
    if (left > 0) stream.ReadBuffer(bytes.data(), int32_t(left));
    LoadFromMemory(bytes.data(), bytes.size(), LoadCharData, name);
}

void TQVFont::LoadFromMemory(const uint8_t* data, size_t size, bool LoadCharData,
                             const std::string& name) {
    auto fail = [&](const std::string& what) {
        throw EFontException("Font " + name + " is damaged: " + what);
    };
    if (size < QVFontHeaderSize) fail("header cut short");
    // The records are read aside and the table filled only when all of them are sound, so a
    // damaged file leaves the font empty rather than half read.
    std::vector<std::pair<uint16_t, TQVFontChar>> records;
    // Seven bytes are compared, without the terminating zero. Any other magic selects plain glyphs
    // and is not an error.
    bool compressed = std::memcmp(data, QVFONT2, 7) == 0;
    uint32_t count = Get16(data + 64);
    uint16_t maxW = Get16(data + 66);
    uint16_t maxH = Get16(data + 68);
    // A file shorter than the header has thrown by now and leaves the previous font in place; a
    // failure from here on leaves an empty one.
    Clear();
    // Every record takes at least its fixed part: a count the file cannot hold is refused
    // before any glyph is read.
    if (uint64_t(count) * QVFontRecordSize > size - QVFontHeaderSize)
        fail("more characters than the file holds");
    records.reserve(count);
    size_t pos = QVFontHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        // The check on the count covered the fixed parts only, and glyph data may have used up the
        // room of later records. pos never passes size, so the subtraction cannot wrap.
        if (size - pos < QVFontRecordSize) fail("character record cut short");
        uint16_t id = Get16(data + pos);
        TQVFontChar ch;
        ch.W = Get16(data + pos + 2);
        ch.H = Get16(data + pos + 4);
        ch.Link = int16_t(Get16(data + pos + 6));
        pos += QVFontRecordSize;
        size_t pixels = size_t(ch.W) * ch.H;
        // Link is signed, so it is cast back before comparing: character 0xFF21 is stored as -223
        // and still matches its own ID.
        if (uint16_t(ch.Link) == id && ch.W != 0) {
            if (compressed) {
                if (size - pos < 4) fail("glyph cut short");
                int32_t blockSize = int32_t(Get32(data + pos));
                pos += 4;
                if (blockSize < 0 || size_t(blockSize) > size - pos) fail("glyph cut short");
                if (LoadCharData) {
                    // zlib cannot shrink by more than about 1032:1.
                    if (pixels / 1032 > size_t(blockSize) ||
                        !InflateExact(data + pos, size_t(blockSize), pixels, ch.Data))
                        fail("glyph " + std::to_string(id) + " does not unpack to its size");
                }
                // The block is stepped over even when its pixels are not wanted, since the next
                // record starts right after it.
                pos += size_t(blockSize);
            } else {
                if (size - pos < pixels) fail("glyph cut short");
                if (LoadCharData) ch.Data.assign(data + pos, data + pos + pixels);
                pos += pixels;
            }
        }
        records.emplace_back(id, std::move(ch));
    }
    // When an ID occurs twice, the later record replaces the earlier one.
    for (auto& [id, ch] : records)
        FChars[id] = std::move(ch);
    FMaxW = maxW;
    FMaxH = maxH;
}

const TQVFontChar* TQVFont::Glyph(uint16_t ch) const {
    const TQVFontChar& c = FChars[ch];
    const TQVFontChar* g = &c;
    // A code absent from the font has Link 0, so it shows character 0's glyph if that has pixels.
    if (uint16_t(c.Link) != ch) g = &FChars[uint16_t(c.Link)];
    // The size test turns away fonts loaded without pixel data and targets that are themselves
    // links, as both have empty Data.
    if (g->W == 0 || g->Data.size() != size_t(g->W) * g->H) return nullptr;
    return g;
}

std::vector<uint8_t> WriteQVFont(const TQVFont& font, bool plain) {
    std::vector<uint8_t> out(QVFontHeaderSize, 0);
    if (!plain) std::memcpy(out.data(), QVFONT2, 7);
    uint16_t count = 0;
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    for (uint32_t id = 0; id < 65536; ++id) {
        const TQVFontChar& c = font.FChars[id];
        bool own = uint16_t(c.Link) == id;
        // Empty entries (no width, no link to another character) are not written.
        if (c.W == 0 && (own || c.Link == 0)) continue;
        // The count field has 16 bits: a 65536th record would wrap it to 0, so writing stops at
        // 65535.
        if (count == 0xFFFF) break;
        ++count;
        put16(uint16_t(id));
        put16(c.W);
        put16(c.H);
        put16(uint16_t(c.Link));
        if (own && c.W != 0) {
            std::vector<uint8_t> pixels = c.Data;
            // Data of another length is padded with zeros or cut, because the reader expects
            // exactly W x H bytes.
            pixels.resize(size_t(c.W) * c.H, 0);
            if (plain) {
                out.insert(out.end(), pixels.begin(), pixels.end());
            } else {
                std::vector<uint8_t> z = DeflateZlib(pixels.data(), pixels.size());
                uint8_t size[4];
                Put32(size, uint32_t(z.size()));
                out.insert(out.end(), size, size + 4);
                out.insert(out.end(), z.begin(), z.end());
            }
        }
    }
    // The count is known only after the loop, so the header reserved at the start is filled in
    // last.
    Put16(out.data() + 64, count);
    Put16(out.data() + 66, font.FMaxW);
    Put16(out.data() + 68, font.FMaxH);
    return out;
}

} // namespace kelm
