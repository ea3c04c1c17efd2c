// The ground sector tool's model and writer (see ground_sectors_tool.h).
#include "tools/content/ground_sectors_tool.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "pictures/colour_formats.h"
#include "tools/content/file_write.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kelm::content {

namespace {

// Holds a ground picture as a table of sectors, each with its own pixels, optional water values
// and a storage mode, and writes the table as a sector file. NewGB has to come first, since it
// sets the table's size and drops earlier water; NewWI then lays a water image over it. The
// packing methods choose modes and references, and ChangeMode brings a sector's other data in line
// with its mode. BuildFile changes nothing and writes what the modes say at that moment.
constexpr int32_t SecPixels = GsSectorW * GsSectorH;
constexpr int32_t WaterValues = GsWaterW * GsSectorH;
constexpr int64_t MaxPixels = int64_t(1) << 26;
constexpr uint16_t LowGreenBit = 0x20;

// Little-endian fields of outside bytes; every read is checked against what remains.
class TBytes {
public:
    TBytes(const uint8_t* data, size_t size, std::string what)
        : data_(data), size_(size), what_(std::move(what)) {}
    const uint8_t* Take(size_t n) {
        // Take and Seek keep pos_ at or below size_, so the subtraction cannot wrap; comparing
        // pos_ + n with size_ could overflow for a huge n.
        if (n > size_ - pos_) throw EPicException(what_ + ": the file ends too early");
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    uint32_t U32() {
        const uint8_t* p = Take(4);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t I32() { return int32_t(U32()); }
    uint16_t U16() {
        const uint8_t* p = Take(2);
        return uint16_t(p[0] | p[1] << 8);
    }
    size_t Pos() const { return pos_; }
    void Seek(size_t pos) {
        if (pos > size_) throw EPicException(what_ + ": the file ends too early");
        pos_ = pos;
    }
    size_t Left() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    std::string what_;
};

class TOut {
public:
    void I32(int32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    }
    void U16(uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void Add(const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
    std::vector<uint8_t> bytes;
};

void Rgb(uint16_t c, int32_t& r, int32_t& g, int32_t& b) {
    uint8_t r8 = 0, g8 = 0, b8 = 0;
    hicolor_to_rgb_565(c, r8, g8, b8);
    r = r8, g = g8, b = b8;
}

} // namespace

// ---- files --------------------------------------------------------------------------------

TGround256 ReadBmp8(const uint8_t* data, size_t size) {
    // The fields are read strictly in file order: the offset of the pixels lies at byte 10, the
    // header's length at 14 and the bit count at 28. The Take calls whose result is dropped only
    // step over fields that are not needed.
    TBytes r(data, size, "bmp");
    const uint8_t* magic = r.Take(2);
    if (magic[0] != 'B' || magic[1] != 'M') throw EPicException("not a bmp file");
    r.Take(8);
    const uint32_t offset = r.U32();
    const uint32_t header = r.U32();
    if (header < 40) throw EPicException("not 8 bits bmp!");
    const int32_t width = r.I32();
    const int32_t height = r.I32();
    r.U16(); // planes
    const uint16_t bits = r.U16();
    if (bits != 8) throw EPicException("not 8 bits bmp!");
    if (r.U32() != 0) throw EPicException("bmp: compressed pictures are not read");
    r.Take(12);
    uint32_t used = r.U32();
    // A count of 0 means a full palette in this format. Larger counts are cut to 256, the number
    // of colours an 8-bit pixel can name, which also keeps the loop below inside Palette.
    if (used == 0 || used > 256) used = 256;
    // A negative height marks a picture stored from the top row down. Widening before the negation
    // matters for the lowest 32-bit value, which has no positive counterpart in 32 bits.
    const int64_t h = height < 0 ? -int64_t(height) : height;
    if (width <= 0 || h <= 0 || int64_t(width) * h > MaxPixels)
        throw EPicException("bmp: a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels is not read");
    TGround256 g;
    g.Width = width;
    g.Height = int32_t(h);
    // The palette follows the header, whose length varies (40 or more), so its place is worked out
    // from the length field and not from the current position.
    r.Seek(14 + size_t(header));
    for (uint32_t i = 0; i < used; ++i) {
        const uint8_t* q = r.Take(4);
        g.Palette[i] = rgb_to_hicolor_565(q[2], q[1], q[0]);
    }
    // Rows are padded to a multiple of 4 bytes: a width of 57 gives a stride of 60, a width of 56
    // stays 56.
    const size_t stride = (size_t(width) + 3) & ~size_t(3);
    r.Seek(offset);
    // Tested before the pixels are allocated, so a short file with a large stated size fails
    // early; dividing avoids a product of two values taken from the file.
    if (r.Left() / stride < size_t(h)) throw EPicException("bmp: the file ends too early");
    g.Pixels.resize(size_t(width) * size_t(h));
    for (int32_t row = 0; row < g.Height; ++row) {
        const uint8_t* src = r.Take(stride);
        const int32_t y = height < 0 ? row : g.Height - 1 - row;
        std::copy(src, src + width, g.Pixels.begin() + ptrdiff_t(y) * width);
    }
    return g;
}

TGround256 LoadBmp8(const std::string& fileName) {
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    return ReadBmp8(bytes.data(), bytes.size());
}

// Returns 0 both for a file that cannot be read and for one that is no bmp. The 30 bytes asked for
// reach just past the bit count at bytes 28 and 29; nothing else of the header is checked, so a
// non-zero result does not promise that LoadBmp8 accepts the file.
int32_t BmpBitsPerPixel(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const Exception&) {
        return 0;
    }
    if (bytes.size() < 30 || bytes[0] != 'B' || bytes[1] != 'M') return 0;
    return bytes[28] | bytes[29] << 8;
}

std::vector<uint8_t> WriteBmp8(const TGround256& picture) {
    const uint32_t stride = (uint32_t(picture.Width) + 3) & ~3u;
    // File header, picture header and 256 palette entries of 4 bytes: the pixels start at byte
    // 1078. A picture of 112 x 96 needs no padding and makes a file of 1078 + 10752 = 11830 bytes.
    const uint32_t offset = 14 + 40 + 1024;
    TOut o;
    o.bytes = {'B', 'M'};
    o.I32(int32_t(offset + stride * uint32_t(picture.Height)));
    o.I32(0);
    o.I32(int32_t(offset));
    for (int32_t v : {40, picture.Width, picture.Height})
        o.I32(v);
    o.U16(1);
    o.U16(8);
    for (int32_t v : {0, int32_t(stride * uint32_t(picture.Height)), 2835, 2835, 256, 0})
        o.I32(v);
    for (uint16_t c : picture.Palette) {
        int32_t r = 0, g = 0, b = 0;
        Rgb(c, r, g, b);
        o.bytes.insert(o.bytes.end(), {uint8_t(b), uint8_t(g), uint8_t(r), 0});
    }
    // The height was written as a positive number, which means bottom row first, so the rows go
    // out in reverse. Each is filled up with zeros to the stride.
    for (int32_t y = picture.Height - 1; y >= 0; --y) {
        o.Add(picture.Pixels.data() + size_t(y) * size_t(picture.Width), size_t(picture.Width));
        o.bytes.resize(o.bytes.size() + (stride - uint32_t(picture.Width)), 0);
    }
    return o.bytes;
}

TGround256 FlatGround(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || int64_t(width) * height > MaxPixels)
        throw EPicException("a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels is not read");
    TGround256 g;
    g.Width = width;
    g.Height = height;
    g.Pixels.assign(size_t(width) * size_t(height), 0);
    g.Palette[0] = rgb_to_hicolor_565(72, 36, 0);
    return g;
}

// ---- the sector table -----------------------------------------------------------------------

size_t TGroundSectorTool::Index(int32_t col, int32_t row) const {
    if (col < 0 || row < 0 || col >= columns_ || row >= rows_)
        throw ERangeError("sector " + std::to_string(col) + "/" + std::to_string(row) +
                          " lies outside the table");
    // The table lies column by column in memory: with 3 rows, sector (2, 1) is entry 7. The file
    // numbers sectors row by row instead, so this index must not be written as a reference.
    return size_t(col) * size_t(rows_) + size_t(row);
}

void TGroundSectorTool::NewGB(TGround256 ground) {
    // Rounds up, so a partly covered sector at the right or bottom edge counts as a whole one.
    // With sectors 56 wide, a picture of 100 pixels gets 2 columns and is padded to 112, the added
    // pixels having index 0.
    const int32_t cols = (ground.Width + GsSectorW - 1) / GsSectorW;
    const int32_t rows = (ground.Height + GsSectorH - 1) / GsSectorH;
    if (cols < 1 || rows < 1 || cols > GsMaxSectors || rows > GsMaxSectors)
        throw EPicException("the ground image has " + std::to_string(cols) + " x " +
                            std::to_string(rows) + " sectors; the table holds " +
                            std::to_string(GsMaxSectors) + " x " + std::to_string(GsMaxSectors));
    if (ground.Width != cols * GsSectorW || ground.Height != rows * GsSectorH) {
        TGround256 padded;
        padded.Width = cols * GsSectorW;
        padded.Height = rows * GsSectorH;
        padded.Palette = ground.Palette;
        padded.Pixels.assign(size_t(padded.Width) * size_t(padded.Height), 0);
        for (int32_t y = 0; y < ground.Height; ++y)
            std::copy_n(ground.Pixels.begin() + ptrdiff_t(y) * ground.Width, ground.Width,
                        padded.Pixels.begin() + ptrdiff_t(y) * padded.Width);
        ground = std::move(padded);
    }
    ground_ = std::move(ground);
    columns_ = cols;
    rows_ = rows;
    // Fresh sectors also lose their candidate lists and source marks, which belonged to the old
    // picture. The distance table goes too, because it depends on the palette.
    sectors_.assign(size_t(cols) * size_t(rows), TGroundSector{});
    hasWater_ = false;
    water_ = {};
    distance_.clear();
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r)
            InitSec(c, r);
}

// Takes the sector's pixels afresh from the ground picture and makes it an unreferenced full
// sector without water. The water image itself is untouched, so InitWiSec can bring the sector's
// water back.
void TGroundSectorTool::InitSec(int32_t col, int32_t row) {
    TGroundSector& s = Sec(col, row);
    s.Reduced.clear();
    s.Water.clear();
    s.Full.resize(SecPixels);
    for (int32_t y = 0; y < GsSectorH; ++y)
        std::copy_n(ground_.Pixels.begin() + ptrdiff_t(row * GsSectorH + y) * ground_.Width +
                        col * GsSectorW,
                    GsSectorW, s.Full.begin() + ptrdiff_t(y) * GsSectorW);
    s.Mode = TSecMode::Full;
    s.IsSource = 0;
}

void TGroundSectorTool::NewWI(const TWaterImage& water) {
    if (!HasGround()) throw EPicException("load ground first!");
    // The water image covers the ground at half its width.
    const int32_t w = ground_.Width / 2, h = ground_.Height;
    water_.Width = w;
    water_.Height = h;
    water_.Flow = water.Flow;
    water_.Pixels.assign(size_t(w) * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Scales by taking the nearest earlier source pixel: a water image 100 wide stretched
            // to 200 gives column 101 the source column 50. As x stays below w the result stays
            // below water.Width, and the 64-bit product keeps large images from overflowing.
            const int32_t sx = int32_t(int64_t(x) * water.Width / w);
            const int32_t sy = int32_t(int64_t(y) * water.Height / h);
            water_.Pixels[size_t(y) * size_t(w) + size_t(x)] =
                water.Pixels[size_t(sy) * size_t(water.Width) + size_t(sx)];
        }
    hasWater_ = true;
    for (int32_t c = 0; c < columns_; ++c)
        for (int32_t r = 0; r < rows_; ++r)
            InitWiSec(c, r);
}

void TGroundSectorTool::DropWater() {
    hasWater_ = false;
    water_ = {};
    for (TGroundSector& s : sectors_)
        s.Water.clear();
}

void TGroundSectorTool::InitWiSec(int32_t col, int32_t row) {
    TGroundSector& s = Sec(col, row);
    s.Water.assign(WaterValues, 0);
    bool any = false;
    for (int32_t y = 0; y < GsSectorH; ++y)
        for (int32_t x = 0; x < GsWaterW; ++x) {
            const uint16_t v = water_.Pixels[size_t(row * GsSectorH + y) * size_t(water_.Width) +
                                             size_t(col * GsWaterW + x)];
            s.Water[size_t(y) * GsWaterW + size_t(x)] = v;
            any |= v != 0;
        }
    // An empty vector is the sign for a sector without water, which comparing, counting and
    // writing all test. A block of zeros left here would bar the sector from being merged and
    // store a useless mask.
    if (!any) s.Water.clear();
}

// Changes the mode alone; pixels, water and source mark stay. A sector still in this state has no
// form in the file: WritePicture asserts on it, and BuildFile raises an exception for a reference
// to it.
void TGroundSectorTool::ClearSec(int32_t col, int32_t row) {
    Sec(col, row).Mode = TSecMode::None;
}

// Gives each horizontal pair of pixels the palette entry nearest to their average. Reduced keeps
// the full sector size with both pixels of a pair equal, and the writer takes every second one. It
// starts from Full each time, so repeated calls do not blur the picture further.
void TGroundSectorTool::MakeMode2(TGroundSector& s) const {
    s.Reduced = s.Full;
    for (int32_t y = 0; y < GsSectorH; ++y)
        for (int32_t x = 0; x < GsSectorW; x += 2) {
            uint8_t* p = &s.Reduced[size_t(y) * GsSectorW + size_t(x)];
            p[0] = p[1] =
                NearestPaletteIndex(AverageColour(PaletteColour(p[0]), PaletteColour(p[1])));
        }
}

// As MakeMode2, but for blocks of 2 x 2: the upper and lower pair are averaged first, then the two
// results. Only the final average is matched to the palette, which spares the error of matching
// twice.
void TGroundSectorTool::MakeMode3(TGroundSector& s) const {
    s.Reduced = s.Full;
    for (int32_t y = 0; y < GsSectorH; y += 2)
        for (int32_t x = 0; x < GsSectorW; x += 2) {
            uint8_t* top = &s.Reduced[size_t(y) * GsSectorW + size_t(x)];
            uint8_t* bottom = top + GsSectorW;
            const uint16_t a = AverageColour(PaletteColour(top[0]), PaletteColour(top[1]));
            const uint16_t b = AverageColour(PaletteColour(bottom[0]), PaletteColour(bottom[1]));
            top[0] = top[1] = bottom[0] = bottom[1] = NearestPaletteIndex(AverageColour(a, b));
        }
}

// Has to be called after Mode is set, to make the data fit it. Half and Quarter build the reduced
// picture; for a reference, the source is marked so that it stays a picture itself.
void TGroundSectorTool::ChangeMode(int32_t col, int32_t row) {
    TGroundSector& s = Sec(col, row);
    switch (s.Mode) {
    case TSecMode::Half:
        MakeMode2(s);
        break;
    case TSecMode::Quarter:
        MakeMode3(s);
        break;
    case TSecMode::Dupl: {
        // A sector that others refer to may not become a reference, or they would point at a copy,
        // which BuildFile refuses. The request is dropped and the sector goes back to Full.
        if (s.IsSource) {
            s.Mode = TSecMode::Full;
            break;
        }
        TGroundSector& src = Sec(s.DuplCol, s.DuplRow);
        if (src.Mode == TSecMode::Full || src.Mode == TSecMode::Half ||
            src.Mode == TSecMode::Quarter)
            src.IsSource = 1;
        break;
    }
    default:
        break;
    }
}

// The request can be turned down by ChangeMode when the sector is itself a source, so a caller
// that needs to know has to look at the mode afterwards.
void TGroundSectorTool::MakeReference(int32_t col, int32_t row, int32_t srcCol, int32_t srcRow) {
    TGroundSector& s = Sec(col, row);
    s.Mode = TSecMode::Dupl;
    s.DuplCol = srcCol;
    s.DuplRow = srcRow;
    ChangeMode(col, row);
}

// ---- colours ------------------------------------------------------------------------------

uint16_t TGroundSectorTool::PaletteColour(int32_t index) const {
    // Green has 6 bits in this format and red and blue have 5; clearing the lowest green bit puts
    // all three on 5 bits. Averages are cut the same way, so both sides of a comparison have the
    // same steps.
    return uint16_t(ground_.Palette[size_t(index & 255)] & ~LowGreenBit);
}

int32_t TGroundSectorTool::ColourDistance(uint16_t a, uint16_t b) {
    int32_t r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
    Rgb(a, r1, g1, b1);
    Rgb(b, r2, g2, b2);
    // The straight-line distance between the two colours in 8-bit channels, from 0 to at most 442
    // (black to white).
    const int32_t sq = (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
    return int32_t(std::lround(std::sqrt(double(sq))));
}

uint16_t TGroundSectorTool::AverageColour(uint16_t a, uint16_t b) {
    int32_t r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
    Rgb(a, r1, g1, b1);
    Rgb(b, r2, g2, b2);
    // Halves are rounded up: 10 and 13 give 12.
    auto mid = [](int32_t x, int32_t y) { return uint8_t(std::clamp((x + y + 1) / 2, 0, 255)); };
    return uint16_t(rgb_to_hicolor_565(mid(r1, r2), mid(g1, g2), mid(b1, b2)) & ~LowGreenBit);
}

uint8_t TGroundSectorTool::NearestPaletteIndex(uint16_t colour) const {
    int32_t best = INT_MAX;
    uint8_t index = 0;
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t d = ColourDistance(colour, PaletteColour(i));
        // The strict comparison keeps the lowest index among entries of equal distance.
        if (d < best) best = d, index = uint8_t(i);
    }
    return index;
}

// Has to run again whenever the palette changes; the packing methods call it before they compare.
// Distances are divided by 10 and cut, so colours less than 10 apart count as equal and 37 becomes
// 3. The limits of the packing methods are sums in these units.
void TGroundSectorTool::BuildDistanceTable() {
    distance_.assign(256 * 256, 0);
    for (int32_t a = 0; a < 256; ++a)
        for (int32_t b = 0; b < 256; ++b)
            distance_[size_t(a) * 256 + size_t(b)] =
                uint8_t(std::min(ColourDistance(PaletteColour(a), PaletteColour(b)) / 10, 255));
}

bool TGroundSectorTool::SectorsSimilar(const TGroundSector& t, const TGroundSector& s,
                                       int32_t limit) const {
    if (!t.Water.empty() || !s.Water.empty() || t.Mode != TSecMode::Full ||
        s.Mode != TSecMode::Full)
        return false;
    // With no tolerance the indices themselves must match, so two sectors that look alike through
    // different palette entries of the same colour are not merged. From a limit of 1 on the table
    // decides: the sum must stay below the limit, so 1 still accepts pixels whose colours differ
    // by up to 9.
    if (limit <= 0) return t.Full == s.Full;
    int32_t sum = 0;
    for (int32_t i = 0; i < SecPixels; ++i) {
        sum += TableDistance(t.Full[size_t(i)], s.Full[size_t(i)]);
        if (sum > limit) return false;
    }
    return sum < limit;
}

// The result is exact only up to the limit: once the sum passes it, the partial sum is returned,
// enough to show that the sector is too far off. Sectors with water or not in full mode get
// INT_MAX, which no limit exceeds.
int32_t TGroundSectorTool::SectorDistance(const TGroundSector& t, const TGroundSector& s,
                                          int32_t limit) const {
    if (!t.Water.empty() || !s.Water.empty() || t.Mode != TSecMode::Full ||
        s.Mode != TSecMode::Full)
        return INT_MAX;
    int32_t sum = 0;
    for (int32_t i = 0; i < SecPixels; ++i) {
        sum += TableDistance(t.Full[size_t(i)], s.Full[size_t(i)]);
        if (sum > limit) return sum;
    }
    return sum;
}

// ---- packing ------------------------------------------------------------------------------

void TGroundSectorTool::Autopack(int32_t limit, const TProgress& progress) {
    if (!HasGround()) return;
    for (int32_t c = 0; c < columns_; ++c)
        for (int32_t r = 0; r < rows_; ++r) {
            TGroundSector& s = Sec(c, r);
            s.IsSource = 0;
            // The last column and row lie under the map's edge: they show sector (0, 0), which
            // itself keeps its picture.
            if ((c == columns_ - 1 || r == rows_ - 1) && (c != 0 || r != 0)) {
                s.Mode = TSecMode::Dupl;
                s.DuplCol = s.DuplRow = 0;
                s.Water.clear();
            } else {
                s.Mode = TSecMode::Full;
            }
        }
    // Marked even before anything refers to it, so that the search below cannot turn sector (0, 0)
    // into a reference while the edge sectors depend on it.
    Sec(0, 0).IsSource = 1;
    for (int32_t c = 0; c < columns_; ++c)
        for (int32_t r = 0; r < rows_; ++r)
            ChangeMode(c, r);
    BuildDistanceTable();
    for (int32_t sc = 0; sc < columns_; ++sc)
        for (int32_t sr = 0; sr < rows_; ++sr) {
            // Each sector that is still full acts in turn as a source and takes over all full
            // sectors similar to it. The search is greedy: a sector goes to the first source that
            // fits, which need not be the closest. Sources among the targets survive, because
            // ChangeMode puts them back to Full.
            const TGroundSector& s = Sec(sc, sr);
            if (s.Mode != TSecMode::Full) continue;
            if (progress) progress(std::to_string(sc) + "/" + std::to_string(sr));
            for (int32_t tc = 0; tc < columns_; ++tc)
                for (int32_t tr = 0; tr < rows_; ++tr) {
                    if ((tc == sc && tr == sr) || Sec(tc, tr).Mode != TSecMode::Full) continue;
                    if (SectorsSimilar(Sec(tc, tr), s, limit)) MakeReference(tc, tr, sc, sr);
                }
        }
}

// Finds for each sector its nearest others, at most GsMaxCandidates, and stores them with their
// distances. Every pair is compared, so the work grows with the square of the sector count. No
// limit is involved: AutopackPTPhases23 can be run repeatedly with different limits on the same
// lists.
void TGroundSectorTool::AutopackPTPhase1(const TProgress& progress) {
    if (!HasGround()) return;
    for (int32_t c = 0; c < columns_; ++c)
        for (int32_t r = 0; r < rows_; ++r) {
            Sec(c, r).Mode = TSecMode::Full;
            Sec(c, r).Hits = 0;
            ChangeMode(c, r);
        }
    BuildDistanceTable();
    for (int32_t sc = 0; sc < columns_; ++sc)
        for (int32_t sr = 0; sr < rows_; ++sr) {
            if (progress)
                progress("autopack PT, phase 1, " + std::to_string(sc) + "/" + std::to_string(sr));
            TGroundSector& s = Sec(sc, sr);
            s.Candidates.clear();
            s.Threshold = 10000;
            for (int32_t tc = 0; tc < columns_; ++tc)
                for (int32_t tr = 0; tr < rows_; ++tr) {
                    if (tc == sc && tr == sr) continue;
                    const int32_t d = SectorDistance(Sec(tc, tr), s, s.Threshold);
                    // Until the list is full, any sector is taken, even one at INT_MAX, so an
                    // entry does not mean likeness; the later phases test the distance.
                    if (s.Candidates.size() < size_t(GsMaxCandidates)) {
                        s.Candidates.push_back({tc, tr, d});
                        continue;
                    }
                    auto worst = std::max_element(s.Candidates.begin(), s.Candidates.end(),
                                                  [](const TCandidate& a, const TCandidate& b) {
                                                      return a.Distance < b.Distance;
                                                  });
                    if (d < worst->Distance) *worst = {tc, tr, d};
                    // Once the list is full, the worst distance in it bounds the next comparison,
                    // which can stop as soon as its sum goes beyond that.
                    s.Threshold = std::max_element(s.Candidates.begin(), s.Candidates.end(),
                                                   [](const TCandidate& a, const TCandidate& b) {
                                                       return a.Distance < b.Distance;
                                                   })
                                      ->Distance;
                }
        }
}

void TGroundSectorTool::AutopackPTPhases23(int32_t limit, const TProgress& progress) {
    if (!HasGround()) return;
    for (TGroundSector& s : sectors_) {
        s.Mode = TSecMode::Full;
        s.IsSource = 0;
        s.Hits = 0;
    }
    if (progress) progress("autopack PT, phase 2, inv mark");
    // Counts in how many lists a sector appears within the limit, that is, how many sectors it
    // could stand for. Without the lists of phase 1 all counts stay 0 and the loop below ends at
    // once.
    for (const TGroundSector& s : sectors_)
        for (const TCandidate& k : s.Candidates)
            if (k.Distance < limit) ++Sec(k.Col, k.Row).Hits;
    // Each pass takes the full, unmarked sector with the most hits as a source. It ends because a
    // pass either marks that sector as a source or sets its hits to 0, and neither can be picked
    // again. Hits are not lowered when sectors become references, so the order follows the first
    // count.
    for (int32_t pass = 0;; ++pass) {
        int32_t bc = -1, br = -1, best = 0;
        for (int32_t c = 0; c < columns_; ++c)
            for (int32_t r = 0; r < rows_; ++r) {
                const TGroundSector& s = Sec(c, r);
                if (s.Mode == TSecMode::Full && !s.IsSource && s.Hits > best)
                    best = s.Hits, bc = c, br = r;
            }
        if (bc < 0) return;
        if (progress) progress("autopack PT, phase 3, dupl " + std::to_string(pass));
        bool changed = false;
        const std::vector<TCandidate> held = Sec(bc, br).Candidates;
        for (const TCandidate& x : held) {
            const TGroundSector& xs = Sec(x.Col, x.Row);
            // The nearness must be mutual: lists are cut at GsMaxCandidates, so a sector can be in
            // another's list without having that one in its own.
            const bool close =
                std::any_of(xs.Candidates.begin(), xs.Candidates.end(), [&](const TCandidate& k) {
                    return k.Col == bc && k.Row == br && k.Distance < limit;
                });
            if (!close) continue;
            MakeReference(x.Col, x.Row, bc, br);
            // MakeReference leaves a sector that is already a source as Full, and such a try does
            // not count as a change.
            changed |= Sec(x.Col, x.Row).Mode == TSecMode::Dupl;
        }
        // A pass that made no reference would pick the same sector again.
        if (!changed) Sec(bc, br).Hits = 0;
    }
}

// ---- the file -----------------------------------------------------------------------------

int32_t TGroundSectorTool::StoredBytes(TSecMode mode) {
    switch (mode) {
    case TSecMode::None:
    case TSecMode::Full:
        return SecPixels;
    case TSecMode::Half:
        return SecPixels / 2;
    case TSecMode::Quarter:
        return SecPixels / 4;
    case TSecMode::Dupl:
        return 0;
    }
    return 0;
}

std::string TGroundSectorTool::SizeSummary() const {
    const int32_t a = columns_ * rows_ * SecPixels / 1024;
    int64_t stored = 0, withWater = 0;
    for (const TGroundSector& s : sectors_) {
        stored += StoredBytes(s.Mode);
        withWater += !s.Water.empty();
    }
    const int32_t b = int32_t(stored / 1024);
    // Water values take two bytes each but lie at half the width, so a sector's water weighs as
    // much as its full picture and the same figure serves for both.
    const int32_t w = hasWater_ ? a : 0;
    const int32_t e = int32_t(withWater * SecPixels / 1024);
    return "ground: " + std::to_string(a) + "/" + std::to_string(b) +
           "kb   water: " + std::to_string(w) + "/" + std::to_string(e) +
           "kb   total: " + std::to_string(a + w) + "/" + std::to_string(b + e) + "kb   ";
}

namespace {

// A picture sector's mode byte and block: the picture at its resolution, then the water mask.
void WritePicture(TOut& o, const TGroundSector& s) {
    const bool water = !s.Water.empty();
    // The top bit of the mode byte says that a water mask follows the picture: a half sector with
    // water gets 130, one without gets 2.
    const uint8_t extra = water ? 128 : 0;
    switch (s.Mode) {
    case TSecMode::Full:
        o.bytes.push_back(uint8_t(1 + extra));
        o.Add(s.Full.data(), s.Full.size());
        break;
    case TSecMode::Half:
        o.bytes.push_back(uint8_t(2 + extra));
        for (int32_t y = 0; y < GsSectorH; ++y)
            for (int32_t x = 0; x < GsSectorW; x += 2)
                o.bytes.push_back(s.Reduced[size_t(y) * GsSectorW + size_t(x)]);
        break;
    case TSecMode::Quarter:
        o.bytes.push_back(uint8_t(3 + extra));
        for (int32_t y = 0; y < GsSectorH; y += 2)
            for (int32_t x = 0; x < GsSectorW; x += 2)
                o.bytes.push_back(s.Reduced[size_t(y) * GsSectorW + size_t(x)]);
        break;
    default:
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    }
    if (water)
        for (uint16_t v : s.Water)
            o.U16(v);
}

} // namespace

std::vector<uint8_t> TGroundSectorTool::BuildFile(const std::vector<uint8_t>& png,
                                                  bool thin) const {
    if (!HasGround()) throw EPicException("load ground first!");
    TOut o;
    // The first number tells the two forms apart: 2 for the thin one, which leaves out palette,
    // sectors and closing mark and keeps only header, water flow and embedded picture.
    for (int32_t v : {thin ? 2 : 1, GsSectorW, GsSectorH, columns_, rows_})
        o.I32(v);
    if (!thin) {
        for (uint16_t c : ground_.Palette)
            o.U16(c);
        for (int32_t r = 0; r < rows_; ++r)
            for (int32_t c = 0; c < columns_; ++c) {
                const TGroundSector& s = Sec(c, r);
                if (s.Mode == TSecMode::Dupl) {
                    const TGroundSector& src = Sec(s.DuplCol, s.DuplRow);
                    if (src.Mode == TSecMode::Dupl || src.Mode == TSecMode::None)
                        throw EPicException("ilegal tran");
                    // Numbered row by row, as the sectors are written: with 200 columns, source
                    // (5, 3) is 605.
                    const int32_t index = s.DuplCol + s.DuplRow * columns_;
                    if (index <= INT16_MAX) {
                        o.bytes.push_back(4);
                        o.U16(uint16_t(index));
                    } else {
                        // A reference names its source with a signed 16-bit index: beyond it the
                        // source's picture is stored in place.
                        WritePicture(o, src);
                    }
                } else {
                    WritePicture(o, s);
                }
                o.I32(1234);
            }
        o.I32(5678);
    }
    // The flow bytes go out as they are, with no length added here; without them a single 0 takes
    // their place.
    if (hasWater_ && !water_.Flow.empty())
        o.Add(water_.Flow.data(), water_.Flow.size());
    else
        o.I32(0);
    if (!png.empty()) {
        // One byte of room is kept below the largest 32-bit length, for the byte that may be added
        // below.
        if (png.size() > size_t(INT32_MAX) - 1)
            throw EPicException("a picture of " + std::to_string(png.size()) +
                                " bytes is not embedded");
        // The game reads a length of 6666 in the normal form as the end mark: such a picture
        // gets one byte after its end, which a PNG reader does not look at.
        const bool mark = !thin && png.size() == 6666;
        o.I32(int32_t(png.size() + (mark ? 1 : 0)));
        o.Add(png.data(), png.size());
        if (mark) o.bytes.push_back(0);
    }
    if (!thin) {
        o.I32(6666);
        o.U16(3);
        o.Add(reinterpret_cast<const uint8_t*>("EOF"), 3);
    }
    return o.bytes;
}

} // namespace kelm::content
