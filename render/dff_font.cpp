// The distance-field font reader; see dff_font.h.
#include "render/dff_font.h"

#include "core/archive/pak_format.h"
#include "core/text/little_endian.h"
#include "core/text/stream.h"
#include "render/ogl.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <utility>

namespace kelm {

namespace {

// Parses a font stream into a character table and inflated atlas pages, uploads those pages as
// textures and turns a cell number into a page and pixel position. LoadFromStream works on local
// copies and writes the members only after the last read succeeded. CreateOGLTextures belongs
// after a load, since it makes one texture for each page then in FData; until it has run, GetTexID
// and CellInfo report texture 0.
constexpr size_t kPageBytes = size_t{DFF_PAGE} * DFF_PAGE;

// Reads from the stream, refusing anything past its end.
class Reader {
public:
    explicit Reader(TStream& s) : s_(s) {}
    // The range is checked before the size is narrowed to 32 bits. A refused read leaves the
    // position and the output untouched.
    bool Bytes(void* out, int64_t n) {
        if (n < 0 || n > Remaining()) return false;
        s_.ReadBuffer(out, static_cast<int32_t>(n));
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U16(uint16_t& v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        v = Get16(b);
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = Get32(b);
        return true;
    }
    int64_t Remaining() { return s_.Size() - s_.Position(); }

private:
    TStream& s_;
};

} // namespace

// One entry for each uint16 value, so GetChar can index with its cast argument without a bounds
// check.
TDistanceFieldFont::TDistanceFieldFont() : FCharacters(65536) {}

TDistanceFieldFont::~TDistanceFieldFont() {
    if (OGLContextCurrent())
        for (uint32_t& id : FTexIDs)
            if (id) glDeleteTextures(1, &id);
}

void TDistanceFieldFont::ClearFont() {
    // Only the characters the last file listed (and the space) were set.
    for (const uint16_t id : FListed)
        FCharacters[id] = TDFFChar{};
    // FListed leaves the space out, yet a successful load gives it a width, so it is reset by
    // itself.
    FCharacters[32] = TDFFChar{};
    FData.clear();
    FListed.clear();
    FDCount = 0;
    FMaxW = 0;
    FMaxH = 0;
    FRow = FCol = 0;
    FCharPerTex = 0;
}

bool TDistanceFieldFont::LoadFromStream(TStream& stream) {
    ClearFont();
    Reader r(stream);
    char magic[3];
    uint8_t version = 0;
    if (!r.Bytes(magic, 3) || std::memcmp(magic, DFF_STR, 3) != 0 || !r.U8(version) ||
        version < 1 || version > DFF_VER)
        return false;
    uint16_t count = 0, maxW = 0, maxH = 0, row = 0, col = 0, dcount = 0;
    uint32_t padding = 0;
    if (!r.U16(count) || !r.U16(maxW) || !r.U16(maxH) || !r.U32(padding) || !r.U16(row) ||
        !r.U16(col) || !r.U16(dcount))
        return false;
    bool ok = true;
    // The packed pages first (together no larger than the file); only the pages the glyphs use
    // are inflated, each to exactly one 512 x 512 image.
    std::vector<std::vector<uint8_t>> packed;
    for (uint16_t i = 0; i < dcount && ok; ++i) {
        uint32_t size = 0;
        // The size is compared with what is left before the vector is made, so a short file
        // claiming 0xFFFFFFFF bytes fails without a 4 GiB allocation.
        ok = r.U32(size) && size <= static_cast<uint64_t>(r.Remaining());
        if (!ok) break;
        packed.emplace_back(size);
        ok = r.Bytes(packed.back().data(), size);
    }
    // The records are kept aside until the whole file proved sound.
    std::vector<std::pair<uint16_t, TDFFChar>> chars;
    std::vector<uint16_t> listed;
    std::vector<bool> seen(65536);
    // With row or col zero this is 0, so each glyph fails the test below and the division by row *
    // col is not reached. The product needs 64 bits: three 16-bit factors can come near 2^48.
    const uint64_t cells = uint64_t{dcount} * row * col;
    uint64_t usedPages = 0;
    for (uint16_t i = 0; i < count && ok; ++i) {
        uint16_t id = 0, link = 0;
        ok = r.U16(id) && r.U16(link);
        if (!ok) break;
        TDFFChar c;
        c.Link = static_cast<int16_t>(link);
        if (link == id) {
            ok = r.U16(c.Cell) && r.U16(c.W) && r.U16(c.H);
            // A glyph whose cell lies past the pages, or whose image would leave its page,
            // keeps no pixels.
            const uint64_t m = row && col ? c.Cell % (uint64_t{row} * col) : 0;
            // With row = 8, col = 8 and 64 x 64 cells, cell 75 gives m = 11, hence x = 3 * 64 =
            // 192 and y = 1 * 64 = 64, on page 75 / 64 = 1.
            const uint64_t x = row ? (m % row) * maxW : 0, y = row ? (m / row) * maxH : 0;
            // The margin counts on both sides: at x = 448 with padding 8, W may be at most 48. The
            // 2ull keeps a huge padding from wrapping.
            if (c.Cell >= cells || x + c.W + 2ull * padding > DFF_PAGE ||
                y + c.H + 2ull * padding > DFF_PAGE)
                c.W = c.H = c.Cell = 0;
            if (c.Cell != 0) usedPages = std::max(usedPages, c.Cell / (uint64_t{row} * col) + 1);
        }
        chars.emplace_back(id, c);
        // A repeated ID is listed once, at its first place, but its last record wins when the
        // table is filled.
        if (id != 32 && !seen[id]) {
            seen[id] = true;
            listed.push_back(id);
        }
    }
    ok = ok && usedPages <= DFF_MAX_PAGES;
    std::vector<std::vector<uint8_t>> pages;
    // Each accepted cell is below cells, so usedPages cannot exceed dcount and packed[i] exists.
    for (uint64_t i = 0; i < usedPages && ok; ++i) {
        std::vector<uint8_t> page;
        ok = InflateExact(packed[i].data(), packed[i].size(), kPageBytes, page);
        pages.push_back(std::move(page));
    }
    packed.clear();
    uint8_t hasScale = 1;
    uint16_t space = 0;
    if (ok && version >= 2) ok = r.U8(hasScale);
    if (ok && version >= 3) ok = r.U16(space);
    if (!ok) return false;
    // From here on nothing can refuse the file, so the members may change.
    for (const auto& [id, c] : chars)
        FCharacters[id] = c;
    FListed = std::move(listed);
    FData = std::move(pages);
    FDCount = static_cast<int32_t>(FData.size());
    FMaxW = static_cast<int16_t>(maxW);
    FMaxH = maxH;
    FRow = row;
    FCol = col;
    FCharPerTex = uint32_t{row} * col;
    FDistanceField_Padding = padding;
    FHasScale = hasScale != 0;
    // The width stored in version 3 overrides a record for character 32; a width still 0 becomes
    // 10.
    if (version >= 3) FCharacters[32].W = space;
    if (FCharacters[32].W == 0) FCharacters[32].W = 10;
    return true;
}

// Texture i holds page i, so a TexIndex from CellInfo fits both Page and GetTexID. Needs a
// Renderer and a current context.
void TDistanceFieldFont::CreateOGLTextures() {
    FTexIDs.assign(FData.size(), 0);
    for (size_t i = 0; i < FData.size(); ++i)
        FTexIDs[i] = Renderer->CreateTextureLinear(DFF_PAGE, DFF_PAGE, Renderer->FGLR8, GL_RED,
                                                   FData[i].data(), false, false, false);
}

uint32_t TDistanceFieldFont::GetTexID(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < FTexIDs.size()
               ? FTexIDs[static_cast<size_t>(index)]
               : 0;
}

TOGL_FontTexInfo TDistanceFieldFont::CellInfo(int32_t cell) const {
    TOGL_FontTexInfo info;
    // An empty font has both at 0; returning the zeroed info avoids dividing by them.
    if (FCharPerTex == 0 || FRow == 0) return info;
    const uint32_t n = static_cast<uint32_t>(cell);
    const uint32_t m = n % FCharPerTex;
    info.TexIndex = static_cast<int32_t>(n / FCharPerTex);
    info.X = static_cast<int32_t>((m % FRow) * static_cast<uint32_t>(FMaxW));
    info.Y = static_cast<int32_t>((m / FRow) * FMaxH);
    info.TexID = GetTexID(info.TexIndex);
    return info;
}

} // namespace kelm
