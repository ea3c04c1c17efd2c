// The distance-field font writer; see dff_writer.h.
#include "render/dff_writer.h"

#include "core/archive/pak_format.h"

namespace kelm {

namespace {

// Serialises a font description into one byte vector, appending each field in the order the reader
// takes it: header, packed pages, glyph records, then the scale byte and the space width.
void Put8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    // Low byte first: 0x0102 goes out as 02 01.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutPacked(std::vector<uint8_t>& out, const std::vector<uint8_t>& raw) {
    // Deflated before anything is appended, because the packed length has to precede the data.
    const std::vector<uint8_t> packed = DeflateZlib(raw.data(), raw.size());
    Put32(out, static_cast<uint32_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
}

} // namespace

// Glyph and page counts are stored in 16 bits, so callers must keep each at 65535 or fewer.
std::vector<uint8_t> WriteDFF(const TDFFImage& font) {
    std::vector<uint8_t> out = {'D', 'F', 'F', 3};
    Put16(out, static_cast<uint16_t>(font.glyphs.size()));
    Put16(out, font.maxW);
    Put16(out, font.maxH);
    Put32(out, font.padding);
    Put16(out, font.row);
    Put16(out, font.col);
    Put16(out, static_cast<uint16_t>(font.pages.size()));
    for (const auto& page : font.pages)
        PutPacked(out, page);
    for (const TDFFGlyph& g : font.glyphs) {
        Put16(out, g.id);
        // This second copy is the Link; being equal to the ID, it tells the reader that Cell, W
        // and H follow.
        Put16(out, g.id);
        Put16(out, g.cell);
        Put16(out, g.w);
        Put16(out, g.h);
    }
    Put8(out, font.hasScale ? 1 : 0);
    Put16(out, font.spaceWidth);
    return out;
}

} // namespace kelm
